/*
 * Builds the date dialog with two date pickers that start from the same moment, and TarihSec runs
 * it modally and returns both dates. A caller that needs one date hides the second row with
 * TekTarih before the dialog is shown. The hidden picker still holds its starting date, and
 * TarihSec returns it anyway, so the caller picks the dates it uses. Each time it is shown, the
 * dialog centres itself on its owner.
 */
#include "ttarihsec.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "modal.h"

namespace vlm {

Ttarihsec::Ttarihsec(QWidget* sahip) : QDialog(sahip) {
  setObjectName(QStringLiteral("tarihsec"));
  setWindowTitle(QStringLiteral("Tarih Seç"));
  // A tool window with only a title and a close button, so it has no minimise or maximise.
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* g = new QGridLayout(this);
  g->setContentsMargins(12, 12, 12, 12);
  g->setHorizontalSpacing(8);
  // Both pickers take one timestamp, so they start on the same day even if midnight passes while
  // the dialog is being built.
  const QDateTime simdi = QDateTime::currentDateTime();
  const auto secici = [&](const char* ad) {
    auto* p = new QDateTimeEdit(simdi);
    p->setObjectName(QString::fromLatin1(ad));
    p->setCalendarPopup(true);
    p->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    p->setMinimumWidth(140);
    return p;
  };
  ui_.Label1 = new QLabel(QStringLiteral("Tarih 1:"));
  ui_.Label1->setObjectName(QStringLiteral("Label1"));
  ui_.DateTimePicker1 = secici("DateTimePicker1");
  // Both labels read "Tarih 1:".
  ui_.Label2 = new QLabel(QStringLiteral("Tarih 1:"));
  ui_.Label2->setObjectName(QStringLiteral("Label2"));
  ui_.DateTimePicker2 = secici("DateTimePicker2");
  ui_.Button1 = new QPushButton(QStringLiteral("Seç"));
  ui_.Button1->setObjectName(QStringLiteral("Button1"));
  // As the default button, Button1 lets Enter in a picker accept the dialog.
  ui_.Button1->setDefault(true);
  g->addWidget(ui_.Label1, 0, 0);
  g->addWidget(ui_.DateTimePicker1, 0, 1);
  g->addWidget(ui_.Label2, 1, 0);
  g->addWidget(ui_.DateTimePicker2, 1, 1);
  g->addWidget(ui_.Button1, 2, 1, Qt::AlignRight);
  connect(ui_.Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void Ttarihsec::TekTarih() {
  ui_.Label2->setVisible(false);
  ui_.DateTimePicker2->setVisible(false);
}

QDate Ttarihsec::tarih1() const {
  return ui_.DateTimePicker1->date();
}

QDate Ttarihsec::tarih2() const {
  return ui_.DateTimePicker2->date();
}

void Ttarihsec::showEvent(QShowEvent* e) {
  // Centred on its owner.
  adjustSize();
  if (QWidget* sahip = parentWidget()) {
    const QRect s = sahip->frameGeometry();
    move(s.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(e);
}

std::optional<SecilenTarihler> TarihSec(QWidget* sahip, bool ikiTarih) {
  Ttarihsec d(sahip);
  if (!ikiTarih) d.TekTarih();
  if (ModalGoster(&d) != QDialog::Accepted) return std::nullopt;
  // The dates are read before d is destroyed when this function returns.
  return SecilenTarihler{d.tarih1(), d.tarih2()};
}

}  // namespace vlm
