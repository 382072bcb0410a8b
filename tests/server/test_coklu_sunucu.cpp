// Several vlm-server processes on one database: what one of them changes the
// other shows at once; an account's marked lines become one order however
// many calls race for them through both; one process killed in the middle of
// fifty clients' cart and order traffic leaves the clients of the other
// working and no order lost, doubled or half-written; two started together
// on an empty database both serve; a restarted database is served again
// without restarting them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <latch>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <sys/prctl.h>

#include "error.h"
#include "harness.h"
#include "store/dialect.h"
#include "serverport.h"
#include "testdb.h"

using namespace vlm;
using namespace vlm::server;
using namespace vlm::server::test;

namespace {

using Clock = std::chrono::steady_clock;

// Quantities of the cart lines these tests add start here: each names the
// line it was added as (the fixture's own lines hold small quantities).
constexpr int kIlkMiktar = 20000;

// The database the processes share, filled with the fixture by the test
// itself, which so knows the demo users' passwords: the test's database
// (an SQLite file, or one on the PostgreSQL server the tests run on), or a
// new one on a PostgreSQL server of the test's own.
struct OrtakVeritabani {
  QTemporaryDir dir;
  std::unique_ptr<TestDatabase> testDb;
  QString hedef;            // what --db is given
  std::unique_ptr<Store> store;
  QList<DemoUser> users;

  OrtakVeritabani()
      : testDb(std::make_unique<TestDatabase>(dir.filePath(QStringLiteral("ortak.db")))) {
    hedef = testDb->target();
    doldur();
  }
  // The test's database left empty.
  struct Bos {};
  explicit OrtakVeritabani(Bos)
      : testDb(std::make_unique<TestDatabase>(dir.filePath(QStringLiteral("ortak.db")))) {
    hedef = testDb->target();
  }
  // On a PostgreSQL server of the test's own.
  explicit OrtakVeritabani(const QString& sunucu)
      : testDb(std::make_unique<TestDatabase>(QString(), sunucu)) {
    hedef = testDb->target();
    doldur();
  }
  ~OrtakVeritabani() {
    kapat();
    store.reset();
  }

  QList<DemoUser> bayiler() const {
    QList<DemoUser> l;
    for (const DemoUser& u : users)
      if (u.customerType == 3 || u.customerType == 4) l << u;
    return l;
  }
  const DemoUser& bayi() const {
    for (const DemoUser& u : users)
      if (u.customerType == 3) return u;
    throw std::runtime_error("no dealer");
  }

  // A new connection of this thread for the checks, straight to the
  // database (a new one each time: the database may have restarted since).
  QSqlDatabase sorgu() {
    kapat();
    const auto t = StoreTarget::parse(hedef);
    QSqlDatabase d;
    if (t->engine == Engine::Sqlite) {
      d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), baglantiAdi());
      d.setDatabaseName(t->path);
      d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
      d = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), baglantiAdi());
      d.setHostName(t->host);
      d.setPort(t->port);
      d.setUserName(t->user);
      d.setPassword(t->password);
      d.setDatabaseName(t->database);
    }
    if (!d.open()) throw std::runtime_error(d.lastError().text().toStdString());
    return d;
  }

 private:
  void doldur() {
    store = openStore(hedef);
    users = generateDemo(*store, DemoOptions::fixture());
  }
  QString baglantiAdi() const { return QStringLiteral("denetim-%1").arg(quintptr(this)); }
  void kapat() {
    if (!QSqlDatabase::contains(baglantiAdi())) return;
    QSqlDatabase::database(baglantiAdi(), false).close();
    QSqlDatabase::removeDatabase(baglantiAdi());
  }
};

// Rows of a query as lists of values.
QList<QVariantList> sorgula(QSqlDatabase d, const QString& sql) {
  QSqlQuery q(d);
  if (!q.exec(sql))
    throw std::runtime_error(QString(sql + ": " + q.lastError().text()).toStdString());
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList r;
    for (int i = 0; i < q.record().count(); ++i) r << q.value(i);
    rows << r;
  }
  return rows;
}

