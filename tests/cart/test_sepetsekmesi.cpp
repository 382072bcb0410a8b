// The cart tab and the order confirmation in the assembled main window,
// against the reference server on loopback; the whole order from the search
// to the server's order.
#include <QAbstractItemModel>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "anapencere.h"
#include "bul.h"
#include "gecit.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "dataset.h"
#include "error.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "numberedit.h"
#include "radiogroup.h"
#include "seamguard.h"
#include "seams.h"
#include "sepetislem.h"
#include "sepetkurallari.h"
#include "sepetsekmesi.h"
#include "sepetsunucu.h"
#include "stil.h"
#include "stoklistesi.h"
#include "tform1.h"
#include "tonaysip.h"
#include "tstokayarinti.h"

using namespace vlm;
using vlm::test::SeamGuard;
using vlm::test::SepetSunucusu;
using vlm::test::bul;
using vlm::test::Gecit;

namespace {

// A closed connection to a server without demo data, as a dealer added to it
// (the server answers a logged-in connection only).
std::unique_ptr<Connection> kullaniciyla(server::test::ServerHarness& h) {
  server::User u;
  u.login = QStringLiteral("BAYI");
  u.password = QStringLiteral("1");
  h.store->addUser(u);
  auto c = h.connect();
  c->close();
  c->setCredentials(QString(), u.login, u.password);
  return c;
}

}  // namespace

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
const QString kUyari = QStringLiteral(
    "Vadesi geçmiş bakiyeniz 12.345,60 TL (en eski 75 günlük). Lütfen ödemenizi "
    "yapınız.");

// The main window with every part in its place, on the server, with the
// login record of a customer type.
struct Pencere {
  AnaPencere ana;
  TForm1& form;
  Oturum& oturum;
  SepetSekmesi* sepet;

  Pencere(SepetSunucusu& s, int tip)
      : form(ana.form()), oturum(ana.oturum()), sepet(&ana.sepet()) {
    oturum.bagc().setHostName(QStringLiteral("127.0.0.1"));
    oturum.bagc().setPort(s.h().rpc.port());
    oturum.bagc().setReadTimeout(20000);
    oturum.sbilgi().Kopyala(*s.giris(tip));
    form.GirisYap();  // no login window here: the customer type's rules only
    form.resize(1366, 700);
    form.show();
  }
  ~Pencere() { bekle(); }

  // Until the tab's task and its overdue checks have ended.
  void bekle() {
    QTRY_VERIFY_WITH_TIMEOUT(!sepet->mesgul(), 30000);
    QTRY_COMPARE_WITH_TIMEOUT(sepet->bakiyeKontrolleri(), 0, 30000);
  }
  // Shows the cart tab (again) and waits for its reload.
  void sepeteGec() {
    if (form.acikSayfa(sepet->sayfa())) form.sayfayiAc(ana.stokListesi().sayfa());
    form.sayfayiAc(sepet->sayfa());
    bekle();
  }
  Grid* grid() const { return bul<Grid>(&form, "cxGrid2"); }
  QPushButton* dugme(const char* ad) const { return bul<QPushButton>(&form, ad); }
  QLabel* etiket(const char* ad) const { return bul<QLabel>(&form, ad); }
  BusyIndicator* gif() const { return bul<BusyIndicator>(&form, "gifsepet"); }
  QString baslik() const { return form.sayfaBasligi(sepet->sayfa()); }
  QAction* eylem(const QString& metin) const {
    for (QAction* a : bul<QMenu>(&form, "popsepet")->actions())
      if (a->text() == metin) return a;
    qFatal("no entry %s", qPrintable(metin));
  }
  // The cell of a dataset row, as the view shows it.
  QModelIndex hucre(int satir, const char* alan) const {
    return grid()->proxy()->index(grid()->shownRows().indexOf(satir),
                                  grid()->columnIndex(QString::fromLatin1(alan)));
  }
  // A double click as the mouse makes it: a click, then the double click.
  void ciftTikla(int satir, const char* alan) {
    QTableView* v = grid()->view();
    const QPoint yer = v->visualRect(hucre(satir, alan)).center();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, yer);
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, yer);
  }
  void odakla(int satir, const char* alan) { grid()->view()->setCurrentIndex(hucre(satir, alan)); }
  int sec(int satir) const {
    return oturum.sepet().intValue(satir, oturum.sepet().fieldIndex(u"SEC"));
  }
  int sirano(int satir) const {
    return oturum.sepet().intValue(satir, oturum.sepet().fieldIndex(u"SIRANO"));
  }
  QStringList toplamlar() const {
    return {etiket("aratoplaml")->text(), etiket("indiriml")->text(),
            etiket("nettutarl")->text(), etiket("vergil")->text(),
            etiket("geneltoplaml")->text()};
  }
};

// The five totals of the given rows of a cart, summed in whole cents.
QStringList kurusToplamlari(const DataSet& ds, const QList<int>& satirlar) {
  qint64 t = 0, i = 0, v = 0;
  for (const int r : satirlar) {
    t += std::llround(ds.floatValue(r, ds.fieldIndex(u"TUTAR")) * 100);
    i += std::llround(ds.floatValue(r, ds.fieldIndex(u"INDIRIMTUTAR")) * 100);
    v += std::llround(ds.floatValue(r, ds.fieldIndex(u"VERGITUTARI")) * 100);
  }
  return {TutarYazisi(t / 100.0), TutarYazisi(i / 100.0), TutarYazisi((t - i) / 100.0),
          TutarYazisi(v / 100.0), TutarYazisi((t - i + v) / 100.0)};
}

QList<int> hepsi(int n) {
  QList<int> l;
  for (int i = 0; i < n; ++i) l << i;
  return l;
}

// Runs `akis` with every modal window handed to `cevap`; returns how many
// would have opened.
int modalIle(const std::function<void()>& akis, const std::function<int(QDialog*)>& cevap) {
  int acilan = 0;
  const SeamGuard modal(setModalHook, [&](QDialog* d) {
    ++acilan;
    d->show();
    return cevap(d);
  });
  akis();
  return acilan;
}

