#pragma once
// The loads of the previous orders and of one order's detail, without
// windows.
#include "cagri.h"

namespace vlm {

class Connection;
class DataSet;

// The list's background body: `klon` (a clone of the main connection made
// for the task) opened with BaglantiAc and report 0, OncekiSiparisler(carino)
// into ONCEKILER (every row replaced) with the amount format, `klon` closed.
// True when the load failed: the connection was not opened, or the call or
// the copy raised. ONCEKILER keeps what it holds then.
bool OncekileriGetir(Connection& klon, int carino, DataSet& ONCEKILER);

// The detail's lines: the main connection `bagc` opened with BaglantiAc and
// report 1, SiparisAyrintisi2(carino, idno) into `sepet` with the amount
// format, `bagc` closed. False when the connection could not be opened (the
// attempts have said so; nothing loaded). A failure of the call is raised.
bool SiparisSatirlariGetir(Connection& bagc, int carino, int idno, DataSet& sepet);

}  // namespace vlm
