/*
 * Opens the server's listening socket, checks connecting peers against a list of networks and
 * queues a session for each peer let in. A server starts with default settings; its address must
 * be set before IxoServerListen, which in turn must succeed before IxoServerAccept. List entries
 * and peers are both reduced to a family and raw address bytes, so admission is a comparison of
 * leading bits. IxoServerInitFDSet then gathers the descriptors of the queued sessions and the
 * listening socket for select.
 */
#include "ixo/netlisten.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"
#include "ixo/ringqueue.h"

namespace {

// "address[/prefix]" without blanks around it.
bool parse_allow_entry(std::string text, IxoAllowCell* entry)
{
   size_t first = text.find_first_not_of(' ');
   size_t last = text.find_last_not_of(' ');
   if (first == std::string::npos)
   {
      return false;
   }
   text = text.substr(first, last - first + 1);
   size_t slash = text.find('/');
   // Without a slash the length is npos and the whole text is the address; the prefix then stays
   // at the full 32 or 128 bits.
   std::string address = text.substr(0, slash);
   memset(entry, 0, sizeof *entry);
   int bits;
   if (inet_pton(AF_INET, address.c_str(), entry->addr) == 1)
   {
      entry->family = AF_INET;
      bits = 32;
   }
   else if (inet_pton(AF_INET6, address.c_str(), entry->addr) == 1)
   {
      entry->family = AF_INET6;
      bits = 128;
   }
   else
   {
      return false;
   }
   entry->prefix = bits;
   if (slash != std::string::npos)
   {
      std::string prefix = text.substr(slash + 1);
      // Only digits pass, so a sign or an inner blank is refused, and the limit of three digits
      // keeps the value well within atoi's range.
      if (prefix.empty() || prefix.size() > 3 || prefix.find_first_not_of("0123456789") != std::string::npos)
      {
         return false;
      }
      entry->prefix = atoi(prefix.c_str());
      if (entry->prefix > bits)
      {
         return false;
      }
   }
   // An IPv4 network written as IPv6 (::ffff:a.b.c.d) is kept as IPv4, as
   // peers are.
   if (entry->family == AF_INET6 && entry->prefix >= 96 &&
       IN6_IS_ADDR_V4MAPPED(reinterpret_cast<const struct in6_addr*>(entry->addr)))
   {
      memmove(entry->addr, entry->addr + 12, 4);
      memset(entry->addr + 4, 0, 12);
      entry->family = AF_INET;
      entry->prefix -= 96;
   }
   return true;
}

// Compares whole bytes first, then the leading bits of the next one. With 0 bits any two addresses
// are equal, so a /0 entry admits its whole family.
bool prefix_equal(const unsigned char* a, const unsigned char* b, int bits)
{
   int bytes = bits / 8;
   if (memcmp(a, b, bytes) != 0)
   {
      return false;
   }
   int rest = bits % 8;
   if (!rest)
   {
      // Leaving here matters for 128 bits, where the next byte would lie past the 16-byte arrays.
      return true;
   }
   // For 12 bits, one byte is compared whole and rest is 4: 0xff << 4, cut to a byte, gives the
   // mask 0xf0.
   unsigned char mask = static_cast<unsigned char>(0xff << (8 - rest));
   return (a[bytes] & mask) == (b[bytes] & mask);
}

// The peer's family and address bytes (IPv4-mapped IPv6 as IPv4) and
// its text.
struct Peer
{
   int family;
   unsigned char addr[16];
   char text[INET6_ADDRSTRLEN];
};

// A family other than IPv4 or IPv6 leaves peer.family at 0, which no list entry has, so such a
// peer is refused. The text is made from the reduced bytes, so warnings show a mapped address in
// dotted IPv4 form.
Peer peer_of(const struct sockaddr_storage& addr)
{
   Peer peer;
   memset(&peer, 0, sizeof peer);
   if (addr.ss_family == AF_INET)
   {
      peer.family = AF_INET;
      memcpy(peer.addr, &reinterpret_cast<const struct sockaddr_in*>(&addr)->sin_addr, 4);
   }
   else if (addr.ss_family == AF_INET6)
   {
      const struct in6_addr* a6 = &reinterpret_cast<const struct sockaddr_in6*>(&addr)->sin6_addr;
      if (IN6_IS_ADDR_V4MAPPED(a6))
      {
         peer.family = AF_INET;
         memcpy(peer.addr, a6->s6_addr + 12, 4);
      }
      else
      {
         peer.family = AF_INET6;
         memcpy(peer.addr, a6->s6_addr, 16);
      }
   }
   if (!peer.family || !inet_ntop(peer.family, peer.addr, peer.text, sizeof peer.text))
   {
      strcpy(peer.text, "unknown address");
   }
   return peer;
}

bool allowed(IxoServer_p server, const Peer& peer)
{
   for (int i = 0; i < server->allow_count; i++)
   {
      const IxoAllowCell& entry = server->allow[i];
      if (entry.family == peer.family && prefix_equal(entry.addr, peer.addr, entry.prefix))
      {
         return true;
      }
   }
   return false;
}

} // namespace