void radyoTikla(RadioGroup* g, int i) {
  QTest::mouseClick(g->button(i), Qt::LeftButton, {}, QPoint(6, g->button(i)->height() / 2));
}

}  // namespace

class SepetSekmesiTest : public QObject {
  Q_OBJECT
  std::unique_ptr<SepetSunucusu> s_;

  // A line of the fixture's product at `urun` with a manager's own quantity,
  // price and rates, then the tab shown; returns the product.
  int yoneticiSatiri(Pencere& p, int urun, double miktar, double fiyat, const Oranlar& o) {
    const TSonucBilgisi& b = p.oturum.sbilgi();
    const auto urunler = s_->h().as(b)->StokAraGetir(QStringLiteral("A"), &b);
    const int stokno = urunler->intValue(urun, urunler->fieldIndex(u"STOK_STOKNO"));
    if (s_->h().as(b)->SepetEkle2(&b, b.CARINO(), stokno, {}, {}, miktar, 0, fiyat, o[0],
                                    b.Sirano(), 0, o[1], o[2], o[3]) != 1)
      qFatal("the line was not stored");
    p.sepeteGec();
    return stokno;
  }

  // A window on a cart of `satir` lines (emptied first).
  std::unique_ptr<Pencere> pencere(int tip, int satir) {
    s_->sifirla();
    auto p = std::make_unique<Pencere>(*s_, tip);
    s_->sepetiBosalt(p->oturum.sbilgi());
    if (satir > 0) s_->sepeteDoldur(p->oturum.sbilgi(), satir);
    s_->bakiyeUyarisi(kUyari);
    return p;
  }

 private Q_SLOTS:
  void initTestCase() {
    qputenv("VLM_WEB_HOST", "127.0.0.1:1");  // the dialog's web picture fails at once
    TTabColorControlStyleHook::kaydet();
    StilUygula(QStringLiteral("Allports Red"));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    setWaitHook([](int) {});
    s_ = std::make_unique<SepetSunucusu>();
  }
  void cleanupTestCase() {
    setWaitHook({});
    setModalHook({});
    s_.reset();
  }

  void showingReloadsDetachedThenCaptionTotalsAndWarning() {
    auto p = pencere(3, 3);
    QCOMPARE(p->oturum.sepet().fieldCount(), 0);
    p->etiket("lbluyarbakiye")->setText(QStringLiteral("eski"));
    p->form.sayfayiAc(p->sepet->sayfa());
    // While the reload runs.
    QVERIFY(p->sepet->mesgul());
    QVERIFY(p->grid()->isDetached());
    QVERIFY(!p->grid()->isEnabled());
    QVERIFY(!p->gif()->isHidden());
    QVERIFY(!p->dugme("Button1")->isEnabled());
    QCOMPARE(p->etiket("lbluyarbakiye")->text(), QString());
    p->bekle();

    QCOMPARE(p->baslik(), QStringLiteral("3=Sepet"));
    QCOMPARE(p->grid()->rowCount(), 3);
    QVERIFY(!p->grid()->isDetached());
    QVERIFY(p->grid()->isEnabled());
    QVERIFY(p->gif()->isHidden());
    QCOMPARE(p->toplamlar(), QStringList(5, QStringLiteral("0,00")));
    QVERIFY(bul<QGroupBox>(&p->form, "mesajGrubu")->isHidden());
    QCOMPARE(p->etiket("lbluyarbakiye")->text(), kUyari);
    QCOMPARE(s_->bakiyeSorgusu(), 1);
    // The grid as the list gives it.
    const DataSet& ds = p->oturum.sepet();
    QCOMPARE(p->grid()->visibleFields(),
             QStringList({"SEC", "VERILISTARIHI", "BARKOD", "FINISHKOD", "OEMNO", "STOKADI",
                          "MIKTAR", "BIRIMFIYAT", "TUTAR", "INDIRIMYAZI", "NETBIRIMFIYAT", "KDV",
                          "VERGITUTARI", "NETTUTAR", "VEREN"}));  // DURUM: hidden for type 3
    QVERIFY(p->grid()->column(p->grid()->columnIndex(u"SEC")).kind == GridColumnKind::CheckBox);
    QCOMPARE(p->grid()->rowHeight(), 60);
    const QStringList sunulan = p->grid()->chooserCaptions();
    for (const char* b : {"Sipariş No", "Tarih", "Kur", "Saat", "Açıklama", "OEM1", "DIGERADI",
                          "Marka", "Ana Grup", "Özel Kod", "PKOD", "INDIRIMORANI4"})
      QVERIFY2(sunulan.contains(QString::fromUtf8(b)), b);
    for (const char* b :
         {"SIRANO", "STOKNO", "İndirim Oranı %", "İndirim Tutar", "Kalan", "Cari Adı", "Durum"})
      QVERIFY2(!sunulan.contains(QString::fromUtf8(b)), b);
    double miktar = 0, net = 0;
    for (int r = 0; r < 3; ++r) {
      miktar += ds.floatValue(r, ds.fieldIndex(u"MIKTAR"));
      net += ds.floatValue(r, ds.fieldIndex(u"NETTUTAR"));
    }
    QCOMPARE(p->grid()->footerText(u"VERILISTARIHI"), QStringLiteral("3"));
    QCOMPARE(p->grid()->footerText(u"MIKTAR"), TutarYazisi(miktar));
    QCOMPARE(p->grid()->footerText(u"NETTUTAR"), TutarYazisi(net));
    QCOMPARE(ds.fieldByName(u"TUTAR")->displayFormat(), QStringLiteral("#,###,##0.00"));

    // Showing again reloads and asks again.
    s_->sepeteDoldur(p->oturum.sbilgi(), 1);
    s_->bakiyeUyarisi(QString());
    p->sepeteGec();
    QCOMPARE(p->baslik(), QStringLiteral("4=Sepet"));
    QCOMPARE(p->etiket("lbluyarbakiye")->text(), QString());
    QCOMPARE(s_->bakiyeSorgusu(), 2);
  }

