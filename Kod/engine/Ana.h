#pragma once
#include "engine/AyarMotorBag.h"
#include "engine/MotorKomutBag.h"
#include "engine/eylem/Eylem.h"
#include "engine/cikis/MotorYardimci.h"
#include "engine/cikis/CCYardimci.h"
#include "engine/cikis/Onizle.h"
#include "engine/cikis/SayacGunluk.h"

#include <QImage>
#include <QMargins>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

struct TBilgiVeri;
class QToolButton;
class TCerceveBesteci;
class ICikisSunum;
class TCikisDagitici;
class TNdiCikis;
class TDecklinkManager;
class TSdiCikis;
class TEngineAyar;
class TIsaretciKatman;
class TKayanBelgeYonetim;
class TKomutSunucu;
class TMesajPostaci;
class TEylemPrompterBag;
class TPrompterDurum;
class TKumanda;
class TKumandaYonetim;
class TJogContour;
struct TIsaretciAyar;
namespace platform {
class PencereUcu;
}
namespace Corvane {
class TNdiSunucu;
}

// The engine's full-screen output window. It holds the prompter state, the
// renderer, the output surface and the overlays, serves the command server
// (its command target is TMotorKomutBag) and forwards keys and mouse to them.
// Window class "PravioEngine", title "Pravio Engine".
class TPVEngine : public QWidget, public TEylemPencere, public TAyarMotorPencere, public TMotorKomutPencere {
    Q_OBJECT
public:
    // The single-instance endpoint a second engine reaches.
    static constexpr const char *SinifAdi = "FMTPVEngine";
    // The X11 window class (the application name) the Studio's preview finds it by.
    static constexpr const char *PencereSinifi = "PravioEngine";

    // Codes of the window message to the Studio.
    // 21: the command server could not listen (its port is taken); the Studio says so.
    enum { MesajOlusturuldu = 10, MesajKapaniyor = 11, MesajSunucuHazir = 20, MesajSunucuYok = 21 };

    explicit TPVEngine(TEngineAyar &ayar, QWidget *parent = nullptr);
    ~TPVEngine() override;

    // --- window ---
    bool TamEkran() const;
    void SetTamEkran(bool tam);
    int AktifMonitor() const override;
    void SetAktifMonitor(int sira);
    void EkranaYerlestir(int sira, bool kenarsiz);
    bool AyarlariUygula_Yerlesim();
    void AyarlariKaydet_Yerlesim();
    void AyarlariUygula();
    void YayinCikisHazirla() override;
    void FormAyarlariKaydet();
    // The settings dialog's live pointer, laid out without storing it.
    void IsaretciOnizle(const TIsaretciAyar &ayar) override;
    // Shows or hides the on-screen output (the outputs keep their frames).
    void AnaCikisGoster(bool goster) override;
    // Brings the window to the front (a second engine start asks for it).
    void OneGetir();

    // The close question; answers OK by default only through this hook (tests).
    std::function<bool()> KapatmaOnayi;
    // The window frame's margins; the window system's when unset (tests set them).
    std::function<QMargins()> CerceveKenar;

    TKomutSunucu &Sunucu() override { return *FSunucu; }
    TPrompterDurum &Durum() override { return *FDurum; }
    TKayanBelgeYonetim &Belge() override { return *FBelge; }
    // The SDI output and its cards; made at creation, kept for the run.
    TSdiCikis &Sdi() override { return *FSdi; }
    TIsaretciKatman &Katman() override { return *FKatman; }
    // The controller manager; null only before creation reached it.
    TKumandaYonetim *KumandaYonetim() override { return FKumandaYonetim.get(); }
    TJogContour *JogContour() { return FJogContour.get(); }
    QRectF OlcekCerceve() const { return FOlcek; }

    // Pure parts of the layout.
    // The output frame scaled into the client area with an 8-px inset, centred; a
    // frame of the client's own size fills it, pixel for pixel.
    static QRectF OlcekHesapla(const QSizeF &istemci, const QSizeF &cerceve);
    // The display the window goes to without a remembered placement.
    static int VarsayilanEkran(int ekranSayisi, int promptEkranSira);
    // Switches as handled: lower case, one leading "-" or "/" dropped, empties left out.
    static QStringList KomutSatiriAnahtarlari(const QStringList &argumanlar);
    // Handles the command-line switches before the single-instance test.
    static void KomutSatiriIsle(const QStringList &argumanlar);
    static void KomutSatiriParametre(const QString &anahtar);

    // The command target the command server calls (UI thread).
    TMotorKomutBag &KomutBag() { return *FKomutBag; }
    // What the commands reach besides the window's own parts.
    TEylem &Eylem() override { return *FEylem; }
    TOnizleYazici &Onizle() override { return OnizleYazici; }
    // The settings dialog's parent; the command target reads the height.
    QWidget &Pencere() override { return *this; }
    int Yukseklik() const override { return height(); }

