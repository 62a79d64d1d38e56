#include "ixo/rest/errors.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "ixo/rest/containers.h"

extern "C" {

FILE* GlobalOut = stdout;
int GlobalOutFD = 1;
long OutputLevel = 1;
int TmpErrno = 0;

// The name as it is shown: it comes from whoever started the program, so
// its control bytes are escaped once here rather than in every line.
static char* program_name = nullptr;
static const char* shown_name()
{
   return program_name ? program_name : "ixo";
}

void InitError(const char* name)
{
   DStr_p shown = DStrAlloc();
   DStrAppendEscaped(shown, name, static_cast<long>(strlen(name)));
   free(program_name);
   program_name = DStrCopy(shown);
   DStrFree(shown);
}

void Error(const char* message, int code)
{
   fflush(GlobalOut);
   fprintf(stderr, "%s: %s\n", shown_name(), message);
   fflush(stderr);
   exit(code);
}

void SysWarning(const char* message)
{
   fprintf(stderr, "%s: Warning: %s (%s)\n", shown_name(), message, strerror(TmpErrno));
   fflush(stderr);
}

void Warning(const char* message)
{
   fprintf(stderr, "%s: Warning: %s\n", shown_name(), message);
   fflush(stderr);
}

} // extern "C"
