/*
 * Builds a sysfs-like tree in a temporary folder and pseudo-terminals to act as devices behind it.
 * The calls build downwards: usb() returns the folder that arayuz() takes, arayuz() the one for
 * tty() or hid(), and hid() the one for hidraw(). Attributes are files in the device's own folder,
 * and links under class/ or bus/ lead back to it, so a scan can start from those lists. A SahtePty
 * passed to tty() owns its node link and removes it in kapat().
 */
#include "SahteCihaz.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

SahteSysfs::SahteSysfs()
{
    // The class and bus folders exist before a device is added, so a scan of an empty system finds
    // empty lists, not missing folders.
    for (const char *d :
         {"sys/devices/usb1", "sys/class/tty", "sys/class/hidraw", "sys/bus/usb/devices", "sys/bus/hid/devices", "dev"})
        QDir().mkpath(dizin_.path() + "/" + d);
}

void SahteSysfs::yaz(const QString &yol, const QByteArray &veri)
{
    QDir().mkpath(QFileInfo(yol).path());
    QFile f(yol);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(veri + "\n");
}

void SahteSysfs::bag(const QString &link, const QString &hedef)
{
    // QFile::link() fails when the name is taken, so an old link goes first and the same device
    // can be set up again.
    QFile::remove(link);
    QFile::link(hedef, link);
}

static QByteArray hex4(quint16 v)
{
    return QByteArray::number(v, 16).rightJustified(4, '0');   // lower case, as sysfs writes it
}

QString SahteSysfs::usb(const QString &ad, quint16 vid, quint16 pid, int arayuzSayisi, const QString &seri,
                        const QString &urun)
{
    const QString y = sys() + "/devices/usb1/" + ad;
    yaz(y + "/idVendor", hex4(vid));
    yaz(y + "/idProduct", hex4(pid));
    // Padded with a space to two characters: 2 becomes " 2", so a reader has to trim before it
    // converts.
    yaz(y + "/bNumInterfaces", QByteArray::number(arayuzSayisi).rightJustified(2, ' '));
    if (!seri.isEmpty())
        yaz(y + "/serial", seri.toUtf8());
    if (!urun.isEmpty())
        yaz(y + "/product", urun.toUtf8());
    QDir().mkpath(y + "/drv");
    bag(y + "/driver", y + "/drv");
    bag(sys() + "/bus/usb/devices/" + ad, y);
    return y;
}

QString SahteSysfs::arayuz(const QString &usbYol, int no, bool surucu)
{
    // The number is decimal in the folder name but two hex digits in the attribute: interface 10
    // of "1-2" is "1-2:1.10" with "0a" inside.
    const QString ad = QFileInfo(usbYol).fileName() + ":1." + QString::number(no);
    const QString y = usbYol + "/" + ad;
    yaz(y + "/bInterfaceNumber", QByteArray::number(no, 16).rightJustified(2, '0'));
    // The driver link is the mark of a bound interface; without it the folder is still listed on
    // the bus.
    if (surucu) {
        QDir().mkpath(y + "/drv");
        bag(y + "/driver", y + "/drv");
    }
    bag(sys() + "/bus/usb/devices/" + ad, y);
    return y;
}

QString SahteSysfs::tty(const QString &ustYol, const QString &ad, const QString &hedef)
{
    const QString y = ustYol + "/tty/" + ad;
    yaz(y + "/uevent", "MAJOR=166\nMINOR=0\nDEVNAME=" + ad.toUtf8());
    bag(y + "/device", ustYol);
    bag(sys() + "/class/tty/" + ad, y);
    if (!hedef.isEmpty())
        bag(dev() + "/" + ad, hedef);
    return y;
}

QString SahteSysfs::tty(const QString &ustYol, const QString &ad, SahtePty &pty)
{
    // Called without a target, so no node exists yet; bagla() then makes the link itself and can
    // remove it when the pty closes.
    const QString y = tty(ustYol, ad);
    pty.bagla(dev() + "/" + ad);
    return y;
}

