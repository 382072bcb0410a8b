// The new-products and campaign tabs in the composition root, against the
// reference server; its two list operations answer as a test scripts them.
#include "anapencere.h"
#include "bul.h"
#include "busyindicator.h"
#include "dataset.h"
#include "error.h"
#include "grid.h"
#include "harness.h"
#include "mesaj.h"
#include "modal.h"
#include "oturum.h"
#include "proxim.h"
#include "sayfa.h"
#include "stoklistesi.h"
#include "datasetmodel.h"
#include "seamguard.h"
#include "seams.h"
#include "sekme.h"
#include "stil.h"
#include "tstokayarinti.h"
#include "urunlistesi.h"

#include <QDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>

using namespace vlm;
using vlm::server::test::ServerHarness;
using vlm::test::bul;
using vlm::test::SeamGuard;

namespace {

// How the two list operations answer the next calls.
enum class Cevap { Normal, Bos, Hata, SutunEksik, UzunAd };
// Read inside the registered operation handlers and set by the tests between loads. It is atomic
// so a read and a write never race, whichever thread runs the handler.
std::atomic<Cevap> g_cevap{Cevap::Normal};
// Counts calls to YenilerVer2. Only showingDuringALoadWaits reads it, to tell how many loads
// really reached the server.
std::atomic<int> g_yeniCagrilari{0};
// Set in initTestCase and cleared in cleanupTestCase. The handlers reach the harness's own methods
// through it, so with Normal they answer exactly what the fixture gives.
ServerHarness* g_sunucu = nullptr;

// The handlers throw this text for Cevap::Hata. operationErrorKeepsCaption expects to see exactly
// this text, once.
const QString kSunucuHatasi = QStringLiteral("Kampanya listesi hazırlanamadı");
const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// The piece is 23 characters long: seven Turkish letters, a space, 8, a space, 4, a space and the
// euro sign. Nine pieces make 207 characters, cut to 200, so the name holds many characters
// outside Latin-1 for both display and export.
QString uzunAd() {
  const QString parca = QStringLiteral("Şğüİıöç ÇALIŞKAN ÜRÜN €");
  QString s;
  while (s.size() < 200) s += parca;
  return s.left(200);
}

// The table without one column.
std::unique_ptr<DataSet> sutunsuz(const DataSet& t, QStringView atilan) {
  // Copies every field except atilan by name and type. kalan maps each new column to its source
  // column: fields A, MARKA, B give kalan {0, 2}, so new column 1 reads source column 2. If no
  // field matches, the result is a full copy.
  auto d = std::make_unique<DataSet>();
  QList<int> kalan;
  for (int c = 0; c < t.fieldCount(); ++c) {
    if (t.field(c)->fieldName() == atilan) continue;
    d->addField(t.field(c)->fieldName(), t.field(c)->dataType());
    kalan << c;
  }
  for (int r = 0; r < t.rowCount(); ++r) {
    const int y = d->appendRow();
    for (int i = 0; i < kalan.size(); ++i) d->setValue(y, i, t.value(r, kalan[i]));
  }
  return d;
}

// Alters the server's own table as g_cevap says, then writes it as the call's packet. Hata throws
// before setPacket, so the call fails with kSunucuHatasi and sends no table. UzunAd writes into
// row 0, so it needs at least one row.
void cevapla(Call& c, std::unique_ptr<DataSet> t) {
  switch (g_cevap.load()) {
    case Cevap::Normal: break;
    case Cevap::Bos: t->clearRows(); break;
    case Cevap::Hata: throw Error(kSunucuHatasi);
    case Cevap::SutunEksik: t = sutunsuz(*t, u"MARKA"); break;
    case Cevap::UzunAd: t->setString(0, t->fieldIndex(u"ADI"), uzunAd()); break;
  }
  c.setPacket(*t);
}

// Passed to the harness constructor, so the two operation names answer through cevapla. The
// new-products list takes one integer argument and the campaign list takes two, each forwarded to
// the harness's methods.
void listeleriYaz(RpcServer& rpc) {
  rpc.registerOperation(QStringLiteral("YenilerVer2"), [](Call& c) {
    ++g_yeniCagrilari;
    cevapla(c, g_sunucu->methods->YenilerVer2(c.int32(0)));
  });
  rpc.registerOperation(QStringLiteral("KampanyaliVer2"), [](Call& c) {
    cevapla(c, g_sunucu->methods->KampanyaliVer2(c.int32(0), c.int32(1)));
  });
}

// Reads the first sheet of a workbook with xlrd: rows of texts.
QJsonArray sayfaOku(const QString& yol) {
  // Runs python3 with xlrd on the first sheet and prints every row as a JSON array of cell
  // strings.
  static const char* betik = R"(
import json, sys, xlrd
sh = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
print(json.dumps([[str(sh.cell(r, c).value) for c in range(sh.ncols)] for r in range(sh.nrows)]))
)";
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(betik), yol});
  // If the process runs past 60 seconds or exits non-zero, the result is an empty array. The
  // export test then fails on its search for the name instead of hanging.
  if (!py.waitForFinished(60000) || py.exitCode() != 0) return {};
  return QJsonDocument::fromJson(py.readAllStandardOutput()).array();
}

}  // namespace

