#pragma once
// The account's prices on a product list, and result tables turned into the
// wire's dataset.
#include <memory>

#include "dataset.h"
#include "rules/rules.h"
#include "store/table.h"

namespace vlm::server {

// A table as the wire's dataset: integers as Integer, amounts as Float,
// texts as String or Memo, dates as Date or DateTime (an invalid date is a
// null cell). The current row is the first.
std::unique_ptr<DataSet> toDataSet(const Table& table);

// Prices a product list (the columns of Store::searchProducts) for an
// account: campaign products at their campaign price without discounts,
// the others at list price with the account's four rates; retail dealers
// (type 4) buy at list price outside the campaign list. Sets K and FIYAT
// and adds IND1 … IND4, INDIRIM, INDIRIMYAZI, NETFIYAT and KDVDAHIL.
// What depends only on the rates is worked out once per list.
void priceProducts(DataSet& list, const Rates& account, int customerType, bool campaignList);

}  // namespace vlm::server
