/*
 * Holds the settings being edited as a plain copy and moves them between the settings record and
 * the running engine. Yukle fills the copy and reads the devices and clients, the setters change
 * it, and Uygula writes it back before telling the engine to follow. Pointer edits are the
 * exception: they also go into FCanli and reach the engine at once, which is why Vazgec has
 * something to undo. List positions for DeckLink count from 1, with 0 meaning no choice, while the
 * engine counts from 0 and uses -1.
 */
#include "engine/ayar/EngineAyarTaslak.h"

#include "engine/cikis/MotorYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"

#include <algorithm>

// Besides being a prompt, this text is the value CCVarsayilan stores; the bracketed part is copied
// as it stands, with no substitution here.
const char *TEngineAyarTaslak::CCSayfaIpucu = "livesubtitling/esub-xf/displaysubtitle?sid=[COMPUTER_NAME]";
const char *TEngineAyarTaslak::CCUrlIpucu = "http://127.0.0.1:8080";

// Has to mirror Yaz field by field. A field copied only in Yaz would overwrite the setting with
// the draft's default at the next Apply; one copied only here would lose the user's edit.
void TEngineAyarDeger::Oku(const TEngineAyar &a)
{
    PromptPerformansYuksek = a.PromptPerformansYuksek;
    PromptFareGizle = a.PromptFareGizle;
    PromptBosEkran = a.PromptBosEkran;
    LogAktif = a.LogAktif;
    PromptDongu = a.PromptDongu;
    PromptInfoPanel = a.PromptInfoPanel;
    PromptEkranUstte = a.PromptEkranUstte;

    IsaretciTurSira = a.IsaretciTurSira;
    IsaretciGoster = a.IsaretciGoster;
    IsaretciOkKonum = a.IsaretciOkKonum;
    IsaretciSagda = a.IsaretciSagda;
    IsaretciOkRenk = a.IsaretciOkRenk;
    IsaretciBarKonum = a.IsaretciBarKonum;
    IsaretciBarBoyut = a.IsaretciBarBoyut;
    IsaretciBarAlfa = a.IsaretciBarAlfa;

    KontrolTersTuslar = a.KontrolTersTuslar;
    KontrolTersFare = a.KontrolTersFare;
    KontrolTersJOG = a.KontrolTersJOG;
    KontrolTersRF = a.KontrolTersRF;
    // The speed factor travels as text, the form the list shows, and Yaz hands that text back to
    // the settings to be interpreted.
    HizCarpanMetin = a.HizCarpanMetin();
    PromptHizMakArtir = a.PromptHizMakArtir;
    KontrolBasSonGit = a.KontrolBasSonGit;

    YayinCozunurluk = a.YayinCozunurluk;
    PromptEkranSira = a.PromptEkranSira;
    YayinEkranFlip = a.YayinEkranFlip;
    YayinEkranMirror = a.YayinEkranMirror;
    EkranYerlesimHatirla = a.EkranYerlesimHatirla;
    YayinDokuSecenek = a.YayinDokuSecenek;

    YayinCikistaEkranGizle = a.YayinCikistaEkranGizle;
    CikisKart = a.CikisKart;
    CikisMod = a.CikisMod;
    YayinCihazFlip = a.YayinCihazFlip;
    YayinCihazMirror = a.YayinCihazMirror;

    NdiAktif = a.NdiAktif;
    NdiYayinAdi = a.NdiYayinAdi;
    NdiCozunurluk = a.NdiCozunurluk;
    NdiFps = a.NdiFps;
    NdiInterlace = a.NdiInterlace;
    NdiFlip = a.NdiFlip;
    NdiMirror = a.NdiMirror;

    NetPort = a.NetPort;
    NetAktif = a.NetAktif;
    NetAdresKisitla = a.NetAdresKisitla;
    NetAdresListe = a.NetAdresListe;

    CC = a.CC;
}