// Every test function builds its own logged-in main window through Ana. init resets the server's
// answer mode before each function and each data row.
class UrunListesiTest : public QObject {
  Q_OBJECT
  std::unique_ptr<ServerHarness> server_;

  // The main window of a user of the reference server, logged in.
  struct Ana {
    AnaPencere a;
    QTabWidget* sekmeler;
    // tip picks the harness user, and that user's customer type drives which tabs and columns
    // appear.
    Ana(ServerHarness& s, int tip)
        : a([&s, tip](QWidget*, Oturum& o) {
            o.bagc().setHostName(QStringLiteral("127.0.0.1"));
            o.bagc().setPort(s.rpc.port());
            auto c = s.connect();
            o.sbilgi().Kopyala(*s.login(*c, s.user(tip)));
            o.sbilgi().SetDisip(QStringLiteral("85.1.2.3"));
            return true;
          }) {
      a.form().resize(1366, 740);
      a.form().show();
      // GirisYap runs the callback above, so the window is logged in before the tabs are looked
      // up.
      a.form().GirisYap();
      sekmeler = bul<QTabWidget>(&a.form(), "sPageControl1");
    }
    UrunListesi& liste(bool kampanya) { return kampanya ? a.kampanyali() : a.yeniler(); }
    Grid* grid(bool kampanya) {
      return bul<Grid>(&a.form(), kampanya ? "cxkampanyali" : "cxGrid6");
    }
    QString baslik(bool kampanya) { return a.form().sayfaBasligi(liste(kampanya).sayfa()); }
    // Shows the list's tab (from the stock list) and waits for its load.
    void goster(bool kampanya) {
      a.form().sayfayiAc(a.stokListesi().sayfa());
      a.form().sayfayiAc(liste(kampanya).sayfa());
      QTRY_VERIFY_WITH_TIMEOUT(!liste(kampanya).yuklemeSuruyor(), 20000);
    }
  };

  // Shared by the _data functions: one row for the new-products list, one for the campaign list.
  void listeler() {
    QTest::addColumn<bool>("kampanya");
    QTest::newRow("yeni") << false;
    QTest::newRow("kampanya") << true;
  }

