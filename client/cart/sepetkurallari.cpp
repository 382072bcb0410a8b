/*
 * Cart and order rules that work only on local data: totals from a dataset, amount texts, the
 * merged note memo and quantity checks. It also reads a cart line into a SepetSatiri, names status
 * codes and checks the order confirmation fields. SecimVarmi is the only one that moves a
 * dataset's cursor; the rest read by row index or the current row.
 */
#include "sepetkurallari.h"

#include "dataset.h"
#include "records.h"
#include "sayibicim.h"
#include "sepetislem.h"

#include <QLocale>
#include <cmath>

namespace vlm {

namespace {

// A cell of a column that may be missing; NULL, missing and non-finite
// values are 0.
double tutar(const DataSet& veri, int row, int col) {
  // A negative index means the column is missing, so every row counts 0 for it.
  if (col < 0 || veri.isNull(row, col)) return 0;
  const double x = veri.floatValue(row, col);
  return std::isfinite(x) ? x : 0;
}

}  // namespace

// Only rows with SEC equal to 1 count, and without a SEC column every total stays 0. Each running
// sum goes through Yuvarla at every step, not once at the end. Example: selected rows with TUTAR
// 100 and 50, INDIRIMTUTAR 10 and 0 and VERGITUTARI 25 and 0 give toplam 150, indirim 10,
// araToplam 140 and genelToplam 165.
SepetToplamlari SepetToplamHesapla(const DataSet& sepet) {
  SepetToplamlari t;
  const int sec = sepet.fieldIndex(u"SEC");
  const int tut = sepet.fieldIndex(u"TUTAR");
  const int ind = sepet.fieldIndex(u"INDIRIMTUTAR");
  const int ver = sepet.fieldIndex(u"VERGITUTARI");
  if (sec >= 0) {
    for (int r = 0; r < sepet.rowCount(); ++r) {
      if (sepet.intValue(r, sec) != 1) continue;
      t.toplam = Yuvarla(t.toplam + tutar(sepet, r, tut));
      t.indirim = Yuvarla(t.indirim + tutar(sepet, r, ind));
      t.vergi = Yuvarla(t.vergi + tutar(sepet, r, ver));
    }
  }
  t.araToplam = Yuvarla(t.toplam - t.indirim);
  t.genelToplam = Yuvarla(t.araToplam + t.vergi);
  return t;
}

// Every row counts, and VERGITUTARI is not read; vergi is derived from araToplam. With araToplam
// 100, vergi is Yuvarla(118) less 100.
SepetToplamlari SiparisToplamHesapla(const DataSet& satirlar) {
  SepetToplamlari t;
  const int tut = satirlar.fieldIndex(u"TUTAR");
  const int ind = satirlar.fieldIndex(u"INDIRIMTUTAR");
  for (int r = 0; r < satirlar.rowCount(); ++r) {
    t.toplam = Yuvarla(t.toplam + tutar(satirlar, r, tut));
    t.indirim = Yuvarla(t.indirim + tutar(satirlar, r, ind));
  }
  t.araToplam = Yuvarla(t.toplam - t.indirim);
  t.vergi = Yuvarla(t.araToplam * 1.18) - t.araToplam;
  t.genelToplam = Yuvarla(t.araToplam + t.vergi);
  return t;
}

QString GenelToplamYazisi(double tutar) {
  return FormatFloat(QStringLiteral("#,###,##00.00"), tutar);
}

QString AlaninNotuMetni(const QString& bizimMesaj, const QString& saticiNotu) {
  QString metin = bizimMesaj;
  // A note that is empty or only whitespace returns our message unchanged.
  if (saticiNotu.trimmed().isEmpty()) return metin;
  // The memo's lines: a text that ends with a line break has no empty line
  // after it, and an empty text has none at all.
  if (metin.endsWith(QLatin1String("\r\n")))
    metin.chop(2);
  else if (metin.endsWith(QLatin1Char('\n')) || metin.endsWith(QLatin1Char('\r')))
    metin.chop(1);
  QStringList satirlar;
  // Example: "Merhaba\r\n" with note "X" gives "Merhaba", the dashes, "Satıcı Notu:" and "X" on
  // four lines. An empty message starts the memo at the dashes.
  if (!bizimMesaj.isEmpty()) satirlar << metin;
  satirlar << QStringLiteral("----------------------") << QStringLiteral("Satıcı Notu:")
           << saticiNotu;
  return satirlar.join(QLatin1Char('\n'));
}

AdetDurumu AdetSinamasi(const QString& metin, int enAz, int enCok) {
  bool tamam = false;
  // The current locale parses the trimmed text, and the bounds are inclusive. With 1 and 10, "10"
  // is valid, "11" is out of range, and "1.5" or an empty text is not a number.
  const qlonglong adet = QLocale().toLongLong(metin.trimmed(), &tamam);
  if (!tamam) return AdetDurumu::SayiDegil;
  return adet < enAz || adet > enCok ? AdetDurumu::SinirDisi : AdetDurumu::Gecerli;
}

QString AdetSinirUyarisi(int enAz, int enCok) {
  const QLocale yerel;
  return QStringLiteral("Adet %1 ile %2 arasında olmalıdır !")
      .arg(yerel.toString(enAz), yerel.toString(enCok));
}

QString TutarYazisi(double tutar) {
  return FormatFloat(QLatin1String(kTutarBicimi), tutar);
}

bool VeriVarmi(const DataSet& veri) {
  return veri.fieldCount() > 0 && !veri.isEmpty();
}

// The dataset is not const because the scan moves its cursor. Without a SEC column the cursor is
// moved past the last row. Otherwise it stops on the first row with SEC equal to 1, or at eof when
// no row has it.
bool SecimVarmi(DataSet& veri) {
  if (!VeriVarmi(veri)) return false;
  const int sec = veri.fieldIndex(u"SEC");
  if (sec < 0) {
    veri.last();
    veri.next();
    return false;
  }
  for (veri.first(); !veri.eof(); veri.next())
    if (veri.intValue(veri.recNo(), sec) == 1) return true;
  return false;
}

// Reads the current row; a missing column reads as 0 or an empty string.
SepetSatiri SepetSatiriOku(const DataSet& sepet) {
  SepetSatiri s;
  s.sirano = SatirTamsayi(sepet, u"SIRANO");
  s.stokno = SatirTamsayi(sepet, u"STOKNO");
  s.barkod = SatirMetin(sepet, u"BARKOD");
  s.stokadi = SatirMetin(sepet, u"STOKADI");
  s.marka = SatirMetin(sepet, u"MARKA");
  s.finishkod = SatirMetin(sepet, u"FINISHKOD");
  s.model = SatirMetin(sepet, u"MODEL");
  s.kdv = SatirSayi(sepet, u"KDV");
  s.miktar = SatirSayi(sepet, u"MIKTAR");
  s.birimfiyat = SatirSayi(sepet, u"BIRIMFIYAT");
  s.oranlar = {SatirSayi(sepet, u"INDIRIMORANI1"), SatirSayi(sepet, u"INDIRIMORANI2"),
               SatirSayi(sepet, u"INDIRIMORANI3"), SatirSayi(sepet, u"INDIRIMORANI4")};
  return s;
}

QString SatirSilAciklamasi(const SepetSatiri& satir) {
  return satir.barkod + QLatin1Char('-') + satir.stokadi;
}

QString SepetDurumAdi(int durum) {
  switch (durum) {
    case 0: return QStringLiteral("Yok");
    case 1: return QStringLiteral("Var");
    case 2: return QStringLiteral("Telefon Açınız");
    case 3: return QStringLiteral("Yolda");
    case 4: return QStringLiteral("Özel Sipariş");
    case 5: return QStringLiteral("Tedarik Sürecinde");
    // Codes outside 0 to 5 show as their digits, so 7 reads "7".
    default: return QString::number(durum);
  }
}

QString SiparisOzeti(const TSonucBilgisi& sbilgi, const QString& toplam) {
  return QStringLiteral("Kullanıcı: ") + sbilgi.ADI() + QLatin1Char('\n') +
         QStringLiteral("Cari     : ") + sbilgi.CariAdi() + QLatin1Char('\n') +
         QStringLiteral("Tutar    : ") + toplam;
}

// Two or more choices preselect index 1, exactly one preselects index 0, and none gives -1,
// meaning no selection.
int TeslimOnSecimi(int adet) {
  if (adet >= 2) return 1;
  return adet == 1 ? 0 : -1;
}

// Checks run in this order, and only the first gap is reported. Index 0 is a valid delivery mode
// or cargo type, but a kargo of 0 counts as not chosen.
QString SiparisOnayEksigi(int teslim, int kargoTuru, int kargo) {
  if (teslim < 0) return QStringLiteral("Lütfen Teslim Durumu Seçiniz !");
  if (kargoTuru < 0) return QStringLiteral("Lütfen Kargo Türünü Seçiniz !");
  if (kargo <= 0) return QStringLiteral("Lütfen Kargo  Seçiniz !");
  return QString();
}

}  // namespace vlm
