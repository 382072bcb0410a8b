#include "cagri.h"

#include "baglantiac.h"
#include "gunluk.h"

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
  // A connection that could not be opened is logged with its address; the
  // failure itself goes back to the caller as before.
  const auto gunlugeYaz = [&baglanti](const std::exception_ptr& hata) {
    GunlugeYaz(GunlukTuru::Baglanti, QStringLiteral("%1:%2 açılamadı: %3")
                                         .arg(baglanti.hostName())
                                         .arg(baglanti.port())
                                         .arg(errorText(hata)));
    return hata;
  };
  try {
    switch (acilis) {
      case Acilis::Duz:
        baglanti.open();
        return nullptr;
      case Acilis::BaglantiAc0:
      case Acilis::BaglantiAc1:
        if (BaglantiAc(&baglanti, acilis == Acilis::BaglantiAc1 ? 1 : 0)) return nullptr;
        return gunlugeYaz(std::make_exception_ptr(Error(BaglantiKurulamiyorMetni())));
    }
    return std::make_exception_ptr(Error(QStringLiteral("Bilinmeyen açılış")));
  } catch (...) {
    return gunlugeYaz(std::current_exception());
  }
}

void CagriHatasiniYaz(const std::exception_ptr& hata) {
  GunlugeYaz(GunlukTuru::Hata, QStringLiteral("Sunucu çağrısı başarısız: ") + errorText(hata));
}

}  // namespace detail

}  // namespace vlm
