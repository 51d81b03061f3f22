/*
 * Scans the device tree for presenter controllers and turns the result into open ports, a list of
 * other known devices and a list of handsets. A device change restarts a short timer; when it
 * fires, a thread runs the two queries, and the result is queued back to the UI thread, where
 * uygula replaces the lists. A direct rescan takes the same path without the timer and the thread.
 * One atomic flag spans query and apply, so the two kinds of rescan do not overlap. Messages from
 * open controllers update the handset list before they are passed on.
 */
#include "engine/kumanda/KumandaYonetim.h"

#include "Yardimci/Corvane/WinDonanimYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QMetaObject>
#include <algorithm>

namespace {

// One row of the known-device table. Kind, names and type are copied into the list entry; class
// and prefix only select the device.
struct TBilinenCihaz {
    const char *Sinif;   // class GUID the device must have; nullptr = any
    const char *OnEk;    // the PNP device ID starts with it (exact)
    TKumandaTur Tur;
    const char *TurAd;
    const char *Model;
    const char *CihazTip;
};

// Tried in this order; every matching device adds one entry.
const TBilinenCihaz BilinenCihazlar[] = {
    {platform::SinifPorts, "USB\\VID_2341&PID_8036&MI_00\\", ktJog, "Jog", "Corvane DW-1", "Jog"},
    {platform::SinifFare, "HID\\VID_062A&PID_4101&", ktPen, "Pen", "Corvane PN-4", "Pen"},
    {platform::SinifKlavye, "HID\\VID_1A86&PID_E026&", ktAyakPedal, "Foot Pedal", "Foot Switch FS3", "Pedal"},
    {nullptr, "HID\\VID_0B33&PID_0020\\", ktJogContour, "Jog", "Shuttle Xpress", "Jog"},
    {nullptr, "HID\\VID_0B33&PID_0030\\", ktJogContour, "Jog", "Shuttle Pro 2", "Jog"},
};

// In these raw strings the doubled backslash stays doubled and is the query language's escape for
// one backslash; the table above uses ordinary literals, where it is already a single one. %
// matches any tail.
const char *const SeriPortKosul = R"((Status="OK") AND ( (PnpDeviceID LIKE "USB\\VID_0483&PID_A398\\%") ))";
const char *const UsbKosul = R"((Status="OK") AND ( (DeviceID LIKE "HID\\VID_%") OR (DeviceID LIKE "USB\\VID_%") ))";

void log(const QString &m) { TProYardimci::GunlukYaz(m); }

}   // namespace

// The single-shot timer gathers a burst of device events: each event restarts the 200 ms, so
// plugging in a device that reports several nodes leads to one rescan after the last of them.
TKumandaYonetim::TKumandaYonetim(const platform::CihazKokleri &kok, QObject *parent)
    : QObject(parent), FKok(kok), Denetci(std::make_unique<platform::CihazIzleyici>(kok))
{
    FSaat.setSingleShot(true);
    FSaat.setInterval(200);
    connect(&FSaat, &QTimer::timeout, this, &TKumandaYonetim::saatOnTimer);
    connect(Denetci.get(), &platform::CihazIzleyici::degisti, this, &TKumandaYonetim::DonanimDegisti);
}

// The join must come before any member goes, because the thread still posts to this object. It can
// block for as long as the two queries take.
TKumandaYonetim::~TKumandaYonetim()
{
    FSaat.stop();
    // The rescan thread only reads the device tree; its result, queued to
    // this object, is dropped with it.
    if (FKanal.joinable())
        FKanal.join();
    FListeKumandalar.clear();
    FListePortlar.clear();
    FListeElcikler.clear();
    FElcikSira.clear();
    FListeUSB.clear();
    Denetci.reset();
}

// The pointers are borrowed. The manager keeps ownership, and a later rescan may destroy a
// controller, so callers must not hold them across a return to the event loop.
QList<TKumanda *> TKumandaYonetim::ListeKumandalar() const
{
    QList<TKumanda *> l;
    for (const auto &k : FListeKumandalar)
        l << k.get();
    return l;
}

