/*
 * Stands in for the clause indices by writing down calls instead of indexing anything. Every
 * insert and delete goes through log_call, which appends one line to the shared IndexCallLog, so
 * the log shows the operations in call order. Indices are told apart in it by the serial they
 * receive in FPIndexAlloc.
 */
#include "ixo/rest/indices.h"

#include <string.h>

#include <string>

namespace {

// These ignore term and path and return a constant, which is enough to tell which function a name
// was mapped to.
int index_fp7(Term_p, PStack_p) { return 7; }
int index_fp6(Term_p, PStack_p) { return 6; }
int index_fp4(Term_p, PStack_p) { return 4; }
int index_fp3(Term_p, PStack_p) { return 3; }

// Creates the log on first use. Indices 3 and 4 with clause 17 give "into-insert 3,4 17"; a null
// first index is written as 0, a null second one drops the comma part. The clause must not be
// null.
void log_call(const char* operation, FPIndex_p first, FPIndex_p second, Clause_p clause)
{
   if (!IndexCallLog)
   {
      IndexCallLog = DStrAlloc();
   }
   std::string line = std::string(operation) + " " + std::to_string(first ? first->serial : 0);
   if (second)
   {
      line += "," + std::to_string(second->serial);
   }
   line += " " + std::to_string(clause->ident) + "\n";
   DStrAppendStr(IndexCallLog, line.c_str());
}

} // namespace

extern "C" {

DStr_p IndexCallLog = nullptr;

void IndexCallLogReset(void)
{
   if (IndexCallLog)
   {
      DStrFree(IndexCallLog);
      // Null makes the next log_call start a fresh log.
      IndexCallLog = nullptr;
   }
}

// The match is exact and case-sensitive; a null result means the name has no index function.
FPIndexFunction GetFPIndexFunction(const char* name)
{
   static const struct
   {
      const char* name;
      FPIndexFunction fun;
   } table[] = {{"FP7", index_fp7}, {"FP6", index_fp6}, {"FP4", index_fp4}, {"FP3", index_fp3}};
   for (const auto& entry : table)
   {
      if (strcmp(entry.name, name) == 0)
      {
         return entry.fun;
      }
   }
   return nullptr;
}

FPIndex_p FPIndexAlloc(FPIndexFunction index_fun, Sig_p sig, FPTreeFreeFun payload_free)
{
   // Never reset, so a serial is not reused after FPIndexFree and old log lines stay unambiguous.
   static long serial = 0;
   FPIndex_p index = static_cast<FPIndex_p>(SizeMalloc(sizeof(FPIndexCell)));
   index->index_fun = index_fun;
   index->sig = sig;
   index->payload_free = payload_free;
   index->serial = ++serial;
   return index;
}

void FPIndexFree(FPIndex_p index)
{
   SizeFree(index, sizeof(FPIndexCell));
}

// The payload wrappers do nothing, as no index here builds a tree.
void SubtermBWTreeFreeWrapper(void*) {}
void SubtermOLTreeFreeWrapper(void*) {}

void SubtermIndexInsertClause(SubtermIndex_p index, Clause_p clause) { log_call("subterm-insert", index, nullptr, clause); }
void SubtermIndexDeleteClause(SubtermIndex_p index, Clause_p clause) { log_call("subterm-delete", index, nullptr, clause); }
void OverlapIndexInsertIntoClause2(OverlapIndex_p into, OverlapIndex_p into2, Clause_p clause)
{
   log_call("into-insert", into, into2, clause);
}
void OverlapIndexDeleteIntoClause2(OverlapIndex_p into, OverlapIndex_p into2, Clause_p clause)
{
   log_call("into-delete", into, into2, clause);
}
void OverlapIndexInsertFromClause(OverlapIndex_p from, Clause_p clause) { log_call("from-insert", from, nullptr, clause); }
void OverlapIndexDeleteFromClause(OverlapIndex_p from, Clause_p clause) { log_call("from-delete", from, nullptr, clause); }

} // extern "C"
