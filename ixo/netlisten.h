/* The server: its listening socket, the settings it listens and accepts
 * with, and the queue of its sessions, oldest first. Closed sessions stay
 * in the queue. */
#ifndef IXO_NETLISTEN_H
#define IXO_NETLISTEN_H

#include <stdbool.h>
#include <sys/select.h>

#include "ixo/netsession.h"
#include "ixo/rest/containers.h"

#ifdef __cplusplus
extern "C" {
#endif

#define IXO_SERVER_DEFAULT_ADDRESS "127.0.0.1"
#define IXO_SERVER_DEFAULT_ALLOW "127.0.0.0/8,::1"
#define IXO_SERVER_MAX_ALLOW 32

/* A network: peers whose first prefix bits of the address equal those of
 * addr. IPv4 addresses written as IPv6 (::ffff:a.b.c.d), of entries and
 * of peers, count as IPv4. */
typedef struct ixoallowcell
{
   int family;
   unsigned char addr[16];
   int prefix;
} IxoAllowCell;

typedef struct ixoservercell
{
   int sock; /* -1 until listening */
   PQueue_p sessions;
   char* address;    /* the address to listen on */
   long frame_limit; /* of every new session's channel */
   int allow_count;
   IxoAllowCell allow[IXO_SERVER_MAX_ALLOW];
} IxoServerCell, *IxoServer_p;

/* Listens on IXO_SERVER_DEFAULT_ADDRESS, accepts IXO_SERVER_DEFAULT_ALLOW,
 * frames of at most TCP_DEFAULT_LIMIT bytes. */
IxoServer_p IxoServerAlloc(void);
/* The address (IPv4 or IPv6 text) IxoServerListen binds to. */
void IxoServerSetAddress(IxoServer_p server, const char* address);
/* A comma-separated list of address[/prefix] entries; false, with the
 * list unchanged, when an entry does not parse. */
bool IxoServerSetAllowList(IxoServer_p server, const char* list);
void IxoServerSetFrameLimit(IxoServer_p server, long limit);
/* Whether a listening socket on the address and port (0: any free port)
 * was made. */
bool IxoServerListen(IxoServer_p server, int port);
/* Whether a connection was accepted and became a new session; a peer
 * outside the allow-list is closed at once. */
bool IxoServerAccept(IxoServer_p server);
/* Every session's descriptors and the listening socket; the highest. */
int IxoServerInitFDSet(IxoServer_p server, fd_set* rd_fds, fd_set* wr_fds);
/* Closes the listening socket and frees the sessions and the server. */
void IxoServerFree(IxoServer_p server);
void IxoServerReset(IxoServer_p server);

#ifdef __cplusplus
}
#endif

#endif
