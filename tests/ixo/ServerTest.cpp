#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ixo/netlisten.h"
#include "ixo/rest/errors.h"
#include "ixo/ringqueue.h"
#include "tests/ixo/IxoTestSupport.hpp"

using IxoTest::BalancedMemoryTest;

namespace {

// A frame as the peer sends it: the 4-byte length of the whole frame in
// network byte order, then the payload. declared overrides the length.
std::string frame(const std::string& payload, long declared = -1) {
  uint32_t len = htonl(static_cast<uint32_t>(declared >= 0 ? declared : payload.size() + 4));
  return std::string(reinterpret_cast<const char*>(&len), 4) + payload;
}

void sendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    ASSERT_GT(n, 0);
    done += static_cast<size_t>(n);
  }
}

// Reads give up after 5 seconds instead of blocking the test for ever.
void setReadTimeout(int fd) {
  struct timeval tv = {5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
}

// Exactly n bytes, or fewer when the peer closes (or the timeout hits).
std::string receive(int fd, size_t n) {
  std::string result;
  char buffer[256];
  while (result.size() < n) {
    ssize_t got = recv(fd, buffer, std::min(sizeof buffer, n - result.size()), 0);
    if (got <= 0) break;
    result.append(buffer, static_cast<size_t>(got));
  }
  return result;
}

std::string receiveFrame(int fd) {
  std::string header = receive(fd, 4);
  if (header.size() < 4) return "<closed>";
  uint32_t len;
  memcpy(&len, header.data(), 4);
  return receive(fd, ntohl(len) - 4);
}

struct sockaddr_in loopback(const char* address, int port) {
  struct sockaddr_in addr;
  memset(&addr, 0, sizeof addr);
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, address, &addr.sin_addr);
  return addr;
}

// A client connected to 127.0.0.1:port from the source address; a
// receive buffer of rcvbuf bytes when given.
int connectClient(int port, const char* source = "127.0.0.1", int rcvbuf = 0) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  EXPECT_GE(fd, 0);
  if (rcvbuf) {
    EXPECT_EQ(setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &rcvbuf, sizeof rcvbuf), 0) << strerror(errno);
  }
  struct sockaddr_in from = loopback(source, 0);
  EXPECT_EQ(bind(fd, reinterpret_cast<struct sockaddr*>(&from), sizeof from), 0) << strerror(errno);
  struct sockaddr_in to = loopback("127.0.0.1", port);
  EXPECT_EQ(connect(fd, reinterpret_cast<struct sockaddr*>(&to), sizeof to), 0) << strerror(errno);
  setReadTimeout(fd);
  return fd;
}

struct sockaddr_in localAddress(int fd) {
  struct sockaddr_in addr;
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<struct sockaddr*>(&addr), &len);
  return addr;
}

std::vector<IxoSession_p> sessions(IxoServer_p server) {
  std::vector<IxoSession_p> result;
  for (long i = PQueueTailIndex(server->sessions); i != -1; i = PQueueIncIndex(server->sessions, i)) {
    result.push_back(static_cast<IxoSession_p>(PQueueElement(server->sessions, i).p_val));
  }
  return result;
}

class ServerFixture : public BalancedMemoryTest {
protected:
  void SetUp() override {
    BalancedMemoryTest::SetUp();
    server = IxoServerAlloc();
  }
  void TearDown() override {
    for (int fd : clients) close(fd);
    IxoServerFree(server);
    BalancedMemoryTest::TearDown();
  }

