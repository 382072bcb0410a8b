// BelgeIndir against a server of the wire protocol on loopback whose
// document operation sends a scripted stream and size: which sizes give a
// file and the shell's open, that an older file is gone in every case, and
// what a folder that cannot take the file or a server that is down does.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <mutex>
#include <stdexcept>

#include "belgeindir.h"
#include "connection.h"
#include "error.h"
#include "mesaj.h"
#include "netsocket.h"
#include "proxim.h"
#include "rpcserver.h"
#include "seamguard.h"
#include "seams.h"

using namespace vlm;
using vlm::test::SeamGuard;

namespace {

quint16 freePort() {
  NetListener l;
  l.listen("127.0.0.1", 0);
  return l.port();
}

QByteArray bytes(int n) {
  QByteArray b(n, Qt::Uninitialized);
  for (int i = 0; i < n; ++i) b[i] = char('A' + i % 26);
  return b;
}

// What the server sends next: the stream's bytes and the size it reports;
// a number below 0 raises the server's error instead.
struct Cevap {
  QByteArray akis;
  qint64 boy = 0;
};

class BelgeIndirTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new RpcServer;
    server->registerOperation("SAnalPosPdfVer", [](Call& c) {
      Cevap cevap;
      {
        std::lock_guard<std::mutex> k(m);
        cevap = siradaki;
        ++cagri;
      }
      if (c.int32(0) < 0) throw Error(QStringLiteral("Makbuz bulunamadı"));
      c.setOutput(1, cevap.boy);
      c.setStream(cevap.akis);
    });
    server->listen();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    std::lock_guard<std::mutex> k(m);
    cagri = 0;
  }

  static void sirada(QByteArray akis, qint64 boy) {
    std::lock_guard<std::mutex> k(m);
    siradaki = {std::move(akis), boy};
  }
  static int cagriSayisi() {
    std::lock_guard<std::mutex> k(m);
    return cagri;
  }
  static std::unique_ptr<Connection> baglanti(quint16 port = 0) {
    auto c = std::make_unique<Connection>();
    c->setHostName("127.0.0.1");
    c->setPort(port ? port : server->port());
    c->setReadTimeout(5000);
    return c;
  }
  // BelgeIndir for receipt `sirano` into `yol`, with the shell's open and the
  // boxes noted.
  BelgeSonucu indir(Connection& bag, const QString& yol, int sirano = 37) {
    const SeamGuard kabuk(setShellHook, [this](const QString& hedef, const QString& p) {
      acilan << hedef;
    });
    return BelgeIndir(bag, yol, [sirano](TServerMethods1Client& p, qint64& boy) {
      return p.SAnalPosPdfVer(sirano, boy);
    });
  }
  static QByteArray oku(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static void eskiDosya(const QString& yol) {
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("eski makbuz");
  }

  static RpcServer* server;
  static std::mutex m;
  static Cevap siradaki;
  static int cagri;

  QTemporaryDir dir;
  QStringList acilan;
  ScriptedMessages mesajlar;
};

RpcServer* BelgeIndirTest::server = nullptr;
std::mutex BelgeIndirTest::m;
Cevap BelgeIndirTest::siradaki;
int BelgeIndirTest::cagri = 0;

