/*
 * Builds and shows the program's message box from a MesajIstegi. The title and icon follow the
 * request's kind unless the request is plain. The requested buttons are laid out in one fixed
 * order, and each click stores its result code before closing the dialog. QtMessageService::show
 * centres a box over the active or main window, or over the primary screen, runs it modally and
 * returns that code. The text size is one process-wide setting that every box built afterwards
 * takes.
 */
#include "mesajkutusu.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace vlm {

namespace {
// Read by every box's constructor, so a change affects only boxes built after it.
int g_yaziBoyutu = 15;

// The order in which the toolkit lays out the buttons.
constexpr MesajDugmesi kSira[] = {mbYes,    mbNo,  mbOK,      mbCancel,   mbAbort, mbRetry,
                                  mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp};

// The owner of a box is the active window first, else the first visible top-level widget named
// Form1. It is nullptr when neither exists, and show then centres the box on the primary screen.
QWidget* anaPencere() {
  if (QWidget* w = QApplication::activeWindow()) return w;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->objectName() == QLatin1String("Form1")) return w;
  return nullptr;
}
}  // namespace

int MesajKutusu::yaziBoyutu() {
  return g_yaziBoyutu;
}
void MesajKutusu::setYaziBoyutu(int pt) {
  g_yaziBoyutu = pt;
}

MesajKutusu::MesajKutusu(const MesajIstegi& istek, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("MesajKutusu"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  // A plain request gets no title; a standard one gets the standard caption for its kind, any
  // other MesajBasligi's. An empty result falls back to the application's display name.
  const QString baslik = istek.duz        ? QString()
                         : istek.standart ? StandartMesajBasligi(istek.tur)
                                          : MesajBasligi(istek.tur);
  setWindowTitle(baslik.isEmpty() ? QApplication::applicationDisplayName() : baslik);
  QFont f = font();
  // The dialog's font comes from its parent, so the bold is turned off explicitly.
  f.setPointSize(g_yaziBoyutu);
  f.setBold(false);
  setFont(f);

  auto* ana = new QVBoxLayout(this);
  auto* ust = new QHBoxLayout;
  // SP_CustomBase means no icon: plain requests, and kinds outside the four mapped here, show text
  // only.
  QStyle::StandardPixmap simge = QStyle::SP_CustomBase;
  if (!istek.duz) {
    switch (istek.tur) {
      case mtUyari: simge = QStyle::SP_MessageBoxWarning; break;
      case mtHata: simge = QStyle::SP_MessageBoxCritical; break;
      case mtBilgi: simge = QStyle::SP_MessageBoxInformation; break;
      case mtSoru: simge = QStyle::SP_MessageBoxQuestion; break;
      default: break;
    }
  }
  if (simge != QStyle::SP_CustomBase) {
    auto* resim = new QLabel;
    resim->setPixmap(style()->standardIcon(simge).pixmap(40, 40));
    resim->setAlignment(Qt::AlignTop);
    ust->addWidget(resim);
    ust->addSpacing(12);
  }
  auto* metin = new QLabel(istek.metin);
  metin->setObjectName(QStringLiteral("metin"));
  // Plain text, so markup characters in a message show as typed.
  metin->setTextFormat(Qt::PlainText);
  // Only texts over 80 characters wrap; shorter ones keep the box one line wide.
  metin->setWordWrap(istek.metin.size() > 80);
  metin->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ust->addWidget(metin, 1);
  ana->addLayout(ust);
  ana->addSpacing(10);

  auto* alt = new QHBoxLayout;
  alt->addStretch();
  QPushButton* varsayilan = nullptr;
  // Buttons follow kSira whatever order the flags were combined in, because istek.dugmeler is
  // tested one flag at a time.
  for (MesajDugmesi d : kSira) {
    if (!(istek.dugmeler & d)) continue;
    auto* b = new QPushButton(istek.standart && d == mbOK ? QStringLiteral("OK") : DugmeBasligi(d));
    b->setAutoDefault(true);
    b->setMinimumWidth(90);
    // The result is stored before done, so sonuc() holds it once exec returns. A mapped code equal
    // to QDialog::Rejected would be turned into mrCancel by the override below.
    connect(b, &QPushButton::clicked, this, [this, d] {
      sonuc_ = DugmeSonucu(d);
      QDialog::done(sonuc_);
    });
    dugmeler_.append(b);
    turler_.append(d);
    alt->addWidget(b);
    if (d == istek.varsayilan) varsayilan = b;
  }
  // With no flag matched, an OK button returning mrOk is added, so dugmeler_ is never empty and
  // first() below is valid.
  if (dugmeler_.isEmpty()) {  // a box always has a way out
    auto* b = new QPushButton(DugmeBasligi(mbOK));
    connect(b, &QPushButton::clicked, this, [this] {
      sonuc_ = mrOk;
      QDialog::done(sonuc_);
    });
    dugmeler_.append(b);
    turler_.append(mbOK);
    alt->addWidget(b);
  }
  // A default that is not among the shown buttons falls back to the first one.
  if (!varsayilan) varsayilan = dugmeler_.first();
  alt->addStretch();
  ana->addLayout(alt);

  // The default button comes first in the tab order and has the focus.
  QWidget* onceki = varsayilan;
  // Every other button follows in layout order. For Yes, No and Cancel with Cancel as default, the
  // order is Cancel, Yes, No.
  for (QPushButton* b : dugmeler_) {
    if (b == varsayilan) continue;
    setTabOrder(onceki, b);
    onceki = b;
  }
  varsayilan->setDefault(true);
  varsayilan->setFocus(Qt::OtherFocusReason);
}

// Looks the kind up in turler_, which runs parallel to dugmeler_; a button the box lacks gives
// nullptr.
QPushButton* MesajKutusu::dugme(MesajDugmesi d) const {
  const qsizetype i = turler_.indexOf(d);
  return i < 0 ? nullptr : dugmeler_.at(i);
}

void MesajKutusu::done(int r) {
  // Escape and the close button end here with Rejected: the result is Cancel.
  if (r == QDialog::Rejected) sonuc_ = mrCancel;
  QDialog::done(r);
}

int QtMessageService::show(const MesajIstegi& istek) {
  QWidget* sahip = anaPencere();
  MesajKutusu kutu(istek, sahip);
  // Sized first, so rect() below already has the final size for centring.
  kutu.adjustSize();
  const QRect alan =
      sahip ? sahip->frameGeometry() : QApplication::primaryScreen()->availableGeometry();
  kutu.move(alan.center() - kutu.rect().center());
  // The sound of the kind was asked for by MesajGoster.
  kutu.exec();
  return kutu.sonuc();
}

}  // namespace vlm
