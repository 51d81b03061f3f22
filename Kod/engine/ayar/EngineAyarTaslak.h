#pragma once
#include "Yardimci/EngineAyar.h"
#include "engine/katman/Isaretci.h"

#include <QLinearGradient>
#include <QList>
#include <QString>
#include <QStringList>

// One display mode of a DeckLink device as the settings dialog lists it.
struct TDecklinkModBilgi {
    QString Ad;
    int Genislik = 0;
    int Yukseklik = 0;
    qint64 ZamanOlcek = 0;   // frames per 1000 s
};

struct TDecklinkCihazBilgi {
    QString Ad;
    QList<TDecklinkModBilgi> Modlar;
};

// What the settings dialog asks of the running engine. Called on the UI thread.
class TAyarMotorHedef {
public:
    virtual ~TAyarMotorHedef() = default;

    virtual int EkranSayisi() const = 0;
    // Peer addresses of the connected clients (read under the server's lock).
    virtual QStringList BaglantiAdresleri() const = 0;

    // DeckLink: false, and no devices, while the engine has no DeckLink support.
    virtual bool DecklinkVar() const = 0;
    virtual QList<TDecklinkCihazBilgi> DecklinkCihazlar() const = 0;
    virtual int DecklinkAktifCihaz() const = 0;    // -1 none
    virtual int DecklinkAktifMod() const = 0;      // -1 none
    virtual bool DecklinkCikisAktif() const = 0;   // frames are going out
    // Stops the output, makes cihaz active (-1 none) and, with a mode
    // (>= 0), starts the output in it and pushes one frame; without one the
    // device keeps the mode it had.
    virtual void DecklinkUygula(int cihaz, int mod) = 0;

    // The rest read the settings record, which Apply has already written.
    virtual void ProsesOncelikAyarla() = 0;
    virtual void UstteTut(bool ustte) = 0;
    virtual void BilgiPanelGoster(bool goster) = 0;
    virtual void BosEkranYukle() = 0;
    virtual void YayinCikisHazirla() = 0;
    virtual void AnaCikisGoster(bool goster) = 0;
    // Lays the on-air pointer out with these values without storing them.
    virtual void IsaretciOnizle(const TIsaretciAyar &ayar) = 0;
    // Lays it out again from the stored settings.
    virtual void IsaretciAyarla() = 0;
};

// The editable engine settings as the dialog holds them between showing and
// Apply. Plain values: a control the user never touches leaves its value as
// it was read, also where the control could not show it.
struct TEngineAyarDeger {
    bool PromptPerformansYuksek = true;
    bool PromptFareGizle = false;
    QString PromptBosEkran;
    bool LogAktif = false;
    bool PromptDongu = false;
    bool PromptInfoPanel = false;
    bool PromptEkranUstte = false;

    int IsaretciTurSira = 0;
    bool IsaretciGoster = false;
    int IsaretciOkKonum = 0;
    bool IsaretciSagda = false;
    quint32 IsaretciOkRenk = 0xFF778899;
    int IsaretciBarKonum = 0;
    int IsaretciBarBoyut = 0;
    int IsaretciBarAlfa = 0;

    bool KontrolTersTuslar = false;
    bool KontrolTersFare = false;
    bool KontrolTersJOG = false;
    bool KontrolTersRF = false;
    QString HizCarpanMetin;
    bool PromptHizMakArtir = false;
    int KontrolBasSonGit = 0;

    QString YayinCozunurluk;
    int PromptEkranSira = 0;
    bool YayinEkranFlip = false;
    bool YayinEkranMirror = false;
    bool EkranYerlesimHatirla = true;
    int YayinDokuSecenek = 0;

    bool YayinCikistaEkranGizle = false;
    QString CikisKart;
    QString CikisMod;
    bool YayinCihazFlip = false;
    bool YayinCihazMirror = false;

    bool NdiAktif = true;
    QString NdiYayinAdi;
    QString NdiCozunurluk;
    QString NdiFps;
    bool NdiInterlace = false;
    bool NdiFlip = false;
    bool NdiMirror = false;

    int NetPort = TEngineAyar::VarsayilanNetPort;
    bool NetAktif = false;
    bool NetAdresKisitla = false;
    QStringList NetAdresListe;

    TEngineAyar::TCCAyar CC;

    void Oku(const TEngineAyar &ayar);
    void Yaz(TEngineAyar &ayar) const;
};