// The stream copy rule over the stream's length and the reported size: the
// file exists (and is opened) only for a whole copy; an older file of the
// name is gone before the call, whatever comes.
TEST_F(BelgeIndirTest, OnlyAWholeCopyIsSavedAndOpened) {
  struct Case {
    const char* ad;
    int uzunluk;
    qint64 boy;
    bool kaydedilir;
  } cases[] = {
      {"short stream", 1500, 2000, false},
      {"longer stream", 2500, 2048, false},
      {"one byte short of a chunk", 1023, 1024, false},
      {"exactly 2048 bytes (third read gives 0)", 2048, 2048, true},
      {"exactly one chunk", 1024, 1024, true},
      {"one byte over a chunk", 1025, 1025, true},
      {"a small receipt", 37, 37, true},
      {"size 0 with bytes", 100, 0, false},
      {"size 0, empty stream", 0, 0, false},
      {"size but no bytes", 0, 512, false},
  };
  auto bag = baglanti();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    acilan.clear();
    mesajlar.clear();
    const QString yol = dir.filePath(QStringLiteral("sanalposodeme37.pdf"));
    eskiDosya(yol);
    const QByteArray akis = bytes(c.uzunluk);
    sirada(akis, c.boy);
    const BelgeSonucu s = indir(*bag, yol);
    EXPECT_EQ(s, c.kaydedilir ? BelgeSonucu::Acildi : BelgeSonucu::Yok);
    EXPECT_EQ(QFile::exists(yol), c.kaydedilir);
    if (c.kaydedilir) {
      EXPECT_EQ(oku(yol), akis);
      EXPECT_EQ(acilan, QStringList{yol});
    } else {
      EXPECT_TRUE(acilan.isEmpty());
    }
    EXPECT_TRUE(mesajlar.texts().isEmpty()) << mesajlar.texts().join(" | ").toStdString();
    EXPECT_FALSE(bag->isOpen());
    // Nothing else is left in the folder (no temporary file).
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.kaydedilir ? 1 : 0);
  }
  EXPECT_EQ(cagriSayisi(), int(std::size(cases)));
}

// The server's error on the call is swallowed: no file, no box, no open.
TEST_F(BelgeIndirTest, AServerErrorLeavesNoFileAndSaysNothing) {
  auto bag = baglanti();
  const QString yol = dir.filePath(QStringLiteral("sanalposodeme5.pdf"));
  eskiDosya(yol);
  EXPECT_EQ(indir(*bag, yol, -1), BelgeSonucu::Yok);
  EXPECT_FALSE(QFile::exists(yol));
  EXPECT_TRUE(acilan.isEmpty());
  EXPECT_TRUE(mesajlar.shown().isEmpty());
}

// A folder that cannot take the file: a Turkish error box that names the
// place, nothing written anywhere, nothing opened. The server is asked
// (the document came whole; only its saving failed).
TEST_F(BelgeIndirTest, AFolderThatCannotTakeTheFileGivesAClearError) {
  eskiDosya(dir.filePath(QStringLiteral("dosya")));
  struct Case {
    const char* ad;
    QString yol;
    QString klasor;
  } cases[] = {
      {"missing Documents folder", dir.filePath(QStringLiteral("Belgeler/sanalposodeme37.pdf")),
       dir.filePath(QStringLiteral("Belgeler"))},
      {"a file in the folder's place", dir.filePath(QStringLiteral("dosya/sanalposodeme37.pdf")),
       dir.filePath(QStringLiteral("dosya"))},
  };
  auto bag = baglanti();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    mesajlar.clear();
    acilan.clear();
    sirada(bytes(300), 300);
    EXPECT_EQ(indir(*bag, c.yol), BelgeSonucu::Yazilamadi);
    ASSERT_EQ(mesajlar.shown().size(), 1);
    const MesajIstegi& m = mesajlar.shown().first();
    EXPECT_EQ(m.tur, mtHata);
    EXPECT_TRUE(m.metin.startsWith(QStringLiteral("Belge kaydedilemedi"))) << m.metin.toStdString();
    EXPECT_TRUE(m.metin.contains(QDir::toNativeSeparators(c.klasor))) << m.metin.toStdString();
    EXPECT_FALSE(QFile::exists(c.yol));
    EXPECT_TRUE(acilan.isEmpty());
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("dosya")});
}

// A server that is down: the connection's own error is raised (one
// attempt, no boxes); the older file is gone already, nothing is opened.
TEST_F(BelgeIndirTest, NoConnectionRaisesItsErrorAfterTheOldFileIsGone) {
  auto bag = baglanti(freePort());
  const QString yol = dir.filePath(QStringLiteral("sanalposodeme37.pdf"));
  eskiDosya(yol);
  EXPECT_ANY_THROW(indir(*bag, yol));
  EXPECT_FALSE(QFile::exists(yol));
  EXPECT_TRUE(acilan.isEmpty());
  EXPECT_TRUE(mesajlar.shown().isEmpty());
  EXPECT_EQ(cagriSayisi(), 0);
}

}  // namespace
