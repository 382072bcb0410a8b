#pragma once
// One server call from a window or a task, the same way everywhere: open the
// connection as the caller asks, build the proxy, run the call, close the
// connection on every path, and hand back the value or the failure.
//
//   // a list load on a pool thread: the clone is made on the UI thread
//   auto klon = std::shared_ptr<Connection>(bagc.clone());
//   Async([klon, ...] {
//     auto r = Cagir(*klon, Acilis::BaglantiAc0,
//                    [&](TServerMethods1Client& p) { return p.SepetVer2(carino); });
//     *hata = !r;
//   })
//
//   // a held connection whose failures reach the general error display
//   const int n = Cagir(bag, Acilis::Duz, [](auto& p) { return p.SepetSayisi(...); })
//                     .degerYaDaAt();
//
// The call `f` gets the proxy and returns what it took: whatever the proxy
// returns (records, readers, streams) dies with the proxy, so `f` copies it
// into a value of its own before it returns.
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "connection.h"
#include "error.h"
#include "proxim.h"

namespace vlm {

// How a call opens its connection.
enum class Acilis {
  // One open() (an open connection stays as it is), nothing shown. When it
  // fails, the connection layer's own error is the result's failure, so that
  // degerYaDaAt() lets it reach the general error display: the single
  // attempt of the windows that hold a connection. A quiet attempt whose
  // failure is dropped is Duz with veya().
  Duz,
  // BaglantiAc with report 0: the connection is closed first, then up to 11
  // attempts, each failure's own text in a plain box; nothing after the last.
  BaglantiAc0,
  // BaglantiAc with report 1: the same, then "Bağlantı Kurulamıyor Lütfen
  // Tekrar Deneyin ...!" after the last failure.
  BaglantiAc1,
};

// Why a call gave no value.
struct CagriHatasi {
  enum class Tur {
    Baglanti,  // the connection could not be opened; the operation was not called
    Cagri,     // the call itself raised (the server's error, a broken
               // connection, a reply that could not be read, or the caller's
               // own code inside the call)
  };
  Tur tur = Tur::Cagri;
  // Never empty in a failed result. After BaglantiAc gave up it is a
  // vlm::Error with "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!" (the
  // attempts' own texts have been shown already); with Duz it is the open's
  // own error.
  std::exception_ptr hata;

  // The error's own text (errorText).
  QString metin() const;
  // The error's kind as its class is named ("Error", "runtime_error").
  QString turAdi() const;
  // Raises the captured error again.
  [[noreturn]] void at() const;
};

// The value of a call or its failure.
template <class T>
class Sonuc {
 public:
  Sonuc(T deger) : deger_(std::move(deger)) {}
  Sonuc(CagriHatasi hata) : hata_(std::move(hata)) {}

  explicit operator bool() const { return deger_.has_value(); }

  // The value; on a failure the failure is raised (as degerYaDaAt).
  T& deger() & {
    if (!deger_) hata_.at();
    return *deger_;
  }
  const T& deger() const& {
    if (!deger_) hata_.at();
    return *deger_;
  }
  T&& deger() && { return std::move(deger()); }
  T& operator*() & { return deger(); }
  const T& operator*() const& { return deger(); }
  T&& operator*() && { return std::move(deger()); }
  T* operator->() { return &deger(); }
  const T* operator->() const { return &deger(); }

  // The failure; only meaningful when there is no value (then its `hata` is
  // never empty; with a value it is empty).
  const CagriHatasi& hata() const { return hata_; }
  // True when the connection could not be opened (the operation was not called).
  bool baglantiYok() const { return !deger_ && hata_.tur == CagriHatasi::Tur::Baglanti; }

  // The value, or the captured failure raised again: "a failure of the call
  // itself is raised" in one call.
  T degerYaDaAt() const& { return deger(); }
  T degerYaDaAt() && { return std::move(deger()); }

  // The value, or `yedek` on any failure.
  T veya(T yedek) const& { return deger_ ? *deger_ : std::move(yedek); }
  T veya(T yedek) && { return deger_ ? std::move(*deger_) : std::move(yedek); }

 private:
  std::optional<T> deger_;
  CagriHatasi hata_;
};

template <>
class Sonuc<void> {
 public:
  Sonuc() : tamam_(true) {}
  Sonuc(CagriHatasi hata) : hata_(std::move(hata)) {}

  explicit operator bool() const { return tamam_; }
  const CagriHatasi& hata() const { return hata_; }
  bool baglantiYok() const { return !tamam_ && hata_.tur == CagriHatasi::Tur::Baglanti; }
  // Nothing when the call went through; the captured failure raised otherwise.
  void degerYaDaAt() const {
    if (!tamam_) hata_.at();
  }

 private:
  bool tamam_ = false;
  CagriHatasi hata_;
};

namespace detail {
// Opens `baglanti` as `acilis` says; the failure, or an empty pointer.
std::exception_ptr Ac(Connection& baglanti, Acilis acilis);

// Writes a failed call to the program's log.
void CagriHatasiniYaz(const std::exception_ptr& hata);
// Closes the connection when the call is over, on every path.
struct Kapatici {
  Connection& baglanti;
  ~Kapatici() { baglanti.close(); }
};
}  // namespace detail

// Opens `baglanti` as `acilis` says, builds a proxy on it and runs
// `f(proxy)`; `f` returns R (or nothing; a reference is copied). The proxy is destroyed and the
// connection closed afterwards, whatever happened. Every exception of the
// opening or of `f` is captured in the result, none leaves. Runs on the
// thread that calls it; the connection must not be used by another thread
// meanwhile.
template <class F>
auto Cagir(Connection& baglanti, Acilis acilis, F&& f)
    -> Sonuc<std::remove_cvref_t<std::invoke_result_t<F&, TServerMethods1Client&>>> {
  using R = std::remove_cvref_t<std::invoke_result_t<F&, TServerMethods1Client&>>;
  const detail::Kapatici kapatici{baglanti};
  if (std::exception_ptr hata = detail::Ac(baglanti, acilis))
    return Sonuc<R>(CagriHatasi{CagriHatasi::Tur::Baglanti, std::move(hata)});
  try {
    TServerMethods1Client proxy(&baglanti);
    if constexpr (std::is_void_v<R>) {
      std::invoke(f, proxy);
      return Sonuc<R>();
    } else {
      return Sonuc<R>(std::invoke(f, proxy));
    }
  } catch (...) {
    detail::CagriHatasiniYaz(std::current_exception());
    return Sonuc<R>(CagriHatasi{CagriHatasi::Tur::Cagri, std::current_exception()});
  }
}

// The same on a fresh clone of `kaynak` (same parameters and timeouts),
// made on the calling thread and destroyed afterwards; `kaynak` itself is
// only read. A pool thread should be handed a clone made on the
// user-interface thread (Cagir on it) rather than the main connection.
template <class F>
auto KlonlaCagir(const Connection& kaynak, Acilis acilis, F&& f) {
  const std::unique_ptr<Connection> klon = kaynak.clone();
  return Cagir(*klon, acilis, std::forward<F>(f));
}

}  // namespace vlm
