#pragma once
// The assembled main window on the reference server with the login record
// of a customer type, for the window tests of the account's documents.
#include <QTest>

#include "acikanapencere.h"
#include "belgesunucu.h"
#include "kapaliport.h"

namespace vlm::test {

struct Pencere : AcikAnaPencere {
  Pencere(BelgeSunucusu& s, int tip) : AcikAnaPencere(s.h().rpc.port(), *s.giris(tip)) {}
};

}  // namespace vlm::test
