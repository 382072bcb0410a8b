/*
 * Builds the main window and serves as the frame the modules' pages live in. It lays out a header
 * with logo, user, firm and representative labels, a banner and the general menu, then a search
 * panel, the tab control, a status legend and a bottom strip with scrolling text and a banner.
 * FormCreate fills the login record with this workstation's values, sets up the main connection,
 * runs the login and then starts the start-up task. That task runs the named steps in
 * baslangicAdimSirasi's order on a worker thread. Each step takes a connection clone and hands its
 * window updates to the user-interface thread through a guarded pointer, so a closed window simply
 * drops them. Tab changes become birakildi and gosterildi signals on the pages.
 */
#include "tform1.h"

#include "async.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "busyindicator.h"
#include "durumlejanti.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "duyuruislem.h"
#include "istasyon.h"
#include "marquee.h"
#include "mesaj.h"
#include "pictures.h"
#include "seams.h"
#include "tlsayari.h"
#include "uithread.h"
#include "yapilandirma.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMovie>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm {

namespace {

// Every label is vertically centred; the object name is set only when one is given.
QLabel* etiket(const QString& metin, Qt::Alignment hiza, const QString& ad = QString()) {
  auto* l = new QLabel(metin);
  l->setAlignment(hiza | Qt::AlignVCenter);
  if (!ad.isEmpty()) l->setObjectName(ad);
  return l;
}

// The header's banner area: 409 pixels wide where the window has the room;
// on a narrower screen it gives way first, down to kAfisEnDar, whatever the
// size of the picture it shows.
constexpr int kAfisGenisligi = 409;
constexpr int kAfisEnDar = 160;
class AfisAlani : public QLabel {
 public:
  AfisAlani() {
    setMinimumWidth(kAfisEnDar);
    setMaximumWidth(kAfisGenisligi);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  }
  // The hint asks for the full width while the minimum hint allows kAfisEnDar, so the layout
  // narrows the banner before anything else. The height comes from the label's own hint.
  QSize sizeHint() const override { return {kAfisGenisligi, QLabel::sizeHint().height()}; }
  QSize minimumSizeHint() const override { return {kAfisEnDar, 0}; }
};

// The label grid keeps this much of the header; the rest of a narrow
// window's shortage comes out of the banner area.
constexpr int kEtiketlerEnDar = 400;

}  // namespace

// The start-up task runs its steps in this order, and baslangicAdimiEkle accepts only these names.
// AnaBilgiAl is run by the window itself; every other name runs only if something registered a
// step for it.
const QStringList& TForm1::baslangicAdimSirasi() {
  static const QStringList sira = {
      QStringLiteral("AnaBilgiAl"),       QStringLiteral("KayanYaziAl"),
      QStringLiteral("BannerREsimAl"),    QStringLiteral("BannerREsimAlUst"),
      QStringLiteral("BannerREsimAlAlt"), QStringLiteral("AcilisReklamAdetAl"),
      QStringLiteral("BalonYaz")};
  return sira;
}

void TForm1::baslangicAdimiEkle(const QString& ad, std::function<void()> adim) {
  // Registering a name again replaces the earlier step. Steps must be added before
  // BaslangicGoreviBaslat, which copies the table.
  Q_ASSERT(baslangicAdimSirasi().contains(ad) && ad != QLatin1String("AnaBilgiAl"));
  baslangicAdimlari_.insert(ad, std::move(adim));
}

TForm1::TForm1(Oturum& oturum, GirisPenceresi giris, QWidget* parent)
    : QWidget(parent), oturum_(oturum), giris_(std::move(giris)) {
  setObjectName(QStringLiteral("Form1"));
  // Every ui_ member exists before the connect below and before FormCreate uses them.
  kur();
  // Another customer account chosen: the header follows.
  connect(&oturum_, &Oturum::bilgiDegisti, this, &TForm1::AnaBilgiAl);
}

TForm1::~TForm1() = default;

