#include "Shell/TheoryRecognizer.hpp"

#include <climits>

#include "Kernel/Clause.hpp"
#include "Kernel/Formula.hpp"
#include "Kernel/FormulaUnit.hpp"
#include "Kernel/Literal.hpp"
#include "Kernel/Term.hpp"
#include "Shell/Property.hpp"

namespace Shell {

using Kernel::Clause;
using Kernel::Formula;
using Kernel::Literal;
using Kernel::TermList;

namespace {

// Instructions of the shape programs: an operation byte, then its operands.
// To advance is to move the current argument item to the next argument of
// the same term, or to drop it after the last; to drop is to pop it.
enum Op : unsigned char {
  SUCCESS = 0,
  VAR = 1,             // var slot: a variable, bound to the slot; advance
  SAME_VAR = 2,        // var slot: the slot's variable; advance
  FUN = 3,             // symbol slot, arity: a term of that arity, its symbol bound; advance, push its arguments
  SAME_FUN = 4,        // symbol slot: a term with the slot's symbol; advance, push its arguments
  IMPLIES = 7,         // an implication: its right side, then its left side on top
  IFF = 9,             // an equivalence: as IMPLIES, sides in either order
  FORALL = 11,         // count, var slots: a universal quantifier over exactly those variables; its body
  EQUATION = 13,       // an equality literal: its right argument, then its left on top, in either order
  POSITIVE_ATOM = 14,  // a literal formula with a positive literal: the literal
  FUN_DROP = 18,       // as FUN, dropping instead of advancing
  SAME_FUN_DROP = 19,  // as SAME_FUN, dropping instead of advancing
  SAME_VAR_DROP = 20,  // as SAME_VAR, dropping instead of advancing
  POSITIVE_LITERAL = 21,  // literal slot: a positive clause literal no earlier slot holds, any of them
  NEGATIVE_LITERAL = 22,  // literal slot: the same for negative literals
  CLAUSE = 23,            // the clause whose literals the literal slots choose from
  PREDICATE = 24,         // predicate slot, arity: a literal of that arity, its predicate bound; its arguments
  SAME_PREDICATE = 25     // predicate slot: a literal with the slot's predicate; its arguments
};

// Slots of the programs below: function symbols f, g, h, k, predicates p,
// q, s, u (in the same symbol table), variables X, Y, Z, literals L0 to L3.
enum : unsigned char { f = 0, g = 1, h = 2, k = 3, p = 4, q = 5, s = 6, u = 7 };
enum : unsigned char { X = 0, Y = 1, Z = 2 };
enum : unsigned char { L0 = 0, L1 = 1, L2 = 2, L3 = 3 };

struct Shape {
  const unsigned char* program;
  unsigned flags;
};

// Equational shapes, in the order tried. Each side's root drops, so the
// two sides of the equation are walked one after the other.
const unsigned char COMMUTATIVITY[] = {  // f(X, Y) = f(Y, X)
    EQUATION, FUN_DROP, f, 2, VAR, X, VAR, Y, SAME_FUN_DROP, f, SAME_VAR, Y, SAME_VAR, X, SUCCESS};
const unsigned char ASSOCIATIVITY[] = {  // f(f(X, Y), Z) = f(X, f(Y, Z))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, VAR, X, VAR, Y, VAR, Z,
    SAME_FUN_DROP, f, SAME_VAR, X, SAME_FUN, f, SAME_VAR, Y, SAME_VAR, Z, SUCCESS};
const unsigned char IDEMPOTENCE[] = {  // f(X, X) = X
    EQUATION, FUN_DROP, f, 2, VAR, X, SAME_VAR, X, SAME_VAR_DROP, X, SUCCESS};
const unsigned char LEFT_INVERSE[] = {  // f(g(X), X) = h
    EQUATION, FUN_DROP, f, 2, FUN, g, 1, VAR, X, SAME_VAR, X, FUN_DROP, h, 0, SUCCESS};
const unsigned char LEFT_IDENTITY[] = {  // f(g, X) = X
    EQUATION, FUN_DROP, f, 2, FUN, g, 0, VAR, X, SAME_VAR_DROP, X, SUCCESS};
const unsigned char RIGHT_INVERSE[] = {  // f(X, g(X)) = h
    EQUATION, FUN_DROP, f, 2, VAR, X, FUN, g, 1, SAME_VAR, X, FUN_DROP, h, 0, SUCCESS};
const unsigned char RIGHT_IDENTITY[] = {  // f(X, g) = X
    EQUATION, FUN_DROP, f, 2, VAR, X, FUN, g, 0, SAME_VAR_DROP, X, SUCCESS};
const unsigned char RIGHT_DISTRIBUTIVITY[] = {  // f(g(X, Y), Z) = g(f(X, Z), f(Y, Z))
    EQUATION, FUN_DROP, f, 2, FUN, g, 2, VAR, X, VAR, Y, VAR, Z, SAME_FUN_DROP, g,
    SAME_FUN, f, SAME_VAR, X, SAME_VAR, Z, SAME_FUN, f, SAME_VAR, Y, SAME_VAR, Z, SUCCESS};
const unsigned char LEFT_DISTRIBUTIVITY[] = {  // f(X, g(Y, Z)) = g(f(X, Y), f(X, Z))
    EQUATION, FUN_DROP, f, 2, VAR, X, FUN, g, 2, VAR, Y, VAR, Z, SAME_FUN_DROP, g,
    SAME_FUN, f, SAME_VAR, X, SAME_VAR, Y, SAME_FUN, f, SAME_VAR, X, SAME_VAR, Z, SUCCESS};
const unsigned char TERNARY_DEFINITION[] = {  // f(X, Y, Z) = g(h(h(X, Y), Z), k(h(X, h(Y, Z))))
    EQUATION, FUN_DROP, f, 3, VAR, X, VAR, Y, VAR, Z, FUN_DROP, g, 2, FUN, h, 2, SAME_FUN, h,
    SAME_VAR, X, SAME_VAR, Y, SAME_VAR, Z, FUN, k, 1, SAME_FUN, h, SAME_VAR, X, SAME_FUN, h,
    SAME_VAR, Y, SAME_VAR, Z, SUCCESS};
const unsigned char TERNARY_ARGUMENTS[] = {  // f(X, Y, g(h(Y, X), k(h(X, Y)))) = anything
    EQUATION, FUN_DROP, f, 3, VAR, X, VAR, Y, FUN, g, 2, FUN, h, 2, SAME_VAR, Y, SAME_VAR, X,
    FUN, k, 1, SAME_FUN, h, SAME_VAR, X, SAME_VAR, Y, SUCCESS};
const unsigned char LEFT_ALTERNATIVE[] = {  // f(f(X, X), Y) = f(X, f(X, Y))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, VAR, X, SAME_VAR, X, VAR, Y,
    SAME_FUN_DROP, f, SAME_VAR, X, SAME_FUN, f, SAME_VAR, X, SAME_VAR, Y, SUCCESS};
const unsigned char RIGHT_ALTERNATIVE[] = {  // f(f(X, Y), Y) = f(X, f(Y, Y))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, VAR, X, VAR, Y, SAME_VAR, Y,
    SAME_FUN_DROP, f, SAME_VAR, X, SAME_FUN, f, SAME_VAR, Y, SAME_VAR, Y, SUCCESS};
const unsigned char ABSORPTION[] = {  // f(X, g(X, Y)) = X
    EQUATION, FUN_DROP, f, 2, VAR, X, FUN, g, 2, SAME_VAR, X, VAR, Y, SAME_VAR_DROP, X, SUCCESS};
// The four Boolean-algebra laws over a unary f and a binary g.
const unsigned char BOOLEAN_1[] = {  // f(g(f(g(X, Y)), f(g(X, f(Y))))) = X
    EQUATION, FUN_DROP, f, 1, FUN, g, 2, SAME_FUN, f, SAME_FUN, g, VAR, X, VAR, Y,
    SAME_FUN, f, SAME_FUN, g, SAME_VAR, X, SAME_FUN, f, SAME_VAR, Y, SAME_VAR_DROP, X, SUCCESS};
const unsigned char BOOLEAN_2[] = {  // f(g(f(g(X, Y)), f(g(f(X), Y)))) = Y
    EQUATION, FUN_DROP, f, 1, FUN, g, 2, SAME_FUN, f, SAME_FUN, g, VAR, X, VAR, Y,
    SAME_FUN, f, SAME_FUN, g, SAME_FUN, f, SAME_VAR, X, SAME_VAR, Y, SAME_VAR_DROP, Y, SUCCESS};
const unsigned char BOOLEAN_3[] = {  // f(g(f(g(X, f(Y))), f(g(X, Y)))) = X
    EQUATION, FUN_DROP, f, 1, FUN, g, 2, SAME_FUN, f, SAME_FUN, g, VAR, X, SAME_FUN, f, VAR, Y,
    SAME_FUN, f, SAME_FUN, g, SAME_VAR, X, SAME_VAR, Y, SAME_VAR_DROP, X, SUCCESS};
const unsigned char BOOLEAN_4[] = {  // f(g(f(g(f(X), Y)), f(g(X, Y)))) = Y
    EQUATION, FUN_DROP, f, 1, FUN, g, 2, SAME_FUN, f, SAME_FUN, g, SAME_FUN, f, VAR, X, VAR, Y,
    SAME_FUN, f, SAME_FUN, g, SAME_VAR, X, SAME_VAR, Y, SAME_VAR_DROP, Y, SUCCESS};
// Combinators, applications written with a binary f and the combinator g.
const unsigned char COMBINATOR_S[] = {  // f(f(f(g, X), Y), Z) = f(f(X, Z), f(Y, Z))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, SAME_FUN, f, FUN, g, 0, VAR, X, VAR, Y, VAR, Z,
    SAME_FUN_DROP, f, SAME_FUN, f, SAME_VAR, X, SAME_VAR, Z, SAME_FUN, f, SAME_VAR, Y, SAME_VAR, Z, SUCCESS};
const unsigned char COMBINATOR_B[] = {  // f(f(f(g, X), Y), Z) = f(X, f(Y, Z))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, SAME_FUN, f, FUN, g, 0, VAR, X, VAR, Y, VAR, Z,
    SAME_FUN_DROP, f, SAME_VAR, X, SAME_FUN, f, SAME_VAR, Y, SAME_VAR, Z, SUCCESS};
const unsigned char COMBINATOR_T[] = {  // f(f(g, X), Y) = f(Y, X)
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, FUN, g, 0, VAR, X, VAR, Y,
    SAME_FUN_DROP, f, SAME_VAR, Y, SAME_VAR, X, SUCCESS};
const unsigned char COMBINATOR_O[] = {  // f(f(g, X), Y) = f(Y, f(X, Y))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, FUN, g, 0, VAR, X, VAR, Y,
    SAME_FUN_DROP, f, SAME_VAR, Y, SAME_FUN, f, SAME_VAR, X, SAME_VAR, Y, SUCCESS};
const unsigned char COMBINATOR_Q[] = {  // f(f(f(g, X), Y), Z) = f(Y, f(X, Z))
    EQUATION, FUN_DROP, f, 2, SAME_FUN, f, SAME_FUN, f, FUN, g, 0, VAR, X, VAR, Y, VAR, Z,
    SAME_FUN_DROP, f, SAME_VAR, Y, SAME_FUN, f, SAME_VAR, X, SAME_VAR, Z, SUCCESS};

const Shape EQUATIONAL_SHAPES[] = {
    {COMMUTATIVITY, 0},
    {ASSOCIATIVITY, 0},
    {IDEMPOTENCE, 0},
    {LEFT_INVERSE, 0},
    {LEFT_IDENTITY, 0},
    {RIGHT_INVERSE, 0},
    {RIGHT_IDENTITY, 0},
    {RIGHT_DISTRIBUTIVITY, 0},
    {LEFT_DISTRIBUTIVITY, 0},
    {TERNARY_DEFINITION, 0},
    {TERNARY_ARGUMENTS, 0},
    {LEFT_ALTERNATIVE, 0},
    {RIGHT_ALTERNATIVE, 0},
    {ABSORPTION, 0},
    {BOOLEAN_1, 0},
    {BOOLEAN_2, 0},
    {BOOLEAN_3, 0},
    {BOOLEAN_4, 0},
    {COMBINATOR_S, Property::FLAG_COMBINATOR_OTHER},
    {COMBINATOR_B, Property::FLAG_COMBINATOR_B},
    {COMBINATOR_T, Property::FLAG_COMBINATOR_OTHER},
    {COMBINATOR_O, Property::FLAG_COMBINATOR_OTHER},
    {COMBINATOR_Q, Property::FLAG_COMBINATOR_OTHER},
};

// Clause shapes, by length.
const unsigned char INCLUSION_CLAUSE[] = {  // p(h(X, Y), X) | q(X, Y)
    CLAUSE, POSITIVE_LITERAL, L0, PREDICATE, p, 2, FUN, h, 2, VAR, X, VAR, Y, SAME_VAR, X,
    POSITIVE_LITERAL, L1, PREDICATE, q, 2, SAME_VAR, X, SAME_VAR, Y, SUCCESS};
const unsigned char RELATIONAL_INVERSE[] = {  // p(g(X), X, h) | s(k, X, k) | ~u(X)
    CLAUSE, POSITIVE_LITERAL, L0, PREDICATE, p, 3, FUN, g, 1, VAR, X, SAME_VAR, X, FUN, h, 0,
    POSITIVE_LITERAL, L1, PREDICATE, s, 3, FUN, k, 0, SAME_VAR, X, SAME_FUN, k,
    NEGATIVE_LITERAL, L2, PREDICATE, u, 1, SAME_VAR, X, SUCCESS};
const unsigned char DETACHMENT[] = {  // p(X) | ~p(Y) | ~p(g(Y, X))
    CLAUSE, POSITIVE_LITERAL, L0, PREDICATE, p, 1, VAR, X, NEGATIVE_LITERAL, L1, SAME_PREDICATE, p, VAR, Y,
    NEGATIVE_LITERAL, L2, SAME_PREDICATE, p, FUN, g, 2, SAME_VAR, Y, SAME_VAR, X, SUCCESS};
const unsigned char DETACHMENT_OR_NOT[] = {  // p(X) | ~p(Y) | ~p(g(h(Y), X))
    CLAUSE, POSITIVE_LITERAL, L0, PREDICATE, p, 1, VAR, X, NEGATIVE_LITERAL, L1, SAME_PREDICATE, p, VAR, Y,
    NEGATIVE_LITERAL, L2, SAME_PREDICATE, p, FUN, g, 2, FUN, h, 1, SAME_VAR, Y, SAME_VAR, X, SUCCESS};
const unsigned char EXTENSIONALITY_CLAUSE[] = {  // ~p(g(X, Y), X) | ~p(g(X, Y), Y) | X = Y
    CLAUSE, NEGATIVE_LITERAL, L0, PREDICATE, p, 2, FUN, g, 2, VAR, X, VAR, Y, SAME_VAR, X,
    NEGATIVE_LITERAL, L1, SAME_PREDICATE, p, SAME_FUN, g, SAME_VAR, X, SAME_VAR, Y, SAME_VAR, Y,
    POSITIVE_LITERAL, L2, EQUATION, SAME_VAR_DROP, X, SAME_VAR_DROP, Y, SUCCESS};
const unsigned char RELATIONAL_DISTRIBUTIVITY[] = {
    // p(g(h(X, Y), h(Z, Y)), h(g(X, Z), Y)) | ~s(X) | ~s(Z) | ~s(Y)
    CLAUSE, POSITIVE_LITERAL, L0, PREDICATE, p, 2, FUN, g, 2, FUN, h, 2, VAR, X, VAR, Y,
    SAME_FUN, h, VAR, Z, SAME_VAR, Y, SAME_FUN, h, SAME_FUN, g, SAME_VAR, X, SAME_VAR, Z, SAME_VAR, Y,
    NEGATIVE_LITERAL, L1, PREDICATE, s, 1, SAME_VAR, X, NEGATIVE_LITERAL, L2, SAME_PREDICATE, s, SAME_VAR, Z,
    NEGATIVE_LITERAL, L3, SAME_PREDICATE, s, SAME_VAR, Y, SUCCESS};

const Shape LENGTH_THREE_SHAPES[] = {
    {RELATIONAL_INVERSE, Property::FLAG_RELATIONAL_INVERSE},
    {DETACHMENT, Property::FLAG_DETACHMENT},
    {DETACHMENT_OR_NOT, Property::FLAG_DETACHMENT_OR_NOT},
    {EXTENSIONALITY_CLAUSE, Property::FLAG_EXTENSIONALITY},
};

// Formula shapes, after the leading universal quantifiers.
const unsigned char EXTENSIONALITY_IFF[] = {  // (! [X] : (p(X, Y) <=> p(X, Z))) <=> Y = Z
    IFF, FORALL, 1, X, IFF, POSITIVE_ATOM, PREDICATE, p, 2, SAME_VAR, X, VAR, Y,
    POSITIVE_ATOM, SAME_PREDICATE, p, SAME_VAR, X, VAR, Z,
    POSITIVE_ATOM, EQUATION, SAME_VAR_DROP, Y, SAME_VAR_DROP, Z, SUCCESS};
const unsigned char EXTENSIONALITY_IMPLIES[] = {  // (! [X] : (p(X, Y) <=> p(X, Z))) => Y = Z
    IMPLIES, FORALL, 1, X, IFF, POSITIVE_ATOM, PREDICATE, p, 2, SAME_VAR, X, VAR, Y,
    POSITIVE_ATOM, SAME_PREDICATE, p, SAME_VAR, X, VAR, Z,
    POSITIVE_ATOM, EQUATION, SAME_VAR_DROP, Y, SAME_VAR_DROP, Z, SUCCESS};
const unsigned char INCLUSION_DEFINITION[] = {  // q(X, Y) <=> ! [Z] : (p(Z, X) => p(Z, Y))
    IFF, POSITIVE_ATOM, PREDICATE, q, 2, VAR, X, VAR, Y, FORALL, 1, Z, IMPLIES,
    POSITIVE_ATOM, PREDICATE, p, 2, SAME_VAR, Z, SAME_VAR, X,
    POSITIVE_ATOM, SAME_PREDICATE, p, SAME_VAR, Z, SAME_VAR, Y, SUCCESS};

const Shape FORMULA_SHAPES[] = {
    {EXTENSIONALITY_IFF, Property::FLAG_EXTENSIONALITY},
    {EXTENSIONALITY_IMPLIES, Property::FLAG_EXTENSIONALITY},
    {INCLUSION_DEFINITION, Property::FLAG_INCLUSION_DEFINITION},
};

// The backtracking matcher of one shape over one root. Choice points keep
// a copy of the whole item stack, since items below the top are changed in
// place once the stack shrinks back to them.
class Matcher {
public:
  typedef TheoryRecognizer::Item Item;

