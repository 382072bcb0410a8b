// "Cari Seçimi" against the reference server on loopback: what it shows when
// it opens, what the server receives from its search, lists, choice and
// reports, what the shell is handed; and its two openers: the login's
// customer selection and "Başka Cari Seç" in the assembled main window,
// with the refresh that follows.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTcpServer>
#include <QDateTimeEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QSpinBox>

#include "acikanapencere.h"
#include "anapencere.h"
#include "async.h"
#include "buyukharfkutusu.h"
#include "bul.h"
#include "kapaliport.h"
#include "connection.h"
#include "daycount.h"
#include "error.h"
#include "grid.h"
#include "masasunucu.h"
#include "mesaj.h"
#include "modal.h"
#include "objectform.h"
#include "oturum.h"
#include "radiogroup.h"
#include "records.h"
#include "seamguard.h"
#include "seams.h"
#include "sepetsekmesi.h"
#include "stoklistesi.h"
#include "tgirisform.h"
#include "tonaysip.h"
#include "bakiyesiparisler.h"
#include "tseccari.h"
#include "urunlistesi.h"
#include "tstokayarinti.h"
#include "ttarihsec.h"

using namespace vlm;
using vlm::test::bul;
using vlm::test::kapaliPort;
using vlm::test::MasaCagrisi;
using vlm::test::SeamGuard;

namespace {

// What each modal window of a flow does; a window without a scene is
// closed at once.
struct Sahne {
  std::function<int(Tseccari&)> seccari;
  std::function<int(Ttarihsec&)> tarih;
  std::function<int(QDialog&)> diger;
  int acilan = 0;
  QStringList siniflar;

  // Runs `akis` with the modal windows answered by the scene.
  void oyna(const std::function<void()>& akis) {
    const SeamGuard modal(setModalHook, [this](QDialog* d) {
      ++acilan;
      siniflar << QString::fromLatin1(d->metaObject()->className());
      d->show();
      if (auto* s = qobject_cast<Tseccari*>(d); s && seccari) return seccari(*s);
      if (auto* t = qobject_cast<Ttarihsec*>(d); t && tarih) return tarih(*t);
      if (diger) return diger(*d);
      return int(QDialog::Rejected);
    });
    akis();
  }
};

Grid* grid(QWidget& w) {
  return bul<Grid>(&w, "cxGrid1");
}

// The row's cell of a column, as the user clicks it.
QPoint hucre(Grid* g, int pozisyon, const char* alan) {
  const QModelIndex i = g->proxy()->index(pozisyon, g->columnIndex(QString::fromLatin1(alan)));
  return g->view()->visualRect(i).center();
}

QString sutun(const DataSet& ds, int satir, const char16_t* alan) {
  return ds.stringValue(satir, ds.fieldIndex(alan));
}
int tamsayi(const DataSet& ds, int satir, const char16_t* alan) {
  return ds.intValue(satir, ds.fieldIndex(alan));
}

void enter(QWidget* w) {
  QTest::keyClick(w, Qt::Key_Return);
}

QAction* eylem(Tseccari& d, const char* ad) {
  return bul<QMenu>(&d, "popcari")->findChild<QAction*>(QString::fromLatin1(ad));
}

// The main window on the server with a representative's login record whose
// customer is `carino` (0: none chosen yet).
std::unique_ptr<TSonucBilgisi> musteriyle(std::unique_ptr<TSonucBilgisi> bilgi, int carino) {
  if (carino) bilgi->SetCARINO(carino);
  return bilgi;
}

struct Pencere : test::AcikAnaPencere {
  Pencere(test::MasaSunucusu& s, int tip, int carino)
      : AcikAnaPencere(s.h().rpc.port(), *musteriyle(s.giris(tip), carino)) {}
  QPushButton* baskaCari() { return bul<QPushButton>(&form, "musteritus"); }
  QString etiket(const char* ad) { return bul<QLabel>(&form, ad)->text(); }
  QTabWidget* sekmeler() { return bul<QTabWidget>(&form, "sPageControl1"); }
  // A search in the stock list that finds rows.
  void stokAra(const QString& metin) {
    form.aramaKutusu()->setText(metin);
    ana.stokListesi().Ara();
    QTRY_VERIFY_WITH_TIMEOUT(!ana.stokListesi().aramaSuruyor(), 30000);
  }
  void sepetiBekle() { QTRY_VERIFY_WITH_TIMEOUT(!ana.sepet().mesgul(), 30000); }
};

}  // namespace

class SeccariTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::MasaSunucusu> s_;
  QTemporaryDir ev_;
  std::unique_ptr<Connection> bag_;
  std::unique_ptr<TSonucBilgisi> bilgi_;  // a representative's, customer chosen
  int musteri_ = 0;                       // that customer
  QStringList kabuk_;                     // what the shell was asked to open
  QList<QByteArray> kabukBaytlari_;       // the files' bytes at that moment
  std::optional<SeamGuard<ShellHook>> kabukKancasi_;

  // Opens the window as the openers do, the scene answering it.
  CariSecimi ac(Sahne& sahne, Tseccari::BakiyeGosterici bakiye = {}) {
    CariSecimi sonuc = CariSecimi::Acilmadi;
    sahne.oyna([&] { sonuc = CariSecimiCalistir(nullptr, *bag_, *bilgi_, std::move(bakiye)); });
    return sonuc;
  }
  // The fixture's customers of the representative, as the server lists them.
  std::unique_ptr<DataSet> musteriler() {
    return s_->h().as(*bilgi_)->CariAra(bilgi_.get(), QString());
  }

 private Q_SLOTS:
  void initTestCase() {
    // The Documents folder under a home of the test's own.
    qputenv("HOME", ev_.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", ev_.path().toUtf8() + "/.config");
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<test::MasaSunucusu>();
    setWaitHook([](int) {});
  }
  void cleanupTestCase() {
    setWaitHook({});
    s_.reset();
  }
  void init() {
    s_->sifirla();
    bag_ = s_->baglanti();
    bilgi_ = s_->giris(1);
    musteri_ = tamsayi(*musteriler(), 0, u"CARINO");
    bilgi_->SetCARINO(musteri_);
    kabuk_.clear();
    kabukBaytlari_.clear();
    kabukKancasi_.emplace(setShellHook, [this](const QString& hedef, const QString&) {
      kabuk_ << hedef;
      QFile f(hedef);
      kabukBaytlari_ << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    });
  }
  void cleanup() { kabukKancasi_.reset(); }

  // ---- Opening ---------------------------------------------------------------

  // The counters as the server counts them: the cart's empty for 0 or less,
  // the states' always a number; then the window as it first shows.
  void opensWithTheCountersAndNothingListed_data() {
    QTest::addColumn<int>("sepet");
    QTest::addColumn<QString>("sepetYazisi");
    QTest::addColumn<QStringList>("durumlar");
    QTest::newRow("nothing") << 0 << QString() << QStringList(6, QStringLiteral("0"));
    QTest::newRow("below 0") << -1 << QString() << QStringList(6, QStringLiteral("0"));
    QTest::newRow("twelve") << 12 << QStringLiteral("12")
                            << QStringList({"7", "6", "5", "4", "3", "1042"});
  }
  void opensWithTheCountersAndNothingListed() {
    QFETCH(int, sepet);
    QFETCH(QString, sepetYazisi);
    QFETCH(QStringList, durumlar);
    s_->sepetSayisi(sepet);
    s_->sayaclar({durumlar[0].toInt(), durumlar[1].toInt(), durumlar[2].toInt(),
                  durumlar[3].toInt(), durumlar[4].toInt(), durumlar[5].toInt()});
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      // Both counters were asked for before the window showed.
      const auto c = s_->cagrilar();
      [&] {
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0].islem, QStringLiteral("SepetSayisi"));
        QCOMPARE(c[1].islem, QStringLiteral("TusSonuclariVer"));
        for (const MasaCagrisi& m : c) QCOMPARE(m.kullanici, bilgi_->ADI());
        QCOMPARE(d.windowTitle(), QStringLiteral("Cari Seçimi"));
        const QRect alan = d.screen()->availableGeometry();
        QCOMPARE(d.geometry(), QRect(alan.x() + 50, alan.y() + 50, alan.width() - 100,
                                     alan.height() - 100));
        QCOMPARE(d.focusWidget(), bul<BuyukHarfKutusu>(&d, "NEdit1"));
        QCOMPARE(grid(d)->rowCount(), 0);
        QVERIFY(bul<QGroupBox>(&d, "bilgiPaneli")->isHidden());
        const char* adlar[] = {"sBitBtn2",   "sepettus",          "alinditus",     "onaylanditus",
                               "goruldutus", "parcalihazirlandi", "hazirlanditus", "sevktus"};
        QStringList yazilar;
        for (const char* ad : adlar) yazilar << bul<QToolButton>(&d, ad)->text();
        QCOMPARE(yazilar, QStringList({QString(), sepetYazisi}) + durumlar);
        QCOMPARE(bul<QToolButton>(&d, "sepettus")->toolTip(),
                 QStringLiteral("Sipariş sepetinde \nstok olan carileri listeler."));
        QCOMPARE(bul<QToolButton>(&d, "alinditus")->toolTip(),
                 QStringLiteral("Yeni Alınan \nSiparişleri Listeler"));
        QCOMPARE(bul<QToolButton>(&d, "sBitBtn2")->toolTip(),
                 QStringLiteral("Tüm Carileri Listeler"));
        // The grid's headings are the column names.
        QCOMPARE(grid(d)->visibleFields(),
                 QStringList({"CARIKOD", "CARIADI", "SATICISI", "TLBAKIYE", "DURUM", "SEPET",
                              "ALINDI", "ONAYLANDI", "GORULDU", "HAZIRLANDI",
                              "PARCALIHAZIRLANDI"}));
        QVERIFY(grid(d)->chooserCaptions().contains(QStringLiteral("CARINO")));
        QVERIFY(grid(d)->chooserCaptions().contains(QStringLiteral("EMAIL")));
      }();
      return int(QDialog::Rejected);
    };
    QCOMPARE(ac(sahne), CariSecimi::Kapatildi);
    QCOMPARE(sahne.acilan, 1);
  }

  // When the counters cannot be had the window does not open and the error
  // goes to the general error display.
  void noCountersNoWindow() {
    bag_->setPort(kapaliPort());
    QStringList hatalar;
    const SeamGuard hata(setErrorHook,
                         [&](const std::exception_ptr& e) { hatalar << errorText(e); });
    Sahne sahne;
    QCOMPARE(ac(sahne), CariSecimi::Acilmadi);
    QCOMPARE(sahne.acilan, 0);
    QCOMPARE(hatalar.size(), 1);
  }

  // ---- Search and lists --------------------------------------------------------

  // Enter sends the text with "ı" made "i" and trimmed; the rows come, best
  // fitted, the first focused and shown in the panel; the text is selected
  // and focused again. "Tüm Carileri Listeler" empties the box first.
  void searchAndListAll() {
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      auto* kutu = bul<BuyukHarfKutusu>(&d, "NEdit1");
      [&] {
        kutu->setText(QStringLiteral("  ıı") + sutun(*musteriler(), 0, u"CARIKOD").left(3) +
                      QStringLiteral("  "));
        const QString gonderilecek = kutu->text().replace(QChar(0x0131), u'i').trimmed();
        QVERIFY(!gonderilecek.contains(QChar(0x0131)));
        // Searched: the text, then a text that finds the customers.
        enter(kutu);
        kutu->setText(QStringLiteral("  ") + sutun(*musteriler(), 1, u"CARIKOD") +
                      QStringLiteral(" "));
        enter(kutu);
        auto c = s_->cagrilar(QStringLiteral("CariAra"));
        QCOMPARE(c.size(), 2);
        QCOMPARE(c[0].metin, gonderilecek);
        QCOMPARE(c[1].metin, sutun(*musteriler(), 1, u"CARIKOD"));
        QCOMPARE(c[1].carino, musteri_);
        Grid* g = grid(d);
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->focusedRow(), g->shownRow(0));
        QCOMPARE(g->footerText(u"CARIKOD"), QStringLiteral("1"));
        QVERIFY(bul<QGroupBox>(&d, "bilgiPaneli")->isVisible());
        QCOMPARE(bul<QLabel>(&d, "CARIKODl")->text(), sutun(*musteriler(), 1, u"CARIKOD"));
        QCOMPARE(kutu->selectedText(), kutu->text());
        QCOMPARE(d.focusWidget(), kutu);

        // Everything: the box emptied, the empty text sent, every customer.
        QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
        c = s_->cagrilar(QStringLiteral("CariAra"));
        QCOMPARE(c.size(), 3);
        QCOMPARE(c[2].metin, QString());
        QCOMPARE(kutu->text(), QString());
        QCOMPARE(g->rowCount(), musteriler()->rowCount());
        QCOMPARE(g->footerText(u"CARIKOD"), QString::number(musteriler()->rowCount()));
        QCOMPARE(g->focusedRow(), g->shownRow(0));
        QCOMPARE(d.focusWidget(), kutu);
        // The panel follows the focused row.
        g->setFocusedRow(g->shownRow(2));
        QCOMPARE(bul<QLabel>(&d, "CARIADIl")->text(),
                 sutun(d.CARILER(), g->shownRow(2), u"CARIADI"));
      }();
      return int(QDialog::Rejected);
    };
    ac(sahne);
  }

  // The counter buttons list by their kind; only after the cart's list does
  // the focus go back to the search box.
  void countersListByKind() {
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      const char* adlar[] = {"sepettus",          "alinditus",     "onaylanditus", "goruldutus",
                             "parcalihazirlandi", "hazirlanditus", "sevktus"};
      Grid* g = grid(d);
      [&] {
        for (int n = 1; n <= 7; ++n) {
          g->view()->setFocus(Qt::OtherFocusReason);
          QTest::mouseClick(bul<QToolButton>(&d, adlar[n - 1]), Qt::LeftButton);
          const auto c = s_->cagrilar(QStringLiteral("CariSepetVer"));
          QCOMPARE(c.size(), n);
          QCOMPARE(c.last().n, n);
          QCOMPARE(c.last().carino, musteri_);
          QCOMPARE(g->rowCount(), s_->h().as(*bilgi_)->CariSepetVer(bilgi_.get(), n)->rowCount());
          QCOMPARE(d.focusWidget() == bul<BuyukHarfKutusu>(&d, "NEdit1"), n == 1);
        }
      }();
      return int(QDialog::Rejected);
    };
    ac(sahne);
  }

  // A server that cannot be reached: the general error display says so and
  // the list stays as it was.
  void serverAwayLeavesTheList() {
    QStringList hatalar;
    const SeamGuard hata(setErrorHook,
                         [&](const std::exception_ptr& e) { hatalar << errorText(e); });
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      [&] {
        QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
        const int satir = grid(d)->rowCount();
        QVERIFY(satir > 1);
        bag_->setPort(kapaliPort());
        enter(bul<BuyukHarfKutusu>(&d, "NEdit1"));
        QTest::mouseClick(bul<QToolButton>(&d, "alinditus"), Qt::LeftButton);
        QCOMPARE(hatalar.size(), 2);
        QCOMPARE(grid(d)->rowCount(), satir);
        QVERIFY(d.isVisible());
      }();
      return int(QDialog::Rejected);
    };
    ac(sahne);
  }

  // ---- Choosing -------------------------------------------------------------

  // "Seç" and the double click: nothing without a focused row or on a row
  // whose CARINO is 0 (the window stays open, the record unchanged);
  // otherwise number, code and name go into the login record, the rest stays.
  void choosing_data() {
    QTest::addColumn<QString>("nasil");
    QTest::addColumn<int>("satir");  // -1: no row focused
    QTest::addColumn<bool>("secilir");
    QTest::newRow("Seç, no row") << "Seç" << -1 << false;
    QTest::newRow("Seç, CARINO 0") << "Seç" << 0 << false;
    QTest::newRow("Seç") << "Seç" << 1 << true;
    QTest::newRow("double click, CARINO 0") << "double click" << 0 << false;
    QTest::newRow("double click") << "double click" << 2 << true;
  }
  void choosing() {
    QFETCH(QString, nasil);
    QFETCH(int, satir);
    QFETCH(bool, secilir);
    // The server's list, the first row with CARINO 0.
    s_->cariTablosu([this] {
      auto t = musteriler();
      t->setInteger(0, t->fieldIndex(u"CARINO"), 0);
      return t;
    });
    TSonucBilgisi once;
    once.Kopyala(*bilgi_);
    bool acikKaldi = false;
    QString kod, ad;
    int carino = 0;
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      if (satir < 0) {
        s_->cariTablosu([] {
          auto t = std::make_unique<DataSet>();
          t->addField(QStringLiteral("CARINO"), FieldType::Integer);
          return t;
        });
        QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      } else {
        const int r = g->shownRow(satir);
        carino = tamsayi(d.CARILER(), r, u"CARINO");
        kod = sutun(d.CARILER(), r, u"CARIKOD");
        ad = sutun(d.CARILER(), r, u"CARIADI");
      }
      if (nasil == u"Seç") {
        if (satir >= 0) g->setFocusedRow(g->shownRow(satir));
        QTest::mouseClick(bul<QPushButton>(&d, "Button1"), Qt::LeftButton);
      } else {
        const QPoint yer = hucre(g, satir, "CARIADI");
        QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {}, yer);
        QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, yer);
      }
      acikKaldi = d.isVisible() && d.result() != QDialog::Accepted;
      return d.result();
    };
    const CariSecimi sonuc = ac(sahne);
    QCOMPARE(sonuc == CariSecimi::Secildi, secilir);
    QCOMPARE(acikKaldi, !secilir);
    TSonucBilgisi beklenen;
    beklenen.Kopyala(once);
    if (secilir) {
      QVERIFY(carino > 0 && carino != once.CARINO());
      beklenen.SetCARINO(carino);
      beklenen.Setcarikod(kod);
      beklenen.SetCariAdi(ad);
    }
    QCOMPARE(toObjectForm(bilgi_.get()), toObjectForm(&beklenen));
  }

  // ---- Reports ----------------------------------------------------------------

  // Each entry with its date dialog: the server receives the report, the
  // user's number, the customer (for the sales table the login record's,
  // not the row's), the representative and the dates as day numbers; the
  // file rapor<report + customer>.pdf in Documents reaches the shell whole.
  void reports_data() {
    QTest::addColumn<QString>("giris");
    QTest::addColumn<int>("raporno");
    QTest::addColumn<QString>("musteri");  // "satir", "bilgi" or "0"
    QTest::addColumn<QString>("satici");   // "satir" or the text
    QTest::addColumn<bool>("ikiTarih");
    QTest::newRow("Cari Özeti Göster") << "C1" << 6 << "satir" << "satir" << false;
    QTest::newRow("Cari Alış Satış Tablosu (Satıcılı)")
        << "CariAlSatTablosuSatcl1" << 7 << "bilgi" << "satir" << true;
    QTest::newRow("Cari Toplu Alacak Vadeleri")
        << "CariTopluAlacakVadeleri1" << 6 << "0" << "ADI" << false;
  }
  void reports() {
    QFETCH(QString, giris);
    QFETCH(int, raporno);
    QFETCH(QString, musteri);
    QFETCH(QString, satici);
    QFETCH(bool, ikiTarih);
    const QDate t1(2026, 10, 1), t2(2026, 11, 30);
    bool ikinciGorunur = false;
    QString labels;
    int satirCarino = 0;
    QString satirSatici;
    Sahne sahne;
    sahne.tarih = [&](Ttarihsec& t) {
      ikinciGorunur = bul<QDateTimeEdit>(&t, "DateTimePicker2")->isVisible();
      labels = bul<QLabel>(&t, "Label1")->text() + "|" + bul<QLabel>(&t, "Label2")->text();
      bul<QDateTimeEdit>(&t, "DateTimePicker1")->setDateTime(QDateTime(t1, QTime(15, 45)));
      bul<QDateTimeEdit>(&t, "DateTimePicker2")->setDateTime(QDateTime(t2, QTime(9, 5)));
      QTest::mouseClick(bul<QPushButton>(&t, "Button1"), Qt::LeftButton);
      return t.result();
    };
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      // Another row than the login record's customer.
      Grid* g = grid(d);
      int poz = 0;
      while (tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO") == musteri_) ++poz;
      g->setFocusedRow(g->shownRow(poz));
      satirCarino = tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO");
      satirSatici = sutun(d.CARILER(), g->shownRow(poz), u"SATICISI");
      eylem(d, qPrintable(giris))->trigger();
      return int(QDialog::Rejected);
    };
    ac(sahne);
    QCOMPARE(sahne.siniflar, QStringList({"vlm::Tseccari", "vlm::Ttarihsec"}));
    QCOMPARE(labels, QStringLiteral("Tarih 1:|Tarih 1:"));
    QCOMPARE(ikinciGorunur, ikiTarih);
    const int carino = musteri == u"satir" ? satirCarino : musteri == u"bilgi" ? musteri_ : 0;
    const QString saticiadi = satici == u"satir" ? satirSatici : bilgi_->ADI();
    const auto c = s_->cagrilar(QStringLiteral("RaporGetir"));
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].n, raporno);
    QCOMPARE(c[0].bolum, raporno);
    QCOMPARE(c[0].idno, bilgi_->Sirano());
    QCOMPARE(c[0].carino, carino);
    QCOMPARE(c[0].metin, saticiadi);
    QCOMPARE(c[0].tarih1, toDayCount(t1));
    QCOMPARE(c[0].tarih2, toDayCount(ikiTarih ? t2 : t1));
    const QString yol = ev_.path() + QStringLiteral("/Documents/rapor") +
                        QString::number(raporno + carino) + QStringLiteral(".pdf");
    QCOMPARE(kabuk_, QStringList{yol});
    QVERIFY(kabukBaytlari_[0].startsWith("%PDF-"));
    QVERIFY(kabukBaytlari_[0].trimmed().endsWith("%%EOF"));
    QCOMPARE(bilgi_->CARINO(), musteri_);
  }

  // Nothing is asked for when the needed row is missing or the date dialog
  // is cancelled; a stream shorter than announced opens nothing, silently.
  void reportsThatDoNothing() {
    ScriptedMessages m;
    Sahne sahne;
    sahne.tarih = [](Ttarihsec&) { return int(QDialog::Rejected); };
    sahne.seccari = [&](Tseccari& d) {
      // No row yet: the entries that need one do nothing, not even ask for dates.
      eylem(d, "C1")->trigger();
      eylem(d, "CariAlSatTablosuSatcl1")->trigger();
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      eylem(d, "C1")->trigger();                        // dates cancelled
      eylem(d, "CariTopluAlacakVadeleri1")->trigger();  // dates cancelled
      s_->rapor(QByteArray("%PDF-1.4 kısa"), 5000);
      sahne.tarih = [](Ttarihsec& t) {
        QTest::mouseClick(bul<QPushButton>(&t, "Button1"), Qt::LeftButton);
        return t.result();
      };
      eylem(d, "C1")->trigger();
      return int(QDialog::Rejected);
    };
    ac(sahne);
    QCOMPARE(sahne.siniflar, QStringList({"vlm::Tseccari", "vlm::Ttarihsec", "vlm::Ttarihsec",
                                          "vlm::Ttarihsec"}));
    QCOMPARE(s_->cagrilar(QStringLiteral("RaporGetir")).size(), 1);
    const int carino = tamsayi(*musteriler(), 0, u"CARINO");
    QVERIFY(!QFile::exists(ev_.path() + QStringLiteral("/Documents/rapor") +
                           QString::number(6 + carino) + QStringLiteral(".pdf")));
    QVERIFY(kabuk_.isEmpty());
    QVERIFY(m.shown().isEmpty());
  }

  // "Bakiyelerini Göster" hands the balance window a copy of the login
  // record with the row's customer; the program's record stays.
  void balancesGetACopyWithTheRowsCustomer() {
    TSonucBilgisi once;
    once.Kopyala(*bilgi_);
    QList<std::pair<QByteArray, QString>> verilen;  // the record, the owner's class
    Connection* verilenBag = nullptr;
    int satirCarino = 0;
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      eylem(d, "B1")->trigger();  // no row: nothing
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      g->setFocusedRow(g->shownRow(1));
      satirCarino = tamsayi(d.CARILER(), g->shownRow(1), u"CARINO");
      eylem(d, "B1")->trigger();
      return int(QDialog::Rejected);
    };
    ac(sahne, [&](Connection& bag, const TSonucBilgisi& bilgi, QWidget* sahip) {
      verilenBag = &bag;
      verilen << std::pair(toObjectForm(&bilgi),
                           QString::fromLatin1(sahip->metaObject()->className()));
    });
    QCOMPARE(verilen.size(), 1);
    TSonucBilgisi beklenen;
    beklenen.Kopyala(once);
    beklenen.SetCARINO(satirCarino);
    QVERIFY(satirCarino != once.CARINO());
    QCOMPARE(verilen[0].first, toObjectForm(&beklenen));
    QCOMPARE(verilen[0].second, QStringLiteral("vlm::Tseccari"));
    QCOMPARE(verilenBag, bag_.get());
    QCOMPARE(toObjectForm(bilgi_.get()), toObjectForm(&once));
  }

  // Through the program's own hook: the open balances of the row's account,
  // maximised, with the columns the customer selection shows.
  void balancesOpenForTheRowsAccount() {
    int satirCarino = 0;
    QStringList gorunen;
    bool buyuk = false;
    int satir = -1;
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      g->setFocusedRow(g->shownRow(1));
      satirCarino = tamsayi(d.CARILER(), g->shownRow(1), u"CARINO");
      eylem(d, "B1")->trigger();
      return int(QDialog::Rejected);
    };
    sahne.diger = [&](QDialog& d) {
      if (auto* b = qobject_cast<Tbakiyesiparisler*>(&d)) {
        buyuk = b->windowState() & Qt::WindowMaximized;
        gorunen = grid(*b)->visibleFields();
        satir = b->bakiyesepet().rowCount();
      }
      return int(QDialog::Rejected);
    };
    ac(sahne, BakiyeGosterici());
    QCOMPARE(sahne.siniflar,
             QStringList({QStringLiteral("vlm::Tseccari"), QStringLiteral("vlm::Tbakiyesiparisler")}));
    QVERIFY(buyuk);
    for (const char* a : {"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"})
      QVERIFY2(gorunen.contains(QString::fromLatin1(a)), a);
    QVERIFY(!gorunen.contains(QStringLiteral("ILKFIYAT")));  // a type-1 representative
    QVERIFY(satir > 0);
    QCOMPARE(satir, s_->h().yonetici()->BakiyelerVer2(satirCarino)->rowCount());
  }

  // ---- The openers -------------------------------------------------------------

  // The login's selection: the window on the login's connection and record;
  // true only after a choice.
  void loginSelection() {
    Tgirisform giris;
    giris.bagim = bag_.get();
    bilgi_->SetCARINO(0);
    giris.Bilgim = bilgi_.get();
    const Tgirisform::CariSecici secici = GiristeCariSecici();
    for (bool sec : {false, true}) {
      s_->sifirla();
      Sahne sahne;
      sahne.seccari = [&](Tseccari& d) {
        QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
        if (sec) QTest::mouseClick(bul<QPushButton>(&d, "Button1"), Qt::LeftButton);
        return d.result();
      };
      bool sonuc = !sec;
      sahne.oyna([&] { sonuc = secici(giris); });
      QCOMPARE(sonuc, sec);
      QCOMPARE(bilgi_->CARINO(), sec ? musteri_ : 0);
      QCOMPARE(s_->cagrilar().first().islem, QStringLiteral("SepetSayisi"));
    }
  }

  // "Vazgeç" ends the program with exit code 0, also from the main window.
  void cancelEndsTheProgram() {
    Pencere p(*s_, 1, musteri_);
    QList<int> kodlar;
    const SeamGuard cikis(setExitHook, [&](int k) { kodlar << k; });
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QPushButton>(&d, "Button2"), Qt::LeftButton);
      return d.result();
    };
    sahne.oyna([&] { QTest::mouseClick(p.baskaCari(), Qt::LeftButton); });
    QCOMPARE(sahne.acilan, 1);
    QCOMPARE(kodlar, QList<int>{0});
  }

  // "Başka Cari Seç": after a choice, and also after the close box (which
  // keeps the customer), the header shows the record, the cart is loaded
  // for it, the stock list is emptied with the caption "0=Stok Listesi" and
  // shown, the search text selected and focused.
  void anotherCustomerRefreshesTheMainWindow_data() {
    QTest::addColumn<bool>("sec");
    QTest::newRow("chosen") << true;
    QTest::newRow("close box") << false;
  }
  void anotherCustomerRefreshesTheMainWindow() {
    QFETCH(bool, sec);
    Pencere p(*s_, 1, musteri_);
    p.sepetiBekle();
    p.stokAra(QStringLiteral("FREN"));
    QVERIFY(p.ana.stokListesi().stok().rowCount() > 0);
    p.form.sayfayiAc(p.ana.yeniler().sayfa());
    p.form.aramaKutusu()->setText(QStringLiteral("FREN"));
    p.form.aramaKutusu()->deselect();
    s_->sifirla();

    QString yeniAd;
    int yeni = 0;
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      int poz = 0;
      while (tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO") == musteri_) ++poz;
      g->setFocusedRow(g->shownRow(poz));
      yeni = tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO");
      yeniAd = sutun(d.CARILER(), g->shownRow(poz), u"CARIADI");
      if (sec) QTest::mouseClick(bul<QPushButton>(&d, "Button1"), Qt::LeftButton);
      else d.close();
      return d.result();
    };
    sahne.oyna([&] { QTest::mouseClick(p.baskaCari(), Qt::LeftButton); });
    QCOMPARE(sahne.acilan, 1);
    const int beklenen = sec ? yeni : musteri_;
    const TSonucBilgisi& b = p.oturum.sbilgi();
    QCOMPARE(b.CARINO(), beklenen);
    if (sec) QCOMPARE(b.CariAdi(), yeniAd);
    QCOMPARE(p.etiket("cariadilbl"), b.CariAdi());
    QCOMPARE(p.etiket("kullanicilbl"), b.ADI());
    QCOMPARE(p.etiket("saticilbl"), b.SaticiAdi() + QStringLiteral(" Telefonu: ") +
                                        b.SaticiTelefon() + QStringLiteral(" email: ") +
                                        b.SaticiMail());
    // The cart loaded for the record's customer.
    const auto sepet = s_->cagrilar(QStringLiteral("SepetVer2"));
    QVERIFY(!sepet.isEmpty());
    QCOMPARE(sepet.last().carino, beklenen);
    QCOMPARE(p.oturum.sepet().rowCount(), s_->h().yonetici()->SepetVer2(beklenen)->rowCount());
    // The stock list.
    QCOMPARE(p.ana.stokListesi().stok().rowCount(), 0);
    QCOMPARE(p.sekmeler()->tabText(0), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(p.sekmeler()->currentWidget(), p.ana.stokListesi().sayfa());
    QCOMPARE(p.form.aramaKutusu()->selectedText(), QStringLiteral("FREN"));
    QCOMPARE(p.form.focusWidget(), p.form.aramaKutusu());
  }

  // A stock search and a cart load still running when another customer is
  // chosen bring nothing of the previous customer back: the list ends empty,
  // the cart with the new customer's rows.
  void runningLoadsGiveWayToTheNewCustomer() {
    // Both customers have lines in their carts.
    const auto liste = musteriler();
    for (int r = 0; r < 2; ++r) {
      TSonucBilgisi b;
      b.Kopyala(*bilgi_);
      b.SetCARINO(tamsayi(*liste, r, u"CARINO"));
      const auto urunler = s_->h().as(b)->StokAraGetir(QStringLiteral("FRE"), &b);
      for (int u = 0; u < 2; ++u)
        QCOMPARE(s_->h().as(b)->SepetEkle2(&b, b.CARINO(),
                                             tamsayi(*urunler, u + r, u"STOK_STOKNO"), {}, {}, 1,
                                             20, 10, 0, b.Sirano(), 0, 0, 0, 0),
                 1);
    }
    Pencere p(*s_, 1, musteri_);
    p.sepetiBekle();
    p.form.aramaKutusu()->setText(QStringLiteral("FREN"));
    p.ana.stokListesi().Ara();
    QVERIFY(p.ana.stokListesi().aramaSuruyor());
    p.form.sayfayiAc(p.ana.sepet().sayfa());
    QVERIFY(p.ana.sepet().mesgul());
    int yeni = 0;
    Sahne sahne;
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      int poz = 0;
      while (tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO") == musteri_) ++poz;
      g->setFocusedRow(g->shownRow(poz));
      yeni = tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO");
      QTest::mouseClick(bul<QPushButton>(&d, "Button1"), Qt::LeftButton);
      return d.result();
    };
    sahne.oyna([&] { p.ana.CariDegistir(); });
    QTRY_VERIFY_WITH_TIMEOUT(!p.ana.stokListesi().aramaSuruyor(), 30000);
    p.sepetiBekle();
    QCOMPARE(p.oturum.sbilgi().CARINO(), yeni);
    QCOMPARE(p.ana.stokListesi().stok().rowCount(), 0);
    QCOMPARE(p.sekmeler()->tabText(0), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(s_->cagrilar(QStringLiteral("SepetVer2")).last().carino, yeni);
    const auto beklenen = s_->h().yonetici()->SepetVer2(yeni);
    QVERIFY(beklenen->rowCount() > 0);
    QCOMPARE(p.oturum.sepet().rowCount(), beklenen->rowCount());
    for (int r = 0; r < p.oturum.sepet().rowCount(); ++r)
      QCOMPARE(tamsayi(p.oturum.sepet(), r, u"CARINO"), yeni);
  }

  // The whole way: a representative chooses a customer at login, orders
  // for it through the windows, switches to another with "Başka Cari Seç"
  // and opens a report.
  void representativeOrdersSwitchesAndFetchesAReport() {
    ScriptedMessages m;
    const auto liste = musteriler();
    const int ilk = tamsayi(*liste, 0, u"CARINO");
    const int ikinci = tamsayi(*liste, 1, u"CARINO");
    const int onceki = s_->h().store->previousOrders(ilk).rowCount();
    // The first customer starts with an empty cart.
    {
      TSonucBilgisi b;
      b.Kopyala(*bilgi_);
      b.SetCARINO(ilk);
      s_->h().as(b)->SepetHepsiniSil(&b);
    }
    Sahne sahne;
    int secilecek = 0;
    sahne.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      int poz = 0;
      while (tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO") != secilecek) ++poz;
      QTest::mouseDClick(g->view()->viewport(), Qt::LeftButton, {}, hucre(g, poz, "CARIKOD"));
      return d.result();
    };
    auto giris = [this, &sahne, &secilecek, ilk](QWidget* sahip, Oturum& o) {
      o.bagc().setHostName(QStringLiteral("127.0.0.1"));
      o.bagc().setPort(s_->h().rpc.port());
      o.sbilgi().Kopyala(*s_->giris(1));
      o.sbilgi().SetDisip(QStringLiteral("85.1.2.3"));
      secilecek = ilk;
      bool secildi = false;
      sahne.oyna([&] {
        secildi = CariSecimiCalistir(sahip, o.bagc(), o.sbilgi()) == CariSecimi::Secildi;
      });
      return secildi;
    };
    AnaPencere ana(giris);
    TForm1& f = ana.form();
    f.resize(1200, 700);
    f.GirisYap();
    f.show();
    QCOMPARE(ana.oturum().sbilgi().CARINO(), ilk);

    // The order: search, double click, quantity 3, OK; the cart, the mark,
    // "Gönder" with the first choices, "Evet".
    f.aramaKutusu()->setText(QStringLiteral("FREN"));
    ana.stokListesi().Ara();
    QTRY_VERIFY_WITH_TIMEOUT(!ana.stokListesi().aramaSuruyor(), 30000);
    Grid* sg = bul<Grid>(&f, "cxGrid1");
    QVERIFY(sg->rowCount() > 0);
    Sahne siparis;
    siparis.diger = [](QDialog& d) {
      if (auto* t = qobject_cast<Tstokayarinti*>(&d)) {
        t->adet->setValue(3);
        QTest::mouseClick(t->ParcaliTus1, Qt::LeftButton);
        return t->result();
      }
      if (auto* o = qobject_cast<TONAYSIP*>(&d)) {
        for (RadioGroup* g : {o->teslimbox, o->boxkargo})
          QTest::mouseClick(g->button(2), Qt::LeftButton, {},
                            QPoint(6, g->button(2)->height() / 2));
        o->kargocombo->setCurrentIndex(o->kargocombo->findText("Ege Hattı Ambar"));
        QTest::mouseClick(o->Button1, Qt::LeftButton);
        return o->result();
      }
      return int(QDialog::Rejected);
    };
    siparis.oyna([&] {
      QTest::mouseDClick(sg->view()->viewport(), Qt::LeftButton, {}, hucre(sg, 0, "ADI"));
    });
    QCOMPARE(s_->h().yonetici()->SepetVer2(ilk)->rowCount(), 1);
    f.sayfayiAc(ana.sepet().sayfa());
    QTRY_VERIFY_WITH_TIMEOUT(!ana.sepet().mesgul(), 30000);
    Grid* sepet = bul<Grid>(&f, "cxGrid2");
    QCOMPARE(sepet->rowCount(), 1);
    QTest::mouseDClick(sepet->view()->viewport(), Qt::LeftButton, {}, hucre(sepet, 0, "SEC"));
    QTRY_COMPARE_WITH_TIMEOUT(ana.oturum().sepet().intValue(0, ana.oturum().sepet().fieldIndex(u"SEC")),
                              1, 10000);
    siparis.oyna([&] {
      QTest::mouseClick(bul<QPushButton>(ana.sepet().sayfa(), "Button1"), Qt::LeftButton);
    });
    QCOMPARE(m.texts(), QStringList{"Siparişiniz Gönderildi !"});
    const server::Table siparisler = s_->h().store->previousOrders(ilk);
    QCOMPARE(siparisler.rowCount(), onceki + 1);
    QCOMPARE(siparisler.value(0, "KARGOADI").toString(), QStringLiteral("Ege Hattı Ambar"));
    QCOMPARE(s_->h().yonetici()->SepetVer2(ilk)->rowCount(), 0);

    // Another customer.
    secilecek = ikinci;
    sahne.oyna([&] { QTest::mouseClick(bul<QPushButton>(&f, "musteritus"), Qt::LeftButton); });
    QCOMPARE(ana.oturum().sbilgi().CARINO(), ikinci);
    QCOMPARE(bul<QLabel>(&f, "cariadilbl")->text(), sutun(*liste, 1, u"CARIADI"));
    QCOMPARE(s_->cagrilar(QStringLiteral("SepetVer2")).last().carino, ikinci);

    // A report on it: the account summary of the focused customer.
    Sahne rapor;
    rapor.seccari = [&](Tseccari& d) {
      QTest::mouseClick(bul<QToolButton>(&d, "sBitBtn2"), Qt::LeftButton);
      Grid* g = grid(d);
      int poz = 0;
      while (tamsayi(d.CARILER(), g->shownRow(poz), u"CARINO") != ikinci) ++poz;
      g->setFocusedRow(g->shownRow(poz));
      eylem(d, "C1")->trigger();
      return int(QDialog::Rejected);
    };
    rapor.tarih = [](Ttarihsec& t) {
      QTest::mouseClick(bul<QPushButton>(&t, "Button1"), Qt::LeftButton);
      return t.result();
    };
    rapor.oyna([&] { QTest::mouseClick(bul<QPushButton>(&f, "musteritus"), Qt::LeftButton); });
    QCOMPARE(kabuk_, QStringList{ev_.path() + QStringLiteral("/Documents/rapor") +
                                 QString::number(6 + ikinci) + QStringLiteral(".pdf")});
    QVERIFY(kabukBaytlari_[0].startsWith("%PDF-"));
    QVERIFY(kabukBaytlari_[0].trimmed().endsWith("%%EOF"));
    QCOMPARE(ana.oturum().sbilgi().CARINO(), ikinci);  // closed: still the same customer
  }
};

QTEST_MAIN(SeccariTest)
#include "test_seccari.moc"
