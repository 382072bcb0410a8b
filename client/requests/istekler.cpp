/*
 * Checks the mail and password-request boxes, turns a memo into one comma-separated line, and
 * makes the three server calls behind the two windows, each through Cagir with the connection
 * opened as report 1. The checks take plain strings or a text lookup, so they need no widgets.
 */
#include "istekler.h"

#include <QRegularExpression>
#include <memory>

#include "cagri.h"
#include "records.h"

namespace vlm {

// The order matters: with both boxes blank, Baslik is reported, so the window focuses the subject
// first.
MailEksigi MailKontrol(const QString& baslik, const QString& konu) {
  if (baslik.trimmed().isEmpty()) return MailEksigi::Baslik;
  if (konu.trimmed().isEmpty()) return MailEksigi::Konu;
  return MailEksigi::Yok;
}

QString MailEksikMesaji(MailEksigi eksik) {
  switch (eksik) {
    case MailEksigi::Baslik: return QStringLiteral("Lütfen Başlık Giriniz !");
    case MailEksigi::Konu: return QStringLiteral("Lütfen Konu Giriniz !");
    case MailEksigi::Yok: break;
  }
  return {};
}

const QList<ZorunluAlan>& SifreIstegiZorunluAlanlari() {
  // The list order is the check order: with adres1 blank and the rest filled, adres1 is reported.
  // adres2, fax, vd, vn and kargoambar are not in the list.
  static const QList<ZorunluAlan> alanlar = {
      {"firmaadi", QStringLiteral("Firma Adı boş olamaz !")},
      {"adres1", QStringLiteral("Adres boş olamaz !")},
      {"ilce", QStringLiteral("İlçe Adı boş olamaz !")},
      {"sehir", QStringLiteral("Şehir Adı boş olamaz !")},
      {"telefon", QStringLiteral("Telefon  boş olamaz !")},
      {"yetkili", QStringLiteral("Yetkili  boş olamaz !")},
      {"kullaniciadi", QStringLiteral("Kullanıcı  boş olamaz !")},
      {"sifre", QStringLiteral("Şifre  boş olamaz !")},
      {"mail", QStringLiteral("Mail  boş olamaz !")},
  };
  return alanlar;
}

std::optional<ZorunluAlan> SifreIstegiEksigi(const std::function<QString(const char*)>& metin) {
  for (const ZorunluAlan& a : SifreIstegiZorunluAlanlari())
    if (metin(a.ad).trimmed().isEmpty()) return a;
  return std::nullopt;
}

QStringList MemoSatirlari(const QString& metin) {
  if (metin.isEmpty()) return {};
  static const QRegularExpression kir(QStringLiteral("\\r\\n|\\n|\\r"));
  QStringList satirlar = metin.split(kir);
  // For example, "a\nb\n" splits to a, b and an empty item, which is dropped, and "\n" alone gives
  // one empty line.
  if (satirlar.size() > 1 && satirlar.last().isEmpty()) satirlar.removeLast();
  return satirlar;
}

QString VirgulluMetin(const QStringList& satirlar) {
  QStringList ogeler;
  ogeler.reserve(satirlar.size());
  for (const QString& s : satirlar) {
    bool tirnak = false;
    for (const QChar c : s)
      if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char('"')) {
        tirnak = true;
        break;
      }
    if (!tirnak) {
      ogeler << s;
      continue;
    }
    QString t = s;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    ogeler << QLatin1Char('"') + t + QLatin1Char('"');
  }
  return ogeler.join(QLatin1Char(','));
}

bool MailGonder(Connection& con, const QString& kimlik, const QString& baslik,
                const QString& konu) {
  const QString virgullu = VirgulluMetin(MemoSatirlari(konu));
  // The record is fetched inside the same call so that its fields fill the mail; when none comes
  // back, the default record's fields are sent.
  const auto r = Cagir(con, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    TMobilCariBilgisi b;
    if (const TMobilCariBilgisi* gelen = p.MobilCariBilgisiGetir(0, kimlik)) b.Kopyala(*gelen);
    p.MailGonserCariNormal(kimlik, baslik, b.CARIADI(), b.ADRES1(), b.ADRES2(), b.ILCE(),
                           b.SEHIR(), b.TEL1(), b.FAX1(), b.VERGIDAIRESI(), b.VERGINO(),
                           b.YETKILI(), b.KULLANICIADI(), b.SIFRE(), b.MAIL(), QString(),
                           virgullu);
  });
  // Negated so that true means the send failed.
  return !r;
}

std::unique_ptr<TMobilCariBilgisi> IstasyonBilgisiGetir(Connection& con, const QString& kimlik) {
  auto r = Cagir(con, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    auto b = std::make_shared<TMobilCariBilgisi>();
    if (const TMobilCariBilgisi* gelen = p.MobilCariBilgisiGetir(0, kimlik)) b->Kopyala(*gelen);
    return b;
  });
  if (r.baglantiYok()) return nullptr;
  auto b = std::make_unique<TMobilCariBilgisi>();
  // The call's shared record is copied into a fresh one the caller owns; degerYaDaAt raises the
  // call's error.
  b->Kopyala(*r.degerYaDaAt());
  return b;
}

bool SifreIstegiGonder(Connection& con, const QString& kimlik, const SifreIstegi& i) {
  auto r = Cagir(con, Acilis::BaglantiAc1, [&](TServerMethods1Client& p) {
    p.MailGonserCari(kimlik, QStringLiteral("Şifre Değiştirme İsteği"), i.firmaadi, i.adres1,
                     i.adres2, i.ilce, i.sehir, i.telefon, i.fax, i.vd, i.vn, i.yetkili,
                     i.kullaniciadi, i.sifre, i.mail, i.kargoambar);
  });
  if (r.baglantiYok()) return false;
  // Called only to raise an error of the call; its value is not used.
  r.degerYaDaAt();
  return true;
}

}  // namespace vlm
