/*
 * Tests TAsyncResim, which downloads a picture from an address and decodes it according to the
 * answer's content type. It also tests ResimBicimi, which maps a content type to a decoder format,
 * and TamYanit, which decides whether a transfer counts as complete. Downloads go to ScriptedHttp,
 * a local server that gives every request its preset fallback answer and can hold answers until
 * they are released. QSignalSpy counts resimDegisti emissions, and an answer that cannot be shown
 * must emit nothing and keep the earlier picture.
 */
#include "resimturu.h"
#include "scriptedhttp.h"
#include "tasyncresim.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace vlm;
using vlm::test::HttpAnswer;
using vlm::test::ScriptedHttp;

namespace {
// Returns the bytes of a one-colour image saved in the given format. The default 8x6 size is what
// the size checks below expect when no size is passed.
QByteArray encoded(const char* format, QColor color, QSize size = {8, 6}) {
  QImage img(size, QImage::Format_RGB32);
  img.fill(color);
  QByteArray bytes;
  QBuffer b(&bytes);
  b.open(QIODevice::WriteOnly);
  img.save(&b, format);
  return bytes;
}
}  // namespace

class AsyncResimTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  // Matching ignores case and maps "jpg" to "jpeg". A type with parameters after ';', an
  // unsupported type or an empty string gives an empty format. The last row shows that a text not
  // starting with "image/" can still map to a format.
  void contentTypeTable() {
    const std::pair<const char*, const char*> cases[] = {
        {"image/png", "png"},   {"image/bmp", "bmp"},
        {"image/jpeg", "jpeg"}, {"image/jpg", "jpeg"},
        {"image/JPEG", "jpeg"}, {"IMAGE/PNG", "png"},
        {"image/png; q=1", ""}, {"image/gif", ""},
        {"text/html", ""},      {"", ""},
        {"image/", ""},         {"xxxxxxpng", "png"}};
    for (const auto& [type, format] : cases)
      QCOMPARE(ResimBicimi(QString::fromLatin1(type)), QByteArray(format));
  }

  // Each successful ResimAta replaces the picture, as the changing sizes show. The last three
  // calls fail on undecodable bytes, a type with a parameter and a JPEG cut to 40 bytes, and the
  // 4x4 picture from the BMP stays.
  void decodesOrKeepsTheOldPicture() {
    TAsyncResim r;
    QVERIFY(r.ResimAta("image/png", encoded("PNG", Qt::red)));
    QCOMPARE(r.resim().size(), QSize(8, 6));
    QVERIFY(r.ResimAta("image/JPEG", encoded("JPEG", Qt::blue, {10, 10})));
    QCOMPARE(r.resim().size(), QSize(10, 10));
    QVERIFY(r.ResimAta("image/bmp", encoded("BMP", Qt::green, {4, 4})));
    QCOMPARE(r.resim().size(), QSize(4, 4));
    QVERIFY(!r.ResimAta("image/jpeg", QByteArray("not a jpeg at all")));
    QVERIFY(!r.ResimAta("image/png; charset=x", encoded("PNG", Qt::red)));
    QVERIFY(!r.ResimAta("image/jpeg", encoded("JPEG", Qt::red).left(40)));  // cut short
    QCOMPARE(r.resim().size(), QSize(4, 4));
  }

  void downloadsOncePerAddress() {
    ScriptedHttp http;
    http.fallback = {200, "OK", "image/png", encoded("PNG", Qt::red, {20, 10})};
    TAsyncResim r;
    QSignalSpy degisti(&r, &TAsyncResim::resimDegisti);
    r.setUrl(QString());
    // The short wait gives a wrongly started request time to reach the server before the count is
    // checked.
    QTest::qWait(50);
    QCOMPARE(http.requests().size(), 0);  // the empty text starts nothing
    r.setUrl(http.url("/resimgoster.ashx?id=42"));
    // Setting the same address a second time must neither start a second request nor emit a second
    // change.
    r.setUrl(http.url("/resimgoster.ashx?id=42"));
    QTRY_COMPARE(degisti.count(), 1);
    QCOMPARE(http.requests().size(), 1);
    QCOMPARE(r.resim().size(), QSize(20, 10));
    QVERIFY(http.requests()[0].startsWith("GET /resimgoster.ashx?id=42 "));
  }

  void unusableAnswersLeaveThePicture() {
    // The answers are undecodable bytes, an empty body, a non-image type, an HTML error page and a
    // body larger than kEnBuyukResim. None of them may replace the preset 3x3 picture.
    const HttpAnswer answers[] = {
        {200, "OK", "image/jpeg", "garbage bytes"},
        {200, "OK", "image/png", ""},
        {200, "OK", "text/html", encoded("PNG", Qt::red)},
        {404, "Not Found", "text/html", "<html>yok</html>"},
        {200, "OK", "image/png", QByteArray(TAsyncResim::kEnBuyukResim + 1024, 'x')},
    };
    int n = 0;
    for (const HttpAnswer& a : answers) {
      ScriptedHttp http;
      http.fallback = a;
      TAsyncResim r;
      r.setResim(QPixmap::fromImage(QImage(3, 3, QImage::Format_RGB32)));
      QSignalSpy degisti(&r, &TAsyncResim::resimDegisti);
      r.setUrl(http.url("/resimgoster.ashx?id=" + QString::number(++n)));
      QTRY_COMPARE(http.requests().size(), 1);
      // After the request has arrived, the extra 100 ms lets any late change signal land, so a
      // zero count means nothing was emitted.
      QTest::qWait(100);
      QCOMPARE(degisti.count(), 0);
      QCOMPARE(r.resim().size(), QSize(3, 3));
    }
  }

  // A server's error answer whose body is a picture shows it, as any other
  // answer: an image handler may send its own "no picture" with 404 or 500.
  void errorStatusWithAPicture() {
    for (const int durum : {404, 500}) {
      ScriptedHttp http;
      http.fallback = {durum, "Hata", "image/png", encoded("PNG", Qt::red)};
      TAsyncResim r;
      QSignalSpy degisti(&r, &TAsyncResim::resimDegisti);
      r.setUrl(http.url("/resimgoster.ashx?id=" + QString::number(durum)));
      QTRY_COMPARE(degisti.count(), 1);
      QVERIFY(!r.resim().isNull());
    }
  }

  // A transfer counts as complete only when an HTTP status was received and the error is NoError
  // or an HTTP-level one such as 404, 500 or 503. Transport errors such as a closed connection, a
  // cancel or a protocol failure are never complete, even with a status.
  void transferStatusTable() {
    struct Case {
      int hata;
      bool durumVar, tam;
    };
    const Case cases[] = {
        {QNetworkReply::NoError, true, true},
        {QNetworkReply::ContentNotFoundError, true, true},
        {QNetworkReply::InternalServerError, true, true},
        {QNetworkReply::ServiceUnavailableError, true, true},
        {QNetworkReply::ContentNotFoundError, false, false},
        {QNetworkReply::ConnectionRefusedError, false, false},
        {QNetworkReply::RemoteHostClosedError, true, false},
        {QNetworkReply::TimeoutError, false, false},
        {QNetworkReply::OperationCanceledError, true, false},
        {QNetworkReply::ProtocolFailure, true, false},
    };
    for (const Case& c : cases) QCOMPARE(TamYanit(c.hata, c.durumVar), c.tam);
  }

  // Two controls download at once. Deleting one while its answer is held must abort its reply, and
  // the other control must still get its picture when the answers are released.
  void destroyedDuringDownload() {
    ScriptedHttp http;
    http.fallback = {200, "OK", "image/png", encoded("PNG", Qt::red, {20, 10})};
    http.holdAnswers();  // no answer until the control is gone
    // A second control that stays: the held answer does arrive and is shown
    // once released, so the control that went would have received it too.
    TAsyncResim kalan;
    QSignalSpy kalanDegisti(&kalan, &TAsyncResim::resimDegisti);
    auto* r = new TAsyncResim;
    QSignalSpy degisti(r, &TAsyncResim::resimDegisti);
    r->setUrl(http.url("/resimgoster.ashx?id=7"));
    kalan.setUrl(http.url("/resimgoster.ashx?id=8"));
    QTRY_COMPARE(http.held(), 2);  // both requests reached the server and wait

    // The pending reply is found as a child of the control, which is how the test can watch it
    // while the control is deleted.
    auto* yanit = r->findChild<QNetworkReply*>();
    QVERIFY(yanit);
    QList<QNetworkReply::NetworkError> hatalar;
    bool bitti = false;
    bool silindi = false;
    connect(yanit, &QNetworkReply::errorOccurred, this,
            [&](QNetworkReply::NetworkError e) { hatalar << e; });
    connect(yanit, &QNetworkReply::finished, this, [&] { bitti = true; });
    connect(yanit, &QObject::destroyed, this, [&] { silindi = true; });
    // The checks right after delete do not wait, so finished, the single OperationCanceledError
    // and destroyed must all fire during the delete itself.
    delete r;
    QVERIFY(bitti);  // the transfer was aborted by the control's end ...
    QCOMPARE(hatalar, QList<QNetworkReply::NetworkError>{QNetworkReply::OperationCanceledError});
    QVERIFY(silindi);  // ... and went with it
    QTRY_COMPARE(http.droppedByClient(), 1);  // the server saw its connection closed
    QCOMPARE(http.held(), 1);

    // releaseHeld returns how many held answers it sent. That is 1 here because the deleted
    // control's request was already dropped.
    QCOMPARE(http.releaseHeld(), 1);  // only the remaining control's request gets its answer
    QTRY_COMPARE(kalanDegisti.count(), 1);
    QCOMPARE(kalan.resim().size(), QSize(20, 10));
    QCOMPARE(degisti.count(), 0);
    QCOMPARE(http.requests().size(), 2);
  }
};

QTEST_MAIN(AsyncResimTest)
#include "test_asyncresim.moc"
