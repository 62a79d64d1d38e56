#ifndef KERNEL_ROB_SUBSTITUTION_HPP
#define KERNEL_ROB_SUBSTITUTION_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/BacktrackObject.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/IteratorCore.hpp"
#include "Lib/UndoLog.hpp"
#include "Lib/VirtualIterator.hpp"

namespace Kernel {

class VariableNumbering;

// A substitution over banked variables. The same variable number in two
// banks names two different variables, so terms of different clauses can be
// unified without renaming. Special variables all live in bank SPECIAL_BANK;
// bindings into RESULT_BANK hold result variables, numbered 0, 1, ... in the
// order application first meets unbound variables, until the next reset.
//
// Invariants: every variable-to-variable chain is finite; a binding whose
// bank is RESULT_BANK always holds an ordinary (result) variable. While a log
// is recording, every change of a binding is recorded in it.
//
// unify, match, occurs and the applications use function-local static
// scratch: none of them is re-entrant.
class RobSubstitution {
public:
  static constexpr int SPECIAL_BANK = -2;
  static constexpr int RESULT_BANK = -1;

  struct BankVariable {
    BankVariable() : var(0), bank(0) {}
    BankVariable(unsigned v, int b) : var(v), bank(b) {}
    bool operator==(const BankVariable& o) const { return var == o.var && bank == o.bank; }
    bool operator!=(const BankVariable& o) const { return !(*this == o); }
    unsigned var;
    int bank;
  };

  // Hash of a banked variable: distinct for the numbers below 2^29 in the
  // banks -2 to 5, so that the maps of one unification, whose variables are
  // few and numbered from 0, hardly collide. Cheap, as every step of a
  // binding chain takes one; no map over these keys is ever iterated, so
  // the cells they take are seen nowhere.
  struct BankVariableHash {
    static unsigned hash(const BankVariable& v) { return v.var * 8u + static_cast<unsigned>(v.bank + 2); }
  };
  template <typename V>
  using VariableMap = Lib::DHMap<BankVariable, V, BankVariableHash, BankVariableHash>;

  struct BankTerm {
    BankTerm() : term(TermList::empty()), bank(0) {}
    BankTerm(TermList t, int b) : term(t), bank(b) {}
    bool operator==(const BankTerm& o) const { return term == o.term && bank == o.bank; }
    TermList term;
    int bank;
  };

  RobSubstitution() : _logs(nullptr), _nextResultVar(0) {}
  RobSubstitution(const RobSubstitution&) = delete;
  RobSubstitution& operator=(const RobSubstitution&) = delete;
  ~RobSubstitution();

  void reset();
  void startRecording(Lib::UndoLog& log) { Lib::UndoLog::pushRecording(&log, _logs); }
  void stopRecording() { Lib::UndoLog::popRecording(_logs); }
  bool recording() const { return Lib::UndoLog::innermost(_logs) != nullptr; }

  void bindVar(BankVariable v, BankTerm t);
  void bindVarToVar(BankVariable v, BankVariable w) { bindVar(v, asTerm(w)); }
  // Binds the end of v's chain to t. A variable t has its chain joined to
  // v's: one end variable, chosen by a random bit, is bound to the other,
  // and the one left last takes the value of t's chain (see deref).
  void bindJoiningChains(BankVariable v, BankTerm t);
  // Binds every variable x of the numbering, read in variableBank, to its
  // number k read in numberBank (a special variable when numberBank is
  // SPECIAL_BANK), in the numbering's cell order.
  void bindRenamedVariables(VariableNumbering& numbering, int numberBank, int variableBank);

  BankTerm deref(BankVariable v);
  BankTerm derefBound(TermList t, int bank) const;
  TermList specialVariableTop(unsigned specialVar) const;
  BankVariable rootVariable(BankVariable v) const;
  bool isUnbound(BankVariable v) const;

  // t read in bank with every variable replaced by its value, as a shared
  // term over result variables. Works on explicit stacks, so any depth is
  // fine; shared ground subterms are taken over as they are.
  TermList applyToTerm(TermList t, int bank);
  Literal* applyToLiteral(Literal* l, int bank);

  bool unify(TermList t1, int b1, TermList t2, int b2);
  bool unifyTerms(Term* t1, int b1, Term* t2, int b2) { return unify(TermList(t1), b1, TermList(t2), b2); }
  bool match(TermList base, int baseBank, TermList instance, int instanceBank);
  bool matchTerms(Term* base, int baseBank, Term* instance, int instanceBank) {
    return match(TermList(base), baseBank, TermList(instance), instanceBank);
  }
  bool occurs(BankVariable v, BankTerm t);

  // The policies of the literal iterators: the operation applied to a pair
  // of banked terms (the first one is the base of a match).
  struct UnificationFn {
    static bool associate(RobSubstitution& s, TermList t1, int b1, TermList t2, int b2) {
      return s.unify(t1, b1, t2, b2);
    }
  };
  struct MatchingFn {
    static bool associate(RobSubstitution& s, TermList base, int bb, TermList instance, int ib) {
      return s.match(base, bb, instance, ib);
    }
  };
  template <class Fn>
  class AssocIterator;
  template <class Fn>
  class AssocContext;

