/*
 * Shows the login dialog and carries a login from the button to its decision. Button1Click looks
 * up the public address on a background task. Devamet then puts the server address and credentials
 * on bagim and fetches the login record on a clone of it in a second task. Back on the
 * user-interface thread the record is copied into Bilgim and checked in order: an update, a
 * request form, name and password, activity and the customer selection may each stop the login,
 * end the process or accept. bagim and Bilgim must be set before a login starts, as
 * GirisPenceresiniCalistir does; the shared cancel flag lets the destructor stop lookups still
 * running.
 */
#include "tgirisform.h"

#include "adresler.h"
#include "async.h"
#include "ayar.h"
#include "cagri.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "disip.h"
#include "guncelleme.h"
#include "istasyon.h"
#include "mesaj.h"
#include "modal.h"
#include "musteritipi.h"
#include "pictures.h"
#include "proxim.h"
#include "records.h"
#include "seams.h"
#include "tdosyaindir.h"
#include "tformistekyeni.h"
#include "yapilandirma.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

namespace vlm {

namespace {
QLabel* kirmiziEtiket(const QString& metin) {
  auto* l = new QLabel(metin);
  // White bold text on a red band, the label style of both boxes.
  l->setStyleSheet(QStringLiteral(
      "color: white; font-weight: bold; background: rgb(226, 10, 23); padding: 3px;"));
  return l;
}
}  // namespace

Tgirisform::Tgirisform(QWidget* owner, CariSecici secici)
    : QDialog(owner),
      cariSecici_(std::move(secici)),
      iptal_(std::make_shared<std::atomic<bool>>(false)) {
  setObjectName(QStringLiteral("girisform"));
  setWindowTitle(QStringLiteral("Giriş"));
  // A tool window's frame: a title and a close button, neither minimise nor
  // maximise. Not Qt::Tool itself, which would cost the window its task-bar
  // button (see showEvent).
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(368, 550);
  // Centred on the primary screen's free area: for an area of 1920×1040 with centre (959, 519) and
  // this window's rect centre (183, 274), the window goes to (776, 245).
  if (QScreen* ekran = QApplication::primaryScreen())
    move(ekran->availableGeometry().center() - rect().center());
  QFont f(QStringLiteral("Tahoma"));
  f.setPixelSize(13);
  setFont(f);

  auto* ana = new QVBoxLayout(this);
  ana->setContentsMargins(24, 18, 24, 18);
  ana->setSpacing(8);
  auto* logo = new QLabel;
  logo->setPixmap(logoResmi(QSize(300, 100)));
  logo->setAlignment(Qt::AlignCenter);
  ana->addWidget(logo);

  Label1 = new QLabel(IletisimMetni());
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet(QStringLiteral("color: #4a3a3c;"));
  ana->addWidget(Label1);
  ana->addStretch(1);

  auto* kutular = new QGridLayout;
  kutular->setHorizontalSpacing(0);
  kutular->setVerticalSpacing(8);
  kutular->addWidget(kirmiziEtiket(QStringLiteral(" Kullanıcı Adı:")), 0, 0);
  adi = new BuyukHarfKutusu;
  adi->setObjectName(QStringLiteral("adi"));
  kutular->addWidget(adi, 0, 1);
  kutular->addWidget(kirmiziEtiket(QStringLiteral(" Şifre:")), 1, 0);
  sifre = new BuyukHarfKutusu;
  sifre->setObjectName(QStringLiteral("sifre"));
  sifre->setEchoMode(QLineEdit::Password);
  // One "*" per character (the toolkit's own mask is a bullet).
  sifre->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
  kutular->addWidget(sifre, 1, 1);
  // Both boxes pass their key presses to eventFilter, which turns Enter into the next step of the
  // login.
  for (QLineEdit* e : {static_cast<QLineEdit*>(adi), static_cast<QLineEdit*>(sifre)}) {
    e->setMinimumHeight(28);
    e->installEventFilter(this);
  }
  ana->addLayout(kutular);

  benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"));
  benihatirla->setObjectName(QStringLiteral("benihatirla"));
  // Checked by default; AyarOku replaces it with the stored choice when a settings file exists.
  benihatirla->setChecked(true);
  ana->addWidget(benihatirla);

  auto* dugmeler = new QHBoxLayout;
  Button1 = new QPushButton(QStringLiteral("Giriş"));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = new QPushButton(QStringLiteral("Vazgeç"));
  Button2->setObjectName(QStringLiteral("Button2"));
  for (QPushButton* b : {Button1, Button2}) {
    b->setMinimumHeight(34);
    b->setAutoDefault(false);
  }
  Button1->setStyleSheet(QStringLiteral(
      "QPushButton { color: white; font-weight: bold; background: #b21220; border: 1px solid "
      "#8e0c1a; border-radius: 4px; } QPushButton:disabled { background: #c98d93; }"));
  RxGIFAnimator1 = new BusyIndicator;
  RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
  RxGIFAnimator1->setVisible(false);
  dugmeler->addWidget(Button1, 1);
  dugmeler->addWidget(Button2, 1);
  dugmeler->addWidget(RxGIFAnimator1);
  ana->addLayout(dugmeler);
  connect(Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &Tgirisform::Button2Click);

  // Tab cycles through login, cancel, remember, name and password; the name box starts with the
  // focus.
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, benihatirla);
  setTabOrder(benihatirla, adi);
  setTabOrder(adi, sifre);
  adi->setFocus(Qt::OtherFocusReason);

