#include "ixo/smallutil.h"

#include <limits.h>
#include <math.h>
#include <string.h>

static char indent_buffer[MAX_INDENT + 1];

extern "C" {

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
   CheckInpTok(in, PosInt);
   // The scanner saturates numbers beyond its own range, so they exceed
   // LONG_MAX as well.
   if (AktTokenNum(in) > static_cast<unsigned long>(LONG_MAX))
   {
      AktTokenError(in, "integer out of range");
   }
   long value = static_cast<long>(AktTokenNum(in));
   NextToken(in);
   return value;
}

} // extern "C"
