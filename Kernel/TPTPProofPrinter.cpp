/*
 * Writes proof steps as TPTP fof lines. writeStep looks up the rule recorded for a unit and its
 * BDD part and hands both to the writer for that rule, which puts together the step's name,
 * formula and source. Finished lines go through writeLine, which first emits the BDD definitions
 * that are named but not yet written. Component introductions take two lines, the clause and a
 * definition with the suffix _D, and later steps cite that definition by a name built from the
 * unit number alone.
 */
#include "Kernel/TPTPProofPrinter.hpp"

#include <ostream>

#include "Kernel/BDDManager.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/SplitSet.hpp"
#include "Kernel/TptpText.hpp"
#include "Kernel/Unit.hpp"
#include "Kernel/VariableIterator.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/System.hpp"
#include "Shell/Options.hpp"
#include "Shell/TptpNames.hpp"

namespace Kernel {

using Lib::List;

typedef InferenceStore::TPTPProofPrinter Printer;

namespace {

bool contains(const List<unsigned>* list, unsigned v) {
  for (; list; list = list->tail()) {
    if (list->head() == v) {
      return true;
    }
  }
  return false;
}

} // namespace

// The three texts go in verbatim, so names that need quoting must arrive quoted. The rule only
// picks the role and is not printed here.
std::string Printer::formatFofLine(const std::string& name, const std::string& formula,
                                   const std::string& source, Inference::Rule rule) {
  const char* role = rule == Inference::INPUT                ? "axiom"
                     : rule == Inference::NEGATED_CONJECTURE ? "negated_conjecture"
                                                             : "plain";
  return "fof(" + name + "," + role + ",(\n  " + formula + "),\n  " + source + ").";
}

// Level 2 alone gives "$spl2"; levels 2 and 5 give "($spl2 | $spl5)", bracketed so that a "~" put
// in front covers the whole disjunction.
std::string Printer::splitSetText(const SplitSet* splits) {
  if (splits->size() == 1) {
    return "$spl" + std::to_string((*splits)[0]);
  }
  std::string text = "(";
  for (size_t i = 0; i < splits->size(); i++) {
    text += (i ? " | $spl" : "$spl") + std::to_string((*splits)[i]);
  }
  return text + ")";
}

std::string Printer::quoteIfNeeded(const std::string& name) {
  return Shell::TptpNames::quoteIfNeeded(name);
}

// Variables 3 and 1 with text p give "( ! [X3,X1] : p )", or "( ! [X3,X1] : (p) )" with bracket
// set. Without variables the text comes back unchanged, even when bracket is set, so a caller that
// needs parentheses then has to add them itself.
std::string Printer::closeUniversally(const List<unsigned>* variables, const std::string& text,
                                      bool bracket) {
  if (!variables) {
    return text;
  }
  std::string prefix;
  for (const List<unsigned>* v = variables; v; v = v->tail()) {
    prefix += (v == variables ? "X" : ",X") + std::to_string(v->head());
  }
  return bracket ? "( ! [" + prefix + "] : (" + text + ") )" : "( ! [" + prefix + "] : " + text + " )";
}

std::string Printer::ruleText(Inference::Rule rule) {
  // A name such as "term if-then-else definition" is no TPTP word even
  // with its blanks replaced; it goes out quoted.
  return Shell::TptpNames::quoteIfNeeded(Lib::replaceChar(Inference::ruleName(rule), ' ', '_'));
}

std::string Printer::definitionName(Unit* u) { return "f" + std::to_string(u->number()) + "_D"; }

// A clause stands for the disjunction of its literals, its BDD part and its split levels. A false
// BDD part adds nothing to a disjunction and is left out; split levels 2 and 5 append " | ($spl2 |
// $spl5)". For a unit that is no clause, prop is ignored.
std::string Printer::formulaOfStep(Unit* u, BDDNode* prop) {
  std::string formula = _store->getQuantifiedTptpStr(u);
  if (!u->isClause()) {
    return formula;
  }
  Clause* c = static_cast<Clause*>(u);
  if (!_bdd->isFalse(prop)) {
    formula += " | " + _bddNames.text(prop);
  }
  if (!c->noSplits()) {
    formula += " | " + splitSetText(c->splits());
  }
  return formula;
}

void Printer::writeLine(const std::string& line) {
  // The counter is kept between calls, so a definition goes out once and ahead of the line that
  // was passed in. The limit is read afresh on each turn, which also covers definitions added
  // while the loop runs.
  for (; _writtenBddDefinitions < _bddNames.definitionCount(); _writtenBddDefinitions++) {
    unsigned k = _writtenBddDefinitions;
    // Any rule but input and negated conjecture gives the role plain.
    _out << formatFofLine("fbdn" + std::to_string(k),
                          _bddNames.definitionName(k) + " <=> " + _bddNames.definitionFormula(k),
                          "introduced(definition,[])", Inference::DEFINITION_FOLDING)
         << "\n";
  }
  _out << line << "\n" << std::flush;
}

// Extends names in place with the definitions used by the BDD parts of the conclusion and of its
// premises: "f3,f4" with definition 0 in use becomes "f3,f4,fbdn0". An empty names gets no leading
// comma.
void Printer::citeBddDefinitions(Unit* u, BDDNode* prop, std::string& names) {
  Lib::Stack<BDDNode*> parts;
  parts.push(prop);
  for (Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop); premises.hasNext();) {
    parts.push(premises.next().prop);
  }
  Lib::Stack<unsigned> used;
  _bddNames.definitionsOf(parts.begin(), parts.size(), used);
  for (unsigned k : used) {
    names += (names.empty() ? "fbdn" : ",fbdn") + std::to_string(k);
  }
}

