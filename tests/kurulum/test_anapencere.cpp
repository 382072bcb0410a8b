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
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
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

  // The frame fits a 1024 x 700 screen with every page, the header's longest
  // texts, the busy animations running and counters on every tab; there
  // the stock list is in its narrow mode. On a 1366 pixel screen the banner
  // area has its full width and the list is wide.
  void fitsSmallScreens() {
    ScriptedMessages m;
    AnaPencere a([this](QWidget*, Oturum& o) {
      // A representative (type 1: "Başka Cari Seç" shown) of the reference
      // server, whose pages load as they are shown; with long header texts.
      o.bagc().setHostName(QStringLiteral("127.0.0.1"));
      o.bagc().setPort(server_->rpc.port());
      auto c = server_->connect();
      TSonucBilgisi& b = o.sbilgi();
      b.Kopyala(*server_->login(*c, server_->user(1)));
      b.SetDisip(QStringLiteral("85.1.2.3"));
      b.SetCariAdi(QStringLiteral("Kuzeyyıldız Oto Yedek Parça Sanayi ve Ticaret Limited Şirketi"));
      b.SetSaticiAdi(QStringLiteral("Caner Ilgazlı"));
      b.SetSaticiTelefon(QStringLiteral("0(534) 826 23 51"));
      b.SetSaticiMail(QStringLiteral("canerilgazli@velmora.example"));
      return true;
    });
    TForm1& f = a.form();
    f.GirisYap();
    f.AnaBilgiAl();
    for (const char* ad : {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru",
                           "gifoncekiler", "gifsepet", "gifekstre"})
      bul<BusyIndicator>(&f, ad)->setVisible(true);
    auto* sekmeler = bul<QTabWidget>(&f, "sPageControl1");
    for (int i = 0; i < sekmeler->count(); ++i)
      sekmeler->setTabText(i, QStringLiteral("12345=") + sekmeler->tabText(i));

    f.resize(1024, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    for (int i = 0; i < sekmeler->count(); ++i) {
      sekmeler->setCurrentIndex(i);
      const QString sayfa = sekmeler->widget(i)->objectName();
      QVERIFY2(f.minimumSizeHint().width() <= 1024, qPrintable(sayfa));
      QVERIFY2(f.minimumSizeHint().height() <= 700, qPrintable(sayfa));
      QVERIFY2(f.minimumSize().width() <= 1024 && f.minimumSize().height() <= 700,
               qPrintable(sayfa));
    }
    sekmeler->setCurrentIndex(0);

    struct Ekran {
      QSize boyut;
      bool genis;
    };
    for (const Ekran& e : {Ekran{{1024, 700}, false}, Ekran{{1366, 740}, true}}) {
      f.resize(e.boyut);
      QTRY_COMPARE(f.size(), e.boyut);
      QCoreApplication::processEvents();
      const QString ad = QString::number(e.boyut.width());
      // Everything of the header inside the window, the menu button whole.
      auto* menu = bul<QToolButton>(&f, "Button3");
      QVERIFY2(f.rect().contains(QRect(menu->mapTo(&f, QPoint(0, 0)), menu->size())),
               qPrintable(ad));
      QVERIFY2(menu->width() >= menu->sizeHint().width(), qPrintable(ad));
      // The labels' texts whole: wrapped, never cut.
      for (const char* etiket : {"kullanicilbl", "cariadilbl", "saticilbl"}) {
        auto* l = bul<QLabel>(&f, etiket);
        const int gereken =
            l->wordWrap() ? l->heightForWidth(l->width()) : l->sizeHint().height();
        QVERIFY2(l->height() >= gereken, qPrintable(ad + " " + etiket));
        QVERIFY2(l->wordWrap() || l->width() >= l->sizeHint().width(),
                 qPrintable(ad + " " + etiket));
      }
      auto* afis = bul<QLabel>(&f, "RxGIFAnimator1");
      if (e.genis) QCOMPARE(afis->width(), 409);
      QVERIFY2(afis->width() >= 150, qPrintable(ad));
      Grid* stok = bul<Grid>(&f, "cxGrid1");
      QVERIFY2(stok->isColumnVisible(u"LISTEFIYAT1") == e.genis, qPrintable(ad));
      QVERIFY2(stok->isColumnVisible(u"FIYATBILGISI") == !e.genis, qPrintable(ad));
      QCOMPARE(stok->rowHeight(), e.genis ? 60 : 100);
      if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
        f.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/anapencere" + ad + ".png");
    }
    QVERIFY(taskPool()->waitForDone(20000));
    QVERIFY(m.texts().isEmpty());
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
