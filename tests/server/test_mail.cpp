// Mail delivery end to end: the mail operations over the real protocol, the
// outbox, the delivery worker and libcurl, against a real SMTP server on
// loopback (aiosmtpd, tests/server/smtprelay.py) that records what it
// accepted, decoded by Python's own mail package.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <mutex>

#include "testdb.h"
#include "connection.h"
#include "content/demo.h"
#include "error.h"
#include "mail/delivery.h"
#include "mail/message.h"
#include "ops/registration.h"
#include "proxim.h"

using namespace vlm;
using namespace vlm::server;
using namespace std::chrono_literals;

namespace {

// The mail operations answer a logged-in connection only; the tests here call
// them straight, as such a connection's user.
struct Girisli {
  BaglantiOturumu oturum = [] {
    BaglantiOturumu o;
    Login l;
    l.login = QStringLiteral("UYE1");
    l.active = true;
    o.login = l;
    return o;
  }();
  TServerMethods1::Baglam baglam{&oturum, "test"};
};

// Waits until `done` holds, looking every few milliseconds; false after
// `timeout`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
  QDeadlineTimer deadline(timeout);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}

quint16 freePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The SMTP server on loopback: started on a port, told how to answer,
// read back from the folder where it writes each accepted mail.
class Relay {
 public:
  // With `login` ({user, password}) it takes mail only after that login.
  explicit Relay(quint16 port = 0, const QStringList& login = {}) {
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments(
        QStringList{QStringLiteral(VLM_SMTPRELAY), dir_.path(), QString::number(port)} + login);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    QDeadlineTimer deadline(15s);
    QByteArray line;
    while (!line.contains('\n') && process_.waitForReadyRead(int(deadline.remainingTime())))
      line += process_.readAll();
    if (!line.startsWith("READY "))
      throw std::runtime_error("the SMTP relay did not start: " + line.toStdString());
    port_ = quint16(line.mid(6).trimmed().toUInt());
  }
  ~Relay() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }
  quint16 port() const { return port_; }

  // "accept", "refuse5", "refuse4", "drop" or "stall".
  void answer(const char* mode) {
    QFile f(dir_.filePath(QStringLiteral("mode")));
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(mode);
  }

  QList<QJsonObject> mails() const {
    QList<QJsonObject> list;
    const QDir d(dir_.path());
    for (const QString& name :
         d.entryList({QStringLiteral("mail-*.json")}, QDir::Files, QDir::Name)) {
      QFile f(d.filePath(name));
      f.open(QIODevice::ReadOnly);
      list.append(QJsonDocument::fromJson(f.readAll()).object());
    }
    return list;
  }
  // Messages the relay has left without an answer ("stall").
  int stalled() const {
    QFile f(dir_.filePath(QStringLiteral("stalled")));
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
  }
  bool waitForMails(int n, std::chrono::milliseconds timeout = 10s) const {
    return waitUntil([&] { return mails().size() >= n; }, timeout);
  }

 private:
  QTemporaryDir dir_;
  QProcess process_;
  quint16 port_ = 0;
};

// A server over one database file with its delivery worker; a second one on
// the same file is the server after a restart.
struct Server {
  std::unique_ptr<Store> store;
  std::unique_ptr<mail::MailDelivery> delivery;
  std::unique_ptr<TServerMethods1> methods;
  std::unique_ptr<RpcServer> rpc;
  std::mutex logMutex;
  QStringList log;

