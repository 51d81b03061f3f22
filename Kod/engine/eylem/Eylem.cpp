/*
 * Turns input from keys, mouse, wheel, jog device and serial controllers into one shared set of
 * actions on the scroll, the overlays and the window. Each source has a handler that decodes its
 * input and then calls those actions or sets the speed itself. The up actions raise the signed
 * speed and the down actions lower it, and ters swaps the two; keys, mouse, jog and RF handsets
 * each have their own reverse setting. The top of the view is minus the scroll position, so a
 * larger position lies nearer the start.
 */
#include "engine/eylem/Eylem.h"

#include "engine/katman/IsaretciKatman.h"
#include "engine/eylem/TusCevir.h"

#include <QKeyEvent>

namespace {

// Windows virtual-key codes, the numbering TusIsle works in; TusBasildi converts Qt keys to it
// first.
enum : int {
    vkPause = 19,
    vkEscape = 27,
    vkSpace = 32,
    vkPrior = 33,
    vkNext = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkInsert = 45,
    vkF1 = 112,
    vkF5 = 116,
    vkF11 = 122,
    vkF12 = 123,
};

constexpr int TekerAdim = 120;   // one notch of a wheel

}   // namespace

TEylem::TEylem(TPrompterIslem &prompter, TEylemPencere &pencere, TIsaretciKatman &katman)
    : P(prompter), W(pencere), K(katman)
{
}

void TEylem::BelgeBas() { P.SayfaBasaGit(); }
void TEylem::BelgeSon() { P.SayfaSonaGit(); }
void TEylem::EkranAyarAc() { W.EkranAyarAc(); }
void TEylem::EkranMonitorTasi() { W.EkranMonitorTasi(); }
void TEylem::GorunumIsaretci() { W.IsaretciGosterDegistir(); }
void TEylem::GorunumSpot() { K.spot.GorunurDegistir(); }

// The lookups are asked for the header above or below the current top
// (-position). A repaint request replaces a nested event loop here, which
// would run commands in the middle of this action.
void TEylem::HaberOnceki()
{
    P.SetPrompterHiz(0);
    // At position -500 the lookup gets 500; a header found at 300 sets the position to -300. A
    // result of -1 or less means no header, and the view goes to the start instead.
    const double b = P.KonumOncekiBaslik(-P.PrompterKonum());
    if (b > -1)
        P.SetPrompterKonum(-b);
    else
        BelgeBas();
    W.Yenile();
}

void TEylem::HaberSonraki()
{
    P.SetPrompterHiz(0);
    const double b = P.KonumSonrakiBaslik(-P.PrompterKonum());
    if (b > -1)
        P.SetPrompterKonum(-b);
    else
        BelgeSon();
    W.Yenile();
}

void TEylem::HareketYukari(bool ters) { P.SetPrompterHiz(P.PrompterHiz() + (ters ? -1 : 1)); }
void TEylem::HareketAsagi(bool ters) { P.SetPrompterHiz(P.PrompterHiz() + (ters ? 1 : -1)); }
void TEylem::HareketYukariMaks(bool ters) { P.SetPrompterHiz(ters ? -16 : 16); }
void TEylem::HareketAsagiMaks(bool ters) { P.SetPrompterHiz(ters ? 16 : -16); }
void TEylem::HareketYukariHemen(bool ters) { P.SetPrompterHiz(ters ? -1 : 1); }
void TEylem::HareketAsagiHemen(bool ters) { P.SetPrompterHiz(ters ? 1 : -1); }

void TEylem::HareketBaslaDur()
{
    if (P.PrompterHiz() != 0)
        P.PrompterDurdur();
    else
        P.PrompterBaslat();
}

void TEylem::HareketBasla()
{
    if (P.PrompterHiz() == 0)
        P.PrompterBaslat();
}

void TEylem::HareketDur()
{
    P.PrompterDurdur();
    W.MenuBtnGoster();
}

void TEylem::HareketTers()
{
    const double hiz = -P.PrompterHiz();
    // Speed 3 becomes -3; a standing prompter has nothing to reverse and gets speed 1.
    P.SetPrompterHiz(hiz == 0 ? 1 : hiz);
}