  // The ways two literals of the same predicate unify (match, with l1 as
  // the base): polarities must agree, or differ when complementary. Each
  // element is this substitution carrying one unifier on top of its earlier
  // bindings, valid until the iterator advances or is destroyed; both then
  // take back every binding made meanwhile. Commutative literals are tried
  // straight and then with the arguments of l2 swapped.
  Lib::VirtualIterator<RobSubstitution*> unifiers(Literal* l1, int b1, Literal* l2, int b2, bool complementary);
  Lib::VirtualIterator<RobSubstitution*> matchers(Literal* l1, int b1, Literal* l2, int b2, bool complementary);

  // Number of variables currently bound (result-variable bindings included).
  unsigned size() const { return _bindings.size(); }

  // The banked variable that the variable word v denotes when read in bank.
  static BankVariable bankVariable(TermList v, int bank) {
    return v.isSpecialVar() ? BankVariable(v.var(), SPECIAL_BANK) : BankVariable(v.var(), bank);
  }
  static BankTerm asTerm(BankVariable v) {
    return BankTerm(TermList(v.var, v.bank == SPECIAL_BANK), v.bank);
  }
  static bool triviallyEqual(TermList s, int bs, TermList t, int bt);

  // Undo record of one binding change: restores the previous content of
  // the variable's cell (an empty term word meaning "was unbound").
  class BindingBacktrackObject : public Lib::BacktrackObject {
  public:
    BindingBacktrackObject(RobSubstitution* subst, BankVariable var, BankTerm previous)
        : _subst(subst), _var(var), _previous(previous) {}
    void revert() override;
    void backtrack() { revert(); }

  private:
    RobSubstitution* _subst;
    BankVariable _var;
    BankTerm _previous;
  };

private:
  // Follows the variable-to-variable chain from v; returns the end variable
  // and sets binding to its binding (a term, a result variable) or null.
  BankVariable chainEnd(BankVariable v, const BankTerm*& binding) const;
  // deref of a chain end with its binding as chainEnd reports it.
  BankTerm derefEnd(BankVariable end, const BankTerm* binding);
  // Ends an atomic operation begun with a local log.
  bool finish(Lib::UndoLog& local, bool success);
  template <class Fn>
  Lib::VirtualIterator<RobSubstitution*> associations(Literal* l1, int b1, Literal* l2, int b2, bool complementary);

  Lib::UndoLog::Recording* _logs;
  VariableMap<BankTerm> _bindings;
  unsigned _nextResultVar;
};

// The pairings of two commutative literals: first the literals as whole
// terms, then the first argument of each with the second of the other.
// While a pairing is offered (states STRAIGHT and SWAPPED), _log is the
// substitution's newest recording log and holds every binding made since
// the pairing was set up.
template <class Fn>
class RobSubstitution::AssocIterator : public Lib::IteratorCore<RobSubstitution*> {
public:
  AssocIterator(RobSubstitution* subst, Literal* l1, int b1, Literal* l2, int b2)
      : _subst(subst), _l1(l1), _b1(b1), _l2(l2), _b2(b2), _state(FRESH), _advance(true) {}

  ~AssocIterator() override {
    if (_state == STRAIGHT || _state == SWAPPED) {
      leavePairing();
    }
  }

  bool hasNext() override {
    if (_state == EXHAUSTED) {
      return false;
    }
    if (!_advance) {
      return true;
    }
    _advance = false;
    if (_state != FRESH) {
      leavePairing();
    }
    _subst->startRecording(_log);
    if (_state == FRESH && Fn::associate(*_subst, TermList(_l1), _b1, TermList(_l2), _b2)) {
      _state = STRAIGHT;
      return true;
    }
    if (_state != SWAPPED && Fn::associate(*_subst, *_l1->nthArgument(0), _b1, *_l2->nthArgument(1), _b2) &&
        Fn::associate(*_subst, *_l1->nthArgument(1), _b1, *_l2->nthArgument(0), _b2)) {
      _state = SWAPPED;
      return true;
    }
    leavePairing();
    _state = EXHAUSTED;
    return false;
  }

  RobSubstitution* next() override {
    _advance = true;
    return _subst;
  }

private:
  enum State { FRESH, STRAIGHT, SWAPPED, EXHAUSTED };

  void leavePairing() {
    _subst->stopRecording();
    _log.undo();
  }

  RobSubstitution* _subst;
  Literal* _l1;
  int _b1;
  Literal* _l2;
  int _b2;
  Lib::UndoLog _log;
  State _state;
  bool _advance;
};

// The context of a single attempt at two literals taken as whole terms:
// entering records into the context's log and runs the policy; leaving
// takes the bindings back. Moving is allowed only while not entered.
template <class Fn>
class RobSubstitution::AssocContext {
public:
  AssocContext(Literal* l1, int b1, Literal* l2, int b2) : _l1(l1), _b1(b1), _l2(l2), _b2(b2) {}
  AssocContext(AssocContext&& other) : _l1(other._l1), _b1(other._b1), _l2(other._l2), _b2(other._b2) {}
  AssocContext(const AssocContext&) = delete;
  AssocContext& operator=(const AssocContext&) = delete;

  bool enter(RobSubstitution* subst) {
    subst->startRecording(_log);
    if (Fn::associate(*subst, TermList(_l1), _b1, TermList(_l2), _b2)) {
      return true;
    }
    // A failed attempt has already restored the substitution.
    subst->stopRecording();
    return false;
  }

  void leave(RobSubstitution* subst) {
    subst->stopRecording();
    _log.undo();
  }

private:
  Literal* _l1;
  int _b1;
  Literal* _l2;
  int _b2;
  Lib::UndoLog _log;
};

} // namespace Kernel

#endif
