// Cagir and KlonlaCagir against a server of the wire protocol on loopback:
// each way of opening with a server that answers, one that is down and a
// call that raises; what the caller gets back, which boxes were shown, and
// that the connection is closed afterwards on every path.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <stdexcept>

#include "baglantiac.h"
#include "cagri.h"
#include "connection.h"
#include "error.h"
#include "mesaj.h"
#include "netsocket.h"
#include "rpcserver.h"
#include "seamguard.h"
#include "seams.h"

using namespace vlm;
using vlm::test::SeamGuard;
using Tur = CagriHatasi::Tur;

namespace {

// A port where nothing listens (taken once, then let go).
quint16 freePort() {
  NetListener l;
  l.listen("127.0.0.1", 0);
  return l.port();
}

const QString kSunucuHatasi = QString::fromUtf8("Cari bulunamadı");

class CagriTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = new RpcServer;
    // The overdue text of an account; a negative account number fails on the server.
    server->registerOperation("CariVadeGunGecmismiBul", [](Call& c) {
      const int carino = c.int32(0);
      if (carino < 0) throw Error(kSunucuHatasi);
      c.setResult(QStringLiteral("vade %1").arg(carino));
    });
    server->registerOperation("SepetSecimGuncelle", [](Call& c) {
      if (c.int32(0) < 0) throw Error(kSunucuHatasi);
    });
    server->listen();
  }
  static void TearDownTestSuite() {
    delete server;
    server = nullptr;
  }

  static std::unique_ptr<Connection> baglanti(quint16 port) {
    auto c = std::make_unique<Connection>();
    c->setHostName("127.0.0.1");
    c->setPort(port);
    c->setReadTimeout(5000);
    return c;
  }

  static inline RpcServer* server = nullptr;
  ScriptedMessages boxes;
  QList<int> waits;
  SeamGuard<WaitHook> waitHook{setWaitHook, [this](int ms) { waits.append(ms); }};
};

enum class Durum { Acik, Kapali, CagriAtar };

struct Case {
  const char* name;
  Acilis acilis;
  Durum durum;
  bool deger;          // a value came back
  Tur tur;             // else the kind of failure
  int plainBoxes;      // the attempts' own texts
  bool finalMessage;   // "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"
  const char* metin;   // part of the failure's text
};

const Case kCases[] = {
    {"Duz, server up", Acilis::Duz, Durum::Acik, true, Tur::Cagri, 0, false, ""},
    {"Duz, server down", Acilis::Duz, Durum::Kapali, false, Tur::Baglanti, 0, false,
     "bağlantı reddedildi"},
    {"Duz, call raises", Acilis::Duz, Durum::CagriAtar, false, Tur::Cagri, 0, false,
     "Cari bulunamadı"},
    {"BaglantiAc0, server up", Acilis::BaglantiAc0, Durum::Acik, true, Tur::Cagri, 0, false, ""},
    {"BaglantiAc0, server down", Acilis::BaglantiAc0, Durum::Kapali, false, Tur::Baglanti, 11,
     false, "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"},
    {"BaglantiAc0, call raises", Acilis::BaglantiAc0, Durum::CagriAtar, false, Tur::Cagri, 0, false,
     "Cari bulunamadı"},
    {"BaglantiAc1, server up", Acilis::BaglantiAc1, Durum::Acik, true, Tur::Cagri, 0, false, ""},
    {"BaglantiAc1, server down", Acilis::BaglantiAc1, Durum::Kapali, false, Tur::Baglanti, 11,
     true, "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"},
    {"BaglantiAc1, call raises", Acilis::BaglantiAc1, Durum::CagriAtar, false, Tur::Cagri, 0, false,
     "Cari bulunamadı"},
};

}  // namespace

TEST_F(CagriTest, EveryOpeningWithTheServerUpDownOrRaising) {
  const quint16 kapali = freePort();
  for (const bool klonla : {false, true}) {
    for (const Case& c : kCases) {
      SCOPED_TRACE(std::string(c.name) + (klonla ? ", on a clone" : ""));
      boxes.clear();
      waits.clear();
      const int once = server->connectionsAccepted();
      auto bag = baglanti(c.durum == Durum::Kapali ? kapali : server->port());
      const auto params = bag->params();
      const int carino = c.durum == Durum::CagriAtar ? -1 : 7;
      const auto cagri = [carino](TServerMethods1Client& p) {
        return p.CariVadeGunGecmismiBul(carino);
      };
      const Sonuc<QString> r =
          klonla ? KlonlaCagir(*bag, c.acilis, cagri) : Cagir(*bag, c.acilis, cagri);

      EXPECT_EQ(bool(r), c.deger);
      if (c.deger) {
        EXPECT_EQ(*r, "vade 7");
        EXPECT_EQ(r.deger(), "vade 7");
        EXPECT_EQ(r->size(), 6);
        EXPECT_FALSE(r.hata().hata);
      } else {
        EXPECT_EQ(r.hata().tur, c.tur);
        ASSERT_TRUE(r.hata().hata);
        EXPECT_TRUE(r.hata().metin().contains(QString::fromUtf8(c.metin)))
            << r.hata().metin().toStdString();
        EXPECT_EQ(r.hata().turAdi(), "Error");
        EXPECT_EQ(r.baglantiYok(), c.tur == Tur::Baglanti);
        EXPECT_EQ(r.veya("yedek"), "yedek");
        // The failure is raised again as it came.
        try {
          r.degerYaDaAt();
          ADD_FAILURE() << "nothing raised";
        } catch (const Error& e) {
          EXPECT_EQ(e.message(), r.hata().metin());
        }
      }

      // The boxes: only BaglantiAc shows anything, and only when the server is down.
      ASSERT_EQ(boxes.shown().size(), c.plainBoxes + (c.finalMessage ? 1 : 0));
      for (int i = 0; i < c.plainBoxes; ++i) {
        EXPECT_TRUE(boxes.shown()[i].duz) << i;
        EXPECT_TRUE(boxes.shown()[i].metin.contains(QString::fromUtf8("bağlantı reddedildi"))) << i;
      }
      if (c.finalMessage) {
        EXPECT_EQ(boxes.shown().last().metin, BaglantiKurulamiyorMetni());
        EXPECT_EQ(boxes.shown().last().tur, int(mtHata));
      }
      EXPECT_EQ(waits.size(), c.plainBoxes);

      // Closed afterwards on every path; a clone's source is never touched.
      EXPECT_FALSE(bag->isOpen());
      EXPECT_EQ(bag->params(), params);
      if (c.durum != Durum::Kapali) {
        EXPECT_EQ(server->connectionsAccepted() - once, 1);
      }
    }
  }
}

