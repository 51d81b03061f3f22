/*
 * Turns hot keys and controller messages into prompter commands. A hot key passes the filter in
 * KisayolIsle and acts there; a controller message is sorted by KumandaMesajIsle, or by
 * KumandaYonetim_OnTus for a long press, into a number that KumandaKomutIsle carries out. Both
 * ways end in the same callbacks, and an unbound callback is skipped. The one state kept between
 * messages is FSonTusPot, which tells a change of the jog's pot key from a turn.
 */
#include "studio/kumanda/StudioKumanda.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/DilYardimci.h"

#include <QStringList>
#include <QTimer>

void TStudioKumanda::gonder(const QString &komut, const QString &par1, const QString &par2)
{
    if (IstemciKomutGonder)
        IstemciKomutGonder(komut, par1, par2);
}

void TStudioKumanda::GlobalTuslar_OnTus(Corvane::TGlobalTuslar *Sender, int Tus, bool Alt, bool Basili,
                                        bool &Kullanildi)
{
    // Without a Sender the left Ctrl counts as not held, so the filter refuses the key. Kullanildi
    // is only ever raised here, so a value set before the call survives.
    if (KisayolIsle(Tus, Alt, Basili, Sender && Sender->SolCtrlBasili()))
        Kullanildi = true;
}

bool TStudioKumanda::KisayolIsle(int Tus, bool Alt, bool Basili, bool SolCtrl)
{
    // Refusing keys of 0 or below also keeps a shortcut set to 0 from matching. The comparisons
    // below stop at the first match, so of two actions set to the same key the earlier one runs.
    if (!Ayar.Kisayol_Aktif || Tus <= 0 || !Basili || !Alt || !SolCtrl)
        return false;
    if (Tus == Ayar.Kisayol_BaslatDurdur)
        gonder(QStringLiteral("PROMPTER"), QStringLiteral("BASLADUR"));
    else if (Tus == Ayar.Kisayol_HizYukari)
        cagir(HizYukariClick);
    else if (Tus == Ayar.Kisayol_HizAsagi)
        cagir(HizAsagiClick);
    else if (Tus == Ayar.Kisayol_BosEkran)
        cagir(BosEkranDegistir);
    else if (Tus == Ayar.Kisayol_FtpGuncelle)
        // The keyboard of the whole display waits for this handler; loading
        // a queue may wait for the network, so it runs right after.
        QTimer::singleShot(0, [f = AkisListeInewsDblClick] { cagir(f); });
    else
        return false;
    return true;
}

bool TStudioKumanda::kumandaStudioda() { return !Ayar.Engine_Lokal && Ayar.Engine_UzakKumanda; }

void TStudioKumanda::KumandaYonetim_OnVeri(TKumanda *Sender)
{
    if (Sender)
        KumandaMesajIsle(Sender->KumandaMesaj);
}

void TStudioKumanda::KumandaMesajIsle(const TKumandaMesaj &m)
{
    if (!kumandaStudioda() || m.VeriTur == QLatin1String("Bilgi"))
        return;
    // keys first; a message with a key is done with it
    const bool tus = m.TusAsagi || m.TusSola || m.TusSaga;
    // These are separate tests, not a chain: a message with several keys set runs their actions
    // one after the other, in this order.
    if (m.TusAsagi)
        KumandaKomutIsle(0);
    if (m.TusSola)
        KumandaKomutIsle(5);
    if (m.TusSaga)
        KumandaKomutIsle(6);
    if (tus)
        return;

    // A handset on the receiver sets an absolute speed; without speed data the message does
    // nothing.
    if (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktRfElcik) {
        if (m.HizVeriMevcut)
            KumandaKomutIsle(9, m.Hiz);
        return;
    }
    // A jog counts by turn and pot key, directly or through the receiver. With the key up, -1 runs
    // action 1, 1 runs action 2 and 0 does nothing. With it down, -1 runs 3, 1 runs 4 and 0 runs
    // 0. So pressing the key gives start/stop, as the press itself is read as no turn, and
    // releasing it gives nothing.
    if (m.CihazTur == ktJog || (m.CihazTur == ktRfAlici && m.Elcik.Tur == ktJog)) {
        // the message that changes the pot key carries no turn
        const int fark = m.TusPot != FSonTusPot ? 0 : m.HizFark;
        if (!m.TusPot) {
            if (fark < 0)
                KumandaKomutIsle(1);
            else if (fark > 0)
                KumandaKomutIsle(2);
        } else if (fark == 0) {
            KumandaKomutIsle(0);
        } else {
            KumandaKomutIsle(fark < 0 ? 3 : 4);
        }
        // Stored after the comparison above, which needs the state from the message before.
        FSonTusPot = m.TusPot;
    }
}

