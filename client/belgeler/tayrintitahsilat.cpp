/*
 * Shows one collection of the statement in a modal dialog. TahsilatGoster builds the window, then
 * fills TAH and the payment's virtual-POS number on the session's main connection under a wait
 * cursor. It hands the connection and number to the window before calling EnIyile, which formats
 * amounts and shows "PDF Al" only for a number above 0. belgeyazClick downloads the receipt
 * through those two fields, so they must be set before the window is shown.
 */
#include "tayrintitahsilat.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "belgekurallari.h"
#include "connection.h"
#include "grid.h"
#include "modal.h"
#include "oturum.h"
#include "sayibicim.h"

namespace vlm {

namespace {

QList<GridColumn> tahsilatSutunlari() {
  // No captions of their own: the column names are the headings.
  QList<GridColumn> s;
  // Açıklama has weight 3 against 1 for every other column.
  s << GridColumn("Tarih", {}, 1) << GridColumn("Türü", {}, 1) << GridColumn("Cins", {}, 1)
    << GridColumn("EvrakNo", {}, 1).hide() << GridColumn("Vade", {}, 1)
    << GridColumn("Tutar", {}, 1).amount() << GridColumn("Kur", {}, 1).hide().noChooser()
    << GridColumn("KurTL", {}, 1).hide().noChooser() << GridColumn("Açıklama", {}, 3)
    << GridColumn("Döviz Tutar", {}, 1).hide().noChooser() << GridColumn("Ref", {}, 1).hide()
    << GridColumn("Saat", {}, 1).hide();
  return s;
}

}  // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* sahip) : QDialog(sahip) {
  setObjectName(QStringLiteral("Tayrinti_tahsilat"));
  setWindowTitle(QStringLiteral("Evrak Ayrıntı"));
  resize(900, 360);

  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(6, 6, 6, 6);
  ui_.cxGrid1 = new Grid;
  ui_.cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  ui_.cxGrid1->setColumns(tahsilatSutunlari());
  ui_.cxGrid1->setAutoWeights(true);
  ui_.cxGrid1->setDataSet(&TAH);
  yerlesim->addWidget(ui_.cxGrid1, 1);

  auto* alt = new QHBoxLayout;
  ui_.Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
  ui_.Button2->setObjectName(QStringLiteral("Button2"));
  ui_.belgeyaz = new QPushButton(QStringLiteral("PDF Al"));
  ui_.belgeyaz->setObjectName(QStringLiteral("belgeyaz"));
  // "PDF Al" starts hidden; EnIyile reveals it once the number is known.
  ui_.belgeyaz->setVisible(false);
  ui_.Kapat = new QPushButton(QStringLiteral("Kapat"));
  ui_.Kapat->setObjectName(QStringLiteral("Kapat"));
  for (QPushButton* b : {ui_.Button2, ui_.belgeyaz, ui_.Kapat}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
  }
  alt->addWidget(ui_.Button2);
  alt->addWidget(ui_.belgeyaz);
  alt->addStretch(1);
  alt->addWidget(ui_.Kapat);
  yerlesim->addLayout(alt);

  connect(ui_.Kapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_.Button2, &QPushButton::clicked, this, [this] { ui_.cxGrid1->excelKaydet(); });
  connect(ui_.belgeyaz, &QPushButton::clicked, this, &Tayrinti_tahsilat::belgeyazClick);
}

Tayrinti_tahsilat::~Tayrinti_tahsilat() = default;

void Tayrinti_tahsilat::EnIyile() {
  SayiBicimle(TAH);
  ui_.belgeyaz->setVisible(sirano > 0);
}

void Tayrinti_tahsilat::belgeyazClick() {
  // Without a connection or a positive number the click does nothing, which covers a press before
  // TahsilatGoster has set both.
  if (!con || sirano <= 0) return;
  try {
    const BeklemeImleci imlec;
    MakbuzIndir(*con, sirano);
  } catch (...) {
    // The connection's own error, as the general error display shows it.
    GenelHataGoster(std::current_exception());
  }
}

void TahsilatGoster(Oturum& oturum, QWidget* sahip, int idno) {
  // The dialog is destroyed on every return from this function, including the error path.
  const std::unique_ptr<Tayrinti_tahsilat> pencere(new Tayrinti_tahsilat(sahip));
  // sirano starts at 0, so the receipt is not offered unless TahsilatGetir sets a positive number.
  int sirano = 0;
  try {
    const BeklemeImleci imlec;
    TahsilatGetir(oturum.bagc(), idno, pencere->TAH, sirano);
  } catch (...) {
    // The error goes to the general display, and the function returns before the window is shown.
    GenelHataGoster(std::current_exception());
    return;
  }
  // The window keeps only a pointer to the session's connection. The window is freed when this
  // function returns, so the pointer does not outlive the call.
  pencere->con = &oturum.bagc();
  pencere->sirano = sirano;
  pencere->EnIyile();
  ModalGoster(pencere.get());
}

}  // namespace vlm
