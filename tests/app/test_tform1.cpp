/*
 * Exercises the main window TForm1 through Qt Test: its widget tree and menu, the pages that
 * modules add to its tab control, the close question, login outcomes by customer type, the ordered
 * start-up steps and the painting of a red counter on tabs. initTestCase installs an exit hook and
 * a shell hook once for the whole run, so exit codes and opened targets are recorded in exits_ and
 * opened_; init empties both before every test function. ScriptedMessages answers each message box
 * from its queue. The pixel tests grab the tab bar into an image and count or bound exact colours
 * with the helpers in the anonymous namespace.
 */
#include "bul.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "mesaj.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "seams.h"
#include "stil.h"
#include "tform1.h"
#include "uithread.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QSignalSpy>
#include <QThread>

using namespace vlm;
using vlm::test::bul;

namespace {
// Counts the pure red pixels of a picture of the widget.
// The bounding box of the pixels of one exact colour inside an area.
QRect colourBox(const QImage& img, const QRect& area, const QColor& colour) {
  // A null QRect united with a 1x1 rect becomes that rect, so each match grows the box to the
  // bounding box of all matches; with no match the result stays empty, which
  // tabCounterLeavesTheTitleReadable checks with isEmpty.
  QRect box;
  // Both ends are inclusive because QRect::bottom() and right() are the last row and column inside
  // the area; a 10x10 area at 0,0 scans x and y from 0 to 9.
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixelColor(x, y) == colour) box |= QRect(x, y, 1, 1);
  return box;
}
// Same inclusive scan as colourBox, but it counts matches; only an exact colour match counts, so
// blended edge pixels of a shape are left out.
int colourCount(const QImage& img, const QRect& area, const QColor& colour) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (img.pixelColor(x, y) == colour) ++n;
  return n;
}

int redPixels(QWidget* w) {
  // The image is grabbed once, and all pixels of the whole widget are compared with opaque pure
  // red.
  const QImage img = w->grab().toImage();
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y) == QColor(255, 0, 0)) ++n;
  return n;
}
}  // namespace

class TForm1Test : public QObject {
  Q_OBJECT
  QList<int> exits_;
  // First argument of each shell hook call; the second argument is ignored.
  QStringList opened_;

 private Q_SLOTS:
  // Runs once before all test functions, so the style and both hooks hold for every test; the tab
  // style hook is registered before a named style is applied.
  void initTestCase() {
    TTabColorControlStyleHook::kaydet();
    StilUygula(QStringLiteral("Allports Red"));
    // The lambdas capture this; the test object lives for the whole run, so appending to its
    // members stays valid.
    setExitHook([this](int kod) { exits_ << kod; });
    setShellHook([this](const QString& hedef, const QString&) { opened_ << hedef; });
  }
  // Runs before every test function, so each test compares only what it caused itself.
  void init() {
    exits_.clear();
    opened_.clear();
  }

  // Looks every child up by object name; QVERIFY2 reports the missing name, so renaming a child in
  // TForm1 fails here with that name.
  void frameHasItsControls() {
    Oturum o;
    TForm1 f(o);
    for (const char* ad :
         {"Panel1", "Image1", "GridPanel1", "kullanicilbl", "cariadilbl", "saticilbl", "Button3",
          "RxGIFAnimator1", "RxGIFAnimator2", "Panel2", "araedit", "SpeedButton2", "SpeedButton1",
          "musteritus", "sPageControl1", "Panel3", "Panel5", "kayanyazi"})
      QVERIFY2(f.findChild<QWidget*>(ad), ad);
    // musteritus starts hidden; after a login only customer types 1 and 2 show it (see
    // customerTypes).
    QVERIFY(bul<QWidget>(&f, "musteritus")->isHidden());
    QCOMPARE(bul<QWidget>(&f, "Panel1")->height(), 100);
    // A maximum height of 0 keeps the second animator collapsed.
    QCOMPARE(bul<QWidget>(&f, "RxGIFAnimator2")->maximumHeight(), 0);
    QCOMPARE(bul<QWidget>(&f, "RxGIFAnimator1")->width(), 409);
    QCOMPARE(bul<QWidget>(&f, "araedit")->width(), 340);
    // The accessors must hand out the very widgets found by name, not copies.
    QCOMPARE(f.aramaKutusu(), bul<BuyukHarfKutusu>(&f, "araedit"));
    QCOMPARE(f.araDugmesi(), bul<QAbstractButton>(&f, "SpeedButton2"));
    QCOMPARE(f.temizleDugmesi(), bul<QAbstractButton>(&f, "SpeedButton1"));
    // The frame has no tabs of its own: the modules bring them.
    QCOMPARE(bul<QTabWidget>(&f, "sPageControl1")->count(), 0);

    // Separators are written as "-" so the list records the menu's layout; an action with empty
    // text shows up as "".
    QStringList menu;
    for (QAction* a : bul<QMenu>(&f, "Genelmenu")->actions())
      menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
    QCOMPARE(menu, QStringList({"Mail Gönder", "-", "Şifre Değiştirme İsteği", "-", "", "-",
                                "Çıkış", "-", "Raporlar"}));
    // R1 stays hidden until a login with customer type 1 or 2.
    QVERIFY(!bul<QAction>(&f, "R1")->isVisible());
  }

