// The web side over HTTP: pictures with their types, the request form and
// its submission into the outbox, the home page, the IP echo, the installer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "testdb.h"
#include "content/demo.h"
#include "netsocket.h"
#include "web/website.h"

using namespace vlm;
using namespace vlm::server;

namespace {

// One HTTP answer as the client thread read it; `headers` is the head up to the blank line,
// trimmed, and `status` stays 0 when the exchange failed.
struct Response {
  int status = 0;
  QByteArray headers, body;
  // Matches a line that starts with `name` and a colon, ignoring case, and returns the rest
  // trimmed, which also drops the trailing "\r". For "Content-Length: 12", mid(15) gives " 12",
  // which becomes "12". An absent header gives an empty array.
  QByteArray header(const QByteArray& name) const {
    for (const QByteArray& line : headers.split('\n'))
      if (line.toLower().startsWith(QByteArray(name.toLower() + ':')))
        return line.mid(name.size() + 1).trimmed();
    return {};
  }
};

class Web : public ::testing::Test {
 protected:
  // One application, database, store and site serve every test of the suite, so the tests share
  // the outbox and compare counts taken before each request. The application is made first because
  // the site serves on this thread's event loop, and listening on port 0 lets the system pick a
  // free port.
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    app = new QCoreApplication(argc, argv);
    dir = new QTemporaryDir;
    database = new vlm::server::test::TestDatabase(dir->filePath(QStringLiteral("web.db")));
    store = database->open().release();
    generateDemo(*store, DemoOptions::fixture());
    site = new WebSite(*store, {});
    port = site->listen(QHostAddress::LocalHost, 0);
  }
  // Deleted in reverse order of creation: the site uses the store, the store uses the database,
  // and the database's file lives in `dir`.
  static void TearDownTestSuite() {
    delete site;
    delete store;
    delete database;
    delete dir;
    delete app;
  }

