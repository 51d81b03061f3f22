/*
 * Scans a sysfs tree into lists of serial ports, USB and HID devices and hidraw nodes, and signals
 * when devices come or go. A scan lists a class or bus folder, resolves the entries to real paths
 * and reads small attribute files below them; an unreadable attribute becomes empty text or zero
 * instead of an error. USB identity comes from walking up the real path, HID identity from the
 * folder name. Scans keep no device state between calls. The watcher says just that something
 * changed, so its listener has to scan again to learn what.
 */
#include "platform/CihazKatman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <libudev.h>

namespace platform {

namespace {

// A missing or unreadable file gives the same empty string as an empty one, so callers can't tell
// them apart. Trimming drops the newline that sysfs puts after a value, which would otherwise end
// up in IDs and captions.
QString oku(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.read(4096)).trimmed();
}

// Empty when the path doesn't exist or is a dangling link; callers test for that, since a device
// can vanish in mid-scan.
QString gercekYol(const QString &yol) { return QFileInfo(yol).canonicalFilePath(); }

QStringList girdiler(const QString &dizin)
{
    // Sorting by name is what gives the scans their stable order. A missing folder yields an empty
    // list, not an error.
    QStringList l = QDir(dizin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    return l;
}

// DEVNAME of a device's uevent file, else its own name.
QString dugum(const CihazKokleri &kok, const QString &aygit, const QString &ad)
{
    const QStringList satirlar = oku(aygit + QStringLiteral("/uevent")).split(QLatin1Char('\n'));
    // DEVNAME is relative to the device folder and may hold a subfolder: "DEVNAME=input/event3"
    // becomes <dev>/input/event3. mid(8) skips the eight characters of the key.
    for (const QString &s : satirlar)
        if (s.startsWith(QLatin1String("DEVNAME=")))
            return kok.dev + QLatin1Char('/') + s.mid(8);
    return kok.dev + QLatin1Char('/') + ad;
}

// Pads to at least four digits, so 0x483 gives "0483" as the Windows form of the ID needs.
QString hex4(quint32 v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); }

// Instance part of an ID: the sysfs name with its separators as "&".
QString ornek(const QString &onEk, const QString &ad)
{
    // With the prefix "6&", the interface "1-2:1.0" becomes "6&1&2&1&0".
    QString s = ad;
    for (QChar &c : s)
        if (c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(':'))
            c = QLatin1Char('&');
    return onEk + s.toUpper();
}

bool surucuVar(const QString &aygit) { return QFileInfo::exists(aygit + QStringLiteral("/driver")); }

// The USB device and interface a sysfs device sits under (walking up the
// resolved path to a folder with idVendor); empty when it is not on USB.
struct UsbYer {
    QString aygit;    // the usb_device folder
    QString arayuz;   // the interface folder below it, if any
};

UsbYer usbBul(const CihazKokleri &kok, const QString &yol)
{
    // The walk compares path prefixes, so the root is resolved here and yol must already be a real
    // path; an unresolved link would miss the prefix and count as not on USB.
    const QString kokYol = gercekYol(kok.sysfs);
    QString alt;
    QString d = yol;
    while (!d.isEmpty() && d != kokYol && d.startsWith(kokYol)) {
        if (QFileInfo::exists(d + QStringLiteral("/idVendor")))
            return {d, alt};
        // alt trails one level behind d. From .../1-2/1-2:1.0/tty/ttyACM0 the walk stops at 1-2,
        // where idVendor is, with alt at 1-2:1.0. It stays empty when yol is itself the USB
        // device.
        alt = d;
        const qsizetype i = d.lastIndexOf(QLatin1Char('/'));
        if (i <= 0)
            break;
        d = d.left(i);
    }
    return {};
}

// Zero stands for a missing or malformed value, so an ID built from it reads "0000" there.
quint32 hexOku(const QString &yol)
{
    bool ok = false;
    const quint32 v = oku(yol).toUInt(&ok, 16);
    return ok ? v : 0;
}

// An unreadable count converts to 0, which makes the device single-function.
bool bilesik(const QString &usbAygit) { return oku(usbAygit + QStringLiteral("/bNumInterfaces")).toInt() > 1; }

QString usbKimlik(const QString &usbAygit)
{
    return QStringLiteral("VID_") + hex4(hexOku(usbAygit + QStringLiteral("/idVendor"))) + QStringLiteral("&PID_")
           + hex4(hexOku(usbAygit + QStringLiteral("/idProduct")));
}

// A serial number is used as it stands, case included. Without one the instance comes from the bus
// position ("1-2" gives "5&1&2"), so it changes when the device moves to another port.
QString usbOrnek(const QString &usbAygit)
{
    const QString seri = oku(usbAygit + QStringLiteral("/serial"));
    return seri.isEmpty() ? ornek(QStringLiteral("5&"), QFileInfo(usbAygit).fileName()) : seri;
}

QString arayuzNo(const QString &arayuz)
{
    bool ok = false;
    // The attribute is hexadecimal: "0a" is 10 and is printed as "0A". An unreadable number
    // becomes "00".
    const int n = oku(arayuz + QStringLiteral("/bInterfaceNumber")).toInt(&ok, 16);
    return QStringLiteral("%1").arg(ok ? n : 0, 2, 16, QLatin1Char('0')).toUpper();
}

// Groups are bus, vendor, product and instance, so "0003:0483:A398.0001" gives 0483 as capture 2
// and A398 as capture 3. The static is built once, and its initialisation is thread-safe for scans
// off the UI thread.
const QRegularExpression &hidAdi()
{
    static const QRegularExpression r(
        QStringLiteral("^([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4})\\.([0-9A-Fa-f]+)$"));
    return r;
}

// The prefix covers both layouts of a serial driver: a "tty" folder holding the port, or a port
// folder such as "ttyUSB0" directly under the interface.
bool ttyAltinda(const QString &arayuz)
{
    for (const QString &a : girdiler(arayuz))
        if (a.startsWith(QLatin1String("tty")))
            return true;
    return false;
}

bool hidAltinda(const QString &arayuz)
{
    for (const QString &a : girdiler(arayuz))
        if (hidAdi().match(a).hasMatch())
            return true;
    return false;
}

// A capability bitmap of sysfs: hex words, most significant first, each a
// C long.
bool bitVar(const QString &bitmap, int bit)
{
    const QStringList kelimeler = bitmap.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int boy = int(sizeof(long) * CHAR_BIT);
    // Words are counted from the end of the list. With 64-bit longs, bit 0x110 (272) is bit 16 of
    // word 4, so "10000 0 0 0 0" has it set. The kernel leaves out leading zero words, hence a
    // word beyond the list means a clear bit.
    const int sira = bit / boy;
    if (sira >= kelimeler.size())
        return false;
    bool ok = false;
    const quint64 k = kelimeler.at(kelimeler.size() - 1 - sira).toULongLong(&ok, 16);
    return ok && ((k >> (bit % boy)) & 1u);
}

// Mouse or keyboard by the input devices of a HID device (as the kernel
// reports their capabilities); else the HID class.
QString hidSinif(const QString &hid)
{
    bool klavye = false;
    const QString giris = hid + QStringLiteral("/input");
    for (const QString &g : girdiler(giris)) {
        const QString c = giris + QLatin1Char('/') + g + QStringLiteral("/capabilities/");
        const QString ev = oku(c + QStringLiteral("ev"));
        const QString key = oku(c + QStringLiteral("key"));
        const QString rel = oku(c + QStringLiteral("rel"));
        const bool tus = bitVar(ev, 1);
        // In Linux input codes: key and relative events, the X and Y axes and the left button. A
        // mouse returns at once, even after an earlier input node looked like a keyboard, so a
        // mouse with extra keys remains a mouse.
        if (tus && bitVar(ev, 2) && bitVar(rel, 0) && bitVar(rel, 1) && bitVar(key, 0x110))
            return QString::fromLatin1(SinifFare);
        if (tus) {
            // One key code below 256 is enough for a keyboard. Button codes start at 256, so a
            // device with nothing but buttons stays in the HID class.
            for (int k = 1; k < 256 && !klavye; ++k)
                klavye = bitVar(key, k);
        }
    }
    return QString::fromLatin1(klavye ? SinifKlavye : SinifHid);
}

// Makes a missing tree an exception, so a caller can tell it from a machine without devices.
void kokDenetle(const CihazKokleri &kok)
{
    if (!QFileInfo(kok.sysfs).isDir())
        throw CihazHatasi("device tree not found: " + kok.sysfs.toStdString());
}

}   // namespace