TEST_F(CagriTest, OwnErrorsOfTheCallAreCapturedWithTheirKind) {
  auto bag = baglanti(server->port());
  const auto r = Cagir(*bag, Acilis::Duz, [](TServerMethods1Client& p) -> int {
    p.SepetSecimGuncelle(1, 1);  // goes through
    throw std::runtime_error("okunamadı");
  });
  ASSERT_FALSE(r);
  EXPECT_EQ(r.hata().tur, Tur::Cagri);
  EXPECT_EQ(r.hata().turAdi(), "runtime_error");
  EXPECT_EQ(r.hata().metin(), QString::fromUtf8("okunamadı"));
  EXPECT_THROW(r.degerYaDaAt(), std::runtime_error);
  EXPECT_THROW(r.deger(), std::runtime_error);
  EXPECT_EQ(r.veya(5), 5);
  EXPECT_FALSE(bag->isOpen());

  const auto hicbir = Cagir(*bag, Acilis::Duz, [](TServerMethods1Client&) { throw 42; });
  ASSERT_FALSE(hicbir);
  EXPECT_EQ(hicbir.hata().turAdi(), "Exception");
  EXPECT_THROW(hicbir.degerYaDaAt(), int);
}

TEST_F(CagriTest, CallsWithoutAValue) {
  auto bag = baglanti(server->port());
  const auto tamam =
      Cagir(*bag, Acilis::BaglantiAc1, [](TServerMethods1Client& p) { p.SepetSecimGuncelle(3, 1); });
  EXPECT_TRUE(tamam);
  EXPECT_NO_THROW(tamam.degerYaDaAt());
  EXPECT_FALSE(tamam.baglantiYok());

  const auto hata = KlonlaCagir(*bag, Acilis::BaglantiAc1,
                                [](TServerMethods1Client& p) { p.SepetSecimGuncelle(-3, 1); });
  ASSERT_FALSE(hata);
  EXPECT_EQ(hata.hata().tur, Tur::Cagri);
  EXPECT_FALSE(hata.baglantiYok());
  EXPECT_THROW(hata.degerYaDaAt(), Error);
  EXPECT_FALSE(bag->isOpen());
  EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(CagriTest, AnOpenConnection) {
  // Duz uses the open connection as it is; BaglantiAc closes it and opens
  // again. Either way it is closed afterwards.
  for (const Acilis a : {Acilis::Duz, Acilis::BaglantiAc1}) {
    auto bag = baglanti(server->port());
    bag->open();
    const int once = server->connectionsAccepted();
    const auto r = Cagir(*bag, a, [](TServerMethods1Client& p) { return p.CariVadeGunGecmismiBul(2); });
    EXPECT_EQ(r.veya({}), "vade 2");
    EXPECT_EQ(server->connectionsAccepted() - once, a == Acilis::Duz ? 0 : 1);
    EXPECT_FALSE(bag->isOpen());
  }

  // A clone leaves an open source open and usable.
  auto kaynak = baglanti(server->port());
  kaynak->open();
  const auto r =
      KlonlaCagir(*kaynak, Acilis::Duz, [](TServerMethods1Client& p) { return p.CariVadeGunGecmismiBul(3); });
  EXPECT_EQ(r.veya({}), "vade 3");
  ASSERT_TRUE(kaynak->isOpen());
  EXPECT_EQ(TServerMethods1Client(kaynak.get()).CariVadeGunGecmismiBul(4), "vade 4");
}

TEST_F(CagriTest, AValueMovesOutOfTheResult) {
  auto bag = baglanti(server->port());
  auto r = Cagir(*bag, Acilis::Duz, [](TServerMethods1Client& p) {
    return std::make_unique<QString>(p.CariVadeGunGecmismiBul(9));
  });
  ASSERT_TRUE(r);
  const std::unique_ptr<QString> al = std::move(r).degerYaDaAt();
  ASSERT_TRUE(al);
  EXPECT_EQ(*al, "vade 9");
}

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
