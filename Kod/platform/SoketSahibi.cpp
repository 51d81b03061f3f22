/*
 * Finds a socket's owner by parsing the kernel's text tables row by row. tcpSoketSahibi reads both
 * tables and hands the text to tcpTablodaSahip, which decodes each row's two ends with ucCoz and
 * compares them with ayni. An exact link wins over a listener, whichever table it is in.
 */
#include "platform/SoketSahibi.h"

#include <QFile>
#include <QList>
#include <QtEndian>

#include <cstring>
#include <unistd.h>

namespace platform {

namespace {

// The st column is hexadecimal; this is the kernel's code for a listening socket.
constexpr int DurumDinliyor = 0x0A;

// "0100007F:1A36": the address as the kernel's words in this machine's byte
// order, then the port.
bool ucCoz(const QByteArray &metin, QHostAddress &adres, quint16 &port)
{
    // The colon's place tells the family: 8 hex digits are IPv4, 32 are IPv6.
    const qsizetype iki = metin.indexOf(':');
    if (iki != 8 && iki != 32)
        return false;
    bool tamam = false;
    port = quint16(metin.mid(iki + 1).toUInt(&tamam, 16));
    if (!tamam)
        return false;
    quint8 bayt[16];
    for (int k = 0; k < iki / 8; ++k) {
        const quint32 kelime = metin.mid(k * 8, 8).toUInt(&tamam, 16);
        if (!tamam)
            return false;
        // Copying the word back restores network byte order: on a little-endian machine 0100007F
        // becomes 7F 00 00 01, 127.0.0.1. The port is a plain number, so 1A36 is 6710.
        std::memcpy(bayt + k * 4, &kelime, 4);
    }
    if (iki == 8) {
        quint32 ag;
        std::memcpy(&ag, bayt, 4);
        adres = QHostAddress(qFromBigEndian(ag));
    } else {
        adres = QHostAddress(bayt);
    }
    return true;
}

bool ayni(const QHostAddress &a, const QHostAddress &b)
{
    return a.isEqual(b, QHostAddress::ConvertV4MappedToIPv4 | QHostAddress::ConvertUnspecifiedAddress);
}

QByteArray oku(const char *yol)
{
    QFile f(QString::fromLatin1(yol));
    // A table that can't be opened reads as empty and so adds no rows.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}   // namespace

std::optional<uint> tcpTablodaSahip(const QByteArray &Tcp, const QByteArray &Tcp6, const QHostAddress &Yerel,
                                    quint16 YerelPort, const QHostAddress &Uzak, quint16 UzakPort)
{
    std::optional<uint> dinleyen;
    for (const QByteArray *tablo : {&Tcp, &Tcp6}) {
        for (const QByteArray &satir : tablo->split('\n')) {
            const QList<QByteArray> s = satir.simplified().split(' ');
            // sl, local, remote, st, tx:rx, tr:when, retrnsmt, uid, ...
            if (s.size() < 8 || !s[0].endsWith(':'))
                continue;
            QHostAddress yerel, uzak;
            quint16 yp = 0, up = 0;
            bool tamam1 = false, tamam2 = false;
            const int durum = s[3].toInt(&tamam1, 16);
            const uint sahip = s[7].toUInt(&tamam2);
            if (!tamam1 || !tamam2 || !ucCoz(s[1], yerel, yp) || !ucCoz(s[2], uzak, up) || yp != YerelPort)
                continue;
            if (durum == DurumDinliyor) {
                // The first fitting listener is only remembered, as the link itself may come later
                // or in the second table.
                if (!dinleyen
                    && (ayni(yerel, Yerel) || yerel.isEqual(QHostAddress::AnyIPv4)
                        || yerel.isEqual(QHostAddress::AnyIPv6)))
                    dinleyen = sahip;
            } else if (up == UzakPort && ayni(yerel, Yerel) && ayni(uzak, Uzak)) {
                return sahip;
            }
        }
    }
    return dinleyen;
}

std::optional<uint> tcpSoketSahibi(const QHostAddress &Yerel, quint16 YerelPort, const QHostAddress &Uzak,
                                   quint16 UzakPort)
{
    return tcpTablodaSahip(oku("/proc/net/tcp"), oku("/proc/net/tcp6"), Yerel, YerelPort, Uzak, UzakPort);
}

uint kullaniciKimligi() { return uint(::getuid()); }

}   // namespace platform
