/*
 * Builds the password-change request window: fourteen line edits registered by object name and
 * prefilled from the login record and from the workstation's record on the server. Gönder checks
 * the required boxes in list order, then sends the typed values over the window's own cloned
 * connection under a wait cursor. SifreIstegiAc creates the window, sends an opening failure to
 * the general error display, and otherwise shows it modally.
 */
#include "tkullanicikayit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "connection.h"
#include "istekler.h"
#include "mesaj.h"
#include "modal.h"
#include "records.h"

namespace vlm {

Tkullanicikayit::Tkullanicikayit(QWidget* AOwner, const Connection& _c, const TSonucBilgisi& _b,
                                 QString kimlik)
    : QDialog(AOwner), con_(_c.clone()), kimlik_(std::move(kimlik)) {
  setObjectName(QStringLiteral("kullanicikayit"));
  auto* v = new QVBoxLayout(this);
  lblid_ = new QLabel(QStringLiteral("Bilgisayar ID: ") + kimlik_);
  lblid_->setObjectName(QStringLiteral("lblid"));
  lblid_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  v->addWidget(lblid_);

  // The boxes in tab order; two to a row where a label names a pair.
  const auto yeni = [this](const char* ad) {
    auto* e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(ad));
    // Registered so that kutu() finds the box by the same name; kutu gives nullptr for a name that
    // was never registered.
    kutular_.insert(QString::fromLatin1(ad), e);
    return e;
  };
  const auto satir = [&](QGridLayout* g, int r, const QString& etiket, const char* sol,
                         const char* sag = nullptr) {
    auto* l = new QLabel(etiket);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(140);  // both groups' boxes start at the same place
    g->addWidget(l, r, 0);
    if (sag) {
      g->addWidget(yeni(sol), r, 1);
      g->addWidget(yeni(sag), r, 2);
    } else {
      // A single box spans both box columns.
      g->addWidget(yeni(sol), r, 1, 1, 2);
    }
  };
  auto* firma = new QGroupBox(QStringLiteral("Firma Bilgileri"));
  auto* fg = new QGridLayout(firma);
  satir(fg, 0, QStringLiteral("Firma Adı:"), "firmaadi");
  satir(fg, 1, QStringLiteral("Adres:"), "adres1");
  satir(fg, 2, QStringLiteral("Adres2:"), "adres2");
  satir(fg, 3, QStringLiteral("İlçe/Şehir:"), "ilce", "sehir");
  satir(fg, 4, QStringLiteral("Telefon/Fax:"), "telefon", "fax");
  satir(fg, 5, QStringLiteral("Vergi Dairesi / No:"), "vd", "vn");
  satir(fg, 6, QStringLiteral("Yetkili:"), "yetkili");
  v->addWidget(firma);
  auto* kullanici = new QGroupBox(QStringLiteral("Kullanıcı Bilgileri"));
  auto* kg = new QGridLayout(kullanici);
  satir(kg, 0, QStringLiteral("Kullanıcı Adı:"), "kullaniciadi");
  satir(kg, 1, QStringLiteral("Şifre:"), "sifre");
  satir(kg, 2, QStringLiteral("Mail:"), "mail");
  satir(kg, 3, QStringLiteral("Kargo Ambar:"), "kargoambar");
  v->addWidget(kullanici);
  QWidget* onceki = nullptr;
  // Chains the tab order pairwise in this list's order; every name here must be one registered
  // above.
  for (const char* ad : {"firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax", "vd",
                         "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"}) {
    if (onceki) setTabOrder(onceki, kutu(ad));
    onceki = kutu(ad);
  }

