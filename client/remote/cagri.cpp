#include "cagri.h"

#include "baglantiac.h"

namespace vlm {

QString CagriHatasi::metin() const {
  return hata ? errorText(hata) : QString();
}

QString CagriHatasi::turAdi() const {
  return hata ? HataTuru(hata) : QString();
}

void CagriHatasi::at() const {
  if (hata) std::rethrow_exception(hata);
  // A value was asked of a result that has one; only a caller's mistake gets here.
  throw Error(QStringLiteral("Sonuç yok"));
}

namespace detail {

std::exception_ptr Ac(Connection& baglanti, Acilis acilis) {
  try {
    switch (acilis) {
      case Acilis::Duz:
        baglanti.open();
        return nullptr;
      case Acilis::BaglantiAc0:
      case Acilis::BaglantiAc1:
        if (BaglantiAc(&baglanti, acilis == Acilis::BaglantiAc1 ? 1 : 0)) return nullptr;
        return std::make_exception_ptr(Error(BaglantiKurulamiyorMetni()));
    }
    return std::make_exception_ptr(Error(QStringLiteral("Bilinmeyen açılış")));
  } catch (...) {
    return std::current_exception();
  }
}

}  // namespace detail

}  // namespace vlm