// Changes the record in memory only; saving the file is a separate step through Kaydet. The
// pointer margin is not part of the draft, so the record keeps its own.
void TEngineAyarDeger::Yaz(TEngineAyar &a) const
{
    a.PromptPerformansYuksek = PromptPerformansYuksek;
    a.PromptFareGizle = PromptFareGizle;
    a.PromptBosEkran = PromptBosEkran;
    a.LogAktif = LogAktif;
    a.PromptDongu = PromptDongu;
    a.PromptInfoPanel = PromptInfoPanel;
    a.PromptEkranUstte = PromptEkranUstte;

    a.IsaretciTurSira = IsaretciTurSira;
    a.IsaretciGoster = IsaretciGoster;
    a.IsaretciOkKonum = IsaretciOkKonum;
    a.IsaretciSagda = IsaretciSagda;
    a.IsaretciOkRenk = IsaretciOkRenk;
    a.IsaretciBarKonum = IsaretciBarKonum;
    a.IsaretciBarBoyut = IsaretciBarBoyut;
    a.IsaretciBarAlfa = IsaretciBarAlfa;

    a.KontrolTersTuslar = KontrolTersTuslar;
    a.KontrolTersFare = KontrolTersFare;
    a.KontrolTersJOG = KontrolTersJOG;
    a.KontrolTersRF = KontrolTersRF;
    a.HizCarpanCoz(HizCarpanMetin);
    a.PromptHizMakArtir = PromptHizMakArtir;
    // Clamped before narrowing, since a quint8 would wrap: 300 would turn into 44 and -1 into 255,
    // where the clamp gives 10 and 0.
    a.KontrolBasSonGit = quint8(std::clamp(KontrolBasSonGit, 0, 10));

    a.YayinCozunurluk = YayinCozunurluk;
    a.PromptEkranSira = PromptEkranSira;
    a.YayinEkranFlip = YayinEkranFlip;
    a.YayinEkranMirror = YayinEkranMirror;
    a.EkranYerlesimHatirla = EkranYerlesimHatirla;
    a.YayinDokuSecenek = YayinDokuSecenek;

    a.YayinCikistaEkranGizle = YayinCikistaEkranGizle;
    a.CikisKart = CikisKart;
    a.CikisMod = CikisMod;
    a.YayinCihazFlip = YayinCihazFlip;
    a.YayinCihazMirror = YayinCihazMirror;

    a.NdiAktif = NdiAktif;
    a.NdiYayinAdi = NdiYayinAdi;
    a.NdiCozunurluk = NdiCozunurluk;
    a.NdiFps = NdiFps;
    a.NdiInterlace = NdiInterlace;
    a.NdiFlip = NdiFlip;
    a.NdiMirror = NdiMirror;

    a.NetPort = NetPort;
    a.NetAktif = NetAktif;
    a.NetAdresKisitla = NetAdresKisitla;
    a.NetAdresListe = NetAdresListe;

    a.CC = CC;
}

TEngineAyarTaslak::TEngineAyarTaslak(TEngineAyar &ayar, TAyarMotorHedef &motor) : FAyar(ayar), FMotor(motor) {}

const QStringList &TEngineAyarTaslak::BosEkranListe()
{
    // Built at the first call and shared from then on, like the other lists here, so the returned
    // reference stays valid for callers.
    static const QStringList l = {"Black", "White", "Black Mic", "White Mic"};
    return l;
}

const QStringList &TEngineAyarTaslak::HizCarpanListe()
{
    static const QStringList l = {"1x", "2x", "4x", "1/2x", "1/4x"};
    return l;
}

const QStringList &TEngineAyarTaslak::BasSonGitListe()
{
    static const QStringList l = [] {
        QStringList s{QStringLiteral("(Disabled)")};
        // Places 2 to 10 at entries 1 to 9, so the entry number is one less than the value;
        // BasSonGitSira therefore searches by text.
        for (int i = 2; i <= 10; ++i)
            s << QString::number(i);
        return s;
    }();
    return l;
}

