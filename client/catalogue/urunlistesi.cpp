/*
 * Builds the two ready-made product lists from one configuration record. The factory functions
 * fill a UrunListesiAyari, and the constructor turns it into a page in the frame holding a styled
 * grid bound to a dataset shared with background loads. Showing the page starts a load through
 * SekmeYuklemesi. Its result comes back to sonuclandir, which hides columns the result lacks,
 * writes the counted caption, reports a connection failure and repeats the load if a showing came
 * meanwhile. Resizes and logins reapply the width rule and the customer-type rules, and a double
 * click positions the dataset on the row's stock number and emits it for the cart.
 */
#include "urunlistesi.h"

#include "async.h"
#include "busyindicator.h"
#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "mesaj.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "sekmeyuklemesi.h"
#include "sekme.h"
#include "urunlistesisutunlari.h"

#include <QFont>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QDebug>

namespace vlm {

// The new-products list uses Tahoma at 13 px with white even rows, applies the width rule on every
// resize, and hides the campaign columns when KampanyaGizli holds for the customer type.
UrunListesiAyari UrunListesiAyari::yeniler() {
  UrunListesiAyari a;
  a.tur = UrunListesiTuru::Yeniler;
  a.nesneAdi = QStringLiteral("yenilistesi");
  a.sayfa = {QStringLiteral("syeniler"), QStringLiteral("Yeni Stoklar"), 10,
             QStringLiteral("gifyeniler")};
  a.sayacBasligi = QStringLiteral("Yeni Stoklar");
  a.gridAdi = QStringLiteral("cxGrid6");
  a.sutunlar = &YeniSutunlari;
  a.yaziAilesi = {QStringLiteral("Tahoma"), QStringLiteral("Verdana"),
                  QStringLiteral("DejaVu Sans")};
  a.yaziPiksel = 13;
  a.ciftSatirBeyaz = true;
  a.kuralEtkinken = false;
  a.tip4KampanyaSutunlariGizli = true;
  return a;
}

// The campaign list uses Arial at 11 px with grey even rows, applies the width rule only while the
// grid is enabled, and hides its whole tab when KampanyaGizli holds.
UrunListesiAyari UrunListesiAyari::kampanyali() {
  UrunListesiAyari a;
  a.tur = UrunListesiTuru::Kampanyali;
  a.nesneAdi = QStringLiteral("kampanyalistesi");
  a.sayfa = {QStringLiteral("skampanyali"), QStringLiteral("Kampanyalı Stoklar"), 6,
             QStringLiteral("gifkampanyali")};
  a.sayacBasligi = QStringLiteral("Kampanyalı");
  a.gridAdi = QStringLiteral("cxkampanyali");
  a.sutunlar = &KampanyaSutunlari;
  a.yaziAilesi = {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                  QStringLiteral("DejaVu Sans")};
  a.yaziPiksel = 11;
  a.ciftSatirBeyaz = false;
  a.kuralEtkinken = true;
  a.tip4SekmeGizli = true;
  return a;
}

std::unique_ptr<UrunListesi> UrunListesi::YeniStoklar(Cerceve& cerceve, Oturum& oturum) {
  return std::make_unique<UrunListesi>(cerceve, oturum, UrunListesiAyari::yeniler());
}

std::unique_ptr<UrunListesi> UrunListesi::KampanyaliStoklar(Cerceve& cerceve, Oturum& oturum) {
  return std::make_unique<UrunListesi>(cerceve, oturum, UrunListesiAyari::kampanyali());
}

// veri_ exists before the body runs so the grid can be bound to it; the page is added to the frame
// first because sayfaEkle returns the busy indicator that SekmeYuklemesi drives.
UrunListesi::UrunListesi(Cerceve& cerceve, Oturum& oturum, UrunListesiAyari ayar)
    : cerceve_(cerceve),
      oturum_(oturum),
      ayar_(std::move(ayar)),
      veri_(std::make_shared<DataSet>()) {
  setObjectName(ayar_.nesneAdi);
  sayfa_ = new Sayfa;
  BusyIndicator* gif = cerceve.sayfaEkle(sayfa_, ayar_.sayfa);

  Grid* grid = ui_.grid = new Grid;
  grid->setObjectName(ayar_.gridAdi);
  GridLook gorunum = GridLook::standard();
  gorunum.headerHeight = 40;
  gorunum.rowHeight = 40;
  // The list's face; where it is missing, the next of the list or a plain
  // sans-serif face of the system.
  QFont yazi;
  yazi.setFamilies(ayar_.yaziAilesi);
  yazi.setStyleHint(QFont::SansSerif);
  yazi.setPixelSize(ayar_.yaziPiksel);
  yazi.setBold(false);
  gorunum.font = yazi;
  const QColor beyaz(255, 255, 255), gri(239, 239, 239);
  // With ciftSatirBeyaz set, even rows get 255 white and odd rows 239 grey; unset, the two colours
  // swap.
  gorunum.evenRow = ayar_.ciftSatirBeyaz ? beyaz : gri;
  gorunum.oddRow = ayar_.ciftSatirBeyaz ? gri : beyaz;
  grid->setLook(gorunum);
  grid->setIncrementalSearch(true);
  // sutunlar is a function pointer and is called without a check, so any configuration must set
  // it; both factories do.
  grid->setColumns(ayar_.sutunlar());
  // The footer shows a count over OEM1.
  grid->setFooterSummaries({GridSummary(GridSummary::Count, "OEM1")});
  grid->setDataSet(veri_.get());
  yukleme_ = std::make_unique<SekmeYuklemesi>(grid, gif);
  auto* yerlesim = new QVBoxLayout(sayfa_);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  yerlesim->addWidget(grid);

  connect(grid, &Grid::rowDoubleClicked, this, &UrunListesi::ciftTiklandi);
  // With kuralEtkinken set, a resize while the grid is disabled skips the width rule; the
  // new-products list applies it unconditionally.
  connect(grid, &Grid::resized, this, [this] {
    if (!ayar_.kuralEtkinken || ui_.grid->isEnabled()) SutunGenislikleri();
  });
  connect(sayfa_, &Sayfa::gosterildi, this, &UrunListesi::sayfaGosterildi);
  // The customer-type rules are reapplied after every login, since the type comes from the
  // session.
  connect(&oturum, &Oturum::girisYapildi, this,
          [this] { MusteriTipineUyarla(oturum_.musteriTipi()); });
  // Applied once here so the first layout does not wait for a resize.
  SutunGenislikleri();
}

bool UrunListesi::yuklemeSuruyor() const { return yukleme_->suruyor(); }

// sayfa_ is a QPointer: if the frame already destroyed the page, data() is null and the delete
// does nothing.
UrunListesi::~UrunListesi() {
  // The page goes with its list; the frame outlives both.
  delete sayfa_.data();
}

void UrunListesi::sayfaGosterildi() {
  // basla refuses while a load runs, so no second task starts; the refused showing is picked up
  // later in sonuclandir through bekleyenGosterimAl.
  if (!yukleme_->basla()) return;
  // The task gets a clone of the connection and a copy of the login record,
  // both made here, and the list's dataset, detached from its grid.
  auto hata = std::make_shared<bool>(false);
  auto yuklendi = std::make_shared<bool>(false);
  const std::shared_ptr<Connection> klon = oturum_.klon();
  const std::shared_ptr<const TSonucBilgisi> bilgi = oturum_.bilgiKopyasi();
  // Copying the shared pointer keeps the dataset alive for the task even if the list is freed
  // first.
  const std::shared_ptr<DataSet> veri = veri_;
  const UrunListesiTuru tur = ayar_.tur;
  Async([=] {
    *hata = UrunListesiGetir(tur, *klon, *bilgi, *veri);
    *yuklendi = !*hata;
  })->Await([this, hata, yuklendi] { sonuclandir(*hata, *yuklendi); }, this);
}

void UrunListesi::sonuclandir(bool hata, bool yuklendi) {
  // The load is marked finished before anything else, so suruyor is false for the caption and for
  // double clicks from here on.
  yukleme_->bitir();
  // An error of the operation leaves the caption as it was; its text comes
  // after this from the general error display.
  if (yuklendi) {
    eksikSutunlariGizle();
    // The caption counts the loaded rows, e.g. 25 rows give something like "25=Yeni Stoklar".
    cerceve_.sayfaBasligiYaz(sayfa_, SayacliBaslik(veri_->rowCount(), ayar_.sayacBasligi));
  }
  if (hata)
    MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, mbOK,
                mbOK);
  // A showing that arrived during the load is replayed only while this page is still the open one,
  // and it may start another load.
  if (yukleme_->bekleyenGosterimAl() && cerceve_.acikSayfa(sayfa_)) sayfaGosterildi();
}