    // --- what the commands do to the window itself ---
    // Closes without the question once the command has returned.
    void ProgramKapat() override;
    void IcerikUygula() override;
    void ZeminRenkYap(quint32 argb) override;
    void IsaretciAyarla(bool goreceli) override;
    // Takes the output picture (kept for 10 ticks); the encoder returned gives its Base64
    // text on any thread.
    std::function<QByteArray()> GoruntuKodla(int kalite) override;
    // Repaints the window and pushes the outputs.
    void Yenile() override;

    // --- TEylemPencere ---
    TEylemAyar EylemAyar() const override;
    void MenuBtnGoster() override;
    void EkranAyarAc() override;
    void TamEkranDegistir() override;
    void EkranMonitorTasi() override;
    void PencereSurukle() override;
    bool FareImleciGizli() const override;
    void FareImleciGoster() override;
    void IsaretciGosterDegistir() override;
    void BilgiPanelDegisti(bool gorunur) override;
    void CikislariVer() override;

    // --- outputs besides the window ---
    // The push point every output is added to (SDI before NDI).
    TCikisDagitici &Cikislar() { return *FCikis; }
    // (Re)starts NDI sending with the current settings; stops it and clears
    // the connection metadata.
    void NdiBaslat();
    void NdiDurdur();
    // Null before the first show.
    Corvane::TNdiSunucu *Ndi() { return NdiSunucu.get(); }
    TNdiCikis *NdiCikis() override { return FNdi.get(); }

    // Posts the window message to the Studio window ("FMTAnaEkran"), when one runs;
    // from a thread of its own, in order, without waiting.
    void ProMesaj_EditoreGonder(int kod);

protected:
    void closeEvent(QCloseEvent *olay) override;
    void resizeEvent(QResizeEvent *olay) override;
    void moveEvent(QMoveEvent *olay) override;
    void paintEvent(QPaintEvent *olay) override;
    void showEvent(QShowEvent *olay) override;
    void keyPressEvent(QKeyEvent *olay) override;
    void mousePressEvent(QMouseEvent *olay) override;
    void mouseDoubleClickEvent(QMouseEvent *olay) override;
    void mouseMoveEvent(QMouseEvent *olay) override;
    void mouseReleaseEvent(QMouseEvent *olay) override;
    void wheelEvent(QWheelEvent *olay) override;

private:
    TIsaretciAyar isaretciAyarAl() const;
    QMargins cerceveKenar() const;
    void cerceveyleYerlestir(const QRect &alan);
    void kapatmaSirasi();
    QPointF cerceveNoktasi(const QPointF &pencereNoktasi) const;
    TBilgiVeri bilgiVeri();
    // Units that come later: DeckLink, NDI, preview writer, controllers.
    void decklinkHazirla();
    void ndiHazirla();
    void sayaclariYaz();   // the outputs' frame counters into the log, once a second
    void kumandaHazirla();
    void kumandaTara();
    void kumandaOkundu(TKumanda *kumanda);
    void cikislariVer(bool hemenVer);

    TEngineAyar &FAyar;
    std::unique_ptr<TMesajPostaci> FPostaci;
    std::unique_ptr<TIsaretciKatman> FKatman;
    std::unique_ptr<TKayanBelgeYonetim> FBelge;
    std::unique_ptr<TPrompterDurum> FDurum;
    std::unique_ptr<TEylemPrompterBag> FBag;
    std::unique_ptr<TCerceveBesteci> FBesteci;
    std::unique_ptr<TEylem> FEylem;
    std::unique_ptr<TMotorKomutBag> FKomutBag;
    std::unique_ptr<TKomutSunucu> FSunucu;
    std::unique_ptr<platform::PencereUcu> FUcu;
    std::unique_ptr<TKumandaYonetim> FKumandaYonetim;
    std::unique_ptr<TJogContour> FJogContour;
    std::unique_ptr<TCikisDagitici> FCikis;
    std::unique_ptr<Corvane::TNdiSunucu> NdiSunucu;
    std::unique_ptr<TNdiCikis> FNdi;
    ICikisSunum *FSunum = nullptr;   // the on-screen surface, OpenGL or raster
    QWidget *FYuzey = nullptr;       // its widget
    QToolButton *FMenuBtn = nullptr;

    QRectF FOlcek;
    QRect FYerlesimBekleyen;                                // work area to fit again once the frame is known
    QTimer *FYerlesimSaat = nullptr;                        // looks for the frame while the fit waits for it
    int FYerlesimKalan = 0;                                 // its looks left while shown
    std::optional<QPointF> FSurukleBas;                     // a press that moves the window once dragged
    std::unique_ptr<TSayacGunluk> FSdiGunluk, FNdiGunluk;   // the outputs' frame counters in the log
    quint32 FZemin = 0xFF000000;
    bool FIlkGosterim = true;
    bool FKapatSorusuz = false;
    bool FKapandi = false;
    bool FFareGizli = false;
    TOnizleYazici OnizleYazici;
    TCCFabYonetim CCFabYonetim;
    std::unique_ptr<TDecklinkManager> DecklinkManager;
    std::unique_ptr<TSdiCikis> FSdi;
    QImage YayinGoruntu;
    quint32 YayinGoruntuZaman = 0;
    int FSonCizim = 0;
    quint32 FSonCizimZaman = 0;

public:
    TFps DeckFps;
};