const QStringList &TEngineAyarTaslak::CozunurlukListe()
{
    // The whole entry, with its two spaces and ratio, is what gets stored and compared, so
    // rewording one stops older stored values from matching. The empty separators sit at entries
    // 5, 9 and 14.
    static const QStringList l = {"1920x1080  (16:9)",
                                  "1600x900  (16:9)",
                                  "1536x864  (16:9)",
                                  "1366x768  (16:9)",
                                  "1280x720  (16:9)",
                                  "",
                                  "1920x1200  (16:10)",
                                  "1440x900  (16:10)",
                                  "1280x800  (16:10)",
                                  "",
                                  "1600x1200  (4:3)",
                                  "1024x768  (4:3)",
                                  "800x600  (4:3)",
                                  "768x576  (4:3)",
                                  "",
                                  "1280x1024  (5:4)",
                                  "720x480  (3:2)"};
    return l;
}

const QStringList &TEngineAyarTaslak::NdiCozunurlukListe()
{
    // Differs from the display list by its smaller sizes, so an entry number of one list must not
    // be used with the other. NdiPresetSec relies on 1920x1080, 1280x720 and 960x540 being
    // present.
    static const QStringList l = {"1920x1080  (16:9)",  "1600x900  (16:9)",  "1536x864  (16:9)",  "1366x768  (16:9)",
                                  "1280x720  (16:9)",   "960x540  (16:9)",   "640x360  (16:9)",   "",
                                  "1920x1200  (16:10)", "1440x900  (16:10)", "1280x800  (16:10)", "",
                                  "1600x1200  (4:3)",   "1024x768  (4:3)",   "800x600  (4:3)",    "768x576  (4:3)",
                                  "640x480  (4:3)",     "400x300  (4:3)",    "320x240  (4:3)",    "",
                                  "1280x1024  (5:4)",   "720x480  (3:2)"};
    return l;
}

const QStringList &TEngineAyarTaslak::NdiFpsListe()
{
    // Kept as text so that rates such as 59.94 stay exact. The presets store "60" and "50"
    // directly, without looking them up here.
    static const QStringList l = {"60", "59.94", "50", "30", "29.97", "25", "24", "23.98"};
    return l;
}

const QStringList &TEngineAyarTaslak::DokuListe()
{
    // Unlike the resolutions, this choice is stored as its position, so reordering the entries
    // would change the meaning of saved settings.
    static const QStringList l = {"(Auto)", "8k", "4k", "2k"};
    return l;
}

const QList<quint32> &TEngineAyarTaslak::RenkListe()
{
    static const QList<quint32> l = {0xFF778899, 0xFFF0F8FF, 0xFFFFFFFF, 0xFF000000, 0xFFC3C3C3, 0xFF585858, 0xFF88001B,
                                     0xFFEC1C24, 0xFFFF7F27, 0xFFFFCA18, 0xFFFDECA6, 0xFFFFF200, 0xFFC4FF0E, 0xFF0ED145,
                                     0xFF8CFFFB, 0xFF00A8F3, 0xFF3F48CC, 0xFFB83DBA, 0xFFFFAEC8, 0x00000000};
    return l;
}

