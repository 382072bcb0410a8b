// "Raporlar" opened from the general menu of the assembled main window,
// against the reference server on loopback: the dates sent, the tab that
// loads, the groups with their footers, the products' sums, and a server
// that cannot be reached or answers with an error.
#include <QAction>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "async.h"
#include "bul.h"
#include "daycount.h"
#include "error.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "pencere.h"
#include "sayibicim.h"
#include "seamguard.h"
#include "seams.h"
#include "traporform.h"

using namespace vlm;
using vlm::test::bul;
using vlm::test::Pencere;
using vlm::test::SeamGuard;

namespace {

// Orders taken: (SATICIADI, TUTAR) per row, dated in June 2024.
DataSet siparisler(const QList<std::pair<const char*, double>>& satirlar) {
  DataSet ds;
  ds.addField(QStringLiteral("SATICIADI"), FieldType::String);
  ds.addField(QStringLiteral("TARIH"), FieldType::Date);
  ds.addField(QStringLiteral("IDNO"), FieldType::Integer);
  ds.addField(QStringLiteral("CARIADI"), FieldType::String);
  ds.addField(QStringLiteral("TUTAR"), FieldType::Float);
  int n = 0;
  for (const auto& [satici, tutar] : satirlar) {
    const int r = ds.appendRow();
    ds.setString(r, 0, QString::fromUtf8(satici));
    ds.setDateTime(r, 1, QDateTime(QDate(2024, 6, 1 + n), QTime(0, 0)));
    ds.setInteger(r, 2, 100 + n++);
    ds.setString(r, 3, QStringLiteral("Cari %1").arg(n));
    ds.setFloat(r, 4, tutar);
  }
  return ds;
}

}  // namespace

class RaporTest : public QObject {
  Q_OBJECT
  std::unique_ptr<test::BelgeSunucusu> s_;
  std::optional<ScriptedMessages> mesajlar_;

  // Opens "Raporlar" through the menu entry and runs `icinde` on it while it
  // is open; false when no window opened.
  bool ac(Pencere& p, const std::function<void(Traporform*)>& icinde) {
    bool acildi = false;
    const SeamGuard modal(setModalHook, [&](QDialog* d) {
      acildi = true;
      d->show();
      icinde(qobject_cast<Traporform*>(d));
      return int(QDialog::Rejected);
    });
    bul<QAction>(&p.form, "R1")->trigger();
    return acildi;
  }
  static void goster(Traporform* f) { bul<QPushButton>(f, "Button1")->click(); }
  static void sekme(Traporform* f, int i) { bul<QTabWidget>(f, "cxPageControl1")->setCurrentIndex(i); }
  static void tarihler(Traporform* f, const QDate& a, const QDate& b) {
    bul<QDateTimeEdit>(f, "tarih1")->setDate(a);
    bul<QDateTimeEdit>(f, "tarih2")->setDate(b);
  }

 private Q_SLOTS:
  void initTestCase() {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    s_ = std::make_unique<test::BelgeSunucusu>();
    setWaitHook([](int) {});
  }
  void cleanupTestCase() {
    setWaitHook({});
    s_.reset();
  }
  void init() {
    s_->sifirla();
    mesajlar_.emplace();
  }
  void cleanup() { mesajlar_.reset(); }

