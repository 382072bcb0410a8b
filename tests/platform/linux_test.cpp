// The Linux sources against fake /sys and /dev trees, and the real machine.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

#include <thread>
#include <vector>

#include "istasyon.h"
#include "istasyon_linux.h"

namespace vlm {
namespace {

// Fixture that builds throwaway directory trees under a temporary folder, so the Linux readers can
// be pointed at a fake root instead of the real /sys and /dev; gtest builds a new fixture for each
// test, so every test starts from an empty tree.
class SahteAgac : public ::testing::Test {
 public:
  QString kok() const { return dizin_.path(); }

  // Takes a path relative to the temporary root and creates the parent folders before writing. An
  // ASSERT inside a void helper returns only from the helper, so a failed setup is reported but
  // the calling test keeps running.
  void Yaz(const QString& yol, const QByteArray& icerik) {
    const QString tam = kok() + QLatin1Char('/') + yol;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tam).path()));
    QFile dosya(tam);
    ASSERT_TRUE(dosya.open(QIODevice::WriteOnly));
    dosya.write(icerik);
  }
  void Klasor(const QString& yol) { ASSERT_TRUE(QDir().mkpath(kok() + QLatin1Char('/') + yol)); }
  // The link target is stored exactly as given, so a relative target such as "../../sda" is
  // resolved from the link's own folder, as the by-id cases below rely on.
  void Bag(const QString& yol, const QString& hedef) {
    const QString tam = kok() + QLatin1Char('/') + yol;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(tam).path()));
    ASSERT_TRUE(QFile::link(hedef, tam));
  }

 private:
  QTemporaryDir dizin_;
};

// ---- Adapter address -------------------------------------------------------

struct Arabirim {
  // Folder name under class/net; the cases show it plays no part in the order adapters are tried.
  const char* ad;
  const char* ifindex;  // nullptr: no file
  const char* addrLen;  // nullptr: no file
  const char* address;  // nullptr: unreadable (a folder in its place)
};

// Each case gets its own numbered root inside one temporary folder, so cases never see each
// other's adapters. The expectations set the rule: adapters are tried in ifindex order compared as
// numbers, those whose addr_len is present and not 6 are skipped, and the first remaining adapter
// decides the result, upper case and dashed. If its address cannot be read or parsed, the answer
// is empty and the search does not move on to the next adapter.
TEST_F(SahteAgac, AdaptersInIndexOrder) {
  const struct {
    const char* durum;
    std::vector<Arabirim> arabirimler;
    const char* beklenen;
  } durumlar[] = {
      {"no adapters", {}, ""},
      {"loopback alone", {{"lo", "1", "6", "00:00:00:00:00:00\n"}}, "00-00-00-00-00-00"},
      {"loopback passes on; index order, not name order",
       {{"eth0", "4", "6", "02:fc:00:00:00:01\n"},
        {"ifb0", "2", "6", "62:7b:4c:3d:bd:e8\n"},
        {"lo", "1", "6", "00:00:00:00:00:00\n"}},
       "62-7B-4C-3D-BD-E8"},
      {"numeric order of indexes",
       {{"a", "10", "6", "0a:00:00:00:00:0a\n"}, {"b", "9", "6", "09:00:00:00:00:09\n"}},
       "09-00-00-00-00-09"},
      {"no six-byte address: not an adapter",
       {{"lo", "1", "6", "00:00:00:00:00:00\n"},
        {"tunl0", "2", "4", "00:00:00:00\n"},
        {"tun0", "3", "0", "\n"},
        {"eth0", "5", "6", "52:54:00:12:34:56\n"}},
       "52-54-00-12-34-56"},
      {"first adapter unreadable ends the search",
       {{"eth0", "1", "6", nullptr}, {"eth1", "2", "6", "52:54:00:12:34:56\n"}},
       ""},
      {"garbage address counts as failing",
       {{"eth0", "1", "6", "not an address\n"}, {"eth1", "2", "6", "52:54:00:12:34:56\n"}},
       ""},
      {"unreadable index goes last",
       {{"eth0", nullptr, "6", "52:54:00:00:00:01\n"}, {"eth1", "7", "6", "52:54:00:00:00:02\n"}},
       "52-54-00-00-00-02"},
      {"missing addr_len still counts",
       {{"eth0", "3", nullptr, "52:54:00:00:00:03\n"}},
       "52-54-00-00-00-03"},
  };
  // Names the per-case root; the post-increment makes the first root sys0.
  int n = 0;
  for (const auto& d : durumlar) {
    const QString sys = QStringLiteral("sys%1").arg(n++);
    // class/net is made even for the case with no adapters, so that case tests an empty folder; a
    // missing folder is checked separately at the end.
    Klasor(sys + QStringLiteral("/class/net"));
    for (const Arabirim& a : d.arabirimler) {
      const QString yol = sys + QStringLiteral("/class/net/") + QLatin1String(a.ad);
      Klasor(yol);
      if (a.ifindex) Yaz(yol + QStringLiteral("/ifindex"), a.ifindex);
      if (a.addrLen) Yaz(yol + QStringLiteral("/addr_len"), a.addrLen);
      // With no text, a folder is made where the address file belongs, so the path exists but
      // cannot be read as a file.
      if (a.address)
        Yaz(yol + QStringLiteral("/address"), a.address);
      else
        Klasor(yol + QStringLiteral("/address"));
    }
    // The case description is streamed into the failure message, so a failing case names itself.
    EXPECT_EQ(lnx::MacAdresi(kok() + QLatin1Char('/') + sys), QLatin1String(d.beklenen)) << d.durum;
  }
  // A root with no class/net at all gives an empty string, the same as no adapters.
  EXPECT_EQ(lnx::MacAdresi(kok() + QStringLiteral("/nowhere")), QString());
}

