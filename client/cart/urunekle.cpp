/*
 * Routes a list's double click either to the change flow of a line already in the cart or to one
 * of three add flows. The add flows and the change flow all fill the product dialog Tstokayarinti,
 * show it modally and send what it holds through the session's cart calls. yonlendir places the
 * list on the row's STOK_STOKNO, loads the session cart when it is not yet loaded and looks the
 * product up in it. ekle varies by list only in captions and in whether prices are copied. The
 * wrappers at the end hand the session's bagc, sbilgi and sepet to the lower-level calls of the
 * same names.
 */
#include "urunekle.h"

#include "async.h"
#include "dataset.h"
#include "error.h"
#include "modal.h"
#include "numberedit.h"
#include "picturebox.h"
#include "sayibicim.h"
#include "sepetislem.h"
#include "oturum.h"
#include "records.h"
#include "tstokayarinti.h"

#include <QLabel>
#include <QSpinBox>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace vlm {

namespace {

// Chooses the caption and price rules that ekle applies; each of the three add flows passes its
// own value.
enum class Liste { Stok, Yeni, Kampanya };

// The routing of a double click.
void yonlendir(Oturum& oturum, QWidget* sahip, DataSet& liste,
               void (*listeAkisi)(Oturum&, QWidget*, DataSet&, int)) {
  // A negative recNo means there is no current row, and a list without STOK_STOKNO gives nothing
  // to route on.
  if (liste.recNo() < 0 || !liste.fieldByName(u"STOK_STOKNO")) return;
  const int stokno = SatirTamsayi(liste, u"STOK_STOKNO");
  // Moves the dataset to that product's row, so the add flow reads this product's fields.
  liste.locate(u"STOK_STOKNO", stokno);
  // Without the cart there is no telling whether the product is in it: a
  // cart that cannot be loaded (already reported) stops here.
  DataSet& sepet = oturum.sepet();
  // A fieldCount of 0 marks a cart not loaded yet; when SepetGetir returns false the routing ends
  // here.
  if (sepet.fieldCount() == 0 && !SepetGetir(oturum.bagc(), oturum.sbilgi(), sepet)) return;
  if (sepet.fieldByName(u"STOKNO") && sepet.locate(u"STOKNO", stokno)) {
    // locate has left the cart on the matching line, so its SIRANO picks the line to change.
    SatirDegistir(oturum, sahip, SatirTamsayi(sepet, u"SIRANO"));
    return;
  }
  listeAkisi(oturum, sahip, liste, stokno);
}

// Fills the dialog from the row, shows it and sends the line on OK.
void ekle(Oturum& oturum, QWidget* sahip, DataSet& liste, int stokno, Liste tur) {
  // The dialog is freed when ekle returns, whichever return it takes.
  const std::unique_ptr<Tstokayarinti> d(Tstokayarinti::Ac(sahip, stokno));
  UrunResmiAl(oturum, stokno, d->Image1);
  d->kdvoran = SatirSayi(liste, u"KDV");
  d->barkod->setText(SatirMetin(liste, u"BARKOD"));
  d->adi->setText(SatirMetin(liste, u"ADI"));
  d->marka->setText(SatirMetin(liste, u"MARKA"));
  d->finishkod->setText(SatirMetin(liste, u"FINISHKOD"));
  d->model->setText(SatirMetin(liste, u"MODEL"));
  // Accounts that work for several customers get KilidiAc and, in the Stok and Yeni lists, a
  // visible GridPanel2.
  const bool yetkili = BirdenCokCariyeCalisir(oturum.musteriTipi());
  if (yetkili) d->KilidiAc();

  // K is the row's campaign flag. Example in Stok: K = 2 gives "Kampanyalı Fiyat:" and "Kampanyalı
  // " + INDIRIMYAZI; K = 0 gives "İndirim: %" + INDIRIMYAZI; K = -1 sets no caption and copies
  // none of the five amounts.
  const int k = SatirTamsayi(liste, u"K");
  const QString yazi = SatirMetin(liste, u"INDIRIMYAZI");
  const QString kampanyali = QStringLiteral("Kampanyalı ") + yazi;
  bool fiyatlar = true;
  switch (tur) {
    case Liste::Stok:
      d->GridPanel2->setVisible(yetkili);
      fiyatlar = k >= 0;  // a negative flag leaves price and rates at 0
      if (k > 0) {
        d->fiyatlbl->setText(QStringLiteral("Kampanyalı Fiyat:"));
        d->indirimoran->setText(kampanyali);
      } else if (k == 0) {
        d->indirimoran->setText(QStringLiteral("İndirim: %") + yazi);
      }
      break;
    // Yeni has no negative case: every flag of 0 or below gets the discount caption, and the
    // prices are always copied.
    case Liste::Yeni:
      d->GridPanel2->setVisible(yetkili);
      if (k > 0) {
        d->fiyatlbl->setText(QStringLiteral("Kampanyalı Fiyat:"));
        d->indirimoran->setText(kampanyali);
      } else {
        d->indirimoran->setText(QStringLiteral("İndirim:  % ") + yazi);
      }
      break;
    // Campaign rows always get the campaign captions, and GridPanel2 is not touched here.
    case Liste::Kampanya:
      d->fiyatlbl->setText(QStringLiteral("Kampanyalı Fiyat:"));
      d->indirimoran->setText(kampanyali);
      break;
  }
  if (fiyatlar) {
    d->birimfiyat->setValue(SatirSayi(liste, u"FIYAT"));
    d->edindirim1->setValue(SatirSayi(liste, u"IND1"));
    d->edindirim2->setValue(SatirSayi(liste, u"IND2"));
    d->edindirim3->setValue(SatirSayi(liste, u"IND3"));
    d->edindirim4->setValue(SatirSayi(liste, u"IND4"));
  }

  // Cancel sends nothing; the quantity is read only after OK.
  if (ModalGoster(d.get()) != QDialog::Accepted) return;
  const std::optional<double> miktar = DiyalogMiktari(*d, QStringLiteral("Ürün sepete eklenmedi."));
  if (!miktar) return;
  // Price and rates are read back from the dialog rather than from the list, so values changed in
  // the dialog are the ones sent.
  SepeteEkle(oturum, liste, *miktar, d->birimfiyat->value(), d->edindirim1->value(),
             d->edindirim2->value(), d->edindirim3->value(), d->edindirim4->value());
}

}  // namespace