  // FormCreate: the public addresses, the identity, the settings.
  AdresleriAyarla(false);
  // The workstation identity is read once here; Devamet sends it with the credentials and the
  // record fetch.
  idsi = BilgisayarIdVer();
  // Read last, after every box exists, since AyarOku fills them.
  AyarOku();
}

// The tasks hold their own share of the flag, so it outlives the window; raising it here makes
// their DisIpVer loops give up.
Tgirisform::~Tgirisform() {
  *iptal_ = true;
}

void Tgirisform::showEvent(QShowEvent* e) {
  // The window belongs to the main window, but it comes before it and must
  // be found on the task bar: a window the system sees as transient for
  // another gets no task-bar button of its own.
  if (QWindow* w = windowHandle()) w->setTransientParent(nullptr);
  QDialog::showEvent(e);
}

void Tgirisform::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // A vertical gradient under the whole window and a 5 px band along the top edge; the children
  // paint over it.
  QLinearGradient g(0, 0, 0, height());
  g.setColorAt(0, QColor(255, 255, 255));
  g.setColorAt(0.55, QColor(244, 238, 238));
  g.setColorAt(1, QColor(222, 206, 208));
  p.fillRect(rect(), g);
  p.fillRect(QRect(0, 0, width(), 5), QColor(178, 18, 32));
}

void Tgirisform::AyarOku() {
  const QString yol = AyarDosyasi();
  // With no settings path or no file, the boxes stay empty and remember stays checked.
  if (yol.isEmpty() || !QFile::exists(yol)) return;
  const Ayarlar a = AyarOkuDosya(yol);
  benihatirla->setChecked(a.hatirla);
  // The stored name and password are filled in only when remember was set.
  if (benihatirla->isChecked()) {
    adi->setText(a.isim);
    sifre->setText(a.sifre);
  }
}

void Tgirisform::AyarKaydet() {
  // Called only after name and password matched the fetched record.
  AyarYazDosya(AyarDosyasi(), Ayarlar{adi->text(), sifre->text(), benihatirla->isChecked()});
}

bool Tgirisform::eventFilter(QObject* nesne, QEvent* olay) {
  if (olay->type() == QEvent::KeyPress) {
    const int tus = static_cast<QKeyEvent*>(olay)->key();
    // Only Enter and Return in the two boxes are handled; every other key and object goes to the
    // default handling.
    if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
      if (nesne == adi) return adiKeyDown();
      if (nesne == sifre) return sifreKeyDown();
    }
  }
  return QDialog::eventFilter(nesne, olay);
}

