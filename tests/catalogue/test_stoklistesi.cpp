// The stock list against the reference server's demo fixture.
#include "async.h"
#include "bul.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "grid.h"
#include "harness.h"
#include "mesaj.h"
#include "oturum.h"
#include "sayfa.h"
#include "seams.h"
#include "stil.h"
#include "stoklistesi.h"
#include "tform1.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QThreadPool>

#include <QClipboard>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace vlm;
using vlm::server::test::ServerHarness;
using vlm::test::bul;

namespace {
// Sends each character as its own key click with Qt::Key_unknown and the character as the event
// text. The box therefore sees typed input through its key handling, not through setText, and that
// is what lets the folding test tell typing apart from pasting.
void typeText(QWidget* w, const QString& text) {
  for (QChar ch : text)
    QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}
}  // namespace

// All test functions share one server harness and one login, both made in initTestCase. Each
// function builds its own Pencere, so column choices, captions and search state never carry over
// from one function to the next.
class StokListesiTest : public QObject {
  Q_OBJECT
  std::unique_ptr<ServerHarness> server_;
  // Each Pencere copies this login into its session and passes it to kimlikVer, so no test
  // function logs in again.
  std::unique_ptr<TSonucBilgisi> login_;

  // The frame with the stock list and one more page, on the server. The list
  // goes before the frame, the frame before the session.
  struct Pencere {
    Oturum oturum;
    // form is built from oturum in its initializer, so oturum must be declared above it.
    TForm1 form{oturum};
    Sayfa baska;
    // Made in the constructor body, only after the session has its host, port and login copied in.
    std::unique_ptr<StokListesi> liste;
    // Not owned: both pointers are looked up inside form and live as long as it does.
    BuyukHarfKutusu* araedit;
    Grid* grid;
    // Points the session at the harness on localhost, copies the login, then builds the list and
    // adds a second page to switch away to. At 1366 wide the window is on the wide side of the
    // width rule, so the price columns start out visible.
    explicit Pencere(quint16 port, const TSonucBilgisi& bilgi) {
      oturum.bagc().setHostName("127.0.0.1");
      oturum.bagc().setPort(port);
      oturum.sbilgi().Kopyala(bilgi);
      server::test::kimlikVer(oturum.bagc(), bilgi);
      liste = std::make_unique<StokListesi>(form, oturum);
      form.sayfaEkle(&baska, {QStringLiteral("ssepet"), QStringLiteral("Sepet"), 8, {}});
      araedit = form.aramaKutusu();
      grid = bul<Grid>(&form, "cxGrid1");
      form.resize(1366, 700);
      form.show();
    }
    // The reset runs in the destructor body, so the list is gone before any member, baska
    // included, starts to be destroyed.
    ~Pencere() { liste.reset(); }
    QString baslik() const { return form.sayfaBasligi(liste->sayfa()); }
    BusyIndicator* gif() const { return bul<BusyIndicator>(&form, "gifstokara"); }
    // Finds the entry by its visible text in the popup named "popstok". If the entry is missing,
    // qFatal stops the whole run rather than returning null.
    QAction* sepeteEkle() const {
      for (QAction* a : bul<QMenu>(&form, "popstok")->actions())
        if (a->text() == QStringLiteral("Sepete Ekle")) return a;
      qFatal("no Sepete Ekle");
    }
    // Waits up to 20 seconds for the search to end. A search the list refuses, such as one with
    // too few letters, never starts, so this returns at once.
    void search(const QString& text) {
      araedit->setText(text);
      QTest::keyClick(araedit, Qt::Key_Return);
      QTRY_VERIFY_WITH_TIMEOUT(!liste->aramaSuruyor(), 20000);
    }
  };

