/*
 * Builds literals and passes them to the sharing store, whose answer the creation functions
 * return. Creation from a predicate or a header hands over a header and an argument array, while
 * polarity change and flattening first fill a complete record and then share it.
 */
#include "Kernel/Literal.hpp"

#include <ostream>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Signature.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Int.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

Literal* Literal::share(Literal* candidate) {
  return Lib::globalContext.sharing->insert(candidate);
}

Literal* Literal::create(unsigned predicate, unsigned arity, bool polarity, bool commutative,
                         const TermList* args) {
  Literal header;
  header._functor = predicate;
  header._arity = arity;
  header.setPolarity(polarity);
  header.setCommutative(commutative);
  return Lib::globalContext.sharing->insert(header, args);
}

Literal* Literal::create(Literal* l, const TermList* args) {
  return Lib::globalContext.sharing->insert(*l, args);
}

Literal* Literal::create(Literal* l, bool polarity) {
  // The copy constructor takes the header alone, so the arguments must be copied before the record
  // is shared.
  Literal* copy = new (l->_arity) Literal(*l);
  copy->setPolarity(polarity);
  copy->copyArgumentsOf(l);
  return share(copy);
}

Literal* Literal::createEquality(bool polarity, TermList lhs, TermList rhs) {
  TermList args[2] = {lhs, rhs};
  return create(0, 2, polarity, true, args);
}

Literal* Literal::complementary(Literal* l) {
  // A complement already in the store is returned without building a record.
  if (Literal* opposite = Lib::globalContext.sharing->tryGetOpposite(l)) {
    return opposite;
  }
  return create(l, !l->polarity());
}

Literal* Literal::flattenArgument(unsigned n) {
  const Term* inner = nthArgument(n)->term();
  // The flattened argument's slot goes and its own arguments come in: for p(a, f(x, y), b) and n =
  // 1 the arity is 3 + 2 - 1 = 4, giving p%1%f(a, x, y, b).
  unsigned arity = _arity + inner->arity() - 1;
  Signature* signature = Lib::globalContext.signature;
  std::string name =
      predicateName() + "%" + Lib::Int::decimalText(n) + "%" + inner->functionName();
  unsigned predicate = signature->addPredicate(name, arity);

  Literal* l = new (arity) Literal();
  l->_functor = predicate;
  l->_arity = arity;
  l->setPolarity(polarity());
  const TermList* flattened = nthArgument(n);
  TermList* out = l->args();
  for (const TermList* arg = args(); arg->isNonEmpty(); arg = arg->next()) {
    // Compares positions, not contents, so another argument equal to the flattened one is copied
    // unchanged.
    if (arg != flattened) {
      *out = *arg;
      out = out->next();
      continue;
    }
    for (const TermList* sub = inner->args(); sub->isNonEmpty(); sub = sub->next()) {
      *out = *sub;
      out = out->next();
    }
  }
  return share(l);
}

const std::string& Literal::predicateName() const {
  return Lib::globalContext.signature->predicateName(_functor);
}

std::string Literal::toString() const {
  if (isEquality()) {
    return nthArgument(0)->toString() + (polarity() ? " = " : " != ") + nthArgument(1)->toString();
  }
  std::string out = polarity() ? "" : "~";
  out += predicateName();
  appendArguments(out);
  return out;
}

std::ostream& operator<<(std::ostream& out, const Literal& l) {
  return out << l.toString();
}

} // namespace Kernel
