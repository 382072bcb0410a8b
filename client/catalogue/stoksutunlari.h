#pragma once
// The columns of the stock list's grid, as the product search result names
// them, with their captions, weights and cells.
#include <QList>
#include <QString>

#include "gridcolumn.h"

namespace vlm {

// "Fiyat Bilgisi": the drawn price summary, shown instead of the four price
// columns on a narrow window.
inline const QString kFiyatBilgisi = QStringLiteral("FIYATBILGISI");
// The price columns that the width rule shows on a wide window.
inline constexpr const char* kFiyatSutunlari[] = {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT",
                                                  "KDVDAHIL"};

QList<GridColumn> StokSutunlari();

}  // namespace vlm