CihazKokleri CihazKokleri::varsayilan()
{
    CihazKokleri k;
#ifdef PRAVIO_TEST_KANCALARI
    // Elevated runs never take roots from the environment.
    if (!qEnvironmentVariableIsSet("PKEXEC_UID")) {
        if (qEnvironmentVariableIsSet("PRAVIO_SYSFS_KOK"))
            k.sysfs = qEnvironmentVariable("PRAVIO_SYSFS_KOK");
        if (qEnvironmentVariableIsSet("PRAVIO_DEV_KOK"))
            k.dev = qEnvironmentVariable("PRAVIO_DEV_KOK");
    }
#endif
    return k;
}

QList<SeriPort> seriPortlar(const CihazKokleri &kok)
{
    kokDenetle(kok);
    QList<SeriPort> l;
    const QString sinif = kok.sysfs + QStringLiteral("/class/tty");
    // A missing tty class is an error, unlike the bus and hidraw folders of the other scans, which
    // just give no entries.
    if (!QFileInfo(sinif).isDir())
        throw CihazHatasi("no tty class in " + kok.sysfs.toStdString());
    for (const QString &ad : girdiler(sinif)) {
        const QString aygit = gercekYol(sinif + QLatin1Char('/') + ad);
        // Virtual terminals and pseudo-terminals have no device behind them.
        if (aygit.isEmpty() || !QFileInfo::exists(aygit + QStringLiteral("/device")))
            continue;
        SeriPort p;
        p.deviceId = dugum(kok, aygit, ad);
        p.status = surucuVar(aygit + QStringLiteral("/device")) ? QStringLiteral("OK") : QStringLiteral("Unknown");
        const UsbYer u = usbBul(kok, aygit);
        if (!u.aygit.isEmpty()) {
            const QString urun = oku(u.aygit + QStringLiteral("/product"));
            p.caption = urun.isEmpty() ? ad : urun + QStringLiteral(" (") + ad + QLatin1Char(')');
            // Built from the same parts as the USB device's deviceId in pnpCihazlar, so the two
            // strings match. It names the whole device: a port on a composite device gets no MI_
            // part.
            p.pnpDeviceId = QStringLiteral("USB\\") + usbKimlik(u.aygit) + QLatin1Char('\\') + usbOrnek(u.aygit);
        } else {
            p.caption = ad;
            p.pnpDeviceId = QStringLiteral("ROOT\\PORTS\\") + ad.toUpper();
        }
        l << p;
    }
    return l;
}

