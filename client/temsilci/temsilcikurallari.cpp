/*
 * Turns the desk's inputs into plain values with no widgets involved: the search text, the
 * counter-button table with its hints and captions, the information panel's texts for one customer
 * row, and a report request with its file name. The dialog calls these functions and writes their
 * results into its widgets. CariPaneli reads one row of the customer DataSet by column name.
 * RaporIstegiHazirla combines the focused row with the login record, and RaporDosyasi names the
 * PDF that such a request produces.
 */
#include "temsilcikurallari.h"

#include "dataset.h"
#include "musteritipi.h"
#include "records.h"
#include "sayibicim.h"

namespace vlm {

QString HarfDuzelt(const QString& metin) {
  QString s = metin;
  // QChar 0x0131 is the dotless small i, and only that letter is mapped, so "ışık" becomes "işik"
  // and every other letter, capitals included, stays as it is.
  s.replace(QChar(0x0131), QLatin1Char('i'));
  return s;
}

QString CariAramaMetni(const QString& kutu) {
  // A box holding only blanks gives the empty text, which is the same search "Tüm Carileri
  // Listeler" makes after clearing the box.
  return HarfDuzelt(kutu).trimmed();
}

const std::array<SayacDugmesi, 8>& SayacDugmeleri() {
  // This is a function-local static, built once on the first call and returned by reference. The
  // dialog's sayaclar[i] is built from entry i, so reordering entries here moves buttons, hints
  // and click kinds together.
  static const std::array<SayacDugmesi, 8> dugmeler = {{
      {"sBitBtn2", "Tüm Carileri Listeler", 0},
      {"sepettus", "Sipariş sepetinde \r\nstok olan carileri listeler.", 1},
      {"alinditus", "Yeni Alınan \r\nSiparişleri Listeler", 2},
      {"onaylanditus", "Onaylanan Siparişler", 3},
      {"goruldutus", "Görülen Siparişler", 4},
      {"parcalihazirlandi", "Eksik Hazırlanan siparişler", 5},
      {"hazirlanditus", "Hazırlanan Siparişler", 6},
      {"sevktus", "Sevk Edilen Siparişler", 7},
  }};
  return dugmeler;
}

QString IpucuMetni(const char* ipucu) {
  QString s = QString::fromUtf8(ipucu);
  // Only the pair "\r\n" is replaced, so a lone "\r" would stay in the tip.
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

QString SepetSayaci(int sayi) {
  // For example, 0 or -3 give an empty caption and 12 gives "12". This differs from
  // DurumSayaclari, which shows "0".
  return sayi <= 0 ? QString() : QString::number(sayi);
}

std::array<QString, 6> DurumSayaclari(const TTusSonuclari& t) {
  // The dialog writes element i into sayaclar[i + 2], so this order must follow the buttons from
  // index 2 on: ParcaliHazirlandi (kind 5) comes before Hazirlandi (kind 6), as in the button
  // table.
  return {QString::number(t.Alindi()),           QString::number(t.Onaylandi()),
          QString::number(t.Goruldu()),          QString::number(t.ParcaliHazirlandi()),
          QString::number(t.Hazirlandi()),       QString::number(t.SevkEdildi())};
}

QString BakiyeMetni(double tlbakiye, const QString& durum) {
  // With comma grouping, 1234.5 and durum "B" give "1,234.50 B".
  return FormatFloat(QString::fromLatin1(kTutarBicimi), tlbakiye) + QLatin1Char(' ') + durum;
}

QList<PanelSatiri> CariPaneli(const DataSet& cariler, int satir) {
  // The column is looked up by name on every call. The dialog also calls CariPaneli with row -1
  // only to read etiket and ad, and ignores the texts of that call.
  const auto metin = [&](const char* alan) {
    return cariler.stringValue(satir, cariler.fieldIndex(QString::fromLatin1(alan)));
  };
  const auto satirlar = [](std::initializer_list<QString> parcalar) {
    // Empty parts are kept, so a missing ADRES2 leaves an empty line between ADRES1 and "ILCE/IL".
    return QStringList(parcalar).join(QLatin1Char('\n'));
  };
  const QString sep = QStringLiteral("/");
  // The order of these entries is the label order: the dialog gives bilgiEtiketleri[i] the text of
  // entry i, so inserting an entry here shifts every later value.
  return {
      {QStringLiteral("CariKod:"), QStringLiteral("CARIKODl"), metin("CARIKOD")},
      {QStringLiteral("Cari Adı:"), QStringLiteral("CARIADIl"), metin("CARIADI")},
      {QStringLiteral("Yetkili:"), QStringLiteral("YETKILIl"), metin("YETKILI")},
      {QStringLiteral("Özel Kod:"), QStringLiteral("OZELKODl"), metin("OZELKOD")},
      {QStringLiteral("Ana Grup:"), QStringLiteral("ANAGRUPl"), metin("ANAGRUP")},
      {QStringLiteral("Alt Grup:"), QStringLiteral("ALTGRUPl"), metin("ALTGRUP")},
      {QStringLiteral("Adres:"), QStringLiteral("ADRESl"),
       satirlar({metin("ADRES1"), metin("ADRES2"), metin("ILCE") + sep + metin("IL")})},
      {QStringLiteral("Vergi D.:"), QStringLiteral("VERGIl"),
       metin("VERGIDAIRESI") + sep + metin("VERGINO")},
      {QStringLiteral("Telefon:"), QStringLiteral("TELEFONl"),
       satirlar({metin("TEL1"), metin("TEL2")})},
      {QStringLiteral("Fax:"), QStringLiteral("FAXl"), satirlar({metin("FAX1"), metin("FAX2")})},
      {QStringLiteral("Gsm:"), QStringLiteral("GSMl"), metin("GSM")},
      {QStringLiteral("E-mail:"), QStringLiteral("EMAILl"), metin("EMAIL")},
      {QStringLiteral("İndirim %:"), QStringLiteral("INDIRIMl"), metin("INDIRIM")},
      {QStringLiteral("Vade (Gün):"), QStringLiteral("VADEl"), metin("VADE")},
      {QStringLiteral("Bakiye:"), QStringLiteral("BAKIYEl"),
       BakiyeMetni(cariler.floatValue(satir, cariler.fieldIndex(u"TLBAKIYE")), metin("DURUM"))},
  };
}

std::optional<RaporIstegi> RaporIstegiHazirla(CariRaporu rapor, const TSonucBilgisi& bilgi,
                                              const std::optional<OdakSatiri>& satir) {
  // A row whose CARINO is 0 or less counts as no row. With carino 0, CariOzeti and
  // AlisSatisTablosu give nothing, while TopluAlacakVadeleri still builds its request.
  const bool satirVar = satir && satir->carino > 0;
  switch (rapor) {
    case CariRaporu::CariOzeti:
      if (!satirVar) return std::nullopt;
      return RaporIstegi{6, satir->carino, satir->satici, false};
    case CariRaporu::AlisSatisTablosu:
      if (!satirVar) return std::nullopt;
      // This report asks about the login record's customer, not the row's; the row only supplies
      // its seller and must pass the check above. It is the only report that asks for two dates.
      return RaporIstegi{7, bilgi.CARINO(), satir->satici, true};
    case CariRaporu::TopluAlacakVadeleri:
      // This request needs no row and uses customer 0. The representative is the user's ADI only
      // when the customer type reads as Tip1.
      return RaporIstegi{6, 0,
                         MusteriTipiOku(bilgi.MusteriTipi()) == MusteriTipi::Tip1
                             ? bilgi.ADI()
                             : QStringLiteral("."),
                         false};
  }
  // Reached only for a value outside the three enumerators.
  return std::nullopt;
}

QString RaporDosyasi(const QString& klasor, int raporno, int carino) {
  // The two numbers are added, not joined, after widening to 64 bits so the sum cannot overflow
  // int. For example, report 6 for customer 120 gives klasor + "/rapor126.pdf".
  return klasor + QStringLiteral("/rapor") + QString::number(qint64(raporno) + carino) +
         QStringLiteral(".pdf");
}

}  // namespace vlm
