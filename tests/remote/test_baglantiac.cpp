// BaglantiAc: eleven attempts 500 ms apart, each failure's text in a plain
// box, the final message only with report 1; a server that comes up during
// the attempts; the boxes handed to the user-interface thread from a pool
// thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <thread>
#include <vector>

#include "baglantiac.h"
#include "connection.h"
#include "error.h"
#include "mesaj.h"
#include "netsocket.h"
#include "rpcserver.h"
#include "seams.h"

using namespace vlm;

namespace {

// A port where nothing listens (taken once, then let go).
quint16 freePort() {
  NetListener l;
  l.listen("127.0.0.1", 0);
  // Port 0 lets the system choose a free port. The listener closes when l goes out of scope, so
  // nothing listens there afterwards.
  return l.port();
}

// Records the thread each box was shown on.
class ThreadRecordingMessages : public ScriptedMessages {
 public:
  int show(const MesajIstegi& istek) override {
    // The thread is recorded before delegating, so the scripted answer is still returned to
    // BaglantiAc.
    threads.append(QThread::currentThread());
    return ScriptedMessages::show(istek);
  }
  QList<QThread*> threads;
};

class BaglantiAcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This records each delay BaglantiAc asks for between attempts and passes the running count to
    // onWait, so a test can act after the nth failure.
    setWaitHook([this](int ms) {
      waits.append(ms);
      if (onWait) onWait(waits.size());
    });
    conn.setHostName("127.0.0.1");
    conn.setPort(freePort());
    // The read timeout bounds how long the handshake waits for an answer.
    conn.setReadTimeout(2000);
  }
  // The hook is cleared so later tests do not write into this destroyed fixture.
  void TearDown() override { setWaitHook({}); }

  ThreadRecordingMessages boxes;
  QList<int> waits;
  std::function<void(int)> onWait;
  Connection conn;
};

}  // namespace

