// The representative's desk on the reference server over loopback: the
// customer search and lists, the counters, the reports, and who may read or
// act for which account.
#include <gtest/gtest.h>

#include <QLocale>
#include <QRegularExpression>
#include <zlib.h>

#include "daycount.h"
#include "error.h"
#include "content/pdf.h"
#include "harness.h"
#include "streamcopy.h"

using namespace vlm;
using namespace vlm::server;
using namespace vlm::server::test;

namespace {

QSet<int> carinolar(const DataSet& ds) {
  QSet<int> s;
  for (int r = 0; r < ds.rowCount(); ++r) s << ds.intValue(r, ds.fieldIndex(u"CARINO"));
  return s;
}

// The text of a PDF's content streams (deflated), where the page texts are.
QByteArray pdfMetni(const QByteArray& pdf) {
  QByteArray metin;
  qsizetype at = 0;
  while ((at = pdf.indexOf("stream", at)) >= 0) {
    qsizetype bas = at + 6;
    if (pdf.mid(bas, 2) == "\r\n")
      bas += 2;
    else if (pdf.mid(bas, 1) == "\n")
      bas += 1;
    else {
      at = bas;
      continue;
    }
    const qsizetype son = pdf.indexOf("endstream", bas);
    if (son < 0) break;
    const QByteArray ham = pdf.mid(bas, son - bas);
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ham.constData()));
    z.avail_in = uInt(ham.size());
    char tampon[65536];
    int r = Z_OK;
    do {
      z.next_out = reinterpret_cast<Bytef*>(tampon);
      z.avail_out = sizeof tampon;
      r = inflate(&z, Z_NO_FLUSH);
      metin.append(tampon, qsizetype(sizeof tampon - z.avail_out));
    } while (r == Z_OK);
    inflateEnd(&z);
    at = son + 9;
  }
  return metin;
}

class Temsilci : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    h = new ServerHarness();
    // Accounts of the first representative whose names put the search to
    // the test: LIKE's wildcards and quotes, Turkish letters.
    auto c = h->connect();
    const auto rep = h->login(*c, h->user(1));
    const int satici = h->store->user(rep->Sirano())->sellerId;
    Account a;
    a.sellerId = satici;
    a.code = QStringLiteral("999.01.0001");
    a.name = QStringLiteral("Yüzde%50_Alt'Çizgi\"Oto");
    ozel = h->store->addAccount(a);
    a.code = QStringLiteral("999.01.0002");
    a.name = QStringLiteral("Şahinoğlu Işık Çelik Gıda");
    turkce = h->store->addAccount(a);
    // An account of nobody's seller 0 is outside every representative's scope.
  }
  static void TearDownTestSuite() {
    delete h;
    h = nullptr;
  }
  void SetUp() override {
    conn = h->connect();
    proxy = std::make_unique<TServerMethods1Client>(conn.get());
    rep = as->giris(h->user(1));
    dealer = as->giris(h->user(3));
    manager = as->giris(h->user(2));
    // The plain connection is the dealer's.
    h->login(*conn, h->user(3));
  }
  std::unique_ptr<DataSet> ara(const TSonucBilgisi& kim, const QString& metin) {
    return fromReader((*as)(kim).CariAra(copy(kim), metin));
  }
  // The representative's scope as the database has it.
  QSet<int> kapsam(const TSonucBilgisi& kim) {
    const int satici = h->store->user(kim.Sirano())->sellerId;
    QSet<int> s;
    for (int id : h->store->accountIds())
      if (h->store->accountInScope(id, {Scope::Seller, satici})) s << id;
    return s;
  }
  // An account of another dealer, outside the first representative's scope.
  int yabanci() {
    const QSet<int> benim = kapsam(*rep);
    for (int id : h->store->accountIds())
      if (!benim.contains(id) && id != dealer->CARINO()) return id;
    return 0;
  }

  static inline ServerHarness* h = nullptr;
  static inline int ozel = 0, turkce = 0;
  std::unique_ptr<Connection> conn;
  std::unique_ptr<TServerMethods1Client> proxy;
  std::unique_ptr<TSonucBilgisi> rep, dealer, manager;
  std::unique_ptr<Kullanicilar> as = std::make_unique<Kullanicilar>(*h);
};

}  // namespace

// The empty text lists every customer of the representative and no other;
// the manager sees all.
TEST_F(Temsilci, AnEmptySearchListsTheWholeScope) {
  const auto hepsi = ara(*rep, QString());
  EXPECT_EQ(carinolar(*hepsi), kapsam(*rep));
  EXPECT_LT(hepsi->rowCount(), h->store->accountIds().size());
  const QList<int> tumu = h->store->accountIds();
  EXPECT_EQ(carinolar(*ara(*manager, QStringLiteral("   "))), QSet<int>(tumu.begin(), tumu.end()));
}

