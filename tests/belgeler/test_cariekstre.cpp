// The tab "Cari Ekstre" in the assembled main window against the reference
// server on loopback: the statement with its balances, its footer and its
// filters; the movement that opens its invoice or its collection; the two
// document windows with the receipt saved into the Documents folder; and
// what a server that is down or answers with an error leaves.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "async.h"
#include "bul.h"
#include "busyindicator.h"
#include "cariekstre.h"
#include "datasetmodel.h"
#include "ekstrekurallari.h"
#include "error.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "pencere.h"
#include "sayibicim.h"
#include "seamguard.h"
#include "seams.h"
#include "stoklistesi.h"
#include "tayrintifatura.h"
#include "tayrintitahsilat.h"

using namespace vlm;
using vlm::test::bul;
using vlm::test::Pencere;
using vlm::test::SeamGuard;

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// A statement of its own: (TURADI, IDNO, BORC, ALACAK) per row; a null
// TURADI where the text is "<null>".
struct Hareket {
  const char* tur;
  int idno;
  double borc, alacak;
};
DataSet ekstre(const QList<Hareket>& satirlar) {
  DataSet ds;
  for (const char* ad : {"CARINO", "IDNO"}) ds.addField(QString::fromLatin1(ad), FieldType::Integer);
  ds.addField(QStringLiteral("TARIH"), FieldType::Date);
  for (const char* ad : {"TURADI", "EVRAK", "KUR"})
    ds.addField(QString::fromLatin1(ad), FieldType::String);
  for (const char* ad : {"BORC", "ALACAK", "BAKIYE"})
    ds.addField(QString::fromLatin1(ad), FieldType::Float);
  ds.addField(QStringLiteral("D"), FieldType::String);
  ds.addField(QStringLiteral("ACIKLAMA"), FieldType::String);
  int n = 0;
  for (const Hareket& h : satirlar) {
    const int r = ds.appendRow();
    ds.setInteger(r, 1, h.idno);
    ds.setDateTime(r, 2, QDateTime(QDate(2024, 6, 1).addDays(n++), QTime(0, 0)));
    if (QByteArray(h.tur) != "<null>") ds.setString(r, 3, QString::fromUtf8(h.tur));
    ds.setFloat(r, 6, h.borc);
    ds.setFloat(r, 7, h.alacak);
  }
  return ds;
}

// What a modal window showed while it was open.
struct Acilan {
  QString sinif, baslik;
  int satir = -1;
  QRect geometri;
  QMap<QString, QString> etiket;  // labels by object name
  QStringList gorunen, basliklar, secici;
  QMap<QString, QString> altlik;
  QMap<QString, int> genislik;  // visible columns' widths
  int gridGenisligi = 0;
  bool pdfAl = false;
};

}  // namespace

class CariEkstreTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::BelgeSunucusu> s_;
  QTemporaryDir ev_;
  std::optional<ScriptedMessages> mesajlar_;

  Grid* grid(Pencere& p) { return bul<Grid>(&p.form, "cxekstre"); }
  CariEkstre& modul(Pencere& p) { return p.ana.cariEkstre(); }
  // Shows the tab (or shows it again) and waits for the load.
  void goster(Pencere& p) {
    p.form.sayfayiAc(p.ana.stokListesi().sayfa());
    p.form.sayfayiAc(modul(p).sayfa());
    QVERIFY(QTest::qWaitFor([&] { return !modul(p).yuklemeSuruyor(); }, 30000));
  }
  QString belgeler() const { return ev_.filePath(QStringLiteral("Documents")); }
  // The rows of the statement, as the server has them for the account.
  std::unique_ptr<DataSet> sunucuEkstresi(Pencere& p) {
    return std::unique_ptr<DataSet>(s_->h().yonetici()->CariEkstreVer(p.oturum.sbilgi().CARINO()).release());
  }
  // Focuses the statement's row and runs `ac`, noting every modal window.
  QList<Acilan> ac(const std::function<void()>& akis,
                   const std::function<void(QDialog*)>& icinde = {}) {
    QList<Acilan> acilan;
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      d->show();
      Acilan a;
      a.sinif = QString::fromLatin1(d->metaObject()->className());
      a.baslik = d->windowTitle();
      a.geometri = d->geometry();
      Grid* g = bul<Grid>(d, "cxGrid1");
      a.satir = g->rowCount();
      a.gorunen = g->visibleFields();
      for (const QString& f : a.gorunen) {
        a.basliklar << g->column(g->columnIndex(f)).captionText();
        a.altlik[f] = g->footerText(f);
        a.genislik[f] = g->columnWidth(f);
      }
      a.gridGenisligi = g->width();
      a.secici = g->chooserCaptions();
      for (QLabel* l : d->findChildren<QLabel*>())
        if (!l->objectName().isEmpty()) a.etiket[l->objectName()] = l->text();
      if (auto* b = d->findChild<QPushButton*>(QStringLiteral("belgeyaz"))) a.pdfAl = !b->isHidden();
      acilan << a;
      if (icinde) icinde(d);
      return int(QDialog::Rejected);
    });
    akis();
    return acilan;
  }
  void hareketIncele(Pencere& p, int satir) {
    grid(p)->setFocusedRow(satir);
    bul<QAction>(&p.form, "H1")->trigger();
  }

 private Q_SLOTS:
  void initTestCase() {
    // The user's Documents folder in a folder of the test's own.
    qputenv("HOME", ev_.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", ev_.filePath(QStringLiteral(".config")).toLocal8Bit());
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<test::BelgeSunucusu>();
    setWaitHook([](int) {});
  }
  void cleanupTestCase() {
    setWaitHook({});
    s_.reset();
  }
  void init() {
    s_->sifirla();
    mesajlar_.emplace();
  }
  void cleanup() { mesajlar_.reset(); }

  // Every showing loads the account's statement in table order; the pass
  // gives the running balance with its marks; the footer sums Borç and
  // Alacak; a header click sorts nothing.
  void statementWithRunningBalances() {
    Pencere p(*s_, 3);
    goster(p);
    const int carino = p.oturum.sbilgi().CARINO();
    QCOMPARE(s_->istekler(), (QList<test::Istek>{{"CariEkstreVer", {carino}, {}}}));
    Grid* g = grid(p);
    auto sunucu = sunucuEkstresi(p);
    QVERIFY(sunucu->rowCount() > 3);
    QCOMPARE(g->rowCount(), sunucu->rowCount());
    QVERIFY(g->isEnabled());
    QVERIFY(bul<BusyIndicator>(&p.form, "gifekstre")->isHidden());
    QVERIFY(mesajlar_->shown().isEmpty());
    const DataSetModel* m = g->model();
    const int cBakiye = m->columnOf(u"BAKIYE"), cD = m->columnOf(u"D"), cIdno = m->columnOf(u"IDNO");
    double b = 0, borc = 0, alacak = 0;
    for (int r = 0; r < sunucu->rowCount(); ++r) {
      const int satir = g->shownRow(r);
      QCOMPARE(m->rawValue(satir, cIdno).toInt(), sunucu->intValue(r, sunucu->fieldIndex(u"IDNO")));
      borc += sunucu->floatValue(r, sunucu->fieldIndex(u"BORC"));
      alacak += sunucu->floatValue(r, sunucu->fieldIndex(u"ALACAK"));
      b = borc - alacak;
      const QString basilan = FormatFloat(QString::fromLatin1(kTutarBicimi), b);
      QCOMPARE(m->displayText(satir, cBakiye), basilan);
      QCOMPARE(m->displayText(satir, cD), basilan == u"0,00" ? QStringLiteral(" ")
                                           : b > 0           ? QStringLiteral("B")
                                                             : QStringLiteral("A"));
    }
    QCOMPARE(g->footerText(u"BORC"), FormatFloat(QString::fromLatin1(kTutarBicimi), borc));
    QCOMPARE(g->footerText(u"ALACAK"), FormatFloat(QString::fromLatin1(kTutarBicimi), alacak));
    // The columns as the user sees them.
    QCOMPARE(g->visibleFields(), QStringList({"TARIH", "TURADI", "EVRAK", "BORC", "ALACAK", "KUR",
                                              "BAKIYE", "D", "ACIKLAMA"}));
    QVERIFY(!g->chooserCaptions().contains(QStringLiteral("IDNO")));
    QVERIFY(!g->chooserCaptions().contains(QStringLiteral("CARINO")));
    QCOMPARE(g->column(g->columnIndex(u"D")).captionText(), QStringLiteral("D"));
    // A click on a header leaves the order alone.
    const QList<int> once = g->shownRows();
    g->header()->sectionClicked(g->columnIndex(u"BORC"));
    QTest::mouseClick(g->header()->viewport(), Qt::LeftButton, {},
                      QPoint(g->header()->sectionViewportPosition(g->columnIndex(u"BORC")) + 5, 5));
    QCOMPARE(g->shownRows(), once);

    // Shown again: loaded again.
    goster(p);
    QCOMPARE(s_->islemler(), QStringList({"CariEkstreVer", "CariEkstreVer"}));
  }

  // Filtering hides rows; the balances stay those of every row in order.
  void filteringKeepsTheBalances() {
    Pencere p(*s_, 3);
    goster(p);
    Grid* g = grid(p);
    const DataSetModel* m = g->model();
    const int cBakiye = m->columnOf(u"BAKIYE"), cTur = m->columnOf(u"TURADI");
    QMap<int, QString> once;
    for (int satir : g->shownRows()) once[satir] = m->displayText(satir, cBakiye);
    g->setFilter(u"TURADI", {QStringLiteral("Tahsilat")});
    QVERIFY(g->rowCount() > 0);
    QVERIFY(g->rowCount() < once.size());
    for (int satir : g->shownRows()) {
      QCOMPARE(m->displayText(satir, cTur), QStringLiteral("Tahsilat"));
      QCOMPARE(m->displayText(satir, cBakiye), once.value(satir));
    }
  }

  // The worked rows and a settled account through the window.
  void balancesOfAStatementOfItsOwn() {
    s_->tablo("CariEkstreVer", [] {
      return ekstre({{"Satış Faturası", 1, 100, 0},
                     {"Tahsilat", 2, 0, 30},
                     {"Tahsilat", 3, 0, 70},
                     {"Tahsilat", 4, 0, 10},
                     {"Satış Faturası", 5, 0.1, 0},
                     {"Satış Faturası", 6, 0.2, 0},
                     {"Tahsilat", 7, 10, 0.3}});
    });
    Pencere p(*s_, 3);
    goster(p);
    Grid* g = grid(p);
    const DataSetModel* m = g->model();
    QStringList bakiye, d;
    for (int satir : g->shownRows()) {
      bakiye << m->displayText(satir, m->columnOf(u"BAKIYE"));
      d << m->displayText(satir, m->columnOf(u"D"));
    }
    QCOMPARE(bakiye, QStringList({"100,00", "70,00", "0,00", "-10,00", "-9,90", "-9,70", "0,00"}));
    QCOMPARE(d, QStringList({"B", "B", " ", "A", "A", "A", " "}));
    QCOMPARE(g->footerText(u"BORC"), QStringLiteral("110,30"));
    QCOMPARE(g->footerText(u"ALACAK"), QStringLiteral("110,30"));
  }

  // An empty statement: no rows, empty footer sums, and "Hareket İncele"
  // has no row to open.
  void emptyStatement() {
    s_->tablo("CariEkstreVer", [] { return ekstre({}); });
    Pencere p(*s_, 3);
    goster(p);
    Grid* g = grid(p);
    QCOMPARE(g->rowCount(), 0);
    QCOMPARE(g->focusedRow(), -1);
    QCOMPARE(g->footerText(u"BORC"), QString());
    QCOMPARE(g->footerText(u"ALACAK"), QString());
    QCOMPARE(ac([&] { bul<QAction>(&p.form, "H1")->trigger(); }).size(), 0);
    QCOMPARE(s_->islemler(), QStringList{QStringLiteral("CariEkstreVer")});
    QVERIFY(mesajlar_->shown().isEmpty());
  }

  // "Hareket İncele" and the double click by the row's TURADI: invoices,
  // exactly "Tahsilat" or "Tediye", and everything else opens nothing.
  void movementOpensItsDocument() {
    const QList<Hareket> satirlar = {
        {"Satış Faturası", 11, 1, 0}, {"Alış Faturası", 12, 1, 0},  {"Tahsilat", 13, 0, 1},
        {"Tediye", 14, 1, 0},         {"Tahsilat Makbuzu", 15, 0, 1}, {"tahsilat", 16, 0, 1},
        {"Virman", 17, 1, 0},         {" Tahsilat", 18, 0, 1},       {"<null>", 19, 1, 0}};
    s_->tablo("CariEkstreVer", [satirlar] { return ekstre(satirlar); });
    Pencere p(*s_, 3);
    const int carino = p.oturum.sbilgi().CARINO();
    goster(p);
    Grid* g = grid(p);
    for (int r = 0; r < satirlar.size(); ++r) {
      const Hareket& h = satirlar[r];
      const int tur = HareketTuru(QByteArray(h.tur) == "<null>" ? QString() : QString::fromUtf8(h.tur));
      QList<test::Istek> beklenen;
      QString sinif;
      if (tur == 2) {
        beklenen = {{"FaturaGetir", {carino, h.idno}, {}}, {"FaturaAltGetir", {h.idno}, {}}};
        sinif = QStringLiteral("vlm::Tayrinti_fatura");
      } else if (tur == 1) {
        beklenen = {{"Tahsilat", {h.idno}, {}}, {"SanalposSiranoVer", {h.idno}, {}}};
        sinif = QStringLiteral("vlm::Tayrinti_tahsilat");
      }
      // By the popup's entry, then by a double click on the row.
      for (bool cift : {false, true}) {
        s_->sifirla();
        s_->tablo("CariEkstreVer", [satirlar] { return ekstre(satirlar); });
        const QList<Acilan> a = ac([&] {
          if (!cift) return hareketIncele(p, g->shownRow(r));
          QTableView* v = g->view();
          const QRect hucre = v->visualRect(v->model()->index(r, g->columnIndex(u"TURADI")));
          QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, hucre.center());
        });
        QVERIFY2(s_->istekler() == beklenen, h.tur);
        QCOMPARE(a.size(), sinif.isEmpty() ? 0 : 1);
        if (!sinif.isEmpty()) QCOMPARE(a[0].sinif, sinif);
      }
    }
    QVERIFY(mesajlar_->shown().isEmpty());
  }

  // A server that is down: eleven attempts, the message once, the grid
  // usable again with the rows (and balances) of the last load.
  void serverDownKeepsTheRows() {
    Pencere p(*s_, 3);
    goster(p);
    Grid* g = grid(p);
    const int satir = g->rowCount();
    const QString sonBakiye = g->model()->displayText(g->shownRow(satir - 1), g->model()->columnOf(u"BAKIYE"));
    p.oturum.bagc().setPort(test::kapaliPort());
    goster(p);
    QCOMPARE(mesajlar_->shown().size(), 12);
    QCOMPARE(mesajlar_->texts().last(), kBaglantiYok);
    QCOMPARE(mesajlar_->shown().last().tur, int(mtHata));
    QVERIFY(g->isEnabled());
    QVERIFY(bul<BusyIndicator>(&p.form, "gifekstre")->isHidden());
    QCOMPARE(g->rowCount(), satir);
    QCOMPARE(g->model()->displayText(g->shownRow(satir - 1), g->model()->columnOf(u"BAKIYE")),
             sonBakiye);
  }

  // The invoice window: its lines, the totals from `alt`, the header from
  // the last row received, its place, its columns and the export.
  void invoiceWindow() {
    s_->tablo("CariEkstreVer", [] { return ekstre({{"Satış Faturası", 42, 100, 0}}); });
    s_->tablo("FaturaGetir", [] {
      DataSet ds;
      for (const char* a : {"OEMNO", "STOKADI", "STOKHAR_HAREKETTIPI2", "SATICIADI", "EVRAKNO"})
        ds.addField(QString::fromLatin1(a), FieldType::String);
      ds.addField(QStringLiteral("STOKHAR_HAREKETTARIHI"), FieldType::Date);
      ds.addField(QStringLiteral("STOKHAR_VADE"), FieldType::Integer);
      ds.addField(QStringLiteral("STOKHAR_MIKTAR"), FieldType::Float);
      ds.addField(QStringLiteral("STOKHAR_NETTLTUTAR"), FieldType::Float);
      for (int i = 1; i <= 3; ++i) {
        const int r = ds.appendRow();
        ds.setString(r, 0, QStringLiteral("OEM-%1").arg(i));
        ds.setString(r, 1, QStringLiteral("Fren balatası %1").arg(i));
        ds.setString(r, 2, i == 3 ? QStringLiteral("Satış Faturası") : QStringLiteral("Eski"));
        ds.setString(r, 3, QStringLiteral("Temsilci %1").arg(i));
        ds.setString(r, 4, QStringLiteral("SFA00004%1").arg(i));
        ds.setDateTime(r, 5, QDateTime(QDate(2024, 6, 10 + i), QTime(0, 0)));
        ds.setInteger(r, 6, 30 * i);
        ds.setFloat(r, 7, 2.5 * i);
        ds.setFloat(r, 8, 1234.5 * i);
      }
      return ds;
    });
    s_->tablo("FaturaAltGetir", [] {
      DataSet ds;
      for (const char* a : {"TOPLAM", "TOPLAMINDIRIM", "MATRAH", "KDVTUTAR", "KDVDAHIL"})
        ds.addField(QString::fromLatin1(a), FieldType::Float);
      const int r = ds.appendRow();
      const double v[] = {8640, 1234.5, 7405.5, 1481.1, 8886.6};
      for (int c = 0; c < 5; ++c) ds.setFloat(r, c, v[c]);
      return ds;
    });
    Pencere p(*s_, 3);
    goster(p);
    QTemporaryDir hedef;
    QString yazilan;
    const QList<Acilan> a = ac([&] { hareketIncele(p, 0); }, [&](QDialog* d) {
      const SeamGuard kaydet(setSaveDialogHook, [&](const SaveDialogRequest& r) {
        return r.filtre == u"Excel|*.xls*" ? hedef.filePath(QStringLiteral("fatura")) : QString();
      });
      bul<QPushButton>(d, "Button2")->click();
      yazilan = hedef.filePath(QStringLiteral("fatura.xls"));
    });
    QCOMPARE(a.size(), 1);
    const Acilan& f = a[0];
    QCOMPARE(f.baslik, QStringLiteral("Evrak Ayrıntısı"));
    QCOMPARE(f.satir, 3);
    // Header: the last row received.
    QCOMPARE(f.etiket.value("tarih"), QStringLiteral("13.06.2024"));
    QCOMPARE(f.etiket.value("evrakcinsi"), QStringLiteral("Satış Faturası"));
    QCOMPARE(f.etiket.value("temsilci"), QStringLiteral("Temsilci 3"));
    QCOMPARE(f.etiket.value("evrakno"), QStringLiteral("SFA000043"));
    QCOMPARE(f.etiket.value("vade"), QStringLiteral("90"));
    // Totals.
    QCOMPARE(f.etiket.value("toplam"), QStringLiteral("8.640,00"));
    QCOMPARE(f.etiket.value("indirimtoplam"), QStringLiteral("1.234,50"));
    QCOMPARE(f.etiket.value("aratoplam"), QStringLiteral("7.405,50"));
    QCOMPARE(f.etiket.value("vergi"), QStringLiteral("1.481,10"));
    QCOMPARE(f.etiket.value("geneltoplam"), QStringLiteral("8.886,60"));
    // Footer: the count under Oem No, the sum of Miktar.
    QCOMPARE(f.altlik.value("OEMNO"), QStringLiteral("3"));
    QCOMPARE(f.altlik.value("STOKHAR_MIKTAR"), QStringLiteral("15,00"));
    QCOMPARE(f.basliklar.mid(0, 17),
             QStringList({"Oem No", "Açıklama", "Finish Kod", "Marka", "Model", "Ana Grup",
                          "Birim", "Miktar", "Birim Fiyat", "Tutar", "%İnd1 ", "%İnd2", "Kdv",
                          "İndirim Tutarı", "Masraf Toplamı", "Net Birim Fiyat", "Net Tutar"}));
    for (const char* sunulan : {"Özel Kod", "İrsaliye Tipi", "Vade(Gün)", "Sipariş EvrakNo"})
      QVERIFY2(f.secici.contains(QString::fromUtf8(sunulan)), sunulan);
    for (const char* gizli : {"%İnd3", "Satıcısı", "STOKHAR_KURTL", "IDNO"})
      QVERIFY2(!f.secici.contains(QString::fromUtf8(gizli)), gizli);
    // The columns share the grid's width, each wide enough for its texts.
    int toplam = 0;
    for (auto it = f.genislik.cbegin(); it != f.genislik.cend(); ++it) {
      QVERIFY2(it.value() >= 24, qPrintable(it.key()));
      toplam += it.value();
    }
    QVERIFY2(toplam >= f.gridGenisligi - 40, qPrintable(QString::number(toplam)));
    QVERIFY2(f.genislik.value("STOKADI") > f.genislik.value("BIRIM"), "best fit shares");
    const QRect e = p.form.screen()->geometry();
    QCOMPARE(f.geometri.x(), 40);
    QCOMPARE(f.geometri.width(), e.width() - 80);
    QCOMPARE(f.geometri.height(), e.height() - 150);
    QVERIFY(QFile::exists(yazilan));
  }

  // A real invoice of the fixture: the window shows its lines; the header
  // is that of its last line as the server sent it.
  void invoiceOfTheFixture() {
    Pencere p(*s_, 3);
    goster(p);
    const int carino = p.oturum.sbilgi().CARINO();
    auto sunucu = sunucuEkstresi(p);
    int satir = -1, idno = 0;
    for (int r = 0; r < sunucu->rowCount() && satir < 0; ++r)
      if (sunucu->stringValue(r, sunucu->fieldIndex(u"TURADI")).contains(u"Fatura")) {
        satir = r;
        idno = sunucu->intValue(r, sunucu->fieldIndex(u"IDNO"));
      }
    QVERIFY(satir >= 0);
    const QList<Acilan> a = ac([&] { hareketIncele(p, grid(p)->shownRow(satir)); });
    QCOMPARE(a.size(), 1);
    auto satirlar = s_->h().yonetici()->FaturaGetir(carino, idno);
    QCOMPARE(a[0].satir, satirlar->rowCount());
    const int son = satirlar->rowCount() - 1;
    QCOMPARE(a[0].etiket.value("evrakno"), satirlar->stringValue(son, satirlar->fieldIndex(u"EVRAKNO")));
    auto alt = s_->h().yonetici()->FaturaAltGetir(idno);
    QCOMPARE(a[0].etiket.value("geneltoplam"),
             FormatFloat(QString::fromLatin1(kTutarBicimi), alt->floatValue(0, alt->fieldIndex(u"KDVDAHIL"))));
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  // The invoice opens only when both tables came: a server error goes to
  // the general error display; a server that is down says so.
  void invoiceNotShownWithoutBothTables() {
    s_->tablo("CariEkstreVer", [] { return ekstre({{"Satış Faturası", 42, 100, 0}}); });
    Pencere p(*s_, 3);
    goster(p);
    QStringList hatalar;
    const SeamGuard hata(setErrorHook, [&](const std::exception_ptr& e) { hatalar << errorText(e); });
    s_->cevap("FaturaAltGetir", [](Call&) { throw Error(QStringLiteral("Fatura bulunamadı")); });
    QCOMPARE(ac([&] { hareketIncele(p, 0); }).size(), 0);
    QCOMPARE(hatalar, QStringList{QStringLiteral("Fatura bulunamadı")});
    QVERIFY(!QGuiApplication::overrideCursor());

    p.oturum.bagc().setPort(test::kapaliPort());
    mesajlar_->clear();
    QCOMPARE(ac([&] { hareketIncele(p, 0); }).size(), 0);
    QVERIFY(mesajlar_->texts().contains(kBaglantiYok));
    QCOMPARE(hatalar.size(), 1);
  }

  // A card payment offers "PDF Al": the receipt lands in the Documents
  // folder as sanalposodeme<N>.pdf, a real PDF, and goes to the shell's
  // open; a cash collection offers nothing.
  void collectionAndItsReceipt() {
    int kart = 0, nakit = 0, sirano = 0, carino = 0;
    for (int id : s_->h().store->accountIds()) {
      auto st = s_->h().yonetici()->CariEkstreVer(id);
      for (int r = 0; r < st->rowCount(); ++r) {
        if (st->stringValue(r, st->fieldIndex(u"TURADI")) != u"Tahsilat") continue;
        const int doc = st->intValue(r, st->fieldIndex(u"IDNO"));
        const int no = s_->h().yonetici()->SanalposSiranoVer(doc);
        if (no > 0 && !kart) {
          kart = doc;
          sirano = no;
          carino = id;
        }
        if (no == 0) nakit = doc;
      }
    }
    QVERIFY(kart > 0 && nakit > 0);
    s_->tablo("CariEkstreVer", [kart, nakit] {
      return ekstre({{"Tahsilat", kart, 0, 10}, {"Tahsilat", nakit, 0, 10}});
    });
    Pencere p(*s_, 2);  // the collections may be other accounts': a manager sees them
    goster(p);
    const QString yol = QDir(belgeler()).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
    QFile::remove(yol);
    QStringList acilan;
    const SeamGuard kabuk(setShellHook, [&](const QString& h, const QString&) { acilan << h; });
    const QList<Acilan> a = ac([&] { hareketIncele(p, 0); }, [&](QDialog* d) {
      bul<QPushButton>(d, "belgeyaz")->click();
    });
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0].baslik, QStringLiteral("Evrak Ayrıntı"));
    QCOMPARE(a[0].satir, 1);
    QVERIFY(a[0].pdfAl);
    QCOMPARE(acilan, QStringList{yol});
    QFile f(yol);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF-"));
    QCOMPARE(pdf, s_->h().yonetici()->SAnalPosPdfVer(sirano));
    QCOMPARE(s_->islemler().mid(1),
             QStringList({"Tahsilat", "SanalposSiranoVer", "SAnalPosPdfVer"}));
    QVERIFY(!p.oturum.bagc().isOpen());
    Q_UNUSED(carino);

    const QList<Acilan> b = ac([&] { hareketIncele(p, 1); });
    QCOMPARE(b.size(), 1);
    QCOMPARE(b[0].satir, 1);
    QVERIFY(!b[0].pdfAl);
    QVERIFY(mesajlar_->shown().isEmpty());
  }

  // A receipt stream shorter or longer than its size: the older file is
  // gone, no file, nothing opened, nothing said.
  void receiptThatDoesNotComeWhole() {
    s_->tablo("CariEkstreVer", [] { return ekstre({{"Tahsilat", 5, 0, 10}}); });
    s_->cevap("SanalposSiranoVer", [](Call& c) { c.setResult(qint32(37)); });
    Pencere p(*s_, 3);
    goster(p);
    const QString yol = QDir(belgeler()).filePath(QStringLiteral("sanalposodeme37.pdf"));
    QStringList acilan;
    const SeamGuard kabuk(setShellHook, [&](const QString& h, const QString&) { acilan << h; });
    for (const qint64 boy : {qint64(3000), qint64(1000), qint64(0)}) {
      QDir().mkpath(belgeler());
      QFile eski(yol);
      QVERIFY(eski.open(QIODevice::WriteOnly));
      eski.write("eski");
      eski.close();
      s_->cevap("SAnalPosPdfVer", [boy](Call& c) {
        c.setOutput(1, boy);
        c.setStream(QByteArray(2048, 'x'));
      });
      const QList<Acilan> a = ac([&] { hareketIncele(p, 0); }, [&](QDialog* d) {
        bul<QPushButton>(d, "belgeyaz")->click();
      });
      QCOMPARE(a.size(), 1);
      QVERIFY(!QFile::exists(yol));
    }
    QVERIFY(acilan.isEmpty());
    QVERIFY(mesajlar_->shown().isEmpty());
  }

  // The collection window opens even when the connection did not (empty,
  // without "PDF Al"); a server error goes to the general error display
  // and opens nothing.
  void collectionWithoutTheServer() {
    s_->tablo("CariEkstreVer", [] { return ekstre({{"Tediye", 5, 10, 0}}); });
    Pencere p(*s_, 3);
    goster(p);
    QStringList hatalar;
    const SeamGuard hata(setErrorHook, [&](const std::exception_ptr& e) { hatalar << errorText(e); });
    s_->cevap("Tahsilat", [](Call&) { throw Error(QStringLiteral("Tahsilat bulunamadı")); });
    QCOMPARE(ac([&] { hareketIncele(p, 0); }).size(), 0);
    QCOMPARE(hatalar, QStringList{QStringLiteral("Tahsilat bulunamadı")});

    p.oturum.bagc().setPort(test::kapaliPort());
    const QList<Acilan> a = ac([&] { hareketIncele(p, 0); });
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0].satir, 0);
    QVERIFY(!a[0].pdfAl);
    QCOMPARE(mesajlar_->texts().last(), kBaglantiYok);
  }
};

QTEST_MAIN(CariEkstreTest)
#include "test_cariekstre.moc"
