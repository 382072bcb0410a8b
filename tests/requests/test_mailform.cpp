// The mail window and the password request against the reference server on
// loopback: what the server receives, what the user is told, and the
// window's states while a send runs or the server is away.
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <mutex>

#include "answergate.h"
#include "async.h"
#include "bul.h"
#include "connection.h"
#include "error.h"
#include "harness.h"
#include "kapaliport.h"
#include "mesaj.h"
#include "records.h"
#include "seamguard.h"
#include "seams.h"
#include "tkullanicikayit.h"
#include "tmailform.h"

using namespace vlm;
using vlm::test::AnswerGate;
using vlm::test::bul;
using vlm::test::kapaliPort;
using vlm::test::SeamGuard;

namespace {

// The fixture's server with the two mail operations noted (every text they
// received, in order) and the first one able to wait at a gate.
class Sunucu {
 public:
  Sunucu()
      : h_(true, server::DemoOptions::fixture(), [this](RpcServer& rpc) {
          for (const char* ad : {"MailGonserCariNormal", "MailGonserCari"}) {
            const QString islem = QString::fromLatin1(ad);
            rpc.registerOperation(islem, [this, islem](Call& c) {
              gate.pass();
              QStringList metinler;
              const int n = islem == u"MailGonserCari" ? 16 : 17;
              for (int i = 0; i < n; ++i) metinler << c.text(i);
              {
                std::lock_guard<std::mutex> k(m_);
                alinan_.append({islem, metinler});
              }
              c.setResult(qint32(1));
            });
          }
        }) {}
  server::test::ServerHarness& h() { return h_; }
  QList<std::pair<QString, QStringList>> alinan() {
    std::lock_guard<std::mutex> k(m_);
    return alinan_;
  }
  void sifirla() {
    std::lock_guard<std::mutex> k(m_);
    alinan_.clear();
  }
  AnswerGate gate;

 private:
  std::mutex m_;
  QList<std::pair<QString, QStringList>> alinan_;
  server::test::ServerHarness h_;
};

}  // namespace