// The engine settings dialog without its widgets: loading, the list rules,
// the live pointer, the address list, the presets and Apply with its effects
// on the engine. UI thread.
class TEngineAyarTaslak {
public:
    TEngineAyarTaslak(TEngineAyar &ayar, TAyarMotorHedef &motor);

    static const QStringList &BosEkranListe();
    static const QStringList &HizCarpanListe();
    static const QStringList &BasSonGitListe();    // "(Disabled)", "2" ... "10"
    static const QStringList &CozunurlukListe();   // empty entries separate groups
    static const QStringList &NdiCozunurlukListe();
    static const QStringList &NdiFpsListe();
    static const QStringList &DokuListe();
    static const QList<quint32> &RenkListe();   // the last, 0, is "no colour"
    static constexpr int CozunurlukKirmiziSira = 1;
    static constexpr quint32 CozunurlukKirmizi = 0xFFFF0000;
    static constexpr int AdresSiniri = 50;
    static constexpr int PortAlt = 1000;
    static constexpr int PortUst = 65535;   // TCP ports end here
    static constexpr quint32 VarsayilanOkRenk = 0xFF778899;
    static const char *CCSayfaIpucu;   // prompt of the caption resource
    static const char *CCUrlIpucu;

    // Every showing: the draft from the settings, the DeckLink lists, the
    // displays and the connected clients; caption defaults when unset.
    void Yukle();

    TEngineAyarDeger D;

    // A list with the stored text added at its end when it is not one of
    // its entries (so it shows and stays), and the entry to select (-1 none).
    static QStringList ListeIle(const QStringList &liste, const QString &deger, int &secili);
    int BasSonGitSira() const;   // entry 0 when the stored value is not listed
    QStringList EkranListe() const;
    int EkranSira() const;   // at most the last entry
    int DokuSira() const;
    // Separators stand for no value: choosing one chooses the first entry.
    // Returns the entry that ends up chosen.
    int CozunurlukSec(const QStringList &liste, int sira, QString &alan) const;

    // Reading page. Live: the engine's pointer follows before Apply.
    void OkKonumAyarla(int deger);
    void OkRenkAyarla(quint32 renk);
    void BarKonumAyarla(int deger);
    void BarBoyutAyarla(int deger);
    void BarAlfaAyarla(int deger);
    void IsaretciSifirla();
    static double OnizlemeOkUst(int deger, int maks = 100);   // 8 + value/max x 112
    // The highlight band of the preview (and engine) for these percentages.
    static void OnizlemeGradyan(QLinearGradient &g, int konum, int boyut, int alfa);
    TIsaretciAyar CanliIsaretci() const { return FCanli; }

    // Output, SDI.
    QStringList DecklinkCihazListe() const;   // empty first item, then the names
    QStringList DecklinkModListe() const;     // empty first item, then the modes of the chosen device
    int DecklinkCihazSira() const { return FCihazSira; }
    int DecklinkModSira() const { return FModSira; }
    void DecklinkCihazSec(int sira);   // keeps a mode of the same title
    void DecklinkModSec(int sira);
    QString DecklinkModBilgi() const;   // "1920x1080 50fps", empty without a mode

    // Output, IP stream: tag 1 "Full", 2 "Half", 3 "Low".
    void NdiPresetSec(int etiket);

    // Network.
    enum class TAdresSonuc { Bos, Dolu, Gecersiz, Secildi, Eklendi };
    TAdresSonuc AdresEkle(const QString &metin, int &secili);
    int AdresSil(int sira);   // the entry now at that place, -1 when empty
    static QString AdresMesaj(TAdresSonuc sonuc);
    QStringList AktifIstemciler() const { return FAktif; }
    void AktifIstemcilerYenile();

    // Captions: port 8080, the resource's prompt, the URL from the address.
    void CCVarsayilan();
    void CCUrlYenile();

    // Writes the draft into the settings and applies it to the engine; OK
    // then saves the file.
    void Uygula();
    bool Kaydet(QString *hata = nullptr);
    // Puts the engine's pointer back as the settings have it.
    void Vazgec();

private:
    void canliIsaretci();

    TEngineAyar &FAyar;
    TAyarMotorHedef &FMotor;
    QList<TDecklinkCihazBilgi> FCihazlar;
    int FCihazSira = 0;
    int FModSira = 0;
    TIsaretciAyar FCanli;
    QStringList FAktif;
};
