/*
 * Implements the two balance dialogs. Tbakiyedegistir shows one balance line in read-only labels
 * and takes a new balance from a spin box limited to 1 to 1000; Doldur fills it before it is
 * shown, and yeniBakiye is read after it is accepted. Tfiyatdegistir starts from a price and a
 * discount rate. After each key release in either box, it recomputes the net and VAT-inclusive
 * labels through FiyatDegistirHesapla, and fiyat and oran return the two values. Both dialogs
 * build their value labels and buttons with the local helpers and accept or reject through
 * Değiştir and Vazgeç.
 */
#include "bakiyedialoglari.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "bakiyeislem.h"
#include "numberedit.h"
#include "sayibicim.h"

namespace vlm {

namespace {

// A value label that can be selected with the mouse, so its text can be copied, drawn in a fixed
// colour from the style sheet.
QLabel* deger(const char* ad) {
  auto* l = new QLabel;
  l->setObjectName(QString::fromLatin1(ad));
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->setStyleSheet(QStringLiteral("color: #8e0c1a;"));
  return l;
}

// setAutoDefault(false) keeps Enter from pressing the button by itself. In Tbakiyedegistir, the
// event filter decides what Enter does instead.
QPushButton* dugme(const QString& baslik, const char* ad) {
  auto* b = new QPushButton(baslik);
  b->setObjectName(QString::fromLatin1(ad));
  b->setAutoDefault(false);
  b->setMinimumWidth(100);
  return b;
}

// A money box: the amount followed by " TL" inside the box, as the pattern
// ",0.00 TL" shows it.
class TlKutusu : public NumberEdit {
 public:
  // Reserves room on the right for the suffix. The right text margin is the width of " TL" in the
  // box's font plus 6 pixels, so typed digits stop short of the suffix that paintEvent draws.
  TlKutusu() {
    const int w = fontMetrics().horizontalAdvance(QStringLiteral(" TL")) + 6;
    setTextMargins(0, 0, w, 0);
  }

 protected:
  // Draws the suffix over the finished box, right-aligned 5 pixels in from the edge. It uses the
  // palette's text colour, or the disabled colour when the box is disabled, so it reads as part of
  // the value.
  void paintEvent(QPaintEvent* e) override {
    NumberEdit::paintEvent(e);
    QPainter p(this);
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                             QPalette::Text));
    const QRect r = rect().adjusted(0, 0, -5, 0);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral(" TL"));
  }
};

}  // namespace

// ---- Tbakiyedegistir ---------------------------------------------------------

Tbakiyedegistir::Tbakiyedegistir(QWidget* sahip) : QDialog(sahip) {
  setObjectName(QStringLiteral("bakiyedegistir"));
  setWindowTitle(QStringLiteral("Bakiye Değiştir"));
  setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  f->setLabelAlignment(Qt::AlignRight);
  f->addRow(QStringLiteral("Barkod:"), ui_.barkod = deger("barkod"));
  f->addRow(QStringLiteral("Açıklama:"), ui_.adi = deger("adi"));
  f->addRow(QStringLiteral("Finish Kod:"), ui_.finishkod = deger("finishkod"));
  f->addRow(QStringLiteral("Marka:"), ui_.marka = deger("marka"));
  f->addRow(QStringLiteral("Model:"), ui_.model = deger("model"));
  f->addRow(QStringLiteral("Alınan sipariş:"), ui_.alinansiparis = deger("alinansiparis"));
  f->addRow(QStringLiteral("Teslim Edilen:"), ui_.teslimedilen = deger("teslimedilen"));
  ui_.elimizdeBaslik = new QLabel(QStringLiteral("Elimizde:"));
  f->addRow(ui_.elimizdeBaslik, ui_.elimizde = deger("elimizde"));
  f->addRow(QStringLiteral("Eski bakiye:"), ui_.eskibakiye = deger("eskibakiye"));
  ui_.adet = new QSpinBox;
  ui_.adet->setObjectName(QStringLiteral("adet"));
  // This range bounds what yeniBakiye can return after acceptance; the spin box itself keeps its
  // value within 1 to 1000.
  ui_.adet->setRange(1, 1000);
  ui_.adet->setValue(1);
  ui_.adet->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ui_.adet->setMinimumWidth(120);
  // The filter goes on both the spin box and its inner line edit, because key presses go to the
  // line edit that holds focus rather than to the spin box.
  ui_.adet->installEventFilter(this);
  if (QLineEdit* e = ui_.adet->findChild<QLineEdit*>()) e->installEventFilter(this);
  f->addRow(QStringLiteral("Yeni bakiye:"), ui_.adet);
  v->addLayout(f);

  auto* h = new QHBoxLayout;
  h->addStretch(1);
  h->addWidget(ui_.degistir = dugme(QStringLiteral("Değiştir"), "degistir"));
  h->addWidget(ui_.vazgec = dugme(QStringLiteral("Vazgeç"), "vazgec"));
  v->addLayout(h);
  connect(ui_.degistir, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_.vazgec, &QPushButton::clicked, this, &QDialog::reject);
  ui_.adet->setFocus(Qt::OtherFocusReason);
  setMinimumWidth(380);
}