// Splitting steps are reached through the switch in writeStep, so a call here is reported as an
// error instead of being ignored.
void Printer::handleSplitting(SplittingRecord*) {
  throw Lib::InvalidOperationException(
      "The function InferenceStore::TPTPProofPrinter::handleSplitting should not be called");
}

bool Printer::trySplittingStep(Unit*, BDDNode*, Inference::Rule) { return false; }

void Printer::writeStep(Unit* u, BDDNode* prop) {
  Inference::Rule rule;
  // Called only for the rule it stores in its third argument; the writers fetch the premises again
  // themselves.
  _store->parentsOf(u, prop, rule);
  switch (rule) {
  case Inference::SPLITTING:
  case Inference::GENERAL_SPLITTING:
    writeSplitting(u, prop, rule);
    return;
  case Inference::SPLITTING_COMPONENT_INTRODUCTION:
    writeComponentIntroduction(u, prop, rule);
    return;
  case Inference::BACKTRACKING_SPLITTING_COMPONENT:
    writeBacktrackingComponent(u, prop, rule);
    return;
  case Inference::BACKTRACKING_SPLIT_REFUTATION:
    writeBacktrackingSplitRefutation(u, prop, rule);
    return;
  case Inference::GENERAL_SPLITTING_COMPONENT_INTRODUCTION: {
    // Without a recorded name there is no literal to define the component by, so the step becomes
    // a plain line.
    Literal* name = _store->getIntroducedName(u, prop);
    if (name) {
      writeNamedComponent(u, prop, rule, name);
    } else {
      writePlainStep(u, prop, rule);
    }
    return;
  }
  case Inference::BDDZATION:
    writeBddization(u, prop, rule);
    return;
  default:
    writePlainStep(u, prop, rule);
  }
}

// Builds one of three sources: file(...) for input and negated conjecture, inference(...) when
// there are premises, introduced(...) when there are none. The other writers fall back on it when
// a step lacks what their own form needs.
void Printer::writePlainStep(Unit* u, BDDNode* prop, Inference::Rule rule) {
  std::string source;
  if (rule == Inference::INPUT || rule == Inference::NEGATED_CONJECTURE) {
    const std::string& file = Lib::globalContext.options->inputFile();
    std::string name;
    if (!inputName(u, name)) {
      name = "unknown";
    }
    source = "file(" + (file.empty() ? std::string("unknown") : Shell::TptpNames::quote(file)) +
             "," + quoteIfNeeded(name) + ")";
  } else {
    Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop);
    if (premises.hasNext()) {
      std::string names;
      while (premises.hasNext()) {
        UnitSpec premise = premises.next();
        // A formula joined by "or" to a true BDD part holds trivially and supports nothing, so
        // such a premise is not cited. If all premises are skipped, the step is still written as
        // an inference.
        if (_bdd->isTrue(premise.prop)) {
          continue;
        }
        names += (names.empty() ? "" : ",") + stepName(premise);
      }
      citeBddDefinitions(u, prop, names);
      // Skolemisation keeps satisfiability but not equivalence, which status(esa) tells a reader
      // of the proof; other rules leave the status list empty.
      source = "inference(" + ruleText(rule) + ",[" +
               (rule == Inference::SKOLEMISATION ? "status(esa)" : "") + "],[" + names + "])";
    } else {
      // A definition names the symbol it introduces.
      Literal* defined = _store->getIntroducedName(u, prop);
      std::string info =
          defined ? "new_symbols(definition,[" + TptpText::predicateName(defined->functor()) + "])" : "";
      source = "introduced(" + ruleText(rule) + ",[" + info + "])";
    }
  }
  writeLine(formatFofLine(stepName(u, prop), formulaOfStep(u, prop), source, rule));
}

