/*
 * Tests Async, which runs a procedure on a pool thread and returns a task whose Await takes a
 * continuation that runs afterwards on the UI thread. The tests follow thread identity, the order
 * of continuation and error report, a continuation dropped with its context object, a message box
 * asked for from the pool, and runOnUiThread blocking its worker. QTRY macros run the event loop
 * while they wait, which delivers what the pool posts.
 */
#include "async.h"
#include "error.h"
#include "mesaj.h"
#include "uithread.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <atomic>

using namespace vlm;

class AsyncTest : public QObject {
  Q_OBJECT
 private Q_SLOTS:
  void continuationRunsOnUiThreadAfterTheProcedure() {
    QThread* arkaPlan = nullptr;
    QThread* devamIpligi = nullptr;
    // Atomic because the pool thread writes it and the continuation reads it.
    std::atomic<bool> bitti = false;
    bool devamdaBittiMi = false;
    auto gorev = Async([&] {
      arkaPlan = QThread::currentThread();
      QThread::msleep(20);
      bitti = true;
    });
    gorev->Await([&] {
      devamIpligi = QThread::currentThread();
      // Read in the continuation, it proves the procedure had finished first.
      devamdaBittiMi = bitti;
    });
    QVERIFY(devamIpligi == nullptr);  // Await returns at once
    QTRY_VERIFY(devamIpligi != nullptr);
    QVERIFY(arkaPlan != QThread::currentThread());
    QCOMPARE(devamIpligi, QThread::currentThread());
    QVERIFY(devamdaBittiMi);
  }

  void errorIsRaisedOnUiThreadAfterTheContinuation() {
    QStringList sira;
    QThread* hataIpligi = nullptr;
    setErrorHook([&](const std::exception_ptr& e) {
      hataIpligi = QThread::currentThread();
      sira << QStringLiteral("hata:") + errorText(e);
    });
    // The continuation runs first; the error hook is called after it, on the UI thread.
    Async([] { throw Error(QStringLiteral("Sunucu hatası")); })->Await([&] {
      sira << QStringLiteral("devam");
    });
    QTRY_COMPARE(sira.size(), 2);
    QCOMPARE(sira, QStringList({"devam", "hata:Sunucu hatası"}));
    QCOMPARE(hataIpligi, QThread::currentThread());
    // Cleared so later tests use the default error display.
    setErrorHook({});
  }

  void defaultErrorDisplayShowsTheText() {
    ScriptedMessages m;
    // An empty continuation; with no error hook the text reaches a message box, answered by
    // ScriptedMessages.
    Async([] { throw std::runtime_error("beklenmeyen"); })->Await({});
    QTRY_COMPARE(m.shown().size(), 1);
    QCOMPARE(m.shown()[0].metin, QStringLiteral("beklenmeyen"));
  }

  void continuationDroppedWhenContextIsGone() {
    // The same steps with the context kept show that the waits below let a
    // continuation through; with the context gone it must not run.
    for (const bool baglamGider : {false, true}) {
      std::atomic<bool> basla = false;
      std::atomic<bool> bitti = false;
      bool calisti = false;
      auto* baglam = new QObject;
      Async([&] {
        while (!basla) QThread::msleep(1);
        bitti = true;
      })->Await([&] { calisti = true; }, baglam);
      // The context is deleted while the task still waits on basla.
      if (baglamGider) delete baglam;
      basla = true;
      QTRY_VERIFY(bitti);
      // The task has ended on the pool, and what it posted to this thread
      // has been delivered.
      QVERIFY(taskPool()->waitForDone(10000));
      // Delivers whatever the pool thread posted, so a continuation that still exists would have
      // run by now.
      QCoreApplication::sendPostedEvents();
      QCOMPARE(calisti, !baglamGider);
      if (!baglamGider) delete baglam;
    }
  }

  void messageBoxFromPoolThreadIsHandedToUiThread() {
    ScriptedMessages m;
    m.queue(mrNo);
    int sonuc = 0;
    bool bitti = false;
    Async([&] {
      // Called on a pool thread, it waits for the UI thread's box and returns the queued answer.
      sonuc = MesajGoster(QStringLiteral("Devam?"), mtSoru, mbYes | mbNo, mbYes);
    })->Await([&] { bitti = true; });
    QTRY_VERIFY(bitti);
    QCOMPARE(sonuc, int(mrNo));
    QCOMPARE(m.texts(), QStringList{"Devam?"});
  }

  void runOnUiThreadWaits() {
    int deger = 0;
    bool bitti = false;
    Async([&] {
      runOnUiThread([&] {
        QVERIFY(onUiThread());
        deger = 42;
      });
      QCOMPARE(deger, 42);  // the worker waited for the UI thread
    })->Await([&] { bitti = true; });
    QTRY_VERIFY(bitti);
  }
};

// No widgets are made, so a core application is enough.
QTEST_GUILESS_MAIN(AsyncTest)
#include "test_async.moc"
