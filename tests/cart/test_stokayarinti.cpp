// The product dialog and the add flows of the three lists, against the
// reference server on loopback.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <cmath>

#include "adresler.h"
#include "async.h"
#include "dataset.h"
#include "error.h"
#include "mesaj.h"
#include "modal.h"
#include "numberedit.h"
#include "picturebox.h"
#include "seamguard.h"
#include "seams.h"
#include "sepetislem.h"
#include "sepetsunucu.h"
#include "stil.h"
#include "tasyncresim.h"
#include "oturum.h"
#include "records.h"
#include "tstokayarinti.h"
#include "urunekle.h"

using namespace vlm;
using vlm::test::SeamGuard;
using vlm::test::SepetSunucusu;

namespace {

// Collects the text of every QLabel below the widget at any depth, so captions can be checked
// without knowing which label holds which text.
QStringList etiketler(QWidget* w) {
  QStringList l;
  for (QLabel* e : w->findChildren<QLabel*>()) l << e->text();
  return l;
}

// True when the text holds none of NAN, INF, nan or inf; a mixed-case spelling such as "Nan" would
// still pass.
bool sonlu(const QString& metin) {
  return !metin.contains(QLatin1String("NAN")) && !metin.contains(QLatin1String("INF")) &&
         !metin.contains(QLatin1String("nan")) && !metin.contains(QLatin1String("inf"));
}

// Types a text into a box key by key (digits, separators and ASCII only).
void yaz(QWidget* kutu, const QString& metin) {
  // Each character goes through toLatin1, so one outside Latin-1 becomes 0; each is sent as its
  // own key press, so the box's key handling and validator see it the way a user's typing would.
  for (const QChar c : metin) QTest::keyClick(kutu, c.toLatin1());
}

// The width a line edit has for its text, as its paint event lays it out:
// the style's contents rectangle, less the text margins and the editor's
// own margin of 2 pixels on each side.
int metinAlani(const QLineEdit* kutu) {
  // A local subclass exists only to name QLineEdit::initStyleOption, which is protected. Inside
  // Acik the member pointer may be formed, and it is then called on the const QLineEdit from
  // outside.
  struct Acik : QLineEdit {
    static auto secenek() { return &Acik::initStyleOption; }
  };
  // The option is filled the way the box fills it for painting, so the style returns the same
  // contents rectangle the text is drawn in.
  QStyleOptionFrame o;
  (kutu->*Acik::secenek())(&o);
  const QRect r = kutu->style()
                      ->subElementRect(QStyle::SE_LineEditContents, &o, kutu)
                      .marginsRemoved(kutu->textMargins());
  // Example: a contents rectangle 120 pixels wide with no text margins leaves 116 pixels for the
  // text.
  return r.width() - 2 * 2;
}

// The dialog as a flow opens it, and what the test does with it.
using Diyalog = std::function<int(Tstokayarinti&)>;

}  // namespace

// QTEST_MAIN runs the private slots in order. One SepetSunucusu serves all of them: it is made in
// initTestCase and dropped in cleanupTestCase. Each add-flow test therefore starts from
// anaPencere, which empties the account's cart and resets the server's records.
class StokAyarintiTest : public QObject {
  Q_OBJECT
  std::unique_ptr<SepetSunucusu> s_;
  // The session on the server with the login record of a customer type, its
  // account's cart emptied, and a window that owns the dialogs.
  struct Ana {
    // Its connection is pointed at the loopback server, and its login record is copied from the
    // server's login for the type.
    Oturum oturum;
    // The parent handed to the add flows; the dialogs they open have it as their owner.
    QWidget pencere;
  };
  // The order matters: host and port come first, then the login record, then the record's identity
  // on the connection. The cart is emptied next, and the records are reset last, so the emptying
  // is not among the calls the tests count. noCurrentRowDoesNothing, for one, expects zero cart
  // loads.
  std::unique_ptr<Ana> anaPencere(int tip) {
    auto f = std::make_unique<Ana>();
    f->oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    f->oturum.bagc().setPort(s_->h().rpc.port());
    // Types used here: 2 is a manager whose price and rates can be edited, 3 a dealer whose price
    // is locked.
    f->oturum.sbilgi().Kopyala(*s_->giris(tip));
    server::test::kimlikVer(f->oturum.bagc(), f->oturum.sbilgi());
    s_->sepetiBosalt(f->oturum.sbilgi());
    s_->sifirla();
    return f;
  }

  // Fetches one of the three product lists over a fresh connection with the session's login
  // record, and unpacks it into a DataSet.
  std::unique_ptr<DataSet> liste(Ana& a, const char* hangi) {
    const TSonucBilgisi* sbilgi = &a.oturum.sbilgi();
    auto c = s_->h().connect(*sbilgi);
    TServerMethods1Client p(c.get());
    // Any name other than "yeni" or "kampanya" gives the stock search for "FRE".
    const QByteArray paket =
        qstrcmp(hangi, "yeni") == 0 ? p.YenilerVer2(sbilgi->CARINO())
        : qstrcmp(hangi, "kampanya") == 0
            ? p.KampanyaliVer2(sbilgi->CARINO(), 3)
            : p.StokAraGetir(QStringLiteral("FRE"), server::test::copy(*sbilgi));
    auto ds = server::test::fromPacket(paket);
    // With more than one row this moves off the first row. productInTheCartOpensTheChangeFlow
    // relies on that: the current row's product differs from the one first() reaches.
    if (ds->rowCount() > 1) ds->setRecNo(1);
    return ds;
  }

  // Runs `akis` with every modal dialog handed to `d`; returns how often a
  // dialog would have opened.
  int ac(const std::function<void()>& akis, const Diyalog& d) {
    // Counts every modal dialog the flow asks for, including ones that are not the product dialog.
    int acilan = 0;
    // The guard installs the hook for this call only and removes it when ac returns, so no dialog
    // stays scripted afterwards.
    const SeamGuard modal(setModalHook, [&](QDialog* pencere) {
      ++acilan;
      auto* t = qobject_cast<Tstokayarinti*>(pencere);
      // Any other dialog is answered Rejected without reaching d.
      if (!t) return int(QDialog::Rejected);
      // Shown first, so the work the dialog does when it is shown (amounts, focus, captions) is
      // done before d reads or drives it.
      t->show();  // FormShow
      return d(*t);
    });
    // The flow runs synchronously; every dialog it opens has been answered by the time this
    // returns.
    akis();
    return acilan;
  }

 private Q_SLOTS:
  void initTestCase() {
    qputenv("VLM_WEB_HOST", "127.0.0.1:1");  // the web picture fails at once
    // The Turkish locale gives "." as the thousands separator and "," as the decimal separator, as
    // in "1.234,50". Every expected amount text in these tests uses that format.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The style decides the widths that amountBoxesShowSevenDigitsWhole measures, so it is set
    // once for all slots.
    StilUygula(QStringLiteral("Allports Red"));
    // The wait hook does nothing, for all slots; it is removed again in cleanupTestCase.
    setWaitHook([](int) {});
    s_ = std::make_unique<SepetSunucusu>();
  }
  void cleanupTestCase() {
    setWaitHook({});
    s_.reset();
  }