  // Empty stacks and slots, with root the only item.
  void reset(Item root) {
    _items[0] = root;
    _depth = 1;
    _choiceCount = 0;
    _clause = nullptr;
    for (unsigned& slot : _symbols) {
      slot = UNBOUND;
    }
    for (unsigned& slot : _variables) {
      slot = UNBOUND;
    }
  }

  bool run(const unsigned char* program) {
    int pc = 0;
    for (;;) {
      if (program[pc] == SUCCESS) {
        return true;
      }
      if (!step(program, pc) && !backtrack(program, pc)) {
        return false;
      }
    }
  }

private:
  static constexpr int MAX_ITEMS = 100;
  static constexpr int MAX_CHOICES = 20;
  static constexpr int SLOTS = 20;
  static constexpr int LITERAL_SLOTS = 18;
  static constexpr unsigned UNBOUND = UINT_MAX;

  struct Choice {
    int pc;
    int depth;
    // The chosen literal's index, for the literal choices.
    unsigned chosen;
    Item items[MAX_ITEMS];
  };

  static int lengthOf(const unsigned char* program, int pc) {
    switch (program[pc]) {
      case FUN:
      case FUN_DROP:
      case PREDICATE:
        return 3;
      case VAR:
      case SAME_VAR:
      case SAME_VAR_DROP:
      case SAME_FUN:
      case SAME_FUN_DROP:
      case POSITIVE_LITERAL:
      case NEGATIVE_LITERAL:
      case SAME_PREDICATE:
        return 2;
      case FORALL:
        return 2 + program[pc + 1];
      default:
        return 1;
    }
  }

