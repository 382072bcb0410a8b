/*
 * Checks the program's plain helpers with GoogleTest: splitting a tab caption into counter and
 * title, message box titles, button captions, result codes and sounds, the sound player's speed,
 * the host part of an address, amount formatting and parsing, and display formats given to float
 * columns. ScriptedMessages records each box and answers from its queue, while a sound hook
 * collects requested sound names.
 */
#include "dataset.h"
#include "mesaj.h"
#include "sayibicim.h"
#include "seams.h"
#include "sekme.h"
#include "yapilandirma.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cmath>
#include <limits>

using namespace vlm;

TEST(SekmeBasligiCoz, SplitsCounterAndTitle) {
  struct Case {
    QString caption;
    int sayi;
    QString baslik;
  };
  const QString uzun = QString(120, QLatin1Char('x'));
  const Case cases[] = {
      {"0=Stok Listesi", 0, "Stok Listesi"},
      {"12=Sepet", 12, "Sepet"},
      {"Önceki Siparişler", 0, "Önceki Siparişler"},
      {"3,5=Bakiyeler", 0, "Bakiyeler"},  // not a whole number: no counter
      {"3.5=Bakiyeler", 0, "Bakiyeler"},
      {"=Sepet", 0, "Sepet"},
      {"-4=Sepet", -4, "Sepet"},  // read, but only counters above 0 are drawn
      {"7=a=b", 7, "a=b"},        // the first "=" splits
      {"5=", 5, ""},
      {"", 0, ""},
      {"1=" + uzun, 1, QString(100, QLatin1Char('x'))},  // the title is cut at 100
      {uzun, 0, uzun},                                   // without "=" nothing is cut
  };
  for (const Case& c : cases) {
    TSonuc s;
    // Preset to 99, so a case that expects 0 proves the parser wrote the counter.
    s.sayi = 99;
    SekmeBasligiCoz(c.caption, s);
    EXPECT_EQ(s.sayi, c.sayi) << c.caption.toStdString();
    EXPECT_EQ(s.baslik, c.baslik) << c.caption.toStdString();
  }
  // The inverse of the split: counter, "=", title.
  EXPECT_EQ(SayacliBaslik(12, "Sepet"), "12=Sepet");
}

TEST(MesajGoster, TitlesCaptionsAndResults) {
  EXPECT_EQ(MesajBasligi(mtUyari), "Uyarı");
  EXPECT_EQ(MesajBasligi(mtHata), "Hata");
  EXPECT_EQ(MesajBasligi(mtBilgi), "Bilgi");
  EXPECT_EQ(MesajBasligi(mtSoru), "Soru");
  EXPECT_EQ(MesajBasligi(mtOzel), "");
  EXPECT_EQ(MesajBasligi(-1), "");

  // Each button with its caption and result code, e.g. mbYes gives "Evet" and 6.
  const std::tuple<MesajDugmesi, const char*, int> dugmeler[] = {{mbYes, "Evet", 6},
                                                                 {mbNo, "Hayır", 7},
                                                                 {mbOK, "Tamam", 1},
                                                                 {mbCancel, "Vazgeç", 2},
                                                                 {mbAbort, "İptal", 3},
                                                                 {mbRetry, "Tekrar", 4},
                                                                 {mbIgnore, "Atla", 5},
                                                                 {mbYesToAll, "Tümüne Evet", 10},
                                                                 {mbNoToAll, "Tümüne Hayır", 9},
                                                                 {mbHelp, "Yardım", 11}};
  for (const auto& [d, baslik, sonuc] : dugmeler) {
    EXPECT_EQ(DugmeBasligi(d), QString::fromUtf8(baslik));
    EXPECT_EQ(DugmeSonucu(d), sonuc);
  }
}

TEST(MesajGoster, GoesThroughTheService) {
  ScriptedMessages m;
  m.queue(mrNo);
  // The queued mrNo is returned, whatever the default button is.
  EXPECT_EQ(MesajGoster("Silinsin mi ?", mtSoru, mbYes | mbNo, mbNo), mrNo);
  // An empty queue answers with the default button, as Enter would.
  EXPECT_EQ(MesajGoster("Tamam mı ?", mtSoru, mbYes | mbNo, mbYes), mrYes);
  // A plain box: marked duz, with only the OK button, third in the list.
  ShowMessage("Socket Error # 10061");
  ASSERT_EQ(m.shown().size(), 3);
  EXPECT_EQ(m.shown()[0].tur, mtSoru);
  EXPECT_EQ(m.shown()[0].varsayilan, mbNo);
  EXPECT_TRUE(m.shown()[2].duz);
  EXPECT_EQ(m.shown()[2].dugmeler, unsigned(mbOK));
  EXPECT_EQ(m.texts().last(), "Socket Error # 10061");
}

TEST(MesajGoster, SoundByKind) {
  // The sound of the kind, as the desktop's sound theme names it, asked for
  // before the box shows; other kinds, the plain box and the toolkit's
  // standard box make none.
  ScriptedMessages m;
  QStringList sesler;
  qsizetype kutuGorunurken = -1;
  // Records how many sounds had been asked for when the box shows; equal to the expected count
  // means the sound came first.
  m.onShow = [&](const MesajIstegi&) { kutuGorunurken = sesler.size(); };
  setSoundHook([&](const QString& olay) { sesler << olay; });
  const std::pair<int, QStringList> durumlar[] = {
      {mtUyari, {"dialog-warning"}},
      {mtHata, {"dialog-error"}},
      {mtBilgi, {"dialog-information"}},
      {mtSoru, {"dialog-question"}},
      {mtOzel, {}},
      {9, {}},
      {-1, {}},
  };
  for (const auto& [tur, beklenen] : durumlar) {
    sesler.clear();
    EXPECT_EQ(MesajGoster("Bir mesaj", tur, mbOK, mbOK), mrOk);
    EXPECT_EQ(sesler, beklenen) << tur;
    EXPECT_EQ(kutuGorunurken, beklenen.size()) << tur;
  }
  sesler.clear();
  ShowMessage("Socket Error # 10061");
  StandartMesaj("Lütfen kullanıcı adını giriniz !", mtUyari);
  EXPECT_TRUE(sesler.isEmpty());
  EXPECT_EQ(m.shown().size(), 9);
  setSoundHook({});
}

