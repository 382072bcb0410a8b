#pragma once
// "Mail Gönder": a free-text mail to the distributor, sent through the
// server in the background on the window's own connection. The window
// stays open with its texts after a send; it cannot be closed while one runs.
#include <QDialog>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vlm {

class Connection;
class TSonucBilgisi;

class Tmailform : public QDialog {
  Q_OBJECT
 public:
  // `_c` is cloned into the window's own connection; `kimlik` is the
  // workstation identity the server knows the customer by.
  Tmailform(QWidget* AOwner, const Connection& _c, const TSonucBilgisi& _b, QString kimlik);
  ~Tmailform() override;

  // "Gönder": the checks, then the send in the background.
  void Button2Click();
  // "Kapat": closes only while no send runs.
  void Button1Click();
  // True when both boxes hold text; else the missing one is said and focused.
  bool GirisKontrol();
  bool gonderiliyor() const;

 Q_SIGNALS:
  // A send has ended and its result was shown.
  void gonderimBitti(bool hata);

 public Q_SLOTS:
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  std::shared_ptr<Connection> con_;
  QString kimlik_;

  struct Ui {
    QLineEdit* baslik = nullptr;
    QPlainTextEdit* konu = nullptr;
    QPushButton* Button2 = nullptr;  // "Gönder"
    QPushButton* Button1 = nullptr;  // "Kapat"
  } ui_;
};

// "Mail Gönder" of the general menu: the window owned by `sahip`, shown
// modally, freed.
void MailFormuAc(QWidget* sahip, const Connection& bagc, const TSonucBilgisi& sbilgi,
                 const QString& kimlik);

}  // namespace vlm
