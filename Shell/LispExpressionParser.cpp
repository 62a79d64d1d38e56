/*
 * Turns the token stream into a tree in one loop, with a stack of the lists still open; each new
 * expression goes to the list on top. The bottom entry is the root, so between tokens the stack
 * holds _balance + 1 entries. Printing and freeing walk the same child cells with work stacks of
 * their own, and a null children pointer is an empty list.
 */
#include "Shell/LispExpressionParser.hpp"

#include "Lib/Stack.hpp"
#include "Shell/ParserException.hpp"

namespace Shell {

namespace {

typedef LispExpressionParser::Expression Expression;
typedef LispExpressionParser::ExpressionList ExpressionList;

// A list being read and the last cell of its children.
struct OpenList {
  Expression* list;
  ExpressionList* last;
};

void append(OpenList& open, Expression* e) {
  ExpressionList* cell = new ExpressionList(e, nullptr);
  // Keeping the last cell makes an append constant time; null means the list has no child yet.
  if (open.last) {
    open.last->setTail(cell);
  } else {
    open.list->children = cell;
  }
  open.last = cell;
}

} // namespace

Expression* LispExpressionParser::parse() {
  Expression* root = new Expression(Expression::LIST, "?");
  Lib::Stack<OpenList> open(16);
  open.push({root, nullptr});
  Token token;
  for (;;) {
    _lexer.readToken(token);
    switch (token.type) {
    case TT_INTEGER:
    case TT_REAL:
    case TT_NAME:
      append(open.top(), new Expression(Expression::ATOM, token.text));
      break;
    case TT_LPAR: {
      _balance++;
      Expression* list = new Expression(Expression::LIST, "?");
      // The list joins its parent while the parent is still on top, so destroying the root also
      // frees lists that were never closed.
      append(open.top(), list);
      open.push({list, nullptr});
      break;
    }
    case TT_RPAR:
      // Tested before the pop, so the root's entry is never removed.
      if (_balance <= 0) {
        Expression::destroy(root);
        throw ParserException("unmatched right parenthesis", token);
      }
      _balance--;
      open.pop();
      break;
    case TT_EOF:
      if (_balance != 0) {
        Expression::destroy(root);
        throw ParserException("unmatched left parenthesis", token);
      }
      return root;
    default:
      break;
    }
  }
}

std::string Expression::toString() const {
  std::string out;
  // The next cell of an open list (null: the list ends, print its ")")
  // and whether it is the list's first.
  Lib::Stack<std::pair<const ExpressionList*, bool>> pending(16);
  if (tag == ATOM) {
    return text;
  }
  out += '(';
  pending.push({children, true});
  while (pending.isNonEmpty()) {
    std::pair<const ExpressionList*, bool> item = pending.pop();
    const ExpressionList* cell = item.first;
    if (!cell) {
      out += ')';
      continue;
    }
    if (!item.second) {
      out += ' ';
    }
    // The rest of this list goes under the children pushed below, so in (a (b) c) the inner list
    // is finished before c.
    pending.push({cell->tail(), false});
    const Expression* e = cell->head();
    if (e->tag == ATOM) {
      out += e->text;
    } else {
      out += '(';
      pending.push({e->children, true});
    }
  }
  return out;
}

void Expression::destroy(Expression* root) {
  Lib::Stack<Expression*> todo(16);
  todo.push(root);
  while (todo.isNonEmpty()) {
    Expression* e = todo.pop();
    ExpressionList* cells = e->children;
    while (cells) {
      todo.push(cells->head());
      ExpressionList* next = cells->tail();
      delete cells;
      cells = next;
    }
    delete e;
  }
}

} // namespace Shell
