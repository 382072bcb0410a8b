/*
 * Tests the update flow: the notice and progress texts from GuncellemeNotu and IlerlemeMetni, and
 * the Tdosyaindir dialog. On FormActivate the dialog downloads the installer from VLM_KURULUM_URL
 * into the folder named by XDG_DATA_HOME, starts it with "/silent" and ends the program with code
 * 0. It also ends with code 0 after a failure, once an error box has been shown. The exit and
 * shell-open calls go through hooks set once in initTestCase, which record into exits_ and
 * opened_, so the test process keeps running and nothing is launched. ScriptedMessages captures
 * message boxes, and init resets the records and deletes the installer before every test function.
 */
#include "guncelleme.h"
#include "mesaj.h"
#include "scriptedhttp.h"
#include "seams.h"
#include "tdosyaindir.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMultiMap>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <zlib.h>

using namespace vlm;
using vlm::test::HttpAnswer;
using vlm::test::ScriptedHttp;

class GuncellemeTest : public QObject {
  Q_OBJECT
  QTemporaryDir dir_;
  // Codes passed to the exit hook, in call order, so comparing with {0} also proves there was
  // exactly one exit.
  QList<int> exits_;
  // Each (path, parameters) pair the dialog asked the shell to open.
  QList<QPair<QString, QString>> opened_;

  // XDG_DATA_HOME points at dir_, so this is where the dialog is expected to write the installer.
  QString installer() const { return dir_.path() + "/VLMSetup.exe"; }

