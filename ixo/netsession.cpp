#include "ixo/netsession.h"

#include <stdio.h>
#include <stdlib.h>

#include "ixo/rest/containers.h"
#include "ixo/rest/errors.h"
#include "ixo/rest/memory.h"

namespace {

bool active(IxoSession_p session)
{
   return session->state != IXO_SESSION_NEW && session->state != IXO_SESSION_CLOSED;
}

bool failed(int result)
{
   return result == TCP_PEER_CLOSED || result == TCP_FAILED;
}

void close_session(IxoSession_p session)
{
   TCPChannelClose(session->channel);
   session->state = IXO_SESSION_CLOSED;
}

// An open session whose socket select cannot watch (FD_SETSIZE or more)
// is closed: it could never be served, and putting it into a set or
// testing it there would go past the set.
bool close_if_unwatchable(IxoSession_p session)
{
   if (session->channel->sock < FD_SETSIZE)
   {
      return false;
   }
   Warning("Closed session: its descriptor is beyond the select limit");
   close_session(session);
   return true;
}

} // namespace

extern "C" {

IxoSession_p IxoSessionAlloc(int sock)
{
   IxoSession_p session = static_cast<IxoSession_p>(SizeMalloc(sizeof(IxoSessionCell)));
   session->state = IXO_SESSION_NEW;
   session->channel = TCPChannelAlloc(sock);
   session->pctrl = nullptr;
   return session;
}

void IxoSessionFree(IxoSession_p session)
{
   TCPChannelFree(session->channel);
   if (session->pctrl)
   {
      IxoPCtrlSetFree(session->pctrl);
   }
   SizeFree(session, sizeof(IxoSessionCell));
}

int IxoSessionInitFDSet(IxoSession_p session, fd_set* rd_fds, fd_set* wr_fds)
{
   if (!active(session) || close_if_unwatchable(session))
   {
      return 0;
   }
   int sock = session->channel->sock;
   FD_SET(sock, rd_fds);
   if (TCPChannelHasOutMsg(session->channel))
   {
      FD_SET(sock, wr_fds);
   }
   int max = sock;
   if (session->pctrl)
   {
      int pmax = IxoPCtrlSetFDSet(session->pctrl, rd_fds, wr_fds);
      if (pmax > max)
      {
         max = pmax;
      }
   }
   return max;
}

void IxoSessionDoIO(IxoSession_p session, fd_set* rd_fds, fd_set* wr_fds)
{
   if (!active(session) || close_if_unwatchable(session))
   {
      return;
   }
   if (FD_ISSET(session->channel->sock, rd_fds))
   {
      int result = TCPChannelRead(session->channel);
      if (failed(result))
      {
         close_session(session);
         return;
      }
      if (result == TCP_MSG_DONE)
      {
         TCPChannelSendStr(session->channel, "wait");
      }
   }
   // A peer that sends on and never reads would have its answers pile up
   // for ever: past the channel's limit it is dropped, as one whose unread
   // input passes it is. Answers queued by other callers count too.
   if (TCPChannelOutFull(session->channel))
   {
      close_session(session);
      return;
   }
   if (active(session) && FD_ISSET(session->channel->sock, wr_fds))
   {
      if (failed(TCPChannelWrite(session->channel)))
      {
         close_session(session);
      }
   }
}

void IxoSessionProcessCmds(IxoSession_p session)
{
   DStr_p line = DStrAlloc();
   while (TCPChannelHasInMsg(session->channel))
   {
      TCPMsg_p msg = TCPChannelGetInMsg(session->channel);
      long len;
      char* text = TCPMsgUnpack(msg, &len);
      DStrReset(line);
      DStrAppendEscaped(line, text, len);
      printf("Received: %s\n", DStrView(line));
      free(text);
      TCPMsgFree(msg);
   }
   DStrFree(line);
}

} // extern "C"
