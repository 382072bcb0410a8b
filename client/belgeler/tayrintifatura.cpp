/*
 * Shows one invoice of the statement in a modal dialog. FaturaGoster builds the window and fills
 * its two public tables on the session's main connection under a wait cursor: the lines go into
 * fatura and the totals into alt. Only when both loads report success does it call EnIyile and
 * show the window. EnIyile best-fits the columns, keeps those widths in enIyi_ as weights, and
 * writes the totals and header labels. paylastir spreads the visible columns over the grid's width
 * by those weights, again at each resize or column change. EnIyile must therefore run after both
 * tables are filled.
 */
#include "tayrintifatura.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "belgekurallari.h"
#include "datasetmodel.h"
#include "grid.h"
#include "modal.h"
#include "oturum.h"
#include "records.h"
#include "sayibicim.h"

namespace vlm {

namespace {

// The column list in display order: the visible columns first, then those the chooser offers, then
// columns that stay hidden and out of the chooser.
QList<GridColumn> faturaSutunlari() {
  // Amount columns get the amount display. The field name is read as Latin-1 and the caption as
  // UTF-8, since captions carry Turkish letters.
  const auto tutar = [](const char* alan, const char* baslik) {
    return GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik)).amount();
  };
  QList<GridColumn> s;
  s << GridColumn("OEMNO", "Oem No") << GridColumn("STOKADI", "Açıklama")
    << GridColumn("FINISHKOD", "Finish Kod") << GridColumn("MARKA", "Marka")
    << GridColumn("MODEL", "Model") << GridColumn("ANAGRUP", "Ana Grup")
    << GridColumn("BIRIM", "Birim") << tutar("STOKHAR_MIKTAR", "Miktar")
    << tutar("STOKHAR_TLBIRIMFIYATI", "Birim Fiyat") << tutar("STOKHAR_TLTUTAR", "Tutar")
    << tutar("STOKHAR_INDIRIM1", "%İnd1 ") << tutar("STOKHAR_INDIRIM2", "%İnd2")
    << tutar("KDV", "Kdv") << tutar("STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı")
    << tutar("STOKHAR_TOPLAMMASRAF", "Masraf Toplamı")
    << tutar("STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat")
    << tutar("STOKHAR_NETTLTUTAR", "Net Tutar");
  // Hidden; the column chooser offers them.
  const std::pair<const char*, const char*> sunulan[] = {
      {"OZELKOD", "Özel Kod"},
      {"BARKOD", "Barkod"},
      {"STOKHAR_HAREKETTARIHI", "Tarih"},
      {"STOKHAR_HAREKETTIPI2", "Türü"},
      {"EVRAKNO", "Evrak No"},
      {"STOKHAR_TLVERGI", "Vergi"},
      {"IRSALIYEEVRAKNO", "İrsaliye No"},
      {"STOKHAR_IRSTARIHI", "İrsaliye Tarihi"},
      {"SATIRACIKLMASI", "Açıklama"},
      {"STOKHAR_SAAT", "Saat"},
      {"STOKHAR_VADE", "Vade(Gün)"},
      {"SIPARISEVRAKNO", "Sipariş EvrakNo"},
      {"SIPARISTARIHI", "Sipariş Tarihi"},
      {"IRSALIYETIP2", "İrsaliye Tipi"}};
  for (const auto& [alan, baslik] : sunulan)
    s << GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik)).hide();
  // Hidden and not offered.
  for (int k = 3; k <= 8; ++k)
    s << GridColumn(QStringLiteral("STOKHAR_INDIRIM%1").arg(k), QStringLiteral("%İnd%1").arg(k))
             .hide()
             .noChooser();
  // These columns carry only a field name, with no caption, because they are neither shown nor
  // offered.
  for (const char* alan :
       {"STOKHAR_DOVIZBIRIMFIYATI", "STOKHAR_DOVIZVERGI", "STOKHAR_DOVIZTUTAR", "STOKHAR_PARTI",
        "STOKHAR_BEDEN", "STOKHAR_RENK", "STOKHAR_MASRAF1", "STOKHAR_MASRAF2",
        "STOKHAR_DOVIZTOPLAMINDIRIM", "STOKHAR_DOVIZTOPLAMMASRAF", "STOKHAR_NETDOVIZBIRIMFIYATI",
        "STOKHAR_NETDOVIZTUTAR", "STOKHAR_KURTL", "SIPARISTIPI", "IRSALIYETIPINO", "STOKCARIKOD",
        "SUBE_NO", "STOKHAR_CARINO", "KUR_KURSIMGE"})
    s << GridColumn(QString::fromLatin1(alan)).hide().noChooser();
  s << GridColumn("SATICIADI", "Satıcısı").hide().noChooser();
  for (const char* alan : {"URETICIKODU", "DPKOD", "ENADI", "PKOD", "BELGENO", "IDNO"})
    s << GridColumn(QString::fromLatin1(alan)).hide().noChooser();
  return s;
}

