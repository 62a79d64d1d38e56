#ifndef TESTS_SHELL_MODEL_FINDER_TEST_SUPPORT_HPP
#define TESTS_SHELL_MODEL_FINDER_TEST_SUPPORT_HPP

// Finite models for checks of preprocessing steps: does a formula, or a set
// of clauses, have a model whose domain has exactly n elements?
//
// Formulas are decided by brute force: every interpretation of the
// formula's symbols over {0, ..., n-1} is tried and the formula (closed
// universally over its free variables) evaluated in it. Clause sets are
// grounded over the domain into propositional clauses (one variable per
// ground atom and per value of a ground function application, with
// exactly-one constraints for the functions) and decided by SAT::TWLSolver.
// Equality is identity on the domain. Both are written independently of
// the steps they check and are meant for a handful of symbols only.

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/Inference.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/List.hpp"
#include "SAT/SATClause.hpp"
#include "SAT/SATLiteral.hpp"
#include "SAT/TWLSolver.hpp"

namespace ModelFinderTestSupport {

using Kernel::Clause;
using Kernel::Formula;
using Kernel::Literal;
using Kernel::Term;
using Kernel::TermList;

// Tables of the symbols over a domain of `size` elements: a predicate or
// function of arity k has size^k entries, indexed by the arguments read as
// a number in base `size` (first argument most significant).
struct Interpretation {
  unsigned size = 1;
  std::map<unsigned, std::vector<unsigned char>> predicates;
  std::map<unsigned, std::vector<unsigned>> functions;
  std::map<unsigned, unsigned> variables;

  unsigned value(TermList t) const {
    if (t.isVar()) {
      return variables.at(t.var());
    }
    const Term* s = t.term();
    unsigned index = 0;
    for (const TermList* p = s->args(); p->isNonEmpty(); p = p->next()) {
      index = index * size + value(*p);
    }
    return functions.at(s->functor())[index];
  }

  bool holds(const Literal* l) const {
    bool atom;
    if (l->isEquality()) {
      atom = value(*l->nthArgument(0)) == value(*l->nthArgument(1));
    } else {
      unsigned index = 0;
      for (const TermList* p = l->args(); p->isNonEmpty(); p = p->next()) {
        index = index * size + value(*p);
      }
      atom = predicates.at(l->predicate())[index] != 0;
    }
    return atom == l->polarity();
  }

