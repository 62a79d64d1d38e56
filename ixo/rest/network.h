/* Network stand-ins of the Ixo rest layer: server sockets, TCP channels
 * of framed messages, and the process-control set of a session.
 *
 * A frame is a 4-byte length in network byte order, counting the whole
 * frame (header included), followed by the payload. A channel reads each
 * frame into a message of its own size; it refuses (read result
 * TCP_FAILED) a frame shorter than its header, a frame longer than its
 * limit, and more unread input (queued messages plus the frame being read)
 * than its limit. recv reads at most TCP_READ_CHUNK bytes at a time into a
 * fixed buffer. The same limit bounds the outgoing frames not yet sent:
 * TCPChannelOutFull tells when they pass it, so that a peer which never
 * reads can be dropped instead of being queued for without end. */
#ifndef IXO_REST_NETWORK_H
#define IXO_REST_NETWORK_H

#include <stdbool.h>
#include <sys/select.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TCP_MSG_HEADER 4
#define TCP_DEFAULT_LIMIT 65536
#define TCP_READ_CHUNK 4096

/* Results of TCPChannelRead and TCPChannelWrite. */
#define TCP_NOTHING_YET 0 /* read: no message complete; write: frame not all sent */
#define TCP_PEER_CLOSED 1
#define TCP_FAILED 2      /* socket error, malformed or oversized input */
#define TCP_MSG_DONE 3    /* read: a message complete; write: a frame sent */

/* A sending socket, bound to the address (IPv4 or IPv6 text) and port (0:
 * any free port); -1 when the address does not parse or the socket cannot
 * be made or bound (errno is saved in TmpErrno). */
int CreateServerSock(const char* address, int port);
/* listen(); 0, or -1 with errno saved in TmpErrno. */
int Listen(int sock);

typedef struct tcpmsgcell
{
   long len;   /* of the frame, header included */
   char* data; /* the frame */
   struct tcpmsgcell* next;
} TCPMsgCell, *TCPMsg_p;

/* A frame holding the bytes. */
TCPMsg_p TCPMsgPack(const char* bytes, long len);
void TCPMsgFree(TCPMsg_p msg);
/* A separately allocated, zero-terminated copy of the payload; *len is
 * set to its length (it may hold zero bytes). */
char* TCPMsgUnpack(TCPMsg_p msg, long* len);

/* Message queue: oldest first. */
typedef struct tcpmsgqueuecell
{
   TCPMsg_p first;
   TCPMsg_p last;
} TCPMsgQueue;

typedef struct tcpchannelcell
{
   int sock; /* -1 once closed */
   long limit;
   unsigned char header[TCP_MSG_HEADER];
   int header_read;
   TCPMsg_p partial; /* the frame being read, NULL while its header is */
   long partial_read;
   long queued;      /* bytes of complete messages in in */
   TCPMsgQueue in;
   TCPMsgQueue out;
   long out_sent;    /* bytes of out.first already sent */
   long out_queued;  /* bytes of out not yet sent */
} TCPChannelCell, *TCPChannel_p;

/* A channel over the socket with limit TCP_DEFAULT_LIMIT. */
TCPChannel_p TCPChannelAlloc(int sock);
/* Closes the socket when open and frees the channel and its messages. */
void TCPChannelFree(TCPChannel_p channel);
/* Closes the socket when open and frees the frame being read and the
 * outgoing messages; complete incoming messages stay until taken. */
void TCPChannelClose(TCPChannel_p channel);
/* One recv; see the results above. */
int TCPChannelRead(TCPChannel_p channel);
/* One send of the oldest outgoing frame; see the results above. */
int TCPChannelWrite(TCPChannel_p channel);
void TCPChannelSendStr(TCPChannel_p channel, const char* text);
bool TCPChannelHasInMsg(TCPChannel_p channel);
bool TCPChannelHasOutMsg(TCPChannel_p channel);
/* Whether the outgoing bytes not yet sent pass the channel's limit. */
bool TCPChannelOutFull(TCPChannel_p channel);
/* The oldest complete incoming message, taken from the queue. */
TCPMsg_p TCPChannelGetInMsg(TCPChannel_p channel);

/* Process-control set: the descriptors of the prover processes a session
 * controls (the stand-in holds the descriptors only). */
typedef struct ixopctrlsetcell
{
   int count;
   int fds[16];
} IxoPCtrlSetCell, *IxoPCtrlSet_p;

IxoPCtrlSet_p IxoPCtrlSetAlloc(void);
void IxoPCtrlSetFree(IxoPCtrlSet_p set);
/* Puts every descriptor select can watch (below FD_SETSIZE) into the read
 * set; the highest one put in, or 0. */
int IxoPCtrlSetFDSet(IxoPCtrlSet_p set, fd_set* rd_fds, fd_set* wr_fds);

#ifdef __cplusplus
}
#endif

#endif