// ---- Disk serial number ------------------------------------------------------

TEST_F(SahteAgac, SerialOfTheFirstPhysicalDisk) {
  // A SCSI unit serial page: peripheral byte, page 0x80, length, serial.
  const QByteArray vpd = QByteArray("\x00\x80\x00\x0D", 4) + "  wd-wcc4e123";
  // Each case carries a setup callback rather than data, because the serial can sit in different
  // places: a serial file beside the block device, one under device, a vpd_pg80 page, or a by-id
  // link under dev.
  const struct {
    const char* durum;
    std::function<void(SahteAgac*, const QString&)> kur;
    const char* beklenen;
  } durumlar[] = {
      {"no block devices", [](SahteAgac*, const QString&) {}, ""},
      {"virtio disk's own serial, upper case",
       [](SahteAgac* t, const QString& s) {
         // loop and zram devices are passed over as not physical disks, so vda is the first disk.
         t->Klasor(s + "/block/loop0");
         t->Klasor(s + "/block/zram0");
         t->Klasor(s + "/block/vda/device");
         // The result is upper-cased: "overlayblk" becomes "OVERLAYBLK".
         t->Yaz(s + "/block/vda/serial", "overlayblk");
       },
       "OVERLAYBLK"},
      {"NVMe controller serial, padded",
       [](SahteAgac* t, const QString& s) {
         // Trailing spaces and the newline are trimmed and letters upper-cased: "S4EWNX0r123456
         // \n" gives "S4EWNX0R123456".
         t->Yaz(s + "/block/nvme0n1/device/serial", "S4EWNX0r123456      \n");
       },
       "S4EWNX0R123456"},
      {"SCSI serial page",
       [&](SahteAgac* t, const QString& s) { t->Yaz(s + "/block/sda/device/vpd_pg80", vpd); },
       "WD-WCC4E123"},
      {"removable disk skipped",
       [](SahteAgac* t, const QString& s) {
         // sda reports itself removable, so it is skipped; sdb, with removable "0", is the first
         // disk.
         t->Yaz(s + "/block/sda/removable", "1\n");
         t->Yaz(s + "/block/sda/device/serial", "usbstick");
         t->Yaz(s + "/block/sdb/removable", "0\n");
         t->Yaz(s + "/block/sdb/device/serial", "fixed");
       },
       "FIXED"},
      {"only the first disk counts",
       [](SahteAgac* t, const QString& s) {
         // sda has no serial source and no by-id link; the empty result shows that the search
         // stops at the first disk instead of falling through to sdb.
         t->Klasor(s + "/block/sda/device");
         t->Yaz(s + "/block/sdb/device/serial", "second");
       },
       ""},
      {"by-id name when the tree has none",
       [](SahteAgac* t, const QString& s) {
         t->Klasor(s + "/block/sda/device");
         // A page that is not the serial page is ignored, which sends the search on to the by-id
         // links.
         t->Yaz(s + "/block/sda/device/vpd_pg80", QByteArray("\x00\x83\x00\x02xx", 6));
         // This link points at the partition sda1, not at sda, so it must not be used even though
         // its name carries the same serial.
         t->Bag(s + "/dev/disk/by-id/ata-Samsung_SSD_860_EVO_500GB_S3Z1NB0K123456X-part1",
                "../../sda1");
         // A wwn link also points at sda; the expected value shows it is not the one chosen, and
         // that the ata name gives the text after its last underscore.
         t->Bag(s + "/dev/disk/by-id/wwn-0x5002538e40a1b2c3", "../../sda");
         t->Bag(s + "/dev/disk/by-id/ata-Samsung_SSD_860_EVO_500GB_S3Z1NB0K123456X", "../../sda");
         // A link to another disk, which must play no part in sda's answer.
         t->Bag(s + "/dev/disk/by-id/ata-OTHER_DISK_ZZZ", "../../sdb");
       },
       "S3Z1NB0K123456X"},
      {"virtio by-id",
       [](SahteAgac* t, const QString& s) {
         t->Klasor(s + "/block/vda/device");
         // The virtio- prefix is dropped and the rest upper-cased: "abc123" gives "ABC123".
         t->Bag(s + "/dev/disk/by-id/virtio-abc123", "../../vda");
       },
       "ABC123"},
  };
  int n = 0;
  for (const auto& d : durumlar) {
    // One folder serves as both roots: it is the sys root itself and its dev subfolder is the dev
    // root, which is why the setups write both block/ and dev/disk/by-id/ under s.
    const QString s = QStringLiteral("t%1").arg(n++);  // both /sys and /dev
    Klasor(s);
    d.kur(this, s);
    const QString tam = kok() + QLatin1Char('/') + s;
    EXPECT_EQ(lnx::DiskSeriNo(tam, tam + "/dev"), QLatin1String(d.beklenen)) << d.durum;
  }
}

