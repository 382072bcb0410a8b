/*
 * StokListesi owns the "Stok Listesi" page in the frame: a grid over a shared dataset, its popup
 * menu, and the frame's search box with its search and clear buttons. Enter or "Ara" starts Ara,
 * which locks the box and the menu, detaches the grid and runs StokAra in a background task on a
 * cloned connection. sonuclandir then undoes all of this on the user-interface thread and writes
 * the caption. suruyor_ guards the entry points while a search runs, and bosaltilacak_ carries a
 * customer change made during a search on to the search's end. Row actions are not handled here;
 * they are emitted as signals with the focused stock number or with the dataset placed on the
 * product.
 */
#include "stoklistesi.h"

#include "async.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "cerceve.h"
#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "mesaj.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "sekme.h"
#include "stokarama.h"
#include "stoksutunlari.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>
#include <QWidget>

namespace vlm {

namespace {
const QString kBaslik = QStringLiteral("Stok Listesi");
}  // namespace

StokListesi::StokListesi(Cerceve& cerceve, Oturum& oturum)
    : cerceve_(cerceve), oturum_(oturum), stok_(std::make_shared<DataSet>()) {
  setObjectName(QStringLiteral("stoklistesi"));
  sayfa_ = new Sayfa;
  // gifstokara_ is the busy indicator the frame returns for the page. Every use checks it for
  // null.
  gifstokara_ = cerceve.sayfaEkle(
      sayfa_, {QStringLiteral("sstoklistesi"), kBaslik, 0, QStringLiteral("gifstokara")});

  Grid* cxGrid1 = ui_.cxGrid1 = new Grid;
  cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  GridLook gorunum = GridLook::standard();
  gorunum.headerHeight = 40;
  cxGrid1->setLook(gorunum);
  cxGrid1->setColumns(StokSutunlari());
  // The footer shows the row count, counted over the OEM1 column.
  cxGrid1->setFooterSummaries({GridSummary(GridSummary::Count, "OEM1")});
  cxGrid1->setDataSet(stok_.get());
  auto* yerlesim = new QVBoxLayout(sayfa_);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  yerlesim->addWidget(cxGrid1);

  QMenu* popstok = ui_.popstok = new QMenu(cxGrid1);
  popstok->setObjectName(QStringLiteral("popstok"));
  ui_.sepeteEkle = popstok->addAction(QStringLiteral("Sepete Ekle"));
  popstok->addSeparator();
  ui_.siparisleriGoster = popstok->addAction(QStringLiteral("Siparişleri Göster"));
  ui_.stokHareketleri = popstok->addAction(QStringLiteral("Stok Hareketleri"));
  popstok->addSeparator();
  ui_.siparisBakiyeleriniz = popstok->addAction(QStringLiteral("Sipariş Bakiyeleriniz"));
  cxGrid1->setPopupMenu(popstok);
  // The popup's "Sepete Ekle" and a double click share one handler.
  connect(ui_.sepeteEkle, &QAction::triggered, this, &StokListesi::cxGrid1DBTableView1DblClick);
  connect(ui_.siparisleriGoster, &QAction::triggered, this, [this] {
    const int no = odaktakiStokNo();
    // A negative number means there is no readable row, so nothing is emitted.
    if (no >= 0) Q_EMIT siparislerIstendi(no);
  });
  connect(ui_.stokHareketleri, &QAction::triggered, this, [this] {
    const int no = odaktakiStokNo();
    if (no >= 0) Q_EMIT hareketlerIstendi(no);
  });
  connect(cxGrid1, &Grid::rowDoubleClicked, this, &StokListesi::cxGrid1DBTableView1DblClick);
  connect(cxGrid1, &Grid::resized, this, [this] {
    // Widths are not recomputed while a search runs and the grid is detached.
    if (!suruyor_) StokSutunGenislikleri();
  });

  cerceve.aramaKutusu()->installEventFilter(this);
  connect(cerceve.araDugmesi(), &QAbstractButton::clicked, this, &StokListesi::SpeedButton2Click);
  connect(cerceve.temizleDugmesi(), &QAbstractButton::clicked, this,
          &StokListesi::SpeedButton1Click);
  connect(&oturum, &Oturum::girisYapildi, this,
          [this] { MusteriTipineUyarla(oturum_.musteriTipi()); });
  connect(&oturum, &Oturum::bilgiDegisti, this, &StokListesi::CariDegisti);
  StokSutunGenislikleri();
}

// The page was handed to the frame but is deleted here. If the frame has already deleted it, the
// QPointer is null and the delete does nothing.
StokListesi::~StokListesi() {
  // The page goes with its list; the frame outlives both.
  delete sayfa_.data();
}

bool StokListesi::eventFilter(QObject* nesne, QEvent* olay) {
  BuyukHarfKutusu* araedit = cerceve_.aramaKutusu();
  if (nesne == araedit && olay->type() == QEvent::KeyPress) {
    auto* tus = static_cast<QKeyEvent*>(olay);
    // Enter is consumed, so the box itself does not handle it too.
    if (tus->key() == Qt::Key_Return || tus->key() == Qt::Key_Enter) {
      Ara();
      return true;
    }
    // Turkish letters typed into the box become plain Latin capitals.
    const QString metin = tus->text();
    if (metin.size() == 1) {
      const QChar katli = AramaHarfiKatla(metin[0]);
      // Example: typing ş inserts S and ı inserts I. A letter that does not fold, such as a,
      // passes on to the box unchanged.
      if (katli != metin[0]) {
        araedit->insert(QString(katli).toUpper());
        return true;
      }
    }
  }
  return QObject::eventFilter(nesne, olay);
}

void StokListesi::Ara() {
  // A second search cannot start while one runs.
  if (suruyor_) return;
  BuyukHarfKutusu* araedit = cerceve_.aramaKutusu();
  // The page is brought forward before the length check, so the warning appears over the stock
  // list.
  cerceve_.sayfayiAc(sayfa_);
  if (!AramaMetniYeterli(araedit->text())) {
    MesajGoster(QStringLiteral("Lütfen en az 3 harf giriniz !"), mtUyari, mbOK, mbOK);
    return;
  }
  const QString metin = araedit->text();
  suruyor_ = true;
  araedit->setEnabled(false);
  popupEtkin(false);
  if (gifstokara_) gifstokara_->setVisible(true);
  // The grid stays detached and its updates held while the task rewrites the dataset; sonuclandir
  // attaches it and ends the update.
  ui_.cxGrid1->detach();
  ui_.cxGrid1->beginUpdate();
  ui_.cxGrid1->clearFilter();
  // The task gets a clone of the connection and a copy of the login record,
  // both made here; the dataset is the list's, detached from its grid until
  // the continuation.
  auto hata = std::make_shared<bool>(true);
  const std::shared_ptr<Connection> klon = oturum_.klon();
  const std::shared_ptr<const TSonucBilgisi> bilgi = oturum_.bilgiKopyasi();
  const std::shared_ptr<DataSet> stok = stok_;
  // The task captures copies of the shared pointers and the text, not this; only the continuation
  // is bound to the list.
  Async([=] { *hata = StokAra(*klon, *bilgi, metin, *stok); })
      ->Await([this, hata] { sonuclandir(*hata); }, this);
}

void StokListesi::sonuclandir(bool hata) {
  BuyukHarfKutusu* araedit = cerceve_.aramaKutusu();
  araedit->setEnabled(true);
  ui_.cxGrid1->attach();
  ui_.cxGrid1->endUpdate();
  araedit->selectAll();
  araedit->setFocus(Qt::OtherFocusReason);
  if (gifstokara_) gifstokara_->setVisible(false);
  suruyor_ = false;
  popupEtkin(true);
  // A customer changed during the search, so its rows belong to the previous account: they are
  // dropped and the caption shows 0.
  if (bosaltilacak_) {
    bosaltilacak_ = false;
    if (stok_->fieldCount() > 0) stok_->clear();
    cerceve_.sayfaBasligiYaz(sayfa_, SayacliBaslik(0, kBaslik));
    return;
  }
  // The caption carries the row count through SayacliBaslik.
  if (!hata) {
    cerceve_.sayfaBasligiYaz(sayfa_, SayacliBaslik(stok_->rowCount(), kBaslik));
    return;
  }
  // On failure any loaded rows are cleared, the connection message is shown, and the caption goes
  // back to its plain form.
  if (stok_->fieldCount() > 0) stok_->clear();
  MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata, mbOK,
              mbOK);
  cerceve_.sayfaBasligiYaz(sayfa_, kBaslik);
}

