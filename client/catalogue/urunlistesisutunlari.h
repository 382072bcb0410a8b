#pragma once
// The columns of the new-products and the campaign grids, as the results of
// YenilerVer2 and KampanyaliVer2 name them, with their captions, weights
// and cells. One table per list, each in its own file.
#include <QList>

#include "gridcolumn.h"

namespace vlm {

QList<GridColumn> YeniSutunlari();
QList<GridColumn> KampanyaSutunlari();

// Columns both lists share, in the place each table puts them.
namespace urunsutunlari {
// OEM1 ... OEM4, hidden, weight 2.
QList<GridColumn> oemler();
// KALAN, ALINANSIPARIS, VERILENSIPARIS: captioned by their names, hidden and
// not offered until the customer type's rule shows them.
QList<GridColumn> siparisMiktarlari();
// The stock state (DURUM), "Yeni" (Y) and "Kampanyalı" (K) as pictures, as
// the stock list and the campaign list show them.
GridColumn durumSutunu();
GridColumn yeniSutunu();
GridColumn kampanyaSutunu();
// A picture column that draws `resim` for the value 1 and nothing else.
GridColumn birIseResim(const char* alan, const char* baslik, QPixmap (*resim)(bool, int),
                       const char* varAdi);
}  // namespace urunsutunlari

}  // namespace vlm
