#pragma once
// The columns of an order's lines as the order windows show them (the open
// balances and the order detail).
#include <QList>

#include "gridcolumn.h"

namespace vlm {

class Grid;

// An amount column of weight 1: never cut.
GridColumn TutarSutunu(const char* alan, const char* baslik);

// The shown columns with their weights, "Sipariş Tarihi" to "Kalan Bakiye".
QList<GridColumn> SiparisSatiriSutunlari();
// The hidden columns the column chooser offers ("Tarih", the rates, "Kur"
// … `PKOD`), in their order after the shown ones.
QList<GridColumn> SiparisSatiriSecilebilirSutunlari();

// The order lines' grid: rows and header 40 pixels high, incremental
// search, the columns given, the footer's line count under "Sipariş Tarihi"
// and sums of "Miktar" and "Kalan Bakiye", the widths by weight at every
// resize.
void SiparisSatiriGridiKur(Grid* g, const QList<GridColumn>& sutunlar);

}  // namespace vlm