  Item* top() { return _depth ? &_items[_depth - 1] : nullptr; }

  const TermList* argument() {
    Item* item = top();
    return item && item->kind == Item::ARGUMENT ? static_cast<const TermList*>(item->at) : nullptr;
  }
  Formula* formula(Kernel::Connective connective) {
    Item* item = top();
    if (!item || item->kind != Item::FORMULA) {
      return nullptr;
    }
    Formula* result = const_cast<Formula*>(static_cast<const Formula*>(item->at));
    return result->connective() == connective ? result : nullptr;
  }
  Literal* literal() {
    Item* item = top();
    return item && item->kind == Item::LITERAL ? const_cast<Literal*>(static_cast<const Literal*>(item->at))
                                               : nullptr;
  }

  bool push(Item item) {
    if (_depth == MAX_ITEMS) {
      return false;
    }
    _items[_depth++] = item;
    return true;
  }
  void advance() {
    Item* item = top();
    const TermList* next = static_cast<const TermList*>(item->at)->next();
    if (next->isEmpty()) {
      _depth--;
    } else {
      item->at = next;
    }
  }
  void advanceOrDrop(bool drop) {
    if (drop) {
      _depth--;
    } else {
      advance();
    }
  }
  // After a term matched: its arguments are walked next.
  bool pushArguments(const Kernel::Term* term) {
    return term->arity() == 0 || push({Item::ARGUMENT, term->args()});
  }
  // Replaces the current literal by its first argument.
  void enterLiteral(Literal* l) {
    if (l->arity() == 0) {
      _depth--;
    } else {
      _items[_depth - 1] = {Item::ARGUMENT, l->args()};
    }
  }
  // The current item becomes first, with second pushed above it.
  bool replaceAndPush(Item first, Item second) {
    _items[_depth - 1] = first;
    return push(second);
  }