void TForm1::kur() {
  // Bold 13 px Tahoma, inherited by every child that sets no font of its own.
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  f.setBold(true);
  setFont(f);
  resize(1350, 652);

  auto* ana = new QVBoxLayout(this);
  ana->setContentsMargins(0, 0, 0, 0);
  ana->setSpacing(0);
  ana->addWidget(baslikPaneliKur());

  // The upper banner: no height until a picture comes, then the picture's
  // height, the picture centred.
  ui_.RxGIFAnimator2 = new QLabel;
  ui_.RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
  ui_.RxGIFAnimator2->setAlignment(Qt::AlignCenter);
  ui_.RxGIFAnimator2->setFixedHeight(0);
  ana->addWidget(ui_.RxGIFAnimator2);

  ana->addWidget(aramaPaneliKur());
  // Only the tab control stretches; each other band has a fixed height or none.
  ana->addWidget(sekmeleriKur(), 1);
  ana->addWidget(lejantKur());
  ana->addWidget(altSeritKur());
  ui_.araedit->setFocus(Qt::OtherFocusReason);
  setFocusProxy(nullptr);
}

QWidget* TForm1::baslikPaneliKur() {
  ui_.Panel1 = new QWidget;
  ui_.Panel1->setObjectName(QStringLiteral("Panel1"));
  // A fixed 100 px header: the 86 px logo plus margins of 4 and 7 px fits within it.
  ui_.Panel1->setFixedHeight(100);
  ui_.Panel1->setAutoFillBackground(true);
  ui_.Panel1->setStyleSheet(QStringLiteral(
      "#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, "
      "stop:1 #efe9e9); border-bottom: 3px solid #b21220; }"));
  auto* h = new QHBoxLayout(ui_.Panel1);
  h->setContentsMargins(8, 4, 8, 7);
  h->setSpacing(10);

  ui_.Image1 = new QLabel;
  ui_.Image1->setObjectName(QStringLiteral("Image1"));
  ui_.Image1->setPixmap(logoResmi(QSize(260, 86)));
  ui_.Image1->setFixedSize(260, 86);
  h->addWidget(ui_.Image1);

  ui_.GridPanel1 = new QWidget;
  ui_.GridPanel1->setObjectName(QStringLiteral("GridPanel1"));
  auto* g = new QGridLayout(ui_.GridPanel1);
  g->setContentsMargins(0, 0, 0, 0);
  g->setVerticalSpacing(2);
  // The caption and value columns share the width 18 to 82.
  g->setColumnStretch(0, 18);
  g->setColumnStretch(1, 82);
  const Qt::Alignment sag = Qt::AlignRight, sol = Qt::AlignLeft;
  g->addWidget(etiket(QStringLiteral("Kullanıcı: "), sag), 0, 0);
  g->addWidget(ui_.kullanicilbl = etiket(QString(), sol, QStringLiteral("kullanicilbl")), 0, 1);
  g->addWidget(etiket(QStringLiteral("Firma: "), sag), 1, 0);
  g->addWidget(ui_.cariadilbl = etiket(QString(), sol, QStringLiteral("cariadilbl")), 1, 1);
  g->addWidget(etiket(QStringLiteral("Temsilci: "), sag), 2, 0);
  g->addWidget(ui_.saticilbl = etiket(QString(), sol, QStringLiteral("saticilbl")), 2, 1);
  for (QLabel* l : {ui_.kullanicilbl, ui_.cariadilbl, ui_.saticilbl}) {
    l->setStyleSheet(QStringLiteral("color: #8e0c1a;"));
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long firm name or representative's line wraps at its blanks rather
    // than widening the window.
    l->setWordWrap(true);
    // The Ignored policy keeps the text width out of the layout, so with word wrap these labels
    // never push the window wider.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  }
  // The labels keep 400 px, and the banner gives way down to its own minimum first.
  ui_.GridPanel1->setMinimumWidth(kEtiketlerEnDar);
  h->addWidget(ui_.GridPanel1, 1);

  // The header banner: its picture stretched over the whole area.
  ui_.RxGIFAnimator1 = new AfisAlani;
  ui_.RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
  ui_.RxGIFAnimator1->setScaledContents(true);
  ui_.RxGIFAnimator1->setAlignment(Qt::AlignCenter);
  h->addWidget(ui_.RxGIFAnimator1);

  ui_.Genelmenu = new QMenu(this);
  ui_.Genelmenu->setObjectName(QStringLiteral("Genelmenu"));
  ui_.M1 = ui_.Genelmenu->addAction(QStringLiteral("Mail Gönder"));
  ui_.M1->setObjectName(QStringLiteral("M1"));
  connect(ui_.M1, &QAction::triggered, this, &TForm1::mailIstendi);
  ui_.Genelmenu->addSeparator();
  ui_.N4 = ui_.Genelmenu->addAction(QStringLiteral("Şifre Değiştirme İsteği"));
  ui_.N4->setObjectName(QStringLiteral("N4"));
  connect(ui_.N4, &QAction::triggered, this, &TForm1::sifreIstegiIstendi);
  ui_.Genelmenu->addSeparator();
  // Its caption is set in FormCreate to the host of the web address.
  ui_.webSitesi = ui_.Genelmenu->addAction(QString());
  ui_.webSitesi->setObjectName(QStringLiteral("webSitesi"));
  connect(ui_.webSitesi, &QAction::triggered, this, &TForm1::WebSitesiClick);
  ui_.Genelmenu->addSeparator();
  ui_.G1 = ui_.Genelmenu->addAction(QStringLiteral("Çıkış"));
  ui_.G1->setObjectName(QStringLiteral("G1"));
  connect(ui_.G1, &QAction::triggered, this, &TForm1::G1Click);
  ui_.Genelmenu->addSeparator();
  ui_.R1 = ui_.Genelmenu->addAction(QStringLiteral("Raporlar"));
  ui_.R1->setObjectName(QStringLiteral("R1"));
  // Hidden until MusteriTipineUyarla shows it for a type that works for several accounts.
  ui_.R1->setVisible(false);
  connect(ui_.R1, &QAction::triggered, this, &TForm1::raporlarIstendi);

  ui_.Button3 = new QToolButton;
  ui_.Button3->setObjectName(QStringLiteral("Button3"));
  ui_.Button3->setIcon(QIcon(menuResmi(48)));
  ui_.Button3->setIconSize(QSize(48, 48));
  ui_.Button3->setPopupMode(QToolButton::MenuButtonPopup);
  ui_.Button3->setMenu(ui_.Genelmenu);
  ui_.Button3->setAutoRaise(true);
  ui_.Button3->setFocusPolicy(Qt::NoFocus);
  h->addWidget(ui_.Button3);
  return ui_.Panel1;
}

QWidget* TForm1::aramaPaneliKur() {
  ui_.Panel2 = new QWidget;
  ui_.Panel2->setObjectName(QStringLiteral("Panel2"));
  ui_.Panel2->setFixedHeight(35);
  ui_.Panel2->setStyleSheet(QStringLiteral(
      "#Panel2 { background: #f7f3f3; border-bottom: 1px solid #d9cfcf; }"
      "#Panel2 QToolButton { background: #b21220; border: 1px solid #8e0c1a; border-radius: 4px; }"
      "#Panel2 QToolButton:hover { background: #cf2231; }"
      "#Panel2 QToolButton:pressed { background: #8e0c1a; }"
      "#musteritus { color: white; background: #5c2c32; border: 1px solid #3d1c20; "
      "border-radius: 4px; padding: 3px 12px; }"));
  auto* h = new QHBoxLayout(ui_.Panel2);
  h->setContentsMargins(8, 2, 8, 2);
  h->setSpacing(6);
  auto* buyutec = new QLabel;
  buyutec->setPixmap(buyutecResmi(24));
  h->addWidget(buyutec);

  ui_.araedit = new BuyukHarfKutusu;
  ui_.araedit->setObjectName(QStringLiteral("araedit"));
  ui_.araedit->setFixedWidth(340);
  QFont af(QStringLiteral("Tahoma"));
  af.setPixelSize(20);
  ui_.araedit->setFont(af);
  h->addWidget(ui_.araedit);

  ui_.SpeedButton2 = new QToolButton;
  ui_.SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
  ui_.SpeedButton2->setToolTip(QStringLiteral("Ara"));
  ui_.SpeedButton2->setIcon(QIcon(araResmi(22)));
  ui_.SpeedButton2->setIconSize(QSize(22, 22));
  ui_.SpeedButton2->setFixedSize(31, 29);
  h->addWidget(ui_.SpeedButton2);

  ui_.SpeedButton1 = new QToolButton;
  ui_.SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  ui_.SpeedButton1->setToolTip(QStringLiteral("Temizle"));
  ui_.SpeedButton1->setIcon(QIcon(temizleResmi(22)));
  ui_.SpeedButton1->setIconSize(QSize(22, 22));
  ui_.SpeedButton1->setFixedSize(31, 29);
  h->addWidget(ui_.SpeedButton1);

  h->addSpacing(10);
  ui_.musteritus = new QPushButton(QStringLiteral("Başka Cari Seç"));
  ui_.musteritus->setObjectName(QStringLiteral("musteritus"));
  // Shown only by MusteriTipineUyarla, under the same rule as R1.
  ui_.musteritus->setVisible(false);
  connect(ui_.musteritus, &QPushButton::clicked, this, &TForm1::cariDegistirIstendi);
  h->addWidget(ui_.musteritus);

  // The pages' busy animations come here as the pages are added.
  ui_.animasyonlar = new QHBoxLayout;
  ui_.animasyonlar->setSpacing(6);
  h->addLayout(ui_.animasyonlar);
  h->addStretch(1);
  return ui_.Panel2;
}

QWidget* TForm1::sekmeleriKur() {
  ui_.sPageControl1 = new QTabWidget;
  ui_.sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
  ui_.sPageControl1->setDocumentMode(false);
  ui_.sPageControl1->setIconSize(QSize(32, 32));
  QTabBar* bar = ui_.sPageControl1->tabBar();
  // Read by the red style's sizeFromContents to give every tab 120×45; under any other style the
  // property has no effect.
  bar->setProperty("sekmeBoyutu", QSize(120, 45));
  bar->setExpanding(false);
  bar->setUsesScrollButtons(true);
  bar->setDrawBase(false);
  QFont tf(QStringLiteral("Tahoma"));
  tf.setPixelSize(13);
  tf.setBold(true);
  bar->setFont(tf);

  // This is the only source of the pages' shown and left signals; sayfaBildirimleriniDurdur
  // disconnects exactly this connection.
  connect(ui_.sPageControl1, &QTabWidget::currentChanged, this, &TForm1::sekmeDegisti);
  return ui_.sPageControl1;
}

QWidget* TForm1::lejantKur() {
  ui_.Panel3 = new QWidget;
  ui_.Panel3->setObjectName(QStringLiteral("Panel3"));
  ui_.Panel3->setFixedHeight(27);
  ui_.Panel3->setStyleSheet(
      QStringLiteral("#Panel3 { background: #ffffff; border-top: 1px solid #d9cfcf; }"));
  auto* h = new QHBoxLayout(ui_.Panel3);
  h->setContentsMargins(8, 0, 8, 0);
  h->setSpacing(2);
  DurumLejantiEkle(h);
  h->addStretch(1);
  return ui_.Panel3;
}

QWidget* TForm1::altSeritKur() {
  ui_.Panel5 = new QWidget;
  ui_.Panel5->setObjectName(QStringLiteral("Panel5"));
  ui_.Panel5->setFixedHeight(40);
  ui_.Panel5->setStyleSheet(QStringLiteral(
      "#Panel5 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #8e0c1a, "
      "stop:1 #5e0811); }"));
  auto* h = new QVBoxLayout(ui_.Panel5);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  // The lower banner scrolls above the text once it has a picture.
  ui_.RealTimeMarquee1 = new Marquee;
  ui_.RealTimeMarquee1->setObjectName(QStringLiteral("RealTimeMarquee1"));
  ui_.RealTimeMarquee1->setFixedHeight(0);
  // Hidden at height 0 until afisUygula sizes it to a picture and grows Panel5 by the same amount.
  ui_.RealTimeMarquee1->setVisible(false);
  h->addWidget(ui_.RealTimeMarquee1);
  // Image3 is a hidden child of Panel5, outside the layout; it only keeps the last lower banner
  // picture.
  ui_.Image3 = new QLabel(ui_.Panel5);
  ui_.Image3->setObjectName(QStringLiteral("Image3"));
  ui_.Image3->setVisible(false);
  ui_.kayanyazi = new Marquee;
  ui_.kayanyazi->setFixedHeight(40);
  ui_.kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
  QFont mf(QStringLiteral("Arial"));
  mf.setPixelSize(24);
  ui_.kayanyazi->setFont(mf);
  QPalette pal = ui_.kayanyazi->palette();
  pal.setColor(QPalette::WindowText, Qt::white);
  ui_.kayanyazi->setPalette(pal);
  ui_.kayanyazi->setItemSpacing(5);
  h->addWidget(ui_.kayanyazi);
  return ui_.Panel5;
}

void TForm1::FormCreate() {
  // AcilisReklamGoster fires only when the count is nonzero and the flag is still clear.
  _acilisadet = 0;
  _acilisgoruldu = false;
  setWindowTitle(QStringLiteral("Velmora Otomotiv B2B Programı"));
  // The application title is the application's name: the window system's
  // class of every window (X11 WM_CLASS, what task bars group and name the
  // windows by) and the title of the plain message boxes. Not the display
  // name: Qt appends that to every window's title ("Giriş — ...").
  QCoreApplication::setApplicationName(QStringLiteral("Velmora Otomotiv B2B"));
  // Message boxes of the whole program use a 15-point font (MesajKutusu).
  // The login record exists from the session's start on; here it gets this
  // workstation's values, which the login refreshes.
  TSonucBilgisi& sbilgi = oturum_.sbilgi();
  sbilgi.SetBilgiSayarAdi(BilgisayarAdiVer());
  sbilgi.SetBilgisayarKullanici(KullaniciAdiVer());
  sbilgi.SetIcip(IcIpVer());
  sbilgi.SetBILGISAYARID(BilgisayarIdVer());
  // Port and TLS settings go on the main connection before GirisYap, whose login works through
  // this session.
  oturum_.bagc().setPort(SunucuPortu());
  TlsAyariniUygula(oturum_.bagc());
  ui_.webSitesi->setText(AdresinHostu(WebSitesiAdresi()));
  // The login comes before the start-up task, so the task's clones come from a connection that
  // already carries the confirmed credentials.
  GirisYap();
  BaslangicGoreviBaslat();
}

void TForm1::GirisYap() {
  // With no login window set, the record is taken as it is and the login counts as done.
  if (giris_) {
    // A cancelled login, or one that leaves Disip() blank, ends the process with code 0 and skips
    // the rest of the login.
    if (!giris_(this, oturum_)) {
      SurecSonlandir(0);
      return;
    }
    if (oturum_.sbilgi().Disip().trimmed().isEmpty()) {
      SurecSonlandir(0);
      return;
    }
  }
  // The window's own customer-type changes come before the pages hear girisYapildi.
  MusteriTipineUyarla(oturum_.musteriTipi());
  // Then each page applies its own rules.
  oturum_.girisYapildiBildir();
}

void TForm1::MusteriTipineUyarla(MusteriTipi tip) {
  // Only types that work for several accounts get the two items; nothing here hides them again.
  if (BirdenCokCariyeCalisir(tip)) {
    ui_.musteritus->setVisible(true);
    ui_.R1->setVisible(true);
  }
}

void TForm1::AnaBilgiAl() {
  // The labels are written on the user-interface thread whatever thread calls. The guarded pointer
  // makes a call that runs after the window is gone do nothing.
  const QPointer<TForm1> pencere(this);
  runOnUiThread([pencere] {
    if (!pencere) return;
    const TSonucBilgisi& b = pencere->oturum_.sbilgi();
    pencere->ui_.kullanicilbl->setText(b.ADI());
    pencere->ui_.cariadilbl->setText(b.CariAdi());
    // The representative's name, phone and mail share one wrapped label.
    pencere->ui_.saticilbl->setText(b.SaticiAdi() + QStringLiteral(" Telefonu: ") +
                                    b.SaticiTelefon() + QStringLiteral(" email: ") +
                                    b.SaticiMail());
  });
}

void TForm1::BaslangicGoreviBaslat() {
  // Cleared while the task runs and set again when it completes.
  baslangicBitti_ = false;
  // The task holds no pointer to the window: the header step hands its work
  // to the user-interface thread, which finds the window or nothing.
  const QPointer<TForm1> pencere(this);
  const auto anaBilgi = [pencere] {
    runOnUiThread([pencere] {
      if (pencere) pencere->AnaBilgiAl();
    });
  };
  // The worker gets a copy of the steps table, so steps registered later do not reach this run.
  const auto adimlar = baslangicAdimlari_;
  Async([anaBilgi, adimlar] {
    // The steps run one after another in the fixed order, and a name with no registered step is
    // skipped. An error a step does not catch ends the task, and the remaining steps do not run.
    for (const QString& ad : baslangicAdimSirasi()) {
      if (ad == QLatin1String("AnaBilgiAl"))
        anaBilgi();
      else if (const auto adim = adimlar.value(ad))
        adim();
    }
  })
      ->Await(
          [this] {
            // On completion the start-up counts as done and the opening ad is offered.
            baslangicBitti_ = true;
            AcilisReklamGoster();
          },
          this);
}

void TForm1::AcilisReklamGoster() {
  // Shown at most once per window: nothing happens when the count is zero or the ad has already
  // been shown.
  if (_acilisadet == 0 || _acilisgoruldu) return;
  _acilisgoruldu = true;
  Q_EMIT acilisReklamiIstendi();
}

// ---- Content steps ------------------------------------------------------------

void TForm1::IcerikAdimlariniEkle() {
  // The steps hold only a guarded pointer, since they run on the worker and may outlive the
  // window.
  const QPointer<TForm1> p(this);
  baslangicAdimiEkle(QStringLiteral("KayanYaziAl"), [p] { kayanYaziAl(p); });
  baslangicAdimiEkle(QStringLiteral("BannerREsimAl"), [p] { afisAl(p, AfisYeri::Baslik); });
  baslangicAdimiEkle(QStringLiteral("BannerREsimAlUst"), [p] { afisAl(p, AfisYeri::Ust); });
  baslangicAdimiEkle(QStringLiteral("BannerREsimAlAlt"), [p] { afisAl(p, AfisYeri::Alt); });
}

// The member forms run one step directly with this window, outside the start-up task.
void TForm1::KayanYaziAl() {
  kayanYaziAl(this);
}
void TForm1::BannerREsimAl() {
  afisAl(this, AfisYeri::Baslik);
}
void TForm1::BannerREsimAlUst() {
  afisAl(this, AfisYeri::Ust);
}
void TForm1::BannerREsimAlAlt() {
  afisAl(this, AfisYeri::Alt);
}

// The clone is made on the user-interface thread, the only one that touches the main connection.
// An empty result means the window is gone, and the caller stops.
std::shared_ptr<Connection> TForm1::klonAl(const QPointer<TForm1>& pencere) {
  std::shared_ptr<Connection> klon;
  runOnUiThread([&] {
    if (pencere) klon = pencere->oturum_.klon();
  });
  return klon;
}

void TForm1::kayanYaziAl(const QPointer<TForm1>& pencere) {
  const std::shared_ptr<Connection> klon = klonAl(pencere);
  if (!klon) return;
  // The call's own error is not caught: it ends the start-up task here.
  const std::optional<QString> metin = KayanYaziGetir(*klon);
  // When no text comes back, the marquee keeps what it has.
  if (!metin) return;
  runOnUiThread([&] {
    if (pencere) pencere->kayanYaziYaz(*metin);
  });
}

void TForm1::kayanYaziYaz(const QString& metin) {
  // The marquee is stopped, cleared and started again even with no items, so a blank text leaves
  // it empty.
  Marquee* m = ui_.kayanyazi;
  m->stop();
  m->clear();
  if (!metin.trimmed().isEmpty()) m->addItem(metin, Marquee::ItemStyle::SimpleHtml);
  m->start();
}

void TForm1::afisAl(const QPointer<TForm1>& pencere, AfisYeri yer) {
  const std::shared_ptr<Connection> klon = klonAl(pencere);
  if (!klon) return;
  const AfisSonucu afis = AfisAl(*klon, yer);
  // Dokunma leaves the area as it is; every other result goes to afisUygula.
  if (afis.tur == AfisSonucu::Dokunma) return;
  runOnUiThread([&] {
    if (pencere) pencere->afisUygula(yer, afis);
  });
}

// The old movie is detached from the label before it is deleted, so the label never points at a
// freed movie. The window owns the new movie and the movie owns its buffer. CacheAll keeps decoded
// frames so the loop replays without decoding again.
void TForm1::gifGoster(QLabel* alan, QMovie*& film, const QByteArray& veri) {
  alan->setMovie(nullptr);
  delete film;
  film = new QMovie(this);
  auto* tampon = new QBuffer(film);
  tampon->setData(veri);
  tampon->open(QIODevice::ReadOnly);
  film->setDevice(tampon);
  film->setFormat("gif");
  film->setCacheMode(QMovie::CacheAll);
  alan->setMovie(film);
  film->start();
}

void TForm1::afisUygula(AfisYeri yer, const AfisSonucu& afis) {
  switch (yer) {
    // The header banner is only ever loaded; a Temizle result keeps its previous picture.
    case AfisYeri::Baslik:
      if (afis.tur == AfisSonucu::Yukle)
        gifGoster(ui_.RxGIFAnimator1, ui_.RxGIFAnimator1Film, afis.veri);
      break;
    case AfisYeri::Ust:
      if (afis.tur == AfisSonucu::Temizle) {
        ui_.RxGIFAnimator2->setMovie(nullptr);
        delete ui_.RxGIFAnimator2Film;
        ui_.RxGIFAnimator2Film = nullptr;
        ui_.RxGIFAnimator2->clear();
        ui_.RxGIFAnimator2->setFixedHeight(0);
      } else {
        gifGoster(ui_.RxGIFAnimator2, ui_.RxGIFAnimator2Film, afis.veri);
        // The upper band takes the height of afis.resim, the decoded picture, rather than the
        // movie's.
        ui_.RxGIFAnimator2->setFixedHeight(afis.resim.height());
      }
      break;
    case AfisYeri::Alt:
      if (afis.tur == AfisSonucu::Temizle) {
        // Only the scrolling text is left in the strip.
        ui_.RealTimeMarquee1->stop();
        ui_.RealTimeMarquee1->clear();
        ui_.RealTimeMarquee1->setVisible(false);
        ui_.RealTimeMarquee1->setFixedHeight(0);
        ui_.Image3->clear();
        // The strip goes back to the text marquee's 40 px.
        ui_.Panel5->setFixedHeight(40);
      } else {
        ui_.Image3->setPixmap(QPixmap::fromImage(afis.resim));
        Marquee* m = ui_.RealTimeMarquee1;
        m->stop();
        m->clear();
        m->addPicture(afis.resim);
        m->setVisible(true);
        m->start();
        m->setFixedHeight(afis.resim.height());
        // The strip grows by the picture's height: a 60 px picture makes it 100 px.
        ui_.Panel5->setFixedHeight(afis.resim.height() + 40);
      }
      break;
  }
}

// ---- Pages ------------------------------------------------------------------

BusyIndicator* TForm1::sayfaEkle(Sayfa* sayfa, const SayfaTanimi& tanim) {
  // adlaBaslikYaz finds the page by this name.
  sayfa->setObjectName(tanim.ad);
  ui_.sPageControl1->addTab(sayfa, sekmeResmi(tanim.resim, 32), tanim.baslik);
  // If the control made this page current while no page is recorded as shown, it becomes the
  // recorded one, so the first switch away sends it birakildi.
  if (!acikSayfa_ && ui_.sPageControl1->currentWidget() == sayfa) acikSayfa_ = sayfa;
  if (tanim.animasyon.isEmpty()) return nullptr;
  auto* animasyon = new BusyIndicator;
  animasyon->setObjectName(tanim.animasyon);
  // Hidden in the search panel until the page shows it; pages with no animation name get nullptr.
  animasyon->setVisible(false);
  ui_.animasyonlar->addWidget(animasyon);
  // The animation goes with its page.
  connect(sayfa, &QObject::destroyed, animasyon, &QObject::deleteLater);
  return animasyon;
}

QString TForm1::sayfaBasligi(const Sayfa* sayfa) const {
  // A page that is not in the control gives index -1 and an empty caption.
  return ui_.sPageControl1->tabText(ui_.sPageControl1->indexOf(const_cast<Sayfa*>(sayfa)));
}

void TForm1::sayfaBasligiYaz(Sayfa* sayfa, const QString& baslik) {
  // The write may come from another thread and run after the page or the control is gone, and then
  // nothing happens.
  const QPointer<QTabWidget> sekmeler(ui_.sPageControl1);
  const QPointer<Sayfa> s(sayfa);
  runOnUiThread([&] {
    if (sekmeler && s) sekmeler->setTabText(sekmeler->indexOf(s), baslik);
  });
}

void TForm1::adlaBaslikYaz(const QString& sayfaAdi, const QString& baslik) {
  const QPointer<QTabWidget> sekmeler(ui_.sPageControl1);
  runOnUiThread([&] {
    if (!sekmeler) return;
    // Only the first page with that name has its caption written.
    for (int i = 0; i < sekmeler->count(); ++i)
      if (sekmeler->widget(i)->objectName() == sayfaAdi) {
        sekmeler->setTabText(i, baslik);
        return;
      }
  });
}

void TForm1::sayfayiAc(Sayfa* sayfa) {
  ui_.sPageControl1->setCurrentWidget(sayfa);
}

bool TForm1::acikSayfa(const Sayfa* sayfa) const {
  return sayfa && ui_.sPageControl1->currentWidget() == sayfa;
}

void TForm1::sayfaGorunur(Sayfa* sayfa, bool gorunur) {
  ui_.sPageControl1->setTabVisible(ui_.sPageControl1->indexOf(sayfa), gorunur);
}

// From here on no page gets shown or left signals, and none is recorded as shown.
void TForm1::sayfaBildirimleriniDurdur() {
  disconnect(ui_.sPageControl1, &QTabWidget::currentChanged, this, &TForm1::sekmeDegisti);
  acikSayfa_ = nullptr;
}

// The same page again does nothing. Otherwise the record moves first, then the previous page hears
// birakildi and the new one gosterildi. A tab that is not a Sayfa counts as null and gets no
// signal.
void TForm1::sekmeDegisti(int indeks) {
  auto* yeni = qobject_cast<Sayfa*>(ui_.sPageControl1->widget(indeks));
  if (yeni == acikSayfa_) return;
  const QPointer<Sayfa> onceki = acikSayfa_;
  acikSayfa_ = yeni;
  if (onceki) Q_EMIT onceki->birakildi();
  if (yeni) Q_EMIT yeni->gosterildi();
}

BuyukHarfKutusu* TForm1::aramaKutusu() {
  return ui_.araedit;
}

QAbstractButton* TForm1::araDugmesi() {
  return ui_.SpeedButton2;
}

QAbstractButton* TForm1::temizleDugmesi() {
  return ui_.SpeedButton1;
}

void TForm1::G1Click() {
  close();
}

void TForm1::WebSitesiClick() {
  // After the site opens, the search box gets the focus back with its text selected.
  KabukAc(WebSitesiAdresi());
  ui_.araedit->selectAll();
  ui_.araedit->setFocus(Qt::OtherFocusReason);
}

void TForm1::closeEvent(QCloseEvent* e) {
  const int cevap = MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtSoru,
                                mbYes | mbNo, mbYes);
  if (cevap == mrYes) {
    SurecSonlandir(0);
    // Under a test the process goes on: the window still refuses to close.
  }
  // The close event is always refused: on Yes the process is ended through SurecSonlandir, on No
  // the window stays.
  e->ignore();
}

}  // namespace vlm
