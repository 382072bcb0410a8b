#include "website.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QUrlQuery>

#include "error.h"
#include "tls.h"

namespace vlm::server {

namespace {

using Status = QHttpServerResponse::StatusCode;

// The longest text a field of the request form may hold.
constexpr int kMaxField = 2000;

QString page(const QString& title, const QString& body) {
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\">"
             "<title>%1</title><style>"
             "body{font-family:Arial,sans-serif;margin:0;background:#efefef;color:#354051}"
             "header{background:#354051;color:#fff;padding:18px 28px;font-size:22px}"
             "main{background:#fff;max-width:760px;margin:24px auto;padding:24px 32px}"
             "label{display:block;margin-top:10px;font-weight:bold}"
             "input,textarea{width:100%;padding:6px;box-sizing:border-box}"
             "button{margin-top:16px;background:#e20a17;color:#fff;border:0;padding:10px 24px}"
             ".hata{color:#e20a17}</style></head><body>"
             "<header>Velmora Otomotiv</header><main>%2</main></body></html>\n")
      .arg(title.toHtmlEscaped(), body);
}

QHttpServerResponse html(const QString& text, Status status = Status::Ok) {
  return QHttpServerResponse("text/html; charset=utf-8", text.toUtf8(), status);
}

struct FormField {
  const char* name;
  const char* label;
  bool required;
};
const FormField kFields[] = {
    {"firmaadi", "Firma Adı", true},
    {"yetkili", "Yetkili", true},
    {"telefon", "Telefon", true},
    {"mail", "E-posta", true},
    {"sehir", "Şehir", false},
    {"adres", "Adres", false},
    {"vergidairesi", "Vergi Dairesi", false},
    {"vergino", "Vergi No", false},
    {"aciklama", "Açıklama", false},
};

QString requestForm(const QUrlQuery& q, const QString& error, const QUrlQuery& filled = {}) {
  const QString id = q.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
  QString body = QStringLiteral(
      "<h2>B2B Kullanım İsteği</h2>"
      "<p>Bu bilgisayar sistemimizde kayıtlı değil. Bilgilerinizi "
      "bırakın, temsilcimiz sizinle iletişime geçsin.</p>");
  if (!error.isEmpty())
    body += QStringLiteral("<p class=\"hata\">%1</p>").arg(error.toHtmlEscaped());
  body +=
      QStringLiteral(
          "<form method=\"post\" action=\"formmailgonder.aspx\">"
          "<input type=\"hidden\" name=\"id\" value=\"%1\">"
          "<input type=\"hidden\" name=\"carino\" value=\"%2\">"
          "<input type=\"hidden\" name=\"kullanici\" value=\"%3\">"
          "<p>Bilgisayar ID: <b>%1</b></p>")
          .arg(id.toHtmlEscaped(),
               q.queryItemValue(QStringLiteral("carino"), QUrl::FullyDecoded).toHtmlEscaped(),
               q.queryItemValue(QStringLiteral("kullanici"), QUrl::FullyDecoded).toHtmlEscaped());
  for (const FormField& f : kFields) {
    const QString name = QString::fromLatin1(f.name);
    const QString value = filled.queryItemValue(name, QUrl::FullyDecoded).toHtmlEscaped();
    body +=
        QStringLiteral("<label for=\"%1\">%2%3</label>")
            .arg(name, QString::fromUtf8(f.label), f.required ? QStringLiteral(" *") : QString());
    body += name == QStringLiteral("aciklama")
                ? QStringLiteral("<textarea id=\"%1\" name=\"%1\" rows=\"4\">%2</textarea>")
                      .arg(name, value)
                : QStringLiteral("<input id=\"%1\" name=\"%1\" value=\"%2\">").arg(name, value);
  }
  body += QStringLiteral("<button type=\"submit\">Gönder</button></form>");
  return page(QStringLiteral("Velmora Otomotiv B2B İstek Formu"), body);
}

QString homePage(Store& store) {
  const QString news = store.setting(QStringLiteral("kayanyazi"));
  QString body = QStringLiteral(
      "<h2>Velmora Otomotiv B2B</h2>"
      "<p>Bayilerimiz ve servis noktalarımız için yedek parça sipariş sistemi.</p>"
      "<p><img src=\"resimgoster.ashx?id=900001\" alt=\"Velmora Otomotiv\" width=\"409\" "
      "height=\"100\"></p>");
  if (!news.trimmed().isEmpty()) body += QStringLiteral("<p>%1</p>").arg(news.toHtmlEscaped());
  body += QStringLiteral(
      "<p>Programı indirmek için: <a href=\"exe/VLMSetup.exe\">VLMSetup.exe</a></p>"
      "<p>Sipariş hattı: 0(212) 000 00 00 &middot; siparis@velmora.example</p>");
  return page(QStringLiteral("Velmora Otomotiv"), body);
}

}  // namespace

QString plainAddress(const QHostAddress& address) {
  bool ok = false;
  const quint32 v4 = address.toIPv4Address(&ok);
  return ok ? QHostAddress(v4).toString() : address.toString();
}