// Relies on the order of parentsOf: the first premise is cited as a step, each further one through
// its definition, so units 8 and 9 in later places appear as "f8_D,f9_D".
void Printer::writeSplitting(Unit* u, BDDNode* prop, Inference::Rule rule) {
  Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop);
  if (!premises.hasNext()) {
    writePlainStep(u, prop, rule);
    return;
  }
  std::string names = stepName(premises.next());
  while (premises.hasNext()) {
    names += "," + definitionName(premises.next().unit);
  }
  citeBddDefinitions(u, prop, names);
  std::string source = "inference(" + ruleText(rule) + ",[],[" + names + "])";
  writeLine(formatFofLine(stepName(u, prop), formulaOfStep(u, prop), source, rule));
}

// Writes the component clause as derived from its own definition. The printed rule is
// CNF_TRANSFORMATION; the rule passed in only picks the role. Callers write the definition line
// right after this one.
void Printer::writeFromDefinition(Unit* u, BDDNode* prop, Inference::Rule rule) {
  std::string names = definitionName(u);
  citeBddDefinitions(u, prop, names);
  std::string source = "inference(" + ruleText(Inference::CNF_TRANSFORMATION) + ",[],[" + names + "])";
  writeLine(formatFofLine(stepName(u, prop), formulaOfStep(u, prop), source, rule));
}

void Printer::writeComponentIntroduction(Unit* u, BDDNode* prop, Inference::Rule rule) {
  Literal* name = _store->getIntroducedName(u, prop);
  if (name) {
    writeNamedComponent(u, prop, rule, name);
    return;
  }
  unsigned v;
  bool positive;
  // v and positive hold values only once isLiteralNode has succeeded, so nothing before this test
  // may read them.
  if (!u->isClause() || !_bdd->isLiteralNode(prop, v, positive)) {
    writePlainStep(u, prop, rule);
    return;
  }
  writeFromDefinition(u, prop, rule);
  // The sign is the opposite of the clause's BDD part. For a component C with the positive
  // variable 4 the definition is C <=> ~$bdd4, from which the step's C | $bdd4 follows; a negative
  // variable gives C <=> $bdd4.
  std::string definition = componentText(static_cast<Clause*>(u), true) + " <=> " +
                           (positive ? "~" : "") + "$bdd" + std::to_string(v);
  writeLine(formatFofLine(definitionName(u), definition,
                          "introduced(" + ruleText(rule) + ",[])", rule));
}

void Printer::writeBacktrackingComponent(Unit* u, BDDNode* prop, Inference::Rule rule) {
  if (!u->isClause()) {
    writePlainStep(u, prop, rule);
    return;
  }
  Clause* c = static_cast<Clause*>(u);
  writeFromDefinition(u, prop, rule);
  const SplitSet* splits = c->splits() ? c->splits() : SplitSet::getEmpty();
  // With levels 2 and 5 this reads C <=> ~($spl2 | $spl5), which yields the clause C | ($spl2 |
  // $spl5) written just before.
  std::string definition = componentText(c, true) + " <=> ~" + splitSetText(splits);
  writeLine(formatFofLine(definitionName(u), definition,
                          "introduced(" + ruleText(rule) + ",[])", rule));
}

void Printer::writeBacktrackingSplitRefutation(Unit* u, BDDNode* prop, Inference::Rule rule) {
  UnitSpec p[3];
  unsigned n = 0;
  Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop);
  while (premises.hasNext()) {
    UnitSpec premise = premises.next();
    // n counts past the array's three places, so too many premises are noticed below just as too
    // few are.
    if (n < 3) {
      p[n] = premise;
    }
    n++;
  }
  if (n != 3) {
    writePlainStep(u, prop, rule);
    return;
  }
  std::string third = stepName(p[2]);
  std::string first = stepName(p[0]);
  // The middle premise is cited through its component definition, the outer two by their own step
  // names; the positions in parentsOf decide this.
  std::string names = first + "," + definitionName(p[1].unit) + "," + third;
  citeBddDefinitions(u, prop, names);
  std::string source = "inference(" + ruleText(rule) + ",[],[" + names + "])";
  writeLine(formatFofLine(stepName(u, prop), formulaOfStep(u, prop), source, rule));
}

