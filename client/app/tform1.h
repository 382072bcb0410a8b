#pragma once
// The program's main window: the frame of header, search panel, tabs, status
// legend and the scrolling text at the bottom. The tabs' pages belong to
// their modules, which reach the frame through Cerceve only; the session
// (connection, login record, cart) is the Oturum's.
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "cerceve.h"
#include "musteritipi.h"
#include "sayfa.h"

class QAction;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMovie;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace vlm {

class Connection;
class Marquee;
class Oturum;
struct AfisSonucu;
enum class AfisYeri;

class TForm1 : public QWidget, public Cerceve {
  Q_OBJECT
 public:
  // The login window, run modally by GirisYap with the window as its owner;
  // true when it closed with OK and the session's login record is filled.
  // Without one the window goes on with the login record as it stands.
  using GirisPenceresi = std::function<bool(QWidget* sahip, Oturum& oturum)>;

  explicit TForm1(Oturum& oturum, GirisPenceresi giris = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // The start-up sequence: caption, login, customer-type adaptation and the
  // start-up background task. The process ends inside it when the login fails.
  void FormCreate();
  void GirisYap();
  // Fills the three header labels; from any thread, done on the UI thread.
  void AnaBilgiAl();
  // The frame's own customer-type rules ("Başka Cari Seç", "Raporlar").
  void MusteriTipineUyarla(MusteriTipi tip);
  // "Çıkış": asks the window to close.
  void G1Click();
  void WebSitesiClick();

  // The steps of the start-up background task, in the order they run, each
  // finishing before the next. AnaBilgiAl is the frame's own; a module
  // installs the step it owns (baslangicAdimiEkle).
  static const QStringList& baslangicAdimSirasi();
  // Installs the frame's own content steps: the scrolling text and the three
  // banners. Called by the composition root; a frame without them runs only
  // the header step and what modules install.
  void IcerikAdimlariniEkle();
  // The content steps, on the start-up task's worker thread (from the
  // user-interface thread they simply run there). Each works on its own
  // clone of the main connection and hands its window update over.
  void KayanYaziAl();
  void BannerREsimAl();
  void BannerREsimAlUst();
  void BannerREsimAlAlt();
  // Runs when the start-up task has ended, on the UI thread: asks for the
  // opening advertisement (acilisReklamiIstendi) once per run, when the
  // count is not 0.
  void AcilisReklamGoster();
  bool baslangicBitti() const { return baslangicBitti_; }
  int _acilisadet = 0;
  bool _acilisgoruldu = false;

  // The window is going away: from now on no page is told that it was shown
  // or left (the pages are freed one by one, and each freeing moves the
  // current tab).
  void sayfaBildirimleriniDurdur();

  // ---- Cerceve ----
  BusyIndicator* sayfaEkle(Sayfa* sayfa, const SayfaTanimi& tanim) override;
  QString sayfaBasligi(const Sayfa* sayfa) const override;
  void sayfaBasligiYaz(Sayfa* sayfa, const QString& baslik) override;
  void adlaBaslikYaz(const QString& sayfaAdi, const QString& baslik) override;
  void sayfayiAc(Sayfa* sayfa) override;
  bool acikSayfa(const Sayfa* sayfa) const override;
  void sayfaGorunur(Sayfa* sayfa, bool gorunur) override;
  BuyukHarfKutusu* aramaKutusu() override;
  QAbstractButton* araDugmesi() override;
  QAbstractButton* temizleDugmesi() override;
  QWidget* pencere() override { return this; }
  void baslangicAdimiEkle(const QString& ad, std::function<void()> adim) override;

 signals:
  // The general menu's "Raporlar" (R1Click) and the button "Başka Cari Seç"
  // (musteritusClick): the windows they open are other modules', wired by
  // the composition root.
  void raporlarIstendi();
  void cariDegistirIstendi();
  // "Mail Gönder" (M1Click) and "Şifre Değiştirme İsteği" (N4Click).
  void mailIstendi();
  void sifreIstegiIstendi();
  // The start-up continuation found opening screens: the module that owns
  // the advertisement shows it.
  void acilisReklamiIstendi();

 protected:
  void closeEvent(QCloseEvent* e) override;  // FormCloseQuery

 private:
  void kur();
  QWidget* baslikPaneliKur();
  QWidget* aramaPaneliKur();
  QWidget* sekmeleriKur();
  QWidget* lejantKur();
  QWidget* altSeritKur();
  void BaslangicGoreviBaslat();
  void sekmeDegisti(int indeks);
  // The content steps' bodies: the window only through the pointer, looked
  // at on the user-interface thread.
  static std::shared_ptr<Connection> klonAl(const QPointer<TForm1>& pencere);
  static void kayanYaziAl(const QPointer<TForm1>& pencere);
  static void afisAl(const QPointer<TForm1>& pencere, AfisYeri yer);
  void kayanYaziYaz(const QString& metin);
  void afisUygula(AfisYeri yer, const AfisSonucu& afis);
  void gifGoster(QLabel* alan, QMovie*& film, const QByteArray& veri);

  Oturum& oturum_;
  GirisPenceresi giris_;
  QHash<QString, std::function<void()>> baslangicAdimlari_;
  bool baslangicBitti_ = false;
  QPointer<Sayfa> acikSayfa_;

  // The controls, by their names.
  struct Ui {
    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QWidget* GridPanel1 = nullptr;
    QLabel* kullanicilbl = nullptr;
    QLabel* cariadilbl = nullptr;
    QLabel* saticilbl = nullptr;
    QToolButton* Button3 = nullptr;
    QMenu* Genelmenu = nullptr;
    QAction* M1 = nullptr;
    QAction* N4 = nullptr;
    QAction* webSitesi = nullptr;
    QAction* G1 = nullptr;
    QAction* R1 = nullptr;
    QLabel* RxGIFAnimator1 = nullptr;
    QLabel* RxGIFAnimator2 = nullptr;
    QMovie* RxGIFAnimator1Film = nullptr;
    QMovie* RxGIFAnimator2Film = nullptr;
    QWidget* Panel2 = nullptr;
    QHBoxLayout* animasyonlar = nullptr;
    BuyukHarfKutusu* araedit = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* musteritus = nullptr;
    QTabWidget* sPageControl1 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel5 = nullptr;
    Marquee* RealTimeMarquee1 = nullptr;  // the lower banner, above the text
    QLabel* Image3 = nullptr;             // holds the lower banner's picture, hidden
    Marquee* kayanyazi = nullptr;
  } ui_;
};

}  // namespace vlm
