#pragma once
// A tab page: the widget a module puts into the main window's tab control.
// The tab control tells it when it becomes the shown tab and when another
// tab takes its place; the module that owns the page follows those signals.
#include <QWidget>

namespace vlm {

class Sayfa : public QWidget {
  Q_OBJECT
 public:
  explicit Sayfa(QWidget* parent = nullptr) : QWidget(parent) {}

 Q_SIGNALS:
  // The page became the shown tab (its "Show").
  void gosterildi();
  // Another tab took its place (its "Hide").
  void birakildi();
};

}  // namespace vlm
