// The start-up content in the assembled main window against the reference
// server on loopback: the tab counters, the scrolling text, the three
// banners, the announcement count; an operation error that ends the start-up
// task; the announcements tab with its pictures and its double click; the
// opening advertisement, its navigation, its keys, its click and a load
// still running when it closes.
#include <QAbstractButton>
#include <QBuffer>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMovie>
#include <QPointer>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QThreadPool>

#include "anapencere.h"
#include "async.h"
#include "bul.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "content/pictures.h"
#include "duyurusekmesi.h"
#include "error.h"
#include "iceriksunucu.h"
#include "marquee.h"
#include "mesaj.h"
#include "modal.h"
#include "oturum.h"
#include "records.h"
#include "seamguard.h"
#include "seams.h"
#include "stoklistesi.h"
#include "tacilisreklam.h"
#include "tform1.h"
#include "urunlistesi.h"

using namespace vlm;
using vlm::test::bul;
using vlm::test::EkranTanimi;
using vlm::test::IcerikSunucusu;
using vlm::test::SeamGuard;

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

QByteArray resimBaytlari(const QImage& img, const char* format) {
  QByteArray b;
  QBuffer tampon(&b);
  tampon.open(QIODevice::WriteOnly);
  img.save(&tampon, format);
  return b;
}

QImage renkli(QSize boyut, QColor renk) {
  QImage img(boyut, QImage::Format_RGB32);
  img.fill(renk);
  return img;
}

QString jpegHex(QColor renk, QSize boyut = {60, 40}) {
  return QString::fromLatin1(resimBaytlari(renkli(boyut, renk), "JPEG").toHex());
}

// The main window of a logged-in dealer of the server, with the advertisement
// answered by `modal` (Cancel when none).
struct Pencere {
  AnaPencere ana;
  TForm1& form;

  explicit Pencere(IcerikSunucusu& s)
      : ana([&s](QWidget*, Oturum& o) {
          o.bagc().setHostName(QStringLiteral("127.0.0.1"));
          o.bagc().setPort(s.h().rpc.port());
          o.bagc().setReadTimeout(60000);
          auto c = s.h().connect();
          o.sbilgi().Kopyala(*s.h().login(*c, s.h().user(3)));
          o.sbilgi().SetDisip(QStringLiteral("85.1.2.3"));
          return true;
        }),
        form(ana.form()) {
    form.resize(1300, 760);
  }
  // The start-up sequence and its background task, to the end of its
  // continuation.
  bool basla() {
    form.FormCreate();
    form.show();
    return QTest::qWaitFor([this] { return form.baslangicBitti(); }, 60000);
  }
  QString baslik(const char* sayfa) const {
    auto* sekmeler = bul<QTabWidget>(&form, "sPageControl1");
    for (int i = 0; i < sekmeler->count(); ++i)
      if (sekmeler->widget(i)->objectName() == QLatin1String(sayfa)) return sekmeler->tabText(i);
    return QStringLiteral("?");
  }
  QStringList sayacBasliklari() const {
    return {baslik("ssepet"), baslik("syeniler"), baslik("skampanyali"), baslik("sTabbakiyeler"),
            baslik("sTabSheetduyuru")};
  }
  DuyuruSekmesi& duyuru() { return ana.duyurular(); }
  QTableWidget* grid() { return bul<QTableWidget>(duyuru().sayfa(), "cxGridduyuru"); }
  // Shows the announcements tab and waits for its load.
  bool duyurulariGoster() {
    form.sayfayiAc(duyuru().sayfa());
    return QTest::qWaitFor([this] { return !duyuru().yukleniyor(); }, 60000);
  }
};

// The advertisement window as the modal seam met it.
struct ReklamGorunumu {
  QString sayac, baslik;
  bool resimVar = false;
  QRect geometri;
  QRect anaPencere;
};

}  // namespace

