#pragma once
// Driving the prompter from outside the Studio's window: the global hot keys,
// the remote controllers (read by the Studio only while it drives an engine
// on another PC with remote control on) and the action table they share. Every action
// ends where the control panel's own ends; the main window binds the
// callbacks below to its client and controls. UI thread only.
#include <QList>
#include <QString>
#include <functional>

#include "engine/kumanda/KumandaYardimci.h"

class TAyar;
namespace Corvane {
class TGlobalTuslar;
}

class TStudioKumanda {
public:
    // What the actions reach in the main window.
    // TAnaEkran::IstemciKomutGonder (drops the command when not connected).
    std::function<void(const QString &Komut, const QString &Par1, const QString &Par2)> IstemciKomutGonder;
    std::function<void()> HizYukariClick;           // "Increase speed"
    std::function<void()> HizAsagiClick;            // "Decrease speed"
    std::function<void(int)> HizCubukAyarla;        // the speed bar's value; the bar sends when it changed
    std::function<void()> BosEkranDegistir;         // toggle "Blank Screen" and send its state
    std::function<void()> AkisListeInewsDblClick;   // load the selected iNews queue (from the event loop)

    // Handler of TGlobalTuslar::OnGlobalTus.
    void GlobalTuslar_OnTus(Corvane::TGlobalTuslar *Sender, int Tus, bool Alt, bool Basili, bool &Kullanildi);
    // The hot-key filter and its five actions; true when one acted (the key
    // is then swallowed). The display's keyboard is held until this returns,
    // so the iNews load is queued, not run here.
    bool KisayolIsle(int Tus, bool Alt, bool Basili, bool SolCtrl);

    // Handlers of TKumandaYonetim::OnKumandaOkundu and ::OnTusUzunBasildi.
    // Both test the settings on every message, so switching to a local
    // engine silences them at once.
    void KumandaYonetim_OnVeri(TKumanda *Sender);
    void KumandaYonetim_OnTus(TKumanda *Sender, TKumandaTus Tus);
    // The controller message as the two handlers read it.
    void KumandaMesajIsle(const TKumandaMesaj &Mesaj);

    // The action table 0..9; other numbers do nothing.
    void KumandaKomutIsle(int Eylem, int Deger = 0);

    // The function keys the hot keys use, in the order they are compared.
    static QList<int> GlobalTusListesi(const TAyar &ayar);
    // Keys and the switch of the program's instance from the settings: at
    // window creation and whenever the settings are applied.
    static void GlobalTuslarAyarla(Corvane::TGlobalTuslar &tuslar, const TAyar &ayar);
    // For the operator: the hot keys the X server takes for itself and how to
    // free them; empty when there are none or the hot keys are off.
    static QString SunucuTusUyari(const Corvane::TGlobalTuslar &tuslar);

private:
    static bool kumandaStudioda();
    bool FSonTusPot = false;   // the jog's pot key at the last message
    void gonder(const QString &komut, const QString &par1, const QString &par2 = QString());
    static void cagir(const std::function<void()> &f)
    {
        if (f)
            f();
    }
};
