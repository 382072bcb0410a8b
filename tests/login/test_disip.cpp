/*
 * Checks the outside-address lookup and the address settings. DisIpDene makes one HTTP attempt
 * against a ScriptedHttp server and gives either the trimmed text or no value with a reason.
 * DisIpVer repeats attempts through the wait seam until it gets an answer, gets an empty answer,
 * or sees its cancel flag. AdresleriAyarla picks the public or the local host set, which
 * SunucuAdresi, ResimAdresi and WebAdresi then report. Environment variables choose the echo URL
 * and the hosts, so each test sets them before the call that reads them.
 */
#include "adresler.h"
#include "disip.h"
#include "scriptedhttp.h"
#include "seamguard.h"
#include "seams.h"

#include <optional>
#include <QDeadlineTimer>
#include <QFuture>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>

using namespace vlm;
using vlm::test::SeamGuard;
using vlm::test::HttpAnswer;
using vlm::test::ScriptedHttp;

class DisIpTest : public QObject {
  Q_OBJECT

  // The lookup blocks; the scripted server answers from this thread's loop.
  static std::optional<QString> attempt(const QString& url, QString* why = nullptr) {
    QFuture<std::optional<QString>> f =
        QtConcurrent::run([url, why] { return DisIpDene(url, why); });
    // It polls every 5 ms for up to 20 s. A lookup still running after that yields the text "timed
    // out", which no case expects, so the case fails instead of hanging.
    QDeadlineTimer deadline(20000);
    while (!f.isFinished() && !deadline.hasExpired()) QTest::qWait(5);
    return f.isFinished() ? f.result() : std::optional<QString>(QStringLiteral("timed out"));
  }

 private Q_SLOTS:
  void oneAttempt() {
    struct Case {
      const char* name;
      HttpAnswer answer;
      std::optional<QString> expected;  // none: an error, tried again
    };
    // Worked limits: 256 characters come back whole, while 257 characters and a 5 MiB body both
    // give an empty string. Blanks and CR/LF around the text are trimmed, so " \r\n" becomes
    // empty. Only the 503 and 500 answers give no value at all, whatever their body.
    const Case cases[] = {
        {"plain", {200, "OK", "text/plain", "85.105.12.7"}, "85.105.12.7"},
        {"blanks and newline", {200, "OK", "text/plain", "  85.105.12.7\r\n"}, "85.105.12.7"},
        // Whatever the service answers is the address; the login decides.
        {"IPv6 text", {200, "OK", "text/plain", "2001:db8::7\n"}, "2001:db8::7"},
        {"not an address", {200, "OK", "text/html", "<html>hello</html>"}, "<html>hello</html>"},
        {"empty", {200, "OK", "text/plain", ""}, ""},
        {"only blanks", {200, "OK", "text/plain", " \r\n"}, ""},
        {"longest answer", {200, "OK", "text/plain", QByteArray(256, '1')}, QString(256, '1')},
        {"too long", {200, "OK", "text/plain", QByteArray(257, '1')}, ""},
        {"huge", {200, "OK", "text/plain", QByteArray(5 * 1024 * 1024, '1')}, ""},
        {"error status", {503, "Service Unavailable", "text/plain", "85.105.12.7"}, std::nullopt},
        {"huge error page",
         {500, "Internal Server Error", "text/html", QByteArray(64 * 1024, 'x')},
         std::nullopt},
    };
    for (const Case& c : cases) {
      ScriptedHttp http;
      // Every request gets the case's answer, and exactly one request per attempt is checked
      // below, so one attempt never retries by itself.
      http.fallback = c.answer;
      QString why;
      const std::optional<QString> got = attempt(http.url("/ip"), &why);
      QVERIFY2(got == c.expected, c.name);
      // A failed attempt must say why; a value, even an empty one, need not.
      if (!c.expected) QVERIFY2(!why.isEmpty(), c.name);
      QCOMPARE(http.requests().size(), 1);
    }
    quint16 port;
    {
      // The server is destroyed at once, which leaves a port with no listener, so the attempt
      // below fails to connect.
      ScriptedHttp gone;
      port = gone.serverPort();
    }
    QString why;
    QVERIFY(!attempt(QStringLiteral("http://127.0.0.1:%1/").arg(port), &why));
    QVERIFY(!why.isEmpty());
  }

  void asksOverIpv4Only() {
    // An echo reachable only over IPv6 is never asked: the lookup must leave
    // as IPv4, or the service tells an address the distributor does not know.
    ScriptedHttp v6(nullptr, QHostAddress(QHostAddress::LocalHostIPv6));
    // Without an IPv6 loopback the server cannot listen, and there is nothing to show.
    if (!v6.isListening()) QSKIP("no IPv6 loopback here");
    v6.fallback = {200, "OK", "text/plain", "85.105.12.7"};
    QString why;
    QVERIFY(!attempt(v6.url("/ip"), &why));
    QVERIFY(!why.isEmpty());
    // Zero requests means the attempt failed before any connection reached the IPv6-only listener.
    QCOMPARE(v6.requests().size(), 0);
  }