  int listen() {
    EXPECT_TRUE(IxoServerListen(server, 0));
    struct sockaddr_in addr = localAddress(server->sock);
    EXPECT_EQ(addr.sin_family, AF_INET);
    char text[INET_ADDRSTRLEN];
    EXPECT_STREQ(inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text), "127.0.0.1");
    EXPECT_NE(ntohs(addr.sin_port), 0);
    return ntohs(addr.sin_port);
  }

  int client(int port, const char* source = "127.0.0.1", int rcvbuf = 0) {
    clients.push_back(connectClient(port, source, rcvbuf));
    return clients.back();
  }

  // One select over the server's sets as a main loop would drive it: the
  // listening socket accepts, every session does its input and output.
  // Returns how many descriptors were ready.
  int pass() {
    fd_set rd, wr;
    FD_ZERO(&rd);
    FD_ZERO(&wr);
    int max = IxoServerInitFDSet(server, &rd, &wr);
    struct timeval tv = {0, 200000};
    int ready = select(max + 1, &rd, &wr, nullptr, &tv);
    EXPECT_GE(ready, 0);
    if (ready <= 0) return 0;
    if (FD_ISSET(server->sock, &rd)) IxoServerAccept(server);
    for (IxoSession_p s : sessions(server)) IxoSessionDoIO(s, &rd, &wr);
    return ready;
  }

  // Passes until the condition holds, at most 50 of them.
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 50 && !done(); i++) pass();
    return done();
  }

  // A connected client whose session the caller moved to state 1.
  IxoSession_p openSession(int port, int* fd, int rcvbuf = 0) {
    *fd = client(port, "127.0.0.1", rcvbuf);
    size_t before = sessions(server).size();
    EXPECT_TRUE(until([&] { return sessions(server).size() == before + 1; }));
    IxoSession_p session = sessions(server).back();
    EXPECT_EQ(session->state, IXO_SESSION_NEW);
    session->state = 1;
    return session;
  }

  std::string processed(IxoSession_p session) {
    testing::internal::CaptureStdout();
    IxoSessionProcessCmds(session);
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
  }

  IxoServer_p server = nullptr;
  std::vector<int> clients;
};

} // namespace

class IxoServerTest : public ServerFixture {};

TEST_F(IxoServerTest, HelloIsPrintedAndAnsweredWithWait) {
  int port = listen();
  int fd = client(port);

  // Only the listening socket is in the sets before a session exists.
  fd_set rd, wr;
  FD_ZERO(&rd);
  FD_ZERO(&wr);
  EXPECT_EQ(IxoServerInitFDSet(server, &rd, &wr), server->sock);
  ASSERT_TRUE(until([&] { return !sessions(server).empty(); }));
  IxoSession_p session = sessions(server)[0];
  EXPECT_EQ(session->state, IXO_SESSION_NEW);
  EXPECT_EQ(session->pctrl, nullptr);

  // A new session adds nothing to the sets until the caller moves it on.
  FD_ZERO(&rd);
  FD_ZERO(&wr);
  EXPECT_EQ(IxoServerInitFDSet(server, &rd, &wr), server->sock);
  EXPECT_FALSE(FD_ISSET(session->channel->sock, &rd));
  session->state = 1;
  FD_ZERO(&rd);
  EXPECT_EQ(IxoSessionInitFDSet(session, &rd, &wr), session->channel->sock);
  EXPECT_TRUE(FD_ISSET(session->channel->sock, &rd));
  EXPECT_FALSE(FD_ISSET(session->channel->sock, &wr));

  sendAll(fd, frame("hello"));
  ASSERT_TRUE(until([&] { return TCPChannelHasInMsg(session->channel); }));
  EXPECT_TRUE(TCPChannelHasOutMsg(session->channel)); // "wait" is queued
  FD_ZERO(&rd);
  FD_ZERO(&wr);
  IxoSessionInitFDSet(session, &rd, &wr);
  EXPECT_TRUE(FD_ISSET(session->channel->sock, &wr));
  EXPECT_EQ(processed(session), "Received: hello\n");
  EXPECT_FALSE(TCPChannelHasInMsg(session->channel));
  ASSERT_TRUE(until([&] { return !TCPChannelHasOutMsg(session->channel); }));
  EXPECT_EQ(receiveFrame(fd), "wait");
  EXPECT_EQ(session->state, 1);

  // The peer going away closes the session, which stays in the queue.
  close(fd);
  clients.clear();
  ASSERT_TRUE(until([&] { return session->state == IXO_SESSION_CLOSED; }));
  EXPECT_EQ(session->channel->sock, -1);
  EXPECT_EQ(sessions(server).size(), 1u);
  FD_ZERO(&rd);
  FD_ZERO(&wr);
  EXPECT_EQ(IxoSessionInitFDSet(session, &rd, &wr), 0);
}

TEST_F(IxoServerTest, ControlBytesArePrintedEscaped) {
  int port = listen();
  int fd;
  IxoSession_p session = openSession(port, &fd);
  std::string payload("a\x01" "b\0c\x1b[31m\x7f\xff\\x", 14);
  sendAll(fd, frame(payload) + frame(""));
  ASSERT_TRUE(until([&] { return session->channel->in.first && session->channel->in.first->next; }));
  EXPECT_EQ(processed(session), "Received: a\\x01b\\x00c\\x1b[31m\\x7f\\xff\\x\nReceived: \n");
}