  // ---- The dialog ----------------------------------------------------------

  void controlsCaptionsAndLayout() {
    // The 42 passed to the constructor ends the picture's address, as the Url check below shows.
    Tstokayarinti d(nullptr, 42);
    QCOMPARE(d.windowTitle(), QStringLiteral("Sepete Ekle"));
    // A fixed size; the seven-digit layout test measures the boxes at this size.
    QCOMPARE(d.size(), QSize(662, 631));
    for (const char* ad :
         {"barkod",     "adi",           "finishkod",  "marka",       "model",
          "Image1",     "AsyncResim1",   "adet",       "birimfiyat",  "indirimoran",
          "indtutar",   "kdvdahiltutar", "geneltutar", "GridPanel2",  "edindirim1",
          "edindirim2", "edindirim3",    "edindirim4", "ParcaliTus1", "ParcaliTus2"})
      QVERIFY2(d.findChild<QWidget*>(QLatin1String(ad)), ad);
    const QStringList yazilar = etiketler(&d);
    for (const char* baslik :
         {"Barkod:", "Açıklama:", "Finish Kod:", "Marka:", "Model:", "Adet:", "Fiyat:", "İndirim:",
          "KDV Dahil:", "Tutar:", "İsk", "İsk2", "İsk3", "İsk4"})
      QVERIFY2(yazilar.contains(QString::fromUtf8(baslik)), baslik);
    QCOMPARE(d.ParcaliTus1->text(), QStringLiteral("Sipariş ekle"));
    QCOMPARE(d.ParcaliTus2->text(), QStringLiteral("Vazgeç"));
    // The quantity is bounded to 1..10000. This is the range that the warning "Adet 1 ile 10.000
    // arasında olmalıdır !" names at OK.
    QCOMPARE(d.adet->minimum(), 1);
    QCOMPARE(d.adet->maximum(), 10000);
    QCOMPARE(d.adet->value(), 1);
    // The panel of the four rate boxes is hidden on a fresh dialog; the flows show it only for
    // some lists and customer types.
    QVERIFY(d.GridPanel2->isHidden());
    // All eight amount boxes start locked and empty-valued.
    for (NumberEdit* k : {d.birimfiyat, d.indtutar, d.kdvdahiltutar, d.geneltutar, d.edindirim1,
                          d.edindirim2, d.edindirim3, d.edindirim4}) {
      QVERIFY(k->isReadOnly());
      QCOMPARE(k->text(), QStringLiteral("0,00"));
    }
    // KilidiAc opens the price and the four rates only; the three computed amounts stay read-only.
    d.KilidiAc();
    for (NumberEdit* k : {d.birimfiyat, d.edindirim1, d.edindirim2, d.edindirim3, d.edindirim4})
      QVERIFY(!k->isReadOnly());
    for (NumberEdit* k : {d.indtutar, d.kdvdahiltutar, d.geneltutar}) QVERIFY(k->isReadOnly());
    // The built-in picture, pixel for pixel, until the server's arrives.
    QVERIFY(!d.Image1->picture().isNull());
    // Compared pixel by pixel with the built-in placeholder, not only for being non-null.
    QCOMPARE(d.Image1->picture().toImage(), Tstokayarinti::yerTutucuResim().toImage());

    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // The async picture lies exactly over Image1 and lets it show through where it is transparent.
    QCOMPARE(d.AsyncResim1->geometry(), d.Image1->geometry());  // the same area, on top
    QVERIFY(d.AsyncResim1->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(d.AsyncResim1->Url(), ResimAdresi() + QStringLiteral("42"));
    // QTRY, because the focus reaches the quantity box only after the show events have been
    // processed.
    QTRY_VERIFY(d.adet->hasFocus());
  }

  // Each row has quantity 3, price 100 and VAT 18. It gives the four rates and the expected
  // discount total, VAT-inclusive unit price and grand total.
  void formShowAmountsAndDiscountLine_data() {
    QTest::addColumn<QList<double>>("oranlar");
    QTest::addColumn<bool>("gorunur");
    QTest::addColumn<QString>("indirim");
    QTest::addColumn<QString>("kdvDahil");
    QTest::addColumn<QString>("tutar");
    // Trace: 100 less 10% is 90, less 5% is 85,50. The discount is 14,50 × 3 = 43,50, the unit
    // with VAT is 85,50 × 1,18 = 100,89, and the total is 100,89 × 3 = 302,67.
    QTest::newRow("worked example") << QList<double>{10, 5, 0, 0} << true << "43,50"
                                    << "100,89"
                                    << "302,67";
    // With no rates: 100 × 1,18 = 118,00, and × 3 = 354,00. The discount line is hidden.
    QTest::newRow("no discounts") << QList<double>{0, 0, 0, 0} << false << "0,00"
                                  << "118,00"
                                  << "354,00";
    // Rates summing to exactly 1 keep the line hidden. 100 goes to 99,50 and then to 99,0025, so
    // the discount is 0,9975 × 3 = 2,99. The unit is 99,00 × 1,18 = 116,82, and × 3 = 350,46.
    QTest::newRow("sum exactly 1") << QList<double>{0.5, 0.5, 0, 0} << false << "2,99"
                                   << "116,82"
                                   << "350,46";
    // A sum of 1.1 shows the line. 100 goes to 99,50 and then to 98,903, so the discount is 1,097
    // × 3 = 3,29. The expected 116,70 matches 98,90 × 1,18 = 116,702, not 98,903 × 1,18 =
    // 116,7055, which would round to 116,71. The total is 116,70 × 3 = 350,10.
    QTest::newRow("sum 1.1") << QList<double>{0.5, 0.6, 0, 0} << true << "3,29"
                             << "116,70"
                             << "350,10";
    // The -10 is not applied, so only 5% comes off: 100 goes to 95, and the discount is 5 × 3 =
    // 15,00. The unit is 95 × 1,18 = 112,10, and × 3 = 336,30. The line stays hidden.
    QTest::newRow("negative rate skipped") << QList<double>{-10, 5, 0, 0} << false << "15,00"
                                           << "112,10"
                                           << "336,30";
  }
  // kdvoran, the quantity, the price and the rates are all set before show, because showing the
  // dialog is what computes the amounts checked here.
  void formShowAmountsAndDiscountLine() {
    QFETCH(QList<double>, oranlar);
    QFETCH(bool, gorunur);
    Tstokayarinti d(nullptr, 7);
    d.kdvoran = 18;
    d.adet->setValue(3);
    d.birimfiyat->setValue(100);
    NumberEdit* kutular[] = {d.edindirim1, d.edindirim2, d.edindirim3, d.edindirim4};
    for (int i = 0; i < 4; ++i) kutular[i]->setValue(oranlar[i]);
    d.show();
    QCOMPARE(d.indirimoran->isVisible(), gorunur);
    QCOMPARE(d.indtutar->isVisible(), gorunur);
    QTEST(d.indtutar->text(), "indirim");
    QTEST(d.kdvdahiltutar->text(), "kdvDahil");
    QTEST(d.geneltutar->text(), "tutar");
  }

  void recomputesOnQuantityAndKeys() {
    Tstokayarinti d(nullptr, 7);
    d.kdvoran = 18;
    // Unlocked, so that the price box takes the key presses below.
    d.KilidiAc();
    d.birimfiyat->setValue(100);
    d.show();
    // With the starting quantity of 1: 100 × 1,18.
    QCOMPARE(d.geneltutar->text(), QStringLiteral("118,00"));
    d.adet->setValue(2);  // adetChange
    QCOMPARE(d.geneltutar->text(), QStringLiteral("236,00"));

    // Typing the price: the box keeps the amount format at every key.
    d.birimfiyat->setFocus();
    // Selecting all lets the first key replace "0,00" instead of adding to it.
    d.birimfiyat->selectAll();
    // Trace of "1234,5": the integer part grows with each digit, "," only moves into the fraction
    // and keeps "1.234,00", and the 5 becomes the first fraction digit.
    const QStringList beklenen = {"1,00", "12,00", "123,00", "1.234,00", "1.234,00", "1.234,50"};
    const QString tuslar = QStringLiteral("1234,5");
    for (int i = 0; i < tuslar.size(); ++i) {
      QTest::keyClick(d.birimfiyat, tuslar[i].toLatin1());
      QCOMPARE(d.birimfiyat->text(), beklenen[i]);
    }
    QCOMPARE(d.birimfiyat->value(), 1234.5);
    QCOMPARE(d.geneltutar->text(), QStringLiteral("2.913,42"));  // 1234,5 × 1,18 × 2
    // The cursor sits after the 5, so the first Backspace zeroes that digit instead of shortening
    // the text.
    QTest::keyClick(d.birimfiyat, Qt::Key_Backspace);            // the fraction digit becomes 0
    QCOMPARE(d.birimfiyat->text(), QStringLiteral("1.234,00"));
    QTest::keyClick(d.birimfiyat, Qt::Key_Backspace);  // steps over the separator
    QCOMPARE(d.birimfiyat->text(), QStringLiteral("1.234,00"));
    // Position 5 is just after "1.234", in front of the ",".
    QCOMPARE(d.birimfiyat->cursorPosition(), 5);
    QTest::keyClick(d.birimfiyat, Qt::Key_Backspace);
    // The 4 is deleted: 123 × 1,18 = 145,14, and × 2 = 290,28.
    QCOMPARE(d.birimfiyat->text(), QStringLiteral("123,00"));
    QCOMPARE(d.geneltutar->text(), QStringLiteral("290,28"));

    // A rate typed in its box: the line recomputes on the key's release.
    d.edindirim1->setFocus();
    // The rate is typed over the selected "0,00", the way the price was.
    d.edindirim1->selectAll();
    yaz(d.edindirim1, QStringLiteral("10"));
    QCOMPARE(d.edindirim1->text(), QStringLiteral("10,00"));
    // The price is 123: 10% is 12,30 a piece, and × 2 = 24,60.
    QCOMPARE(d.indtutar->text(), QStringLiteral("24,60"));
    QCOMPARE(d.geneltutar->text(),
             QStringLiteral("261,26"));  // 110,70 × 1,18 = 130,626 → 130,63 × 2
  }

  void f4StripsVatFromThePrice() {
    Tstokayarinti d(nullptr, 7);
    d.kdvoran = 18;
    d.KilidiAc();
    d.birimfiyat->setValue(118);
    d.show();
    QTest::keyClick(d.birimfiyat, Qt::Key_F4);
    // 118 / 1,18 = 100,00; the total, 100 × 1,18 = 118,00, is the old price again.
    QCOMPARE(d.birimfiyat->text(), QStringLiteral("100,00"));
    QCOMPARE(d.birimfiyat->value(), 100.0);
    QCOMPARE(d.geneltutar->text(), QStringLiteral("118,00"));
    QTest::keyClick(d.birimfiyat, Qt::Key_F4);  // again at each press
    // 100 / 1,18 = 84,7457…, which shows as 84,75.
    QCOMPARE(d.birimfiyat->text(), QStringLiteral("84,75"));
    QTest::keyClick(d.edindirim3, Qt::Key_F4);  // from any number box
    // 84,75 / 1,18 = 71,82; the total is 71,82 × 1,18 = 84,7476…, shown as 84,75 for a quantity of
    // 1.
    QCOMPARE(d.birimfiyat->text(), QStringLiteral("71,82"));
    QCOMPARE(d.geneltutar->text(), QStringLiteral("84,75"));

    // F4 works in a locked box as well: the key strips the tax, the lock only
    // keeps the user from typing.
    Tstokayarinti kilitli(nullptr, 7);
    // Neither KilidiAc nor show is called: the price box is still read-only and the dialog is
    // hidden.
    kilitli.birimfiyat->setValue(118);
    QTest::keyClick(kilitli.birimfiyat, Qt::Key_F4);
    QCOMPARE(kilitli.birimfiyat->text(), QStringLiteral("100,00"));
  }

  void enterInQuantityClosesWithOkInPriceDoesNothing() {
    Tstokayarinti d(nullptr, 7);
    d.KilidiAc();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Return and Enter are both tried in the price box, and Return in a rate box; none of the
    // three may close the dialog.
    QTest::keyClick(d.birimfiyat, Qt::Key_Return);
    QTest::keyClick(d.birimfiyat, Qt::Key_Enter);
    QTest::keyClick(d.edindirim1, Qt::Key_Return);  // no button takes Enter of its own accord
    QVERIFY(d.isVisible());
    // 0 is the result a dialog has before anything ends it.
    QCOMPARE(d.result(), 0);
    // Only Return in the quantity box accepts.
    QTest::keyClick(d.adet, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));

    Tstokayarinti v(nullptr, 7);
    v.show();
    // Vazgeç ends the dialog as Rejected.
    QTest::mouseClick(v.ParcaliTus2, Qt::LeftButton);
    QCOMPARE(v.result(), int(QDialog::Rejected));
  }

