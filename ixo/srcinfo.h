/* Where a clause came from: its name, its source file, line and column. */
#ifndef IXO_SRCINFO_H
#define IXO_SRCINFO_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct clauseinfocell
{
   char* name;
   char* source;
   long line;
   long column;
} ClauseInfoCell, *ClauseInfo_p;

/* Both texts are copied when not null. */
ClauseInfo_p ClauseInfoAlloc(const char* name, const char* source, long line, long column);
void ClauseInfoFree(ClauseInfo_p info);
void ClauseSourceInfoPrint(FILE* out, ClauseInfo_p info, const char* inference, const char* delim);

#ifdef __cplusplus
}
#endif

#endif