  auto* alt = new QHBoxLayout;
  Button2_ = new QPushButton(QStringLiteral("Gönder"));
  Button2_->setObjectName(QStringLiteral("Button2"));
  Button1_ = new QPushButton(QStringLiteral("Kapat"));
  Button1_->setObjectName(QStringLiteral("Button1"));
  for (QPushButton* b : {Button2_, Button1_}) {
    b->setAutoDefault(false);
    b->setMinimumSize(110, 32);
  }
  alt->addWidget(Button2_);
  alt->addStretch(1);
  alt->addWidget(Button1_);
  v->addLayout(alt);
  connect(Button2_, &QPushButton::clicked, this, &Tkullanicikayit::Button2Click);
  connect(Button1_, &QPushButton::clicked, this, &QDialog::reject);
  setMinimumWidth(520);

  // User and firm names come from the login record before the server is asked, so they show even
  // when it cannot be reached.
  kutu("kullaniciadi")->setText(_b.ADI());
  kutu("firmaadi")->setText(_b.CariAdi());
  // BilgileriDoldur
  const BeklemeImleci imlec;
  // Runs on the user-interface thread under the wait cursor. A null result leaves the address,
  // phone and tax boxes empty; an error of the call leaves the constructor.
  if (const auto b = IstasyonBilgisiGetir(*con_, kimlik_)) {
    kutu("adres1")->setText(b->ADRES1());
    kutu("adres2")->setText(b->ADRES2());
    kutu("ilce")->setText(b->ILCE());
    kutu("sehir")->setText(b->SEHIR());
    kutu("telefon")->setText(b->TEL1());
    kutu("fax")->setText(b->FAX1());
    kutu("vd")->setText(b->VERGIDAIRESI());
    kutu("vn")->setText(b->VERGINO());
  }
  setWindowTitle(QStringLiteral("Şifre Değiştirme İsteği"));
}

Tkullanicikayit::~Tkullanicikayit() = default;

bool Tkullanicikayit::AlanKontrol() {
  const auto eksik = SifreIstegiEksigi([this](const char* ad) { return kutu(ad)->text(); });
  if (!eksik) return true;
  // For example, with adres1 blank, that box is selected and focused before the warning.
  QLineEdit* e = kutu(eksik->ad);
  e->selectAll();
  e->setFocus(Qt::OtherFocusReason);
  MesajGoster(eksik->mesaj, mtUyari, mbOK, mbOK);
  return false;
}

void Tkullanicikayit::Button2Click() {
  if (AlanKontrol()) SifreIstegiGonder();
}

void Tkullanicikayit::SifreIstegiGonder() {
  const auto m = [this](const char* ad) { return kutu(ad)->text(); };
  // The brace order must follow SifreIstegi's field order, since the struct is filled by position.
  const SifreIstegi istek{m("firmaadi"), m("adres1"),       m("adres2"), m("ilce"),
                          m("sehir"),    m("telefon"),      m("fax"),    m("vd"),
                          m("vn"),       m("yetkili"),      m("kullaniciadi"),
                          m("sifre"),    m("mail"),         m("kargoambar")};
  bool gitti = false;
  {
    // Scoped so the wait cursor ends before any message is shown.
    const BeklemeImleci imlec;
    // Qualified because this member of the same name hides the free function.
    gitti = vlm::SifreIstegiGonder(*con_, kimlik_, istek);
  }
  // When the connection could not be opened, nothing is shown here.
  if (gitti) MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), mtBilgi, mbOK, mbOK);
}

void SifreIstegiAc(QWidget* sahip, const Connection& bagc, const TSonucBilgisi& sbilgi,
                   const QString& kimlik) {
  std::unique_ptr<Tkullanicikayit> pencere;
  try {
    // The unique_ptr frees the window when this function returns, after the modal show ends.
    pencere = std::make_unique<Tkullanicikayit>(sahip, bagc, sbilgi, kimlik);
  } catch (...) {
    // Any exception from the constructor, including a server error while prefilling, ends up here,
    // and no window is shown.
    GenelHataGoster(std::current_exception());
    return;
  }
  ModalGoster(pencere.get());
}

}  // namespace vlm