void UrunListesi::eksikSutunlariGizle() {
  // A result without one of the table's columns: the column is left out
  // (hidden and not offered) while results lack it, and logged once.
  Grid* grid = ui_.grid;
  for (int c = 0; c < grid->columnCount(); ++c) {
    const QString alan = grid->column(c).fieldName;
    if (alan.isEmpty()) continue;
    const bool eksik = veri_->fieldIndex(alan) < 0;
    const auto once = eksikOnce_.constFind(alan);
    // Saved only on the first miss: a column missing from several results in a row keeps its state
    // from before the first, not the hidden state set here.
    if (eksik && once == eksikOnce_.cend()) {
      // bildirilenEksikler_ is never cleared, so each field is warned about at most once for the
      // list's lifetime.
      if (!bildirilenEksikler_.contains(alan)) {
        bildirilenEksikler_.insert(alan);
        qWarning().noquote() << ayar_.sayfa.ad << ": the result has no column" << alan;
      }
      eksikOnce_.insert(alan, {grid->isColumnVisible(alan), grid->column(c).inChooser});
      grid->setColumnVisible(alan, false);
      grid->setColumnInChooser(alan, false);
    } else if (!eksik && once != eksikOnce_.cend()) {
      grid->setColumnVisible(alan, once->gorunur);
      grid->setColumnInChooser(alan, once->secicide);
      eksikOnce_.erase(once);
    }
  }
}

