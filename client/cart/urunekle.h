#pragma once
// Putting a product of one of the main window's lists into the server cart:
// the routing of a double click, the three add flows and the change of a
// cart line with the product dialog, and the session's cart calls (its
// connection bagc, its login record sbilgi, its cart dataset sepet). They run
// on the user-interface thread; `sahip` owns the dialogs.
#include <QString>

class QWidget;
#include <optional>

#include "hesap.h"

namespace vlm {

class DataSet;
class Oturum;
class PictureBox;
class Tstokayarinti;
struct SepetSatiri;

// ---- Entry points of the lists ---------------------------------------------
// A double click on a row of a list (and the stock list's popup entry
// "Sepete Ekle") calls its list's function with the list's dataset on the
// focused row. Without a current row nothing happens. The dataset is placed
// on the row of that row's STOK_STOKNO, the cart is loaded when it is not
// yet (when that fails, nothing more happens), and a product already in the
// cart opens the change flow of its line (SatirDegistir) instead of the
// list's add flow.
void StokListesindenEkle(Oturum& oturum, QWidget* sahip, DataSet& stok);
void YeniListesindenEkle(Oturum& oturum, QWidget* sahip, DataSet& YENILER);
void KampanyaListesindenEkle(Oturum& oturum, QWidget* sahip, DataSet& kampstok);

// ---- The add flows (the list's dataset on the product) ---------------------
void StokEkle(Oturum& oturum, QWidget* sahip, DataSet& stok, int stokno);
void YeniStokEkle(Oturum& oturum, QWidget* sahip, DataSet& YENILER, int stokno);
void KampanyaliStokEkle(Oturum& oturum, QWidget* sahip, DataSet& kampstok, int stokno);

// ---- The change flow of a cart line ------------------------------------------
// The line `sirano` of the session's cart: the product dialog with the
// line's values; on OK the quantity and the price go to the server
// (SepetGuncelle2 with stokno 0 and the line's own rates) and the cart is
// reloaded.
void SatirDegistir(Oturum& oturum, QWidget* sahip, int sirano);

// The quantity of a dialog closed with OK: its text read as a number. A
// text that is not a number is shown by the general error display, followed
// by `sonuc` (what was left undone), and gives nothing, so that nothing is
// sent.
std::optional<double> DiyalogMiktari(const Tstokayarinti& d, const QString& sonuc);

// ---- The session's cart calls -------------------------------------------------
// Reloads the session's cart from the server (on a clone of bagc).
void SepetGetir(Oturum& oturum);
// Sends the current row of liste with these amounts (SepetEkle2 on bagc);
// a stored line reloads the cart.
void SepeteEkle(Oturum& oturum, DataSet& liste, double miktar, double fiyat, double isk1,
                double isk2, double isk3, double isk4);
// SepetGuncelle2 for the line with the dialog's quantity and price.
void SepetSatirGuncelle(Oturum& oturum, const SepetSatiri& satir, double miktar, double fiyat);
// SiparisKaydet with the confirmation's choices.
bool SiparisGonder(Oturum& oturum, int KN, int kt, const QString& aciklama, int td);
// The product's picture from the server into the image; on any failure the
// image keeps what it shows.
void UrunResmiAl(Oturum& oturum, int stokno, PictureBox* resim);

}  // namespace vlm
