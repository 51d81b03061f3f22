/*
 * Finds the cards that can play out, chooses a mode on one of them and schedules frames on that
 * card's clock. Init builds a device for each card with playback and selects the first; CihazSec
 * replaces that choice with the named card and mode, and OutputStart opens the mode and starts
 * playback. On air, FrameCreate makes a frame of the active mode's size and FrameOutput puts it in
 * a time slot counted in frame durations, with FNextSlot remembering where the next one may go. An
 * index of -1 stands for no device or no mode, and starting output is then refused.
 */
#include "engine/cikis/DecklinkYardimci.h"

#include "Yardimci/ProYardimci.h"

#include <algorithm>

using platform::dortKod;

std::function<void(const QString &)> TDecklinkManager::Logla = [](const QString &m) { TProYardimci::GunlukYaz(m); };

namespace {

// Sizes beyond any card's frame, or no rate, cannot be scheduled.
bool ModKullanilir(const TDecklinkDisplayMode &m)
{
    // The empty mode that ActiveMode returns for a missing index fails here too, on its zero
    // width.
    return m.Width > 0 && m.Height > 0 && m.Width <= 8192 && m.Height <= 8192 && m.FrameDuration > 0
           && m.FrameTimeScale > 0;
}

}   // namespace

// ---- device ----

TDecklinkDevice::TDecklinkDevice(platform::DecklinkAygit &DeckLink)
{
    Baslik = DeckLink.gorunenAd();
    Model = DeckLink.modelAdi();
    DeckLink.bayrakAyarla(dortKod("smta"), true);
    DeckLink.bayrakAyarla(dortKod("fdfr"), true);
    // A card without an output keeps FOutput null and its mode list empty, so starting, creating
    // and scheduling frames all refuse on it.
    if (DeckLink.cikisVar()) {
        FOutput = &DeckLink;
        DeckLink.sesKapat();
        for (const platform::DecklinkModKaydi &k : DeckLink.modlar())
            Modes << TDecklinkDisplayMode{k.ad,          k.genislik,       k.yukseklik, int(k.kareSuresi),
                                          k.zamanOlcegi, k.alanBaskinligi, k.modKodu,   quint8(k.bayraklar & 0xFF)};
        ModeCount = int(Modes.size());
    }
    // Needs ModeCount set first, as the search runs up to it. The loose search always settles on
    // some mode when the list has one; an empty list leaves -1.
    FActiveModeIndex = ModeFind(1080, 60000, dortKod("prog"), true);
}

int TDecklinkDevice::ModeFind(const QString &Title) const
{
    const QString aranan = Title.toLower();
    for (int i = 0; i < ModeCount; ++i)
        if (Modes.at(i).Title.toLower() == aranan)
            return i;
    return -1;
}

// Tries all three values first; Loose then gives up criteria step by step: height with time scale,
// height, time scale, dominance, and last the first mode. With only 1080 at 25000 and 720 at 60000
// in the list, a loose request for 1080 at 60000 takes the 1080 mode, because height is tried
// before time scale. FrameDuration is not compared, so modes differing only in it are equal
// candidates.
int TDecklinkDevice::ModeFind(int Height, qint64 TimeScale, quint32 FieldDominance, bool Loose) const
{
    if (ModeCount == 0)
        return -1;
    // From the last mode back: of two equal candidates the later one wins.
    const auto ara = [this](auto uyar) {
        for (int i = ModeCount - 1; i >= 0; --i)
            if (uyar(Modes.at(i)))
                return i;
        return -1;
    };
    int i = ara([&](const TDecklinkDisplayMode &m) {
        return m.Height == Height && m.FrameTimeScale == TimeScale && m.FieldDominance == FieldDominance;
    });
    if (i >= 0 || !Loose)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode &m) { return m.Height == Height && m.FrameTimeScale == TimeScale; }))
        >= 0)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode &m) { return m.Height == Height; })) >= 0)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode &m) { return m.FrameTimeScale == TimeScale; })) >= 0)
        return i;
    if ((i = ara([&](const TDecklinkDisplayMode &m) { return m.FieldDominance == FieldDominance; })) >= 0)
        return i;
    return 0;
}

TDecklinkDisplayMode TDecklinkDevice::ActiveMode() const
{
    // Returns a copy; without a valid index all its numbers are zero, which callers test instead
    // of the index.
    return FActiveModeIndex >= 0 && FActiveModeIndex < ModeCount ? Modes.at(FActiveModeIndex) : TDecklinkDisplayMode{};
}

