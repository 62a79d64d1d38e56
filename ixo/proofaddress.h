/* Positions inside a proof step: a step, a side (0 none, 1 left, 2
 * right) and a path into that side. Without a side the path is empty. */
#ifndef IXO_PROOFADDRESS_H
#define IXO_PROOFADDRESS_H

#include <stdio.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/scanner.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct pcl2poscell
{
   long step;
   int side;
   long path_len;
   PDArray_p path;
} PCL2PosCell, *PCL2Pos_p;

#define PCL2NoSide 0
#define PCL2LeftSide 1
#define PCL2RightSide 2

PCL2Pos_p PCL2PosAlloc(void);
void PCL2PosFree(PCL2Pos_p pos);
/* The step is a non-negative integer or -1 (no step), as printed. */
PCL2Pos_p PCL2PosParse(Scanner_p in);
void PCL2PosPrint(FILE* out, PCL2Pos_p pos);

#ifdef __cplusplus
}
#endif

#endif
