/*
 * Builds the mail window and sends its subject and memo through MailGonder as a background task on
 * the window's cloned connection. A disabled Gönder button is the running-send flag: Button2Click
 * disables it, and the completion callback re-enables it after showing the result and emitting
 * gonderimBitti. Kapat, Escape and the close box all refuse while it is disabled.
 */
#include "tmailform.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "async.h"
#include "connection.h"
#include "istekler.h"
#include "mesaj.h"
#include "modal.h"

namespace vlm {

Tmailform::Tmailform(QWidget* AOwner, const Connection& _c, const TSonucBilgisi&, QString kimlik)
    : QDialog(AOwner), con_(_c.clone()), kimlik_(std::move(kimlik)) {
  setObjectName(QStringLiteral("mailform"));
  setWindowTitle(QStringLiteral("Mail Gönder"));
  auto* v = new QVBoxLayout(this);
  auto* ust = new QHBoxLayout;
  ust->addWidget(new QLabel(QStringLiteral("Konu:")));
  ui_.baslik = new QLineEdit;
  ui_.baslik->setObjectName(QStringLiteral("baslik"));
  ust->addWidget(ui_.baslik, 1);
  v->addLayout(ust);
  v->addWidget(new QLabel(QStringLiteral("Mail:")));
  ui_.konu = new QPlainTextEdit;
  ui_.konu->setObjectName(QStringLiteral("konu"));
  ui_.konu->setLineWrapMode(QPlainTextEdit::NoWrap);
  ui_.konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ui_.konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  v->addWidget(ui_.konu, 1);
  auto* alt = new QHBoxLayout;
  ui_.Button2 = new QPushButton(QStringLiteral("Gönder"));
  ui_.Button2->setObjectName(QStringLiteral("Button2"));
  ui_.Button1 = new QPushButton(QStringLiteral("Kapat"));
  ui_.Button1->setObjectName(QStringLiteral("Button1"));
  for (QPushButton* b : {ui_.Button2, ui_.Button1}) {
    b->setAutoDefault(false);
    b->setMinimumSize(110, 32);
  }
  alt->addWidget(ui_.Button2);
  alt->addStretch(1);
  alt->addWidget(ui_.Button1);
  v->addLayout(alt);
  connect(ui_.Button2, &QPushButton::clicked, this, &Tmailform::Button2Click);
  connect(ui_.Button1, &QPushButton::clicked, this, &Tmailform::Button1Click);
  resize(560, 420);
  ui_.baslik->setFocus(Qt::OtherFocusReason);
}

Tmailform::~Tmailform() = default;

// The flag is read from the button rather than from a separate field, so the two cannot disagree.
bool Tmailform::gonderiliyor() const { return !ui_.Button2->isEnabled(); }

bool Tmailform::GirisKontrol() {
  const MailEksigi eksik = MailKontrol(ui_.baslik->text(), ui_.konu->toPlainText());
  if (eksik == MailEksigi::Baslik) {
    ui_.baslik->selectAll();
    ui_.baslik->setFocus(Qt::OtherFocusReason);
  } else if (eksik == MailEksigi::Konu) {
    ui_.konu->selectAll();
    ui_.konu->setFocus(Qt::OtherFocusReason);
  }
  if (eksik == MailEksigi::Yok) return true;
  MesajGoster(MailEksikMesaji(eksik), mtUyari, mbOK, mbOK);
  return false;
}

void Tmailform::Button2Click() {
  // A call made during a send is ignored.
  if (gonderiliyor() || !GirisKontrol()) return;
  ui_.Button2->setEnabled(false);
  // Starts as failed, so the result reads as an error unless MailGonder's answer was stored.
  auto hata = std::make_shared<bool>(true);
  // The shared pointer copied into the background body keeps the connection alive while the body
  // runs.
  const std::shared_ptr<Connection> con = con_;
  // The texts are read here on the user-interface thread, and only copies reach the background
  // body.
  const QString kimlik = kimlik_, baslik = ui_.baslik->text(), konu = ui_.konu->toPlainText();
  Async([=] { *hata = MailGonder(*con, kimlik, baslik, konu); })
      ->Await(
          [this, hata] {
            if (*hata)
              MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"),
                          mtHata, mbOK, mbOK);
            else
              MesajGoster(QStringLiteral("Mail Gönderildi !"), mtBilgi, mbOK, mbOK);
            ui_.Button2->setEnabled(true);
            Q_EMIT gonderimBitti(*hata);
          },
          this);
}

void Tmailform::Button1Click() {
  if (!gonderiliyor()) QDialog::reject();
}

// Escape reaches reject, so it too is ignored during a send.
void Tmailform::reject() { Button1Click(); }

void Tmailform::closeEvent(QCloseEvent* e) {
  if (gonderiliyor())
    e->ignore();
  else
    QDialog::closeEvent(e);
}

void MailFormuAc(QWidget* sahip, const Connection& bagc, const TSonucBilgisi& sbilgi,
                 const QString& kimlik) {
  // On the stack, so the window is freed when the modal show ends.
  Tmailform pencere(sahip, bagc, sbilgi, kimlik);
  ModalGoster(&pencere);
}

}  // namespace vlm