// One vlm-server process on a free loopback port, its log in a file.
class SunucuSureci {
 public:
  // On a database the test filled (--no-demo), ready when constructed;
  // `demo` lets it fill an empty one, and then the test waits with hazir().
  SunucuSureci(const QString& db, const QString& gunluk, bool demo = false) : gunluk_(gunluk) {
    p_.setStandardErrorFile(gunluk);
    QStringList args{"--db", db,           "--listen", "127.0.0.1",   "--port",
                     "0",    "--web-port", "0",        "--log-level", "warning"};
    if (!demo) args << QStringLiteral("--no-demo");
    // It dies with the test, however the test ends (a crash, ctest's timeout).
    p_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p_.start(QStringLiteral(VLM_SERVER_EXE), args);
    if (!p_.waitForStarted()) throw std::runtime_error("vlm-server did not start");
    if (!demo) hazir();
  }
  ~SunucuSureci() {
    if (p_.state() == QProcess::NotRunning) return;
    p_.terminate();
    if (!p_.waitForFinished(30000)) p_.kill();
    p_.waitForFinished(10000);
  }
  // Waits until it listens (the demo data takes seconds, more under the
  // sanitizers); throws with its output and log when it stopped instead.
  void hazir() {
    port_ = waitForServerPort(p_, 180000, cikti_);
    if (port_ > 0) return;
    p_.waitForFinished(10000);
    QFile log(gunluk_);
    log.open(QIODevice::ReadOnly);
    throw std::runtime_error("vlm-server is not serving; output: " + cikti_.toStdString() +
                             "; log: " + log.readAll().toStdString());
  }
  int port() const { return port_; }
  const QString& cikti() const { return cikti_; }
  // SIGKILL: no chance to finish anything.
  void oldur() {
    p_.kill();
    p_.waitForFinished(10000);
  }
  bool calisiyor() const { return p_.state() == QProcess::Running; }

 private:
  QProcess p_;
  QString gunluk_, cikti_;
  int port_ = 0;
};

// A client as the program is: one connection whose hello names the user,
// the login record it got, the proxy.
struct Istemci {
  std::unique_ptr<Connection> baglanti;
  std::unique_ptr<TServerMethods1Client> vekil;
  std::unique_ptr<TSonucBilgisi> kayit;

  Istemci(int port, const DemoUser& u) {
    baglanti = std::make_unique<Connection>();
    baglanti->setHostName(QStringLiteral("127.0.0.1"));
    baglanti->setPort(port);
    baglanti->setReadTimeout(30000);
    baglanti->setCredentials(u.identity, u.login, u.password);
    baglanti->open();
    vekil = std::make_unique<TServerMethods1Client>(baglanti.get());
    kayit = copy(*vekil->BuyukGetir(u.identity));
    if (kayit->SIFRE() != u.password) throw std::runtime_error("login refused");
  }
  TServerMethods1Client* operator->() const { return vekil.get(); }
  std::unique_ptr<TSonucBilgisi> bilgi() const { return copy(*kayit); }
  int hesap() const { return kayit->CARINO(); }

  int sepeteEkle(int urun, int miktar) {
    return vekil->SepetEkle2(bilgi(), hesap(), urun, QString(), QString(), miktar, 20, 0, 0,
                             kayit->Sirano(), 0, 0, 0, 0);
  }
  std::unique_ptr<DataSet> sepet() { return fromPacket(vekil->SepetVer2(hesap())); }
  // The cart line added with this quantity, 0 when the cart has none.
  int satir(int miktar) {
    auto s = sepet();
    for (int r = 0; r < s->rowCount(); ++r)
      if (std::lround(s->floatValue(r, s->fieldIndex(u"MIKTAR"))) == miktar)
        return s->intValue(r, s->fieldIndex(u"SIRANO"));
    return 0;
  }
};

// The ids an order needs: a delivery mode, a cargo type, one of its companies.
struct SiparisSecimi {
  int teslim = 0, kargo = 0, firma = 0;
};
SiparisSecimi siparisSecimi(Istemci& c) {
  SiparisSecimi s;
  auto t = fromReader(c->TeslimVer());
  s.teslim = t->intValue(0, t->fieldIndex(u"ID"));
  auto k = fromReader(c->KargoVer());
  s.kargo = k->intValue(0, k->fieldIndex(u"ID"));
  auto f = fromReader(c->KargolarVer(s.kargo));
  s.firma = f->intValue(0, f->fieldIndex(u"SIRANO"));
  return s;
}

bool siparisVer(Istemci& c, const SiparisSecimi& s, const QString& not_) {
  return c->SiparisKaydet(c.bilgi(), c.hesap(), s.teslim, s.kargo, not_, c.kayit->Sirano(),
                          s.firma);
}

// What the database holds of the orders and of the lines these tests added.
struct Durum {
  struct Siparis {
    int id = 0, hesap = 0, satirSayisi = 0;
  };
  std::map<QString, QList<Siparis>> notla;  // orders by their note
  QList<int> satirsizSiparisler;            // orders without a line
  int sahipsizSatirlar = 0;                 // order lines without their order
  // Each added line by its quantity: where it is (the order, 0 in the cart)
  // and the account that holds it.
  std::map<int, QList<std::pair<int, int>>> satirlar;