  // A page added by a module: its tab, its busy animation, the signals of its
  // showing, and both gone when the module frees it.
  void pagesComeAndGoWithTheirModules() {
    Oturum o;
    TForm1 f(o);
    // Created with new because freeing a page must also remove its tab, which the delete calls
    // below check.
    auto* a = new Sayfa;
    auto* b = new Sayfa;
    // A busy indicator is returned only when the page info names one in its fourth field; b names
    // none and gets nullptr.
    BusyIndicator* gifA = f.sayfaEkle(a, {"sa", "Birinci", 0, "gifa"});
    QCOMPARE(f.sayfaEkle(b, {"sb", "İkinci", 8, {}}), nullptr);
    QVERIFY(gifA && gifA->isHidden());
    QCOMPARE(gifA, bul<BusyIndicator>(&f, "gifa"));
    auto* sekmeler = bul<QTabWidget>(&f, "sPageControl1");
    QCOMPARE(sekmeler->count(), 2);
    QCOMPARE(sekmeler->widget(1)->objectName(), QStringLiteral("sb"));
    QCOMPARE(sekmeler->tabText(1), QStringLiteral("İkinci"));
    // b was added with 8 in the third field, and its tab gets an icon.
    QVERIFY(!sekmeler->tabIcon(1).isNull());
    // The first page added becomes the shown one.
    QVERIFY(f.acikSayfa(a));

    QSignalSpy aGosterildi(a, &Sayfa::gosterildi), aBirakildi(a, &Sayfa::birakildi);
    QSignalSpy bGosterildi(b, &Sayfa::gosterildi), bBirakildi(b, &Sayfa::birakildi);
    // Switching from a to b emits birakildi once on a and gosterildi once on b.
    f.sayfayiAc(b);
    QCOMPARE(aBirakildi.count(), 1);
    QCOMPARE(bGosterildi.count(), 1);
    QVERIFY(f.acikSayfa(b) && !f.acikSayfa(a));
    f.sayfayiAc(b);  // already shown: nothing
    QCOMPARE(bGosterildi.count(), 1);
    f.sayfayiAc(a);
    QCOMPARE(bBirakildi.count(), 1);
    QCOMPARE(aGosterildi.count(), 1);

    // sayfaBasligi returns the caption as written, counter prefix included.
    f.sayfaBasligiYaz(b, QStringLiteral("7=İkinci"));
    QCOMPARE(f.sayfaBasligi(b), QStringLiteral("7=İkinci"));
    // From a worker thread too.
    QThread* is = QThread::create([&] { f.sayfaBasligiYaz(b, QStringLiteral("8=İkinci")); });
    is->start();
    QTRY_VERIFY(is->isFinished());
    // The thread has finished, so the QThread is no longer running when it is deleted.
    delete is;
    QCOMPARE(f.sayfaBasligi(b), QStringLiteral("8=İkinci"));

    // Once the window is going away, freeing the shown page tells the next
    // one nothing.
    f.sayfaBildirimleriniDurdur();
    aGosterildi.clear();
    bGosterildi.clear();
    // Deleting a removes its tab: two tabs become one.
    delete a;
    QCOMPARE(bGosterildi.count(), 0);
    QCOMPARE(sekmeler->count(), 1);
    // Hiding a tab keeps it counted; index 0 is now b.
    f.sayfaGorunur(b, false);
    QVERIFY(!sekmeler->isTabVisible(0));
    // Retried while events run, since the indicator need not be gone the moment its page is.
    QTRY_VERIFY(!f.findChild<BusyIndicator*>("gifa"));
    delete b;
    QCOMPARE(sekmeler->count(), 0);
  }

