#pragma once
// Device queries in the shape the controller scan asks them: a class, a
// property list and a WQL condition, answered as a table of texts. On Linux
// the classes are read from sysfs (platform/CihazKatman); the condition
// language is the small part of WQL that such queries use: = <> LIKE, AND,
// OR, NOT and brackets, "..." or '...' strings with backslash escapes,
// compared without regard to case as WMI does. Any thread: a query only
// reads the device tree.
#include "platform/CihazKatman.h"

#include <QList>
#include <QStringList>
#include <memory>

namespace Corvane {

// Rows of texts, one cell per requested property in the order requested.
using TStringDizi2 = QList<QStringList>;

// Errors of a connection or query (a missing class or property, a malformed
// condition, an unreadable device tree).
using WmiHatasi = platform::CihazHatasi;

// A connection: the namespace and the device roots it reads.
struct TWmiServis {
    QString AdAlani;
    platform::CihazKokleri Kok;
};
using TWmiServisRef = std::shared_ptr<const TWmiServis>;

// Empty namespace means "root\cimv2", the only one there is.
TWmiServisRef WmiBaglan(const QString &AdAlani,
                        const platform::CihazKokleri &Kok = platform::CihazKokleri::varsayilan());

// Classes: "Win32_SerialPort" (DeviceID, Caption, Name, Description,
// PNPDeviceID, Status) and "Win32_PnPEntity" (DeviceID, PNPDeviceID, Caption,
// Name, Status, ClassGuid). With BaslikSatir and at least one result, row 0
// holds the property names.
TStringDizi2 WmiSorgu(const TWmiServisRef &Servis, const QString &SinifAdi, const QString &Ozellikler,
                      const QString &Kosul, bool BaslikSatir);

// The query text a condition gives (" WHERE " only for a non-blank condition).
QString WmiSorguMetni(const QString &SinifAdi, const QString &Ozellikler, const QString &Kosul);

}   // namespace Corvane
