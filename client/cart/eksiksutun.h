#pragma once
// A result that lacks a column the window's grid shows: the column stays
// empty, the window opens all the same, and the lack is logged once per
// load with the names missing.
#include <QStringList>
#include <QtGlobal>

#include "dataset.h"
#include "grid.h"

namespace vlm {

inline QStringList EksikSutunlar(const Grid& grid, const DataSet& veri) {
  QStringList eksik;
  for (int c = 0; c < grid.columnCount(); ++c)
    if (!veri.fieldByName(grid.column(c).fieldName)) eksik << grid.column(c).fieldName;
  return eksik;
}

inline void EksikSutunlariBildir(const Grid& grid, const DataSet& veri, const char* pencere) {
  const QStringList eksik = EksikSutunlar(grid, veri);
  if (!eksik.isEmpty())
    qWarning("%s: the result has no column %s", pencere, qPrintable(eksik.join(QStringLiteral(", "))));
}

}  // namespace vlm
