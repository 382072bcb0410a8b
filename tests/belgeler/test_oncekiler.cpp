// The previous orders' tab and the order detail in the assembled main
// window against the reference server on loopback: the background load at
// every showing and its failure, the detail's two calls, its totals and
// footer, its column widths, and the popup's other two entries.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTcpServer>
#include <QTest>

#include "acikanapencere.h"
#include "async.h"
#include "bul.h"
#include "dataset.h"
#include "error.h"
#include "sepetkurallari.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
#include "grid.h"
#include "kapaliport.h"
#include "mesaj.h"
#include "modal.h"
#include "oncekisiparisler.h"
#include "oturum.h"
#include "records.h"
#include "seamguard.h"
#include "seams.h"
#include "siparissunucu.h"
#include "tayrintisiparis.h"
#include "tform1.h"

using namespace vlm;
using vlm::test::AcikAnaPencere;
using vlm::test::bul;
using vlm::test::kapaliPort;
using vlm::test::SeamGuard;
using vlm::test::SiparisSunucusu;

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

struct Pencere : AcikAnaPencere {
  OncekiSiparislerSekmesi& sekme;

  Pencere(SiparisSunucusu& s, int tip)
      : AcikAnaPencere(s.h().rpc.port(), *s.giris(tip), QSize(1300, 760)),
        sekme(ana.oncekiler()) {}
  Grid* grid() const { return bul<Grid>(sekme.sayfa(), "cxGrid3"); }
  // Shows the tab and waits for its load.
  void goster() {
    form.sayfayiAc(sekme.sayfa());
    if (!QTest::qWaitFor([this] { return grid()->isEnabled(); }, 60000)) qFatal("no load");
  }
  QAction* giris(const char* ad) const { return bul<QAction>(sekme.sayfa(), ad); }
};

// What the detail window showed while it was open.
struct Ayrinti {
  QString baslik;
  int satir = -1;
  QMap<QString, QString> etiket;
  QString sizin, bizim;
  QRect geometri;
  QSize enAz;  // the smallest size its layout allows
};

QList<Ayrinti> modalIle(const std::function<void()>& akis,
                        const std::function<void(QDialog*)>& bak = {}) {
  QList<Ayrinti> acilan;
  const SeamGuard modal(setModalHook, [&](QDialog* d) {
    d->show();
    Ayrinti a;
    a.baslik = d->windowTitle();
    if (auto* g = d->findChild<Grid*>()) a.satir = g->rowCount();
    for (QLabel* l : d->findChildren<QLabel*>())
      if (!l->objectName().isEmpty()) a.etiket[l->objectName()] = l->text();
    if (auto* m = d->findChild<QPlainTextEdit*>(QStringLiteral("_sizin"))) a.sizin = m->toPlainText();
    if (auto* m = d->findChild<QPlainTextEdit*>(QStringLiteral("_bizim"))) a.bizim = m->toPlainText();
    a.geometri = d->geometry();
    a.enAz = d->minimumSizeHint();
    if (bak) bak(d);
    acilan << a;
    return int(QDialog::Rejected);
  });
  akis();
  return acilan;
}

}  // namespace