QString SahteSysfs::hid(const QString &ustYol, quint16 vid, quint16 pid, int sira, const QString &giris)
{
    // Bus, vendor, product and a running number, padded to four hex digits: 0x46d, 0xc52b and 1
    // give "0003:046D:C52B.0001". The number keeps two devices of the same model below one
    // interface apart.
    const QString ad = QString("0003:%1:%2.%3")
                           .arg(vid, 4, 16, QChar('0'))
                           .arg(pid, 4, 16, QChar('0'))
                           .arg(sira, 4, 16, QChar('0'))
                           .toUpper();
    const QString y = ustYol + "/" + ad;
    yaz(y + "/uevent", "HID_ID=0003:0000" + hex4(vid) + ":0000" + hex4(pid) + "\nHID_NAME=Fake " + ad.toUtf8());
    QDir().mkpath(y + "/drv");
    bag(y + "/driver", y + "/drv");
    const QString c = y + "/input/input" + QString::number(sira) + "/capabilities/";
    if (giris == "fare") {
        yaz(c + "ev", "17");
        yaz(c + "rel", "903");
        yaz(c + "key", "70000 0 0 0 0");
    } else if (giris == "klavye") {
        yaz(c + "ev", "120013");
        yaz(c + "rel", "0");
        yaz(c + "key", "e080ffdf01cfffff fffffffffffffffe");
    }
    bag(sys() + "/bus/hid/devices/" + ad, y);
    return y;
}

QString SahteSysfs::hidraw(const QString &hidYol, const QString &ad)
{
    const QString y = hidYol + "/hidraw/" + ad;
    yaz(y + "/uevent", "MAJOR=243\nMINOR=0\nDEVNAME=" + ad.toUtf8());
    bag(sys() + "/class/hidraw/" + ad, y);
    ::mkfifo(QFile::encodeName(dev() + "/" + ad).constData(), 0600);
    return y;
}

int SahteSysfs::hidrawYazici(const QString &ad) const
{
    // Read-write: the reports wait in the node until the reader opens it.
    const int fd = ::open(QFile::encodeName(dev() + "/" + ad).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    // F_SETFL replaces the status flags, so the current ones are read first and O_NONBLOCK
    // survives. A descriptor without packet mode is given up, since reports written in a row could
    // then run together in one read.
    if (fd >= 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_DIRECT) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void SahteSysfs::sil(const QString &yol, const QString &dugum)
{
    QDir(yol).removeRecursively();
    if (!dugum.isEmpty())
        QFile::remove(dev() + "/" + dugum);
}

SahtePty::SahtePty()
{
    char ad[256] = {};
    // On failure both ends stay -1, which acik() reports and yaz() and kapat() check.
    if (::openpty(&usta_, &kole_, ad, nullptr, nullptr) != 0) {
        usta_ = kole_ = -1;
        return;
    }
    ad_ = QString::fromLocal8Bit(ad);
    // A program the test starts must not inherit the master: the pty
    // would never hang up when the test closes it.
    ::fcntl(usta_, F_SETFD, FD_CLOEXEC);
    ::fcntl(kole_, F_SETFD, FD_CLOEXEC);
    // Raw, so the slave gets the bytes as they are written.
    termios t{};
    ::tcgetattr(kole_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(kole_, TCSANOW, &t);
}

SahtePty::~SahtePty() { kapat(); }

bool SahtePty::yaz(const QByteArray &veri)
{
    if (usta_ < 0)
        return false;
    qsizetype n = 0;
    // A write to the pty may take only part of the data, so the rest is sent from where it
    // stopped.
    while (n < veri.size()) {
        const ssize_t r = ::write(usta_, veri.constData() + n, size_t(veri.size() - n));
        if (r <= 0)
            return false;
        n += r;
    }
    return true;
}

void SahtePty::bagla(const QString &yol)
{
    QFile::remove(yol);
    // Only links made here are noted, so kapat() removes no name that this call failed to create.
    if (QFile::link(ad_, yol))
        baglar_ << yol;
}

void SahtePty::kapat()
{
    // Links go before the descriptors, while the slave's name still belongs to this pty.
    for (const QString &b : std::as_const(baglar_))
        QFile::remove(b);
    baglar_.clear();
    if (kole_ >= 0)
        ::close(kole_);
    if (usta_ >= 0)
        ::close(usta_);
    // Resetting the descriptors and the list lets a test call kapat() itself and the destructor
    // call it again without closing a number that is in use elsewhere by then.
    usta_ = kole_ = -1;
}

// The process id separates test programs running side by side, the counter the names within one:
// the third call with "ttyACM" in process 4242 gives "ttyACM4242x0002".
QString tekAd(const QString &onEk)
{
    static std::atomic<int> sayac{0};
    return onEk + QString::number(::getpid()) + "x"
           + QString::number(sayac++).rightJustified(4, '0');   // sorts in the order made
}