void StokListesi::popupEtkin(bool etkin) {
  // All four menu actions are switched together, so none of them reads the dataset while a search
  // rewrites it.
  for (QAction* a :
       {ui_.sepeteEkle, ui_.siparisleriGoster, ui_.stokHareketleri, ui_.siparisBakiyeleriniz})
    a->setEnabled(etkin);
}

void StokListesi::SpeedButton2Click() {
  if (!suruyor_) Ara();
}

void StokListesi::SpeedButton1Click() {
  if (suruyor_) return;
  // A fieldCount of 0 means nothing has been loaded, so there is nothing to clear and the caption
  // stays.
  if (stok_->fieldCount() > 0) {
    stok_->clear();
    cerceve_.sayfaBasligiYaz(sayfa_, kBaslik);
  }
  cerceve_.sayfayiAc(sayfa_);
  ui_.cxGrid1->clearFilter();
  BuyukHarfKutusu* araedit = cerceve_.aramaKutusu();
  araedit->clear();
  araedit->selectAll();
  araedit->setFocus(Qt::OtherFocusReason);
}

void StokListesi::CariDegisti() {
  // A running search fills the dataset on its own thread: it is emptied
  // when the search ends.
  if (suruyor_)
    bosaltilacak_ = true;
  else if (stok_->rowCount() > 0)
    stok_->clear();
  cerceve_.sayfaBasligiYaz(sayfa_, SayacliBaslik(0, kBaslik));
  cerceve_.sayfayiAc(sayfa_);
  BuyukHarfKutusu* araedit = cerceve_.aramaKutusu();
  araedit->selectAll();
  araedit->setFocus(Qt::OtherFocusReason);
}