std::optional<double> DiyalogMiktari(const Tstokayarinti& d, const QString& sonuc) {
  const QString adetMetni = d.AdetMetni();
  bool tamam = false;
  const double miktar = MetniSayiyaCevir(adetMetni, &tamam);
  // A text that MetniSayiyaCevir accepts is returned as is. Any other text is quoted in the error,
  // followed by sonuc, and no value is returned.
  if (tamam) return miktar;
  GenelHataGoster(std::make_exception_ptr(
      Error(QStringLiteral("Adet bir sayı değil: \"%1\". ").arg(adetMetni) + sonuc)));
  return std::nullopt;
}

// Each entry point binds its own list's add flow, so yonlendir stays one routine for all three
// lists.
void StokListesindenEkle(Oturum& oturum, QWidget* sahip, DataSet& stok) {
  yonlendir(oturum, sahip, stok, &StokEkle);
}
void YeniListesindenEkle(Oturum& oturum, QWidget* sahip, DataSet& YENILER) {
  yonlendir(oturum, sahip, YENILER, &YeniStokEkle);
}
void KampanyaListesindenEkle(Oturum& oturum, QWidget* sahip, DataSet& kampstok) {
  yonlendir(oturum, sahip, kampstok, &KampanyaliStokEkle);
}

void StokEkle(Oturum& oturum, QWidget* sahip, DataSet& stok, int stokno) {
  ekle(oturum, sahip, stok, stokno, Liste::Stok);
}
void YeniStokEkle(Oturum& oturum, QWidget* sahip, DataSet& YENILER, int stokno) {
  ekle(oturum, sahip, YENILER, stokno, Liste::Yeni);
}
void KampanyaliStokEkle(Oturum& oturum, QWidget* sahip, DataSet& kampstok, int stokno) {
  ekle(oturum, sahip, kampstok, stokno, Liste::Kampanya);
}

