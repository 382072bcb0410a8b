// The open order balances against the reference server on loopback: the
// tab and the modal window with their column rules, the footer fetched at
// every focus change, the three changes with the values the server
// receives and what the user is told, and the two small dialogs.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "acikanapencere.h"
#include "async.h"
#include "bakiyedialoglari.h"
#include "bakiyesekmesi.h"
#include "bakiyesiparisler.h"
#include "bul.h"
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "numberedit.h"
#include "oturum.h"
#include "records.h"
#include "seamguard.h"
#include "seams.h"
#include "sepetsekmesi.h"
#include "siparissunucu.h"
#include "tform1.h"

using namespace vlm;
using vlm::test::bul;
using vlm::test::SeamGuard;
using vlm::test::SiparisSunucusu;

namespace {

// A balance window of its own on the server for a customer type.
struct Pencere {
  // Members are destroyed in reverse order, so the window goes first, then the login record, then
  // the connection it was built on.
  std::unique_ptr<Connection> bag;
  std::unique_ptr<TSonucBilgisi> bilgi;
  std::unique_ptr<Tbakiyesiparisler> w;

  // The login record of the type becomes the connection's identity before the window is built over
  // both.
  Pencere(SiparisSunucusu& s, int tip, BakiyeAcilisi acilis = BakiyeAcilisi::Modal) {
    bag = std::make_unique<Connection>();
    bag->setHostName(QStringLiteral("127.0.0.1"));
    bag->setPort(s.h().rpc.port());
    bag->setReadTimeout(20000);
    bilgi = s.giris(tip);
    server::test::kimlikVer(*bag, *bilgi);
    w = std::make_unique<Tbakiyesiparisler>(*bag, *bilgi, acilis, nullptr);
    w->resize(1300, 700);
    w->show();
    // The balances are loaded here, so every test starts with the grid already filled from the
    // server.
    w->BakiyeAlalim();
  }
  // bul looks the child up by object name among the window's descendants.
  Grid* grid() const { return bul<Grid>(w.get(), "cxGrid1"); }
  QString etiket(const char* ad) const { return bul<QLabel>(w.get(), ad)->text(); }
  QAction* giris(const char* ad) const { return bul<QAction>(w.get(), ad); }
  // The focused line's value.
  QVariant deger(const char16_t* sutun) const {
    // The grid's focused row is used directly as the data set's row index.
    const DataSet& d = w->bakiyesepet();
    return d.value(grid()->focusedRow(), d.fieldIndex(sutun));
  }
};

// Returns the values of the last recorded call, or an empty list when there was none, so a
// comparison fails instead of calling last() on an empty list.
QVariantList degerler(const QList<vlm::test::SiparisCagrisi2>& c) {
  return c.isEmpty() ? QVariantList() : c.last().degerler;
}

}  // namespace