void StokListesi::StokSutunGenislikleri() {
  Grid* cxGrid1 = ui_.cxGrid1;
  cxGrid1->beginUpdate();
  // StokListesiGenis decides from the window width. The wide layout shows the separate price
  // columns with 60-pixel rows; the narrow one shows the single Fiyat Bilgisi column with
  // 100-pixel rows, tall enough for its lines.
  const bool genis = StokListesiGenis(cerceve_.pencere()->width());
  for (const char* alan : kFiyatSutunlari)
    cxGrid1->setColumnVisible(QString::fromLatin1(alan), genis);
  cxGrid1->setColumnVisible(kFiyatBilgisi, !genis);
  cxGrid1->setRowHeight(genis ? 60 : 100);
  // Widths come from the column weights first; the narrow layout then pins OEM1 to OEM3 at 80 and
  // the price text at 150.
  cxGrid1->applyWeights(cxGrid1->width());
  if (!genis) {
    for (const char* alan : {"OEM1", "OEM2", "OEM3"})
      cxGrid1->setColumnWidth(QString::fromLatin1(alan), 80);
    cxGrid1->setColumnWidth(kFiyatBilgisi, 150);
  }
  cxGrid1->endUpdate();
}

void StokListesi::MusteriTipineUyarla(MusteriTipi tip) {
  Grid* cxGrid1 = ui_.cxGrid1;
  // Accounts working for several customers get the three order columns shown and choosable, and
  // campaign-hiding types lose KAMPFIYAT and K from both. Any other type changes nothing, and
  // neither branch undoes an earlier call.
  if (BirdenCokCariyeCalisir(tip)) {
    for (const char* alan : {"KALAN", "ALINANSIPARIS", "VERILENSIPARIS"}) {
      cxGrid1->setColumnVisible(QString::fromLatin1(alan), true);
      cxGrid1->setColumnInChooser(QString::fromLatin1(alan), true);
    }
  } else if (KampanyaGizli(tip)) {
    for (const char* alan : {"KAMPFIYAT", "K"}) {
      cxGrid1->setColumnVisible(QString::fromLatin1(alan), false);
      cxGrid1->setColumnInChooser(QString::fromLatin1(alan), false);
    }
  }
}

int StokListesi::odaktakiStokNo() const {
  // While a search runs the dataset is being replaced: nothing to read.
  if (suruyor_) return -1;
  const int satir = ui_.cxGrid1->focusedRow();
  const int c = stok_->fieldIndex(u"STOK_STOKNO");
  // Guards against a focused row past the dataset's end and against a dataset without STOK_STOKNO.
  if (satir < 0 || satir >= stok_->rowCount() || c < 0) return -1;
  return stok_->intValue(satir, c);
}

void StokListesi::cxGrid1DBTableView1DblClick() {
  const int no = odaktakiStokNo();
  if (no < 0) return;
  // The dataset's current row is moved to the product, so the signal's receivers read that row's
  // fields.
  stok_->locate(u"STOK_STOKNO", no);
  Q_EMIT sepeteEkleIstendi(*stok_);
}

}  // namespace vlm