  void formCreateSetsCaptionsAndWebEntry() {
    // Set before construction; the menu entry shows only the address's host, while the full
    // address goes to the shell hook.
    qputenv("VLM_WEB_ADRESI", "http://www.velmora.example/");
    Oturum o;
    TForm1 f(o);
    f.FormCreate();
    QCOMPARE(f.windowTitle(), QStringLiteral("Velmora Otomotiv B2B Programı"));
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Velmora Otomotiv B2B"));
    auto* webSitesi = bul<QAction>(&f, "webSitesi");
    QCOMPARE(webSitesi->text(), QStringLiteral("www.velmora.example"));
    // The start-up steps run on a worker, so completion is polled.
    QTRY_VERIFY(f.baslangicBitti());

    f.show();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    BuyukHarfKutusu* araedit = f.aramaKutusu();
    QTRY_VERIFY(araedit->hasFocus());  // the search box has the initial focus
    araedit->setText(QStringLiteral("FREN"));
    // Opening the site hands the full address to the shell hook and returns focus to the search
    // box with its text selected.
    webSitesi->trigger();
    QCOMPARE(opened_, QStringList{"http://www.velmora.example/"});
    QCOMPARE(araedit->selectedText(), QStringLiteral("FREN"));
    QTRY_VERIFY(araedit->hasFocus());
  }

