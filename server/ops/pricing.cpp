/*
 * Converts tables and priced product lists into the wire's dataset. toDataSet copies a Table
 * column by column, reserving each column's rows before the cells are appended row by row.
 * priceProducts changes the K and FIYAT cells of an existing list in place and appends eight
 * computed columns through a DataSetFiller, one value per row per column, in row order, so row r
 * of each new column belongs to row r of the list. What depends on the rates alone is worked out
 * once, before the row loop.
 */
#include "pricing.h"

#include "error.h"
#include "store/datasetread.h"

namespace vlm::server {

std::unique_ptr<DataSet> toDataSet(const Table& table) {
  auto ds = std::make_unique<DataSet>();
  DataSetFiller fill(*ds);
  const int n = int(table.columns.size());
  for (int c = 0; c < n; ++c) {
    fill.addColumn(table.columns[c].name, fieldType(table.columns[c].type));
    // Each column is reserved for all rows before any row is appended.
    fill.reserve(c, table.rowCount());
  }
  for (const QVariantList& row : table.rows)
    for (int c = 0; c < n; ++c) appendTableValue(fill, c, table.columns[c].type, row[c]);
  fill.finish();
  return ds;
}

namespace {
int column(const DataSet& ds, const char16_t* name) {
  const int c = ds.fieldIndex(name);
  // A list without one of the needed columns is refused with vlm::Error naming the column, before
  // anything in the list changes.
  if (c < 0) throw Error(QStringLiteral("Ürün listesinde %1 sütunu yok").arg(name));
  return c;
}
}  // namespace

void priceProducts(DataSet& ds, const Rates& account, int customerType, bool campaignList) {
  const int list = column(ds, u"LISTEFIYAT1");
  const int camp = column(ds, u"KAMPFIYAT");
  const int price = column(ds, u"FIYAT");
  const int vat = column(ds, u"KDV");
  const int k = column(ds, u"K");
  const int rows = ds.rowCount();

  // The two sets of rates a list knows: none (campaign) and the account's.
  const Rates none{0, 0, 0, 0};
  // The campaign rate and the account's rate are rounded once here, not once per row.
  const double noneRate = yuvarla(effectiveRate(none));
  const double accountRate = yuvarla(effectiveRate(account));
  const QByteArray noneText = ratesText(none).toUtf8();
  const QByteArray accountText = ratesText(account).toUtf8();

  DataSetFiller fill(ds);
  int ind[4];
  for (int i = 0; i < 4; ++i)
    ind[i] = fill.addColumn(QStringLiteral("IND%1").arg(i + 1), FieldType::Float);
  const int indirim = fill.addColumn(QStringLiteral("INDIRIM"), FieldType::Float);
  const int text = fill.addColumn(QStringLiteral("INDIRIMYAZI"), FieldType::String);
  const int net = fill.addColumn(QStringLiteral("NETFIYAT"), FieldType::Float);
  const int gross = fill.addColumn(QStringLiteral("KDVDAHIL"), FieldType::Float);
  // The new columns are reserved for the full row count before the loop appends to them.
  for (int c : {ind[0], ind[1], ind[2], ind[3], indirim, text, net, gross}) fill.reserve(c, rows);

  ds.disableControls();
  for (int r = 0; r < rows; ++r) {
    // Outside the campaign list a type 4 dealer's campaign price is zeroed in the list itself, so
    // the row then reads as a non-campaign row at list price, with K 0 and the account's rates.
    if (customerType == 4 && !campaignList) ds.setFloat(r, camp, 0.0);
    const double campaignPrice = ds.floatValue(r, camp);
    // A row is a campaign row only when its campaign price is above zero.
    const bool campaign = campaignPrice > 0;
    ds.setInteger(r, k, campaign ? 1 : 0);
    const double p = campaign ? campaignPrice : ds.floatValue(r, list);
    ds.setFloat(r, price, p);
    const Rates& rates = campaign ? none : account;
    // Exactly one value per new column is appended for each row, in row order, so the appended
    // columns stay aligned with the list's rows.
    for (int i = 0; i < 4; ++i) fill.appendReal(ind[i], rates[i]);
    fill.appendReal(indirim, campaign ? noneRate : accountRate);
    fill.appendUtf8(text, campaign ? noneText : accountText);
    const double n = yuvarla(cascade(p, rates));
    fill.appendReal(net, n);
    // Gross is worked from the already rounded net: a net of 100.00 with KDV 20 gives 100 * 1.20 =
    // 120.00, which is then rounded.
    fill.appendReal(gross, yuvarla(n * (1 + ds.floatValue(r, vat) / 100.0)));
  }
  // finish is called once, after every row has its values.
  fill.finish();
  ds.enableControls();
}

}  // namespace vlm::server
