// The order lines and stock movements of a product, opened from the stock
// list's popup (and "Tüm Siparişler") in the assembled main window, against
// the reference server on loopback; what the server receives, what the
// windows show, and what happens when the server is away or answers oddly.
#include <QAction>
#include <QGuiApplication>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>
#include <optional>

#include "acikanapencere.h"
#include "async.h"
#include "bul.h"
#include "buyukharfkutusu.h"
#include "dataset.h"
#include "grid.h"
#include "harness.h"
#include "kapaliport.h"
#include "hareketstok.h"
#include "mesaj.h"
#include "modal.h"
#include "oturum.h"
#include "records.h"
#include "sayibicim.h"
#include "seamguard.h"
#include "seams.h"
#include "stoklistesi.h"
#include "tform1.h"
#include "tumsiparisler.h"

using namespace vlm;
using vlm::test::AcikAnaPencere;
using vlm::test::bul;
using vlm::test::kapaliPort;
using vlm::test::SeamGuard;

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// One call of TumSiparislerVer or StokHareketVer as the server received it.
struct Istek {
  QString islem;
  qint32 carino = 0, stokno = 0;
  bool operator==(const Istek&) const = default;
};

// The fixture's server with both operations noted as they arrive; a test
// may give either an answer of its own.
class Sunucu {
 public:
  Sunucu()
      : h_(true, server::DemoOptions::fixture(), [this](RpcServer& rpc) {
          rpc.registerOperation(QStringLiteral("TumSiparislerVer"), [this](Call& c) {
            auto t = cevap(c, QStringLiteral("TumSiparislerVer"), siparisCevabi_);
            c.setReader(t ? *t : *h_.methods->TumSiparislerVer(c.int32(0), c.int32(1)));
          });
          rpc.registerOperation(QStringLiteral("StokHareketVer"), [this](Call& c) {
            auto t = cevap(c, QStringLiteral("StokHareketVer"), hareketCevabi_);
            c.setPacket(t ? *t : *h_.methods->StokHareketVer(c.int32(0), c.int32(1)));
          });
        }) {}

  server::test::ServerHarness& h() { return h_; }
  QList<Istek> istekler() {
    std::lock_guard<std::mutex> k(m_);
    return istekler_;
  }
  void sifirla() {
    std::lock_guard<std::mutex> k(m_);
    istekler_.clear();
    siparisCevabi_ = nullptr;
    hareketCevabi_ = nullptr;
  }
  using Cevap = std::function<std::unique_ptr<DataSet>()>;
  void siparisCevabi(Cevap f) {
    std::lock_guard<std::mutex> k(m_);
    siparisCevabi_ = std::move(f);
  }
  void hareketCevabi(Cevap f) {
    std::lock_guard<std::mutex> k(m_);
    hareketCevabi_ = std::move(f);
  }
  std::unique_ptr<TSonucBilgisi> giris(int tip) {
    auto c = h_.connect();
    auto bilgi = h_.login(*c, h_.user(tip));
    if (tip <= 2) bilgi->SetCARINO(h_.user(3).accountId);
    return bilgi;
  }

 private:
  std::unique_ptr<DataSet> cevap(Call& c, const QString& islem, const Cevap& ozel) {
    Cevap f;
    {
      std::lock_guard<std::mutex> k(m_);
      istekler_.append({islem, c.int32(0), c.int32(1)});
      f = ozel;
    }
    return f ? f() : nullptr;
  }

  std::mutex m_;
  QList<Istek> istekler_;
  Cevap siparisCevabi_, hareketCevabi_;
  server::test::ServerHarness h_;
};

// The main window on the server with the login record of a customer type.
struct Pencere : AcikAnaPencere {
  Pencere(Sunucu& s, int tip) : AcikAnaPencere(s.h().rpc.port(), *s.giris(tip)) {}
  Grid* stokGrid() const { return bul<Grid>(&form, "cxGrid1"); }
  // Searches the stock list and focuses its first row; returns the product.
  int araVeOdakla(const QString& metin) {
    form.aramaKutusu()->setText(metin);
    ana.stokListesi().Ara();
    if (!QTest::qWaitFor([this] { return !ana.stokListesi().aramaSuruyor(); }, 30000))
      qFatal("the search did not end");
    Grid* g = stokGrid();
    if (g->rowCount() == 0) qFatal("the search found nothing");
    g->setFocusedRow(g->shownRow(0));
    const DataSet& ds = *g->dataSet();
    return ds.intValue(g->focusedRow(), ds.fieldIndex(u"STOK_STOKNO"));
  }
  void popup(const QString& metin) {
    for (QAction* a : bul<QMenu>(&form, "popstok")->actions())
      if (a->text() == metin) return a->trigger();
    qFatal("no entry %s", qPrintable(metin));
  }
};

