#pragma once
// Who owns the other end of a TCP link on this machine: the user id of a
// socket in the kernel's socket tables (/proc/net/tcp and /proc/net/tcp6).
// Any thread; each call reads the tables afresh.
#include <QByteArray>
#include <QHostAddress>

#include <optional>

namespace platform {

// The owner of the socket at Yerel:YerelPort linked to Uzak:UzakPort; when
// that socket is not listed (yet), the owner of the listener that takes
// links to Yerel:YerelPort. nullopt when neither is found.
std::optional<uint> tcpSoketSahibi(const QHostAddress &Yerel, quint16 YerelPort, const QHostAddress &Uzak,
                                   quint16 UzakPort);
// The same lookup in the text of the two tables.
std::optional<uint> tcpTablodaSahip(const QByteArray &Tcp, const QByteArray &Tcp6, const QHostAddress &Yerel,
                                    quint16 YerelPort, const QHostAddress &Uzak, quint16 UzakPort);
// This process's real user id.
uint kullaniciKimligi();

}   // namespace platform
