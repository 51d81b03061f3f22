#pragma once
// A client of the test's own on a real engine, to see what the engine holds
// and shows apart from the Studio that drives it. Test thread.
#include "support/Bekle.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QTcpSocket>

#include <algorithm>

class TMotorGozcu {
public:
    quint16 port = 0;
    QTcpSocket s;

    bool baglan(int msn = 60000)
    {
        return bekle(
            [&] {
                if (s.state() == QAbstractSocket::UnconnectedState)
                    s.connectToHost(QHostAddress::LocalHost, port);
                return s.state() == QAbstractSocket::ConnectedState;
            },
            msn);
    }
    // The body of the last reply of that kind complete once one is, after
    // asking; empty when none came in time. What came is looked at only
    // once, so a reply of tens of MB costs its size.
    QByteArray sor(const QByteArray &satir, const QByteArray &param, int msn = 15000)
    {
        s.readAll();
        s.write(satir);
        QByteArray gelen, govde;
        const QByteArray bas = "param=\"" + param + "\">", son = "</pravio>";
        qsizetype basAra = 0, acik = -1, sonAra = 0;
        bool geldi = false;
        bekle(
            [&] {
                gelen += s.readAll();
                for (;;) {
                    if (acik < 0) {
                        acik = gelen.indexOf(bas, basAra);
                        if (acik < 0) {
                            basAra = std::max<qsizetype>(0, gelen.size() - bas.size());
                            break;
                        }
                        sonAra = acik + bas.size();
                    }
                    const qsizetype j = gelen.indexOf(son, sonAra);
                    if (j < 0) {
                        sonAra = std::max(acik + bas.size(), gelen.size() - son.size());
                        break;
                    }
                    govde = gelen.mid(acik + bas.size(), j - acik - bas.size());
                    geldi = true;
                    basAra = j;
                    acik = -1;
                }
                return geldi && acik < 0;
            },
            msn);
        return govde;
    }
    QHash<QString, QString> durum()
    {
        QHash<QString, QString> h;
        const QString g = QString::fromUtf8(sor("DURUM BILGI \r\n", "BILGI"));
        const qsizetype i = g.indexOf("<DURUM "), j = g.indexOf("/>", i);
        if (i < 0 || j < 0)
            return h;
        static const QRegularExpression r("(\\w+)=\"([^\"]*)\"");
        for (auto it = r.globalMatch(g.mid(i, j - i)); it.hasNext();) {
            const auto m = it.next();
            h.insert(m.captured(1), m.captured(2));
        }
        return h;
    }
    QImage goruntu()
    {
        QByteArray b = sor("YAYIN GORUNTU 100\r\n", "GORUNTU");
        return QImage::fromData(QByteArray::fromBase64(b.replace("\r\n", "")), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    }
    // The engine's script as it sends it back.
    QByteArray betik(int msn = 120000)
    {
        QByteArray b = sor("ICERIK GETIR \r\n", "YAZI", msn);
        return QByteArray::fromBase64(b.replace("\r\n", ""));
    }
};
