#include "sepetsekmesi.h"

#include "async.h"
#include "cerceve.h"
#include "oturum.h"
#include "records.h"
#include "sayfa.h"
#include "busyindicator.h"
#include "buyukharfkutusu.h"
#include "connection.h"
#include "dataset.h"
#include "grid.h"
#include "mesaj.h"
#include "modal.h"
#include "pictures.h"
#include "sayibicim.h"
#include "sekme.h"
#include "sepetislem.h"
#include "sepetkurallari.h"
#include "tonaysip.h"
#include "uithread.h"
#include "urunekle.h"

#include <QAction>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace vlm {

namespace {

const QString kBaslik = QStringLiteral("Sepet");
const QString kSec = QStringLiteral("SEC");

const char* const kStil =
    "#sepetSeridi, #sepetAltSerit { background: #f7f3f3; }"
    "#sepetSeridi { border-bottom: 1px solid #e0d5d5; }"
    "#sepetAltSerit { border-top: 1px solid #e0d5d5; }"
    "#ssepet QPushButton { color: #3a2a2c; background: #f1ebeb; border: 1px solid #cdbfbf; "
    "border-radius: 4px; padding: 5px 16px; font-weight: bold; }"
    "#ssepet QPushButton:hover { background: #e8dfdf; }"
    "#ssepet QPushButton:disabled { color: #a89a9b; }"
    "#ssepet QPushButton#Button1 { color: white; background: #b21220; border: 1px solid #8e0c1a; "
    "padding: 7px 34px; font-size: 15px; }"
    "#ssepet QPushButton#Button1:hover { background: #cf2231; }"
    "#ssepet QPushButton#Button1:pressed { background: #8e0c1a; }"
    "#ssepet QPushButton#Button1:disabled { background: #c98b91; }"
    "#lbluyarbakiye { color: #e0141e; font-weight: bold; }";

// An amount column: a number is never broken over two lines nor cut short.
GridColumn tutarSutunu(const char* alan, const char* baslik) {
  return GridColumn(QString::fromLatin1(alan), QString::fromUtf8(baslik), 1).amount();
}

QList<GridColumn> sepetSutunlari() {
  QList<GridColumn> s;
  s << GridColumn(kSec, "Seç", 1).checkBox().align(Qt::AlignCenter)
    << GridColumn("VERILISTARIHI", "Sipariş Tarihi", 1).format("dd.MM.yy HH:mm")
    << GridColumn("BARKOD", "Barkod", 2) << GridColumn("FINISHKOD", "FinishKod", 2)
    << GridColumn("OEMNO", "OEMNo", 2) << GridColumn("STOKADI", "Stok Açıklama", 3)
    << tutarSutunu("MIKTAR", "Miktar") << tutarSutunu("BIRIMFIYAT", "Birim Fiyat")
    << tutarSutunu("TUTAR", "Tutar")
    << GridColumn("INDIRIMYAZI", "İndirim Oran", 2).align(Qt::AlignCenter)
    << tutarSutunu("NETBIRIMFIYAT", "Net Fiyat") << tutarSutunu("KDV", "")
    << tutarSutunu("VERGITUTARI", "Vergi Tutarı") << tutarSutunu("NETTUTAR", "Net Tutar")
    << GridColumn("VEREN", "Veren", 1);
  s << GridColumn("DURUM", "Durum", 1)
           .picture([](const QVariant& v) { return stokDurumResmi(v.toInt(), 24); },
                    [](const QVariant& v) { return SepetDurumAdi(v.toInt()); })
           .align(Qt::AlignCenter);
  // Hidden; the column chooser offers them.
  s << GridColumn("SIPARISNO", "Sipariş No", 0).hide() << GridColumn("TARIH", "Tarih", 1).hide()
    << GridColumn("KUR", "Kur", 1).hide() << GridColumn("SAAT", "Saat", 1).hide()
    << GridColumn("ACIKLAMA", "Açıklama", 1).hide();
  for (int i = 1; i <= 4; ++i) s << GridColumn(QStringLiteral("OEM%1").arg(i), QString(), 1).hide();
  s << GridColumn("DIGERADI", QString(), 1).hide() << GridColumn("DPKOD", QString(), 1).hide()
    << GridColumn("MARKA", "Marka", 1).hide() << GridColumn("MODEL", "Model", 1).hide()
    << GridColumn("ANAGRUP", "Ana Grup", 1).hide() << GridColumn("OZELKOD", "Özel Kod", 1).hide()
    << GridColumn("PKOD", QString(), 1).hide() << GridColumn("INDIRIMORANI4", QString(), 0).hide();
  // Hidden and not offered.
  const std::pair<const char*, const char*> gizli[] = {{"SIRANO", ""},
                                                       {"CARINO", ""},
                                                       {"AKTAR", ""},
                                                       {"STOKNO", ""},
                                                       {"INDIRIMORANI1", "İndirim Oranı %"},
                                                       {"INDIRIMORANI2", ""},
                                                       {"INDIRIMORANI3", ""},
                                                       {"INDIRIMTUTAR", "İndirim Tutar"},
                                                       {"KURTL", ""},
                                                       {"VERENIDNO", ""},
                                                       {"TESLIMID", ""},
                                                       {"KARGOID", ""},
                                                       {"IDNO", ""},
                                                       {"VERENSIRANO", ""},
                                                       {"CARIKOD", "Cari Kod"},
                                                       {"CARIADI", "Cari Adı"},
                                                       {"STOK_STOKNO", ""},
                                                       {"URETICIKODU", ""},
                                                       {"KALAN", "Kalan"}};
  for (const auto& [alan, baslik] : gizli) {
    const QString ad = QString::fromLatin1(alan);
    const bool sifir = ad == u"SIRANO" || ad == u"CARINO" || ad == u"AKTAR" || ad == u"STOKNO";
    s << GridColumn(ad, QString::fromUtf8(baslik), sifir ? 0 : 1).hide().noChooser();
  }
  return s;
}

// A strip of buttons across the tab, added to its layout.
QHBoxLayout* serit(QVBoxLayout* yerlesim, const char* ad, int dikey) {
  auto* w = new QWidget;
  w->setObjectName(QLatin1String(ad));
  w->setAttribute(Qt::WA_StyledBackground);
  auto* h = new QHBoxLayout(w);
  h->setContentsMargins(8, dikey, 8, dikey);
  h->setSpacing(8);
  yerlesim->addWidget(w);
  return h;
}

QPushButton* dugme(const QString& metin, const char* ad) {
  auto* b = new QPushButton(metin);
  b->setObjectName(QLatin1String(ad));
  b->setAutoDefault(false);
  b->setCursor(Qt::PointingHandCursor);
  return b;
}

QLabel* toplamEtiketi(QGridLayout* g, int satir, const QString& baslik, const char* ad) {
  g->addWidget(new QLabel(baslik), satir, 0);
  auto* l = new QLabel(TutarYazisi(0));
  l->setObjectName(QLatin1String(ad));
  l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  g->addWidget(l, satir, 1);
  return l;
}

}  // namespace

