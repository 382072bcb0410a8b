#pragma once
// The customer type of the login record: the role of the user, which decides
// what the main window and its lists offer.
namespace vlm {

enum class MusteriTipi {
  Diger = 0,  // any value the program has no rule for
  Tip1 = 1,
  Tip2 = 2,
  Tip3 = 3,
  Tip4 = 4,
};

// The login record's whole number as a type; 0, 5 and the rest are Diger.
constexpr MusteriTipi MusteriTipiOku(int deger) {
  return deger >= 1 && deger <= 4 ? static_cast<MusteriTipi>(deger) : MusteriTipi::Diger;
}

// Types 1 and 2 work for several customer accounts: they choose the account,
// see the remaining stock and the order quantities, edit prices and rates,
// and reach the reports.
constexpr bool BirdenCokCariyeCalisir(MusteriTipi t) {
  return t == MusteriTipi::Tip1 || t == MusteriTipi::Tip2;
}
// Type 2 alone changes the price and the rates of an open balance.
constexpr bool BakiyeFiyatiDegistirir(MusteriTipi t) {
  return t == MusteriTipi::Tip2;
}
// Type 3 sees no stock state in the cart and the order lines.
constexpr bool StokDurumuGizli(MusteriTipi t) {
  return t == MusteriTipi::Tip3;
}
// Type 4 sees no campaign tab and no campaign columns.
constexpr bool KampanyaGizli(MusteriTipi t) {
  return t == MusteriTipi::Tip4;
}

}  // namespace vlm
