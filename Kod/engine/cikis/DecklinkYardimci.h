#pragma once
// The SDI cards the engine knows: discovery, the mode list and choice, output
// start and stop, and frames scheduled on the card's clock. Built on the
// card's API of the platform layer (the virtual card where no driver is).
#include "platform/DecklinkApi.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct TDecklinkDisplayMode {
    QString Title;
    int Width = 0;
    int Height = 0;
    int FrameDuration = 0;   // rate = FrameTimeScale / FrameDuration
    qint64 FrameTimeScale = 0;
    quint32 FieldDominance = 0;   // 'lowr', 'uppr', 'prog', 'psf ' or 0
    quint32 DisplayMode = 0;      // four-character mode code
    quint8 Flags = 0;
};

// Identity and mode choice on the UI thread. Once on air, FrameCreate,
// FrameOutput and the buffered count are called by the SDI output thread
// only; OutputStart and OutputStop on the UI thread with that thread stopped.
class TDecklinkDevice {
public:
    explicit TDecklinkDevice(platform::DecklinkAygit &DeckLink);

    int ModeFind(const QString &Title) const;
    int ModeFind(int Height, qint64 TimeScale, quint32 FieldDominance, bool Loose) const;
    bool OutputStart(int ModeIndex);
    void OutputStop();
    std::shared_ptr<platform::DecklinkKare> FrameCreate(quint32 PixelFormat, int BytesPerPixel);
    // Schedules at the next free slot, never at one the card has already
    // begun: a slow producer shows as a held frame, not as late frames.
    // False when not on air or refused (the count does not advance).
    bool FrameOutput(const std::shared_ptr<platform::DecklinkKare> &Frame);
    quint32 BufferedFrames() const;
    // The slot the card shows now; -1 when not playing.
    qint64 CurrentSlot() const;

    int ActiveModeIndex() const { return FActiveModeIndex; }
    void SetActiveModeIndex(int Index) { FActiveModeIndex = Index >= 0 && Index < ModeCount ? Index : -1; }
    TDecklinkDisplayMode ActiveMode() const;
    platform::DecklinkAygit *Output() const { return FOutput; }
    bool OnAir() const { return FOnAir.load(); }
    qint64 DeviceID() const { return FDeviceID; }
    qint64 DeviceIntf() const { return FDeviceIntf; }
    qint64 TotalFrames() const { return FTotalFrames.load(); }

    QString Tanim;
    QString Baslik;
    QString Model;
    QVector<TDecklinkDisplayMode> Modes;
    int ModeCount = 0;
    bool YayinSecili = false;
    bool DondurFlip = false;
    bool DondurMirror = false;

private:
    friend class TDecklinkManager;
    platform::DecklinkAygit *FOutput = nullptr;
    qint64 FDeviceID = 0;
    qint64 FDeviceIntf = 0;
    int FActiveModeIndex = -1;
    std::atomic<qint64> FTotalFrames{0};
    std::atomic<bool> FOnAir{false};
    qint64 FNextSlot = 0;
};

// UI thread.
class TDecklinkManager {
public:
    struct TDecklinkAttributes {
        qint64 PersistentID = 0;
        bool VideoPlayback = false;
        bool VideoCapture = false;
        qint64 DeviceInterface = 0;
    };

    explicit TDecklinkManager(platform::DecklinkApi &Api = platform::varsayilanDecklinkApi());

    void Init();
    static TDecklinkAttributes DecklinkAttributesFind(platform::DecklinkAygit &Decklink);
    int FindDevice(const QString &Baslik) const;
    int FindDevice(const QString &Tanim, const QString &Baslik, const QString &Model) const;
    bool OutputStart();
    void OutputStop();
    // Engine creation: the device named by the settings and, on it, the mode
    // of that title; a name or title not offered leaves none, with a log line.
    void CihazSec(const QString &CikisKart, const QString &CikisMod);

    bool OnAir() const { return FActiveDevice && FActiveDevice->OnAir(); }
    int DeviceCount() const { return FDeviceCount; }
    QString Version() const { return FVersion; }
    qint64 VersionNo() const { return FVersionNo; }
    TDecklinkDevice *ActiveDevice() const { return FActiveDevice; }
    int ActiveDeviceIndex() const { return FActiveDeviceIndex; }
    void SetActiveDeviceIndex(int Index);
    bool ActivatedDevices() const;
    platform::DecklinkApi &Api() const { return FApi; }

    bool DecklinkDestegi = false;
    std::vector<std::unique_ptr<TDecklinkDevice>> Devices;

    // "12.2.3" from the API's version number.
    static QString VersionText(qint64 VersionNo);
    static std::function<void(const QString &)> Logla;

private:
    platform::DecklinkApi &FApi;
    qint64 FVersionNo = 0;
    QString FVersion;
    int FDeviceCount = 0;
    TDecklinkDevice *FActiveDevice = nullptr;
    int FActiveDeviceIndex = -1;
};