SepetSekmesi::SepetSekmesi(Cerceve& cerceve, Oturum& oturum)
    : cerceve_(cerceve), oturum_(oturum) {
  setObjectName(QStringLiteral("sepetsekmesi"));
  Sayfa* sayfa = sayfa_ = new Sayfa;
  gifsepet_ = cerceve.sayfaEkle(sayfa, {QStringLiteral("ssepet"), kBaslik, 8,
                                        QStringLiteral("gifsepet")});
  sayfa->setStyleSheet(QLatin1String(kStil));
  auto* yerlesim = new QVBoxLayout(sayfa);
  yerlesim->setContentsMargins(0, 0, 0, 0);
  yerlesim->setSpacing(0);

  QHBoxLayout* sh = serit(yerlesim, "sepetSeridi", 5);
  ui_.Button4 = dugme(QStringLiteral("Hepsini Seç"), "Button4");
  ui_.Button5 = dugme(QStringLiteral("Seçimleri Kaldır"), "Button5");
  ui_.lbluyarbakiye = new QLabel;
  ui_.lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
  ui_.lbluyarbakiye->setWordWrap(true);
  QFont uf = ui_.lbluyarbakiye->font();
  uf.setPixelSize(14);
  uf.setBold(true);
  ui_.lbluyarbakiye->setFont(uf);
  sh->addWidget(ui_.Button4);
  sh->addWidget(ui_.Button5);
  sh->addSpacing(10);
  sh->addWidget(ui_.lbluyarbakiye, 1);

  ui_.cxGrid2 = new Grid;
  ui_.cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
  GridLook gorunum = GridLook::standard();
  gorunum.rowHeight = 60;
  gorunum.headerHeight = 40;
  // The weights leave a column some sixty pixels on a common screen: the
  // captions get all of it, in a slightly smaller face.
  gorunum.headerFont = gorunum.effectiveHeaderFont();
  gorunum.headerFont.setPixelSize(12);
  gorunum.headerFontSet = true;
  ui_.cxGrid2->setLook(gorunum);
  ui_.cxGrid2->setHeaderFilters(false);
  ui_.cxGrid2->setIncrementalSearch(true);
  ui_.cxGrid2->setColumns(sepetSutunlari());
  ui_.cxGrid2->setFooterSummaries({GridSummary(GridSummary::Count, "VERILISTARIHI"),
                               GridSummary(GridSummary::Sum, "MIKTAR"),
                               GridSummary(GridSummary::Sum, "NETTUTAR")});
  ui_.cxGrid2->setDataSet(&oturum.sepet());
  yerlesim->addWidget(ui_.cxGrid2, 1);

  QHBoxLayout* ah = serit(yerlesim, "sepetAltSerit", 6);
  ui_.Button1 = dugme(QStringLiteral("Gönder"), "Button1");
  ui_.Button2 = dugme(QStringLiteral("Excel Kaydet"), "Button2");
  ah->addWidget(ui_.Button1);
  ah->addWidget(ui_.Button2);
  ah->addStretch(1);

  // The totals: kept up to date, never shown; "Gönder" reads them.
  ui_.mesajGrubu = new QGroupBox(QStringLiteral("Mesaj"), sayfa);
  ui_.mesajGrubu->setObjectName(QStringLiteral("mesajGrubu"));
  auto* tg = new QGridLayout(ui_.mesajGrubu);
  ui_.aratoplaml = toplamEtiketi(tg, 0, QStringLiteral("Toplam:"), "aratoplaml");
  ui_.indiriml = toplamEtiketi(tg, 1, QStringLiteral("İndirim Toplam:"), "indiriml");
  ui_.nettutarl = toplamEtiketi(tg, 2, QStringLiteral("Ara Toplam:"), "nettutarl");
  ui_.vergil = toplamEtiketi(tg, 3, QStringLiteral("Vergi:"), "vergil");
  ui_.geneltoplaml = toplamEtiketi(tg, 4, QStringLiteral("Genel Toplam:"), "geneltoplaml");
  QFont kalin = ui_.geneltoplaml->font();
  kalin.setBold(true);
  ui_.geneltoplaml->setFont(kalin);
  ui_.mesajGrubu->setVisible(false);

  ui_.popsepet = new QMenu(ui_.cxGrid2);
  ui_.popsepet->setObjectName(QStringLiteral("popsepet"));
  ui_.satirDegistir = ui_.popsepet->addAction(QStringLiteral("Satır Değiştir"));
  ui_.popsepet->addSeparator();
  ui_.satirSil = ui_.popsepet->addAction(QStringLiteral("Satır Sil"));
  ui_.popsepet->addSeparator();
  ui_.hepsiniSil = ui_.popsepet->addAction(QStringLiteral("Hepsini Sil"));
  ui_.cxGrid2->setPopupMenu(ui_.popsepet);

  connect(ui_.satirDegistir, &QAction::triggered, this, &SepetSekmesi::cxGridDBTableView1DblClick);
  connect(ui_.satirSil, &QAction::triggered, this, &SepetSekmesi::SatirSilClick);
  connect(ui_.hepsiniSil, &QAction::triggered, this, &SepetSekmesi::HepsiniSilClick);
  connect(ui_.cxGrid2, &Grid::rowDoubleClicked, this, &SepetSekmesi::cxGridDBTableView1DblClick);
  connect(ui_.cxGrid2, &Grid::resized, this, [this] {
    if (ui_.cxGrid2->isEnabled()) SutunGenislikleri();
  });
  connect(ui_.Button4, &QPushButton::clicked, this, &SepetSekmesi::Button4Click);
  connect(ui_.Button5, &QPushButton::clicked, this, &SepetSekmesi::Button5Click);
  connect(ui_.Button1, &QPushButton::clicked, this, &SepetSekmesi::Button1Click);
  connect(ui_.Button2, &QPushButton::clicked, this, &SepetSekmesi::Button2Click);
  connect(sayfa, &Sayfa::gosterildi, this, &SepetSekmesi::ssepetShow);
  connect(&oturum, &Oturum::girisYapildi, this,
          [this] { MusteriTipineUyarla(oturum_.musteriTipi()); });
  // Whoever reloads the cart (an added or changed line, a deletion, an
  // order), the counter and the totals follow.
  connect(&oturum, &Oturum::sepetYenilendi, this, &SepetSekmesi::sepetDegisti);
  connect(&oturum, &Oturum::bilgiDegisti, this, &SepetSekmesi::cariDegisti);
  SutunGenislikleri();
}

