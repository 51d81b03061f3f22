#pragma once
// Window-message endpoint: stands in for a top-level window that other
// programs find by class name and post messages to. Each endpoint is a
// per-user local socket named after the window class ("FMTAnaEkran",
// "FMTPVEngine") in the runtime folder. One connection carries one line:
//   "MSG <message name> <wParam> <lParam>"   posted, no reply
//   "COPYDATA <dwData> <base64 data>"        answered "OK" after handling
//   "RAISE"                                  bring the window to the front
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

class PencereUcu : public QObject {
    Q_OBJECT
public:
    explicit PencereUcu(const QString &sinifAdi, QObject *parent = nullptr);
    ~PencereUcu() override;

    // Starts listening. False when a live endpoint of this class already
    // exists or the socket can't be made. A stale socket left by a crashed
    // process is replaced.
    bool dinle();
    bool dinliyor() const;
    QString sinifAdi() const { return sinifAdi_; }

    // FindWindow: is an endpoint of this class alive?
    static bool varMi(const QString &sinifAdi);
    // PostMessage of a registered message. False when no endpoint answers or
    // the name holds white space.
    static bool mesajGonder(const QString &sinifAdi, const QString &mesajAdi, qint64 wParam, qint64 lParam = 0);
    // WM_COPYDATA: synchronous; returns after the receiver handled it (true)
    // or on failure / time-out (false). Don't call it for an endpoint served
    // by the calling thread.
    static bool veriGonder(const QString &sinifAdi, qint64 dwData, const QByteArray &veri, int zamanAsimiMs = 10000);
    // Asks the window of that class to come to the front.
    static bool oneGetir(const QString &sinifAdi);
    // Socket path of a class (empty when there is no runtime folder).
    static QString yol(const QString &sinifAdi);

signals:
    void mesajGeldi(const QString &mesajAdi, qint64 wParam, qint64 lParam);
    // Handled synchronously: the sender waits until the slots have returned.
    void veriGeldi(qint64 dwData, const QByteArray &veri);
    void oneGetirIstendi();

private:
    void baglantiGeldi();
    void satirIsle(QLocalSocket *soket, const QByteArray &satir);

    QString sinifAdi_;
    QLocalServer *sunucu_ = nullptr;
};

}   // namespace platform