  void reloadWithoutServerKeepsTheRows() {
    auto p = pencere(3, 2);
    p->sepeteGec();
    const int port = p->oturum.bagc().port();
    p->oturum.bagc().setPort(1);
    ScriptedMessages m;
    p->sepeteGec();
    // Eleven attempts and the message for the reload, eleven quiet ones for
    // the overdue check.
    QCOMPARE(m.shown().size(), 23);
    QCOMPARE(m.texts().count(kBaglantiYok), 1);
    QCOMPARE(p->grid()->rowCount(), 2);
    QVERIFY(p->grid()->isEnabled());
    QVERIFY(p->gif()->isHidden());
    QCOMPARE(p->baslik(), QStringLiteral("2=Sepet"));
    QCOMPARE(p->etiket("lbluyarbakiye")->text(), QString());
    p->oturum.bagc().setPort(port);
  }

  void doubleClickTogglesOnSecElseOpensTheChange() {
    auto p = pencere(3, 3);
    p->sepeteGec();
    const QStringList sifir(5, QStringLiteral("0,00"));
    p->ciftTikla(1, "SEC");
    QCOMPARE(p->sec(1), 1);
    QCOMPARE(s_->secimler(), (QList<std::pair<int, int>>{{p->sirano(1), 1}}));
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), {1}));
    QVERIFY(p->toplamlar() != sifir);
    // Through the popup, the focused column "Seç".
    p->odakla(2, "SEC");
    p->eylem(QStringLiteral("Satır Değiştir"))->trigger();
    QCOMPARE(p->sec(2), 1);
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), {1, 2}));
    p->ciftTikla(1, "SEC");
    QCOMPARE(p->sec(1), 0);
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), {2}));
    QCOMPARE(s_->secimler().size(), 3);
    QCOMPARE(s_->secimler().last(), std::pair(p->sirano(1), 0));

    // A mark the server refuses: nothing is said, and the line stays
    // unmarked here, so neither the totals nor the order count it.
    s_->secimSonrasi([](int) { throw Error(QStringLiteral("Kilitli")); });
    ScriptedMessages m;
    p->ciftTikla(0, "SEC");
    s_->secimSonrasi({});
    QVERIFY(m.shown().isEmpty());
    QCOMPARE(p->sec(0), 0);
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), {2}));
    // A server that cannot be reached at all: the same after its messages.
    const int port = p->oturum.bagc().port();
    p->oturum.bagc().setPort(1);
    p->ciftTikla(0, "SEC");
    p->oturum.bagc().setPort(port);
    QCOMPARE(m.texts().count(kBaglantiYok), 1);
    QCOMPARE(p->sec(0), 0);
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), {2}));
    m.clear();

    // Any other column opens the line's change dialog and marks nothing.
    int acilan = modalIle(
        [&] { p->ciftTikla(0, "STOKADI"); },
        [](QDialog* d) { return qobject_cast<Tstokayarinti*>(d) ? int(QDialog::Rejected) : -1; });
    QCOMPARE(acilan, 1);
    acilan = modalIle(
        [&] {
          p->odakla(0, "BARKOD");
          p->eylem(QStringLiteral("Satır Değiştir"))->trigger();
        },
        [](QDialog*) { return int(QDialog::Rejected); });
    QCOMPARE(acilan, 1);
    QCOMPARE(s_->secimler().size(), 4);
    QVERIFY(s_->guncellemeler().isEmpty());  // cancelled: nothing sent
  }

  // While the reload runs, the rows and totals on the tab are those of the
  // last load, and the server may hold another cart (a mark or a line made
  // at another workstation). Nothing may act on them until the reload is
  // in: "Gönder" would confirm the old amount, the marks would go to the
  // old lines, the export would write the detached grid.
  void whileTheCartReloadsNothingActsOnTheOldRows() {
    auto p = pencere(3, 2);
    p->sepeteGec();
    QCOMPARE(p->toplamlar(), QStringList(5, QStringLiteral("0,00")));
    // Elsewhere: the first line marked, a third line added.
    s_->h().yonetici()->SepetSecimGuncelle(p->sirano(0), 1);
    s_->sepeteDoldur(p->oturum.sbilgi(), 1);

    p->form.sayfayiAc(p->ana.stokListesi().sayfa());
    p->form.sayfayiAc(p->sepet->sayfa());
    QVERIFY(p->sepet->mesgul());
    QCOMPARE(p->etiket("geneltoplaml")->text(), QStringLiteral("0,00"));  // the old cart's
    for (const char* ad : {"Button1", "Button2", "Button4", "Button5"})
      QVERIFY2(!p->dugme(ad)->isEnabled(), ad);
    for (const QString& e : {QStringLiteral("Satır Değiştir"), QStringLiteral("Satır Sil"),
                             QStringLiteral("Hepsini Sil")})
      QVERIFY2(!p->eylem(e)->isEnabled(), qPrintable(e));
    ScriptedMessages m;
    const int secimler = int(s_->secimler().size());
    const int erken = modalIle(
        [&] {
          QTest::mouseClick(p->dugme("Button1"), Qt::LeftButton);
          QTest::mouseClick(p->dugme("Button4"), Qt::LeftButton);
        },
        [](QDialog*) { return int(QDialog::Rejected); });
    QCOMPARE(erken, 0);
    QVERIFY(m.shown().isEmpty());
    QCOMPARE(s_->secimler().size(), secimler);

    p->bekle();
    for (const char* ad : {"Button1", "Button2", "Button4", "Button5"})
      QVERIFY2(p->dugme(ad)->isEnabled(), ad);
    QCOMPARE(p->grid()->rowCount(), 3);
    const QStringList yeni = kurusToplamlari(p->oturum.sepet(), {0});
    QCOMPARE(p->toplamlar(), yeni);
    QVERIFY(yeni[4] != QStringLiteral("0,00"));
    QString ozet;
    const int acilan = modalIle([&] { QTest::mouseClick(p->dugme("Button1"), Qt::LeftButton); },
                                [&](QDialog* d) {
                                  ozet = static_cast<TONAYSIP*>(d)->Label2->text();
                                  return int(QDialog::Rejected);
                                });
    QCOMPARE(acilan, 1);
    QVERIFY2(ozet.endsWith(QStringLiteral("Tutar    : ") + yeni[4]), qPrintable(ozet));
  }

  void markAllTwentyAndUnmarkAll() {
    auto p = pencere(3, 20);
    p->sepeteGec();
    p->form.aramaKutusu()->setText(QStringLiteral("FREN"));
    p->dugme("Button4")->setFocus();
    QTest::mouseClick(p->dugme("Button4"), Qt::LeftButton);
    QVERIFY(p->sepet->mesgul());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QVERIFY(!p->grid()->isEnabled());
    QVERIFY(!p->dugme("Button1")->isEnabled());
    // The tab shown again meanwhile: its reload waits for the marks.
    const int yukleme = s_->sepetVerSayisi();
    p->form.sayfayiAc(p->ana.stokListesi().sayfa());
    p->form.sayfayiAc(p->sepet->sayfa());
    QCOMPARE(s_->sepetVerSayisi(), yukleme);
    p->bekle();
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(s_->sepetVerSayisi(), yukleme + 1);
    QCOMPARE(s_->secimler().size(), 20);
    for (int r = 0; r < 20; ++r) {
      QCOMPARE(s_->secimler()[r], std::pair(p->sirano(r), 1));
      QCOMPARE(p->sec(r), 1);
    }
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), hepsi(20)));
    QTRY_VERIFY(p->form.aramaKutusu()->hasFocus());  // back to the search box
    QCOMPARE(p->form.aramaKutusu()->selectedText(), QStringLiteral("FREN"));

    QTest::mouseClick(p->dugme("Button5"), Qt::LeftButton);
    p->bekle();
    QCOMPARE(s_->secimler().size(), 40);
    for (int r = 0; r < 20; ++r) QCOMPARE(p->sec(r), 0);
    QCOMPARE(p->toplamlar(), QStringList(5, QStringLiteral("0,00")));
    // The server holds the same marks: a reload shows none.
    p->sepeteGec();
    QCOMPARE(p->toplamlar(), QStringList(5, QStringLiteral("0,00")));
  }

  // A thousand lines: a thousand calls in the background, the window busy
  // and responsive meanwhile, the totals exact to the cent.
  void markAllThousandLines() {
    auto p = pencere(3, 1000);
    p->sepeteGec();
    QCOMPARE(p->grid()->rowCount(), 1000);
    int tik = 0;
    QTimer saat;
    connect(&saat, &QTimer::timeout, [&] { ++tik; });
    saat.start(5);
    p->sepet->Button4Click();
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    p->sepet->Button4Click();  // a second click while busy does nothing
    p->bekle();
    saat.stop();
    QVERIFY2(tik > 3, qPrintable(QString::number(tik)));  // the event loop ran meanwhile
    QCOMPARE(s_->secimler().size(), 1000);
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), hepsi(1000)));
    // The server agrees after a reload.
    p->sepeteGec();
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), hepsi(1000)));
  }

  // The server goes away after the seventh mark: the connection failure is
  // reported once, only the seven lines the server has are marked, and the
  // confirmation's amount is theirs.
  void serverGoneDuringMarkAll() {
    auto p = pencere(3, 30);
    p->sepeteGec();
    // The marks go through a relay whose plug is pulled after the seventh.
    const int port = p->oturum.bagc().port();
    Gecit gecit(port);
    p->oturum.bagc().setPort(gecit.port());
    s_->secimSonrasi([&](int n) {
      if (n == 7) gecit.Kes();
    });
    ScriptedMessages m;
    p->sepet->Button4Click();
    p->bekle();
    QCOMPARE(m.shown().size(), 12);
    QCOMPARE(m.texts().last(), kBaglantiYok);
    QCOMPARE(s_->secimler().size(), 7);
    for (int r = 0; r < 30; ++r) QCOMPARE(p->sec(r), r < 7 ? 1 : 0);
    const QStringList yedi = kurusToplamlari(p->oturum.sepet(), hepsi(7));
    QCOMPARE(p->toplamlar(), yedi);

    p->oturum.bagc().setPort(port);
    QString ozet;
    modalIle([&] { p->sepet->Button1Click(); },
             [&](QDialog* d) {
               ozet = static_cast<TONAYSIP*>(d)->Label2->text();
               return int(QDialog::Rejected);
             });
    QVERIFY2(ozet.endsWith(QStringLiteral("Tutar    : ") + yedi[4]), qPrintable(ozet));
    // The next showing brings the server's marks: the same seven.
    p->sepeteGec();
    for (int r = 0; r < 30; ++r) QCOMPARE(p->sec(r), r < 7 ? 1 : 0);
  }

  void changeFlowSendsTheDialogsQuantityAndPriceWithTheStoredRates() {
    auto p = pencere(2, 0);  // a manager: price and rates can be edited
    const int stokno = yoneticiSatiri(*p, 5, 3, 80, {10, 5, 2.5, 1});
    p->ciftTikla(0, "SEC");  // marked: the change must reach the totals
    s_->sifirla();
    const SepetSatiri satir = SepetSatiriOku(p->oturum.sepet());
    const int acilan = modalIle([&] { p->ciftTikla(0, "STOKADI"); },
                                [&](QDialog* d) {
                                  auto* t = static_cast<Tstokayarinti*>(d);
                                  [&] {
                                    QCOMPARE(t->stokno, stokno);
                                    QCOMPARE(t->barkod->text(), satir.barkod);
                                    QCOMPARE(t->adi->text(), satir.stokadi);
                                    QCOMPARE(t->kdvoran, satir.kdv);
                                    QCOMPARE(t->adet->value(), 3);
                                    QCOMPARE(t->birimfiyat->value(), 80.0);
                                    QCOMPARE(t->edindirim1->value(), 10.0);
                                    QCOMPARE(t->edindirim4->value(), 1.0);
                                    QVERIFY(t->GridPanel2->isVisible());
                                    QVERIFY(!t->birimfiyat->isReadOnly());
                                    QCOMPARE(t->fiyatlbl->text(), QStringLiteral("Fiyat:"));
                                  }();
                                  t->adet->setValue(7);
                                  t->birimfiyat->setValue(88.25);
                                  t->edindirim1->setValue(50);  // shown, never sent
                                  t->edindirim3->setValue(0);
                                  QTest::mouseClick(t->ParcaliTus1, Qt::LeftButton);
                                  return t->result();
                                });
    QCOMPARE(acilan, 1);
    QCOMPARE(s_->guncellemeler().size(), 1);
    const test::GuncelleCagrisi g = s_->guncellemeler()[0];
    QCOMPARE(g.stokno, 0);
    QCOMPARE(g.sepetsirano(), satir.sirano);
    QCOMPARE(g.miktar, 7.0);
    QCOMPARE(g.fiyat, 88.25);
    QCOMPARE((Oranlar{g.ind1, g.ind2, g.ind3, g.ind4}), (Oranlar{10, 5, 2.5, 1}));
    QCOMPARE(s_->sepetVerSayisi(), 2);  // reloaded by the call and by the flow
    QCOMPARE(p->oturum.sepet().floatValue(0, p->oturum.sepet().fieldIndex(u"MIKTAR")), 7.0);
    QCOMPARE(p->sec(0), 1);
    QCOMPARE(p->toplamlar(), kurusToplamlari(p->oturum.sepet(), {0}));
  }

  // A line of more pieces than the dialog's box allows keeps them when only
  // its price is changed.
  void changeKeepsAQuantityAboveTheBoxLimit() {
    auto p = pencere(2, 0);
    yoneticiSatiri(*p, 0, 25000, 2, {0, 0, 0, 0});
    s_->sifirla();
    modalIle([&] { p->ciftTikla(0, "BARKOD"); },
             [](QDialog* d) {
               auto* t = static_cast<Tstokayarinti*>(d);
               t->birimfiyat->setValue(1.5);
               QTest::mouseClick(t->ParcaliTus1, Qt::LeftButton);
               return t->result();
             });
    QCOMPARE(s_->guncellemeler().size(), 1);
    QCOMPARE(s_->guncellemeler()[0].miktar, 25000.0);
    QCOMPARE(s_->guncellemeler()[0].fiyat, 1.5);
  }

  void deleteALineAsksFirst() {
    auto p = pencere(3, 2);
    p->sepeteGec();
    const int silinen = p->sirano(1);
    ScriptedMessages m;
    m.queue(mrNo);
    p->odakla(1, "BARKOD");
    p->eylem(QStringLiteral("Satır Sil"))->trigger();
    QCOMPARE(m.texts(), QStringList{"Satırı silmek istiyor musunuz "});
    QCOMPARE(m.shown()[0].tur, int(mtSoru));
    QCOMPARE(m.shown()[0].dugmeler, unsigned(mbYes | mbNo));
    QCOMPARE(m.shown()[0].varsayilan, mbNo);
    QCOMPARE(s_->sepet(p->oturum.sbilgi().CARINO())->rowCount(), 2);

    m.clear();
    m.queue(mrYes);
    p->odakla(1, "BARKOD");
    p->eylem(QStringLiteral("Satır Sil"))->trigger();
    QCOMPARE(m.texts(), (QStringList{"Satırı silmek istiyor musunuz ", "Satır silindi !"}));
    QCOMPARE(m.shown()[1].tur, int(mtBilgi));
    const auto sunucuda = s_->sepet(p->oturum.sbilgi().CARINO());
    QCOMPARE(sunucuda->rowCount(), 1);
    QVERIFY(SatirTamsayi(*sunucuda, u"SIRANO") != silinen);
    QCOMPARE(p->grid()->rowCount(), 1);
    QCOMPARE(p->baslik(), QStringLiteral("1=Sepet"));
  }

  void deleteAllOnlyOnAnOpenCartAndOnlyOnYes() {
    // Not loaded yet, and loaded but empty: nothing is asked.
    auto p = pencere(3, 0);
    ScriptedMessages m;
    p->eylem(QStringLiteral("Hepsini Sil"))->trigger();
    p->sepeteGec();
    p->eylem(QStringLiteral("Hepsini Sil"))->trigger();
    QVERIFY(m.shown().isEmpty());

    s_->sepeteDoldur(p->oturum.sbilgi(), 2);
    p->sepeteGec();
    for (const int cevap : {int(mrCancel), int(mrNo)}) {  // the close button, "Hayır"
      m.clear();
      m.queue(cevap);
      p->eylem(QStringLiteral("Hepsini Sil"))->trigger();
      QCOMPARE(m.texts(), QStringList{"Tüm Sepeti Silmek İstiyor musunuz "});
      QCOMPARE(m.shown()[0].varsayilan, mbNo);
      QCOMPARE(s_->sepet(p->oturum.sbilgi().CARINO())->rowCount(), 2);
      QCOMPARE(p->grid()->rowCount(), 2);
    }
    m.clear();
    m.queue(mrYes);
    p->eylem(QStringLiteral("Hepsini Sil"))->trigger();
    QCOMPARE(m.texts(), (QStringList{"Tüm Sepeti Silmek İstiyor musunuz ", "Sepet Silindi !"}));
    QCOMPARE(s_->sepet(p->oturum.sbilgi().CARINO())->rowCount(), 0);
    QCOMPARE(p->grid()->rowCount(), 0);
    QCOMPARE(p->baslik(), QStringLiteral("0=Sepet"));
  }

  void sendWithoutMarksOpensNothing() {
    auto p = pencere(3, 2);
    ScriptedMessages m;
    auto gonder = [&] {
      return modalIle([&] { p->sepet->Button1Click(); }, [](QDialog*) { return 0; });
    };
    QCOMPARE(gonder(), 0);  // not loaded
    p->sepeteGec();
    QCOMPARE(gonder(), 0);  // no marks
    QCOMPARE(m.texts(), QStringList(2, QStringLiteral("Gönderilecek Parça Yok ")));
    QCOMPARE(m.shown()[0].tur, int(mtUyari));
  }

  // The confirmation over the fixture's lists: four delivery modes, three
  // cargo types with two, one and three companies.
  void confirmationChecksInOrderAndRefusedOrderKeepsTheCart() {
    auto p = pencere(3, 3);
    p->sepeteGec();
    p->ciftTikla(0, "SEC");
    p->ciftTikla(2, "SEC");
    const QString genel = p->etiket("geneltoplaml")->text();
    s_->siparisSonucu(false);
    ScriptedMessages m;
    const int acilan = modalIle(
        [&] { QTest::mouseClick(p->dugme("Button1"), Qt::LeftButton); },
        [&](QDialog* d) {
          auto* o = qobject_cast<TONAYSIP*>(d);
          if (!o) return 0;
          [&] {
            QCOMPARE(o->windowTitle(), QStringLiteral("Sipariş Onay"));
            QCOMPARE(o->size(), QSize(894, 526));
            QCOMPARE(o->Label2->text(), SiparisOzeti(p->oturum.sbilgi(), genel));
            QVERIFY(o->Label2->font().fixedPitch());
            QCOMPARE(o->Label3->text(), kUyari);  // repeated here
            QVERIFY(o->Label3->isVisible());
            QCOMPARE(o->Label1->text(), QStringLiteral("Yukarıda bilgileri verilen siparişi "
                                                       "onaylıyor musunuz ?"));
            QCOMPARE(o->teslimbox->count(), 4);
            QCOMPARE(o->teslimbox->itemIndex(), 1);  // the second
            QCOMPARE(o->boxkargo->count(), 3);
            QCOMPARE(o->boxkargo->itemIndex(), -1);
            QCOMPARE(o->kargocombo->count(), 0);
          }();
          const QString evet[] = {"Lütfen Teslim Durumu Seçiniz !", "Lütfen Kargo Türünü Seçiniz !",
                                  "Lütfen Kargo  Seçiniz !"};
          o->teslimbox->setItemIndex(-1);
          QTest::mouseClick(o->Button1, Qt::LeftButton);
          radyoTikla(o->teslimbox, 3);
          QTest::mouseClick(o->Button1, Qt::LeftButton);
          radyoTikla(o->boxkargo, 0);  // two companies
          [&] {
            QCOMPARE(o->kargocombo->count(), 3);
            QCOMPARE(o->kargocombo->itemText(0), QStringLiteral(" "));
            QCOMPARE(o->kargocombo->currentIndex(), 0);
            QCOMPARE(o->uyarikargo->text(), QString());
          }();
          QTest::mouseClick(o->Button1, Qt::LeftButton);
          [&] {
            QCOMPARE(m.texts(), QStringList(std::begin(evet), std::end(evet)));
            for (const MesajIstegi& i : m.shown()) QCOMPARE(i.tur, int(mtUyari));
            QCOMPARE(o->focusWidget(), o->kargocombo);
            QVERIFY(o->isVisible());
          }();
          o->kargocombo->setCurrentIndex(1);
          const QString ilkUyari = o->uyarikargo->text();
          o->kargocombo->setCurrentIndex(2);  // no warning of its own
          [&] {
            QVERIFY(!ilkUyari.isEmpty());
            QCOMPARE(o->uyarikargo->text(), QString());
          }();
          o->kargocombo->setCurrentIndex(1);
          radyoTikla(o->boxkargo, 1);  // one company: chosen at once
          [&] {
            QCOMPARE(o->kargocombo->count(), 2);
            QCOMPARE(o->kargocombo->currentIndex(), 1);
            QCOMPARE(o->kargocombo->currentText(), QStringLiteral("Hızırlı Kargo"));
            QCOMPARE(o->uyarikargo->text(), QStringLiteral("16:00'dan sonraki siparişler "
                                                           "ertesi gün çıkar."));
          }();
          o->aciklamagir->setPlainText(QStringLiteral("Acele"));
          m.clear();
          QTest::mouseClick(o->Button1, Qt::LeftButton);
          return o->result();
        });
    QCOMPARE(acilan, 1);
    QCOMPARE(m.texts(), QStringList{"Sipariş Göndermede Hata"});
    QCOMPARE(m.shown()[0].tur, int(mtHata));
    QCOMPARE(s_->siparisler().size(), 1);
    const test::SiparisCagrisi o = s_->siparisler()[0];
    QCOMPARE(o.aciklama, QStringLiteral("Acele"));
    QCOMPARE(o.carino, p->oturum.sbilgi().CARINO());
    // Refused: the cart and its marks stay, here and on the server.
    QCOMPARE(p->grid()->rowCount(), 3);
    QCOMPARE(p->sec(0), 1);
    QCOMPARE(p->sec(2), 1);
    QCOMPARE(s_->sepet(p->oturum.sbilgi().CARINO())->rowCount(), 3);
    QCOMPARE(p->etiket("geneltoplaml")->text(), genel);
  }

  void oneTwoThreeOrNoDeliveryModes() {
    for (const int adet : {0, 1, 2, 3}) {
      server::test::ServerHarness bos(false);
      for (int i = 0; i < adet; ++i) bos.store->addDeliveryMode(QStringLiteral("Teslim %1").arg(i));
      const int tur = bos.store->addCargoType(QStringLiteral("Tür"));
      bos.store->addCargoCompany(tur, QStringLiteral("Tek Kargo"), QStringLiteral("Uyarı"));
      auto c = kullaniciyla(bos);
      TSonucBilgisi b;
      ScriptedMessages m;
      TONAYSIP o(nullptr, c.get(), QString(), &b, QStringLiteral("0,00"));
      o.show();
      QCOMPARE(o.teslimbox->count(), adet);
      QCOMPARE(o.teslimbox->itemIndex(), TeslimOnSecimi(adet));
      QCOMPARE(o.Label3->isVisible(), false);  // no warning
      radyoTikla(o.boxkargo, 0);
      QCOMPARE(o.kargocombo->currentText(), QStringLiteral("Tek Kargo"));
      QTest::mouseClick(o.Button1, Qt::LeftButton);
      if (adet == 0) {
        QCOMPARE(m.texts(), QStringList{"Lütfen Teslim Durumu Seçiniz !"});
        QCOMPARE(o.result(), 0);
      } else {
        QVERIFY(m.shown().isEmpty());
        QCOMPARE(o.result(), int(QDialog::Accepted));
        QCOMPARE(o.td, o.teslimbox->itemId(TeslimOnSecimi(adet)));
        QCOMPARE(o.kt, tur);
        QVERIFY(o.KN > 0);
      }
      QVERIFY(!c->isOpen());
    }
  }

  // A cargo type whose companies cannot be loaded leaves no company to
  // choose: the companies of the type chosen before must not go with the new
  // type into the order. Choosing the type again loads its own.
  void cargoTypeWithoutConnectionLeavesNoCompany() {
    server::test::ServerHarness h(false);
    h.store->addDeliveryMode(QStringLiteral("Teslim"));
    const int a = h.store->addCargoType(QStringLiteral("Kargo A"));
    h.store->addCargoCompany(a, QStringLiteral("A Bir"), QStringLiteral("A uyarısı"));
    h.store->addCargoCompany(a, QStringLiteral("A İki"), QString());
    const int b = h.store->addCargoType(QStringLiteral("Kargo B"));
    const int b1 = h.store->addCargoCompany(b, QStringLiteral("B Bir"), QString());
    auto c = kullaniciyla(h);
    const int port = c->port();
    TSonucBilgisi bilgi;
    ScriptedMessages m;
    TONAYSIP o(nullptr, c.get(), QString(), &bilgi, QStringLiteral("0,00"));
    o.show();
    radyoTikla(o.boxkargo, 0);
    o.kargocombo->setCurrentIndex(1);
    QCOMPARE(o.kargocombo->currentText(), QStringLiteral("A Bir"));
    QCOMPARE(o.uyarikargo->text(), QStringLiteral("A uyarısı"));

    c->setPort(1);  // nothing listens there
    radyoTikla(o.boxkargo, 1);
    QCOMPARE(m.texts().last(), kBaglantiYok);
    QCOMPARE(o.boxkargo->itemIndex(), 1);
    QCOMPARE(o.kargocombo->count(), 0);
    QCOMPARE(o.kargo.rowCount(), 0);
    QCOMPARE(o.uyarikargo->text(), QString());
    m.clear();
    QTest::mouseClick(o.Button1, Qt::LeftButton);
    QCOMPARE(m.texts(), QStringList{"Lütfen Kargo  Seçiniz !"});
    QCOMPARE(o.result(), 0);
    QVERIFY(o.isVisible());

    c->setPort(port);
    radyoTikla(o.boxkargo, 1);
    QCOMPARE(o.kargocombo->currentText(), QStringLiteral("B Bir"));
    m.clear();
    QTest::mouseClick(o.Button1, Qt::LeftButton);
    QVERIFY(m.shown().isEmpty());
    QCOMPARE(o.result(), int(QDialog::Accepted));
    QCOMPARE(o.kt, b);
    QCOMPARE(o.KN, b1);
  }

  void widthRuleByTheScreensWidth() {
    auto p = pencere(3, 3);
    p->sepeteGec();
    Grid* g = p->grid();
    g->bestFit();
    QMap<QString, int> enIyi;
    for (const QString& f : g->visibleFields()) enIyi[f] = g->columnWidth(f);
    p->sepet->SutunGenislikleri(1153);
    const int adim = (g->width() - 30) / 21;  // the visible weights add up to 21
    QCOMPARE(g->columnWidth(u"SEC"), adim);
    QCOMPARE(g->columnWidth(u"STOKADI"), 3 * adim);
    QCOMPARE(g->columnWidth(u"BARKOD"), 2 * adim);
    p->sepet->SutunGenislikleri(1152);
    for (const QString& f : g->visibleFields()) QCOMPARE(g->columnWidth(f), enIyi[f]);

    // The rule follows resizes of the grid only: a reload of the cart keeps
    // the widths and the columns the user chose.
    g->setColumnWidth(u"STOKADI", 333);
    g->setColumnVisible(u"BARKOD", false);
    p->sepeteGec();
    QCOMPARE(g->columnWidth(u"STOKADI"), 333);
    QVERIFY(!g->isColumnVisible(u"BARKOD"));
    p->form.resize(1300, 700);
    QTRY_VERIFY(g->columnWidth(u"STOKADI") != 333);
  }

  void customerTypeColumns() {
    struct Case {
      int tip;
      bool durum, kalan;
    };
    for (const Case c :
         {Case{1, true, true}, Case{2, true, true}, Case{3, false, false}, Case{4, true, false}}) {
      auto p = pencere(c.tip, 0);
      Grid* g = p->grid();
      QCOMPARE(g->isColumnVisible(u"DURUM"), c.durum);
      QCOMPARE(g->chooserCaptions().contains("Durum"), c.durum);
      QCOMPARE(g->isColumnVisible(u"KALAN"), c.kalan);
      QCOMPARE(g->chooserCaptions().contains("Kalan"), c.kalan);
    }
  }

  void excelKaydetWritesTheGrid() {
    auto p = pencere(3, 3);
    p->sepeteGec();
    QTemporaryDir dir;
    QList<SaveDialogRequest> sorulan;
    {
      const SeamGuard kaydet(setSaveDialogHook, [&](const SaveDialogRequest& r) {
        sorulan << r;
        return dir.filePath(QStringLiteral("sepet.xlsx"));
      });
      QTest::mouseClick(p->dugme("Button2"), Qt::LeftButton);
    }
    QCOMPARE(sorulan.size(), 1);
    QCOMPARE(sorulan[0].filtre, QStringLiteral("Excel|*.xls*"));
    QFile f(dir.filePath(QStringLiteral("sepet.xls")));
    QVERIFY(f.exists());
    QVERIFY(f.size() > 512);
  }

  // The order of the overview, through the windows: search, double click,
  // quantity, OK; the cart, a mark, "Gönder", delivery, cargo type and
  // company, "Evet". The server then holds the order with those choices and
  // the cart no longer holds the line.
  void wholeOrderFromSearchToServer() {
    auto p = pencere(3, 0);
    const TSonucBilgisi& b = p->oturum.sbilgi();
    const int hesap = b.CARINO();
    const int onceki = s_->h().store->previousOrders(hesap).rowCount();
    ScriptedMessages m;

    // Search.
    p->form.aramaKutusu()->setFocus();
    QTest::keyClicks(p->form.aramaKutusu(), "fren");
    QTest::keyClick(p->form.aramaKutusu(), Qt::Key_Return);
    StokListesi* liste = &p->ana.stokListesi();
    QTRY_VERIFY_WITH_TIMEOUT(!liste->aramaSuruyor(), 20000);
    QVERIFY(liste->stok().rowCount() > 2);

    // Double click on a product, quantity 5, OK.
    Grid* sg = bul<Grid>(&p->form, "cxGrid1");
    const int urunSatiri = sg->shownRow(2);
    const int stokno = liste->stok().intValue(urunSatiri, liste->stok().fieldIndex(u"STOK_STOKNO"));
    const QModelIndex urun = sg->proxy()->index(2, sg->columnIndex(u"ADI"));
    int acilan = modalIle(
        [&] {
          QTest::mouseDClick(sg->view()->viewport(), Qt::LeftButton, {},
                             sg->view()->visualRect(urun).center());
        },
        [&](QDialog* d) {
          auto* t = qobject_cast<Tstokayarinti*>(d);
          if (!t) return 0;
          QLineEdit* adet = t->adet->findChild<QLineEdit*>();
          adet->selectAll();
          QTest::keyClicks(adet, "5");
          QTest::mouseClick(t->ParcaliTus1, Qt::LeftButton);
          return t->result();
        });
    QCOMPARE(acilan, 1);
    QCOMPARE(s_->sepet(hesap)->rowCount(), 1);

    // The cart tab, the line marked.
    auto* sayfalar = bul<QTabWidget>(&p->form, "sPageControl1");
    QTabBar* sekmeler = sayfalar->tabBar();
    QTest::mouseClick(sekmeler, Qt::LeftButton, {},
                      sekmeler->tabRect(sayfalar->indexOf(p->sepet->sayfa())).center());
    p->bekle();
    QCOMPARE(p->baslik(), QStringLiteral("1=Sepet"));
    QCOMPARE(SatirTamsayi(p->oturum.sepet(), u"STOKNO"), stokno);
    p->ciftTikla(0, "SEC");
    QCOMPARE(p->sec(0), 1);
    const QString genel = p->etiket("geneltoplaml")->text();
    QVERIFY(genel != QStringLiteral("0,00"));

    // "Gönder": delivery "Servis Aracı ile", cargo type "Anlaşmalı Ambar",
    // company "Ege Hattı Ambar", a note, "Evet".
    QString ozet;
    acilan = modalIle([&] { QTest::mouseClick(p->dugme("Button1"), Qt::LeftButton); },
                      [&](QDialog* d) {
                        auto* o = qobject_cast<TONAYSIP*>(d);
                        if (!o) return 0;
                        ozet = o->Label2->text();
                        radyoTikla(o->teslimbox, 2);
                        radyoTikla(o->boxkargo, 2);
                        o->kargocombo->setCurrentIndex(o->kargocombo->findText("Ege Hattı Ambar"));
                        o->aciklamagir->setFocus();
                        QTest::keyClicks(o->aciklamagir, "Pazartesi teslim");
                        QTest::mouseClick(o->Button1, Qt::LeftButton);
                        return o->result();
                      });
    QCOMPARE(acilan, 1);
    QVERIFY(ozet.endsWith(QStringLiteral("Tutar    : ") + genel));
    QCOMPARE(m.texts(), QStringList{"Siparişiniz Gönderildi !"});
    QCOMPARE(m.shown()[0].tur, int(mtBilgi));

    // The server's order and cart.
    const server::Table siparisler = s_->h().store->previousOrders(hesap);
    QCOMPARE(siparisler.rowCount(), onceki + 1);
    QCOMPARE(siparisler.value(0, "TESLIM").toString(), QStringLiteral("Servis Aracı ile"));
    QCOMPARE(siparisler.value(0, "KARGO").toString(), QStringLiteral("Anlaşmalı Ambar"));
    QCOMPARE(siparisler.value(0, "KARGOADI").toString(), QStringLiteral("Ege Hattı Ambar"));
    QCOMPARE(siparisler.value(0, "VERENINNOTU").toString(), QStringLiteral("Pazartesi teslim"));
    QCOMPARE(TutarYazisi(siparisler.value(0, "TUTAR").toDouble()), genel);
    const server::Table satirlar =
        s_->h().store->orderLines(hesap, siparisler.value(0, "IDNO").toInt(), 0, false);
    QCOMPARE(satirlar.rowCount(), 1);
    QCOMPARE(satirlar.value(0, "STOKNO").toInt(), stokno);
    QCOMPARE(satirlar.value(0, "MIKTAR").toDouble(), 5.0);
    QCOMPARE(s_->sepet(hesap)->rowCount(), 0);
    QCOMPARE(p->grid()->rowCount(), 0);  // reloaded
    QCOMPARE(p->toplamlar(), QStringList(5, QStringLiteral("0,00")));
  }

  // Pictures for looking at: the cart tab with a few lines, two of them
  // marked, and the confirmation with its choices made.
  void screenshots() {
    const QString klasor = qEnvironmentVariable("VLM_TEST_SHOTS");
    if (klasor.isEmpty()) QSKIP("VLM_TEST_SHOTS names the folder for the pictures");
    auto p = pencere(4, 6);
    p->form.AnaBilgiAl();
    p->sepeteGec();
    p->ciftTikla(1, "SEC");
    p->ciftTikla(3, "SEC");
    p->form.resize(1920, 760);
    p->sepet->SutunGenislikleri(1920);
    QTest::qWait(50);
    p->form.grab().save(klasor + QStringLiteral("/sepet.png"), "PNG");
    modalIle([&] { p->sepet->Button1Click(); },
             [&](QDialog* d) {
               auto* o = static_cast<TONAYSIP*>(d);
               radyoTikla(o->boxkargo, 0);
               o->kargocombo->setCurrentIndex(1);
               o->aciklamagir->setPlainText(QStringLiteral("Öğleden önce teslim rica ederiz."));
               QTest::qWait(50);
               o->grab().save(klasor + QStringLiteral("/tonaysip.png"), "PNG");
               return int(QDialog::Rejected);
             });
  }
};

QTEST_MAIN(SepetSekmesiTest)
#include "test_sepetsekmesi.moc"
