/* Errors and output of the Ixo stand-in layer. */
#ifndef IXO_REST_ERRORS_H
#define IXO_REST_ERRORS_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

#define IXO_USAGE_ERROR 4 /* a caller handed a value that cannot be kept */
#define IXO_SYNTAX_ERROR 6
#define IXO_FILE_ERROR 7

/* The output stream (standard output unless changed) and its descriptor. */
extern FILE* GlobalOut;
extern int GlobalOutFD;
extern long OutputLevel;
/* errno as saved by the caller before SysWarning. */
extern int TmpErrno;

/* Keeps a copy of the program name that prefixes error and warning lines,
 * its control bytes escaped. */
void InitError(const char* program_name);
/* Writes the message to standard error and exits with the code. */
void Error(const char* message, int code);
/* Writes the message and the text of TmpErrno to standard error. */
void SysWarning(const char* message);
/* Writes the message to standard error. */
void Warning(const char* message);

#ifdef __cplusplus
}
#endif

#endif
