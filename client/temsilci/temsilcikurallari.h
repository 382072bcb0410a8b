#pragma once
// The sales representative's desk without widgets: the search text, the
// counter buttons and their captions, the texts of the information panel
// "Cari Bilgileri", the three reports of the customer list and their files.
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace vlm {

class DataSet;
class TSonucBilgisi;
class TTusSonuclari;

// Every "ı" of the text becomes "i" (case-sensitive, every occurrence).
QString HarfDuzelt(const QString& metin);
// The text CariAra gets from the search box: HarfDuzelt, then the blanks at
// both ends trimmed.
QString CariAramaMetni(const QString& kutu);

// ---- The button row ----------------------------------------------------------
// The buttons left to right: the control's name, its hint (as the system
// words it, "\r\n" included) and the list kind of its click (0: every
// customer, a search with the empty text).
struct SayacDugmesi {
  const char* ad;
  const char* ipucu;
  int tur;
};
const std::array<SayacDugmesi, 8>& SayacDugmeleri();
// A hint as a tool tip shows it: its "\r\n" line breaks as line breaks.
QString IpucuMetni(const char* ipucu);

// The cart counter: empty for 0 or less, the decimal number otherwise.
QString SepetSayaci(int sayi);
// The six order-state counters in the order of their buttons (alinditus,
// onaylanditus, goruldutus, parcalihazirlandi, hazirlanditus, sevktus), each
// its number, 0 included.
std::array<QString, 6> DurumSayaclari(const TTusSonuclari& t);

// ---- The information panel ---------------------------------------------------
struct PanelSatiri {
  QString etiket;  // "CariKod:"
  QString ad;      // the value label's object name ("CARIKODl")
  QString metin;
};
// "Bakiye:": TLBAKIYE as "#,###,##0.00" in the number locale, one blank, DURUM.
QString BakiyeMetni(double tlbakiye, const QString& durum);
// The panel's labels for one row of the customer table, in their order. A
// missing column or an empty (null) cell gives an empty text; an empty
// balance is 0.
QList<PanelSatiri> CariPaneli(const DataSet& cariler, int satir);

// ---- Reports -----------------------------------------------------------------
enum class CariRaporu {
  CariOzeti,           // "Cari Özeti Göster"
  AlisSatisTablosu,    // "Cari Alış Satış Tablosu (Satıcılı)"
  TopluAlacakVadeleri  // "Cari Toplu Alacak Vadeleri"
};

// The focused row of the customer list, as far as the reports read it.
struct OdakSatiri {
  int carino = 0;
  QString satici;  // SATICISI
};

// What one report asks the server for, before the dates.
struct RaporIstegi {
  int raporno = 0;
  int carino = 0;
  QString saticiadi;
  bool ikiTarih = false;  // the date dialog asks for two dates
};

// The request of an entry: nothing when the entry needs a focused row with a
// CARINO above 0 and has none. The account summary (6) is the row's
// customer; the sales table (7) is the login record's customer (the row
// only has to be there); the bulk receivables (6 with customer 0) name the
// representative "." or, for customer type 1, the user's FADI.
std::optional<RaporIstegi> RaporIstegiHazirla(CariRaporu rapor, const TSonucBilgisi& bilgi,
                                              const std::optional<OdakSatiri>& satir);
// The report's file: klasor + "/rapor" + (raporno + carino) + ".pdf".
QString RaporDosyasi(const QString& klasor, int raporno, int carino);

}  // namespace vlm