// Replaces the whole draft, so edits not yet applied are lost. The defaults filled in at the end
// go into the draft alone and reach the settings only with Uygula.
void TEngineAyarTaslak::Yukle()
{
    D.Oku(FAyar);

    FCihazlar = FMotor.DecklinkVar() ? FMotor.DecklinkCihazlar() : QList<TDecklinkCihazBilgi>{};
    const int cihaz = FMotor.DecklinkAktifCihaz();
    // Shifts the engine's number by one to leave entry 0 for "none": device 0 becomes entry 1,
    // while -1 or a number beyond the list becomes 0.
    FCihazSira = cihaz >= 0 && cihaz < FCihazlar.size() ? cihaz + 1 : 0;
    const int mod = FMotor.DecklinkAktifMod();
    // The test for a chosen device must come first, because the mode count is read from the device
    // at FCihazSira - 1.
    FModSira = FCihazSira > 0 && mod >= 0 && mod < FCihazlar.at(FCihazSira - 1).Modlar.size() ? mod + 1 : 0;

    // Filled by position, so the order must follow the fields of TIsaretciAyar. The values come
    // from the settings, as the margin has no place in the draft.
    FCanli = TIsaretciAyar{FAyar.IsaretciGoster,   FAyar.IsaretciSagda,    FAyar.IsaretciMarjin,
                           FAyar.IsaretciTurSira,  FAyar.IsaretciOkKonum,  FAyar.IsaretciOkRenk,
                           FAyar.IsaretciBarKonum, FAyar.IsaretciBarBoyut, FAyar.IsaretciBarAlfa};

    AktifIstemcilerYenile();

    // No display resolution stored (a fresh install) gives the 1920x1080 frame. An
    // empty text would match only a separator of the list, which stands for its
    // first entry: that entry, the frame in effect, is shown and kept.
    if (D.YayinCozunurluk.isEmpty())
        D.YayinCozunurluk = CozunurlukListe().first();
    // The stream lists always show a choice: with none stored, their first.
    if (D.NdiCozunurluk.isEmpty())
        D.NdiCozunurluk = NdiCozunurlukListe().first();
    if (D.NdiFps.isEmpty())
        D.NdiFps = NdiFpsListe().first();
    // An empty resource is taken as the sign that captions were never set up; port, URL and
    // resource are then all replaced, while the address is kept.
    if (D.CC.Fab_RestSayfa.isEmpty())
        CCVarsayilan();
}

QStringList TEngineAyarTaslak::ListeIle(const QStringList &liste, const QString &deger, int &secili)
{
    // Empty text is caught before the search because indexOf would find a separator: in the
    // display list it would select entry 5 instead of none.
    secili = deger.isEmpty() ? -1 : int(liste.indexOf(deger));
    if (secili >= 0 || deger.isEmpty())
        return liste;
    // Extends a copy, since the lists are shared. A stored rate of "48" is not among the eight
    // rates, so it becomes entry 8 of a list of nine.
    QStringList l = liste;
    l << deger;
    secili = int(l.size()) - 1;
    return l;
}

int TEngineAyarTaslak::BasSonGitSira() const
{
    // A stored 2 gives entry 1 and 10 gives entry 9; 0 and 1 are not in the list and both show as
    // "(Disabled)".
    const int i = int(BasSonGitListe().indexOf(QString::number(D.KontrolBasSonGit)));
    return i < 0 ? 0 : i;
}

QStringList TEngineAyarTaslak::EkranListe() const
{
    // With "(Default)" in front, the entry number equals the monitor number: two displays give
    // entries 0, 1 and 2.
    QStringList l{QStringLiteral("(Default)")};
    for (int i = 1; i <= FMotor.EkranSayisi(); ++i)
        l << QStringLiteral("Monitor ") + QString::number(i);
    return l;
}

// Only the shown entry is limited: a stored 3 with two displays shows entry 2, but the draft keeps
// 3. The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
int TEngineAyarTaslak::EkranSira() const { return std::clamp(D.PromptEkranSira, 0, std::max(0, FMotor.EkranSayisi())); }

int TEngineAyarTaslak::DokuSira() const { return std::clamp(D.YayinDokuSecenek, 0, int(DokuListe().size()) - 1); }

int TEngineAyarTaslak::CozunurlukSec(const QStringList &liste, int sira, QString &alan) const
{
    // An invalid position leaves alan as it was. For a valid one the caller should select the
    // returned entry, as it can differ from the one asked for: separator 5 returns 0.
    if (sira < 0 || sira >= liste.size())
        return -1;
    if (liste.at(sira).isEmpty())
        sira = 0;
    alan = liste.at(sira);
    return sira;
}

// ---- pointer ----

