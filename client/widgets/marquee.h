#pragma once
// A line that scrolls from right to left, like a news ticker. Items are
// plain text, text with simple markup (bold, italic, colour, size; see
// basitbicim.h) or a picture. The markup is drawn by the control itself:
// nothing is ever loaded for it.
#include <QImage>
#include <QList>
#include <QTimer>
#include <QWidget>

#include "basitbicim.h"

namespace vlm {

class Marquee : public QWidget {
  Q_OBJECT
 public:
  enum class ItemStyle { Plain, SimpleHtml, Picture };
  struct Item {
    QString text;
    ItemStyle style = ItemStyle::Plain;
    QImage picture;
  };

  explicit Marquee(QWidget* parent = nullptr);
  ~Marquee() override;

  void clear();
  void addItem(const QString& text, ItemStyle style = ItemStyle::Plain);
  void addPicture(const QImage& picture);
  const QList<Item>& items() const { return items_; }
  void setItemSpacing(int pixels);
  void start();
  void stop();
  bool isActive() const { return timer_.isActive(); }

  // The pieces an item is drawn in (one piece for plain text), for tests.
  QList<BicimParcasi> pieces(int item) const;
  // The font a piece is drawn with.
  QFont pieceFont(const BicimParcasi& piece) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void layoutItems();
  qreal itemWidth(int item) const;

  QList<Item> items_;
  QList<QList<BicimParcasi>> pieces_;
  QList<qreal> widths_;
  QTimer timer_;
  qreal offset_ = 0;
  qreal totalWidth_ = 0;
  int spacing_ = 5;
};

}  // namespace vlm
