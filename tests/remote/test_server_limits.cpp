// The server's limits under a crowd: a cap on the connections served at
// once (one more is told the server is busy), an accept loop that waits
// instead of spinning when no descriptor is left, a small limit on requests,
// and frame buffers that grow with the bytes that arrive, not with the
// length a peer claims.
#include <gtest/gtest.h>

#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "frame.h"
#include "message.h"
#include "netsocket.h"
#include "proxim.h"
#include "rpcserver.h"

using namespace vlm;

namespace {

std::unique_ptr<Connection> baglanti(quint16 port) {
  auto c = std::make_unique<Connection>();
  c->setHostName("127.0.0.1");
  c->setPort(port);
  c->setReadTimeout(3000);
  return c;
}

// A server with one operation that answers the length of its text.
struct Sunucu {
  RpcServer rpc;
  Sunucu() {
    rpc.registerOperation(QStringLiteral("StokAraGetir"), [](Call& c) {
      DataSet d;
      d.addField(QStringLiteral("N"), FieldType::Integer);
      d.setValue(d.appendRow(), 0, c.text(0).size());
      c.setPacket(d);
    });
    rpc.listen();
  }
  int ara(Connection& c, const QString& metin) {
    c.open();
    TServerMethods1Client p(&c);
    DataSet d;
    d.loadFromPacket(p.StokAraGetir(metin, nullptr));
    return d.rowCount() == 1 ? d.intValue(0, 0) : -1;
  }
};

double cpuSaniye() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

TEST(ServerLimits, BeyondTheCapAClientIsToldTheServerIsBusy) {
  Sunucu s;
  s.rpc.setMaxConnections(2);
  auto a = baglanti(s.rpc.port()), b = baglanti(s.rpc.port()), c = baglanti(s.rpc.port());
  EXPECT_EQ(s.ara(*a, QStringLiteral("abc")), 3);
  EXPECT_EQ(s.ara(*b, QStringLiteral("abcd")), 4);
  try {
    c->open();
    FAIL() << "a third connection was served";
  } catch (const Error& e) {
    EXPECT_TRUE(e.message().contains(QString::fromUtf8(kMesgulMetni))) << e.message().toStdString();
  }
  // One leaves: the next is served.
  a->close();
  for (int i = 0; i < 200 && s.rpc.connectionCount() > 1; ++i) QThread::msleep(5);
  auto d = baglanti(s.rpc.port());
  EXPECT_EQ(s.ara(*d, QStringLiteral("x")), 1);
}

TEST(ServerLimits, RequestsOverTheLimitEndTheConnectionOthersGoOn) {
  Sunucu s;
  auto a = baglanti(s.rpc.port());
  // The longest mail fits (UTF-8 of 1,000,000 letters is 2,000,000 bytes).
  EXPECT_EQ(s.ara(*a, QString(1000000, QChar(0x15F))), 1000000);
  EXPECT_THROW(s.ara(*a, QString(2200000, QChar(0x15F))), Error);
  auto b = baglanti(s.rpc.port());
  EXPECT_EQ(s.ara(*b, QStringLiteral("ok")), 2);
}

// A peer that claims a large frame and sends one byte reserves nothing
// large: the buffer follows what arrived.
TEST(ServerLimits, FrameBufferGrowsWithTheBytesThatArrive) {
  int fd[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
  NetSocket okuyan{std::intptr_t(fd[0])}, yazan{std::intptr_t(fd[1])};
  const QByteArray baslik = frameHeader(kDefaultMaxRequestSize);
  yazan.sendAll(baslik.constData(), baslik.size(), 1000);
  yazan.sendAll("x", 1, 1000);
  yazan.shutdown();
  QByteArray payload;
  EXPECT_THROW(recvFrame(okuyan, payload, kDefaultMaxRequestSize, 1000, 1000), Error);
  EXPECT_LE(payload.capacity(), 2 * 65536);

  // A whole large frame still arrives intact.
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0);
  NetSocket o2{std::intptr_t(fd[0])}, y2{std::intptr_t(fd[1])};
  QByteArray veri(3 * 1024 * 1024 + 17, '\0');
  for (qsizetype i = 0; i < veri.size(); ++i) veri[i] = char(i * 7);
  std::thread t([&] { sendFrame(y2, veri, 5000); });
  QByteArray gelen;
  ASSERT_TRUE(recvFrame(o2, gelen, kDefaultMaxFrameSize, 5000, 5000));
  t.join();
  EXPECT_EQ(gelen, veri);
}

// With no descriptor left, pending connections cannot be taken: the accept
// loop waits between tries instead of spinning, and serves again once
// descriptors are free.
TEST(ServerLimits, AcceptLoopWaitsWhenNoDescriptorIsLeft) {
  Sunucu s;
  rlimit eski{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &eski), 0);
  // The descriptors open now (gaps below the highest filled, as the shell
  // may hand down a high one), and a few more.
  int acik = 0;
  for (int f = 0; f < 4096; ++f)
    if (fcntl(f, F_GETFD) != -1) acik = f + 1;
  std::vector<int> dolgu;
  for (int f = 0; f < acik; ++f)
    if (fcntl(f, F_GETFD) == -1 && ::dup2(0, f) == f) dolgu.push_back(f);
  rlimit dar = eski;
  dar.rlim_cur = rlim_t(acik + 8);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &dar), 0);
  std::vector<int> istemciler;
  sockaddr_in adres{};
  adres.sin_family = AF_INET;
  adres.sin_port = htons(s.rpc.port());
  adres.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Connect until the process runs out of descriptors; the server has
  // taken some, the rest wait in the backlog it cannot take them from.
  for (int i = 0; i < 64; ++i) {
    const int f = ::socket(AF_INET, SOCK_STREAM, 0);
    if (f < 0) break;
    if (::connect(f, reinterpret_cast<sockaddr*>(&adres), sizeof adres) != 0) {
      ::close(f);
      break;
    }
    istemciler.push_back(f);
  }
  ASSERT_FALSE(istemciler.empty());
  // Let the loop meet the refusals, then measure its use of the processor.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double cpu0 = cpuSaniye();
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  const double cpu = cpuSaniye() - cpu0;
  const double sure =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(cpu / sure, 0.25) << "the accept loop spins";
  for (int f : istemciler) ::close(f);
  for (int f : dolgu) ::close(f);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &eski), 0);
  auto c = baglanti(s.rpc.port());
  c->setReadTimeout(5000);
  bool hizmet = false;
  for (int i = 0; i < 50 && !hizmet; ++i) {
    try {
      hizmet = s.ara(*c, QStringLiteral("abc")) == 3;
    } catch (const Error&) {
      c->close();
      QThread::msleep(50);
    }
  }
  EXPECT_TRUE(hizmet);
}

