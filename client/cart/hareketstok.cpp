/*
 * Shows one product's movements on the account in a read-only grid dialog. StokHareketleriAc
 * fetches the server's packet on a clone of the main connection, builds the dialog around it and
 * shows it modally. The constructor sets the columns and footer summaries, loads the packet
 * between beginUpdate and endUpdate, then sizes the window from the fitted column widths.
 * showEvent then centres the window on its owner once, because the frame size is known only after
 * showing.
 */
#include "hareketstok.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "cagri.h"
#include "connection.h"
#include "eksiksutun.h"
#include "grid.h"
#include "modal.h"
#include "oturum.h"
#include "records.h"

namespace vlm {

namespace {

// Every header shows its column name; the values keep the packet's own
// display.
QList<GridColumn> hareketSutunlari() {
  QList<GridColumn> s;
  for (const char* alan :
       {"TARIH", "TURU", "EVRAKSERI", "EVRAKSIRA", "MIKTAR", "TLBIRIMFIYAT", "TLVERGI", "TLTUTAR",
        "TOPLAMINDIRIM", "NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"})
    s << GridColumn(QString::fromLatin1(alan));
  // These columns are present in the grid but hidden, so the user sees only the first thirteen
  // fields.
  s << GridColumn(QStringLiteral("BARKOD")).hide();
  for (int i = 1; i <= 8; ++i) s << GridColumn(QStringLiteral("INDIRIM%1").arg(i)).hide();
  for (const char* alan : {"MASRAF1", "MASRAF2", "TOPLAMMASRAF", "VADE", "STOKCARIKOD", "SATICI"})
    s << GridColumn(QString::fromLatin1(alan)).hide();
  return s;
}

}  // namespace

Thareket_stok::Thareket_stok(QWidget* sahip, const QByteArray& data) : QDialog(sahip) {
  setObjectName(QStringLiteral("hareket_stok"));
  setWindowTitle(QStringLiteral("Stok Hareketleri"));

  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(6, 6, 6, 6);
  ui_.cxGrid1 = new Grid;
  ui_.cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  GridLook gorunum = GridLook::standard();
  gorunum.rowHeight = 40;
  gorunum.headerHeight = 40;
  ui_.cxGrid1->setLook(gorunum);
  ui_.cxGrid1->setRowIndicator(true);
  ui_.cxGrid1->setColumns(hareketSutunlari());
  // The averages in the cells' plain style, to the cent: a division seldom
  // ends on the cent by itself.
  QList<GridSummary> altlik{GridSummary(GridSummary::Count, "MIKTAR")};
  for (const char* alan : {"NETBIRIMFIYAT", "NETTLTUTAR", "KDVDAHILBIRIMFIYAT", "KDVDAHILTUTAR"}) {
    GridSummary ortalama(GridSummary::Average, QString::fromLatin1(alan));
    ortalama.displayFormat = QStringLiteral("0.00");
    altlik << ortalama;
  }
  ui_.cxGrid1->setFooterSummaries(altlik);
  ui_.cxGrid1->setDataSet(&har_);
  // beginUpdate and endUpdate stay paired even when the packet cannot be read: the catch ends the
  // update before the error goes on, so the grid is never left frozen.
  ui_.cxGrid1->beginUpdate();
  try {
    har_.loadFromPacket(data);
  } catch (...) {
    ui_.cxGrid1->endUpdate();
    throw;
  }
  ui_.cxGrid1->endUpdate();
  // The check runs after the load, because only the loaded packet tells which fields exist.
  EksikSutunlariBildir(*ui_.cxGrid1, har_, "Stok Hareketleri");
  yerlesim->addWidget(ui_.cxGrid1, 1);

  auto* alt = new QHBoxLayout;
  ui_.Kapat = new QPushButton(QStringLiteral("Kapat"));
  ui_.Kapat->setObjectName(QStringLiteral("Kapat"));
  ui_.Kapat->setAutoDefault(false);
  ui_.Kapat->setMinimumWidth(120);
  alt->addStretch(1);
  alt->addWidget(ui_.Kapat);
  yerlesim->addLayout(alt);
  connect(ui_.Kapat, &QPushButton::clicked, this, &QDialog::reject);

  // As wide as the columns need, within the owner.
  ui_.cxGrid1->bestFit();
  // For example, visible columns that fit to 800 pixels in all give a width of 860, and 520 is the
  // height; a total under 540 still gives the 600 floor.
  int genislik = 60;  // row indicator, scroll bar, margins
  for (const QString& alan : ui_.cxGrid1->visibleFields()) genislik += ui_.cxGrid1->columnWidth(alan);
  QSize boyut(std::max(genislik, 600), 520);
  // With an owner frame of 700 by 500, a wanted 860 by 520 becomes 660 by 460.
  if (sahip) {
    const QRect s = sahip->window()->frameGeometry();
    boyut = boyut.boundedTo(QSize(s.width() - 40, s.height() - 40));
  }
  resize(boyut);
}

void Thareket_stok::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Runs only on the first show that has a parent; later shows keep wherever the user moved the
  // window.
  if (ortalandi_ || !parentWidget()) return;
  // Centred on the owner, frames included: the frame is known once shown.
  ortalandi_ = true;
  const QRect s = parentWidget()->window()->frameGeometry();
  const QRect f = frameGeometry();
  // Subtracting the half-size of our frame from the owner's centre puts our frame's centre on the
  // owner's centre.
  move(s.center() - (f.center() - f.topLeft()));
}

Thareket_stok::~Thareket_stok() = default;

void StokHareketleriAc(Oturum& oturum, QWidget* sahip, int stokno) {
  const int carino = oturum.sbilgi().CARINO();
  std::unique_ptr<Thareket_stok> pencere;
  {
    const BeklemeImleci imlec;
    auto r = KlonlaCagir(oturum.bagc(), Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
      return p.StokHareketVer(carino, stokno);
    });
    // The attempts have shown their own texts; nothing more is said.
    if (r.baglantiYok()) return;
    try {
      // degerYaDaAt raises a call failure, and the constructor raises on an unreadable packet;
      // both end in the catch, and no window is shown.
      pencere.reset(Thareket_stok::Ac(sahip, r.degerYaDaAt()));
    } catch (...) {
      GenelHataGoster(std::current_exception());
      return;
    }
  }
  ModalGoster(pencere.get());
}

}  // namespace vlm
