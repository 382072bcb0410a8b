#pragma once
// The opening advertisement: the announcements one by one, with their
// titles, "N / M" and the previous and next buttons. Every screen is loaded
// in the background on the window's own clone of the connection; the window
// may close while one loads, and that load's result then goes nowhere.
#include <QDialog>
#include <QImage>
#include <memory>

class QLabel;
class QSlider;
class QToolButton;
class QPushButton;

namespace vlm {

class BusyIndicator;
class Connection;
class TSonucBilgisi;
struct ReklamYuklemesi;

// The picture: drawn centred at the zoom the slider gives (100 %: as large as
// fits), a hand cursor, a click tells the window.
class ReklamResmi : public QWidget {
  Q_OBJECT
 public:
  explicit ReklamResmi(QWidget* parent = nullptr);
  const QImage& resim() const { return resim_; }
  void setResim(const QImage& resim);
  QSlider* yakinlastirma() const { return zoom_; }

 Q_SIGNALS:
  void tiklandi();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QImage resim_;
  QSlider* zoom_ = nullptr;
};

class Tacilisreklam : public QDialog {
  Q_OBJECT
 public:
  // Ac: `con` is a clone of `c`, the login record a private copy; the first
  // screen starts loading at once.
  Tacilisreklam(QWidget* sahip, const Connection& c, const TSonucBilgisi& b);
  ~Tacilisreklam() override;

  // Loads and shows the screen at position i (from 1).
  void REsimGoster(int i);
  void Button1Click();     // previous
  void Button2Click();     // next
  void Button1xxxClick();  // "Kapat"
  void cxImage1Click();

  // The action text of the screen shown; read after the window closed.
  QString arama;
  int sirasi() const { return sirasi_; }
  int adet() const { return adet_; }
  bool yukleniyor() const { return yukleniyor_; }

 protected:
  // Keys reach the window before its controls (FormKeyDown).
  bool eventFilter(QObject* nesne, QEvent* olay) override;
  void keyPressEvent(QKeyEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool FormKeyDown(int tus);
  void ekraniGoster(const ReklamYuklemesi& y);
  void sayacYaz();
  void yuklendi();

  std::shared_ptr<Connection> con_;
  std::shared_ptr<const TSonucBilgisi> bilgi_;
  int sirasi_ = 1;
  int adet_ = 0;
  bool yukleniyor_ = false;

  struct Ui {
    QLabel* Label1 = nullptr;
    ReklamResmi* cxImage1 = nullptr;
    QToolButton* Button1 = nullptr;
    QToolButton* Button2 = nullptr;
    BusyIndicator* gifstokara = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button1xxx = nullptr;
  } ui_;
};

}  // namespace vlm
