// The session: the customer type's rules, clones and copies for tasks, and
// the cart's reload signal from any thread.
#include "connection.h"
#include "oturum.h"
#include "records.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace vlm;

class OturumTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void customerTypeRules() {
    struct Case {
      int deger;
      MusteriTipi tip;
      bool birdenCokCari, bakiyeFiyati, durumGizli, kampanyaGizli;
    };
    const Case cases[] = {
        {1, MusteriTipi::Tip1, true, false, false, false},
        {2, MusteriTipi::Tip2, true, true, false, false},
        {3, MusteriTipi::Tip3, false, false, true, false},
        {4, MusteriTipi::Tip4, false, false, false, true},
        {0, MusteriTipi::Diger, false, false, false, false},
        {5, MusteriTipi::Diger, false, false, false, false},
        {-1, MusteriTipi::Diger, false, false, false, false},
    };
    for (const Case& c : cases) {
      Oturum o;
      o.sbilgi().SetMusteriTipi(c.deger);
      QCOMPARE(o.musteriTipi(), c.tip);
      QCOMPARE(BirdenCokCariyeCalisir(c.tip), c.birdenCokCari);
      QCOMPARE(BakiyeFiyatiDegistirir(c.tip), c.bakiyeFiyati);
      QCOMPARE(StokDurumuGizli(c.tip), c.durumGizli);
      QCOMPARE(KampanyaGizli(c.tip), c.kampanyaGizli);
    }
  }

  // What a task gets is its own: a closed clone with the same parameters and
  // a copy of the login record that later changes do not reach.
  void clonesAndCopiesForTasks() {
    Oturum o;
    o.bagc().setHostName(QStringLiteral("10.0.0.7"));
    o.bagc().setPort(9191);
    o.sbilgi().SetCARINO(42);
    const std::shared_ptr<Connection> klon = o.klon();
    QVERIFY(klon.get() != &o.bagc());
    QCOMPARE(klon->params(), o.bagc().params());
    QVERIFY(!klon->isOpen());
    const std::shared_ptr<const TSonucBilgisi> kopya = o.bilgiKopyasi();
    o.sbilgi().SetCARINO(43);
    QCOMPARE(kopya->CARINO(), 42);
  }

  // Whoever reloads the cart, on whichever thread, the pages hear it once,
  // on the user-interface thread.
  void cartReloadSignal() {
    Oturum o;
    QList<QThread*> threads;
    connect(&o, &Oturum::sepetYenilendi, this, [&] { threads << QThread::currentThread(); });
    DataSet yeni;
    yeni.addField(QStringLiteral("SIRANO"), FieldType::Integer);
    o.sepet().takeFrom(yeni);
    QCOMPARE(threads.size(), 1);

    QThread* is = QThread::create([&o] {
      DataSet d;
      d.addField(QStringLiteral("SIRANO"), FieldType::Integer);
      o.sepet().takeFrom(d);
    });
    is->start();
    QVERIFY(is->wait(10000));
    delete is;
    QTRY_COMPARE(threads.size(), 2);
    for (QThread* t : threads) QCOMPARE(t, QThread::currentThread());

    // A cell's change is no reload.
    o.sepet().appendRow();
    o.sepet().setInteger(0, 0, 5);
    QTest::qWait(10);
    QCOMPARE(threads.size(), 2);
  }
};

QTEST_MAIN(OturumTest)
#include "test_oturum.moc"
