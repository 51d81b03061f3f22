#pragma once
// The Studio's main window: the editor in the centre, the story and rundown
// panels on the left, the on-air control on the right, the engine link in the
// status bar. UI thread only; the engine client and the window endpoint
// deliver on the UI thread too.
//
// Waiting: questions, dialogs, the import's progress loop and the editor's
// flush run the event loop, so MOS and iNews hand-offs, engine replies,
// timers and the window endpoint's messages may run inside any of them.
// Nothing here holds a rundown, story or socket by pointer or index across
// such a wait; a second start's file waits while a file action of the window
// asks or loads, while the settings are open and during the editor's flush,
// and is opened after it. Work that replaces the document (MOS and iNews
// results, the engine's script) never runs inside the editor's flush: it runs
// once the flush is over (TBetikEditor::BeklemeSonra).
#include "newsroom/Akis.h"
#include "Yardimci/MesajServis.h"
#include "studio/baglanti/YayinKomut.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QSlider;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QListWidget;
class QSequentialAnimationGroup;
class TBetikEditor;
class TIceAktarmaIsi;
class TKumandaYonetim;
class TOnizleCerceve;
class TOnizleOkuyucu;
class TOnizleYakala;
class TStudioKumanda;
class IInewsPencere;
class IMosAkisEkran;
class TInewsStudio;
class TMosAkisIsle;
class TMosYonetim;
class TIstemciYonetim;
class TSonDosyalar;
class TSpeedSvg;

namespace platform {
class PencereUcu;
}

class TAnaEkran : public QMainWindow {
    Q_OBJECT
public:
    // The single-instance endpoint the engine and a second start reach.
    static constexpr const char *SinifAdi = "FMTAnaEkran";
    // The X11 window class (the application name) desktops and task bars show.
    static constexpr const char *PencereSinifi = "PravioStudio";
    static constexpr const char *ProgramBaslik = "Pravio Studio";

    // Argumanlar: the command line without the program (Qt's own options removed).
    explicit TAnaEkran(const QStringList &Argumanlar = {}, QWidget *parent = nullptr);
    ~TAnaEkran() override;

    // True when another Studio window runs; the first argument (when there is
    // one) was handed to it and it was asked to come to the front. The
    // hand-over waits for as long as that window takes to handle it (a save
    // question may be open there); Teslim tells whether it opened the file.
    // False also when that window is closing and refused: start as the first.
    static bool OncekiOrnegeGonder(const QString &Sinif, const QStringList &Argumanlar, bool *Teslim = nullptr);

    // ---- engine link ----
    // The one way every part of the Studio sends a command: dropped silently
    // when no engine is connected. True only when the line was written.
    bool IstemciKomutGonder(const QString &Komut, const QString &Par1 = QString(), const QString &Par2 = QString());
    TIstemciYonetim *IstemciYonetim() const { return FIstemci; }
    void EngineHazirla();
    void EngineBaglanClick(QObject *Sender);
    void EngineIcerikGetirClick();
    void EngineKapatClick();

    // ---- on-air control ----
    // A script past the size the engine takes is refused before anything is
    // sent or connected: the operator is told its size and the limit. False
    // when the update did not go out whole (refused, or a line not written):
    // nothing that builds on the script is sent after it.
    bool PromptGuncelleClick(QObject *Sender);
    void PromptVerClick(QObject *Sender);
    // "Jump to cursor": the marker at the caret goes with the script, then the engine jumps to it.
    void PrompterHabereGitClick();
    void PromptOtoGuncelleAyarla(bool Acik);
    bool OtoGuncelleAcik() const { return FOtoGuncelle; }
    // Held, the editor's changes update no engine while automatic update is
    // on (an iNews load's partial displays); releasing sends nothing itself.
    void OtoGuncelleTut(bool Tut) { FOtoGuncelleTutuldu = Tut; }
    bool YayinGuncelle(bool Yazi, bool Stil);
    void YayinStilGuncelle() { YayinGuncelle(false, true); }
    // The script as it goes to the engine (the editor's document in UTF-8);
    // nullopt, with the operator told, when it is past the agreed limit.
    std::optional<QByteArray> YayinBetigi();
    // Inside the editor's flush, Is is kept for after it and true is returned.
    bool SayfaBekliyorsaSonra(std::function<void()> Is);
    void SpotYaziGonderClick();
    void SpotSayacVerClick();
    void SpotAlClick();
    const YayinKomut::TSpotGecmis &SpotGecmis() const { return FSpotGecmis; }

