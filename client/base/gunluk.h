#pragma once
// The program's log file, for a support call: the errors and warnings shown
// to the user and the connections that failed, one line each with the time.
// A small rotating file: "velmora.log", then "velmora.log.1" and
// "velmora.log.2" (the oldest), each up to 256 KiB. Nothing is written
// until the program opens it (tests open one of their own or none).
//
// Passwords never reach it: GunlukGizle names texts (the logged-in user's
// password) that are written as "***" wherever they appear.
#include <QString>
#include <QStringList>

namespace vlm {

// The kinds of line.
enum class GunlukTuru { Hata, Uyari, Baglanti };

// Opens (appends to) the log at `dosya`, making its folder. `enBuyuk` bytes
// per file, `dosyaSayisi` files in all. False when the file cannot be
// written: the program then runs without a log.
bool GunlukAc(const QString& dosya, qint64 enBuyuk = 256 * 1024, int dosyaSayisi = 3);
void GunlukKapat();
// The open log's path; empty when none is open.
QString GunlukDosyasi();
// The log's place by default: "velmora.log" in the user's data folder.
QString VarsayilanGunlukDosyasi();

// One line; any thread. Line breaks inside the text are written as " | ".
void GunlugeYaz(GunlukTuru tur, const QString& metin);

// A text that must never be written (a password); empty texts are ignored.
void GunlukGizle(const QString& gizli);

// The files of a log at `dosya`, newest first: dosya, dosya.1, ...
QStringList GunlukDosyalari(const QString& dosya, int dosyaSayisi = 3);

}  // namespace vlm