  // Opened and "Göster" at once: today to today on "Alınan Siparişler",
  // with a copy of the login record; maximised; groups collapsed; the other
  // tab not asked.
  void todayToTodayAtOnce() {
    Pencere p(*s_, 1);
    const double bugun = toDayCount(QDate::currentDate());
    bool tamam = false;
    QVERIFY(ac(p, [&](Traporform* f) {
      QCOMPARE(f->windowTitle(), QStringLiteral("Raporlar"));
      QVERIFY(f->windowState() & Qt::WindowMaximized);
      QCOMPARE(bul<QDateTimeEdit>(f, "tarih1")->date(), QDate::currentDate());
      QCOMPARE(bul<QDateTimeEdit>(f, "tarih2")->date(), QDate::currentDate());
      QCOMPARE(bul<QTabWidget>(f, "cxPageControl1")->tabText(0), QStringLiteral("Alınan Siparişler"));
      goster(f);
      QCOMPARE(s_->istekler(), (QList<test::Istek>{{"RaporAlinanSiparisler", {bugun, bugun},
                                                    p.oturum.sbilgi().ADI()}}));
      Grid* g = bul<Grid>(f, "cxGrid1");
      for (int i = 0; i < g->groupCount(); ++i) QVERIFY(!g->isGroupExpanded(i));
      QVERIFY(g->rowIndicator());
      QCOMPARE(g->groupField(), QStringLiteral("SATICIADI"));
      QCOMPARE(f->stok.rowCount(), 0);
      QVERIFY(!f->bag->isOpen());
      tamam = true;
    }));
    QVERIFY(tamam);
    QVERIFY(mesajlar_->shown().isEmpty());
  }

  // One representative's three orders of 10, 20 and 30,5 form a group whose
  // footer sums 60,50 over 3 orders; the grand footer covers every group.
  void groupFootersSumAndCount() {
    s_->tablo("RaporAlinanSiparisler", [] {
      return siparisler({{"AHMET YILMAZ", 10}, {"AHMET YILMAZ", 20}, {"AHMET YILMAZ", 30.5},
                         {"ZEYNEP KAYA", 4.25}});
    });
    Pencere p(*s_, 2);
    QVERIFY(ac(p, [&](Traporform* f) {
      goster(f);
      Grid* g = bul<Grid>(f, "cxGrid1");
      QCOMPARE(g->groupCount(), 2);
      const int tutar = g->columnIndex(u"TUTAR"), tarih = g->columnIndex(u"TARIH");
      GridProxyModel* m = g->proxy();
      QVERIFY(m->groupText(0).contains(QStringLiteral("AHMET YILMAZ")));
      QCOMPARE(m->groupFooterText(0, tutar), QStringLiteral("60,50"));
      QCOMPARE(m->groupFooterText(0, tarih), QStringLiteral("3"));
      QCOMPARE(m->groupFooterText(1, tutar), QStringLiteral("4,25"));
      QCOMPARE(m->groupFooterText(1, tarih), QStringLiteral("1"));
      QCOMPARE(g->footerText(u"TUTAR"), QStringLiteral("64,75"));
      QCOMPARE(g->footerText(u"TARIH"), QStringLiteral("4"));
      // Collapsed: only the group rows and their footers are rows of the view.
      QCOMPARE(m->rowCount(), 4);
      for (int i = 0; i < 4; ++i) QVERIFY(m->rowKind(i) != GridProxyModel::DataRow);
      // Headed by the column names; the hidden ones as the layout says.
      QCOMPARE(g->visibleFields(),
               QStringList({"TARIH", "VERGI", "NETTUTAR", "TUTAR", "KARGO", "TESLIM", "VEREN",
                            "CARIKOD", "CARIADI", "DURUM", "KARGOADI"}));
      QCOMPARE(g->column(tutar).captionText(), QStringLiteral("TUTAR"));
    }));
  }

