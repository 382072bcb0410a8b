#pragma once
// The number formats' locale. A fresh machine, a service or a bare run
// command names no locale (or the C/POSIX one) and Qt would then format
// 1011.26 as "1,011.26"; the program is Turkish, so in that case it takes
// Turkish formats. A locale the user chose is kept.
#include <QLocale>
#include <QString>

namespace vlm {

// The locale variables as the process found them (empty: not set).
struct YerelOrtam {
  QString lcAll;
  QString lcNumeric;
  QString lang;

  static YerelOrtam surecten();
};

// The name that decides the number formats: LC_ALL, else LC_NUMERIC, else
// LANG, the first one that is set and not empty.
QString EtkinYerelAdi(const YerelOrtam& ortam);

// True when that name is a real locale: not empty and not C or POSIX (with
// or without a code set or modifier: "C.UTF-8", "POSIX").
bool GercekYerelVar(const YerelOrtam& ortam);

// The locale numbers are formatted with: Turkey's Turkish when no real
// locale is named, else the named one.
QLocale SayiYereli(const YerelOrtam& ortam);

// Makes Turkish the default locale when the process names no real locale;
// otherwise leaves Qt's own choice (the system locale) alone.
void SayiYereliniAyarla(const YerelOrtam& ortam = YerelOrtam::surecten());

}  // namespace vlm
