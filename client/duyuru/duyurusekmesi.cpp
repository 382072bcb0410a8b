/*
 * Adds the announcements page to the frame with a three-column grid in which only the picture
 * column shows, and refills it from the server each time the page is shown. DuyurulariGetir runs
 * in Async on a cloned connection, and the rows are filled in the Await callback. suruyor_ and
 * bekleyenGosterim_ keep one load at a time and run at most one more after it. A double click, or
 * an accepted opening advertisement, turns a row's action text into a signal. Two start-up steps
 * fetch the advertisement count and the tab counters off the UI thread.
 */
#include "duyurusekmesi.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

#include "async.h"
#include "busyindicator.h"
#include "cerceve.h"
#include "connection.h"
#include "duyuruislem.h"
#include "duyurukurallari.h"
#include "mesaj.h"
#include "modal.h"
#include "oturum.h"
#include "records.h"
#include "tacilisreklam.h"
#include "uithread.h"

namespace vlm {

namespace {

enum Sutun { kResim = 0, kBaslik = 1, kArama = 2 };
// The picture cell: the bytes as they came, and the picture read from them.
constexpr int kResimBaytlari = Qt::UserRole;
constexpr int kResimGorunumu = Qt::UserRole + 1;

// Draws an announcement's picture centred in its cell, made smaller when it
// does not fit; no focus rectangle.
class ResimSutunu : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& secenek,
             const QModelIndex& indeks) const override {
    // A selected row gets a lighter highlight behind the picture; a row without a picture shows
    // only that.
    if (secenek.state & QStyle::State_Selected)
      p->fillRect(secenek.rect, secenek.palette.color(QPalette::Highlight).lighter(170));
    const QImage resim = indeks.data(kResimGorunumu).value<QImage>();
    if (resim.isNull()) return;
    QSize boyut = resim.size();
    // Only larger pictures shrink; smaller ones keep their size and are centred. A 300×200 picture
    // in a 605×405 cell at the origin starts at (152, 102).
    if (boyut.width() > secenek.rect.width() || boyut.height() > secenek.rect.height())
      boyut.scale(secenek.rect.size(), Qt::KeepAspectRatio);
    const QRect hedef(secenek.rect.center() - QPoint(boyut.width() / 2, boyut.height() / 2),
                      boyut);
    p->save();
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->drawImage(hedef, resim);
    p->restore();
  }
};

}  // namespace

DuyuruSekmesi::DuyuruSekmesi(Cerceve& cerceve, Oturum& oturum)
    : cerceve_(cerceve), oturum_(oturum) {
  setObjectName(QStringLiteral("duyurular"));
  sayfa_ = new Sayfa;
  gif_ = cerceve.sayfaEkle(sayfa_, {QStringLiteral("sTabSheetduyuru"), QStringLiteral("Duyurular"),
                                    5, QStringLiteral("gifduyuru")});
  auto* g = ui_.cxGridduyuru = new QTableWidget(0, 3);
  g->setObjectName(QStringLiteral("cxGridduyuru"));
  g->horizontalHeader()->setVisible(false);
  g->verticalHeader()->setVisible(false);
  // Rows and the picture column keep fixed sizes of 405 and 605 pixels; the title and action
  // columns stay hidden and only feed the double click.
  g->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->horizontalHeader()->setSectionsMovable(false);
  g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  g->verticalHeader()->setDefaultSectionSize(405);
  g->setColumnWidth(kResim, 605);
  g->setColumnHidden(kBaslik, true);
  g->setColumnHidden(kArama, true);
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  g->setSelectionBehavior(QAbstractItemView::SelectRows);
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setSortingEnabled(false);
  g->setDragEnabled(false);
  g->setContextMenuPolicy(Qt::NoContextMenu);
  g->setShowGrid(false);
  g->setItemDelegateForColumn(kResim, new ResimSutunu(g));
  g->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  auto* yerlesim = new QVBoxLayout(sayfa_);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  yerlesim->addWidget(g);

  connect(g, &QTableWidget::doubleClicked, this,
          &DuyuruSekmesi::cxGridduyuruBandedDuyuruDblClick);
  connect(sayfa_, &Sayfa::gosterildi, this, &DuyuruSekmesi::sTabSheetduyuruShow);

  // The steps capture a guarded pointer, not this, and check it on the UI thread before each use,
  // because the tab may be gone by then.
  const QPointer<DuyuruSekmesi> modul(this);
  cerceve.baslangicAdimiEkle(QStringLiteral("AcilisReklamAdetAl"),
                             [modul] { AcilisReklamAdetAl(modul); });
  cerceve.baslangicAdimiEkle(QStringLiteral("BalonYaz"), [modul] { BalonYaz(modul); });
}

DuyuruSekmesi::~DuyuruSekmesi() { delete sayfa_.data(); }

