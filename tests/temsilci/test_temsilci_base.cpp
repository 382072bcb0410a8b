// The desk's rules without widgets: the search text, the counters' captions,
// the information panel, the reports' requests and files; and the desk's
// calls against the reference server on loopback (what the server
// receives, what comes into the list, what the shell is handed).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTcpServer>
#include <QTemporaryDir>

#include "connection.h"
#include "daycount.h"
#include "error.h"
#include "masasunucu.h"
#include "mesaj.h"
#include "records.h"
#include "seams.h"
#include "temsilcicagrilari.h"
#include "temsilcikurallari.h"

using namespace vlm;

namespace {

class Turkce : public ::testing::Test {
 protected:
  // The Turkish default locale gives "." as the thousands separator and "," as the decimal mark,
  // which the panel and balance expectations depend on. TearDown restores the C locale so later
  // tests do not inherit it.
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
  void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

}  // namespace

// The cases show CariAramaMetni trims surrounding blanks and turns the dotless "ı" into "i".
// Capital "I" and "İ" stay as they are, all-blank or null input gives a null string, and the SQL
// wildcard and quote characters pass through untouched.
TEST(Arama, DotlessIBecomesIThenTheBlanksGo) {
  const struct {
    QString kutu, aranan;
  } durumlar[] = {
      {QStringLiteral("ışık"), QStringLiteral("işik")},
      {QStringLiteral("  KIRIKKALE ıı "), QStringLiteral("KIRIKKALE ii")},
      {QStringLiteral("IİıiI"), QStringLiteral("IİiiI")},  // case-sensitive: "I" stays
      {QStringLiteral("   "), QString()},
      {QString(), QString()},
      {QStringLiteral("%_'"), QStringLiteral("%_'")},
  };
  // Each case streams its input, so a failure names the case.
  for (const auto& d : durumlar) EXPECT_EQ(CariAramaMetni(d.kutu), d.aranan) << d.kutu.toStdString();
  // HarfDuzelt only swaps the letter; the trimming seen above happens in CariAramaMetni.
  EXPECT_EQ(HarfDuzelt(QStringLiteral(" ı ")), QStringLiteral(" i "));  // no trimming
}

TEST(Sayaclar, CartEmptyForNothingStatesAlwaysANumber) {
  const struct {
    int sayi;
    const char* sepet;
  } durumlar[] = {{0, ""}, {-3, ""}, {1, "1"}, {12, "12"}, {12345, "12345"}};
  for (const auto& d : durumlar) EXPECT_EQ(SepetSayaci(d.sayi), QString::fromLatin1(d.sepet));

  TTusSonuclari t;
  // A default TTusSonuclari still shows "0" on all six status buttons, unlike the cart caption.
  EXPECT_EQ(DurumSayaclari(t), (std::array<QString, 6>{"0", "0", "0", "0", "0", "0"}));
  t.SetAlindi(1);
  t.SetOnaylandi(2);
  t.SetGoruldu(3);
  t.SetParcaliHazirlandi(4);
  t.SetHazirlandi(5);
  // 16 checks that a two-digit count passes through whole.
  t.SetSevkEdildi(16);
  // The buttons' order: alındı, onaylandı, görüldü, parçalı, hazırlandı, sevk.
  EXPECT_EQ(DurumSayaclari(t), (std::array<QString, 6>{"1", "2", "3", "4", "5", "16"}));
}

TEST(Sayaclar, ButtonsHintsAndKinds) {
  const auto& d = SayacDugmeleri();
  QStringList adlar;
  for (const SayacDugmesi& b : d) adlar << QString::fromLatin1(b.ad);
  EXPECT_EQ(adlar, QStringList({"sBitBtn2", "sepettus", "alinditus", "onaylanditus", "goruldutus",
                                "parcalihazirlandi", "hazirlanditus", "sevktus"}));
  // Each button's tur equals its position, 0 through 7, with sBitBtn2 as 0.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(d[size_t(i)].tur, i);
  // IpucuMetni gives the displayed hint text, including its embedded line break.
  EXPECT_EQ(IpucuMetni(d[1].ipucu), QStringLiteral("Sipariş sepetinde \nstok olan carileri listeler."));
  EXPECT_EQ(IpucuMetni(d[2].ipucu), QStringLiteral("Yeni Alınan \nSiparişleri Listeler"));
  EXPECT_EQ(IpucuMetni(d[5].ipucu), QStringLiteral("Eksik Hazırlanan siparişler"));
}

// The panel's texts of one row: as the table gives them, and a row whose
// optional cells are all null (or whose columns are missing) fills every
// value part with nothing.
TEST_F(Turkce, InformationPanelLabelByLabel) {
  // String columns carry the names the panel reads, and three numeric columns hold discount, term
  // and balance.
  DataSet ds;
  const char* metinler[] = {"CARIKOD", "CARIADI", "YETKILI", "OZELKOD", "ANAGRUP", "ALTGRUP",
                            "ADRES1",  "ADRES2",  "ILCE",    "IL",      "VERGIDAIRESI",
                            "VERGINO", "TEL1",    "TEL2",    "FAX1",    "FAX2",   "GSM",
                            "EMAIL",   "DURUM"};
  for (const char* a : metinler) ds.addField(QString::fromLatin1(a), FieldType::String);
  ds.addField(QStringLiteral("INDIRIM"), FieldType::Float);
  ds.addField(QStringLiteral("VADE"), FieldType::Integer);
  ds.addField(QStringLiteral("TLBAKIYE"), FieldType::Float);
  const int dolu = ds.appendRow();
  for (const char* a : metinler)
    ds.setString(dolu, ds.fieldIndex(QString::fromLatin1(a)), QString::fromLatin1(a).toLower());
  // DURUM is overwritten with "B" because the state is shown after the balance, not on a line of
  // its own.
  ds.setString(dolu, ds.fieldIndex(u"DURUM"), QStringLiteral("B"));
  ds.setFloat(dolu, ds.fieldIndex(u"INDIRIM"), 12.5);
  ds.setInteger(dolu, ds.fieldIndex(u"VADE"), 45);
  ds.setFloat(dolu, ds.fieldIndex(u"TLBAKIYE"), 1234.5);
  const int bos = ds.appendRow();  // every cell null

  // Nineteen string columns collapse into fifteen lines. ADRES1, ADRES2 and ILCE/IL share the
  // address line, VERGIDAIRESI/VERGINO share one, and TEL and FAX pairs are joined with a newline.
  const QList<PanelSatiri> p = CariPaneli(ds, dolu);
  QStringList etiketler, degerler;
  for (const PanelSatiri& s : p) {
    etiketler << s.etiket;
    degerler << s.metin;
  }
  EXPECT_EQ(etiketler, QStringList({"CariKod:", "Cari Adı:", "Yetkili:", "Özel Kod:", "Ana Grup:",
                                    "Alt Grup:", "Adres:", "Vergi D.:", "Telefon:", "Fax:", "Gsm:",
                                    "E-mail:", "İndirim %:", "Vade (Gün):", "Bakiye:"}));
  // The discount 12.5 shows as "12,5" with no fixed decimals, while the balance is grouped and
  // gets two decimals.
  EXPECT_EQ(degerler,
            QStringList({"carikod", "cariadi", "yetkili", "ozelkod", "anagrup", "altgrup",
                         "adres1\nadres2\nilce/il", "vergidairesi/vergino", "tel1\ntel2",
                         "fax1\nfax2", "gsm", "email", "12,5", "45", "1.234,50 B"}));

  QStringList bosDegerler;
  for (const PanelSatiri& s : CariPaneli(ds, bos)) bosDegerler << s.metin;
  // In the null row the separators remain ("\n\n/", "/", "\n"), and discount and term are empty
  // rather than "0". The balance becomes "0,00 ", keeping the space before the empty state.
  EXPECT_EQ(bosDegerler, QStringList({"", "", "", "", "", "", "\n\n/", "/", "\n", "\n", "", "", "",
                                      "", "0,00 "}));
  // Missing columns are treated like null cells: the code still shows, and the balance falls back
  // to "0,00 ".
  DataSet yalnizKod;  // a table without most columns
  yalnizKod.addField(QStringLiteral("CARIKOD"), FieldType::String);
  yalnizKod.setString(yalnizKod.appendRow(), 0, QStringLiteral("120.01"));
  EXPECT_EQ(CariPaneli(yalnizKod, 0).first().metin, QStringLiteral("120.01"));
  EXPECT_EQ(CariPaneli(yalnizKod, 0).last().metin, QStringLiteral("0,00 "));
}

TEST_F(Turkce, BalanceInTheAmountFormatThenTheState) {
  EXPECT_EQ(BakiyeMetni(1234.5, QStringLiteral("B")), QStringLiteral("1.234,50 B"));
  // The amount is rounded to two decimals, so -1234567.891 becomes "-1.234.567,89", followed by a
  // space and the state.
  EXPECT_EQ(BakiyeMetni(-1234567.891, QStringLiteral("A")), QStringLiteral("-1.234.567,89 A"));
  EXPECT_EQ(BakiyeMetni(0, QString()), QStringLiteral("0,00 "));
}

// Which report asks for what: the row's customer for the summary, the login
// record's for the sales table (the row only has to be there), 0 and "." or
// the type 1 user's name for the bulk receivables.
TEST(Raporlar, RequestsOfTheThreeEntries) {
  // This login record has CARINO 77 and the name PLASYER1; its customer type is set per case
  // below.
  TSonucBilgisi bilgi;
  bilgi.SetCARINO(77);
  bilgi.SetADI(QStringLiteral("PLASYER1"));
  const OdakSatiri satir{1234, QStringLiteral("Caner Ilgazlı")};
  const OdakSatiri sifir{0, QStringLiteral("X")};
  // The summary asks for report 6 with the row's number. The sales table asks for report 7 with
  // the login's 77 and both dates. A row number of 0 or no row gives nothing for both. The bulk
  // report uses 6 with carino 0 and the name PLASYER1 for type 1, or "." otherwise.
  const struct {
    const char* ad;
    CariRaporu rapor;
    int tip;
    std::optional<OdakSatiri> satir;
    std::optional<RaporIstegi> beklenen;
  } durumlar[] = {
      {"summary", CariRaporu::CariOzeti, 1, satir, RaporIstegi{6, 1234, satir.satici, false}},
      {"summary, CARINO 0", CariRaporu::CariOzeti, 1, sifir, std::nullopt},
      {"summary, no row", CariRaporu::CariOzeti, 1, std::nullopt, std::nullopt},
      {"sales table", CariRaporu::AlisSatisTablosu, 2, satir, RaporIstegi{7, 77, satir.satici, true}},
      {"sales table, CARINO 0", CariRaporu::AlisSatisTablosu, 2, sifir, std::nullopt},
      {"sales table, no row", CariRaporu::AlisSatisTablosu, 1, std::nullopt, std::nullopt},
      {"bulk, type 1", CariRaporu::TopluAlacakVadeleri, 1, std::nullopt,
       RaporIstegi{6, 0, QStringLiteral("PLASYER1"), false}},
      {"bulk, type 2", CariRaporu::TopluAlacakVadeleri, 2, satir,
       RaporIstegi{6, 0, QStringLiteral("."), false}},
  };
  for (const auto& d : durumlar) {
    bilgi.SetMusteriTipi(d.tip);
    const auto r = RaporIstegiHazirla(d.rapor, bilgi, d.satir);
    // ASSERT stops the case before d.beklenen is dereferenced when only one side has a value.
    ASSERT_EQ(r.has_value(), d.beklenen.has_value()) << d.ad;
    if (!r) continue;
    EXPECT_EQ(r->raporno, d.beklenen->raporno) << d.ad;
    EXPECT_EQ(r->carino, d.beklenen->carino) << d.ad;
    EXPECT_EQ(r->saticiadi, d.beklenen->saticiadi) << d.ad;
    EXPECT_EQ(r->ikiTarih, d.beklenen->ikiTarih) << d.ad;
  }
  // The file name is rapor<raporno+carino>.pdf: 6+1234 gives 1240, and 6+0 gives 6.
  EXPECT_EQ(RaporDosyasi(QStringLiteral("/ev/Belgeler"), 6, 1234),
            QStringLiteral("/ev/Belgeler/rapor1240.pdf"));
  EXPECT_EQ(RaporDosyasi(QStringLiteral("/ev/Belgeler"), 6, 0),
            QStringLiteral("/ev/Belgeler/rapor6.pdf"));
  // 7+2147483647 is expected as 2147483654, past the int range, so the sum must not wrap to a
  // negative number.
  EXPECT_EQ(RaporDosyasi(QStringLiteral("B"), 7, 2147483647), QStringLiteral("B/rapor2147483654.pdf"));
}

// ---- Against the reference server ------------------------------------------

namespace {

// One reference server serves the whole suite. Each test resets it, logs in as user 1 for its
// login record, and takes a fresh connection.
class Masa : public Turkce {
 protected:
  static void SetUpTestSuite() { s = new test::MasaSunucusu; }
  static void TearDownTestSuite() {
    delete s;
    s = nullptr;
  }
  void SetUp() override {
    Turkce::SetUp();
    s->sifirla();
    rep = s->giris(1);
    bag = s->baglanti();
    // The hook records each path handed to the shell and reads the file at that moment, so tests
    // see exactly the bytes that would be opened.
    setShellHook([this](const QString& hedef, const QString&) {
      acilan << hedef;
      QFile f(hedef);
      acilanBaytlar << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    });
  }
  void TearDown() override {
    // The hook captures this, so it is cleared before the fixture is destroyed.
    setShellHook({});
    Turkce::TearDown();
  }

