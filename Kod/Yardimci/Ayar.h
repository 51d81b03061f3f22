#pragma once
#include "Yardimci/AyarOrtak.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

// A 32-bit ARGB colour; stored in the INI files as signed decimal.
using TAlphaColor = quint32;

// Format of the next paste.
enum class TYapistirBicim { Normal, Orjinal, Temiz };

// The main window's rundown tab control as the user settings see it, so the
// settings can be read and written without a window.
struct IAkisSayfalar {
    virtual ~IAkisSayfalar() = default;
    virtual int SayfaSayisi() const = 0;
    virtual int AktifSayfa() const = 0;   // -1 when none
    virtual void AktifSayfaYap(int sira) = 0;
};

// The Studio build of the settings record. Written on the UI thread only.
// Fields start at the defaults the files use when a key is missing.
class TAyar : public TAyarOrtak {
public:
    struct TMosAdres {
        QString NCS;
        QString Adres;
    };
    struct TINewsAdres {
        QString Adres;
        int Port = 21;
        QString Kullanici;
        QString Parola;   // in clear in memory only; never logged
        bool FtpSecure = false;
        bool FtpPassive = true;
        bool FtpBinary = true;
        QString RundownListe;   // queue paths joined with ";"
        QString AnaDizin;
        QString TumAra;
    };

    TAyar();

    bool IlkKullanim = false;
    QString AyarDosyaKullanici;
    bool SonBelgeKaydet = true;
    QString SonBelgeDosya;
    QString SonBelgeYazi;   // working folder + "Editor/LastText.dat"
    QString SonBelgeStil;   // working folder + "Editor/LastStyle.dat"
    int Editor_DefaultMarjin = 80;
    bool Editor_MarjinAktif = false;
    bool Editor_RtlOpsiyon = false;
    bool Editor_RtlAktif = false;
    bool Editor_KelimeBol = false;
    int Editor_BaslikOran = 100;
    quint8 Editor_BasBosluk = 0;
    QString Editor_ParaBosluk = QStringLiteral("0.1");
    bool Editor_BaslikRenkOto = true;
    TAlphaColor Editor_BaslikRenk = 0xFF000000;
    TAlphaColor Editor_BaslikRenk2 = 0xFFFFFFFF;
    bool Editor_TakipSurekli = false;
    bool Editor_BookmarkParagrafli = false;
    bool Engine_UzakKumanda = false;
    bool Engine_Lokal = true;
    int Engine_LokalPort = 6710;
    QString Engine_UzakAdres;
    int Engine_UzakPort = 6710;
    QString Mos_NcsAdres;
    QString Mos_NcsID;
    QString Mos_MosID = QStringLiteral("Pravio");
    int Mos_PortLower = 10540;
    int Mos_PortUpper = 10541;
    bool Mos_Logging = false;
    bool Mos_ParGizle = false;
    int Mos_ParGizleMetinAdet = 0;
    QVector<QPair<QString, QString>> Mos_ParGizleMetinDizi;   // (start text, end text)
    bool Mos_BasliktaSayfaGoster = true;
    bool Mos_BaslikNodaSayfaGoster = true;
    bool Mos_EkMetinler = false;
    bool Mos_HaberciGoster = true;
    QVector<TMosAdres> Mos_Liste;
    bool Mos_OtoGuncelOtoSec = false;
    bool Mos_AkislariTut = true;
    bool Mos_AkislariBastaYukle = true;
    bool Mos_YorumAyiraclar = false;
    QString Mos_YorumAyiracA = QStringLiteral("[[");
    QString Mos_YorumAyiracB = QStringLiteral("]]");
    TAlphaColor Mos_YorumAyiracRenkA = 0xFFEC1C24;
    TAlphaColor Mos_YorumAyiracRenkB = 0xFFC3C3C3;
    TINewsAdres INews;
    bool INews_Enabled = false;
    bool INews_Logging = false;
    bool INews_CCGizle = false;
    bool INews_CCRenkli = true;
    QString Main_LastOpened;
    bool Onizle_Aktif = true;
    int Onizle_Kaynak = 0;
    int Onizle_Fps = 50;
    int Onizle_Olcek = 100;
    bool Onizle_Flip = false;
    bool Onizle_Mirror = false;
    bool Screen_Isaretci = false;
    bool Screen_Flip = false;
    QString Spot_TimerText;
    std::array<QString, 11> Spot_Text;   // slots 1..10; [0] unused
    bool Yer_Story = true;
    bool Yer_Rundown = true;
    bool Yer_RunMos = true;
    bool Yer_RunFtp = true;
    bool Yer_Hiz = true;
    bool Yer_Prompter = true;
    bool Yer_Kumanda = true;
    bool Yer_Engine = true;
    bool Yer_Mesaj = true;
    bool Yer_CC = true;
    bool Kisayol_Aktif = false;
    quint8 Kisayol_BaslatDurdur = 116;   // F5
    quint8 Kisayol_HizYukari = 117;      // F6
    quint8 Kisayol_HizAsagi = 118;       // F7
    quint8 Kisayol_BosEkran = 119;       // F8
    quint8 Kisayol_FtpGuncelle = 120;    // F9
    quint8 Kisayol_ImleceGit = 123;      // F12
    // Base address of the release feed ([Editor] ReleaseServer, read only):
    // the build's address unless an installation points it elsewhere.
    QString SurumSunucu;

