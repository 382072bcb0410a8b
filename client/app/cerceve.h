#pragma once
// What a module sees of the main window: the frame its pages live in. A page
// is added with its name, title and picture and stays the module's: the
// module creates it, follows its showing and frees it. The frame lends the
// search box and its buttons, writes tab captions (counters included) and
// runs the start-up steps that modules hand it.
#include <QString>
#include <functional>

class QAbstractButton;
class QWidget;

namespace vlm {

class BusyIndicator;
class BuyukHarfKutusu;
class Sayfa;

struct SayfaTanimi {
  QString ad;          // the page's object name ("ssepet")
  QString baslik;      // the tab's caption
  int resim = -1;      // the tab picture's index
  QString animasyon;   // the busy animation of the search panel, or empty
};

class Cerceve {
 public:
  virtual ~Cerceve() = default;

  // Adds the page as the next tab. Returns the page's busy animation (hidden,
  // in the search panel), or nullptr when the page has none. The page stays
  // its module's; freeing it removes the tab.
  virtual BusyIndicator* sayfaEkle(Sayfa* sayfa, const SayfaTanimi& tanim) = 0;
  // The tab's caption, and writing it; a caption "n=Title" shows a counter.
  // Writing may be done from any thread.
  virtual QString sayfaBasligi(const Sayfa* sayfa) const = 0;
  virtual void sayfaBasligiYaz(Sayfa* sayfa, const QString& baslik) = 0;
  // The same for the page of that name ("ssepet"), whichever module owns
  // it; nothing when there is none.
  virtual void adlaBaslikYaz(const QString& sayfaAdi, const QString& baslik) = 0;
  // Makes the page the shown tab.
  virtual void sayfayiAc(Sayfa* sayfa) = 0;
  virtual bool acikSayfa(const Sayfa* sayfa) const = 0;
  virtual void sayfaGorunur(Sayfa* sayfa, bool gorunur) = 0;

  // The search panel.
  virtual BuyukHarfKutusu* aramaKutusu() = 0;
  virtual QAbstractButton* araDugmesi() = 0;     // "Ara"
  virtual QAbstractButton* temizleDugmesi() = 0;  // "Temizle"

  // The window itself: the owner of a module's dialogs.
  virtual QWidget* pencere() = 0;

  // A step of the start-up background task, by its name (see TForm1). It runs
  // on the task's worker thread and hands its window updates over.
  virtual void baslangicAdimiEkle(const QString& ad, std::function<void()> adim) = 0;
};

}  // namespace vlm
