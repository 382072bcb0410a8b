// The program's log file: which boxes reach it, its rotation, and that a
// password named secret never does.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "async.h"
#include "error.h"
#include "gunluk.h"
#include "mesaj.h"

using namespace vlm;

namespace {

// Returns an empty string when the file cannot be opened, so a removed and never rewritten log
// reads as empty.
QString oku(const QString& dosya) {
  QFile f(dosya);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(f.readAll());
}

// Each test opens a fresh log in its own temporary folder and closes it in TearDown.
struct GunlukTest : ::testing::Test {
  QTemporaryDir dir;
  QString dosya;
  void SetUp() override {
    dosya = dir.filePath(QStringLiteral("alt/velmora.log"));  // the folder is made
    ASSERT_TRUE(GunlukAc(dosya));
  }
  void TearDown() override { GunlukKapat(); }
};

}  // namespace

TEST_F(GunlukTest, ErrorsAndWarningsShownToTheUserAreWritten) {
  struct Case {
    const char* ad;
    std::function<void()> goster;
    QString beklenen;  // empty: nothing written
  };
  const Case cases[] = {
      {"error box", [] { MesajGoster(QStringLiteral("Sipariş kaydedilemedi"), mtHata, mbOK, mbOK); },
       QStringLiteral("HATA: Sipariş kaydedilemedi")},
      {"warning box", [] { MesajGoster(QStringLiteral("Miktar giriniz"), mtUyari, mbOK, mbOK); },
       QStringLiteral("UYARI: Miktar giriniz")},
      {"information box", [] { MesajGoster(QStringLiteral("Mail Gönderildi !"), mtBilgi, mbOK, mbOK); },
       QString()},
      {"question box",
       [] { MesajGoster(QStringLiteral("Silinsin mi?"), mtSoru, mbYes | mbNo, mbNo); }, QString()},
      {"plain box (an error's text)", [] { ShowMessage(QStringLiteral("Connection refused")); },
       QStringLiteral("HATA: Connection refused")},
      {"toolkit's error box", [] { StandartMesaj(QStringLiteral("Disk dolu"), mtHata); },
       QStringLiteral("HATA: Disk dolu")},
      {"general error display",
       [] { GenelHataGoster(std::make_exception_ptr(std::runtime_error("beklenmeyen durum"))); },
       QStringLiteral("HATA: beklenmeyen durum")},
      {"line breaks stay on one line",
       [] { MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), mtHata,
                        mbOK, mbOK); },
       QStringLiteral("HATA: Mail Göndermede Hata | Lütfen Tekrar Deneyin !")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ad);
    ScriptedMessages m;
    // Removed before each case, so the file holds only that case's output.
    QFile::remove(dosya);
    c.goster();
    ASSERT_EQ(m.shown().size(), 1);  // the user still sees the box
    const QString yazilan = oku(dosya);
    if (c.beklenen.isEmpty()) {
      EXPECT_TRUE(yazilan.isEmpty()) << yazilan.toStdString();
    } else {
      // Exactly one newline: each box writes a single line.
      EXPECT_EQ(yazilan.count(QLatin1Char('\n')), 1) << yazilan.toStdString();
      EXPECT_TRUE(yazilan.trimmed().endsWith(c.beklenen)) << yazilan.toStdString();
      // "2026-12-13 08:30:01 HATA: ..."
      EXPECT_TRUE(QDateTime::fromString(yazilan.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                      .isValid());
    }
  }
}

TEST_F(GunlukTest, APasswordNamedSecretIsNeverWritten) {
  ScriptedMessages m;
  GunlukGizle(QStringLiteral("K7PX92"));
  // An empty secret is accepted and changes nothing.
  GunlukGizle(QString());  // an empty secret hides nothing
  GenelHataGoster(std::make_exception_ptr(Error(QStringLiteral("Oturum K7PX92 geçersiz"))));
  // Direct writes are masked too; every occurrence becomes ***.
  GunlugeYaz(GunlukTuru::Baglanti, QStringLiteral("şifre=K7PX92;K7PX92"));
  const QString yazilan = oku(dosya);
  EXPECT_FALSE(yazilan.contains(QStringLiteral("K7PX92"))) << yazilan.toStdString();
  EXPECT_TRUE(yazilan.contains(QStringLiteral("HATA: Oturum *** geçersiz")));
  EXPECT_TRUE(yazilan.contains(QStringLiteral("BAĞLANTI: şifre=***;***")));
}

TEST_F(GunlukTest, RotatesIntoThreeFilesOfBoundedSize) {
  GunlukKapat();
  // Files of at most 2048 bytes, three in all: the current one, ".1" and ".2".
  ASSERT_TRUE(GunlukAc(dosya, 2048, 3));
  const QStringList dosyalar = GunlukDosyalari(dosya);
  ASSERT_EQ(dosyalar, (QStringList{dosya, dosya + ".1", dosya + ".2"}));
  // 300 numbered lines of about 60 bytes: far more than three files hold.
  for (int i = 0; i < 300; ++i)
    GunlugeYaz(GunlukTuru::Hata, QStringLiteral("satır %1 ").arg(i, 4, 10, QLatin1Char('0')) +
                                     QString(30, QLatin1Char('x')));
  for (const QString& d : dosyalar) {
    SCOPED_TRACE(d.toStdString());
    ASSERT_TRUE(QFile::exists(d));
    EXPECT_LE(QFileInfo(d).size(), 2048);
    // The older files were filled before they were rotated.
    if (d != dosya) EXPECT_GT(QFileInfo(d).size(), 2048 - 100);
  }
  EXPECT_FALSE(QFile::exists(dosya + ".3"));
  // The newest line is in the current file, the older ones behind it in order.
  EXPECT_TRUE(oku(dosya).contains(QStringLiteral("satır 0299")));
  const QString eski = oku(dosya + ".2"), orta = oku(dosya + ".1"), yeni = oku(dosya);
  // Reads the four-digit number after the first "satır " in a text.
  const auto ilkSatir = [](const QString& t) { return t.section(QStringLiteral("satır "), 1, 1).left(4).toInt(); };
  EXPECT_LT(ilkSatir(eski), ilkSatir(orta));
  EXPECT_LT(ilkSatir(orta), ilkSatir(yeni));
  // No line is cut or lost between two files.
  QStringList hepsi = QString(eski + orta + yeni).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // Across all three files, each line's number is one more than the previous one.
  for (qsizetype i = 1; i < hepsi.size(); ++i)
    EXPECT_EQ(hepsi[i].section(QStringLiteral("satır "), 1).left(4).toInt(),
              hepsi[i - 1].section(QStringLiteral("satır "), 1).left(4).toInt() + 1);
}

TEST_F(GunlukTest, NoLogNoFileAndAnUnwritablePlaceIsRefused) {
  GunlukKapat();
  QFile::remove(dosya);
  ScriptedMessages m;
  MesajGoster(QStringLiteral("Hata"), mtHata, mbOK, mbOK);
  EXPECT_FALSE(QFile::exists(dosya));
  // A folder where the file should be: the program runs without a log.
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("klasor.log"))));
  // A folder in the file's place makes GunlukAc fail and leaves no current log file.
  EXPECT_FALSE(GunlukAc(dir.filePath(QStringLiteral("klasor.log"))));
  EXPECT_TRUE(GunlukDosyasi().isEmpty());
  GunlugeYaz(GunlukTuru::Hata, QStringLiteral("kaybolmaz mı?"));  // nothing happens
}
