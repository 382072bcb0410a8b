/*
 * Builds and drives the customer-selection dialog: a search box and eight counter buttons along
 * the top, the customer grid beside an information panel, a report menu on the grid, and the
 * choose and cancel buttons. Each list load, whether from Enter in the box or from a counter
 * button, fills CARILER_ through the server calls. After a successful load, yuklendi fits the
 * grid, focuses the first shown row and refreshes the panel from it. The opener must set bag and
 * bilgim before any server call. CariSecimiCalistir does that, loads the counters, and only then
 * shows the window modally. Choosing a row writes its number, code and name into the shared login
 * record and accepts the dialog.
 */
#include "tseccari.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "async.h"
#include "beklemeimleci.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "grid.h"
#include "istasyon.h"
#include "mesaj.h"
#include "modal.h"
#include "pictures.h"
#include "records.h"
#include "seams.h"
#include "temsilcicagrilari.h"
#include "ttarihsec.h"

namespace vlm {

namespace {

// The customer table's columns: no captions of their own, the column names
// are the headings.
QList<GridColumn> cariSutunlari() {
  QList<GridColumn> s;
  // The order of these columns is the grid's visible order: three text columns, then the balance
  // and the state, then the six counter amounts.
  for (const char* alan : {"CARIKOD", "CARIADI", "SATICISI"}) s << GridColumn(alan);
  s << GridColumn("TLBAKIYE").amount() << GridColumn("DURUM").align(Qt::AlignCenter);
  for (const char* alan :
       {"SEPET", "ALINDI", "ONAYLANDI", "GORULDU", "HAZIRLANDI", "PARCALIHAZIRLANDI"})
    s << GridColumn(alan).amount();
  // Hidden; the column chooser offers them.
  for (const char* alan :
       {"CARINO",        "OZELKOD",        "KOD1",         "KOD2",    "KOD3",    "KOD4",
        "KOD5",          "TEL1",           "TEL2",         "ILCE",    "IL",      "GSM",
        "YETKILI",       "INDIRIM",        "VADE",         "VADEKONTROLGUN",   "VADEKONTROLAY",
        "VERGIDAIRESI",  "VERGINO",        "ADRES1",       "ADRES2",  "ANAGRUP", "ALTGRUP",
        "FAX1",          "FAX2",           "EMAIL"})
    s << GridColumn(alan).hide();
  return s;
}

// A counter button's mark: a dot in the colour of its list.
QIcon nokta(const QColor& renk) {
  // The 11-pixel circle is inset by 1.5 pixels inside the 14-pixel transparent square, so the
  // antialiased outline is not clipped. darker(140) draws the outline at the fill colour's value
  // divided by 1.4.
  QPixmap p(14, 14);
  p.fill(Qt::transparent);
  QPainter c(&p);
  c.setRenderHint(QPainter::Antialiasing);
  c.setPen(renk.darker(140));
  c.setBrush(renk);
  c.drawEllipse(QRectF(1.5, 1.5, 11, 11));
  return QIcon(p);
}

}  // namespace

Tseccari::Tseccari(QWidget* sahip, BakiyeGosterici bakiye)
    : QDialog(sahip), bakiye_(std::move(bakiye)) {
  setObjectName(QStringLiteral("seccari"));
  setWindowTitle(QStringLiteral("Cari Seçimi"));
  // bag and bilgim are still null at this point; the opener sets them later, so kur must not call
  // the server.
  kur();
}

// Member destructors run after this body, while QObject children are deleted only in the QDialog
// destructor, which comes after CARILER_ is already destroyed; deleting the splitter here removes
// the grid first.
Tseccari::~Tseccari() {
  // The grid goes before the dataset it shows.
  delete ui_.splitter;
}

void Tseccari::kur() {
  auto* ana = new QVBoxLayout(this);
  ana->setContentsMargins(8, 8, 8, 8);
  ana->setSpacing(6);

  auto* ust = new QHBoxLayout;
  ust->setSpacing(6);
  ui_.NEdit1 = new BuyukHarfKutusu;
  ui_.NEdit1->setObjectName(QStringLiteral("NEdit1"));
  ui_.NEdit1->setMinimumWidth(180);
  QFont af = ui_.NEdit1->font();
  af.setPixelSize(18);
  ui_.NEdit1->setFont(af);
  // The filter lets eventFilter take Enter before the box handles the key.
  ui_.NEdit1->installEventFilter(this);
  ust->addWidget(ui_.NEdit1);

  // One colour per button index. The colour at index 0 is never drawn, because button 0 shows the
  // search picture instead.
  const QColor renkler[] = {QColor(0x5c, 0x2c, 0x32), QColor(0xe0, 0x8a, 0x00),
                            QColor(0x1f, 0x77, 0xb4), QColor(0x2c, 0xa0, 0x2c),
                            QColor(0x94, 0x67, 0xbd), QColor(0xd6, 0x27, 0x28),
                            QColor(0x17, 0xbe, 0xcf), QColor(0x7f, 0x7f, 0x7f)};
  const auto& dugmeler = SayacDugmeleri();
  for (size_t i = 0; i < dugmeler.size(); ++i) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(dugmeler[i].ad));
    b->setToolTip(IpucuMetni(dugmeler[i].ipucu));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setMinimumSize(44, 30);
    b->setIcon(i == 0 ? QIcon(araResmi(18)) : nokta(renkler[i]));
    ust->addWidget(b);
    ui_.sayaclar[i] = b;
    const int tur = dugmeler[i].tur;
    // tur is captured by value. Kind 0 clears the box and searches with the empty text; every
    // other kind asks the server for the list of that kind.
    connect(b, &QToolButton::clicked, this, [this, tur] {
      if (tur == 0)
        sBitBtn2Click();
      else
        listele(tur);
    });
  }
  // "Tüm Carileri Listeler" looks like the main window's search button.
  ui_.sayaclar[0]->setStyleSheet(QStringLiteral(
      "QToolButton { background: #b21220; border: 1px solid #8e0c1a; border-radius: 4px; }"
      "QToolButton:hover { background: #cf2231; }"
      "QToolButton:pressed { background: #8e0c1a; }"));
  // Before the counters are loaded: the cart's empty, the states' "0".
  for (size_t i = 2; i < ui_.sayaclar.size(); ++i) ui_.sayaclar[i]->setText(QStringLiteral("0"));
  ust->addStretch(1);
  ana->addLayout(ust);

  ui_.splitter = new QSplitter(Qt::Horizontal);
  ui_.splitter->setObjectName(QStringLiteral("Splitter1"));
  ui_.cxGrid1 = new Grid;
  ui_.cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
  ui_.cxGrid1->setIncrementalSearch(true);
  ui_.cxGrid1->setColumns(cariSutunlari());
  ui_.cxGrid1->setFooterSummaries({GridSummary(GridSummary::Count, QStringLiteral("CARIKOD"))});
  // The grid is bound to the member dataset, which every list call fills in place.
  ui_.cxGrid1->setDataSet(&CARILER_);
  ui_.splitter->addWidget(ui_.cxGrid1);

  ui_.bilgiPaneli = new QGroupBox(QStringLiteral("Cari Bilgileri"));
  ui_.bilgiPaneli->setObjectName(QStringLiteral("bilgiPaneli"));
  auto* form = new QFormLayout(ui_.bilgiPaneli);
  form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
  // Only etiket and ad are used from this call. The value labels start empty and are filled later,
  // in the same order, by cxGrid1DBTableView1FocusedRecordChanged.
  for (const PanelSatiri& s : CariPaneli(CARILER_, -1)) {
    auto* deger = new QLabel;
    deger->setObjectName(s.ad);
    deger->setWordWrap(true);
    deger->setTextInteractionFlags(Qt::TextSelectableByMouse);
    deger->setTextFormat(Qt::PlainText);
    auto* etiket = new QLabel(s.etiket);
    etiket->setStyleSheet(QStringLiteral("font-weight: bold;"));
    form->addRow(etiket, deger);
    ui_.bilgiEtiketleri << deger;
  }
  ui_.bilgiPaneli->setMinimumWidth(200);
  // The panel stays hidden until a row is focused, so an empty list shows only the grid.
  ui_.bilgiPaneli->setVisible(false);
  ui_.splitter->addWidget(ui_.bilgiPaneli);
  ui_.splitter->setStretchFactor(0, 1);
  ui_.splitter->setStretchFactor(1, 0);
  ana->addWidget(ui_.splitter, 1);

  ui_.popcari = new QMenu(this);
  ui_.popcari->setObjectName(QStringLiteral("popcari"));
  ui_.C1 = ui_.popcari->addAction(QStringLiteral("Cari Özeti Göster"));
  ui_.C1->setObjectName(QStringLiteral("C1"));
  ui_.popcari->addSeparator();
  ui_.B1 = ui_.popcari->addAction(QStringLiteral("Bakiyelerini Göster"));
  ui_.B1->setObjectName(QStringLiteral("B1"));
  ui_.popcari->addSeparator();
  ui_.CariAlSatTablosuSatcl1 =
      ui_.popcari->addAction(QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
  ui_.CariAlSatTablosuSatcl1->setObjectName(QStringLiteral("CariAlSatTablosuSatcl1"));
  ui_.CariTopluAlacakVadeleri1 = ui_.popcari->addAction(QStringLiteral("Cari Toplu Alacak Vadeleri"));
  ui_.CariTopluAlacakVadeleri1->setObjectName(QStringLiteral("CariTopluAlacakVadeleri1"));
  ui_.cxGrid1->setPopupMenu(ui_.popcari);
  connect(ui_.C1, &QAction::triggered, this, &Tseccari::C1Click);
  connect(ui_.B1, &QAction::triggered, this, &Tseccari::B1Click);
  connect(ui_.CariAlSatTablosuSatcl1, &QAction::triggered, this,
          &Tseccari::CariAlSatTablosuSatcl1Click);
  connect(ui_.CariTopluAlacakVadeleri1, &QAction::triggered, this,
          &Tseccari::CariTopluAlacakVadeleri1Click);

  auto* alt = new QHBoxLayout;
  alt->addStretch(1);
  ui_.Button1 = new QPushButton(QStringLiteral("Seç"));
  ui_.Button1->setObjectName(QStringLiteral("Button1"));
  ui_.Button2 = new QPushButton(QStringLiteral("Vazgeç"));
  ui_.Button2->setObjectName(QStringLiteral("Button2"));
  for (QPushButton* b : {ui_.Button1, ui_.Button2}) {
    // Enter belongs to the search box, never to a button.
    b->setAutoDefault(false);
    b->setMinimumWidth(120);
    alt->addWidget(b);
  }
  ana->addLayout(alt);
  connect(ui_.Button1, &QPushButton::clicked, this, &Tseccari::Button1Click);
  connect(ui_.Button2, &QPushButton::clicked, this, &Tseccari::Button2Click);
  connect(ui_.cxGrid1, &Grid::rowDoubleClicked, this, &Tseccari::cxGrid1DBTableView1DblClick);
  connect(ui_.cxGrid1, &Grid::focusedRowChanged, this,
          &Tseccari::cxGrid1DBTableView1FocusedRecordChanged);
  ui_.NEdit1->setFocus(Qt::OtherFocusReason);
}