 private Q_SLOTS:
  // Sets the style and the Turkish locale before any window exists, so number formats and captions
  // come out as the tests expect. It then starts the server and logs in user 3 once, and replaces
  // the wait hook with one that does nothing.
  void initTestCase() {
    TTabColorControlStyleHook::kaydet();
    StilUygula(QStringLiteral("Allports Red"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    server_ = std::make_unique<ServerHarness>();
    auto c = server_->connect();
    login_ = server_->login(*c, server_->user(3));
    setWaitHook([](int) {});
  }

  // Typed letters are folded to plain capitals: "şaft" becomes "SAFT" and "ığdır" becomes "IGDIR".
  // Pasted text keeps its Turkish letters, so the last check compares in lower case and tests only
  // the letters, not their case.
  void typedLettersAreFoldedPastedAreNot() {
    Pencere p(server_->rpc.port(), *login_);
    typeText(p.araedit, QStringLiteral("şaft"));
    QCOMPARE(p.araedit->text(), QStringLiteral("SAFT"));
    p.araedit->clear();
    typeText(p.araedit, QStringLiteral("ığdır"));
    QCOMPARE(p.araedit->text(), QStringLiteral("IGDIR"));
    p.araedit->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("şaft"));
    p.araedit->paste();
    QCOMPARE(p.araedit->text().toLower(), QStringLiteral("şaft"));  // not folded
  }

  void searchShowsRowsCaptionAndFooter() {
    Pencere p(server_->rpc.port(), *login_);
    ScriptedMessages m;
    // Five characters, but only two letters. The test expects the warning, so the surrounding
    // spaces do not count towards the three-letter minimum.
    p.araedit->setText("  ab ");
    QTest::keyClick(p.araedit, Qt::Key_Return);
    QCOMPARE(m.texts(), QStringList{"Lütfen en az 3 harf giriniz !"});
    QCOMPARE(m.shown()[0].tur, int(mtUyari));
    QVERIFY(!p.liste->aramaSuruyor());

    m.clear();
    // Opening the other page first shows that a search brings the stock list's page forward.
    p.form.sayfayiAc(&p.baska);
    p.search("fren");
    QVERIFY(p.form.acikSayfa(p.liste->sayfa()));
    QVERIFY(m.texts().isEmpty());
    const int rows = p.liste->stok().rowCount();
    QVERIFY(rows > 0);
    // The caption holds the row count and the title joined by "=", for example "42=Stok Listesi".
    QCOMPARE(p.baslik(), QString::number(rows) + "=Stok Listesi");
    QCOMPARE(p.grid->rowCount(), rows);
    QVERIFY(p.liste->stok().fieldByName(u"IND1"));
    QCOMPARE(p.liste->stok().fieldByName(u"NETFIYAT")->displayFormat(), "#,###,##0.00");
    QCOMPARE(p.grid->footerText(u"OEM1"), QString::number(rows));
    QVERIFY(p.araedit->isEnabled());
    QVERIFY(p.gif()->isHidden());
    // After a search the whole query is left selected, so the next typing replaces it.
    QCOMPARE(p.araedit->selectedText(), p.araedit->text());

    // A search with no matches still gives a counter, "0=Stok Listesi", unlike a cleared list.
    p.search("QQQXYZNONE");
    QCOMPARE(p.liste->stok().rowCount(), 0);
    QCOMPARE(p.baslik(), QStringLiteral("0=Stok Listesi"));
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS")) {
      p.search("fren");
      QTest::qWait(50);
      p.form.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/stoklistesi.png");
    }
  }

