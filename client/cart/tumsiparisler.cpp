/*
 * Shows one product's order movements for the session's current account in a modal dialog.
 * SiparisHareketleriAc builds the dialog with a cloned connection and the session's result info,
 * adapts the columns to the customer type, loads the rows with Getir under a wait cursor, then
 * sizes and shows it; if loading throws, the error goes to the general error display and no window
 * opens. Getir fills bakiyesepet_, the dataset the constructor binds to the grid, inside a
 * beginUpdate/endUpdate bracket.
 */
#include "tumsiparisler.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "cagri.h"
#include "connection.h"
#include "eksiksutun.h"
#include "grid.h"
#include "modal.h"
#include "oturum.h"
#include "pictures.h"
#include "records.h"
#include "sayibicim.h"
#include "sepetkurallari.h"
#include "tablereader.h"

namespace vlm {

namespace {

// Unlike the shared order-line columns, this list gives the date weight 2 and STOKADI weight 4,
// shows INDIRIMORANI1 itself, and adds the DURUM picture column and ELDEKI.
QList<GridColumn> siparisSutunlari() {
  // The amounts get two shares each, so that the grid fits its width with
  // their values whole on a common screen.
  const auto tutar = [](const char* alan, const char* baslik) {
    return GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik), 2).amount();
  };
  QList<GridColumn> s;
  s << GridColumn("VERILISTARIHI", "Sipariş Tarihi", 2).format("dd.MM.yy HH:mm")
    << GridColumn("BARKOD", "Barkod", 2) << GridColumn("FINISHKOD", "FinishKod", 2)
    << GridColumn("OEMNO", "OEMNo", 2) << GridColumn("STOKADI", "Stok Açıklama", 4)
    << tutar("MIKTAR", "Miktar") << tutar("BIRIMFIYAT", "Birim Fiyat") << tutar("TUTAR", "Tutar")
    << tutar("INDIRIMORANI1", "İn.Oranı%") << tutar("NETBIRIMFIYAT", "Net Fiyat")
    << tutar("KDV", "") << tutar("VERGITUTARI", "Vergi Tutarı") << tutar("NETTUTAR", "Net Tutar")
    << GridColumn("VEREN", "Veren", 2) << tutar("TESLIMEDILEN", "Teslim Edilen")
    << tutar("KALAN", "Kalan Bakiye");
  // DURUM draws the status picture at 24 pixels from the integer value; the second callback maps
  // the same value to its name.
  s << GridColumn("DURUM", "Durum", 1)
           .picture([](const QVariant& v) { return stokDurumResmi(v.toInt(), 24); },
                    [](const QVariant& v) { return SepetDurumAdi(v.toInt()); })
           .align(Qt::AlignCenter);
  // Types 1 and 2 see the stock at hand (MusteriTipineUyarla).
  s << tutar("ELDEKI", "Eldeki").hide().noChooser();
  // Hidden; the column chooser offers them.
  s << GridColumn("TARIH", "Tarih", 1).hide() << GridColumn("KUR", "Kur", 1).hide()
    << GridColumn("SAAT", "Saat", 1).hide() << GridColumn("ACIKLAMA", "Açıklama", 2).hide();
  for (int i = 1; i <= 4; ++i) s << GridColumn(QStringLiteral("OEM%1").arg(i), QString(), 1).hide();
  s << GridColumn("DIGERADI", QString(), 1).hide() << GridColumn("DPKOD", QString(), 1).hide()
    << GridColumn("MARKA", "Marka", 1).hide() << GridColumn("MODEL", "Model", 1).hide()
    << GridColumn("ANAGRUP", "Ana Grup", 1).hide() << GridColumn("OZELKOD", "Özel Kod", 1).hide()
    << GridColumn("PKOD", QString(), 1).hide();
  // Hidden and not offered.
  for (const char* alan :
       {"SIRANO",     "SIPARISNO",   "AKTAR",         "STOKNO",        "ILKFIYAT",
        "INDIRIMORANI2", "INDIRIMORANI3", "INDIRIMTUTAR", "KURTL",       "VERENIDNO",
        "TESLIMID",   "KARGOID",     "IDNO",          "VERENSIRANO",   "CARIKOD",
        "CARIADI",    "STOK_STOKNO", "URETICIKODU",   "TESLIM",        "KARGO",
        "STOKHAR_NO", "ALINANSIPARIS", "VERILENSIPARIS"})
    s << GridColumn(QString::fromLatin1(alan), QString(), 1).hide().noChooser();
  return s;
}

}  // namespace

