/*
 * Keeps and prints the origin of a clause; the record owns its two texts, and a null text or a
 * negative line stands for unknown.
 */
#include "ixo/srcinfo.h"

#include <stdlib.h>

#include <string>

#include "ixo/rest/memory.h"

extern "C" {

ClauseInfo_p ClauseInfoAlloc(const char* name, const char* source, long line, long column)
{
   ClauseInfo_p info = static_cast<ClauseInfo_p>(SizeMalloc(sizeof(ClauseInfoCell)));
   info->name = name ? SecureStrdup(name) : nullptr;
   info->source = source ? SecureStrdup(source) : nullptr;
   info->line = line;
   info->column = column;
   return info;
}

void ClauseInfoFree(ClauseInfo_p info)
{
   if (!info)
   {
      return;
   }
   // The texts go back through free, the cell through SizeFree with the size it was allocated
   // with.
   free(info->name);
   free(info->source);
   SizeFree(info, sizeof(ClauseInfoCell));
}

void ClauseSourceInfoPrint(FILE* out, ClauseInfo_p info, const char* inference, const char* delim)
{
   std::string source = info->source ? std::string(delim) + info->source + delim : "unknown";
   std::string name;
   if (info->name)
   {
      name = info->name;
   }
   else if (info->line >= 0)
   {
      name = "at_line_" + std::to_string(info->line) + "_column_" + std::to_string(info->column);
   }
   else
   {
      name = "unknown";
   }
   fprintf(out, "%s(%s, %s)", inference, source.c_str(), name.c_str());
}

} // extern "C"
