// Device queries answered from a fake sysfs tree.
#include "Yardimci/Corvane/WinDonanimYardimci.h"

#include "support/SahteCihaz.h"

#include <gtest/gtest.h>

using namespace Corvane;

namespace {

// These are raw strings, so the query text really holds two backslashes, which stand for one in
// the device id. In a LIKE pattern the underscore matches any one character, the literal
// underscore after VID included.
const char *const SeriKosul = R"((Status="OK") AND ( (PnpDeviceID LIKE "USB\\VID_0483&PID_A398\\%") ))";
const char *const UsbKosul = R"((Status="OK") AND ( (DeviceID LIKE "HID\\VID_%") OR (DeviceID LIKE "USB\\VID_%") ))";

// Each test gets a fresh fake device tree, and s() connects anew to that tree's root. Devices must
// be added to f before the query that should find them.
class WmiTest : public ::testing::Test {
protected:
    SahteSysfs f;
    TWmiServisRef s() { return WmiBaglan("", f.kok()); }
};

}   // namespace

TEST_F(WmiTest, SerialPortsOfOneMake)
{
    const QString a = f.usb("1-1", 0x0483, 0xa398, 1, "S001", "PV Controller");
    f.tty(f.arayuz(a, 0), "ttyACM0");
    // No product name is given here, so the caption further down is just the port name, while the
    // first device gets its product name with the port in brackets.
    const QString b = f.usb("1-2", 0x0483, 0xa398, 1, "S002");
    f.tty(f.arayuz(b, 0), "ttyACM1");
    // This port is in order but has another vendor and product id, so only the PnpDeviceID part of
    // the condition keeps it out.
    const QString c = f.usb("1-3", 0x10c4, 0xea60, 1, "X");
    f.tty(f.arayuz(c, 0), "ttyUSB0");
    const QString d = f.usb("1-4", 0x0483, 0xa398, 1, "S004");
    f.tty(f.arayuz(d, 0, false), "ttyACM2");   // no driver bound: not OK

    // The column list has uneven spaces after its commas, which must not end up in the names.
    // Values come back in the order asked for.
    const TStringDizi2 r = WmiSorgu(s(), "Win32_SerialPort", "DeviceID, Caption,PnpDeviceID,Status", SeriKosul, false);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0],
              (QStringList{f.dev() + "/ttyACM0", "PV Controller (ttyACM0)", "USB\\VID_0483&PID_A398\\S001", "OK"}));
    EXPECT_EQ(r[1].value(0), f.dev() + "/ttyACM1");
    EXPECT_EQ(r[1].value(1), "ttyACM1");

    // A condition of blanks filters nothing, so the port without a driver is counted too, and the
    // last argument adds the header row: 1 + 4 = 5.
    const TStringDizi2 hepsi = WmiSorgu(s(), "Win32_SerialPort", "DeviceID", "   ", true);
    EXPECT_EQ(hepsi.size(), 5);   // header and all four ports
    EXPECT_EQ(hepsi.value(0), QStringList{"DeviceID"});
}

TEST_F(WmiTest, PnpEntitiesInTheWindowsIdForm)
{
    // Composite: interface 0 a serial port, interface 2 a HID keyboard.
    const QString u = f.usb("1-5", 0x2341, 0x8036, 3);
    f.tty(f.arayuz(u, 0), "ttyACM5");
    // Interface 1 gets no function, so the MI_ number has to come from the interface itself and
    // not from a count of the functions found.
    f.hid(f.arayuz(u, 2), 0x2341, 0x8036, 1, "klavye");
    // Single interface: a HID device without input (a shuttle).
    const QString j = f.usb("1-6", 0x0b33, 0x0020, 1);
    f.hid(f.arayuz(j, 0), 0x0b33, 0x0020, 2);
    // Composite mouse.
    const QString p = f.usb("1-7", 0x062a, 0x4101, 2);
    f.hid(f.arayuz(p, 0), 0x062a, 0x4101, 3, "fare");

    const TStringDizi2 r = WmiSorgu(s(), "Win32_PnPEntity", "PNPDeviceID,Status,ClassGuid", UsbKosul, false);
    // Finds the first row whose id starts with the prefix. When there is none, value(2) on the
    // empty list gives an empty string instead of reading out of range.
    auto bul = [&](const QString &onEk) {
        for (const QStringList &satir : r)
            if (satir.value(0).startsWith(onEk))
                return satir;
        return QStringList();
    };
    // Functions of a device with several interfaces carry MI_ and the interface number in their
    // id. The device with a single interface has ids without that part.
    EXPECT_EQ(bul("USB\\VID_2341&PID_8036&MI_00\\").value(2), platform::SinifPorts);
    EXPECT_EQ(bul("HID\\VID_2341&PID_8036&MI_02\\").value(2), platform::SinifKlavye);
    EXPECT_EQ(bul("HID\\VID_0B33&PID_0020\\").value(2), platform::SinifHid);
    EXPECT_EQ(bul("HID\\VID_062A&PID_4101&MI_00\\").value(2), platform::SinifFare);
    // The USB row of a single-interface device takes the class of its function, here HID, while
    // the parent row of a composite device has the general USB class.
    EXPECT_EQ(bul("USB\\VID_0B33&PID_0020\\").value(2), platform::SinifHid);
    EXPECT_EQ(bul("USB\\VID_2341&PID_8036\\").value(2), platform::SinifUsb);
    for (const QStringList &satir : r)
        EXPECT_EQ(satir.value(1), "OK") << satir.value(0).toStdString();
}