  bool openChoice(int pc, unsigned chosen) {
    if (_choiceCount == MAX_CHOICES) {
      return false;
    }
    Choice& choice = _choices[_choiceCount++];
    choice.pc = pc;
    choice.depth = _depth;
    choice.chosen = chosen;
    for (int i = 0; i < _depth; i++) {
      choice.items[i] = _items[i];
    }
    return true;
  }

  // The first literal after index `after` (UNBOUND: from the start) of the
  // given polarity that no literal slot before `slot` holds; UNBOUND if none.
  unsigned nextLiteral(unsigned after, bool positive, int slot) const {
    if (!_clause) {
      return UNBOUND;
    }
    for (unsigned i = after == UNBOUND ? 0 : after + 1; i < _clause->length(); i++) {
      if ((*_clause)[i]->polarity() != positive) {
        continue;
      }
      bool taken = false;
      for (int earlier = 0; earlier < slot; earlier++) {
        taken = taken || _literals[earlier] == i;
      }
      if (!taken) {
        return i;
      }
    }
    return UNBOUND;
  }

  bool takeLiteral(int slot, unsigned index) {
    _literals[slot] = index;
    return push({Item::LITERAL, (*_clause)[index]});
  }

  Item sideOf(Literal* equation, unsigned n) { return {Item::ARGUMENT, equation->nthArgument(n)}; }