// Static and free of member access, which lets the rescan thread run it. Each query has its own
// try block, so a failure in one adds an error text and still leaves the other's result usable.
TKumandaYonetim::TTarama TKumandaYonetim::Tara(const platform::CihazKokleri &kok)
{
    TTarama t;
    try {
        const Corvane::TWmiServisRef s = Corvane::WmiBaglan(QString(), kok);
        const Corvane::TStringDizi2 satirlar = Corvane::WmiSorgu(s, QStringLiteral("Win32_SerialPort"),
                                                                 QStringLiteral("DeviceID,Caption,PnpDeviceID,Status"),
                                                                 QString::fromLatin1(SeriPortKosul), false);
        for (const QStringList &r : satirlar)
            t.Portlar << TKumandaPort{r.value(0), r.value(1), r.value(2)};
        // Set only after the query went through, so that uygula can tell "no ports found" from
        // "could not ask".
        t.PortlarOkundu = true;
    } catch (const std::exception &e) {
        t.Hatalar << QString::fromStdString(e.what());
    }
    try {
        const Corvane::TWmiServisRef s = Corvane::WmiBaglan(QString(), kok);
        const Corvane::TStringDizi2 satirlar =
            Corvane::WmiSorgu(s, QStringLiteral("Win32_PnPEntity"), QStringLiteral("PNPDeviceID,Status,ClassGuid"),
                              QString::fromLatin1(UsbKosul), false);
        // The table is the outer loop, so entries come out in table order, not in the order the
        // system reports devices.
        for (const TBilinenCihaz &b : BilinenCihazlar) {
            for (const QStringList &r : satirlar) {
                if (b.Sinif && r.value(2) != QLatin1String(b.Sinif))
                    continue;
                // The prefix's closing backslash matters: "HID\VID_0B33&PID_0020\" accepts that
                // device itself but not an ID going on with "&MI_00".
                if (!r.value(0).startsWith(QLatin1String(b.OnEk)))
                    continue;
                TKumandaCihaz c;
                c.ElcikZaman = 0;
                c.Tur = b.Tur;
                c.TurAd = QString::fromLatin1(b.TurAd);
                c.Model = QString::fromLatin1(b.Model);
                // The whole PNP device ID serves as the serial here, which tells two devices of
                // the same model apart.
                c.Seri = r.value(0);
                c.Pil = 0;
                c.Mesafe = 0;
                c.CihazTip = QString::fromLatin1(b.CihazTip);
                t.Usb << c;
            }
        }
    } catch (const std::exception &e) {
        t.Hatalar << QString::fromStdString(e.what());
    }
    return t;
}

void TKumandaYonetim::Guncelle()
{
    // exchange tests and claims the flag in one step; a call that finds it already set leaves
    // without touching it.
    if (FGuncelleniyor.exchange(true))
        return;
    uygula(Tara(FKok));
    FGuncelleniyor = false;
}

void TKumandaYonetim::DonanimDegisti()
{
    FSaat.stop();
    FSaat.start();
}

void TKumandaYonetim::saatOnTimer()
{
    FSaat.stop();
    if (FGuncelleniyor.load()) {
        // A rescan is under way and may have read the tree before this
        // change: look again once it is done.
        FSaat.start();
        return;
    }
    // The flag is cleared by the queued result, the last thing the earlier thread posted, so this
    // join hardly waits. It is still required: assigning to a joinable std::thread ends the
    // program.
    if (FKanal.joinable())
        FKanal.join();
    FGuncelleniyor = true;
    const platform::CihazKokleri kok = FKok;
    FKanal = std::thread([this, kok] {
        TTarama t = Tara(kok);
        // Queued to this object's thread, so the lists change only there. The flag stays set until
        // the result has been applied.
        QMetaObject::invokeMethod(
            this,
            [this, t = std::move(t)] {
                uygula(t);
                FGuncelleniyor = false;
            },
            Qt::QueuedConnection);
    });
}

