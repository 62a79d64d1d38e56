#ifndef KERNEL_SIGNATURE_HPP
#define KERNEL_SIGNATURE_HPP

#include <cstdint>
#include <string>

#include "Kernel/Color.hpp"
#include "Kernel/Interpretation.hpp"
#include "Lib/DHMap.hpp"
#include "Lib/PoolAllocator.hpp"
#include "Lib/Stack.hpp"

namespace Kernel {

// The symbol table of a run. Function symbols and predicate symbols are
// numbered separately, densely from 0, in the order they are added; terms
// and literals refer to symbols by these numbers only.
//
// Invariants: function n and predicate n exist for every n below
// functions() and predicates(); a number never changes and no symbol is
// ever removed; predicate 0 is equality ("=", arity 2, interpreted, skip,
// interpretation EQUAL); every entry of the interpretation map names a
// symbol carrying that interpretation; the name maps hold name_arity of
// every symbol added by name (numerals are reached only by value).
class Signature {
public:
  USE_POOL_ALLOCATOR(Signature)

  // One symbol. The name is stored as printed: wrapped in single quotes
  // unless it is empty, a lower-case identifier (a-z first, then letters,
  // digits and '_'), or the name of an interpreted symbol that is "=" or
  // has arity 0 (numerals).
  //
  // Arity and flags share one 32-bit word: arity in bits 0-25, interpreted
  // bit 26, skip 27, claim 28, splitName 29, colour 30-31. The
  // interpretation word holds the Interpretation of a built-in symbol and
  // the value of a numeral.
  class Symbol {
  public:
    USE_POOL_ALLOCATOR(Symbol)

    Symbol(const std::string& name, unsigned arity, bool interpreted = false);

    const std::string& name() const { return _name; }
    unsigned arity() const { return _word & ARITY_MASK; }
    bool interpreted() const { return _word & INTERPRETED_BIT; }
    bool skip() const { return _word & SKIP_BIT; }
    bool claim() const { return _word & CLAIM_BIT; }
    bool splitName() const { return _word & SPLIT_NAME_BIT; }
    Color color() const { return static_cast<Color>(_word >> COLOR_SHIFT); }
    // The built-in meaning of an interpreted predicate or function.
    Interpretation interpretation() const { return static_cast<Interpretation>(_interpretation); }
    // The value of a numeral (an interpreted constant).
    int numeralValue() const { return static_cast<int>(_interpretation); }

    void markSkip() { _word |= SKIP_BIT; }
    void markClaim() { _word |= CLAIM_BIT; }
    void markSplitName() { _word |= SPLIT_NAME_BIT; }
    // Whether the prover made the symbol (a Skolem symbol, a name, a
    // proxy) rather than reading it: no part of a coloured input has it.
    bool introduced() const { return _introduced; }
    void markIntroduced() { _introduced = true; }
    // Gives the symbol colour c; a symbol that already has another
    // non-transparent colour refuses with a Lib::UserErrorException.
    void addColor(Color c);

  private:
    friend class Signature;

    static constexpr uint32_t ARITY_MASK = (1u << 26) - 1;
    static constexpr uint32_t INTERPRETED_BIT = 1u << 26;
    static constexpr uint32_t SKIP_BIT = 1u << 27;
    static constexpr uint32_t CLAIM_BIT = 1u << 28;
    static constexpr uint32_t SPLIT_NAME_BIT = 1u << 29;
    static constexpr unsigned COLOR_SHIFT = 30;

    std::string _name;
    uint32_t _word;
    uint32_t _interpretation;
    bool _introduced;
  };

  Signature();
  Signature(const Signature&) = delete;
  Signature& operator=(const Signature&) = delete;
  ~Signature();

  // Find or add an uninterpreted symbol; `added` tells whether it is new.
  // With the option arity_check on, a name already used with another arity
  // or as the other kind is refused with a Lib::UserErrorException.
  unsigned addFunction(const std::string& name, unsigned arity, bool& added);
  unsigned addPredicate(const std::string& name, unsigned arity, bool& added);
  unsigned addFunction(const std::string& name, unsigned arity) {
    bool added;
    return addFunction(name, arity, added);
  }
  unsigned addPredicate(const std::string& name, unsigned arity) {
    bool added;
    return addPredicate(name, arity, added);
  }

