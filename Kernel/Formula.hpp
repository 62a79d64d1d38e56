#ifndef KERNEL_FORMULA_HPP
#define KERNEL_FORMULA_HPP

#include <string>

#include "Kernel/Color.hpp"
#include "Kernel/Connective.hpp"
#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"

namespace Kernel {

class Literal;
class Formula;

typedef Lib::List<Formula*> FormulaList;

// A first-order formula: a tree of plain records (no virtual table) from
// the pool allocator. The first 32-bit word of every record is its
// connective, which also says which record it is:
//
//   LITERAL          AtomicFormula      a shared literal
//   AND, OR          JunctionFormula    a list of at least two arguments
//   IMP, IFF, XOR    BinaryFormula      left and right argument
//   NOT              NegatedFormula     the argument
//   FORALL, EXISTS   QuantifiedFormula  a list of variable numbers, the body
//   FALSE, TRUE      ConstantFormula    nothing
//
// The accessors below read the fields of the record the connective names
// and must only be called on such a node. Trees are never freed as a whole;
// subtrees may be shared between formulas, and destroyNode frees one record
// only.
class Formula {
public:
  typedef Lib::List<int> VarList;

  USE_POOL_ALLOCATOR(Formula)

  Formula(const Formula&) = delete;
  Formula& operator=(const Formula&) = delete;

  Connective connective() const { return _connective; }

  // LITERAL
  Literal* literal() const;
  // AND, OR
  FormulaList* args() const;
  // IMP, IFF, XOR
  Formula* left() const;
  Formula* right() const;
  // NOT
  Formula* uarg() const;
  // FORALL, EXISTS
  VarList* vars() const;
  Formula* qarg() const;

  // AND or OR over the list: an empty list gives a new TRUE (for AND) or
  // FALSE (for OR) node, a one-element list that element (its cell is
  // freed), a longer one a new junction that takes the list over.
  static Formula* makeJunction(Connective c, FormulaList* args);

  // Frees this node's record only; children and lists are left alone.
  void destroyNode();

  // "", "&", "|", "=>", "<=>", "<~>", "~", "!", "?", "false", "true".
  static const std::string& connectiveText(Connective c);

  // The connective is AND, OR, IMP, IFF or XOR: the node is written inside
  // parentheses when it is an argument of another node.
  static bool needsParentheses(Formula* f);

  std::string toString() const;
  // toString, in parentheses when needsParentheses says so.
  std::string toBracketedString() const;

  // Every atom's literal carries only symbols with the skip flag.
  bool onlySkipSymbols() const;
  // The colour of the first non-transparent atom in subformula order;
  // transparent when there is none.
  Color computeColor() const;
  // Non-atom nodes count 1, atoms the weight of their literal.
  unsigned weight() const;

  // A new list of the variables of every quantifier, duplicates kept: each
  // quantifier's variables, in their own order, go in front of those of the
  // quantifiers met before it in subformula order.
  VarList* boundVariables() const;
  // A new list of the distinct free variables in FormulaFreeVars order.
  VarList* freeVariables() const;
  // The formula itself when it is closed, else a new FORALL over its free
  // variables with this formula as body. The quantifier's variables stand
  // in the reverse of the cell order of a Lib::Set holding them.
  Formula* universalClosure();

protected:
  explicit Formula(Connective c) : _connective(c) {}
  // Records are freed only through destroyNode, with their own size.
  ~Formula() = default;

  Connective _connective;
};

class AtomicFormula : public Formula {
public:
  explicit AtomicFormula(Literal* literal) : Formula(LITERAL), _literal(literal) {}

  Literal* literal() const { return _literal; }

private:
  Literal* _literal;
};

class JunctionFormula : public Formula {
public:
  // c is AND or OR; args has at least two elements and is taken over.
  JunctionFormula(Connective c, FormulaList* args) : Formula(c), _args(args) {}

  FormulaList* args() const { return _args; }

private:
  FormulaList* _args;
};

class BinaryFormula : public Formula {
public:
  // c is IMP, IFF or XOR.
  BinaryFormula(Connective c, Formula* left, Formula* right)
      : Formula(c), _left(left), _right(right) {}

  Formula* left() const { return _left; }
  Formula* right() const { return _right; }

private:
  Formula* _left;
  Formula* _right;
};

class NegatedFormula : public Formula {
public:
  explicit NegatedFormula(Formula* arg) : Formula(NOT), _arg(arg) {}

  Formula* uarg() const { return _arg; }

private:
  Formula* _arg;
};

class QuantifiedFormula : public Formula {
public:
  // c is FORALL or EXISTS; the variable list is taken over.
  QuantifiedFormula(Connective c, VarList* vars, Formula* arg)
      : Formula(c), _vars(vars), _arg(arg) {}

  VarList* vars() const { return _vars; }
  Formula* qarg() const { return _arg; }

private:
  VarList* _vars;
  Formula* _arg;
};

class ConstantFormula : public Formula {
public:
  // c is TRUE or FALSE.
  explicit ConstantFormula(Connective c) : Formula(c) {}
};

inline Literal* Formula::literal() const { return static_cast<const AtomicFormula*>(this)->literal(); }
inline FormulaList* Formula::args() const { return static_cast<const JunctionFormula*>(this)->args(); }
inline Formula* Formula::left() const { return static_cast<const BinaryFormula*>(this)->left(); }
inline Formula* Formula::right() const { return static_cast<const BinaryFormula*>(this)->right(); }
inline Formula* Formula::uarg() const { return static_cast<const NegatedFormula*>(this)->uarg(); }
inline Formula::VarList* Formula::vars() const {
  return static_cast<const QuantifiedFormula*>(this)->vars();
}
inline Formula* Formula::qarg() const { return static_cast<const QuantifiedFormula*>(this)->qarg(); }

} // namespace Kernel

#endif