  Server(const QString& dbPath, quint16 relayPort, bool serve = false,
         const QStringList& login = {}, std::chrono::milliseconds transferTimeout = 1500ms) {
    store = openStore(dbPath);
    mail::RelayOptions o;
    o.user = login.value(0);
    o.password = login.value(1);
    o.host = QStringLiteral("127.0.0.1");
    o.port = relayPort;
    o.from = QStringLiteral("b2b@velmora.example");
    o.to = QStringLiteral("siparis@velmora.example");
    o.connectTimeout = 2s;
    o.transferTimeout = transferTimeout;
    o.firstRetry = 100ms;
    o.longestRetry = 400ms;
    o.idleLook = 10min;  // a new entry is sent within the tests only when it wakes the worker
    o.log = [this](const QString& line) {
      std::lock_guard lock(logMutex);
      log << line;
    };
    delivery = std::make_unique<mail::MailDelivery>(*store, o);
    TServerMethods1::Options m;
    m.outboxChanged = [this] { delivery->wake(); };
    methods = std::make_unique<TServerMethods1>(*store, m);
    if (serve) {
      rpc = std::make_unique<RpcServer>();
      registerOperations(*rpc, *methods);
      rpc->listen(QStringLiteral("127.0.0.1"), 0);
    }
  }
  ~Server() {
    rpc.reset();
    delivery.reset();
  }

  // An ordinary mail stored through the operation.
  void queue(const QString& subject, const QString& text = QStringLiteral("Merhaba")) {
    const Girisli girisli;
    methods->MailGonserCariNormal(QStringLiteral("ID-1"), subject, QStringLiteral("Deneme Oto"), {},
                                  {}, {}, {}, {}, {}, {}, {}, {}, QStringLiteral("UYE1"), {}, {},
                                  {}, text);
  }
  int queued() { return int(store->outbox(true).size()); }
};

QStringList headerNames(const QJsonObject& mail) {
  QStringList names;
  for (const QJsonValue& h : mail.value(QStringLiteral("headers")).toArray())
    names << h.toArray().at(0).toString();
  return names;
}

QString header(const QJsonObject& mail, const QString& name) {
  for (const QJsonValue& h : mail.value(QStringLiteral("headers")).toArray())
    if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
      return h.toArray().at(1).toString();
  return {};
}

QStringList subjects(const QList<QJsonObject>& mails) {
  QStringList list;
  for (const QJsonObject& m : mails) list << m.value(QStringLiteral("subject")).toString();
  return list;
}

const QStringList kHeaders = {
    "From",       "To",           "Subject",      "Date",
    "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};

class Mail : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  }
  QTemporaryDir dir;
  vlm::server::test::TestDatabase database{dir.filePath(QStringLiteral("sunucu.db"))};
  // The database's file path or URL: every Server of a test opens the same.
  QString db() const { return database.target(); }
};

