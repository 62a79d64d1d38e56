#include "ixo/rest/errors.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

extern "C" {

FILE* GlobalOut = stdout;
int GlobalOutFD = 1;
long OutputLevel = 1;
int TmpErrno = 0;

static const char* program_name = "ixo";

void InitError(const char* name)
{
   program_name = name;
}

void Error(const char* message, int code)
{
   fflush(GlobalOut);
   fprintf(stderr, "%s: %s\n", program_name, message);
   fflush(stderr);
   exit(code);
}

void SysWarning(const char* message)
{
   fprintf(stderr, "%s: Warning: %s (%s)\n", program_name, message, strerror(TmpErrno));
   fflush(stderr);
}

void Warning(const char* message)
{
   fprintf(stderr, "%s: Warning: %s\n", program_name, message);
   fflush(stderr);
}

} // extern "C"