  void retriesUntilTheEchoAnswers() {
    ScriptedHttp http;
    // Two failing answers are served first and then the fallback, so the lookup needs three
    // requests and waits twice between them.
    http.queue({500, "Internal Server Error", "text/plain", ""});
    http.queue({404, "Not Found", "text/plain", "garbage"});
    http.fallback = {200, "OK", "text/plain", "10.1.2.3"};
    qputenv("VLM_IPECHO_URL", http.url("/").toUtf8());
    std::atomic<int> waits = 0;
    std::atomic<int> otherWaits = 0;
    std::optional<SeamGuard<WaitHook>> wait;
    // The seam replaces the real pause; each wait between attempts must be 1000 ms, and any other
    // length is counted in otherWaits.
    wait.emplace(setWaitHook, [&](int ms) {
      if (ms != 1000) ++otherWaits;
      ++waits;
    });
    QFuture<QString> f = QtConcurrent::run([] { return DisIpVer(); });
    QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 20000);
    QCOMPARE(f.result(), QStringLiteral("10.1.2.3"));
    QCOMPARE(waits.load(), 2);
    QCOMPARE(otherWaits.load(), 0);
    QCOMPARE(http.requests().size(), 3);

    // Cancelled from outside, the endless loop gives up.
    std::atomic<bool> cancel = false;
    // Nothing answers here, so the attempt fails and reaches the wait hook, which raises the
    // cancel flag; DisIpVer then returns an empty string instead of looping.
    qputenv("VLM_IPECHO_URL", "http://127.0.0.1:1/");
    // The counting hook is dropped so that only the cancelling hook runs for the rest of the test.
    wait.reset();
    const SeamGuard iptal(setWaitHook, [&](int) { cancel = true; });
    QCOMPARE(DisIpVer(&cancel), QString());
  }

  void anEmptyAnswerEndsTheLoop() {
    // The service answered, with nothing: the login says it cannot connect
    // instead of asking for ever.
    ScriptedHttp http;
    // The body is only CR/LF, which trims to nothing, so DisIpVer stops after this single request
    // without calling the wait hook.
    http.fallback = {200, "OK", "text/plain", "\r\n"};
    qputenv("VLM_IPECHO_URL", http.url("/").toUtf8());
    std::atomic<int> waits = 0;
    const SeamGuard wait(setWaitHook, [&](int) { ++waits; });
    QFuture<QString> f = QtConcurrent::run([] { return DisIpVer(); });
    QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 20000);
    QCOMPARE(f.result(), QString());
    QCOMPARE(waits.load(), 0);
    QCOMPARE(http.requests().size(), 1);
  }

  void addressSets() {
    qputenv("VLM_SUNUCU_HOST", "b2b.velmora.example");
    // An empty web host makes the web address fall back to the server host.
    qputenv("VLM_WEB_HOST", "");
    qputenv("VLM_YEREL_SUNUCU", "192.168.1.10");
    qputenv("VLM_YEREL_WEB_HOST", "192.168.1.10:8080");
    qputenv("VLM_FIRMA_DIS_IP", "85.105.12.7");
    AdresleriAyarla(false);
    QCOMPARE(SunucuAdresi(), QStringLiteral("b2b.velmora.example"));
    QCOMPARE(ResimAdresi(), QStringLiteral("http://b2b.velmora.example/resimgoster.ashx?id="));
    QCOMPARE(WebAdresi(), QStringLiteral("http://b2b.velmora.example/"));
    // The comparison is on the exact text: a longer address, or one with a leading blank, is not
    // the firm's network.
    QVERIFY(FirmaAgindaMi(QStringLiteral("85.105.12.7")));
    QVERIFY(!FirmaAgindaMi(QStringLiteral("85.105.12.70")));
    QVERIFY(!FirmaAgindaMi(QStringLiteral(" 85.105.12.7")));
    // true selects the local set: VLM_YEREL_SUNUCU for the server, and VLM_YEREL_WEB_HOST with its
    // port for images and web pages.
    AdresleriAyarla(true);
    QCOMPARE(SunucuAdresi(), QStringLiteral("192.168.1.10"));
    QCOMPARE(ResimAdresi(), QStringLiteral("http://192.168.1.10:8080/resimgoster.ashx?id="));
    QCOMPARE(WebAdresi(), QStringLiteral("http://192.168.1.10:8080/"));
  }
};

QTEST_GUILESS_MAIN(DisIpTest)
#include "test_disip.moc"