  explicit Durum(QSqlDatabase d) {
    for (const QVariantList& r :
         sorgula(d, QStringLiteral("SELECT o.id, o.account_id, o.customer_note, COUNT(l.id) "
                                   "FROM orders o LEFT JOIN order_lines l ON l.order_id = "
                                   "o.id GROUP BY o.id, o.account_id, o.customer_note"))) {
      const Siparis s{r[0].toInt(), r[1].toInt(), r[3].toInt()};
      notla[r[2].toString()] << s;
      if (s.satirSayisi == 0) satirsizSiparisler << s.id;
    }
    sahipsizSatirlar = sorgula(d, QStringLiteral("SELECT COUNT(*) FROM order_lines l LEFT "
                                                 "JOIN orders o ON o.id = l.order_id WHERE "
                                                 "o.id IS NULL"))[0][0]
                           .toInt();
    for (const QVariantList& r :
         sorgula(d, QStringLiteral("SELECT l.quantity, l.order_id, o.account_id FROM order_lines l "
                                   "JOIN orders o ON o.id = l.order_id WHERE l.quantity >= %1 "
                                   "UNION ALL SELECT quantity, 0, account_id FROM cart_lines "
                                   "WHERE quantity >= %1")
                        .arg(kIlkMiktar)))
      satirlar[int(std::lround(r[0].toDouble()))] << std::pair{r[1].toInt(), r[2].toInt()};
  }
  int kacSiparis(const QString& not_) const {
    const auto it = notla.find(not_);
    return it == notla.end() ? 0 : int(it->second.size());
  }
};

}  // namespace

// Writes through one process, each read through the other at once, in both
// directions: nothing a process keeps of its own can show an older state.
TEST(CokluSunucu, WhatOneProcessChangesTheOtherShowsAtOnce) {
  OrtakVeritabani db;
  QTemporaryDir gunluk;
  SunucuSureci a(db.hedef, gunluk.filePath("a.log")), b(db.hedef, gunluk.filePath("b.log"));
  const DemoUser& u = db.bayi();
  Istemci ia(a.port(), u), ib(b.port(), u);
  const SiparisSecimi secim = siparisSecimi(ia);
  const int urun =
      sorgula(db.sorgu(), QStringLiteral("SELECT MIN(id) FROM products"))[0][0].toInt();
  ASSERT_GT(urun, 0);

  int satir = 0, siparisSatiri = 0;
  auto sepetSatiri = [](Istemci& c, int sirano) -> std::optional<std::pair<int, int>> {
    auto s = c.sepet();
    for (int r = 0; r < s->rowCount(); ++r)
      if (s->intValue(r, s->fieldIndex(u"SIRANO")) == sirano)
        return std::pair{int(std::lround(s->floatValue(r, s->fieldIndex(u"MIKTAR")))),
                         s->intValue(r, s->fieldIndex(u"SEC"))};
    return std::nullopt;
  };
  auto bakiye = [](Istemci& c, int line) -> std::optional<double> {
    auto t = fromReader(c->BakiyelerVer2(c.hesap()));
    for (int r = 0; r < t->rowCount(); ++r)
      if (t->intValue(r, t->fieldIndex(u"STOKHAR_NO")) == line)
        return t->floatValue(r, t->fieldIndex(u"KALAN"));
    return std::nullopt;
  };
  auto sepetSayaci = [](Istemci& c) {
    auto t = fromReader(c->BalonGetir(c.bilgi()));
    return t->intValue(0, t->fieldIndex(u"SEPET"));
  };
  const int sayacOnce = sepetSayaci(ia);

  struct Adim {
    const char* what;
    std::function<void(Istemci& yazan)> yaz;
    std::function<void(Istemci& okuyan)> gor;
  };
  const Adim adimlar[] = {
      {"a cart line added",
       [&](Istemci& c) {
         ASSERT_EQ(c.sepeteEkle(urun, kIlkMiktar + 1), 1);
         satir = c.satir(kIlkMiktar + 1);
         ASSERT_GT(satir, 0);
       },
       [&](Istemci& c) {
         EXPECT_EQ(sepetSatiri(c, satir), (std::pair{kIlkMiktar + 1, 0}));
         EXPECT_EQ(sepetSayaci(c), sayacOnce + 1);
       }},
      {"its quantity changed",
       [&](Istemci& c) {
         ASSERT_EQ(c->SepetGuncelle2(c.bilgi(), c.hesap(), urun, QString(), QString(),
                                     kIlkMiktar + 2, 20, 0, 0, c.kayit->Sirano(), satir, 0, 0, 0),
                   1);
       },
       [&](Istemci& c) {
         EXPECT_EQ(sepetSatiri(c, satir), (std::pair{kIlkMiktar + 2, 0}));
       }},
      {"marked", [&](Istemci& c) { c->SepetSecimGuncelle(satir, 1); },
       [&](Istemci& c) {
         EXPECT_EQ(sepetSatiri(c, satir), (std::pair{kIlkMiktar + 2, 1}));
       }},
      {"unmarked", [&](Istemci& c) { c->SepetSecimGuncelle(satir, 0); },
       [&](Istemci& c) {
         EXPECT_EQ(sepetSatiri(c, satir), (std::pair{kIlkMiktar + 2, 0}));
       }},
      {"another line added and deleted",
       [&](Istemci& c) {
         ASSERT_EQ(c.sepeteEkle(urun, kIlkMiktar + 3), 1);
         ASSERT_EQ(c->SepetSatirSil(c.bilgi(), c.satir(kIlkMiktar + 3), QStringLiteral("x")), 1);
       },
       [&](Istemci& c) {
         EXPECT_EQ(c.satir(kIlkMiktar + 3), 0);
         EXPECT_EQ(sepetSayaci(c), sayacOnce + 1);
       }},
      {"the marked line ordered",
       [&](Istemci& c) {
         c->SepetSecimGuncelle(satir, 1);
         ASSERT_TRUE(siparisVer(c, secim, QStringLiteral("görünür-1")));
       },
       [&](Istemci& c) {
         EXPECT_EQ(sepetSatiri(c, satir), std::nullopt);
         EXPECT_EQ(sepetSayaci(c), sayacOnce);
         auto o = fromReader(c->OncekiSiparisler(c.hesap()));
         ASSERT_GT(o->rowCount(), 0);  // newest first
         EXPECT_EQ(o->stringValue(0, o->fieldIndex(u"VERENINNOTU")), QStringLiteral("görünür-1"));
         auto l =
             fromReader(c->SiparisAyrintisi2(c.hesap(), o->intValue(0, o->fieldIndex(u"IDNO"))));
         ASSERT_EQ(l->rowCount(), 1);
         EXPECT_EQ(std::lround(l->floatValue(0, l->fieldIndex(u"MIKTAR"))), kIlkMiktar + 2);
         siparisSatiri = l->intValue(0, l->fieldIndex(u"STOKHAR_NO"));
         EXPECT_EQ(bakiye(c, siparisSatiri), double(kIlkMiktar + 2));
       }},
      {"its open balance lowered",
       [&](Istemci& c) {
         ASSERT_EQ(
             c->BakiyeDegistir(c.bilgi(), urun, 0, siparisSatiri, kIlkMiktar + 2, 5, QString()), 1);
       },
       [&](Istemci& c) { EXPECT_EQ(bakiye(c, siparisSatiri), 5.0); }},
      {"its open balance deleted",
       [&](Istemci& c) {
         ASSERT_EQ(
             c->BakiyeDuzenle(c.bilgi(), urun, 0, siparisSatiri, kIlkMiktar + 2, 5, QString()), 1);
       },
       [&](Istemci& c) {
         EXPECT_EQ(bakiye(c, siparisSatiri), std::nullopt);
         // Deleted through the other process: not deleted again, not reopened.
         EXPECT_EQ(
             c->BakiyeDegistir(c.bilgi(), urun, 0, siparisSatiri, kIlkMiktar + 2, 3, QString()), 0);
       }},
      {"the scrolling text changed by the distributor",
       [&](Istemci&) {
         db.store->setSetting(QStringLiteral("kayanyazi"), QStringLiteral("<b>yeni</b> duyuru"));
       },
       [&](Istemci& c) { EXPECT_EQ(c->KayanYaziGetir(), QStringLiteral("<b>yeni</b> duyuru")); }},
  };
  bool yazanA = true;
  for (const Adim& adim : adimlar) {
    SCOPED_TRACE(std::string(adim.what) + (yazanA ? ", written through A" : ", written through B"));
    adim.yaz(yazanA ? ia : ib);
    if (HasFatalFailure()) return;
    adim.gor(yazanA ? ib : ia);
    yazanA = !yazanA;
  }
}