void TEngineAyarTaslak::canliIsaretci() { FMotor.IsaretciOnizle(FCanli); }

// Like the setters below, writes the value twice: into the draft for Apply and into FCanli for the
// engine's preview. The settings stay untouched, so Vazgec can still restore the old pointer.
void TEngineAyarTaslak::OkKonumAyarla(int deger)
{
    D.IsaretciOkKonum = deger;
    FCanli.OkKonum = deger;
    canliIsaretci();
}

void TEngineAyarTaslak::OkRenkAyarla(quint32 renk)
{
    D.IsaretciOkRenk = renk;
    FCanli.OkRenk = renk;
    canliIsaretci();
}

void TEngineAyarTaslak::BarKonumAyarla(int deger)
{
    D.IsaretciBarKonum = deger;
    FCanli.BarKonum = deger;
    canliIsaretci();
}

void TEngineAyarTaslak::BarBoyutAyarla(int deger)
{
    D.IsaretciBarBoyut = deger;
    FCanli.BarBoyut = deger;
    canliIsaretci();
}

void TEngineAyarTaslak::BarAlfaAyarla(int deger)
{
    D.IsaretciBarAlfa = deger;
    FCanli.BarAlfa = deger;
    canliIsaretci();
}

void TEngineAyarTaslak::IsaretciSifirla()
{
    // Resets only the pointer type now chosen in the draft, so the values of the other type
    // survive.
    if (D.IsaretciTurSira == 0) {
        D.IsaretciOkKonum = FCanli.OkKonum = 15;
        D.IsaretciOkRenk = FCanli.OkRenk = VarsayilanOkRenk;
    } else {
        D.IsaretciBarKonum = FCanli.BarKonum = (20 + 80) / 2;
        D.IsaretciBarBoyut = FCanli.BarBoyut = 80;
        // Dividing by 2.0 keeps the half, 42.5, for Yuvarla to round; whole-number division would
        // have dropped it beforehand.
        D.IsaretciBarAlfa = FCanli.BarAlfa = Yuvarla((5 + 80) / 2.0);
    }
    canliIsaretci();
}

// With maks 100, the values 0, 50 and 100 give 8, 64 and 120. A maks of zero or less gives 8
// instead of dividing by it.
double TEngineAyarTaslak::OnizlemeOkUst(int deger, int maks) { return 8 + (maks > 0 ? double(deger) / maks : 0) * 112; }

void TEngineAyarTaslak::OnizlemeGradyan(QLinearGradient &g, int konum, int boyut, int alfa)
{
    // Turns each percentage into a fraction counted from the other end: position 50, size 80 and
    // alpha 40 are passed as 0.5, 0.2 and 0.6.
    GradyanAyarla(g, 1 - konum / 100.0, 1 - boyut / 100.0, 0x00000000, 1 - alfa / 100.0);
}

// ---- DeckLink ----

QStringList TEngineAyarTaslak::DecklinkCihazListe() const
{
    // The blank item makes positions in this list equal to FCihazSira, and choosing it stores an
    // empty device name.
    QStringList l{QString()};
    for (const TDecklinkCihazBilgi &c : FCihazlar)
        l << c.Ad;
    return l;
}

QStringList TEngineAyarTaslak::DecklinkModListe() const
{
    // The blank item is there even without a device, so an FModSira of 0 is a valid position in
    // this list.
    QStringList l{QString()};
    if (FCihazSira > 0)
        for (const TDecklinkModBilgi &m : FCihazlar.at(FCihazSira - 1).Modlar)
            l << m.Ad;
    return l;
}

