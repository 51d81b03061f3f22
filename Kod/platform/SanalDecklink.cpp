/*
 * Keeps playback without a thread of its own: time is cut into slots one frame long, and scheduled
 * frames wait in a map keyed by slot. A client opens a mode, makes frames for it, starts playback
 * and schedules them. slotSimdi turns the clock into a slot number and ilerlet moves the waiting
 * frames up to it, so counters, queue and screen are settled when a call asks for them. Those two
 * don't lock; their callers already hold FKilit. A frame gets tut when queued and one birak when
 * it is replaced, leaves the screen or playback stops.
 */
#include "platform/SanalDecklink.h"

#include <algorithm>

namespace platform {

namespace {

constexpr qint64 NsSaniye = 1000000000;

// The [5] arrays hold four characters and the terminator, so a code of another length doesn't
// compile.
DecklinkModKaydi mod(const char *ad, int g, int y, qint64 sure, qint64 olcek, const char (&alan)[5],
                     const char (&kod)[5])
{
    return {QString::fromLatin1(ad), g, y, sure, olcek, dortKod(alan), dortKod(kod), 0};
}

}   // namespace

SanalAygit::SanalAygit(SdiSaat &saat, QString ad, QString model, QList<DecklinkModKaydi> modlar, qint64 kimlik,
                       bool cikis, qint64 arayuz)
    : FSaat(saat), FAd(std::move(ad)), FModel(std::move(model)), FModlar(std::move(modlar)), FKimlik(kimlik),
      FCikis(cikis), FArayuz(arayuz)
{
}

bool SanalAygit::tamsayiOzellik(quint32 kimlik, qint64 &deger) const
{
    if (kimlik == dortKod("peid")) {
        // Without an id the property is reported as missing and deger stays as it was.
        if (FKimlik == 0)
            return false;
        deger = FKimlik;
        return true;
    }
    if (kimlik == dortKod("vios")) {
        deger = FCikis ? 2 : 0;   // bit 1 playback, bit 0 capture
        return true;
    }
    if (kimlik == dortKod("dbus")) {
        deger = FArayuz;
        return true;
    }
    return false;
}

bool SanalAygit::bayrakAyarla(quint32 kimlik, bool deger)
{
    if (kimlik != dortKod("smta") && kimlik != dortKod("fdfr"))
        return false;
    std::lock_guard<std::mutex> k(FKilit);
    // Removing first keeps a code in the list at most once, however often it is set.
    FBayraklar.removeAll(kimlik);
    if (deger)
        FBayraklar << kimlik;
    return true;
}

bool SanalAygit::bayrak(quint32 kimlik) const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FBayraklar.contains(kimlik);
}

bool SanalAygit::videoAc(quint32 modKodu)
{
    if (!FCikis)
        return false;
    std::lock_guard<std::mutex> k(FKilit);
    // The mode can't change during playback, since slot numbers are worked out from
    // FMod.kareSuresi.
    if (FOynuyor)
        return false;
    // Zero or negative values are refused because slotSimdi divides by kareSuresi. When no mode
    // fits, one opened earlier stays open.
    for (const DecklinkModKaydi &m : FModlar)
        if (m.modKodu == modKodu && m.genislik > 0 && m.yukseklik > 0 && m.kareSuresi > 0 && m.zamanOlcegi > 0) {
            FMod = m;
            FVideo = true;
            return true;
        }
    return false;
}

void SanalAygit::videoKapat()
{
    std::lock_guard<std::mutex> k(FKilit);
    FVideo = false;
}

bool SanalAygit::oynatmaBaslat(qint64 zaman, qint64 zamanOlcegi, double hiz)
{
    std::lock_guard<std::mutex> k(FKilit);
    if (!FVideo || FOynuyor || zamanOlcegi <= 0 || hiz != 1.0)
        return false;
    FOlcek = zamanOlcegi;
    // Places stream time 0 so that zaman falls on this moment: a start at 120000 with scale 60000
    // puts it 2 s back. A negative zaman puts it ahead, which leaves time to queue slot 0.
    FBaslangicNs = FSaat.simdiNs() - qint64(__int128(zaman) * NsSaniye / zamanOlcegi);
    FOynuyor = true;
    FSayac = {};
    FGosterilen.clear();
    // FOynuyor must already be true here, or slotSimdi would give -1. Slots before the start count
    // as settled, so they don't show up as repeats.
    FIslenen = slotSimdi() - 1;
    if (FEkran && FEkranTutuluyor)
        FEkran->birak();
    FEkran.reset();
    FEkranTutuluyor = false;
    FEkranSlot = -1;
    return true;
}

void SanalAygit::oynatmaDurdur(qint64, qint64)
{
    std::lock_guard<std::mutex> k(FKilit);
    if (!FOynuyor)
        return;
    // Done while FOynuyor is still true, so frames whose slot has come count as shown and aren't
    // flushed with the rest.
    ilerlet(slotSimdi());
    // Frames still waiting are flushed, not dropped: the stop asked for it.
    for (auto &[slot, kare] : FSira)
        kare->birak();
    FSira.clear();
    if (FEkran && FEkranTutuluyor)
        FEkran->birak();
    // FEkran itself stays for ekrandaki; the cleared flag keeps a later start from calling birak
    // on it again.
    FEkranTutuluyor = false;
    FOynuyor = false;
}

