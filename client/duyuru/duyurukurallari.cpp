/*
 * Holds the text rules behind the announcements and the counters: hex picture text to bytes,
 * action text to an action kind, and counter rows to tab captions, with numbers in the current
 * locale.
 */
#include "duyurukurallari.h"

#include <QLocale>

#include "error.h"
#include "tablereader.h"

namespace vlm {

namespace {

int hexDegeri(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

QByteArray HexResimCoz(const QString& metin) {
  QByteArray bytes;
  bytes.reserve((metin.size() + 1) / 2);
  for (qsizetype i = 0; i < metin.size(); i += 2) {
    // The last pair may be a single digit: "ABC" gives 0xAB, then 0x0C.
    const qsizetype n = std::min<qsizetype>(2, metin.size() - i);
    int deger = 0;
    for (qsizetype k = 0; k < n; ++k) {
      const int d = hexDegeri(metin[i + k]);
      // Places in the message count from 1: in "A0G1" the G is character 3.
      if (d < 0)
        throw Error(QStringLiteral("Resim metni çözülemedi: '%1' onaltılık bir sayı değil "
                                   "(%2. karakter).")
                        .arg(metin.mid(i, n))
                        .arg(i + k + 1));
      deger = deger * 16 + d;
    }
    bytes.append(char(deger));
  }
  return bytes;
}

EylemTuru EylemCoz(const QString& arama) {
  if (arama.trimmed().isEmpty()) return EylemTuru::Yok;
  // Blanks alone give Yok, but the markers are compared untrimmed, so " #KAMPANYA#" becomes a
  // search.
  if (arama == u"#KAMPANYA#") return EylemTuru::Kampanya;
  if (arama == u"#YENİ#") return EylemTuru::Yeni;
  return EylemTuru::Arama;
}

QString GenelSayi(double deger) {
  QLocale yerel;
  yerel.setNumberOptions(QLocale::OmitGroupSeparator);
  // The 'g' format with precision 15 drops trailing zeros, so 2.50 is written as 2.5 with the
  // locale's separator.
  return yerel.toString(deger, 'g', 15);
}

QList<SayacBasligi> BalonBasliklari(const TableReader& satir) {
  const int n = satir.columnCount();
  QList<SayacBasligi> l;
  const auto tam = [&](int konum, const char* sayfa, const char* baslik) {
    // A caption is added only when the row has that column: a row of 2 columns gives Sepet and
    // Yeni Stoklar only.
    if (konum < n)
      l.append({QString::fromLatin1(sayfa),
                QString::number(satir.getInt32(konum)) + QString::fromUtf8(baslik)});
  };
  tam(0, "ssepet", "=Sepet");
  tam(1, "syeniler", "=Yeni Stoklar");
  tam(2, "skampanyali", "=Kampanyalı");
  if (3 < n) (void)satir.getInt32(3);  // the announcements: read, shown nowhere
  if (4 < n)
    l.append({QStringLiteral("sTabbakiyeler"),
              GenelSayi(satir.getDouble(4)) + QStringLiteral("=Bakiyeler")});
  return l;
}

QString DuyuruBasligi(int adet) {
  return QString::number(adet) + QStringLiteral("=Duyurular");
}

}  // namespace vlm