// Copies the line into the labels. The ordered quantity and the old balance go through
// KisaSayiMetni, so 12.0 shows as "12". teslimEdilen and eldeki are already text in the line.
void Tbakiyedegistir::Doldur(const BakiyeSatiri& s, int musteriTipi) {
  ui_.barkod->setText(s.barkod);
  ui_.adi->setText(s.aciklama);
  ui_.finishkod->setText(s.finishkod);
  ui_.marka->setText(s.marka);
  ui_.model->setText(s.model);
  ui_.alinansiparis->setText(KisaSayiMetni(s.miktar));
  ui_.teslimedilen->setText(s.teslimEdilen);
  ui_.eskibakiye->setText(KisaSayiMetni(s.kalan));
  ui_.elimizde->setText(s.eldeki);
  // The in-hand row, label and value together, is hidden for customer type 0 and shown for any
  // other type.
  ui_.elimizde->setVisible(musteriTipi != 0);
  ui_.elimizdeBaslik->setVisible(musteriTipi != 0);
  // Focus returns to the spin box so the new balance can be typed at once.
  ui_.adet->setFocus(Qt::OtherFocusReason);
}

// Reads the box's text rather than value(), so text that is typed but not yet committed counts.
// Text the locale cannot parse gives 0, which the Enter check turns down.
int Tbakiyedegistir::yeniBakiye() const {
  bool tamam = false;
  const int n = QLocale().toInt(ui_.adet->cleanText().trimmed(), &tamam);
  return tamam ? n : 0;
}

bool Tbakiyedegistir::eventFilter(QObject* nesne, QEvent* olay) {
  // Enter in the new-balance box accepts a balance above 0; the key goes no
  // further either way.
  if (olay->type() == QEvent::KeyPress &&
      (nesne == ui_.adet || nesne == ui_.adet->findChild<QLineEdit*>())) {
    const int tus = static_cast<QKeyEvent*>(olay)->key();
    if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
      // With 0, unreadable text or a number above the maximum, Enter is swallowed and the dialog
      // stays open. Otherwise interpretText commits the typed text into the spin box's value
      // before accept.
      if (yeniBakiye() > 0 && yeniBakiye() <= ui_.adet->maximum()) {
        ui_.adet->interpretText();
        accept();
      }
      return true;
    }
  }
  return QDialog::eventFilter(nesne, olay);
}

// ---- Tfiyatdegistir ----------------------------------------------------------

Tfiyatdegistir::Tfiyatdegistir(QWidget* sahip, double fiyat, double oran) : QDialog(sahip) {
  setObjectName(QStringLiteral("fiyatdegistir"));
  setWindowTitle(QStringLiteral("Fiyat Değiştir"));
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  f->setLabelAlignment(Qt::AlignRight);
  ui_._fiyat = new TlKutusu;
  ui_._fiyat->setObjectName(QStringLiteral("_fiyat"));
  // The price box gets the bounds 0 and 999999999.99, and the rate box gets 0 and 100. The
  // starting values come from the caller.
  ui_._fiyat->setKural({0, 999999999.99});
  ui_._fiyat->setValue(fiyat);
  ui_._iskonto = new TlKutusu;
  ui_._iskonto->setObjectName(QStringLiteral("_iskonto"));
  ui_._iskonto->setKural({0, 100});
  ui_._iskonto->setValue(oran);
  for (NumberEdit* e : {ui_._fiyat, ui_._iskonto}) {
    e->setMinimumWidth(160);
    // Both boxes are filtered, so every key release in either one refreshes the computed labels.
    e->installEventFilter(this);
  }
  f->addRow(QStringLiteral("Fiyat:"), ui_._fiyat);
  f->addRow(QStringLiteral("İndirim Oranı %:"), ui_._iskonto);
  // Both value labels read "Net Fiyat:" until the first key release.
  ui_.LBLNET = deger("LBLNET");
  ui_.LABELKDV = deger("LABELKDV");
  ui_.LBLNET->setText(QStringLiteral("Net Fiyat:"));
  ui_.LABELKDV->setText(QStringLiteral("Net Fiyat:"));
  f->addRow(QStringLiteral("Net Fiyat:"), ui_.LBLNET);
  f->addRow(QStringLiteral("KDV Dahil Fiyat:"), ui_.LABELKDV);
  v->addLayout(f);

  auto* h = new QHBoxLayout;
  h->addStretch(1);
  h->addWidget(ui_.degistir = dugme(QStringLiteral("Değiştir"), "degistir"));
  h->addWidget(ui_.vazgec = dugme(QStringLiteral("Vazgeç"), "vazgec"));
  v->addLayout(h);
  connect(ui_.degistir, &QPushButton::clicked, this, &QDialog::accept);
  connect(ui_.vazgec, &QPushButton::clicked, this, &QDialog::reject);
  ui_._fiyat->setFocus(Qt::OtherFocusReason);
  setMinimumWidth(360);
}

// These values are read back after acceptance; F1Click passes them to BakiyeFiyatDegistir.
double Tfiyatdegistir::fiyat() const { return ui_._fiyat->value(); }
double Tfiyatdegistir::oran() const { return ui_._iskonto->value(); }

bool Tfiyatdegistir::eventFilter(QObject* nesne, QEvent* olay) {
  // The filter acts on key release, not key press, so the box's text already includes the key when
  // hesapla reads it. The base result is returned, so the event is not consumed here.
  if (olay->type() == QEvent::KeyRelease && (nesne == ui_._fiyat || nesne == ui_._iskonto))
    hesapla();
  return QDialog::eventFilter(nesne, olay);
}

// Example: a price of 200 and a rate of 10 give a net of 200 - 200*10/100 = 180, and 180 * 1.18 =
// 212.4 with VAT. Both go to FormatFloat with the same pattern.
void Tfiyatdegistir::hesapla() {
  const FiyatHesabi h = FiyatDegistirHesapla(fiyat(), oran());
  const QString bicim = QStringLiteral("#,###,##00.00");
  ui_.LBLNET->setText(FormatFloat(bicim, h.net));
  ui_.LABELKDV->setText(FormatFloat(bicim, h.kdvDahil));
}

}  // namespace vlm