// Calls racing for the same account's marked lines through both processes:
// one of them gets the order, with every line marked before; the others are
// told there was nothing to order. In every other round more lines are
// marked while the calls race: each is then in one of the orders those
// calls acknowledged or still in the cart, never lost and never twice.
TEST(CokluSunucu, RacingOrdersOfOneAccountMakeOneOrder) {
  OrtakVeritabani db;
  QTemporaryDir gunluk;
  SunucuSureci a(db.hedef, gunluk.filePath("a.log")), b(db.hedef, gunluk.filePath("b.log"));
  const DemoUser& u = db.bayi();
  constexpr int kYarisan = 8, kTur = 20, kSatir = 3, kGec = 4;
  std::vector<std::unique_ptr<Istemci>> istemciler, isaretciler;
  for (int k = 0; k < kYarisan; ++k)
    istemciler.push_back(std::make_unique<Istemci>(k % 2 == 0 ? a.port() : b.port(), u));
  for (int k = 0; k < 2; ++k)
    isaretciler.push_back(std::make_unique<Istemci>(k % 2 == 0 ? a.port() : b.port(), u));
  const SiparisSecimi secim = siparisSecimi(*istemciler[0]);
  const int urun =
      sorgula(db.sorgu(), QStringLiteral("SELECT MIN(id) FROM products"))[0][0].toInt();

  for (int tur = 0; tur < kTur; ++tur) {
    SCOPED_TRACE(tur);
    std::set<int> isaretli;                // marked before the race
    std::vector<std::pair<int, int>> gec;  // quantity and line, marked during it
    for (int s = 0; s < kSatir + kGec; ++s) {
      const int miktar = kIlkMiktar + tur * 10 + s;
      ASSERT_EQ(istemciler[0]->sepeteEkle(urun, miktar), 1);  // through A
      const int satir = istemciler[1]->satir(miktar);         // through B
      if (s < kSatir) {
        istemciler[1]->operator->()->SepetSecimGuncelle(satir, 1);
        isaretli.insert(miktar);
      } else {
        gec.emplace_back(miktar, satir);
      }
    }
    const bool isaretleyen = tur % 2 == 1;
    std::latch basla(kYarisan + (isaretleyen ? int(isaretciler.size()) : 0));
    std::atomic<int> alan{0}, hata{0};
    std::vector<std::thread> isler;
    for (int k = 0; k < kYarisan; ++k)
      isler.emplace_back([&, k] {
        basla.arrive_and_wait();
        try {
          if (siparisVer(*istemciler[k], secim, QStringLiteral("yarış-%1-%2").arg(tur).arg(k)))
            ++alan;
        } catch (const std::exception&) {
          ++hata;
        }
      });
    for (size_t k = 0; isaretleyen && k < isaretciler.size(); ++k)
      isler.emplace_back([&, k] {
        basla.arrive_and_wait();
        try {
          for (size_t g = k; g < gec.size(); g += isaretciler.size())
            (*isaretciler[k])->SepetSecimGuncelle(gec[g].second, 1);
        } catch (const std::exception&) {
          ++hata;
        }
      });
    for (auto& t : isler) t.join();
    EXPECT_EQ(hata, 0);
    if (!isaretleyen) {
      EXPECT_EQ(alan, 1);
    }

    const Durum d(db.sorgu());
    std::set<int> turunSiparisleri;
    for (int k = 0; k < kYarisan; ++k) {
      const QString n = QStringLiteral("yarış-%1-%2").arg(tur).arg(k);
      if (d.notla.count(n))
        for (const Durum::Siparis& o : d.notla.at(n)) turunSiparisleri.insert(o.id);
    }
    EXPECT_EQ(int(turunSiparisleri.size()), alan.load()) << "orders stored and acknowledged differ";
    std::set<int> siparisinki;
    for (int miktar : isaretli) {
      const auto it = d.satirlar.find(miktar);
      ASSERT_NE(it, d.satirlar.end()) << "line " << miktar << " lost";
      ASSERT_EQ(it->second.size(), 1) << "line " << miktar << " stored more than once";
      EXPECT_NE(it->second[0].first, 0) << "line " << miktar << " left in the cart";
      siparisinki.insert(it->second[0].first);
    }
    ASSERT_EQ(siparisinki.size(), 1u) << "the marked lines went into several orders";
    for (const auto& [miktar, satir] : gec) {
      const auto it = d.satirlar.find(miktar);
      ASSERT_NE(it, d.satirlar.end()) << "line " << miktar << " marked during the race lost";
      ASSERT_EQ(it->second.size(), 1) << "line " << miktar << " stored more than once";
      const int yer = it->second[0].first;
      EXPECT_TRUE(yer == 0 || turunSiparisleri.count(yer)) << "line " << miktar;
      if (!isaretleyen) {
        EXPECT_EQ(yer, 0) << "an unmarked line " << miktar << " ordered";
      }
    }
  }
}

