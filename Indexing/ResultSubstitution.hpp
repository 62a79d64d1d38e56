#ifndef INDEXING_RESULT_SUBSTITUTION_HPP
#define INDEXING_RESULT_SUBSTITUTION_HPP

#include "Kernel/Literal.hpp"
#include "Kernel/RobSubstitution.hpp"
#include "Kernel/TermList.hpp"
#include "Lib/SmartPtr.hpp"

namespace Indexing {

class ResultSubstitution;
using ResultSubstitutionSP = Lib::SmartPtr<ResultSubstitution>;

// What relates a query to one entry an index retrieved for it. The query
// and the entry keep their own variables; applyToQuery instantiates a term
// or literal over the query's variables, applyToResult one over the entry's,
// both giving shared terms over the substitution's common output variables.
//
// The "bound" forms serve one-sided retrievals: after a generalisation
// match only the entry's variables are bound (applyToBoundResult, and the
// query needs no instantiation when isIdentityOnQueryWhenResultBound); after
// an instance match only the query's (applyToBoundQuery and
// isIdentityOnResultWhenQueryBound).
//
// A substitution handed out by an index iterator reads that iterator's live
// state: it is valid only until the iterator is advanced or destroyed.
// Operations a kind of substitution does not support raise
// Lib::NotImplementedException.
class ResultSubstitution {
public:
  ResultSubstitution() {}
  ResultSubstitution(const ResultSubstitution&) = delete;
  ResultSubstitution& operator=(const ResultSubstitution&) = delete;
  virtual ~ResultSubstitution() {}

  virtual Kernel::TermList applyToQuery(Kernel::TermList t);
  virtual Kernel::Literal* applyToQuery(Kernel::Literal* l);
  virtual Kernel::TermList applyToResult(Kernel::TermList t);
  virtual Kernel::Literal* applyToResult(Kernel::Literal* l);

  virtual Kernel::TermList applyToBoundResult(Kernel::TermList t) { return applyToResult(t); }
  virtual Kernel::Literal* applyToBoundResult(Kernel::Literal* l) { return applyToResult(l); }
  virtual bool isIdentityOnQueryWhenResultBound() { return false; }

  virtual Kernel::TermList applyToBoundQuery(Kernel::TermList t) { return applyToQuery(t); }
  virtual bool isIdentityOnResultWhenQueryBound() { return false; }

  // The underlying banked substitution, for those kinds that have one.
  virtual Kernel::RobSubstitution* getRobSubstitution() { return nullptr; }

  // A new identity substitution in a fresh handle.
  static ResultSubstitutionSP makeIdentity();
  // A new view of subst with the query in queryBank and the entry in
  // resultBank, in a fresh handle; subst is not owned.
  static ResultSubstitutionSP wrapRobSubstitution(Kernel::RobSubstitution* subst, int queryBank,
                                                  int resultBank);
};

// Query and entry are the same thing (the entries of a propositional
// predicate): every application gives back its argument.
class IdentitySubstitution : public ResultSubstitution {
public:
  Kernel::TermList applyToQuery(Kernel::TermList t) override { return t; }
  Kernel::Literal* applyToQuery(Kernel::Literal* l) override { return l; }
  Kernel::TermList applyToResult(Kernel::TermList t) override { return t; }
  Kernel::Literal* applyToResult(Kernel::Literal* l) override { return l; }
  bool isIdentityOnQueryWhenResultBound() override { return true; }
};

// A banked substitution seen with the query's variables in one bank and
// the entry's in another. The substitution belongs to whoever made the
// proxy and must outlive every use of it.
class RSProxy : public ResultSubstitution {
public:
  RSProxy(Kernel::RobSubstitution* subst, int queryBank, int resultBank)
      : _subst(subst), _queryBank(queryBank), _resultBank(resultBank) {}

  Kernel::TermList applyToQuery(Kernel::TermList t) override { return _subst->applyToTerm(t, _queryBank); }
  Kernel::Literal* applyToQuery(Kernel::Literal* l) override { return _subst->applyToLiteral(l, _queryBank); }
  Kernel::TermList applyToResult(Kernel::TermList t) override { return _subst->applyToTerm(t, _resultBank); }
  Kernel::Literal* applyToResult(Kernel::Literal* l) override {
    return _subst->applyToLiteral(l, _resultBank);
  }
  Kernel::RobSubstitution* getRobSubstitution() override { return _subst; }

private:
  Kernel::RobSubstitution* _subst;
  int _queryBank;
  int _resultBank;
};

} // namespace Indexing

#endif