  // The amounts follow what the quantity box shows at every key, also a
  // text the box does not take as its value; OK refuses a quantity outside
  // the box's limits with a warning and stays open on the quantity, by the
  // button as by Enter.
  void quantityOutsideTheLimitsIsRefusedAtOk() {
    // The dialog is not unlocked here; the price is set in code and the quantity box is the one
    // typed into.
    Tstokayarinti d(nullptr, 7);
    d.kdvoran = 18;
    d.birimfiyat->setValue(100);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // The spin box's inner editor holds the raw text, including text the box has not taken as its
    // value.
    QLineEdit* adet = d.adet->findChild<QLineEdit*>();
    d.adet->setFocus();
    QTRY_VERIFY(d.adet->hasFocus());
    d.adet->selectAll();
    yaz(d.adet, QStringLiteral("20000"));  // the fifth digit is not taken
    QCOMPARE(adet->text(), QStringLiteral("2000"));
    // 2000 × 100 × 1,18 = 236.000,00.
    QCOMPARE(d.geneltutar->text(), QStringLiteral("236.000,00"));

    ScriptedMessages mesajlar;
    const QString uyari = QStringLiteral("Adet 1 ile 10.000 arasında olmalıdır !");
    // The same refusal is checked twice, through the OK button and then through Return in the
    // quantity box.
    for (const bool dugmeyle : {true, false}) {
      d.adet->selectAll();
      yaz(d.adet, QStringLiteral("0"));
      // "0" stays in the editor although it is below the minimum, and the amounts already follow
      // it to zero.
      QCOMPARE(adet->text(), QStringLiteral("0"));
      QCOMPARE(d.indtutar->text(), QStringLiteral("0,00"));
      QCOMPARE(d.kdvdahiltutar->text(), QStringLiteral("0,00"));
      QCOMPARE(d.geneltutar->text(), QStringLiteral("0,00"));
      // Cleared before each attempt, so exactly one warning per attempt is checked.
      mesajlar.clear();
      if (dugmeyle)
        QTest::mouseClick(d.ParcaliTus1, Qt::LeftButton);
      else
        QTest::keyClick(d.adet, Qt::Key_Return);
      QVERIFY(d.isVisible());
      // The result is still Rejected, the value the dialog had before; a refusal does not accept.
      QCOMPARE(d.result(), int(QDialog::Rejected));
      QCOMPARE(mesajlar.texts(), QStringList{uyari});
      QCOMPARE(mesajlar.shown()[0].tur, int(mtUyari));
      QCOMPARE(mesajlar.shown()[0].dugmeler, MesajDugmeleri(mbOK));
      // Back on the quantity the box last took, selected, the amounts with it.
      QVERIFY(d.adet->hasFocus());
      // The editor is back to 2000, the last quantity the box took, and it is selected, so the
      // next key replaces it.
      QCOMPARE(adet->text(), QStringLiteral("2000"));
      QCOMPARE(adet->selectedText(), QStringLiteral("2000"));
      QCOMPARE(d.geneltutar->text(), QStringLiteral("236.000,00"));
    }
    // Leaving the box puts its last quantity back: the amounts follow.
    yaz(d.adet, QStringLiteral("0"));
    // The amounts follow the "0" again before the box loses focus.
    QCOMPARE(d.geneltutar->text(), QStringLiteral("0,00"));
    d.birimfiyat->setFocus();
    QTRY_VERIFY(d.birimfiyat->hasFocus());
    // Leaving the box restores 2000 in the editor, and the amounts follow.
    QCOMPARE(adet->text(), QStringLiteral("2000"));
    QCOMPARE(d.geneltutar->text(), QStringLiteral("236.000,00"));
    // The quantity is selected: typing replaces it, and OK takes it.
    d.adet->setFocus();
    d.adet->selectAll();
    // Typing over the selection gives 5: 5 × 118 = 590,00.
    yaz(d.adet, QStringLiteral("5"));
    QCOMPARE(d.geneltutar->text(), QStringLiteral("590,00"));
    mesajlar.clear();
    QTest::keyClick(d.adet, Qt::Key_Return);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // AdetMetni returns the quantity as the box's text.
    QCOMPARE(d.AdetMetni(), QStringLiteral("5"));
    QVERIFY(mesajlar.shown().isEmpty());
  }

