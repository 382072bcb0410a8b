/*
 * Shows the opening advertisement dialog, one server screen at a time. REsimGoster marks the
 * window busy and loads the screen at position i on a background task over the window's cloned
 * connection. The result goes to ekraniGoster on the user-interface thread, and yuklendi frees the
 * buttons afterwards. sirasi_ is the position shown and adet_ the count the server last reported;
 * previous, next and the arrow keys move between them only while no load runs. A click on the
 * picture closes the dialog accepted when the screen has an action text in arama; Kapat and every
 * other key close it rejected.
 */
#include "tacilisreklam.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "async.h"
#include "busyindicator.h"
#include "connection.h"
#include "duyuruislem.h"
#include "records.h"
#include "uithread.h"

namespace vlm {

namespace {

// The arrow of the previous and next buttons.
QIcon okResmi(bool sag) {
  // Drawn on a transparent 28×28 image, the buttons' icon size: a filled circle with a white
  // triangle whose tip points right when sag is true (tip at x 20) and left otherwise (tip at x
  // 8).
  QImage img(28, 28, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(178, 18, 32));
  p.drawEllipse(QRectF(1, 1, 26, 26));
  p.setBrush(Qt::white);
  const QPolygonF ok = sag ? QPolygonF({{11, 7}, {20, 14}, {11, 21}})
                           : QPolygonF({{17, 7}, {8, 14}, {17, 21}});
  p.drawPolygon(ok);
  p.end();
  return QIcon(QPixmap::fromImage(img));
}

}  // namespace

// ---- ReklamResmi -------------------------------------------------------------

ReklamResmi::ReklamResmi(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  zoom_ = new QSlider(Qt::Horizontal, this);
  zoom_->setObjectName(QStringLiteral("cxImage1Zoom"));
  // The value is a percentage of the fitted size: paintEvent divides it by 100, so 100 draws the
  // picture as large as fits, 25 a quarter of that and 400 four times it.
  zoom_->setRange(25, 400);
  zoom_->setValue(100);
  zoom_->setFixedWidth(120);
  zoom_->setCursor(Qt::ArrowCursor);
  zoom_->setFocusPolicy(Qt::NoFocus);
  // qOverload picks the argument-free update(), so every slider move repaints at the new zoom and
  // the int value is dropped.
  connect(zoom_, &QSlider::valueChanged, this, qOverload<>(&QWidget::update));
}

void ReklamResmi::setResim(const QImage& resim) {
  resim_ = resim;
  update();
}

void ReklamResmi::resizeEvent(QResizeEvent*) {
  // Keeps the slider in the bottom-right corner, 6 px from the right edge and 4 px from the
  // bottom, at every size.
  zoom_->move(width() - zoom_->width() - 6, height() - zoom_->sizeHint().height() - 4);
}

void ReklamResmi::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (resim_.isNull()) return;
  // Fit first, then zoom: an 800×400 image in a 600×400 widget scales to 600×300; at zoom 200 that
  // becomes 1200×600, placed at (-300, -100), so its centre stays the widget's centre and the
  // overflow is cut on every side.
  QSizeF boyut = QSizeF(resim_.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
  boyut *= zoom_->value() / 100.0;
  const QRectF hedef(QPointF((width() - boyut.width()) / 2, (height() - boyut.height()) / 2),
                     boyut);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  p.drawImage(hedef, resim_);
}

void ReklamResmi::mouseReleaseEvent(QMouseEvent* e) {
  // The click counts only when the left button is released inside the widget, so pressing and
  // dragging out cancels it.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    Q_EMIT tiklandi();
}

// ---- Tacilisreklam -------------------------------------------------------------

Tacilisreklam::Tacilisreklam(QWidget* sahip, const Connection& c, const TSonucBilgisi& b)
    : QDialog(sahip), con_(c.clone()) {
  // A private copy made through Kopyala, held as const from here on.
  auto bilgi = std::make_shared<TSonucBilgisi>();
  bilgi->Kopyala(b);
  bilgi_ = std::move(bilgi);

  setObjectName(QStringLiteral("acilisreklam"));
  setWindowTitle(QStringLiteral("Duyurular"));
  setFixedSize(606, 480);

  auto* ana = new QVBoxLayout(this);
  ana->setContentsMargins(3, 3, 3, 0);
  ana->setSpacing(2);
  ui_.Label1 = new QLabel;
  ui_.Label1->setObjectName(QStringLiteral("Label1"));
  ui_.Label1->setAlignment(Qt::AlignCenter);
  QFont bf = font();
  bf.setPixelSize(18);
  bf.setBold(true);
  ui_.Label1->setFont(bf);
  ana->addWidget(ui_.Label1);
  ui_.cxImage1 = new ReklamResmi;
  ui_.cxImage1->setObjectName(QStringLiteral("cxImage1"));
  ana->addWidget(ui_.cxImage1, 1);

  auto* alt = new QWidget;
  alt->setObjectName(QStringLiteral("Panel1"));
  alt->setFixedHeight(41);
  auto* h = new QHBoxLayout(alt);
  h->setContentsMargins(4, 4, 4, 4);
  ui_.Button1 = new QToolButton;
  ui_.Button1->setObjectName(QStringLiteral("Button1"));
  ui_.Button1->setIcon(okResmi(false));
  ui_.Button1->setIconSize(QSize(28, 28));
  ui_.Button1->setAutoRaise(true);
  ui_.Button2 = new QToolButton;
  ui_.Button2->setObjectName(QStringLiteral("Button2"));
  ui_.Button2->setIcon(okResmi(true));
  ui_.Button2->setIconSize(QSize(28, 28));
  ui_.Button2->setAutoRaise(true);
  ui_.gifstokara = new BusyIndicator;
  ui_.gifstokara->setObjectName(QStringLiteral("gifstokara"));
  ui_.gifstokara->setVisible(false);
  ui_.Label2 = new QLabel;
  ui_.Label2->setObjectName(QStringLiteral("Label2"));
  ui_.Button1xxx = new QPushButton(QStringLiteral("Kapat"));
  ui_.Button1xxx->setObjectName(QStringLiteral("Button1xxx"));
  ui_.Button1xxx->setAutoDefault(false);
  h->addWidget(ui_.Button1);
  h->addWidget(ui_.Button2);
  h->addWidget(ui_.gifstokara);
  h->addWidget(ui_.Label2);
  h->addStretch(1);
  h->addWidget(ui_.Button1xxx);
  ana->addWidget(alt);

  // The event filter below reaches only the children that exist at this point, so it comes after
  // the whole layout is built.
  connect(ui_.Button1, &QToolButton::clicked, this, &Tacilisreklam::Button1Click);
  connect(ui_.Button2, &QToolButton::clicked, this, &Tacilisreklam::Button2Click);
  connect(ui_.Button1xxx, &QPushButton::clicked, this, &Tacilisreklam::Button1xxxClick);
  connect(ui_.cxImage1, &ReklamResmi::tiklandi, this, &Tacilisreklam::cxImage1Click);
  // Keys come to the window first, whichever control has the focus.
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

  // The first screen is position 1; its load starts here, so the window opens busy with both
  // arrows disabled.
  sirasi_ = 1;
  REsimGoster(1);
}

Tacilisreklam::~Tacilisreklam() = default;

void Tacilisreklam::REsimGoster(int i) {
  // The busy state comes first: both arrows stay disabled and the indicator shows until yuklendi
  // runs after the task.
  yukleniyor_ = true;
  ui_.Button1->setEnabled(false);
  ui_.Button2->setEnabled(false);
  ui_.gifstokara->setVisible(true);
  // The task holds the connection itself and finds the window, if it is
  // still there, on the user-interface thread: a window closed meanwhile is
  // never touched.
  const QPointer<Tacilisreklam> pencere(this);
  const std::shared_ptr<Connection> con = con_;
  Async([pencere, con, i] {
    // Runs on the background thread; only the result y crosses to the user-interface thread.
    const ReklamYuklemesi y = ReklamEkraniGetir(*con, i);
    runOnUiThread([&] {
      if (pencere) pencere->ekraniGoster(y);
    });
  })->Await([this] { yuklendi(); }, this);
}

void Tacilisreklam::ekraniGoster(const ReklamYuklemesi& y) {
  // The count is taken even when the answer carries no screen, so next can become possible before
  // any picture shows.
  if (y.adet) adet_ = *y.adet;
  if (!y.ekran) return;
  const ReklamEkrani& e = *y.ekran;
  // The action text and the title change before the picture is checked, so after an unreadable
  // picture they belong to the new screen while the picture and the counter still show the old
  // one.
  arama = e.arama;
  ui_.Label1->setText(e.baslik);
  // resimYok means the screen has no picture: the area is cleared to white.
  if (e.resimYok) {
    ui_.cxImage1->setResim(QImage());
  } else if (e.resim.isNull()) {
    return;  // a picture that could not be read: the rest stays as it was
  } else {
    ui_.cxImage1->setResim(e.resim);
  }
  sayacYaz();
}

void Tacilisreklam::sayacYaz() {
  // For example, the second of five screens reads "2 / 5".
  ui_.Label2->setText(QString::number(sirasi_) + QStringLiteral(" / ") + QString::number(adet_));
}

void Tacilisreklam::yuklendi() {
  yukleniyor_ = false;
  ui_.Button1->setEnabled(true);
  ui_.Button2->setEnabled(true);
  ui_.gifstokara->setVisible(false);
}

void Tacilisreklam::Button1Click() {
  // Ignored during a load and at the first screen, so sirasi_ never drops below 1.
  if (yukleniyor_ || sirasi_ == 1) return;
  --sirasi_;
  REsimGoster(sirasi_);
  // The counter shows the new position at once; the picture and title follow when the load ends.
  sayacYaz();
}

void Tacilisreklam::Button2Click() {
  // Never past the last screen the server reported (nothing before the
  // first answer).
  if (yukleniyor_ || sirasi_ >= adet_) return;
  // With adet_ 3, next from 2 loads 3; at 3 the guard above returns.
  ++sirasi_;
  REsimGoster(sirasi_);
  sayacYaz();
}

void Tacilisreklam::Button1xxxClick() {
  // Kapat closes rejected, whatever the screen's action text.
  done(QDialog::Rejected);
}

void Tacilisreklam::cxImage1Click() {
  // A blank or all-space action text gives nothing to act on, so the click then closes the dialog
  // as Kapat would.
  done(arama.trimmed().isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

bool Tacilisreklam::FormKeyDown(int tus) {
  if (tus == Qt::Key_Left || tus == Qt::Key_Right) {
    // The arrows are consumed even during a load, so they never reach the focused control.
    if (!yukleniyor_) tus == Qt::Key_Left ? Button1Click() : Button2Click();
    return true;
  }
  // Any other key, Enter and Escape included, closes the dialog rejected.
  done(QDialog::Rejected);
  return true;
}

bool Tacilisreklam::eventFilter(QObject* nesne, QEvent* olay) {
  // While the dialog is shown, every key press reaching a child is handled as the form's and
  // swallowed, since FormKeyDown always returns true.
  if (olay->type() == QEvent::KeyPress && isVisible())
    return FormKeyDown(static_cast<QKeyEvent*>(olay)->key());
  return QDialog::eventFilter(nesne, olay);
}

void Tacilisreklam::showEvent(QShowEvent* e) {
  // Centred on the main window.
  if (QWidget* sahip = parentWidget()) {
    // For example, a 1920×1040 main window at the origin has its centre at (959, 519), so this
    // 606×480 dialog goes to (656, 279).
    const QRect ana = sahip->window()->geometry();
    move(ana.center() - QPoint(width() / 2, height() / 2));
  }
  QDialog::showEvent(e);
}

void Tacilisreklam::keyPressEvent(QKeyEvent* e) {
  // Keys reaching the dialog itself, when no child took them, go the same way as the filtered
  // ones.
  FormKeyDown(e->key());
}

}  // namespace vlm