TEST_F(IxoServerTest, BadFramesCloseTheSessionAndPrintNothing) {
  int port = listen();
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a frame longer than the limit", frame(std::string(100, 'x'), 65537)},
      {"a length shorter than the header", frame("", 3)},
      {"a length of zero", frame("", 0)},
  };
  for (const Case& c : cases) {
    int fd;
    IxoSession_p session = openSession(port, &fd);
    sendAll(fd, c.bytes);
    ASSERT_TRUE(until([&] { return session->state == IXO_SESSION_CLOSED; })) << c.what;
    EXPECT_EQ(processed(session), "") << c.what;
    EXPECT_FALSE(TCPChannelHasOutMsg(session->channel)) << c.what;
    EXPECT_EQ(receiveFrame(fd), "<closed>") << c.what;
  }
}

TEST_F(IxoServerTest, FramesUpToTheLimitPassAndUnreadInputIsBounded) {
  IxoServerSetFrameLimit(server, 16);
  int port = listen();
  int fd;
  IxoSession_p session = openSession(port, &fd);
  sendAll(fd, frame(std::string(12, 'y')));
  ASSERT_TRUE(until([&] { return TCPChannelHasInMsg(session->channel); }));
  EXPECT_EQ(processed(session), "Received: yyyyyyyyyyyy\n");
  // Two frames of 8 bytes wait unread: 16 bytes, within the limit.
  sendAll(fd, frame("abcd") + frame("efgh"));
  ASSERT_TRUE(until([&] { return session->channel->queued == 16; }));
  EXPECT_EQ(session->state, 1);
  // A third would make 24.
  sendAll(fd, frame("ijkl"));
  ASSERT_TRUE(until([&] { return session->state == IXO_SESSION_CLOSED; }));

  IxoSession_p other = openSession(port, &fd);
  sendAll(fd, frame(std::string(13, 'z')));
  ASSERT_TRUE(until([&] { return other->state == IXO_SESSION_CLOSED; }));
  EXPECT_EQ(processed(other), "");
}

TEST_F(IxoServerTest, PeersOutsideTheAllowListAreRefused) {
  int port = listen();
  struct Case {
    const char* list;
    bool accepted;
  } cases[] = {
      {IXO_SERVER_DEFAULT_ALLOW, true}, {"127.0.0.1", false},       {"127.0.0.0/31", false},
      {"127.0.0.2/31", true},           {"::1", false},             {"10.0.0.0/8, 127.0.0.2", true},
      {"0.0.0.0/0", true},              {"::ffff:127.0.0.2", true},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(IxoServerSetAllowList(server, c.list)) << c.list;
    size_t before = sessions(server).size();
    int fd = client(port, "127.0.0.2");
    testing::internal::CaptureStderr();
    bool accepted = IxoServerAccept(server);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(accepted, c.accepted) << c.list;
    if (c.accepted) {
      EXPECT_EQ(warning, "");
      EXPECT_EQ(sessions(server).size(), before + 1);
    } else {
      EXPECT_NE(warning.find("Warning: Refused connection from 127.0.0.2\n"), std::string::npos) << warning;
      EXPECT_EQ(sessions(server).size(), before);
      EXPECT_EQ(receive(fd, 1), ""); // closed at once
    }
  }
}

TEST_F(IxoServerTest, AllowListsThatDoNotParseAreRejected) {
  ASSERT_EQ(server->allow_count, 2);
  for (const char* bad : {"", "localhost", "127.0.0.1/33", "127.0.0.1/", "::1/129", "127.0.0.1,", "1.2.3.4/x"}) {
    EXPECT_FALSE(IxoServerSetAllowList(server, bad)) << bad;
    EXPECT_EQ(server->allow_count, 2) << bad;
  }
  EXPECT_TRUE(IxoServerSetAllowList(server, "192.168.0.0/16,fe80::/10,127.0.0.1"));
  EXPECT_EQ(server->allow_count, 3);
}

TEST_F(IxoServerTest, ListeningNeedsAnAddressThatParses) {
  EXPECT_STREQ(server->address, "127.0.0.1");
  for (const char* bad : {"localhost", "999.1.1.1", ""}) {
    IxoServerSetAddress(server, bad);
    EXPECT_FALSE(IxoServerListen(server, 0)) << bad;
    EXPECT_EQ(server->sock, -1);
  }
  IxoServerSetAddress(server, "127.0.0.1");
  listen();
}

