/*
 * Builds the order footer: a grid of captioned read-only labels for the order's state and
 * shipping, two read-only memos for the customer's and the taker's notes, and a grid of five
 * amount labels, side by side with stretch 3, 3, 3 and 2. The constructor keeps every value widget
 * in ui_, so dipYaz and toplamYaz only set text on widgets that already exist. Notes pass through
 * satirlari before they reach a memo.
 */
#include "siparisdippaneli.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "records.h"

namespace vlm {

namespace {

// A caption and its value label in a row of the group.
QLabel* satir(QGridLayout* g, int r, const QString& baslik, const char* ad, Qt::Alignment hiza) {
  // Column 0 gets the right-aligned caption and column 1 the value label, both on row r; the
  // layout takes both, so the caller keeps only the returned value label.
  auto* b = new QLabel(baslik);
  b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(b, r, 0);
  auto* l = new QLabel;
  l->setObjectName(QString::fromLatin1(ad));
  l->setAlignment(hiza | Qt::AlignVCenter);
  // Selectable so a value can be copied, but a QLabel stays uneditable.
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  l->setStyleSheet(QStringLiteral("color: #8e0c1a;"));
  g->addWidget(l, r, 1);
  return l;
}

// Each memo sits in its own titled group, added to the row with stretch 3, the same share as the
// info group; the minimum width of 110 keeps it from collapsing in a narrow row.
QPlainTextEdit* not_(QHBoxLayout* h, const QString& baslik, const char* ad) {
  auto* grup = new QGroupBox(baslik);
  auto* v = new QVBoxLayout(grup);
  v->setContentsMargins(4, 4, 4, 4);
  auto* m = new QPlainTextEdit;
  m->setObjectName(QString::fromLatin1(ad));
  m->setReadOnly(true);
  m->setMinimumWidth(110);
  v->addWidget(m);
  h->addWidget(grup, 3);
  return m;
}

// The memos show a note's lines whichever line breaks it came with.
QString satirlari(QString metin) {
  // CRLF must go first: replacing lone CR first would turn "a\r\nb" into "a\n\nb", an empty line
  // in the memo.
  metin.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  metin.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return metin;
}

}  // namespace

SiparisDipPaneli::SiparisDipPaneli(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("siparisDipPaneli"));
  auto* h = new QHBoxLayout(this);
  h->setContentsMargins(0, 0, 0, 0);

  auto* bilgi = new QGroupBox(QStringLiteral("Sipariş Bilgileri"));
  auto* bg = new QGridLayout(bilgi);
  // Only the value column of the info grid stretches, so the captions keep their width.
  bg->setColumnStretch(1, 1);
  const Qt::Alignment sol = Qt::AlignLeft;
  ui_._sipdurun = satir(bg, 0, QStringLiteral("Sipariş Durumu:"), "_sipdurun", sol);
  ui_._teslimcinsi = satir(bg, 1, QStringLiteral("Teslim Cinsi:"), "_teslimcinsi", sol);
  ui_._kargocinsi = satir(bg, 2, QStringLiteral("Kargo Cinsi:"), "_kargocinsi", sol);
  ui_._kargo = satir(bg, 3, QStringLiteral("Kargo:"), "_kargo", sol);
  ui_._veren = satir(bg, 4, QStringLiteral("Veren:"), "_veren", sol);
  h->addWidget(bilgi, 3);

  ui_._sizin = not_(h, QStringLiteral("Mesajınız:"), "_sizin");
  ui_._bizim = not_(h, QStringLiteral("Siparişi Alanın Notu:"), "_bizim");

  auto* tutar = new QGroupBox(QStringLiteral("Tutar"));
  auto* tg = new QGridLayout(tutar);
  const Qt::Alignment sag = Qt::AlignRight;
  ui_.aratoplaml = satir(tg, 0, QStringLiteral("Toplam:"), "aratoplaml", sag);
  ui_.indiriml = satir(tg, 1, QStringLiteral("İndirim Toplam:"), "indiriml", sag);
  ui_.nettutarl = satir(tg, 2, QStringLiteral("Ara Toplam:"), "nettutarl", sag);
  ui_.vergil = satir(tg, 3, QStringLiteral("Vergi:"), "vergil", sag);
  ui_.geneltoplaml = satir(tg, 4, QStringLiteral("Genel Toplam:"), "geneltoplaml", sag);
  QFont kalin = ui_.geneltoplaml->font();
  kalin.setBold(true);
  ui_.geneltoplaml->setFont(kalin);
  tutar->setMinimumWidth(200);
  h->addWidget(tutar, 2);
  // Fills the amount labels from a default SepetToplamlari before any order is shown.
  toplamYaz(SepetToplamlari());
}

void SiparisDipPaneli::dipYaz(const TSiparisDipAyrinti& a, bool saticiNotuyla) {
  ui_._sipdurun->setText(a.Durumu());
  ui_._teslimcinsi->setText(a.TeslimCinsi());
  ui_._kargocinsi->setText(a.KargoCinsi());
  ui_._kargo->setText(a.Kargo());
  ui_._veren->setText(a.Veren());
  ui_._sizin->setPlainText(satirlari(a.SizinMesaj()));
  // Both branches pass through satirlari, so the seller's note gets the same line-break handling
  // as ours.
  ui_._bizim->setPlainText(satirlari(
      saticiNotuyla ? AlaninNotuMetni(a.BizimMesaj(), a.SaticiNotu()) : a.BizimMesaj()));
}

void SiparisDipPaneli::toplamYaz(const SepetToplamlari& t) {
  ui_.aratoplaml->setText(TutarYazisi(t.toplam));
  ui_.indiriml->setText(TutarYazisi(t.indirim));
  ui_.nettutarl->setText(TutarYazisi(t.araToplam));
  ui_.vergil->setText(TutarYazisi(t.vergi));
  // Only the grand total uses GenelToplamYazisi; the other four share TutarYazisi.
  ui_.geneltoplaml->setText(GenelToplamYazisi(t.genelToplam));
}

}  // namespace vlm
