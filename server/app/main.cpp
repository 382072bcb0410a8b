// vlm-server: the reference application server of the Velmora Otomotiv B2B
// client. Serves the operations of TServerMethods1 over the wire protocol
// and the distributor's web side over HTTP, from an SQLite database that is
// created (with demo data) on the first start, or from a PostgreSQL
// database that several server processes may share.
#include <algorithm>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

#include "content/demo.h"
#include "error.h"
#include "mail/delivery.h"
#include "ops/registration.h"
#include "tls.h"
#include "serverlog.h"
#include "store/dbpath.h"
#include "store/dialect.h"
#include "web/website.h"

using namespace vlm;
using namespace vlm::server;

namespace {

// SIGTERM and SIGINT end the event loop, so the server stops as after a
// quit: the listeners close and the mail delivery ends its transfer.
int gSignalPipe[2] = {-1, -1};

// Writes one byte to the pipe and does nothing else, because only async-signal-safe calls such as
// write may run inside a signal handler; the event loop reacts to the byte, not the handler.
void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const auto n = ::write(gSignalPipe[1], &byte, 1);
}

// If the pipe cannot be made, it returns before any handler is installed, so SIGTERM and SIGINT
// keep their default action. onSignal never writes to a missing pipe.
void quitOnSignals(QCoreApplication& app) {
  if (::pipe(gSignalPipe) != 0) return;
  // The notifier is parented to the application, so it lives exactly as long as the event loop it
  // wakes.
  auto* notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
  // QCoreApplication::quit runs here, in the event loop's thread, when the pipe becomes readable;
  // the handler itself never calls into Qt.
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
  struct sigaction sa = {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::sigaction(SIGINT, &sa, nullptr);
}

// The largest catalogue --demo-products makes (the ids stay well inside 32 bits).
constexpr qint64 kMostDemoProducts = 10000000;

// Flushes after every text, so progress lines such as the one before demo generation appear at
// once, even when standard output is a pipe or a file.
void print(const QString& text) {
  std::fputs(text.toUtf8().constData(), stdout);
  std::fflush(stdout);
}

}  // namespace

