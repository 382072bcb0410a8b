/*
 * Turns a Content-Type into a picture reader's format name, and judges from an error code and the
 * presence of a status whether a reply's body came whole.
 */
#include "resimturu.h"

namespace vlm {

QByteArray ResimBicimi(const QString& icerikTuru) {
  const QString tur = icerikTuru.mid(6).toLower();
  if (tur == QLatin1String("png")) return "png";
  if (tur == QLatin1String("bmp")) return "bmp";
  // Both spellings give one name: "image/JPG" lowers to "jpg" and returns "jpeg".
  if (tur == QLatin1String("jpeg") || tur == QLatin1String("jpg")) return "jpeg";
  return QByteArray();
}

bool TamYanit(int hata, bool durumVar) {
  if (hata == 0) return true;  // QNetworkReply::NoError
  // QNetworkReply's content errors are 201-299, its server errors 401-499.
  const bool sunucuHatasi = (hata >= 201 && hata <= 299) || (hata >= 401 && hata <= 499);
  return sunucuHatasi && durumVar;
}

}  // namespace vlm