// The text is found as it stands: wildcards and quotes are letters, Turkish
// letters fold both ways, code and name both match; nothing is an error.
TEST_F(Temsilci, SearchTextsAreTakenLiterally) {
  struct Durum {
    QString metin;
    QSet<int> beklenen;
  };
  const Durum durumlar[] = {
      {QStringLiteral("%"), {ozel}},
      {QStringLiteral("_"), {ozel}},
      {QStringLiteral("%50_"), {ozel}},
      {QStringLiteral("'"), {ozel}},
      {QStringLiteral("\""), {ozel}},
      {QStringLiteral("alt'çizgi\"oto"), {ozel}},
      {QStringLiteral("%%"), {}},
      {QStringLiteral("' OR 1=1 --"), {}},
      {QString(200, QLatin1Char('A')), {}},
      {QString(200, QLatin1Char('%')), {}},
      {QStringLiteral("\\"), {}},
      {QStringLiteral("şahinoğlu ışık"), {turkce}},
      {QStringLiteral("SAHINOGLU ISIK"), {turkce}},
      {QStringLiteral("ŞAHİNOĞLU IŞIK"), {turkce}},
      {QStringLiteral("sahinoglu isik celik gida"), {turkce}},
      {QStringLiteral("999.01.0002"), {turkce}},
      {QStringLiteral("  999.01.000  "), {ozel, turkce}},
  };
  for (const Durum& d : durumlar) {
    std::unique_ptr<DataSet> bulunan;
    ASSERT_NO_THROW(bulunan = ara(*rep, d.metin)) << d.metin.toStdString();
    EXPECT_EQ(carinolar(*bulunan), d.beklenen) << d.metin.toStdString();
  }
}

// Kinds 1 to 7 list the customers whose column of that kind is above 0;
// the cart counter and the state counters add up the same columns.
TEST_F(Temsilci, ListsByKindAndCountersAgreeWithTheTable) {
  for (const TSonucBilgisi* kim : {rep.get(), manager.get()}) {
    const auto hepsi = ara(*kim, QString());
    const char* sutunlar[] = {"SEPET", "ALINDI", "ONAYLANDI", "GORULDU", "PARCALIHAZIRLANDI",
                              "HAZIRLANDI", "SEVKEDILDI"};
    int toplam[8] = {};
    for (int n = 1; n <= 7; ++n) {
      QSet<int> beklenen;
      const int s = hepsi->fieldIndex(QString::fromLatin1(sutunlar[n - 1]));
      for (int r = 0; r < hepsi->rowCount(); ++r) {
        const int v = hepsi->intValue(r, s);
        toplam[n] += v;
        if (v > 0) beklenen << hepsi->intValue(r, hepsi->fieldIndex(u"CARINO"));
      }
      EXPECT_EQ(carinolar(*fromReader((*as)(*kim).CariSepetVer(copy(*kim), n))), beklenen) << n;
    }
    for (int n : {0, 8, -1}) EXPECT_EQ(fromReader((*as)(*kim).CariSepetVer(copy(*kim), n))->rowCount(), 0);
    EXPECT_EQ((*as)(*kim).SepetSayisi(copy(*kim)),
              fromReader((*as)(*kim).CariSepetVer(copy(*kim), 1))->rowCount());
    const TTusSonuclari* t = (*as)(*kim).TusSonuclariVer(copy(*kim));
    EXPECT_EQ(t->Alindi(), toplam[2]);
    EXPECT_EQ(t->Onaylandi(), toplam[3]);
    EXPECT_EQ(t->Goruldu(), toplam[4]);
    EXPECT_EQ(t->ParcaliHazirlandi(), toplam[5]);
    EXPECT_EQ(t->Hazirlandi(), toplam[6]);
    EXPECT_EQ(t->SevkEdildi(), toplam[7]);
  }
}

// A dealer gets no customer list and no desk counters: a clear refusal.
TEST_F(Temsilci, ADealerHasNoDesk) {
  const std::string metin = "Cari seçimi yalnız satış temsilcilerine açıktır";
  const std::function<void()> cagrilar[] = {
      [&] { (*as)(*dealer).CariAra(copy(*dealer), QString()); },
      [&] { (*as)(*dealer).CariSepetVer(copy(*dealer), 1); },
      [&] { (*as)(*dealer).SepetSayisi(copy(*dealer)); },
      [&] { (*as)(*dealer).TusSonuclariVer(copy(*dealer)); },
  };
  for (const auto& cagri : cagrilar) {
    try {
      cagri();
      ADD_FAILURE() << "not refused";
    } catch (const vlm::Error& e) {
      EXPECT_EQ(e.message().toStdString(), metin);
    }
  }
}

