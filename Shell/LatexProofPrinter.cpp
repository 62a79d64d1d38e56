/*
 * Walks a refutation backwards from its last unit and writes the inferences it meets as displayed
 * LaTeX steps. refutationToString drives the walk: it empties a stack of clause versions (a unit
 * paired with a BDD part), then a stack of plain units, and picks a step writer by what the
 * inference store holds. The step writers pair a label with a body for each premise and hand the
 * pairs to stepText for layout. Bodies are built from clauses and formulas down to literals, terms
 * and BDD nodes. Naming a BDD node adds a line to definitions, so that section is written after
 * the steps.
 */
#include "Shell/LatexProofPrinter.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/BDDTextNames.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/FormulaWriter.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Set.hpp"
#include "Shell/TptpNames.hpp"

namespace Shell {

using Kernel::BDDNode;
using Kernel::Clause;
using Kernel::Formula;
using Kernel::InferenceStore;
using Kernel::Unit;
typedef InferenceStore::UnitSpec UnitSpec;

// Defines the \Q commands and Talvoro environments that the other methods write, so a command
// renamed here must be renamed there too. The text ends with the document and TalvoroProof
// environments open; refutationToString closes both at its end.
std::string LatexProofPrinter::preamble() {
  return "\\documentclass[fleqn]{article}\n"
         "\\usepackage{fullpage,latexsym}\n"
         "\\newenvironment{TalvoroProof}{%\n"
         "\t\\section{Proof}}{}\n"
         "\\newenvironment{TalvoroInference}{%\n"
         "\t\\begin{array}{c}}{\\end{array}}\n"
         "\\newenvironment{TalvoroInferencePremises}{}{}\n"
         "\\newenvironment{TalvoroPremise}%\n"
         "\t{\\begin{array}{l}}%\n"
         "\t{\\end{array}}\n"
         "\\newenvironment{TalvoroConclusion}%\n"
         "\t{\\begin{array}{l}}%\n"
         "\t{\\end{array}}\n"
         "\\newcommand{\\TalvoroUnit}[3]{%\n"
         "\t#1.~#2~[#3]}\n"
         "\\newcommand{\\QPremiseSeparator}{\\\\}\n"
         "\\newcommand{\\QConclusionSeparator}{\\\\ \\hline}\n"
         "\\newcommand{\\Qor}{\\vee}\n"
         "\\newcommand{\\Qand}{\\wedge}\n"
         "\\newcommand{\\Qimp}{\\rightarrow}\n"
         "\\newcommand{\\Qiff}{\\leftrightarrow}\n"
         "\\newcommand{\\Qxor}{\\not\\Qiff}\n"
         "\\newcommand{\\QEmptyClause}{\\Box}\n"
         "\\begin{document}\n"
         "\\begin{TalvoroProof}\n";
}

std::string LatexProofPrinter::varToString(unsigned var) {
  return "x_{" + std::to_string(var) + "}";
}

std::string LatexProofPrinter::escapeName(const std::string& name) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : name) {
    switch (ch) {
    case '\\':
      out += "\\backslash{}";
      break;
    case '{':
    case '}':
    case '%':
    case '#':
    case '&':
    case '$':
    case '_':
      out += '\\';
      out += static_cast<char>(ch);
      break;
    case '~':
      out += "\\sim{}";
      break;
    case '^':
      out += "\\hat{}";
      break;
    case ' ':
      out += "\\ ";
      break;
    default:
      // Bytes outside 33 to 126 appear as two hex digits in angle brackets: a tab (9) gives 09,
      // built from the high half 0 and the low half 9. The loop variable is unsigned, so bytes
      // from 128 up index the digit table correctly.
      if (ch < 33 || ch > 126) {
        out += "\\langle{}";
        out += hex[ch >> 4];
        out += hex[ch & 15];
        out += "\\rangle{}";
      } else {
        out += static_cast<char>(ch);
      }
    }
  }
  return out;
}

