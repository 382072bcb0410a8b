/*
 * Helpers of the stock search. They fold Turkish letters typed into the search box, check the
 * minimum search length, build the multi-line price text that the narrow stock grid shows, and run
 * the server search itself. StokAra works on a clone of the connection through KlonlaCagir, loads
 * the server's packet into the dataset and formats its numbers. StokListesi calls it from a
 * background task.
 */
#include "stokarama.h"

#include "cagri.h"
#include "connection.h"
#include "dataset.h"
#include "error.h"
#include "proxim.h"
#include "records.h"
#include "sayibicim.h"

namespace vlm {

// Lower-case ı folds to capital I, the only mapping that changes case; the search box's caller
// upper-cases the result in any case.
QChar AramaHarfiKatla(QChar c) {
  switch (c.unicode()) {
    case 0x011F: return QLatin1Char('g');  // ğ
    case 0x00FC: return QLatin1Char('u');  // ü
    case 0x015F: return QLatin1Char('s');  // ş
    case 0x00F6: return QLatin1Char('o');  // ö
    case 0x00E7: return QLatin1Char('c');  // ç
    case 0x011E: return QLatin1Char('G');  // Ğ
    case 0x00DC: return QLatin1Char('U');  // Ü
    case 0x015E: return QLatin1Char('S');  // Ş
    case 0x0130: return QLatin1Char('I');  // İ
    case 0x00D6: return QLatin1Char('O');  // Ö
    case 0x00C7: return QLatin1Char('C');  // Ç
    case 0x0131: return QLatin1Char('I');  // ı
    default: return c;
  }
}

bool AramaMetniYeterli(const QString& metin) {
  // Example: "  ab " trims to "ab", which has 2 characters and fails; "abc" passes.
  return metin.trimmed().size() >= 3;
}

QString FiyatBilgisiMetni(double listeFiyat, double kampanyaFiyat, double netFiyat, double kdvDahil,
                          const QLocale& yerel) {
  const QString bicim = QString::fromLatin1(kTutarBicimi);
  const QString satirSonu = QStringLiteral("\r\n");
  QString metin =
      QStringLiteral("Liste Fiyatı: ") + FormatFloat(bicim, listeFiyat, yerel) + satirSonu;
  // The campaign line appears only for a positive price, so a product whose campaign price is 0
  // gets three lines.
  if (kampanyaFiyat > 0)
    metin +=
        QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat(bicim, kampanyaFiyat, yerel) + satirSonu;
  metin += QStringLiteral("NetFiyat: ") + FormatFloat(bicim, netFiyat, yerel) + satirSonu;
  metin += QStringLiteral("KDV li Fiyat: ") + FormatFloat(bicim, kdvDahil, yerel) + satirSonu;
  return metin;
}

bool StokAra(const Connection& bagc, const TSonucBilgisi& sbilgi, const QString& metin,
             DataSet& stok) {
  // The call takes the record by unique_ptr, so a copy is made for it to consume.
  auto kopya = std::make_unique<TSonucBilgisi>();
  kopya->Kopyala(sbilgi);
  const auto r = KlonlaCagir(bagc, Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
    // Display updates stay suspended while the rows are replaced, on every path.
    struct Bastir {
      DataSet& veri;
      explicit Bastir(DataSet& v) : veri(v) { veri.disableControls(); }
      ~Bastir() { veri.enableControls(); }
    } bastir(stok);
    stok.loadFromPacket(p.StokAraGetir(metin, std::move(kopya)));
    // A packet without IND1 is rejected by throwing, before SayiBicimle formats the rows.
    if (!stok.fieldByName(u"IND1")) throw Error(QStringLiteral("IND1"));
    SayiBicimle(stok);
  });
  return !r;
}

}  // namespace vlm
