// The account's rules without windows: the balance pass, the kind of a
// movement, the report dates and table copies; and the loads against the
// reference server on loopback (what the server receives, what the tables
// hold, what a server that is down or answers with an error leaves).
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>
#include <limits>

#include "belgekurallari.h"
#include "belgesunucu.h"
#include "connection.h"
#include "daycount.h"
#include "ekstrekurallari.h"
#include "error.h"
#include "kapaliport.h"
#include "mesaj.h"
#include "netsocket.h"
#include "raporkurallari.h"
#include "records.h"
#include "sayibicim.h"
#include "seams.h"

using namespace vlm;

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
constexpr double kBos = std::numeric_limits<double>::quiet_NaN();  // a null cell

// A statement of (BORC, ALACAK) rows; NaN makes a null cell.
DataSet ekstre(const QList<std::pair<double, double>>& satirlar, bool bakiyeSutunlari = true) {
  DataSet ds;
  ds.addField(QStringLiteral("TURADI"), FieldType::String);
  ds.addField(QStringLiteral("BORC"), FieldType::Float);
  ds.addField(QStringLiteral("ALACAK"), FieldType::Float);
  if (bakiyeSutunlari) {
    ds.addField(QStringLiteral("BAKIYE"), FieldType::Float);
    ds.addField(QStringLiteral("D"), FieldType::String);
  }
  for (const auto& [borc, alacak] : satirlar) {
    const int r = ds.appendRow();
    ds.setString(r, 0, QStringLiteral("Satış Faturası"));
    if (!std::isnan(borc)) ds.setFloat(r, 1, borc);
    if (!std::isnan(alacak)) ds.setFloat(r, 2, alacak);
    if (bakiyeSutunlari) {
      // What a server may have sent: to be overwritten.
      ds.setFloat(r, 3, 999);
      ds.setString(r, 4, QStringLiteral("X"));
    }
  }
  return ds;
}

QList<double> bakiyeler(const DataSet& ds) {
  QList<double> b;
  for (int r = 0; r < ds.rowCount(); ++r) b << ds.floatValue(r, ds.fieldIndex(u"BAKIYE"));
  return b;
}
QStringList isaretler(const DataSet& ds) {
  QStringList d;
  for (int r = 0; r < ds.rowCount(); ++r) d << ds.stringValue(r, ds.fieldIndex(u"D"));
  return d;
}