  void closeQuestion() {
    Oturum o;
    TForm1 f(o);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    ScriptedMessages m;
    const std::pair<int, QList<int>> answers[] = {
        {mrNo, {}}, {mrCancel, {}}, {mrYes, {0}}};  // close box of the question gives 2
    for (const auto& [answer, expectedExits] : answers) {
      m.clear();
      exits_.clear();
      // One queued answer per round, and exactly one question is expected each time.
      m.queue(answer);
      bul<QAction>(&f, "G1")->trigger();  // "Çıkış" asks the window to close
      QCOMPARE(m.shown().size(), 1);
      const MesajIstegi& soru = m.shown()[0];
      QCOMPARE(soru.metin, QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"));
      QCOMPARE(soru.tur, int(mtSoru));
      QCOMPARE(soru.dugmeler, unsigned(mbYes | mbNo));
      QCOMPARE(soru.varsayilan, mbYes);
      QCOMPARE(exits_, expectedExits);
      QVERIFY(f.isVisible());  // the window itself never closes normally
    }
    m.clear();
    m.queue(mrNo);
    // Answering No makes close() return false, so the window stays open.
    QVERIFY(!f.close());  // the window's close button asks the same question
    QCOMPARE(m.shown().size(), 1);
  }

  void customerTypes() {
    struct Case {
      int tip;
      bool baskaCari;
    };
    // Only types 1 and 2 get the customer picker and R1; 3, 4, 5 and 0 get neither.
    const Case cases[] = {{1, true},  {2, true},  {3, false},
                          {4, false}, {5, false}, {0, false}};
    for (const Case& c : cases) {
      Oturum o;
      TForm1 f(o);
      // Set before GirisYap, so the login path sees this type.
      o.sbilgi().SetMusteriTipi(c.tip);
      QSignalSpy girildi(&o, &Oturum::girisYapildi);
      f.GirisYap();
      // The default login path succeeds here, emitting girisYapildi once.
      QCOMPARE(girildi.count(), 1);  // the pages follow with their own rules
      QCOMPARE(!bul<QWidget>(&f, "musteritus")->isHidden(), c.baskaCari);
      QCOMPARE(bul<QAction>(&f, "R1")->isVisible(), c.baskaCari);
    }
  }

  void loginOutcomesAndHeaderLabels() {
    struct Case {
      const char* name;
      bool ok;
      QString disip;
      int tip;
      QList<int> exits;
    };
    // A cancelled login and a blank public address both end with exit code 0 and no girisYapildi;
    // types 1 and 4 log in, and only type 1 shows musteritus.
    const Case cases[] = {
        {"cancelled", false, "85.1.2.3", 1, {0}},
        {"no public address", true, "   ", 1, {0}},
        {"type 1", true, "85.1.2.3", 1, {}},
        {"type 4", true, "85.1.2.3", 4, {}},
    };
    for (const Case& c : cases) {
      exits_.clear();
      QWidget* sahibi = nullptr;
      // Acts as the login window: records the owner it was given, fills the session info and
      // returns the case's outcome.
      const auto giris = [&c, &sahibi](QWidget* sahip, Oturum& o) {
        sahibi = sahip;
        TSonucBilgisi& b = o.sbilgi();
        b.SetDisip(c.disip);
        b.SetMusteriTipi(c.tip);
        b.SetADI(QStringLiteral("BAYİ1"));
        b.SetCariAdi(QStringLiteral("Örnek Ticaret"));
        b.SetSaticiAdi(QStringLiteral("SATICI 1"));
        // The trailing space is kept, so saticilbl shows two spaces before "email:".
        b.SetSaticiTelefon(QStringLiteral("0212 555 00 00 "));
        b.SetSaticiMail(QStringLiteral("satici@velmora.example"));
        return c.ok;
      };
      Oturum o;
      // The constructor's second argument replaces the login function used by GirisYap.
      TForm1 f(o, giris);
      QSignalSpy girildi(&o, &Oturum::girisYapildi);
      f.GirisYap();
      QCOMPARE(sahibi, &f);  // the login window is owned by the main window
      QCOMPARE(exits_, c.exits);
      if (!c.exits.isEmpty()) {
        QCOMPARE(girildi.count(), 0);  // no page adapts to a failed login
        // A failed login leaves the header labels unchecked.
        continue;
      }
      QCOMPARE(girildi.count(), 1);
      QCOMPARE(!bul<QWidget>(&f, "musteritus")->isHidden(), c.tip == 1);
      // AnaBilgiAl fills the header: saticilbl joins name, " Telefonu: ", phone, " email: " and
      // mail, e.g. "SATICI 1" + " Telefonu: " + "0212 555 00 00 " + " email: " + the address.
      f.AnaBilgiAl();
      QCOMPARE(bul<QLabel>(&f, "kullanicilbl")->text(), QStringLiteral("BAYİ1"));
      QCOMPARE(bul<QLabel>(&f, "cariadilbl")->text(), QStringLiteral("Örnek Ticaret"));
      QCOMPARE(bul<QLabel>(&f, "saticilbl")->text(),
               QStringLiteral("SATICI 1 Telefonu: 0212 555 00 00  email: "
                              "satici@velmora.example"));
    }
  }

  void startUpStepsRunInOrderOnAWorker() {
    QStringList ran;
    QList<QThread*> threads;
    Oturum o;
    TForm1 f(o);
    QLabel* kullanici = bul<QLabel>(&f, "kullanicilbl");
    // Registered as BalonYaz, KayanYaziAl, AcilisReklamAdetAl, yet they run as KayanYaziAl,
    // AcilisReklamAdetAl, BalonYaz: the form's own order decides, not the order of registration.
    for (const QString& ad : {QStringLiteral("BalonYaz"), QStringLiteral("KayanYaziAl"),
                              QStringLiteral("AcilisReklamAdetAl")})
      f.baslangicAdimiEkle(ad, [ad, &ran, &threads, kullanici] {
        // The header step has run before every other one.
        QString baslik;
        // The step runs on a worker, so the label is read on the UI thread; ":X" in every entry
        // shows the header was filled from SetADI before any step ran.
        runOnUiThread([&] { baslik = kullanici->text(); });
        ran << ad + ":" + baslik;
        threads << QThread::currentThread();
      });
    o.sbilgi().SetADI(QStringLiteral("X"));
    f.FormCreate();
    QTRY_VERIFY(f.baslangicBitti());
    QCOMPARE(ran, QStringList({"KayanYaziAl:X", "AcilisReklamAdetAl:X", "BalonYaz:X"}));
    // Every step ran on a thread other than the test's.
    for (QThread* t : threads) QVERIFY(t != QThread::currentThread());
  }

  void tabPainterDrawsCounterInRed() {
    Oturum o;
    TForm1 f(o);
    Sayfa stok, sepet;
    f.sayfaEkle(&stok, {"sstoklistesi", "Stok Listesi", 0, {}});
    f.sayfaEkle(&sepet, {"ssepet", "Sepet", 8, {}});
    f.resize(1366, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTabBar* bar = bul<QTabWidget>(&f, "sPageControl1")->tabBar();
    // At a width of 1366 each tab is 120 by 45 pixels.
    QCOMPARE(bar->tabRect(0).size(), QSize(120, 45));
    f.sayfaBasligiYaz(&stok, QStringLiteral("0=Stok Listesi"));
    f.sayfaBasligiYaz(&sepet, QStringLiteral("Sepet"));
    // A counter of 0 and a caption without "=" draw no red; "12=" draws a red counter; "3,5=" is
    // not a whole number, so no counter is drawn.
    QCOMPARE(redPixels(bar), 0);
    f.sayfaBasligiYaz(&sepet, QStringLiteral("12=Sepet"));
    QVERIFY(redPixels(bar) > 20);
    f.sayfaBasligiYaz(&sepet, QStringLiteral("3,5=Bakiyeler"));
    QCOMPARE(redPixels(bar), 0);
    // Screenshots are saved only when the variable names a folder.
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS")) {
      f.sayfaBasligiYaz(&sepet, QStringLiteral("12=Sepet"));
      f.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/tform1.png");
    }
  }

  // The red counter and the white title never cover each other, up to five
  // digits, on the selected tab and on the others; the title keeps most of
  // what it shows without a counter (it may get a smaller font, never cut).
  void tabCounterLeavesTheTitleReadable() {
    Oturum o;
    TForm1 f(o);
    Sayfa stok, kampanya;
    f.sayfaEkle(&stok, {"sstoklistesi", "Stok Listesi", 0, {}});
    f.sayfaEkle(&kampanya, {"skampanyali", "Kampanyalı Stoklar", 6, {}});
    f.resize(1366, 700);
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    QTabBar* bar = bul<QTabWidget>(&f, "sPageControl1")->tabBar();
    const QColor kirmizi(255, 0, 0), beyaz(255, 255, 255);
    struct Case {
      Sayfa* sayfa;
      int indeks;
      QString baslik, sayac;
    };
    const Case cases[] = {
        {&stok, 0, "Stok Listesi", "2000"},        {&kampanya, 1, "Kampanyalı Stoklar", "12345"},
        {&stok, 0, "Stok Listesi", "12345"},       {&kampanya, 1, "Kampanyalı Stoklar", "7"},
        {&kampanya, 1, "Kampanyalı Stoklar", "2000"},
    };
    // Every case runs twice, with the first or the second tab selected, since selected and
    // unselected tabs are painted differently.
    for (const bool seciliIlk : {true, false}) {
      f.sayfayiAc(seciliIlk ? &stok : &kampanya);
      for (const Case& c : cases) {
        // Names the case in failure messages and shot files, e.g. "12345=Kampanyalı Stoklar 1"
        // when the second tab is selected.
        const QString ad = c.sayac + "=" + c.baslik + (seciliIlk ? " 0" : " 1");
        const QRect sekme = bar->tabRect(c.indeks);
        // The title's part of the tab: right of the 32 pixel picture (which
        // is white line art itself).
        const QRect yaziAlani = sekme.adjusted(3 + 32 + 2, 0, 0, 0);
        f.sayfaBasligiYaz(c.sayfa, c.baslik);
        // White pixels of the title drawn without a counter, as the baseline for the last check.
        const int sayacsiz = colourCount(bar->grab().toImage(), yaziAlani, beyaz);
        f.sayfaBasligiYaz(c.sayfa, c.sayac + "=" + c.baslik);
        const QImage resim = bar->grab().toImage();
        const QRect sayacKutusu = colourBox(resim, sekme, kirmizi);
        const QRect baslikKutusu = colourBox(resim, yaziAlani, beyaz);
        // More than 3 pixels per digit: five digits need a red box wider than 15.
        QVERIFY2(sayacKutusu.width() > 3 * c.sayac.size(), qPrintable(ad));  // every digit drawn
        QVERIFY2(sekme.contains(sayacKutusu), qPrintable(ad));
        QVERIFY2(!baslikKutusu.isEmpty(), qPrintable(ad));
        QVERIFY2(!sayacKutusu.intersects(baslikKutusu), qPrintable(ad));
        // More than half the baseline must remain: with a baseline of 400 white pixels, over 200.
        QVERIFY2(colourCount(resim, yaziAlani, beyaz) * 2 > sayacsiz, qPrintable(ad));
        if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
          resim.save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/sekme" + ad + ".png");
      }
    }
  }
};

// QTEST_MAIN creates a QApplication, which the widgets need.
QTEST_MAIN(TForm1Test)
#include "test_tform1.moc"
