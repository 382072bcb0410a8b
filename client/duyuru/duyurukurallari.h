#pragma once
// The rules of the announcements, the opening advertisement and the tab
// counters, without widgets: the picture text, the action text, the counter
// captions.
#include <QByteArray>
#include <QString>
#include <QList>

namespace vlm {

class TableReader;

// A picture that travels as text: two hexadecimal digits per byte (either
// case); a single final digit gives a byte of its own value; the empty text
// gives no bytes. A character that is not a hexadecimal digit raises
// vlm::Error naming it and its place.
QByteArray HexResimCoz(const QString& metin);

// What an announcement's action text asks for, compared exactly (no trimming).
enum class EylemTuru {
  Yok,       // empty or only blanks
  Kampanya,  // "#KAMPANYA#": the tab "Kampanyalı Stoklar"
  Yeni,      // "#YENİ#": the tab "Yeni Stoklar"
  Arama,     // any other text: a product search for the text as it is
};
EylemTuru EylemCoz(const QString& arama);

// A real number in the locale's general format: the shortest form with up to
// 15 significant digits, the locale's decimal separator, no thousands
// separators (3.0 → "3", 3.5 → "3,5" in Turkish).
QString GenelSayi(double deger);

// A tab caption to write: the page's name and its caption.
struct SayacBasligi {
  QString sayfa;
  QString baslik;
  bool operator==(const SayacBasligi&) const = default;
};

// The captions of one row of the counters (BalonGetir), read by position:
// 0 cart lines "n=Sepet", 1 new products "n=Yeni Stoklar", 2 campaign
// products "n=Kampanyalı", 4 open balances (a real number) "x=Bakiyeler";
// position 3 is read and shown nowhere. A row with fewer values gives the
// captions it has values for.
QList<SayacBasligi> BalonBasliklari(const TableReader& satir);

// The announcements tab's caption for a count: "n=Duyurular".
QString DuyuruBasligi(int adet);

}  // namespace vlm