  // Each tab keeps its rows: switching asks nothing; "Göster" on "Satılan
  // Stoklar" loads that one only, with its four sums.
  void theOtherTabIsLeftAlone() {
    s_->tablo("RaporAlinanSiparisler", [] { return siparisler({{"AHMET YILMAZ", 10}}); });
    Pencere p(*s_, 1);
    QVERIFY(ac(p, [&](Traporform* f) {
      tarihler(f, QDate(2024, 1, 1), QDate(2024, 6, 14));
      goster(f);
      QCOMPARE(f->siparis.rowCount(), 1);
      sekme(f, 1);
      sekme(f, 0);
      sekme(f, 1);
      QCOMPARE(s_->islemler(), QStringList{QStringLiteral("RaporAlinanSiparisler")});
      goster(f);
      QCOMPARE(s_->islemler(), QStringList({"RaporAlinanSiparisler", "RaporEnCokSatilanStoklar"}));
      QCOMPARE(f->siparis.rowCount(), 1);
      QVERIFY(f->stok.rowCount() > 0);
      QCOMPARE(f->stok.recNo(), 0);
      Grid* g = bul<Grid>(f, "cxGrid2");
      QCOMPARE(g->visibleFields(), QStringList({"BARKOD", "KOD", "ADI", "DEPARTMAN", "MIKTAR",
                                                "NETTUTAR", "TLVERGI", "TUTAR"}));
      for (const char* alan : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"}) {
        double toplam = 0;
        for (int r = 0; r < f->stok.rowCount(); ++r)
          toplam += f->stok.floatValue(r, f->stok.fieldIndex(QString::fromLatin1(alan)));
        QCOMPARE(g->footerText(QString::fromLatin1(alan)),
                 FormatFloat(QString::fromLatin1(kTutarBicimi), toplam));
      }
    }));
  }

  // A first date after the second goes as it is; ten years apart work.
  void datesAsTheyAre() {
    Pencere p(*s_, 2);
    QVERIFY(ac(p, [&](Traporform* f) {
      tarihler(f, QDate(2024, 6, 14), QDate(2014, 6, 14));
      goster(f);
      tarihler(f, QDate(2014, 6, 14), QDate(2024, 6, 14));
      goster(f);
      const QList<test::Istek> i = s_->istekler();
      QCOMPARE(i.size(), 2);
      QCOMPARE(i[0].degerler, (QVariantList{45457.0, 41804.0}));
      QCOMPARE(i[1].degerler, (QVariantList{41804.0, 45457.0}));
      // Every order of the fixture lies in those ten years.
      auto hepsi = s_->h().as(*s_->giris(2))->RaporAlinanSiparisler(s_->giris(2).get(), 41804, 45457);
      QVERIFY(hepsi->rowCount() > 0);
      QCOMPARE(f->siparis.rowCount(), hepsi->rowCount());
    }));
  }

  // A server that cannot be reached: only the attempts' boxes, no final
  // message, the rows of both tabs kept. A server error reaches the general
  // error display; the rows stay.
  void failuresKeepTheRows() {
    Pencere p(*s_, 2);
    QStringList hatalar;
    const SeamGuard hata(setErrorHook, [&](const std::exception_ptr& e) { hatalar << errorText(e); });
    QVERIFY(ac(p, [&](Traporform* f) {
      tarihler(f, QDate(2024, 1, 1), QDate(2024, 6, 14));
      goster(f);
      sekme(f, 1);
      goster(f);
      const int siparis = f->siparis.rowCount(), stok = f->stok.rowCount();
      QVERIFY(siparis > 0 && stok > 0);
      f->bag->setPort(test::kapaliPort());
      for (int t : {0, 1}) {
        sekme(f, t);
        goster(f);
      }
      QCOMPARE(mesajlar_->shown().size(), 22);
      QVERIFY(!mesajlar_->texts().contains(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
      QCOMPARE(f->siparis.rowCount(), siparis);
      QCOMPARE(f->stok.rowCount(), stok);

      f->bag->setPort(s_->h().rpc.port());
      s_->cevap("RaporEnCokSatilanStoklar", [](Call&) { throw Error(QStringLiteral("Yetkiniz yok")); });
      goster(f);
      QCOMPARE(hatalar, QStringList{QStringLiteral("Yetkiniz yok")});
      QCOMPARE(f->stok.rowCount(), stok);
    }));
    QVERIFY(p.oturum.bagc().port() == s_->h().rpc.port());  // the window's own clone, not the main one
  }
};

QTEST_MAIN(RaporTest)
#include "test_traporform.moc"