  // Runs the instruction at pc; on success pc moves past it.
  bool step(const unsigned char* program, int& pc) {
    const unsigned char op = program[pc];
    const unsigned char a = program[pc + 1];
    const unsigned char b = program[pc + 2];
    switch (op) {
      case VAR: {
        const TermList* arg = argument();
        if (!arg || !arg->isVar()) {
          return false;
        }
        _variables[a] = arg->var();
        advance();
        break;
      }
      case SAME_VAR:
      case SAME_VAR_DROP: {
        const TermList* arg = argument();
        if (!arg || !arg->isVar() || arg->var() != _variables[a]) {
          return false;
        }
        advanceOrDrop(op == SAME_VAR_DROP);
        break;
      }
      case FUN:
      case FUN_DROP: {
        const TermList* arg = argument();
        if (!arg || !arg->isTerm() || arg->term()->arity() != b) {
          return false;
        }
        const Kernel::Term* term = arg->term();
        _symbols[a] = term->functor();
        advanceOrDrop(op == FUN_DROP);
        if (!pushArguments(term)) {
          return false;
        }
        break;
      }
      case SAME_FUN:
      case SAME_FUN_DROP: {
        const TermList* arg = argument();
        if (!arg || !arg->isTerm() || arg->term()->functor() != _symbols[a]) {
          return false;
        }
        const Kernel::Term* term = arg->term();
        advanceOrDrop(op == SAME_FUN_DROP);
        if (!pushArguments(term)) {
          return false;
        }
        break;
      }
      case IMPLIES: {
        Formula* imp = formula(Kernel::IMP);
        if (!imp || !replaceAndPush({Item::FORMULA, imp->right()}, {Item::FORMULA, imp->left()})) {
          return false;
        }
        break;
      }
      case IFF: {
        Formula* iff = formula(Kernel::IFF);
        if (!iff || !openChoice(pc, 0) ||
            !replaceAndPush({Item::FORMULA, iff->right()}, {Item::FORMULA, iff->left()})) {
          return false;
        }
        break;
      }
      case FORALL: {
        Formula* forall = formula(Kernel::FORALL);
        if (!forall || Formula::VarList::length(forall->vars()) != a) {
          return false;
        }
        int slot = 0;
        for (Formula::VarList* v = forall->vars(); v; v = v->tail()) {
          _variables[program[pc + 2 + slot++]] = static_cast<unsigned>(v->head());
        }
        _items[_depth - 1] = {Item::FORMULA, forall->qarg()};
        break;
      }
      case EQUATION: {
        Literal* equation = literal();
        if (!equation || !equation->isEquality() || !openChoice(pc, 0) ||
            !replaceAndPush(sideOf(equation, 1), sideOf(equation, 0))) {
          return false;
        }
        break;
      }
      case POSITIVE_ATOM: {
        Formula* atom = formula(Kernel::LITERAL);
        if (!atom || !atom->literal()->polarity()) {
          return false;
        }
        _items[_depth - 1] = {Item::LITERAL, atom->literal()};
        break;
      }
      case POSITIVE_LITERAL:
      case NEGATIVE_LITERAL: {
        unsigned index = nextLiteral(UNBOUND, op == POSITIVE_LITERAL, a);
        if (index == UNBOUND || !openChoice(pc, index) || !takeLiteral(a, index)) {
          return false;
        }
        break;
      }
      case CLAUSE: {
        Item* item = top();
        if (!item || item->kind != Item::CLAUSE) {
          return false;
        }
        _clause = static_cast<const Clause*>(item->at);
        _depth--;
        break;
      }
      case PREDICATE: {
        Literal* l = literal();
        if (!l || l->arity() != b) {
          return false;
        }
        _symbols[a] = l->predicate();
        enterLiteral(l);
        break;
      }
      case SAME_PREDICATE: {
        Literal* l = literal();
        if (!l || l->predicate() != _symbols[a]) {
          return false;
        }
        enterLiteral(l);
        break;
      }
      default:
        return false;
    }
    pc += lengthOf(program, pc);
    return true;
  }

