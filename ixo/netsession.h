/* One session of the server: a TCP channel and, optionally, the set of
 * prover processes it controls. A session prints every message it
 * receives and answers nothing but "wait". States 1 and 2 belong to the
 * caller; only a session in one of them takes part in input and output. */
#ifndef IXO_NETSESSION_H
#define IXO_NETSESSION_H

#include <sys/select.h>

#include "ixo/rest/network.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IXO_SESSION_NEW 0
#define IXO_SESSION_CLOSED 3

typedef struct ixosessioncell
{
   int state;
   TCPChannel_p channel;
   IxoPCtrlSet_p pctrl; /* NULL: no processes */
} IxoSessionCell, *IxoSession_p;

IxoSession_p IxoSessionAlloc(int sock);
void IxoSessionFree(IxoSession_p session);
/* Puts the session's descriptors into the sets; the highest, or 0 for a
 * new or closed session. */
int IxoSessionInitFDSet(IxoSession_p session, fd_set* rd_fds, fd_set* wr_fds);
/* Reads and writes what the sets report ready; a failure, the peer's
 * going away, or unsent answers past the channel's limit close the
 * session. */
void IxoSessionDoIO(IxoSession_p session, fd_set* rd_fds, fd_set* wr_fds);
/* Prints "Received: " and every complete incoming message, bytes outside
 * printable ASCII written as \xNN. */
void IxoSessionProcessCmds(IxoSession_p session);

#ifdef __cplusplus
}
#endif

#endif
