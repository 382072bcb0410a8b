#pragma once
// "Şifre Değiştirme İsteği": the firm and user data the program knows,
// completed by the user and sent to the distributor, who sets the new
// password. Everything runs on the user-interface thread on the window's
// own connection.
#include <QDialog>
#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace vlm {

class Connection;
class TSonucBilgisi;

class Tkullanicikayit : public QDialog {
  Q_OBJECT
 public:
  // Fills the window: the identity label, the user and firm names from the
  // login record, the address, phone and tax boxes from the workstation's
  // record on the server (left empty when the server cannot be reached). A
  // server error is raised: the window is then not shown.
  Tkullanicikayit(QWidget* AOwner, const Connection& _c, const TSonucBilgisi& _b, QString kimlik);
  ~Tkullanicikayit() override;

  // "Gönder": AlanKontrol, then SifreIstegiGonder.
  void Button2Click();
  // True when every required box holds text; else the first missing one is
  // said and focused.
  bool AlanKontrol();
  void SifreIstegiGonder();

 private:
  QLineEdit* kutu(const char* ad) const { return kutular_.value(QString::fromLatin1(ad)); }

  std::unique_ptr<Connection> con_;
  QString kimlik_;
  QHash<QString, QLineEdit*> kutular_;
  QLabel* lblid_ = nullptr;
  QPushButton* Button2_ = nullptr;  // "Gönder"
  QPushButton* Button1_ = nullptr;  // "Kapat"
};

// "Şifre Değiştirme İsteği" of the general menu: the window owned by
// `sahip`, shown modally, freed; a server error at opening goes to the
// general error display and shows no window.
void SifreIstegiAc(QWidget* sahip, const Connection& bagc, const TSonucBilgisi& sbilgi,
                   const QString& kimlik);

}  // namespace vlm