  // Amounts of seven digits are read whole in every amount box, at the
  // dialog's fixed size, in the Turkish format.
  void amountBoxesShowSevenDigitsWhole_data() {
    // Each row pairs a price caption with a discount caption as one of the flows sets them, so the
    // longest captions are measured too.
    QTest::addColumn<QString>("fiyatBasligi");
    QTest::addColumn<QString>("indirimBasligi");
    QTest::newRow("own captions") << "Fiyat:"
                                  << "İndirim:";
    QTest::newRow("stock list, four rates") << "Fiyat:"
                                            << "İndirim: %12,5+10+7,5+5";
    QTest::newRow("new products, four rates") << "Fiyat:"
                                              << "İndirim:  % 12,5+10+7,5+5";
    QTest::newRow("campaign, four rates") << "Kampanyalı Fiyat:"
                                          << "Kampanyalı 12,5+10+7,5+5";
  }
  void amountBoxesShowSevenDigitsWhole() {
    QFETCH(QString, fiyatBasligi);
    QFETCH(QString, indirimBasligi);
    Tstokayarinti d(nullptr, 7);
    d.fiyatlbl->setText(fiyatBasligi);
    d.indirimoran->setText(indirimBasligi);
    // A rate of 12,5 is enough to make the discount line show, so its caption takes space in the
    // layout.
    d.edindirim1->setValue(12.5);  // the discount line shows
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    // Seven digits, and eight: 10.000 pieces of a part above 848,00.
    const std::pair<double, QString> tutarlar[] = {{1234567.89, "1.234.567,89"},
                                                   {99999999.99, "99.999.999,99"}};
    // Both amounts go into each of the four amount boxes, the editable price and the three
    // computed ones.
    for (NumberEdit* k : {d.birimfiyat, d.indtutar, d.kdvdahiltutar, d.geneltutar})
      for (const auto& [tutar, metin] : tutarlar) {
        k->setValue(tutar);
        QCOMPARE(k->text(), metin);
        // The width the text needs in the box's own font; metinAlani gives the room it has to fit
        // in.
        const int yazi = k->fontMetrics().horizontalAdvance(k->text());
        QVERIFY2(yazi <= metinAlani(k), qPrintable(QStringLiteral("%1: %2 is %3 px, room %4 px")
                                                       .arg(k->objectName(), metin)
                                                       .arg(yazi)
                                                       .arg(metinAlani(k))));
      }
    // The captions stay whole too, wrapped where they must.
    for (QLabel* l : {d.fiyatlbl, d.indirimoran}) {
      const QRect yer = l->contentsRect();
      const QRect gereken =
          l->fontMetrics().boundingRect(yer, Qt::TextWordWrap | int(l->alignment()), l->text());
      QVERIFY2(yer.contains(gereken), qPrintable(l->text()));
    }
  }

  void activationSelectsTheQuantity() {
    Tstokayarinti d(nullptr, 7);
    d.adet->setValue(25);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    // QTRY, because the selection is made once activation has been processed, not within show
    // itself.
    QTRY_COMPARE(d.adet->findChild<QLineEdit*>()->selectedText(), QStringLiteral("25"));
  }