    // File paths and the defaults that hold before the files are read (Ayar.cpp).
    void Init();

    // ---- the Studio's files (AyarStudio.cpp) ----
    // Global file, Studio file, user file, in this order.
    void AyarlariGetir(IAkisSayfalar *sayfalar = nullptr);
    // Creates the working folder, then global file and profiles, Studio file,
    // user file; the user file also when the Studio file failed. False with
    // the reasons when one could not be written, or the iNews password not.
    bool AyarlariKaydet(IAkisSayfalar *sayfalar = nullptr, QString *hata = nullptr);
    void AyarlariGetir_Studio();
    // False with the reason also when the file was written but the iNews
    // password could not be protected: the file then keeps the one it had.
    bool AyarlariKaydet_Studio(QString *hata = nullptr);
    void AyarlariGetir_Kullanici(IAkisSayfalar *sayfalar = nullptr);
    bool AyarlariKaydet_Kullanici(IAkisSayfalar *sayfalar = nullptr, QString *hata = nullptr);
    // Window placement and the engine-link choice: TAyarOrtak (both builds).

    // [Editor] Logging of "PV Studio Settings.ini".
    bool GunlukAyariOku() const override;

private:
    // The file's password is protected under a key this user cannot open.
    bool FParolaAcilamadi = false;
};

// The Studio's UI state for one run; never stored.
struct TAyarDurum {
    int AyarSayfaSira = 0;
    bool EditorKilitle = false;
    bool NewsKullanildi = false;
    TYapistirBicim YapistirBicim = TYapistirBicim::Normal;
    QString NdiKanal;
    QString NdiYayinAdi;
    QString NdiYayinAdres;
    int AyarSayfaSira_Editor = 0;
    int AyarSayfaSira_MOS = 0;
    // The font families the editor page draws as the engine does, as the page
    // measured them; empty until it has.
    QStringList EditorFontlari;
};

// The last engine status the Studio saw; never stored.
struct TEngineDurum {
    int PrompterHiz = 0;
    int PrompterKonumYuzde = 0;
    QString PrompterAktifHaber;
    int YayinCerceveYuk = 0;
    int YayinKayanYuk = 0;
    int YayinKayanKonum = 0;
    int Monitor = 0;
};

// The Studio's program-wide records. The Studio's main() passes Ayar to
// AyarlarBaslat before anything else uses it.
extern TAyar Ayar;
extern TAyarDurum AyarDurum;
extern TEngineDurum EngineDurum;