// The unit must be a clause, as the cast below does not check it.
void Printer::writeNamedComponent(Unit* u, BDDNode* prop, Inference::Rule rule, Literal* name) {
  writeFromDefinition(u, prop, rule);
  writeLine(formatFofLine(definitionName(u), namedComponentDefinition(static_cast<Clause*>(u), name),
                          "introduced(" + ruleText(rule) + ",[])", rule));
}

// For q(X1,X2) | r(X2) | n(X1) with the name n(X1), the result is "( ! [X1] : (( ! [X2] :
// (q(X1,X2) | r(X2)) ) <=> ~n(X1)) )". Variables of the name occur on both sides and are bound
// outside; those found only in the body are bound within the left side.
std::string Printer::namedComponentDefinition(Clause* c, Literal* name) {
  // The name's variable occurrences, each put in front: reverse order of
  // occurrence, repeats kept.
  List<unsigned>* nameVariables = nullptr;
  for (VariableIterator it(name); it.hasNext();) {
    List<unsigned>::push(it.next().var(), nameVariables);
  }
  std::string body;
  unsigned bodyLiterals = 0;
  List<unsigned>* bodyVariables = nullptr;
  for (unsigned i = 0; i < c->length(); i++) {
    Literal* l = (*c)[i];
    // Compared by pointer: name must be the literal object held by the clause, or it would stay in
    // the body.
    if (l == name) {
      continue;
    }
    body += (bodyLiterals++ ? " | " : "") + TptpText::literal(l);
    for (VariableIterator it(l); it.hasNext();) {
      unsigned v = it.next().var();
      // Keeps each body variable once and leaves out those the outer quantifier binds.
      if (!contains(nameVariables, v) && !contains(bodyVariables, v)) {
        List<unsigned>::push(v, bodyVariables);
      }
    }
  }
  // A component made up of its name alone leaves an empty disjunction, which is false.
  if (bodyLiterals == 0) {
    body = "$false";
  } else if (bodyLiterals > 1 && !bodyVariables) {
    // A disjunction beside "<=>" needs parentheses in TPTP.
    body = "(" + body + ")";
  }
  std::string inner = closeUniversally(bodyVariables, body, bodyLiterals > 1);
  std::string definition = closeUniversally(
      nameVariables, inner + " <=> " + TptpText::literal(Literal::complementary(name)), true);
  List<unsigned>::destroy(nameVariables);
  List<unsigned>::destroy(bodyVariables);
  return definition;
}

void Printer::writeBddization(Unit* u, BDDNode* prop, Inference::Rule rule) {
  Lib::VirtualIterator<UnitSpec> premises = _store->parentsOf(u, prop);
  if (!premises.hasNext() || !u->isClause()) {
    writePlainStep(u, prop, rule);
    return;
  }
  std::string names = stepName(premises.next());
  const List<unsigned>* variables = _store->getBddizedVariables(static_cast<Clause*>(u));
  for (const List<unsigned>* v = variables; v; v = v->tail()) {
    names += ",fbd" + std::to_string(v->head());
  }
  for (const List<unsigned>* v = variables; v; v = v->tail()) {
    // The set outlives the call, so a variable's fbd line is written for the first step that needs
    // it, while later steps still cite it through names.
    if (!_definedBddVariables.insert(v->head(), true)) {
      continue;
    }
    std::string predicate;
    if (_bdd->getVariableName(v->head(), predicate)) {
      predicate = Shell::TptpNames::symbol(predicate);
    }
    writeLine(formatFofLine("fbd" + std::to_string(v->head()),
                            predicate + " <=> $bdd" + std::to_string(v->head()),
                            "introduced(" + ruleText(rule) + ",[])", rule));
  }
  citeBddDefinitions(u, prop, names);
  // The step itself is printed as DEFINITION_FOLDING, since it replaces predicates by the BDD
  // variables just defined; the rule passed in is printed in the fbd lines.
  std::string source =
      "inference(" + ruleText(Inference::DEFINITION_FOLDING) + ",[],[" + names + "])";
  writeLine(formatFofLine(stepName(u, prop), formulaOfStep(u, prop), source, rule));
}

} // namespace Kernel
