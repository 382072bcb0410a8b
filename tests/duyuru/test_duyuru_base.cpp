// The rules of the announcements and the counters without widgets: the
// picture text, the action text, the counter captions of a row and the
// general number format, and the scrolling text's markup.
#include <gtest/gtest.h>

#include <QLocale>

#include "basitbicim.h"
#include "dataset.h"
#include "duyurukurallari.h"
#include "error.h"
#include "tablereader.h"

using namespace vlm;

namespace {

// The expected strings below depend on the default locale; the destructor resets to the C locale,
// not to whatever locale came before.
struct TurkceYerel {
  TurkceYerel() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }
  ~TurkceYerel() { QLocale::setDefault(QLocale::c()); }
};

// A reader over one row of counters with `n` values (the fifth a real number).
TableReader sayacSatiri(const QList<double>& degerler) {
  // Builds one row with one column per value, named as the server's counter columns, and passes it
  // through encode so the reader is built the way it is built from an encoded table.
  DataSet ds;
  const char* adlar[] = {"SEPET", "YENI", "KAMPANYA", "DUYURU", "BAKIYE"};
  for (int i = 0; i < degerler.size(); ++i)
    ds.addField(QString::fromLatin1(adlar[i]), i == 4 ? FieldType::Float : FieldType::Integer);
  const int r = ds.appendRow();
  for (int i = 0; i < degerler.size(); ++i) {
    if (i == 4)
      ds.setFloat(r, i, degerler[i]);
    else
      ds.setInteger(r, i, qint64(degerler[i]));
  }
  return TableReader(TableReader::encode(ds));
}

}  // namespace