  // While a search runs, the box is disabled and the busy indicator shows. The search and clear
  // buttons are ignored until the search ends.
  void searchCannotStartTwiceAndClearWaits() {
    Pencere p(server_->rpc.port(), *login_);
    p.araedit->setText("fren");
    QTest::keyClick(p.araedit, Qt::Key_Return);
    QVERIFY(p.liste->aramaSuruyor());
    QVERIFY(!p.araedit->isEnabled());
    QVERIFY(!p.gif()->isHidden());
    p.liste->SpeedButton2Click();  // "Ara" does nothing while the box is disabled
    p.liste->SpeedButton1Click();  // nor does "Temizle"
    QCOMPARE(p.araedit->text(), QStringLiteral("fren"));
    QTRY_VERIFY_WITH_TIMEOUT(!p.liste->aramaSuruyor(), 20000);
    QVERIFY(p.liste->stok().rowCount() > 0);

    // Clearing empties the rows and drops the counter from the caption altogether.
    p.liste->SpeedButton1Click();  // "Temizle" after a search
    QCOMPARE(p.liste->stok().rowCount(), 0);
    QCOMPARE(p.baslik(), QStringLiteral("Stok Listesi"));
    QCOMPARE(p.araedit->text(), QString());
  }

  // Clearing with no search behind it still empties the box and brings the list's page forward.
  void clearBeforeAnySearch() {
    Pencere p(server_->rpc.port(), *login_);
    p.araedit->setText("ABC");
    p.form.sayfayiAc(&p.baska);
    p.liste->SpeedButton1Click();
    QCOMPARE(p.araedit->text(), QString());
    QCOMPARE(p.baslik(), QStringLiteral("Stok Listesi"));
    QVERIFY(p.form.acikSayfa(p.liste->sayfa()));
  }