TEST(SesCal, TheRealPlayerNeverHoldsTheCaller) {
  // No hook: the desktop's sound theme is asked (on a machine without a
  // sound system, such as this one, nothing sounds). The caller never waits,
  // whatever the sound system does, and nothing is reported.
  QElapsedTimer t;
  t.start();
  // 100 sound calls, plus an unknown and an empty name, must finish within one second together.
  for (int i = 0; i < 25; ++i)
    for (const int tur : {mtUyari, mtHata, mtBilgi, mtSoru}) SesCal(SesOlayi(tur));
  SesCal(QStringLiteral("no-such-event"));
  SesCal(QString());
  EXPECT_LT(t.elapsed(), 1000);
}

TEST(Yapilandirma, HostOfAnAddress) {
  EXPECT_EQ(AdresinHostu("http://www.velmora.example/"), "www.velmora.example");
  // Scheme, port, path and query are dropped.
  EXPECT_EQ(AdresinHostu("https://b2b.example.com:8080/a/b?x=1"), "b2b.example.com");
  // Without a scheme the text is returned as it is.
  EXPECT_EQ(AdresinHostu("www.example.com"), "www.example.com");
}

TEST(FormatFloat, AmountFormatInTurkishLocale) {
  const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::tuple<const char*, double, const char*> cases[] = {
      {"#,###,##0.00", 1234.5, "1.234,50"},
      {"#,###,##0.00", 0, "0,00"},
      {"#,###,##0.00", -1234.567, "-1.234,57"},
      {"#,###,##0.00", 1234567.891, "1.234.567,89"},
      {"#,###,##0.00", 999.995, "1.000,00"},
      {"#,###,##0.00", 0.125, "0,13"},  // an exact binary half: away from zero
      {"#,###,##0.00", -0.125, "-0,13"},
      {"#,###,##0.00", 2.675, "2,68"},  // 2.67499999... in binary, 2.675 in 15 digits
      {"#,###,##0.00", 1.005, "1,01"},
      {"#,###,##0.00", 0.004, "0,00"},
      {"#,###,##0.00", -0.004, "0,00"},  // no sign on a zero
      {"#,###,##0.00", 0.005, "0,01"},
      {"#,###,##0.00", 1e20, "100.000.000.000.000.000.000,00"},
      {"#,###,##.00", 0.5, ",50"},  // no digit is forced before the point
      {"#,###,##.00", 12.345, "12,35"},
      {"0.##", 2.5, "2,5"},
      {"0.##", 3, "3"},
      {"0", 2.5, "3"},
      {"0", -2.5, "-3"},
      {"#,###,##0.00", nan, "NAN"},
      {"#,###,##0.00", inf, "INF"},
      {"#,###,##0.00", -inf, "-INF"},
  };
  // The cases cover rounding halves away from zero, no sign on a rounded zero, no forced leading
  // digit, and NAN or INF for non-finite values.
  for (const auto& [bicim, deger, beklenen] : cases)
    EXPECT_EQ(FormatFloat(bicim, deger, tr), QString::fromUtf8(beklenen)) << bicim << " " << deger;
  // In the C locale the same format groups with commas and uses a point.
  EXPECT_EQ(FormatFloat("#,###,##0.00", 1234.5, QLocale::c()), "1,234.50");
}

TEST(FormatFloat, ReadsBackWhatItWrote) {
  const QLocale tr(QLocale::Turkish, QLocale::Turkey);
  bool ok = false;
  EXPECT_DOUBLE_EQ(MetniSayiyaCevir("1.234,50", &ok, tr), 1234.5);
  EXPECT_TRUE(ok);
  EXPECT_DOUBLE_EQ(MetniSayiyaCevir("-0,13", &ok, tr), -0.13);
  EXPECT_DOUBLE_EQ(MetniSayiyaCevir(",50", &ok, tr), 0.5);
  // NAN and INF, though FormatFloat writes them, are not read back as numbers.
  for (const char* bad : {"", "abc", "1,2,3", "NAN", "INF"}) {
    EXPECT_EQ(MetniSayiyaCevir(bad, &ok, tr), 0) << bad;
    EXPECT_FALSE(ok) << bad;
  }
}

TEST(SayiBicimle, FormatsOnlyFloatColumns) {
  DataSet ds;
  ds.addField("ADET", FieldType::Integer);
  ds.addField("FIYAT", FieldType::Float);
  ds.addField("TUTAR", FieldType::Currency);
  ds.addField("KOD", FieldType::String);
  ds.addField("ORAN", FieldType::Float);
  ds.field(2)->setDisplayFormat("0.0");
  // Float columns get the amount format; TUTAR keeps its preset "0.0", and the integer and string
  // columns stay without a format.
  SayiBicimle(ds);
  EXPECT_EQ(ds.field(0)->displayFormat(), "");
  EXPECT_EQ(ds.field(1)->displayFormat(), "#,###,##0.00");
  EXPECT_EQ(ds.field(2)->displayFormat(), "0.0");
  EXPECT_EQ(ds.field(3)->displayFormat(), "");
  EXPECT_EQ(ds.field(4)->displayFormat(), "#,###,##0.00");
}