TEST_F(WmiTest, ConditionLanguage)
{
    f.usb("1-1", 0x0483, 0xa398, 1, "AB");
    f.usb("1-2", 0x1234, 0x5678, 1, "CD");
    struct Durum {
        QString kosul;
        int adet;
    };
    // Counts are out of the two devices above, without a header. In the second pattern five
    // underscores match "_1234". The last one gives 0 because = compares the whole id and the
    // serial part is absent.
    const std::vector<Durum> durumlar = {
        {R"(DeviceID LIKE "usb\\vid_0483%")", 1},               // without regard to case
        {R"(DeviceID LIKE "USB\\VID_____&PID_5678\\CD")", 1},   // _ is one character
        {R"(NOT (DeviceID LIKE "%\\AB"))", 1},
        {R"(Status = 'OK' AND (DeviceID LIKE "%AB" OR DeviceID LIKE "%CD"))", 2},
        {R"(DeviceID <> "x")", 2},
        {R"(DeviceID = "USB\\VID_0483&PID_A398")", 0},
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(WmiSorgu(s(), "Win32_PnPEntity", "DeviceID", d.kosul, false).size(), d.adet) << d.kosul.toStdString();

    // Nothing found: no header row either.
    EXPECT_TRUE(WmiSorgu(s(), "Win32_PnPEntity", "DeviceID", R"(DeviceID = "none")", true).isEmpty());
}

TEST_F(WmiTest, Errors)
{
    f.usb("1-1", 0x0483, 0xa398, 1, "AB");
    EXPECT_EQ(WmiBaglan("")->AdAlani, "root\\cimv2");
    EXPECT_THROW(WmiBaglan("root\\other"), WmiHatasi);
    // An unknown class, an unknown column, an unclosed parenthesis and an unknown name in the
    // condition each throw, so a caller can tell a bad query from one that matches nothing.
    EXPECT_THROW(WmiSorgu(s(), "Win32_Nothing", "DeviceID", "", false), WmiHatasi);
    EXPECT_THROW(WmiSorgu(s(), "Win32_PnPEntity", "DeviceID,Color", "", false), WmiHatasi);
    EXPECT_THROW(WmiSorgu(s(), "Win32_PnPEntity", "DeviceID", "(Status = \"OK\"", false), WmiHatasi);
    EXPECT_THROW(WmiSorgu(s(), "Win32_PnPEntity", "DeviceID", "Color = \"red\"", false), WmiHatasi);
    // A device tree that doesn't exist is an error as well, not an empty result.
    EXPECT_THROW(
        WmiSorgu(WmiBaglan("", {"/nonexistent/sys", "/nonexistent/dev"}), "Win32_SerialPort", "DeviceID", "", false),
        WmiHatasi);
    // A blank condition leaves out WHERE altogether, and the column text is passed on as written.
    EXPECT_EQ(WmiSorguMetni("Win32_SerialPort", "DeviceID, Caption", " "),
              "SELECT DeviceID, Caption FROM Win32_SerialPort");
    EXPECT_EQ(WmiSorguMetni("A", "B", "(x=1)"), "SELECT B FROM A WHERE (x=1)");
}
