#pragma once
// Ctrl+Alt+key combinations pressed while any program has the focus. On X11
// a program can't watch every key and swallow some, so the owner names the
// keys (Tuslar) and only those combinations are grabbed; every other key
// reaches the focused program untouched. A reported key is swallowed when
// the handler sets Kullanildi, else passed on to the focused window.
// UI thread only: the event is raised from the event loop.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace platform {
class XTusYakala;
}

namespace Corvane {

class TGlobalTuslar;

// Tus: virtual-key code (112..123 for F1..F12); Basili: pressed. Set
// Kullanildi to swallow the key.
using TGlobalTusOlay = std::function<void(TGlobalTuslar *Sender, int Tus, bool Alt, bool Basili, bool &Kullanildi)>;

class TGlobalTuslar {
public:
    TGlobalTuslar();
    ~TGlobalTuslar();   // Aktif := false
    TGlobalTuslar(const TGlobalTuslar &) = delete;
    TGlobalTuslar &operator=(const TGlobalTuslar &) = delete;

    // True installs the grabs, false removes them. When nothing can be
    // grabbed (no X display, or every key held by another program) it stays
    // false and the log says why, so setting it again tries again.
    bool Aktif() const { return FAktif; }
    void SetAktif(bool Deger);

    // The keys to watch (virtual-key codes; 0 and codes without a name are
    // left out). While active the grabs follow at once.
    void SetTuslar(const QList<int> &Tuslar);
    QList<int> Tuslar() const { return FTuslar; }
    // Of the keys watched, those the X server takes for itself with this
    // keyboard map (virtual terminal switches): they never reach the
    // program. Found at each grab; empty while inactive.
    QList<int> SunucuTuslari() const { return FSunucuTuslari; }

    TGlobalTusOlay OnGlobalTus;

    // Raises OnGlobalTus when Alt is set and a Control key is held.
    void TusDenetle(int Tus, bool Alt, bool Basili, bool &Kullanildi);
    // During OnGlobalTus: whether the key came with the left Control key.
    bool SolCtrlBasili() const { return FSolCtrl; }

    // "F1".."F12" for 112..123, else empty; and back (exact spelling), else 0.
    static QString FTusAdi(int Tus);
    static int FTusKodu(const QString &Ad);

    // Which keyboard messages are looked at: key-down only.
    bool Denetle_KEYUP = false;
    bool Denetle_SYSKEYUP = false;
    bool Denetle_KEYDOWN = true;
    bool Denetle_SYSKEYDOWN = false;

    // Where the log lines go; stderr until the program binds its log.
    static std::function<void(const QString &)> Logla;

private:
    bool kur();

    std::unique_ptr<platform::XTusYakala> FHook;
    QList<int> FTuslar;
    QList<int> FSunucuTuslari;
    bool FAktif = false;
    bool FCtrl = false;
    bool FSolCtrl = false;
};

// The program's one instance, made inactive on first use and removed when
// the application object goes.
TGlobalTuslar &GlobalTuslar();

}   // namespace Corvane