TEST_F(IxoServerTest, QueueDoublesAndKeepsTheOrderOfConnections) {
  int port = listen();
  std::vector<int> fds;
  for (int i = 0; i < 129; i++) {
    fds.push_back(client(port));
    ASSERT_TRUE(IxoServerAccept(server));
  }
  EXPECT_EQ(server->sessions->size, 256);
  std::vector<IxoSession_p> all = sessions(server);
  ASSERT_EQ(all.size(), 129u);
  for (size_t i = 0; i < all.size(); i++) {
    struct sockaddr_in peer;
    socklen_t len = sizeof peer;
    getpeername(all[i]->channel->sock, reinterpret_cast<struct sockaddr*>(&peer), &len);
    EXPECT_EQ(peer.sin_port, localAddress(fds[i]).sin_port) << i;
  }
}

namespace {

// What the size-class lists hand out and have not got back: bytes of the
// small classes and the number of large blocks.
struct Held {
  unsigned long smallBytes = 0;
  unsigned long largeBlocks = 0;
};

Held held() {
  Held h;
  for (size_t cls = 0; cls < IXO_MEM_CLASSES; cls++) {
    h.smallBytes += (IxoMemTaken[cls] - IxoMemReturned[cls]) * (cls + IXO_MEM_MIN_BLOCK);
  }
  h.largeBlocks = IxoMemTaken[IXO_MEM_LARGE_CLASS] - IxoMemReturned[IXO_MEM_LARGE_CLASS];
  return h;
}

} // namespace

// Peers that leave in the middle of a frame, some with a complete message
// and an unsent "wait" behind them: once their sessions are closed only
// the session and channel records stay, whatever the peers had sent.
TEST_F(IxoServerTest, ClosedSessionsKeepNoFramesOrAnswers) {
  int port = listen();
  const int peers = 24;
  Held before = held();
  std::vector<IxoSession_p> opened;
  for (int i = 0; i < peers; i++) {
    int fd;
    opened.push_back(openSession(port, &fd));
    if (i % 2) {
      sendAll(fd, frame("hi") + frame(std::string(96, 'p'), 6000));
    } else {
      sendAll(fd, frame(std::string(64996, 'q'), 65536));
    }
  }
  // The peers leave at once: the server reads all they sent, queueing a
  // "wait" after each "hi", before it sees them go.
  for (int fd : clients) close(fd);
  clients.clear();
  auto allClosed = [&] {
    return std::all_of(opened.begin(), opened.end(), [](IxoSession_p s) { return s->state == IXO_SESSION_CLOSED; });
  };
  for (int i = 0; i < 200 && !allClosed(); i++) pass();
  ASSERT_TRUE(allClosed());
  // What arrived complete is still printed.
  std::string printed;
  for (IxoSession_p s : opened) {
    EXPECT_EQ(s->channel->partial, nullptr);
    EXPECT_FALSE(TCPChannelHasOutMsg(s->channel));
    printed += processed(s);
  }
  EXPECT_EQ(printed.size(), peers / 2 * std::string("Received: hi\n").size());
  Held after = held();
  EXPECT_EQ(after.largeBlocks, before.largeBlocks);
  EXPECT_EQ(after.smallBytes - before.smallBytes, peers * (sizeof(IxoSessionCell) + sizeof(TCPChannelCell)));
}

namespace {

// Bytes of answers queued on the channel and not yet sent.
long queuedOutput(TCPChannel_p channel) {
  long bytes = 0;
  for (TCPMsg_p msg = channel->out.first; msg; msg = msg->next) bytes += msg->len;
  return bytes - channel->out_sent;
}

void setBuffer(int fd, int option, int bytes) {
  ASSERT_EQ(setsockopt(fd, SOL_SOCKET, option, &bytes, sizeof bytes), 0) << strerror(errno);
}

} // namespace

