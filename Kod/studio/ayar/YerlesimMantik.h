#pragma once
// Which parts of the main window show and how they are sized: the layout
// dialog's rules and presets, and the main window's layout steps over an
// interface the main window implements. UI thread only.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QVector>

class TAyar;
class QWidget;

// The ten layout check boxes.
struct TYerlesimSecim {
    bool Story = true, Rundown = true, RunMos = true, RunFtp = true, Hiz = true, Prompter = true, Kumanda = true,
         Engine = true, Mesaj = true, CC = true;

    static TYerlesimSecim Al(const TAyar &Ayar);
    void Ver(TAyar &Ayar) const;

    // Controllers, Engine, Message and Closed Caption can be changed only
    // while the teleprompter is shown.
    bool PrompterAltlariEtkin() const { return Prompter; }
    // "Rundown List" switched: off takes MOS and FTP off; on with both off
    // turns MOS on.
    void RundownDegisti();
    // MOS or FTP switched: either on turns the rundown list on, both off turn
    // it off.
    void KaynakDegisti();

    // Presets by tag: 1 "Full", 0 "Moderate", -1 "Simple". "Speed" stays.
    enum TOnAyar { Basit = -1, Orta = 0, Tam = 1 };
    void OnAyar(int Etiket);

    bool operator==(const TYerlesimSecim &) const = default;
};

// The parts of the main window the layout drives.
enum class TYerlesimParca {
    PanelStory,
    PanelAkis,
    PanelSol,
    BolucuAkis,
    BolucuSol,
    AkisSayfaMos,
    AkisSayfaInews,
    PanelKumanda,
    SayfaKumandalar,
    PanelPrompter,
    SayfaMesaj,
    SayfaEngine,
    SayfaCC,
    PanelSagAlt,
    PromptGitOnceki,
    PromptGitSonraki,
};

// The main window's side of the layout; TAnaEkran implements it over its panels.
class IYerlesimPaneller {
public:
    virtual ~IYerlesimPaneller() = default;
    virtual void Gorunur(TYerlesimParca Parca, bool Goster) = 0;
    // The rundown tabs: with none active the first visible one becomes
    // active; then the rundown tab handler runs (TAnaEkran.AkisSayfalarChange).
    virtual void AkisSekmeleriDuzelt() = 0;
    // The right column's tabs: with none active the first visible one becomes
    // active. False when no tab is visible.
    virtual bool SagSekmeleriDuzelt() = 0;
    // The window's own resize handler.
    virtual void PencereResize() = 0;
    // The right splitter: enabled and taking the mouse, with its minimum size.
    virtual void BolucuSagAyarla(bool Etkin, int EnAz) = 0;
    // The on-air panel: top-aligned with a height, or filling the column.
    virtual void PanelKontrolAyarla(bool Ustte, int Yukseklik) = 0;
    virtual int SagGenislik() const = 0;
    virtual void SagGenislikAyarla(int Genislik) = 0;
    // Tag of the right column: 1 while it is narrow.
    virtual int SagEtiket() const = 0;
    virtual void SagEtiketAyarla(int Etiket) = 0;
    // TAnaEkran.KontrolButonlariYerlestir, PanelOrtaUstResize.
    virtual void KontrolButonlariYerlestir() = 0;
    virtual void PanelOrtaUstResize() = 0;
    // PromptGitLay made as high as the bottom edge of "Next Story".
    virtual void PromptGitLayAyarla() = 0;
};

class TPanelYerlesim {
public:
    TPanelYerlesim() = delete;

    // The columns at start: left 245 px, right 460 px, the rundowns 330 px high.
    static constexpr int SolBaslangic = 245;
    static constexpr int SagBaslangic = 460;
    static constexpr int AkisBaslangic = 330;
    static constexpr int SolEnCok = 600;
    static constexpr int SagEnAz = 320;
    static constexpr int SagGenis = 500;
    static constexpr int SagDar = 190;
    static constexpr int KontrolYukseklik = 140;
    static constexpr int BolucuSagEnAz = 200;
    static constexpr int ButonBoyu = 80;
    static constexpr int ButonAdim = 90;
    static constexpr int AkisAcik = 130;

    // TAnaEkran.YerlesimUygula: the layout fields applied in their order.
    static void YerlesimUygula(const TAyar &Ayar, IYerlesimPaneller &P);

    // The five on-air buttons (PromptVer, PromptBaslat, PromptDurdur,
    // PromptGuncelle, PrompterHabereGit): a row with the teleprompter shown, a
    // column without.
    static QVector<QRect> KontrolButonlari(bool PrompterGorunur);
    // Scale of the button block so that it fills 85 % of the panel in its
    // tighter direction.
    static double KontrolOlcek(QSize Blok, QSize Panel);

    // Column limits while the splitters are dragged.
    static int SolGenislikSinirla(int Genislik) { return Genislik > SolEnCok ? SolEnCok : Genislik; }
    static int SagGenislikSinirla(int Genislik, bool PrompterGorunur)
    {
        return PrompterGorunur && Genislik < SagEnAz ? SagEnAz : Genislik;
    }
    // The rundown panel's collapse button: the new height and whether the
    // panel is now collapsed.
    struct TKucult {
        int Yukseklik;
        bool Kucuk;
    };
    static TKucult SayfaKucult(int PanelYukseklik, int ButonYukseklik);

    // The F6 cycle: the index of the candidate after the focused one (Odakli,
    // -1 when the focus is elsewhere) among the candidates that are really
    // visible; -1 when none is.
    static int OdakSiradaki(const QVector<bool> &Gorunur, int Odakli);
    // A candidate counts when it and every parent are visible, enabled and
    // not faded out by an opacity effect.
    static bool GercektenGorunur(const QWidget *W);
};
