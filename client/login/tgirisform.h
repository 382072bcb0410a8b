#pragma once
// The login window: finds the public address, chooses the server, fetches
// the login record bound to this workstation and checks the typed name and
// password against it.
#include <QDialog>
#include <atomic>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace vlm {

class BusyIndicator;
class BuyukHarfKutusu;
class Connection;
class TSonucBilgisi;

class Tgirisform : public QDialog {
  Q_OBJECT
 public:
  // The customer selection of a sales representative (customer types 1 and
  // 2), given by whoever puts the program together; returns true when it
  // closed with OK. Without one the login goes on as if it had.
  using CariSecici = std::function<bool(Tgirisform&)>;

  explicit Tgirisform(QWidget* owner = nullptr, CariSecici secici = {});
  ~Tgirisform() override;

  // Given by the caller before the window is shown.
  Connection* bagim = nullptr;
  TSonucBilgisi* Bilgim = nullptr;
  QString idsi;  // the workstation identity

  QLabel* Label1 = nullptr;  // the distributor's contact text
  QCheckBox* benihatirla = nullptr;
  BuyukHarfKutusu* adi = nullptr;
  BuyukHarfKutusu* sifre = nullptr;
  QPushButton* Button1 = nullptr;  // "Giriş"
  QPushButton* Button2 = nullptr;  // "Vazgeç"
  BusyIndicator* RxGIFAnimator1 = nullptr;

  void AyarOku();
  void AyarKaydet();
  void Button1Click();
  void Button2Click();
  void Devamet(const QString& disip);
  // The second phase's background body, on a pool thread: BuyukGetir of
  // `idsi` on `klon` (a clone of the main connection made on the
  // user-interface thread, opened with BaglantiAc and report 0, closed
  // afterwards), the returned record copied into `kayit`, then this
  // workstation's values written over it, the public address looked up
  // again (given up when `iptal` is set). False when the connection could
  // not be opened or the call failed or gave no record. Touches no window:
  // the continuation copies `kayit` into Bilgim.
  static bool BilgiGetir(Connection& klon, const QString& idsi, const std::atomic<bool>* iptal,
                         TSonucBilgisi& kayit);
  void GuncellemeIndir();
  void IstekFormuGoster(const QString& webAdresi);
  bool CariSec();

  void setCariSecici(CariSecici secici) { cariSecici_ = std::move(secici); }

  // True while a login attempt runs (the first or the second phase).
  bool calisiyor() const { return calisiyor_; }

 protected:
  bool eventFilter(QObject* nesne, QEvent* olay) override;
  void paintEvent(QPaintEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  bool adiKeyDown();
  bool sifreKeyDown();
  void hataylaDon(const QString& metin, int tur);

  CariSecici cariSecici_;
  // Set when the window goes: a running lookup of the public address gives up.
  std::shared_ptr<std::atomic<bool>> iptal_;
  bool calisiyor_ = false;
};

// Runs the login for the main window: the window modally on the connection
// and the login record, with the customer selection. True when it closed
// with OK.
bool GirisPenceresiniCalistir(QWidget* sahip, Connection* baglanti, TSonucBilgisi* bilgi,
                              Tgirisform::CariSecici secici = {});

}  // namespace vlm
