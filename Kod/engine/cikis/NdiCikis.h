#pragma once
// The engine's NDI output: the window's side of the NDI sender. A push
// (CikislariVer) hands it the composed frame while the sender wants one; the
// frame is scaled and mirrored into a frame of the bounded queue on the UI
// thread, and the output's own thread ("NDI Cikis") copies it into the send
// buffer (flipped when asked) and sends it, paced by the runtime.
// Threads: NdiBaslat, NdiDurdur, the ICikis calls, Durum and the destructor
// on the UI thread; the sender's OnBitmapEvent runs on its "NDI Kanal"
// thread and only sets flags (and asks the UI thread for a push it owes).
#include "engine/cikis/CikisSozlesme.h"
#include "engine/komut/DurumBelge.h"
#include "engine/cikis/KareKuyruk.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <thread>

namespace Corvane {
class TNdiSunucu;
}

struct TNdiCikisAyar {
    int Genislik = 1920, Yukseklik = 1080;
    bool Interlace = false, Flip = false, Mirror = false;
    int OranN = 60000, OranD = 1000;
};

class TNdiCikis : public ICikis {
public:
    using TLog = std::function<void(const QString &)>;
    TNdiCikis(Corvane::TNdiSunucu &Sunucu, TLog Log);
    // Ends the output's thread; the sender is the owner's.
    ~TNdiCikis() override;

    // (Re)starts sending with these settings.
    void NdiBaslat(const TNdiCikisAyar &Ayar);
    // Stops sending and clears the connection metadata.
    void NdiDurdur();
    // A frame is wanted and the program is not closing.
    bool NDIVer_Kontrol() const;

    bool CerceveIstiyor(bool Hemen) override;
    void CerceveVer(const QImage &Cerceve) override;
    void HemenCerceveVer(const QImage &Cerceve) override;

    // Called on the UI thread when the picture changed while a frame was
    // still going out, so the receivers get the latest picture.
    std::function<void()> PushIste;

    TDurumNdi Durum() const;
    TNdiCikisAyar Ayar() const { return FAyar; }
    std::uint64_t Dusen() const { return FKuyruk.Dusen(); }
    std::uint64_t Gonderilen() const { return FGonderilen.load(); }

    // Sizes outside 10..2000 are clamped, unusable rates become 60 frames
    // per second; each with a log line.
    static TNdiCikisAyar AyarDuzelt(TNdiCikisAyar Ayar, const TLog &Log);

    std::atomic<bool> NDIGoruntuBekleniyor{false};

private:
    void koy(const QImage &Cerceve);
    void calis();
    void isciDurdur();

    Corvane::TNdiSunucu &FSunucu;
    TLog FLog;
    TKareKuyruk FKuyruk{3};
    TNdiCikisAyar FAyar;
    bool FCalisiyor = false;
    std::thread FIsci;
    std::atomic<bool> FIsciDur{false};
    std::atomic<bool> FFlip{false};
    std::atomic<bool> FGeride{false};
    std::atomic<std::uint64_t> FGonderilen{0};
    QObject FBaglam;   // UI-thread context for the pushes the loop asks for
};
