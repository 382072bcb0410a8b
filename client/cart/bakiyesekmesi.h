#pragma once
// The tab "Bakiyeler": the open balances window filling the page, built
// afresh (and loaded) every time the tab is shown and freed when another tab
// takes its place.
#include <QObject>
#include <QPointer>

namespace vlm {

class Cerceve;
class Oturum;
class Sayfa;
class Tbakiyesiparisler;

class BakiyeSekmesi : public QObject {
  Q_OBJECT
 public:
  BakiyeSekmesi(Cerceve& cerceve, Oturum& oturum);
  ~BakiyeSekmesi() override;

  Sayfa* sayfa() const { return sayfa_; }
  // The window while the tab is shown, else nullptr.
  Tbakiyesiparisler* pencere() const { return pencere_; }

  void sTabbakiyelerShow();
  void sTabbakiyelerHide();

 private:
  Oturum& oturum_;
  QPointer<Sayfa> sayfa_;
  QPointer<Tbakiyesiparisler> pencere_;
};

}  // namespace vlm
