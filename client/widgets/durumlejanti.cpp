/*
 * Adds to a horizontal layout a caption and then, for each stock state, its 20-pixel picture and
 * its title, in the fixed order 1, 2, 3, 5, 4, 0 rather than numeric order.
 */
#include "durumlejanti.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <utility>

#include "pictures.h"

namespace vlm {

void DurumLejantiEkle(QHBoxLayout* h) {
  h->addWidget(new QLabel(QStringLiteral("Durum Açıklaması:    ")));
  const std::pair<int, QString> lejant[] = {
      {1, QStringLiteral(" Stok mevcut  ")},  {2, QStringLiteral(" Telefon Açınız  ")},
      {3, QStringLiteral(" Yolda  ")},        {5, QStringLiteral(" Tedarik Sürecinde ")},
      {4, QStringLiteral(" Özel Sipariş  ")}, {0, QStringLiteral(" Yok  ")}};
  for (const auto& [durum, baslik] : lejant) {
    auto* resim = new QLabel;
    resim->setPixmap(stokDurumResmi(durum, 20));
    h->addWidget(resim);
    auto* l = new QLabel(baslik);
    // The object name carries the state number; for example, state 5 gives "lejant5".
    l->setObjectName(QStringLiteral("lejant%1").arg(durum));
    h->addWidget(l);
  }
}

}  // namespace vlm