  // Resumes at the newest choice point with its alternative; false when
  // none is left.
  bool backtrack(const unsigned char* program, int& pc) {
    while (_choiceCount) {
      Choice& choice = _choices[_choiceCount - 1];
      _depth = choice.depth;
      for (int i = 0; i < _depth; i++) {
        _items[i] = choice.items[i];
      }
      const unsigned char op = program[choice.pc];
      pc = choice.pc + lengthOf(program, choice.pc);
      if (op == IFF || op == EQUATION) {
        _choiceCount--;
        Item* current = top();
        Item first, second;
        if (op == IFF) {
          Formula* iff = const_cast<Formula*>(static_cast<const Formula*>(current->at));
          first = {Item::FORMULA, iff->left()};
          second = {Item::FORMULA, iff->right()};
        } else {
          Literal* equation = const_cast<Literal*>(static_cast<const Literal*>(current->at));
          first = sideOf(equation, 0);
          second = sideOf(equation, 1);
        }
        if (replaceAndPush(first, second)) {
          return true;
        }
        continue;
      }
      // A literal choice: the next suitable literal, or give the choice up.
      int slot = program[choice.pc + 1];
      unsigned index = nextLiteral(choice.chosen, op == POSITIVE_LITERAL, slot);
      if (index == UNBOUND) {
        _choiceCount--;
        continue;
      }
      choice.chosen = index;
      if (takeLiteral(slot, index)) {
        return true;
      }
      _choiceCount--;
    }
    return false;
  }