bool TDecklinkDevice::OutputStart(int ModeIndex)
{
    // A negative index keeps the mode already chosen, while one past the end of the list clears
    // the choice and the start is refused just below.
    if (ModeIndex >= 0)
        SetActiveModeIndex(ModeIndex);
    if (FActiveModeIndex < 0 || !FOutput)
        return false;
    // Closes a run still on air before the output is opened again; off air it does nothing.
    OutputStop();
    const TDecklinkDisplayMode m = ActiveMode();
    if (!ModKullanilir(m)) {
        TDecklinkManager::Logla(QStringLiteral("SDI: the mode \"%1\" of \"%2\" cannot be used (%3x%4, %5/%6)")
                                    .arg(m.Title, Baslik)
                                    .arg(m.Width)
                                    .arg(m.Height)
                                    .arg(m.FrameTimeScale)
                                    .arg(m.FrameDuration));
        return false;
    }
    // Playback starts at stream time 0, so slots must count from 0 again as well.
    FTotalFrames = 0;
    FNextSlot = 0;
    if (!FOutput->videoAc(m.DisplayMode)) {
        TDecklinkManager::Logla(QStringLiteral("SDI: \"%1\" refused the mode \"%2\"").arg(Baslik, m.Title));
        return false;
    }
    // On air only when playback really runs, so no frame goes to an output
    // that is not there.
    if (!FOutput->oynatmaBaslat(0, m.FrameTimeScale, 1.0)) {
        // FOnAir is still false here, so OutputStop would skip this output; the video opened above
        // has to be closed directly.
        FOutput->videoKapat();
        TDecklinkManager::Logla(QStringLiteral("SDI: \"%1\" did not start playback").arg(Baslik));
        return false;
    }
    FOnAir = true;
    return true;
}

void TDecklinkDevice::OutputStop()
{
    // Makes a repeated stop harmless: once FOnAir is cleared, the card is not called again.
    if (!FOnAir || !FOutput)
        return;
    FOutput->oynatmaDurdur(0, 1);
    FOutput->videoKapat();
    FOnAir = false;
}

std::shared_ptr<platform::DecklinkKare> TDecklinkDevice::FrameCreate(quint32 PixelFormat, int BytesPerPixel)
{
    const TDecklinkDisplayMode m = ActiveMode();
    if (!FOutput || m.Width <= 0)
        return {};
    // The row length has no padding: 1920 pixels at 4 bytes each give 7680 bytes.
    return FOutput->kareOlustur(m.Width, m.Height, m.Width * BytesPerPixel, PixelFormat);
}

qint64 TDecklinkDevice::CurrentSlot() const
{
    const TDecklinkDisplayMode m = ActiveMode();
    if (!FOnAir || !FOutput || m.FrameDuration <= 0)
        return -1;
    const qint64 t = FOutput->akisZamani(m.FrameTimeScale);
    // Whole division gives the slot in progress: with a frame duration of 1001, stream times 5005
    // to 6005 are all slot 5.
    return t < 0 ? -1 : t / m.FrameDuration;
}

bool TDecklinkDevice::FrameOutput(const std::shared_ptr<platform::DecklinkKare> &Frame)
{
    if (!FOnAir || !FOutput || !Frame)
        return false;
    const TDecklinkDisplayMode m = ActiveMode();
    // If FNextSlot is 5 and the card is in slot 7, the frame goes to 8 and slots 5 to 7 are passed
    // over; if the card is only in slot 2, it queues at 5. When no slot is known, -1 + 1 gives 0
    // and FNextSlot decides.
    const qint64 slot = std::max(FNextSlot, CurrentSlot() + 1);
    if (!FOutput->kareZamanla(Frame, slot * m.FrameDuration, m.FrameDuration, m.FrameTimeScale))
        return false;
    // Advanced only after the card accepted the frame, so a refused one leaves its slot open for
    // the next call.
    FNextSlot = slot + 1;
    ++FTotalFrames;
    return true;
}

quint32 TDecklinkDevice::BufferedFrames() const { return FOutput ? FOutput->tamponluKareSayisi() : 0; }

// ---- manager ----

TDecklinkManager::TDecklinkManager(platform::DecklinkApi &Api) : FApi(Api) {}

// Takes one byte for each part from the top and leaves out the lowest: 0x0C020300 becomes
// "12.2.3".
QString TDecklinkManager::VersionText(qint64 VersionNo)
{
    return QStringLiteral("%1.%2.%3")
        .arg((VersionNo >> 24) & 0xFF)
        .arg((VersionNo >> 16) & 0xFF)
        .arg((VersionNo >> 8) & 0xFF);
}