// Peers that send frame after frame and never read their "wait" answers:
// once a session's unsent answers pass the channel's limit it is closed,
// and a peer that reads its answers is served all along. Small socket
// buffers make the answers pile up in the channel after a few thousand
// frames instead of filling the kernel's buffers first.
TEST_F(IxoServerTest, PeersThatNeverReadAreClosedOnceTheirAnswersPassTheLimit) {
  int port = listen();
  const int silentPeers = 2;
  std::vector<IxoSession_p> silent;
  std::vector<int> silentFds;
  for (int i = 0; i < silentPeers; i++) {
    int fd;
    silent.push_back(openSession(port, &fd, 4096));
    setBuffer(silent.back()->channel->sock, SO_SNDBUF, 4096);
    ASSERT_EQ(fcntl(fd, F_SETFL, O_NONBLOCK), 0);
    int on = 1; // each frame leaves at once, not held back for an ack
    ASSERT_EQ(setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on), 0);
    silentFds.push_back(fd);
  }
  int readerFd;
  IxoSession_p reader = openSession(port, &readerFd);
  const long limit = silent[0]->channel->limit;
  ASSERT_EQ(limit, TCP_DEFAULT_LIMIT);

  const std::string empty = frame("");
  long mostQueued = 0;
  int served = 0, rounds = 0;
  auto anyOpen = [&] {
    return std::any_of(silent.begin(), silent.end(), [](IxoSession_p s) { return s->state != IXO_SESSION_CLOSED; });
  };
  struct timeval start, now;
  gettimeofday(&start, nullptr);
  // The messages are taken as a main loop would, so that only the
  // answers can pile up; the loop ends early on the old behaviour once
  // they are well past the limit.
  testing::internal::CaptureStdout();
  for (; rounds < 100000 && anyOpen() && mostQueued <= 2 * limit; rounds++) {
    gettimeofday(&now, nullptr);
    if (now.tv_sec - start.tv_sec > 60) break;
    for (size_t i = 0; i < silent.size(); i++) {
      if (silent[i]->state != IXO_SESSION_CLOSED) send(silentFds[i], empty.data(), empty.size(), MSG_NOSIGNAL);
    }
    bool ask = rounds % 500 == 0;
    if (ask) sendAll(readerFd, frame("ping"));
    pass();
    for (IxoSession_p s : silent) {
      IxoSessionProcessCmds(s);
      mostQueued = std::max(mostQueued, queuedOutput(s->channel));
    }
    if (ask) {
      for (int i = 0; i < 20 && TCPChannelHasOutMsg(reader->channel); i++) pass();
      IxoSessionProcessCmds(reader);
      if (receiveFrame(readerFd) == "wait") served++;
    }
  }
  testing::internal::GetCapturedStdout();

  EXPECT_FALSE(anyOpen()) << "after " << rounds << " rounds";
  EXPECT_LE(mostQueued, limit + 8) << "after " << rounds << " rounds";
  for (IxoSession_p s : silent) {
    EXPECT_EQ(s->channel->sock, -1);
    EXPECT_EQ(queuedOutput(s->channel), 0);
  }
  // The reader was answered every time it asked, and still is.
  EXPECT_EQ(served, (rounds + 499) / 500);
  sendAll(readerFd, frame("still there"));
  ASSERT_TRUE(until([&] { return TCPChannelHasInMsg(reader->channel) && !TCPChannelHasOutMsg(reader->channel); }));
  EXPECT_EQ(processed(reader), "Received: still there\n");
  EXPECT_EQ(receiveFrame(readerFd), "wait");
  EXPECT_EQ(reader->state, 1);
}

namespace {

// Every free descriptor below FD_SETSIZE taken (dup2 of /dev/null), with
// the soft descriptor limit raised so that new ones land above it; all
// undone when it goes. ok is false when the hard limit is too low.
class DescriptorFlood {
public:
  explicit DescriptorFlood(rlim_t needed) {
    if (getrlimit(RLIMIT_NOFILE, &_old) != 0 || _old.rlim_max < needed) return;
    struct rlimit raised = _old;
    if (raised.rlim_cur < needed) raised.rlim_cur = needed;
    if (setrlimit(RLIMIT_NOFILE, &raised) != 0) return;
    _raised = true;
    _null = open("/dev/null", O_RDONLY);
    if (_null < 0) return;
    for (int fd = 0; fd < FD_SETSIZE; fd++) {
      if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
        if (dup2(_null, fd) != fd) return;
        _taken.push_back(fd);
      }
    }
    ok = true;
  }
  ~DescriptorFlood() {
    for (int fd : _taken) close(fd);
    if (_null >= 0) close(_null);
    if (_raised) setrlimit(RLIMIT_NOFILE, &_old);
  }
  DescriptorFlood(const DescriptorFlood&) = delete;
  DescriptorFlood& operator=(const DescriptorFlood&) = delete;