// Start order matters: options and the log level are checked first, then TLS files and demo
// options, then the database is opened and filled. Registration may then end the run; otherwise
// mail delivery, the RPC server and the web side are built, and the event loop runs. Exit codes: 2
// for a bad log level, 1 for any std::exception caught at the end, 0 after a registration, or else
// the event loop's own code.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("vlm-server"));
  QCoreApplication::setApplicationVersion(QStringLiteral(VLM_VERSION));

  QCommandLineParser cli;
  cli.setApplicationDescription(QStringLiteral("Velmora Otomotiv B2B uygulama sunucusu"));
  cli.addHelpOption();
  cli.addVersionOption();
  // The port texts are later read with toUShort, which gives 0 for text that is not a number or is
  // above 65535.
  const QCommandLineOption port({"p", "port"}, "Uygulama sunucusunun portu (9090).", "port",
                                "9090");
  const QCommandLineOption webPort("web-port", "Web tarafının portu (8080).", "port", "8080");
  const QCommandLineOption address("listen", "Dinlenecek adres (0.0.0.0).", "adres", "0.0.0.0");
  // This option has no default value, so isSet alone decides whether the web side falls back to
  // the --listen address.
  const QCommandLineOption webHost(
      "web-host", "Web tarafının adresi (dinlenecek adres; varsayılan --listen).", "adres");
  const QCommandLineOption database(
      "db",
      "Veritabanı: SQLite dosyası (varsayılan: kullanıcı veri klasöründe velmora.db) ya da "
      "PostgreSQL adresi postgresql://kullanıcı@sunucu:port/veritabanı.",
      "dosya|adres");
  const QCommandLineOption noDemo("no-demo", "Boş veritabanına demo verisi yükleme.");
  const QCommandLineOption demoProducts(
      "demo-products",
      "Boş veritabanına yüklenen demo kataloğunun ürün sayısı (20000; en çok 10000000).", "sayı");
  const QCommandLineOption registerId(
      "register-workstation",
      "Bu iş istasyonu kimliğini bir demo kullanıcıya bağla, kullanıcı adı ve şifresini yaz, çık.",
      "kimlik");
  const QCommandLineOption customerType(
      "customer-type", "Kaydedilen kullanıcının müşteri tipi 1-4 (3).", "tip", "3");
  const QCommandLineOption installer("installer", "/exe/VLMSetup.exe olarak sunulacak dosya.",
                                     "dosya");
  const QCommandLineOption maxConnections(
      "max-connections", "Aynı anda hizmet verilen en çok bağlantı (1000).", "sayı", "1000");
  const QCommandLineOption idleTimeout(
      "idle-timeout", "İki istek arasında sessiz kalan bağlantının kapanma süresi, saniye (600).",
      "saniye", "600");
  const QCommandLineOption smtpHost(
      "smtp-host", "Giden kutusunu gönderecek SMTP sunucusu (yoksa posta kutuda bekler).",
      "adres");
  const QCommandLineOption smtpPort("smtp-port", "SMTP sunucusunun portu (25).", "port", "25");
  const QCommandLineOption smtpStartTls("smtp-starttls", "SMTP bağlantısını STARTTLS ile şifrele.");
  const QCommandLineOption smtpUser(
      "smtp-user", "SMTP kullanıcı adı; şifresi VLM_SMTP_PASSWORD ortam değişkeninden.", "ad");
  const QCommandLineOption mailFrom("mail-from", "Gönderen adresi (vlm-server@<makine adı>).",
                                    "adres");
  const QCommandLineOption mailTo("mail-to", "Alıcı adresi (varsayılan: mail.to ayarı).",
                                  "adres");
  const QCommandLineOption tlsCert(
      "tls-cert",
      "TLS sertifikası (PEM, ara sertifikalar ardından): uygulama sunucusu ve web tarafı "
      "TLS (https) ile çalışır; --tls-key ile birlikte.",
      "dosya");
  const QCommandLineOption tlsKey("tls-key", "TLS sertifikasının özel anahtarı (PEM, şifresiz).",
                                  "dosya");
  const QCommandLineOption logLevel(
      "log-level",
      "Standart hataya yazılan günlüğün ayrıntısı: error, warning, info, debug (info).", "düzey",
      "info");
  // The default is worked out at start: with 8 ideal threads it is 16. std::max keeps it at 2 or
  // more even when Qt reports no thread count.
  const QCommandLineOption operations(
      "operations",
      "Aynı anda çalışan işlem sayısı; fazlası geliş sırasıyla bekler (çekirdek sayısının iki "
      "katı; 0: sınırsız).",
      "sayı", QString::number(2 * std::max(1, QThread::idealThreadCount())));
  cli.addOptions({port, webPort, address, webHost, database, noDemo, demoProducts, registerId,
                  customerType, installer, maxConnections, idleTimeout, smtpHost, smtpPort,
                  smtpStartTls, smtpUser, mailFrom, mailTo, tlsCert, tlsKey, logLevel, operations});
  // QCommandLineParser::process handles --help and --version itself and ends the program on an
  // unknown option.
  cli.process(app);

  // The log: connections, operations and errors, to standard error.
  const auto level = logLevelFromName(cli.value(logLevel));
  // This is checked before ServerLog exists, so the message goes straight to standard error. Exit
  // code 2 keeps a bad option apart from the code 1 used for later failures.
  if (!level) {
    std::fprintf(stderr, "vlm-server: Geçersiz günlük düzeyi: %s (error, warning, info, debug)\n",
                 qPrintable(cli.value(logLevel)));
    return 2;
  }
  ServerLog log(*level);
  log.captureQtMessages();

  // QStandardPaths builds this folder from the application name, which is why the name is set
  // before this line.
  QString dbPath = cli.value(database);
  if (dbPath.isEmpty())
    dbPath = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                 .filePath(QStringLiteral("velmora.db"));

  try {
    // TLS for both sides, or for neither; unusable files stop the start.
    std::shared_ptr<const TlsBaglami> tls;
    // Exactly one of the two options is an error; both together or neither both pass.
    if (cli.isSet(tlsCert) != cli.isSet(tlsKey))
      throw Error(QStringLiteral("TLS için --tls-cert ve --tls-key birlikte verilmeli"));
    // The certificate and key are loaded before the database is touched, so a bad file stops the
    // start before any demo data is written.
    if (cli.isSet(tlsCert)) tls = TlsBaglami::sunucu(cli.value(tlsCert), cli.value(tlsKey));

    // The demo's catalogue size, checked before anything is opened or made.
    DemoOptions demo = DemoOptions::demo();
    if (cli.isSet(demoProducts)) {
      if (cli.isSet(noDemo))
        throw Error(QStringLiteral("--demo-products ile --no-demo birlikte verilemez"));
      bool ok = false;
      // The text is parsed as a 64-bit value and range-checked before it is narrowed to int, so a
      // huge number cannot wrap. "abc", "0" and "20000000" are all rejected.
      const qint64 n = cli.value(demoProducts).trimmed().toLongLong(&ok);
      if (!ok || n < 1 || n > kMostDemoProducts)
        throw Error(QStringLiteral("Geçersiz ürün sayısı: %1 (1-%2)")
                        .arg(cli.value(demoProducts))
                        .arg(kMostDemoProducts));
      demo.products = int(n);
    }

    // The argument text is kept unchanged for openStore. dbPath is replaced below with the display
    // form, which is only for messages.
    const QString dbArgument = dbPath;
    QString targetError;
    const auto target = StoreTarget::parse(dbArgument, &targetError);
    if (!target) throw Error(targetError);
    // The database as messages name it: a URL without its password.
    dbPath = target->display();
    // Only an SQLite file needs its path prepared; a non-empty result is the reason it cannot be
    // used.
    if (target->engine == Engine::Sqlite)
      if (const QString problem = prepareDatabasePath(target->path); !problem.isEmpty())
        throw Error(problem);
    std::unique_ptr<Store> store;
    // Any std::exception from opening is rethrown as an Error prefixed with the display name of
    // the database.
    try {
      store = openStore(dbArgument);
    } catch (const std::exception& e) {
      throw Error(dbPath + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    // Demo data is made only when the store has no products; --no-demo leaves an empty database
    // empty.
    if (store->productCount() == 0 && !cli.isSet(noDemo)) {
      print(QStringLiteral("Demo verisi oluşturuluyor: %1\n").arg(dbPath));
      QElapsedTimer took;
      took.start();
      try {
        const auto users = generateDemo(*store, demo);
        // Elapsed milliseconds are shown in seconds with one decimal: 12345 ms prints as 12.3.
        print(QStringLiteral("%1 ürün, %2 demo kullanıcı (%3 s).\n")
                  .arg(store->productCount())
                  .arg(users.size())
                  .arg(double(took.elapsed()) / 1000.0, 0, 'f', 1));
      } catch (const std::exception&) {
        // Another server process started on the same new database filled it
        // first: this one's demo data was rolled back whole; serve that one's.
        if (store->productCount() == 0) throw;
        print(QStringLiteral("Demo verisi başka bir sunucu süreci tarafından oluşturuldu.\n"));
      }
    } else if (cli.isSet(demoProducts) && store->productCount() > 0) {
      // The catalogue is there already: the option has nothing to make.
      log.warning(QStringLiteral("--demo-products yok sayıldı: veritabanında %1 ürün var")
                      .arg(store->productCount()));
    }

    // Registration runs after the demo filling, so a new database already has demo users to bind.
    // It returns 0 before any listener opens. A non-numeric --customer-type becomes 0 through
    // toInt, which registerWorkstation raises to 1.
    if (cli.isSet(registerId)) {
      const QString identity = cli.value(registerId).trimmed();
      if (identity.isEmpty()) throw Error(QStringLiteral("Kimlik boş olamaz"));
      const DemoUser u = registerWorkstation(*store, identity, cli.value(customerType).toInt());
      print(QStringLiteral("Kimlik: %1\nKullanıcı adı: %2\nŞifre: %3\nMüşteri tipi: %4\n")
                .arg(u.identity, u.login, u.password)
                .arg(u.customerType));
      return 0;
    }

    // The mail delivery outlives the two sides that wake it.
    std::unique_ptr<mail::MailDelivery> delivery;
    // The lambda captures the pointer by reference, so it sees the delivery made below. Without
    // --smtp-host the pointer stays empty and a wake does nothing.
    const auto outboxChanged = [&delivery] {
      if (delivery) delivery->wake();
    };
    QString mailText = QStringLiteral("Posta: SMTP sunucusu verilmedi, giden kutusunda bekler\n");
    if (cli.isSet(smtpHost)) {
      mail::RelayOptions relay;
      relay.host = cli.value(smtpHost).trimmed();
      bool portOk = false;
      relay.port = cli.value(smtpPort).toInt(&portOk);
      // Ports outside 1-65535 are rejected: "0", "70000" and "x" all stop the start.
      if (!portOk || relay.port < 1 || relay.port > 65535)
        throw Error(QStringLiteral("SMTP portu geçersiz: %1").arg(cli.value(smtpPort)));
      relay.startTls = cli.isSet(smtpStartTls);
      relay.user = cli.value(smtpUser);
      relay.password = qEnvironmentVariable("VLM_SMTP_PASSWORD");
      relay.from = cli.isSet(mailFrom)
                       ? cli.value(mailFrom).trimmed()
                       : QStringLiteral("vlm-server@") + QHostInfo::localHostName();
      relay.to = cli.value(mailTo).trimmed();
      // The level is chosen from the text: a message containing " gönderildi: " is logged at Info
      // and every other one at Warning. log is declared earlier in main, so it outlives the
      // delivery that calls this.
      relay.log = [&log](const QString& text) {
        log.write(text.contains(QStringLiteral(" gönderildi: ")) ? LogLevel::Info : LogLevel::Warning,
                  QStringLiteral("mail: ") + text);
      };
      delivery = std::make_unique<mail::MailDelivery>(*store, relay);
      mailText = QStringLiteral("Posta: smtp://%1:%2%3, gönderen %4, alıcı %5\n")
                     .arg(relay.host)
                     .arg(relay.port)
                     .arg(relay.startTls ? QStringLiteral(" (STARTTLS)") : QString())
                     .arg(relay.from,
                          relay.to.isEmpty() ? QStringLiteral("mail.to ayarı") : relay.to);
    }

    TServerMethods1::Options methodOptions;
    methodOptions.outboxChanged = outboxChanged;
    TServerMethods1 methods(*store, methodOptions);
    RpcServer rpc;
    rpc.setLog(&log);
    registerOperations(rpc, methods);
    // An invalid, zero or negative value becomes 1 connection.
    rpc.setMaxConnections(std::max(1, cli.value(maxConnections).toInt()));
    const int bosSure = cli.value(idleTimeout).toInt();
    // Seconds become milliseconds (600 gives 600000); anything not positive, including invalid
    // text, passes -1.
    rpc.setIdleTimeout(bosSure > 0 ? bosSure * 1000 : -1);
    rpc.setTls(tls);
    // Negative values become 0, which the help text calls unlimited.
    rpc.setOperationGate(std::max(0, cli.value(operations).toInt()));
    rpc.listen(cli.value(address), quint16(cli.value(port).toUShort()));

    WebSite web(*store, {cli.value(installer), outboxChanged});
    // The web side takes the file paths; they were already loaded once at start, so an unusable
    // file has stopped the program before this point.
    if (tls) web.setTls(cli.value(tlsCert), cli.value(tlsKey));
    const QString host = cli.isSet(webHost) ? cli.value(webHost) : cli.value(address);
    // web.listen returns the bound port; 0 is treated as failure.
    const quint16 webBound = web.listen(QHostAddress(host), quint16(cli.value(webPort).toUShort()));
    if (webBound == 0)
      throw Error(QStringLiteral("Web portu açılamadı: %1").arg(cli.value(webPort)));

    // The summary is printed only after both sides have bound their ports, and it shows the port
    // the RPC server reports.
    print(QStringLiteral("Veritabanı: %1\nUygulama sunucusu: %2:%3%4\nWeb: %5://%6:%7/\n")
              .arg(dbPath, cli.value(address))
              .arg(rpc.port())
              .arg(tls ? QStringLiteral(" (TLS)") : QString(),
                   tls ? QStringLiteral("https") : QStringLiteral("http"), host)
              .arg(webBound) +
          mailText);
    // Handlers are installed only now, so a signal during demo generation still ends the process
    // with its default action.
    quitOnSignals(app);
    log.info(QStringLiteral("vlm-server %1 started as user %2, log level %3")
                 .arg(QCoreApplication::applicationVersion(), processUserName(),
                      logLevelName(*level)));
    // When exec returns, leaving this scope destroys the web side, the RPC server, the methods,
    // the delivery and the store, in that order, which is the reverse of how they were declared.
    const int code = app.exec();
    log.info(QStringLiteral("vlm-server stopped"));
    return code;
  } catch (const std::exception& e) {
    // Any std::exception thrown during start or while serving is logged and gives exit code 1.
    log.error(QString::fromUtf8(e.what()));
    return 1;
  }
}