bool Tgirisform::adiKeyDown() {
  // A blank name (spaces alone count as blank) sounds the error, warns and puts the focus back;
  // otherwise Enter moves to the password with its text selected. Either way the key is consumed.
  if (adi->text().trimmed().isEmpty()) {
    SesCal(SesOlayi(mtHata));
    StandartMesaj(QStringLiteral("Lütfen kullanıcı adını giriniz !"), mtUyari);
    adi->selectAll();
    adi->setFocus(Qt::OtherFocusReason);
    return true;
  }
  sifre->selectAll();
  sifre->setFocus(Qt::OtherFocusReason);
  return true;
}

bool Tgirisform::sifreKeyDown() {
  if (sifre->text().trimmed().isEmpty()) {
    SesCal(SesOlayi(mtHata));
    StandartMesaj(QStringLiteral("Lütfen kullanıcı şifresini giriniz !"), mtUyari);
    sifre->selectAll();
    sifre->setFocus(Qt::OtherFocusReason);
    return true;
  }
  // Enter starts the login only while the button is enabled, so a login already under way is not
  // started again.
  if (Button1->isEnabled()) Button1Click();
  return true;
}

void Tgirisform::Button1Click() {
  // The button stays disabled until hataylaDon, the empty-address branch of Devamet or the accept;
  // only its text changes back when the address arrives.
  calisiyor_ = true;
  Button1->setText(QStringLiteral("Bağlanıyor..."));
  Button1->setEnabled(false);
  RxGIFAnimator1->setVisible(true);
  auto disip = std::make_shared<QString>();
  auto iptal = iptal_;
  // DisIpVer retries every second until an answer or cancellation, so this task may run long; an
  // empty answer reaches Devamet as a failed connection.
  Async([disip, iptal] {
    *disip = DisIpVer(iptal.get());
    // On the company network the addresses are set again with true, before Devamet reads the
    // server address.
    if (FirmaAgindaMi(*disip)) AdresleriAyarla(true);
  })
      ->Await(
          [this, disip] {
            Button1->setText(QStringLiteral("Giriş!"));
            RxGIFAnimator1->setVisible(false);
            Devamet(*disip);
          },
          this);
}

void Tgirisform::Button2Click() {
  SurecSonlandir(0);
}

// Shows the message, gives the button back and selects the name for a new try; the button keeps
// the text set when the address arrived.
void Tgirisform::hataylaDon(const QString& metin, int tur) {
  MesajGoster(metin, tur, mbOK, mbOK);
  Button1->setEnabled(true);
  adi->selectAll();
  adi->setFocus(Qt::OtherFocusReason);
  calisiyor_ = false;
}

