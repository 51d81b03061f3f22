#pragma once
// Window-message endpoint: stands in for a top-level window that other
// programs find by name and post messages to. Each endpoint is a per-user
// local socket named after the program's endpoint name ("FMTAnaEkran",
// "FMTPVEngine") in the runtime folder. One connection carries one line:
//   "MSG <message name> <wParam> <lParam>"   posted, no reply
//   "COPYDATA <dwData> <base64 data>"        answered "OK" after handling,
//                                            "NO" when not taken
//   "RAISE"                                  bring the window to the front, "OK"
// A window that is closing answers both with "BYE".
//
// Threads and waiting: the endpoint lives on the thread that made it (the UI
// thread) and its signals come there. The socket reader itself never waits:
// hand-overs (COPYDATA) are queued and delivered one at a time from a queued
// call, so a handler may wait in a loop of its own (a question, an import)
// and a hand-over arriving meanwhile waits its turn. The senders are static
// and block; call them from another program or thread, never from the thread
// that serves the endpoint.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace platform {

class PencereUcu : public QObject {
    Q_OBJECT
public:
    explicit PencereUcu(const QString &sinifAdi, QObject *parent = nullptr);
    ~PencereUcu() override;   // hand-overs not yet handled are left unanswered

    // Starts listening. False when a live endpoint of this class already
    // exists or the socket can't be made. A stale socket left by a crashed
    // process is replaced.
    bool dinle();
    bool dinliyor() const;
    QString sinifAdi() const { return sinifAdi_; }
    // The window has decided to close: the name is given up at once, so the
    // next start is a first one, and every hand-over still waiting, or still
    // arriving on a connection made before, is refused ("BYE"). For good.
    void kapat();
    // Called by a slot of veriGeldi: the data was not taken (the file was
    // not opened); its sender is told so.
    void teslimAlinmadi() { alinmadi_ = true; }

    // While one of these lives, hand-overs wait (the window is busy with a
    // file of its own); they are delivered after the last one goes. Nested
    // holders are fine; a null endpoint holds nothing.
    class TeslimTutucu {
    public:
        explicit TeslimTutucu(PencereUcu *ucu);
        ~TeslimTutucu();
        TeslimTutucu(const TeslimTutucu &) = delete;
        TeslimTutucu &operator=(const TeslimTutucu &) = delete;

    private:
        QPointer<PencereUcu> ucu_;
    };

    // FindWindow: is an endpoint of this class alive?
    static bool varMi(const QString &sinifAdi);
    // PostMessage of a registered message. False when no endpoint answers or
    // the name holds white space.
    static bool mesajGonder(const QString &sinifAdi, const QString &mesajAdi, qint64 wParam, qint64 lParam = 0);
    // WM_COPYDATA: synchronous; true once the receiver has taken it, false
    // when there is no receiver, it did not take it or it closed without
    // handling it. It waits as long as the receiver takes unless zamanAsimiMs
    // (>= 0) gives up first. Kapaniyor: set when the receiver is closing, is
    // not there or went away without an answer, so the sender is on its own.
    static bool veriGonder(const QString &sinifAdi, qint64 dwData, const QByteArray &veri, int zamanAsimiMs = -1,
                           bool *Kapaniyor = nullptr);
    // Asks the window of that class to come to the front; false (Kapaniyor
    // set) when it is closing.
    static bool oneGetir(const QString &sinifAdi, bool *Kapaniyor = nullptr);
    // Socket path of a class (empty when there is no runtime folder).
    static QString yol(const QString &sinifAdi);

signals:
    void mesajGeldi(const QString &mesajAdi, qint64 wParam, qint64 lParam);
    // Handled synchronously: the sender waits until the slots have returned.
    // Never emitted while another emission of it runs or while held.
    void veriGeldi(qint64 dwData, const QByteArray &veri);
    void oneGetirIstendi();

private:
    struct Bekleyen {
        QPointer<QLocalSocket> soket;
        qint64 dwData = 0;
        QByteArray veri;
    };

    void baglantiGeldi();
    void oku(QLocalSocket *soket);
    void satirIsle(QLocalSocket *soket, const QByteArray &satir);
    void siradakiniPlanla();
    void siradakiniTeslimEt();

    QString sinifAdi_;
    QLocalServer *sunucu_ = nullptr;
    QPointer<QObject> kilit_;   // the lock that owns the name, a child of the server
    QList<Bekleyen> bekleyenler_;
    int tutan_ = 0;
    bool teslimEdiyor_ = false;
    bool planli_ = false;
    bool kapali_ = false;
    bool alinmadi_ = false;
};

}   // namespace platform
