#pragma once
// The desk's server calls on the connection its opener gives it (the main
// connection or the login's): opened once, no retries, closed afterwards.
// A failure to connect and every error of the call are raised; nothing is
// changed then (a list is replaced only by a complete answer).
#include <QDate>
#include <QString>

#include "temsilcikurallari.h"

namespace vlm {

class Connection;
class DataSet;
class TSonucBilgisi;
class TTusSonuclari;

// CariAra with a copy of the login record and the prepared text; the rows
// replace those of `cariler`, floating-point columns in the amount format.
void CarileriGetir(Connection& bag, const TSonucBilgisi& bilgi, const QString& aranan,
                   DataSet& cariler);
// CariSepetVer of kind n (1 to 7), the same way.
void CariListesiGetir(Connection& bag, const TSonucBilgisi& bilgi, int n, DataSet& cariler);
// SepetSayisi with a copy of the login record.
int SepetSayisiAl(Connection& bag, const TSonucBilgisi& bilgi);
// TusSonuclariVer with a copy of the login record, copied into `sonuc`.
void TusSonuclariAl(Connection& bag, const TSonucBilgisi& bilgi, TTusSonuclari& sonuc);

// A report as a PDF file in `klasor` (RaporDosyasi): an older file of that
// name is deleted first; RaporGetir with raporno as report and section, the
// user's FSirano, the request's customer and representative and the dates
// as day numbers (date part only); the stream taken whole or not at all and
// opened with the shell only when complete. Errors of the call and of the
// copy are swallowed; a failure to connect is raised. Returns the file's
// path when it was written and opened, else an empty text.
QString RaporIndir(Connection& bag, const TSonucBilgisi& bilgi, const RaporIstegi& istek,
                   const QDate& tarih1, const QDate& tarih2, const QString& klasor);

}  // namespace vlm