WebSite::WebSite(Store& store, Options options)
    : store_(store), options_(std::move(options)), http_(std::make_unique<QHttpServer>()) {
  http_->route("/", [this] { return html(homePage(store_)); });
  http_->route("/index.html", [this] { return html(homePage(store_)); });

  http_->route("/resimgoster.ashx", [this](const QHttpServerRequest& req) {
    bool ok = false;
    const int id = req.query().queryItemValue(QStringLiteral("id")).trimmed().toInt(&ok);
    const auto picture = ok ? store_.webPicture(id) : std::nullopt;
    if (!picture)
      return QHttpServerResponse("text/plain; charset=utf-8", QByteArray("Resim bulunamadı"),
                                 Status::NotFound);
    return QHttpServerResponse(picture->mime, picture->data);
  });

  http_->route("/formmailgonder.aspx", QHttpServerRequest::Method::Get,
               [](const QHttpServerRequest& req) { return html(requestForm(req.query(), {})); });
  http_->route(
      "/formmailgonder.aspx", QHttpServerRequest::Method::Post,
      [this](const QHttpServerRequest& req) {
        const QUrlQuery form(
            QString::fromUtf8(req.body()).replace(QLatin1Char('+'), QLatin1Char(' ')));
        const auto refuse = [&form](const QString& error) {
          return html(requestForm(form, error, form), Status::BadRequest);
        };
        // A field beyond its length or holding a NUL is refused, never cut.
        const auto unusable = [](const QString& v) {
          return v.size() > kMaxField || v.contains(QChar(u'\0'));
        };
        QStringList lines;
        for (const FormField& f : kFields) {
          const QString label = QString::fromUtf8(f.label);
          const QString v =
              form.queryItemValue(QString::fromLatin1(f.name), QUrl::FullyDecoded).trimmed();
          if (f.required && v.isEmpty())
            return refuse(QStringLiteral("Lütfen %1 alanını doldurunuz.").arg(label));
          if (unusable(v))
            return refuse(QStringLiteral("%1 alanı en fazla %2 karakter olabilir ve denetim "
                                         "karakteri (NUL) içeremez.")
                              .arg(label)
                              .arg(kMaxField));
          lines << label + QStringLiteral(": ") + v;
        }
        OutboxEntry e;
        e.created = QDateTime::currentDateTime();
        e.kind = QStringLiteral("istek");
        e.identity = form.queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
        if (unusable(e.identity)) return refuse(QStringLiteral("Bilgisayar ID geçersiz."));
        e.recipient = store_.setting(QStringLiteral("mail.to"));
        e.subject = QStringLiteral("B2B Kullanım İsteği");
        e.body = QStringLiteral("Bilgisayar ID: ") + e.identity + QStringLiteral("\r\n") +
                 lines.join(QStringLiteral("\r\n"));
        if (store_.addOutbox(e) > 0 && options_.outboxChanged) options_.outboxChanged();
        return html(page(QStringLiteral("İsteğiniz alındı"),
                         QStringLiteral("<h2>İsteğiniz alındı</h2><p>Temsilcimiz en kısa "
                                        "sürede sizinle iletişime geçecektir. Bu pencereyi "
                                        "kapatabilirsiniz.</p>")));
      });

  auto echo = [](const QHttpServerRequest& req) {
    return QHttpServerResponse("text/plain", plainAddress(req.remoteAddress()).toLatin1());
  };
  http_->route("/ip", echo);
  http_->route("/ipecho", echo);

  http_->route("/exe/VLMSetup.exe", [this] {
    QByteArray bytes;
    if (!options_.installerPath.isEmpty()) {
      QFile f(options_.installerPath);
      if (!f.open(QIODevice::ReadOnly))
        return QHttpServerResponse("text/plain", QByteArray("Kurulum dosyası okunamadı"),
                                   Status::NotFound);
      bytes = f.readAll();
    } else {
      bytes = QByteArray("Velmora Otomotiv B2B kurulum paketi (demo yer tutucusu)\r\n");
    }
    QHttpServerResponse r("application/octet-stream", bytes);
    r.setHeader("Content-Disposition", "attachment; filename=\"VLMSetup.exe\"");
    return r;
  });
}

WebSite::~WebSite() = default;

void WebSite::setTls(const QString& sertifikaDosyasi, const QString& anahtarDosyasi) {
  // OpenSSL judges the files first: its messages name the file at fault.
  TlsBaglami::sunucu(sertifikaDosyasi, anahtarDosyasi);
  const QList<QSslCertificate> zincir = QSslCertificate::fromPath(sertifikaDosyasi, QSsl::Pem);
  QFile f(anahtarDosyasi);
  QSslKey anahtar;
  if (f.open(QIODevice::ReadOnly)) {
    const QByteArray pem = f.readAll();
    for (const QSsl::KeyAlgorithm tur : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
      anahtar = QSslKey(pem, tur, QSsl::Pem, QSsl::PrivateKey);
      if (!anahtar.isNull()) break;
    }
  }
  if (zincir.isEmpty())
    throw Error(QStringLiteral("TLS sertifikası okunamadı: %1").arg(sertifikaDosyasi));
  if (anahtar.isNull())
    throw Error(QStringLiteral("TLS anahtarı okunamadı: %1 (RSA, EC ya da DSA anahtarı bekleniyor)")
                    .arg(anahtarDosyasi));
  QSslConfiguration ayar = QSslConfiguration::defaultConfiguration();
  ayar.setLocalCertificateChain(zincir);
  ayar.setPrivateKey(anahtar);
  ayar.setProtocol(QSsl::TlsV1_2OrLater);
  http_->sslSetup(ayar);
}

quint16 WebSite::listen(const QHostAddress& address, quint16 port) {
  return http_->listen(address, port);
}

}  // namespace vlm::server