  void failedFirstSearch() {
    // The port of a server that listened and has since been destroyed, so nothing answers there.
    quint16 closed;
    {
      RpcServer gone;
      gone.listen();
      closed = gone.port();
    }
    Pencere p(closed, *login_);
    ScriptedMessages m;
    p.search("fren");
    QCOMPARE(m.shown().size(), 12);  // eleven attempts, then the connection message
    QCOMPARE(m.texts().last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    QCOMPARE(m.shown().last().tur, int(mtHata));
    QCOMPARE(p.liste->stok().rowCount(), 0);
    QCOMPARE(p.grid->rowCount(), 0);
    QCOMPARE(p.baslik(), QStringLiteral("Stok Listesi"));
    QVERIFY(p.araedit->isEnabled());
  }

  // The threshold lies between 1152 and 1153. Wide shows the four price columns at row height 60.
  // Narrow hides them, shows the single FIYATBILGISI column at width 150, and uses row height 100.
  // StokSutunGenislikleri is called directly after each resize.
  void widthRule() {
    Pencere p(server_->rpc.port(), *login_);
    p.search("fren");
    struct Case {
      int width;
      bool wide;
    };
    for (const Case c : {Case{1152, false}, Case{1153, true}, Case{900, false}, Case{1366, true}}) {
      p.form.resize(c.width, 700);
      p.liste->StokSutunGenislikleri();
      Grid* g = p.grid;
      for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"})
        QCOMPARE(g->isColumnVisible(QString::fromLatin1(f)), c.wide);
      QCOMPARE(g->isColumnVisible(u"FIYATBILGISI"), !c.wide);
      QCOMPARE(g->rowHeight(), c.wide ? 60 : 100);
      if (!c.wide) QCOMPARE(g->columnWidth(u"FIYATBILGISI"), 150);
    }
  }

  // A fresh Pencere for each case keeps one customer type's columns from leaking into the next.
  // Types 1 and 2 keep KALAN, type 3 drops it, and type 4 also drops the campaign column.
  void customerTypeColumns() {
    struct Case {
      int tip;
      bool kalan, kampanya;
    };
    for (const Case c :
         {Case{1, true, true}, Case{2, true, true}, Case{3, false, true}, Case{4, false, false}}) {
      Pencere p(server_->rpc.port(), *login_);
      p.form.resize(1000, 700);  // narrow: the width rule leaves KAMPFIYAT hidden
      p.oturum.sbilgi().SetMusteriTipi(c.tip);
      p.form.GirisYap();  // no login window here: the customer type's rules only
      Grid* g = p.grid;
      QCOMPARE(g->isColumnVisible(u"KALAN"), c.kalan);
      QCOMPARE(g->chooserCaptions().contains("KALAN"), c.kalan);
      QCOMPARE(g->chooserCaptions().contains("ALINANSIPARIS"), c.kalan);
      QCOMPARE(g->isColumnVisible(u"K"), c.kampanya);
      QCOMPARE(g->chooserCaptions().contains("Kampanyalı Fiyat"), c.kampanya);
      QVERIFY(!g->chooserCaptions().contains("STOK_STOKNO"));
      QVERIFY(g->chooserCaptions().contains("Oem1"));
    }
  }

  void doubleClickHandsTheRowOver() {
    Pencere p(server_->rpc.port(), *login_);
    int handed = -1;
    connect(p.liste.get(), &StokListesi::sepeteEkleIstendi, this,
            [&](DataSet& stok) { handed = stok.fieldByName(u"STOK_STOKNO")->asInteger(); });
    p.search("fren");
    const int row = 2;
    p.grid->setFocusedRow(row);
    p.sepeteEkle()->trigger();
    // The handed value comes from the dataset's current record. Matching row 2's value shows that
    // the focused grid row becomes that record before the signal is sent.
    QCOMPARE(handed, p.liste->stok().intValue(row, p.liste->stok().fieldIndex(u"STOK_STOKNO")));
  }

  // The popup's entries while a search replaces the dataset: disabled, and a
  // trigger that comes anyway reads nothing and hands nothing over.
  void popupDuringASearch() {
    Pencere p(server_->rpc.port(), *login_);
    p.search("fren");
    p.grid->setFocusedRow(3);
    int handed = 0;
    connect(p.liste.get(), &StokListesi::sepeteEkleIstendi, this, [&](DataSet&) { ++handed; });
    // Counts the other signal the list can send, so that a double click doing something else would
    // also be caught.
    QSignalSpy siparis(p.liste.get(), &StokListesi::siparislerIstendi);
    p.araedit->setText("FILTRE");
    QTest::keyClick(p.araedit, Qt::Key_Return);
    QVERIFY(p.liste->aramaSuruyor());
    QAction* ekle = p.sepeteEkle();
    QVERIFY(!ekle->isEnabled());
    // Whatever reaches the list meanwhile, the entry or a double click, must
    // not read the dataset that the search is replacing on its worker.
    int deneme = 0;
    // Keeps hitting the list once a millisecond until the search ends, so attempts land while the
    // worker is still filling the dataset.
    do {
      ekle->trigger();
      Q_EMIT p.grid->rowDoubleClicked(3);
      ++deneme;
      QTest::qWait(1);
    } while (p.liste->aramaSuruyor());
    QVERIFY(deneme > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!p.liste->aramaSuruyor(), 20000);
    // Neither the entry nor the double click produced a signal while the search ran.
    QCOMPARE(handed, 0);
    QCOMPARE(siparis.count(), 0);
    QVERIFY(ekle->isEnabled());
    p.grid->setFocusedRow(0);
    // Once the search is over, the same entry works again and hands over exactly one row.
    ekle->trigger();
    QCOMPARE(handed, 1);
  }

  // The width rule follows resizes only: a new search keeps the user's
  // column choices.
  void newSearchKeepsColumnChoices() {
    Pencere p(server_->rpc.port(), *login_);
    p.search("fren");
    p.grid->setColumnVisible(u"MARKA", false);
    p.grid->setColumnWidth(u"ADI", 333);
    p.search("fren");
    QVERIFY(!p.grid->isColumnVisible(u"MARKA"));
    QCOMPARE(p.grid->columnWidth(u"ADI"), 333);
    // The resize re-runs the width rule and overwrites the user's width. QTRY waits for the resize
    // to pass through the event loop.
    p.form.resize(1300, 700);
    QTRY_VERIFY(p.grid->columnWidth(u"ADI") != 333);
  }
};

QTEST_MAIN(StokListesiTest)
#include "test_stoklistesi.moc"
