#pragma once
// Mail to the distributor and password-change requests without windows: the
// checks of the boxes, the memo's lines in the comma-separated form, and the
// calls. The server mails what it receives; the customer data comes from
// the record it keeps for this workstation, not from the login record.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vlm {

class Connection;
class TMobilCariBilgisi;

// ---- Checks --------------------------------------------------------------

// The mail window's boxes: what "Gönder" stops at first.
enum class MailEksigi { Yok, Baslik, Konu };
// The subject blank after trimming comes first, then the whole memo.
MailEksigi MailKontrol(const QString& baslik, const QString& konu);
// "Lütfen Başlık Giriniz !" / "Lütfen Konu Giriniz !"; empty for Yok.
QString MailEksikMesaji(MailEksigi eksik);

// The password request's boxes in the order they are checked, with their
// messages ("Telefon  boş olamaz !" with two blanks).
struct ZorunluAlan {
  const char* ad;  // the box's object name
  QString mesaj;
};
const QList<ZorunluAlan>& SifreIstegiZorunluAlanlari();
// The first required box whose text is blank after trimming (by object
// name; `metin` gives a box's text), or nothing.
std::optional<ZorunluAlan> SifreIstegiEksigi(
    const std::function<QString(const char* ad)>& metin);

// ---- The memo ---------------------------------------------------------------

// The memo's lines: split at CR LF, LF or CR; a final line break ends the
// last line rather than adding an empty one.
QStringList MemoSatirlari(const QString& metin);
// The lines joined by ","; a line holding a blank, a control character, a
// comma or a double quote is written between double quotes with each inner
// double quote doubled; an empty line is an empty item.
QString VirgulluMetin(const QStringList& satirlar);

// ---- Calls -------------------------------------------------------------------

// The mail's background body on the window's own connection `con`: opened
// with BaglantiAc (report 1), the workstation's record
// (MobilCariBilgisiGetir(0, kimlik)), then MailGonserCariNormal with its
// data, `baslik` as typed, an empty kargoambar and the memo's lines in the
// comma-separated form. True when the send failed: not connected, or any
// error of the two calls. The server's number is not looked at.
bool MailGonder(Connection& con, const QString& kimlik, const QString& baslik, const QString& konu);

// The workstation's record for the password request: `con` opened with
// BaglantiAc (report 1); nullptr when it could not be opened (the attempts
// have said so). An error of the call is raised.
std::unique_ptr<TMobilCariBilgisi> IstasyonBilgisiGetir(Connection& con, const QString& kimlik);

// The password request's fourteen boxes, as typed.
struct SifreIstegi {
  QString firmaadi, adres1, adres2, ilce, sehir, telefon, fax, vd, vn, yetkili, kullaniciadi,
      sifre, mail, kargoambar;
};
// MailGonserCari with "Şifre Değiştirme İsteği" on `con` opened with
// BaglantiAc (report 1). False when it could not be opened (nothing sent);
// an error of the call is raised.
bool SifreIstegiGonder(Connection& con, const QString& kimlik, const SifreIstegi& istek);

}  // namespace vlm