void TStudioKumanda::KumandaYonetim_OnTus(TKumanda *, TKumandaTus Tus)
{
    if (!kumandaStudioda())
        return;
    if (Tus == tusSol)
        KumandaKomutIsle(7);
    else if (Tus == tusSag)
        KumandaKomutIsle(8);
}

// Actions 5 to 8 send the stop before the jump; 0, 3 and 4 send a single command. Deger matters to
// action 9 alone.
void TStudioKumanda::KumandaKomutIsle(int Eylem, int Deger)
{
    const QString P = QStringLiteral("PROMPTER"), G = QStringLiteral("GIT");
    switch (Eylem) {
    case 0: gonder(P, QStringLiteral("BASLADUR")); break;
    case 1: cagir(HizYukariClick); break;
    case 2: cagir(HizAsagiClick); break;
    case 3: gonder(G, QStringLiteral("TASIYUKARI")); break;
    case 4: gonder(G, QStringLiteral("TASIASAGI")); break;
    case 5:
        gonder(P, QStringLiteral("DURDUR"));
        gonder(G, QStringLiteral("ONCEKI"));
        break;
    case 6:
        gonder(P, QStringLiteral("DURDUR"));
        gonder(G, QStringLiteral("SONRAKI"));
        break;
    case 7:
        gonder(P, QStringLiteral("DURDUR"));
        gonder(G, QStringLiteral("BAS"));
        break;
    case 8:
        gonder(P, QStringLiteral("DURDUR"));
        gonder(G, QStringLiteral("SON"));
        break;
    case 9:
        if (HizCubukAyarla)
            HizCubukAyarla(Deger);
        break;
    default: break;
    }
}

// Keys of 0 or below and repeats are dropped: 5, 0, 5, 7 gives 5, 7.
QList<int> TStudioKumanda::GlobalTusListesi(const TAyar &ayar)
{
    QList<int> l;
    for (int t : {ayar.Kisayol_BaslatDurdur, ayar.Kisayol_HizYukari, ayar.Kisayol_HizAsagi, ayar.Kisayol_BosEkran,
                  ayar.Kisayol_FtpGuncelle})
        if (t > 0 && !l.contains(t))
            l << t;
    return l;
}

// KisayolIsle compares against the global Ayar, so the settings passed here must hold the same
// keys, or a listed key finds no action.
void TStudioKumanda::GlobalTuslarAyarla(Corvane::TGlobalTuslar &tuslar, const TAyar &ayar)
{
    tuslar.SetTuslar(GlobalTusListesi(ayar));
    tuslar.SetAktif(ayar.Kisayol_Aktif);
}

QString TStudioKumanda::SunucuTusUyari(const Corvane::TGlobalTuslar &tuslar)
{
    if (!tuslar.Aktif() || tuslar.SunucuTuslari().isEmpty())
        return {};
    QStringList adlar;
    for (int t : tuslar.SunucuTuslari())
        adlar << Corvane::TGlobalTuslar::FTusAdi(t);
    // Short enough for the status bar.
    return TDil::Dil(QStringLiteral("StdSettings_HotkeysServerKeys"),
                     QStringLiteral("Hot keys %1 switch virtual terminals and never reach the Studio; free them "
                                    "with: setxkbmap -option srvrkeys:none"))
        .arg(QStringLiteral("Ctrl+Alt+") + adlar.join(QStringLiteral(", ")));
}
