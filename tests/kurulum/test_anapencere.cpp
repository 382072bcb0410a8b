// The assembled main window: every tab in its place and order, the customer
// type reaching every page through the login, and a teardown while the
// pages' background tasks still run.
#include "anapencere.h"
#include "bul.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "grid.h"
#include "harness.h"
#include "mesaj.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "seams.h"
#include "sepetsekmesi.h"
#include "stil.h"
#include "stoklistesi.h"

#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>

#include "async.h"

using namespace vlm;
using vlm::server::test::ServerHarness;
using vlm::test::bul;

class AnaPencereTest : public QObject {
  Q_OBJECT
  std::unique_ptr<ServerHarness> server_;

 private Q_SLOTS:
  void initTestCase() {
    TTabColorControlStyleHook::kaydet();
    StilUygula(QStringLiteral("Allports Red"));
    server_ = std::make_unique<ServerHarness>();
    setWaitHook([](int) {});
  }
  void cleanupTestCase() { setWaitHook({}); }

  void everyTabInItsPlace() {
    AnaPencere a;
    auto* sekmeler = bul<QTabWidget>(&a.form(), "sPageControl1");
    const QStringList adlar = {"sstoklistesi", "ssepet",      "sonceki",         "sccariekstre",
                               "syeniler",     "skampanyali", "sTabSheetduyuru", "sTabbakiyeler"};
    const QStringList basliklar = {"Stok Listesi", "Sepet",        "Önceki Siparişler",
                                   "Cari Ekstre",  "Yeni Stoklar", "Kampanyalı Stoklar",
                                   "Duyurular",    "Bakiyeler"};
    QCOMPARE(sekmeler->count(), 8);
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(sekmeler->widget(i)->objectName(), adlar[i]);
      QCOMPARE(sekmeler->tabText(i), basliklar[i]);
      QVERIFY(!sekmeler->tabIcon(i).isNull());
    }
    QCOMPARE(sekmeler->currentWidget(), a.stokListesi().sayfa());
    for (const char* ad : {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru",
                           "gifoncekiler", "gifsepet", "gifekstre"})
      QVERIFY2(bul<BusyIndicator>(&a.form(), ad)->isHidden(), ad);
  }

  // The login's customer type reaches the frame and every page's columns.
  void customerTypeThroughTheLogin() {
    struct Case {
      int tip;
      bool baskaCari, kampanyaSekmesi, stokKalan, stokKampanya, sepetKalan, sepetDurum;
    };
    const Case cases[] = {
        {1, true, true, true, true, true, true},      {2, true, true, true, true, true, true},
        {3, false, true, false, true, false, false},  {4, false, false, false, false, false, true},
        {5, false, true, false, true, false, true},
    };
    for (const Case& c : cases) {
      AnaPencere a([&c](QWidget*, Oturum& o) {
        o.sbilgi().SetMusteriTipi(c.tip);
        o.sbilgi().SetDisip(QStringLiteral("85.1.2.3"));
        return true;
      });
      a.form().resize(1000, 700);
      a.form().GirisYap();
      auto* sekmeler = bul<QTabWidget>(&a.form(), "sPageControl1");
      const QString tip = QString::number(c.tip);
      QVERIFY2(sekmeler->isTabVisible(5) == c.kampanyaSekmesi, qPrintable(tip));
      QVERIFY2(!bul<QPushButton>(&a.form(), "musteritus")->isHidden() == c.baskaCari,
               qPrintable(tip));
      Grid* stok = bul<Grid>(&a.form(), "cxGrid1");
      QVERIFY2(stok->isColumnVisible(u"KALAN") == c.stokKalan, qPrintable(tip));
      QVERIFY2(stok->isColumnVisible(u"K") == c.stokKampanya, qPrintable(tip));
      Grid* sepet = bul<Grid>(&a.form(), "cxGrid2");
      QVERIFY2(sepet->isColumnVisible(u"KALAN") == c.sepetKalan, qPrintable(tip));
      QVERIFY2(sepet->isColumnVisible(u"DURUM") == c.sepetDurum, qPrintable(tip));
    }
  }

  // The window goes away while a search and a cart reload are on their way:
  // the modules and their filters end before the frame, the tasks keep what
  // they work on alive, and their continuations are dropped.
  void teardownWhileTasksRun() {
    ScriptedMessages m;
    for (int i = 0; i < 5; ++i) {
      {
        AnaPencere a;
        a.oturum().bagc().setHostName(QStringLiteral("127.0.0.1"));
        a.oturum().bagc().setPort(server_->rpc.port());
        {
          auto c = server_->connect();
          a.oturum().sbilgi().Kopyala(*server_->login(*c, server_->user(3)));
        }
        a.form().resize(1366, 700);
        a.form().show();
        BuyukHarfKutusu* araedit = a.form().aramaKutusu();
        araedit->setText(QStringLiteral("fren"));
        QTest::keyClick(araedit, Qt::Key_Return);
        QVERIFY(a.stokListesi().aramaSuruyor());
        a.form().sayfayiAc(a.sepet().sayfa());
        QVERIFY(a.sepet().mesgul());
        // Keys reach the search box during the teardown too.
        QTest::keyClick(araedit, Qt::Key_A);
      }
      QVERIFY(QThreadPool::globalInstance()->waitForDone(20000));
      QVERIFY(taskPool()->waitForDone(20000));
      QCoreApplication::processEvents();
    }
    QVERIFY(m.texts().isEmpty());
  }
};

QTEST_MAIN(AnaPencereTest)
#include "test_anapencere.moc"