 private Q_SLOTS:
  void initTestCase() {
    TTabColorControlStyleHook::kaydet();
    StilUygula(QStringLiteral("Allports Red"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    qputenv("VLM_WEB_HOST", "127.0.0.1:1");  // the product dialog's web picture fails at once
    // The fixture options together with listeleriYaz, so the two list operations answer through
    // cevapla.
    server_ = std::make_unique<ServerHarness>(true, server::DemoOptions::fixture(), listeleriYaz);
    g_sunucu = server_.get();
    setWaitHook([](int) {});
  }
  // g_sunucu is cleared before the harness is destroyed, so no handler can reach a harness that no
  // longer exists.
  void cleanupTestCase() {
    setWaitHook({});
    g_sunucu = nullptr;
    server_.reset();
  }
  // Runs before each function and each data row, so a test that sets g_cevap never affects the
  // next one.
  void init() { g_cevap = Cevap::Normal; }

  void loadShowsRowsCounterAndFooter_data() { listeler(); }
  void loadShowsRowsCounterAndFooter() {
    QFETCH(bool, kampanya);
    Ana p(*server_, 3);
    ScriptedMessages m;
    p.goster(kampanya);
    QVERIFY(m.texts().isEmpty());
    const int n = p.liste(kampanya).veri().rowCount();
    QVERIFY(n > 0);
    const QString sayac = kampanya ? "=Kampanyalı" : "=Yeni Stoklar";
    QCOMPARE(p.baslik(kampanya), QString::number(n) + sayac);
    Grid* g = p.grid(kampanya);
    QCOMPARE(g->rowCount(), n);
    QVERIFY(g->isEnabled());
    QVERIFY(!g->isDetached());
    QVERIFY(bul<BusyIndicator>(&p.a.form(), kampanya ? "gifkampanyali" : "gifyeniler")->isHidden());
    QCOMPARE(p.liste(kampanya).veri().fieldByName(u"NETFIYAT")->displayFormat(), "#,###,##0.00");
    // OEM1 is hidden by default in these grids, so it is made visible before its row-count footer
    // is read.
    g->setColumnVisible(u"OEM1", true);
    QCOMPARE(g->footerText(u"OEM1"), QString::number(n));
    // Stripes: the new list's even rows white, the campaign list's grey.
    const QColor beyaz(255, 255, 255);
    QCOMPARE(g->look().evenRow == beyaz, !kampanya);
    QCOMPARE(g->look().oddRow == beyaz, kampanya);
    // The face, or a stand-in of the same size where it is missing.
    QCOMPARE(g->look().font.families().value(0), kampanya ? "Arial" : "Tahoma");
    // The pixel size is checked on the view's resolved font, so a fallback face of the same size
    // still passes.
    QCOMPARE(QFontInfo(g->view()->font()).pixelSize(), kampanya ? 11 : 13);
    QCOMPARE(g->rowHeight(), 40);
  }

  // Needs no load: the shown columns and their order, the captions and the chooser entries are set
  // up with the window. The two lists differ in their "Indirim Oran" and "İndirim Oran" captions
  // and in the FIYAT caption.
  void captionsAndShownColumns() {
    Ana p(*server_, 3);
    Grid* y = p.grid(false);
    Grid* k = p.grid(true);
    const QStringList yeniGorunen = {"BARKOD", "ADI", "FINISHKOD", "BIRIM", "MARKA", "MODEL", "K",
                                     "LISTEFIYAT1", "KAMPFIYAT", "INDIRIMYAZI", "NETFIYAT",
                                     "KDVDAHIL"};
    const QStringList kampanyaGorunen = {"BARKOD", "ADI", "RESIM", "FINISHKOD", "BIRIM", "MARKA",
                                         "MODEL", "ESKIFIYAT", "FIYAT", "Y", "K", "INDIRIMYAZI",
                                         "NETFIYAT", "KDVDAHIL", "DURUM"};
    QCOMPARE(y->visibleFields(), yeniGorunen);
    QCOMPARE(k->visibleFields(), kampanyaGorunen);
    QCOMPARE(y->column(y->columnIndex(u"INDIRIMYAZI")).captionText(), "Indirim Oran");
    QCOMPARE(k->column(k->columnIndex(u"INDIRIMYAZI")).captionText(), "İndirim Oran");
    QCOMPARE(y->column(y->columnIndex(u"FIYAT")).captionText(), "Liste Fiyatı2");
    QCOMPARE(k->column(k->columnIndex(u"FIYAT")).captionText(), "Kampanyalı Fiyatı");
    for (Grid* g : {y, k}) {
      for (const char* yok : {"STOK_STOKNO", "BARKOD_BARKODNO", "DPKOD", "PKOD", "KALAN"})
        QVERIFY2(!g->chooserCaptions().contains(QString::fromLatin1(yok)), yok);
      for (const char* var : {"Oem1", "Oem4", "Üretici Kod", "Diğer Adı", "Özel Kod", "KDV"})
        QVERIFY2(g->chooserCaptions().contains(QString::fromUtf8(var)), var);
      // Only the campaign list's chooser offers "İndirim Oran", and only once.
      QCOMPARE(g->chooserCaptions().count(QStringLiteral("İndirim Oran")), g == k ? 1 : 0);
    }
  }

  void emptyResultCaptions_data() { listeler(); }
  void emptyResultCaptions() {
    QFETCH(bool, kampanya);
    Ana p(*server_, 3);
    g_cevap = Cevap::Bos;
    p.goster(kampanya);
    QCOMPARE(p.baslik(kampanya), kampanya ? QStringLiteral("0=Kampanyalı")
                                          : QStringLiteral("0=Yeni Stoklar"));
    // The tab draws the title without a counter.
    const TSonuc cizilen = SekmeBasligiCoz(p.sekmeler->tabText(kampanya ? 5 : 4));
    QCOMPARE(cizilen.sayi, 0);
    QCOMPARE(cizilen.baslik,
             kampanya ? QStringLiteral("Kampanyalı") : QStringLiteral("Yeni Stoklar"));
    QCOMPARE(p.grid(kampanya)->rowCount(), 0);
    p.grid(kampanya)->setColumnVisible(u"OEM1", true);
    QCOMPARE(p.grid(kampanya)->footerText(u"OEM1"), QStringLiteral("0"));
  }

  // The rule looks at the screen: 1152 pixels best-fit, 1153 weighted.
  void screenWidthRule_data() {
    QTest::addColumn<bool>("kampanya");
    QTest::addColumn<int>("ekran");
    QTest::addColumn<bool>("agirlikli");
    QTest::newRow("yeni 1152") << false << 1152 << false;
    QTest::newRow("yeni 1153") << false << 1153 << true;
    QTest::newRow("kampanya 1152") << true << 1152 << false;
    QTest::newRow("kampanya 1153") << true << 1153 << true;
  }
  // Every visible column gets weight × u pixels, where u = (grid width − 30) / total weight, with
  // integer division. For example, a grid 1030 wide with weights totalling 50 gives u = 20, so a
  // column of weight 3 gets 60. Best fit instead gives ADI the full advance of the 200-character
  // name.
  void screenWidthRule() {
    QFETCH(bool, kampanya);
    QFETCH(int, ekran);
    QFETCH(bool, agirlikli);
    Ana p(*server_, 3);
    g_cevap = Cevap::UzunAd;
    p.goster(kampanya);
    Grid* g = p.grid(kampanya);
    // Another window width: the rule does not look at it.
    p.a.form().resize(agirlikli ? 1000 : 1366, 740);
    p.liste(kampanya).SutunGenislikleri(ekran);
    int agirlik = 0;
    for (const QString& f : g->visibleFields()) agirlik += g->column(g->columnIndex(f)).weight;
    // The same unit the weighted rule uses, so equal widths show that every column was sized by
    // weight.
    const int u = (g->width() - 30) / agirlik;
    int agirlikliOlan = 0;
    for (const QString& f : g->visibleFields())
      if (g->columnWidth(f) == g->column(g->columnIndex(f)).weight * u) ++agirlikliOlan;
    if (agirlikli) {
      QCOMPARE(agirlikliOlan, g->visibleFields().size());
    } else {
      // Best fit: the 200-character name gets its whole width.
      QVERIFY(agirlikliOlan < g->visibleFields().size());
      QVERIFY(g->columnWidth(u"ADI") >= QFontMetrics(g->look().font).horizontalAdvance(uzunAd()));
    }
  }

  // The campaign rule waits while its grid is disabled (a load runs).
  void campaignRuleOnlyWhileEnabled() {
    Ana p(*server_, 3);
    p.goster(true);
    Grid* g = p.grid(true);
    g->setColumnWidth(u"ADI", 333);
    g->setEnabled(false);
    p.a.form().resize(1200, 740);
    QCoreApplication::processEvents();
    // Shows the resize has reached the grid, so an unchanged ADI width means the rule skipped it
    // and did not merely lag behind.
    QVERIFY(g->width() < 1200);
    QCOMPARE(g->columnWidth(u"ADI"), 333);
    g->setEnabled(true);
    p.a.form().resize(1366, 740);
    QTRY_VERIFY(g->columnWidth(u"ADI") != 333);
  }

  void customerTypes_data() {
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("kalan");
    QTest::addColumn<bool>("kampanya");
    QTest::newRow("1") << 1 << true << true;
    QTest::newRow("2") << 2 << true << true;
    QTest::newRow("3") << 3 << false << true;
    QTest::newRow("4") << 4 << false << false;
  }
  // Tab 5, the campaign tab, is visible only for types that get campaigns. The stock columns
  // KALAN, ALINANSIPARIS and VERILENSIPARIS appear on both grids only for types 1 and 2.
  void customerTypes() {
    QFETCH(int, tip);
    QFETCH(bool, kalan);
    QFETCH(bool, kampanya);
    Ana p(*server_, tip);
    QCOMPARE(p.sekmeler->isTabVisible(5), kampanya);
    Grid* y = p.grid(false);
    for (const char* alan : {"K", "KAMPFIYAT"})
      QCOMPARE(y->isColumnVisible(QString::fromLatin1(alan)), kampanya);
    QCOMPARE(y->chooserCaptions().contains("Kampanyalı"), kampanya);
    QCOMPARE(y->chooserCaptions().contains("Kampanyalı Fiyatı"), kampanya);
    for (Grid* g : {y, p.grid(true)})
      for (const char* alan : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
        QCOMPARE(g->isColumnVisible(QString::fromLatin1(alan)), kalan);
        QCOMPARE(g->chooserCaptions().contains(QString::fromLatin1(alan)), kalan);
      }
  }

  // A product already in the cart, double-clicked in either list, opens the
  // change of its line: the dialog shows the line's quantity, and OK
  // changes that line instead of adding another.
  void productInTheCartOpensTheChange_data() { listeler(); }
  void productInTheCartOpensTheChange() {
    QFETCH(bool, kampanya);
    Ana p(*server_, 3);
    p.goster(kampanya);
    DataSet& veri = p.liste(kampanya).veri();
    const int satir = 1;
    const int stokno = veri.intValue(satir, veri.fieldIndex(u"STOK_STOKNO"));
    const TSonucBilgisi& b = p.a.oturum().sbilgi();
    auto c = server_->connect(b);
    TServerMethods1Client proxy(c.get());
    const auto sepettekiler = [&] {
      return server::test::fromPacket(proxy.SepetVer2(b.CARINO()))->rowCount();
    };
    // An empty cart with the product in it, 7 pieces.
    auto sepet = server::test::fromPacket(proxy.SepetVer2(b.CARINO()));
    for (int r = 0; r < sepet->rowCount(); ++r)
      proxy.SepetSatirSil(server::test::copy(b), sepet->intValue(r, sepet->fieldIndex(u"SIRANO")),
                          QString());
    QCOMPARE(proxy.SepetEkle2(server::test::copy(b), b.CARINO(), stokno, "", "", 7, 0, 0, 0, 0, 0, 0,
                              0, 0),
             1);
    QCOMPARE(sepettekiler(), 1);

    QList<int> acilan, adet;
    // Records the stock number and quantity of each Tstokayarinti dialog and accepts it. Any other
    // dialog is rejected without being shown.
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      auto* t = qobject_cast<Tstokayarinti*>(d);
      if (!t) return int(QDialog::Rejected);
      t->show();
      acilan << t->stokno;
      adet << t->adet->value();
      t->accept();
      return int(QDialog::Accepted);
    });
    p.grid(kampanya)->setFocusedRow(satir);
    Q_EMIT p.grid(kampanya)->rowDoubleClicked(satir);
    QCOMPARE(acilan, QList<int>{stokno});
    QCOMPARE(adet, QList<int>{7});
    // Still one line after OK: the existing line changed instead of a second one being added.
    QCOMPARE(sepettekiler(), 1);
  }

