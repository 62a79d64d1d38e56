#ifndef KERNEL_FORMULA_WRITER_HPP
#define KERNEL_FORMULA_WRITER_HPP

#include <string>

#include "Kernel/Connective.hpp"

namespace Kernel {

class Formula;
class Literal;

// Writes a formula as text in one walk over an explicit stack, so that the
// depth of a formula deepens neither the call stack nor the cost of
// building the text (each piece is appended once to the output).
//
// The layout is fixed: the arguments of AND and OR stand between the
// junction's infix text, those of IMP, IFF and XOR on each side of theirs;
// NOT writes its prefix before its argument, a quantifier its head before
// its body. An argument whose connective Formula::needsParentheses names
// stands in parentheses. A subclass says how atoms, connective texts,
// constants and quantifier heads read, and may write the negation of an
// atom in a form of its own. A writer holds no state between calls.
class FormulaWriter {
public:
  // f as a whole formula: not in parentheses itself.
  void write(std::string& out, const Formula* f) const;
  // f as the argument of another node: in parentheses when it needs them.
  void writeArgument(std::string& out, const Formula* f) const;

protected:
  FormulaWriter() = default;
  virtual ~FormulaWriter() = default;

  virtual void writeLiteral(std::string& out, const Literal* l) const = 0;
  // The text of a TRUE or FALSE node.
  virtual const char* constant(Connective c) const = 0;
  // The text between two arguments of an AND, OR, IMP, IFF or XOR node;
  // here "&", "|", "=>", "<=>" and "<~>" between blanks.
  virtual const char* infix(Connective c) const;
  // The text before the argument of a NOT node; here "~".
  virtual const char* negation() const;
  // Writes what comes before the body of the FORALL or EXISTS node f; here
  // "! [X0,X1] : " or "? [X0,X1] : " with the variables in list order.
  virtual void writeQuantifier(std::string& out, const Formula* f) const;
  // Writes the negation of the atom l in full and returns true, or returns
  // false (writing nothing) to have it written as the prefix and the atom;
  // here always false.
  virtual bool writeNegatedAtom(std::string& out, const Literal* l) const;

private:
  void walk(std::string& out, const Formula* f, bool argument) const;
};

} // namespace Kernel

#endif