void TEngineAyarTaslak::DecklinkCihazSec(int sira)
{
    // A position equal to the device count is valid because of the blank first item: two devices
    // allow 0, 1 and 2.
    if (sira < 0 || sira > FCihazlar.size())
        return;
    // The title has to be read before FCihazSira changes, since DecklinkModListe lists the modes
    // of the device chosen at that moment.
    const QString eskiMod = DecklinkModListe().value(FModSira);
    FCihazSira = sira;
    D.CikisKart = DecklinkCihazListe().at(sira);
    // Modes are matched by title because the same position can mean another mode on another
    // device. Without a match the choice falls back to the blank entry and the stored mode name is
    // emptied.
    const int yeni = eskiMod.isEmpty() ? -1 : int(DecklinkModListe().indexOf(eskiMod));
    FModSira = yeni < 0 ? 0 : yeni;
    D.CikisMod = DecklinkModListe().at(FModSira);
}

void TEngineAyarTaslak::DecklinkModSec(int sira)
{
    const QStringList l = DecklinkModListe();
    if (sira < 0 || sira >= l.size())
        return;
    FModSira = sira;
    D.CikisMod = l.at(sira);
}

QString TEngineAyarTaslak::DecklinkModBilgi() const
{
    // Both positions count from 1, so this check also keeps the lookups below from asking for
    // element -1.
    if (FCihazSira <= 0 || FModSira <= 0)
        return {};
    const TDecklinkModBilgi &m = FCihazlar.at(FCihazSira - 1).Modlar.at(FModSira - 1);
    // The division is in whole numbers: a ZamanOlcek of 50000 shows as 50fps and 59940 as 59fps.
    return QStringLiteral("%1x%2 %3fps").arg(m.Genislik).arg(m.Yukseklik).arg(m.ZamanOlcek / 1000);
}

// ---- NDI ----

void TEngineAyarTaslak::NdiPresetSec(int etiket)
{
    struct TPreset {
        const char *cozunurluk, *fps;
        bool interlace;
    };
    static const TPreset presetler[] = {{"1920x1080", "60", false}, {"1280x720", "60", false}, {"960x540", "50", true}};
    // Tags start at 1 and the table at 0; an unknown tag changes nothing.
    if (etiket < 1 || etiket > 3)
        return;
    const TPreset &p = presetler[etiket - 1];
    // The presets name only the size, while a list entry also carries the ratio; taking the text
    // from the list keeps the draft's value an exact entry.
    const int i = ListedeIcerenBul(NdiCozunurlukListe(), QString::fromLatin1(p.cozunurluk));
    if (i >= 0)
        D.NdiCozunurluk = NdiCozunurlukListe().at(i);
    D.NdiFps = QString::fromLatin1(p.fps);
    D.NdiInterlace = p.interlace;
}

// ---- network ----

TEngineAyarTaslak::TAdresSonuc TEngineAyarTaslak::AdresEkle(const QString &metin, int &secili)
{
    const QString adres = metin.trimmed();
    if (adres.isEmpty())
        return TAdresSonuc::Bos;
    // Checked before validity and duplicates, so with 50 addresses stored even one already listed
    // is answered with Dolu.
    if (D.NetAdresListe.size() >= AdresSiniri)
        return TAdresSonuc::Dolu;
    if (!IPAdresGecerli(adres))
        return TAdresSonuc::Gecersiz;
    // secili is written only from here on; after the earlier returns it still holds the caller's
    // value. Addresses are compared as text, and one already present is selected instead of added
    // twice.
    secili = int(D.NetAdresListe.indexOf(adres));
    if (secili >= 0)
        return TAdresSonuc::Secildi;
    D.NetAdresListe << adres;
    secili = int(D.NetAdresListe.size()) - 1;
    return TAdresSonuc::Eklendi;
}

int TEngineAyarTaslak::AdresSil(int sira)
{
    // Nothing is removed for a position outside the list; the nearest existing entry is returned
    // so that a selection can still be made.
    if (sira < 0 || sira >= D.NetAdresListe.size())
        return D.NetAdresListe.isEmpty() ? -1 : std::clamp(sira, 0, int(D.NetAdresListe.size()) - 1);
    D.NetAdresListe.removeAt(sira);
    if (D.NetAdresListe.isEmpty())
        return -1;
    // The following entry moves up into the gap, so the position stays the same unless the last
    // was removed: deleting entry 2 of three returns 1.
    return std::min(sira, int(D.NetAdresListe.size()) - 1);
}