  // Without a focused row a double click does nothing.
  void noFocusedRowDoesNothing() {
    Ana p(*server_, 3);
    // An empty result leaves no row to focus.
    g_cevap = Cevap::Bos;
    p.goster(false);
    int acilan = 0;
    const SeamGuard modal(setModalHook, [&](QDialog*) {
      ++acilan;
      return int(QDialog::Rejected);
    });
    Q_EMIT p.grid(false)->rowDoubleClicked(-1);
    QCOMPARE(acilan, 0);
  }

  // An error raised by the operation: no connection message, the rows and
  // the caption of the last load, the error's own text once.
  void operationErrorKeepsCaption_data() { listeler(); }
  void operationErrorKeepsCaption() {
    QFETCH(bool, kampanya);
    Ana p(*server_, 3);
    p.goster(kampanya);
    const QString once = p.baslik(kampanya);
    const int satirlar = p.liste(kampanya).veri().rowCount();
    ScriptedMessages m;
    g_cevap = Cevap::Hata;
    p.goster(kampanya);
    // The error comes right after the continuation: by then the load is over.
    QTRY_COMPARE(m.texts(), QStringList{kSunucuHatasi});
    QVERIFY(!p.liste(kampanya).yuklemeSuruyor());
    QCoreApplication::processEvents();
    QCOMPARE(m.texts(), QStringList{kSunucuHatasi});
    QCOMPARE(p.baslik(kampanya), once);
    QCOMPARE(p.liste(kampanya).veri().rowCount(), satirlar);
    QCOMPARE(p.grid(kampanya)->rowCount(), satirlar);
    QVERIFY(p.grid(kampanya)->isEnabled());
  }

