/*
 * Reads and writes proof positions in a dotted text form. For "12.L.3.1" the parser stores step
 * 12, the left side and the path 3, 1, and the printer writes the same text back. A path can only
 * follow a side.
 */
#include "ixo/proofaddress.h"

#include "ixo/rest/memory.h"
#include "ixo/smallutil.h"

namespace {

// A step number, or -1, the step of a position that has none yet, which
// PCL2PosPrint writes as it is.
long parse_step(Scanner_p in)
{
   if (!TestTok(in, Hyphen))
   {
      return ParsePosLong(in);
   }
   // The minus sign is a token of its own, so "-1" is read as a hyphen and then the number; "-2"
   // ends in the error below.
   NextToken(in);
   CheckInpTok(in, PosInt);
   if (AktTokenNum(in) != 1)
   {
      AktTokenError(in, "step number or -1 expected");
   }
   NextToken(in);
   return -1;
}

} // namespace

extern "C" {

PCL2Pos_p PCL2PosAlloc(void)
{
   PCL2Pos_p pos = static_cast<PCL2Pos_p>(SizeMalloc(sizeof(PCL2PosCell)));
   pos->step = -1;
   pos->side = PCL2NoSide;
   pos->path_len = 0;
   pos->path = nullptr;
   return pos;
}

void PCL2PosFree(PCL2Pos_p pos)
{
   if (pos->path)
   {
      PDArrayFree(pos->path);
   }
   SizeFree(pos, sizeof(PCL2PosCell));
}

PCL2Pos_p PCL2PosParse(Scanner_p in)
{
   PCL2Pos_p pos = PCL2PosAlloc();
   pos->step = parse_step(in);
   if (TestTok(in, Fullstop))
   {
      NextToken(in);
      CheckInpId(in, "L|R");
      pos->side = TestId(in, "L") ? PCL2LeftSide : PCL2RightSide;
      NextToken(in);
      while (TestTok(in, Fullstop))
      {
         NextToken(in);
         long element = ParsePosLong(in);
         if (!pos->path)
         {
            // The array is made with the first element, so a position without a path keeps the
            // null that PCL2PosFree tests for.
            pos->path = PDArrayAlloc(5, 10);
         }
         PDArrayAssignInt(pos->path, pos->path_len++, element);
      }
   }
   return pos;
}

void PCL2PosPrint(FILE* out, PCL2Pos_p pos)
{
   fprintf(out, "%ld", pos->step);
   if (pos->side != PCL2NoSide)
   {
      fprintf(out, ".%c", pos->side == PCL2LeftSide ? 'L' : 'R');
      for (long i = 0; i < pos->path_len; i++)
      {
         fprintf(out, ".%ld", PDArrayElementInt(pos->path, i));
      }
   }
}

} // extern "C"