  bool holds(Formula* f) {
    switch (f->connective()) {
    case Kernel::LITERAL:
      return holds(f->literal());
    case Kernel::AND:
    case Kernel::OR: {
      bool isAnd = f->connective() == Kernel::AND;
      for (Kernel::FormulaList* l = f->args(); l; l = l->tail()) {
        if (holds(l->head()) != isAnd) {
          return !isAnd;
        }
      }
      return isAnd;
    }
    case Kernel::IMP:
      return !holds(f->left()) || holds(f->right());
    case Kernel::IFF:
      return holds(f->left()) == holds(f->right());
    case Kernel::XOR:
      return holds(f->left()) != holds(f->right());
    case Kernel::NOT:
      return !holds(f->uarg());
    case Kernel::FORALL:
    case Kernel::EXISTS:
      return quantified(f, f->vars());
    case Kernel::TRUE:
      return true;
    case Kernel::FALSE:
      return false;
    }
    return false;
  }

private:
  bool quantified(Formula* f, Formula::VarList* vars) {
    if (!vars) {
      return holds(f->qarg());
    }
    bool universal = f->connective() == Kernel::FORALL;
    unsigned v = static_cast<unsigned>(vars->head());
    bool had = variables.count(v) != 0;
    unsigned saved = had ? variables[v] : 0;
    bool result = universal;
    for (unsigned d = 0; d < size; d++) {
      variables[v] = d;
      if (quantified(f, vars->tail()) != universal) {
        result = !universal;
        break;
      }
    }
    if (had) {
      variables[v] = saved;
    } else {
      variables.erase(v);
    }
    return result;
  }
};

inline unsigned power(unsigned base, unsigned exponent) {
  unsigned result = 1;
  while (exponent--) {
    result *= base;
  }
  return result;
}

// The predicate and function symbols of a formula with their arities
// (equality left out).
inline void collectSymbols(Formula* f, std::map<unsigned, unsigned>& predicates,
                           std::map<unsigned, unsigned>& functions) {
  std::vector<TermList> terms;
  std::vector<Formula*> todo{f};
  while (!todo.empty()) {
    Formula* g = todo.back();
    todo.pop_back();
    switch (g->connective()) {
    case Kernel::LITERAL: {
      Literal* l = g->literal();
      if (!l->isEquality()) {
        predicates[l->predicate()] = l->arity();
      }
      for (const TermList* p = l->args(); p->isNonEmpty(); p = p->next()) {
        terms.push_back(*p);
      }
      break;
    }
    case Kernel::AND:
    case Kernel::OR:
      for (Kernel::FormulaList* l = g->args(); l; l = l->tail()) {
        todo.push_back(l->head());
      }
      break;
    case Kernel::IMP:
    case Kernel::IFF:
    case Kernel::XOR:
      todo.push_back(g->left());
      todo.push_back(g->right());
      break;
    case Kernel::NOT:
      todo.push_back(g->uarg());
      break;
    case Kernel::FORALL:
    case Kernel::EXISTS:
      todo.push_back(g->qarg());
      break;
    default:
      break;
    }
  }
  while (!terms.empty()) {
    TermList t = terms.back();
    terms.pop_back();
    if (t.isVar()) {
      continue;
    }
    functions[t.term()->functor()] = t.term()->arity();
    for (const TermList* p = t.term()->args(); p->isNonEmpty(); p = p->next()) {
      terms.push_back(*p);
    }
  }
}

// Whether the formula, closed universally, is true in some interpretation
// of its symbols over `size` elements; `fixed` gives some nullary
// predicates a value beforehand.
inline bool formulaHasModel(Formula* f, unsigned size,
                            const std::map<unsigned, bool>& fixed = {}) {
  f = f->universalClosure();
  std::map<unsigned, unsigned> predicates;
  std::map<unsigned, unsigned> functions;
  collectSymbols(f, predicates, functions);
  Interpretation m;
  m.size = size;
  // The free cells, each with its radix: predicate entries 2, function
  // entries `size`.
  std::vector<std::pair<unsigned char*, unsigned>> bits;
  std::vector<std::pair<unsigned*, unsigned>> values;
  for (auto& p : predicates) {
    m.predicates[p.first].assign(power(size, p.second), 0);
  }
  for (auto& p : functions) {
    m.functions[p.first].assign(power(size, p.second), 0);
  }
  for (auto& p : m.predicates) {
    auto fix = fixed.find(p.first);
    if (fix != fixed.end()) {
      p.second[0] = fix->second;
      continue;
    }
    for (unsigned char& cell : p.second) {
      bits.push_back(std::make_pair(&cell, 2u));
    }
  }
  for (auto& p : m.functions) {
    for (unsigned& cell : p.second) {
      values.push_back(std::make_pair(&cell, size));
    }
  }
  for (;;) {
    if (m.holds(f)) {
      return true;
    }
    // The next interpretation, odometer fashion.
    size_t i = 0;
    for (; i < bits.size(); i++) {
      if (++*bits[i].first < 2) {
        break;
      }
      *bits[i].first = 0;
    }
    if (i < bits.size()) {
      continue;
    }
    size_t j = 0;
    for (; j < values.size(); j++) {
      if (++*values[j].first < size) {
        break;
      }
      *values[j].first = 0;
    }
    if (j == values.size()) {
      return false;
    }
  }
}

// Whether the step that made u has a counter-model over `size` elements:
// an interpretation in which every premise of u's own inference holds and
// u does not.
inline bool stepHasCounterModel(Kernel::Unit* u, unsigned size) {
  Kernel::FormulaList* conjuncts =
      Kernel::FormulaList::cons(new Kernel::NegatedFormula(u->getFormula(nullptr)), nullptr);
  Kernel::Inference* inference = u->inference();
  Kernel::Inference::Cursor cursor = inference->premiseCursor();
  while (inference->hasNextPremise(cursor)) {
    Kernel::FormulaList::push(inference->nextPremise(cursor)->getFormula(nullptr), conjuncts);
  }
  return formulaHasModel(new Kernel::JunctionFormula(Kernel::AND, conjuncts), size);
}

// Grounds clauses over a domain into propositional clauses.
class Grounder {
public:
  explicit Grounder(unsigned size) : _size(size) {}

