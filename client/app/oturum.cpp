#include "oturum.h"

#include "connection.h"
#include "records.h"
#include "uithread.h"

namespace vlm {

Oturum::Oturum()
    : bagc_(std::make_unique<Connection>()), sbilgi_(std::make_unique<TSonucBilgisi>()) {
  setObjectName(QStringLiteral("oturum"));
  sepetIzleyici_ = sepet_.addObserver([this](const DataSetChange& d) {
    if (d.kind != DataSetChange::Reset) return;
    if (onUiThread())
      Q_EMIT sepetYenilendi();
    else
      QMetaObject::invokeMethod(this, &Oturum::sepetYenilendi, Qt::QueuedConnection);
  });
}

Oturum::~Oturum() {
  sepet_.removeObserver(sepetIzleyici_);
}

std::shared_ptr<Connection> Oturum::klon() const {
  return std::shared_ptr<Connection>(bagc_->clone());
}

std::shared_ptr<const TSonucBilgisi> Oturum::bilgiKopyasi() const {
  auto k = std::make_shared<TSonucBilgisi>();
  k->Kopyala(*sbilgi_);
  return k;
}

MusteriTipi Oturum::musteriTipi() const {
  return MusteriTipiOku(sbilgi_->MusteriTipi());
}

void Oturum::girisYapildiBildir() {
  // From the login on, every connection of the session (the main one and each
  // clone) says who works: the record's workstation, name and password, the
  // ones the login window typed and the server confirmed.
  bagc_->setCredentials(sbilgi_->BILGISAYARID(), sbilgi_->ADI(), sbilgi_->SIFRE());
  Q_EMIT girisYapildi();
}

void Oturum::bilgiDegistiBildir() {
  Q_EMIT bilgiDegisti();
}

}  // namespace vlm