  bool ok = false;

private:
  struct rlimit _old;
  bool _raised = false;
  int _null = -1;
  std::vector<int> _taken;
};

// A descriptor set with room behind it that must stay zero: a descriptor
// of FD_SETSIZE or more put into the set would land there.
struct GuardedSet {
  fd_set set;
  unsigned char guard[512];
  GuardedSet() {
    FD_ZERO(&set);
    memset(guard, 0, sizeof guard);
  }
  bool guardClean() const {
    return std::all_of(guard, guard + sizeof guard, [](unsigned char c) { return c == 0; });
  }
};

bool isOpen(int fd) {
  return fcntl(fd, F_GETFD) != -1;
}

} // namespace

// With every descriptor below FD_SETSIZE in use, a new connection cannot be
// watched by select: it is refused and closed, a listening socket is not
// made, and sessions or process descriptors over such descriptors stay out
// of the sets, while a peer connected before is served as usual.
TEST_F(IxoServerTest, DescriptorsBeyondTheSelectLimitAreRefused) {
  int port = listen();
  int lowFd;
  IxoSession_p low = openSession(port, &lowFd);
  size_t before = sessions(server).size();
  {
    DescriptorFlood flood(FD_SETSIZE + 64);
    if (!flood.ok) GTEST_SKIP() << "the descriptor limit cannot be raised above " << FD_SETSIZE;

    int high = client(port);
    ASSERT_GE(high, FD_SETSIZE);
    testing::internal::CaptureStderr();
    bool accepted = IxoServerAccept(server);
    std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(accepted);
    EXPECT_NE(warning.find("Warning: Refused connection from 127.0.0.1"), std::string::npos) << warning;
    EXPECT_EQ(receive(high, 1), ""); // closed at once
    // A caller moves new sessions on; none may be beyond the limit.
    for (IxoSession_p s : sessions(server)) {
      if (s->state == IXO_SESSION_NEW) s->state = 1;
    }
    EXPECT_EQ(sessions(server).size(), before);

    IxoServer_p other = IxoServerAlloc();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(IxoServerListen(other, 0));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(other->sock, -1);
    IxoServerFree(other);

    // The peer below the limit is still served.
    sendAll(lowFd, frame("hello"));
    ASSERT_TRUE(until([&] { return TCPChannelHasInMsg(low->channel); }));
    EXPECT_EQ(processed(low), "Received: hello\n");
    ASSERT_TRUE(until([&] { return !TCPChannelHasOutMsg(low->channel); }));
    EXPECT_EQ(receiveFrame(lowFd), "wait");

    // A session a caller made over such a descriptor is closed instead of
    // being put into the sets; process descriptors beyond the limit are
    // left out.
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ASSERT_GE(pair[0], FD_SETSIZE);
    IxoSession_p beyond = IxoSessionAlloc(pair[0]);
    beyond->state = 1;
    beyond->pctrl = IxoPCtrlSetAlloc();
    beyond->pctrl->fds[beyond->pctrl->count++] = lowFd;
    beyond->pctrl->fds[beyond->pctrl->count++] = pair[1];
    GuardedSet rd, wr;
    testing::internal::CaptureStderr();
    EXPECT_EQ(IxoSessionInitFDSet(beyond, &rd.set, &wr.set), 0);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rd.guardClean());
    EXPECT_EQ(beyond->state, IXO_SESSION_CLOSED);
    EXPECT_FALSE(isOpen(pair[0]));
    EXPECT_EQ(IxoPCtrlSetFDSet(beyond->pctrl, &rd.set, &wr.set), lowFd);
    EXPECT_TRUE(FD_ISSET(lowFd, &rd.set));
    EXPECT_TRUE(rd.guardClean());
    IxoSessionFree(beyond);

    // Input and output over a session not put into the sets reads
    // nothing beyond them and closes it.
    ASSERT_EQ(dup2(pair[1], FD_SETSIZE + 8), FD_SETSIZE + 8);
    IxoSession_p unwatched = IxoSessionAlloc(FD_SETSIZE + 8);
    unwatched->state = 1;
    GuardedSet all, none;
    memset(&all.set, 0xff, sizeof all.set);
    testing::internal::CaptureStderr();
    IxoSessionDoIO(unwatched, &all.set, &none.set);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(unwatched->state, IXO_SESSION_CLOSED);
    IxoSessionFree(unwatched);
    close(pair[1]);
  }
  EXPECT_EQ(low->state, 1);
}

