#ifndef SHELL_LISP_EXPRESSION_PARSER_HPP
#define SHELL_LISP_EXPRESSION_PARSER_HPP

#include <cstdint>
#include <string>

#include "Lib/List.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Shell/Lexer.hpp"
#include "Shell/TokenParser.hpp"

namespace Shell {

// Reads a whole Lisp-like input into one tree: the root is a list whose
// elements are the top-level expressions. Lists are read with an explicit
// stack, and the tree is printed and freed without recursion, so nesting
// is bounded by memory only. The tree belongs to the caller.
class LispExpressionParser : public TokenParser {
public:
  struct Expression;
  typedef Lib::List<Expression*> ExpressionList;

  // An atom (a token's text) or a list (text "?") of expressions in input
  // order.
  struct Expression {
    USE_POOL_ALLOCATOR(Expression)

    enum Tag : int32_t { ATOM = 0, LIST = 1 };

    Expression(Tag tag, const std::string& text) : tag(tag), text(text), children(nullptr) {}

    Tag tag;
    std::string text;
    ExpressionList* children;

    // An atom's text; a list as "(" its elements separated by blanks ")".
    std::string toString() const;
    // Frees the expression, its descendants and their list cells.
    static void destroy(Expression* root);
  };

  explicit LispExpressionParser(Lexer& lexer) : TokenParser(lexer), _balance(0) {}

  // The root list of the whole input. Throws "unmatched right parenthesis"
  // and "unmatched left parenthesis" (at the end of input).
  Expression* parse();

private:
  // Lists opened and not yet closed.
  int32_t _balance;
};

} // namespace Shell

#endif
