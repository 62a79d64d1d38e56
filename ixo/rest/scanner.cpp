#include "ixo/rest/scanner.h"

#include <ctype.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ixo/rest/containers.h"
#include "ixo/rest/errors.h"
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

} // namespace

struct scanner
{
   std::string source;
   std::vector<Token> tokens;
   size_t current = 0;

   void tokenize(const std::string& text);
   const Token& at(size_t k) const { return tokens[current + k < tokens.size() ? current + k : tokens.size() - 1]; }
};

void scanner::tokenize(const std::string& text)
{
   size_t i = 0;
   long line = 1;
   long column = 1;
   bool blank = false;
   auto advance = [&](size_t n) {
      for (size_t j = 0; j < n; j++, i++)
      {
         if (text[i] == '\n')
         {
            line++;
            column = 1;
         }
         else
         {
            column++;
         }
      }
   };
   while (true)
   {
      while (i < text.size() && (isspace(static_cast<unsigned char>(text[i])) || text[i] == '#'))
      {
         blank = true;
         if (text[i] == '#')
         {
            while (i < text.size() && text[i] != '\n')
            {
               advance(1);
            }
         }
         else
         {
            advance(1);
         }
      }
      Token token{NoToken, "", 0, line, column, blank};
      blank = false;
      if (i >= text.size())
      {
         tokens.push_back(token);
         return;
      }
      unsigned char c = static_cast<unsigned char>(text[i]);
      size_t start = i;
      if (isalpha(c) || c == '_' || c == '$')
      {
         while (i < text.size() && (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_' || text[i] == '$'))
         {
            advance(1);
         }
         token.type = Identifier;
         token.text = text.substr(start, i - start);
      }
      else if (isdigit(c))
      {
         while (i < text.size() && isdigit(static_cast<unsigned char>(text[i])))
         {
            advance(1);
         }
         token.type = PosInt;
         token.text = text.substr(start, i - start);
         token.num = strtoul(token.text.c_str(), nullptr, 10);
      }
      else if (c == '"' || c == '\'')
      {
         advance(1);
         while (i < text.size() && text[i] != static_cast<char>(c))
         {
            if (text[i] == '\\' && i + 1 < text.size())
            {
               advance(1);
            }
            if (text[i] == '\0')
            {
               // The token's text is read as a C string, which would end here.
               tokenize_error(source, token.line, token.column, "NUL character in string");
            }
            token.text += text[i];
            advance(1);
         }
         if (i >= text.size())
         {
            tokenize_error(source, token.line, token.column, "unterminated string");
         }
         advance(1);
         token.type = c == '"' ? String : SQString;
      }
      else
      {
         token.type = single_type(c);
         token.text = std::string(1, static_cast<char>(c));
         advance(1);
      }
      tokens.push_back(token);
   }
}

extern "C" {

Scanner_p CreateScannerString(const char* text)
{
   Scanner_p in = new scanner;
   in->source = "<string>";
   in->tokenize(text);
   return in;
}

Scanner_p CreateScannerFile(const char* path)
{
   std::ifstream file(path, std::ios::binary);
   if (!file)
   {
      Error(escaped(std::string("Cannot open file ") + path).c_str(), IXO_FILE_ERROR);
   }
   std::ostringstream text;
   text << file.rdbuf();
   Scanner_p in = new scanner;
   in->source = path;
   in->tokenize(text.str());
   return in;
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
   return in->at(k).type;
}

void NextToken(Scanner_p in)
{
   if (in->current + 1 < in->tokens.size())
   {
      in->current++;
   }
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
   // A number beyond the range of a double is refused where it starts, as
   // an integer beyond a long is: its infinity has no form that reads back.
   const Token number = in->at(0);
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
