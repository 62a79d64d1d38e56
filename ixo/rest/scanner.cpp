#include "ixo/rest/scanner.h"

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sys/stat.h>

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "ixo/rest/containers.h"
#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"
#include "ixo/rest/terms.h"

namespace {

struct Token
{
   TokenType type;
   std::string text;
   unsigned long num;
   long line;
   long column;
   bool blank_before; // whitespace between this token and the previous one
};

// The punctuation characters and their token types, entry by entry. A
// character is looked up among the entries only (never the terminator), so
// a NUL byte is no punctuation but an illegal character.
const char single_chars[] = ".(),:;-+=<>[]{}/*|~";
const TokenType single_types[] = {Fullstop, OpenBracket, CloseBracket, Comma, Colon, Semicolon,
                                  Hyphen, Plus, EqualSign, LessSign, GreaterSign, OpenSquare,
                                  CloseSquare, OpenCurly, CloseCurly, Slash, Mult, Pipe, Tilde};
constexpr size_t single_count = sizeof(single_types) / sizeof(single_types[0]);
static_assert(sizeof(single_chars) - 1 == single_count, "one token type per punctuation character");

// The type of a character that no other token starts with.
TokenType single_type(unsigned char c)
{
   const void* pos = memchr(single_chars, c, single_count);
   return pos ? single_types[static_cast<const char*>(pos) - single_chars] : OtherToken;
}

// A message as it is shown: the input's bytes in it (the source name and
// the token text) may be anything, so control bytes are escaped.
std::string escaped(const std::string& message)
{
   DStr_p shown = DStrAlloc();
   DStrAppendEscaped(shown, message.data(), static_cast<long>(message.size()));
   std::string result = DStrView(shown);
   DStrFree(shown);
   return result;
}

// A syntax error found while the text is cut into tokens: reported at the
// place given, then the program ends.
void tokenize_error(const std::string& source, long line, long column, const char* what)
{
   std::string where = source + ":" + std::to_string(line) + ":(Column " + std::to_string(column) + "): " + what;
   fprintf(stderr, "%s\n", escaped(where).c_str());
   Error("Syntax error", IXO_SYNTAX_ERROR);
}

// A syntax error at a token that has been read: reported with the token,
// then the program ends.
void token_error(const std::string& source, const Token& token, const char* message)
{
   std::string text = source + ":" + std::to_string(token.line) + ":(Column " + std::to_string(token.column) +
                      "):(just read '" + token.text + "'): " + message;
   Error(escaped(text).c_str(), IXO_SYNTAX_ERROR);
}

const char* token_name(TokenType type)
{
   static const char* names[] = {"end of input", "identifier", "integer", "'.'", "'('", "')'", "','",
                                 "':'", "';'", "'-'", "'+'", "'='", "'<'", "'>'", "'['", "']'", "'{'",
                                 "'}'", "'/'", "'*'", "'|'", "'~'", "string", "quoted string", "character"};
   for (unsigned i = 0; i < sizeof(names) / sizeof(names[0]); i++)
   {
      if (type == (1UL << i))
      {
         return names[i];
      }
   }
   return "token";
}

// The characters of the input, taken a piece at a time from a file, or from
// a text copied whole. Only the piece being scanned is held, so a scanner
// over a device or a pipe that never ends needs no more memory than its
// longest token.
class CharSource
{
public:
   explicit CharSource(const char* text) : _buffer(text) {}
   CharSource(FILE* file, std::string path) : _file(file), _path(std::move(path)) {}
   ~CharSource()
   {
      if (_file)
      {
         fclose(_file);
      }
   }
   CharSource(const CharSource&) = delete;
   CharSource& operator=(const CharSource&) = delete;

   // The character k places ahead (0: the next one), or -1 past the end.
   int peek(size_t k = 0)
   {
      while (_pos + k >= _buffer.size() && fill())
      {
      }
      return _pos + k < _buffer.size() ? static_cast<unsigned char>(_buffer[_pos + k]) : -1;
   }
   void skip() { _pos++; }

private:
   static constexpr size_t piece_size = 65536;

   // Drops what was scanned and reads the next piece; false at the end.
   bool fill()
   {
      if (!_file)
      {
         return false;
      }
      _buffer.erase(0, _pos);
      _pos = 0;
      size_t held = _buffer.size();
      _buffer.resize(held + piece_size);
      size_t got = fread(&_buffer[held], 1, piece_size, _file);
      _buffer.resize(held + got);
      if (got == 0)
      {
         if (ferror(_file))
         {
            Error(escaped("Cannot read file " + _path).c_str(), IXO_FILE_ERROR);
         }
         fclose(_file);
         _file = nullptr;
         return false;
      }
      return true;
   }

