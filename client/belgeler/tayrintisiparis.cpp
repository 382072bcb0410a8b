/*
 * Shows the lines of one previous order read-only, with a totals footer and an Excel export. The
 * opener fills the lines table through sepet() and the footer record through asagi(), then calls
 * SepetHesapla. SepetHesapla writes the totals computed from the lines into the footer panel, then
 * DipYaz writes the footer record and sizes the window. The grid is bound to sepet_ from
 * construction, so it shows whatever the opener loads.
 */
#include "tayrintisiparis.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "grid.h"
#include "records.h"
#include "sepetkurallari.h"
#include "siparisdippaneli.h"
#include "siparissutunlari.h"

namespace vlm {

namespace {

// The standard order-line columns plus those the user can pick, then extra hidden ones. The third
// GridColumn argument is the column's weight.
QList<GridColumn> satirSutunlari() {
  QList<GridColumn> s = SiparisSatiriSutunlari() + SiparisSatiriSecilebilirSutunlari();
  // Weight 0: a user who shows it gets a column of no width.
  s << GridColumn("SIPARISNO", "Sipariş No", 0).hide();
  // Hidden and not offered.
  for (const char* alan : {"SIRANO", "CARINO", "AKTAR", "STOKNO", "TESLIM", "KARGO"})
    s << GridColumn(QString::fromLatin1(alan), QString(), 0).hide().noChooser();
  s << TutarSutunu("INDIRIMTUTAR", "İndirim Tutar").hide().noChooser();
  for (const char* alan : {"KURTL", "VERENIDNO", "TESLIMID", "KARGOID", "IDNO", "VERENSIRANO"})
    s << GridColumn(QString::fromLatin1(alan), QString(), 1).hide().noChooser();
  s << GridColumn("CARIKOD", "Cari Kod", 1).hide().noChooser()
    << GridColumn("CARIADI", "Cari Adı", 1).hide().noChooser()
    << GridColumn("STOK_STOKNO", QString(), 1).hide().noChooser()
    << GridColumn("URETICIKODU", QString(), 1).hide().noChooser();
  return s;
}

}  // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget* sahip)
    : QDialog(sahip), asagi_(std::make_unique<TSiparisDipAyrinti>()) {
  setObjectName(QStringLiteral("ayrinti_siparis"));
  setWindowTitle(QStringLiteral("Sipariş Ayrıntısı"));
  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(6, 6, 6, 6);

  Grid* g = ui_.cxGrid2 = new Grid;
  g->setObjectName(QStringLiteral("cxGrid2"));
  SiparisSatiriGridiKur(g, satirSutunlari());
  g->setDataSet(&sepet_);
  yerlesim->addWidget(g, 1);

  auto* alt = new QHBoxLayout;
  ui_.dip = new SiparisDipPaneli;
  // The fixed 170-pixel height leaves all remaining height to the grid, which was added with
  // stretch 1.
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
  alt->addLayout(dugmeler);
  yerlesim->addLayout(alt);

  connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_.Button2, &QPushButton::clicked, this, &Tayrinti_siparis::Button2Click);
}

Tayrinti_siparis::~Tayrinti_siparis() = default;

void Tayrinti_siparis::SepetHesapla() {
  // The totals are computed from sepet_'s current rows, so the lines must be loaded before this
  // call.
  ui_.dip->toplamYaz(SiparisToplamHesapla(sepet_));
  DipYaz();
}

void Tayrinti_siparis::DipYaz() {
  ui_.dip->dipYaz(*asagi_, true);
  const QScreen* ekran =
      parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect e = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
  // With the 1024×768 fallback, the window sits at 50,50 and measures 924×618.
  setGeometry(50, 50, e.width() - 100, e.height() - 150);
}

void Tayrinti_siparis::Button2Click() { ui_.cxGrid2->excelKaydet(); }

}  // namespace vlm