// Two processes started at the same moment on a new, empty database: one
// fills it with the demo data, the other finds it filled (or its own filling
// rolled back whole), and both serve the one set of data.
TEST(CokluSunucu, TwoProcessesStartedTogetherOnANewDatabaseBothServe) {
  OrtakVeritabani db{OrtakVeritabani::Bos{}};
  QTemporaryDir gunluk;
  SunucuSureci a(db.hedef, gunluk.filePath("a.log"), true),
      b(db.hedef, gunluk.filePath("b.log"), true);
  ASSERT_NO_THROW(a.hazir());
  ASSERT_NO_THROW(b.hazir());
  EXPECT_EQ(int(a.cikti().contains(QStringLiteral(" demo kullanıcı ("))) +
                int(b.cikti().contains(QStringLiteral(" demo kullanıcı ("))),
            1)
      << a.cikti().toStdString() << b.cikti().toStdString();
  const DemoOptions demo = DemoOptions::demo();
  EXPECT_EQ(sorgula(db.sorgu(), QStringLiteral("SELECT COUNT(*) FROM products"))[0][0].toInt(),
            demo.products);
  EXPECT_EQ(sorgula(db.sorgu(), QStringLiteral("SELECT COUNT(*) FROM accounts"))[0][0].toInt(),
            demo.accounts);
  for (SunucuSureci* s : {&a, &b}) {
    Connection c;
    c.setHostName(QStringLiteral("127.0.0.1"));
    c.setPort(s->port());
    c.open();
    TServerMethods1Client p(&c);
    auto kayit = copy(*p.BuyukGetir(QStringLiteral("KAYITSIZ-1")));
    EXPECT_FALSE(kayit->Varmi());
    EXPECT_EQ(kayit->BILGISAYARID(), QStringLiteral("KAYITSIZ-1"));
  }
}