// What a client sends through the two operations arrives whole: the
// subject and the text decoded by another mail package equal what was
// typed, the firm's data stands in "label: value" lines, and the header
// holds exactly our eight lines, none longer than 78 characters.
TEST_F(Mail, TheRelayReceivesWhatTheClientSent) {
  Relay relay;
  Server server(db(), relay.port(), /*serve=*/true);
  const auto users = generateDemo(*server.store, DemoOptions::fixture());
  const DemoUser& dealer = users.first();

  Connection c;
  c.setHostName(QStringLiteral("127.0.0.1"));
  c.setPort(server.rpc->port());
  c.setReadTimeout(20000);
  c.setCredentials(dealer.identity, dealer.login, dealer.password);
  c.open();
  TServerMethods1Client proxy(&c);
  auto card = std::make_unique<TMobilCariBilgisi>();  // the proxy keeps what it returns
  card->Kopyala(*proxy.MobilCariBilgisiGetir(0, dealer.identity));
  ASSERT_FALSE(card->CARIADI().isEmpty());

  QString longSubject;
  while (longSubject.size() < 10000) longSubject += QStringLiteral("Çok uzun konu ğüşıöç 🚗 ");
  longSubject.truncate(10000);
  if (longSubject.back().isHighSurrogate()) longSubject.back() = u'x';
  QStringList lines;
  for (int i = 1; i <= 5000; ++i) lines << QStringLiteral("\"Satır %1: İĞÜŞÖÇ ığüşöç 😀\"").arg(i);
  const QString longText = lines.join(QLatin1Char(','));

  struct Case {
    const char* what;
    QString subject, text;
  };
  const Case cases[] = {
      {"Turkish letters and emoji",
       QStringLiteral("Sipariş hakkında ğüşıöç İĞÜŞÖÇ 👍🏽"),
       QStringLiteral("\"Merhaba dünya\",Teşekkürler,\"a,b\",\"q\"\"q\"")},
      {"10,000-character subject, 5,000-line text", longSubject, longText},
      {"CR/LF in the subject", QStringLiteral("Konu\r\nBcc: kurban@example.com\r\n\r\nsahte gövde"),
       QStringLiteral("x")},
      {"control characters and blanks kept", QStringLiteral("  başta boşluk\tsekme\x1b son  "),
       QStringLiteral("\"tab\there\"")},
  };
  for (const Case& k : cases) {
    proxy.MailGonserCariNormal(
        dealer.identity, k.subject, card->CARIADI(), card->ADRES1(), card->ADRES2(), card->ILCE(),
        card->SEHIR(), card->TEL1(), card->FAX1(), card->VERGIDAIRESI(), card->VERGINO(),
        card->YETKILI(), card->KULLANICIADI(), card->SIFRE(), card->MAIL(), QString(), k.text);
  }
  proxy.MailGonserCari(dealer.identity, QStringLiteral("Şifre Değiştirme İsteği"), card->CARIADI(),
                       QStringLiteral("  Adres 1"), QString(), QStringLiteral("Kadıköy"),
                       QStringLiteral("İstanbul"), QStringLiteral("0216"), QString(), QString(),
                       QString(), QStringLiteral("Ayşe"), card->KULLANICIADI(),
                       QStringLiteral("YENİ ŞİFRE"), QStringLiteral("a@b.example"), QString());

  const int n = int(std::size(cases)) + 1;
  ASSERT_TRUE(relay.waitForMails(n));
  ASSERT_TRUE(waitUntil([&] { return server.queued() == 0; }));
  const auto mails = relay.mails();
  ASSERT_EQ(mails.size(), n);
  QSet<QString> ids;
  for (int i = 0; i < n; ++i) {
    const QJsonObject& m = mails[i];
    const bool password = i == n - 1;
    const char* what = password ? "password request" : cases[i].what;
    EXPECT_EQ(headerNames(m), kHeaders) << what;
    EXPECT_EQ(m.value("subject").toString(),
              password ? QStringLiteral("Şifre Değiştirme İsteği") : cases[i].subject)
        << what;
    EXPECT_EQ(m.value("content_type").toString(), QStringLiteral("text/plain")) << what;
    EXPECT_EQ(m.value("charset").toString(), QStringLiteral("utf-8")) << what;
    EXPECT_EQ(header(m, "Content-Transfer-Encoding"), QStringLiteral("base64")) << what;
    EXPECT_EQ(header(m, "MIME-Version"), QStringLiteral("1.0")) << what;
    EXPECT_EQ(header(m, "To"), QStringLiteral("<siparis@velmora.example>")) << what;
    EXPECT_TRUE(header(m, "From").endsWith(QStringLiteral("<b2b@velmora.example>"))) << what;
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(R"(^[A-Z][a-z]{2}, \d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d [+-]\d{4}$)"))
            .match(header(m, "Date"))
            .hasMatch())
        << header(m, "Date").toStdString();
    ids.insert(header(m, "Message-ID"));
    EXPECT_TRUE(m.value("defects").toArray().isEmpty()) << what;
    EXPECT_LE(m.value("longest_line").toInt(), 78) << what;
    EXPECT_EQ(m.value("mail_from").toString(), QStringLiteral("b2b@velmora.example"));
    EXPECT_EQ(m.value("rcpt_tos").toArray(), QJsonArray{QStringLiteral("siparis@velmora.example")});

    const QString body = m.value("body").toString();
    const QString firm = QStringLiteral("Firma Adı: ") + card->CARIADI() + QStringLiteral("\r\n");
    EXPECT_TRUE(body.contains(QStringLiteral("Bilgisayar ID: ") + dealer.identity +
                              QStringLiteral("\r\n") + firm))
        << what;
    if (password) {
      EXPECT_TRUE(body.contains(QStringLiteral("Adres:   Adres 1\r\n")));
      EXPECT_TRUE(body.contains(QStringLiteral("Şifre: YENİ ŞİFRE\r\n")));
      EXPECT_TRUE(body.endsWith(QStringLiteral("Kargo Ambar: ")));
    } else {
      EXPECT_TRUE(body.startsWith(cases[i].text + QStringLiteral("\r\n\r\n") +
                                  QStringLiteral("Bilgisayar ID: ")))
          << what;
      EXPECT_FALSE(body.contains(QStringLiteral("Şifre: "))) << what;
    }
  }
  EXPECT_EQ(ids.size(), n);  // one Message-ID per mail
}

