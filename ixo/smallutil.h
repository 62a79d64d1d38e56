/* Small numeric and text helpers. */
#ifndef IXO_SMALLUTIL_H
#define IXO_SMALLUTIL_H

#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

#define MAX_INDENT 72

/* a and b point to doubles: -1, 0 or 1. */
int WeightedObjectCompareFun(const void* a, const void* b);
/* -1 for 0 and negative numbers; else the least k with 2^k >= n. */
long Log2Ceil(long n);
double Log2(double x);
/* A static text of min(n, 72) blanks, overwritten by each call. */
const char* IndentStr(long n);
/* Index of text in the null-ended array, or -1. */
int StringIndex(const char* text, const char* const* array);
/* The current token, which must be an unsigned integer of at most
 * LONG_MAX, as a long; the scanner moves on. A larger number is a syntax
 * error: a cast would wrap it to a negative value. */
long ParsePosLong(Scanner_p in);
/* An optionally signed integer, as ParseInt reads it, that must lie within
 * INT_MIN and INT_MAX; a number outside is a syntax error at the number
 * rather than a value wrapped by a cast. */
int ParseIntAsInt(Scanner_p in);

#ifdef __cplusplus
}
#endif

#endif
