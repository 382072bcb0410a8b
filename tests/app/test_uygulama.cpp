// The program-wide preparation: numbers in Turkish formats when the system
// names no locale, and the toolkit's own texts in Turkish.
#include "sayibicim.h"
#include "uygulama.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>

using namespace vlm;

class UygulamaTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void initTestCase() {
    // What a fresh machine and the run command give.
    qunsetenv("LC_ALL");
    qunsetenv("LC_NUMERIC");
    qputenv("LANG", "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    UygulamaHazirla();
  }

  void numbersInTurkishFormats() {
    QCOMPARE(FormatFloat(QStringLiteral("#,###,##0.00"), 1011.26), QStringLiteral("1.011,26"));
    QCOMPARE(QLocale().toString(1234567), QStringLiteral("1.234.567"));
  }

  void toolkitTextsInTurkish() {
    QCOMPARE(QCoreApplication::translate("QFileDialog", "File &name:"),
             QStringLiteral("Dosya a&dı:"));
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Arama konumu:"));
    QDialogButtonBox kutu(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QCOMPARE(kutu.button(QDialogButtonBox::Save)->text(), QStringLiteral("Kaydet"));
    QCOMPARE(kutu.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    QVERIFY(QtCevirileriniYukle());  // a second call loads nothing twice
  }
};

QTEST_MAIN(UygulamaTest)
#include "test_uygulama.moc"
