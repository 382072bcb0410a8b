/*
 * Hosts the balance window inside the frame's "Bakiyeler" page. The page is added to the frame on
 * construction, and the page's shown and released signals build and free the window. Both pointers
 * are QPointer, so a page or window deleted elsewhere reads as null.
 */
#include "bakiyesekmesi.h"

#include <QVBoxLayout>

#include "async.h"
#include "bakiyesiparisler.h"
#include "cerceve.h"
#include "oturum.h"
#include "sayfa.h"

namespace vlm {

BakiyeSekmesi::BakiyeSekmesi(Cerceve& cerceve, Oturum& oturum) : oturum_(oturum) {
  setObjectName(QStringLiteral("bakiyeSekmesi"));
  sayfa_ = new Sayfa;
  cerceve.sayfaEkle(sayfa_,
                    {QStringLiteral("sTabbakiyeler"), QStringLiteral("Bakiyeler"), 7, QString()});
  auto* yerlesim = new QVBoxLayout(sayfa_);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  connect(sayfa_, &Sayfa::gosterildi, this, &BakiyeSekmesi::sTabbakiyelerShow);
  connect(sayfa_, &Sayfa::birakildi, this, &BakiyeSekmesi::sTabbakiyelerHide);
}

BakiyeSekmesi::~BakiyeSekmesi() {
  // The page, and the window in it, go with the module.
  delete sayfa_.data();
}

void BakiyeSekmesi::sTabbakiyelerShow() {
  // Any window left from an earlier showing is freed first, so the page holds at most one.
  sTabbakiyelerHide();
  pencere_ = new Tbakiyesiparisler(oturum_.bagc(), oturum_.sbilgi(), BakiyeAcilisi::Gomulu,
                                   sayfa_);
  sayfa_->layout()->addWidget(pencere_);
  pencere_->show();
  try {
    pencere_->BakiyeAlalim();
  } catch (...) {
    // The window stays, empty; the general error display says why.
    GenelHataGoster(std::current_exception());
  }
}

void BakiyeSekmesi::sTabbakiyelerHide() { delete pencere_.data(); }

}  // namespace vlm