class MailFormTest : public QObject {
  Q_OBJECT
  std::unique_ptr<Sunucu> s_;
  std::unique_ptr<ScriptedMessages> m_;
  Connection bag_;
  std::unique_ptr<TSonucBilgisi> bilgi_;
  QString kimlik_;
  std::unique_ptr<TMobilCariBilgisi> kart_;

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<Sunucu>();
    bag_.setHostName(QStringLiteral("127.0.0.1"));
    bag_.setPort(s_->h().rpc.port());
    bag_.setReadTimeout(20000);
    // The workstation of the first dealer; the login record of a
    // representative who chose another account, so the two differ.
    kimlik_ = s_->h().user(3).identity;
    kart_ = s_->h().as(s_->h().user(1))->MobilCariBilgisiGetir(0, kimlik_);
    QVERIFY(!kart_->ADRES1().isEmpty());
    auto c = s_->h().connect();
    bilgi_ = s_->h().login(*c, s_->h().user(1));
    bilgi_->SetCariAdi(QStringLiteral("Seçilen Cari Ltd."));
    server::test::kimlikVer(bag_, *bilgi_);
  }
  void cleanupTestCase() { s_.reset(); }
  void init() {
    s_->sifirla();
    m_ = std::make_unique<ScriptedMessages>();
    setWaitHook([](int) {});
    bag_.setPort(s_->h().rpc.port());
  }
  void cleanup() {
    s_->gate.open();
    setWaitHook({});
    m_.reset();
  }

  // The checks: the subject first, the text selected and focused.
  void checksInOrder() {
    Tmailform w(nullptr, bag_, *bilgi_, kimlik_);
    w.show();
    auto* baslik = bul<QLineEdit>(&w, "baslik");
    auto* konu = bul<QPlainTextEdit>(&w, "konu");
    baslik->setText(QStringLiteral("   "));
    konu->setPlainText(QStringLiteral("metin var"));
    w.Button2Click();
    QCOMPARE(m_->texts(), QStringList{QStringLiteral("Lütfen Başlık Giriniz !")});
    QCOMPARE(m_->shown().last().tur, int(mtUyari));
    QCOMPARE(baslik->selectedText(), QStringLiteral("   "));
    baslik->setText(QStringLiteral("Konu"));
    konu->setPlainText(QStringLiteral("  \n\n "));
    w.Button2Click();
    QCOMPARE(m_->texts().last(), QStringLiteral("Lütfen Konu Giriniz !"));
    QCOMPARE(konu->textCursor().selectedText().size(), 5);
    QVERIFY(s_->alinan().isEmpty());
  }

  // A send: the workstation's data, the subject as typed, the memo's lines
  // comma-separated; "Kapat" does nothing while it runs; the texts stay.
  void sendCarriesTheWorkstationsData() {
    Tmailform w(nullptr, bag_, *bilgi_, kimlik_);
    w.show();
    bul<QLineEdit>(&w, "baslik")->setText(QStringLiteral("  İade hakkında"));
    bul<QPlainTextEdit>(&w, "konu")->setPlainText(
        QStringLiteral("Merhaba dünya\nFiyat \"özel\", acil\n\nTeşekkürler"));
    s_->gate.close();
    w.Button2Click();
    QVERIFY(w.gonderiliyor());
    QVERIFY(!bul<QPushButton>(&w, "Button2")->isEnabled());
    QTRY_COMPARE(s_->gate.waiting(), 1);
    bul<QPushButton>(&w, "Button1")->click();
    w.close();
    QVERIFY(w.isVisible());
    s_->gate.open();
    QTRY_VERIFY(!w.gonderiliyor());
    QCOMPARE(m_->texts(), QStringList{QStringLiteral("Mail Gönderildi !")});
    const auto alinan = s_->alinan();
    QCOMPARE(alinan.size(), 1);
    QCOMPARE(alinan[0].first, QStringLiteral("MailGonserCariNormal"));
    const TMobilCariBilgisi& k = *kart_;
    QCOMPARE(alinan[0].second,
             QStringList({kimlik_, QStringLiteral("  İade hakkında"), k.CARIADI(), k.ADRES1(),
                          k.ADRES2(), k.ILCE(), k.SEHIR(), k.TEL1(), k.FAX1(), k.VERGIDAIRESI(),
                          k.VERGINO(), k.YETKILI(), k.KULLANICIADI(), k.SIFRE(), k.MAIL(),
                          QString(),
                          QStringLiteral("\"Merhaba dünya\",\"Fiyat \"\"özel\"\", acil\",,"
                                         "Teşekkürler")}));
    QVERIFY(k.CARIADI() != bilgi_->CariAdi());
    QCOMPARE(bul<QLineEdit>(&w, "baslik")->text(), QStringLiteral("  İade hakkında"));
    bul<QPushButton>(&w, "Button1")->click();
    QVERIFY(!w.isVisible());
  }

  // The server away: the connection message, then the error; never success.
  void unreachableServerNeverSucceeds() {
    bag_.setPort(kapaliPort());
    Tmailform w(nullptr, bag_, *bilgi_, kimlik_);
    bul<QLineEdit>(&w, "baslik")->setText(QStringLiteral("Konu"));
    bul<QPlainTextEdit>(&w, "konu")->setPlainText(QStringLiteral("metin"));
    QSignalSpy bitti(&w, &Tmailform::gonderimBitti);
    w.Button2Click();
    QTRY_COMPARE_WITH_TIMEOUT(bitti.size(), 1, 60000);
    QCOMPARE(bitti[0][0].toBool(), true);
    const QStringList t = m_->texts();
    QVERIFY(!t.contains(QStringLiteral("Mail Gönderildi !")));
    QCOMPARE(t.last(), QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"));
    QVERIFY(t.contains(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
    QVERIFY(bul<QPushButton>(&w, "Button2")->isEnabled());
  }

  // The password request: firm name and user from the login record, the
  // address and phone boxes from the workstation's record; the boxes sent
  // as typed, the optional ones empty.
  void passwordRequest() {
    Tkullanicikayit w(nullptr, bag_, *bilgi_, kimlik_);
    w.show();
    const auto kutu = [&](const char* ad) { return bul<QLineEdit>(&w, ad); };
    QCOMPARE(w.windowTitle(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(bul<QLabel>(&w, "lblid")->text(), QStringLiteral("Bilgisayar ID: ") + kimlik_);
    QCOMPARE(kutu("firmaadi")->text(), QStringLiteral("Seçilen Cari Ltd."));
    QCOMPARE(kutu("kullaniciadi")->text(), bilgi_->ADI());
    QCOMPARE(kutu("adres1")->text(), kart_->ADRES1());
    QCOMPARE(kutu("telefon")->text(), kart_->TEL1());
    QCOMPARE(kutu("vn")->text(), kart_->VERGINO());
    QVERIFY(kutu("yetkili")->text().isEmpty());
    QVERIFY(kutu("sifre")->text().isEmpty());

    // Everything filled but the phone and the contact: the phone first.
    kutu("telefon")->setText(QStringLiteral("  "));
    kutu("sifre")->setText(QStringLiteral("YENI1"));
    kutu("mail")->setText(QStringLiteral("a@b.example"));
    bul<QPushButton>(&w, "Button2")->click();
    QCOMPARE(m_->texts(), QStringList{QStringLiteral("Telefon  boş olamaz !")});
    QCOMPARE(kutu("telefon")->selectedText(), QStringLiteral("  "));
    QVERIFY(s_->alinan().isEmpty());

    kutu("telefon")->setText(QStringLiteral(" 0312 000"));
    kutu("yetkili")->setText(QStringLiteral("Ali Veli"));
    kutu("adres2")->clear();
    kutu("fax")->clear();
    kutu("vd")->clear();
    kutu("vn")->clear();
    bul<QPushButton>(&w, "Button2")->click();
    QCOMPARE(m_->texts().last(), QStringLiteral("İsteğiniz Gönderildi!"));
    const auto alinan = s_->alinan();
    QCOMPARE(alinan.size(), 1);
    QCOMPARE(alinan[0].first, QStringLiteral("MailGonserCari"));
    QCOMPARE(alinan[0].second,
             QStringList({kimlik_, QStringLiteral("Şifre Değiştirme İsteği"),
                          QStringLiteral("Seçilen Cari Ltd."), kart_->ADRES1(), QString(),
                          kart_->ILCE(), kart_->SEHIR(), QStringLiteral(" 0312 000"), QString(),
                          QString(), QString(), QStringLiteral("Ali Veli"), bilgi_->ADI(),
                          QStringLiteral("YENI1"), QStringLiteral("a@b.example"), QString()}));
  }

  // The server away at opening: the boxes from the server stay empty; at
  // sending nothing is sent and no success is said.
  void passwordRequestWithTheServerAway() {
    bag_.setPort(kapaliPort());
    Tkullanicikayit w(nullptr, bag_, *bilgi_, kimlik_);
    QVERIFY(bul<QLineEdit>(&w, "adres1")->text().isEmpty());
    QCOMPARE(bul<QLineEdit>(&w, "firmaadi")->text(), QStringLiteral("Seçilen Cari Ltd."));
    for (const char* ad : {"adres1", "ilce", "sehir", "telefon", "yetkili", "sifre", "mail"})
      bul<QLineEdit>(&w, ad)->setText(QStringLiteral("x"));
    m_->clear();
    bul<QPushButton>(&w, "Button2")->click();
    QVERIFY(!m_->texts().contains(QStringLiteral("İsteğiniz Gönderildi!")));
    QCOMPARE(m_->texts().last(), QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
  }
};

QTEST_MAIN(MailFormTest)
#include "test_mailform.moc"