void TEylem::SayfaYukariTasi(bool ters)
{
    P.SetPrompterHiz(0);
    // A small nudge, a 36th of the frame height: 30 for a frame 1080 high.
    const double adim = P.CerceveYukseklik() / 36;
    P.SetPrompterKonum(P.PrompterKonum() + (ters ? adim : -adim));
    P.PrompterDurdur();
    W.Yenile();
}

void TEylem::SayfaAsagiTasi(bool ters)
{
    P.SetPrompterHiz(0);
    const double adim = P.CerceveYukseklik() / 36;
    P.SetPrompterKonum(P.PrompterKonum() + (ters ? -adim : adim));
    P.PrompterDurdur();
    W.Yenile();
}

void TEylem::SayfaOnceki()
{
    P.PrompterDurdur();
    // Moves 85% of a frame, so some of the old text stays in view: at height 1080 the step is 918
    // and 162 remain.
    P.SetPrompterKonum(P.PrompterKonum() + 0.85 * P.CerceveYukseklik());
}

void TEylem::SayfaSonraki()
{
    P.PrompterDurdur();
    P.SetPrompterKonum(P.PrompterKonum() - 0.85 * P.CerceveYukseklik());
}

void TEylem::EkranBosGir()
{
    P.PrompterDurdur();
    // The picture is loaded on first use and kept for later calls.
    if (K.bosEkran.Resim().isNull())
        K.bosEkran.BosEkranYukle();
    K.bosEkran.SetGorunur(true);
    // The outputs are given the frame only after the visibility has changed, so they show the new
    // state.
    W.CikislariVer();
}

void TEylem::EkranBosCik()
{
    // KumandaOkundu calls this for nearly every message, so nothing is pushed to the outputs
    // unless the blank screen is really up.
    if (!K.bosEkran.Gorunur())
        return;
    K.bosEkran.SetGorunur(false);
    W.IsaretciAyarla(false);
    W.CikislariVer();
}

void TEylem::EkranBosGirCik()
{
    if (K.bosEkran.Gorunur())
        EkranBosCik();
    else
        EkranBosGir();
}

void TEylem::BilgiPanelGirCik()
{
    K.bilgi.SetGorunur(!K.bilgi.Gorunur());
    W.BilgiPanelDegisti(K.bilgi.Gorunur());
}

void TEylem::BilgiKapatClick()
{
    K.bilgi.SetGorunur(false);
    W.BilgiPanelDegisti(false);
}

void TEylem::TusIsle(int vk, QChar karakter, bool shift, bool ctrl, bool alt)
{
    const bool ters = W.EylemAyar().KontrolTersTuslar;
    // Character keys become ordinary keys and go on to the modifier tests below: "b" is one step
    // down, but "B" typed with Shift is full speed down. Other characters are dropped.
    if (vk == 0) {
        const QChar c = karakter.toLower();
        if (c == QLatin1Char('a') || c == QLatin1Char(' '))
            vk = vkSpace;
        else if (c == QLatin1Char('b'))
            vk = vkDown;
        else if (c == QLatin1Char('c'))
            vk = vkUp;
        else
            return;
    } else if (ctrl && vk >= 48 && vk <= 55) {
        // Codes 48 to 55 are the digits 0 to 7: Ctrl+5 sets speed 10, Ctrl+Shift+5 sets -10, and
        // Ctrl+0 sets 0. The reverse setting has no part here.
        const double hiz = (vk - 48) * 2;
        P.SetPrompterHiz(shift ? -hiz : hiz);
        return;
    }

    // Ctrl is tested before Shift, so with both held the Ctrl table applies. Alt matters only for
    // F12; other keys act the same with it.
    if (ctrl) {
        switch (vk) {
        case vkSpace: HareketTers(); break;
        case vkPrior: SayfaOnceki(); break;
        case vkNext: SayfaSonraki(); break;
        case vkUp: HareketYukariHemen(ters); break;
        case vkDown: HareketAsagiHemen(ters); break;
        default: break;
        }
    } else if (shift) {
        if (vk == vkUp)
            HareketYukariMaks(ters);
        else if (vk == vkDown)
            HareketAsagiMaks(ters);
    } else {
        switch (vk) {
        case vkPause: EkranBosGirCik(); break;
        case vkEscape: HareketDur(); break;
        case vkSpace: HareketBaslaDur(); break;
        case vkPrior:
        case vkUp: HareketYukari(ters); break;
        case vkNext:
        case vkDown: HareketAsagi(ters); break;
        case vkEnd: BelgeSon(); break;
        case vkHome: BelgeBas(); break;
        case vkLeft: HaberOnceki(); break;
        case vkRight: HaberSonraki(); break;
        case vkInsert: GorunumSpot(); break;
        case vkF1: EkranAyarAc(); break;
        case vkF5: HareketBasla(); break;
        case vkF11: EkranMonitorTasi(); break;
        case vkF12:
            if (alt)
                BilgiPanelGirCik();
            break;
        default: break;
        }
    }
}