void UrunListesi::SutunGenislikleri() {
  const QScreen* ekran = cerceve_.pencere()->screen();
  // Without a screen the width is 0, which falls to best fit.
  SutunGenislikleri(ekran ? ekran->geometry().width() : 0);
}

void UrunListesi::SutunGenislikleri(int ekranGenisligi) {
  // E.g. a 1920 px screen gets the weighted widths, a 1152 px one best fit.
  if (UrunListesiAgirlikli(ekranGenisligi))
    ui_.grid->applyWeights();
  else
    ui_.grid->bestFit();
}

void UrunListesi::MusteriTipineUyarla(MusteriTipi tip) {
  Grid* grid = ui_.grid;
  // These three columns are only ever shown here, never hidden again by a later type.
  if (BirdenCokCariyeCalisir(tip)) {
    for (const char* alan : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
      grid->setColumnVisible(QString::fromLatin1(alan), true);
      grid->setColumnInChooser(QString::fromLatin1(alan), true);
    }
  }
  if (KampanyaGizli(tip)) {
    if (ayar_.tip4KampanyaSutunlariGizli)
      for (const char* alan : {"K", "KAMPFIYAT"}) {
        grid->setColumnVisible(QString::fromLatin1(alan), false);
        grid->setColumnInChooser(QString::fromLatin1(alan), false);
      }
    if (ayar_.tip4SekmeGizli) cerceve_.sayfaGorunur(sayfa_, false);
  }
}

void UrunListesi::ciftTiklandi() {
  // While a load runs the dataset is being replaced: nothing to read.
  if (yukleme_->suruyor()) return;
  const int satir = ui_.grid->focusedRow();
  const int c = veri_->fieldIndex(u"STOK_STOKNO");
  // A row outside the dataset or a result without STOK_STOKNO gives no signal.
  if (satir < 0 || satir >= veri_->rowCount() || c < 0) return;
  // Moving the dataset's current record is what lets receivers read the product through veri.
  veri_->locate(u"STOK_STOKNO", veri_->intValue(satir, c));
  Q_EMIT sepeteEkleIstendi(*veri_);
}

}  // namespace vlm