void Tseccari::SepetSayisiYaz() {
  // This needs bag and bilgim to be set already; a server error is not caught here and reaches the
  // caller.
  ui_.sayaclar[1]->setText(SepetSayaci(SepetSayisiAl(*bag, *bilgim)));
}

void Tseccari::TusSonuclari() {
  TTusSonuclari t;
  TusSonuclariAl(*bag, *bilgim, t);
  const std::array<QString, 6> sayilar = DurumSayaclari(t);
  // Element i goes to button i + 2, because buttons 0 and 1 are the full list and the cart.
  for (size_t i = 0; i < sayilar.size(); ++i) ui_.sayaclar[i + 2]->setText(sayilar[i]);
}

void Tseccari::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only shows the program asks for resize and refocus the window. A spontaneous show, such as
  // restoring from the taskbar, keeps the user's size and position.
  if (!e->spontaneous()) FormShow();
}

void Tseccari::FormShow() {
  const QScreen* ekran = parentWidget() ? parentWidget()->screen() : screen();
  if (!ekran) ekran = QGuiApplication::primaryScreen();
  if (ekran) {
    const QRect alan = ekran->availableGeometry();
    // This leaves a 50-pixel margin on each side. For example, an available area of 1920×1040 at
    // 0,0 gives a window at 50,50 of size 1820×940.
    setGeometry(alan.x() + 50, alan.y() + 50, alan.width() - 100, alan.height() - 100);
  }
  aramaKutusunaDon();
}

