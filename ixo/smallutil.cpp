/*
 * Helpers for comparing, logarithms, indentation, name lookup and reading bounded integers. Both
 * integer readers go through parse_magnitude, which checks the bound before the value is narrowed.
 */
#include "ixo/smallutil.h"

#include <limits.h>
#include <math.h>
#include <string.h>

static char indent_buffer[MAX_INDENT + 1];

namespace {

// The current token, which must be an unsigned integer of at most
// `largest`; the scanner moves on. The scanner saturates numbers beyond its
// own range, so they exceed any bound as well.
unsigned long parse_magnitude(Scanner_p in, unsigned long largest)
{
   CheckInpTok(in, PosInt);
   // Checked before NextToken, while the offending number is still the current token for the error
   // report.
   if (AktTokenNum(in) > largest)
   {
      AktTokenError(in, "integer out of range");
   }
   unsigned long value = AktTokenNum(in);
   NextToken(in);
   return value;
}

} // namespace

extern "C" {

// Compares instead of subtracting, since a difference such as 0.3 would become 0 as an int. A NaN
// counts as equal to everything.
int WeightedObjectCompareFun(const void* a, const void* b)
{
   double x = *static_cast<const double*>(a);
   double y = *static_cast<const double*>(b);
   return x < y ? -1 : (x > y ? 1 : 0);
}

long Log2Ceil(long n)
{
   if (n <= 0)
   {
      return -1;
   }
   long k = 0;
   // Unsigned, because for the largest n the power reaches 2^63 on a 64-bit long, which a signed
   // long cannot hold. For n = 5 it runs 1, 2, 4, 8 and k ends at 3; for n = 1 the result is 0.
   unsigned long power = 1;
   while (power < static_cast<unsigned long>(n))
   {
      power <<= 1;
      k++;
   }
   return k;
}

double Log2(double x)
{
   return log(x) / 0.6931471805599453;
}

const char* IndentStr(long n)
{
   long blanks = n < 0 ? 0 : (n > MAX_INDENT ? MAX_INDENT : n);
   memset(indent_buffer, ' ', blanks);
   indent_buffer[blanks] = '\0';
   return indent_buffer;
}

// With duplicate entries the first one wins.
int StringIndex(const char* text, const char* const* array)
{
   for (int i = 0; array[i]; i++)
   {
      if (strcmp(array[i], text) == 0)
      {
         return i;
      }
   }
   return -1;
}

long ParsePosLong(Scanner_p in)
{
   return static_cast<long>(parse_magnitude(in, static_cast<unsigned long>(LONG_MAX)));
}

int ParseIntAsInt(Scanner_p in)
{
   // The sign is noted before its token is skipped.
   bool negative = TestTok(in, Hyphen);
   if (TestTok(in, Hyphen | Plus))
   {
      NextToken(in);
   }
   // The negative range is one longer: with a 32-bit int, -2147483648 is accepted and 2147483648
   // is not. The magnitude is held as long long so that negating it fits.
   unsigned long largest = static_cast<unsigned long>(INT_MAX) + (negative ? 1 : 0);
   long long magnitude = static_cast<long long>(parse_magnitude(in, largest));
   return static_cast<int>(negative ? -magnitude : magnitude);
}

} // extern "C"
