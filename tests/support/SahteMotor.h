#pragma once
// A stand-in engine for the Studio's tests: a QTcpServer on a free loopback
// port that records every command line and sends whatever a test scripts,
// split anywhere, slowly, or not at all.
#include "support/Bekle.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class SahteMotor : public QObject {
public:
    QTcpServer sunucu;
    QPointer<QTcpSocket> istemci;
    QByteArray gelen;   // every byte received
    int baglantiSayisi = 0;
    bool yanitla = true;   // false: take connections but never read (see okumayiDurdur)

    explicit SahteMotor(quint16 port = 0)
    {
        QObject::connect(&sunucu, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = sunucu.nextPendingConnection()) {
                ++baglantiSayisi;
                istemci = s;
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] {
                    if (yanitla)
                        gelen += s->readAll();
                });
            }
        });
        sunucu.listen(QHostAddress::LocalHost, port);
    }
    // Reads nothing more: what the Studio sends fills the socket buffers on
    // both ends, as with an engine that hangs, until okumayaDevam().
    void okumayiDurdur()
    {
        yanitla = false;
        if (istemci)
            istemci->setReadBufferSize(1);
    }
    // Takes in everything held back, and reads on.
    void okumayaDevam()
    {
        yanitla = true;
        if (!istemci)
            return;
        istemci->setReadBufferSize(0);
        gelen += istemci->readAll();
    }
    quint16 port() const { return sunucu.serverPort(); }
    bool bagliMi() const { return istemci && istemci->state() == QAbstractSocket::ConnectedState; }
    bool baglantiBekle(int msn = 5000)
    {
        return bekle([&] { return bagliMi(); }, msn);
    }

    QList<QByteArray> satirlar() const
    {
        QList<QByteArray> l = gelen.split('\n');
        l.removeLast();   // the part after the last line end
        for (QByteArray &s : l)
            s.chop(s.endsWith('\r') ? 1 : 0);
        return l;
    }
    bool satirBekle(const QByteArray &bas, int msn = 5000)
    {
        return bekle(
            [&] {
                for (const QByteArray &s : satirlar())
                    if (s.startsWith(bas))
                        return true;
                return false;
            },
            msn);
    }
    void gonder(const QByteArray &veri)
    {
        if (istemci) {
            istemci->write(veri);
            istemci->flush();
        }
    }
    void kes()
    {
        if (istemci)
            istemci->abort();
    }
};