  // The connection cannot be opened: eleven attempts, the connection
  // message, and the rows and counter of the last load stay.
  void connectionFailureKeepsRows_data() { listeler(); }
  void connectionFailureKeepsRows() {
    QFETCH(bool, kampanya);
    quint16 kapali;
    {
      RpcServer gone;
      gone.listen();
      kapali = gone.port();
    }
    Ana p(*server_, 3);
    p.goster(kampanya);
    const QString once = p.baslik(kampanya);
    const int satirlar = p.liste(kampanya).veri().rowCount();
    // Moved to the closed port only after a good load, so there are rows and a counter to keep.
    p.a.oturum().bagc().setPort(kapali);
    ScriptedMessages m;
    p.goster(kampanya);
    QCOMPARE(m.shown().size(), 12);
    QCOMPARE(m.texts().last(), kBaglantiYok);
    QCOMPARE(m.shown().last().tur, int(mtHata));
    QCOMPARE(p.baslik(kampanya), once);
    QCOMPARE(p.liste(kampanya).veri().rowCount(), satirlar);
    QCOMPARE(p.grid(kampanya)->rowCount(), satirlar);
  }

  // Shown again while its load runs: no second load on the same dataset;
  // the showing is served once the running load is over.
  void showingDuringALoadWaits() {
    Ana p(*server_, 3);
    // Reset after the window is built, so only the loads started below are counted.
    g_yeniCagrilari = 0;
    UrunListesi& l = p.liste(false);
    p.a.form().sayfayiAc(l.sayfa());
    QVERIFY(l.yuklemeSuruyor());
    p.a.form().sayfayiAc(p.a.stokListesi().sayfa());
    p.a.form().sayfayiAc(l.sayfa());
    QVERIFY(l.yuklemeSuruyor());
    // The first load ends, the remembered showing loads once more.
    QTRY_VERIFY_WITH_TIMEOUT(g_yeniCagrilari == 2 && !l.yuklemeSuruyor(), 20000);
    QCoreApplication::processEvents();
    QCOMPARE(g_yeniCagrilari.load(), 2);
    QVERIFY(l.veri().rowCount() > 0);
    QCOMPARE(p.baslik(false), QString::number(l.veri().rowCount()) + "=Yeni Stoklar");
  }