SepetSekmesi::~SepetSekmesi() {
  // A task that will not finish now must not leave the wait cursor behind.
  if (beklemeImleci_) QGuiApplication::restoreOverrideCursor();
  // The page goes with its module; the frame outlives both.
  delete sayfa_.data();
}

void SepetSekmesi::sepetDegisti() {
  if (yuklemeSuruyor_) return;  // the reload's continuation does it
  cerceve_.sayfaBasligiYaz(sayfa_, SayacliBaslik(oturum_.sepet().rowCount(), kBaslik));
  SepetToplamHesapla();
}

void SepetSekmesi::cariDegisti() {
  // A running task works on the previous customer's cart: the reload comes
  // after it.
  if (mesgul_) {
    bekleyenYenileme_ = true;
    return;
  }
  SepetGetir(oturum_);
}

void SepetSekmesi::mesgulBasla() {
  // Not the grid alone: while a task runs, the rows and totals on the tab
  // are those of the last load and the server may hold another cart.
  // "Gönder" would confirm the old amount (or find no mark where the server
  // has one), the marks would go to the old lines, the export would write
  // the detached grid. Every control that acts on the cart waits.
  mesgul_ = true;
  if (gifsepet_) gifsepet_->setVisible(true);
  ui_.cxGrid2->setEnabled(false);
  for (QPushButton* b : {ui_.Button4, ui_.Button5, ui_.Button1, ui_.Button2}) b->setEnabled(false);
  for (QAction* a : {ui_.satirDegistir, ui_.satirSil, ui_.hepsiniSil}) a->setEnabled(false);
}

