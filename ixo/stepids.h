/* Hierarchical identifiers of proof-object steps (1, 12.3.1, ...): the
 * components in a growable array, ended by -1. */
#ifndef IXO_STEPIDS_H
#define IXO_STEPIDS_H

#include <stdbool.h>
#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef PDArray_p PCLId_p;

#define PCLIdFree(id) PDArrayFree(id)

PCLId_p PCLIdParse(Scanner_p in);
long PCLIdCompare(PCLId_p a, PCLId_p b);
void PCLIdPrintTSTP(FILE* out, PCLId_p id);
void PCLIdPrintFormatted(FILE* out, PCLId_p id, bool padded);

#ifdef __cplusplus
}
#endif

#endif