  Item _items[MAX_ITEMS];
  int _depth;
  Choice _choices[MAX_CHOICES];
  int _choiceCount;
  unsigned _symbols[SLOTS];
  unsigned _variables[SLOTS];
  unsigned _literals[LITERAL_SLOTS];
  const Clause* _clause;
};

template <size_t N>
bool matchAny(TheoryRecognizer& recognizer, TheoryRecognizer::Item root, const Shape (&shapes)[N]) {
  for (const Shape& shape : shapes) {
    if (recognizer.match(root, shape.program, shape.flags)) {
      return true;
    }
  }
  return false;
}

} // namespace

bool TheoryRecognizer::match(Item root, const unsigned char* program, unsigned flags) {
  // The choice points make the matcher large: one is kept for every call.
  static Matcher matcher;
  matcher.reset(root);
  if (!matcher.run(program)) {
    return false;
  }
  _property->flags = static_cast<int32_t>(static_cast<uint32_t>(_property->flags) | flags);
  return true;
}

int TheoryRecognizer::search() {
  int matched = 0;
  for (UnitList* cell = _units; cell; cell = cell->tail()) {
    if (checkUnit(cell->head())) {
      matched++;
    }
  }
  return matched;
}

bool TheoryRecognizer::checkUnit(Kernel::Unit* unit) {
  if (unit->isClause()) {
    return checkClause(static_cast<Clause*>(unit));
  }
  return checkFormula(static_cast<Kernel::FormulaUnit*>(unit)->formula());
}

bool TheoryRecognizer::checkClause(Clause* clause) {
  Item root{Item::CLAUSE, clause};
  switch (clause->length()) {
    case 1:
      return checkLiteral((*clause)[0]);
    case 2:
      return match(root, INCLUSION_CLAUSE, Property::FLAG_INCLUSION_DEFINITION);
    case 3:
      return matchAny(*this, root, LENGTH_THREE_SHAPES);
    case 4:
      return match(root, RELATIONAL_DISTRIBUTIVITY, Property::FLAG_RELATIONAL_DISTRIBUTIVITY);
    default:
      return false;
  }
}

bool TheoryRecognizer::checkFormula(Formula* formula) {
  while (formula->connective() == Kernel::FORALL) {
    formula = formula->qarg();
  }
  if (formula->connective() == Kernel::LITERAL) {
    return checkLiteral(formula->literal());
  }
  return matchAny(*this, {Item::FORMULA, formula}, FORMULA_SHAPES);
}

bool TheoryRecognizer::checkLiteral(Literal* literal) {
  if (!literal->polarity()) {
    return false;
  }
  return matchAny(*this, {Item::LITERAL, literal}, EQUATIONAL_SHAPES);
}

} // namespace Shell
