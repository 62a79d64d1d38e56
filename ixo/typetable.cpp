/*
 * Keeps a two-way map between sort names and numbers: a string tree leads from name to number, and
 * a stack indexed by number leads back to the name. SortTableInsert is the one place that fills
 * both, and they share a single copy of each name. Printing walks the stack first and then the
 * tree.
 */
#include "ixo/typetable.h"

#include <stdlib.h>
#include <string.h>

#include "ixo/rest/memory.h"

namespace {

const char* const rule = "=====================================";

void print_alphabetic(StrTreeCell* cell, void* context)
{
   fprintf(static_cast<FILE*>(context), "Type %4ld: %s\n", cell->val1.i_val, cell->key);
}

} // namespace

extern "C" {

SortTable_p SortTableAlloc(void)
{
   SortTable_p table = static_cast<SortTable_p>(SizeMalloc(sizeof(SortTableCell)));
   table->next_free = nullptr;
   table->sort_index = nullptr;
   table->back_index = PStackAllocWithSize(128);
   return table;
}

// Needs an empty table: the order of these calls yields 0 to 4, which must match STNoSort to
// STReal in the header.
void default_sort_table_init(SortTable_p table)
{
   SortTableInsert(table, "$no_type");
   SortTableInsert(table, "$oType");
   SortTableInsert(table, "$iType");
   SortTableInsert(table, "$int");
   SortTableInsert(table, "$real");
}

SortTable_p DefaultSortTableAlloc(void)
{
   SortTable_p table = SortTableAlloc();
   default_sort_table_init(table);
   return table;
}

SortType SortTableInsert(SortTable_p table, const char* name)
{
   StrTreeCell* cell = StrTreeFind(&table->sort_index, name);
   if (cell)
   {
      return cell->val1.i_val;
   }
   IntOrP number, unused;
   // The stack height before the push is the index the name will get; with five names stored, the
   // sixth gets 5.
   number.i_val = PStackGetSP(table->back_index);
   unused.i_val = 0;
   char* copy = SecureStrdup(name);
   StrTreeStore(&table->sort_index, copy, number, unused);
   PStackPushP(table->back_index, copy);
   return number.i_val;
}

// The sort must be a number that SortTableInsert returned for this table; the string stays the
// table's and dies with it.
const char* SortTableGetRep(SortTable_p table, SortType sort)
{
   return static_cast<const char*>(PStackElementP(table->back_index, static_cast<PStackPointer>(sort)));
}

void SortTableFree(SortTable_p table)
{
   StrTreeFree(table->sort_index); // owns the names the stack points to
   PStackFree(table->back_index);
   SizeFree(table, sizeof(SortTableCell));
}

void SortTablePrint(FILE* out, SortTable_p table)
{
   fprintf(out, "Sort table in order of sort creation:\n%s\n", rule);
   for (PStackPointer i = 0; i < PStackGetSP(table->back_index); i++)
   {
      fprintf(out, "Type %4u: %s\n", static_cast<unsigned>(i), SortTableGetRep(table, i));
   }
   fprintf(out, "\nSort table in alphabetic order:\n%s\n", rule);
   StrTreeTraverse(table->sort_index, print_alphabetic, out);
   fprintf(out, "\n");
}

} // extern "C"
