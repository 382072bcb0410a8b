/*
 * Implements the balance window for all three openings. The constructor lays out the grid, the
 * order footer panel, the buttons and the popup menu, then shows or hides columns according to
 * BakiyeGorunumuHesapla. BakiyeAlalim reloads every row. Each of the popup's delete, balance and
 * price actions reads the focused row, asks a question or shows a dialog, calls the server, and
 * then reloads with BakiyeAlalim whatever the outcome. Moving the focus fetches the footer of the
 * focused order. BakiyeleriGoster runs the modal openings.
 */
#include "bakiyesiparisler.h"

#include <QAction>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "async.h"
#include "bakiyedialoglari.h"
#include "beklemeimleci.h"
#include "durumlejanti.h"
#include "eksiksutun.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "pictures.h"
#include "records.h"
#include "sepetislem.h"
#include "siparisdippaneli.h"
#include "siparissutunlari.h"

namespace vlm {

namespace {

// Starts from the shared order-line columns and inserts ILKFIYAT right after BIRIMFIYAT. The extra
// columns start hidden and out of the chooser, so the constructor can turn on only those the
// opening allows.
QList<GridColumn> bakiyeSutunlari() {
  const auto tutar = TutarSutunu;
  QList<GridColumn> s = SiparisSatiriSutunlari();
  // Type 2 sees the first price beside the price (BakiyeGorunumu).
  const auto fiyat = std::find_if(s.begin(), s.end(), [](const GridColumn& c) {
    return c.fieldName == u"BIRIMFIYAT";
  });
  s.insert(fiyat + 1, tutar("ILKFIYAT", "İlk Fiyat").hide().noChooser());
  s << tutar("ELDEKI", "Eldeki").hide().noChooser();
  // DURUM is drawn as a 24-pixel picture of the state number, paired with the state's name from
  // SepetDurumAdi.
  s << GridColumn("DURUM", "Durum", 1)
           .picture([](const QVariant& v) { return stokDurumResmi(v.toInt(), 24); },
                    [](const QVariant& v) { return SepetDurumAdi(v.toInt()); })
           .align(Qt::AlignCenter);
  s << tutar("ALINANSIPARIS", "").hide().noChooser()
    << tutar("VERILENSIPARIS", "").hide().noChooser();
  s << SiparisSatiriSecilebilirSutunlari();
  // Hidden and not offered.
  for (const char* alan :
       {"SIRANO", "SIPARISNO", "AKTAR", "STOKNO", "INDIRIMTUTAR", "KURTL", "VERENIDNO",
        "TESLIMID", "KARGOID", "IDNO", "VERENSIRANO", "CARIKOD", "CARIADI", "STOK_STOKNO",
        "URETICIKODU", "TESLIM", "KARGO", "STOKHAR_NO"})
    s << GridColumn(QString::fromLatin1(alan), QString(), 1).hide().noChooser();
  return s;
}

// Visibility and the chooser entry change together, so a column hidden for an opening cannot be
// brought back by the user.
void goster(Grid* g, const char* alan, bool gorunur) {
  g->setColumnVisible(QString::fromLatin1(alan), gorunur);
  g->setColumnInChooser(QString::fromLatin1(alan), gorunur);
}

}  // namespace

Tbakiyesiparisler::Tbakiyesiparisler(Connection& bagim, const TSonucBilgisi& bilgi,
                                     BakiyeAcilisi acilis, QWidget* sahip)
    : QDialog(sahip),
      bagim_(bagim),
      bilgi_(std::make_unique<TSonucBilgisi>()),
      asagi_(std::make_unique<TSiparisDipAyrinti>()),
      acilis_(acilis) {
  // The login record is copied, so the window keeps its own record for its calls. The connection
  // is only referenced and must outlive the window.
  bilgi_->Kopyala(bilgi);
  setObjectName(QStringLiteral("bakiyesiparisler"));
  setWindowTitle(QStringLiteral("Bakiye Siparişler"));
  // In the tab, the dialog becomes a plain child widget of the page rather than a window of its
  // own.
  if (acilis == BakiyeAcilisi::Gomulu) setWindowFlags(Qt::Widget);

  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(4, 4, 4, 4);
  Grid* g = ui_.cxGrid1 = new Grid;
  g->setObjectName(QStringLiteral("cxGrid1"));
  SiparisSatiriGridiKur(g, bakiyeSutunlari());
  g->setDataSet(&bakiyesepet_);
  yerlesim->addWidget(g, 1);

  // The column rules of this opening.
  const BakiyeGorunumu kural =
      BakiyeGorunumuHesapla(MusteriTipiOku(bilgi_->MusteriTipi()), acilis);
  if (kural.ilkFiyat) goster(g, "ILKFIYAT", true);
  if (kural.eldeki) goster(g, "ELDEKI", true);
  if (kural.alinanVerilen) {
    goster(g, "ALINANSIPARIS", true);
    goster(g, "VERILENSIPARIS", true);
  }
  // DURUM is the only column this code hides; the other optional columns already start hidden in
  // bakiyeSutunlari.
  if (kural.durumGizli) goster(g, "DURUM", false);

  auto* alt = new QHBoxLayout;
  ui_.dip = new SiparisDipPaneli;
  ui_.dip->setFixedHeight(170);
  alt->addWidget(ui_.dip, 1);
  auto* dugmeler = new QVBoxLayout;
  ui_.Button1 = new QPushButton(QStringLiteral("Kapat"));
  ui_.Button1->setObjectName(QStringLiteral("Button1"));
  ui_.Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
  ui_.Button2->setObjectName(QStringLiteral("Button2"));
  for (QPushButton* b : {ui_.Button1, ui_.Button2}) {
    b->setAutoDefault(false);
    b->setMinimumSize(120, 34);
    dugmeler->addWidget(b);
  }
  dugmeler->addStretch(1);
  // Kapat is shown only when the window is a dialog of its own; in the tab there is nothing to
  // close.
  ui_.Button1->setVisible(acilis != BakiyeAcilisi::Gomulu);
  alt->addLayout(dugmeler);
  yerlesim->addLayout(alt);

  // The legend of the stock states; in the tab the frame's own legend is
  // right below, so the window shows its legend only when it has a window
  // of its own.
  if (acilis != BakiyeAcilisi::Gomulu) {
    auto* lejant = new QHBoxLayout;
    lejant->setSpacing(2);
    DurumLejantiEkle(lejant);
    lejant->addStretch(1);
    yerlesim->addLayout(lejant);
  }

  ui_.popup = new QMenu(g);
  ui_.popup->setObjectName(QStringLiteral("popup"));
  ui_.B1 = ui_.popup->addAction(QStringLiteral("Bakiyeyi Sil"));
  ui_.B1->setObjectName(QStringLiteral("B1"));
  ui_.popup->addSeparator();
  ui_.B2 = ui_.popup->addAction(QStringLiteral("Bakiye Değiştir"));
  ui_.B2->setObjectName(QStringLiteral("B2"));
  ui_.popup->addSeparator();
  ui_.F1 = ui_.popup->addAction(QStringLiteral("Fiyat Değiştir"));
  ui_.F1->setObjectName(QStringLiteral("F1"));
  // Fiyat Değiştir appears only when the rules allow price changes. The two balance entries are
  // always offered.
  ui_.F1->setVisible(kural.fiyatDegistir);
  g->setPopupMenu(ui_.popup);

  connect(ui_.B1, &QAction::triggered, this, &Tbakiyesiparisler::B1Click);
  connect(ui_.B2, &QAction::triggered, this, &Tbakiyesiparisler::B2Click);
  connect(ui_.F1, &QAction::triggered, this, &Tbakiyesiparisler::F1Click);
  connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_.Button2, &QPushButton::clicked, this, &Tbakiyesiparisler::Button2Click);
  connect(g, &Grid::focusedRowChanged, this,
          &Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged);
}

