#pragma once
// NDI sender and receiver over the NDI runtime interface (platform/NdiRuntime.h).
#include "platform/NdiRuntime.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane {

// Holder of the runtime: tries it once at creation. The message is shown
// through Mesaj (a message box in the program; tests catch it).
class TNdiTemel {
public:
    using TMesaj = std::function<void(const QString &)>;
    explicit TNdiTemel(platform::NdiRuntime &Runtime = platform::NdiRuntime::varsayilan(), TMesaj Mesaj = {});
    virtual ~TNdiTemel();

    bool NdiYuklendi() const { return FNdiDurum == 1; }
    QString NdiSurum() const;

protected:
    platform::NdiRuntime &FRuntime;
    int FNdiDurum = 0;   // 0 not tried, 1 initialised, -1 failed
};

// The connection metadata element every receiver gets.
QString NdiUrunMetaverisi();

// The sender. The "NDI Kanal" thread watches for receivers and raises
// OnBitmapEvent while one is connected; frames come through
// NdiBitmapFmxYukle from the caller's frame thread.
// Threads: Create, YayinHazirlan, FrameOlustur, SetYayinAktif, YayinSifirla
// and the destructor on the owner's (UI) thread; NdiBitmapFmxYukle on one
// frame thread, never while FrameOlustur runs; OnBitmapEvent is called on the
// "NDI Kanal" thread; the read-only properties from any thread.
class TNdiSunucu : public TNdiTemel {
public:
    explicit TNdiSunucu(const QString &AYayinAdi, platform::NdiRuntime &Runtime = platform::NdiRuntime::varsayilan(),
                        TMesaj Mesaj = {});
    // Ends the loop and waits for its thread.
    ~TNdiSunucu() override;

    bool GondericiVar() const { return bool(NSend); }
    void YayinHazirlan();
    void FrameOlustur(int EkranGen, int EkranYuk, bool Interleave, int FrameRateN, int FrameRateD);
    // Copies the picture into the frame (bottom row first with TersFlip) and
    // sends it; paced by the runtime to the frame rate. False when nothing
    // was sent.
    bool NdiBitmapFmxYukle(const QImage &KaynakBmp, bool TersFlip);

    // False as soon as a stop was asked, though the loop may still be leaving.
    bool YayinAktif() const { return FYayinAktif.load() && !FDongudenCik.load(); }
    // True starts the loop, joining an earlier one first, so a restart always
    // leaves exactly one loop; false asks the loop to end.
    void SetYayinAktif(bool Value);
    void YayinSifirla();

    double YayinFPS() const { return FpsDeger.load(); }
    QString YayinAdi() const { return FYayinAdi; }
    QString BilgiYayinAdi() const;
    QString BilgiYayinAdres() const;
    const platform::NdiVideoKare &VideoFrame() const { return NVideoFrame; }

    // Set before the loop starts.
    std::function<void()> OnBitmapEvent;

    // Receivers the loop saw connected at its last look.
    int AliciSayisi() const { return FAliciSayisi.load(); }
    // Loops started so far and loops running now (tests look at these).
    int DonguBaslayan() const { return FDonguBaslayan.load(); }
    int DonguCalisan() const { return FDonguCalisan.load(); }

private:
    void NdiBaslat();   // body of the "NDI Kanal" thread
    void NdiDurdur();   // asks the loop to end
    void FrameGonder();
    void donguBekle();

    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FYayinAktif{false};
    std::atomic<bool> FDongudenCik{false};
    std::atomic<qint64> FpsBaslangicZaman{0};
    std::atomic<qint64> FpsSayac{0};
    std::atomic<double> FpsDeger{0.0};
    std::unique_ptr<platform::NdiGonderici> NSend;
    platform::NdiVideoKare NVideoFrame;
    std::vector<uchar> FTampon;
    QString FYayinAdi;
    mutable std::mutex FBilgiKilit;
    QString FBilgiYayinAdi, FBilgiYayinAdres;

    std::thread FThread;
    std::mutex FUyariKilit;
    std::condition_variable FUyari;   // a frame was taken, or the loop is to end
    quint64 FAlinan = 0;
    std::atomic<int> FDonguBaslayan{0}, FDonguCalisan{0};
    std::atomic<int> FAliciSayisi{0};
};

// Receives one source's video and keeps the latest frame in the owner's
// picture. Threads: every method on the owner's (UI) thread; the receive loop
// runs on a thread of its own and hands frames to the UI thread through a
// one-frame mailbox, so Stop never waits on the UI thread.
class TNDIClient {
public:
    // The frame description of the last copied frame.
    struct TKareBilgi {
        int Genislik = 0, Yukseklik = 0;
        quint32 FourCC = 0;
        int OranN = 0, OranD = 0;
        platform::NdiKareBicim Bicim = platform::NdiKareBicim::Ilerleyen;
    };

    // ATarget must outlive the client; not owned.
    explicit TNDIClient(QImage &ATarget, platform::NdiRuntime &Runtime = platform::NdiRuntime::varsayilan());
    ~TNDIClient();   // Stop

    void Start(const QString &SourceName, const QString &SourceIP);
    void Stop();
    bool Calisiyor() const { return FRunning.load(); }

    // Called on the UI thread after each copied frame.
    std::function<void()> OnKare;
    int KareSayisi() const { return FKareSayisi; }
    TKareBilgi SonKare() const { return FSon; }
    QList<QByteArray> BaglantiMetaverisi() const;

private:
    void ReceiveLoop();
    void CopyFrame();

    platform::NdiRuntime &FRuntime;
    std::unique_ptr<platform::NdiAlici> FReceiver;
    std::atomic<bool> FRunning{false};
    std::thread FThread;
    QImage &FTarget;
    std::unique_ptr<QObject> FBaglam;   // UI-thread context of the hand-offs

    std::mutex FPostaKilit;
    QImage FPosta;
    TKareBilgi FPostaBilgi;
    bool FPostaVar = false;
    bool FPostaGonderildi = false;
    int FKareSayisi = 0;
    TKareBilgi FSon;
};

}   // namespace Corvane
