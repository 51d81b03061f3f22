#pragma once
// Devices without hardware: a fake sysfs tree and device folder shaped like
// the kernel's (devices/, class/tty, class/hidraw, bus/usb/devices,
// bus/hid/devices; nodes in dev/), and pseudo-terminals that stand in for
// serial controllers.
#include "platform/CihazKatman.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SahtePty;

class SahteSysfs {
public:
    SahteSysfs();
    platform::CihazKokleri kok() const { return {sys(), dev()}; }
    QString sys() const { return dizin_.path() + "/sys"; }
    QString dev() const { return dizin_.path() + "/dev"; }

    // A USB device with its interface count (more than one = composite).
    QString usb(const QString &ad, quint16 vid, quint16 pid, int arayuzSayisi, const QString &seri = {},
                const QString &urun = {});
    // Interface no of a USB device, with a driver bound unless told otherwise.
    QString arayuz(const QString &usbYol, int no, bool surucu = true);
    // A tty below an interface, listed in class/tty; its node dev/<ad> is a
    // symbolic link to hedef (a pty) or, without one, a missing node.
    QString tty(const QString &ustYol, const QString &ad, const QString &hedef = {});
    // The same with the node standing for pty: it goes when the pty closes.
    QString tty(const QString &ustYol, const QString &ad, SahtePty &pty);
    // A HID device below an interface with an input device of the kind
    // "fare", "klavye" or none.
    QString hid(const QString &ustYol, quint16 vid, quint16 pid, int sira, const QString &giris = {});
    // A hidraw node of a HID device; dev/<ad> becomes a FIFO.
    QString hidraw(const QString &hidYol, const QString &ad);
    // The device's end of hidraw node dev/<ad>: like the kernel's node, every
    // write is one report that one read returns whole (the FIFO in packet
    // mode); -1 when it cannot be opened.
    int hidrawYazici(const QString &ad) const;
    // Removes a device folder, the links to it and its node.
    void sil(const QString &yol, const QString &dugum = {});

private:
    void yaz(const QString &yol, const QByteArray &veri);
    void bag(const QString &link, const QString &hedef);
    QTemporaryDir dizin_;
};

// A pseudo-terminal: the test writes to the master, the code under test
// opens the slave by name or through a node that links to it.
class SahtePty {
public:
    SahtePty();
    ~SahtePty();
    SahtePty(const SahtePty &) = delete;
    SahtePty &operator=(const SahtePty &) = delete;
    bool acik() const { return usta_ >= 0; }
    QString ad() const { return ad_; }
    bool yaz(const QByteArray &veri);
    // A symbolic link at yol to the slave. The kernel gives the slave's name
    // to the next pty opened anywhere once this one closes, so the link is
    // removed before the pty closes: a program that opens it later finds
    // nothing instead of another test's pty.
    void bagla(const QString &yol);
    void kapat();   // the device goes away

private:
    int usta_ = -1;
    int kole_ = -1;
    QString ad_;
    QStringList baglar_;
};

// A node name no other test process uses at the same time (serial ports
// are locked by name).
QString tekAd(const QString &onEk);