  // The header lines of a raw request, by lower-case name.
  static QMultiMap<QByteArray, QByteArray> headers(const QByteArray& request) {
    QMultiMap<QByteArray, QByteArray> out;
    // Only the part before the blank line is read, so body bytes containing colons are never taken
    // as headers.
    const QList<QByteArray> lines = request.left(request.indexOf("\r\n\r\n")).split('\n');
    // Index 0 is the request line and is skipped. The trailing '\r' is dropped because the split
    // is on '\n'. For example "Accept-Encoding: gzip, deflate\r" becomes key "accept-encoding"
    // with value "gzip, deflate", and a header sent twice shows as two values.
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
      const qsizetype colon = line.indexOf(':');
      if (colon > 0) out.insert(line.left(colon).toLower(), line.mid(colon + 1).trimmed());
    }
    return out;
  }

  // The body packed as a server packs it: gzip (31), zlib (15) or bare
  // deflate (-15) window bits.
  static QByteArray pack(const QByteArray& data, int bits) {
    z_stream z{};
    // One deflate call with Z_FINISH is enough because the output buffer is sized from
    // deflateBound plus slack. The buffer is then cut to total_out.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(data.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
  }

 private Q_SLOTS:
  void initTestCase() {
    // Set before any dialog exists, so every installer lands in the temporary folder.
    qputenv("XDG_DATA_HOME", dir_.path().toUtf8());
    setExitHook([this](int kod) { exits_ << kod; });
    setShellHook([this](const QString& h, const QString& p) { opened_ << qMakePair(h, p); });
  }
  void init() {
    exits_.clear();
    opened_.clear();
    // Removing the file means any installer found later was written by the current test.
    QFile::remove(installer());
  }

  // The notice ends with "Version: n-2" for both values shown. The progress text gives the percent
  // and megabytes with two decimals in the locale's decimal sign and no grouping: 1.5 MB of 3 MB
  // gives "%50,00" and "1,50/3,00" in Turkish. A total of zero or less gives an empty text.
  void noticeAndProgressTexts() {
    QCOMPARE(GuncellemeNotu(3),
             QStringLiteral("Velmora Otomotiv B2B Programının\r\nYeni versiyonu "
                            "indirilecektir\r\nLütfen Bekleyiniz...!\r\nVersion: 3-2"));
    QCOMPARE(GuncellemeNotu(1).right(5), QStringLiteral(": 1-2"));
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const qint64 mb = 1024 * 1024;
    QCOMPARE(IlerlemeMetni(mb * 3 / 2, 3 * mb, tr),
             QStringLiteral("Bilgi: %50,00  İndirilen: 1,50/3,00 Mb"));
    QCOMPARE(IlerlemeMetni(mb * 3 / 2, 3 * mb, QLocale::c()),
             QStringLiteral("Bilgi: %50.00  İndirilen: 1.50/3.00 Mb"));
    QCOMPARE(IlerlemeMetni(1500 * mb, 3000 * mb, tr),  // no thousands separators
             QStringLiteral("Bilgi: %50,00  İndirilen: 1500,00/3000,00 Mb"));
    QCOMPARE(IlerlemeMetni(10, 0, tr), QString());
    QCOMPARE(IlerlemeMetni(10, -1, tr), QString());
  }

  void progressHandlerUpdatesLabelAndBar() {
    // The dialog formats with the default locale, so it is set here and set back to C at the end
    // for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Tdosyaindir w(nullptr, 3);
    // The first argument is the total and the second the amount received, as the bar's maximum and
    // value below show. With a zero total the label keeps "bilgi" and the bar stays at 0.
    w.NetHTTPClient1ReceiveData(0, 100);  // no total: nothing changes
    QCOMPARE(w.bilgi->text(), QStringLiteral("bilgi"));
    QCOMPARE(w.ProgressBar1->value(), 0);
    const qint64 mb = 1024 * 1024;
    w.NetHTTPClient1ReceiveData(3 * mb, mb * 3 / 2);
    QCOMPARE(w.bilgi->text(), QStringLiteral("Bilgi: %50,00  İndirilen: 1,50/3,00 Mb"));
    QCOMPARE(w.ProgressBar1->maximum(), int(3 * mb));
    QCOMPARE(w.ProgressBar1->value(), int(mb * 3 / 2));
    // Saves a picture of the dialog only when VLM_TEST_SHOTS names a folder.
    if (qEnvironmentVariableIsSet("VLM_TEST_SHOTS"))
      w.grab().save(qEnvironmentVariable("VLM_TEST_SHOTS") + "/dosyaindir.png");
    QLocale::setDefault(QLocale::c());
  }

  void downloadSavesStartsAndEnds() {
    ScriptedHttp http;
    const QByteArray body(300 * 1024, 'x');
    http.fallback = HttpAnswer{200, "OK", "application/octet-stream", body};
    qputenv("VLM_KURULUM_URL", http.url("/exe/VLMSetup.exe").toUtf8());
    // An older installer is written first. Reading back exactly the body proves the download
    // overwrites the file rather than appending to it.
    QFile eski(installer());
    QVERIFY(eski.open(QIODevice::WriteOnly));
    eski.write("old installer");
    eski.close();

    Tdosyaindir w(nullptr, 3);
    QCOMPARE(w.windowTitle(), QStringLiteral("Dosya İndir"));
    w.FormActivate();
    // The server must see a single request, so a repeated activation must not start a second
    // download.
    w.FormActivate();  // a second activation starts nothing
    QTRY_COMPARE(exits_, QList<int>{0});
    QCOMPARE(http.requests().size(), 1);
    const QByteArray req = http.requests()[0];
    QVERIFY(req.startsWith("GET /exe/VLMSetup.exe HTTP/1.1\r\n"));
    // The headers as the server received them: each once, exactly.
    const QMultiMap<QByteArray, QByteArray> h = headers(req);
    const std::pair<const char*, const char*> expected[] = {
        {"accept",
         "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"},
        {"accept-encoding", "gzip, deflate"},
        {"accept-language", "en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"},
        {"user-agent",
         "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/60.0.3112.32 Safari/537.36"},
    };
    // values() must hold exactly one entry, so a header sent twice or with another value fails.
    for (const auto& [name, value] : expected)
      QCOMPARE(h.values(name), QList<QByteArray>{value});
    QVERIFY(!h.contains("cookie"));
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(opened_[0].first, installer());
    QCOMPARE(opened_[0].second, QStringLiteral("/silent"));
    QFile f(installer());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), body);
    // Once the download has finished, the label shows 100 percent.
    QVERIFY(w.bilgi->text().startsWith(QStringLiteral("Bilgi: %100")));
  }

  void failuresShowTheErrorStartNothingAndEnd() {
    struct Case {
      const char* name;
      HttpAnswer answer;
      bool refused;
      QString expected;
    };
    // Every failure shows "Hata Oluştu !" followed by a reason. For an HTTP error the reason is
    // the status code and phrase, and for a broken or unrequested encoding it is the unpacking
    // error.
    const Case cases[] = {
        {"not found",
         {404, "Not Found", "text/html", "<html>yok</html>"},
         false,
         "Hata Oluştu !\r\nHata: 404 Not Found"},
        {"server error",
         {500, "Internal Server Error", "text/html", "boom"},
         false,
         "Hata Oluştu !\r\nHata: 500 Internal Server Error"},
        {"refused", {}, true, "Hata Oluştu !\r\nHata: Connection refused"},
        {"packed body cut short",
         {200, "OK", "application/octet-stream", pack(QByteArray(100000, 'z'), 31).left(40), true,
          "Content-Encoding: gzip\r\n"},
         false,
         "Hata Oluştu !\r\nHata: Sıkıştırılmış içerik eksik geldi"},
        {"packed body broken",
         {200, "OK", "application/octet-stream", "\x1f\x8b not gzip at all", true,
          "Content-Encoding: gzip\r\n"},
         false,
         "Hata Oluştu !\r\nHata: Sıkıştırılmış içerik bozuk"},
        {"an encoding not asked for",
         {200, "OK", "application/octet-stream", "xyz", true, "Content-Encoding: br\r\n"},
         false,
         "Hata Oluştu !\r\nHata: Desteklenmeyen içerik kodlaması: br"},
    };
    for (const Case& c : cases) {
      exits_.clear();
      opened_.clear();
      ScriptedMessages m;
      int port = 0;
      {
        ScriptedHttp http;
        http.fallback = c.answer;
        // In the refused case the server exists only to get a free port. Once it is destroyed at
        // the end of the block, connecting to that port is refused.
        port = http.serverPort();
        if (!c.refused) {
          qputenv("VLM_KURULUM_URL", http.url("/exe/VLMSetup.exe").toUtf8());
          Tdosyaindir w(nullptr, 3);
          w.FormActivate();
          QTRY_COMPARE(exits_, QList<int>{0});
        }
      }
      if (c.refused) {
        qputenv("VLM_KURULUM_URL",
                QStringLiteral("http://127.0.0.1:%1/exe/VLMSetup.exe").arg(port).toUtf8());
        Tdosyaindir w(nullptr, 3);
        w.FormActivate();
        QTRY_COMPARE(exits_, QList<int>{0});
      }
      // Exactly one message is expected, and its whole text is compared.
      QCOMPARE(m.texts(), QStringList{c.expected});
      // The toolkit's standard error box, one OK button.
      QVERIFY2(m.shown()[0].standart, c.name);
      QCOMPARE(m.shown()[0].tur, int(mtHata));
      QCOMPARE(m.shown()[0].dugmeler, MesajDugmeleri(mbOK));
      // After any failure no installer is started and no file is left behind.
      QVERIFY2(opened_.isEmpty(), c.name);
      QVERIFY2(!QFile::exists(installer()), c.name);
    }
  }

  void packedBodiesAreUnpacked() {
    // Asked for "gzip, deflate", the server may pack the installer: the file
    // holds the unpacked bytes.
    QByteArray body;
    for (int i = 0; i < 40000; ++i) body += QByteArray::number(i * 7919 % 10007) + ',';
    const std::pair<const char*, QByteArray> cases[] = {
        {"gzip", pack(body, 31)},
        {"x-gzip", pack(body, 31)},
        {"deflate", pack(body, 15)},
        {"deflate", pack(body, -15)},  // bare, as some servers send it
        {"identity", body},
    };
    for (const auto& [encoding, packed] : cases) {
      // init is called by hand because every case runs inside one test function. It removes the
      // previous case's file and records.
      init();
      ScriptedHttp http;
      http.fallback = HttpAnswer{200, "OK", "application/octet-stream", packed, true,
                                 QByteArray("Content-Encoding: ") + encoding + "\r\n"};
      qputenv("VLM_KURULUM_URL", http.url("/exe/VLMSetup.exe").toUtf8());
      Tdosyaindir w(nullptr, 3);
      w.FormActivate();
      QTRY_COMPARE(exits_, QList<int>{0});
      QCOMPARE(opened_.size(), 1);
      QFile f(installer());
      QVERIFY2(f.open(QIODevice::ReadOnly), encoding);
      // The file must hold the unpacked bytes whichever encoding or window bits the server used.
      QVERIFY2(f.readAll() == body, encoding);
    }
  }

  void thereIsNoWayBack() {
    // Escape, the close box and reject() while the download runs: the window
    // stays, and the download ends as always, in the installer and the end
    // of the program.
    ScriptedHttp http;
    const QByteArray body(200 * 1024, 'q');
    http.fallback = HttpAnswer{200, "OK", "application/octet-stream", body};
    qputenv("VLM_KURULUM_URL", http.url("/exe/VLMSetup.exe").toUtf8());
    Tdosyaindir w(nullptr, 3);
    // The dialog offers no close box at all.
    QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
    QSignalSpy finished(&w, &QDialog::finished);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.FormActivate();
    QVERIFY(w.basladi);
    QCOMPARE(http.requests().size(), 0);  // on its way, not answered yet
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(w.isVisible());
    // close() returns false because the dialog refuses to close.
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    w.windowHandle()->close();  // the window system's close box
    QVERIFY(w.isVisible());
    w.reject();
    QVERIFY(w.isVisible());
    // The dialog never finishes, even after three ways of leaving it.
    QCOMPARE(finished.count(), 0);
    QVERIFY(exits_.isEmpty());
    // The download still ends in the exit hook while the window is visible, and the installer is
    // the full body.
    QTRY_COMPARE(exits_, QList<int>{0});
    QVERIFY(w.isVisible());
    QCOMPARE(finished.count(), 0);
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(opened_[0].second, QStringLiteral("/silent"));
    QCOMPARE(QFileInfo(installer()).size(), body.size());
  }

  void installerThatCannotBeWrittenEndsTheProgram() {
    // The window cannot be left, so a file that cannot be written is
    // reported and the program ends, as after a failed download.
    QTemporaryDir yer;
    QFile engel(yer.filePath("veri"));
    QVERIFY(engel.open(QIODevice::WriteOnly));
    engel.close();
    const QByteArray eski = qgetenv("XDG_DATA_HOME");
    // XDG_DATA_HOME names a plain file, so no installer can be written beneath it and the write
    // fails.
    qputenv("XDG_DATA_HOME", QFile::encodeName(engel.fileName()));
    ScriptedHttp http;
    http.fallback = HttpAnswer{200, "OK", "application/octet-stream", QByteArray(1000, 'k')};
    qputenv("VLM_KURULUM_URL", http.url("/exe/VLMSetup.exe").toUtf8());
    ScriptedMessages m;
    {
      Tdosyaindir w(nullptr, 3);
      w.FormActivate();
      QTRY_COMPARE(exits_, QList<int>{0});
    }
    // Restored before any check, since a failing check returns from the function early.
    qputenv("XDG_DATA_HOME", eski);
    QCOMPARE(m.shown().size(), 1);
    // One error box with some text is expected, and no installer is started.
    QVERIFY(!m.shown()[0].metin.isEmpty());
    QVERIFY(opened_.isEmpty());
  }

  // Without a Content-Length the total is unknown, so the progress label and bar keep their
  // initial values. The file is still written in full and the program ends.
  void unknownLengthStillCompletes() {
    ScriptedHttp http;
    HttpAnswer a;
    a.body = QByteArray(5000, 'y');
    a.sendLength = false;
    http.fallback = a;
    qputenv("VLM_KURULUM_URL", http.url("/exe/VLMSetup.exe").toUtf8());
    Tdosyaindir w(nullptr, 3);
    w.FormActivate();
    QTRY_COMPARE(exits_, QList<int>{0});
    QCOMPARE(w.bilgi->text(), QStringLiteral("bilgi"));
    QCOMPARE(w.ProgressBar1->value(), 0);
    QCOMPARE(opened_.size(), 1);
    QCOMPARE(QFileInfo(installer()).size(), 5000);
  }
};

QTEST_MAIN(GuncellemeTest)
#include "test_guncelleme.moc"