extern "C" {

IxoServer_p IxoServerAlloc(void)
{
   IxoServer_p server = static_cast<IxoServer_p>(SizeMalloc(sizeof(IxoServerCell)));
   server->sock = -1;
   server->sessions = PQueueAllocWithSize(128);
   server->address = SecureStrdup(IXO_SERVER_DEFAULT_ADDRESS);
   server->frame_limit = TCP_DEFAULT_LIMIT;
   // The count must be set before the call below, which leaves it untouched if a list does not
   // parse.
   server->allow_count = 0;
   IxoServerSetAllowList(server, IXO_SERVER_DEFAULT_ALLOW);
   return server;
}

void IxoServerSetAddress(IxoServer_p server, const char* address)
{
   // The old string goes before the new one is copied, so address must not be the server's own
   // string.
   free(server->address);
   server->address = SecureStrdup(address);
}

// Entries are collected in a local array and copied over only once the last one has parsed, which
// keeps the old list whole on failure.
bool IxoServerSetAllowList(IxoServer_p server, const char* list)
{
   IxoAllowCell entries[IXO_SERVER_MAX_ALLOW];
   int count = 0;
   std::string text = list;
   for (size_t start = 0;;)
   {
      size_t comma = text.find(',', start);
      // The count is tested first, so a 33rd entry fails the list instead of being written past
      // the array. At the last entry comma is npos, and substr cuts the oversized length to the
      // end of the text.
      if (count == IXO_SERVER_MAX_ALLOW || !parse_allow_entry(text.substr(start, comma - start), &entries[count]))
      {
         return false;
      }
      count++;
      if (comma == std::string::npos)
      {
         break;
      }
      start = comma + 1;
   }
   memcpy(server->allow, entries, count * sizeof(IxoAllowCell));
   server->allow_count = count;
   return true;
}

void IxoServerSetFrameLimit(IxoServer_p server, long limit)
{
   server->frame_limit = limit;
}

bool IxoServerListen(IxoServer_p server, int port)
{
   int sock = CreateServerSock(server->address, port);
   if (sock == -1)
   {
      server->sock = -1;
      return false;
   }
   // select cannot watch a descriptor of FD_SETSIZE or more.
   if (sock >= FD_SETSIZE)
   {
      close(sock);
      // No system call failed here, so the error code is set by hand.
      TmpErrno = EMFILE;
      server->sock = -1;
      return false;
   }
   if (Listen(sock) == -1)
   {
      close(sock);
      server->sock = -1;
      return false;
   }
   server->sock = sock;
   return true;
}

bool IxoServerAccept(IxoServer_p server)
{
   struct sockaddr_storage addr;
   socklen_t addr_len = sizeof addr;
   int sock = accept(server->sock, reinterpret_cast<struct sockaddr*>(&addr), &addr_len);
   if (sock == -1)
   {
      TmpErrno = errno;
      SysWarning("Failure to accept connection");
      return false;
   }
   Peer peer = peer_of(addr);
   if (sock >= FD_SETSIZE)
   {
      // A session whose socket select cannot watch would never be served
      // and would overflow the descriptor sets.
      close(sock);
      Warning((std::string("Refused connection from ") + peer.text + ": too many open descriptors").c_str());
      return false;
   }
   if (!allowed(server, peer))
   {
      close(sock);
      Warning((std::string("Refused connection from ") + peer.text).c_str());
      return false;
   }
   // The session starts as IXO_SESSION_NEW, and its descriptor enters no select set until the
   // caller changes that state.
   IxoSession_p session = IxoSessionAlloc(sock);
   session->channel->limit = server->frame_limit;
   PQueueStoreP(server->sessions, session);
   return true;
}

// Adds to the sets without clearing them, so the caller empties them first. The result is the
// highest descriptor, not the count select takes, which is one more; it is also 0 when nothing was
// added.
int IxoServerInitFDSet(IxoServer_p server, fd_set* rd_fds, fd_set* wr_fds)
{
   int max = 0;
   for (long i = PQueueTailIndex(server->sessions); i != -1; i = PQueueIncIndex(server->sessions, i))
   {
      int fd = IxoSessionInitFDSet(static_cast<IxoSession_p>(PQueueElement(server->sessions, i).p_val), rd_fds, wr_fds);
      if (fd > max)
      {
         max = fd;
      }
   }
   // Before listening the socket is -1, and FD_SET on that would write outside the set.
   if (server->sock >= 0 && server->sock < FD_SETSIZE)
   {
      FD_SET(server->sock, rd_fds);
      if (server->sock > max)
      {
         max = server->sock;
      }
   }
   return max;
}

void IxoServerFree(IxoServer_p server)
{
   // The queue holds plain pointers, so each session, closed ones included, is freed before the
   // queue itself.
   while (!PQueueEmpty(server->sessions))
   {
      IxoSessionFree(static_cast<IxoSession_p>(PQueueGetNextP(server->sessions)));
   }
   PQueueFree(server->sessions);
   if (server->sock != -1)
   {
      close(server->sock);
   }
   free(server->address);
   SizeFree(server, sizeof(IxoServerCell));
}

void IxoServerReset(IxoServer_p)
{
}

} // extern "C"
