#ifndef SAT_SATLITERAL_HPP
#define SAT_SATLITERAL_HPP

#include <cstdint>

namespace SAT {

// A literal of a propositional clause in one 32-bit word:
// variable * 2 + polarity, polarity 1 positive and 0 negative. The two
// literals of a variable differ only in bit 0. Any word is a literal;
// variable 0 is valid.
class SATLiteral {
public:
  SATLiteral() : _content(0) {}
  explicit SATLiteral(uint32_t content) : _content(content) {}
  SATLiteral(uint32_t var, uint32_t polarity) : _content(var * 2 + polarity) {}

  uint32_t content() const { return _content; }
  uint32_t var() const { return _content >> 1; }
  uint32_t polarity() const { return _content & 1; }
  bool isPositive() const { return polarity() == 1; }
  bool isNegative() const { return polarity() == 0; }
  SATLiteral opposite() const { return SATLiteral(_content ^ 1u); }

  bool operator==(const SATLiteral& other) const { return _content == other._content; }
  bool operator!=(const SATLiteral& other) const { return _content != other._content; }

private:
  uint32_t _content;
};

} // namespace SAT

#endif