TEST(BakiyeHesapla, RunningBalanceAndMarksInTableOrder) {
  struct Case {
    const char* ad;
    QList<std::pair<double, double>> satirlar;
    QList<double> bakiye;
    QStringList d;
  } cases[] = {
      {"debit then credits down below zero",
       {{100, 0}, {0, 30}, {0, 70}, {0, 10}},
       {100, 70, 0, -10},
       {"B", "B", " ", "A"}},
      // The raw sum is 5.55e-17: it prints 0,00 and gets a blank.
      {"0,1 + 0,2 - 0,3 settles", {{0.1, 0}, {0.2, 0}, {0, 0.3}}, {0.1, 0.3, 0}, {"B", "B", " "}},
      {"a credit first", {{0, 250.75}, {250.75, 0}}, {-250.75, 0}, {"A", " "}},
      // As the amount format rounds: halves away from zero.
      {"half a cent prints 0,01", {{0.005, 0}}, {0.01}, {"B"}},
      {"half a cent owed to the customer", {{0, 0.005}}, {-0.01}, {"A"}},
      {"less than half a cent is zero", {{0.004, 0}, {0, 0.008}}, {0, 0}, {" ", " "}},
      {"1,005 prints 1,01", {{1.005, 0}}, {1.01}, {"B"}},
      {"both columns on one row", {{40, 15}, {0, 25}}, {25, 0}, {"B", " "}},
      {"empty and broken amounts count as 0",
       {{kBos, 20}, {30, kBos}, {std::numeric_limits<double>::infinity(), 0}, {kBos, kBos}},
       {-20, 10, 10, 10},
       {"A", "B", "B", "B"}},
      {"an empty statement", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    DataSet ds = ekstre(c.satirlar);
    ASSERT_TRUE(BakiyeHesapla(ds));
    EXPECT_EQ(bakiyeler(ds), c.bakiye);
    EXPECT_EQ(isaretler(ds), c.d);
    for (int r = 0; r < ds.rowCount(); ++r) {
      // No negative zero: it would print and filter apart from 0.
      EXPECT_FALSE(std::signbit(ds.floatValue(r, 3)) && ds.floatValue(r, 3) == 0) << r;
    }
    EXPECT_EQ(ds.recNo(), ds.isEmpty() ? -1 : 0);
  }
}

// Over many small amounts the sum drifts off the cent; the printed balance
// and the mark agree on every row, and a settled account is blank.
TEST(BakiyeHesapla, MarksAgreeWithThePrintedBalance) {
  QList<std::pair<double, double>> satirlar;
  for (int i = 0; i < 2000; ++i) satirlar << std::pair{0.1, 0.0} << std::pair{0.0, 0.07};
  satirlar << std::pair{0.0, 60.0};
  DataSet ds = ekstre(satirlar);
  ASSERT_TRUE(BakiyeHesapla(ds));
  const QLocale c = QLocale::c();
  for (int r = 0; r < ds.rowCount(); ++r) {
    const QString basilan = FormatFloat(QString::fromLatin1(kTutarBicimi), ds.floatValue(r, 3), c);
    const QString d = ds.stringValue(r, 4);
    const QString beklenen = basilan == u"0.00" ? QStringLiteral(" ")
                             : basilan.startsWith(u'-') ? QStringLiteral("A")
                                                        : QStringLiteral("B");
    ASSERT_EQ(d, beklenen) << "row " << r << " prints " << basilan.toStdString();
  }
  EXPECT_EQ(ds.stringValue(ds.rowCount() - 1, 4), QStringLiteral(" "));
  EXPECT_EQ(ds.floatValue(ds.rowCount() - 1, 3), 0.0);
}

TEST(BakiyeHesapla, MissingColumns) {
  // BAKIYE and D missing: added and written.
  DataSet eksik = ekstre({{10, 0}, {0, 25}}, false);
  ASSERT_TRUE(BakiyeHesapla(eksik));
  EXPECT_EQ(bakiyeler(eksik), (QList<double>{10, -15}));
  EXPECT_EQ(isaretler(eksik), (QStringList{"B", "A"}));
  // Without ALACAK there is no balance to work out: nothing is written.
  DataSet alacaksiz;
  alacaksiz.addField(QStringLiteral("BORC"), FieldType::Float);
  alacaksiz.addField(QStringLiteral("BAKIYE"), FieldType::Float);
  alacaksiz.setFloat(alacaksiz.appendRow(), 0, 5);
  alacaksiz.setFloat(0, 1, 77);
  EXPECT_FALSE(BakiyeHesapla(alacaksiz));
  EXPECT_EQ(alacaksiz.floatValue(0, 1), 77);
  EXPECT_EQ(alacaksiz.fieldCount(), 2);
}

TEST(HareketTuru, ByTheMovementsName) {
  const std::pair<const char*, int> cases[] = {
      {"Satış Faturası", 2},    {"Alış Faturası", 2},  {"Satış İade Faturası", 2},
      {"Tahsilat", 1},          {"Tediye", 1},         {"Tahsilat Makbuzu", 0},
      {"tahsilat", 0},          {"TAHSİLAT", 0},       {"Virman", 0},
      {" Tahsilat", 0},         {"Tahsilat ", 0},      {"satış faturası", 0},
      {"Fatura", 2},            {"", 0},               {"Devir", 0},
  };
  for (const auto& [ad, tur] : cases) EXPECT_EQ(HareketTuru(QString::fromUtf8(ad)), tur) << ad;
  EXPECT_EQ(HareketTuru(QString()), 0);  // a null TURADI
}

TEST(MakbuzYolu, InTheDocumentsFolder) {
  EXPECT_EQ(MakbuzYolu(QStringLiteral("/home/bayi/Belgeler"), 37),
            QStringLiteral("/home/bayi/Belgeler/sanalposodeme37.pdf"));
  EXPECT_EQ(MakbuzYolu(QStringLiteral("C:/Users/bayi/Documents"), 1204),
            QStringLiteral("C:/Users/bayi/Documents/sanalposodeme1204.pdf"));
  EXPECT_EQ(MakbuzYolu(QString(), 37), QString());
}

TEST(RaporTarihi, TheDatePartAsADayNumber) {
  EXPECT_EQ(RaporTarihi(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0);
  EXPECT_EQ(RaporTarihi(QDateTime(QDate(2024, 6, 14), QTime(0, 0))), 45457);
  EXPECT_EQ(RaporTarihi(QDateTime(QDate(2024, 6, 14), QTime(23, 59, 59))), 45457);
  EXPECT_EQ(RaporTarihi(QDateTime(QDate(2034, 6, 14), QTime(8, 0))) -
                RaporTarihi(QDateTime(QDate(2024, 6, 14), QTime(17, 0))),
            3652);
}

// The answer's columns go into the layout by name: another order, a column
// the layout lacks (left out), a missing one (empty), other types.
TEST(RaporSatirlariniKopyala, ByNameIntoTheLayout) {
  DataSet kaynak;
  kaynak.addField(QStringLiteral("tutar"), FieldType::Float);
  kaynak.addField(QStringLiteral("FAZLA"), FieldType::String);
  kaynak.addField(QStringLiteral("IDNO"), FieldType::Integer);
  kaynak.addField(QStringLiteral("TARIH"), FieldType::DateTime);
  kaynak.addField(QStringLiteral("SATICIADI"), FieldType::String);
  for (int i = 0; i < 3; ++i) {
    const int r = kaynak.appendRow();
    kaynak.setFloat(r, 0, 10.5 * (i + 1));
    kaynak.setString(r, 1, QStringLiteral("x"));
    kaynak.setInteger(r, 2, 100 + i);
    kaynak.setDateTime(r, 3, QDateTime(QDate(2024, 6, 14 - i), QTime(15, 45)));
    kaynak.setString(r, 4, QString::fromUtf8(std::string(80, 'S').c_str()));
  }
  DataSet hedef;
  RaporTablosuKur(RaporTuru::AlinanSiparisler, hedef);
  hedef.appendRow();  // an older row: replaced
  RaporSatirlariniKopyala(kaynak, hedef);
  ASSERT_EQ(hedef.rowCount(), 3);
  EXPECT_EQ(hedef.fieldIndex(u"FAZLA"), -1);
  const int tutar = hedef.fieldIndex(u"TUTAR"), idno = hedef.fieldIndex(u"IDNO"),
            tarih = hedef.fieldIndex(u"TARIH");
  EXPECT_EQ(hedef.field(idno)->dataType(), FieldType::Float);
  EXPECT_EQ(hedef.field(tarih)->dataType(), FieldType::Date);
  EXPECT_EQ(hedef.floatValue(2, tutar), 31.5);
  EXPECT_EQ(hedef.floatValue(1, idno), 101.0);
  EXPECT_EQ(hedef.dateTimeValue(2, tarih).date(), QDate(2024, 6, 12));
  EXPECT_TRUE(hedef.isNull(0, hedef.fieldIndex(u"CARIADI")));
  // A text longer than the layout's 50 is kept whole.
  EXPECT_EQ(hedef.stringValue(0, hedef.fieldIndex(u"SATICIADI")).size(), 80);
}

// ---- Against the reference server ----

using test::kapaliPort;

class Sunucuyla : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s = new test::BelgeSunucusu; }
  static void TearDownTestSuite() {
    delete s;
    s = nullptr;
  }
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s->sifirla();
    setWaitHook([](int) {});
    bilgi = s->giris(3);
  }
  void TearDown() override {
    setWaitHook({});
    QLocale::setDefault(QLocale::c());
  }
  // A connection speaking as `kim` (the dealer when not given).
  std::unique_ptr<Connection> baglanti(quint16 port = 0, const TSonucBilgisi* kim = nullptr) {
    auto c = std::make_unique<Connection>();
    c->setHostName(QStringLiteral("127.0.0.1"));
    c->setPort(port ? port : s->h().rpc.port());
    c->setReadTimeout(20000);
    server::test::kimlikVer(*c, kim ? *kim : *bilgi);
    return c;
  }
  // A statement row of the account of the given kind: its IDNO, or 0.
  int belge(const char* tur, const std::function<bool(int)>& uygun = {}) {
    auto st = s->h().yonetici()->CariEkstreVer(bilgi->CARINO());
    for (int r = 0; r < st->rowCount(); ++r) {
      if (st->stringValue(r, st->fieldIndex(u"TURADI")) != QString::fromUtf8(tur)) continue;
      const int id = st->intValue(r, st->fieldIndex(u"IDNO"));
      if (!uygun || uygun(id)) return id;
    }
    return 0;
  }

  static inline test::BelgeSunucusu* s = nullptr;
  std::unique_ptr<TSonucBilgisi> bilgi;
  ScriptedMessages mesajlar;
};