TEST_F(IxoServerTest, FailedAcceptWarnsAndLeavesTheQueue) {
  server->sock = socket(AF_INET, SOCK_STREAM, 0); // not listening
  testing::internal::CaptureStderr();
  EXPECT_FALSE(IxoServerAccept(server));
  std::string warning = testing::internal::GetCapturedStderr();
  EXPECT_NE(warning.find("Warning: Failure to accept connection ("), std::string::npos) << warning;
  EXPECT_NE(TmpErrno, 0);
  EXPECT_TRUE(PQueueEmpty(server->sessions));
}

namespace {

// Channel read and write results over a connected pair of local sockets.
class ChannelFixture : public BalancedMemoryTest {
protected:
  void SetUp() override {
    BalancedMemoryTest::SetUp();
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    channel = TCPChannelAlloc(fds[0]);
    peer = fds[1];
    setReadTimeout(peer);
  }
  void TearDown() override {
    TCPChannelFree(channel);
    if (peer != -1) close(peer);
    BalancedMemoryTest::TearDown();
  }

  std::string take() {
    TCPMsg_p msg = TCPChannelGetInMsg(channel);
    long len;
    char* text = TCPMsgUnpack(msg, &len);
    std::string result(text, static_cast<size_t>(len));
    free(text);
    TCPMsgFree(msg);
    return result;
  }

  TCPChannel_p channel = nullptr;
  int peer = -1;
};

} // namespace

class IxoTCPChannelTest : public ChannelFixture {};

TEST_F(IxoTCPChannelTest, ReadResults) {
  std::string hello = frame("hello");
  sendAll(peer, hello.substr(0, 2));
  EXPECT_EQ(TCPChannelRead(channel), TCP_NOTHING_YET);
  sendAll(peer, hello.substr(2, 4));
  EXPECT_EQ(TCPChannelRead(channel), TCP_NOTHING_YET);
  EXPECT_FALSE(TCPChannelHasInMsg(channel));
  sendAll(peer, hello.substr(6) + frame("") + frame("x"));
  EXPECT_EQ(TCPChannelRead(channel), TCP_MSG_DONE);
  EXPECT_EQ(channel->queued, 9 + 4 + 5);
  EXPECT_EQ(take(), "hello");
  EXPECT_EQ(take(), "");
  EXPECT_EQ(take(), "x");
  EXPECT_EQ(channel->queued, 0);
  EXPECT_FALSE(TCPChannelHasInMsg(channel));
  close(peer);
  peer = -1;
  EXPECT_EQ(TCPChannelRead(channel), TCP_PEER_CLOSED);
}

TEST_F(IxoTCPChannelTest, AFrameOfTheLimitArrivesInPieces) {
  std::string big = frame(std::string(TCP_DEFAULT_LIMIT - 4, 'b'));
  // The writer runs beside the reader: the socket buffer may be smaller
  // than the frame.
  pid_t writer = fork();
  if (writer == 0) {
    sendAll(peer, big);
    _exit(0);
  }
  int reads = 0, result;
  while ((result = TCPChannelRead(channel)) == TCP_NOTHING_YET) reads++;
  EXPECT_EQ(result, TCP_MSG_DONE);
  EXPECT_GE(reads, (TCP_DEFAULT_LIMIT - 1) / TCP_READ_CHUNK);
  EXPECT_EQ(take(), std::string(TCP_DEFAULT_LIMIT - 4, 'b'));
  int status;
  waitpid(writer, &status, 0);
}

TEST_F(IxoTCPChannelTest, OversizedMalformedAndUnreadInputFail) {
  struct Case {
    long limit;
    std::string bytes;
  } cases[] = {
      {TCP_DEFAULT_LIMIT, frame("", TCP_DEFAULT_LIMIT + 1)},
      {TCP_DEFAULT_LIMIT, frame("", 2)},
      {8, frame("abcd") + frame("e")},
      {8, frame("abcde")},
  };
  for (const Case& c : cases) {
    TCPChannelFree(channel);
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    close(peer);
    channel = TCPChannelAlloc(fds[0]);
    channel->limit = c.limit;
    peer = fds[1];
    sendAll(peer, c.bytes);
    EXPECT_EQ(TCPChannelRead(channel), TCP_FAILED) << c.bytes.size();
  }
}

