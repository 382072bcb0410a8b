#include "ekstrekurallari.h"

#include <QByteArrayView>
#include <cmath>

#include "cagri.h"
#include "connection.h"
#include "dataset.h"
#include "proxim.h"
#include "sayibicim.h"
#include "tablereader.h"

namespace vlm {

int HareketTuru(const QString& turadi) {
  if (turadi == u"Tediye" || turadi == u"Tahsilat") return kHareketTahsilat;
  if (turadi.contains(u"Fatura", Qt::CaseSensitive)) return kHareketFatura;
  return kHareketYok;
}

double KurusaYuvarla(double deger) {
  if (!std::isfinite(deger)) return 0;
  const double kurus = deger * 100.0;
  const double tam = std::floor(kurus);
  const double kesir = kurus - tam;
  double sonuc;
  if (std::fabs(kesir - 0.5) > 1e-6 && std::fabs(kurus) < 1e13) {
    // Far from a half cent: the plain rounding agrees with the formatter.
    sonuc = (kesir > 0.5 ? tam + 1 : tam) / 100.0;
  } else {
    // Near a half cent (or huge): as the formatter decides, digit by digit.
    const QLocale c = QLocale::c();
    sonuc = MetniSayiyaCevir(FormatFloat(QStringLiteral("0.00"), deger, c), nullptr, c);
  }
  return sonuc == 0 ? 0.0 : sonuc;  // no -0
}

QString BakiyeIsareti(double kurusluBakiye) {
  if (kurusluBakiye > 0) return QStringLiteral("B");
  if (kurusluBakiye < 0) return QStringLiteral("A");
  return QStringLiteral(" ");
}

namespace {

double tutar(const DataSet& ds, int row, int col) {
  const double v = ds.floatValue(row, col);
  return std::isfinite(v) ? v : 0.0;
}

}  // namespace

bool BakiyeHesapla(DataSet& EKSTRE) {
  const int borc = EKSTRE.fieldIndex(u"BORC");
  const int alacak = EKSTRE.fieldIndex(u"ALACAK");
  if (borc < 0 || alacak < 0) return false;
  struct Dondur {
    DataSet& v;
    explicit Dondur(DataSet& d) : v(d) { v.disableControls(); }
    ~Dondur() {
      v.first();
      v.enableControls();
    }
  } dondur(EKSTRE);
  if (EKSTRE.fieldIndex(u"BAKIYE") < 0) EKSTRE.addField(QStringLiteral("BAKIYE"), FieldType::Float);
  if (EKSTRE.fieldIndex(u"D") < 0) EKSTRE.addField(QStringLiteral("D"), FieldType::String);
  const int bakiye = EKSTRE.fieldIndex(u"BAKIYE");
  const int d = EKSTRE.fieldIndex(u"D");
  const bool dMetin = EKSTRE.field(d)->isText();
  static const QByteArrayView isaretler[] = {"A", " ", "B"};
  double b = 0;
  const int n = EKSTRE.rowCount();
  for (int r = 0; r < n; ++r) {
    b += tutar(EKSTRE, r, borc) - tutar(EKSTRE, r, alacak);
    const double yazilan = KurusaYuvarla(b);
    if (EKSTRE.isNull(r, bakiye) || EKSTRE.floatValue(r, bakiye) != yazilan)
      EKSTRE.setFloat(r, bakiye, yazilan);
    const QByteArrayView isaret = isaretler[yazilan > 0 ? 2 : yazilan < 0 ? 0 : 1];
    // The server's own mark is mostly the same: a cell is written only when
    // it differs.
    if (dMetin) {
      if (EKSTRE.isNull(r, d) || EKSTRE.rawBytes(r, d) != isaret) EKSTRE.setUtf8(r, d, isaret);
    } else {
      EKSTRE.setString(r, d, QString::fromLatin1(isaret.data(), isaret.size()));
    }
  }
  return true;
}

bool EkstreGetir(const Connection& bagc, int carino, DataSet& EKSTRE) {
  // The reader's rows replace the statement's only once they are all read:
  // a failure half-way leaves it as it was.
  const auto r = KlonlaCagir(bagc, Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
    if (TableReader* okuyucu = p.CariEkstreVer(carino)) {
      EKSTRE.disableControls();
      struct Birak {
        DataSet& v;
        ~Birak() { v.enableControls(); }
      } birak{EKSTRE};
      EKSTRE.loadFromReader(*okuyucu);
    }
  });
  return !r;
}

}  // namespace vlm