// Pairs of hex digits become bytes, in either case ("1B" gives 0x1b); with an odd count the final
// digit is a byte of its own ("abc" gives 0xab, 0x0c); empty text gives no bytes. Non-hex letters,
// a blank or a non-Latin letter must throw an Error with the fixed prefix.
TEST(HexResimCoz, DigitPairsOddEndAndBadCharacters) {
  struct Case {
    const char* metin;
    QByteArray beklenen;
  } const cases[] = {
      {"0a1B", QByteArray("\x0a\x1b", 2)},
      {"abc", QByteArray("\xab\x0c", 2)},  // the single final digit is a byte of its own
      {"", QByteArray()},
      {"F", QByteArray("\x0f", 1)},
      {"00ff", QByteArray("\x00\xff", 2)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HexResimCoz(QString::fromLatin1(c.metin)), c.beklenen) << c.metin;

  for (const char* bozuk : {"zz", "0a1g", "ab c", "İ0"}) {
    try {
      HexResimCoz(QString::fromUtf8(bozuk));
      // This line is reached only when the call did not throw.
      ADD_FAILURE() << bozuk << " decoded";
    } catch (const Error& e) {
      EXPECT_TRUE(e.message().startsWith(QStringLiteral("Resim metni çözülemedi"))) << bozuk;
    }
  }
}

// The text is matched with no trimming and no case folding: only the dotted capital İ in "#YENİ#"
// means new stock, and any surrounding blank turns a keyword into a search. Text made only of
// whitespace is no action.
TEST(EylemCoz, ActionTextsComparedExactly) {
  struct Case {
    const char* metin;
    EylemTuru tur;
  } const cases[] = {
      {"#KAMPANYA#", EylemTuru::Kampanya},
      {"#YENİ#", EylemTuru::Yeni},
      {"#YENI#", EylemTuru::Arama},      // the dotless capital is a search
      {"#yeni#", EylemTuru::Arama},
      {" #KAMPANYA#", EylemTuru::Arama}, // a leading blank makes it a search
      {"#KAMPANYA# ", EylemTuru::Arama},
      {"FREN BALATASI", EylemTuru::Arama},
      {"", EylemTuru::Yok},
      {"   ", EylemTuru::Yok},
      {"\t", EylemTuru::Yok},
  };
  for (const Case& c : cases) EXPECT_EQ(EylemCoz(QString::fromUtf8(c.metin)), c.tur) << c.metin;
}

// Captions are "value=title" taken by position; the fourth value (2 in the first row) gets no
// caption here, and the balance comes from the fifth. A row of three values gives three captions,
// and an empty row gives none.
TEST(Sayaclar, CaptionsOfARowByPosition) {
  const TurkceYerel tr;
  using L = QList<SayacBasligi>;
  struct Case {
    const char* ad;
    QList<double> satir;
    L beklenen;
  } const cases[] = {
      {"whole row",
       {5, 12, 0, 2, 3.0},
       L{{"ssepet", "5=Sepet"},
         {"syeniler", "12=Yeni Stoklar"},
         {"skampanyali", "0=Kampanyalı"},
         {"sTabbakiyeler", "3=Bakiyeler"}}},
      {"balance with a fraction",
       {1, 2, 3, 4, 3.5},
       L{{"ssepet", "1=Sepet"},
         {"syeniler", "2=Yeni Stoklar"},
         {"skampanyali", "3=Kampanyalı"},
         {"sTabbakiyeler", "3,5=Bakiyeler"}}},
      {"three values", {7, 8, 9}, L{{"ssepet", "7=Sepet"}, {"syeniler", "8=Yeni Stoklar"},
                                   {"skampanyali", "9=Kampanyalı"}}},
      {"one value", {4}, L{{"ssepet", "4=Sepet"}}},
      {"no values", {}, L{}},
  };
  for (const Case& c : cases) {
    TableReader r = sayacSatiri(c.satir);
    // With no values there is no row to move to, so BalonBasliklari gets a reader that was never
    // advanced and must return an empty list.
    if (!c.satir.isEmpty()) ASSERT_TRUE(r.next()) << c.ad;
    EXPECT_EQ(BalonBasliklari(r), c.beklenen) << c.ad;
  }
  // The announcement caption keeps its counter even at 0.
  EXPECT_EQ(DuyuruBasligi(4), QStringLiteral("4=Duyurular"));
  EXPECT_EQ(DuyuruBasligi(0), QStringLiteral("0=Duyurular"));
}

// The shortest form: 0.1 + 0.2 prints as 0,3, 1234,5 has no group separator, and 123456789012
// shows no exponent. The inner block ends the Turkish locale, so the second check runs in the C
// locale.
TEST(GenelSayi, ShortestFormInTheLocale) {
  struct Case {
    double deger;
    const char* tr;
    const char* c;
  } const cases[] = {
      {3.0, "3", "3"},           {3.5, "3,5", "3.5"},          {0, "0", "0"},
      {1234.5, "1234,5", "1234.5"}, {0.1 + 0.2, "0,3", "0.3"},  {-2.25, "-2,25", "-2.25"},
      {123456789012.0, "123456789012", "123456789012"},
  };
  for (const Case& c : cases) {
    {
      const TurkceYerel tr;
      EXPECT_EQ(GenelSayi(c.deger), QString::fromLatin1(c.tr)) << c.deger;
    }
    EXPECT_EQ(GenelSayi(c.deger), QString::fromLatin1(c.c)) << c.deger;
  }
}

// Bold comes from b and strong, italic from em and i, and font sets colour and size; neighbouring
// pieces with the same style merge ("B" and "C" become "BC"). Any other tag, an unfinished or
// stray tag, and a bare < stay as literal text, and an unclosed bold runs to the end. Only &amp;,
// &lt;, &gt;, &quot; and &#39; are decoded. Empty text gives no pieces.
TEST(BasitBicim, SimpleMarkupAndEverythingElseAsText) {
  using P = BicimParcasi;
  const auto duz = [](const char* m) { return P{QString::fromUtf8(m)}; };
  const auto kalin = [](const char* m) {
    P p{QString::fromUtf8(m)};
    p.kalin = true;
    return p;
  };
  const auto italik = [](const char* m) {
    P p{QString::fromUtf8(m)};
    p.italik = true;
    return p;
  };
  // A font piece with no size attribute expects size 3; size=+1 gives 4, size="-2" gives 1, and
  // size=9 is expected to come out as 7.
  const auto font = [](const char* m, const char* renk, int boyut, bool k = false) {
    P p{QString::fromUtf8(m)};
    p.renk = QString::fromLatin1(renk);
    p.boyut = boyut;
    p.kalin = k;
    return p;
  };
  struct Case {
    const char* metin;
    QList<P> beklenen;
  } const cases[] = {
      {"düz metin", {duz("düz metin")}},
      {"  baştaki boşluklar", {duz("  baştaki boşluklar")}},
      {"<b>Velmora</b> hoş geldiniz", {kalin("Velmora"), duz(" hoş geldiniz")}},
      {"<STRONG>A</STRONG><em>B</em><i>C</i>", {kalin("A"), italik("BC")}},
      {"Saat <font color=\"red\">16:00</font>'ya", {duz("Saat "), font("16:00", "red", 3),
                                                     duz("'ya")}},
      {"<font color='#00ff00' size=5>x<b>y</b></font>z",
       {font("x", "#00ff00", 5), font("y", "#00ff00", 5, true), duz("z")}},
      {"<font size=+1>a</font><font size=\"-2\">b</font><font size=9>c</font>",
       {font("a", "", 4), font("b", "", 1), font("c", "", 7)}},
      {"<script>alert(1)</script>", {duz("<script>alert(1)</script>")}},
      {"<img src=\"http://127.0.0.1/x.png\">resim",
       {duz("<img src=\"http://127.0.0.1/x.png\">resim")}},
      {"<a href=\"x\">bağ</a>", {duz("<a href=\"x\">bağ</a>")}},
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39; &copy;", {duz("a & b <c> \"d\" 'e' &copy;")}},
      {"yarım <b etiket", {duz("yarım <b etiket")}},
      {"fazla </b> kapanış", {duz("fazla </b> kapanış")}},
      {"<b>açık kalan", {kalin("açık kalan")}},
      {"5 < 6 > 4", {duz("5 < 6 > 4")}},
      {"", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BasitBicimCoz(QString::fromUtf8(c.metin)), c.beklenen) << c.metin;

  // Size 3 maps to the base size of 24 pixels, size 1 to 15 and size 7 to 72.
  EXPECT_EQ(BicimPiksel(3, 24), 24);
  EXPECT_EQ(BicimPiksel(1, 24), 15);
  EXPECT_EQ(BicimPiksel(7, 24), 72);
}
