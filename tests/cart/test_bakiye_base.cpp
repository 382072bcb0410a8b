// The order windows' rules without windows: the totals with the flat VAT,
// the seller's note under ours, which columns each opening of the open
// balances shows, and the price dialog's arithmetic.
#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

#include "bakiyeislem.h"
#include "dataset.h"
#include "sepetkurallari.h"
#include "sunucutesti.h"

using namespace vlm;
using test::Turkce;

namespace {

// Order lines with these TUTAR and INDIRIMTUTAR values, in this order.
DataSet satirlar(const QList<std::pair<double, double>>& tutarlar) {
  // The two fields are added before any row, so TUTAR is field 0 and INDIRIMTUTAR field 1, the
  // positions setValue writes to below.
  DataSet d;
  d.addField(QStringLiteral("TUTAR"), FieldType::Float);
  d.addField(QStringLiteral("INDIRIMTUTAR"), FieldType::Float);
  for (const auto& [tutar, indirim] : tutarlar) {
    // appendRow returns the new row's index; each pair becomes one row, in the order given.
    const int r = d.appendRow();
    d.setValue(r, 0, tutar);
    d.setValue(r, 1, indirim);
  }
  return d;
}

}  // namespace

// The five labels of an order's totals, in the Turkish format.
TEST_F(Turkce, OrderTotalsRoundAsTheyRunWithAFlatVat) {
  struct Case {
    const char* ad;
    QList<std::pair<double, double>> satirlar;
    QStringList etiketler;  // Toplam, İndirim, Ara Toplam, Vergi, Genel Toplam
  };
  // Traced for "thousands": 12.345,675 shows as 12.345,68, less 345,67 gives 12.000,01, whose 18%
  // VAT of 2.160,0018 shows as 2.160,00, and the sum gives 14.160,01. For "two lines": 150 less 10
  // is 140, and 140 × 0,18 is 25,20.
  const Case cases[] = {
      {"two lines", {{100, 10}, {50, 0}}, {"150,00", "10,00", "140,00", "25,20", "165,20"}},
      {"net 100", {{100, 0}}, {"100,00", "0,00", "100,00", "18,00", "118,00"}},
      // 0,05 × 1,18 = 0,059 rounds to 0,06: the VAT is 0,01.
      {"five cents", {{0.05, 0}}, {"0,05", "0,00", "0,05", "0,01", "00,06"}},
      // Each partial sum is rounded: 0,004 + 0,004 stays 0,00.
      {"running rounding", {{0.004, 0}, {0.004, 0}}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
      {"no lines", {}, {"0,00", "0,00", "0,00", "0,00", "00,00"}},
      // A grand total below 10 keeps two digits before the separator.
      {"below ten", {{4.66, 0}}, {"4,66", "0,00", "4,66", "0,84", "05,50"}},
      {"thousands", {{12345.675, 345.67}}, {"12.345,68", "345,67", "12.000,01", "2.160,00",
                                            "14.160,01"}},
  };
  for (const Case& c : cases) {
    // Each case builds its own data set, so no case sees the rows of another.
    const SepetToplamlari t = SiparisToplamHesapla(satirlar(c.satirlar));
    // The labels are built in the order of the etiketler column; only the grand total goes through
    // GenelToplamYazisi, with its own digit rule.
    const QStringList gorunen{TutarYazisi(t.toplam), TutarYazisi(t.indirim),
                              TutarYazisi(t.araToplam), TutarYazisi(t.vergi),
                              GenelToplamYazisi(t.genelToplam)};
    // The case name is streamed into the failure message, so a failing row can be told apart.
    EXPECT_EQ(gorunen, c.etiketler) << c.ad;
  }
}

// A row with no value set and a data set with no INDIRIMTUTAR field both count as 0, so only the
// 20 is taxed: 20 × 1,18 = 23,60.
TEST_F(Turkce, OrderTotalsReadMissingAndNullAmountsAsZero) {
  DataSet d;
  d.addField(QStringLiteral("TUTAR"), FieldType::Float);
  d.appendRow();  // NULL
  d.setValue(d.appendRow(), 0, 20.0);
  const SepetToplamlari t = SiparisToplamHesapla(d);  // no INDIRIMTUTAR at all
  EXPECT_EQ(TutarYazisi(t.toplam), QStringLiteral("20,00"));
  EXPECT_EQ(TutarYazisi(t.indirim), QStringLiteral("0,00"));
  EXPECT_EQ(GenelToplamYazisi(t.genelToplam), QStringLiteral("23,60"));
}

TEST(AlaninNotu, SellersNoteFollowsOursOnlyWhenItHoldsText) {
  const QString ayrac = QStringLiteral("----------------------");
  // ASSERT rather than EXPECT: if the separator literal changes length, the expected memos below
  // are meaningless, so the test stops here.
  ASSERT_EQ(ayrac.size(), 22);
  struct Case {
    const char* ad;
    QString bizim, satici, memo;
  };
  // Traced: a seller's note of blanks only leaves ours unchanged, while any other note keeps its
  // leading and trailing blanks. Ours loses one trailing line break before the join, so
  // "Bir\r\nİki\r\n" becomes "Bir\r\nİki" plus "\n", with its inner "\r\n" kept.
  const Case cases[] = {
      {"empty", QStringLiteral("Stoktan çıktı."), QString(), QStringLiteral("Stoktan çıktı.")},
      {"blanks only", QStringLiteral("Stoktan çıktı."), QStringLiteral("   "),
       QStringLiteral("Stoktan çıktı.")},
      {"two leading blanks kept", QStringLiteral("Stoktan çıktı."),
       QStringLiteral("  Ödeme haftaya"),
       QStringLiteral("Stoktan çıktı.\n") + ayrac + QStringLiteral("\nSatıcı Notu:\n  Ödeme haftaya")},
      {"no note of ours", QString(), QStringLiteral("Ara"),
       ayrac + QStringLiteral("\nSatıcı Notu:\nAra")},
      {"ours ends with a line break", QStringLiteral("Bir\r\nİki\r\n"), QStringLiteral("Ara"),
       QStringLiteral("Bir\r\nİki\n") + ayrac + QStringLiteral("\nSatıcı Notu:\nAra")},
      {"trailing blanks of the seller kept", QStringLiteral("x"), QStringLiteral("Ara  "),
       QStringLiteral("x\n") + ayrac + QStringLiteral("\nSatıcı Notu:\nAra  ")},
  };
  // The case name goes into the message, so a failing row can be identified.
  for (const Case& c : cases) EXPECT_EQ(AlaninNotuMetni(c.bizim, c.satici), c.memo) << c.ad;
}

// Which columns and entries each opening adds, by customer type.
TEST(BakiyeGorunumu, EachOpeningHasItsOwnRules) {
  using A = BakiyeAcilisi;
  struct Case {
    int tip;
    A acilis;
    // Each flag is compared with the field of BakiyeGorunumu that has the same name.
    bool ilkFiyat, fiyatDegistir, eldeki, alinanVerilen, durumGizli;
  };
  // In this table only type 2 gets ilkFiyat and fiyatDegistir, only type 3 gets durumGizli, and
  // types 0 and 4 get nothing. The modal opening differs from the other two only by dropping
  // alinanVerilen.
  const Case cases[] = {
      {1, A::Gomulu, false, false, true, true, false},
      {2, A::Gomulu, true, true, true, true, false},
      {3, A::Gomulu, false, false, false, false, true},
      {4, A::Gomulu, false, false, false, false, false},
      {0, A::Gomulu, false, false, false, false, false},
      {1, A::Modal, false, false, true, false, false},
      {2, A::Modal, true, true, true, false, false},
      {3, A::Modal, false, false, false, false, true},
      {4, A::Modal, false, false, false, false, false},
      {1, A::CariSecimi, false, false, true, true, false},
      {2, A::CariSecimi, true, true, true, true, false},
  };
  for (const Case& c : cases) {
    // The raw type goes through MusteriTipiOku, so type 0, which is not among 1 to 4, is converted
    // the same way as the others.
    const BakiyeGorunumu g = BakiyeGorunumuHesapla(MusteriTipiOku(c.tip), c.acilis);
    // The opening is streamed as its integer, since the enum has no stream operator shown here.
    const auto ad = ::testing::Message() << "type " << c.tip << " opening " << int(c.acilis);
    EXPECT_EQ(g.ilkFiyat, c.ilkFiyat) << ad;
    EXPECT_EQ(g.fiyatDegistir, c.fiyatDegistir) << ad;
    EXPECT_EQ(g.eldeki, c.eldeki) << ad;
    EXPECT_EQ(g.alinanVerilen, c.alinanVerilen) << ad;
    EXPECT_EQ(g.durumGizli, c.durumGizli) << ad;
  }
}

TEST_F(Turkce, ShortestDecimalTextAndThePriceDialogsArithmetic) {
  // The shortest text drops trailing zeros, uses the Turkish comma, and puts no thousands
  // separator in: 1250 stays "1250".
  EXPECT_EQ(KisaSayiMetni(12), QStringLiteral("12"));
  EXPECT_EQ(KisaSayiMetni(2.5), QStringLiteral("2,5"));
  EXPECT_EQ(KisaSayiMetni(0.1), QStringLiteral("0,1"));
  EXPECT_EQ(KisaSayiMetni(1250), QStringLiteral("1250"));

  struct Case {
    double fiyat, oran, net, kdvDahil;
  };
  // Traced: a price of 100 at 10% gives a net of 90, and 90 × 1,18 = 106,2 with VAT; at 100% the
  // net and the VAT total are both 0.
  const Case cases[] = {
      {100, 10, 90, 106.2},
      {100, 0, 100, 118},
      {100, -5, 100, 118},  // only a rate above 0 counts
      {100, 100, 0, 0},
      {0, 50, 0, 0},
  };
  for (const Case& c : cases) {
    const FiyatHesabi h = FiyatDegistirHesapla(c.fiyat, c.oran);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, which products like 90 × 1,18 need,
    // since they are not exact in binary.
    EXPECT_DOUBLE_EQ(h.net, c.net) << c.fiyat << " " << c.oran;
    EXPECT_DOUBLE_EQ(h.kdvDahil, c.kdvDahil) << c.fiyat << " " << c.oran;
  }
}