   std::string _buffer;
   size_t _pos = 0;
   FILE* _file = nullptr;
   std::string _path;
};

// Appends a character to a token's text; a text that cannot grow further
// is out of memory like any failed allocation.
void append_char(std::string& text, char c)
{
   if (text.size() == text.max_size())
   {
      SecureOutOfMemory();
   }
   text += c;
}

} // namespace

// tokens[0] is the current token; the tokens after it are scanned as they
// are looked at, and at least `lookahead` of them (or up to the end) are
// always held, so that a bad token shortly ahead is reported before the
// parser acts on the tokens before it. The last token of the input is
// NoToken.
struct scanner
{
   static constexpr size_t lookahead = 3;

   scanner(std::string name, CharSource* chars) : source(std::move(name)), input(chars) { at(lookahead); }
   std::string source;
   std::unique_ptr<CharSource> input;
   std::deque<Token> tokens;
   long line = 1;
   long column = 1;
   bool ended = false; // NoToken has been scanned

   const Token& at(size_t k)
   {
      while (tokens.size() <= k && !ended)
      {
         tokens.push_back(scan());
      }
      return tokens[k < tokens.size() ? k : tokens.size() - 1];
   }
   void advance()
   {
      if (input->peek() == '\n')
      {
         line++;
         column = 1;
      }
      else
      {
         column++;
      }
      input->skip();
   }
   Token scan();
};

Token scanner::scan()
{
   bool blank = false;
   int c;
   while ((c = input->peek()) != -1 && (isspace(c) || c == '#'))
   {
      blank = true;
      if (c == '#')
      {
         while ((c = input->peek()) != -1 && c != '\n')
         {
            advance();
         }
      }
      else
      {
         advance();
      }
   }
   Token token{NoToken, "", 0, line, column, blank};
   if (c == -1)
   {
      ended = true;
      return token;
   }
   if (isalpha(c) || c == '_' || c == '$')
   {
      while ((c = input->peek()) != -1 && (isalnum(c) || c == '_' || c == '$'))
      {
         append_char(token.text, static_cast<char>(c));
         advance();
      }
      token.type = Identifier;
   }
   else if (isdigit(c))
   {
      while ((c = input->peek()) != -1 && isdigit(c))
      {
         append_char(token.text, static_cast<char>(c));
         advance();
      }
      token.type = PosInt;
      token.num = strtoul(token.text.c_str(), nullptr, 10);
   }
   else if (c == '"' || c == '\'')
   {
      int quote = c;
      advance();
      while ((c = input->peek()) != -1 && c != quote)
      {
         if (c == '\\' && input->peek(1) != -1)
         {
            advance();
            c = input->peek();
         }
         if (c == '\0')
         {
            // The token's text is read as a C string, which would end here.
            tokenize_error(source, token.line, token.column, "NUL character in string");
         }
         append_char(token.text, static_cast<char>(c));
         advance();
      }
      if (c == -1)
      {
         tokenize_error(source, token.line, token.column, "unterminated string");
      }
      advance();
      token.type = quote == '"' ? String : SQString;
   }
   else
   {
      token.type = single_type(static_cast<unsigned char>(c));
      token.text = std::string(1, static_cast<char>(c));
      advance();
   }
   return token;
}

extern "C" {

Scanner_p CreateScannerString(const char* text)
{
   return new scanner("<string>", new CharSource(text));
}

Scanner_p CreateScannerFile(const char* path)
{
   // A directory opens but cannot be read as text.
   FILE* file = fopen(path, "rb");
   struct stat info;
   if (file && (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)))
   {
      fclose(file);
      file = nullptr;
   }
   if (!file)
   {
      Error(escaped(std::string("Cannot open file ") + path).c_str(), IXO_FILE_ERROR);
   }
   return new scanner(path, new CharSource(file, path));
}

void DestroyScanner(Scanner_p in)
{
   delete in;
}

TokenType AktTokenType(Scanner_p in)
{
   return in->at(0).type;
}

const char* AktTokenText(Scanner_p in)
{
   return in->at(0).text.c_str();
}

unsigned long AktTokenNum(Scanner_p in)
{
   return in->at(0).num;
}

TokenType LookTokenType(Scanner_p in, int k)
{
   return in->at(k > 0 ? static_cast<size_t>(k) : 0).type;
}

void NextToken(Scanner_p in)
{
   // At the end the scanner stays on NoToken.
   in->at(1);
   if (in->tokens.size() > 1)
   {
      in->tokens.pop_front();
   }
   in->at(scanner::lookahead);
}