void TDecklinkManager::Init()
{
    // Cleared along with the list because it points into Devices; device pointers obtained before
    // Init are invalid after it.
    FActiveDevice = nullptr;
    FActiveDeviceIndex = -1;
    DecklinkDestegi = false;
    FDeviceCount = 0;
    Devices.clear();
    if (!FApi.yuklu() || !FApi.surum(FVersionNo))
        return;
    FVersion = VersionText(FVersionNo);
    DecklinkDestegi = true;
    for (platform::DecklinkAygit *a : FApi.aygitlar()) {
        const TDecklinkAttributes o = DecklinkAttributesFind(*a);
        if (!o.VideoPlayback)
            continue;
        auto d = std::make_unique<TDecklinkDevice>(*a);
        d->FDeviceID = o.PersistentID;
        d->FDeviceIntf = o.DeviceInterface;
        // The parts are joined with '|' as title, model, interface and id; a model equal to the
        // title is left out, giving three parts instead of four.
        d->Tanim = d->Baslik;
        if (d->Model != d->Baslik)
            d->Tanim += QLatin1Char('|') + d->Model;
        d->Tanim += QStringLiteral("|%1|%2").arg(d->FDeviceIntf).arg(d->FDeviceID);
        Devices.push_back(std::move(d));
    }
    // Must precede the selection, which checks its index against this count.
    FDeviceCount = int(Devices.size());
    if (FDeviceCount > 0)
        SetActiveDeviceIndex(0);
}

TDecklinkManager::TDecklinkAttributes TDecklinkManager::DecklinkAttributesFind(platform::DecklinkAygit &Decklink)
{
    // An attribute the card does not report keeps its default, so a card that gives no "vios"
    // value counts as having no playback and Init leaves it out.
    TDecklinkAttributes o;
    qint64 v = 0;
    if (Decklink.tamsayiOzellik(dortKod("peid"), v))
        o.PersistentID = v;
    if (Decklink.tamsayiOzellik(dortKod("vios"), v)) {
        // The two lowest bits are independent: 3 means both, 1 capture only, 2 playback only.
        o.VideoPlayback = v & 2;
        o.VideoCapture = v & 1;
    }
    if (Decklink.tamsayiOzellik(dortKod("dbus"), v))
        o.DeviceInterface = v;
    return o;
}

int TDecklinkManager::FindDevice(const QString &Baslik) const
{
    const QString b = Baslik.toLower();
    for (int i = 0; i < FDeviceCount; ++i)
        if (Devices[i]->Baslik.toLower() == b)
            return i;
    return -1;
}

int TDecklinkManager::FindDevice(const QString &Tanim, const QString &Baslik, const QString &Model) const
{
    // An empty argument matches every device, so three empty arguments return the first one.
    const auto uyar = [](const QString &arg, const QString &alan) {
        return arg.isEmpty() || arg.toLower() == alan.toLower();
    };
    for (int i = 0; i < FDeviceCount; ++i)
        if (uyar(Tanim, Devices[i]->Tanim) && uyar(Baslik, Devices[i]->Baslik) && uyar(Model, Devices[i]->Model))
            return i;
    return -1;
}

void TDecklinkManager::SetActiveDeviceIndex(int Index)
{
    if (Index >= 0 && Index < FDeviceCount) {
        FActiveDeviceIndex = Index;
        FActiveDevice = Devices[Index].get();
    } else {
        FActiveDeviceIndex = -1;
        FActiveDevice = nullptr;
    }
}

bool TDecklinkManager::ActivatedDevices() const
{
    return std::any_of(Devices.begin(), Devices.end(), [](const auto &d) { return d->YayinSecili; });
}

// Passing -1 starts with the mode chosen earlier, by CihazSec for example.
bool TDecklinkManager::OutputStart() { return FActiveDevice && FActiveDevice->OutputStart(-1); }

void TDecklinkManager::OutputStop()
{
    if (FActiveDevice)
        FActiveDevice->OutputStop();
}

void TDecklinkManager::CihazSec(const QString &CikisKart, const QString &CikisMod)
{
    // A name not found gives -1, which also drops the first card that Init had selected, so output
    // never falls back to another card.
    SetActiveDeviceIndex(FindDevice(CikisKart));
    if (!FActiveDevice) {
        if (!CikisKart.isEmpty())
            Logla(QStringLiteral("SDI: the output device \"%1\" is not present").arg(CikisKart));
        return;
    }
    // A title not found replaces the constructor's default mode with -1, and OutputStart then
    // refuses.
    FActiveDevice->SetActiveModeIndex(FActiveDevice->ModeFind(CikisMod));
    if (FActiveDevice->ActiveModeIndex() < 0)
        Logla(QStringLiteral("SDI: \"%1\" offers no mode \"%2\"; no SDI output").arg(FActiveDevice->Baslik, CikisMod));
}
