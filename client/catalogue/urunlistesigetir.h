#pragma once
// The new-products and campaign lists: their loads and their width rule,
// without widgets.
#include <QString>

namespace vlm {

class Connection;
class DataSet;
class TSonucBilgisi;

// The two ready-made lists.
enum class UrunListesiTuru { Yeniler, Kampanyali };

// From this screen width on (more than 1152 pixels) the columns take their
// weighted widths; on a narrower screen every column is best-fitted. The
// screen's width, not the window's.
inline constexpr int kAgirlikliEkran = 1153;
inline bool UrunListesiAgirlikli(int ekranGenisligi) {
  return ekranGenisligi >= kAgirlikliEkran;
}

// The load bodies: a clone of bagc opened with BaglantiAc (report 0), the
// list's operation (YenilerVer2 with the login record's CARINO;
// KampanyaliVer2 with its CARINO and MusteriTipi), the packet into `veri`
// replacing every row (display updates suspended meanwhile, on every path),
// the amount format. Return true when the connection could not be opened;
// `veri` keeps its rows then. An error raised by the operation is raised
// again here, the rows also kept.
bool YenileriGetir(const Connection& bagc, const TSonucBilgisi& sbilgi, DataSet& YENILER);
bool KampanyalilariGetir(const Connection& bagc, const TSonucBilgisi& sbilgi, DataSet& kampstok);
bool UrunListesiGetir(UrunListesiTuru tur, const Connection& bagc, const TSonucBilgisi& sbilgi,
                      DataSet& veri);

}  // namespace vlm