std::shared_ptr<DecklinkKare> SanalAygit::kareOlustur(int genislik, int yukseklik, int satirBayt, quint32 bicim)
{
    std::lock_guard<std::mutex> k(FKilit);
    // Only frames of exactly the open mode's size are made. BGRA takes 4 bytes a pixel, so a 1920
    // wide row needs at least 7680 bytes; longer rows are fine.
    if (!FVideo || bicim != dortKod("BGRA") || genislik != FMod.genislik || yukseklik != FMod.yukseklik
        || satirBayt < genislik * 4)
        return {};
    return std::make_shared<DecklinkKare>(genislik, yukseklik, satirBayt, bicim);
}

qint64 SanalAygit::slotSimdi() const
{
    if (!FOynuyor)
        return -1;
    const qint64 gecen = FSaat.simdiNs() - FBaslangicNs;
    // Division rounds toward zero, so without this the last moments before the origin would
    // already count as slot 0.
    if (gecen < 0)
        return -1;
    // One second into 1080p59.94 this is 60000 / 1001, slot 59. The product needs 128 bits: at
    // scale 60000, 64 would overflow after about 42 hours.
    return qint64(__int128(gecen) * FOlcek / (__int128(NsSaniye) * FMod.kareSuresi));
}

void SanalAygit::ilerlet(qint64 slot) const
{
    // Also the way out when stopped, where slotSimdi gives -1.
    if (slot <= FIslenen)
        return;
    for (auto it = FSira.begin(); it != FSira.end() && it->first <= slot; it = FSira.erase(it)) {
        // Slots between two frames repeat the earlier one. With slot 4 settled and a frame on
        // screen, frames at 5 and 8 and the clock at 10: 5 adds none, 8 adds two (6, 7), and the
        // step after the loop adds two more (9, 10).
        if (FEkran)
            FSayac.tekrar += it->first - FIslenen - 1;
        if (FEkran && FEkranTutuluyor)
            FEkran->birak();
        FEkran = it->second;
        FEkranTutuluyor = true;
        FEkranSlot = it->first;
        FIslenen = it->first;
        ++FSayac.gosterilen;
        FGosterilen.push_back(it->first);
        if (FGosterilen.size() > 4096)
            FGosterilen.pop_front();
    }
    if (FEkran)
        FSayac.tekrar += slot - FIslenen;
    FIslenen = slot;
}

bool SanalAygit::kareZamanla(const std::shared_ptr<DecklinkKare> &kare, qint64 zaman, qint64 sure, qint64 zamanOlcegi)
{
    std::lock_guard<std::mutex> k(FKilit);
    // sure equals the mode's kareSuresi, which videoAc keeps above zero, so the remainder is
    // defined. zaman must lie on a slot border: with 1001 a frame, 2002 is slot 2 and 2000 is
    // refused.
    if (!kare || !FOynuyor || zamanOlcegi != FOlcek || sure != FMod.kareSuresi || zaman < 0 || zaman % sure != 0
        || kare->genislik() != FMod.genislik || kare->yukseklik() != FMod.yukseklik || int(FSira.size()) >= Kapasite)
        return false;
    const qint64 simdi = slotSimdi();
    ilerlet(simdi);
    const qint64 slot = zaman / sure;
    ++FSayac.zamanlanan;
    // The current slot has already begun, so a frame for it is late as well. It still counts as
    // accepted, but is neither queued nor given tut.
    if (slot <= simdi) {
        ++FSayac.gec;
        return true;
    }
    auto it = FSira.find(slot);
    if (it != FSira.end()) {
        ++FSayac.dusen;
        it->second->birak();
        FSira.erase(it);
    }
    // Held from here until ilerlet takes it off the screen, another frame takes its slot or
    // playback stops.
    kare->tut();
    FSira.emplace(slot, kare);
    return true;
}

quint32 SanalAygit::tamponluKareSayisi() const
{
    std::lock_guard<std::mutex> k(FKilit);
    // Settling first drops frames whose slot has come, so only those still ahead are counted.
    ilerlet(slotSimdi());
    return quint32(FSira.size());
}

qint64 SanalAygit::akisZamani(qint64 zamanOlcegi) const
{
    std::lock_guard<std::mutex> k(FKilit);
    if (!FOynuyor || zamanOlcegi <= 0)
        return -1;
    // Before the origin, as after a start with negative zaman, the time stays at 0; -1 is kept for
    // a stopped device.
    const qint64 gecen = std::max<qint64>(0, FSaat.simdiNs() - FBaslangicNs);
    return qint64(__int128(gecen) * zamanOlcegi / NsSaniye);
}

SanalSayac SanalAygit::sayac() const
{
    std::lock_guard<std::mutex> k(FKilit);
    if (FOynuyor)
        ilerlet(slotSimdi());
    return FSayac;
}