TEST_F(BaglantiAcTest, NothingListensWithReport1) {
  EXPECT_FALSE(BaglantiAc(&conn, 1));
  EXPECT_FALSE(conn.isOpen());
  const auto shown = boxes.shown();
  // That is eleven failed attempts plus one final box, and one 500 ms wait follows each failure.
  ASSERT_EQ(shown.size(), 12);
  const QString reddedildi =
      QString::fromUtf8("Sunucuya bağlanılamadı (127.0.0.1:%1): bağlantı reddedildi").arg(conn.port());
  for (int i = 0; i < 11; ++i) {
    EXPECT_TRUE(shown[i].duz) << i;  // a plain box with the connection's own text
    EXPECT_EQ(shown[i].metin, reddedildi) << shown[i].metin.toStdString();
  }
  EXPECT_FALSE(shown[11].duz);
  EXPECT_EQ(shown[11].metin, QString::fromUtf8("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
  EXPECT_EQ(shown[11].tur, int(mtHata));
  EXPECT_EQ(shown[11].dugmeler, MesajDugmeleri(mbOK));
  EXPECT_EQ(shown[11].varsayilan, mbOK);
  EXPECT_EQ(waits, QList<int>(11, 500));
}

TEST_F(BaglantiAcTest, NothingListensWithReport0) {
  // With report 0, the same eleven plain boxes and waits appear without the final message.
  EXPECT_FALSE(BaglantiAc(&conn, 0));
  EXPECT_EQ(boxes.shown().size(), 11);
  for (const auto& m : boxes.shown()) EXPECT_TRUE(m.duz);
  EXPECT_EQ(waits.size(), 11);
}

TEST_F(BaglantiAcTest, ServerComesUpDuringTheAttempts) {
  RpcServer server;
  server.registerOperation("KayanYaziGetir", [](Call& c) { c.setResult(QString("x")); });
  onWait = [&](int n) {
    // The server starts listening on the connection's port at the third wait, so the fourth
    // attempt succeeds.
    if (n == 3) server.listen("127.0.0.1", quint16(conn.port()));
  };
  EXPECT_TRUE(BaglantiAc(&conn, 1));
  EXPECT_TRUE(conn.isOpen());
  EXPECT_EQ(boxes.shown().size(), 3);  // three failures, no final message
  EXPECT_EQ(waits.size(), 3);

  // An open connection is closed and opened again.
  boxes.clear();
  // Each call opens a new connection, so two more calls bring the server's accepted count to
  // three.
  EXPECT_TRUE(BaglantiAc(&conn, 1));
  EXPECT_TRUE(boxes.shown().isEmpty());
  EXPECT_TRUE(BaglantiAc(&conn, 1));
  EXPECT_EQ(server.connectionsAccepted(), 3);
}

TEST_F(BaglantiAcTest, BoxesFromAPoolThreadShowOnTheUiThread) {
  // BaglantiAc runs on a pool thread while this thread handles events, which lets the boxes be
  // shown on it.
  auto future = QtConcurrent::run([this] { return BaglantiAc(&conn, 1); });
  while (!future.isFinished()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  EXPECT_FALSE(future.result());
  ASSERT_EQ(boxes.threads.size(), 12);
  for (QThread* t : boxes.threads) EXPECT_EQ(t, QCoreApplication::instance()->thread());
}

TEST(BaglantiHatasi, WhatHappenedInTurkish) {
  const struct {
    int kod;
    AgHatasi tur;
    const char* metin;
  } durumlar[] = {
      {ECONNREFUSED, AgHatasi::Reddedildi, "bağlantı reddedildi"},
      {ETIMEDOUT, AgHatasi::ZamanAsimi, "bağlantı zaman aşımına uğradı"},
      {ENETUNREACH, AgHatasi::AgaUlasilamiyor, "ağa ulaşılamıyor"},
      {ENETDOWN, AgHatasi::AgaUlasilamiyor, "ağa ulaşılamıyor"},
      {EHOSTUNREACH, AgHatasi::SunucuyaUlasilamiyor, "sunucuya ulaşılamıyor"},
      {ECONNRESET, AgHatasi::Kesildi, "bağlantı karşı taraftan kesildi"},
      {ECONNABORTED, AgHatasi::Kesildi, "bağlantı karşı taraftan kesildi"},
      {EPIPE, AgHatasi::Kesildi, "bağlantı karşı taraftan kesildi"},
      // Anything else says so and keeps the system's own words.
      {EACCES, AgHatasi::Diger, "bağlantı hatası (Permission denied)"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.kod);
    EXPECT_EQ(AgHatasiTuru(d.kod), d.tur);
    // Only the Diger kind adds the system's strerror text in parentheses. The other kinds use
    // fixed Turkish text.
    EXPECT_EQ(AgHatasiMetni(AgHatasiTuru(d.kod), QString::fromLocal8Bit(std::strerror(d.kod))),
              QString::fromUtf8(d.metin));
  }
  // These name-resolution failures all mean the server was not found. EAI_MEMORY falls under
  // Diger.
  for (const int gai : {EAI_NONAME, EAI_AGAIN, EAI_FAIL})
    EXPECT_EQ(CozumHatasiTuru(gai), AgHatasi::SunucuBulunamadi) << gai;
  EXPECT_EQ(CozumHatasiTuru(EAI_MEMORY), AgHatasi::Diger);
  EXPECT_EQ(AgHatasiMetni(AgHatasi::SunucuBulunamadi), QString::fromUtf8("sunucu adı bulunamadı"));
  EXPECT_EQ(AgHatasiMetni(AgHatasi::Kapatildi), QString::fromUtf8("sunucu bağlantıyı kapattı"));
  EXPECT_EQ(AgHatasiMetni(AgHatasi::Diger), QString::fromUtf8("bağlantı hatası"));
  // The connection text joins the host and port with the kind's own words.
  EXPECT_EQ(BaglanamadiMetni("b2b.example", 9090, AgHatasi::ZamanAsimi),
            QString::fromUtf8("Sunucuya bağlanılamadı (b2b.example:9090): bağlantı zaman aşımına uğradı"));
}

// A server that takes the connection but fails the handshake: the attempt's
// text says what happened, in the same words.
TEST_F(BaglantiAcTest, HandshakeThatFailsIsAFailedAttempt) {
  NetListener l;
  l.listen("127.0.0.1", 0);
  conn.setPort(l.port());
  const QString nerede = QStringLiteral("Sunucuya bağlanılamadı (127.0.0.1:%1): ").arg(l.port());

  // Taken, the greeting read, then closed without an answer.
  std::thread kapatan([&l] {
    // There is one accept per attempt: eleven, matching BaglantiAc's attempt count.
    for (int i = 0; i < 11; ++i) {
      NetSocket s = l.accept(5000);
      QByteArray selam;
      try {
        // Reading the client's greeting first makes the close come after the handshake has
        // started.
        recvFrame(s, selam, 65536, 5000, 5000);
      } catch (const Error&) {
      }
      s.close();
    }
  });
  EXPECT_FALSE(BaglantiAc(&conn, 0));
  kapatan.join();
  ASSERT_EQ(boxes.shown().size(), 11);
  for (const auto& m : boxes.shown())
    EXPECT_EQ(m.metin, nerede + QString::fromUtf8("sunucu bağlantıyı kapattı"));

  // Taken and never answered.
  boxes.clear();
  // A 50 ms read timeout makes eleven unanswered handshakes fail quickly with the timeout text.
  conn.setReadTimeout(50);
  // The accepted sockets are kept open in this vector, so the server neither answers nor closes
  // them.
  std::vector<NetSocket> tutulan;
  std::thread tutan([&] {
    for (int i = 0; i < 11; ++i) tutulan.push_back(l.accept(5000));
  });
  EXPECT_FALSE(BaglantiAc(&conn, 0));
  tutan.join();
  ASSERT_EQ(boxes.shown().size(), 11);
  for (const auto& m : boxes.shown())
    EXPECT_EQ(m.metin, nerede + QString::fromUtf8("bağlantı zaman aşımına uğradı"));
}

int main(int argc, char** argv) {
  // A QCoreApplication gives the tests a main thread with an event loop, where boxes from the pool
  // thread are delivered.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
