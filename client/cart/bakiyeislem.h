#pragma once
// The open order balances without windows: which columns each opening of
// the balance window shows, the line the changes read, the arithmetic of
// the price dialog, and the calls. The calls run on the calling thread on
// the connection given (the main connection, opened once and closed after);
// a failure to open it or of the call itself is raised, so that it reaches
// the general error display.
#include <QString>

#include "cagri.h"
#include "musteritipi.h"
#include "sepetkurallari.h"

namespace vlm {

class Connection;
class DataSet;
class TSiparisDipAyrinti;
class TSonucBilgisi;

// ---- The openings --------------------------------------------------------

enum class BakiyeAcilisi {
  Gomulu,      // filling the tab "Bakiyeler"
  Modal,       // "Sipariş Bakiyeleriniz" of the previous orders
  CariSecimi,  // "Bakiyelerini Göster" of the customer selection, maximised
};

// The columns and entries an opening shows beyond the defaults.
struct BakiyeGorunumu {
  bool ilkFiyat = false;       // "İlk Fiyat" shown and offered
  bool fiyatDegistir = false;  // the popup's "Fiyat Değiştir"
  bool eldeki = false;         // "Eldeki" shown and offered
  bool alinanVerilen = false;  // ALINANSIPARIS and VERILENSIPARIS shown and offered
  bool durumGizli = false;     // "Durum" hidden and not offered
};
// Type 2 sees the first price and may change prices everywhere. Types 1 and
// 2 see "Eldeki" everywhere, and the received and given orders in the tab
// only; from the customer selection every type sees all three. Type 3 does
// not see the stock state (the customer selection leaves it as it is).
BakiyeGorunumu BakiyeGorunumuHesapla(MusteriTipi tip, BakiyeAcilisi acilis);

// ---- A balance line ---------------------------------------------------------

struct BakiyeSatiri {
  int stokno = 0;         // STOK_STOKNO
  int sepetSirano = 0;    // SIRANO
  int siparisSirano = 0;  // STOKHAR_NO
  double miktar = 0;      // MIKTAR, the quantity ordered
  double kalan = 0;       // KALAN, the open balance
  double birimFiyat = 0;  // BIRIMFIYAT
  double oran1 = 0;       // INDIRIMORANI1
  QString barkod, aciklama, finishkod, marka, model;
  QString teslimEdilen, eldeki;  // as the dialog shows them
};
// The current row of the balances.
BakiyeSatiri BakiyeSatiriOku(const DataSet& bakiyesepet);

// A number as its shortest decimal text with the locale's decimal
// separator, without grouping ("12", "2,5").
QString KisaSayiMetni(double x);

// The price dialog: the net price after the rate (only a rate above 0
// counts) and the same with 18 % VAT.
struct FiyatHesabi {
  double net = 0;
  double kdvDahil = 0;
};
FiyatHesabi FiyatDegistirHesapla(double fiyat, double oran);

// ---- The calls ----------------------------------------------------------------

// BakiyelerVer2 with the login record's CARINO into `bakiyesepet` (every
// row replaced, the real columns in the amount format).
void BakiyeleriGetir(Connection& bagim, const TSonucBilgisi& bilgi, DataSet& bakiyesepet);
// SiparisAytintisiDip(0, idno) copied into `asagi`, on `bagim` opened as
// `acilis` says. False when the connection could not be opened (with
// BaglantiAc the attempts have said so; `asagi` unchanged); with Duz that
// failure is raised like a failure of the call.
bool SiparisDipGetir(Connection& bagim, int idno, TSiparisDipAyrinti& asagi,
                     Acilis acilis = Acilis::Duz);

// The three changes; true when the server made the change. Each sends a
// copy of the login record, the line's SIRANO, STOKHAR_NO and BARKOD, and:
// deleting the balance: STOK_STOKNO, MIKTAR as the quantity and KALAN as
// the balance (BakiyeDuzenle);
bool BakiyeSil(Connection& bagim, const TSonucBilgisi& bilgi, const BakiyeSatiri& satir);
// a new balance: STOK_STOKNO, the new balance as both quantity and balance
// (BakiyeDegistir);
bool BakiyeDegistir(Connection& bagim, const TSonucBilgisi& bilgi, const BakiyeSatiri& satir,
                    double yeniBakiye);
// a new price and rate: stokno 0, MIKTAR as both quantity and balance
// (BakiyeFiyatDegistir).
bool BakiyeFiyatDegistir(Connection& bagim, const TSonucBilgisi& bilgi, const BakiyeSatiri& satir,
                         double fiyat, double oran);

}  // namespace vlm