// A value label: named for lookup, aligned as given (left by default), and selectable with the
// mouse so its text can be copied.
QLabel* degerEtiketi(const char* ad, Qt::Alignment hiza = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* l = new QLabel;
  l->setObjectName(QString::fromLatin1(ad));
  l->setAlignment(hiza);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

Tayrinti_fatura::Tayrinti_fatura(QWidget* sahip) : QDialog(sahip) {
  setObjectName(QStringLiteral("Tayrinti_fatura"));
  setWindowTitle(QStringLiteral("Evrak Ayrıntısı"));

  auto* yerlesim = new QVBoxLayout(this);
  yerlesim->setContentsMargins(6, 6, 6, 6);

  // "Evrak Bilgileri" above the lines.
  ui_.evrakbilgileri = new QGroupBox(QStringLiteral("Evrak Bilgileri"));
  ui_.evrakbilgileri->setObjectName(QStringLiteral("evrakbilgileri"));
  auto* bilgi = new QGridLayout(ui_.evrakbilgileri);
  ui_.tarih = degerEtiketi("tarih");
  ui_.evrakcinsi = degerEtiketi("evrakcinsi");
  ui_.temsilci = degerEtiketi("temsilci");
  ui_.evrakno = degerEtiketi("evrakno");
  ui_.vade = degerEtiketi("vade");
  const std::pair<const char*, QLabel*> bilgiler[] = {{"Tarih:", ui_.tarih},
                                                      {"Evrak Cinsi:", ui_.evrakcinsi},
                                                      {"Temsilci:", ui_.temsilci},
                                                      {"Evrak No:", ui_.evrakno},
                                                      {"Vade (Gün):", ui_.vade}};
  // Each title/value pair takes two grid columns on row 0. After five pairs sutun is 10, and the
  // stretch on column 10 keeps the pairs packed to the left.
  int sutun = 0;
  for (const auto& [baslik, etiket] : bilgiler) {
    auto* b = new QLabel(QString::fromUtf8(baslik));
    QFont kalin = b->font();
    kalin.setBold(true);
    b->setFont(kalin);
    bilgi->addWidget(b, 0, sutun++);
    bilgi->addWidget(etiket, 0, sutun++);
  }
  bilgi->setColumnStretch(sutun, 1);
  yerlesim->addWidget(ui_.evrakbilgileri);

  ui_.cxGrid1 = new Grid;
  ui_.cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  ui_.cxGrid1->setColumns(faturaSutunlari());
  // The footer shows the row count under OEMNO and the total quantity under STOKHAR_MIKTAR.
  ui_.cxGrid1->setFooterSummaries({GridSummary::count(QStringLiteral("OEMNO")),
                                   GridSummary::sum(QStringLiteral("STOKHAR_MIKTAR"))});
  // The grid shows the dialog's own fatura table, which lives exactly as long as the dialog.
  ui_.cxGrid1->setDataSet(&fatura);
  yerlesim->addWidget(ui_.cxGrid1, 1);

  // The totals, right-aligned under the lines; the buttons beside them.
  auto* alt_ = new QHBoxLayout;
  ui_.Button2 = new QPushButton(QStringLiteral("Excel Kaydet"));
  ui_.Button2->setObjectName(QStringLiteral("Button2"));
  ui_.Kapat = new QPushButton(QStringLiteral("Kapat"));
  ui_.Kapat->setObjectName(QStringLiteral("Kapat"));
  // With autoDefault off, focusing a button does not make it the default button that Enter would
  // press.
  for (QPushButton* b : {ui_.Button2, ui_.Kapat}) {
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
  }
  auto* dugmeler = new QVBoxLayout;
  dugmeler->addStretch(1);
  dugmeler->addWidget(ui_.Button2);
  dugmeler->addWidget(ui_.Kapat);
  // Buttons on the left and the totals pushed to the right by the stretch between them.
  alt_->addLayout(dugmeler);
  alt_->addStretch(1);

  auto* toplamlar = new QFormLayout;
  toplamlar->setLabelAlignment(Qt::AlignRight);
  const Qt::Alignment sag = Qt::AlignRight | Qt::AlignVCenter;
  ui_.toplam = degerEtiketi("toplam", sag);
  ui_.indirimtoplam = degerEtiketi("indirimtoplam", sag);
  ui_.aratoplam = degerEtiketi("aratoplam", sag);
  ui_.vergi = degerEtiketi("vergi", sag);
  ui_.geneltoplam = degerEtiketi("geneltoplam", sag);
  for (QLabel* l : {ui_.toplam, ui_.indirimtoplam, ui_.aratoplam, ui_.vergi, ui_.geneltoplam})
    l->setMinimumWidth(120);
  QFont kalin = ui_.geneltoplam->font();
  kalin.setBold(true);
  ui_.geneltoplam->setFont(kalin);
  toplamlar->addRow(QStringLiteral("Toplam:"), ui_.toplam);
  toplamlar->addRow(QStringLiteral("İndirim Toplam:"), ui_.indirimtoplam);
  toplamlar->addRow(QStringLiteral("Ara Toplam:"), ui_.aratoplam);
  toplamlar->addRow(QStringLiteral("Vergi:"), ui_.vergi);
  toplamlar->addRow(QStringLiteral("Genel Toplam:"), ui_.geneltoplam);
  alt_->addLayout(toplamlar);
  yerlesim->addLayout(alt_);

  connect(ui_.Kapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(ui_.Button2, &QPushButton::clicked, this, [this] { ui_.cxGrid1->excelKaydet(); });
  // The columns share the grid's width, at every resize and column change.
  connect(ui_.cxGrid1, &Grid::resized, this, &Tayrinti_fatura::paylastir);
  connect(ui_.cxGrid1, &Grid::columnsChanged, this, &Tayrinti_fatura::paylastir);
}

Tayrinti_fatura::~Tayrinti_fatura() = default;

// Each visible column gets its weight × available width ÷ sum of weights, but at least 16 pixels.
// A column without a weight counts with its current width. E.g. weights 100 and 300 in an
// 830-pixel grid: 800 available, so widths 200 and 600.
void Tayrinti_fatura::paylastir() {
  Grid* g = ui_.cxGrid1;
  // The grid's width less its scroll bar and borders, as the weight rule
  // counts it (the view's own viewport may not have its size yet).
  const int genislik = g->width() - 30;
  qint64 toplam = 0;
  const QStringList alanlar = g->visibleFields();
  for (const QString& alan : alanlar) toplam += enIyi_.value(alan, g->columnWidth(alan));
  // No visible columns, no weight at all, or a grid no wider than 30 pixels leaves the widths
  // unchanged; this also keeps the division from dividing by zero.
  if (toplam <= 0 || genislik <= 0) return;
  for (const QString& alan : alanlar)
    g->setColumnWidth(alan, int(std::max<qint64>(
                                16, enIyi_.value(alan, g->columnWidth(alan)) * genislik / toplam)));
}

void Tayrinti_fatura::EnIyile() {
  Grid* g = ui_.cxGrid1;
  // Best fit; the widths found are the columns' shares of the grid's width.
  g->bestFit();
  enIyi_.clear();
  // Old weights are dropped first, and each new weight is at least 1, so a column fitted to zero
  // width still gets a share.
  for (const QString& alan : g->visibleFields()) enIyi_[alan] = std::max(1, g->columnWidth(alan));
  // The widths are shared at once rather than waiting for the next resize signal.
  paylastir();

  const QString bicim = QString::fromLatin1(kTutarBicimi);
  // Each total comes from alt's current row; a field alt lacks, or no current row, leaves the
  // label empty.
  const auto toplamYaz = [&](QLabel* etiket, const char* alan) {
    const int c = alt.fieldIndex(QString::fromLatin1(alan));
    const int r = alt.recNo();
    etiket->setText(c >= 0 && r >= 0 ? FormatFloat(bicim, alt.floatValue(r, c)) : QString());
  };
  toplamYaz(ui_.toplam, "TOPLAM");
  toplamYaz(ui_.indirimtoplam, "TOPLAMINDIRIM");
  toplamYaz(ui_.aratoplam, "MATRAH");
  toplamYaz(ui_.vergi, "KDVTUTAR");
  toplamYaz(ui_.geneltoplam, "KDVDAHIL");

  // The header from the current row of the lines: the last one received.
  SayiBicimle(fatura);
  const DataSetModel* m = g->model();
  // Each header label takes the grid model's display text at fatura's current row, so it matches
  // the grid's own formatting; a column the model lacks leaves the label empty.
  const auto bilgiYaz = [&](QLabel* etiket, const char* alan) {
    const int c = m->columnOf(QString::fromLatin1(alan));
    etiket->setText(c >= 0 ? m->displayText(fatura.recNo(), c) : QString());
  };
  bilgiYaz(ui_.tarih, "STOKHAR_HAREKETTARIHI");
  bilgiYaz(ui_.evrakcinsi, "STOKHAR_HAREKETTIPI2");
  bilgiYaz(ui_.temsilci, "SATICIADI");
  bilgiYaz(ui_.evrakno, "EVRAKNO");
  bilgiYaz(ui_.vade, "STOKHAR_VADE");

  // The parent's screen is used, else the primary screen, else 1024×768. The fallback gives a
  // window at 40,40 sized 944×618.
  const QScreen* ekran = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  const QRect e = ekran ? ekran->geometry() : QRect(0, 0, 1024, 768);
  setGeometry(40, 40, e.width() - 80, e.height() - 150);
}

void FaturaGoster(Oturum& oturum, QWidget* sahip, int idno) {
  // The dialog is destroyed on every return, including the error and failed-load paths.
  const std::unique_ptr<Tayrinti_fatura> pencere(new Tayrinti_fatura(sahip));
  bool satirlar = false, toplamlar = false;
  try {
    const BeklemeImleci imlec;
    satirlar = FaturaSatirlariGetir(oturum.bagc(), oturum.sbilgi().CARINO(), idno, pencere->fatura);
    toplamlar = FaturaAltiGetir(oturum.bagc(), idno, pencere->alt);
  } catch (...) {
    // The general error display shows it; the window does not open.
    GenelHataGoster(std::current_exception());
    return;
  }
  // A load that returns false without throwing also ends here, with no window and no message.
  if (!satirlar || !toplamlar) return;
  pencere->EnIyile();
  ModalGoster(pencere.get());
}

}  // namespace vlm