void DuyuruSekmesi::sTabSheetduyuruShow() {
  // A show that comes during a load is remembered and run once after it, instead of starting a
  // second load on the same grid.
  if (suruyor_) {
    bekleyenGosterim_ = true;
    return;
  }
  suruyor_ = true;
  QTableWidget* g = ui_.cxGridduyuru;
  if (gif_) gif_->setVisible(true);
  g->setEnabled(false);
  g->setUpdatesEnabled(false);
  // The worker gets only the cloned connection and a shared result, so it touches no widget.
  const std::shared_ptr<Connection> klon = oturum_.klon();
  auto sonuc = std::make_shared<DuyuruYuklemesi>();
  Async([klon, sonuc] { *sonuc = DuyurulariGetir(*klon); })
      ->Await(
          [this, sonuc] {
            QTableWidget* g = ui_.cxGridduyuru;
            // Without a received list the old rows stay; with one they are all replaced, and a row
            // without a picture gets an empty item.
            if (sonuc->alindi) {
              g->setRowCount(0);
              for (const Duyuru& d : sonuc->satirlar) {
                const int r = g->rowCount();
                g->insertRow(r);
                auto* resim = new QTableWidgetItem;
                if (!d.resim.isEmpty()) {
                  resim->setData(kResimBaytlari, d.resim);
                  resim->setData(kResimGorunumu, d.gorunum);
                }
                g->setItem(r, kResim, resim);
                g->setItem(r, kArama, new QTableWidgetItem(d.arama));
                g->setItem(r, kBaslik, new QTableWidgetItem(d.baslik));
              }
            }
            g->setUpdatesEnabled(true);
            g->setEnabled(true);
            if (gif_) gif_->setVisible(false);
            // Cleared before the messages and the replay, so that the replayed show starts a load
            // instead of being deferred again.
            suruyor_ = false;
            if (sonuc->baglantiYok)
              MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"), mtHata,
                          mbOK, mbOK);
            // The call's error, or a picture text that could not be decoded,
            // is reported after the rest.
            if (sonuc->hata) GenelHataGoster(sonuc->hata);
            if (bekleyenGosterim_) {
              bekleyenGosterim_ = false;
              // The deferred show runs only if the page is still the open one.
              if (cerceve_.acikSayfa(sayfa_)) sTabSheetduyuruShow();
            }
          },
          this);
}

void DuyuruSekmesi::cxGridduyuruBandedDuyuruDblClick() {
  QTableWidget* g = ui_.cxGridduyuru;
  // Ignored while rows are being replaced and when no row is current.
  if (suruyor_ || g->currentRow() < 0) return;
  const QTableWidgetItem* hucre = g->item(g->currentRow(), kArama);
  eylemUygula(hucre ? hucre->text() : QString());
}

void DuyuruSekmesi::eylemUygula(const QString& arama) {
  switch (EylemCoz(arama)) {
    case EylemTuru::Yok: break;
    case EylemTuru::Kampanya: Q_EMIT kampanyaIstendi(); break;
    case EylemTuru::Yeni: Q_EMIT yenilerIstendi(); break;
    case EylemTuru::Arama: Q_EMIT aramaIstendi(arama); break;
  }
}

void DuyuruSekmesi::AcilisReklamGoster() {
  auto pencere = std::make_unique<Tacilisreklam>(cerceve_.pencere(), oturum_.bagc(),
                                                 oturum_.sbilgi());
  const int sonuc = ModalGoster(pencere.get());
  const QString arama = pencere->arama;
  // Freed before anything else starts (a search among them).
  pencere.reset();
  // Only an accepted window acts, and its action goes through the same rules as a double click.
  if (sonuc == QDialog::Accepted) eylemUygula(arama);
}

void DuyuruSekmesi::AcilisReklamAdetAl(const QPointer<DuyuruSekmesi>& modul) {
  std::shared_ptr<Connection> klon;
  // The frame first hears 0 and then the real count when it arrives; a missing count leaves the 0
  // in place.
  runOnUiThread([&] {
    if (!modul) return;
    Q_EMIT modul->acilisAdediGeldi(0);
    klon = modul->oturum_.klon();
  });
  // A tab that is already gone gives no connection, and the step ends without a call.
  if (!klon) return;
  const std::optional<int> adet = AcilisReklamAdetGetir(*klon);
  if (!adet) return;
  runOnUiThread([&] {
    if (!modul) return;
    modul->cerceve_.sayfaBasligiYaz(modul->sayfa_, DuyuruBasligi(*adet));
    Q_EMIT modul->acilisAdediGeldi(*adet);
  });
}

void DuyuruSekmesi::BalonYaz(const QPointer<DuyuruSekmesi>& modul) {
  std::shared_ptr<Connection> klon;
  std::shared_ptr<const TSonucBilgisi> bilgi;
  runOnUiThread([&] {
    if (!modul) return;
    bilgi = modul->oturum_.bilgiKopyasi();
    klon = modul->oturum_.klon();
  });
  if (!klon) return;
  // The call's own error is not caught: it ends the start-up task here.
  BalonlariGetir(*klon, *bilgi, [&](const QList<SayacBasligi>& basliklar) {
    // Each row's captions are written on the UI thread while the reader is still being read.
    runOnUiThread([&] {
      if (!modul) return;
      for (const SayacBasligi& b : basliklar) modul->cerceve_.adlaBaslikYaz(b.sayfa, b.baslik);
    });
  });
}

}  // namespace vlm