std::string LatexProofPrinter::symbolToString(unsigned number, bool function) {
  Kernel::Signature* signature = Lib::globalContext.signature;
  // The signature keeps names that TPTP must quote wrapped; the document
  // shows the name itself.
  std::string name = TptpNames::unwrapStored(function ? signature->functionName(number)
                                                      : signature->predicateName(number));
  // The cut comes before escaping, so it cannot split an escape sequence. The result can still be
  // longer than 8000 characters once escapes are added.
  if (name.size() > 8000) {
    name.resize(8000);
  }
  // Digits at the end of a name become its subscript: "f12" splits into "f" and "12" and gives
  // \mathit{f_{12}}. Digits elsewhere stay in place, so "f1g" has no subscript.
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') {
    digits--;
  }
  // A name of digits alone, such as a numeral, has no stem to put a subscript on and needs no
  // escaping.
  if (digits == 0) {
    return name;
  }
  std::string result = "\\mathit{" + escapeName(name.substr(0, digits));
  if (digits < name.size()) {
    result += "_{" + name.substr(digits) + "}";
  }
  return result + "}";
}

namespace {

std::string functionToString(unsigned function) { return LatexProofPrinter::symbolToString(function, true); }

} // namespace

// A variable is a complete text by itself; for other terms the function name comes first and
// appendArguments adds the rest, calling back for each name and variable.
std::string LatexProofPrinter::termToString(Kernel::TermList t) {
  if (t.isVar()) {
    return varToString(t.var());
  }
  // The arguments are written over an explicit stack, so that deep terms do
  // not deepen the call stack.
  std::string out = functionToString(t.term()->functor());
  t.term()->appendArguments(out, &functionToString, &varToString);
  return out;
}

std::string LatexProofPrinter::termListToString(const Kernel::TermList* args) {
  // Without arguments there are no parentheses either, so a constant predicate prints as its bare
  // name.
  if (args->isEmpty()) {
    return "";
  }
  std::string result = "(";
  for (const Kernel::TermList* arg = args; arg->isNonEmpty(); arg = arg->next()) {
    if (arg != args) {
      result += ",";
    }
    result += termToString(*arg);
  }
  return result + ")";
}

std::string LatexProofPrinter::literalToString(Kernel::Literal* literal) {
  // Predicate 0 is written as equality, infix between its two arguments, and its polarity selects
  // the sign. Other predicates put \neg in front and their arguments in parentheses.
  if (literal->functor() == 0) {
    return termToString(*literal->nthArgument(0)) + (literal->polarity() ? "=" : " \\neq ") +
           termToString(*literal->nthArgument(1));
  }
  return (literal->polarity() ? "" : "\\neg ") + symbolToString(literal->functor(), false) +
         termListToString(literal->args());
}

std::string LatexProofPrinter::bddVariableToString(unsigned var) {
  std::string name;
  if (Kernel::BDDManager::instance()->getVariableName(var, name)) {
    return "\\mathit{" + escapeName(name) + "}";
  }
  // A variable the BDD manager has no name for is shown by its number, for example b_{7}.
  return "\\mathit{b_{" + std::to_string(var) + "}}";
}