// ---- Local address -----------------------------------------------------------

TEST(IcIp, FirstAddressOfTheNameElseLoopback) {
  // IcIp resolves the name it is given and returns the first address. The empty name and a name in
  // the reserved .invalid domain, which never resolves, both fall back to 127.0.0.1.
  const struct {
    QByteArray ad;
    QString beklenen;
  } durumlar[] = {
      {"localhost", "127.0.0.1"},
      {"10.1.2.3", "10.1.2.3"},
      {"", "127.0.0.1"},
      {"no-such-host.invalid", "127.0.0.1"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(lnx::IcIp(d.ad), d.beklenen) << d.ad.constData();
}

// ---- This machine ------------------------------------------------------------

TEST(BuMakine, ValuesHaveTheirShape) {
  // These run against the real machine, so only the shape of each value is checked, not the value
  // itself.
  const QString ad = BilgisayarAdiVer();
  EXPECT_LE(ad.size(), 15);
  EXPECT_FALSE(ad.contains(QLatin1Char('.')));

  // Checked only when the password database knows the current uid; a name longer than 15
  // characters is expected to come back empty rather than cut short.
  if (const passwd* pw = getpwuid(getuid())) {
    const QString beklenen = QString::fromLocal8Bit(pw->pw_name);
    EXPECT_EQ(KullaniciAdiVer(), beklenen.size() <= 15 ? beklenen : QString());
  }

  // A loose dotted-quad check: each part has one to three digits and its range is not checked.
  static const QRegularExpression ipv4(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){3}$"));
  EXPECT_TRUE(ipv4.match(IcIpVer()).hasMatch()) << IcIpVer().toStdString();

  const QString mac = MacAdresiVer();
  static const QRegularExpression macBicimi(QStringLiteral("^([0-9A-F]{2}-){5}[0-9A-F]{2}$"));
  // The MAC address may be empty on a machine with no suitable adapter; otherwise it is upper-case
  // hex pairs joined by dashes.
  EXPECT_TRUE(mac.isEmpty() || macBicimi.match(mac).hasMatch()) << mac.toStdString();

  const QString seri = DiskSeriNoVer();
  EXPECT_EQ(seri, seri.toUpper());
  const QString kimlik = BilgisayarIdVer();
  EXPECT_FALSE(kimlik.contains(QLatin1Char(' ')));
  // The machine id is the disk serial with spaces removed, or the MAC address when the serial is
  // blank or only whitespace.
  EXPECT_EQ(kimlik, seri.trimmed().isEmpty() ? mac : QString(seri).remove(QLatin1Char(' ')));
}

// The values are first computed on the main thread and then on four threads at once, and every
// thread must produce the same concatenation.
TEST(BuMakine, AnyThreadGivesTheSameValues) {
  const QString beklenen = BilgisayarIdVer() + BilgisayarAdiVer() + KullaniciAdiVer() + IcIpVer();
  std::vector<QString> sonuclar(4);
  std::vector<std::thread> isler;
  // Each lambda writes to its own slot by reference; the vector was sized in advance, so the slots
  // never move while threads write to them.
  for (QString& s : sonuclar)
    isler.emplace_back(
        [&s] { s = BilgisayarIdVer() + BilgisayarAdiVer() + KullaniciAdiVer() + IcIpVer(); });
  // All threads are joined before comparing, so every slot has been written.
  for (auto& t : isler) t.join();
  for (const QString& s : sonuclar) EXPECT_EQ(s, beklenen);
}

// ---- Folders -----------------------------------------------------------------

class Klasorler : public ::testing::Test {
 protected:
  // Points HOME and the XDG folders into the temporary folder so that the folder functions create
  // nothing in the real home; the earlier values are kept for TearDown.
  void SetUp() override {
    ASSERT_TRUE(dizin_.isValid());
    // TearDown treats a null array as an unset variable and unsets it instead of setting it to
    // empty.
    eski_ = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"), qgetenv("XDG_DATA_HOME"),
             qgetenv("VLM_AYAR_KLASORU")};
    // The folders as the user's session names them, without the test
    // framework's own settings folder.
    qunsetenv("VLM_AYAR_KLASORU");
    qputenv("HOME", dizin_.path().toUtf8() + "/ev");
    qputenv("XDG_CONFIG_HOME", dizin_.path().toUtf8() + "/ayarlar");
    // The trailing slash is deliberate: the expected YerelVeriKlasoru result has none.
    qputenv("XDG_DATA_HOME", dizin_.path().toUtf8() + "/veri/");
  }
  void TearDown() override {
    const char* adlar[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "VLM_AYAR_KLASORU"};
    // adlar must list the names in the same order eski_ was filled in SetUp.
    for (int i = 0; i < 4; ++i)
      eski_[i].isNull() ? qunsetenv(adlar[i]) : qputenv(adlar[i], eski_[i]);
  }
  QTemporaryDir dizin_;
  std::vector<QByteArray> eski_;
};

// Each folder must not exist before the first call and must be a directory after it, and a second
// call, with the folder already there, returns the same path. The settings folder is the config
// home plus vadava; Documents lies under HOME.
TEST_F(Klasorler, CreatedWhenMissingWithoutTrailingSeparator) {
  const struct {
    QString (*islev)();
    QString beklenen;
  } durumlar[] = {
      {AyarKlasoru, dizin_.path() + "/ayarlar/vadava"},
      {YerelVeriKlasoru, dizin_.path() + "/veri"},
      {BelgelerKlasoru, dizin_.path() + "/ev/Documents"},
  };
  for (const auto& d : durumlar) {
    ASSERT_FALSE(QFileInfo::exists(d.beklenen));
    EXPECT_EQ(d.islev(), d.beklenen);
    EXPECT_TRUE(QFileInfo(d.beklenen).isDir());
    EXPECT_EQ(d.islev(), d.beklenen) << "second call";
  }
}

TEST_F(Klasorler, SettingsFolderNamedByTheEnvironment) {
  // A folder of its own for tests and benchmarks: the user's stays untouched.
  const QString kendi = dizin_.path() + "/test/ayar";
  // Given with a trailing slash, returned without one; the XDG config folder is then neither used
  // nor created.
  qputenv("VLM_AYAR_KLASORU", kendi.toUtf8() + "/");
  EXPECT_EQ(AyarKlasoru(), kendi);
  EXPECT_TRUE(QFileInfo(kendi).isDir());
  EXPECT_FALSE(QFileInfo::exists(dizin_.path() + "/ayarlar/vadava"));
  // A value of only spaces counts as unset, so the XDG path is used again.
  qputenv("VLM_AYAR_KLASORU", "  ");  // blank: as if not set
  EXPECT_EQ(AyarKlasoru(), dizin_.path() + "/ayarlar/vadava");
}

TEST_F(Klasorler, FolderThatCannotBeCreated) {
  // A file where the configuration folder should be: the path still comes
  // back, so that reading finds nothing and writing fails.
  QFile engel(dizin_.path() + "/dosya");
  ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
  engel.close();
  // The config home is a regular file, so no folder can be made beneath it.
  qputenv("XDG_CONFIG_HOME", dizin_.path().toUtf8() + "/dosya");
  EXPECT_EQ(AyarKlasoru(), dizin_.path() + "/dosya/vadava");
  EXPECT_FALSE(QFileInfo::exists(dizin_.path() + "/dosya/vadava"));

  // An empty base gives an empty path.
  EXPECT_EQ(KlasorHazirla(QString(), QStringLiteral("vadava")), QString());
  // With an empty second part only the base is cleaned: doubled and trailing separators are
  // removed, so "/a//b/" becomes "/a/b".
  EXPECT_EQ(KlasorHazirla(dizin_.path() + "/a//b/", QString()), dizin_.path() + "/a/b");
}

}  // namespace
}  // namespace vlm
