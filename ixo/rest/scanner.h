/* Token scanner of the Ixo stand-in layer over a string or a file.
 * Tokens: identifiers ([A-Za-z_$][A-Za-z0-9_$]*), unsigned integers, and
 * single punctuation characters; blanks and '#' comments up to the end of
 * a line are skipped. A syntax error ends the program through Error with
 * IXO_SYNTAX_ERROR. */
#ifndef IXO_REST_SCANNER_H
#define IXO_REST_SCANNER_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long TokenType;

#define NoToken       (1UL << 0)
#define Identifier    (1UL << 1)
#define PosInt        (1UL << 2)
#define Fullstop      (1UL << 3)
#define OpenBracket   (1UL << 4)
#define CloseBracket  (1UL << 5)
#define Comma         (1UL << 6)
#define Colon         (1UL << 7)
#define Semicolon     (1UL << 8)
#define Hyphen        (1UL << 9)
#define Plus          (1UL << 10)
#define EqualSign     (1UL << 11)
#define LessSign      (1UL << 12)
#define GreaterSign   (1UL << 13)
#define OpenSquare    (1UL << 14)
#define CloseSquare   (1UL << 15)
#define OpenCurly     (1UL << 16)
#define CloseCurly    (1UL << 17)
#define Slash         (1UL << 18)
#define Mult          (1UL << 19)
#define Pipe          (1UL << 20)
#define Tilde         (1UL << 21)
#define String        (1UL << 22) /* "..." */
#define SQString      (1UL << 23) /* '...' */
#define OtherToken    (1UL << 24)

typedef struct scanner* Scanner_p;

struct clause_cell;
typedef long (*PrioFun)(struct clause_cell* clause);

Scanner_p CreateScannerString(const char* text);
/* Error (IXO_FILE_ERROR) when the file cannot be opened, is a directory or
 * fails while it is read. The file is read in pieces as the tokens are
 * needed, so any file (a device or a pipe too) may be scanned. */
Scanner_p CreateScannerFile(const char* path);
void DestroyScanner(Scanner_p in);

TokenType AktTokenType(Scanner_p in);
/* The current token's text (without quotes for strings), valid until the
 * scanner moves on. */
const char* AktTokenText(Scanner_p in);
/* The value of the current integer token. */
unsigned long AktTokenNum(Scanner_p in);
/* Type of the token k places after the current one (0: the current). */
TokenType LookTokenType(Scanner_p in, int k);

void NextToken(Scanner_p in);
bool TestTok(Scanner_p in, TokenType classes);
/* ids: names separated by '|'; true when the current token is an
 * identifier equal to one of them. */
bool TestId(Scanner_p in, const char* ids);
void CheckInpTok(Scanner_p in, TokenType classes);
void CheckInpId(Scanner_p in, const char* ids);
void AcceptInpTok(Scanner_p in, TokenType classes);
void AcceptInpId(Scanner_p in, const char* ids);
/* Reports a syntax error at the current token and ends the program. */
void AktTokenError(Scanner_p in, const char* message);

/* An optionally signed integer. */
long ParseInt(Scanner_p in);
/* An optionally signed decimal number with optional fraction and exponent;
 * one beyond the range of a double is a syntax error. */
double ParseFloat(Scanner_p in);
/* A priority function by name (GetPrioFun). */
PrioFun ParsePrioFun(Scanner_p in);

#ifdef __cplusplus
}
#endif

#endif
