#pragma once
// The device layer: serial ports, USB and HID devices read from sysfs, and a
// watcher for device arrival and removal (udev monitor). Both roots can point
// at a fake tree, so the scan and hot-plug run in tests without hardware.
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>

class QFileSystemWatcher;
class QSocketNotifier;

namespace platform {

class CihazHatasi : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct CihazKokleri {
    QString sysfs = QStringLiteral("/sys");
    QString dev = QStringLiteral("/dev");
    // The system roots; test builds may point them elsewhere through
    // PRAVIO_SYSFS_KOK and PRAVIO_DEV_KOK (never under pkexec).
    static CihazKokleri varsayilan();
    bool gercek() const { return sysfs == QLatin1String("/sys") && dev == QLatin1String("/dev"); }
};

// Windows class GUIDs the controller table names.
inline constexpr char SinifPorts[] = "{4d36e978-e325-11ce-bfc1-08002be10318}";
inline constexpr char SinifFare[] = "{4d36e96f-e325-11ce-bfc1-08002be10318}";
inline constexpr char SinifKlavye[] = "{4d36e96b-e325-11ce-bfc1-08002be10318}";
inline constexpr char SinifHid[] = "{745a17a0-74d3-11d0-b6fe-00a0c90f57da}";
inline constexpr char SinifUsb[] = "{36fc9e60-c465-11cf-8056-444553540000}";

// A serial port (a tty bound to real hardware).
struct SeriPort {
    QString deviceId;      // device node
    QString caption;       // "<USB product> (<name>)", or the name
    QString pnpDeviceId;   // USB\VID_0483&PID_A398\<serial> for USB ports
    QString status;        // "OK" when a driver is bound
};

// A USB device, USB interface of a composite device, or HID device, with an
// ID in the Windows form so the controller table matches it unchanged:
// USB\VID_xxxx&PID_yyyy\<instance>, USB\VID_xxxx&PID_yyyy&MI_nn\<instance>,
// HID\VID_xxxx&PID_yyyy[&MI_nn]\<instance> (hex upper case).
struct PnpCihaz {
    QString deviceId;
    QString status;
    QString classGuid;   // ports for a tty interface, mouse/keyboard by its input device
    QString caption;
};

// A hidraw node with the USB (or Bluetooth) identity of its HID device.
struct HidrawCihaz {
    QString dugum;   // device node
    quint16 vid = 0;
    quint16 pid = 0;
};

// Throw CihazHatasi when the sysfs root cannot be read. Stable order. They
// only read files: any thread (the controller rescan calls them off the UI
// thread).
QList<SeriPort> seriPortlar(const CihazKokleri &kok);
QList<PnpCihaz> pnpCihazlar(const CihazKokleri &kok);
QList<HidrawCihaz> hidrawCihazlar(const CihazKokleri &kok);

// Where device changes come from: a descriptor that turns readable, and a
// read that takes every event waiting. The udev monitor is the system's one;
// tests hand in their own. Used on the thread of the watcher that owns it.
class IzleyiciKaynak {
public:
    virtual ~IzleyiciKaynak() = default;
    virtual int fd() const = 0;
    // Takes every event waiting without blocking; true when one was a
    // device change.
    virtual bool oku() = 0;
};

// The udev monitor ("udev" events after the daemon's rules, or "kernel"
// events) of tty, hidraw, input and usb devices; null when netlink or udev
// refuses one.
std::unique_ptr<IzleyiciKaynak> udevKaynak(const char *grup = "udev");

// Tells of device arrival and removal. On the system roots with a running
// udev daemon: a udev monitor; otherwise the device-node folders are watched
// (a new or removed node is a device change). Signals on the thread that made it.
class CihazIzleyici : public QObject {
    Q_OBJECT
public:
    explicit CihazIzleyici(const CihazKokleri &kok = CihazKokleri::varsayilan(), QObject *parent = nullptr);
    // Events from the given source (a udev monitor, or a test's).
    explicit CihazIzleyici(std::unique_ptr<IzleyiciKaynak> kaynak, QObject *parent = nullptr);
    ~CihazIzleyici() override;
    bool udevIle() const { return kaynak_ != nullptr; }

signals:
    void degisti();

private:
    void kaynakBagla(std::unique_ptr<IzleyiciKaynak> kaynak);
    void kaynakOku();

    std::unique_ptr<IzleyiciKaynak> kaynak_;
    QSocketNotifier *bildirim_ = nullptr;
    QFileSystemWatcher *izci_ = nullptr;
};

}   // namespace platform