bool SanalAygit::oynuyor() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FOynuyor;
}

bool SanalAygit::videoAcik() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FVideo;
}

DecklinkModKaydi SanalAygit::mod() const
{
    std::lock_guard<std::mutex> k(FKilit);
    return FMod;
}

std::shared_ptr<const DecklinkKare> SanalAygit::ekrandaki(qint64 *slot) const
{
    std::lock_guard<std::mutex> k(FKilit);
    if (FOynuyor)
        ilerlet(slotSimdi());
    // With no frame shown since the last start the slot is -1 and the returned pointer is null.
    if (slot)
        *slot = FEkran ? FEkranSlot : -1;
    return FEkran;
}

std::vector<qint64> SanalAygit::gosterilenSlotlar() const
{
    std::lock_guard<std::mutex> k(FKilit);
    if (FOynuyor)
        ilerlet(slotSimdi());
    return {FGosterilen.begin(), FGosterilen.end()};
}

// ---- the API ----

SanalDecklink::SanalDecklink(SdiSaat &saat, const QList<AygitTanim> &aygitlar, bool yuklu) : FSaat(saat), FYuklu(yuklu)
{
    if (!yuklu)
        return;
    // Each device sits in its own allocation, so the pointers given out by aygitlar and aygit stay
    // good as long as this object lives.
    for (const AygitTanim &t : aygitlar)
        FAygitlar.push_back(std::make_unique<SanalAygit>(saat, t.ad, t.model, t.modlar, t.kimlik, t.cikis, t.arayuz));
}

bool SanalDecklink::surum(qint64 &deger) const
{
    if (!FYuklu)
        return false;
    deger = Surum;
    return true;
}

QList<DecklinkAygit *> SanalDecklink::aygitlar()
{
    QList<DecklinkAygit *> l;
    for (const auto &a : FAygitlar)
        l << a.get();
    return l;
}

SanalDecklink::AygitTanim SanalDecklink::standart()
{
    return {QStringLiteral("Pravio Virtual SDI"), QStringLiteral("Virtual Output"), standartModlar(), 1, true, 0};
}

// The rate is the scale over the duration: 30000 / 1001 is 29.97. Interlaced modes count whole
// frames, so 1080i50 has 25000 / 1000, 25 a second.
QList<DecklinkModKaydi> SanalDecklink::standartModlar()
{
    // In the order a card lists them: of two modes at one time scale the
    // later wins the default choice, so 1080p60 comes after 1080p59.94.
    return {
        mod("NTSC", 720, 486, 1001, 30000, "lowr", "ntsc"),
        mod("NTSC 23.98", 720, 486, 1001, 24000, "lowr", "nt23"),
        mod("PAL", 720, 576, 1000, 25000, "uppr", "pal "),
        mod("NTSC Progressive", 720, 486, 1001, 60000, "prog", "ntsp"),
        mod("PAL Progressive", 720, 576, 1000, 50000, "prog", "palp"),
        mod("1080p23.98", 1920, 1080, 1001, 24000, "prog", "23ps"),
        mod("1080p24", 1920, 1080, 1000, 24000, "prog", "24ps"),
        mod("1080p25", 1920, 1080, 1000, 25000, "prog", "Hp25"),
        mod("1080p29.97", 1920, 1080, 1001, 30000, "prog", "Hp29"),
        mod("1080p30", 1920, 1080, 1000, 30000, "prog", "Hp30"),
        mod("1080i50", 1920, 1080, 1000, 25000, "uppr", "Hi50"),
        mod("1080i59.94", 1920, 1080, 1001, 30000, "uppr", "Hi59"),
        mod("1080i60", 1920, 1080, 1000, 30000, "uppr", "Hi60"),
        mod("1080p50", 1920, 1080, 1000, 50000, "prog", "Hp50"),
        mod("1080p59.94", 1920, 1080, 1001, 60000, "prog", "Hp59"),
        mod("1080p60", 1920, 1080, 1000, 60000, "prog", "Hp60"),
        mod("720p50", 1280, 720, 1000, 50000, "prog", "hp50"),
        mod("720p59.94", 1280, 720, 1001, 60000, "prog", "hp59"),
        mod("720p60", 1280, 720, 1000, 60000, "prog", "hp60"),
        mod("2160p25", 3840, 2160, 1000, 25000, "prog", "4k25"),
        mod("2160p29.97", 3840, 2160, 1001, 30000, "prog", "4k29"),
        mod("2160p50", 3840, 2160, 1000, 50000, "prog", "4k50"),
        mod("2160p59.94", 3840, 2160, 1001, 60000, "prog", "4k59"),
        mod("2160p60", 3840, 2160, 1000, 60000, "prog", "4k60"),
    };
}

DecklinkApi &varsayilanDecklinkApi()
{
    // Made on the first call, which C++ keeps to one construction even when threads race, and
    // shared by all callers.
    static SanalDecklink api;
    return api;
}

}   // namespace platform