std::string LatexProofPrinter::bddToString(Kernel::BDDNode* node) {
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  if (bdd->isTrue(node)) {
    return "\\top";
  }
  if (bdd->isFalse(node)) {
    return "\\bot";
  }
  std::string named;
  // A node named earlier is answered with its name before any child is visited, so its definition
  // is not written twice and its subgraph is not expanded again.
  if (nodeNames.find(node, named)) {
    return named;
  }
  std::string x = bddVariableToString(node->variable());
  Kernel::BDDNode* t = node->thenChild();
  Kernel::BDDNode* e = node->elseChild();
  if (bdd->isTrue(t) && bdd->isFalse(e)) {
    return x;
  }
  if (bdd->isFalse(t) && bdd->isTrue(e)) {
    return "\\neg " + x;
  }
  // As in the plain texts, a long chain of nodes with one constant child
  // is named rather than repeated.
  std::string text;
  // With one constant child the choice "x ? then : else" shrinks to a single connective and one
  // recursive call. A true then-child gives x or else, a false else-child gives x and then, and
  // the two mirrored cases use the negated variable.
  if (bdd->isTrue(t)) {
    text = "(" + x + " \\Qor " + bddToString(e) + ")";
  } else if (bdd->isFalse(e)) {
    text = "(" + x + " \\Qand " + bddToString(t) + ")";
  } else if (bdd->isFalse(t)) {
    text = "(\\neg " + x + " \\Qand " + bddToString(e) + ")";
  } else if (bdd->isTrue(e)) {
    text = "(\\neg " + x + " \\Qor " + bddToString(t) + ")";
  }
  // Short texts of the four cases above are returned in place and not stored, so a node met again
  // is simply written again. Longer ones fall through and get a name.
  if (!text.empty() && text.size() <= Kernel::BDDTextNames::TREE_TEXT_LIMIT) {
    return text;
  }
  // Two non-constant children always lead to a named node, whatever the length, because both texts
  // are copied into one line. The then-child is written first, which fixes the numbering between
  // the two sides.
  if (text.empty()) {
    std::string thenText = bddToString(t);
    std::string elseText = bddToString(e);
    text = "(" + x + " ? " + thenText + " : " + elseText + ")";
  }
  // The number is taken after the children were written, so names created below have lower
  // numbers: if a child becomes n_{0}, this node can be n_{1}. Its definition therefore refers
  // only to names already defined.
  std::string name = "\\mathit{n_{" + std::to_string(nodeCounter++) + "}}";
  definitions.push("$" + name + " \\Qiff " + text + "$\\\\\n");
  nodeNames.insert(node, name);
  return name;
}

std::string LatexProofPrinter::clauseBodyToString(Kernel::Clause* clause, Kernel::BDDNode* prop) {
  std::string result;
  for (unsigned i = 0; i < clause->length(); i++) {
    if (i > 0) {
      result += " \\Qor ";
    }
    result += literalToString((*clause)[i]);
  }
  // An empty clause still needs a visible body. With a part that is not false it reads as
  // \QEmptyClause \Qor followed by the part.
  if (clause->length() == 0) {
    result = "\\QEmptyClause";
  }
  // A null part means that the caller wants the literals alone; a false part adds nothing to a
  // disjunction and is left out as well.
  if (prop && !Kernel::BDDManager::instance()->isFalse(prop)) {
    result += " \\Qor " + bddToString(prop);
  }
  return result;
}

// Formulas in math mode: connectives as the document's \Q commands, each
// quantified variable as its own "\forall X0 " inside one pair of
// parentheses, a negated equality as its opposite literal.
class LatexProofPrinter::FormulaText : public Kernel::FormulaWriter {
protected:
  void writeLiteral(std::string& out, const Kernel::Literal* l) const override {
    // literalToString only reads the literal.
    out += literalToString(const_cast<Kernel::Literal*>(l));
  }
  const char* constant(Kernel::Connective c) const override { return c == Kernel::FALSE ? "\\bot" : "\\top"; }
  const char* infix(Kernel::Connective c) const override {
    // Indexed by distance from AND, so the entries must follow the order of the connectives in the
    // enumeration; a connective inserted there would shift the texts.
    static const char* const texts[] = {" \\Qand ", " \\Qor ", " \\Qimp ", " \\Qiff ", " \\Qxor "};
    return texts[c - Kernel::AND];
  }
  const char* negation() const override { return "\\neg "; }
  void writeQuantifier(std::string& out, const Formula* f) const override {
    const char* text = f->connective() == Kernel::FORALL ? "\\forall " : "\\exists ";
    // Variables 0 and 1 under a universal quantifier give "(\forall x_{0} \forall x_{1} )", with
    // the blank after the last variable kept.
    out += '(';
    for (const Formula::VarList* v = f->vars(); v; v = v->tail()) {
      out += text;
      out += varToString(static_cast<unsigned>(v->head()));
      out += ' ';
    }
    out += ')';
  }
  bool writeNegatedAtom(std::string& out, const Kernel::Literal* l) const override {
    // Returning false leaves out untouched and tells the writer that the negation was not handled
    // here. For equality the sign is flipped: a negated positive literal prints \neq, a negated
    // negative one prints "=".
    if (l->functor() != 0) {
      return false;
    }
    out += termToString(*l->nthArgument(0));
    out += l->polarity() ? " \\neq " : "=";
    out += termToString(*l->nthArgument(1));
    return true;
  }
};