  static inline test::MasaSunucusu* s = nullptr;
  std::unique_ptr<Connection> bag;
  std::unique_ptr<TSonucBilgisi> rep;
  QStringList acilan;
  QList<QByteArray> acilanBaytlar;
  // The report test requires this message log to stay empty, since failures there are silent.
  ScriptedMessages mesajlar;
  // Report files are written into this temporary folder, which is removed with the fixture.
  QTemporaryDir klasor;
};

}  // namespace

// An empty search lists every customer the server returns for this user,
// with the amounts in the amount format; a list by kind sends the kind.
TEST_F(Masa, ListsComeWholeFromTheServer) {
  DataSet cariler;
  CarileriGetir(*bag, *rep, QString(), cariler);
  // The expected row count comes from calling the server's own CariAra directly with the same
  // login and an empty text.
  const auto beklenen = s->h().as(*rep)->CariAra(rep.get(), QString());
  EXPECT_EQ(cariler.rowCount(), beklenen->rowCount());
  EXPECT_GT(cariler.rowCount(), 1);
  EXPECT_EQ(cariler.fieldByName(u"TLBAKIYE")->displayFormat(), QStringLiteral("#,###,##0.00"));
  // After loading, the list's cursor is on the first row.
  EXPECT_EQ(cariler.recNo(), 0);
  CariListesiGetir(*bag, *rep, 3, cariler);
  // The server logs calls in order: the search with the user's name and null text, then
  // CariSepetVer with kind 3.
  const auto c = s->cagrilar();
  ASSERT_EQ(c.size(), 2);
  EXPECT_EQ(c[0].islem, QStringLiteral("CariAra"));
  EXPECT_EQ(c[0].kullanici, rep->ADI());
  EXPECT_EQ(c[0].metin, QString());
  EXPECT_EQ(c[1].islem, QStringLiteral("CariSepetVer"));
  EXPECT_EQ(c[1].n, 3);
  EXPECT_FALSE(bag->isOpen());  // closed again
}

// A failure is raised and the list stays as it was: a refused call, a
// server that cannot be reached.
TEST_F(Masa, AFailureLeavesTheListAsItWas) {
  DataSet cariler;
  CarileriGetir(*bag, *rep, QString(), cariler);
  const int once = cariler.rowCount();
  // A copy of the login with a wrong password makes the server refuse, which must surface as
  // vlm::Error.
  auto sahte = std::make_unique<TSonucBilgisi>();
  sahte->Kopyala(*rep);
  sahte->SetSIFRE(QStringLiteral("YANLIS"));
  EXPECT_THROW(CarileriGetir(*bag, *sahte, QString(), cariler), vlm::Error);
  EXPECT_EQ(cariler.rowCount(), once);

  Connection yok;
  yok.setHostName(QStringLiteral("127.0.0.1"));
  // The temporary QTcpServer picks a free local port and stops listening when the lambda returns,
  // so connecting to that port finds no server.
  yok.setPort([] {
    QTcpServer t;
    t.listen(QHostAddress::LocalHost, 0);
    return t.serverPort();
  }());
  // For an unreachable server only some exception is required, not a particular type.
  EXPECT_ANY_THROW(CariListesiGetir(yok, *rep, 1, cariler));
  EXPECT_ANY_THROW(SepetSayisiAl(yok, *rep));
  EXPECT_EQ(cariler.rowCount(), once);
}

TEST_F(Masa, CountersAsTheServerCountsThem) {
  EXPECT_EQ(SepetSayisiAl(*bag, *rep), s->h().as(*rep)->SepetSayisi(rep.get()));
  // The six server counters are given in button order and must come back unchanged in the
  // captions.
  s->sayaclar({1, 2, 3, 4, 5, 6});
  TTusSonuclari t;
  TusSonuclariAl(*bag, *rep, t);
  EXPECT_EQ(DurumSayaclari(t), (std::array<QString, 6>{"1", "2", "3", "4", "5", "6"}));
}

// The report: the server gets the request with the user's number and the
// dates as day numbers; the file replaces an older one and reaches the shell
// whole. A stream shorter than announced, or none, leaves no file and opens
// nothing, silently.
TEST_F(Masa, ReportFileWholeOrNothing) {
  const QDate t1(2026, 3, 1), t2(2026, 3, 31);
  // The customer number is the login's CARINO when positive, otherwise 0, and the expected path
  // follows the RaporDosyasi rule of 7 plus that number.
  const RaporIstegi istek{7, rep->CARINO() > 0 ? rep->CARINO() : 0, QStringLiteral("X"), true};
  const QString yol = klasor.path() + QStringLiteral("/rapor") +
                      QString::number(7 + istek.carino) + QStringLiteral(".pdf");
  // The payload looks like a small PDF of a little over 3000 bytes.
  const QByteArray pdf = "%PDF-1.4 " + QByteArray(3000, 'x') + " %%EOF";

  // boy is the length the server announces. The whole and empty cases pass -1, while the short and
  // long cases announce ten bytes more or fewer than are sent.
  const struct {
    const char* ad;
    QByteArray bayt;
    qint64 boy;
    bool acilir;
  } durumlar[] = {
      {"whole", pdf, -1, true},
      {"shorter than announced", pdf, pdf.size() + 10, false},
      {"longer than announced", pdf, pdf.size() - 10, false},
      {"empty", QByteArray(), -1, false},
      {"exactly 1024 bytes", QByteArray(1024, 'p'), -1, true},
  };
  for (const auto& d : durumlar) {
    acilan.clear();
    acilanBaytlar.clear();
    // An older file is written first, so each case shows it being replaced or removed.
    QFile eski(yol);
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.write("eski rapor");
    eski.close();
    // Resetting per case leaves only this case's RaporGetir in the call log.
    s->sifirla();
    s->rapor(d.bayt, d.boy);
    const QString yazilan = RaporIndir(*bag, *rep, istek, t1, t2, klasor.path());
    const auto c = s->cagrilar(QStringLiteral("RaporGetir"));
    ASSERT_EQ(c.size(), 1) << d.ad;
    EXPECT_EQ(c[0].n, 7) << d.ad;
    EXPECT_EQ(c[0].bolum, 7) << d.ad;
    // idno carries the login record's Sirano.
    EXPECT_EQ(c[0].idno, rep->Sirano()) << d.ad;
    EXPECT_EQ(c[0].carino, istek.carino) << d.ad;
    EXPECT_EQ(c[0].metin, QStringLiteral("X")) << d.ad;
    EXPECT_EQ(c[0].tarih1, toDayCount(t1)) << d.ad;
    EXPECT_EQ(c[0].tarih2, toDayCount(t2)) << d.ad;
    // Dates travel as day counts, and a whole number means no time-of-day fraction was added.
    EXPECT_EQ(std::floor(c[0].tarih1), c[0].tarih1) << d.ad;  // the date alone
    if (d.acilir) {
      EXPECT_EQ(yazilan, yol) << d.ad;
      EXPECT_EQ(acilan, QStringList{yol}) << d.ad;
      EXPECT_EQ(acilanBaytlar, QList<QByteArray>{d.bayt}) << d.ad;
    } else {
      EXPECT_TRUE(yazilan.isEmpty()) << d.ad;
      EXPECT_TRUE(acilan.isEmpty()) << d.ad;
      // A failed download also removes the older file rather than leaving it in place.
      EXPECT_FALSE(QFile::exists(yol)) << d.ad;  // the old one is gone too
    }
    // Neither success nor failure shows any message.
    EXPECT_TRUE(mesajlar.shown().isEmpty()) << d.ad;
  }
  // The connection is closed again after all five downloads.
  EXPECT_FALSE(bag->isOpen());
}

// The reference server's own reports reach the shell as real PDF files.
TEST_F(Masa, TheServersReportsArePdfFiles) {
  // The window runs from 60 days before the demo fixture's today up to today.
  const double gun = toDayCount(server::DemoOptions::fixture().today);
  DataSet cariler;
  CarileriGetir(*bag, *rep, QString(), cariler);
  // The first listed customer's CARINO is used for both per-customer reports.
  const int musteri = cariler.intValue(0, cariler.fieldIndex(u"CARINO"));
  auto secili = std::make_unique<TSonucBilgisi>();
  secili->Kopyala(*rep);
  secili->SetCARINO(musteri);
  const QDate gunu = fromDayCount(gun).date();
  // The three requests mirror the summary, the sales table with two dates, and the bulk report
  // under the user's name.
  const RaporIstegi istekler[] = {{6, musteri, QStringLiteral("X"), false},
                                  {7, musteri, QStringLiteral("X"), true},
                                  {6, 0, rep->ADI(), false}};
  for (const RaporIstegi& r : istekler) {
    acilan.clear();
    acilanBaytlar.clear();
    const QString yol = RaporIndir(*bag, *secili, r, gunu.addDays(-60), gunu, klasor.path());
    EXPECT_EQ(yol, RaporDosyasi(klasor.path(), r.raporno, r.carino));
    ASSERT_EQ(acilanBaytlar.size(), 1);
    EXPECT_TRUE(acilanBaytlar[0].startsWith("%PDF-"));
    // trimmed() allows trailing whitespace after the final %%EOF marker.
    EXPECT_TRUE(acilanBaytlar[0].trimmed().endsWith("%%EOF"));
  }
}