Tbakiyesiparisler::~Tbakiyesiparisler() = default;

void Tbakiyesiparisler::BakiyeAlalim() {
  Grid* g = ui_.cxGrid1;
  {
    const BeklemeImleci imlec;
    // The grid reads nothing while the rows are replaced; it takes them (and
    // focuses a line, which fetches its footer) once the connection is
    // closed again.
    g->detach();
    // Reattaching in a destructor keeps the grid attached even when BakiyeleriGetir throws. The
    // inner braces end the cursor and the attach before the footer is written.
    struct Bagla {
      Grid* g;
      ~Bagla() { g->attach(); }
    } bagla{g};
    BakiyeleriGetir(bagim_, *bilgi_, bakiyesepet_);
  }
  EksikSutunlariBildir(*g, bakiyesepet_, "Bakiye Siparişler");
  // No line to focus: no order's footer either.
  if (g->focusedRow() < 0) asagi_->Kopyala(TSiparisDipAyrinti());
  // The totals are recomputed from all rows on each load. The footer shows whatever asagi_ now
  // holds: the focused line's order or the cleared record.
  ui_.dip->toplamYaz(SiparisToplamHesapla(bakiyesepet_));
  ui_.dip->dipYaz(*asagi_, false);
}

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged(int satir) {
  // Ignored while the grid is detached, because BakiyeAlalim is replacing the rows then. IDNO is
  // read from the set's current row, not from the row number passed in.
  if (satir < 0 || ui_.cxGrid1->isDetached()) return;
  const int idno = SatirTamsayi(bakiyesepet_, u"IDNO");
  try {
    const BeklemeImleci imlec;
    SiparisDipGetir(bagim_, idno, *asagi_);
  } catch (...) {
    // When the call fails, the footer keeps its previous text.
    GenelHataGoster(std::current_exception());
    return;
  }
  ui_.dip->dipYaz(*asagi_, false);
}