void Tgirisform::Devamet(const QString& disip) {
  // Also reached when the lookup was cancelled, since DisIpVer then returns empty.
  if (disip.trimmed().isEmpty()) {
    MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), mtHata, mbOK,
                mbOK);
    Button1->setEnabled(true);
    calisiyor_ = false;
    return;
  }
  Bilgim->SetDisip(disip);
  bagim->setHostName(SunucuAdresi());
  // The server gives the record's password only to a connection that says
  // the same name and password; every clone of the session carries them.
  bagim->setCredentials(idsi, adi->text(), sifre->text());
  // What the background body needs is taken here, on the user-interface
  // thread: the window may be gone before the task ends, and then nothing of
  // it may be read or written.
  const std::shared_ptr<Connection> klon = bagim->clone();
  // The task writes only into these shared objects; the continuation reads them back.
  auto kayit = std::make_shared<TSonucBilgisi>();
  auto dogrusonuc = std::make_shared<bool>(false);
  Async([klon, idsi = idsi, iptal = iptal_, kayit, dogrusonuc] {
    *dogrusonuc = BilgiGetir(*klon, idsi, iptal.get(), *kayit);
  })
      ->Await(
          [this, kayit, dogrusonuc] {
            // The decision chain.
            RxGIFAnimator1->setVisible(false);
            // The order of the checks: the fetch failed; a version other than kProgramSurumu shows
            // the download and then goes on; Varmi false opens the request form and ends the
            // process; a name or password mismatch; an inactive account; the customer selection
            // for types that work with several customers.
            if (!*dogrusonuc) {
              hataylaDon(QStringLiteral("Bağlantı Kurulamadı !"), mtHata);
              return;
            }
            Bilgim->Kopyala(*kayit);
            if (Bilgim->Version() != kProgramSurumu) GuncellemeIndir();
            if (!Bilgim->Varmi()) {
              IstekFormuGoster(WebAdresi());
              SurecSonlandir(0);
              return;
            }
            const QString hatali =
                QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");
            // An empty password in the record means the server did not
            // confirm the name and password: never a match, even for empty boxes.
            if (adi->text() != Bilgim->ADI() || sifre->text() != Bilgim->SIFRE() ||
                Bilgim->SIFRE().isEmpty()) {
              hataylaDon(hatali, mtUyari);
              return;
            }
            // Saved once name and password match, before the activity check, so an inactive
            // account's entries are saved too.
            AyarKaydet();
            // An inactive account gets the same message as a wrong password.
            if (Bilgim->AKTIF() != 1) {
              hataylaDon(hatali, mtUyari);
              return;
            }
            if (BirdenCokCariyeCalisir(MusteriTipiOku(Bilgim->MusteriTipi()))) {
              // Declining the customer selection ends the process instead of returning to the
              // form.
              if (!CariSec()) {
                SurecSonlandir(0);
                return;
              }
            }
            // The flag is cleared and the dialog accepted, which GirisPenceresiniCalistir reports
            // as true.
            calisiyor_ = false;
            accept();
          },
          this);
}

bool Tgirisform::BilgiGetir(Connection& klon, const QString& idsi, const std::atomic<bool>* iptal,
                            TSonucBilgisi& kayit) {
  // Runs on the task's thread with the clone only. The record is copied while the call is open; a
  // null answer makes the result false.
  const auto geldi = Cagir(klon, Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
    const TSonucBilgisi* gelen = p.BuyukGetir(idsi);
    if (gelen) kayit.Kopyala(*gelen);
    return gelen != nullptr;
  });
  // veya(false): a call that could not be made counts as no record.
  if (!geldi.veya(false)) return false;
  // The workstation's own facts overwrite the fetched ones; the public address is looked up again
  // and, like Button1Click's lookup, may wait until cancellation.
  kayit.SetBilgiSayarAdi(BilgisayarAdiVer());
  kayit.SetBilgisayarKullanici(KullaniciAdiVer());
  kayit.SetIcip(IcIpVer());
  kayit.SetBILGISAYARID(BilgisayarIdVer());
  kayit.SetDisip(DisIpVer(iptal));
  return true;
}

void Tgirisform::GuncellemeIndir() {
  // The download window gets the session's connection and runs modally; the window is freed on
  // return and the login goes on.
  std::unique_ptr<Tdosyaindir> pencere(Tdosyaindir::Yeni(this, Bilgim->Version()));
  pencere->bag = bagim;
  ModalGoster(pencere.get());
}

void Tgirisform::IstekFormuGoster(const QString& webAdresi) {
  Tformistekyeni pencere(this);
  pencere.setWindowTitle(QStringLiteral("Velmora Otomotiv B2B İstek Formu"));
  // The workstation identity goes into the request form's address as the id parameter.
  pencere.sitem->setUrl(QUrl(webAdresi +
                             QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") +
                             BilgisayarIdVer()));
  ModalGoster(&pencere);
}

bool Tgirisform::CariSec() {
  // Without a selector the selection counts as made and the login goes on.
  return cariSecici_ ? cariSecici_(*this) : true;
}

bool GirisPenceresiniCalistir(QWidget* sahip, Connection* baglanti, TSonucBilgisi* bilgi,
                              Tgirisform::CariSecici secici) {
  Tgirisform giris(sahip, std::move(secici));
  // The connection and record are set before the dialog runs, since Devamet uses both; the result
  // is true only for an accepted dialog.
  giris.bagim = baglanti;
  giris.Bilgim = bilgi;
  return ModalGoster(&giris) == QDialog::Accepted;
}

}  // namespace vlm
