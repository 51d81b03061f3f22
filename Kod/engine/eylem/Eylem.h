#pragma once
#include "engine/kaydir/PrompterIslem.h"

#include <QChar>
#include <QPointF>
#include <QString>
#include <Qt>
#include <map>

class QKeyEvent;
class TIsaretciKatman;

// Settings the actions read; the window fills them from the engine settings.
struct TEylemAyar {
    bool KontrolTersTuslar = false;
    bool KontrolTersFare = false;
    bool KontrolTersJOG = false;
    bool KontrolTersRF = false;
    bool Editor_Engine_Lokal = true;
    bool Editor_Engine_UzakKumanda = false;
};

// What the actions need from the engine main window.
class TEylemPencere {
public:
    virtual ~TEylemPencere() = default;
    virtual TEylemAyar EylemAyar() const = 0;
    virtual void MenuBtnGoster() = 0;
    virtual void EkranAyarAc() = 0;
    virtual void EkranMonitorTasi() = 0;
    virtual void TamEkranDegistir() = 0;
    virtual void PencereSurukle() = 0;   // start a system move of the window
    virtual bool FareImleciGizli() const = 0;
    virtual void FareImleciGoster() = 0;
    virtual void IsaretciGosterDegistir() = 0;   // toggle IsaretciGoster, then IsaretciAyarla(false)
    virtual void IsaretciAyarla(bool Goreceli) = 0;
    virtual void BilgiPanelDegisti(bool gorunur) = 0;   // store PromptInfoPanel
    virtual void CikislariVer() = 0;                    // push the frame to the outputs
    virtual void Yenile() = 0;                          // repaint
};

// One decoded controller message, the fields the actions read.
struct TEylemKumandaMesaj {
    // Device kinds in the controller unit's order.
    enum Tur { ktYok, ktJog, ktRfAlici, ktRfElcik, ktBtElcik, ktAyakPedal, ktPen, ktJogContour };
    QString VeriTur;
    int CihazTur = ktYok;
    int ElcikTur = ktYok;
    bool HizVeriMevcut = false;
    int Hiz = 0;
    int HizFark = 0;
    bool TusAsagi = false;
    bool TusSola = false;
    bool TusSaga = false;
    bool TusPot = false;
};

// The table of named actions and its sources: keys (window and "TUS"),
// mouse, jog device and serial controllers. Everything runs on the UI thread.
class TEylem {
public:
    enum { tusYok, tusSol, tusSag };   // long-press keys

    TEylem(TPrompterIslem &prompter, TEylemPencere &pencere, TIsaretciKatman &katman);

    void BelgeBas();
    void BelgeSon();
    void EkranAyarAc();
    void EkranMonitorTasi();
    void GorunumIsaretci();
    void GorunumSpot();
    void HaberOnceki();
    void HaberSonraki();
    void HareketYukari(bool ters);
    void HareketAsagi(bool ters);
    void HareketYukariMaks(bool ters);
    void HareketAsagiMaks(bool ters);
    void HareketYukariHemen(bool ters);
    void HareketAsagiHemen(bool ters);
    void HareketBaslaDur();
    void HareketBasla();
    void HareketDur();
    void HareketTers();
    void SayfaYukariTasi(bool ters);
    void SayfaAsagiTasi(bool ters);
    void SayfaOnceki();
    void SayfaSonraki();
    void EkranBosGir();
    void EkranBosCik();
    void EkranBosGirCik();
    void BilgiPanelGirCik();   // Alt+F12
    void BilgiKapatClick();

    // Keys. vk 0 with a character is a character key.
    void TusIsle(int vk, QChar karakter, bool shift, bool ctrl, bool alt);
    void TusBasildi(const QKeyEvent &olay);

    // Mouse over the output; cerceveKonum is the press point in frame
    // coordinates (for the panel's close button), or null when unknown.
    void FareBasildi(Qt::MouseButton tus, QPointF cerceveKonum = QPointF(-1, -1));
    void FareTeker(int aciDeltaY, bool sagTusBasili);
    void FareCiftTik();
    void MenuBtnClick();

    // Jog device: ring -7..7, wheel step -1/+1, button event codes 60..74.
    void JogHalkaHiz(int konum);
    void JogTekerAdim(int adim);
    void JogTusBasildi(int kod);

    // Serial controllers. kaynak tells one controller from another.
    void KumandaOkundu(const void *kaynak, const TEylemKumandaMesaj &mesaj);
    void KumandaTusUzunBasildi(int tus);

private:
    bool KumandalarStudioda() const;

    TPrompterIslem &P;
    TEylemPencere &W;
    TIsaretciKatman &K;
    int FTekerBirikim = 0;
    std::map<const void *, bool> FPotOnceki;   // potentiometer key, per controller
};
