#include "Shell/LatexProofPrinter.hpp"

#include "Kernel/BDDManager.hpp"
#include "Kernel/BDDNode.hpp"
#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/InferenceStore.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Kernel/Unit.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/TptpNames.hpp"

namespace Shell {

using Kernel::Formula;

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
  if (name.size() > 8000) {
    name.resize(8000);
  }
  size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') {
    digits--;
  }
  if (digits == 0) {
    return name;
  }
  std::string result = "\\mathit{" + escapeName(name.substr(0, digits));
  if (digits < name.size()) {
    result += "_{" + name.substr(digits) + "}";
  }
  return result + "}";
}

std::string LatexProofPrinter::termToString(Kernel::TermList t) {
  if (t.isVar()) {
    return varToString(t.var());
  }
  return symbolToString(t.term()->functor(), true) + termListToString(t.term()->args());
}

std::string LatexProofPrinter::termListToString(const Kernel::TermList* args) {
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
  if (bdd->isTrue(t)) {
    return "(" + x + " \\Qor " + bddToString(e) + ")";
  }
  if (bdd->isFalse(e)) {
    return "(" + x + " \\Qand " + bddToString(t) + ")";
  }
  if (bdd->isFalse(t)) {
    return "(\\neg " + x + " \\Qand " + bddToString(e) + ")";
  }
  if (bdd->isTrue(e)) {
    return "(\\neg " + x + " \\Qor " + bddToString(t) + ")";
  }
  std::string thenText = bddToString(t);
  std::string elseText = bddToString(e);
  std::string name = "\\mathit{n_{" + std::to_string(nodeCounter++) + "}}";
  definitions.push("$" + name + " \\Qiff (" + x + " ? " + thenText + " : " + elseText + ")$\\\\\n");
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
  if (clause->length() == 0) {
    result = "\\QEmptyClause";
  }
  if (prop && !Kernel::BDDManager::instance()->isFalse(prop)) {
    result += " \\Qor " + bddToString(prop);
  }
  return result;
}

std::string LatexProofPrinter::bracketedFormulaToString(Formula* f) {
  if (Formula::needsParentheses(f)) {
    return "(" + formulaToString(f) + ")";
  }
  return formulaToString(f);
}

std::string LatexProofPrinter::formulaToString(Formula* f) {
  static const std::string connectives[] = {"",       " \\Qand ", " \\Qor ",  " \\Qimp ",
                                            " \\Qiff ", " \\Qxor ", "\\neg ",   "\\forall ",
                                            "\\exists ", "\\bot",   "\\top"};
  const std::string& text = connectives[f->connective()];
  switch (f->connective()) {
  case Kernel::LITERAL:
    return literalToString(f->literal());
  case Kernel::AND:
  case Kernel::OR: {
    std::string result;
    for (Kernel::FormulaList* it = f->args(); it; it = it->tail()) {
      if (it != f->args()) {
        result += text;
      }
      result += bracketedFormulaToString(it->head());
    }
    return result;
  }
  case Kernel::IMP:
  case Kernel::IFF:
  case Kernel::XOR:
    return bracketedFormulaToString(f->left()) + text + bracketedFormulaToString(f->right());
  case Kernel::NOT: {
    Formula* arg = f->uarg();
    if (arg->connective() == Kernel::LITERAL && arg->literal()->functor() == 0) {
      // The negation of an equality reads as its opposite literal.
      Kernel::Literal* l = arg->literal();
      return termToString(*l->nthArgument(0)) + (l->polarity() ? " \\neq " : "=") +
             termToString(*l->nthArgument(1));
    }
    return "\\neg " + bracketedFormulaToString(arg);
  }
  case Kernel::FORALL:
  case Kernel::EXISTS: {
    std::string result = "(";
    for (Formula::VarList* v = f->vars(); v; v = v->tail()) {
      result += text + varToString(static_cast<unsigned>(v->head())) + " ";
    }
    return result + ")" + bracketedFormulaToString(f->qarg());
  }
  default:
    return text;
  }
}

std::string LatexProofPrinter::unitLabel(Kernel::Unit* unit, Kernel::BDDNode* prop) {
  return std::to_string(unit->number()) + "_{" +
         Kernel::InferenceStore::instance()->getPropSuffix(unit, prop) + "}";
}

} // namespace Shell