  ~Grounder() {
    for (SAT::SATClause* c : _clauses) {
      SAT::SATClause::destroy(c);
    }
  }

  void add(const Clause* c) {
    std::set<unsigned> vars;
    std::vector<const Term*> subterms;
    for (unsigned i = 0; i < c->length(); i++) {
      collect((*c)[i], vars, subterms);
    }
    std::vector<unsigned> varList(vars.begin(), vars.end());
    // Every clause variable and every compound subterm occurrence gets a
    // value; a subterm whose value disagrees with its function's table
    // makes the instance true, which the literal "not f(args) = value"
    // expresses.
    unsigned slots = static_cast<unsigned>(varList.size() + subterms.size());
    std::vector<unsigned> assignment(slots, 0);
    for (;;) {
      std::map<unsigned, unsigned> env;
      for (size_t i = 0; i < varList.size(); i++) {
        env[varList[i]] = assignment[i];
      }
      std::map<const Term*, unsigned> termValues;
      for (size_t i = 0; i < subterms.size(); i++) {
        termValues[subterms[i]] = assignment[varList.size() + i];
      }
      emitInstance(c, env, termValues, subterms);
      size_t i = 0;
      for (; i < slots; i++) {
        if (++assignment[i] < _size) {
          break;
        }
        assignment[i] = 0;
      }
      if (i == slots) {
        break;
      }
    }
  }

  // Adds "the nullary predicate has this value".
  void fix(unsigned predicate, bool value) {
    std::vector<SAT::SATLiteral> lits{SAT::SATLiteral(predicateVar(predicate, 0), value ? 1 : 0)};
    emit(lits);
  }

  bool satisfiable() {
    if (_empty) {
      return false;
    }
    // Every ground function application has exactly one value.
    for (auto& f : _functionCells) {
      unsigned first = f.second;
      std::vector<SAT::SATLiteral> some;
      for (unsigned e = 0; e < _size; e++) {
        some.push_back(SAT::SATLiteral(first + e, 1));
        for (unsigned e2 = e + 1; e2 < _size; e2++) {
          std::vector<SAT::SATLiteral> notBoth{SAT::SATLiteral(first + e, 0),
                                               SAT::SATLiteral(first + e2, 0)};
          emit(notBoth);
        }
      }
      emit(some);
    }
    if (_empty) {
      return false;
    }
    SAT::TWLSolver solver;
    solver.ensureVarCount(_nextVar);
    SAT::SATClauseList* list = nullptr;
    for (SAT::SATClause* c : _clauses) {
      SAT::SATClauseList::push(c, list);
    }
    solver.addClauses(SAT::drainingIterator(list));
    return solver.status == SAT::TWLSolver::SATISFIABLE;
  }

private:
  void collect(const Literal* l, std::set<unsigned>& vars, std::vector<const Term*>& subterms) {
    std::vector<const TermList*> todo;
    for (const TermList* p = l->args(); p->isNonEmpty(); p = p->next()) {
      todo.push_back(p);
    }
    while (!todo.empty()) {
      const TermList* p = todo.back();
      todo.pop_back();
      if (p->isVar()) {
        vars.insert(p->var());
        continue;
      }
      const Term* t = p->term();
      if (std::find(subterms.begin(), subterms.end(), t) == subterms.end()) {
        subterms.push_back(t);
      }
      for (const TermList* q = t->args(); q->isNonEmpty(); q = q->next()) {
        todo.push_back(q);
      }
    }
  }

