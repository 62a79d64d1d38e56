/*
 * Numbers function and predicate symbols and finds them again by name, value or built-in meaning.
 * Both kinds run through the same steps, with a Kind choosing the stack, the name map and the
 * wording of errors. A new symbol takes the stack's current size as its number, so that size has
 * to be read before the push. Names go through a hand-written hash table keyed by name and arity,
 * while numerals and interpretations use maps of their own.
 */
#include "Kernel/Signature.hpp"

#include <new>

#include "Kernel/Theory.hpp"
#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"
#include "Lib/Hash.hpp"
#include "Lib/Int.hpp"
#include "Shell/Options.hpp"

namespace Kernel {

namespace {

bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }

bool isIdentifierChar(char c) {
  return isLowerLetter(c) || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Whether the name prints as it is: empty, a lower-case identifier, or an
// interpreted symbol that is equality or a numeral. The test looks at the
// characters only, so a name that already carries quotes is quoted again.
bool printsUnquoted(const std::string& name, unsigned arity, bool interpreted) {
  if (name.empty()) {
    return true;
  }
  // A numeral such as 7 needs this case, since its first character would fail the lower-case test
  // below and the name would be quoted.
  if (interpreted && (name == "=" || arity == 0)) {
    return true;
  }
  if (!isLowerLetter(name[0])) {
    return false;
  }
  for (size_t i = 1; i < name.size(); ++i) {
    if (!isIdentifierChar(name[i])) {
      return false;
    }
  }
  return true;
}

// With no global options set, the check counts as off, just as the name prefix below is then
// empty.
bool arityCheckOn() {
  const Shell::Options* options = Lib::globalContext.options;
  return options && options->arityCheck();
}

std::string namePrefix() {
  const Shell::Options* options = Lib::globalContext.options;
  return options ? options->namePrefix() : std::string();
}

} // namespace

// ---------------------------------------------------------------- Symbol

Signature::Symbol::Symbol(const std::string& name, unsigned arity, bool interpreted)
    : _name(printsUnquoted(name, arity, interpreted) ? name : "'" + name + "'"),
      _word((arity & ARITY_MASK) | (interpreted ? INTERPRETED_BIT : 0)),
      _interpretation(0),
      _introduced(false) {}

// A transparent symbol takes any colour and repeating the present colour changes nothing, but a
// coloured symbol can't be made transparent again: that throws as well.
void Signature::Symbol::addColor(Color c) {
  Color current = color();
  if (current != COLOR_TRANSPARENT && current != c) {
    throw Lib::UserErrorException("A symbol cannot have two colors");
  }
  _word = (_word & ~(3u << COLOR_SHIFT)) | (static_cast<uint32_t>(c) << COLOR_SHIFT);
}

// ------------------------------------------------------------- StringMap

namespace {
constexpr unsigned INITIAL_NAME_CELLS = 32;
// 0.8 of 32 is 25.6, truncated to 25 as grow does it; the following thresholds are 51 of 64 cells
// and 102 of 128.
constexpr unsigned INITIAL_NAME_THRESHOLD = 25;
} // namespace

Signature::StringMap::StringMap()
    : _capacity(INITIAL_NAME_CELLS),
      _count(0),
      _cells(allocateCells(INITIAL_NAME_CELLS)),
      _end(_cells + INITIAL_NAME_CELLS),
      _threshold(INITIAL_NAME_THRESHOLD) {}

Signature::StringMap::~StringMap() { releaseCells(_cells, _capacity); }

Signature::StringMap::Cell* Signature::StringMap::allocateCells(unsigned capacity) {
  Cell* cells = static_cast<Cell*>(Lib::PoolAllocator::allocateSized(capacity * sizeof(Cell)));
  for (unsigned i = 0; i < capacity; ++i) {
    // The pool returns raw memory, so each cell is constructed in place for its string to be
    // valid; code 0 marks it empty.
    new (cells + i) Cell{0, std::string(), 0};
  }
  return cells;
}

void Signature::StringMap::releaseCells(Cell* cells, unsigned capacity) {
  for (unsigned i = 0; i < capacity; ++i) {
    cells[i].~Cell();
  }
  Lib::PoolAllocator::releaseSized(cells, capacity * sizeof(Cell));
}

// Mapping 0 to 1 can at worst make two keys share a code, which does no harm because probe
// compares the strings too.
uint32_t Signature::StringMap::codeOf(const std::string& key) {
  uint32_t code = Lib::Hash::fnvString(key.c_str());
  return code ? code : 1;
}

// The loop ends because the threshold keeps some cells empty. With 32 cells, code 95 starts at
// cell 31 and, if that is taken by another key, goes on at cell 0. Comparing codes first spares
// most string comparisons.
Signature::StringMap::Cell* Signature::StringMap::probe(uint32_t code, const std::string& key) const {
  Cell* cell = _cells + code % _capacity;
  while (cell->code && !(cell->code == code && cell->key == key)) {
    if (++cell == _end) {
      cell = _cells;
    }
  }
  return cell;
}

bool Signature::StringMap::find(const std::string& key, unsigned& value) const {
  const Cell* cell = probe(codeOf(key), key);
  if (!cell->code) {
    return false;
  }
  value = cell->value;
  return true;
}

unsigned Signature::StringMap::insert(const std::string& key, unsigned value) {
  // Growing replaces the cell array, so it must come before probe hands out a pointer into it. The
  // test precedes the lookup, so even a key already present can trigger it.
  if (_count >= _threshold) {
    grow();
  }
  uint32_t code = codeOf(key);
  Cell* cell = probe(code, key);
  if (cell->code) {
    return cell->value;
  }
  cell->code = code;
  cell->key = key;
  cell->value = value;
  _count++;
  return value;
}

void Signature::StringMap::grow() {
  Cell* oldCells = _cells;
  unsigned oldCapacity = _capacity;
  _capacity = 2 * oldCapacity;
  _threshold = static_cast<unsigned>(_capacity * 0.8);
  _cells = allocateCells(_capacity);
  _end = _cells + _capacity;
  for (Cell* old = oldCells; old != oldCells + oldCapacity; ++old) {
    if (old->code) {
      // This probe already runs on the new array, which is why the capacity, cells and end were
      // replaced first. Stored codes are reused without hashing again, and the count stays as it
      // was.
      Cell* cell = probe(old->code, old->key);
      cell->code = old->code;
      cell->key = std::move(old->key);
      cell->value = old->value;
    }
  }
  releaseCells(oldCells, oldCapacity);
}

// ------------------------------------------------------------- Signature

// What distinguishes functions from predicates in the shared steps.
struct Signature::Kind {
  // References into the signature itself, so additions made through a Kind change its tables
  // directly.
  Lib::Stack<Symbol*>& symbols;
  StringMap& names;
  // Added to 2 * arity in the arity-check map: 1 for functions.
  unsigned arityTag;
  const char* word;  // "function" / "predicate"
  const char* words; // "functions" / "predicates"
};

Signature::Kind Signature::functionKind() { return Kind{_functions, _functionNames, 1, "function", "functions"}; }

Signature::Kind Signature::predicateKind() {
  return Kind{_predicates, _predicateNames, 0, "predicate", "predicates"};
}

Signature::Signature()
    : _functions(32), _predicates(32), _nextFreshPredicate(0), _nextFreshFunction(0) {
  // Equality must be the first predicate added, as that gives it number 0, which the next line and
  // hasInterpretedSymbols rely on.
  addInterpretedPredicate("=", Interpretation::EQUAL);
  _predicates[0]->markSkip();
}

Signature::~Signature() {
  for (Symbol* s : _functions) {
    delete s;
  }
  for (Symbol* s : _predicates) {
    delete s;
  }
}

// The arity follows the last underscore, so keys stay distinct: f with arity 2 gives f_2, and f_1
// with arity 2 gives f_1_2.
std::string Signature::key(const std::string& name, unsigned arity) {
  return name + "_" + Lib::Int::decimalText(arity);
}

unsigned Signature::addSymbol(const Kind& kind, const std::string& name, unsigned arity, bool& added) {
  std::string symbolKey = key(name, arity);
  unsigned number;
  if (kind.names.find(symbolKey, number)) {
    added = false;
    return number;
  }
  if (arityCheckOn()) {
    unsigned seen;
    // An exact match of kind, name and arity has returned above, so a hit here is a conflicting
    // use. A function f of arity 2 is stored as 5: the low bit says function, and 5 / 2 gives
    // arity 2. Throwing before any push leaves the tables unchanged.
    if (_arityCheck.find(name, seen)) {
      throw Lib::UserErrorException("Symbol " + name + " is used both as a " + kind.word + " of arity " +
                                    Lib::Int::decimalText(arity) + " and a " +
                                    ((seen & 1) ? "function" : "predicate") + " of arity " +
                                    Lib::Int::decimalText(seen / 2));
    }
    _arityCheck.insert(name, 2 * arity + kind.arityTag);
  }
  number = static_cast<unsigned>(kind.symbols.size());
  kind.symbols.push(new Symbol(name, arity));
  kind.names.insert(symbolKey, number);
  added = true;
  return number;
}

unsigned Signature::addFunction(const std::string& name, unsigned arity, bool& added) {
  return addSymbol(functionKind(), name, arity, added);
}

unsigned Signature::addPredicate(const std::string& name, unsigned arity, bool& added) {
  return addSymbol(predicateKind(), name, arity, added);
}

unsigned Signature::addFresh(const Kind& kind, const std::string& stem, unsigned& counter, unsigned arity) {
  std::string prefix = stem + namePrefix();
  bool checking = arityCheckOn();
  for (;;) {
    // The counter belongs to the signature and advances for rejected names too, so no number is
    // tried twice. If sK0 is already taken with this arity, addSymbol reports it as not added and
    // the loop goes on to sK1.
    std::string name = prefix + Lib::Int::decimalText(counter++);
    // Under the arity check a name the input uses in another way would be
    // refused as an error; a fresh symbol simply takes the next name.
    if (checking && _arityCheck.find(name)) {
      continue;
    }
    bool added;
    unsigned number = addSymbol(kind, name, arity, added);
    if (added) {
      kind.symbols[number]->markIntroduced();
      return number;
    }
  }
}

unsigned Signature::addFreshFunction(unsigned arity) {
  unsigned number = addFresh(functionKind(), "sK", _nextFreshFunction, arity);
  _functions[number]->markSkip();
  return number;
}

unsigned Signature::addFreshPredicate(unsigned arity) {
  return addFresh(predicateKind(), "sP", _nextFreshPredicate, arity);
}

unsigned Signature::addNumeralConstant(int value) {
  unsigned number;
  if (_numerals.find(value, number)) {
    return number;
  }
  number = functions();
  // The numeral is not entered in the function name map, so an ordinary constant of the same
  // spelling remains a separate symbol.
  Symbol* symbol = new Symbol(Lib::Int::decimalText(value), 0, true);
  // Negative values are stored as their unsigned counterpart, -1 as 4294967295, and numeralValue
  // casts them back.
  symbol->_interpretation = static_cast<uint32_t>(value);
  _functions.push(symbol);
  _numerals.insert(value, number);
  return number;
}

void Signature::addInterpreted(const Kind& kind, const std::string& name, Interpretation itp) {
  unsigned arity = Theory::getArity(itp);
  std::string symbolKey = key(name, arity);
  if (kind.names.find(symbolKey)) {
    throw Lib::UserErrorException(std::string("Interpreted ") + kind.word + " '" + name +
                                  "' must be declared before it is used for the first time");
  }
  unsigned number = static_cast<unsigned>(kind.symbols.size());
  Symbol* symbol = new Symbol(name, arity, true);
  symbol->_interpretation = static_cast<uint32_t>(itp);
  kind.symbols.push(symbol);
  kind.names.insert(symbolKey, number);
  unsigned* mapped;
  // A false result means itp was already mapped, and mapped then points to the earlier symbol's
  // number, used in the message. Otherwise it points to a new slot, which is filled below.
  if (!_interpretations.getValuePtr(itp, mapped)) {
    throw Lib::UserErrorException(std::string("One theory ") + kind.word + " cannot correspond to multiple signature " +
                                  kind.words + ": " + kind.symbols[*mapped]->name() + ", " + name);
  }
  *mapped = number;
}

void Signature::addInterpretedFunction(const std::string& name, Interpretation itp) {
  addInterpreted(functionKind(), name, itp);
}

void Signature::addInterpretedPredicate(const std::string& name, Interpretation itp) {
  addInterpreted(predicateKind(), name, itp);
}

bool Signature::hasInterpretedSymbols() const {
  // Numerals are function symbols, so this loop finds them as well.
  for (const Symbol* s : _functions) {
    if (s->interpreted()) {
      return true;
    }
  }
  // Predicate 0 is equality.
  for (unsigned n = 1; n < predicates(); n++) {
    if (_predicates[n]->interpreted()) {
      return true;
    }
  }
  return false;
}

unsigned Signature::symbolForInterpretation(Interpretation itp) {
  unsigned number;
  if (_interpretations.find(itp, number)) {
    return number;
  }
  bool function = Theory::isFunction(itp);
  const StringMap& names = function ? _functionNames : _predicateNames;
  unsigned arity = Theory::getArity(itp);
  // The built-in name may already belong to an ordinary symbol of the same
  // arity; then the first free variant with a number appended is used.
  std::string base = Theory::builtInName(itp);
  std::string name = base;
  // If the built-in name is taken, the suffixes 0, 1 and so on are tried in turn. The loop leaves
  // a free name and itp has no symbol yet, so neither refusal in addInterpreted can occur.
  for (unsigned suffix = 0; names.find(key(name, arity)); ++suffix) {
    name = base + Lib::Int::decimalText(suffix);
  }
  if (function) {
    addInterpretedFunction(name, itp);
  } else {
    addInterpretedPredicate(name, itp);
  }
  // Registration has just entered the number in this map. It counts functions or predicates
  // depending on itp, so callers must know which kind they asked for.
  return _interpretations.get(itp);
}

} // namespace Kernel