  // One HTTP exchange from another thread while this one serves.
  static Response request(const QByteArray& method, const QByteArray& target,
                          const QByteArray& body = {}) {
    Response r;
    std::atomic<bool> done{false};
    // The client must run on another thread: the site answers only while this thread runs its
    // events, so a blocking exchange here would never get its answer.
    std::thread client([&] {
      try {
        NetSocket s = NetSocket::connectTo(QStringLiteral("127.0.0.1"), port, 5000);
        QByteArray req = method + ' ' + target +
                         " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                         "Connection: close\r\n";
        if (!body.isEmpty())
          req += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                 QByteArray::number(body.size()) + "\r\n";
        req += "\r\n" + body;
        s.sendAll(req.constData(), req.size(), 5000);
        QByteArray head;
        char c;
        // The head is read one byte at a time so that no byte of the body is taken before its
        // length is known.
        while (!head.endsWith("\r\n\r\n")) {
          s.recvExact(&c, 1, 5000);
          head += c;
        }
        r.headers = head.trimmed();
        // The status is the three characters after "HTTP/1.1 ": "HTTP/1.1 404 Not Found" gives
        // 404.
        r.status = r.headers.mid(9, 3).toInt();
        // Without Content-Length the size is 0 and no body is read.
        r.body.resize(r.header("Content-Length").toLongLong());
        if (!r.body.isEmpty()) s.recvExact(r.body.data(), r.body.size(), 5000);
      } catch (...) {
      }
      done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    return r;
  }

  static QCoreApplication* app;
  static QTemporaryDir* dir;
  static vlm::server::test::TestDatabase* database;
  static Store* store;
  static WebSite* site;
  static quint16 port;
};
QCoreApplication* Web::app = nullptr;
QTemporaryDir* Web::dir = nullptr;
vlm::server::test::TestDatabase* Web::database = nullptr;
Store* Web::store = nullptr;
WebSite* Web::site = nullptr;
quint16 Web::port = 0;

}  // namespace

TEST_F(Web, PicturesCarryTheirTypeAndMissingOnesAre404) {
  int pictured = 0;
  // Looks for the first product found with a picture; its number is the case expected to be served
  // as JPEG.
  const Table t = store->searchProducts(QStringLiteral("A"), {}, 1000);
  for (int r = 0; r < t.rowCount() && !pictured; ++r)
    if (t.value(r, QStringLiteral("RESIM")).toInt() == 1)
      pictured = t.value(r, QStringLiteral("STOK_STOKNO")).toInt();
  struct Case {
    QByteArray query;
    int status;
    QByteArray type;
  } cases[] = {{"id=" + QByteArray::number(pictured), 200, "image/jpeg"},
               {"id=900001", 200, "image/gif"},
               {"id=900003", 200, "image/bmp"},
               {"id=99999999", 404, {}},
               {"id=abc", 404, {}},
               {"", 404, {}}};
  for (const Case& c : cases) {
    const Response r = request("GET", "/resimgoster.ashx?" + c.query);
    EXPECT_EQ(r.status, c.status) << c.query.toStdString();
    if (c.status == 200) {
      EXPECT_EQ(r.header("Content-Type"), c.type);
      EXPECT_FALSE(r.body.isEmpty());
    }
  }
}

TEST_F(Web, RequestFormIsStoredAsARequest) {
  // The identity carries markup, percent-encoded, to show that the form escapes it.
  const Response form = request("GET", "/formmailgonder.aspx?carino=0&kullanici=%20&id=AB%3Cb%3E1");
  EXPECT_EQ(form.status, 200);
  EXPECT_TRUE(form.body.contains("<form"));
  EXPECT_TRUE(form.body.contains("AB&lt;b&gt;1"));  // the identity, escaped
  EXPECT_FALSE(form.body.contains("AB<b>1"));

  const int before = int(store->outbox(false).size());
  // A post without the other fields is refused and adds nothing to the outbox.
  const Response missing = request("POST", "/formmailgonder.aspx", "id=AB1&firmaadi=Deneme");
  EXPECT_EQ(missing.status, 400);
  EXPECT_EQ(store->outbox(false).size(), before);
  const Response sent =
      request("POST", "/formmailgonder.aspx",
              "id=AB1&firmaadi=Deneme+Oto&yetkili=Ay%C5%9Fe&telefon=0212&mail=a%40b.example");
  EXPECT_EQ(sent.status, 200);
  const auto box = store->outbox(false);
  ASSERT_EQ(box.size(), before + 1);
  EXPECT_EQ(box.last().kind, QStringLiteral("istek"));
  EXPECT_EQ(box.last().identity, QStringLiteral("AB1"));
  EXPECT_TRUE(box.last().body.contains(QStringLiteral("Deneme Oto")));
  EXPECT_TRUE(box.last().body.contains(QStringLiteral("Ayşe")));
}

// A field is stored whole up to its length; beyond it, or with a NUL, the
// form comes back with its error and nothing is stored (never a cut text).
TEST_F(Web, RequestFieldsAreStoredWholeOrRefused) {
  const QByteArray ok = "id=AB2&yetkili=Ali&telefon=0212&mail=a%40b.example&firmaadi=";
  // One letter is two UTF-8 bytes, so 2000 letters are 4000 bytes; the limit is counted in
  // letters, not bytes.
  const QByteArray letter = "%C5%9E";  // Ş
  struct Case {
    const char* what;
    QByteArray body;
    int status;
  };
  const Case cases[] = {
      {"2000 letters", ok + letter.repeated(2000), 200},
      {"2001 letters", ok + letter.repeated(2001), 400},
      {"a NUL in a field", ok + "Deneme%00Oto", 400},
      {"a NUL in the note", ok + "Deneme&aciklama=a%00b", 400},
      {"a NUL in the identity", "id=AB%002&yetkili=Ali&telefon=0212&mail=a%40b.example&firmaadi=X",
       400},
  };
  for (const Case& c : cases) {
    const int before = int(store->outbox(false).size());
    const Response r = request("POST", "/formmailgonder.aspx", c.body);
    EXPECT_EQ(r.status, c.status) << c.what;
    const auto box = store->outbox(false);
    if (c.status == 200) {
      ASSERT_EQ(box.size(), before + 1) << c.what;
      // The accepted field must be stored with all 2000 letters after its label.
      EXPECT_TRUE(box.last().body.contains(QStringLiteral("Firma Adı: ") + QString(2000, u'Ş')))
          << c.what;
    } else {
      EXPECT_EQ(box.size(), before) << c.what;
      // A refused post gets the form back with its error text instead of an entry in the outbox.
      EXPECT_TRUE(QString::fromUtf8(r.body).contains(QStringLiteral("hata"))) << c.what;
    }
  }
}

TEST_F(Web, HomePageIpEchoAndInstaller) {
  const Response home = request("GET", "/");
  EXPECT_EQ(home.status, 200);
  EXPECT_TRUE(home.body.contains("Velmora Otomotiv"));
  const Response ip = request("GET", "/ip");
  EXPECT_EQ(ip.status, 200);
  // The IP echo returns the client's own address, which is loopback here.
  EXPECT_EQ(ip.body.trimmed(), QByteArray("127.0.0.1"));
  const Response setup = request("GET", "/exe/VLMSetup.exe");
  EXPECT_EQ(setup.status, 200);
  EXPECT_FALSE(setup.body.isEmpty());
  // An unknown path answers 404.
  EXPECT_EQ(request("GET", "/yok").status, 404);
}