namespace {

// A product dialog filled from a cart line, as the change flow shows it.
std::unique_ptr<Tstokayarinti> degisimDiyalogu(Oturum& oturum, QWidget* sahip,
                                               const SepetSatiri& satir) {
  // Only the cart line's own values are used; unlike ekle, no list row is read.
  std::unique_ptr<Tstokayarinti> d(Tstokayarinti::Ac(sahip, satir.stokno));
  UrunResmiAl(oturum, satir.stokno, d->Image1);
  d->barkod->setText(satir.barkod);
  d->adi->setText(satir.stokadi);
  d->marka->setText(satir.marka);
  d->finishkod->setText(satir.finishkod);
  d->model->setText(satir.model);
  d->kdvoran = satir.kdv;
  d->edindirim1->setValue(satir.oranlar[0]);
  d->edindirim2->setValue(satir.oranlar[1]);
  d->edindirim3->setValue(satir.oranlar[2]);
  d->edindirim4->setValue(satir.oranlar[3]);
  // Accounts working for several customers get the dialog unlocked and GridPanel2 shown.
  if (BirdenCokCariyeCalisir(oturum.musteriTipi())) {
    d->KilidiAc();
    d->GridPanel2->setVisible(true);
  }
  d->birimfiyat->setValue(satir.birimfiyat);
  // A line above the box's limit keeps its quantity: an OK meant for the
  // price must not cut it down.
  const double m = std::isfinite(satir.miktar) ? satir.miktar : 1;
  // Example: 2.6 rounds to 3; 0 or a negative value is raised to 1; NaN or infinity becomes 1;
  // values above INT_MAX are capped before the conversion, so the int cannot overflow.
  const int miktar = int(std::lround(std::clamp(m, 1.0, double(std::numeric_limits<int>::max()))));
  // The maximum only grows. Example: a quantity of 5000 on a box whose limit is lower raises the
  // limit to 5000, so setValue keeps 5000.
  d->adet->setMaximum(std::max(d->adet->maximum(), miktar));
  d->adet->setValue(miktar);
  return d;
}

}  // namespace

void SatirDegistir(Oturum& oturum, QWidget* sahip, int sirano) {
  DataSet& sepet = oturum.sepet();
  // The cart is moved only when its current line is not already sirano. An unknown sirano ends the
  // flow without a dialog.
  if (SatirTamsayi(sepet, u"SIRANO") != sirano && !sepet.locate(u"SIRANO", sirano)) return;
  // The line is read before the dialog opens, and the update is sent with these values.
  const SepetSatiri satir = SepetSatiriOku(sepet);
  const std::unique_ptr<Tstokayarinti> d = degisimDiyalogu(oturum, sahip, satir);
  if (ModalGoster(d.get()) != QDialog::Accepted) return;
  const std::optional<double> miktar = DiyalogMiktari(*d, QStringLiteral("Satır değiştirilmedi."));
  if (!miktar) return;
  SepetSatirGuncelle(oturum, satir, *miktar, d->birimfiyat->value());
  // Reloads the cart after every update; SepetSatirGuncelle returns nothing here to decide on.
  SepetGetir(oturum);
}

void SepetGetir(Oturum& oturum) {
  SepetGetir(oturum.bagc(), oturum.sbilgi(), oturum.sepet());
}

void SepeteEkle(Oturum& oturum, DataSet& liste, double miktar, double fiyat, double isk1,
                double isk2, double isk3, double isk4) {
  SepeteEkle(oturum.bagc(), oturum.sbilgi(), liste, oturum.sepet(), miktar, fiyat,
             {isk1, isk2, isk3, isk4});
}

void SepetSatirGuncelle(Oturum& oturum, const SepetSatiri& satir, double miktar, double fiyat) {
  SepetSatirGuncelle(oturum.bagc(), oturum.sbilgi(), satir, miktar, fiyat, oturum.sepet());
}

bool SiparisGonder(Oturum& oturum, int KN, int kt, const QString& aciklama, int td) {
  return SiparisGonder(oturum.bagc(), oturum.sbilgi(), KN, kt, aciklama, td);
}

void UrunResmiAl(Oturum& oturum, int stokno, PictureBox* resim) {
  // An empty result leaves the picture as it was.
  if (const std::optional<QImage> r = UrunResmiOku(oturum.bagc(), stokno))
    resim->setPicture(QPixmap::fromImage(*r));
}

}  // namespace vlm
