/*
 * Watches Ctrl+Alt with F1 to F12 across the X display and reports presses to the owner's handler.
 * SetTuslar stores the keys and SetAktif switches the grabs; both rely on kur(), which has
 * XTusYakala grab the combinations and decides whether the object counts as active. A press comes
 * back through the callback set in kur(), is turned from keysym into virtual-key code and reaches
 * OnGlobalTus through TusDenetle.
 */
#include "Yardimci/Corvane/GlobalTuslar.h"

#include "platform/XTusYakala.h"

#include <QCoreApplication>
#include <QtDebug>

namespace Corvane {

namespace {

constexpr int VK_F1 = 112;
constexpr int VK_F12 = 123;
constexpr quint32 XK_F1 = 0xffbe;   // XK_F1..XK_F12 are consecutive

// The holder is reached through a function so that the post routine in GlobalTuslar(), a plain
// function pointer that can capture nothing, can empty it.
std::unique_ptr<TGlobalTuslar> &ornek()
{
    static std::unique_ptr<TGlobalTuslar> o;
    return o;
}

}   // namespace

std::function<void(const QString &)> TGlobalTuslar::Logla = [](const QString &m) { qWarning().noquote() << m; };

TGlobalTuslar::TGlobalTuslar() = default;

TGlobalTuslar::~TGlobalTuslar() { SetAktif(false); }

void TGlobalTuslar::SetAktif(bool Deger)
{
    if (Deger == FAktif)
        return;
    if (Deger) {
        // A failed kur() leaves FAktif false, so the early return above doesn't block a later
        // attempt.
        FAktif = kur();
    } else {
        if (FHook)
            FHook->birak();
        FAktif = false;
        FSunucuTuslari.clear();
    }
}

void TGlobalTuslar::SetTuslar(const QList<int> &Tuslar)
{
    QList<int> yeni;
    // Order is kept while duplicates and unnamed codes drop out: 112, 0, 112, 123 becomes 112,
    // 123. kur() relies on this, as its keysym arithmetic holds only for 112..123.
    for (int t : Tuslar)
        if (!FTusAdi(t).isEmpty() && !yeni.contains(t))
            yeni << t;
    if (yeni == FTuslar)
        return;
    FTuslar = yeni;
    if (FAktif)
        FAktif = kur();
}

bool TGlobalTuslar::kur()
{
    if (!FHook) {
        FHook = std::make_unique<platform::XTusYakala>();
        // Capturing this is sound because the hook belongs to this object, which can't be copied.
        // The hook outlives deactivation, so the callback is set only once.
        FHook->tusBasildi = [this](const platform::XTusYakala::Olay &o) {
            if (!OnGlobalTus || !Denetle_KEYDOWN)
                return false;
            // Keysym 0xffc0 is 2 above XK_F1 and gives 114, which is F3. Anything outside the
            // twelve keys gives 0 and is reported as unused.
            const int vk = o.keysym >= XK_F1 && o.keysym <= XK_F1 + 11 ? int(o.keysym - XK_F1) + VK_F1 : 0;
            if (vk == 0)
                return false;
            // Both fields hold only while the event is raised. TusDenetle needs FCtrl set, and the
            // reset afterwards keeps a call from elsewhere from raising the event.
            FCtrl = o.ctrl;
            FSolCtrl = o.solCtrl;
            bool kullanildi = false;
            TusDenetle(vk, o.alt, true, kullanildi);
            FCtrl = FSolCtrl = false;
            return kullanildi;
        };
    }
    FSunucuTuslari.clear();
    QList<quint32> keysymler;
    for (int t : FTuslar)
        keysymler << XK_F1 + quint32(t - VK_F1);
    QList<platform::XTusYakala::Sonuc> sonuclar;
    QString hata;
    if (!FHook->yakala(keysymler, sonuclar, hata)) {
        Logla(QStringLiteral("Global hot keys unavailable: %1").arg(hata));
        return false;
    }
    for (const auto &s : sonuclar) {
        const int vk = int(s.keysym - XK_F1) + VK_F1;
        const QString ad = QStringLiteral("Ctrl+Alt+") + FTusAdi(vk);
        if (s.vtDegistirir)
            FSunucuTuslari << vk;
        if (s.tutuluyor)
            Logla(QStringLiteral("Global hot key %1 is held by another program; it is not available").arg(ad));
        else if (s.tusYok)
            Logla(QStringLiteral("Global hot key %1: the keyboard map has no such key").arg(ad));
        else if (s.vtDegistirir)
            Logla(QStringLiteral("Global hot key %1 also switches the virtual terminal on this keyboard map "
                                 "(\"setxkbmap -option srvrkeys:none\" turns that off)")
                      .arg(ad));
    }
    // With keys to watch and none of them grabbed nothing would ever be
    // reported: that is no success.
    if (!sonuclar.isEmpty() && FHook->yakalananSayisi() == 0) {
        Logla(QStringLiteral("Global hot keys unavailable: no combination could be grabbed"));
        // The list was filled in the loop above but must be empty while inactive.
        FSunucuTuslari.clear();
        return false;
    }
    return true;
}

void TGlobalTuslar::TusDenetle(int Tus, bool Alt, bool Basili, bool &Kullanildi)
{
    if (Alt && FCtrl && OnGlobalTus)
        OnGlobalTus(this, Tus, Alt, Basili, Kullanildi);
}

QString TGlobalTuslar::FTusAdi(int Tus)
{
    if (Tus < VK_F1 || Tus > VK_F12)
        return {};
    return QStringLiteral("F%1").arg(Tus - VK_F1 + 1);
}

int TGlobalTuslar::FTusKodu(const QString &Ad)
{
    // Comparing with FTusAdi keeps both directions in step; "f1" or "F01" matches nothing and
    // gives 0.
    for (int t = VK_F1; t <= VK_F12; ++t)
        if (Ad == FTusAdi(t))
            return t;
    return 0;
}

TGlobalTuslar &GlobalTuslar()
{
    std::unique_ptr<TGlobalTuslar> &o = ornek();
    if (!o) {
        o = std::make_unique<TGlobalTuslar>();
        // Gone with the application object, while its event loop still exists.
        qAddPostRoutine([] { ornek().reset(); });
    }
    return *o;
}

}   // namespace Corvane
