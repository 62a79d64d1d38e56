/*
 * Prints a date number right-aligned in at least five columns.
 */
#include "ixo/clockprint.h"

extern "C" {

void SysDatePrint(FILE* out, SysDate date)
{
   fprintf(out, "%5lu", date);
}

} // extern "C"