namespace {

// Clients that add cart lines, mark their own and order the account's marked
// lines, each on its own thread and connection, until stopped; what each was
// told is kept to be held against the database afterwards.
class Trafik {
 public:
  struct Kayit {
    int port = 0;  // the process the client started on
    int hesap = 0;
    std::vector<int> eklenen, belirsizEklenen;  // lines acknowledged; failed in flight
    std::vector<QString> onaylanan, reddedilen, belirsizSiparis;
    QStringList hatalar;  // the failures' texts
    int olaydanSonraHata = 0;
    std::atomic<int> sonBasariDizisi{0};  // successful operations in a row at the end
    Clock::duration enUzun{};
    std::atomic<int> islem{0};
    std::atomic<int> onayOlaydanOnce{0};
  };

  // `port(i)`: where client i connects; `yedek` (when set) where a client
  // connects again after a failure, else it goes on with its connection.
  Trafik(OrtakVeritabani& db, int istemci, std::function<int(int)> port, std::function<int()> yedek)
      : kayitlar_(size_t(istemci)) {
    bayiler_ = db.bayiler();
    for (const QVariantList& r :
         sorgula(db.sorgu(), QStringLiteral("SELECT id FROM products ORDER BY id LIMIT 20")))
      urunler_ << r[0].toInt();
    {
      Istemci ilk(port(0), bayiler_[0]);
      secim_ = siparisSecimi(ilk);
    }
    for (int i = 0; i < istemci; ++i) {
      kayitlar_[size_t(i)].port = port(i);
      isler_.emplace_back([this, i, yedek] { calis(i, yedek); });
    }
  }
  ~Trafik() { durdur(); }

  // Waits (at most two minutes) until `kosul` holds; checked after every
  // operation of any client.
  bool bekle(const std::function<bool()>& kosul) {
    std::unique_lock lock(m_);
    return cv_.wait_for(lock, std::chrono::minutes(2), kosul);
  }
  // From now on failures count as after the event (a kill, a restart).
  void olay() { olay_ = true; }
  void durdur() {
    dur_ = true;
    for (auto& t : isler_)
      if (t.joinable()) t.join();
  }
  int toplam() const { return toplam_; }
  const std::vector<Kayit>& kayitlar() const { return kayitlar_; }
  // Each client's operations so far.
  std::vector<int> islemler() const {
    std::vector<int> v;
    for (const Kayit& k : kayitlar_) v.push_back(k.islem);
    return v;
  }

  // Every acknowledged line and order in the database exactly once, on the
  // client's account; refused orders and lines nobody added absent; what
  // failed in flight once or not at all; no order half-written.
  void denetle(const Durum& d) const {
    EXPECT_EQ(d.satirsizSiparisler, QList<int>()) << "orders without lines";
    EXPECT_EQ(d.sahipsizSatirlar, 0) << "order lines without their order";
    int onaylanan = 0;
    for (size_t i = 0; i < kayitlar_.size(); ++i) {
      const Kayit& k = kayitlar_[i];
      SCOPED_TRACE("client " + std::to_string(i));
      for (const QString& n : k.onaylanan) {
        ASSERT_EQ(d.kacSiparis(n), 1) << n.toStdString();
        EXPECT_EQ(d.notla.at(n)[0].hesap, k.hesap);
      }
      for (const QString& n : k.reddedilen) EXPECT_EQ(d.kacSiparis(n), 0) << n.toStdString();
      for (const QString& n : k.belirsizSiparis) EXPECT_LE(d.kacSiparis(n), 1) << n.toStdString();
      for (int q : k.eklenen) {
        const auto it = d.satirlar.find(q);
        ASSERT_NE(it, d.satirlar.end()) << "acknowledged line " << q << " lost";
        ASSERT_EQ(it->second.size(), 1) << "line " << q << " stored more than once";
        EXPECT_EQ(it->second[0].second, k.hesap) << "line " << q << " on another account";
      }
      for (int q : k.belirsizEklenen) {
        const auto it = d.satirlar.find(q);
        EXPECT_LE(it == d.satirlar.end() ? 0 : it->second.size(), 1) << q;
      }
      onaylanan += int(k.onaylanan.size());
    }
    for (const auto& [q, yerler] : d.satirlar) {
      const Kayit& k = kayitlar_[size_t((q - kIlkMiktar) % int(kayitlar_.size()))];
      const auto icinde = [q](const std::vector<int>& v) {
        return std::find(v.begin(), v.end(), q) != v.end();
      };
      EXPECT_TRUE(icinde(k.eklenen) || icinde(k.belirsizEklenen))
          << "line " << q << " nobody added";
    }
    EXPECT_GT(onaylanan, 0);
  }