bool TestTok(Scanner_p in, TokenType classes)
{
   return (AktTokenType(in) & classes) != 0;
}

bool TestId(Scanner_p in, const char* ids)
{
   if (AktTokenType(in) != Identifier)
   {
      return false;
   }
   const std::string& text = in->at(0).text;
   const char* start = ids;
   while (true)
   {
      const char* end = strchr(start, '|');
      size_t len = end ? static_cast<size_t>(end - start) : strlen(start);
      if (text.size() == len && text.compare(0, len, start, len) == 0)
      {
         return true;
      }
      if (!end)
      {
         return false;
      }
      start = end + 1;
   }
}

void AktTokenError(Scanner_p in, const char* message)
{
   token_error(in->source, in->at(0), message);
}

void CheckInpTok(Scanner_p in, TokenType classes)
{
   if (!TestTok(in, classes))
   {
      std::string expected;
      for (unsigned i = 0; i < 25; i++)
      {
         if (classes & (1UL << i))
         {
            expected += expected.empty() ? "" : " or ";
            expected += token_name(1UL << i);
         }
      }
      AktTokenError(in, (expected + " expected").c_str());
   }
}

void CheckInpId(Scanner_p in, const char* ids)
{
   if (!TestId(in, ids))
   {
      AktTokenError(in, (std::string("identifier (") + ids + ") expected").c_str());
   }
}

void AcceptInpTok(Scanner_p in, TokenType classes)
{
   CheckInpTok(in, classes);
   NextToken(in);
}

void AcceptInpId(Scanner_p in, const char* ids)
{
   CheckInpId(in, ids);
   NextToken(in);
}

long ParseInt(Scanner_p in)
{
   long sign = 1;
   if (TestTok(in, Hyphen | Plus))
   {
      sign = TestTok(in, Hyphen) ? -1 : 1;
      NextToken(in);
   }
   CheckInpTok(in, PosInt);
   // Numbers beyond the scanner's range arrive saturated, so they fail too.
   unsigned long magnitude = AktTokenNum(in);
   unsigned long largest = static_cast<unsigned long>(LONG_MAX) + (sign < 0 ? 1 : 0);
   if (magnitude > largest)
   {
      AktTokenError(in, "integer out of range");
   }
   long value = sign < 0 ? static_cast<long>(0UL - magnitude) : static_cast<long>(magnitude);
   NextToken(in);
   return value;
}

double ParseFloat(Scanner_p in)
{
   std::string text;
   if (TestTok(in, Hyphen | Plus))
   {
      text += AktTokenText(in);
      NextToken(in);
   }
   CheckInpTok(in, PosInt);
   // A number beyond the range of a double is refused where its digits
   // start, as an integer beyond a long is: its infinity has no form that
   // reads back.
   Token number = in->at(0);
   text += AktTokenText(in);
   NextToken(in);
   if (TestTok(in, Fullstop) && LookTokenType(in, 1) == PosInt && !in->at(0).blank_before && !in->at(1).blank_before)
   {
      NextToken(in);
      text += ".";
      text += AktTokenText(in);
      NextToken(in);
   }
   // An exponent arrives as an identifier "e"/"E" (possibly with digits
   // glued on: "e5") or "e" followed by a sign and an integer.
   if (TestTok(in, Identifier) && !in->at(0).blank_before && (AktTokenText(in)[0] == 'e' || AktTokenText(in)[0] == 'E'))
   {
      std::string exponent = AktTokenText(in) + 1;
      bool digits = !exponent.empty() && exponent.find_first_not_of("0123456789") == std::string::npos;
      if (digits)
      {
         text += "e" + exponent;
         NextToken(in);
      }
      else if (exponent.empty() && (LookTokenType(in, 1) & (Hyphen | Plus)) && LookTokenType(in, 2) == PosInt)
      {
         NextToken(in);
         text += "e";
         text += AktTokenText(in);
         NextToken(in);
         text += AktTokenText(in);
         NextToken(in);
      }
   }
   double value = strtod(text.c_str(), nullptr);
   if (!std::isfinite(value))
   {
      number.text = text;
      token_error(in->source, number, "number out of range");
   }
   return value;
}

PrioFun ParsePrioFun(Scanner_p in)
{
   CheckInpTok(in, Identifier);
   PrioFun result = GetPrioFun(AktTokenText(in));
   if (!result)
   {
      AktTokenError(in, "priority function expected");
   }
   NextToken(in);
   return result;
}

} // extern "C"
