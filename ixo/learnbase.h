/* The knowledge base's description file and the paths of its files. */
#ifndef IXO_LEARNBASE_H
#define IXO_LEARNBASE_H

#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

#define KB_VERSION "0.20dev"
#define KB_UPDATE_ADDRESS "https://talvoro.example/ixo/"

typedef struct kb_desc_cell
{
   char* version;
   double neg_proportion;
   long fail_neg_examples;
} KBDescCell, *KBDesc_p;

/* A proportion that is not finite or a negative count ends the program
 * (IXO_USAGE_ERROR): the description file has no form for them. */
KBDesc_p KBDescAlloc(const char* version, double proportion, long fail_examples);
void KBDescFree(KBDesc_p desc);
/* Ends the program as KBDescAlloc does for values set in the record. */
void KBDescPrint(FILE* out, KBDesc_p desc);
/* Ends the program (exit code 3) for a base newer than KB_VERSION. */
KBDesc_p KBDescParse(Scanner_p in);
const char* KBFileName(DStr_p name, const char* basename, const char* file);

#ifdef __cplusplus
}
#endif

#endif
