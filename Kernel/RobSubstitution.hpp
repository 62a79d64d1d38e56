#ifndef KERNEL_ROB_SUBSTITUTION_HPP
#define KERNEL_ROB_SUBSTITUTION_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/BacktrackObject.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/UndoLog.hpp"

namespace Kernel {

// A substitution over banked variables. The same variable number in two
// banks names two different variables, so terms of different clauses can be
// unified without renaming. Special variables all live in bank SPECIAL_BANK;
// bindings into RESULT_BANK hold result variables, numbered 0, 1, ... in the
// order application first meets unbound variables, until the next reset.
//
// Invariants: every variable-to-variable chain is finite; a binding whose
// bank is RESULT_BANK always holds an ordinary (result) variable. While a log
// is recording, every change of a binding is recorded in it.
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

  // Hash of a banked variable over its number and then its bank.
  struct BankVariableHash {
    static unsigned hash(const BankVariable& v) {
      return Lib::Hash::fnvBytesContinued(&v.bank, static_cast<int>(sizeof(v.bank)),
                                          Lib::Hash::fnvBytes(&v.var, static_cast<int>(sizeof(v.var))));
    }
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

  BankTerm deref(BankVariable v);
  BankTerm derefBound(TermList t, int bank) const;
  TermList specialVariableTop(unsigned specialVar) const;
  BankVariable rootVariable(BankVariable v) const;
  bool isUnbound(BankVariable v) const;

  TermList applyToTerm(TermList t, int bank);
  Literal* applyToLiteral(Literal* l, int bank);

  bool unify(TermList t1, int b1, TermList t2, int b2);
  bool unifyTerms(Term* t1, int b1, Term* t2, int b2) { return unify(TermList(t1), b1, TermList(t2), b2); }
  bool match(TermList base, int baseBank, TermList instance, int instanceBank);
  bool matchTerms(Term* base, int baseBank, Term* instance, int instanceBank) {
    return match(TermList(base), baseBank, TermList(instance), instanceBank);
  }
  bool occurs(BankVariable v, BankTerm t);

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
  TermList applyRec(TermList t, int bank, VariableMap<TermList>& cache);
  // Ends an atomic operation begun with a local log.
  bool finish(Lib::UndoLog& local, bool success);

  Lib::UndoLog::Recording* _logs;
  VariableMap<BankTerm> _bindings;
  unsigned _nextResultVar;
};

} // namespace Kernel

#endif
