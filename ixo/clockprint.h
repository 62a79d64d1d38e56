/* Printing of date numbers. */
#ifndef IXO_CLOCKPRINT_H
#define IXO_CLOCKPRINT_H

#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long SysDate;

/* Writes no newline; a number of more than five digits is printed in full. */
void SysDatePrint(FILE* out, SysDate date);

#ifdef __cplusplus
}
#endif

#endif