QList<PnpCihaz> pnpCihazlar(const CihazKokleri &kok)
{
    kokDenetle(kok);
    QList<PnpCihaz> l;

    const QString usb = kok.sysfs + QStringLiteral("/bus/usb/devices");
    QStringList yollar;
    for (const QString &ad : girdiler(usb))
        yollar << gercekYol(usb + QLatin1Char('/') + ad);
    yollar.removeAll(QString());
    // A parent path is a prefix of its children's, so after sorting a device comes before its
    // interfaces.
    std::sort(yollar.begin(), yollar.end());
    for (const QString &y : yollar) {
        if (QFileInfo::exists(y + QStringLiteral("/idVendor"))) {
            PnpCihaz c;
            c.deviceId = QStringLiteral("USB\\") + usbKimlik(y) + QLatin1Char('\\') + usbOrnek(y);
            c.status = surucuVar(y) ? QStringLiteral("OK") : QStringLiteral("Unknown");
            c.caption = oku(y + QStringLiteral("/product"));
            // A composite device keeps the general USB class; its functions get their own entries
            // and classes from the interface branch below.
            if (bilesik(y)) {
                c.classGuid = QString::fromLatin1(SinifUsb);
            } else {
                // A single-function device takes the class of its function.
                c.classGuid = QString::fromLatin1(SinifUsb);
                for (const QString &a : girdiler(y)) {
                    const QString ay = y + QLatin1Char('/') + a;
                    if (!QFileInfo::exists(ay + QStringLiteral("/bInterfaceNumber")))
                        continue;
                    if (ttyAltinda(ay))
                        c.classGuid = QString::fromLatin1(SinifPorts);
                    else if (hidAltinda(ay))
                        c.classGuid = QString::fromLatin1(SinifHid);
                }
            }
            l << c;
        } else if (QFileInfo::exists(y + QStringLiteral("/bInterfaceNumber"))) {
            const QString ust = QFileInfo(y).path();
            // An interface is listed just for a composite parent. For a single-function device the
            // device entry already stands for it, and a second one would be a duplicate.
            if (!QFileInfo::exists(ust + QStringLiteral("/idVendor")) || !bilesik(ust))
                continue;
            PnpCihaz c;
            c.deviceId = QStringLiteral("USB\\") + usbKimlik(ust) + QStringLiteral("&MI_") + arayuzNo(y)
                         + QLatin1Char('\\') + ornek(QStringLiteral("6&"), QFileInfo(y).fileName());
            c.status = surucuVar(y) ? QStringLiteral("OK") : QStringLiteral("Unknown");
            c.caption = oku(ust + QStringLiteral("/product"));
            // tty is tested before HID, and an interface with neither keeps an empty classGuid.
            if (ttyAltinda(y))
                c.classGuid = QString::fromLatin1(SinifPorts);
            else if (hidAltinda(y))
                c.classGuid = QString::fromLatin1(SinifHid);
            l << c;
        }
    }

    const QString hid = kok.sysfs + QStringLiteral("/bus/hid/devices");
    QStringList hidler = girdiler(hid);
    for (const QString &ad : hidler) {
        const auto m = hidAdi().match(ad);
        if (!m.hasMatch())
            continue;
        const QString y = gercekYol(hid + QLatin1Char('/') + ad);
        if (y.isEmpty())
            continue;
        // Vendor and product come from the folder name, not from USB attributes, so a Bluetooth
        // HID device gets an ID too.
        QString kimlik =
            QStringLiteral("VID_") + m.captured(2).toUpper() + QStringLiteral("&PID_") + m.captured(3).toUpper();
        const UsbYer u = usbBul(kok, y);
        if (!u.aygit.isEmpty() && !u.arayuz.isEmpty() && bilesik(u.aygit))
            kimlik += QStringLiteral("&MI_") + arayuzNo(u.arayuz);
        PnpCihaz c;
        // Interface 1 of a composite device gives
        // HID\VID_0483&PID_A398&MI_01\7&0003&0483&A398&0001.
        c.deviceId = QStringLiteral("HID\\") + kimlik + QLatin1Char('\\') + ornek(QStringLiteral("7&"), ad);
        c.status = surucuVar(y) ? QStringLiteral("OK") : QStringLiteral("Unknown");
        c.classGuid = hidSinif(y);
        // Takes the text between "HID_NAME=" and the end of that line; empty when the key is
        // absent.
        c.caption =
            oku(y + QStringLiteral("/uevent")).section(QStringLiteral("HID_NAME="), 1).section(QLatin1Char('\n'), 0, 0);
        l << c;
    }
    return l;
}

