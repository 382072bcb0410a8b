/*
 * Keeps one table of failed logins, keyed by the workstation identity with the prefix "k:" and by
 * the address with the prefix "a:", so an identity and an address with the same text never share a
 * count. bekleme turns the larger of the two counts into a wait that doubles up to a ceiling,
 * basarisiz raises both counts, and basarili erases only the identity's. Each public method takes
 * the mutex, and the private helpers run under it. A count whose last failure is older than the
 * window reads as zero and starts again at the next failure.
 */
#include "girisdenetimi.h"

#include <algorithm>

namespace vlm::server {

namespace {
QString kimlikAnahtari(const QString& kimlik) {
  return QStringLiteral("k:") + kimlik;
}
QString adresAnahtari(const QString& adres) {
  return QStringLiteral("a:") + adres;
}
}  // namespace

int GirisSayaci::sayi(const QString& anahtar, Saat::time_point simdi) const {
  const auto it = kayitlar_.find(anahtar);
  // Expiry is judged by the time of the last failure alone, so failures that keep coming within
  // the window keep the whole count alive.
  if (it == kayitlar_.end() || simdi - it->second.son > ayar_.pencere) return 0;
  return it->second.sayi;
}

GirisSayaci::Sure GirisSayaci::bekleme(const QString& kimlik, const QString& adres) {
  std::lock_guard kilit(mutex_);
  const auto simdi = Saat::now();
  // An empty identity or address adds no count, and the larger of the two counts decides.
  const int n = std::max(kimlik.isEmpty() ? 0 : sayi(kimlikAnahtari(kimlik), simdi),
                         adres.isEmpty() ? 0 : sayi(adresAnahtari(adres), simdi));
  if (n < ayar_.serbest) return Sure(0);
  // The first login after the free ones waits the first wait, each further
  // one twice the one before, up to the ceiling.
  Sure s = ayar_.gecikme;
  // With the defaults (5 free, 1000 ms, ceiling 16000 ms): a count of 5 waits 1000 ms, 6 waits
  // 2000 ms, and 9 reaches 16000 ms. Once s reaches the ceiling the loop stops, so a very large
  // count never doubles past it.
  for (int i = ayar_.serbest; i < n && s < ayar_.enCok; ++i) s *= 2;
  return std::min(s, ayar_.enCok);
}

void GirisSayaci::artir(const QString& anahtar, Saat::time_point simdi) {
  auto it = kayitlar_.find(anahtar);
  if (it == kayitlar_.end()) {
    // Room is made before the new key is inserted, so the table never grows past kayitSiniri (when
    // that limit is at least 1).
    yerAc(simdi);
    it = kayitlar_.emplace(anahtar, Kayit{}).first;
  }
  Kayit& k = it->second;
  // A failure after a quiet window starts the count again.
  if (simdi - k.son > ayar_.pencere) k.sayi = 0;
  // The count is capped at 2^20, so it cannot overflow however many failures arrive.
  k.sayi = std::min(k.sayi + 1, 1 << 20);
  k.son = simdi;
}

void GirisSayaci::yerAc(Saat::time_point simdi) {
  if (kayitlar_.size() < ayar_.kayitSiniri) return;
  // Expired entries go first, because their counts already read as zero. The quietest live entry
  // is dropped only when the table is still full after that.
  std::erase_if(kayitlar_, [&](const auto& e) { return simdi - e.second.son > ayar_.pencere; });
  if (kayitlar_.size() < ayar_.kayitSiniri) return;
  // Still full: the entry quiet for longest goes.
  auto eski = std::min_element(kayitlar_.begin(), kayitlar_.end(), [](const auto& a, const auto& b) {
    return a.second.son < b.second.son;
  });
  kayitlar_.erase(eski);
}

void GirisSayaci::basarisiz(const QString& kimlik, const QString& adres) {
  std::lock_guard kilit(mutex_);
  const auto simdi = Saat::now();
  if (!kimlik.isEmpty()) artir(kimlikAnahtari(kimlik), simdi);
  if (!adres.isEmpty()) artir(adresAnahtari(adres), simdi);
}

void GirisSayaci::basarili(const QString& kimlik) {
  std::lock_guard kilit(mutex_);
  // Erasing a key that is not there changes nothing, so a login without earlier failures costs
  // only a lookup.
  kayitlar_.erase(kimlikAnahtari(kimlik));
}

std::size_t GirisSayaci::kayitSayisi() const {
  std::lock_guard kilit(mutex_);
  return kayitlar_.size();
}

}  // namespace vlm::server