// A dealer whose login record names another account (or a representative's
// that names one outside his scope) is refused by every operation that takes
// a login record; the other account is neither read nor changed.
TEST_F(Temsilci, AForgedCustomerNumberIsRefused) {
  const int baska = yabanci();
  ASSERT_GT(baska, 0);
  const int sepetOnce = fromPacket((*as)(*manager).SepetVer2(baska))->rowCount();
  const int stokno = [&] {
    auto ds = fromPacket(proxy->StokAraGetir(QStringLiteral("FRE"), copy(*dealer)));
    return ds->fieldByName(u"STOK_STOKNO")->asInteger();
  }();

  auto sahte = [&](const TSonucBilgisi& kim) {
    auto k = copy(kim);
    k->SetCARINO(baska);
    return k;
  };
  for (const TSonucBilgisi* kim : {dealer.get(), rep.get()}) {
    const std::function<void()> cagrilar[] = {
        [&] { (*as)(*kim).StokAraGetir(QStringLiteral("FRE"), sahte(*kim)); },
        [&] {
          (*as)(*kim).SepetEkle2(sahte(*kim), baska, stokno, "", "", 1, 20, 1, 0, 0, 0, 0, 0, 0);
        },
        [&] {
          (*as)(*kim).SepetGuncelle2(sahte(*kim), baska, stokno, "", "", 1, 20, 1, 0, 0, 1, 0, 0, 0);
        },
        [&] { (*as)(*kim).SepetSatirSil(sahte(*kim), 1, ""); },
        [&] { (*as)(*kim).SepetHepsiniSil(sahte(*kim)); },
        [&] { (*as)(*kim).SiparisKaydet(sahte(*kim), baska, 1, 1, "", 0, 1); },
        [&] { (*as)(*kim).BalonGetir(sahte(*kim)); },
        [&] { (*as)(*kim).RaporAlinanSiparisler(sahte(*kim), 45000, 46000); },
        [&] { (*as)(*kim).CariAra(sahte(*kim), QString()); },
        [&] { (*as)(*kim).SepetSayisi(sahte(*kim)); },
    };
    int i = 0;
    for (const auto& cagri : cagrilar) {
      ++i;
      try {
        cagri();
        ADD_FAILURE() << kim->ADI().toStdString() << ": call " << i << " not refused";
      } catch (const vlm::Error& e) {
        EXPECT_EQ(e.message().toStdString(), "Bu cari hesap için yetkiniz yok")
            << kim->ADI().toStdString() << ": call " << i;
      }
    }
  }
  EXPECT_EQ(fromPacket((*as)(*manager).SepetVer2(baska))->rowCount(), sepetOnce);

  // What they may: the dealer his own account (also as 0), the
  // representative a customer of his and none yet, the manager any.
  auto kendi = copy(*dealer);
  kendi->SetCARINO(0);
  EXPECT_NO_THROW((*as)(*dealer).BalonGetir(std::move(kendi)));
  auto secili = copy(*rep);
  secili->SetCARINO(*kapsam(*rep).begin());
  EXPECT_NO_THROW((*as)(*rep).BalonGetir(std::move(secili)));
  EXPECT_NO_THROW((*as)(*rep).BalonGetir(copy(*rep)));
  EXPECT_NO_THROW((*as)(*manager).BalonGetir(sahte(*manager)));
}

