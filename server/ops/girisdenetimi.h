#pragma once
// The failed logins of the last while, per workstation identity and per
// network address. After a few failures in a row a login from that identity
// or address is answered more slowly, longer with each further failure up
// to a ceiling; an account is never locked. The table is bounded: old
// entries go first.
#include <QHash>
#include <QString>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace vlm::server {

class GirisSayaci {
 public:
  using Sure = std::chrono::milliseconds;
  struct Ayarlar {
    int serbest = 5;                           // failures before logins wait
    std::chrono::seconds pencere{15 * 60};     // a failure counts this long
    Sure gecikme{1000};                        // the wait after the first failure beyond
    Sure enCok{16000};                         // doubling up to this
    std::size_t kayitSiniri = 10000;           // identities and addresses kept
  };
  GirisSayaci() = default;
  explicit GirisSayaci(Ayarlar a) : ayar_(a) {}

  // How long a login from this identity and address waits before its
  // credentials are looked at (0 while both are under the limit).
  Sure bekleme(const QString& kimlik, const QString& adres);
  void basarisiz(const QString& kimlik, const QString& adres);
  // A good login clears its identity's count (not its address's: one good
  // account must not open the way to guess others from the same place).
  void basarili(const QString& kimlik);

  std::size_t kayitSayisi() const;

 private:
  using Saat = std::chrono::steady_clock;
  struct Kayit {
    int sayi = 0;
    Saat::time_point son;
  };
  int sayi(const QString& anahtar, Saat::time_point simdi) const;
  void artir(const QString& anahtar, Saat::time_point simdi);
  void yerAc(Saat::time_point simdi);

  Ayarlar ayar_;
  mutable std::mutex mutex_;
  std::unordered_map<QString, Kayit> kayitlar_;
};

}  // namespace vlm::server
