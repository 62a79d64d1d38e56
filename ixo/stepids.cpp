/*
 * Reads, compares and prints step identifiers. The parser closes the components with -1, and the
 * other functions walk until they meet it; ParsePosLong yields no negative number, so a component
 * cannot be mistaken for the end.
 */
#include "ixo/stepids.h"

#include <limits.h>

#include "ixo/smallutil.h"

extern "C" {

PCLId_p PCLIdParse(Scanner_p in)
{
   PCLId_p id = PDArrayAlloc(2, 2);
   long i = 0;
   PDArrayAssignInt(id, i++, ParsePosLong(in));
   while (TestTok(in, Fullstop))
   {
      NextToken(in);
      PDArrayAssignInt(id, i++, ParsePosLong(in));
   }
   PDArrayAssignInt(id, i, -1);
   return id;
}

// The first difference decides. For 1.2 against 1.2.1 the third entries are -1 and 1, giving -2,
// so a prefix sorts before its extensions.
long PCLIdCompare(PCLId_p a, PCLId_p b)
{
   for (long i = 0;; i++)
   {
      long x = PDArrayElementInt(a, i);
      long y = PDArrayElementInt(b, i);
      if (x != y)
      {
         // A component of LONG_MAX against the terminator -1 is the one
         // difference that does not fit; its sign is what counts.
         long diff;
         if (__builtin_sub_overflow(x, y, &diff))
         {
            return LONG_MAX;
         }
         return diff;
      }
      if (x == -1)
      {
         return 0;
      }
   }
}

// Dots become underscores: 12.3.1 prints as pclid12_3_1, while a lone 12 prints as the plain
// number.
void PCLIdPrintTSTP(FILE* out, PCLId_p id)
{
   if (PDArrayElementInt(id, 1) == -1)
   {
      fprintf(out, "%ld", PDArrayElementInt(id, 0));
      return;
   }
   fprintf(out, "pclid%ld", PDArrayElementInt(id, 0));
   for (long i = 1; PDArrayElementInt(id, i) != -1; i++)
   {
      fprintf(out, "_%ld", PDArrayElementInt(id, i));
   }
}

void PCLIdPrintFormatted(FILE* out, PCLId_p id, bool padded)
{
   // Only the first component is padded.
   fprintf(out, padded ? "%7ld" : "%ld", PDArrayElementInt(id, 0));
   for (long i = 1; PDArrayElementInt(id, i) != -1; i++)
   {
      fprintf(out, ".%ld", PDArrayElementInt(id, i));
   }
}

} // extern "C"
