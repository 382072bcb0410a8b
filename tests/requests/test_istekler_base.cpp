// The mail and password-request rules: the checks in their order, the
// memo's lines and their comma-separated form.
#include <gtest/gtest.h>

#include <QHash>

#include "istekler.h"

using namespace vlm;

// VirgulluMetin joins the lines with commas. The cases show that a field is quoted when it holds a
// space, comma, quote or tab, and that inner quotes are doubled: q"q becomes "q""q". Empty fields
// stay bare, so two empty lines give a single comma.
TEST(VirgulluMetin, QuotesWhatNeedsQuoting) {
  struct Case {
    QStringList satirlar;
    QString metin;
  };
  const Case cases[] = {
      {{"Merhaba dünya", "Teşekkürler"}, "\"Merhaba dünya\",Teşekkürler"},
      {{"x y", "ok", "", "a,b", "q\"q", "tab\there"},
       "\"x y\",ok,,\"a,b\",\"q\"\"q\",\"tab\there\""},
      {{"Fiyat \"özel\", acil"}, "\"Fiyat \"\"özel\"\", acil\""},
      {{"tek"}, "tek"},
      {{}, ""},
      {{"", ""}, ","},
      {{"  baştaki"}, "\"  baştaki\""},
  };
  for (const Case& c : cases) EXPECT_EQ(VirgulluMetin(c.satirlar), c.metin) << c.metin.toStdString();
}

// Each of \r\n, a lone \r and \n ends a line, and a final break adds no empty line: "a\n\n" gives
// "a" and "", and a lone "\n" gives one empty line.
TEST(MemoSatirlari, SplitsAtEveryLineBreak) {
  struct Case {
    QString metin;
    QStringList satirlar;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\n", {"a"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"\n", {""}},
      {"a\n\n", {"a", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(MemoSatirlari(c.metin), c.satirlar) << c.metin.toStdString();
}

// A blank subject is reported even when the memo is empty too. Spaces, tabs and line breaks all
// count as blank, while leading spaces before real text pass.
TEST(MailKontrol, SubjectFirstThenTheMemo) {
  struct Case {
    QString baslik, konu;
    MailEksigi eksik;
  };
  const Case cases[] = {
      {"   ", "metin var", MailEksigi::Baslik},
      {"", "", MailEksigi::Baslik},
      {"Konu", " \n \r\n\t", MailEksigi::Konu},
      {"  Konu", "x", MailEksigi::Yok},
  };
  for (const Case& c : cases) EXPECT_EQ(MailKontrol(c.baslik, c.konu), c.eksik);
  EXPECT_EQ(MailEksikMesaji(MailEksigi::Baslik), QStringLiteral("Lütfen Başlık Giriniz !"));
  EXPECT_EQ(MailEksikMesaji(MailEksigi::Konu), QStringLiteral("Lütfen Konu Giriniz !"));
}

TEST(SifreIstegi, TheFirstBlankRequiredBoxInOrder) {
  QHash<QString, QString> kutu{{"firmaadi", "Kuzey"},   {"adres1", "Sanayi"}, {"ilce", "Ostim"},
                               {"sehir", "Ankara"},     {"telefon", ""},      {"yetkili", ""},
                               {"kullaniciadi", "UYE1"}, {"sifre", "x"},       {"mail", "a@b"}};
  // The lookup reads kutu on every call, so later edits to the hash change what eksik() reports
  // without building anything again.
  const auto eksik = [&] {
    return SifreIstegiEksigi([&](const char* ad) { return kutu.value(QString::fromLatin1(ad)); });
  };
  // The phone comes before the contact person, though both are empty.
  ASSERT_TRUE(eksik());
  EXPECT_STREQ(eksik()->ad, "telefon");
  EXPECT_EQ(eksik()->mesaj, QStringLiteral("Telefon  boş olamaz !"));
  kutu["telefon"] = QStringLiteral("   ");  // blanks only count as empty
  EXPECT_STREQ(eksik()->ad, "telefon");
  kutu["telefon"] = QStringLiteral(" 0312");
  EXPECT_EQ(eksik()->mesaj, QStringLiteral("Yetkili  boş olamaz !"));
  kutu["yetkili"] = QStringLiteral("Ali");
  EXPECT_FALSE(eksik());  // the optional boxes may stay empty

  // The required boxes come as nine entries in this fixed order. Some messages carry two spaces
  // after the name, and the comparison is exact.
  const QStringList mesajlar = [] {
    QStringList m;
    for (const ZorunluAlan& a : SifreIstegiZorunluAlanlari()) m << a.mesaj;
    return m;
  }();
  EXPECT_EQ(mesajlar, QStringList({"Firma Adı boş olamaz !", "Adres boş olamaz !",
                                   "İlçe Adı boş olamaz !", "Şehir Adı boş olamaz !",
                                   "Telefon  boş olamaz !", "Yetkili  boş olamaz !",
                                   "Kullanıcı  boş olamaz !", "Şifre  boş olamaz !",
                                   "Mail  boş olamaz !"}));
}
