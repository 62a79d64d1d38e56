/*
 * Carries length-prefixed messages over stream sockets and prepares listening sockets and
 * descriptor sets for select. A frame is a header with the total length, header included, in
 * network byte order, followed by the payload. TCPChannelRead reassembles frames from arbitrary
 * pieces into the in queue, from which TCPChannelGetInMsg takes them; TCPChannelSendStr queues
 * frames that TCPChannelWrite sends bit by bit. Both directions keep byte counts that are compared
 * with the channel's limit. System call failures leave their errno in TmpErrno.
 */
#include "ixo/rest/network.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"

namespace {

// Takes over msg. first and last are either both null or both set, and last->next is null.
void queue_append(TCPMsgQueue* queue, TCPMsg_p msg)
{
   msg->next = nullptr;
   if (queue->last)
   {
      queue->last->next = msg;
   }
   else
   {
      queue->first = msg;
   }
   queue->last = msg;
}

// The queue must not be empty. The caller owns the message returned.
TCPMsg_p queue_take(TCPMsgQueue* queue)
{
   TCPMsg_p msg = queue->first;
   queue->first = msg->next;
   if (!queue->first)
   {
      // Without this, the next queue_append would link to a message already handed out.
      queue->last = nullptr;
   }
   msg->next = nullptr;
   return msg;
}

void queue_free(TCPMsgQueue* queue)
{
   while (queue->first)
   {
      TCPMsgFree(queue_take(queue));
   }
}

// len is the whole frame, header included; TCPMsgFree passes it back to SizeFree, so it must not
// change.
TCPMsg_p msg_alloc(long len)
{
   TCPMsg_p msg = static_cast<TCPMsg_p>(SizeMalloc(sizeof(TCPMsgCell)));
   msg->len = len;
   msg->data = static_cast<char*>(SizeMalloc(len));
   msg->next = nullptr;
   return msg;
}

bool transient(int error)
{
   return error == EINTR || error == EAGAIN || error == EWOULDBLOCK;
}

// Takes one byte of the header; false when the frame length it completes
// is not acceptable.
bool take_header_byte(TCPChannel_p channel, unsigned char byte)
{
   channel->header[channel->header_read++] = byte;
   if (channel->header_read < TCP_MSG_HEADER)
   {
      return true;
   }
   uint32_t net_len;
   memcpy(&net_len, channel->header, TCP_MSG_HEADER);
   unsigned long len = ntohl(net_len);
   // Checked before allocating, so a peer cannot request a buffer above the limit. A length below
   // the header size would leave partial_read past the end of the frame.
   if (len < TCP_MSG_HEADER || len > static_cast<unsigned long>(channel->limit))
   {
      return false;
   }
   channel->partial = msg_alloc(static_cast<long>(len));
   // The header is kept in the frame, so received messages have the same layout as those from
   // TCPMsgPack.
   memcpy(channel->partial->data, channel->header, TCP_MSG_HEADER);
   channel->partial_read = TCP_MSG_HEADER;
   return true;
}

} // namespace