TEST_F(Sunucuyla, StatementLoadsTheAccountsMovementsAndKeepsThemOnFailure) {
  auto bagc = baglanti();
  DataSet EKSTRE;
  ASSERT_FALSE(EkstreGetir(*bagc, bilgi->CARINO(), EKSTRE));
  EXPECT_EQ(s->istekler(), (QList<test::Istek>{{"CariEkstreVer", {bilgi->CARINO()}, {}}}));
  const auto sunucu = s->h().yonetici()->CariEkstreVer(bilgi->CARINO());
  ASSERT_GT(EKSTRE.rowCount(), 3);
  EXPECT_EQ(EKSTRE.rowCount(), sunucu->rowCount());
  // The pass over the real statement ends at the account's balance.
  ASSERT_TRUE(BakiyeHesapla(EKSTRE));
  const auto kart = s->h().store->accountCard(bilgi->CARINO());
  EXPECT_NEAR(EKSTRE.floatValue(EKSTRE.rowCount() - 1, EKSTRE.fieldIndex(u"BAKIYE")),
              kart->debit - kart->credit, 0.005);
  EXPECT_FALSE(bagc->isOpen());
  const int satir = EKSTRE.rowCount();

  // A server that is down: 11 attempts, no final message, the rows stay.
  EXPECT_TRUE(EkstreGetir(*baglanti(kapaliPort()), bilgi->CARINO(), EKSTRE));
  EXPECT_EQ(mesajlar.shown().size(), 11);
  EXPECT_FALSE(mesajlar.texts().contains(kBaglantiYok));
  EXPECT_EQ(EKSTRE.rowCount(), satir);
  // The server's error, and an answer cut short: failed, the rows stay.
  s->cevap("CariEkstreVer", [](Call&) { throw Error(QStringLiteral("Ekstre alınamadı")); });
  EXPECT_TRUE(EkstreGetir(*bagc, bilgi->CARINO(), EKSTRE));
  EXPECT_EQ(EKSTRE.rowCount(), satir);
  s->cevap("CariEkstreVer", [](Call& c) { c.setResultValue(Value::bytes(ValueKind::Reader, QByteArray("\x9f\x01", 2))); });
  EXPECT_TRUE(EkstreGetir(*bagc, bilgi->CARINO(), EKSTRE));
  EXPECT_EQ(EKSTRE.rowCount(), satir);
}