    // ---- replies and status ----
    void IstemciYonetim_OnMesajGeldi(const QString &Komut, const QString &Param, const QString &Mesaj);
    void DurumBaglantiYaz(bool Durum);
    void DurumBaglantiYaz();
    // The language table on this window; the connection text, which the table
    // gives a caption of its own, then shows the link again.
    void DilUygula();
    void DurumYaz(const QString &Metin);
    void HizBarResize();

    // ---- document ----
    TBetikEditor *Editor() const { return FEditor; }
    QString EditorDosya() const { return FDosyaAdi; }
    // Opens a script or imports a document into the editor. The import runs on
    // a worker behind a progress dialog with Cancel; this waits for it. False
    // when nothing was loaded (missing, refused, failed, cancelled). File
    // hand-overs from a second start wait while this and the other file
    // actions below ask or load, and are opened afterwards.
    bool EditorDosyaAc(const QString &Dosya);
    // A file from outside (second start, drop): window forward, save question,
    // open. False when it was not opened.
    bool EditorDosyaAc_Harici(const QString &Dosya);
    // The save question when the document has changes; nullopt: no question.
    std::optional<TMesajCevap> EditorDosyaDegistiKontrol();
    // Saves to the current file, else asks for one. True when saved.
    bool MenuDosyaKaydetClick();
    bool MenuDosyaYeniAdlaKaydetClick();
    void MenuDosyaAcClick();
    void MenuDosyaYeniClick();
    void EditorDosyaYeni();
    void MenuDosyaYazdirClick();
    void PopMenuPrintPdfClick();
    void EkranBaslikYaz();
    // Files dropped on the window: the first one, when it is a script file.
    void DosyaBirakildi(const QStringList &Dosyalar);
    TSonDosyalar *SonDosyalar() const { return FSonDosyalar; }
    // The rundown behind the story list, and where the document came from.
    TAkis &EditorAkis() { return *FEditorAkis; }
    TAkisTur AkisAktifTur() const;
    void AkisAktifTurAyarla(TAkisTur Tur);

    // ---- settings ----
    void ProgramAyarlariUygula();
    void ProgramAyarlariKaydet();

    // The print dialog: sets up the printer, false when cancelled. A test puts
    // a printer of its own (a PDF file) in its place.
    std::function<bool(QPrinter &Yazici)> YaziciSor;

    // Delays, settable before show for tests.
    int SurumDenetimGecikme = 6600;
    int YerelEngineBekleAralik = 200;

    // The newsroom, preview and controller parts of the window.
    void EkranYakalaSaatOlustur();
    void EkranYakala();
    void OtoGuncelPanelGoster(bool Goster);
    void MosIstemciOlustur();
    void MosAkislariKaydet();
    void MosAkislariSil();
    TMosYonetim *MosYonetim() const { return FMosYonetim; }
    TMosAkisIsle *MosAkis() const { return FMosAkis; }
    TInewsStudio *INews() const { return FINews; }
    TOnizleYakala *OnizleYakala() const { return FOnizleYakala; }
    TStudioKumanda *StudioKumanda() const { return FStudioKumanda.get(); }
    TKumandaYonetim *KumandaYonetim() const { return FKumandaYonetim; }
    // The rundown entry the editor shows: one highlight over both lists (null: none).
    void AkisListeVurgula(QListWidget *Liste, int Sira);
    void AkisSayfalarChange();
    void AkisListeOgeSilClick();
    void OnizleFlipClick();
    void GlobalTuslarOlustur();
    // The status bar names the hot keys the X server takes, if any.
    void GlobalTusUyariGoster();
    void YerlesimUygula();
    // The five on-air buttons, scaled to fill 85 % of their panel; also on the
    // panel's own resize (PanelOlayi).
    void KontrolButonlariYerlestir(bool PanelOlayi = false);
    void PanelSolResize();
    // The rundown panel's collapse button.
    void SayfaKucultBtnClick();
    void KumandaYonetimOlustur();
    void OnizleOkuyucuOlustur();
    void ProfilMenuOlustur();
    // The close of Exit without its questions (the system ending the
    // program): settings, MOS rundowns and the last script are saved, then
    // every event loop ends, an open box's included. UI thread.
    void SorusuzKapat();
    void AyarEkranGoster(int Sayfa);
    void YerlesimEkranGoster();
    void OdakSiradakineGec();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // What runs once the connect being made succeeds: an update; "Prompt"'s
    // update and reset (also after the engine's ready notice).
    enum class TBekleyen { Yok, Guncelle, Prompt };