  unsigned valueOf(TermList t, const std::map<unsigned, unsigned>& env,
                   const std::map<const Term*, unsigned>& termValues) {
    return t.isVar() ? env.at(t.var()) : termValues.at(t.term());
  }

  unsigned indexOf(const Term* t, const std::map<unsigned, unsigned>& env,
                   const std::map<const Term*, unsigned>& termValues) {
    unsigned index = 0;
    for (const TermList* p = t->args(); p->isNonEmpty(); p = p->next()) {
      index = index * _size + valueOf(*p, env, termValues);
    }
    return index;
  }

  void emitInstance(const Clause* c, const std::map<unsigned, unsigned>& env,
                    const std::map<const Term*, unsigned>& termValues,
                    const std::vector<const Term*>& subterms) {
    std::vector<SAT::SATLiteral> lits;
    for (const Term* t : subterms) {
      unsigned cell = functionVar(t->functor(), indexOf(t, env, termValues));
      lits.push_back(SAT::SATLiteral(cell + termValues.at(t), 0));
    }
    for (unsigned i = 0; i < c->length(); i++) {
      const Literal* l = (*c)[i];
      if (l->isEquality()) {
        bool same = valueOf(*l->nthArgument(0), env, termValues) ==
                    valueOf(*l->nthArgument(1), env, termValues);
        if (same == l->polarity()) {
          return;
        }
        continue;
      }
      unsigned var = predicateVar(l->predicate(), indexOf(l, env, termValues));
      lits.push_back(SAT::SATLiteral(var, l->polarity() ? 1 : 0));
    }
    emit(lits);
  }

  // Without repeated literals; a tautology is dropped.
  void emit(std::vector<SAT::SATLiteral>& lits) {
    std::sort(lits.begin(), lits.end(),
              [](SAT::SATLiteral a, SAT::SATLiteral b) { return a.content() < b.content(); });
    lits.erase(std::unique(lits.begin(), lits.end(),
                           [](SAT::SATLiteral a, SAT::SATLiteral b) {
                             return a.content() == b.content();
                           }),
               lits.end());
    for (size_t i = 1; i < lits.size(); i++) {
      if (lits[i].var() == lits[i - 1].var()) {
        return;
      }
    }
    if (lits.empty()) {
      _empty = true;
      return;
    }
    SAT::SATClause* c = SAT::SATClause::create(static_cast<unsigned>(lits.size()));
    for (size_t i = 0; i < lits.size(); i++) {
      (*c)[static_cast<unsigned>(i)] = lits[i];
    }
    _clauses.push_back(c);
  }

  unsigned predicateVar(unsigned predicate, unsigned index) {
    auto key = std::make_pair(predicate, index);
    auto found = _predicateCells.find(key);
    if (found != _predicateCells.end()) {
      return found->second;
    }
    return _predicateCells[key] = _nextVar++;
  }

  // The first of the `size` variables "f(args) = e", e = 0 .. size-1.
  unsigned functionVar(unsigned function, unsigned index) {
    auto key = std::make_pair(function, index);
    auto found = _functionCells.find(key);
    if (found != _functionCells.end()) {
      return found->second;
    }
    unsigned first = _nextVar;
    _nextVar += _size;
    return _functionCells[key] = first;
  }

  unsigned _size;
  unsigned _nextVar = 0;
  bool _empty = false;
  std::map<std::pair<unsigned, unsigned>, unsigned> _predicateCells;
  std::map<std::pair<unsigned, unsigned>, unsigned> _functionCells;
  std::vector<SAT::SATClause*> _clauses;
};

// Whether the clauses have a model over `size` elements; `fixed` gives some
// nullary predicates a value beforehand.
inline bool clausesHaveModel(const std::vector<Clause*>& clauses, unsigned size,
                             const std::map<unsigned, bool>& fixed = {}) {
  Grounder g(size);
  for (const Clause* c : clauses) {
    g.add(c);
  }
  for (auto& f : fixed) {
    g.fix(f.first, f.second);
  }
  return g.satisfiable();
}

} // namespace ModelFinderTestSupport

#endif
