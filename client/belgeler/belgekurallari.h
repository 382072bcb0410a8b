#pragma once
// The loads of the two document windows and the card-payment receipt,
// without widgets. They run on the user-interface thread on the main
// connection, as the windows do.
#include <QString>

#include "belgeindir.h"

namespace vlm {

class Connection;
class DataSet;

// The invoice's lines: `bagc` opened with BaglantiAc (report 1: after the
// last failed attempt "Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"),
// FaturaGetir(carino, idno) into `fatura` (replacing columns and rows; the
// last row received is current), the amount format, `bagc` closed. False
// when the connection could not be opened (`fatura` untouched). An error of
// the server is raised.
bool FaturaSatirlariGetir(Connection& bagc, int carino, int idno, DataSet& fatura);
// The invoice's totals: the same with FaturaAltGetir(idno) into `alt`.
bool FaturaAltiGetir(Connection& bagc, int idno, DataSet& alt);
// The collection: Tahsilat(idno) and then, on the same proxy,
// SanalposSiranoVer(idno) into `TAH` and `sirano`. False when the connection
// could not be opened (both untouched). An error of the server is raised.
bool TahsilatGetir(Connection& bagc, int idno, DataSet& TAH, int& sirano);

// Where the receipt of a card payment is saved: the Documents folder given,
// then "sanalposodeme" + the number + ".pdf", joined with "/". Empty when
// the folder is.
QString MakbuzYolu(const QString& belgelerKlasoru, int sirano);

// "PDF Al": the receipt of payment `sirano` into the user's Documents
// folder (MakbuzYolu), an older file of that name deleted first, through
// BelgeIndir on `con` (one attempt; a failure to open is raised). Without a
// Documents folder a Turkish error box says so and nothing is asked of the
// server.
BelgeSonucu MakbuzIndir(Connection& con, int sirano);

}  // namespace vlm