bool Tseccari::eventFilter(QObject* nesne, QEvent* olay) {
  if (nesne == ui_.NEdit1 && olay->type() == QEvent::KeyPress) {
    const int tus = static_cast<QKeyEvent*>(olay)->key();
    // Both the main Return key and the keypad Enter are handled. Returning true keeps the key away
    // from the box and from the buttons.
    if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
      NEdit1KeyDown();
      return true;
    }
  }
  return QDialog::eventFilter(nesne, olay);
}

void Tseccari::aramaKutusunaDon() {
  // With the text selected, the next typing replaces the previous search.
  ui_.NEdit1->selectAll();
  ui_.NEdit1->setFocus(Qt::OtherFocusReason);
}

void Tseccari::NEdit1KeyDown() {
  CarileriAra();
  aramaKutusunaDon();
}

void Tseccari::sBitBtn2Click() {
  ui_.NEdit1->clear();
  CarileriAra();
  aramaKutusunaDon();
}

void Tseccari::CarileriAra() {
  // The search text is prepared outside the try block. The cursor object ends with that block, so
  // the wait cursor is already restored when an error is shown.
  const QString aranan = CariAramaMetni(ui_.NEdit1->text());
  try {
    const BeklemeImleci imlec;
    CarileriGetir(*bag, *bilgim, aranan, CARILER_);
  } catch (...) {
    GenelHataGoster(std::current_exception());
    return;
  }
  // This runs only after a success; after a failure the grid keeps its previous focus and panel.
  yuklendi();
}