std::string LatexProofPrinter::bracketedFormulaToString(Formula* f) {
  std::string out;
  FormulaText().writeArgument(out, f);
  return out;
}

std::string LatexProofPrinter::formulaToString(Formula* f) {
  std::string out;
  FormulaText().write(out, f);
  return out;
}

// The suffix from the inference store tells apart versions of one clause that share a number but
// differ in their part. Steps printed by a unit's own inference use the bare number instead.
std::string LatexProofPrinter::unitLabel(Kernel::Unit* unit, Kernel::BDDNode* prop) {
  return std::to_string(unit->number()) + "_{" +
         Kernel::InferenceStore::instance()->getPropSuffix(unit, prop) + "}";
}

// The part matters only for clauses; a formula unit ignores it. The isClause test must come first,
// since it decides which cast is valid.
std::string LatexProofPrinter::unitBodyToString(Unit* unit, BDDNode* prop) {
  if (!unit->isClause()) {
    return formulaToString(static_cast<Kernel::FormulaUnit*>(unit)->formula());
  }
  return clauseBodyToString(static_cast<Clause*>(unit), prop);
}

std::string LatexProofPrinter::unitBodyToString(Unit* unit) {
  // A formula unit has no part of its own to read, so null is passed for it.
  return unitBodyToString(unit, unit->isClause() ? static_cast<Clause*>(unit)->prop() : nullptr);
}

std::string LatexProofPrinter::clauseBodyToString(Clause* clause) {
  return clauseBodyToString(clause, clause->prop());
}

std::string LatexProofPrinter::stepText(const Premises& premises, const std::string& conclusionLabel,
                                        const std::string& conclusionBody, Kernel::Inference::Rule rule) {
  // With premises the header reads "[$p1,p2\rightarrow c$, rule]". An input step has no premises
  // and gets neither the arrow nor the horizontal line above its conclusion.
  std::string text = "[$";
  for (size_t i = 0; i < premises.size(); i++) {
    text += (i > 0 ? "," : "") + premises[i].first;
  }
  if (!premises.empty()) {
    text += "\\rightarrow ";
  }
  text += conclusionLabel + "$, " + Kernel::Inference::ruleName(rule) + "]\\\\*[-2ex]\n";
  text += "\\[\\begin{TalvoroInference}\n";
  for (size_t i = 0; i < premises.size(); i++) {
    if (i > 0) {
      text += "\\QPremiseSeparator\n";
    }
    text += "\\begin{TalvoroPremise}%\n~~" + premises[i].second + "\n\\end{TalvoroPremise}\n";
  }
  if (!premises.empty()) {
    text += "\\QConclusionSeparator\n";
  }
  return text + "\\begin{TalvoroConclusion}\n~~" + conclusionBody +
         "\n\\end{TalvoroConclusion}\n\\end{TalvoroInference}\n\\]\n";
}

std::string LatexProofPrinter::storedStepToString(Unit* unit, BDDNode* prop,
                                                  const InferenceStore::FullInference* inference) {
  Premises premises;
  const UnitSpec* premise = inference->premises();
  for (unsigned i = 0; i < inference->premCnt; i++) {
    // Each premise is shown with the part stored in the record, which need not be the part its
    // clause holds now.
    premises.emplace_back(unitLabel(premise[i].unit, premise[i].prop),
                          unitBodyToString(premise[i].unit, premise[i].prop));
  }
  std::string label = unitLabel(unit, prop);
  return stepText(premises, label, unitBodyToString(unit, prop), inference->rule());
}

