/*
 * Builds and fills the two sales reports' tables without widgets. RaporDuzeni fixes each report's
 * column list, and RaporTablosuKur turns that list into empty columns. RaporGetir runs the server
 * operation on the given connection and reads the whole answer into a local table. It then copies
 * the rows across by column name with RaporSatirlariniKopyala. The target's layout is set only
 * while it has no columns, so a table reused across loads keeps its columns and only its rows are
 * replaced.
 */
#include "raporkurallari.h"

#include <memory>

#include "cagri.h"
#include "connection.h"
#include "daycount.h"
#include "proxim.h"
#include "records.h"
#include "sayibicim.h"
#include "tablereader.h"

namespace vlm {

QList<RaporSutunu> RaporDuzeni(RaporTuru tur) {
  const FieldType T = FieldType::String, F = FieldType::Float, I = FieldType::Integer,
                  D = FieldType::Date;
  // Any value other than AlinanSiparisler gets the product layout, so SatilanStoklar needs no case
  // of its own.
  if (tur == RaporTuru::AlinanSiparisler)
    return {{"SATICIADI", T, 50}, {"IDNO", F},        {"CARINO", I},      {"TARIH", D},
            {"KUR", T, 5},        {"KURTL", F},       {"VERENIDNO", I},   {"KARGO", T, 50},
            {"TESLIM", T, 50},    {"VEREN", T, 50},   {"CARIKOD", T, 25}, {"CARIADI", T, 100},
            {"DURUM", T, 100},    {"KARGOADI", T, 50}, {"VERGI", F},      {"NETTUTAR", F},
            {"TUTAR", F}};
  return {{"BARKOD", T, 50}, {"KOD", T, 50}, {"ADI", T, 100}, {"DEPARTMAN", T, 50},
          {"MIKTAR", F},     {"NETTUTAR", F}, {"TLVERGI", F},  {"TUTAR", F}};
}

void RaporTablosuKur(RaporTuru tur, DataSet& tablo) {
  tablo.clear();
  // Only name and type shape the table; the layout's text length is not passed to addField.
  for (const RaporSutunu& s : RaporDuzeni(tur)) tablo.addField(s.ad, s.tur);
}

double RaporTarihi(const QDateTime& zaman) {
  return toDayCount(zaman.date());
}

void RaporSatirlariniKopyala(const DataSet& kaynak, DataSet& hedef) {
  hedef.clearRows();
  // karsilik maps each target column to its source column index, negative when fieldIndex finds
  // none. It is worked out once, so the row loop does no name lookups.
  std::vector<int> karsilik(size_t(hedef.fieldCount()));
  for (int c = 0; c < hedef.fieldCount(); ++c)
    karsilik[size_t(c)] = kaynak.fieldIndex(hedef.field(c)->fieldName());
  hedef.reserve(kaynak.rowCount());
  for (int r = 0; r < kaynak.rowCount(); ++r) {
    const int yeni = hedef.appendRow();
    for (int c = 0; c < hedef.fieldCount(); ++c) {
      const int k = karsilik[size_t(c)];
      // A column the source lacks, or a null cell, is skipped, so it stays empty in the new row.
      if (k < 0 || kaynak.isNull(r, k)) continue;
      const FieldType t = kaynak.field(k)->dataType();
      // A value goes through the day number only when both sides are Date or DateTime; a date
      // copied into a text column goes through value() instead.
      if ((t == FieldType::Date || t == FieldType::DateTime) &&
          (hedef.field(c)->dataType() == FieldType::Date ||
           hedef.field(c)->dataType() == FieldType::DateTime))
        hedef.setDayCount(yeni, c, kaynak.floatValue(r, k));
      else
        hedef.setValue(yeni, c, kaynak.value(r, k));
    }
  }
}

bool RaporGetir(RaporTuru tur, Connection& bag, const TSonucBilgisi& sbilgi,
                const QDateTime& tarih1, const QDateTime& tarih2, DataSet& tablo) {
  const double t1 = RaporTarihi(tarih1), t2 = RaporTarihi(tarih2);
  // The rows of the answer are read whole before one of the table's goes.
  DataSet gelen;
  auto r = Cagir(bag, Acilis::BaglantiAc0, [&](TServerMethods1Client& p) {
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(sbilgi);
    TableReader* okuyucu = tur == RaporTuru::AlinanSiparisler
                               ? p.RaporAlinanSiparisler(std::move(kopya), t1, t2)
                               : p.RaporEnCokSatilanStoklar(std::move(kopya), t1, t2);
    if (okuyucu) gelen.loadFromReader(*okuyucu);
  });
  // With no connection the function returns before `tablo` is touched, so its old rows stay.
  if (r.baglantiYok()) return false;
  // A server error is raised here, also before the table changes.
  r.degerYaDaAt();
  if (tablo.fieldCount() == 0) RaporTablosuKur(tur, tablo);
  tablo.disableControls();
  // The destructor re-enables display updates on every way out, including an exception thrown
  // while copying or formatting.
  struct Birak {
    DataSet& v;
    ~Birak() { v.enableControls(); }
  } birak{tablo};
  RaporSatirlariniKopyala(gelen, tablo);
  tablo.first();
  SayiBicimle(tablo);
  return true;
}

}  // namespace vlm