  // A result without one of the columns: the column is left out, nothing
  // breaks, and it comes back with a result that has it.
  void missingColumnIsLeftOut_data() { listeler(); }
  void missingColumnIsLeftOut() {
    QFETCH(bool, kampanya);
    Ana p(*server_, 3);
    g_cevap = Cevap::SutunEksik;
    // The warning names the missing column. Expecting it once, with a second load under the same
    // answer, shows it is logged only once.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no column.*MARKA"));
    p.goster(kampanya);
    Grid* g = p.grid(kampanya);
    QVERIFY(p.liste(kampanya).veri().rowCount() > 0);
    QVERIFY(!g->isColumnVisible(u"MARKA"));
    QVERIFY(!g->chooserCaptions().contains("Marka"));
    // Painting the whole window with the column missing must still succeed.
    QVERIFY(!p.a.form().grab().isNull());
    p.goster(kampanya);  // logged once
    g_cevap = Cevap::Normal;
    p.goster(kampanya);
    QVERIFY(g->isColumnVisible(u"MARKA"));
    QVERIFY(g->chooserCaptions().contains("Marka"));
  }

  void longUnicodeNameDisplaysAndExports_data() { listeler(); }
  void longUnicodeNameDisplaysAndExports() {
    QFETCH(bool, kampanya);
    Ana p(*server_, 3);
    g_cevap = Cevap::UzunAd;
    p.goster(kampanya);
    Grid* g = p.grid(kampanya);
    const int c = g->columnIndex(u"ADI");
    // Maps source row 0 through the proxy, so the check holds even if the proxy orders rows
    // differently from the model.
    const int r = g->proxy()->mapFromSource(g->model()->index(0, c)).row();
    QCOMPARE(g->proxy()->index(r, c).data().toString(), uzunAd());
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("liste.xls"));
    QString hata;
    QVERIFY2(g->exportXls(yol, &hata), qPrintable(hata));
    bool bulundu = false;
    // Any cell on the exported sheet may hold the name. An empty array from sayfaOku leaves
    // bulundu false.
    for (const QJsonValue& satir : sayfaOku(yol))
      for (const QJsonValue& hucre : satir.toArray()) bulundu |= hucre.toString() == uzunAd();
    QVERIFY(bulundu);
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS")) {
      g_cevap = Cevap::Normal;
      p.goster(kampanya);
      p.a.form().grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") +
                             (kampanya ? "/kampanyali.png" : "/yeniler.png"));
    }
  }
};

QTEST_MAIN(UrunListesiTest)
#include "test_urunlistesi.moc"