TEST_F(Sunucuyla, InvoiceLinesAndTotals) {
  const int fatura = belge("Satış Faturası", [this](int id) {
    return s->h().yonetici()->FaturaGetir(bilgi->CARINO(), id)->rowCount() > 1;
  });
  ASSERT_GT(fatura, 0);
  auto bagc = baglanti();
  DataSet satirlar, alt;
  ASSERT_TRUE(FaturaSatirlariGetir(*bagc, bilgi->CARINO(), fatura, satirlar));
  ASSERT_TRUE(FaturaAltiGetir(*bagc, fatura, alt));
  EXPECT_EQ(s->istekler(), (QList<test::Istek>{{"FaturaGetir", {bilgi->CARINO(), fatura}, {}},
                                               {"FaturaAltGetir", {fatura}, {}}}));
  // The last row received is the current one; amounts carry the format.
  EXPECT_EQ(satirlar.recNo(), satirlar.rowCount() - 1);
  EXPECT_EQ(satirlar.fieldByName(u"STOKHAR_NETTLTUTAR")->displayFormat(),
            QString::fromLatin1(kTutarBicimi));
  EXPECT_GT(alt.fieldByName(u"KDVDAHIL")->asFloat(), 0);
  EXPECT_FALSE(bagc->isOpen());

  // Down: 11 attempts and the final message; the table untouched.
  mesajlar.clear();
  EXPECT_FALSE(FaturaSatirlariGetir(*baglanti(kapaliPort()), bilgi->CARINO(), fatura, satirlar));
  EXPECT_EQ(mesajlar.shown().size(), 12);
  EXPECT_EQ(mesajlar.texts().last(), kBaglantiYok);
  EXPECT_GT(satirlar.rowCount(), 1);
  // The server's error is raised.
  s->cevap("FaturaAltGetir", [](Call&) { throw Error(QStringLiteral("Fatura yok")); });
  EXPECT_THROW(FaturaAltiGetir(*bagc, fatura, alt), Error);
}