// The relay is down when the mail is stored; it is retried until the relay
// is up and arrives once. (A mail stored afterwards comes behind it: had the
// first come twice, the second copy would be there before it.)
TEST_F(Mail, RelayDownThenUpDeliversOnce) {
  const quint16 port = freePort();
  Server server(db(), port);
  server.queue(QStringLiteral("Bekleyen posta"));
  ASSERT_TRUE(waitUntil([&] { return server.delivery->failures() >= 3; }));
  EXPECT_EQ(server.queued(), 1);

  Relay relay(port);
  ASSERT_TRUE(relay.waitForMails(1));
  server.queue(QStringLiteral("Sonraki posta"));
  ASSERT_TRUE(relay.waitForMails(2));
  EXPECT_EQ(subjects(relay.mails()),
            (QStringList{QStringLiteral("Bekleyen posta"), QStringLiteral("Sonraki posta")}));
  EXPECT_TRUE(waitUntil([&] { return server.queued() == 0; }));
}

// Queued by one server, delivered by the next on the same database file
// (picked up at start, without any wake-up), and never again by a third.
TEST_F(Mail, ARestartBetweenQueueAndDeliveryDeliversOnce) {
  const quint16 port = freePort();
  {
    Server first(db(), port);
    first.queue(QStringLiteral("Birinci"));
    first.queue(QStringLiteral("İkinci"));
    ASSERT_TRUE(waitUntil([&] { return first.delivery->failures() >= 2; }));
  }
  Relay relay(port);
  {
    Server second(db(), port);
    ASSERT_TRUE(relay.waitForMails(2));
    EXPECT_TRUE(waitUntil([&] { return second.queued() == 0; }));
  }
  Server third(db(), port);
  third.queue(QStringLiteral("Üçüncü"));
  ASSERT_TRUE(relay.waitForMails(3));
  const auto mails = relay.mails();
  EXPECT_EQ(subjects(mails), (QStringList{QStringLiteral("Birinci"), QStringLiteral("İkinci"),
                                          QStringLiteral("Üçüncü")}));
  EXPECT_NE(header(mails[0], "Message-ID"), header(mails[1], "Message-ID"));
}

// A refusal (permanent or not), a relay that never answers and one that
// drops the connection after the message: the mail stays queued, is tried
// again, and arrives once when the relay accepts.
TEST_F(Mail, WhatTheRelayDidNotAcceptStaysQueuedAndIsRetried) {
  Relay relay;
  Server server(db(), relay.port());
  const char* modes[] = {"refuse5", "refuse4", "drop", "stall"};
  for (const char* mode : modes) {
    relay.answer(mode);
    const int failed = server.delivery->failures();
    const int arrived = int(relay.mails().size());
    server.queue(QString::fromLatin1(mode));
    ASSERT_TRUE(waitUntil([&] { return server.delivery->failures() >= failed + 2; })) << mode;
    EXPECT_EQ(server.queued(), 1) << mode;
    EXPECT_EQ(relay.mails().size(), arrived) << mode;
    relay.answer("accept");
    ASSERT_TRUE(relay.waitForMails(arrived + 1)) << mode;
    EXPECT_TRUE(waitUntil([&] { return server.queued() == 0; })) << mode;
  }
  server.queue(QStringLiteral("son"));
  ASSERT_TRUE(relay.waitForMails(5));
  EXPECT_EQ(subjects(relay.mails()), (QStringList{"refuse5", "refuse4", "drop", "stall", "son"}));
}