// What a modal window showed while it was open.
struct Acilan {
  QString baslik, sinif;
  int satir = -1;
  QStringList gorunen, secici;
  QString sayac;  // the footer's count
  QRect geometri, cerceve;  // the window's, without and with its frame
  QMap<QString, QString> altlik;  // footer texts by column
};

// Runs `akis` with every modal window noted (and closed); returns them.
QList<Acilan> modalIle(const std::function<void()>& akis) {
  QList<Acilan> acilan;
  const SeamGuard modal(setModalHook, [&](QDialog* d) {
    d->show();
    Acilan a;
    a.baslik = d->windowTitle();
    a.sinif = QString::fromLatin1(d->metaObject()->className());
    Grid* g = bul<Grid>(d, "cxGrid1");
    a.satir = g->rowCount();
    a.gorunen = g->visibleFields();
    a.secici = g->chooserCaptions();
    a.geometri = d->geometry();
    a.cerceve = d->frameGeometry();
    for (const QString& alan : g->visibleFields()) a.altlik[alan] = g->footerText(alan);
    acilan << a;
    return int(QDialog::Rejected);
  });
  akis();
  return acilan;
}

}  // namespace

class HareketlerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<Sunucu> s_;

 private Q_SLOTS:
  void initTestCase() { s_ = std::make_unique<Sunucu>(); }
  void cleanupTestCase() { s_.reset(); }
  void init() {
    s_->sifirla();
    // The server's answers carry every column the windows show.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("has no column")));
  }

  // Who asks for what: the focused product from the stock list's popup, 0
  // from "Tüm Siparişler"; each opens its window once.
  void opensWithTheRightProduct_data() {
    QTest::addColumn<QString>("giris");
    QTest::addColumn<QString>("islem");
    QTest::addColumn<bool>("hepsi");
    QTest::addColumn<QString>("baslik");
    QTest::newRow("Siparişleri Göster") << QStringLiteral("Siparişleri Göster")
                                        << QStringLiteral("TumSiparislerVer") << false
                                        << QStringLiteral("Sipariş Hareketleri");
    QTest::newRow("Tüm Siparişler") << QString() << QStringLiteral("TumSiparislerVer") << true
                                    << QStringLiteral("Sipariş Hareketleri");
    QTest::newRow("Stok Hareketleri") << QStringLiteral("Stok Hareketleri")
                                      << QStringLiteral("StokHareketVer") << false
                                      << QStringLiteral("Stok Hareketleri");
  }
  void opensWithTheRightProduct() {
    QFETCH(QString, giris);
    QFETCH(QString, islem);
    QFETCH(bool, hepsi);
    QFETCH(QString, baslik);
    Pencere p(*s_, 3);
    const int stokno = p.araVeOdakla(QStringLiteral("FREN"));
    const int carino = p.oturum.sbilgi().CARINO();
    const QList<Acilan> acilan = modalIle([&] {
      if (giris.isEmpty())
        TumSiparislerAc(p.oturum, &p.form);
      else
        p.popup(giris);
    });
    QCOMPARE(s_->istekler(), QList<Istek>({{islem, carino, hepsi ? 0 : stokno}}));
    QCOMPARE(acilan.size(), 1);
    QCOMPARE(acilan[0].baslik, baslik);
    // The rows are those of the server's answer for the account.
    auto beklenen = islem == u"StokHareketVer"
                        ? s_->h().yonetici()->StokHareketVer(carino, hepsi ? 0 : stokno)
                        : s_->h().yonetici()->TumSiparislerVer(carino, hepsi ? 0 : stokno);
    QCOMPARE(acilan[0].satir, beklenen->rowCount());
    QVERIFY(!QGuiApplication::overrideCursor());  // the wait cursor is gone again
    if (hepsi) {
      // Every line of the account, of more than one product.
      QVERIFY(acilan[0].satir > 1);
      QSet<int> urunler;
      for (int r = 0; r < beklenen->rowCount(); ++r)
        urunler << beklenen->intValue(r, beklenen->fieldIndex(u"STOK_STOKNO"));
      QVERIFY(urunler.size() > 1);
    }
  }

  // With no focused row in the stock list both entries do nothing.
  void noFocusedRowDoesNothing() {
    Pencere p(*s_, 3);
    QCOMPARE(p.stokGrid()->focusedRow(), -1);
    const QList<Acilan> acilan = modalIle([&] {
      p.popup(QStringLiteral("Siparişleri Göster"));
      p.popup(QStringLiteral("Stok Hareketleri"));
    });
    QVERIFY(acilan.isEmpty());
    QVERIFY(s_->istekler().isEmpty());
  }

  // The columns of the order lines by customer type, the footer, the size.
  void orderLinesColumnsByCustomerType_data() {
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("durum");
    QTest::addColumn<bool>("eldeki");
    QTest::newRow("1") << 1 << true << true;
    QTest::newRow("2") << 2 << true << true;
    QTest::newRow("3") << 3 << false << false;
    QTest::newRow("4") << 4 << true << false;
  }
  void orderLinesColumnsByCustomerType() {
    QFETCH(int, tip);
    QFETCH(bool, durum);
    QFETCH(bool, eldeki);
    Pencere p(*s_, tip);
    const QList<Acilan> acilan = modalIle([&] { TumSiparislerAc(p.oturum, &p.form); });
    QCOMPARE(acilan.size(), 1);
    const Acilan& a = acilan[0];
    QStringList beklenen = {"VERILISTARIHI", "BARKOD",        "FINISHKOD",    "OEMNO",
                            "STOKADI",       "MIKTAR",        "BIRIMFIYAT",   "TUTAR",
                            "INDIRIMORANI1", "NETBIRIMFIYAT", "KDV",          "VERGITUTARI",
                            "NETTUTAR",      "VEREN",         "TESLIMEDILEN", "KALAN"};
    if (durum) beklenen << QStringLiteral("DURUM");
    if (eldeki) beklenen << QStringLiteral("ELDEKI");
    QCOMPARE(a.gorunen, beklenen);
    QCOMPARE(a.secici.contains(QStringLiteral("Durum")), durum);
    QCOMPARE(a.secici.contains(QStringLiteral("Eldeki")), eldeki);
    QVERIFY(a.secici.contains(QStringLiteral("Marka")));
    QVERIFY(!a.secici.contains(QStringLiteral("SIRANO")));
    QVERIFY(!a.secici.contains(QStringLiteral("STOKHAR_NO")));

    // Count, and the sums of the quantity and of the balance.
    const auto t = s_->h().yonetici()->TumSiparislerVer(p.oturum.sbilgi().CARINO(), 0);
    double miktar = 0, kalan = 0;
    for (int r = 0; r < t->rowCount(); ++r) {
      miktar += t->floatValue(r, t->fieldIndex(u"MIKTAR"));
      kalan += t->floatValue(r, t->fieldIndex(u"KALAN"));
    }
    QCOMPARE(a.altlik.value("VERILISTARIHI"), QString::number(t->rowCount()));
    QCOMPARE(a.altlik.value("MIKTAR"), FormatFloat(kTutarBicimi, miktar));
    QCOMPARE(a.altlik.value("KALAN"), FormatFloat(kTutarBicimi, kalan));
    QVERIFY(kalan > 0 && kalan < miktar);  // part delivered, part open

    const QRect e = p.form.screen()->geometry();
    QCOMPARE(a.geometri, QRect(50, 50, e.width() - 100, e.height() - 150));
  }

  // The stock movements on a small fixture of the server's answer: the
  // count under MIKTAR and the four averages; headers are the names; no
  // amount pattern; an empty packet opens an empty window; centred.
  void stockMovementFooter_data() {
    QTest::addColumn<QList<double>>("netler");
    QTest::newRow("three") << QList<double>{10, 20, 45.5};
    QTest::newRow("one") << QList<double>{7.25};
    QTest::newRow("none") << QList<double>{};
  }
  void stockMovementFooter() {
    QFETCH(QList<double>, netler);
    s_->hareketCevabi([netler] {
      auto ds = std::make_unique<DataSet>();
      ds->addField(QStringLiteral("TARIH"), FieldType::Date);
      ds->addField(QStringLiteral("TURU"), FieldType::String);
      ds->addField(QStringLiteral("MIKTAR"), FieldType::Float);
      for (const char* a : {"NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"})
        ds->addField(QString::fromLatin1(a), FieldType::Float);
      for (double n : netler) {
        const int r = ds->appendRow();
        ds->setString(r, 1, QStringLiteral("Satış Faturası"));
        ds->setFloat(r, 2, 2);
        for (int c = 0; c < 4; ++c) ds->setFloat(r, 3 + c, n * (c + 1));
      }
      return ds;
    });
    Pencere p(*s_, 3);
    p.araVeOdakla(QStringLiteral("FREN"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                           "^Stok Hareketleri: the result has no column EVRAKSERI")));
    const QList<Acilan> a = modalIle([&] { p.popup(QStringLiteral("Stok Hareketleri")); });
    QCOMPARE(a.size(), 1);
    QCOMPARE(a[0].sinif, QStringLiteral("vlm::Thareket_stok"));
    QCOMPARE(a[0].satir, netler.size());
    QCOMPARE(a[0].altlik.value("MIKTAR"), QString::number(netler.size()));
    const char* const ortalamalar[] = {"NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT",
                                       "KDVDAHILTUTAR"};
    for (int c = 0; c < 4; ++c) {
      const QString alt = a[0].altlik.value(QString::fromLatin1(ortalamalar[c]));
      if (netler.isEmpty()) {
        QVERIFY2(alt.isEmpty() || alt == u"0", qPrintable(alt));
        continue;
      }
      double toplam = 0;
      for (double n : netler) toplam += n * (c + 1);
      bool ok = false;
      const double ortalama = MetniSayiyaCevir(alt, &ok);
      QVERIFY2(ok, qPrintable(alt));
      QVERIFY2(qAbs(ortalama - toplam / netler.size()) < 0.005, qPrintable(alt));
    }
    // Centred on the main window.
    QVERIFY2((a[0].cerceve.center() - p.form.frameGeometry().center()).manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1 %2 in %3 %4").arg(a[0].cerceve.x()).arg(a[0].cerceve.y()).arg(p.form.frameGeometry().x()).arg(p.form.frameGeometry().y())));
  }

  // The real answer's columns: visible ones in their order, every header its
  // column name, the rest offered by their names.
  void stockMovementColumns() {
    Pencere p(*s_, 3);
    p.araVeOdakla(QStringLiteral("FREN"));
    QStringList basliklar;
    bool gosterge = false;
    qsizetype secilebilir = 0;
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      Grid* g = bul<Grid>(d, "cxGrid1");
      for (const QString& alan : g->visibleFields())
        basliklar << g->column(g->columnIndex(alan)).captionText();
      gosterge = g->rowIndicator();
      secilebilir = g->chooserCaptions().size();
      return int(QDialog::Rejected);
    });
    p.popup(QStringLiteral("Stok Hareketleri"));
    QVERIFY(gosterge);
    QCOMPARE(secilebilir, qsizetype(13 + 15));
    QCOMPARE(basliklar,
             QStringList({"TARIH", "TURU", "EVRAKSERI", "EVRAKSIRA", "MIKTAR", "TLBIRIMFIYAT",
                          "TLVERGI", "TLTUTAR", "TOPLAMINDIRIM", "NETBIRIMFIYAT", "NETTLTUTAR",
                          "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"}));
  }

  // Answers missing expected columns open the windows all the same.
  void missingColumnsDoNotCrash() {
    s_->siparisCevabi([] {
      auto ds = std::make_unique<DataSet>();
      ds->addField(QStringLiteral("STOKADI"), FieldType::String);
      ds->addField(QStringLiteral("MIKTAR"), FieldType::Float);
      ds->setString(ds->appendRow(), 0, QStringLiteral("Fren balatası"));
      return ds;
    });
    s_->hareketCevabi([] {
      auto ds = std::make_unique<DataSet>();
      ds->addField(QStringLiteral("TURU"), FieldType::String);
      ds->setString(ds->appendRow(), 0, QStringLiteral("Satış Faturası"));
      return ds;
    });
    Pencere p(*s_, 1);
    p.araVeOdakla(QStringLiteral("FREN"));
    // Each lack is logged once, with the names.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^Sipariş Hareketleri: the result has no column VERILISTARIHI, "
                             "BARKOD, .*KALAN, DURUM, ELDEKI, .*VERILENSIPARIS$")));
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral(
                             "^Stok Hareketleri: the result has no column TARIH, EVRAKSERI, .*SATICI$")));
    const QList<Acilan> a = modalIle([&] {
      p.popup(QStringLiteral("Siparişleri Göster"));
      p.popup(QStringLiteral("Stok Hareketleri"));
    });
    QCOMPARE(a.size(), 2);
    QCOMPARE(a[0].satir, 1);
    QCOMPARE(a[1].satir, 1);
    QCOMPARE(a[0].altlik.value("VERILISTARIHI"), QStringLiteral("1"));
  }

  // "Excel Kaydet" writes the order lines as the grid shows them: the
  // visible columns' captions, then one row per line.
  void excelKaydetWritesTheShownLines() {
    Pencere p(*s_, 3);
    QTemporaryDir dizin;
    QList<SaveDialogRequest> sorulan;
    const SeamGuard kaydet(setSaveDialogHook, [&](const SaveDialogRequest& r) {
      sorulan << r;
      return dizin.filePath(QStringLiteral("siparişler.xls"));
    });
    QStringList basliklar;
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      Grid* g = bul<Grid>(d, "cxGrid1");
      for (const QString& alan : g->visibleFields())
        basliklar << g->column(g->columnIndex(alan)).captionText();
      QTest::mouseClick(bul<QPushButton>(d, "ExcelKaydet"), Qt::LeftButton);
      return int(QDialog::Rejected);
    });
    TumSiparislerAc(p.oturum, &p.form);
    QCOMPARE(sorulan.size(), 1);
    QCOMPARE(sorulan[0].filtre, QStringLiteral("Excel|*.xls*"));
    const QString dosya = dizin.filePath(QStringLiteral("siparişler.xls"));
    QVERIFY(QFile::exists(dosya));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"),
             {QStringLiteral("-c"),
              QStringLiteral("import sys, xlrd\n"
                             "s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)\n"
                             "print(s.nrows)\n"
                             "print('\\t'.join(str(v) for v in s.row_values(0)))\n"),
              dosya});
    QVERIFY(py.waitForFinished(60000));
    QCOMPARE(py.exitCode(), 0);
    const QStringList cikti = QString::fromUtf8(py.readAllStandardOutput()).split(u'\n');
    const auto t = s_->h().yonetici()->TumSiparislerVer(p.oturum.sbilgi().CARINO(), 0);
    QCOMPARE(cikti.value(0).toInt(), 1 + t->rowCount());
    QCOMPARE(cikti.value(1).split(u'\t'), basliklar);
    QCOMPARE(basliklar.value(0), QStringLiteral("Sipariş Tarihi"));
  }

  // The server away: the order lines reach the general error display once
  // and open nothing; the stock movements open nothing and add no message of
  // their own after the eleven attempts.
  void unreachableServer() {
    Pencere p(*s_, 3);
    p.araVeOdakla(QStringLiteral("FREN"));
    p.oturum.bagc().setPort(kapaliPort());
    QList<QString> hatalar;
    const SeamGuard hata(setErrorHook, [&](const std::exception_ptr& e) {
      try {
        std::rethrow_exception(e);
      } catch (const std::exception& x) {
        hatalar << QString::fromUtf8(x.what());
      } catch (...) {
        hatalar << QStringLiteral("?");
      }
    });
    const SeamGuard bekle(setWaitHook, [](int) {});
    ScriptedMessages kutular;
    QList<int> imlecler;  // the cursor while each attempt's box shows
    kutular.onShow = [&](const MesajIstegi&) {
      imlecler << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape())
                                                     : -1);
    };

    QList<Acilan> a = modalIle([&] { p.popup(QStringLiteral("Siparişleri Göster")); });
    QVERIFY(a.isEmpty());
    QCOMPARE(hatalar.size(), 1);
    QVERIFY(kutular.shown().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());

    a = modalIle([&] { p.popup(QStringLiteral("Stok Hareketleri")); });
    QVERIFY(a.isEmpty());
    QCOMPARE(hatalar.size(), 1);  // nothing more
    QCOMPARE(kutular.shown().size(), 11);  // the attempts' own texts
    QVERIFY(!kutular.texts().contains(kBaglantiYok));
    QCOMPARE(imlecler.value(0), int(Qt::WaitCursor));  // the user-interface thread blocks
    QVERIFY(!QGuiApplication::overrideCursor());
    // Nothing reached the server.
    QVERIFY(s_->istekler().isEmpty());
  }
};

QTEST_MAIN(HareketlerTest)
#include "test_hareketler.moc"