QString TEngineAyarTaslak::AdresMesaj(TAdresSonuc sonuc)
{
    switch (sonuc) {
    // The number is written out in the text, so it has to be changed together with AdresSiniri.
    case TAdresSonuc::Dolu: return QStringLiteral("Only 50 items can be added!");
    case TAdresSonuc::Gecersiz: return QStringLiteral("Invalid IP address!");
    default: return {};
    }
}

// Takes a snapshot; AktifIstemciler keeps returning it until the next call, whatever connects or
// leaves meanwhile.
void TEngineAyarTaslak::AktifIstemcilerYenile() { FAktif = FMotor.BaglantiAdresleri(); }

// ---- captions ----

void TEngineAyarTaslak::CCVarsayilan()
{
    // The port must be set before CCUrlYenile, which builds the URL from it.
    D.CC.Fab_Port = 8080;
    CCUrlYenile();
    D.CC.Fab_RestSayfa = QString::fromLatin1(CCSayfaIpucu);
}

void TEngineAyarTaslak::CCUrlYenile()
{
    // Replaces the URL completely, including one typed by hand. Spaces around the address are
    // trimmed for the URL only; the address field stays as entered.
    D.CC.Fab_RestUrl =
        QStringLiteral("http://") + D.CC.Fab_IP.trimmed() + QLatin1Char(':') + QString::number(D.CC.Fab_Port);
}

// ---- Apply ----

void TEngineAyarTaslak::Uygula()
{
    // Must come first: the engine calls below work from the settings record, not from the draft.
    D.Yaz(FAyar);
    FAyar.YayinCozunurlukUygula();

    FMotor.ProsesOncelikAyarla();
    FMotor.UstteTut(FAyar.PromptEkranUstte);
    FMotor.BilgiPanelGoster(FAyar.PromptInfoPanel);
    FMotor.BosEkranYukle();
    // Frame size, flip, mirror, scroll switches and the pointer.
    FMotor.YayinCikisHazirla();

    if (FMotor.DecklinkVar()) {
        // Back to the engine's counting: device entry 2 with mode entry 3 becomes 1 and 2, and the
        // blank entries become -1. Without a device the mode is forced to -1 as well.
        const int cihaz = FCihazSira - 1;
        const int mod = cihaz >= 0 ? FModSira - 1 : -1;
        // Stopped and started as chosen every time, also when the choice is
        // the running one.
        FMotor.DecklinkUygula(cihaz, mod);
    }
    // Asked after DecklinkUygula, so the answer reflects the output just started. The main output
    // is hidden only if the option is set and frames are really going out; if the device fails to
    // start, the picture stays visible.
    FMotor.AnaCikisGoster(!(FAyar.YayinCikistaEkranGizle && FMotor.DecklinkCikisAktif()));

    // Brings the live pointer in line with what was just applied, so later edits build on these
    // values.
    FCanli = TIsaretciAyar{FAyar.IsaretciGoster,   FAyar.IsaretciSagda,    FAyar.IsaretciMarjin,
                           FAyar.IsaretciTurSira,  FAyar.IsaretciOkKonum,  FAyar.IsaretciOkRenk,
                           FAyar.IsaretciBarKonum, FAyar.IsaretciBarBoyut, FAyar.IsaretciBarAlfa};
}

// Saves the settings record, not the draft: edits made since the last Uygula are not included. The
// result of the save is passed on to the caller.
bool TEngineAyarTaslak::Kaydet(QString *hata) { return FAyar.AyarlariKaydet(hata); }

// Only the pointer reaches the engine before Apply, so only it needs restoring. After an Apply it
// returns to the applied values. The draft keeps its edits until the next Yukle.
void TEngineAyarTaslak::Vazgec() { FMotor.IsaretciAyarla(); }