 private:
  void calis(int i, const std::function<int()>& yedek) {
    Kayit& k = kayitlar_[size_t(i)];
    const int n = int(kayitlar_.size());
    const DemoUser& u = bayiler_[i % bayiler_.size()];
    std::unique_ptr<Istemci> c;
    try {
      c = std::make_unique<Istemci>(k.port, u);
    } catch (const std::exception& e) {
      k.hatalar << QString::fromUtf8(e.what());
      return;
    }
    k.hesap = c->hesap();
    for (int s = 0; !dur_ && kIlkMiktar + i + n * s <= 100000; ++s) {
      const int miktar = kIlkMiktar + i + n * s;
      const QString not_ = QStringLiteral("c%1-%2").arg(i).arg(s);
      bool siparis = false;
      const auto t0 = Clock::now();
      try {
        if (!c) c = std::make_unique<Istemci>(yedek(), u);
        if (c->sepeteEkle(urunler_[s % urunler_.size()], miktar) != 1)
          throw std::runtime_error("line refused");
        k.eklenen.push_back(miktar);
        if (s % 3 == 2) {
          // This client's own lines marked, then whatever the account has marked ordered.
          auto sepet = c->sepet();
          for (int r = 0; r < sepet->rowCount(); ++r) {
            const int q = int(std::lround(sepet->floatValue(r, sepet->fieldIndex(u"MIKTAR"))));
            if (q >= kIlkMiktar && (q - kIlkMiktar) % n == i)
              (*c)->SepetSecimGuncelle(sepet->intValue(r, sepet->fieldIndex(u"SIRANO")), 1);
          }
          siparis = true;
          if (siparisVer(*c, secim_, not_)) {
            k.onaylanan.push_back(not_);
            if (!olay_) ++k.onayOlaydanOnce;
          } else {
            k.reddedilen.push_back(not_);
          }
        }
        ++k.sonBasariDizisi;
      } catch (const std::exception& e) {
        if (siparis)
          k.belirsizSiparis.push_back(not_);
        else if (k.eklenen.empty() || k.eklenen.back() != miktar)
          k.belirsizEklenen.push_back(miktar);
        k.hatalar << QString::fromUtf8(e.what());
        if (olay_) ++k.olaydanSonraHata;
        k.sonBasariDizisi = 0;
        if (yedek) c.reset();  // on again through another process
      }
      k.enUzun = std::max(k.enUzun, Clock::now() - t0);
      {
        std::lock_guard lock(m_);
        ++k.islem;
        ++toplam_;
      }
      cv_.notify_all();
    }
  }

  QList<DemoUser> bayiler_;
  QList<int> urunler_;
  SiparisSecimi secim_;
  std::vector<Kayit> kayitlar_;
  std::vector<std::thread> isler_;
  std::atomic<bool> dur_{false}, olay_{false};
  std::atomic<int> toplam_{0};
  mutable std::mutex m_;
  std::condition_variable cv_;
};

}  // namespace

// Fifty clients add cart lines, mark their own and order the account's
// marked lines, half of them through each process; one process is killed
// in the middle. The clients of the other never see a failure; those of the
// killed one go over to the other (as a balancer would send them) and work
// on. Afterwards every acknowledged line and order is in the database
// exactly once, none is half-written, and what failed in flight is there
// once or not at all.
TEST(CokluSunucu, OneProcessKilledUnderLoadLosesNothing) {
  OrtakVeritabani db;
  QTemporaryDir gunluk;
  SunucuSureci a(db.hedef, gunluk.filePath("a.log")), b(db.hedef, gunluk.filePath("b.log"));
  ASSERT_GE(db.bayiler().size(), 2);
  const int pa = a.port(), pb = b.port();
  Trafik t(
      db, 50, [&](int i) { return i % 2 == 0 ? pa : pb; }, [pb] { return pb; });
  // Traffic through both, orders acknowledged by the process to be killed.
  const bool basladi = t.bekle([&] {
    int aSiparisleri = 0;
    for (const auto& k : t.kayitlar())
      if (k.port == pa) aSiparisleri += k.onayOlaydanOnce;
    return t.toplam() >= 300 && aSiparisleri >= 5;
  });
  a.oldur();
  t.olay();
  // Every client, wherever it started, gets on with a few more operations.
  const std::vector<int> oldurulurken = t.islemler();
  const bool devam = t.bekle([&] {
    const std::vector<int> simdi = t.islemler();
    for (size_t i = 0; i < simdi.size(); ++i)
      if (simdi[i] < oldurulurken[i] + 6) return false;
    return true;
  });
  t.durdur();
  EXPECT_TRUE(basladi) << "no traffic before the kill";
  EXPECT_TRUE(devam) << "clients stopped making progress after the kill";
  EXPECT_TRUE(b.calisiyor());

  int aHatalari = 0, onaylanan = 0;
  for (const auto& k : t.kayitlar()) {
    if (k.port == pa) {
      aHatalari += int(k.hatalar.size());
      // The call in flight failed, nothing after it.
      EXPECT_LE(k.hatalar.size(), 1) << k.hatalar.join(" | ").toStdString();
    } else {
      EXPECT_EQ(k.hatalar, QStringList()) << "a client of the process that kept running failed";
    }
    EXPECT_GE(k.sonBasariDizisi, 5);
    onaylanan += int(k.onaylanan.size());
  }
  t.denetle(Durum(db.sorgu()));
  std::printf("operations: %d, orders acknowledged: %d, failures on the killed process: %d\n",
              t.toplam(), onaylanan, aHatalari);
}