  // A new symbol named "sK"/"sP", the option name_prefix and the next
  // unused number, marked introduced; fresh functions (Skolem functions)
  // get the skip flag.
  unsigned addFreshFunction(unsigned arity);
  unsigned addFreshPredicate(unsigned arity);

  // The interpreted constant standing for the value, made on first request.
  unsigned addNumeralConstant(int value);

  // Register the built-in symbol of itp under `name`; refused with a
  // Lib::UserErrorException when name/arity is already in use or itp
  // already has a symbol (the new symbol then stays in the table).
  void addInterpretedFunction(const std::string& name, Interpretation itp);
  void addInterpretedPredicate(const std::string& name, Interpretation itp);

  // The symbol of a built-in meaning (a function number for the function
  // interpretations, a predicate number otherwise), made under its built-in
  // name on first request.
  unsigned symbolForInterpretation(Interpretation itp);
  // Whether a symbol carries itp already (its number in `number`); makes
  // none.
  bool findInterpretation(Interpretation itp, unsigned& number) const { return _interpretations.find(itp, number); }

  // Whether a symbol besides equality has a built-in meaning: a numeral, or
  // a function or predicate bound to an interpretation.
  bool hasInterpretedSymbols() const;

  // name + "_" + arity in decimal: the name maps' key.
  static std::string key(const std::string& name, unsigned arity);

  unsigned functions() const { return static_cast<unsigned>(_functions.size()); }
  unsigned predicates() const { return static_cast<unsigned>(_predicates.size()); }
  Symbol* getFunction(unsigned number) const { return _functions[number]; }
  Symbol* getPredicate(unsigned number) const { return _predicates[number]; }
  const std::string& functionName(unsigned number) const { return _functions[number]->name(); }
  const std::string& predicateName(unsigned number) const { return _predicates[number]->name(); }
  unsigned functionArity(unsigned number) const { return _functions[number]->arity(); }
  unsigned predicateArity(unsigned number) const { return _predicates[number]->arity(); }

private:
  // Strings to numbers: open addressing with linear probing, growing by
  // doubling before an insertion finds the count at the threshold (0.8 of
  // the capacity). A cell with code 0 is empty; the code of a key is its
  // FNV hash with 0 replaced by 1. Entries are never removed, so a probe
  // stops at the first empty cell.
  class StringMap {
  public:
    StringMap();
    StringMap(const StringMap&) = delete;
    StringMap& operator=(const StringMap&) = delete;
    ~StringMap();

    bool find(const std::string& key, unsigned& value) const;
    bool find(const std::string& key) const {
      unsigned value;
      return find(key, value);
    }
    // Adds key -> value and returns value, or returns the value already
    // stored for the key.
    unsigned insert(const std::string& key, unsigned value);

  private:
    struct Cell {
      uint32_t code;
      std::string key;
      unsigned value;
    };

    static uint32_t codeOf(const std::string& key);
    // The cell holding the key, or the empty cell where it belongs.
    Cell* probe(uint32_t code, const std::string& key) const;
    void grow();
    static Cell* allocateCells(unsigned capacity);
    static void releaseCells(Cell* cells, unsigned capacity);

    unsigned _capacity;
    unsigned _count;
    Cell* _cells;
    Cell* _end;
    unsigned _threshold;
  };

  // The steps shared by functions and predicates.
  struct Kind;
  unsigned addSymbol(const Kind& kind, const std::string& name, unsigned arity, bool& added);
  unsigned addFresh(const Kind& kind, const std::string& stem, unsigned& counter, unsigned arity);
  void addInterpreted(const Kind& kind, const std::string& name, Interpretation itp);
  Kind functionKind();
  Kind predicateKind();

  Lib::Stack<Symbol*> _functions;
  Lib::Stack<Symbol*> _predicates;
  StringMap _functionNames;
  StringMap _predicateNames;
  // Bare name -> 2 * arity + 1 for a function, 2 * arity for a predicate,
  // of the first registration; filled only while arity_check is on.
  StringMap _arityCheck;
  unsigned _nextFreshPredicate;
  unsigned _nextFreshFunction;
  Lib::DHMap<int, unsigned> _numerals;
  Lib::DHMap<Interpretation, unsigned> _interpretations;
};

} // namespace Kernel

#endif