  void garbageNeverReachesTheBoxes() {
    Tstokayarinti d(nullptr, 7);
    d.kdvoran = 18;
    d.KilidiAc();
    d.show();
    // Each box gets an exponent, letters, a sign, doubled separators and twenty nines, followed by
    // a paste of whatever the clipboard holds.
    for (NumberEdit* k : {d.birimfiyat, d.edindirim1, d.edindirim2}) {
      k->setFocus();
      k->selectAll();
      yaz(k, QStringLiteral("9e999abc-,,99999999999999999999"));
      QTest::keyClick(k, 'v', Qt::ControlModifier);
    }
    // Pasted text goes through the same rule.
    d.birimfiyat->selectAll();
    // insert does not go through the key handling; the textEdited signal below makes the box run
    // its edit path as it would after a paste.
    d.birimfiyat->insert(QStringLiteral("1e308"));
    Q_EMIT d.birimfiyat->textEdited(d.birimfiyat->text());
    // NaN is set directly into a rate, and Hesapla then recomputes with it.
    d.edindirim4->setValue(std::nan(""));
    d.Hesapla();
    // Checks every NumberEdit in the dialog, the computed amounts included: the text has no NaN or
    // infinity spelling and the value is finite.
    for (NumberEdit* k : d.findChildren<NumberEdit*>()) {
      QVERIFY2(sonlu(k->text()), qPrintable(k->objectName() + ": " + k->text()));
      QVERIFY(std::isfinite(k->value()));
    }
    // The price box caps at 999.999.999,99, and a rate's size stays within 100.
    QVERIFY(d.birimfiyat->value() <= 999999999.99);
    QVERIFY(std::fabs(d.edindirim1->value()) <= 100);
  }

  // ---- The add flows -------------------------------------------------------

  void stockListLineReachesTheServerCart() {
    auto f = anaPencere(2);  // a manager: price and rates are his
    auto stok = liste(*f, "stok");
    // The number is read from the list's current row before the flow runs; the check after the
    // flow shows the row was not moved.
    const int stokno = SatirTamsayi(*stok, u"STOK_STOKNO");
    const int acilan = ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
                          [&](Tstokayarinti& d) {
                            // Filled from the row.
                            [&] {
                              // The checks are wrapped in a void lambda because QCOMPARE and
                              // QVERIFY return on failure, which the int-returning handler could
                              // not do.
                              QCOMPARE(d.stokno, stokno);
                              QCOMPARE(d.barkod->text(), SatirMetin(*stok, u"BARKOD"));
                              QCOMPARE(d.adi->text(), SatirMetin(*stok, u"ADI"));
                              QCOMPARE(d.marka->text(), SatirMetin(*stok, u"MARKA"));
                              QCOMPARE(d.finishkod->text(), SatirMetin(*stok, u"FINISHKOD"));
                              QCOMPARE(d.model->text(), SatirMetin(*stok, u"MODEL"));
                              QCOMPARE(d.kdvoran, SatirSayi(*stok, u"KDV"));
                              QCOMPARE(d.birimfiyat->value(), SatirSayi(*stok, u"FIYAT"));
                              QVERIFY(d.GridPanel2->isVisible());
                              QVERIFY(!d.birimfiyat->isReadOnly());
                            }();
                            // The row's values are overwritten before OK, so the server must
                            // receive the values typed here, not the row's.
                            d.adet->setValue(4);
                            d.birimfiyat->setValue(150.25);
                            d.edindirim1->setValue(12);
                            d.edindirim2->setValue(3);
                            d.edindirim3->setValue(0);
                            d.edindirim4->setValue(1.5);
                            QTest::mouseClick(d.ParcaliTus1, Qt::LeftButton);
                            return d.result();
                          });
    // Exactly one dialog opened for the one row.
    QCOMPARE(acilan, 1);
    QCOMPARE(SatirTamsayi(*stok, u"STOK_STOKNO"), stokno);  // still on the row

    // The server's record of the add calls, checked argument by argument against the session, the
    // row and the values typed in the dialog.
    const QList<test::EkleCagrisi> e = s_->eklemeler();
    QCOMPARE(e.size(), 1);
    QCOMPARE(e[0].kullanici, f->oturum.sbilgi().ADI());
    QCOMPARE(e[0].carino, f->oturum.sbilgi().CARINO());
    QCOMPARE(e[0].stokno, stokno);
    QCOMPARE(e[0].barkod, SatirMetin(*stok, u"BARKOD"));
    QCOMPARE(e[0].stokadi, SatirMetin(*stok, u"ADI"));
    QCOMPARE(e[0].miktar, 4.0);
    QCOMPARE(e[0].kdv, double(SatirTamsayi(*stok, u"KDV")));
    QCOMPARE(e[0].fiyat, 150.25);
    QCOMPARE(e[0].ind1, 12.0);
    // verenid is the session's Sirano, not its CARINO.
    QCOMPARE(e[0].verenid, f->oturum.sbilgi().Sirano());
    QCOMPARE(e[0].k, SatirTamsayi(*stok, u"K"));
    QCOMPARE(e[0].ind2, 3.0);
    QCOMPARE(e[0].ind3, 0.0);
    QCOMPARE(e[0].ind4, 1.5);