QList<HidrawCihaz> hidrawCihazlar(const CihazKokleri &kok)
{
    kokDenetle(kok);
    QList<HidrawCihaz> l;
    const QString sinif = kok.sysfs + QStringLiteral("/class/hidraw");
    for (const QString &ad : girdiler(sinif)) {
        const QString aygit = gercekYol(sinif + QLatin1Char('/') + ad);
        if (aygit.isEmpty())
            continue;
        // <hid device>/hidraw/hidrawN
        const QString hid = QFileInfo(QFileInfo(aygit).path()).path();
        const auto m = hidAdi().match(QFileInfo(hid).fileName());
        if (!m.hasMatch())
            continue;
        HidrawCihaz h;
        h.dugum = dugum(kok, aygit, ad);
        // The pattern guarantees four hex digits, so the conversion can't fail and the value fits
        // 16 bits.
        h.vid = quint16(m.captured(2).toUInt(nullptr, 16));
        h.pid = quint16(m.captured(3).toUInt(nullptr, 16));
        l << h;
    }
    return l;
}

namespace {

class UdevKaynak : public IzleyiciKaynak {
public:
    ~UdevKaynak() override
    {
        // Either pointer may be null here, because kur can fail half-way and leaves the release to
        // this destructor.
        if (mon_)
            udev_monitor_unref(mon_);
        if (udev_)
            udev_unref(udev_);
    }
    bool kur(const char *grup)
    {
        udev_ = udev_new();
        if (udev_)
            mon_ = udev_monitor_new_from_netlink(udev_, grup);
        if (!mon_)
            return false;
        // The filters go in before receiving is enabled, so events of other subsystems don't queue
        // up and wake the notifier.
        for (const char *s : {"tty", "hidraw", "input", "usb"})
            udev_monitor_filter_add_match_subsystem_devtype(mon_, s, nullptr);
        return udev_monitor_enable_receiving(mon_) >= 0;
    }
    int fd() const override { return udev_monitor_get_fd(mon_); }
    bool oku() override
    {
        // The monitor's socket does not block: null once nothing waits.
        bool oldu = false;
        while (udev_device *d = udev_monitor_receive_device(mon_)) {
            // Which device it was doesn't matter, but each received one is a reference that must
            // be released.
            udev_device_unref(d);
            oldu = true;
        }
        return oldu;
    }

private:
    struct udev *udev_ = nullptr;
    struct udev_monitor *mon_ = nullptr;
};

}   // namespace