class OncekilerTest : public QObject {
  Q_OBJECT
  std::unique_ptr<SiparisSunucusu> s_;
  std::unique_ptr<ScriptedMessages> m_;

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<SiparisSunucusu>();
  }
  void cleanupTestCase() { s_.reset(); }
  void init() {
    s_->sifirla();
    m_ = std::make_unique<ScriptedMessages>();
    setWaitHook([](int) {});
  }
  void cleanup() {
    setWaitHook({});
    m_.reset();
  }

  // Every showing reloads the list: the account's orders, the notes at
  // 200 pixels, nothing said.
  void everyShowingReloads() {
    Pencere p(*s_, 3);
    p.goster();
    const auto beklenen = s_->h().yonetici()->OncekiSiparisler(s_->hesap());
    QVERIFY(beklenen->rowCount() > 1);
    QCOMPARE(p.sekme.ONCEKILER().rowCount(), beklenen->rowCount());
    QCOMPARE(p.grid()->columnWidth(u"VERENINNOTU"), 200);
    QCOMPARE(p.grid()->columnWidth(u"ALANNOTU"), 200);
    QVERIFY(!p.grid()->isColumnVisible(u"CARIKOD"));
    QVERIFY(p.grid()->chooserCaptions().contains(QStringLiteral("Cari Kod")));
    QVERIFY(!p.grid()->chooserCaptions().contains(QStringLiteral("Kur TL")));
    p.form.sayfayiAc(p.ana.sepet().sayfa());
    p.goster();
    const auto cagri = s_->cagrilar(QStringLiteral("OncekiSiparisler"));
    QCOMPARE(cagri.size(), 2);
    QCOMPARE(cagri.last().degerler, QVariantList({s_->hesap()}));
    QVERIFY(m_->shown().isEmpty());
  }

  // A failed load (the server away, or its error) says so once the grid is
  // enabled again, and keeps the rows it had.
  void failedLoadSaysSoAndKeepsTheRows_data() {
    QTest::addColumn<bool>("sunucuHatasi");
    QTest::newRow("server away") << false;
    QTest::newRow("server's error") << true;
  }
  void failedLoadSaysSoAndKeepsTheRows() {
    QFETCH(bool, sunucuHatasi);
    Pencere p(*s_, 3);
    p.goster();
    const int satir = p.sekme.ONCEKILER().rowCount();
    if (sunucuHatasi)
      s_->hataVer(QStringLiteral("OncekiSiparisler"));
    else
      p.oturum.bagc().setPort(kapaliPort());
    bool etkinken = false;
    m_->onShow = [&](const MesajIstegi& i) {
      if (i.metin == kBaglantiYok) etkinken = p.grid()->isEnabled();
    };
    p.form.sayfayiAc(p.ana.stokListesi().sayfa());
    p.form.sayfayiAc(p.sekme.sayfa());
    QTRY_VERIFY_WITH_TIMEOUT(m_->texts().contains(kBaglantiYok), 60000);
    QCOMPARE(m_->texts().count(kBaglantiYok), 1);
    QVERIFY(etkinken);
    QCOMPARE(p.sekme.ONCEKILER().rowCount(), satir);
    QCOMPARE(p.grid()->rowCount(), satir);
  }

  // "Siparişi İncele" and the double click: the lines of the focused order
  // and then its footer, both on the main connection; totals, footer and
  // size of the window.
  void detailOfTheFocusedOrder() {
    Pencere p(*s_, 3);
    p.goster();
    Grid* g = p.grid();
    g->setFocusedRow(g->shownRow(1));
    const DataSet& d = p.sekme.ONCEKILER();
    const int idno = d.intValue(g->focusedRow(), d.fieldIndex(u"IDNO"));
    s_->sifirla();
    s_->dipCevabi([](TSiparisDipAyrinti& a) {
      a.SetDurumu(QStringLiteral("Sevk Edildi"));
      a.SetKargo(QStringLiteral("Ege Hattı"));
      a.SetSizinMesaj(QStringLiteral("Acil lazım.\r\nKargo ile."));
      a.SetBizimMesaj(QStringLiteral("Depodan hazırlanıyor."));
      a.SetSaticiNotu(QStringLiteral("  Ödeme haftaya"));
    });
    const QList<Ayrinti> acilan = modalIle([&] { p.giris("S1")->trigger(); });
    QCOMPARE(acilan.size(), 1);
    const auto cagri = s_->cagrilar();
    QCOMPARE(cagri.size(), 2);
    QCOMPARE(cagri[0].islem, QStringLiteral("SiparisAyrintisi2"));
    QCOMPARE(cagri[0].degerler, QVariantList({s_->hesap(), idno}));
    QCOMPARE(cagri[1].islem, QStringLiteral("SiparisAytintisiDip"));
    QCOMPARE(cagri[1].degerler, QVariantList({0, idno}));

    const Ayrinti& a = acilan[0];
    QCOMPARE(a.baslik, QStringLiteral("Sipariş Ayrıntısı"));
    auto satirlar = s_->h().yonetici()->SiparisAyrintisi2(s_->hesap(), idno);
    QCOMPARE(a.satir, satirlar->rowCount());
    const SepetToplamlari t = SiparisToplamHesapla(*satirlar);
    QCOMPARE(a.etiket.value("aratoplaml"), TutarYazisi(t.toplam));
    QCOMPARE(a.etiket.value("indiriml"), TutarYazisi(t.indirim));
    QCOMPARE(a.etiket.value("nettutarl"), TutarYazisi(t.araToplam));
    QCOMPARE(a.etiket.value("vergil"), TutarYazisi(t.vergi));
    QCOMPARE(a.etiket.value("geneltoplaml"), GenelToplamYazisi(t.genelToplam));
    QCOMPARE(a.etiket.value("_sipdurun"), QStringLiteral("Sevk Edildi"));
    QCOMPARE(a.etiket.value("_kargo"), QStringLiteral("Ege Hattı"));
    QCOMPARE(a.sizin, QStringLiteral("Acil lazım.\nKargo ile."));
    QCOMPARE(a.bizim, QStringLiteral("Depodan hazırlanıyor.\n----------------------\n"
                                     "Satıcı Notu:\n  Ödeme haftaya"));
    // Left at 50, the screen less 100 wide and less 150 high (no narrower
    // than the window can be).
    const QRect e = p.form.screen()->geometry();
    QCOMPARE(a.geometri.x(), 50);
    QCOMPARE(a.geometri.width(), std::max(e.width() - 100, a.enAz.width()));
    QCOMPARE(a.geometri.height(), std::max(e.height() - 150, a.enAz.height()));

    // The double click opens the same.
    s_->sifirla();
    const QList<Ayrinti> iki = modalIle([&] { Q_EMIT g->rowDoubleClicked(g->focusedRow()); });
    QCOMPARE(iki.size(), 1);
    QCOMPARE(s_->cagrilar().size(), 2);
  }

  // Notes of 10,000 characters and an order without lines.
  void longNotesAndNoLines() {
    Pencere p(*s_, 3);
    p.goster();
    p.grid()->setFocusedRow(p.grid()->shownRow(0));
    s_->dipCevabi([](TSiparisDipAyrinti& a) {
      a.SetBizimMesaj(QString(10000, QLatin1Char('b')));
      a.SetSizinMesaj(QString(10000, QLatin1Char('s')));
      a.SetSaticiNotu(QString(10000, QLatin1Char('n')));
    });
    const QList<Ayrinti> acilan = modalIle([&] { p.giris("S1")->trigger(); });
    QCOMPARE(acilan.size(), 1);
    QCOMPARE(acilan[0].sizin.size(), 10000);
    QCOMPARE(acilan[0].bizim.size(), 10000 + 1 + 22 + 1 + 12 + 1 + 10000);

    Tayrinti_siparis bos(nullptr);
    bos.SepetHesapla();
    QCOMPARE(bul<QLabel>(&bos, "aratoplaml")->text(), QStringLiteral("0,00"));
    QCOMPARE(bul<QLabel>(&bos, "vergil")->text(), QStringLiteral("0,00"));
    QCOMPARE(bul<QLabel>(&bos, "geneltoplaml")->text(), QStringLiteral("00,00"));
  }

  // The lines not loaded: no window. The server away says so once per load
  // and nothing else is asked; the server's error goes to the general error
  // display.
  void noLinesNoWindow() {
    Pencere p(*s_, 3);
    p.goster();
    p.grid()->setFocusedRow(p.grid()->shownRow(0));
    QStringList hatalar;
    const SeamGuard hata(setErrorHook, [&](const std::exception_ptr& e) {
      hatalar << errorText(e);
    });
    s_->hataVer(QStringLiteral("SiparisAyrintisi2"));
    QVERIFY(modalIle([&] { p.giris("S1")->trigger(); }).isEmpty());
    QCOMPARE(hatalar.size(), 1);
    QVERIFY(hatalar[0].contains(QStringLiteral("Sipariş satırları okunamadı")));
    QVERIFY(s_->cagrilar(QStringLiteral("SiparisAytintisiDip")).isEmpty());

    s_->sifirla();
    p.oturum.bagc().setPort(kapaliPort());
    QVERIFY(modalIle([&] { p.giris("S1")->trigger(); }).isEmpty());
    QCOMPARE(m_->texts().count(kBaglantiYok), 1);
    QVERIFY(s_->cagrilar().isEmpty());
  }

  // An empty list: the entry and the double click do nothing.
  void emptyListDoesNothing() {
    Pencere p(*s_, 3);
    p.oturum.sbilgi().SetCARINO(999999);
    p.goster();
    QCOMPARE(p.grid()->rowCount(), 0);
    s_->sifirla();
    QVERIFY(modalIle([&] {
              p.giris("S1")->trigger();
              Q_EMIT p.grid()->rowDoubleClicked(-1);
            }).isEmpty());
    QVERIFY(s_->cagrilar().isEmpty());
  }

  // The popup's other entries: the open balances and every order line.
  void popupOpensBalancesAndAllOrders() {
    Pencere p(*s_, 3);
    p.goster();
    s_->sifirla();
    QStringList siniflar;
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      siniflar << QString::fromLatin1(d->metaObject()->className()) + QLatin1Char(':') +
                      d->windowTitle();
      return int(QDialog::Rejected);
    });
    p.giris("S2")->trigger();
    QCOMPARE(siniflar, QStringList{QStringLiteral("vlm::Tbakiyesiparisler:Bakiye Siparişler")});
    QCOMPARE(s_->cagrilar(QStringLiteral("BakiyelerVer2")).size(), 1);
    p.giris("T1")->trigger();
    QCOMPARE(siniflar.size(), 2);
    QCOMPARE(siniflar[1], QStringLiteral("vlm::Ttumsiparisler:Sipariş Hareketleri"));
  }

  // The detail's widths follow the weights at every resize: a weight-0
  // column the user shows gets no width; with every weighted column hidden
  // nothing changes.
  void detailWidthsFollowTheWeights() {
    Tayrinti_siparis w(nullptr);
    w.resize(1230, 600);
    w.show();
    Grid* g = bul<Grid>(&w, "cxGrid2");
    QTRY_VERIFY(g->columnWidth(u"STOKADI") > 0);
    const int u = (g->width() - 30) / 22;  // the weights of the shown columns
    QCOMPARE(g->columnWidth(u"STOKADI"), 3 * u);
    QCOMPARE(g->columnWidth(u"BARKOD"), 2 * u);
    g->setColumnVisible(u"SIPARISNO", true);
    g->applyWeights();
    QCOMPARE(g->columnWidth(u"SIPARISNO"), 0);
    for (const QString& a : g->visibleFields())
      if (a != u"SIPARISNO") g->setColumnVisible(a, false);
    g->setColumnWidth(u"SIPARISNO", 33);
    g->applyWeights();
    QCOMPARE(g->columnWidth(u"SIPARISNO"), 33);
  }
};

QTEST_MAIN(OncekilerTest)
#include "test_oncekiler.moc"