TEST_F(IxoTCPChannelTest, WriteSendsQueuedFramesInOrder) {
  EXPECT_EQ(TCPChannelWrite(channel), TCP_NOTHING_YET); // nothing queued
  // Unsent output is full once it passes the limit: two frames of 8 bytes
  // pass 15 until one of them is sent.
  channel->limit = 15;
  TCPChannelSendStr(channel, "wait");
  EXPECT_FALSE(TCPChannelOutFull(channel));
  TCPChannelSendStr(channel, "more");
  EXPECT_TRUE(TCPChannelOutFull(channel));
  EXPECT_TRUE(TCPChannelHasOutMsg(channel));
  EXPECT_EQ(TCPChannelWrite(channel), TCP_MSG_DONE);
  EXPECT_FALSE(TCPChannelOutFull(channel));
  EXPECT_EQ(channel->out_queued, 8);
  EXPECT_EQ(TCPChannelWrite(channel), TCP_MSG_DONE);
  EXPECT_FALSE(TCPChannelHasOutMsg(channel));
  EXPECT_EQ(channel->out_queued, 0);
  EXPECT_EQ(receiveFrame(peer), "wait");
  EXPECT_EQ(receiveFrame(peer), "more");
  close(peer);
  peer = -1;
  TCPChannelSendStr(channel, "gone");
  EXPECT_EQ(TCPChannelWrite(channel), TCP_PEER_CLOSED);
}

TEST_F(IxoTCPChannelTest, CloseKeepsOnlyCompleteIncomingMessages) {
  sendAll(peer, frame("done") + frame(std::string(20, 'h'), 9000));
  EXPECT_EQ(TCPChannelRead(channel), TCP_MSG_DONE);
  TCPChannelSendStr(channel, "wait");
  TCPChannelSendStr(channel, "more");
  long outstanding = IxoMemOutstanding();
  TCPChannelClose(channel);
  EXPECT_EQ(channel->sock, -1);
  EXPECT_EQ(channel->partial, nullptr);
  EXPECT_FALSE(TCPChannelHasOutMsg(channel));
  EXPECT_EQ(channel->out_queued, 0);
  EXPECT_EQ(IxoMemOutstanding(), outstanding - 6); // three frames of two blocks each
  EXPECT_EQ(take(), "done");
  TCPChannelClose(channel); // a second close changes nothing
  EXPECT_FALSE(TCPChannelHasInMsg(channel));
}

// Answers queued by anyone, not only the session's own "wait", count: a
// pass over a session whose unsent output is past the limit closes it,
// even when its socket is reported neither readable nor writable.
TEST_F(IxoTCPChannelTest, SessionWithOutputPastTheLimitIsClosedOnItsNextPass) {
  IxoSession_p session = IxoSessionAlloc(dup(peer));
  session->state = 1;
  session->channel->limit = 16;
  fd_set none;
  FD_ZERO(&none);
  TCPChannelSendStr(session->channel, "ok");
  TCPChannelSendStr(session->channel, "ok");
  IxoSessionDoIO(session, &none, &none);
  EXPECT_EQ(session->state, 1); // 12 bytes
  TCPChannelSendStr(session->channel, "ok");
  IxoSessionDoIO(session, &none, &none);
  EXPECT_EQ(session->state, IXO_SESSION_CLOSED);
  EXPECT_EQ(session->channel->sock, -1);
  EXPECT_FALSE(TCPChannelHasOutMsg(session->channel));
  IxoSessionFree(session);
}

TEST_F(IxoTCPChannelTest, SessionWithProcessesPutsTheirDescriptorsInTheSets) {
  IxoSession_p session = IxoSessionAlloc(dup(peer));
  session->state = 2;
  session->pctrl = IxoPCtrlSetAlloc();
  session->pctrl->fds[session->pctrl->count++] = 1000;
  fd_set rd, wr;
  FD_ZERO(&rd);
  FD_ZERO(&wr);
  EXPECT_EQ(IxoSessionInitFDSet(session, &rd, &wr), 1000);
  EXPECT_TRUE(FD_ISSET(1000, &rd));
  EXPECT_TRUE(FD_ISSET(session->channel->sock, &rd));
  IxoSessionFree(session);
}