namespace {

// A PostgreSQL cluster of the test's own (scripts/pgcluster.sh), which the
// test may restart without disturbing the tests that share the suite's
// cluster; stopped and removed at the end. No URL without PostgreSQL.
class OzelKume {
 public:
  OzelKume() {
    if (calistir(QStringLiteral("start"), &url_) != 0) url_.clear();
  }
  ~OzelKume() {
    if (!url_.isEmpty()) calistir(QStringLiteral("stop"));
  }
  const QString& url() const { return url_; }
  // Fast shutdown (every session cut), then up again; returns when it
  // accepts connections.
  bool yenidenBaslat() { return calistir(QStringLiteral("restart")) == 0; }

 private:
  int calistir(const QString& komut, QString* cikti = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("bash"), {QStringLiteral(VLM_PGCLUSTER), komut, dir_.path()});
    if (!p.waitForFinished(180000)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    if (cikti) *cikti = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }
  QTemporaryDir dir_;
  QString url_;
};

}  // namespace

// The database restarted while clients call through two processes: the
// calls it cuts get the server's error on their connection (no hang, no
// crash, the connection stays), and the same connections are served again
// afterwards without a restart of the server. Nothing acknowledged is lost.
TEST(CokluSunucu, DatabaseRestartedUnderLoadIsServedAgain) {
  if (!onPostgres())
    GTEST_SKIP() << "PostgreSQL only: runs as test_server_coklu_sunucu_pg or with VLM_TEST_PG set";
  OzelKume kume;
  if (kume.url().isEmpty()) GTEST_SKIP() << "no PostgreSQL cluster could be made here";
  OrtakVeritabani db(kume.url());
  db.store.reset();  // the test's own connections would only see the restart too
  QTemporaryDir gunluk;
  SunucuSureci a(db.hedef, gunluk.filePath("a.log")), b(db.hedef, gunluk.filePath("b.log"));
  const int pa = a.port(), pb = b.port();
  Trafik t(db, 10, [&](int i) { return i % 2 == 0 ? pa : pb; }, {});
  const bool basladi = t.bekle([&] { return t.toplam() >= 100; });
  t.olay();
  const auto r0 = Clock::now();
  const bool yenilendi = kume.yenidenBaslat();
  const double yenidenSure = std::chrono::duration<double>(Clock::now() - r0).count();
  const std::vector<int> sonra = t.islemler();
  const auto r1 = Clock::now();
  const bool devam = t.bekle([&] {
    const std::vector<int> simdi = t.islemler();
    for (size_t i = 0; i < simdi.size(); ++i)
      if (simdi[i] < sonra[i] + 5 || t.kayitlar()[i].sonBasariDizisi < 5) return false;
    return true;
  });
  const double toparlanma = std::chrono::duration<double>(Clock::now() - r1).count();
  t.durdur();
  EXPECT_TRUE(basladi) << "no traffic before the restart";
  ASSERT_TRUE(yenilendi) << "the cluster did not restart";
  EXPECT_TRUE(devam) << "the clients were not served again after the restart";
  EXPECT_TRUE(a.calisiyor());
  EXPECT_TRUE(b.calisiyor());

  int hatalar = 0;
  for (const auto& k : t.kayitlar()) {
    hatalar += int(k.hatalar.size());
    for (const QString& h : k.hatalar)
      EXPECT_EQ(h, QStringLiteral("Sunucuda bir hata oluştu, işlem yapılamadı."));
    EXPECT_LT(k.enUzun, std::chrono::seconds(15)) << "a call hung";
    EXPECT_GE(k.sonBasariDizisi, 5);
  }
  EXPECT_GT(hatalar, 0) << "the restart cut no call: nothing was tested";
  t.denetle(Durum(db.sorgu()));
  std::printf(
      "restart took %.1f s, every client served again %.1f s after; operations: %d, "
      "failed: %d\n",
      yenidenSure, toparlanma, t.toplam(), hatalar);
}