std::string LatexProofPrinter::splittingStepToString(const InferenceStore::SplittingRecord* record) {
  Premises premises;
  premises.emplace_back(unitLabel(record->premise.unit, record->premise.prop),
                        unitBodyToString(record->premise.unit, record->premise.prop));
  // Components are listed from the last to the first, after the clause that was split.
  for (size_t i = record->components.size(); i-- > 0;) {
    int name = record->components[i].first;
    Clause* component = record->components[i].second;
    // The sign of the name is its polarity: 5 stands for BDD variable 5 and -5 for its negation.
    // The index handed on must be positive, hence the minus in the second branch.
    std::string nameText = name > 0 ? bddVariableToString(static_cast<unsigned>(name))
                                    : "\\neg " + bddVariableToString(static_cast<unsigned>(-name));
    // The null part keeps the definition to the component's literals, so the line states what the
    // name is equivalent to.
    std::string body = clauseBodyToString(component, nullptr);
    // A body that opens with a letter (a variable on the left of an
    // equality) would otherwise run into the command name.
    const char* separator = (body[0] >= 'a' && body[0] <= 'z') ? "\\Qiff " : "\\Qiff";
    premises.emplace_back(std::to_string(component->number()) + "_D", nameText + separator + body);
  }
  std::string label = unitLabel(record->result.unit, record->result.prop);
  return stepText(premises, label, unitBodyToString(record->result.unit, record->result.prop),
                  Kernel::Inference::SPLITTING);
}

std::string LatexProofPrinter::ownStepToString(Unit* unit, bool premisesAsVersions) {
  Kernel::Inference* inference = unit->inference();
  Premises premises;
  Kernel::Inference::Cursor cursor = inference->premiseCursor();
  BDDNode* none = Kernel::BDDManager::instance()->falseNode();
  while (inference->hasNextPremise(cursor)) {
    Unit* premise = inference->nextPremise(cursor);
    // A clause premise with a part is scheduled as its version without
    // part, whose step is printed under the record's label when the store
    // has one.
    bool recorded = premisesAsVersions && premise->isClause() && static_cast<Clause*>(premise)->prop() &&
                    Kernel::InferenceStore::instance()->getFullInference(premise, none);
    // Without a record the version is printed by this same method under the plain number, so the
    // plain label here matches the label of its step.
    premises.emplace_back(recorded ? unitLabel(premise, none) : std::to_string(premise->number()),
                          unitBodyToString(premise, nullptr));
  }
  return stepText(premises, std::to_string(unit->number()), unitBodyToString(unit, nullptr),
                  inference->rule());
}

namespace {

// The steps still to print, each scheduled at most once: clause versions
// and units printed by their own inference.
class Schedule {
public:
  Schedule() : versions(8), units(8) {}

  void add(UnitSpec version) {
    // A version is marked when it is scheduled, not when it is popped. One that was already
    // printed is therefore not pushed again, and premises shared by many steps do not make the
    // walk repeat.
    if (!_seenVersions.contains(version)) {
      _seenVersions.insert(version);
      versions.push(version);
    }
  }
  void add(Unit* unit) {
    if (!_seenUnits.contains(unit)) {
      _seenUnits.insert(unit);
      units.push(unit);
    }
  }
  // A unit as a premise of a unit's own inference: formula units and
  // clauses without a part as units, other clauses as their version
  // without part.
  void addPremise(Unit* unit, BDDNode* none) {
    // These two cases decide which loop of refutationToString prints the premise: plain units wait
    // in units until the versions are done.
    if (!unit->isClause() || !static_cast<Clause*>(unit)->prop()) {
      add(unit);
    } else {
      add(UnitSpec(unit, none));
    }
  }

