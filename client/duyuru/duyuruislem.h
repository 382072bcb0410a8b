#pragma once
// The server parts of the start-up content, the announcements and the
// opening advertisement, without widgets. Each runs on the calling thread
// (a pool thread) on a connection that the caller made for it, and hands
// back plain values; pictures are decoded here, off the user-interface
// thread, so that the window only shows them.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <optional>

#include "duyurukurallari.h"

namespace vlm {

class Connection;
class TSonucBilgisi;

// ---- Banners ----------------------------------------------------------------

enum class AfisYeri {
  Baslik,  // the header banner (BannerResimVer, GIF)
  Ust,     // the upper banner (BannerResimVer2, GIF)
  Alt,     // the lower banner (BannerResimVer3, bitmap)
};

// The largest banner taken: a bigger one is refused before it is copied.
inline constexpr qint64 kAfisSiniri = 4 * 1024 * 1024;
// The largest picture a banner may decode to, in pixels.
inline constexpr qint64 kAfisPikselSiniri = 4096LL * 1024;

struct AfisSonucu {
  enum Tur {
    Dokunma,  // the banner keeps what it shows
    Temizle,  // size 0: the upper banner cleared to 0 pixels, the bottom strip 40
    Yukle,    // a picture to show
  };
  Tur tur = Dokunma;
  QByteArray veri;  // Yukle: the picture's bytes
  QImage resim;     // Yukle: the picture (for a GIF its first frame)
};

// What a banner step does with the size the server reported and the copy the
// stream copy rule kept (nothing when the length differed). Size 0: nothing
// for the header, Temizle for the others; a copy: Yukle, for the lower banner
// only when it is longer than 10 bytes. Nothing is decoded here.
AfisSonucu AfisKarari(AfisYeri yer, qint64 boyut, const std::optional<QByteArray>& kopya);

// The whole server part of a banner step: `klon` opened with BaglantiAc and
// report 1, the operation called, the stream taken by the stream copy rule
// (refused above kAfisSiniri), AfisKarari, and a Yukle decoded (GIF for the
// upper two, bitmap for the lower one). Every failure after the opening (the
// server's error, bytes that are no such picture) gives Dokunma.
AfisSonucu AfisAl(Connection& klon, AfisYeri yer);

// ---- Scrolling text and counters ---------------------------------------------

// KayanYaziGetir on `klon` opened with BaglantiAc and report 1: the text,
// or nothing when the connection could not be opened. An error of the call
// itself is raised.
std::optional<QString> KayanYaziGetir(Connection& klon);

// BalonGetir(copy of `bilgi`) on `klon` opened with BaglantiAc and report 1;
// `satir` gets the captions of each row in order, while the reader is read.
// False when the connection could not be opened. An error of the call
// itself is raised.
bool BalonlariGetir(Connection& klon, const TSonucBilgisi& bilgi,
                    const std::function<void(const QList<SayacBasligi>&)>& satir);

// AcilisReklamAdet on `klon` opened with BaglantiAc and report 1; nothing when
// the connection could not be opened or the call failed (swallowed).
std::optional<int> AcilisReklamAdetGetir(Connection& klon);

// ---- Announcements -------------------------------------------------------------

struct Duyuru {
  QString baslik;
  QString arama;
  QByteArray resim;  // the decoded picture text; empty without a picture
  QImage gorunum;    // the picture read from `resim` (any common format)
};

struct DuyuruYuklemesi {
  bool baglantiYok = false;   // the connection could not be opened
  bool alindi = false;        // the list arrived: the grid takes `satirlar`
  QList<Duyuru> satirlar;
  // The call's error, or the first picture text that could not be decoded
  // (that row keeps an empty picture; the other rows are whole).
  std::exception_ptr hata;
};

// AcilisEkranlarVer2 on `klon` opened with BaglantiAc and report 0.
DuyuruYuklemesi DuyurulariGetir(Connection& klon);

// ---- The opening advertisement ---------------------------------------------

struct ReklamEkrani {
  QString baslik;
  QString arama;
  bool resimYok = false;  // the screen has no picture text
  QImage resim;           // the JPEG picture; null when it could not be read
};

struct ReklamYuklemesi {
  std::optional<int> adet;             // AcilisReklamAdet, when it answered
  std::optional<ReklamEkrani> ekran;   // AcilisREklamVer(sira − 1), when it answered
};

// One screen of the advertisement on the window's own connection `con`:
// opened with BaglantiAc and report 1, AcilisReklamAdet then
// AcilisREklamVer(sira − 1), `con` closed. Errors are swallowed: what
// arrived before one is kept.
ReklamYuklemesi ReklamEkraniGetir(Connection& con, int sira);

}  // namespace vlm
