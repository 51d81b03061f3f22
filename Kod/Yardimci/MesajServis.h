#pragma once
// Message boxes and questions of the Studio. Every window asks through
// MesajServis(), so a test can put an answering service in its place.
// UI thread only.
//
// Waiting: every call is modal and runs the event loop until it is answered,
// so sockets, timers, the newsroom and engine hand-offs and a second start's
// file can run inside it. A caller holds no rundown, story, row or socket by
// pointer or index across the call: it holds an identity and looks it up
// again after the answer.
#include <QString>

#include <functional>

class QWidget;

enum class TMesajCevap { Evet, Hayir, Vazgec };

class TMesajServis {
public:
    virtual ~TMesajServis() = default;
    // An information box with OK.
    virtual void Bilgi(QWidget *sahip, const QString &metin) = 0;
    // An error box with OK, marked as an error. A service that shows every box
    // alike may leave it to Bilgi.
    virtual void Hata(QWidget *sahip, const QString &metin) { Bilgi(sahip, metin); }
    // An error box that does not wait for its OK: the caller goes on.
    // The returned call takes the box away when it is still open.
    virtual std::function<void()> HataBeklemeden(QWidget *sahip, const QString &metin) = 0;
    // Yes/No, or Yes/No/Cancel with vazgecli; closing the box answers No
    // (Cancel when there is one).
    virtual TMesajCevap Sor(QWidget *sahip, const QString &metin, bool vazgecli = false) = 0;
    // A one-line entry (masked with gizli); false on Cancel.
    virtual bool MetinSor(QWidget *sahip, const QString &baslik, const QString &istem, bool gizli, QString &metin) = 0;
    // A save-file dialog; yol comes in as the suggestion. False on Cancel.
    virtual bool DosyaKaydetSor(QWidget *sahip, const QString &baslik, const QString &filtre, QString &yol) = 0;
    // An open-file dialog for an existing file; yol comes in as the
    // suggestion. False on Cancel (a service without dialogs cancels).
    virtual bool DosyaAcSor(QWidget *, const QString &, const QString &, QString &) { return false; }
};

// The title of the Studio's boxes: the program's name. Left empty, the desktop
// would show the window class instead.
QString KutuBaslik();

// The service in use: the QMessageBox one unless a test set another.
TMesajServis &MesajServis();
// Null puts the QMessageBox service back. The caller keeps ownership.
void MesajServisAta(TMesajServis *servis);