void SepetSekmesi::mesgulBitir() {
  ui_.cxGrid2->setEnabled(true);
  for (QPushButton* b : {ui_.Button4, ui_.Button5, ui_.Button1, ui_.Button2}) b->setEnabled(true);
  for (QAction* a : {ui_.satirDegistir, ui_.satirSil, ui_.hepsiniSil}) a->setEnabled(true);
  if (gifsepet_) gifsepet_->setVisible(false);
  mesgul_ = false;
  if (bekleyenYenileme_) {
    bekleyenYenileme_ = false;
    SepetGetir(oturum_);
  }
  // The tab was shown again while the task ran: its reload comes now.
  if (bekleyenGosterim_) {
    bekleyenGosterim_ = false;
    if (cerceve_.acikSayfa(sayfa_)) ssepetShow();
  }
}

void SepetSekmesi::ssepetShow() {
  if (mesgul_) {
    bekleyenGosterim_ = true;
    return;
  }
  ui_.lbluyarbakiye->clear();
  mesgulBasla();
  yuklemeSuruyor_ = true;
  oturum_.sepet().disableControls();
  ui_.cxGrid2->detach();
  ui_.cxGrid2->beginUpdate();
  CariBakiyeUyariBak();

  // The rows come into a dataset of their own and replace the cart's on the
  // user-interface thread, where every other reload of the cart runs too.
  auto yeni = std::make_shared<DataSet>();
  auto yuklendi = std::make_shared<bool>(false);
  const quint64 surum = oturum_.sepet().version();
  const std::shared_ptr<Connection> klon = oturum_.klon();
  const std::shared_ptr<const TSonucBilgisi> bilgi = oturum_.bilgiKopyasi();
  Async([=] { *yuklendi = SepetGetir(*klon, *bilgi, *yeni); })
      ->Await(
          [this, yeni, yuklendi, surum] {
            // A reload made meanwhile by a flow of the lists is as new as this one.
            if (*yuklendi && oturum_.sepet().version() == surum) oturum_.sepet().takeFrom(*yeni);
            cerceve_.sayfaBasligiYaz(sayfa_, SayacliBaslik(oturum_.sepet().rowCount(), kBaslik));
            SepetToplamHesapla();
            oturum_.sepet().enableControls();
            yuklemeSuruyor_ = false;
            ui_.cxGrid2->attach();
            ui_.cxGrid2->endUpdate();
            mesgulBitir();
          },
          this);
}