TEST_F(Sunucuyla, CollectionAndItsPaymentNumberOnOneConnection) {
  int kart = 0, nakit = 0;
  for (int id : s->h().store->accountIds()) {
    auto st = s->h().yonetici()->CariEkstreVer(id);
    for (int r = 0; r < st->rowCount(); ++r) {
      if (st->stringValue(r, st->fieldIndex(u"TURADI")) != u"Tahsilat") continue;
      const int doc = st->intValue(r, st->fieldIndex(u"IDNO"));
      (s->h().yonetici()->SanalposSiranoVer(doc) > 0 ? kart : nakit) = doc;
    }
  }
  ASSERT_GT(kart, 0);
  ASSERT_GT(nakit, 0);
  // The two may be other accounts': a manager may look at them.
  const auto yonetici = s->giris(2);
  auto bagc = baglanti(0, yonetici.get());
  for (const int doc : {kart, nakit}) {
    s->sifirla();
    DataSet TAH;
    int sirano = -1;
    ASSERT_TRUE(TahsilatGetir(*bagc, doc, TAH, sirano));
    EXPECT_EQ(s->istekler(), (QList<test::Istek>{{"Tahsilat", {doc}, {}},
                                                 {"SanalposSiranoVer", {doc}, {}}}));
    EXPECT_EQ(TAH.rowCount(), 1);
    EXPECT_EQ(sirano, s->h().yonetici()->SanalposSiranoVer(doc));
    EXPECT_EQ(sirano > 0, doc == kart);
  }
  EXPECT_EQ(s->h().rpc.connectionsAccepted() > 0, true);
}

TEST_F(Sunucuyla, ReportsSendTheDatesAsTheyAreAndACopyOfTheLogin) {
  auto temsilci = s->giris(2);
  auto bag = baglanti(0, temsilci.get());
  DataSet siparis;
  const QDateTime ileri(QDate(2024, 6, 14), QTime(16, 30)), geri(QDate(2024, 1, 2), QTime(9, 0));
  ASSERT_TRUE(RaporGetir(RaporTuru::AlinanSiparisler, *bag, *temsilci, ileri, geri, siparis));
  ASSERT_EQ(s->istekler().size(), 1);
  EXPECT_EQ(s->istekler()[0],
            (test::Istek{"RaporAlinanSiparisler", {45457.0, 45293.0}, temsilci->ADI()}));
  EXPECT_GT(siparis.rowCount(), 0);
  EXPECT_EQ(siparis.recNo(), 0);
  EXPECT_EQ(siparis.fieldCount(), RaporDuzeni(RaporTuru::AlinanSiparisler).size());
  EXPECT_EQ(siparis.fieldByName(u"TUTAR")->displayFormat(), QString::fromLatin1(kTutarBicimi));
  EXPECT_FALSE(bag->isOpen());
  // Every column of the layout came: none is empty on every row.
  for (int c = 0; c < siparis.fieldCount(); ++c) {
    bool dolu = false;
    for (int r = 0; r < siparis.rowCount() && !dolu; ++r) dolu = !siparis.isNull(r, c);
    EXPECT_TRUE(dolu) << siparis.field(c)->fieldName().toStdString();
  }
  const int satir = siparis.rowCount();

  // Down: only the attempts' own boxes; the rows stay.
  EXPECT_FALSE(RaporGetir(RaporTuru::AlinanSiparisler, *baglanti(kapaliPort()), *temsilci, ileri,
                          ileri, siparis));
  EXPECT_EQ(mesajlar.shown().size(), 11);
  EXPECT_FALSE(mesajlar.texts().contains(kBaglantiYok));
  EXPECT_EQ(siparis.rowCount(), satir);
  // The server's error is raised; the rows stay.
  s->cevap("RaporAlinanSiparisler", [](Call&) { throw Error(QStringLiteral("Yetkiniz yok")); });
  EXPECT_THROW(RaporGetir(RaporTuru::AlinanSiparisler, *bag, *temsilci, ileri, ileri, siparis),
               Error);
  EXPECT_EQ(siparis.rowCount(), satir);
}

}  // namespace