void Tseccari::listele(int tur) {
  try {
    const BeklemeImleci imlec;
    CariListesiGetir(*bag, *bilgim, tur, CARILER_);
  } catch (...) {
    GenelHataGoster(std::current_exception());
    return;
  }
  yuklendi();
  // After the cart's list the search box again; the order states leave the
  // focus where it is.
  if (tur == 1) aramaKutusunaDon();
}

void Tseccari::yuklendi() {
  ui_.cxGrid1->bestFit();
  // The first row is focused only when rows exist. With zero rows, any focused index is at least
  // rowCount, so the call below hides the panel.
  if (ui_.cxGrid1->rowCount() > 0) ui_.cxGrid1->setFocusedRow(ui_.cxGrid1->shownRow(0));
  // Called directly, so the panel is refreshed even when no row could be focused.
  cxGrid1DBTableView1FocusedRecordChanged();
}

void Tseccari::cxGrid1DBTableView1FocusedRecordChanged() {
  const int satir = ui_.cxGrid1->focusedRow();
  // The bounds check covers -1 (no focus) as well as an index that is stale after the rows were
  // replaced.
  if (satir < 0 || satir >= CARILER_.rowCount()) {
    ui_.bilgiPaneli->setVisible(false);
    return;
  }
  const QList<PanelSatiri> panel = CariPaneli(CARILER_, satir);
  // Both lengths are checked, so the panel list and the labels built in kur cannot be indexed past
  // either end.
  for (int i = 0; i < panel.size() && i < ui_.bilgiEtiketleri.size(); ++i)
    ui_.bilgiEtiketleri[i]->setText(panel[i].metin);
  ui_.bilgiPaneli->setVisible(true);
}

