#ifndef KERNEL_UNIT_HPP
#define KERNEL_UNIT_HPP

#include <iosfwd>
#include <string>

#include "Kernel/Color.hpp"

namespace Kernel {

class Inference;
class Formula;
class BDDNode;

// The common base of clauses and formula units.
//
// Every unit gets a process-wide sequence number at construction (the first
// unit made is 1; numbers are never reused) and owns the inference record
// that made it. `firstInputAncestor` is the number of the input unit it
// descends from, or -1 when it has none.
//
// The two counters `lastNumber` and `preprocessingEndNumber` decide which
// clauses may ever be freed: a unit is "made after preprocessing" once the
// mark is set (non-zero) and its number is above the mark. The mark is the
// number of the last unit made before saturation, an input or preprocessing
// unit, so it does not count. Before the mark is set nothing counts as made
// after preprocessing.
//
// Reference counting is a clause matter: the base incRefCnt/decRefCnt do
// nothing, so inferences may count references on any premise without looking
// at its kind.
class Unit {
public:
  enum Kind : unsigned { CLAUSE = 0, FORMULA = 1 };

  enum InputType : unsigned { AXIOM = 0, HYPOTHESIS = 1, LEMMA = 2, CONJECTURE = 3 };

  virtual ~Unit() {}
  // Frees the unit together with its inference (and, for clauses, releases
  // the premises).
  virtual void destroy() = 0;
  virtual std::string toString() const = 0;
  virtual void incRefCnt() {}
  virtual void decRefCnt() {}

  // Sets the end-of-preprocessing mark to the last number given out.
  static void onPreprocessingEnd() { preprocessingEndNumber = lastNumber; }

  // The unit as a new closed formula; a clause adds the given propositional
  // part, a formula unit ignores it.
  Formula* getFormula(BDDNode* prop);
  Color getColor();

  // "[" rule name, then the premise numbers (" " before the first, "," before
  // every further one), then "]".
  std::string inferenceAsString() const;

  unsigned number() const { return _number; }
  Kind kind() const { return static_cast<Kind>(_kind); }
  bool isClause() const { return _kind == CLAUSE; }
  InputType inputType() const { return static_cast<InputType>(_inputType); }
  Color inheritedColor() const { return static_cast<Color>(_inheritedColor); }
  // The side of the input unit this one descends from through first
  // premises: the colour of the left or right formula it was read in;
  // transparent when it was read in neither or descends from no input unit.
  Color inputSide() const;
  // The side a symbol made for this unit belongs to: the colour of the
  // unit's symbols, or, when they are all transparent, its input side;
  // COLOR_INVALID when its symbols have both colours.
  Color sideColor();
  // The colour of a symbol made to stand for a part of this unit (a name
  // of a subformula, component or term, a Skolem symbol): the part's colour
  // when it is left or right, else the unit's side (sideColor); transparent
  // when colours are not in use or the unit has no single side. A symbol
  // made for one side's unit takes that side, so that no interpolant names it.
  Color nameColor(Color partColor);
  void setInheritedColor(Color color) { _inheritedColor = color & 3; }
  bool included() const { return _included; }
  void markIncluded() { _included = 1; }
  Inference* inference() const { return _inference; }
  int firstInputAncestor() const { return _firstInputAncestor; }

  bool madeAfterPreprocessing() const {
    return preprocessingEndNumber != 0 && _number > preprocessingEndNumber;
  }

  // The number most recently given out.
  static unsigned lastNumber;
  // The end-of-preprocessing mark; 0 until saturation starts.
  static unsigned preprocessingEndNumber;

protected:
  Unit(Kind kind, Inference* inference, InputType inputType);

  unsigned _number;
  unsigned char _kind : 1;
  unsigned char _inputType : 2;
  unsigned char _inheritedColor : 2;
  unsigned char _included : 1;
  Inference* _inference;
  int _firstInputAncestor;
};

std::ostream& operator<<(std::ostream& out, const Unit& unit);

} // namespace Kernel

#endif
