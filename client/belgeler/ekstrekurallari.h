#pragma once
// The account statement's rules, without widgets: the kind of a movement by
// its name, the running balance over the rows in table order, and the load
// of the statement on a clone of the main connection.
#include <QString>

namespace vlm {

class Connection;
class DataSet;

// What a statement row opens.
enum HareketTuruDegeri : int {
  kHareketYok = 0,       // nothing
  kHareketTahsilat = 1,  // the collection window
  kHareketFatura = 2,    // the invoice window
};

// 1 for exactly "Tediye" or "Tahsilat" (whole text, case-sensitive); else 2
// when "Fatura" occurs in the text (case-sensitive); else 0.
int HareketTuru(const QString& turadi);

// The balance as it is printed: rounded to the cent the way the amount
// format rounds (15 significant digits, then halves away from zero); never
// a negative zero.
double KurusaYuvarla(double deger);

// The mark of a printed balance: "B" above zero (the customer owes), "A"
// below (the distributor owes), one space at zero.
QString BakiyeIsareti(double kurusluBakiye);

// The running balance in table order: B starts at 0 and takes each row's
// BORC − ALACAK (an empty or non-finite amount counts as 0); every row gets
// B as printed (to the cent) in BAKIYE and its mark in D. Deciding the mark
// on the cent, not on the raw sum, keeps "B"/"A" off balances that print as
// 0,00 (0,1 + 0,2 − 0,3). Missing BAKIYE or D columns are added (number,
// text). Display updates are suspended meanwhile; afterwards the first row
// is current. False, with nothing written, when BORC or ALACAK is missing.
bool BakiyeHesapla(DataSet& EKSTRE);

// The statement's load body: a clone of `bagc` opened with BaglantiAc
// (report 0), CariEkstreVer(carino), the rows into EKSTRE replacing its
// columns and rows. True when the load failed (no connection, an error of
// the server or of the copy); EKSTRE keeps its rows then.
bool EkstreGetir(const Connection& bagc, int carino, DataSet& EKSTRE);

}  // namespace vlm