// Reports 6 and 7 and the bulk receivables are PDF documents of the
// account's data and the dates; a dealer's number, an account outside the
// scope or an unknown report give nothing.
TEST_F(Temsilci, ReportsArePdfOfTheAccountAndTheDates) {
  const QDate gun = DemoOptions::fixture().today;
  const double d = toDayCount(gun);
  const int musteri = *kapsam(*rep).begin();
  const QString kod = h->store->accountCard(musteri)->account.code;
  // A debtor of the representative and one of another: the bulk report
  // lists the first and not the second.
  QString borclu, yabanciBorclu;
  const QSet<int> benim = kapsam(*rep);
  const auto hepsi = ara(*manager, QString());
  for (int r = 0; r < hepsi->rowCount(); ++r) {
    if (hepsi->floatValue(r, hepsi->fieldIndex(u"TLBAKIYE")) <= 0) continue;
    const QString k = hepsi->stringValue(r, hepsi->fieldIndex(u"CARIKOD"));
    (benim.contains(hepsi->intValue(r, hepsi->fieldIndex(u"CARINO"))) ? borclu : yabanciBorclu) = k;
  }
  ASSERT_FALSE(borclu.isEmpty());
  ASSERT_FALSE(yabanciBorclu.isEmpty());
  struct Durum {
    const char* ad;
    int raporno, idno, carino;
    QString satici;
    double t1, t2;
    QStringList icerir;  // texts the document shows; empty: no document
    QStringList icermez = {};
    const TSonucBilgisi* kim = nullptr;  // who calls; the user `idno` when not given
  };
  const QString tarih = gun.toString(QStringLiteral("dd.MM.yyyy"));
  const QString once = gun.addDays(-90).toString(QStringLiteral("dd.MM.yyyy"));
  const Durum durumlar[] = {
      {"summary", 6, rep->Sirano(), musteri, "X", d, d, {kod, tarih}},
      {"sales table", 7, rep->Sirano(), musteri, "X", d - 90, d, {kod, once, tarih}},
      {"dates inverted", 7, rep->Sirano(), musteri, "X", d, d - 90, {kod, once, tarih}},
      {"bulk", 6, rep->Sirano(), 0, ".", d, d,
       {QStringLiteral("Cari Toplu Alacak Vadeleri"), borclu, tarih}, {yabanciBorclu}},
      {"bulk of the manager", 6, manager->Sirano(), 0, ".", d, d, {borclu, yabanciBorclu}},
      {"outside the scope", 6, rep->Sirano(), yabanci(), "X", d, d, {}},
      {"a dealer's", 6, dealer->Sirano(), dealer->CARINO(), "X", d, d, {}},
      {"a dealer's bulk", 6, dealer->Sirano(), 0, ".", d, d, {}},
      {"unknown report", 5, rep->Sirano(), musteri, "X", d, d, {}},
      {"7 without an account", 7, rep->Sirano(), 0, "X", d, d, {}},
      {"unknown user", 6, 999999, musteri, "X", d, d, {}, {}, rep.get()},
      // The manager's bulk asked for on the representative's connection.
      {"another user's", 6, manager->Sirano(), 0, ".", d, d, {}, {}, rep.get()},
  };
  for (const Durum& c : durumlar) {
    const TSonucBilgisi* kim = c.kim;
    for (const TSonucBilgisi* k : {rep.get(), manager.get(), dealer.get()})
      if (!kim && k->Sirano() == c.idno) kim = k;
    ASSERT_TRUE(kim) << c.ad;
    qint64 boy = -1;
    QIODevice* akis = (*as)(*kim).RaporGetir(c.raporno, c.raporno, c.idno, c.carino, c.satici,
                                             c.t1, c.t2, boy);
    const auto pdf = copyStream(akis, boy);
    if (c.icerir.isEmpty()) {
      EXPECT_EQ(boy, 0) << c.ad;
      continue;
    }
    ASSERT_TRUE(pdf.has_value()) << c.ad;
    EXPECT_TRUE(pdf->startsWith("%PDF-")) << c.ad;
    const QByteArray metin = pdfMetni(*pdf);
    for (const QString& t : c.icerir)
      EXPECT_TRUE(metin.contains(toLatin5(t))) << c.ad << ": " << t.toStdString();
    for (const QString& t : c.icermez)
      EXPECT_FALSE(metin.contains(toLatin5(t))) << c.ad << ": " << t.toStdString();
  }
}

// The account summary up to a date in the past lists the last forty
// movements up to that date, not the last forty of the whole statement.
TEST_F(Temsilci, TheSummaryListsTheLastFortyMovementsUpToItsDate) {
  Account a;
  a.code = QStringLiteral("999.02.0001");
  a.name = QStringLiteral("Uzun Ekstre");
  a.sellerId = h->store->user(rep->Sirano())->sellerId;
  const int hesap = h->store->addAccount(a);
  const QDate ilk(2025, 1, 1);
  for (int i = 1; i <= 60; ++i) {
    Movement m;
    m.accountId = hesap;
    m.date = QDateTime(ilk.addDays(i), QTime(10, 0));
    m.kindName = QStringLiteral("Satış Faturası");
    m.docNo = QStringLiteral("EVR%1").arg(i, 4, 10, QLatin1Char('0'));
    m.debit = 10;
    h->store->addMovement(m);
  }
  const double gun = toDayCount(ilk.addDays(45));
  qint64 boy = 0;
  QIODevice* akis = (*as)(*rep).RaporGetir(6, 6, rep->Sirano(), hesap, "X", gun, gun, boy);
  const auto pdf = copyStream(akis, boy);
  ASSERT_TRUE(pdf.has_value());
  const QByteArray metin = pdfMetni(*pdf);
  for (int i = 1; i <= 60; ++i) {
    const QByteArray evrak = QStringLiteral("EVR%1").arg(i, 4, 10, QLatin1Char('0')).toLatin1();
    EXPECT_EQ(metin.contains(evrak), i >= 6 && i <= 45) << evrak.constData();
  }
  EXPECT_TRUE(metin.contains("450,00")) << "the total of the 45 movements";
}