namespace {
long yerlesikKb(const char* alan) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& l : f.readAll().split('\n'))
    if (l.startsWith(alan)) return l.mid(qstrlen(alan)).trimmed().split(' ').value(0).toLong();
  return -1;
}
}  // namespace

// Twenty connections claim the largest request and send one byte of it:
// the server holds them all without its resident memory growing by more
// than 16 MB (buffers follow the bytes, not the claims), and goes on serving.
TEST(ServerLimits, ClaimsOfTheLargestRequestCostNoMemory) {
  Sunucu s;
  const long once = yerlesikKb("VmRSS:");
  ASSERT_GT(once, 0);
  std::vector<NetSocket> baglantilar;
  for (int i = 0; i < 20; ++i) {
    NetSocket b = NetSocket::connectTo("127.0.0.1", s.rpc.port(), 2000);
    sendFrame(b, encodeHello(), 2000);
    QByteArray w;
    ASSERT_TRUE(recvFrame(b, w, kDefaultMaxFrameSize, 2000, 2000));
    const QByteArray iddia = frameHeader(kDefaultMaxRequestSize) + "x";
    b.sendAll(iddia.constData(), iddia.size(), 2000);
    baglantilar.push_back(std::move(b));
  }
  for (int i = 0; i < 400 && s.rpc.connectionCount() < 20; ++i) QThread::msleep(5);
  ASSERT_EQ(s.rpc.connectionCount(), 20);
  auto c = baglanti(s.rpc.port());
  EXPECT_EQ(s.ara(*c, QStringLiteral("abc")), 3);  // served meanwhile, after the claims
#ifdef __SANITIZE_ADDRESS__
  const long sinir = 64 * 1024;  // the sanitizer's own bookkeeping per thread
#else
  const long sinir = 16 * 1024;
#endif
  EXPECT_LT(yerlesikKb("VmRSS:") - once, sinir);
}