  // Whether the unit's own inference is still to be printed; marks it
  // printed. A version without record and the unit itself print the same
  // step, which the document holds once.
  bool ownStepDue(Unit* unit) {
    if (_ownStepPrinted.contains(unit)) {
      return false;
    }
    _ownStepPrinted.insert(unit);
    return true;
  }

  Lib::Stack<UnitSpec> versions;
  Lib::Stack<Unit*> units;

private:
  // Kept apart from the two seen sets because one unit can be scheduled both as a version and as a
  // unit.
  Lib::Set<Unit*, Lib::PtrIdentityHash> _ownStepPrinted;
  Lib::Set<UnitSpec, InferenceStore::UnitSpecHash> _seenVersions;
  Lib::Set<Unit*, Lib::PtrIdentityHash> _seenUnits;
};

} // namespace

std::string LatexProofPrinter::refutationToString(Unit* refutation) {
  InferenceStore* store = InferenceStore::instance();
  Kernel::BDDManager* bdd = Kernel::BDDManager::instance();
  std::string text = preamble();
  Schedule schedule;
  // Only a clause that holds a part starts in the version loop; other refutations go straight to
  // the unit loop.
  if (!refutation->isClause() || !static_cast<Clause*>(refutation)->prop()) {
    schedule.add(refutation);
  } else {
    schedule.add(store->getUnitSpec(refutation));
  }

  while (schedule.versions.isNonEmpty()) {
    UnitSpec version = schedule.versions.pop();
    // A version whose part is true holds trivially and gets no step. Premises are tested before
    // they are added, so this catches a refutation that has a true part itself.
    if (bdd->isTrue(version.prop)) {
      continue;
    }
    const InferenceStore::FullInference* record = store->getFullInference(version.unit, version.prop);
    // The splitting record is looked up only for steps of the splitting rule. When it is null, the
    // step is printed from its ordinary record in the next branch.
    InferenceStore::SplittingRecord* split =
        record && record->rule() == Kernel::Inference::SPLITTING
            ? store->getSplittingRecord(version.unit, version.prop)
            : nullptr;
    if (split) {
      text += splittingStepToString(split);
      // The walk goes on only through the clause that was split; the component definitions shown
      // beside it are not followed.
      if (!bdd->isTrue(split->premise.prop)) {
        schedule.add(split->premise);
      }
    } else if (record) {
      text += storedStepToString(version.unit, version.prop, record);
      const UnitSpec* premise = record->premises();
      for (unsigned i = 0; i < record->premCnt; i++) {
        if (!bdd->isTrue(premise[i].prop)) {
          schedule.add(premise[i]);
        }
      }
    } else if (schedule.ownStepDue(version.unit)) {
      // The flag makes the premise labels agree with addPremise below, which schedules clauses
      // with a part as versions whose part is false.
      text += ownStepToString(version.unit, true);
      Kernel::Inference* inference = version.unit->inference();
      Kernel::Inference::Cursor cursor = inference->premiseCursor();
      while (inference->hasNextPremise(cursor)) {
        schedule.addPremise(inference->nextPremise(cursor), bdd->falseNode());
      }
    }
  }

  // This loop adds units and no versions, so the version stack stays empty and one pass over each
  // stack is enough.
  while (schedule.units.isNonEmpty()) {
    Unit* unit = schedule.units.pop();
    // The version loop may already have printed this unit's own step, and its premises were
    // scheduled then.
    if (!schedule.ownStepDue(unit)) {
      continue;
    }
    text += ownStepToString(unit);
    Kernel::Inference* inference = unit->inference();
    Kernel::Inference::Cursor cursor = inference->premiseCursor();
    while (inference->hasNextPremise(cursor)) {
      schedule.add(inference->nextPremise(cursor));
    }
  }

  if (definitions.isNonEmpty()) {
    text += "\\section{BDD Definitions}\n";
    for (const std::string& line : definitions) {
      text += line;
    }
  }
  return text + "\\end{TalvoroProof}\n\\end{document}\n";
}

} // namespace Shell