void TEylem::TusBasildi(const QKeyEvent &olay)
{
    const Qt::KeyboardModifiers m = olay.modifiers();
    const bool shift = m & Qt::ShiftModifier, ctrl = m & Qt::ControlModifier, alt = m & Qt::AltModifier;
    // Keys that type a character arrive as that character, as on the system
    // the key table comes from; with Ctrl or Alt they stay keys.
    const QString yazi = olay.text();
    if (!ctrl && !alt && yazi.size() == 1 && yazi[0].isPrint()) {
        TusIsle(0, yazi[0], shift, ctrl, alt);
        return;
    }
    const int vk = TusCevir::QtdenVK(olay.key(), olay.nativeScanCode());
    // 0 is TusIsle's mark for a character key, so a key without a code must not be passed on.
    if (vk != 0)
        TusIsle(vk, QChar(), shift, ctrl, alt);
}

void TEylem::FareBasildi(Qt::MouseButton tus, QPointF cerceveKonum)
{
    switch (tus) {
    case Qt::LeftButton:
        // The panel's close button comes first and returns, so that closing it neither starts or
        // stops the scroll nor begins a window move.
        if (K.bilgi.Gorunur()
            && K.bilgi.KapatAlan(QRectF(QPointF(0, 0), QSizeF(K.CerceveBoyut()))).contains(cerceveKonum)) {
            BilgiKapatClick();
            return;
        }
        if (P.PrompterAktif()) {
            P.PrompterDurdur();
            W.MenuBtnGoster();
        } else {
            P.PrompterBaslat();
        }
        W.PencereSurukle();
        break;
    case Qt::MiddleButton:
        if (W.FareImleciGizli())
            W.FareImleciGoster();
        break;
    default: break;
    }
}

// Wheels with fine steps send many small deltas; a step is one notch's worth
// (120), so a touchpad cannot race the speed.
void TEylem::FareTeker(int aciDeltaY, bool sagTusBasili)
{
    if (aciDeltaY == 0)
        return;
    // A change of direction drops the unfinished part of the old one, so the wheel answers at
    // once.
    if ((FTekerBirikim > 0 && aciDeltaY < 0) || (FTekerBirikim < 0 && aciDeltaY > 0))
        FTekerBirikim = 0;
    FTekerBirikim += aciDeltaY;
    // Two deltas of 90 add up to 180: one step is taken and 60 is kept for the next call. One
    // large delta can give several steps.
    while (FTekerBirikim >= TekerAdim || FTekerBirikim <= -TekerAdim) {
        const int yon = FTekerBirikim > 0 ? 1 : -1;
        FTekerBirikim -= yon * TekerAdim;
        if (sagTusBasili) {
            if (yon > 0)
                HaberOnceki();
            else
                HaberSonraki();
        } else {
            const bool ters = W.EylemAyar().KontrolTersFare;
            P.SetPrompterHiz(P.PrompterHiz() + (ters ? -yon : yon));
        }
    }
}

void TEylem::FareCiftTik() { W.TamEkranDegistir(); }
void TEylem::MenuBtnClick() { EkranAyarAc(); }

// The ring position is doubled: 3 gives speed 6, or -6 when reversed, and the middle position 0
// gives 0.
void TEylem::JogHalkaHiz(int konum) { P.SetPrompterHiz(W.EylemAyar().KontrolTersJOG ? -2.0 * konum : 2.0 * konum); }