// Runs on the UI thread. When the port query failed, the port list is emptied but open controllers
// are left alone; the USB list is replaced in either case.
void TKumandaYonetim::uygula(const TTarama &t)
{
    ++FTaramaSayisi;
    for (const QString &h : t.Hatalar)
        log(QStringLiteral("Controller Exception: ") + h);

    if (t.PortlarOkundu) {
        FListePortlar = t.Portlar;
        const TKumandaAyar ayar = AyarGetir ? AyarGetir() : TKumandaAyar::Ortak();
        // Controllers whose port is still there stay open: a device change
        // elsewhere must not cut off the presenter's controller mid-frame.
        std::vector<std::unique_ptr<TKumanda>> eski = std::move(FListeKumandalar);
        FListeKumandalar.clear();
        for (const TKumandaPort &p : FListePortlar) {
            bool var = false;
            // A device node gets one controller even when two rows name it; the second row still
            // stays in the port list.
            for (const auto &k : FListeKumandalar)
                var = var || k->KumandaPort.Port == p.Port;
            if (var)
                continue;
            std::unique_ptr<TKumanda> k;
            for (auto &e : eski)
                if (e && e->KumandaPort == p) {
                    k = std::move(e);
                    break;
                }
            if (k) {
                k->SetBasSonGit(ayar.KontrolBasSonGit);
                // A kept controller may still be open, and then PortAc and its own check are not
                // reached. It has to be let go here so that the Studio can open the port.
                if (ayar.PortlarStudioda()) {
                    k.reset();
                    continue;
                }
            } else {
                k = std::make_unique<TKumanda>(ayar);
                k->KumandaPort = p;
                // The callbacks hold a plain this, which works because the manager owns the
                // controllers and destroys them before itself.
                k->OnKumandaOkundu = [this](TKumanda *x) { kumandaVeriGeldi(x); };
                k->OnTusUzunBasildi = [this](TKumanda *x, TKumandaTus tus) { kumandaTusIlet(x, tus); };
                // An unplugged port is dropped or reopened by the next rescan.
                k->OnKumandaKaldirildi = [this](TKumanda *) { DonanimDegisti(); };
            }
            // Also reopens a kept controller whose port was closed after an unplug.
            if (!k->PortAktif() && !k->PortAc())
                continue;   // freed; the port stays listed
            FListeKumandalar.push_back(std::move(k));
        }
    } else {
        FListePortlar.clear();
    }
    FListeUSB = t.Usb;
}

// A handset is identified by type name, model and serial together; a known one has its row
// overwritten in place. FElcikSira runs parallel to FListeElcikler, so every insert and removal
// must be made in both.
void TKumandaYonetim::kumandaVeriGeldi(TKumanda *k)
{
    const TKumandaCihaz &e = k->KumandaMesaj.Elcik;
    if (e.Tur != ktYok) {
        qsizetype i = 0;
        for (; i < FListeElcikler.size(); ++i) {
            const TKumandaCihaz &x = FListeElcikler.at(i);
            if (x.TurAd == e.TurAd && x.Model == e.Model && x.Seri == e.Seri)
                break;
        }
        if (i == FListeElcikler.size()) {
            FListeElcikler << e;
            FElcikSira << 0;
        } else {
            FListeElcikler[i] = e;
        }
        // The counter grows with each message, so the row just heard holds the highest value and
        // is not the one dropped below. With 16 rows kept, a 17th handset pushes out the row with
        // the lowest value.
        FElcikSira[i] = ++FMesajSayac;
        if (FListeElcikler.size() > ElcikSinir) {
            // The handset heard longest ago goes; the others keep their order.
            const qsizetype eski = std::min_element(FElcikSira.cbegin(), FElcikSira.cend()) - FElcikSira.cbegin();
            FListeElcikler.removeAt(eski);
            FElcikSira.removeAt(eski);
            // A line at the 1st, 10th, 100th ... row dropped: a receiver that
            // makes up a handset per frame cannot flood the log either.
            if (++FDusenElcik == FDusenGunlukte) {
                FDusenGunlukte *= 10;
                TProYardimci::GunlukYaz(QStringLiteral("Controller: more than %1 handsets heard, %2 handset rows "
                                                       "dropped so far (oldest first)")
                                            .arg(ElcikSinir)
                                            .arg(FDusenElcik));
            }
        }
    }
    // Called after the list update, so a listener that reads ListeElcikler already finds this
    // handset there.
    if (OnKumandaOkundu)
        OnKumandaOkundu(k);
}

void TKumandaYonetim::kumandaTusIlet(TKumanda *k, TKumandaTus tus)
{
    if (OnTusUzunBasildi)
        OnTusUzunBasildi(k, tus);
}