void Tbakiyesiparisler::islemYapilamadi() {
  MesajGoster(QStringLiteral("İşlem yapılamadı !"), mtHata, mbOK, mbOK);
}

void Tbakiyesiparisler::B1Click() {
  if (ui_.cxGrid1->focusedRow() < 0) return;
  // The row is read before the question, and the list is reloaded whether or not the server made
  // the change. The failure message follows the reload, so it appears over the refreshed rows.
  const BakiyeSatiri satir = BakiyeSatiriOku(bakiyesepet_);
  // The default answer is No for deleting, while the balance change below defaults to Yes.
  if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtSoru,
                  mbYes | mbNo, mbNo) != mrYes)
    return;
  bool tamam = false;
  {
    const BeklemeImleci imlec;
    tamam = BakiyeSil(bagim_, *bilgi_, satir);
  }
  BakiyeAlalim();
  if (!tamam) islemYapilamadi();
}

void Tbakiyesiparisler::B2Click() {
  if (ui_.cxGrid1->focusedRow() < 0) return;
  const BakiyeSatiri satir = BakiyeSatiriOku(bakiyesepet_);
  if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mtSoru,
                  mbYes | mbNo, mbYes) != mrYes)
    return;
  // The dialog lives on the stack for this call only, and yeniBakiye is read only after it is
  // accepted.
  Tbakiyedegistir pencere(this);
  pencere.Doldur(satir, bilgi_->MusteriTipi());
  if (ModalGoster(&pencere) != QDialog::Accepted) return;
  const int yeni = pencere.yeniBakiye();
  bool tamam = false;
  {
    const BeklemeImleci imlec;
    tamam = BakiyeDegistir(bagim_, *bilgi_, satir, yeni);
  }
  BakiyeAlalim();
  if (tamam)
    MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtBilgi, mbOK, mbOK);
  else
    islemYapilamadi();
}

void Tbakiyesiparisler::F1Click() {
  if (ui_.cxGrid1->focusedRow() < 0) return;
  const BakiyeSatiri satir = BakiyeSatiriOku(bakiyesepet_);
  // The dialog starts from the row's unit price and its first discount rate.
  Tfiyatdegistir pencere(this, satir.birimFiyat, satir.oran1);
  if (ModalGoster(&pencere) != QDialog::Accepted) return;
  bool tamam = false;
  {
    const BeklemeImleci imlec;
    tamam = BakiyeFiyatDegistir(bagim_, *bilgi_, satir, pencere.fiyat(), pencere.oran());
  }
  BakiyeAlalim();
  if (tamam)
    MesajGoster(QStringLiteral("Fiyat Değiştirildi !"), mtBilgi, mbOK, mbOK);
  else
    islemYapilamadi();
}

void Tbakiyesiparisler::Button2Click() { ui_.cxGrid1->excelKaydet(); }

// CariSecimi only maximises the window. The other modal opening is placed 50 pixels in from the
// screen's top-left corner, 100 pixels narrower and 150 shorter than the screen; a 1920 by 1080
// screen gives 1820 by 930. With no screen, it assumes 1024 by 768.
void Tbakiyesiparisler::Goster() {
  if (acilis_ == BakiyeAcilisi::CariSecimi) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  const QScreen* ekran =
      parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect e = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(50, 50, e.width() - 100, e.height() - 150);
}

void BakiyeleriGoster(Connection& bagim, const TSonucBilgisi& bilgi, BakiyeAcilisi acilis,
                      QWidget* sahip) {
  // If the load fails, the error is shown and the window is never opened. On success the window is
  // placed, run modally and destroyed on return.
  Tbakiyesiparisler pencere(bagim, bilgi, acilis, sahip);
  try {
    pencere.BakiyeAlalim();
  } catch (...) {
    GenelHataGoster(std::current_exception());
    return;
  }
  pencere.Goster();
  ModalGoster(&pencere);
}

}  // namespace vlm