void TEylem::JogTekerAdim(int adim)
{
    P.SetPrompterHiz(P.PrompterHiz() + (W.EylemAyar().KontrolTersJOG ? -adim : adim));
}

void TEylem::JogTusBasildi(int kod)
{
    // The setting reverses only the speed buttons; header, page and document jumps keep their
    // direction.
    const bool ters = W.EylemAyar().KontrolTersJOG;
    switch (kod) {
    case 60: HareketYukariMaks(ters); break;
    case 61: HareketYukari(ters); break;
    case 62: HareketAsagi(ters); break;
    case 63: HareketAsagiMaks(ters); break;
    case 64: HaberOnceki(); break;
    case 65: BelgeBas(); break;
    case 66: HareketBaslaDur(); break;
    case 67: BelgeSon(); break;
    case 68: HaberSonraki(); break;
    case 69: SayfaOnceki(); break;
    case 70: GorunumSpot(); break;
    case 71: SayfaSonraki(); break;
    case 72: HareketTers(); break;
    case 73: HaberOnceki(); break;
    case 74: HaberSonraki(); break;
    default: break;
    }
}

bool TEylem::KumandalarStudioda() const
{
    // True only when the engine is not local and remote control is switched on; both controller
    // handlers then ignore their input.
    const TEylemAyar a = W.EylemAyar();
    return !a.Editor_Engine_Lokal && a.Editor_Engine_UzakKumanda;
}

void TEylem::KumandaOkundu(const void *kaynak, const TEylemKumandaMesaj &m)
{
    if (KumandalarStudioda())
        return;
    // Has to come before EkranBosCik, so that these messages leave the blank screen up; any
    // message that gets past here takes it down.
    if (m.VeriTur == QLatin1String("Bilgi"))
        return;
    EkranBosCik();

    if (m.TusAsagi)
        HareketBaslaDur();
    if (m.TusSola)
        HaberOnceki();
    if (m.TusSaga)
        HaberSonraki();
    // Keys pressed together all act, in the order above, but a message with a key never changes
    // the speed through its slider or jog data.
    if (m.TusAsagi || m.TusSola || m.TusSaga)
        return;

    const TEylemAyar a = W.EylemAyar();
    using T = TEylemKumandaMesaj;
    if (m.CihazTur == T::ktRfAlici && m.ElcikTur == T::ktRfElcik) {
        // "Revert RF Slider" reverses the handset's speed.
        const int hiz = a.KontrolTersRF ? -m.Hiz : m.Hiz;
        // Without speed data Hiz may be just its default 0, which would stop the scroll. An
        // unchanged speed is not set again.
        if (m.HizVeriMevcut && hiz != P.PrompterHiz())
            P.SetPrompterHiz(hiz);
    }
    if (m.CihazTur == T::ktJog || (m.CihazTur == T::ktRfAlici && m.ElcikTur == T::ktJog)) {
        // One potentiometer-key state per controller, so two jogs don't mix.
        bool &onceki = FPotOnceki[kaynak];
        // When the key changes state, the turn in that message is ignored: pressing it starts or
        // stops the scroll and releasing it does nothing. Otherwise only the sign of HizFark
        // counts, so -5 is still a single step.
        const int fark = (m.TusPot != onceki) ? 0 : m.HizFark;
        if (!m.TusPot) {
            if (fark < 0)
                HareketYukari(a.KontrolTersJOG);
            else if (fark > 0)
                HareketAsagi(a.KontrolTersJOG);
        } else {
            if (fark == 0)
                HareketBaslaDur();
            else if (fark < 0)
                SayfaYukariTasi(a.KontrolTersJOG);
            else
                SayfaAsagiTasi(a.KontrolTersJOG);
        }
        onceki = m.TusPot;
    }
}

void TEylem::KumandaTusUzunBasildi(int tus)
{
    if (KumandalarStudioda())
        return;
    // Unlike KumandaOkundu, a long press leaves the blank screen up while it moves to the start or
    // end.
    if (tus == tusSol)
        BelgeBas();
    else if (tus == tusSag)
        BelgeSon();
}