// Stopping the server while the relay holds back its answer ends the
// transfer at once, long before its timeout; the mail stays queued and the
// next start delivers it.
TEST_F(Mail, StoppingDuringATransferKeepsTheMailQueued) {
  Relay relay;
  relay.answer("stall");
  {
    Server server(db(), relay.port(), false, {}, 60s);
    server.queue(QStringLiteral("Yarıda kalan"));
    ASSERT_TRUE(waitUntil([&] { return relay.stalled() == 1; }));
    QElapsedTimer stopping;
    stopping.start();
    server.delivery->stop();
    EXPECT_LT(stopping.elapsed(), 5000);
    EXPECT_EQ(server.queued(), 1);
    EXPECT_EQ(server.delivery->delivered(), 0);
  }
  relay.answer("accept");
  Server next(db(), relay.port());
  ASSERT_TRUE(relay.waitForMails(1));
  EXPECT_EQ(subjects(relay.mails()), QStringList{QStringLiteral("Yarıda kalan")});
  EXPECT_TRUE(waitUntil([&] { return next.queued() == 0; }));
}

// A relay that wants a login: a wrong password leaves the mail queued, the
// server started again with the right one delivers it.
TEST_F(Mail, TheRelayLoginIsSent) {
  Relay relay(0, {QStringLiteral("b2b"), QStringLiteral("Gizli-Sifre 1")});
  {
    Server wrong(db(), relay.port(), false, {QStringLiteral("b2b"), QStringLiteral("yanlis")});
    wrong.queue(QStringLiteral("Girişli"));
    ASSERT_TRUE(waitUntil([&] { return wrong.delivery->failures() >= 2; }));
    EXPECT_EQ(wrong.queued(), 1);
  }
  EXPECT_TRUE(relay.mails().isEmpty());
  Server right(db(), relay.port(), false, {QStringLiteral("b2b"), QStringLiteral("Gizli-Sifre 1")});
  ASSERT_TRUE(relay.waitForMails(1));
  EXPECT_EQ(subjects(relay.mails()), QStringList{QStringLiteral("Girişli")});
  EXPECT_TRUE(waitUntil([&] { return right.queued() == 0; }));
}

