#pragma once
// The two sales reports, without widgets: their fixed table layouts, the
// dates as they are sent, and the load on the window's own connection.
#include <QDateTime>
#include <QList>
#include <QString>

#include "dataset.h"

namespace vlm {

class Connection;
class TSonucBilgisi;

enum class RaporTuru {
  AlinanSiparisler,  // RaporAlinanSiparisler: the orders taken
  SatilanStoklar,    // RaporEnCokSatilanStoklar: the products sold
};

// A column of a report's table: name, type, and for texts the length of
// the layout (texts are not cut to it: nothing the server sends is lost).
struct RaporSutunu {
  QString ad;
  FieldType tur;
  int uzunluk = 0;
};
// The layout of a report's table, column by column.
QList<RaporSutunu> RaporDuzeni(RaporTuru tur);
// Gives `tablo` the layout (columns without rows).
void RaporTablosuKur(RaporTuru tur, DataSet& tablo);

// The date part of a picker's value as a day number (whole days since 30
// December 1899); the time of day is dropped.
double RaporTarihi(const QDateTime& zaman);

// Replaces the rows of `hedef` (whose columns stay) with those of
// `kaynak`, column by column by name (without regard to case); a column the
// source lacks stays empty, a column of its own that the layout lacks is
// left out. Values are converted to the layout's types.
void RaporSatirlariniKopyala(const DataSet& kaynak, DataSet& hedef);

// A report's load: `bag` closed, then opened with BaglantiAc (report 0),
// the operation called with a fresh copy of `sbilgi` and the two dates'
// day numbers as they are (a first date after the second is sent so), the
// rows copied into `tablo` (display updates suspended), the amount format,
// `bag` closed. False when the connection could not be opened: `tablo`
// keeps its rows and nothing more is shown. An error of the server is
// raised (the rows kept).
bool RaporGetir(RaporTuru tur, Connection& bag, const TSonucBilgisi& sbilgi,
                const QDateTime& tarih1, const QDateTime& tarih2, DataSet& tablo);

}  // namespace vlm
