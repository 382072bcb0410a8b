/*
 * Wraps the server calls for the start-up content in functions that run one proxy lambda through
 * Cagir on a given connection and return plain values. Banner bytes are size-checked, copied,
 * judged by AfisKarari and decoded with a pixel bound. Announcement and advertisement pictures
 * arrive as hex text for HexResimCoz. Each function shows failure its own way: an empty result,
 * nothing, a raised error, or an error kept in the struct.
 */
#include "duyuruislem.h"

#include <QBuffer>
#include <QImageReader>
#include <array>

#include "cagri.h"
#include "connection.h"
#include "records.h"
#include "streamcopy.h"
#include "tablereader.h"

namespace vlm {

namespace {

// The first frame of a picture in `format`, or a null picture: bytes that
// are no such picture, or one too large to show.
QImage resimOku(const QByteArray& veri, const char* format) {
  QBuffer tampon;
  tampon.setData(veri);
  tampon.open(QIODevice::ReadOnly);
  QImageReader okuyucu(&tampon, format);
  okuyucu.setDecideFormatFromContent(format == nullptr);
  if (!okuyucu.canRead()) return QImage();
  const QSize boyut = okuyucu.size();
  // The size comes from the header before decoding, so an oversized picture is refused without
  // being built. An invalid size goes on to read. Example: 2048×2048 = 4194304 pixels equals the
  // limit and passes, but 2049×2048 is refused.
  if (boyut.isValid() && qint64(boyut.width()) * boyut.height() > kAfisPikselSiniri)
    return QImage();
  return okuyucu.read();
}

}  // namespace

AfisSonucu AfisKarari(AfisYeri yer, qint64 boyut, const std::optional<QByteArray>& kopya) {
  AfisSonucu s;
  // Size 0 clears the upper and lower banners but leaves the header as it is.
  if (boyut == 0) {
    if (yer != AfisYeri::Baslik) s.tur = AfisSonucu::Temizle;
    return s;
  }
  if (!kopya) return s;
  if (yer == AfisYeri::Alt && kopya->size() <= 10) return s;
  s.tur = AfisSonucu::Yukle;
  s.veri = *kopya;
  return s;
}

AfisSonucu AfisAl(Connection& klon, AfisYeri yer) {
  auto sonuc = Cagir(klon, Acilis::BaglantiAc1, [yer](TServerMethods1Client& p) {
    qint64 boyut = 0;
    QIODevice* akis = nullptr;
    switch (yer) {
      case AfisYeri::Baslik: akis = p.BannerResimVer(boyut); break;
      case AfisYeri::Ust: akis = p.BannerResimVer2(boyut); break;
      case AfisYeri::Alt: akis = p.BannerResimVer3(boyut); break;
    }
    // A negative or oversized size is refused before the stream is copied, which gives Dokunma.
    if (boyut < 0 || boyut > kAfisSiniri) return AfisSonucu{};
    AfisSonucu s = AfisKarari(yer, boyut, copyStream(akis, boyut));
    if (s.tur != AfisSonucu::Yukle) return s;
    s.resim = resimOku(s.veri, yer == AfisYeri::Alt ? "bmp" : "gif");
    if (s.resim.isNull()) return AfisSonucu{};
    return s;
  });
  return std::move(sonuc).veya(AfisSonucu{});
}

std::optional<QString> KayanYaziGetir(Connection& klon) {
  auto s = Cagir(klon, Acilis::BaglantiAc1,
                 [](TServerMethods1Client& p) { return p.KayanYaziGetir(); });
  if (s.baglantiYok()) return std::nullopt;
  return std::move(s).degerYaDaAt();
}

bool BalonlariGetir(Connection& klon, const TSonucBilgisi& bilgi,
                    const std::function<void(const QList<SayacBasligi>&)>& satir) {
  // The caller's result info is copied into an owned object because it is moved into BalonGetir.
  auto kopya = std::make_unique<TSonucBilgisi>();
  kopya->Kopyala(bilgi);
  auto s = Cagir(klon, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    TableReader* okuyucu = p.BalonGetir(std::move(kopya));
    while (okuyucu && okuyucu->next()) satir(BalonBasliklari(*okuyucu));
  });
  if (s.baglantiYok()) return false;
  // Raises the call's own error, if there is one; only a missing connection comes back as false.
  s.degerYaDaAt();
  return true;
}

std::optional<int> AcilisReklamAdetGetir(Connection& klon) {
  auto s = Cagir(klon, Acilis::BaglantiAc1,
                 [](TServerMethods1Client& p) { return int(p.AcilisReklamAdet()); });
  if (!s) return std::nullopt;
  return *s;
}

DuyuruYuklemesi DuyurulariGetir(Connection& klon) {
  DuyuruYuklemesi y;
  auto s = Cagir(klon, Acilis::BaglantiAc0, [](TServerMethods1Client& p) {
    // The texts, copied before the proxy goes.
    TAcilisEkranlariki* hepsi = p.AcilisEkranlarVer2();
    QList<std::array<QString, 3>> l;
    if (hepsi)
      for (const auto& e : hepsi->Ekranlar())
        if (e) l.append({e->Baslik(), e->Arama(), e->Resim()});
    return l;
  });
  if (s.baglantiYok()) {
    y.baglantiYok = true;
    return y;
  }
  if (!s) {
    y.hata = s.hata().hata;
    return y;
  }
  y.alindi = true;
  for (const auto& [baslik, arama, resim] : *s) {
    Duyuru d{baslik, arama, {}, {}};
    if (!resim.isEmpty()) {
      try {
        d.resim = HexResimCoz(resim);
        d.gorunum = QImage::fromData(d.resim);
      } catch (...) {
        // A bad picture text leaves that row's picture empty and keeps only the first such error;
        // the later rows still load.
        if (!y.hata) y.hata = std::current_exception();
      }
    }
    y.satirlar.append(d);
  }
  return y;
}

ReklamYuklemesi ReklamEkraniGetir(Connection& con, int sira) {
  ReklamYuklemesi y;
  Cagir(con, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    y.adet = p.AcilisReklamAdet();
    // The caller counts screens from 1 and the server from 0: sira 1 asks for screen 0.
    TAcilisEkran* e = p.AcilisREklamVer(sira - 1);
    if (!e) return;
    ReklamEkrani ekran{e->Baslik(), e->Arama(), e->Resim().isEmpty(), {}};
    const QString resim = e->Resim();
    // The screen is stored before its picture is decoded, so a failing HexResimCoz still leaves
    // the texts and the count in the result.
    y.ekran = ekran;
    if (!resim.isEmpty()) y.ekran->resim = QImage::fromData(HexResimCoz(resim), "JPEG");
  });
  return y;
}

}  // namespace vlm