class DuyurularTest : public QObject {
  Q_OBJECT
  std::unique_ptr<IcerikSunucusu> s_;
  std::unique_ptr<ScriptedMessages> m_;
  QStringList hatalar_;
  QList<ReklamGorunumu> reklamlar_;
  std::function<int(Tacilisreklam*)> reklamCevabi_;
  std::optional<SeamGuard<ModalHook>> modal_;
  std::optional<SeamGuard<ErrorHook>> hata_;
  std::optional<SeamGuard<WaitHook>> bekle_;
  std::optional<SeamGuard<SoundHook>> ses_;

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<IcerikSunucusu>();
    bekle_.emplace(setWaitHook, [](int) {});
    ses_.emplace(setSoundHook, [](const QString&) {});
    hata_.emplace(setErrorHook, [this](const std::exception_ptr& e) { hatalar_ << errorText(e); });
    // The advertisement: what it showed once its first screen was there,
    // then the test's answer (Cancel without one).
    modal_.emplace(setModalHook, [this](QDialog* d) {
      auto* r = qobject_cast<Tacilisreklam*>(d);
      if (!r) return int(QDialog::Rejected);
      r->show();
      if (!QTest::qWaitFor([r] { return !r->yukleniyor(); }, 60000)) return int(QDialog::Rejected);
      reklamlar_ << ReklamGorunumu{bul<QLabel>(r, "Label2")->text(),
                                   bul<QLabel>(r, "Label1")->text(),
                                   !bul<ReklamResmi>(r, "cxImage1")->resim().isNull(),
                                   r->geometry(), r->parentWidget()->window()->geometry()};
      const int sonuc = reklamCevabi_ ? reklamCevabi_(r) : int(QDialog::Rejected);
      r->hide();
      return sonuc;
    });
  }
  void cleanupTestCase() {
    modal_.reset();
    hata_.reset();
    bekle_.reset();
    ses_.reset();
    s_.reset();
  }
  void init() {
    s_->sifirla();
    hatalar_.clear();
    reklamlar_.clear();
    reklamCevabi_ = nullptr;
    m_ = std::make_unique<ScriptedMessages>();
  }
  void cleanup() {
    // Tasks may still hand their last update to this thread: wait with it
    // running.
    QVERIFY(QTest::qWaitFor([] { return taskPool()->activeThreadCount() == 0; }, 60000));
    QCoreApplication::processEvents();
    m_.reset();
  }

  // The whole start-up against the demo content: the steps in their order,
  // each on a connection of its own; counters, news, three banners and the
  // advertisement.
  void startUpFillsEverything() {
    s_->balon({{5, 12, 0, 2, 3.0}});
    Pencere p(*s_);
    QVERIFY(p.basla());
    QCOMPARE(s_->cagrilar(),
             QStringList({"KayanYaziGetir", "BannerResimVer", "BannerResimVer2", "BannerResimVer3",
                          "AcilisReklamAdet", "BalonGetir", "AcilisReklamAdet",
                          "AcilisREklamVer"}));
    const int adet = s_->h().yonetici()->AcilisReklamAdet();
    QVERIFY(adet > 0);
    QCOMPARE(p.sayacBasliklari(),
             QStringList({"5=Sepet", "12=Yeni Stoklar", "0=Kampanyalı", "3=Bakiyeler",
                          QString::number(adet) + "=Duyurular"}));
    QCOMPARE(p.form._acilisadet, adet);

    // The news: one item, the server's text as it came, in simple markup,
    // running.
    auto* kayan = bul<Marquee>(&p.form, "kayanyazi");
    QCOMPARE(kayan->items().size(), 1);
    QCOMPARE(kayan->items()[0].text, s_->h().yonetici()->KayanYaziGetir());
    QVERIFY(kayan->pieces(0).size() > 1);  // the demo's bold and red parts
    QVERIFY(kayan->isActive());
    QCOMPARE(kayan->height(), 40);
    QCOMPARE(kayan->font().pixelSize(), 24);
    QCOMPARE(kayan->font().family(), QStringLiteral("Arial"));

    // The banners: the header's GIF animates, the upper one is as high as
    // its picture, the lower one scrolls above the news.
    auto* baslikAfisi = bul<QLabel>(&p.form, "RxGIFAnimator1");
    QVERIFY(baslikAfisi->movie());
    QCOMPARE(baslikAfisi->movie()->state(), QMovie::Running);
    QVERIFY(baslikAfisi->hasScaledContents());
    QCOMPARE(baslikAfisi->width(), 409);
    const int ilkKare = baslikAfisi->movie()->currentFrameNumber();
    QTRY_VERIFY_WITH_TIMEOUT(baslikAfisi->movie()->currentFrameNumber() != ilkKare, 5000);
    auto* ustAfis = bul<QLabel>(&p.form, "RxGIFAnimator2");
    QVERIFY(ustAfis->movie());
    QCOMPARE(ustAfis->height(), 60);
    auto* altAfis = bul<Marquee>(&p.form, "RealTimeMarquee1");
    QTRY_COMPARE(bul<QWidget>(&p.form, "Panel5")->height(), 80);
    QVERIFY(altAfis->isVisible() && altAfis->isActive());
    QCOMPARE(altAfis->height(), 40);
    QCOMPARE(altAfis->items().size(), 1);
    QCOMPARE(altAfis->items()[0].picture.size(), QSize(1200, 40));

    // The advertisement: once, its first screen, centred on the window.
    QCOMPARE(reklamlar_.size(), 1);
    QCOMPARE(reklamlar_[0].sayac, QStringLiteral("1 / %1").arg(adet));
    QCOMPARE(reklamlar_[0].baslik, s_->h().yonetici()->AcilisREklamVer(0)->Baslik());
    QVERIFY(reklamlar_[0].resimVar);
    QCOMPARE(reklamlar_[0].geometri.size(), QSize(606, 480));
    QVERIFY(qAbs(reklamlar_[0].geometri.center().x() - reklamlar_[0].anaPencere.center().x()) <= 2);
    p.form.AcilisReklamGoster();  // once per run
    QCOMPARE(reklamlar_.size(), 1);
    QVERIFY(hatalar_.isEmpty());
    QVERIFY(m_->texts().isEmpty());
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
      p.form.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/baslangic.png");
  }

  // The counter rows: by position, the last row wins, no row changes
  // nothing, a short row fills what it can.
  void counterRows() {
    const QStringList tasarim = {"Sepet", "Yeni Stoklar", "Kampanyalı Stoklar", "Bakiyeler"};
    struct Case {
      const char* ad;
      QList<QVariantList> satirlar;
      QStringList beklenen;
    };
    const Case cases[] = {
        {"one row", {{5, 12, 0, 2, 3.0}}, {"5=Sepet", "12=Yeni Stoklar", "0=Kampanyalı",
                                          "3=Bakiyeler"}},
        {"a fraction", {{1, 2, 3, 4, 3.5}}, {"1=Sepet", "2=Yeni Stoklar", "3=Kampanyalı",
                                            "3,5=Bakiyeler"}},
        {"last row wins", {{1, 1, 1, 1, 1.0}, {9, 8, 7, 6, 5.0}},
         {"9=Sepet", "8=Yeni Stoklar", "7=Kampanyalı", "5=Bakiyeler"}},
        {"no row", {}, tasarim},
        {"three values", {{4, 5, 6}}, {"4=Sepet", "5=Yeni Stoklar", "6=Kampanyalı", "Bakiyeler"}},
    };
    for (const Case& c : cases) {
      s_->sifirla();
      s_->balon(c.satirlar);
      s_->adet(0);
      Pencere p(*s_);
      QVERIFY2(p.basla(), c.ad);
      QCOMPARE(p.sayacBasliklari().mid(0, 4), c.beklenen);
      // A count of 0: the title without a counter, no advertisement.
      QCOMPARE(p.baslik("sTabSheetduyuru"), QStringLiteral("0=Duyurular"));
      QVERIFY2(hatalar_.isEmpty(), c.ad);
    }
    QVERIFY(reklamlar_.isEmpty());
    QCOMPARE(s_->cagri("AcilisREklamVer"), 0);
  }

  // The news: only blanks give no item but the marquee runs; blanks before
  // the text stay; markup with a script or a picture is shown as text and
  // nothing is fetched.
  void newsText() {
    QTcpServer tuzak;
    QVERIFY(tuzak.listen(QHostAddress::LocalHost, 0));
    const QString resimli = QStringLiteral("<img src=\"http://127.0.0.1:%1/x.png\">"
                                           "<script src=\"http://127.0.0.1:%1/a.js\">x</script>")
                                .arg(tuzak.serverPort());
    struct Case {
      QString metin;
      int ogeler;
      QString gorunen;  // the item's pieces joined
    };
    const Case cases[] = {
        {"   ", 0, {}},
        {"", 0, {}},
        {"  Haber  ", 1, "  Haber  "},
        {"<i>eğik</i> ve <b>kalın</b>", 1, "eğik ve kalın"},
        {resimli, 1, resimli},
    };
    for (const Case& c : cases) {
      s_->sifirla();
      s_->kayanYazi(c.metin);
      Pencere p(*s_);
      QVERIFY(p.basla());
      auto* kayan = bul<Marquee>(&p.form, "kayanyazi");
      QCOMPARE(kayan->items().size(), c.ogeler);
      QVERIFY(kayan->isActive());
      if (c.ogeler) {
        QCOMPARE(kayan->items()[0].text, c.metin);
        QString birlesik;
        for (const BicimParcasi& b : kayan->pieces(0)) birlesik += b.metin;
        QCOMPARE(birlesik, c.gorunen);
      }
      kayan->grab();
      QCoreApplication::processEvents();
    }
    QVERIFY(!tuzak.waitForNewConnection(200));
  }

  // An error of KayanYaziGetir or BalonGetir ends the start-up task at its
  // step and is reported after the continuation; errors of the banners and
  // of the count are swallowed.
  void operationErrors() {
    struct Case {
      const char* islem;
      QStringList sonrakiler;  // operations that must not be called then
      bool rapor;
      bool reklam;  // the continuation still showed the advertisement
    };
    const Case cases[] = {
        {"KayanYaziGetir", {"BannerResimVer", "BannerResimVer3", "AcilisReklamAdet", "BalonGetir"},
         true, false},
        {"BalonGetir", {}, true, true},
        {"BannerResimVer", {}, false, true},
        {"AcilisReklamAdet", {}, false, false},  // swallowed, the count back to 0
    };
    for (const Case& c : cases) {
      s_->sifirla();
      hatalar_.clear();
      reklamlar_.clear();
      s_->hatali(QString::fromLatin1(c.islem));
      s_->balon({{5, 12, 0, 2, 3.0}});
      Pencere p(*s_);
      QVERIFY(p.basla());
      for (const QString& islem : c.sonrakiler) QCOMPARE(s_->cagri(islem), 0);
      QCOMPARE(hatalar_, c.rapor ? QStringList{QString::fromLatin1(c.islem) + " hatası"}
                                 : QStringList{});
      const bool sayaclar = QLatin1String(c.islem) != QLatin1String("KayanYaziGetir") &&
                            QLatin1String(c.islem) != QLatin1String("BalonGetir");
      QCOMPARE(p.baslik("ssepet"), sayaclar ? QStringLiteral("5=Sepet") : QStringLiteral("Sepet"));
      QCOMPARE(reklamlar_.size(), c.reklam ? 1 : 0);
      QVERIFY(m_->texts().isEmpty());
    }
  }

  // A server that cannot be reached: each step shows its attempts and gives
  // up alone; nothing else happens.
  void noServer() {
    QTcpServer kapali;
    kapali.listen(QHostAddress::LocalHost, 0);
    const quint16 port = kapali.serverPort();
    kapali.close();
    AnaPencere a([port](QWidget*, Oturum& o) {
      o.bagc().setHostName(QStringLiteral("127.0.0.1"));
      o.bagc().setPort(port);
      o.sbilgi().SetDisip(QStringLiteral("85.1.2.3"));
      return true;
    });
    a.form().FormCreate();
    QTRY_VERIFY_WITH_TIMEOUT(a.form().baslangicBitti(), 60000);
    // Six steps on the server, each with its eleven attempts and the
    // closing message.
    QCOMPARE(m_->texts().count(kBaglantiYok), 6);
    QCOMPARE(m_->texts().size(), 6 * 12);
    QCOMPARE(bul<QWidget>(&a.form(), "Panel5")->height(), 40);
    QCOMPARE(bul<Marquee>(&a.form(), "kayanyazi")->items().size(), 0);
    QVERIFY(reklamlar_.isEmpty());
    QVERIFY(hatalar_.isEmpty());
  }

  // The banners' sizes and bad bytes.
  void bannerRules() {
    const QByteArray gif = server::upperBannerGif();
    const QByteArray bmp = resimBaytlari(renkli({300, 24}, Qt::blue), "BMP");
    const QByteArray buyuk(20 * 1024 * 1024, 'x');
    struct Afis {
      int hangi;
      QByteArray veri;
      std::optional<qint64> boyut;
    };
    struct Case {
      const char* ad;
      QList<Afis> afisler;
      bool baslikFilmi;
      int ustYukseklik;
      int panel5;
      bool altGorunur;
    };
    const Case cases[] = {
        {"upper and lower size 0", {{2, {}, 0}, {3, {}, 0}}, true, 0, 40, false},
        {"lower of 10 bytes", {{3, bmp.left(10), std::nullopt}}, true, 60, 40, false},
        {"lower of 11 bytes, no bitmap", {{3, QByteArray(11, 'B'), std::nullopt}}, true, 60, 40,
         false},
        {"lower bitmap", {{3, bmp, std::nullopt}}, true, 60, 64, true},
        {"not pictures", {{1, "GIF89a but not a picture", std::nullopt},
                          {2, "no picture", std::nullopt}, {3, "BMxxxxxxxxxxxxxx", std::nullopt}},
         false, 0, 40, false},
        {"copy shorter than reported", {{1, gif, gif.size() + 5}, {3, bmp, bmp.size() - 1}}, false,
         60, 40, false},
        {"header of 20 MB", {{1, buyuk, std::nullopt}}, false, 60, 80, true},
    };
    for (const Case& c : cases) {
      s_->sifirla();
      s_->balon({{5, 12, 0, 2, 3.0}});
      for (const Afis& a : c.afisler) s_->afis(a.hangi, a.veri, a.boyut);
      Pencere p(*s_);
      QVERIFY2(p.basla(), c.ad);
      QVERIFY2(bool(bul<QLabel>(&p.form, "RxGIFAnimator1")->movie()) == c.baslikFilmi, c.ad);
      QVERIFY2(bul<QLabel>(&p.form, "RxGIFAnimator2")->height() == c.ustYukseklik, c.ad);
      QTRY_VERIFY2(bul<QWidget>(&p.form, "Panel5")->height() == c.panel5, c.ad);
      QVERIFY2(bul<Marquee>(&p.form, "RealTimeMarquee1")->isVisible() == c.altGorunur, c.ad);
      QVERIFY2(bul<Marquee>(&p.form, "kayanyazi")->height() == 40, c.ad);
      // Later steps ran, nothing was reported.
      QVERIFY2(p.baslik("ssepet") == QStringLiteral("5=Sepet"), c.ad);
      QVERIFY2(hatalar_.isEmpty() && m_->texts().isEmpty(), c.ad);
    }
  }

  // A banner step that runs again over banners already shown: size 0 clears
  // the upper banner and leaves only the text in the bottom strip; bytes
  // that are no picture, and a header of size 0, change nothing.
  void bannersShownThenChanged() {
    Pencere p(*s_);
    QVERIFY(p.basla());
    auto* baslikAfisi = bul<QLabel>(&p.form, "RxGIFAnimator1");
    auto* ustAfis = bul<QLabel>(&p.form, "RxGIFAnimator2");
    auto* panel5 = bul<QWidget>(&p.form, "Panel5");
    auto* altAfis = bul<Marquee>(&p.form, "RealTimeMarquee1");
    auto* kayan = bul<Marquee>(&p.form, "kayanyazi");
    QMovie* baslikFilmi = baslikAfisi->movie();
    QMovie* ustFilm = ustAfis->movie();
    QVERIFY(baslikFilmi && ustFilm);
    QTRY_COMPARE(panel5->height(), 80);

    s_->afis(1, "GIF89a, then nothing", std::nullopt);
    s_->afis(2, "not a picture", std::nullopt);
    s_->afis(3, "BM and no bitmap at all", std::nullopt);
    p.form.BannerREsimAl();
    p.form.BannerREsimAlUst();
    p.form.BannerREsimAlAlt();
    QCOMPARE(baslikAfisi->movie(), baslikFilmi);
    QCOMPARE(ustAfis->movie(), ustFilm);
    QCOMPARE(ustAfis->height(), 60);
    QCOMPARE(panel5->height(), 80);
    QVERIFY(altAfis->isVisible());

    s_->afis(1, {}, 0);
    s_->afis(2, {}, 0);
    s_->afis(3, {}, 0);
    p.form.BannerREsimAl();
    p.form.BannerREsimAlUst();
    p.form.BannerREsimAlAlt();
    QCOMPARE(baslikAfisi->movie(), baslikFilmi);  // the header keeps its picture
    QVERIFY(!ustAfis->movie());
    QTRY_COMPARE(ustAfis->height(), 0);
    QTRY_COMPARE(panel5->height(), 40);
    QVERIFY(!altAfis->isVisible());
    QCOMPARE(kayan->height(), 40);
    QCOMPARE(kayan->mapTo(panel5, QPoint(0, 0)).y(), 0);
    QVERIFY(hatalar_.isEmpty() && m_->texts().isEmpty());
  }

  // The announcements tab: a row per screen, 405 pixels high with the
  // picture in 605 pixels, the title and action hidden, nothing editable;
  // reloaded at every showing.
  void announcementsTab() {
    s_->ekranlar({{"Kırmızı", jpegHex(Qt::red), "#KAMPANYA#"},
                  {"Resimsiz", QString(), "FREN"},
                  {"Png", QString::fromLatin1(resimBaytlari(renkli({30, 20}, Qt::green), "PNG")
                                                  .toHex()),
                   ""}});
    s_->adet(0);
    Pencere p(*s_);
    QVERIFY(p.basla());
    QVERIFY(p.duyurulariGoster());
    QTableWidget* g = p.grid();
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->columnWidth(0), 605);
    QVERIFY(g->isColumnHidden(1) && g->isColumnHidden(2));
    QVERIFY(!g->horizontalHeader()->isVisible() && !g->verticalHeader()->isVisible());
    QCOMPARE(g->rowHeight(0), 405);
    QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!g->horizontalHeader()->sectionsMovable());
    QVERIFY(!g->isSortingEnabled());
    QVERIFY(g->isEnabled());
    QVERIFY(bul<BusyIndicator>(&p.form, "gifduyuru")->isHidden());
    QCOMPARE(g->item(0, 1)->text(), QStringLiteral("Kırmızı"));
    QCOMPARE(g->item(1, 2)->text(), QStringLiteral("FREN"));
    const QImage kirmizi = g->item(0, 0)->data(Qt::UserRole + 1).value<QImage>();
    QCOMPARE(kirmizi.size(), QSize(60, 40));
    QVERIFY(kirmizi.pixelColor(30, 20).red() > 200);
    QVERIFY(g->item(1, 0)->data(Qt::UserRole).toByteArray().isEmpty());
    QCOMPARE(g->item(2, 0)->data(Qt::UserRole + 1).value<QImage>().size(), QSize(30, 20));
    // The picture is drawn in its cell.
    const QImage ekran = g->viewport()->grab().toImage();
    QVERIFY(ekran.pixelColor(g->visualRect(g->model()->index(0, 0)).center()).red() > 200);
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
      p.form.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/duyurular.png");

    // Every showing loads again.
    s_->ekranlar({{"Tek", jpegHex(Qt::blue), "X"}});
    p.form.sayfayiAc(p.ana.stokListesi().sayfa());
    QVERIFY(p.duyurulariGoster());
    QCOMPARE(g->rowCount(), 1);
    QCOMPARE(s_->cagri("AcilisEkranlarVer2"), 2);
    QVERIFY(hatalar_.isEmpty());
    QVERIFY(m_->texts().isEmpty());
  }

  // Picture texts that cannot be decoded and an operation error: reported
  // after the load, the other rows whole, the program goes on.
  void announcementErrors() {
    s_->adet(0);
    s_->ekranlar({});
    Pencere p(*s_);
    QVERIFY(p.basla());
    s_->ekranlar({{"Bir", jpegHex(Qt::red), "A"},
                  {"Bozuk", "zz" + jpegHex(Qt::red), "B"},
                  {"Tek", jpegHex(Qt::red) + "F", "C"},
                  {"Üç", jpegHex(Qt::blue), "D"}});
    QVERIFY(p.duyurulariGoster());
    QTableWidget* g = p.grid();
    QCOMPARE(g->rowCount(), 4);
    QCOMPARE(hatalar_.size(), 1);
    QVERIFY(hatalar_[0].startsWith(QStringLiteral("Resim metni çözülemedi: 'zz'")));
    QVERIFY(g->item(1, 0)->data(Qt::UserRole).toByteArray().isEmpty());
    QCOMPARE(g->item(3, 0)->data(Qt::UserRole + 1).value<QImage>().size(), QSize(60, 40));
    // An odd count of digits: the last byte from the single final digit.
    QCOMPARE(g->item(2, 0)->data(Qt::UserRole).toByteArray().back(), '\x0f');
    QVERIFY(g->isEnabled());

    // The operation's error: the rows stay, the error is reported.
    hatalar_.clear();
    s_->hatali(QStringLiteral("AcilisEkranlarVer2"));
    p.form.sayfayiAc(p.ana.stokListesi().sayfa());
    QVERIFY(p.duyurulariGoster());
    QCOMPARE(hatalar_, QStringList{"AcilisEkranlarVer2 hatası"});
    QCOMPARE(g->rowCount(), 4);
    QVERIFY(g->isEnabled());
    QVERIFY(bul<BusyIndicator>(&p.form, "gifduyuru")->isHidden());
    QVERIFY(m_->texts().isEmpty());
  }

  // The double click acts on the row's action text.
  void doubleClickActions() {
    s_->adet(0);
    s_->ekranlar({{"K", jpegHex(Qt::red), "#KAMPANYA#"},
                  {"Y", jpegHex(Qt::red), "#YENİ#"},
                  {"B", jpegHex(Qt::red), " #KAMPANYA#"},
                  {"S", jpegHex(Qt::red), "   "},
                  {"A", jpegHex(Qt::red), "FREN"}});
    Pencere p(*s_);
    QVERIFY(p.basla());
    QVERIFY(p.duyurulariGoster());
    QTableWidget* g = p.grid();
    auto* sekmeler = bul<QTabWidget>(&p.form, "sPageControl1");
    BuyukHarfKutusu* araedit = p.form.aramaKutusu();
    struct Case {
      int satir;
      Sayfa* sayfa;
      QString arama;  // the search box afterwards
    };
    const Case cases[] = {
        {0, p.ana.kampanyali().sayfa(), ""},
        {1, p.ana.yeniler().sayfa(), ""},
        {2, p.ana.stokListesi().sayfa(), " #KAMPANYA#"},
        {3, p.duyuru().sayfa(), ""},
        {4, p.ana.stokListesi().sayfa(), "FREN"},
    };
    for (const Case& c : cases) {
      araedit->clear();
      p.form.sayfayiAc(p.duyuru().sayfa());
      QVERIFY(QTest::qWaitFor([&] { return !p.duyuru().yukleniyor(); }, 60000));
      QSignalSpy arandi(&p.duyuru(), &DuyuruSekmesi::aramaIstendi);
      g->setCurrentCell(c.satir, 0);
      g->scrollTo(g->model()->index(c.satir, 0));
      const QPoint yer = g->visualRect(g->model()->index(c.satir, 0)).center();
      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, yer);
      QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, yer);
      QCOMPARE(sekmeler->currentWidget(), c.sayfa);
      QCOMPARE(araedit->text(), c.arama);
      QCOMPARE(arandi.count(), c.arama.isEmpty() ? 0 : 1);
      if (!c.arama.isEmpty()) {
        // The stock list searches for the text as it is, blank included.
        QVERIFY(p.ana.stokListesi().aramaSuruyor());
        QTRY_VERIFY_WITH_TIMEOUT(!p.ana.stokListesi().aramaSuruyor(), 60000);
      }
    }
    QVERIFY(hatalar_.isEmpty());
  }

  // The advertisement window on its own: 1 / 3, next twice to 3 / 3, a third
  // next and a previous at 1 do nothing, the arrows while a screen loads do
  // nothing, another key closes with Cancel; a click closes with OK only
  // when the screen has an action.
  void advertisementNavigation() {
    s_->ekranlar({{"Bir", jpegHex(Qt::red), ""},
                  {"İki", jpegHex(Qt::green), "FREN"},
                  {"Üç", QString(), "#YENİ#"}});
    Oturum o;
    o.bagc().setHostName(QStringLiteral("127.0.0.1"));
    o.bagc().setPort(s_->h().rpc.port());
    QWidget sahip;
    sahip.resize(1000, 700);
    sahip.show();
    const auto bekle = [](Tacilisreklam& r) {
      return QTest::qWaitFor([&] { return !r.yukleniyor(); }, 60000);
    };
    const auto durum = [](Tacilisreklam& r) -> QString {
      return bul<QLabel>(&r, "Label2")->text() + " " + bul<QLabel>(&r, "Label1")->text();
    };
    {
      Tacilisreklam r(&sahip, o.bagc(), o.sbilgi());
      r.show();
      QVERIFY(bekle(r));
      QCOMPARE(durum(r), QStringLiteral("1 / 3 Bir"));
      QVERIFY(!bul<ReklamResmi>(&r, "cxImage1")->resim().isNull());
      QCOMPARE(bul<ReklamResmi>(&r, "cxImage1")->cursor().shape(), Qt::PointingHandCursor);
      QCOMPARE(r.size(), QSize(606, 480));
      QSignalSpy bitti(&r, &QDialog::finished);
      bul<QAbstractButton>(&r, "Button1")->click();  // previous at 1
      QVERIFY(!r.yukleniyor());
      QCOMPARE(durum(r), QStringLiteral("1 / 3 Bir"));
      bul<QAbstractButton>(&r, "Button2")->click();
      QCOMPARE(bul<QLabel>(&r, "Label2")->text(), QStringLiteral("2 / 3"));  // at once
      QVERIFY(bekle(r));
      QCOMPARE(durum(r), QStringLiteral("2 / 3 İki"));
      if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
        r.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/reklam.png");
      QTest::keyClick(&r, Qt::Key_Right);
      QVERIFY(bekle(r));
      QCOMPARE(durum(r), QStringLiteral("3 / 3 Üç"));
      QVERIFY(bul<ReklamResmi>(&r, "cxImage1")->resim().isNull());  // a screen without picture
      QTest::keyClick(bul<QAbstractButton>(&r, "Button1xxx"), Qt::Key_Right);  // third next
      QVERIFY(!r.yukleniyor());
      QCOMPARE(durum(r), QStringLiteral("3 / 3 Üç"));
      QCOMPARE(s_->cagri("AcilisREklamVer"), 3);

      // The arrows while a screen loads are consumed and do nothing.
      s_->ekranKapisi().close();
      QTest::keyClick(&r, Qt::Key_Left);
      QVERIFY(r.yukleniyor());
      QTRY_COMPARE(s_->ekranKapisi().waiting(), 1);
      QTest::keyClick(&r, Qt::Key_Left);
      QTest::keyClick(&r, Qt::Key_Right);
      QVERIFY(r.isVisible());
      QVERIFY(!bul<QAbstractButton>(&r, "Button1")->isEnabled());
      QVERIFY(!bul<BusyIndicator>(&r, "gifstokara")->isHidden());
      s_->ekranKapisi().open();
      QVERIFY(bekle(r));
      QCOMPARE(durum(r), QStringLiteral("2 / 3 İki"));
      QVERIFY(bul<BusyIndicator>(&r, "gifstokara")->isHidden());
      QCOMPARE(bitti.count(), 0);

      // Any other key closes with Cancel, also one that a control has.
      QTest::keyClick(bul<QAbstractButton>(&r, "Button1xxx"), Qt::Key_A);
      QCOMPARE(bitti.count(), 1);
      QCOMPARE(bitti[0][0].toInt(), int(QDialog::Rejected));
      QCOMPARE(r.arama, QStringLiteral("FREN"));
    }
    // A click on the picture: Cancel on a screen without an action, OK with one.
    for (const auto& [ileri, sonuc] : {std::pair{0, int(QDialog::Rejected)},
                                        std::pair{1, int(QDialog::Accepted)}}) {
      Tacilisreklam r(&sahip, o.bagc(), o.sbilgi());
      r.show();
      QVERIFY(bekle(r));
      if (ileri) {
        r.Button2Click();
        QVERIFY(bekle(r));
      }
      QSignalSpy bitti(&r, &QDialog::finished);
      QTest::mouseClick(bul<ReklamResmi>(&r, "cxImage1"), Qt::LeftButton);
      QCOMPARE(bitti.count(), 1);
      QCOMPARE(bitti[0][0].toInt(), sonuc);
    }
    // "Kapat".
    Tacilisreklam r(&sahip, o.bagc(), o.sbilgi());
    QVERIFY(bekle(r));
    QSignalSpy bitti(&r, &QDialog::finished);
    bul<QAbstractButton>(&r, "Button1xxx")->click();
    QCOMPARE(bitti.count(), 1);
    QCOMPARE(bitti[0][0].toInt(), int(QDialog::Rejected));
  }

  // After OK the main window acts on the screen's action; for a search the
  // window is freed first. Cancel does nothing.
  void advertisementActions() {
    struct Case {
      const char* arama;
      bool tikla;
      const char* sayfa;
      QString kutu;
    };
    const Case cases[] = {
        {"#KAMPANYA#", true, "skampanyali", ""},
        {"#YENİ#", true, "syeniler", ""},
        {"BALATA", true, "sstoklistesi", "BALATA"},
        {"#YENİ#", false, "sstoklistesi", ""},  // closed with "Kapat"
    };
    for (const Case& c : cases) {
      s_->sifirla();
      s_->ekranlar({{"Bir", jpegHex(Qt::red), QString::fromUtf8(c.arama)}});
      QPointer<QDialog> reklam;
      reklamCevabi_ = [&](Tacilisreklam* r) {
        reklam = r;
        if (c.tikla)
          QTest::mouseClick(bul<ReklamResmi>(r, "cxImage1"), Qt::LeftButton);
        else
          bul<QAbstractButton>(r, "Button1xxx")->click();
        return r->result();
      };
      Pencere p(*s_);
      bool reklamVardi = false;  // the window still there when the search began
      QObject::connect(&p.duyuru(), &DuyuruSekmesi::aramaIstendi, &p.duyuru(),
                       [&] { reklamVardi = !reklam.isNull(); });
      QVERIFY(p.basla());
      QCOMPARE(reklamlar_.size(), 1);
      reklamlar_.clear();
      QCOMPARE(bul<QTabWidget>(&p.form, "sPageControl1")->currentWidget()->objectName(),
               QLatin1String(c.sayfa));
      QCOMPARE(p.form.aramaKutusu()->text(), c.kutu);
      QVERIFY(reklam.isNull());
      QVERIFY(!reklamVardi);
      QTRY_VERIFY_WITH_TIMEOUT(!p.ana.stokListesi().aramaSuruyor(), 60000);
    }
  }

  // The advertisement closes while its screen still loads: the load goes on
  // with the window's connection and its result touches nothing.
  void closingWhileAScreenLoads() {
    s_->ekranlar({{"Bir", jpegHex(Qt::red), "A"}, {"İki", jpegHex(Qt::green), "B"}});
    Oturum o;
    o.bagc().setHostName(QStringLiteral("127.0.0.1"));
    o.bagc().setPort(s_->h().rpc.port());
    for (int i = 0; i < 3; ++i) {
      s_->ekranKapisi().close();
      {
        auto r = std::make_unique<Tacilisreklam>(nullptr, o.bagc(), o.sbilgi());
        r->show();
        QTRY_COMPARE(s_->ekranKapisi().waiting(), 1);
        QVERIFY(r->yukleniyor());
        bul<QAbstractButton>(r.get(), "Button1xxx")->click();
        QVERIFY(!r->isVisible());
      }
      s_->ekranKapisi().open();
      QVERIFY(QTest::qWaitFor([] { return taskPool()->activeThreadCount() == 0; }, 60000));
    }
    QCOMPARE(s_->cagri("AcilisREklamVer"), 3);
    QVERIFY(m_->texts().isEmpty());
  }
};

QTEST_MAIN(DuyurularTest)
#include "test_duyurular.moc"
