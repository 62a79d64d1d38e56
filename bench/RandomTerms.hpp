#ifndef BENCH_RANDOM_TERMS_HPP
#define BENCH_RANDOM_TERMS_HPP

#include <cstdint>
#include <random>
#include <string>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/Term.hpp"
#include "Lib/GlobalContext.hpp"

// What the benchmarks' random term generators are made of: a seeded
// generator and shared terms over symbols of the process-wide signature,
// which is made on first use together with the sharing store. Each
// benchmark derives its own generator, with the signature and shapes it
// measures, from this one.
class RandomTerms {
public:
  explicit RandomTerms(uint32_t seed) : _random(seed) {
    if (!Lib::globalContext.signature) {
      Lib::globalContext.signature = new Kernel::Signature();
    }
    if (!Lib::globalContext.sharing) {
      Lib::globalContext.sharing = new Indexing::TermSharing();
    }
  }

protected:
  // A draw from 0 to n - 1.
  unsigned below(unsigned n) { return static_cast<unsigned>(_random() % n); }

  static unsigned function(const std::string& name, unsigned arity) {
    return Lib::globalContext.signature->addFunction(name, arity);
  }
  static Kernel::TermList constant(const std::string& name) {
    return Kernel::TermList(Kernel::Term::create(function(name, 0), 0, nullptr));
  }
  static Kernel::TermList variable(unsigned n) { return Kernel::TermList(n, false); }
  static Kernel::TermList unary(unsigned f, Kernel::TermList x) { return Kernel::TermList(Kernel::Term::create(f, 1, &x)); }
  static Kernel::TermList binary(unsigned f, Kernel::TermList x, Kernel::TermList y) {
    Kernel::TermList args[2] = {x, y};
    return Kernel::TermList(Kernel::Term::create(f, 2, args));
  }

private:
  std::mt19937 _random;
};

#endif