    void FormCreate(const QStringList &Argumanlar);
    void FormShow();
    void FormClose();
    void FormDestroy();
    void ArayuzKur();
    QWidget *KontrolPaneliKur();
    QWidget *HizPaneliKur();
    void MenuKur();
    void TusBasildi(int Tus);
    void PencereMesaji(const QString &Ad, qint64 Kod);

    void IstemciYonetim_OnBaglandi();
    void IstemciYonetim_OnBaglantiKesildi();
    void IstemciBaglantiHata(const QString &Neden);
    void IstemciBaglantiKoptu(const QString &Neden);
    void IstemciYabanciDinleyici(quint16 Port);
    // Connects to the configured engine (a connect or link to it already there is kept).
    void IstemciBaglan(bool Sessiz);
    void BaglanBaslat(bool Sessiz);
    void YerelEngineBekle(int Kalan, bool Sessiz);
    bool GuncelleGonder(QObject *Sender, const std::optional<QByteArray> &Betik);
    bool GuncelleSirasi(const std::optional<QByteArray> &Betik);
    bool YayinGonder(const std::optional<QByteArray> &Betik, bool Stil);
    void BekleyenCalistir();

    void MesajParolaIsle(const QString &Mesaj);
    void MesajHizIsle(const QString &Mesaj);
    void MesajIcerikYaziIsle(const QString &Mesaj);
    void MesajDurumIsle(const QString &Mesaj);

    void OnizleKomutAktifClick();
    // What shows the link on the on-air side: Play lit, the preview live.
    void YayinBagliGoster(bool Bagli);
    void OnizleEngineIsaretciClick();
    void OnizleBosEkranClick();
    void OnizleKlavyeClick();
    void HizBarDegisti(int Deger);
    void HizRenkAyarla(int Deger);
    void HizDegistir(int Fark);
    void SpotDugmeRenk(QAbstractButton *Secili);
    void SpotGecmisGoster(int Secili);
    void SurumIsaretiGoster();
    bool SonBelgeKaydet();

    TBetikEditor *FEditor = nullptr;
    TIstemciYonetim *FIstemci = nullptr;
    TSonDosyalar *FSonDosyalar = nullptr;
    TIceAktarmaIsi *FIceAktarma = nullptr;
    std::unique_ptr<TAkis> FEditorAkis;
    TAkisTur FAkisAktifTur = TAkisTur::atYok;
    std::unique_ptr<IMosAkisEkran> FMosEkran;
    TMosYonetim *FMosYonetim = nullptr;
    TMosAkisIsle *FMosAkis = nullptr;
    std::unique_ptr<IInewsPencere> FInewsEkran;
    TInewsStudio *FINews = nullptr;
    TOnizleYakala *FOnizleYakala = nullptr;
    std::unique_ptr<TOnizleOkuyucu> FOnizleOkuyucu;
    std::unique_ptr<TStudioKumanda> FStudioKumanda;
    TKumandaYonetim *FKumandaYonetim = nullptr;
    platform::PencereUcu *FUcu = nullptr;
    QTimer *DurumSaat = nullptr;
    QTimer *EkranYakalaSaat = nullptr;
    QTimer *FEngineBekleSaat = nullptr;
    QSequentialAnimationGroup *DurumSurumAnim = nullptr;