extern "C" {

// Returns a bound socket that is not listening yet, or -1 with TmpErrno set. The address must be a
// numeric IPv4 or IPv6 one, as inet_pton resolves no host names.
int CreateServerSock(const char* address, int port)
{
   struct sockaddr_storage addr;
   memset(&addr, 0, sizeof addr);
   socklen_t addr_len;
   struct sockaddr_in* v4 = reinterpret_cast<struct sockaddr_in*>(&addr);
   struct sockaddr_in6* v6 = reinterpret_cast<struct sockaddr_in6*>(&addr);
   if (address && inet_pton(AF_INET, address, &v4->sin_addr) == 1)
   {
      v4->sin_family = AF_INET;
      v4->sin_port = htons(static_cast<uint16_t>(port));
      addr_len = sizeof *v4;
   }
   else if (address && inet_pton(AF_INET6, address, &v6->sin6_addr) == 1)
   {
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(static_cast<uint16_t>(port));
      addr_len = sizeof *v6;
   }
   else
   {
      TmpErrno = EINVAL;
      return -1;
   }
   if (port < 0 || port > 65535)
   {
      TmpErrno = EINVAL;
      return -1;
   }
   int sock = socket(addr.ss_family, SOCK_STREAM, 0);
   if (sock == -1)
   {
      TmpErrno = errno;
      return -1;
   }
   int on = 1;
   // Lets a restarted server bind its port while old connections linger in TIME_WAIT.
   setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
   if (bind(sock, reinterpret_cast<struct sockaddr*>(&addr), addr_len) == -1)
   {
      // Saved before close, which may overwrite errno.
      TmpErrno = errno;
      close(sock);
      return -1;
   }
   return sock;
}

int Listen(int sock)
{
   if (listen(sock, SOMAXCONN) == -1)
   {
      TmpErrno = errno;
      return -1;
   }
   return 0;
}

// The stored length counts the header too: 5 bytes of text give TCP_MSG_HEADER + 5.
TCPMsg_p TCPMsgPack(const char* bytes, long len)
{
   TCPMsg_p msg = msg_alloc(len + TCP_MSG_HEADER);
   uint32_t net_len = htonl(static_cast<uint32_t>(msg->len));
   memcpy(msg->data, &net_len, TCP_MSG_HEADER);
   memcpy(msg->data + TCP_MSG_HEADER, bytes, len);
   return msg;
}

void TCPMsgFree(TCPMsg_p msg)
{
   SizeFree(msg->data, msg->len);
   SizeFree(msg, sizeof(TCPMsgCell));
}

// The result is released with free. The added terminator is not counted in len, and the payload
// may itself contain zero bytes, so len is the reliable length.
char* TCPMsgUnpack(TCPMsg_p msg, long* len)
{
   *len = msg->len - TCP_MSG_HEADER;
   char* text = static_cast<char*>(SecureMalloc(*len + 1));
   memcpy(text, msg->data + TCP_MSG_HEADER, *len);
   text[*len] = '\0';
   return text;
}

TCPChannel_p TCPChannelAlloc(int sock)
{
   TCPChannel_p channel = static_cast<TCPChannel_p>(SizeMalloc(sizeof(TCPChannelCell)));
   // Zeroing gives empty queues, no partial frame and all counters at 0.
   memset(channel, 0, sizeof *channel);
   channel->sock = sock;
   channel->limit = TCP_DEFAULT_LIMIT;
   return channel;
}

void TCPChannelFree(TCPChannel_p channel)
{
   // Closing already frees the partial frame and the out queue, which leaves only the in queue.
   TCPChannelClose(channel);
   queue_free(&channel->in);
   SizeFree(channel, sizeof(TCPChannelCell));
}

// May be called repeatedly. Messages already received stay in the in queue and can still be taken.
void TCPChannelClose(TCPChannel_p channel)
{
   if (channel->sock != -1)
   {
      close(channel->sock);
      channel->sock = -1;
   }
   // Without the socket a partial frame cannot be completed nor an
   // outgoing one sent: freeing them now keeps closed channels small.
   if (channel->partial)
   {
      TCPMsgFree(channel->partial);
      channel->partial = nullptr;
   }
   channel->partial_read = 0;
   channel->header_read = 0;
   queue_free(&channel->out);
   channel->out_sent = 0;
   channel->out_queued = 0;
}

// Does a single recv and splits what arrived into frames; one call may complete several, or none.
// TCP_MSG_DONE therefore means at least one, and the caller should drain the queue while
// TCPChannelHasInMsg holds. After TCP_FAILED the rest of the buffer is lost, so the stream cannot
// be resumed.
int TCPChannelRead(TCPChannel_p channel)
{
   unsigned char buffer[TCP_READ_CHUNK];
   ssize_t got = recv(channel->sock, buffer, sizeof buffer, 0);
   if (got == 0)
   {
      return TCP_PEER_CLOSED;
   }
   if (got < 0)
   {
      if (transient(errno))
      {
         return TCP_NOTHING_YET;
      }
      TmpErrno = errno;
      return TCP_FAILED;
   }
   bool complete = false;
   for (ssize_t i = 0; i < got;)
   {
      if (!channel->partial)
      {
         if (!take_header_byte(channel, buffer[i++]))
         {
            return TCP_FAILED;
         }
      }
      else
      {
         TCPMsg_p msg = channel->partial;
         long part = msg->len - channel->partial_read;
         // Stop at the end of the frame or of the buffer, whichever comes first: with 50 bytes
         // missing and 20 left, 20 are copied and the frame stays partial.
         if (part > got - i)
         {
            part = got - i;
         }
         memcpy(msg->data + channel->partial_read, buffer + i, part);
         channel->partial_read += part;
         i += part;
      }
      // Tested after header bytes too, since a frame without payload is complete as soon as its
      // header is.
      if (channel->partial && channel->partial_read == channel->partial->len)
      {
         channel->queued += channel->partial->len;
         queue_append(&channel->in, channel->partial);
         channel->partial = nullptr;
         channel->header_read = 0;
         complete = true;
      }
      // Counts untaken messages plus the frame in progress, so a peer that sends faster than
      // messages are taken runs into the limit.
      long unread = channel->queued + (channel->partial ? channel->partial_read : channel->header_read);
      if (unread > channel->limit)
      {
         return TCP_FAILED;
      }
   }
   return complete ? TCP_MSG_DONE : TCP_NOTHING_YET;
}

// Makes one send attempt for the oldest message. TCP_NOTHING_YET covers an empty queue, a busy
// socket and a partly sent message alike.
int TCPChannelWrite(TCPChannel_p channel)
{
   if (!channel->out.first)
   {
      return TCP_NOTHING_YET;
   }
   TCPMsg_p msg = channel->out.first;
   // MSG_NOSIGNAL turns a closed connection into EPIPE instead of a SIGPIPE that would end the
   // process.
   ssize_t sent = send(channel->sock, msg->data + channel->out_sent, msg->len - channel->out_sent, MSG_NOSIGNAL);
   if (sent < 0)
   {
      if (transient(errno))
      {
         return TCP_NOTHING_YET;
      }
      TmpErrno = errno;
      return errno == EPIPE || errno == ECONNRESET ? TCP_PEER_CLOSED : TCP_FAILED;
   }
   // If 60 of 100 bytes went out, the next call resumes at offset 60 with the remaining 40.
   channel->out_sent += sent;
   channel->out_queued -= sent;
   if (channel->out_sent < msg->len)
   {
      return TCP_NOTHING_YET;
   }
   TCPMsgFree(queue_take(&channel->out));
   channel->out_sent = 0;
   return TCP_MSG_DONE;
}

// Only queues the text, without regard to the limit; callers check TCPChannelOutFull themselves.
void TCPChannelSendStr(TCPChannel_p channel, const char* text)
{
   TCPMsg_p msg = TCPMsgPack(text, static_cast<long>(strlen(text)));
   channel->out_queued += msg->len;
   queue_append(&channel->out, msg);
}

bool TCPChannelHasInMsg(TCPChannel_p channel)
{
   return channel->in.first != nullptr;
}

bool TCPChannelHasOutMsg(TCPChannel_p channel)
{
   return channel->out.first != nullptr;
}

bool TCPChannelOutFull(TCPChannel_p channel)
{
   return channel->out_queued > channel->limit;
}

// Requires TCPChannelHasInMsg. The caller frees the message, and its bytes no longer count against
// the read limit.
TCPMsg_p TCPChannelGetInMsg(TCPChannel_p channel)
{
   TCPMsg_p msg = queue_take(&channel->in);
   channel->queued -= msg->len;
   return msg;
}

IxoPCtrlSet_p IxoPCtrlSetAlloc(void)
{
   IxoPCtrlSet_p set = static_cast<IxoPCtrlSet_p>(SizeMalloc(sizeof(IxoPCtrlSetCell)));
   set->count = 0;
   return set;
}

void IxoPCtrlSetFree(IxoPCtrlSet_p set)
{
   SizeFree(set, sizeof(IxoPCtrlSetCell));
}

// Adds to rd_fds without clearing it and returns the highest descriptor added, or 0 if there was
// none; select needs that value plus one.
int IxoPCtrlSetFDSet(IxoPCtrlSet_p set, fd_set* rd_fds, fd_set*)
{
   int max = 0;
   for (int i = 0; i < set->count; i++)
   {
      // select cannot watch these; setting them would go past the set.
      if (set->fds[i] < 0 || set->fds[i] >= FD_SETSIZE)
      {
         continue;
      }
      FD_SET(set->fds[i], rd_fds);
      if (set->fds[i] > max)
      {
         max = set->fds[i];
      }
   }
   return max;
}

} // extern "C"
