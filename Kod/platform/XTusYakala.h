#pragma once
// System-wide Control+Alt+key combinations on the X display: passive grabs of
// exactly the given keys on the root window, on a connection of our own, so
// every other key still goes to the focused program. The grabs freeze the
// keyboard at each press until the handler has decided: a press it uses is
// swallowed, any other is replayed to the focused window as if never grabbed.
// UI thread only; the handler runs on it from the event loop.
#include <QObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

class XTusYakala : public QObject {
    Q_OBJECT
public:
    struct Olay {
        quint32 keysym = 0;     // of the key, without modifiers (XK_F5, ...)
        bool ctrl = false;      // some Control key held
        bool solCtrl = false;   // the left Control key held
        bool alt = false;
    };

    explicit XTusYakala(QObject *parent = nullptr);
    ~XTusYakala() override;

    struct Sonuc {
        quint32 keysym = 0;
        bool tamam = false;          // grabbed
        bool tutuluyor = false;      // another program holds the combination
        bool tusYok = false;         // no key of the keyboard map gives the keysym
        bool vtDegistirir = false;   // the keyboard map switches virtual terminals on it
    };

    // Grabs Control+Alt+each keysym, with and without CapsLock and NumLock;
    // earlier grabs go first. One result per keysym. False without an X
    // display (hata says why); a combination another program holds is left
    // out, the others still count.
    bool yakala(const QList<quint32> &keysymler, QList<Sonuc> &sonuclar, QString &hata);
    // Lets every grab go; the connection stays.
    void birak();
    // Number of grabbed combinations (modifier variants counted once).
    int yakalananSayisi() const { return yakalanan_; }

    // Decides about one key press; true swallows it.
    std::function<bool(const Olay &)> tusBasildi;

private:
    bool baglan(QString &hata);
    void olaylariIsle();

    struct Ozel;
    std::unique_ptr<Ozel> d;
    QSocketNotifier *bildirici_ = nullptr;
    int yakalanan_ = 0;
};

}   // namespace platform
