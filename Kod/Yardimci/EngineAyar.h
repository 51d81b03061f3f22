#pragma once
#include "Yardimci/AyarOrtak.h"

#include <QString>
#include <QStringList>
#include <atomic>

// The engine build of the settings record: the common head plus the engine's
// own fields, filled from "PV Engine Settings.ini" in the working folder (and
// two keys of the Studio's file). Loaded, edited and saved on the UI thread;
// the fields the scroll thread reads while it runs are atomics.
class TEngineAyar : public TAyarOrtak {
public:
    TEngineAyar();
    ~TEngineAyar() override;
    // [Prompt] Logging of "PV Engine Settings.ini".
    bool GunlukAyariOku() const override;

    struct TCCAyar {
        bool Aktif = false;
        int Genel_SatirAdet = 2;
        int Genel_SureSiyah = 5;
        bool DosyaAktif = false;
        QString Dosya_Konum;
        bool FabAktif = false;
        QString Fab_IP;
        int Fab_Port = 8080;
        QString Fab_RestUrl;
        QString Fab_RestSayfa;
    };

    static constexpr const char *VarsayilanCozunurluk = "1920x1080  (16:9)";
    static constexpr const char *VarsayilanNdiAdi = "Pravio Studio";
    static constexpr int VarsayilanNetPort = 6710;

    QString AyarDosyaEngine;

    bool IsaretciGoster = false;
    bool IsaretciSagda = false;
    int IsaretciMarjin = 0;   // set by the margin command, never stored
    int IsaretciTurSira = 0;
    int IsaretciOkKonum = 0;
    quint32 IsaretciOkRenk = 0xFF778899;
    int IsaretciBarKonum = 0;
    int IsaretciBarBoyut = 0;
    int IsaretciBarAlfa = 0;

    std::atomic<bool> PromptPerformansYuksek{true};
    std::atomic<double> PromptHizCarpan{1.0};
    std::atomic<bool> PromptHizMakArtir{false};
    bool PromptFareGizle = false;
    QString PromptBosEkran = QStringLiteral("Black");
    int PromptEkranSira = 0;

    bool KontrolTersTuslar = false;
    bool KontrolTersFare = false;
    bool KontrolTersJOG = false;
    bool KontrolTersRF = false;

    QString YayinCozunurluk;
    int YayinCerceveGenislik = 1920;
    int YayinCerceveYukseklik = 1080;
    int YayinDokuSecenek = 0;
    int YayinDokuBoyut = 8192;
    bool YayinEkranFlip = false;
    bool YayinEkranMirror = false;
    bool YayinCihazFlip = false;
    bool YayinCihazMirror = false;
    bool YayinCikistaEkranGizle = false;
    QString CikisKart;
    QString CikisMod;

    bool NdiAktif = true;
    QString NdiYayinAdi = QString::fromLatin1(VarsayilanNdiAdi);
    int NdiPreset = 0;
    QString NdiCozunurluk = QString::fromLatin1(VarsayilanCozunurluk);
    QString NdiFps = QStringLiteral("60");
    bool NdiInterlace = false;
    bool NdiFlip = false;
    bool NdiMirror = false;
    int Ndi_EkranGen = 1920;
    int Ndi_EkranYuk = 1080;
    int Ndi_OranN = 60000;
    int Ndi_OranD = 1000;

    std::atomic<bool> PromptDongu{false};
    bool PromptEkranUstte = false;
    bool PromptInfoPanel = false;

    int NetPort = VarsayilanNetPort;   // 1..65535
    bool NetAktif = false;             // remote computers may connect (off unless chosen)
    bool NetAdresKisitla = false;
    QStringList NetAdresListe;

    TCCAyar CC;

    // Defaults before loading: the engine file's path, speed factor 1,
    // blank screen "Black", frame width 1920.
    void Init();
    // The global file, the Studio's two keys (AyarlariGetir_EngineStudio), then
    // every key of the engine file.
    void AyarlariGetir();
    // Writes every key of the engine file (creating the working folder). False
    // with the reason when the folder or file can't be written; the fields stay.
    bool AyarlariKaydet(QString *hata = nullptr);
    // The remembered window placement, section "Engine" of "PV User Layouts.ini"
    // (written by the common AyarlariKaydet_Yerlesim under the file's lock).
    void YerlesimOku(int &monitorIndex, QString &monitorRect) const;
    QString YerlesimDosya() const;

    QString HizCarpanMetin() const;
    void HizCarpanCoz(const QString &metin);
    void YayinCozunurlukUygula();
    void NdiCozunurlukUygula();
    // Texture height from YayinDokuSecenek: 2 -> 4096, 3 -> 2048, else 8192.
    void DokuBoyutUygula();

    // "a;;b;" <-> lines "a", "", "b".
    static QStringList AdresListeCoz(const QString &metin);
    static QString AdresListeMetin(const QStringList &liste);
    // Width and height of a "1920x1080  (16:9)" text; an unreadable part gives 0.
    static void CozunurlukCoz(const QString &metin, int &genislik, int &yukseklik);
};

// The program-wide engine record.
TEngineAyar &EngineAyar();