std::unique_ptr<IzleyiciKaynak> udevKaynak(const char *grup)
{
    auto k = std::make_unique<UdevKaynak>();
    if (!k->kur(grup))
        return nullptr;
    return k;
}

CihazIzleyici::CihazIzleyici(const CihazKokleri &kok, QObject *parent) : QObject(parent)
{
    // A fake tree gets no kernel events, so it goes to the folder watch. If the monitor can't be
    // made, control falls through to the same watch.
    if (kok.gercek() && QFileInfo::exists(QStringLiteral("/run/udev/control")))
        if (auto k = udevKaynak()) {
            kaynakBagla(std::move(k));
            return;
        }
    // No udev daemon (containers) or a fake tree: the device nodes come and
    // go in the device folder.
    izci_ = new QFileSystemWatcher(this);
    // A folder watch doesn't reach into subfolders, so the input folder is added by itself.
    for (const QString &d : {kok.dev, kok.dev + QStringLiteral("/input")})
        if (QFileInfo(d).isDir())
            izci_->addPath(d);
    connect(izci_, &QFileSystemWatcher::directoryChanged, this, &CihazIzleyici::degisti);
}

CihazIzleyici::CihazIzleyici(std::unique_ptr<IzleyiciKaynak> kaynak, QObject *parent) : QObject(parent)
{
    // A null source leaves a watcher that never signals.
    if (kaynak)
        kaynakBagla(std::move(kaynak));
}

// Left to QObject, the notifier would be deleted as a child only after the members, kaynak_ among
// them, were gone.
CihazIzleyici::~CihazIzleyici()
{
    // The notifier goes before the descriptor it watches.
    delete bildirim_;
    bildirim_ = nullptr;
    kaynak_.reset();
}

void CihazIzleyici::kaynakBagla(std::unique_ptr<IzleyiciKaynak> kaynak)
{
    // The source must be non-null with a valid descriptor, and is stored first because the
    // parameter is empty after the move.
    kaynak_ = std::move(kaynak);
    bildirim_ = new QSocketNotifier(kaynak_->fd(), QSocketNotifier::Read, this);
    connect(bildirim_, &QSocketNotifier::activated, this, &CihazIzleyici::kaynakOku);
}

void CihazIzleyici::kaynakOku()
{
    // A burst of events is one change: the owners rescan once for it.
    if (kaynak_->oku())
        emit degisti();
}

}   // namespace platform