// One server serves every test; each test starts with its recordings and scripted answers reset
// and a fresh queue of scripted message answers.
class BakiyelerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<SiparisSunucusu> s_;
  std::unique_ptr<ScriptedMessages> m_;

 private Q_SLOTS:
  void initTestCase() {
    // The Turkish locale is made the default before any window exists, so amounts show with comma
    // decimals as the expected texts do.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<SiparisSunucusu>();
  }
  void cleanupTestCase() { s_.reset(); }
  void init() {
    // Clears the calls and scripted answers left by the previous test.
    s_->sifirla();
    m_ = std::make_unique<ScriptedMessages>();
  }
  void cleanup() { m_.reset(); }

  // The tab: built and loaded at every showing, freed when another tab is
  // shown; its lines are the account's open balances and its totals theirs.
  void tabRebuildsAtEveryShowing() {
    vlm::test::AcikAnaPencere p(s_->h().rpc.port(), *s_->giris(3), QSize(1300, 760));
    AnaPencere& ana = p.ana;
    BakiyeSekmesi& sekme = ana.bakiyeler();
    // Nothing is built before the tab is first shown.
    QVERIFY(!sekme.pencere());
    ana.form().sayfayiAc(sekme.sayfa());
    QPointer<Tbakiyesiparisler> ilk = sekme.pencere();
    QVERIFY(ilk);
    QCOMPARE(ilk->parentWidget(), sekme.sayfa());
    QVERIFY(!bul<QPushButton>(ilk.data(), "Button1")->isVisible());  // no "Kapat" in the tab
    // The expected lines come straight from the server as a manager would read them; more than one
    // line is needed for the count to mean anything.
    const auto beklenen = s_->h().yonetici()->BakiyelerVer2(s_->hesap());
    QVERIFY(beklenen->rowCount() > 1);
    QCOMPARE(ilk->bakiyesepet().rowCount(), beklenen->rowCount());
    QCOMPARE(s_->cagrilar(QStringLiteral("BakiyelerVer2")).size(), 1);
    // The load sends the account number as its only argument.
    QCOMPARE(degerler(s_->cagrilar(QStringLiteral("BakiyelerVer2"))),
             QVariantList({s_->hesap()}));
    // Type 3 sees no stock state.
    QVERIFY(!bul<Grid>(ilk.data(), "cxGrid1")->isColumnVisible(u"DURUM"));

    ana.form().sayfayiAc(ana.sepet().sayfa());
    // Polls until the guarded pointer turns null, because the window may not be freed at the
    // moment the other tab opens.
    QTRY_VERIFY(!ilk);
    QVERIFY(!sekme.pencere());
    ana.form().sayfayiAc(sekme.sayfa());
    QVERIFY(sekme.pencere());
    // The second showing loads again, so the server has now seen two loads.
    QCOMPARE(s_->cagrilar(QStringLiteral("BakiyelerVer2")).size(), 2);
  }

  // Which columns each opening shows, by customer type.
  void columnRulesByOpening_data() {
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("acilis");
    QTest::addColumn<QStringList>("gorunen");
    QTest::addColumn<QStringList>("gizli");
    QTest::addColumn<bool>("fiyatDegistir");
    const QStringList hepsi{"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"};
    // The enum values are stored as ints, since the data columns are declared as int.
    const int gomulu = int(BakiyeAcilisi::Gomulu), modal = int(BakiyeAcilisi::Modal);
    QTest::newRow("tab, 1") << 1 << gomulu << (hepsi + QStringList{"DURUM"})
                            << QStringList{"ILKFIYAT"} << false;
    QTest::newRow("tab, 2") << 2 << gomulu << (hepsi + QStringList{"ILKFIYAT", "DURUM"})
                            << QStringList() << true;
    QTest::newRow("tab, 3") << 3 << gomulu << QStringList()
                            << (hepsi + QStringList{"ILKFIYAT", "DURUM"}) << false;
    QTest::newRow("modal, 1") << 1 << modal << QStringList{"ELDEKI", "DURUM"}
                              << QStringList{"ALINANSIPARIS", "VERILENSIPARIS", "ILKFIYAT"}
                              << false;
    QTest::newRow("modal, 2") << 2 << modal << QStringList{"ELDEKI", "ILKFIYAT", "DURUM"}
                              << QStringList{"ALINANSIPARIS", "VERILENSIPARIS"} << true;
    QTest::newRow("modal, 3") << 3 << modal << QStringList()
                              << (hepsi + QStringList{"ILKFIYAT", "DURUM"}) << false;
    QTest::newRow("customer selection, 1")
        << 1 << int(BakiyeAcilisi::CariSecimi) << (hepsi + QStringList{"DURUM"})
        << QStringList{"ILKFIYAT"} << false;
  }
  void columnRulesByOpening() {
    QFETCH(int, tip);
    QFETCH(int, acilis);
    QFETCH(QStringList, gorunen);
    QFETCH(QStringList, gizli);
    QFETCH(bool, fiyatDegistir);
    Pencere p(*s_, tip, BakiyeAcilisi(acilis));
    // Both lists are read from the grid as built for this type and opening.
    const QStringList alanlar = p.grid()->visibleFields();
    const QStringList secici = p.grid()->chooserCaptions();
    for (const QString& a : gorunen) QVERIFY2(alanlar.contains(a), qPrintable(a));
    for (const QString& a : gizli) QVERIFY2(!alanlar.contains(a), qPrintable(a));
    // The column chooser offers "Durum" and "İlk Fiyat" exactly when their fields are among those
    // shown.
    QCOMPARE(secici.contains(QStringLiteral("Durum")), gorunen.contains(QStringLiteral("DURUM")));
    QCOMPARE(secici.contains(QStringLiteral("İlk Fiyat")),
             gorunen.contains(QStringLiteral("ILKFIYAT")));
    // The price change entry is visible only for the row that allows it, which here is type 2
    // alone.
    QCOMPARE(p.giris("F1")->isVisible(), fiyatDegistir);
  }

  // Every focus change fetches the focused line's order footer, with
  // carino 0 and the order's number; the labels show it.
  void everyFocusChangeFetchesTheFooter() {
    // The first answer carries very long texts and is used only during the initial load.
    s_->dipCevabi([](TSiparisDipAyrinti& d) {
      d.SetSaticiNotu(QStringLiteral("not shown here"));
      d.SetBizimMesaj(QString(10000, QLatin1Char('x')));
    });
    Pencere p(*s_, 3);
    Grid* g = p.grid();
    QVERIFY(g->rowCount() >= 2);
    // Drops the load's calls and the first scripted answer, so only the ten focus changes below
    // are counted.
    s_->sifirla();
    s_->dipCevabi([](TSiparisDipAyrinti& d) { d.SetKargo(QStringLiteral("Kargo %1").arg(7)); });
    QList<QVariantList> beklenen;
    for (int i = 0; i < 10; ++i) {
      // Traced: step 0 focuses shown row 1, step 1 shown row 0, and so on, so every step really
      // changes the focus and each must trigger a fetch.
      g->setFocusedRow(g->shownRow(i % 2 ? 0 : 1));
      // The expected arguments are read after the focus moves, so they belong to the line just
      // focused.
      beklenen << QVariantList{0, p.deger(u"IDNO").toInt()};
    }
    const auto dipler = s_->cagrilar(QStringLiteral("SiparisAytintisiDip"));
    QCOMPARE(dipler.size(), 10);
    for (int i = 0; i < 10; ++i) QCOMPARE(dipler[i].degerler, beklenen[i]);
    QCOMPARE(p.etiket("_kargo"), QStringLiteral("Kargo 7"));
    // The wait cursor must not be left set once the fetches end.
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  void totalsAreThoseOfTheLines() {
    Pencere p(*s_, 3);
    // The totals are computed from the window's own lines with the same function the unit tests
    // check.
    const SepetToplamlari t = SiparisToplamHesapla(p.w->bakiyesepet());
    QVERIFY(t.toplam > 0);
    QCOMPARE(p.etiket("aratoplaml"), TutarYazisi(t.toplam));
    QCOMPARE(p.etiket("vergil"), TutarYazisi(t.vergi));
    QCOMPARE(p.etiket("geneltoplaml"), GenelToplamYazisi(t.genelToplam));
    // The VERILISTARIHI footer shows the number of lines.
    QCOMPARE(p.grid()->footerText(u"VERILISTARIHI"),
             QString::number(p.w->bakiyesepet().rowCount()));
  }

  // The three changes: the question, the values the server receives, the
  // reload and what the user is told; the server's balance follows.
  void changesSendTheirValues_data() {
    QTest::addColumn<QString>("giris");
    QTest::addColumn<QString>("islem");
    QTest::addColumn<int>("tip");
    QTest::addColumn<QString>("soru");
    QTest::addColumn<QStringList>("sonra");
    // Only the deletion asks without a success text afterwards. The price change asks nothing and
    // needs type 2, the only type that shows its entry.
    QTest::newRow("Bakiyeyi Sil")
        << "B1" << "BakiyeDuzenle" << 3
        << QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?") << QStringList();
    QTest::newRow("Bakiye Değiştir")
        << "B2" << "BakiyeDegistir" << 3
        << QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?")
        << QStringList{QStringLiteral("Bakiye Değiştirildi !")};
    QTest::newRow("Fiyat Değiştir") << "F1" << "BakiyeFiyatDegistir" << 2 << QString()
                                    << QStringList{QStringLiteral("Fiyat Değiştirildi !")};
  }
  void changesSendTheirValues() {
    QFETCH(QString, giris);
    QFETCH(QString, islem);
    QFETCH(int, tip);
    QFETCH(QString, soru);
    QFETCH(QStringList, sonra);
    Pencere p(*s_, tip);
    Grid* g = p.grid();
    // A line whose balance can be set to 1 (its quantity is above 1).
    int satir = -1;
    // Stops at the first line whose remaining balance is above 1, so that setting the balance to 1
    // is a real change.
    for (int i = 0; i < g->rowCount() && satir < 0; ++i) {
      g->setFocusedRow(g->shownRow(i));
      if (p.deger(u"KALAN").toDouble() > 1) satir = g->shownRow(i);
    }
    QVERIFY(satir >= 0);
    // STOKHAR_NO identifies the line on the server after the reload.
    const int hat = p.deger(u"STOKHAR_NO").toInt();
    // The line's values are read before the change, because the reload replaces the data set.
    const QVariantList satirDegerleri{p.deger(u"STOK_STOKNO").toInt(), p.deger(u"SIRANO").toInt(),
                                      hat, p.deger(u"MIKTAR").toDouble(),
                                      p.deger(u"KALAN").toDouble(), p.deger(u"BARKOD").toString()};
    // Clears the initial load's calls, so the single BakiyelerVer2 counted later is the reload.
    s_->sifirla();
    // A "Yes" is queued only when a question is expected.
    if (!soru.isEmpty()) m_->queue(mrYes);
    QStringList dialoglar;
    // Replaces the dialog's run: sets balance 1, or price 10 and rate 5, records the title and
    // accepts.
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      dialoglar << d->windowTitle();
      if (auto* b = qobject_cast<Tbakiyedegistir*>(d)) {
        bul<QSpinBox>(b, "adet")->setValue(1);
      } else if (auto* f = qobject_cast<Tfiyatdegistir*>(d)) {
        bul<NumberEdit>(f, "_fiyat")->setValue(10);
        bul<NumberEdit>(f, "_iskonto")->setValue(5);
      }
      return int(QDialog::Accepted);
    });
    p.giris(qPrintable(giris))->trigger();

    const QString ad = p.bilgi->ADI();
    const auto [stokno, sirano, hat_, miktar, kalan, barkod] =
        std::tuple(satirDegerleri[0], satirDegerleri[1], satirDegerleri[2], satirDegerleri[3],
                   satirDegerleri[4], satirDegerleri[5]);
    QVariantList gonderilen;
    // Expected arguments: a deletion sends the line's own quantity and balance; a balance change
    // sends 1 in both places; a price change sends stock number 0, the quantity twice, then the
    // price and the rate.
    if (islem == u"BakiyeDuzenle")
      gonderilen = {ad, stokno, sirano, hat_, miktar, kalan, barkod};
    else if (islem == u"BakiyeDegistir")
      gonderilen = {ad, stokno, sirano, hat_, 1.0, 1.0, barkod};
    else
      gonderilen = {ad, 0, sirano, hat_, miktar, miktar, barkod, 10.0, 5.0};
    QCOMPARE(degerler(s_->cagrilar(islem)), gonderilen);
    QCOMPARE(s_->cagrilar(QStringLiteral("BakiyelerVer2")).size(), 1);  // reloaded
    QStringList gosterilen = m_->texts();
    if (!soru.isEmpty()) {
      QCOMPARE(gosterilen.value(0), soru);
      const MesajIstegi& ilk = m_->shown().first();
      // The question's default button is "No" for the deletion and "Yes" for the change.
      QCOMPARE(ilk.varsayilan, islem == u"BakiyeDuzenle" ? mbNo : mbYes);
      // The question is removed, so the rest can be compared with the messages expected
      // afterwards.
      gosterilen.removeFirst();
    }
    QCOMPARE(gosterilen, sonra);
    // The server holds what the user sees after the reload.
    auto sunucu = s_->h().yonetici()->BakiyelerVer2(s_->hesap());
    // locate moves the current record to the line when found, so fieldByName below reads that
    // line.
    const bool var = sunucu->locate(u"STOKHAR_NO", hat);
    QCOMPARE(p.w->bakiyesepet().rowCount(), sunucu->rowCount());
    if (islem == u"BakiyeDuzenle") {
      QVERIFY(!var);
    } else if (islem == u"BakiyeDegistir") {
      QVERIFY(var);
      QCOMPARE(sunucu->fieldByName(u"KALAN")->asFloat(), 1.0);
    } else {
      QVERIFY(var);
      QCOMPARE(sunucu->fieldByName(u"BIRIMFIYAT")->asFloat(), 10.0);
    }
    QVERIFY(!QGuiApplication::overrideCursor());
  }

  // A change the server refuses is reported as such: the error box, no
  // success text; the list is reloaded all the same.
  void refusedChangesShowAnError_data() {
    QTest::addColumn<QString>("giris");
    QTest::addColumn<int>("tip");
    QTest::newRow("Bakiyeyi Sil") << "B1" << 3;
    QTest::newRow("Bakiye Değiştir") << "B2" << 3;
    QTest::newRow("Fiyat Değiştir") << "F1" << 2;
  }
  void refusedChangesShowAnError() {
    QFETCH(QString, giris);
    QFETCH(int, tip);
    Pencere p(*s_, tip);
    s_->sifirla();
    // Every change is now answered with 0, a refusal.
    s_->degisiklikSonucu(0);
    m_->queue(mrYes);
    const SeamGuard modal(setModalHook, [](QDialog*) { return int(QDialog::Accepted); });
    p.giris(qPrintable(giris))->trigger();
    const QStringList metinler = m_->texts();
    // The last message is the error text, shown with the error type.
    QCOMPARE(metinler.last(), QStringLiteral("İşlem yapılamadı !"));
    QCOMPARE(m_->shown().last().tur, int(mtHata));
    QVERIFY(!metinler.contains(QStringLiteral("Bakiye Değiştirildi !")));
    QVERIFY(!metinler.contains(QStringLiteral("Fiyat Değiştirildi !")));
    // The list is reloaded even after a refusal.
    QCOMPARE(s_->cagrilar(QStringLiteral("BakiyelerVer2")).size(), 1);
  }

  // Another session deleted the balance meanwhile: the change is refused,
  // and the reload no longer shows the line.
  void lineDeletedMeanwhile() {
    Pencere p(*s_, 3);
    Grid* g = p.grid();
    g->setFocusedRow(g->shownRow(0));
    const int hat = p.deger(u"STOKHAR_NO").toInt();
    auto baska = s_->giris(3);
    // A second login deletes the line straight through the server's methods; 1 means it was
    // stored.
    QCOMPARE(s_->h().as(*baska)->BakiyeDuzenle(baska.get(), 0, 0, hat, 0, 0, QString()), 1);
    m_->queue(mrYes);
    const SeamGuard modal(setModalHook, [](QDialog*) { return int(QDialog::Accepted); });
    p.giris("B2")->trigger();
    QCOMPARE(m_->texts().last(), QStringLiteral("İşlem yapılamadı !"));
    QVERIFY(!p.w->bakiyesepet().rowCount() ||
            !const_cast<DataSet&>(p.w->bakiyesepet()).locate(u"STOKHAR_NO", hat));
  }

  // "Hayır" to a question opens no dialog and sends nothing; without a
  // focused line the entries do nothing at all.
  void noAnswerAndNoLineDoNothing() {
    // Type 2, so all three entries are present.
    Pencere p(*s_, 2);
    p.grid()->setFocusedRow(p.grid()->shownRow(0));
    s_->sifirla();
    int acilan = 0;
    // Counts each dialog and cancels it.
    const SeamGuard modal(setModalHook, [&](QDialog*) {
      ++acilan;
      return int(QDialog::Rejected);
    });
    m_->queue(mrNo);
    p.giris("B2")->trigger();
    m_->queue(mrNo);
    // Both questions are answered "No", so no dialog opens.
    p.giris("B1")->trigger();
    QCOMPARE(acilan, 0);
    // Exactly the two questions were shown.
    QCOMPARE(m_->shown().size(), 2);
    // "Vazgeç" in the price dialog sends nothing either.
    p.giris("F1")->trigger();
    QCOMPARE(acilan, 1);
    QVERIFY(s_->cagrilar().isEmpty());

    // An account without balances: no line, no question, no call.
    p.bilgi->SetCARINO(999999);
    Tbakiyesiparisler bos(*p.bag, *p.bilgi, BakiyeAcilisi::Modal, nullptr);
    bos.BakiyeAlalim();
    QCOMPARE(bos.bakiyesepet().rowCount(), 0);
    // With no lines the grand total still shows two digits before the comma.
    QCOMPARE(bul<QLabel>(&bos, "geneltoplaml")->text(), QStringLiteral("00,00"));
    s_->sifirla();
    m_->clear();
    // The entries are triggered directly, without the window being shown.
    for (const char* ad : {"B1", "B2", "F1"}) bul<QAction>(&bos, ad)->trigger();
    QVERIFY(m_->shown().isEmpty());
    // The count is still 1 from the price dialog above: no dialog opened here.
    QCOMPARE(acilan, 1);
    QVERIFY(s_->cagrilar().isEmpty());
  }

  // The server away: the load's error reaches the general error display and
  // the modal opening shows no window.
  void unreachableServerOpensNoWindow() {
    Connection bag;
    bag.setHostName(QStringLiteral("127.0.0.1"));
    bag.setPort(1);  // nothing listens there
    auto bilgi = s_->giris(3);
    QStringList hatalar;
    const SeamGuard hata(setErrorHook, [&](const std::exception_ptr& e) {
      hatalar << errorText(e);
    });
    int acilan = 0;
    // The comma expression counts the opening and still returns 0.
    const SeamGuard modal(setModalHook, [&](QDialog*) { return ++acilan, 0; });
    BakiyeleriGoster(bag, *bilgi, BakiyeAcilisi::Modal, nullptr);
    QCOMPARE(acilan, 0);
    // Exactly one error reaches the general display.
    QCOMPARE(hatalar.size(), 1);
  }

  // "Bakiye Değiştir": the line's values as the shortest decimal texts, 1 to
  // start with; Enter accepts only a balance above 0; "Elimizde:" hidden for
  // customer type 0.
  void balanceDialog() {
    BakiyeSatiri s;
    s.barkod = QStringLiteral("ELE014884");
    s.aciklama = QStringLiteral("Ön Oksijen Sensörü");
    s.miktar = 12;
    s.kalan = 2.5;
    // The delivered and in-stock values are given as texts and are expected back unchanged.
    s.teslimEdilen = QStringLiteral("9,5");
    s.eldeki = QStringLiteral("40");
    // Type 3 keeps the "Elimizde:" label; type 0 hides it.
    for (const int tip : {3, 0}) {
      Tbakiyedegistir d(nullptr);
      d.Doldur(s, tip);
      d.show();
      // The quantity 12 and the balance 2,5 come out as their shortest texts.
      QCOMPARE(bul<QLabel>(&d, "alinansiparis")->text(), QStringLiteral("12"));
      QCOMPARE(bul<QLabel>(&d, "eskibakiye")->text(), QStringLiteral("2,5"));
      QCOMPARE(bul<QLabel>(&d, "teslimedilen")->text(), QStringLiteral("9,5"));
      QCOMPARE(bul<QLabel>(&d, "elimizde")->isVisible(), tip != 0);
      auto* adet = bul<QSpinBox>(&d, "adet");
      QCOMPARE(adet->value(), 1);
      QCOMPARE(adet->minimum(), 1);
      QCOMPARE(adet->maximum(), 1000);
    }
    // A fresh dialog is used without Doldur, so only the input behaviour is checked.
    Tbakiyedegistir d(nullptr);
    d.show();
    auto* adet = bul<QSpinBox>(&d, "adet");
    QLineEdit* e = adet->findChild<QLineEdit*>();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    // Delete empties the field; Return on an empty field leaves the dialog open with result 0.
    QTest::keyClick(e, Qt::Key_Return);  // empty: stays open
    QVERIFY(d.isVisible());
    QCOMPARE(d.result(), 0);
    // Typing 25 into the emptied field gives 25, and Return now accepts.
    QTest::keyClicks(e, QStringLiteral("25"));
    QTest::keyClick(e, Qt::Key_Return);
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.yeniBakiye(), 25);
  }

  // "Fiyat Değiştir": both labels read "Net Fiyat:" until the first key
  // release, then the net price and the price with VAT.
  void priceDialogLabelsFollowKeyReleases() {
    // Opened with price 100 and rate 10.
    Tfiyatdegistir d(nullptr, 100, 10);
    d.show();
    auto* net = bul<QLabel>(&d, "LBLNET");
    auto* kdv = bul<QLabel>(&d, "LABELKDV");
    QCOMPARE(net->text(), QStringLiteral("Net Fiyat:"));
    QCOMPARE(kdv->text(), QStringLiteral("Net Fiyat:"));
    auto* oran = bul<NumberEdit>(&d, "_iskonto");
    QCOMPARE(oran->text(), QStringLiteral("10,00"));
    // A key release recomputes: 100 at 10% gives 90,00 net and 90 × 1,18 = 106,20 with VAT.
    QTest::keyRelease(oran, Qt::Key_Shift);
    QCOMPARE(net->text(), QStringLiteral("90,00"));
    QCOMPARE(kdv->text(), QStringLiteral("106,20"));
    oran->setValue(0);
    // A release on the price field also recomputes, now with rate 0: 100,00 net and 118,00 with
    // VAT.
    QTest::keyRelease(bul<NumberEdit>(&d, "_fiyat"), Qt::Key_Shift);
    QCOMPARE(net->text(), QStringLiteral("100,00"));
    QCOMPARE(kdv->text(), QStringLiteral("118,00"));
    QCOMPARE(d.fiyat(), 100.0);
    QCOMPARE(d.oran(), 0.0);
  }
};

// QTEST_MAIN creates the application; the moc include is needed because the Q_OBJECT class is
// defined in this .cpp file.
QTEST_MAIN(BakiyelerTest)
#include "test_bakiyeler.moc"
