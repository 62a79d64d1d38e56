/* Sort (type) table of a typed signature: sort names numbered from 0 in
 * order of creation. */
#ifndef IXO_TYPETABLE_H
#define IXO_TYPETABLE_H

#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/trees.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef long SortType;

#define STNoSort 0
#define STBool 1
#define STIndividuals 2
#define STInteger 3
#define STReal 4

typedef struct sorttablecell
{
   struct sorttablecell* next_free;
   StrTree_p sort_index; /* name -> number (val1) */
   PStack_p back_index;  /* number -> name */
} SortTableCell, *SortTable_p;

SortTable_p SortTableAlloc(void);
void default_sort_table_init(SortTable_p table);
SortTable_p DefaultSortTableAlloc(void);
SortType SortTableInsert(SortTable_p table, const char* name);
const char* SortTableGetRep(SortTable_p table, SortType sort);
void SortTableFree(SortTable_p table);
void SortTablePrint(FILE* out, SortTable_p table);

#ifdef __cplusplus
}
#endif

#endif
