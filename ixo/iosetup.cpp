/*
 * Directs global output to standard output, starts error reporting and keeps a copy of the TPTP
 * environment variable that ExitIO frees.
 */
#include "ixo/iosetup.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"

extern "C" {

char* TPTP_dir = nullptr;

void InitIO(const char* program_name)
{
   GlobalOut = stdout;
   GlobalOutFD = 1;
   InitError(program_name);
   const char* tptp = getenv("TPTP");
   if (!tptp)
   {
      return;
   }
   size_t len = strlen(tptp);
   // An empty value counts as having its slash, so it stays empty instead of becoming the root
   // directory. A value of /lib has length 4 and needs 6 bytes, for the slash and the terminator.
   bool slash = len == 0 || tptp[len - 1] == '/';
   free(TPTP_dir);
   TPTP_dir = static_cast<char*>(SecureMalloc(len + (slash ? 1 : 2)));
   memcpy(TPTP_dir, tptp, len);
   if (!slash)
   {
      TPTP_dir[len++] = '/';
   }
   TPTP_dir[len] = '\0';
}

void ExitIO(void)
{
   free(TPTP_dir);
   TPTP_dir = nullptr;
}

} // extern "C"