// bilgi_ is created empty here and filled by Kopyala from the argument at the top of the body.
Ttumsiparisler::Ttumsiparisler(QWidget* sahip, std::unique_ptr<Connection> bagim,
                               const TSonucBilgisi& bilgi, int stokno)
    : QDialog(sahip), bagim_(std::move(bagim)), bilgi_(std::make_unique<TSonucBilgisi>()),
      stokno_(stokno) {
  bilgi_->Kopyala(bilgi);
  setObjectName(QStringLiteral("tumsiparisler"));
  setWindowTitle(QStringLiteral("Sipariş Hareketleri"));

  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(6, 6, 6, 6);
  ui_.cxGrid1 = new Grid;
  ui_.cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  GridLook gorunum = GridLook::standard();
  gorunum.rowHeight = 40;
  gorunum.headerHeight = 40;
  ui_.cxGrid1->setLook(gorunum);
  ui_.cxGrid1->setIncrementalSearch(true);
  ui_.cxGrid1->setColumns(siparisSutunlari());
  ui_.cxGrid1->setFooterSummaries({GridSummary(GridSummary::Count, "VERILISTARIHI"),
                                   GridSummary(GridSummary::Sum, "MIKTAR"),
                                   GridSummary(GridSummary::Sum, "KALAN")});
  ui_.cxGrid1->setAutoWeights(true);
  // The grid reads bakiyesepet_, which stays empty until Getir fills it.
  ui_.cxGrid1->setDataSet(&bakiyesepet_);
  yerlesim->addWidget(ui_.cxGrid1, 1);

  auto* alt = new QHBoxLayout;
  ui_.Kapat = new QPushButton(QStringLiteral("Kapat"));
  ui_.Kapat->setObjectName(QStringLiteral("Kapat"));
  ui_.ExcelKaydet = new QPushButton(QStringLiteral("Excel Kaydet"));
  ui_.ExcelKaydet->setObjectName(QStringLiteral("ExcelKaydet"));
  // Neither button is auto-default, so Enter in the grid does not press one through the dialog.
  for (QPushButton* b : {ui_.Kapat, ui_.ExcelKaydet}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
  }
  alt->addWidget(ui_.ExcelKaydet);
  alt->addStretch(1);
  alt->addWidget(ui_.Kapat);
  yerlesim->addLayout(alt);
  connect(ui_.Kapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_.ExcelKaydet, &QPushButton::clicked, this, [this] { ui_.cxGrid1->excelKaydet(); });
}

Ttumsiparisler::~Ttumsiparisler() = default;

// Types that work with several accounts get ELDEKI shown and offered; otherwise types whose stock
// state is hidden lose DURUM from view and chooser. A type matching neither keeps the columns as
// built, and a type matching both takes only the first branch.
void Ttumsiparisler::MusteriTipineUyarla(MusteriTipi tip) {
  if (BirdenCokCariyeCalisir(tip)) {
    ui_.cxGrid1->setColumnVisible(u"ELDEKI", true);
    ui_.cxGrid1->setColumnInChooser(u"ELDEKI", true);
  } else if (StokDurumuGizli(tip)) {
    ui_.cxGrid1->setColumnVisible(u"DURUM", false);
    ui_.cxGrid1->setColumnInChooser(u"DURUM", false);
  }
}

void Ttumsiparisler::Getir() {
  const int carino = bilgi_->CARINO();
  const int stokno = stokno_;
  ui_.cxGrid1->beginUpdate();
  // The destructor calls endUpdate on every exit from Getir, also when an exception leaves it, so
  // the grid never stays in update mode.
  struct Bitir {
    Grid* g;
    ~Bitir() { g->endUpdate(); }
  } bitir{ui_.cxGrid1};
  Cagir(*bagim_, Acilis::Duz,
        [&](TServerMethods1Client& p) {
          TableReader* okuyucu = p.TumSiparislerVer(carino, stokno);
          // With no reader the dataset is emptied, so rows of an earlier load do not remain.
          if (!okuyucu) {
            bakiyesepet_.clear();
            return;
          }
          bakiyesepet_.loadFromReader(*okuyucu);
          bakiyesepet_.first();
          SayiBicimle(bakiyesepet_);
        })
      .degerYaDaAt();
  // This still runs inside the update bracket: bitir calls endUpdate only when Getir returns.
  EksikSutunlariBildir(*ui_.cxGrid1, bakiyesepet_, "Sipariş Hareketleri");
}

void Ttumsiparisler::Goster() {
  const QScreen* ekran = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect e = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
  // The window keeps a 50-pixel margin left and top; on a 1920x1080 screen it becomes 1820x930,
  // and with no screen at all 924x618.
  setGeometry(50, 50, e.width() - 100, e.height() - 150);
}

void SiparisHareketleriAc(Oturum& oturum, QWidget* sahip, int stokno) {
  // The unique_ptr deletes the window on every return, the error path included, after ModalGoster
  // has finished.
  const std::unique_ptr<Ttumsiparisler> pencere(
      new Ttumsiparisler(sahip, oturum.bagc().clone(), oturum.sbilgi(), stokno));
  pencere->MusteriTipineUyarla(oturum.musteriTipi());
  try {
    // The wait cursor lasts only for Getir, ending with the try block.
    const BeklemeImleci imlec;
    pencere->Getir();
  } catch (...) {
    // Nothing here handles it: the general error display shows it and the
    // window does not open.
    GenelHataGoster(std::current_exception());
    return;
  }
  // Sized only after a successful load, just before it is shown.
  pencere->Goster();
  ModalGoster(pencere.get());
}

}  // namespace vlm
