// Which locale formats the numbers: Turkish when the process names no real
// locale, the user's own otherwise.
#include "sayibicim.h"
#include "yerel.h"

#include <gtest/gtest.h>

using namespace vlm;

TEST(SayiYereli, ChosenFromTheEnvironment) {
  struct Case {
    YerelOrtam ortam;  // LC_ALL, LC_NUMERIC, LANG
    bool gercek;
    QString secilen;  // QLocale::name() of the chosen locale
  };
  const Case cases[] = {
      {{"", "", ""}, false, "tr_TR"},  // nothing set: a fresh machine, a service
      {{"", "", "C"}, false, "tr_TR"},
      {{"", "", "C.UTF-8"}, false, "tr_TR"},  // what Debian and the run command give
      {{"", "", "C.utf8"}, false, "tr_TR"},
      {{"", "", "POSIX"}, false, "tr_TR"},
      {{"  ", "", "  "}, false, "tr_TR"},
      {{"", "", "tr_TR.UTF-8"}, true, "tr_TR"},
      {{"", "", "de_DE.UTF-8"}, true, "de_DE"},  // the user's choice is kept
      {{"", "", "en_GB"}, true, "en_GB"},
      {{"", "", "de_DE@euro"}, true, "de_DE"},
      {{"", "en_US.UTF-8", "C.UTF-8"}, true, "en_US"},  // LC_NUMERIC before LANG
      {{"", "C", "de_DE.UTF-8"}, false, "tr_TR"},
      {{"C.UTF-8", "", "de_DE.UTF-8"}, false, "tr_TR"},  // LC_ALL before both
      {{"de_DE.UTF-8", "C", "C"}, true, "de_DE"},
      {{"", "", "Cx"}, true, "C"},  // not C: Qt's own reading of an unknown name
  };
  for (const Case& c : cases) {
    const std::string ad =
        QString(c.ortam.lcAll + "|" + c.ortam.lcNumeric + "|" + c.ortam.lang).toStdString();
    EXPECT_EQ(GercekYerelVar(c.ortam), c.gercek) << ad;
    EXPECT_EQ(SayiYereli(c.ortam).name(), c.secilen) << ad;
  }
}

// What the lists show after the start's decision.
TEST(SayiYereli, AmountsAfterTheStart) {
  const QString bicim = QStringLiteral("#,###,##0.00");
  QLocale::setDefault(QLocale::c());
  SayiYereliniAyarla({"", "", "en_GB.UTF-8"});  // a real locale: left to Qt
  EXPECT_EQ(FormatFloat(bicim, 1011.26), QStringLiteral("1,011.26"));
  SayiYereliniAyarla({"", "", "C.UTF-8"});
  EXPECT_EQ(FormatFloat(bicim, 1011.26), QStringLiteral("1.011,26"));
  EXPECT_EQ(FormatFloat(bicim, 0), QStringLiteral("0,00"));
  QLocale::setDefault(QLocale::c());
}