// Texts beyond their limits and NUL characters are refused with a clear
// error and nothing is stored; a subject at its limit is stored whole.
TEST_F(Mail, TheOperationsRefuseWhatCannotBeSentWhole) {
  auto store = openStore(db());
  TServerMethods1 methods(*store);
  const Girisli girisli;
  const QString nul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
  struct Case {
    const char* what;
    QString subject, firm, text;
    const char* error;  // nullptr: stored
  };
  const Case cases[] = {
      {"subject at its limit", QString(20000, u'ş'), "Firma", "x", nullptr},
      {"subject beyond it", QString(20001, u'ş'), "Firma", "x", "Konu çok uzun: 20001"},
      {"text beyond its limit", "Konu", "Firma", QString(1000001, u'x'), "Mail metni çok uzun"},
      {"firm name beyond its limit", "Konu", QString(2001, u'F'), "x", "Firma Adı çok uzun"},
      {"NUL in the subject", nul, "Firma", "x", "Konu geçersiz bir karakter (NUL)"},
      {"NUL in the text", "Konu", "Firma", nul, "Mail metni geçersiz bir karakter (NUL)"},
      {"NUL in the firm name", "Konu", nul, "x", "Firma Adı geçersiz bir karakter (NUL)"},
  };
  for (const Case& c : cases) {
    const int before = int(store->outbox(false).size());
    for (int op = 0; op < 2; ++op) {
      if (op == 1 && c.text != QStringLiteral("x")) continue;  // the text is the mail's alone
      const auto send = [&] {
        return op == 0 ? methods.MailGonserCariNormal("ID", c.subject, c.firm, {}, {}, {}, {}, {},
                                                      {}, {}, {}, {}, {}, {}, {}, {}, c.text)
                       : methods.MailGonserCari("ID", c.subject, c.firm, {}, {}, {}, {}, {}, {}, {},
                                                {}, {}, {}, {}, {}, {});
      };
      if (c.error) {
        try {
          send();
          ADD_FAILURE() << c.what << " was accepted";
        } catch (const Error& e) {
          EXPECT_TRUE(e.message().startsWith(QString::fromUtf8(c.error)))
              << c.what << ": " << e.what();
        }
        EXPECT_EQ(store->outbox(false).size(), before) << c.what;
      } else {
        EXPECT_EQ(send(), 1) << c.what;
        EXPECT_EQ(store->outbox(false).last().subject, c.subject) << c.what;
      }
    }
  }
}

// Every encoded word of a subject decodes on its own to whole characters
// (no letter or emoji split between two words), and the words together give
// the subject back.
TEST(MailMessage, EncodedWordsHoldWholeCharacters) {
  const QString texts[] = {QStringLiteral("ğ").repeated(100), QStringLiteral("😀").repeated(50),
                           QStringLiteral("aş😀").repeated(40), QStringLiteral("x"), QString()};
  for (const QString& text : texts) {
    const QByteArray value = mail::encodeHeaderText(text);
    QString back;
    for (const QByteArray& line : value.split('\n')) {
      const QByteArray w = line.trimmed();
      if (w.isEmpty()) continue;
      ASSERT_TRUE(w.startsWith("=?UTF-8?B?") && w.endsWith("?=")) << w.constData();
      EXPECT_LE(w.size() + 9, 78) << w.constData();  // "Subject: " before the first
      QStringDecoder utf8(QStringDecoder::Utf8);
      back += utf8(QByteArray::fromBase64(w.mid(10, w.size() - 12)));
      EXPECT_FALSE(utf8.hasError()) << w.constData();
    }
    EXPECT_EQ(back, text);
  }
}

// Unusable relay settings are refused before the worker starts.
TEST(MailMessage, RelayOptionsAreChecked) {
  struct Case {
    const char* what;
    std::function<void(mail::RelayOptions&)> change;
    bool usable;
  };
  const Case cases[] = {
      {"usable", [](mail::RelayOptions&) {}, true},
      {"no recipient given (mail.to is used)", [](mail::RelayOptions& o) { o.to.clear(); }, true},
      {"no host", [](mail::RelayOptions& o) { o.host.clear(); }, false},
      {"port 0", [](mail::RelayOptions& o) { o.port = 0; }, false},
      {"sender without @", [](mail::RelayOptions& o) { o.from = "b2b"; }, false},
      {"sender with a line break",
       [](mail::RelayOptions& o) { o.from = "b2b@x.example\r\nRCPT TO:<a@b.example>"; }, false},
      {"recipient with angle brackets", [](mail::RelayOptions& o) { o.to = "<a@b.example>"; },
       false},
      {"recipient list", [](mail::RelayOptions& o) { o.to = "a@b.example,c@d.example"; }, false},
  };
  for (const Case& c : cases) {
    mail::RelayOptions o;
    o.host = QStringLiteral("127.0.0.1");
    o.from = QStringLiteral("b2b@velmora.example");
    o.to = QStringLiteral("siparis@velmora.example");
    c.change(o);
    EXPECT_EQ(mail::checkOptions(o).isEmpty(), c.usable) << c.what;
  }
}

}  // namespace