void SepetSekmesi::SepetToplamHesapla() {
  const SepetToplamlari t = vlm::SepetToplamHesapla(oturum_.sepet());
  ui_.aratoplaml->setText(TutarYazisi(t.toplam));
  ui_.indiriml->setText(TutarYazisi(t.indirim));
  ui_.nettutarl->setText(TutarYazisi(t.araToplam));
  ui_.vergil->setText(TutarYazisi(t.vergi));
  ui_.geneltoplaml->setText(TutarYazisi(t.genelToplam));
}

int SepetSekmesi::odaktakiSirano() const {
  const int satir = ui_.cxGrid2->focusedRow();
  const int c = oturum_.sepet().fieldIndex(u"SIRANO");
  if (mesgul_ || satir < 0 || satir >= oturum_.sepet().rowCount() || c < 0) return -1;
  return oturum_.sepet().intValue(satir, c);
}

void SepetSekmesi::cxGridDBTableView1DblClick() {
  const int sirano = odaktakiSirano();
  if (sirano < 0 || !oturum_.sepet().locate(u"SIRANO", sirano)) return;
  if (ui_.cxGrid2->focusedField().compare(kSec, Qt::CaseInsensitive) != 0) {
    SatirDegistir(oturum_, cerceve_.pencere(), sirano);
    return;
  }
  Field* sec = oturum_.sepet().fieldByName(kSec);
  if (!sec) return;
  // The line counts as marked once the server has its mark, as with "Hepsini
  // Seç": a refused mark leaves the line, the totals and the order as they were.
  const int yeni = sec->asInteger() == 0 ? 1 : 0;
  if (!SecimKaydet(oturum_.bagc(), sirano, yeni)) return;
  // The boxes of a failed attempt may have let a reload in: find the line anew.
  if (oturum_.sepet().locate(u"SIRANO", sirano))
    if (Field* f = oturum_.sepet().fieldByName(kSec)) f->setAsInteger(yeni);
  SepetToplamHesapla();
}

void SepetSekmesi::Button4Click() {
  secimleriYaz(1);
}

void SepetSekmesi::Button5Click() {
  secimleriYaz(0);
}

void SepetSekmesi::secimleriYaz(int secim) {
  if (mesgul_) return;
  QList<int> siranolar;
  const int c = oturum_.sepet().fieldIndex(u"SIRANO");
  if (c >= 0 && oturum_.sepet().fieldIndex(kSec) >= 0) {
    siranolar.reserve(oturum_.sepet().rowCount());
    for (int r = 0; r < oturum_.sepet().rowCount(); ++r) siranolar.append(oturum_.sepet().intValue(r, c));
  }
  const auto bitti = [this] {
    SepetToplamHesapla();
    aramaKutusunaDon();
  };
  if (siranolar.isEmpty()) {
    bitti();
    return;
  }

  // One call per line, each on a clone of its own: in the background, so
  // that a long cart leaves the window responsive, with the wait cursor up.
  mesgulBasla();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  beklemeImleci_ = true;
  auto giden = std::make_shared<QList<int>>();
  const std::shared_ptr<Connection> klon = oturum_.klon();
  Async([=] { *giden = SecimleriKaydet(*klon, siranolar, secim); })
      ->Await(
          [this, giden, secim, bitti] {
            QGuiApplication::restoreOverrideCursor();
            beklemeImleci_ = false;
            // Only the lines whose mark the server has are marked here: a
            // server that went away half way leaves the rest as they were.
            // The cart may have been reloaded meanwhile; lines are found by
            // their number.
            const int c = oturum_.sepet().fieldIndex(u"SIRANO");
            const int s = oturum_.sepet().fieldIndex(kSec);
            if (c >= 0 && s >= 0) {
              QHash<int, int> satirlar;
              for (int r = 0; r < oturum_.sepet().rowCount(); ++r)
                satirlar.insert(oturum_.sepet().intValue(r, c), r);
              oturum_.sepet().disableControls();
              for (const int sirano : *giden)
                if (const auto it = satirlar.constFind(sirano); it != satirlar.cend())
                  oturum_.sepet().setInteger(*it, s, secim);
              yuklemeSuruyor_ = true;  // the totals come below, once
              oturum_.sepet().enableControls();
              yuklemeSuruyor_ = false;
            }
            mesgulBitir();
            bitti();
          },
          this);
}