std::optional<OdakSatiri> Tseccari::odakSatiri() const {
  const int satir = ui_.cxGrid1->focusedRow();
  if (satir < 0 || satir >= CARILER_.rowCount()) return std::nullopt;
  return OdakSatiri{CARILER_.intValue(satir, CARILER_.fieldIndex(u"CARINO")),
                    CARILER_.stringValue(satir, CARILER_.fieldIndex(u"SATICISI"))};
}

void Tseccari::Button1Click() {
  const int satir = ui_.cxGrid1->focusedRow();
  if (satir < 0 || satir >= CARILER_.rowCount()) return;
  const int carino = CARILER_.intValue(satir, CARILER_.fieldIndex(u"CARINO"));
  // A row with CARINO 0 or less is never chosen, and the dialog stays open.
  if (carino <= 0) return;
  // These writes go straight into the opener's login record; after accept, Secildi tells the
  // opener that the record holds the choice.
  bilgim->SetCARINO(carino);
  bilgim->Setcarikod(CARILER_.stringValue(satir, CARILER_.fieldIndex(u"CARIKOD")));
  bilgim->SetCariAdi(CARILER_.stringValue(satir, CARILER_.fieldIndex(u"CARIADI")));
  accept();
}

void Tseccari::Button2Click() {
  // The whole program ends, at login and from the main window alike.
  SurecSonlandir(0);
}

void Tseccari::B1Click() {
  const int satir = ui_.cxGrid1->focusedRow();
  if (satir < 0 || satir >= CARILER_.rowCount() || !bakiye_) return;
  // Working on a copy keeps the login record's own CARINO unchanged while the balance of another
  // customer is shown.
  TSonucBilgisi kopya;
  kopya.Kopyala(*bilgim);
  kopya.SetCARINO(CARILER_.intValue(satir, CARILER_.fieldIndex(u"CARINO")));
  bakiye_(*bag, kopya, this);
}

void Tseccari::RaporPdfAc(CariRaporu rapor) {
  const std::optional<RaporIstegi> istek = RaporIstegiHazirla(rapor, *bilgim, odakSatiri());
  if (!istek) return;
  const std::optional<SecilenTarihler> tarihler = TarihSec(this, istek->ikiTarih);
  if (!tarihler) return;
  // For a one-date report the chosen day is used as both ends of the range, so RaporIndir always
  // gets two dates.
  const QDate tarih2 = istek->ikiTarih ? tarihler->tarih2 : tarihler->tarih1;
  const QString klasor = BelgelerKlasoru();
  // With an empty folder, RaporDosyasi would give a path at the filesystem root ("/rapor6.pdf"),
  // so the report stops here with a message.
  if (klasor.isEmpty()) {
    MesajGoster(QStringLiteral("Belgeler klasörü bulunamadı; rapor kaydedilemedi."), mtHata, mbOK,
                mbOK);
    return;
  }
  try {
    const BeklemeImleci imlec;
    // The returned path is not used. RaporIndir opens the file itself and swallows call errors, so
    // this catch mainly sees a failure to connect.
    RaporIndir(*bag, *bilgim, *istek, tarihler->tarih1, tarih2, klasor);
  } catch (...) {
    GenelHataGoster(std::current_exception());
  }
}

CariSecimi CariSecimiCalistir(QWidget* sahip, Connection& bag, TSonucBilgisi& bilgi,
                              Tseccari::BakiyeGosterici bakiye) {
  // unique_ptr frees the window on every return path, including Acilmadi.
  const std::unique_ptr<Tseccari> pencere(new Tseccari(sahip, std::move(bakiye)));
  pencere->bag = &bag;
  pencere->bilgim = &bilgi;
  // Both counters load before the window is shown; if either one throws, the window is never
  // shown.
  try {
    const BeklemeImleci imlec;
    pencere->SepetSayisiYaz();
    pencere->TusSonuclari();
  } catch (...) {
    GenelHataGoster(std::current_exception());
    return CariSecimi::Acilmadi;
  }
  // Any close other than accept, such as Escape or the title bar, gives Kapatildi. Vazgeç ends the
  // process and never returns here.
  return ModalGoster(pencere.get()) == QDialog::Accepted ? CariSecimi::Secildi
                                                         : CariSecimi::Kapatildi;
}

}  // namespace vlm
