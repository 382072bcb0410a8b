#pragma once
// Stock-list-like rows for the grid's tests and benchmarks: the fields of the
// product search result as the reference server sends them, with believable
// values, the same for a given seed.
#include <QDate>
#include <QRandomGenerator>
#include <QStringList>

#include "dataset.h"
#include "sayibicim.h"
#include "stokaramasonucu.h"

namespace vlm::sample {

// The values of product number `no`, handed to `set(field, value)` by the
// result's field names.
template <class Set>
void productValues(QRandomGenerator& rnd, int no, Set&& set) {
  static const QStringList parts = {"FREN BALATASI ÖN",
                                    "FREN DİSKİ ARKA",
                                    "YAĞ FİLTRESİ",
                                    "HAVA FİLTRESİ",
                                    "POLEN FİLTRESİ",
                                    "YAKIT FİLTRESİ",
                                    "AMORTİSÖR ÖN SAĞ",
                                    "AMORTİSÖR ARKA SOL",
                                    "DEBRİYAJ SETİ",
                                    "TRİGER SETİ",
                                    "DEVİRDAİM POMPASI",
                                    "ROT BAŞI SAĞ",
                                    "ROTİL ALT",
                                    "SALINCAK ÖN SOL",
                                    "BUJİ",
                                    "ATEŞLEME BOBİNİ",
                                    "SİLECEK SÜPÜRGESİ",
                                    "FAR AMPULÜ H7",
                                    "TERMOSTAT",
                                    "RADYATÖR",
                                    "ŞARJ DİNAMOSU",
                                    "MARŞ MOTORU",
                                    "V KAYIŞI",
                                    "ÇEKİ DEMİRİ",
                                    "EGZOZ SUSTURUCU",
                                    "ÖN TAMPON BRAKETİ",
                                    "KAPI KOLU İÇ",
                                    "CAM KRİKOSU",
                                    "Z ROT",
                                    "ÜST TABLA",
                                    "ĞIRTLAK HORTUMU",
                                    "İNTERCOOLER HORTUMU"};
  static const QStringList makes = {"BOSCH", "VALEO",  "MANN",  "SACHS", "TRW",
                                    "FEBI",  "MAHLE",  "GATES", "NGK",   "LEMFÖRDER",
                                    "SKF",   "DELPHI", "İNA",   "ÇELİK", "ŞAHİN OTO"};
  static const QStringList models = {"DOBLO",  "LINEA", "EGEA",   "CLIO", "MEGANE", "FOCUS",
                                     "FIESTA", "CORSA", "ASTRA",  "GOLF", "PASSAT", "POLO",
                                     "ŞAHİN",  "DOĞAN", "KARTAL", "ÜNO",  "TOROS",  "COROLLA"};
  static const QStringList groups = {"FREN",     "FİLTRE",  "SÜSPANSİYON", "MOTOR",
                                     "ELEKTRİK", "KAPORTA", "ŞANZIMAN"};
  static const QStringList units = {"ADET", "TAKIM", "METRE", "ÇİFT"};
  static const QStringList special = {"A", "B", "C", "İTHAL", "YERLİ", "OEM"};
  const QString make = makes[int(rnd.bounded(makes.size()))];
  const QString part = parts[int(rnd.bounded(parts.size()))];
  const QString model = models[int(rnd.bounded(models.size()))];
  set("DURUM", int(rnd.bounded(6)));
  set("OEM1", QStringLiteral("%1\r\n%2")
                  .arg(7700000 + rnd.bounded(99999))
                  .arg(46000000 + rnd.bounded(999999)));
  set("OEM2", QString::number(5900000 + rnd.bounded(99999)));
  set("OEM3", QVariant());  // few products have a third or fourth OEM number
  set("OEM4", QVariant());
  set("BARKOD", QStringLiteral("%1-%2").arg(make.left(3)).arg(100000 + no));
  set("ADI", QString(part + QLatin1Char(' ') + model));
  set("STOK_STOKNO", no);
  set("FINISHKOD", QStringLiteral("FK%1").arg(no % 9000 + 1000));
  set("URETICIKODU", QStringLiteral("%1.%2").arg(rnd.bounded(900) + 100).arg(rnd.bounded(90) + 10));
  set("RESIM", int(rnd.bounded(3) != 0));
  set("BARKOD_BARKODNO", QString::number(860000 + no));
  set("DIGERADI", QString(model + QLatin1Char(' ') + part.toLower()));
  set("DPKOD", QStringLiteral("D%1").arg(no % 500));
  set("OEMNO", QString::number(9000000 + rnd.bounded(999999)));
  set("BIRIM", units[int(rnd.bounded(units.size()))]);
  set("MARKA", make);
  set("MODEL", model);
  set("ANAGRUP", groups[int(rnd.bounded(groups.size()))]);
  set("OZELKOD", special[int(rnd.bounded(special.size()))]);
  set("KALAN", double(rnd.bounded(250)));
  set("PKOD", QStringLiteral("P%1").arg(no % 97));
  set("KDV", 20.0);
  set("ALINANSIPARIS", double(rnd.bounded(40)));
  set("VERILENSIPARIS", double(rnd.bounded(40)));
  const double list = (rnd.bounded(200000) + 500) / 100.0;
  const bool campaign = rnd.bounded(5) == 0;
  const double ind1 = 10.0 * rnd.bounded(5), ind2 = 5.0 * rnd.bounded(3);
  const double net = list * (1 - ind1 / 100) * (1 - ind2 / 100);
  set("LISTEFIYAT1", list);
  set("ESKIFIYAT", list);
  set("KAMPFIYAT", campaign ? list * 0.85 : 0.0);
  set("FIYAT", list);
  set("Y", int(rnd.bounded(8) == 0));
  set("K", int(campaign));
  set("INDIRIMYAZI", QStringLiteral("%1+%2").arg(ind1).arg(ind2));
  set("NETFIYAT", net);
  set("KDVDAHIL", net * 1.2);
  set("IND1", ind1);
  set("IND2", ind2);
  set("IND3", 0.0);
  set("IND4", 0.0);
  set("INDIRIM", 100 - (100 - ind1) * (100 - ind2) / 100);
}

// The fields productValues gives a value, in its order.
inline const QStringList& generatedFields() {
  static const QStringList names = [] {
    QStringList n;
    QRandomGenerator rnd(1);
    productValues(rnd, 1, [&n](const char* f, const QVariant&) { n << QString::fromLatin1(f); });
    return n;
  }();
  return names;
}

// Fields of `ds` that productValues does not know: fillStock gives them a
// stand-in of their type only.
inline QStringList fieldsWithoutValues(const DataSet& ds) {
  QStringList out;
  for (int c = 0; c < ds.fieldCount(); ++c)
    if (!generatedFields().contains(ds.field(c)->fieldName())) out << ds.field(c)->fieldName();
  return out;
}

// Values productValues makes for fields `ds` does not have.
inline QStringList valuesWithoutFields(const DataSet& ds) {
  QStringList out;
  for (const QString& f : generatedFields())
    if (ds.fieldIndex(f) < 0) out << f;
  return out;
}

// A plain value of the field's type for product number `no`.
inline QVariant standIn(const Field& f, int no) {
  switch (f.dataType()) {
    case FieldType::Integer:
    case FieldType::LargeInt: return no % 100;
    case FieldType::Boolean: return no % 2 == 0;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd: return (no % 1000) / 10.0;
    case FieldType::Date:
    case FieldType::DateTime: return QDate(2024, 1, 1).addDays(no % 365).startOfDay();
    case FieldType::Bytes: return QByteArray::number(no);
    case FieldType::String:
    case FieldType::Memo: break;
  }
  return QStringLiteral("%1-%2").arg(f.fieldName()).arg(no);
}

// Fills `ds` (the search result's fields added when it has none) with `rows`
// products. A field the sample does not know gets a stand-in of its type, so
// that a field the server adds keeps the benchmarks running; the grid test
// sampleCoversTheSearchResult names such a field and fails.
inline void fillStock(DataSet& ds, int rows, quint32 seed = 7) {
  if (ds.fieldCount() == 0) test::StokAramaAlanlariniEkle(ds);
  QList<int> others;
  for (const QString& f : fieldsWithoutValues(ds)) others << ds.fieldIndex(f);
  QRandomGenerator rnd(seed);
  ds.disableControls();
  ds.reserve(ds.rowCount() + rows);
  const int base = ds.rowCount();
  for (int i = 0; i < rows; ++i) {
    const int r = ds.appendRow();
    const int no = base + i + 1;
    productValues(rnd, no, [&](const char* name, const QVariant& v) {
      const int c = ds.fieldIndex(QString::fromLatin1(name));
      if (c >= 0) ds.setValue(r, c, v);
    });
    for (int c : others) ds.setValue(r, c, standIn(*ds.field(c), no));
  }
  SayiBicimle(ds);
  ds.first();
  ds.enableControls();
}

}  // namespace vlm::sample