    bool SunucuBaslatGonderilecek = false;
    bool FOtoGuncelle = false;   // "Update" Tag 1
    bool FOtoGuncelleTutuldu = false;
    bool FBagliIsaret = false;    // "Connect" Tag 1
    const QEvent *FTusOlay = nullptr;   // the key press a hot key acted on, while it travels
    bool FYerelKapatildi = false;       // the operator closed the local engine; its link's end is no loss
    bool FBaglanSessiz = false;   // the running connect reports failure in the status bar only
    bool FParolaSoruldu = false;
    bool FIcerikIstendi = false;   // "ICERIK" "GETIR" sent, its reply not yet applied
    bool FKapandi = false;
    bool FGosterildi = false;
    TBekleyen FBekleyen = TBekleyen::Yok;
    std::function<void()> FBaglanamadiKapat;   // takes the connect failure's box away
    std::function<void()> FBetikBuyukKapat;    // takes the last "script too large" box away
    QString FDosyaAdi;
    QStringList FArgumanlar;
    YayinKomut::TSpotGecmis FSpotGecmis;
    quint32 FHizRenk = 0xFF808080;

public:
    // Controls that tests and the other Studio parts reach by name as well.
    TSpeedSvg *PromptVer = nullptr, *PromptGuncelle = nullptr, *PromptBaslat = nullptr, *PromptDurdur = nullptr;
    TSpeedSvg *PromptGitBas = nullptr, *PromptGitSon = nullptr, *PromptGitOnceki = nullptr, *PromptGitSonraki = nullptr;
    TSpeedSvg *PrompterHabereGit = nullptr, *HizYukari = nullptr, *HizAsagi = nullptr;
    TSpeedSvg *OnizleKomutAktif = nullptr, *OnizleEngineIsaretci = nullptr, *OnizleBosEkran = nullptr;
    TSpeedSvg *OnizleKlavye = nullptr, *OnizleFlip = nullptr, *EngineBaglan = nullptr;
    TSpeedSvg *SpotYaziGonder = nullptr, *SpotAl = nullptr, *SpotSayacVer = nullptr;
    QToolButton *SpotSaatVer = nullptr, *SpotTarihVer = nullptr;
    QSlider *HizBar = nullptr;
    QFrame *HizBarKayan = nullptr;
    QLabel *HizBarKayanBelgeOran = nullptr;
    TOnizleCerceve *OnizleCerceve = nullptr;
    QWidget *OnizleBilgiPanel = nullptr;
    QLabel *OnizleBilgiKanal = nullptr;
    QComboBox *SpotYazi = nullptr;
    QLineEdit *SpotSayacYazi = nullptr;
    QLabel *EngineAdres = nullptr, *EngineMonitorNo = nullptr;
    QToolButton *EngineMonitorUygula = nullptr, *EngineIcerikGetir = nullptr, *EngineKapat = nullptr;
    QTableWidget *CihazListe = nullptr;
    QPlainTextEdit *CCMetinKutu = nullptr;
    QTabWidget *SagSayfalar = nullptr, *AkisSayfalar = nullptr;
    QListWidget *AkisListeInews = nullptr, *AkisListeMos = nullptr;
    QWidget *AkisSayfaMos = nullptr, *AkisSayfaInews = nullptr;
    QToolButton *AkisListeGuncelleMos = nullptr, *AkisListeGuncelleFtp = nullptr, *AkisListeOgeSil = nullptr;
    QWidget *PanelOtoGuncel = nullptr;
    // The layout's parts that have no other use.
    QWidget *PanelKontrol = nullptr, *PanelKontrolButonlar = nullptr, *PanelKumanda = nullptr, *PromptGitLay = nullptr;
    QToolButton *SayfaKucultBtn = nullptr;
    QLabel *OtoGuncelYazi = nullptr;
    QLabel *DurumPanelYazi = nullptr, *DurumBaglantiAdres = nullptr, *DurumBaglanti = nullptr;
    QLabel *DurumSurumDenetle = nullptr;
    QWidget *DurumSunucuPanel = nullptr, *DurumSurumDenetlePanel = nullptr;
    QMenu *BarDosya_SonDosyalar = nullptr;

    // For the settings and layout adapters.
    QTimer *OnizleSaat() const { return EkranYakalaSaat; }
    void OnizleKomutAktifUygula() { OnizleKomutAktifClick(); }
};