    // The cart as the server stores it, read back by account number.
    const auto sunucuda = s_->sepet(f->oturum.sbilgi().CARINO());
    QCOMPARE(sunucuda->rowCount(), 1);
    QCOMPARE(SatirTamsayi(*sunucuda, u"STOKNO"), stokno);
    QCOMPARE(SatirSayi(*sunucuda, u"MIKTAR"), 4.0);
    QCOMPARE(SatirSayi(*sunucuda, u"BIRIMFIYAT"), 150.25);
    QCOMPARE(SatirSayi(*sunucuda, u"INDIRIMORANI1"), 12.0);
    QCOMPARE(SatirSayi(*sunucuda, u"INDIRIMORANI4"), 1.5);
    // The window's cart: loaded by the routing, reloaded after the line.
    QCOMPARE(f->oturum.sepet().rowCount(), 1);
    QCOMPARE(SatirTamsayi(f->oturum.sepet(), u"STOKNO"), stokno);
  }

  // F4 strips the VAT and the box keeps the price it shows: the server gets
  // that price, so the line's unit price and gross multiply out in the cart.
  void f4PriceReachesTheServerAsShown() {
    // A manager, so the price can be typed.
    auto f = anaPencere(2);
    auto stok = liste(*f, "stok");
    QString gosterilen;
    ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
       [&](Tstokayarinti& d) {
         d.birimfiyat->setFocus();
         d.birimfiyat->selectAll();
         // "100" is typed and F4 strips the tax, leaving 100 / 1,18 shown as 84,75.
         yaz(d.birimfiyat, QStringLiteral("100"));
         QTest::keyClick(d.birimfiyat, Qt::Key_F4);
         gosterilen = d.birimfiyat->text();
         d.adet->setFocus();
         d.adet->selectAll();
         // 1000 is typed as the quantity, within the box's limits.
         yaz(d.adet, QStringLiteral("1000"));
         QTest::mouseClick(d.ParcaliTus1, Qt::LeftButton);
         return d.result();
       });
    QCOMPARE(gosterilen, QStringLiteral("84,75"));
    const QList<test::EkleCagrisi> e = s_->eklemeler();
    QCOMPARE(e.size(), 1);
    // The comparison is exact: the server must get 84,75 and not 84,7457…; on failure the value is
    // printed with 17 digits.
    QVERIFY2(e[0].fiyat == 84.75, qPrintable(QString::number(e[0].fiyat, 'g', 17)));
    QCOMPARE(e[0].miktar, 1000.0);
    const auto sunucuda = s_->sepet(f->oturum.sbilgi().CARINO());
    QCOMPARE(sunucuda->rowCount(), 1);
    QCOMPARE(SatirSayi(*sunucuda, u"TUTAR"), 84750.0);  // 1.000 × 84,75 as the cart shows them
  }

  void dealerLineCarriesTheCataloguePrice() {
    // A dealer, so the price comes from the row and stays locked.
    auto f = anaPencere(3);
    auto stok = liste(*f, "stok");
    // A row with K = 0, the plain stock case in captionsOfTheThreeLists.
    QVERIFY(stok->locate(u"K", 0));
    ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
       [&](Tstokayarinti& d) {
         [&] {
           QVERIFY(d.birimfiyat->isReadOnly());
           QVERIFY(d.GridPanel2->isHidden());
           QCOMPARE(d.edindirim1->value(), SatirSayi(*stok, u"IND1"));
           QCOMPARE(d.indirimoran->text(),
                    QStringLiteral("İndirim: %") + SatirMetin(*stok, u"INDIRIMYAZI"));
           // The discount line shows only when the row's first rate is above 1.
           QCOMPARE(d.indirimoran->isVisible(), SatirSayi(*stok, u"IND1") > 1);
         }();
         d.adet->setValue(2);
         // Return in the quantity box accepts the dialog, as the button does.
         QTest::keyClick(d.adet, Qt::Key_Return);
         return d.result();
       });
    const auto sunucuda = s_->sepet(f->oturum.sbilgi().CARINO());
    QCOMPARE(sunucuda->rowCount(), 1);
    QCOMPARE(SatirSayi(*sunucuda, u"MIKTAR"), 2.0);
    // The cart line carries the row's own price and first rate, since a dealer cannot change them.
    QCOMPARE(SatirSayi(*sunucuda, u"BIRIMFIYAT"), SatirSayi(*stok, u"FIYAT"));
    QCOMPARE(SatirSayi(*sunucuda, u"INDIRIMORANI1"), SatirSayi(*stok, u"IND1"));
  }

  // Columns: the list, the row's K, the customer type, the expected captions, whether the rate
  // panel shows, whether the price and rates come from the row, and whether the price and rates
  // can be edited.
  void captionsOfTheThreeLists_data() {
    QTest::addColumn<QString>("hangi");
    QTest::addColumn<int>("k");
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("fiyatBasligi");
    QTest::addColumn<QString>("indirimBasligi");
    QTest::addColumn<bool>("panel");
    QTest::addColumn<bool>("fiyatVar");  // price and rates taken from the row
    QTest::addColumn<bool>("duzenlenir");
    const QString f = QStringLiteral("Fiyat:"), kf = QStringLiteral("Kampanyalı Fiyat:");
    const QString stokInd = QStringLiteral("İndirim: %10+5");
    const QString yeniInd = QStringLiteral("İndirim:  % 10+5");
    const QString kamp = QStringLiteral("Kampanyalı 10+5");
    const QString bos = QStringLiteral("İndirim:");
    // Stock list with K = 0: the caption "İndirim: %" is followed by the row's INDIRIMYAZI. Type 1
    // gets the panel and editing, type 3 neither.
    QTest::newRow("stock K=0 type 1") << "stok" << 0 << 1 << f << stokInd << true << true << true;
    QTest::newRow("stock K=0 type 3") << "stok" << 0 << 3 << f << stokInd << false << true << false;
    // K = 1 gives the campaign captions even on the stock list.
    QTest::newRow("stock K=1 type 2") << "stok" << 1 << 2 << kf << kamp << true << true << true;
    // On the stock list, K = -1 takes neither the price nor the rates from the row, and the plain
    // "İndirim:" caption shows.
    QTest::newRow("stock K=-1 type 1") << "stok" << -1 << 1 << f << bos << true << false << true;
    QTest::newRow("stock K=-1 type 4") << "stok" << -1 << 4 << f << bos << false << false << false;
    // The new-products list writes its discount caption with two spaces and a space after "%".
    QTest::newRow("new K=0 type 2") << "yeni" << 0 << 2 << f << yeniInd << true << true << true;
    QTest::newRow("new K=1 type 4") << "yeni" << 1 << 4 << kf << kamp << false << true << false;
    // Unlike the stock list, the new-products list takes the row's price with K = -1.
    QTest::newRow("new K=-1 type 3") << "yeni" << -1 << 3 << f << yeniInd << false << true << false;
    // The campaign list always has campaign captions and no panel; a type 1 customer can still
    // edit there.
    QTest::newRow("campaign K=1 type 1")
        << "kampanya" << 1 << 1 << kf << kamp << false << true << true;
    QTest::newRow("campaign K=0 type 3")
        << "kampanya" << 0 << 3 << kf << kamp << false << true << false;
  }
  void captionsOfTheThreeLists() {
    QFETCH(QString, hangi);
    QFETCH(int, k);
    QFETCH(int, tip);
    QFETCH(bool, fiyatVar);
    auto f = anaPencere(tip);
    auto ds = liste(*f, hangi.toLatin1().constData());
    QVERIFY(ds->rowCount() > 0);
    // The current row's K, discount text, price and first two rates are overwritten, so every row
    // of the table expects the same 45,5, 10 and 5.
    ds->fieldByName(u"K")->setAsInteger(k);
    ds->fieldByName(u"INDIRIMYAZI")->setAsString(QStringLiteral("10+5"));
    ds->fieldByName(u"FIYAT")->setAsFloat(45.5);
    ds->fieldByName(u"IND1")->setAsFloat(10);
    ds->fieldByName(u"IND2")->setAsFloat(5);
    QString fiyatBasligi, indirimBasligi;
    bool panel = false, duzenlenir = false;
    // -1 marks a value the handler never set.
    double fiyat = -1, oran1 = -1, oran2 = -1;
    const int acilan = ac(
        [&] {
          if (hangi == QLatin1String("stok"))
            StokListesindenEkle(f->oturum, &f->pencere, *ds);
          else if (hangi == QLatin1String("yeni"))
            YeniListesindenEkle(f->oturum, &f->pencere, *ds);
          else
            KampanyaListesindenEkle(f->oturum, &f->pencere, *ds);
        },
        [&](Tstokayarinti& d) {
          fiyatBasligi = d.fiyatlbl->text();
          indirimBasligi = d.indirimoran->text();
          panel = d.GridPanel2->isVisible();
          // Editable means both the price box and the last rate box are writable.
          duzenlenir = !d.birimfiyat->isReadOnly() && !d.edindirim4->isReadOnly();
          fiyat = d.birimfiyat->value();
          oran1 = d.edindirim1->value();
          oran2 = d.edindirim2->value();
          return int(QDialog::Rejected);  // "Vazgeç"
        });
    QCOMPARE(acilan, 1);
    QTEST(fiyatBasligi, "fiyatBasligi");
    QTEST(indirimBasligi, "indirimBasligi");
    QTEST(panel, "panel");
    QTEST(duzenlenir, "duzenlenir");
    // Where the row's values are not taken, the boxes keep their initial 0.
    QCOMPARE(fiyat, fiyatVar ? 45.5 : 0.0);
    QCOMPARE(oran1, fiyatVar ? 10.0 : 0.0);
    QCOMPARE(oran2, fiyatVar ? 5.0 : 0.0);
    // A cancelled dialog leaves the server's add record empty.
    QVERIFY(s_->eklemeler().isEmpty());  // cancelled: nothing sent
  }

  void productInTheCartOpensTheChangeFlow() {
    auto f = anaPencere(3);
    auto stok = liste(*f, "stok");
    // The number of the list's current row, which is not the first row (see liste).
    const int stokno = SatirTamsayi(*stok, u"STOK_STOKNO");
    stok->first();
    const int baska = SatirTamsayi(*stok, u"STOK_STOKNO");
    QVERIFY(baska != stokno);
    {
      auto c = s_->h().connect(f->oturum.sbilgi());
      TServerMethods1Client p(c.get());
      // Both products are added directly on the server, the other one first, so the current row's
      // product becomes the cart's second line.
      for (const int n : {baska, stokno})
        QCOMPARE(p.SepetEkle2(server::test::copy(f->oturum.sbilgi()), f->oturum.sbilgi().CARINO(), n, "", "", 1, 0,
                              0, 0, 0, 0, 0, 0, 0),
                 1);
    }
    // The list's current row is the product in the cart as its second line.
    QVERIFY(stok->locate(u"STOK_STOKNO", stokno));
    // The counters restart here, so the loads counted below are the flow's own; the session's cart
    // has never been loaded (no fields).
    s_->sifirla();
    QCOMPARE(f->oturum.sepet().fieldCount(), 0);
    // The change dialog of the line opens, with the line's product, and is
    // cancelled: nothing is added and nothing is changed.
    QList<int> acilanlar;
    const int acilan = ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
                          [&](Tstokayarinti& d) {
                            acilanlar << d.stokno;
                            return int(QDialog::Rejected);
                          });
    QCOMPARE(acilan, 1);
    QCOMPARE(acilanlar, QList<int>{stokno});
    QCOMPARE(s_->sepetVerSayisi(), 1);  // the cart was loaded first
    // Both server lines are now in the session's cart, and its current line is the one for the
    // product.
    QCOMPARE(f->oturum.sepet().rowCount(), 2);
    QCOMPARE(SatirTamsayi(f->oturum.sepet(), u"STOKNO"), stokno);
    QVERIFY(s_->eklemeler().isEmpty());
    QVERIFY(s_->guncellemeler().isEmpty());

    // The cart is open now: a second double click does not load it again,
    // and OK changes the line instead of adding one.
    acilanlar.clear();
    // The handler accepts the dialog itself as well as returning Accepted, as a press of OK would.
    ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
       [&](Tstokayarinti& d) {
         acilanlar << d.stokno;
         d.accept();
         return int(QDialog::Accepted);
       });
    QCOMPARE(acilanlar, QList<int>{stokno});
    // Reloaded after the change only, twice: after SepetGuncelle2 and after
    // the flow.
    QCOMPARE(s_->sepetVerSayisi(), 3);
    // One update call and no add call: the product already in the cart is changed, not added
    // again.
    QCOMPARE(s_->guncellemeler().size(), 1);
    QVERIFY(s_->eklemeler().isEmpty());
  }

  void noCurrentRowDoesNothing() {
    auto f = anaPencere(3);
    // bos has its column but no rows; sutunsuz has a row but no STOK_STOKNO column.
    DataSet bos;
    bos.addField(QStringLiteral("STOK_STOKNO"), FieldType::Integer);
    DataSet sutunsuz;
    sutunsuz.addField(QStringLiteral("X"), FieldType::Integer);
    sutunsuz.appendRow();
    const int acilan = ac(
        [&] {
          StokListesindenEkle(f->oturum, &f->pencere, bos);
          YeniListesindenEkle(f->oturum, &f->pencere, bos);
          KampanyaListesindenEkle(f->oturum, &f->pencere, sutunsuz);
        },
        [](Tstokayarinti&) { return int(QDialog::Accepted); });
    // No dialog opens and the cart is not even loaded for any of the three lists.
    QCOMPARE(acilan, 0);
    QCOMPARE(s_->sepetVerSayisi(), 0);
  }

  void cartThatCannotBeLoadedStopsTheRouting() {
    auto f = anaPencere(3);
    auto stok = liste(*f, "stok");
    // The session's connection now points at port 1, so loading the cart fails.
    f->oturum.bagc().setPort(1);  // nothing listens there
    ScriptedMessages mesajlar;
    const int acilan = ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
                          [](Tstokayarinti&) { return int(QDialog::Accepted); });
    QCOMPARE(acilan, 0);
    QCOMPARE(mesajlar.shown().size(), 12);  // eleven attempts, then the connection message
    // The last message shown is the connection message.
    QCOMPARE(mesajlar.texts().last(),
             QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
    // The cart stays without fields: nothing was loaded.
    QCOMPARE(f->oturum.sepet().fieldCount(), 0);
    QVERIFY(s_->eklemeler().isEmpty());
  }

  void quantityThatIsNotANumberAbandonsTheAdd() {
    auto f = anaPencere(3);
    auto stok = liste(*f, "stok");
    ScriptedMessages mesajlar;
    for (const QString& metin : {QString(), QStringLiteral("abc")}) {
      mesajlar.clear();
      ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
         [&](Tstokayarinti& d) {
           // setText on the inner editor goes past the box's validator, so text that is no number,
           // or no text at all, reaches OK.
           d.adet->findChild<QLineEdit*>()->setText(metin);
           QTest::keyClick(d.adet, Qt::Key_Return);  // closes with OK
           return d.result();
         });
      QCOMPARE(mesajlar.shown().size(), 1);
      // The error comes from the flow after the dialog has closed, not from the dialog's own
      // check.
      QVERIFY(mesajlar.shown()[0].duz);  // the general error display
      QCOMPARE(mesajlar.texts()[0],
               QStringLiteral("Adet bir sayı değil: \"%1\". Ürün sepete eklenmedi.").arg(metin));
    }
    QVERIFY(s_->eklemeler().isEmpty());
  }

  // A quantity of 0 typed into the dialog of the stock list: refused at OK,
  // nothing goes to the server; then corrected (and sent), or given up.
  void refusedQuantityReachesNoServer_data() {
    QTest::addColumn<bool>("duzeltilir");
    QTest::newRow("corrected to 7") << true;
    QTest::newRow("then Vazgeç") << false;
  }
  void refusedQuantityReachesNoServer() {
    QFETCH(bool, duzeltilir);
    auto f = anaPencere(3);
    auto stok = liste(*f, "stok");
    ScriptedMessages mesajlar;
    // -1 marks a value the handler never set.
    int reddedilince = -1;  // lines the server had when OK was refused
    bool acikKaldi = false;
    ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
       [&](Tstokayarinti& d) {
         // A dialog that never becomes active is cancelled at once, so the flow can finish.
         if (!QTest::qWaitForWindowActive(&d)) return int(QDialog::Rejected);
         d.adet->setFocus();
         d.adet->selectAll();
         // The box takes 2000 of the "20000". After the refusal it puts 2000 back, selected, as
         // quantityOutsideTheLimitsIsRefusedAtOk shows.
         yaz(d.adet, QStringLiteral("20000"));
         d.adet->selectAll();
         yaz(d.adet, QStringLiteral("0"));
         QTest::mouseClick(d.ParcaliTus1, Qt::LeftButton);
         // Counted while the dialog is still open: the refused OK must not have sent anything to
         // the server.
         reddedilince = int(s_->eklemeler().size());
         acikKaldi = d.isVisible();
         if (!duzeltilir) {
           QTest::mouseClick(d.ParcaliTus2, Qt::LeftButton);
           return d.result();
         }
         // "7" replaces the 2000 that the refusal left selected.
         yaz(d.adet, QStringLiteral("7"));
         QTest::mouseClick(d.ParcaliTus1, Qt::LeftButton);
         return d.result();
       });
    QVERIFY(acikKaldi);
    QCOMPARE(reddedilince, 0);
    // Exactly one warning is shown across both paths, the one for the refused 0.
    QCOMPARE(mesajlar.texts(),
             QStringList{QStringLiteral("Adet 1 ile 10.000 arasında olmalıdır !")});
    const QList<test::EkleCagrisi> e = s_->eklemeler();
    const auto sunucuda = s_->sepet(f->oturum.sbilgi().CARINO());
    if (!duzeltilir) {
      QVERIFY(e.isEmpty());
      QCOMPARE(sunucuda->rowCount(), 0);
      return;
    }
    QCOMPARE(e.size(), 1);
    QCOMPARE(e[0].miktar, 7.0);
    QCOMPARE(sunucuda->rowCount(), 1);
    QCOMPARE(SatirSayi(*sunucuda, u"MIKTAR"), 7.0);
  }

  void resultZeroSendsNothingMore() {
    auto f = anaPencere(3);
    auto stok = liste(*f, "stok");
    // The cart is loaded first, so the routing has no load left to do.
    SepetGetir(f->oturum);
    s_->sifirla();
    // The next add call on the server answers 0.
    s_->ekleSonucu(0);
    ScriptedMessages mesajlar;
    ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
       [](Tstokayarinti& d) {
         QTest::mouseClick(d.ParcaliTus1, Qt::LeftButton);
         return d.result();
       });
    // The add is sent once; with a result of 0 there is no reload and no message.
    QCOMPARE(s_->eklemeler().size(), 1);
    QCOMPARE(s_->sepetVerSayisi(), 0);  // no reload
    QVERIFY(mesajlar.shown().isEmpty());
    // The session's cart was empty when loaded and stays as it was loaded.
    QCOMPARE(f->oturum.sepet().rowCount(), 0);
  }

  void pictureFromTheServer() {
    auto f = anaPencere(3);
    auto c = s_->h().connect(f->oturum.sbilgi());
    // A search for "A", so that rows with a picture and rows without one (RESIM 1 and RESIM 0) can
    // both be found.
    auto stok = server::test::fromPacket(TServerMethods1Client(c.get()).StokAraGetir(
        QStringLiteral("A"), server::test::copy(f->oturum.sbilgi())));
    // The built-in picture; a case keeps it when the server's picture is not used.
    const QImage bos = Tstokayarinti::yerTutucuResim().toImage();
    ScriptedMessages mesajlar;
    struct Case {
      int resim;  // RESIM of the row
      // Empty means the server answers the picture call in its own way.
      std::function<void(Call&)> cevap;
      bool yerTutucuKalir;
      QString mesaj;
    };
    const Case cases[] = {
        {1, {}, false, {}},
        {0, {}, true, {}},  // ResimVer5 of size 0
        {1,
         [](Call& call) {
           call.setOutput(1, 99999);
           call.setStream(QByteArray(5000, 'x'));
         },
         true,
         {}},
        {1, [](Call&) { throw Error(QStringLiteral("Resim yok")); }, true,
         QStringLiteral("Error: Resim yok")},
        // Bytes of the reported size that are no JPEG: said, not hidden.
        {1, [](Call& call) { call.setStream(QByteArray(5000, 'x')); }, true,
         QStringLiteral("ResimHatasi: Ürün resmi JPEG olarak çözülemedi (5.000 bayt).")},
    };
    for (const Case& k : cases) {
      // The current row moves to one with the case's RESIM value.
      QVERIFY(stok->locate(u"RESIM", k.resim));
      s_->resimCevabi(k.cevap);
      mesajlar.clear();
      QImage gosterilen;
      const int acilan = ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
                            [&](Tstokayarinti& d) {
                              gosterilen = d.Image1->picture().toImage();
                              return int(QDialog::Rejected);
                            });
      QCOMPARE(acilan, 1);  // the dialog opens in every case
      QCOMPARE(gosterilen == bos, k.yerTutucuKalir);
      QCOMPARE(mesajlar.texts(), k.mesaj.isEmpty() ? QStringList() : QStringList{k.mesaj});
    }
    // After all the picture calls, the session's connection is left closed.
    QVERIFY(!f->oturum.bagc().isOpen());
  }

  // Pictures of the dialog as the flows fill it, for looking at: a
  // manager's with the product's picture, a dealer's with the built-in one.
  void screenshot() {
    const QString dosya = qEnvironmentVariable("VLM_CART_SCREENSHOT");
    // Skipped unless the variable names a PNG file to write.
    if (dosya.isEmpty()) QSKIP("VLM_CART_SCREENSHOT names the PNG to write");
    for (const int tip : {2, 3}) {
      auto f = anaPencere(tip);
      auto c = s_->h().connect(f->oturum.sbilgi());
      auto stok = server::test::fromPacket(TServerMethods1Client(c.get()).StokAraGetir(
          QStringLiteral("A"), server::test::copy(f->oturum.sbilgi())));
      // The manager gets a row with a picture, the dealer one without.
      QVERIFY(stok->locate(u"RESIM", tip == 2 ? 1 : 0));
      ac([&] { StokListesindenEkle(f->oturum, &f->pencere, *stok); },
         [&](Tstokayarinti& d) {
           d.adet->setValue(3);
           // Key_Up raises the quantity from 3 to 4.
           QTest::keyClick(d.adet, Qt::Key_Up);
           if (tip == 2) {  // a manager's price: amounts of seven digits
             // 261.561 × 1,18 = 308.641,98, and four pieces give 1.234.567,92 before any discount
             // from the row.
             d.birimfiyat->setValue(261561);
             d.Hesapla();
           }
           // A short wait so the dialog has painted before grab.
           QTest::qWait(50);
           QString ad = dosya;
           // The dealer's picture is written next to the manager's, with "-bayi" before the
           // extension.
           if (tip != 2) ad.replace(QLatin1String(".png"), QLatin1String("-bayi.png"));
           d.grab().save(ad, "PNG");
           return int(QDialog::Rejected);
         });
    }
  }
};

// QTEST_MAIN supplies main: it creates the application and runs the slots in order.
QTEST_MAIN(StokAyarintiTest)
#include "test_stokayarinti.moc"