void SepetSekmesi::aramaKutusunaDon() {
  BuyukHarfKutusu* araedit = cerceve_.aramaKutusu();
  if (araedit->isEnabled()) {
    araedit->selectAll();
    araedit->setFocus(Qt::OtherFocusReason);
  }
}

void SepetSekmesi::SatirSilClick() {
  const int sirano = odaktakiSirano();
  if (sirano < 0 || !oturum_.sepet().locate(u"SIRANO", sirano)) return;
  const SepetSatiri satir = SepetSatiriOku(oturum_.sepet());
  if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtSoru, mbYes | mbNo, mbNo) !=
      mrYes)
    return;
  if (!SepetSatirSil(oturum_.bagc(), oturum_.sbilgi(), satir)) return;
  SepetGetir(oturum_);
  MesajGoster(QStringLiteral("Satır silindi !"), mtBilgi, mbOK, mbOK);
}

void SepetSekmesi::HepsiniSilClick() {
  if (mesgul_ || !VeriVarmi(oturum_.sepet())) return;
  if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtSoru, mbYes | mbNo,
                  mbNo) != mrYes)
    return;
  if (!SepetHepsiniSil(oturum_.bagc(), oturum_.sbilgi())) return;
  MesajGoster(QStringLiteral("Sepet Silindi !"), mtBilgi, mbOK, mbOK);
  SepetGetir(oturum_);
}

void SepetSekmesi::Button1Click() {
  if (mesgul_) return;
  if (!SecimVarmi(oturum_.sepet())) {
    MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), mtUyari, mbOK, mbOK);
    return;
  }
  const std::unique_ptr<TONAYSIP> onay(
      TONAYSIP::Ac(cerceve_.pencere(), &oturum_.bagc(), ui_.lbluyarbakiye->text(),
                   &oturum_.sbilgi(), ui_.geneltoplaml->text()));
  if (ModalGoster(onay.get()) != QDialog::Accepted) return;
  if (SiparisGonder(oturum_, onay->KN, onay->kt, onay->aciklamagir->toPlainText(), onay->td)) {
    MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtBilgi, mbOK, mbOK);
    SepetGetir(oturum_);
  } else {
    MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mtHata, mbOK, mbOK);
  }
}

void SepetSekmesi::Button2Click() {
  if (!mesgul_) ui_.cxGrid2->excelKaydet();
}

void SepetSekmesi::SutunGenislikleri() {
  const QScreen* ekran = cerceve_.pencere()->screen();
  SutunGenislikleri(ekran ? ekran->geometry().width() : 0);
}

void SepetSekmesi::SutunGenislikleri(int ekranGenisligi) {
  if (SepetSutunlariAgirlikla(ekranGenisligi))
    ui_.cxGrid2->applyWeights();
  else
    ui_.cxGrid2->bestFit();
}

void SepetSekmesi::MusteriTipineUyarla(MusteriTipi tip) {
  if (BirdenCokCariyeCalisir(tip)) {
    ui_.cxGrid2->setColumnVisible(u"KALAN", true);
    ui_.cxGrid2->setColumnInChooser(u"KALAN", true);
  } else if (StokDurumuGizli(tip)) {
    ui_.cxGrid2->setColumnVisible(u"DURUM", false);
    ui_.cxGrid2->setColumnInChooser(u"DURUM", false);
  }
}

void SepetSekmesi::CariBakiyeUyariBak() {
  // The thread works on a clone of its own and hands its text over to the
  // user-interface thread; only the latest check writes the label.
  std::shared_ptr<const Connection> kaynak = oturum_.klon();
  const int carino = oturum_.sbilgi().CARINO();
  const int sira = ++bakiyeSirasi_;
  ++bakiyeKontrolleri_;
  const QPointer<SepetSekmesi> sekme(this);
  QThread* is = QThread::create([kaynak, carino, sira, sekme] {
    const QString uyari = vlm::CariBakiyeUyariBak(*kaynak, carino);
    QMetaObject::invokeMethod(
        qApp,
        [sekme, sira, uyari] {
          if (!sekme) return;
          --sekme->bakiyeKontrolleri_;
          if (sira == sekme->bakiyeSirasi_) sekme->ui_.lbluyarbakiye->setText(uyari);
        },
        Qt::QueuedConnection);
  });
  is->setObjectName(QStringLiteral("CariBakiyeUyariBak"));
  connect(is, &QThread::finished, is, &QObject::deleteLater);
  is->start();
}

}  // namespace vlm
