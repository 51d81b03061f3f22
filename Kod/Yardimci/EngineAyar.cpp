/*
 * Holds the engine's settings and moves them between the fields and "PV Engine Settings.ini".
 * Loading reads each key with a default, then clamps or parses it into a usable value; saving
 * writes the same section and key names back, so the two long lists must stay in step. Several
 * settings are kept as display text (speed, resolutions, frame rate, address list), and small
 * parse and format helpers turn that text into numbers or lists. Derived fields such as the frame
 * size and the NDI rate are recomputed from the text after it is read and are not stored
 * themselves. The working folder must be set before a path is built from it.
 */
#include "Yardimci/EngineAyar.h"

#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/Corvane/Yuvarla.h"

#include <QDir>
#include <algorithm>

namespace {

// Section names shared by loading and saving, so a key is written where it will be looked for.
const QString BPrompt = QStringLiteral("Prompt");
const QString BNetwork = QStringLiteral("Network");
const QString BNdi = QStringLiteral("NDI");
const QString BCC = QStringLiteral("CC");

// Stands in both for a missing Fab_Port key and for a port below 1; equal to the initial value of
// Fab_Port in TCCAyar.
constexpr int VarsayilanFabPort = 8080;

// Needs alt <= ust; std::clamp is undefined when the bounds are swapped.
int sinirla(int d, int alt, int ust) { return std::clamp(d, alt, ust); }

// The whole trimmed text must be a decimal number: " 50 " gives 50, while "50p", an empty text or
// an overflowing number gives 0. Callers treat 0 as unreadable and replace it with their own
// fallback.
int tamSayi(const QString &metin)
{
    bool ok = false;
    const int d = metin.trimmed().toInt(&ok, 10);
    return ok ? d : 0;
}

// A port below 1 was never chosen: the key's default, not port 1 (which an
// ordinary user cannot open).
int portSinirla(int d, int varsayilan) { return d < 1 ? varsayilan : std::clamp(d, 1, 65535); }

}   // namespace

// The record is built on the first call, and later calls return the same object. C++ makes this
// first construction safe even when threads race for it.
TEngineAyar &EngineAyar()
{
    static TEngineAyar ayar;
    return ayar;
}

TEngineAyar::TEngineAyar() : TAyarOrtak(TProgramTur::Engine)
{
    // These two fields belong to the base class, so they are assigned in the body; a derived class
    // cannot put them in its initialiser list.
    EkranYerlesimHatirla = true;
    Editor_Engine_Lokal = true;
}

TEngineAyar::~TEngineAyar() = default;

void TEngineAyar::Init()
{
    // The name is joined without a separator, so DizinCalisma has to end with one. Loading and
    // saving build this path only while it is empty, so a later change of the folder does not move
    // the file by itself.
    AyarDosyaEngine = DizinCalisma + QStringLiteral("PV Engine Settings.ini");
    PromptHizCarpan = 1.0;
    PromptBosEkran = QStringLiteral("Black");
    YayinCerceveGenislik = 1920;
}

bool TEngineAyar::GunlukAyariOku() const
{
    // Opens the file by its folder instead of AyarDosyaEngine, so it works before Init or a load.
    // LogAktif is left untouched.
    const TIniDosya ini(DizinCalisma + QStringLiteral("PV Engine Settings.ini"));
    return ini.MantiksalOku(BPrompt, QStringLiteral("Logging"), false);
}

QString TEngineAyar::HizCarpanMetin() const
{
    // The scroll thread shares this atomic; one read keeps the test and the division on the same
    // value.
    const double c = PromptHizCarpan;
    if (c >= 1)
        return QString::number(Yuvarla(c)) + QLatin1Char('x');
    // Slow speeds are written as fractions: 0.25 gives 1 / 0.25 = 4, so "1/4x". Zero or less would
    // break the division and is written as "1/1x", which reads back as speed 1.
    return QStringLiteral("1/") + QString::number(c > 0 ? Yuvarla(1.0 / c) : 1) + QLatin1Char('x');
}

// Reverses HizCarpanMetin. "3x" loses its x and gives 3.0; "1/4x" becomes "1/4", then 4 with the
// fraction flag set, and gives 0.25.
void TEngineAyar::HizCarpanCoz(const QString &metin)
{
    QString m = metin;
    const qsizetype x = m.indexOf(QLatin1Char('x'));
    if (x >= 0)
        m.remove(x, 1);
    m = m.trimmed();
    bool bolu = false;
    if (m.startsWith(QLatin1String("1/"))) {
        bolu = true;
        m = m.mid(2).trimmed();
    }
    int n = tamSayi(m);
    // Only steps 1 to 4 exist. Empty text, "7x" and "1/9x" all end as n = 1, so the result is
    // normal speed in either form and never a division by zero.
    if (n < 1 || n > 4)
        n = 1;
    // Stored once, after parsing is finished, so a running scroll never sees a half-parsed speed.
    PromptHizCarpan = bolu ? 1.0 / n : double(n);
}

void TEngineAyar::CozunurlukCoz(const QString &metin, int &genislik, int &yukseklik)
{
    QString m = metin;
    // Drops the aspect note: "1920x1080  (16:9)" becomes "1920x1080". Left in, it would make the
    // height unreadable, since tamSayi accepts nothing but digits around the number.
    const qsizetype b = m.indexOf(QLatin1Char(' '));
    if (b >= 0)
        m = m.left(b);
    m = m.trimmed();
    const qsizetype x = m.indexOf(QLatin1Char('x'));
    // Without an "x" the whole text counts as the width and the height becomes 0.
    const QString g = x >= 0 ? m.left(x) : m;
    const QString y = x >= 0 ? m.mid(x + 1) : QString();
    genislik = tamSayi(g);
    yukseklik = tamSayi(y);
}

void TEngineAyar::YayinCozunurlukUygula()
{
    int g = 0, y = 0;
    CozunurlukCoz(YayinCozunurluk, g, y);
    // Width and height are accepted or refused together, so a bad half never mixes with a good
    // one: "1920x100" gives 1920x1080, as does the empty default. The text in YayinCozunurluk
    // stays as it was.
    if (g >= 200 && g <= 8000 && y >= 200 && y <= 8000) {
        YayinCerceveGenislik = g;
        YayinCerceveYukseklik = y;
    } else {
        YayinCerceveGenislik = 1920;
        YayinCerceveYukseklik = 1080;
    }
}

void TEngineAyar::NdiCozunurlukUygula()
{
    int g = 0, y = 0;
    CozunurlukCoz(NdiCozunurluk, g, y);
    // Unlike the display size, each side is clamped by itself: "1280x720" passes unchanged, and an
    // unreadable side becomes 10.
    Ndi_EkranGen = sinirla(g, 10, 2000);
    Ndi_EkranYuk = sinirla(y, 10, 2000);
    if (NdiYayinAdi.trimmed().isEmpty())
        NdiYayinAdi = QString::fromLatin1(VarsayilanNdiAdi);

    // The rate is a fraction, OranN / OranD frames per second. 50 is 60000 / 1200, and 25 below is
    // 30000 / 1200.
    if (NdiFps == QLatin1String("50")) {
        Ndi_OranN = 60000;
        Ndi_OranD = 1200;
    } else if (NdiFps == QLatin1String("25")) {
        Ndi_OranN = 30000;
        Ndi_OranD = 1200;
    } else if (NdiFps.contains(QLatin1Char('.'))) {
        // Fractional rates are the next whole rate over 1.001: "29.97" takes 29, adds 1 and gives
        // 30000 / 1001; "59.94" gives 60000 / 1001.
        Ndi_OranN = (tamSayi(NdiFps.left(2)) + 1) * 1000;
        Ndi_OranD = 1001;
    } else if (!NdiFps.isEmpty()) {
        Ndi_OranN = tamSayi(NdiFps) * 1000;
        Ndi_OranD = 1000;
    } else {
        // The text is filled in as well, so the next save writes the rate really used.
        NdiFps = QStringLiteral("60");
        Ndi_OranN = 60000;
        Ndi_OranD = 1000;
    }
    // A rate of zero or less would stall the sender: take 60 frames per second.
    if (Ndi_OranN <= 0) {
        Ndi_OranN = 60000;
        Ndi_OranD = 1000;
    }
}

void TEngineAyar::DokuBoyutUygula()
{
    // The default branch also covers 0, the value of a missing key, and any number outside the
    // known options.
    switch (YayinDokuSecenek) {
    case 2: YayinDokuBoyut = 4096; break;
    case 3: YayinDokuBoyut = 2048; break;
    default: YayinDokuBoyut = 8192; break;
    }
}

QStringList TEngineAyar::AdresListeCoz(const QString &metin)
{
    if (metin.isEmpty())
        return {};
    // Empty entries are kept on purpose, so blank lines survive a load and save.
    QStringList l = metin.split(QLatin1Char(';'));
    if (metin.endsWith(QLatin1Char(';')))
        l.removeLast();   // a final line break ends the last line, it adds none
    return l;
}

QString TEngineAyar::AdresListeMetin(const QStringList &liste)
{
    // Each entry gets its own ";", the last one too. That lets AdresListeCoz tell a final blank
    // entry from the end of the text: "a" and "" give "a;;" and come back as two entries. An entry
    // must not contain ";" itself, or it returns split.
    QString m;
    for (const QString &s : liste)
        m += s + QLatin1Char(';');
    return m;
}

void TEngineAyar::AyarlariGetir()
{
    AyarlariGetir_Global();
    AyarlariGetir_EngineStudio();
    if (AyarDosyaEngine.isEmpty())
        AyarDosyaEngine = DizinCalisma + QStringLiteral("PV Engine Settings.ini");
    const TIniDosya ini(AyarDosyaEngine);
    const auto b = [&](const QString &bol, const char *ad, bool v) {
        return ini.MantiksalOku(bol, QLatin1String(ad), v);
    };
    const auto s = [&](const QString &bol, const char *ad, int v) { return ini.SayiOku(bol, QLatin1String(ad), v); };
    const auto m = [&](const QString &bol, const char *ad, const QString &v) {
        return ini.MetinOku(bol, QLatin1String(ad), v);
    };

    PromptPerformansYuksek = b(BPrompt, "HighPerformance", true);
    // A missing key gives empty text, which parses to speed 1.
    HizCarpanCoz(m(BPrompt, "SpeedFactor", QString()));
    PromptHizMakArtir = b(BPrompt, "SpeedBoost", false);
    PromptFareGizle = b(BPrompt, "HideMouse", false);
    PromptBosEkran = m(BPrompt, "BlankScreen", QStringLiteral("Black"));
    LogAktif = b(BPrompt, "Logging", false);
    PromptEkranSira = sinirla(s(BPrompt, "PromptDisplay", 0), 0, 32);
    // Clamped before the narrowing to quint8; otherwise 300 would wrap to 44 instead of stopping
    // at 10.
    KontrolBasSonGit = quint8(sinirla(s(BPrompt, "ControlJumpToEnd", 0), 0, 10));
    KontrolTersTuslar = b(BPrompt, "ControlRevertKeys", false);
    KontrolTersFare = b(BPrompt, "ControlRevertMouse", false);
    KontrolTersJOG = b(BPrompt, "ControlRevertJOG", false);
    KontrolTersRF = b(BPrompt, "ControlRevertRF", false);
    YayinDokuSecenek = s(BPrompt, "TextureSizeItem", 0);
    YayinCozunurluk = m(BPrompt, "DisplayRes", QString());
    // Has to follow the DisplayRes read, because the frame size is derived from that text.
    YayinCozunurlukUygula();
    CikisKart = m(BPrompt, "OutputBoard", QString());
    CikisMod = m(BPrompt, "OutputMode", QString());
    YayinCihazFlip = b(BPrompt, "OutputFlip", false);
    YayinCihazMirror = b(BPrompt, "OutputMirror", false);
    YayinEkranFlip = b(BPrompt, "DisplayFlip", false);
    YayinEkranMirror = b(BPrompt, "DisplayMirror", false);
    YayinCikistaEkranGizle = b(BPrompt, "HideDisplayWhenOutput", false);
    EkranYerlesimHatirla = b(BPrompt, "RememberLayout", true);
    IsaretciGoster = b(BPrompt, "PointerVisible", false);
    IsaretciSagda = b(BPrompt, "PointerOnRight", false);
    IsaretciTurSira = sinirla(s(BPrompt, "PointerType", 0), 0, 1);
    IsaretciOkKonum = sinirla(s(BPrompt, "PointerArrowPos", 0), 0, 100);
    // The colour uses all 32 bits but the file holds a signed int, so the default is stored as
    // -8943463. The cast back to quint32 restores the same bits, 0xFF778899.
    IsaretciOkRenk = quint32(s(BPrompt, "PointerArrowColor", int(0xFF778899u)));
    IsaretciBarKonum = sinirla(s(BPrompt, "PointerBarPos", 0), 0, 100);
    IsaretciBarBoyut = sinirla(s(BPrompt, "PointerBarLength", 0), 0, 100);
    IsaretciBarAlfa = sinirla(s(BPrompt, "PointerBarAlpha", 0), 0, 100);

    // A stored 0 or negative port becomes 6710, and 70000 becomes 65535.
    NetPort = portSinirla(s(BNetwork, "NetPort", VarsayilanNetPort), VarsayilanNetPort);
    // Remote connections stay off until chosen: the protocol has no login.
    NetAktif = b(BNetwork, "NetActive", false);
    NetAdresKisitla = b(BNetwork, "NetIPCheck", false);
    NetAdresListe = AdresListeCoz(m(BNetwork, "NetIPList", QString()));

    PromptDongu = b(BPrompt, "PromptLoop", false);
    PromptEkranUstte = b(BPrompt, "PromptKeepOnTop", false);
    PromptInfoPanel = b(BPrompt, "PromptInfoPanel", false);

    NdiAktif = b(BNdi, "Active", true);
    NdiYayinAdi = m(BNdi, "StreamName", QString::fromLatin1(VarsayilanNdiAdi));
    if (NdiYayinAdi.trimmed().isEmpty())
        NdiYayinAdi = QString::fromLatin1(VarsayilanNdiAdi);
    NdiPreset = s(BNdi, "Preset", 0);
    NdiCozunurluk = m(BNdi, "Resolution", QString::fromLatin1(VarsayilanCozunurluk));
    NdiFps = m(BNdi, "FrameRate", QStringLiteral("60"));
    NdiInterlace = b(BNdi, "Interleave", false);
    NdiFlip = b(BNdi, "Flip", false);
    NdiMirror = b(BNdi, "Mirror", false);
    // Runs after the name, resolution and frame rate are read, since it derives the NDI size and
    // rate from them.
    NdiCozunurlukUygula();

    CC.Aktif = b(BCC, "Active", false);
    CC.Genel_SatirAdet = s(BCC, "Lines", 2);
    CC.Genel_SureSiyah = s(BCC, "TimeoutToBlack", 5);
    CC.FabAktif = b(BCC, "Fab_Active", false);
    CC.DosyaAktif = b(BCC, "File_Active", false);
    CC.Fab_IP = m(BCC, "Fab_IP", QString());
    CC.Fab_Port = portSinirla(s(BCC, "Fab_Port", VarsayilanFabPort), VarsayilanFabPort);
    CC.Fab_RestUrl = m(BCC, "Fab_RestURL", QString());
    CC.Fab_RestSayfa = m(BCC, "Fab_RestResource", QString());
    CC.Dosya_Konum = m(BCC, "File_Location", QString());
}

bool TEngineAyar::AyarlariKaydet(QString *hata)
{
    if (AyarDosyaEngine.isEmpty())
        AyarDosyaEngine = DizinCalisma + QStringLiteral("PV Engine Settings.ini");
    // mkpath also succeeds when the folder already exists. An empty folder is skipped because
    // mkpath fails on an empty path.
    if (!DizinCalisma.isEmpty() && !QDir().mkpath(DizinCalisma)) {
        if (hata)
            *hata = QStringLiteral("Cannot create the folder ") + DizinCalisma;
        return false;
    }
    TIniDosya ini(AyarDosyaEngine);
    const auto b = [&](const QString &bol, const char *ad, bool v) { ini.MantiksalYaz(bol, QLatin1String(ad), v); };
    const auto s = [&](const QString &bol, const char *ad, int v) { ini.SayiYaz(bol, QLatin1String(ad), v); };
    const auto m = [&](const QString &bol, const char *ad, const QString &v) {
        ini.MetinYaz(bol, QLatin1String(ad), v);
    };

    b(BPrompt, "HighPerformance", PromptPerformansYuksek);
    // Stored in the text form HizCarpanCoz reads, not as a decimal number.
    m(BPrompt, "SpeedFactor", HizCarpanMetin());
    b(BPrompt, "SpeedBoost", PromptHizMakArtir);
    b(BPrompt, "HideMouse", PromptFareGizle);
    m(BPrompt, "BlankScreen", PromptBosEkran);
    b(BPrompt, "Logging", LogAktif);
    s(BPrompt, "PromptDisplay", PromptEkranSira);
    s(BPrompt, "ControlJumpToEnd", KontrolBasSonGit);
    b(BPrompt, "ControlRevertKeys", KontrolTersTuslar);
    b(BPrompt, "ControlRevertMouse", KontrolTersFare);
    b(BPrompt, "ControlRevertJOG", KontrolTersJOG);
    b(BPrompt, "ControlRevertRF", KontrolTersRF);
    s(BPrompt, "TextureSizeItem", YayinDokuSecenek);
    m(BPrompt, "DisplayRes", YayinCozunurluk);
    m(BPrompt, "OutputBoard", CikisKart);
    m(BPrompt, "OutputMode", CikisMod);
    b(BPrompt, "OutputFlip", YayinCihazFlip);
    b(BPrompt, "OutputMirror", YayinCihazMirror);
    b(BPrompt, "DisplayFlip", YayinEkranFlip);
    b(BPrompt, "DisplayMirror", YayinEkranMirror);
    b(BPrompt, "HideDisplayWhenOutput", YayinCikistaEkranGizle);
    b(BPrompt, "RememberLayout", EkranYerlesimHatirla);
    b(BPrompt, "PointerVisible", IsaretciGoster);
    b(BPrompt, "PointerOnRight", IsaretciSagda);
    s(BPrompt, "PointerType", IsaretciTurSira);
    s(BPrompt, "PointerArrowPos", IsaretciOkKonum);
    // Same bits as a signed int, matching the cast made on loading.
    s(BPrompt, "PointerArrowColor", int(IsaretciOkRenk));
    s(BPrompt, "PointerBarPos", IsaretciBarKonum);
    s(BPrompt, "PointerBarLength", IsaretciBarBoyut);
    s(BPrompt, "PointerBarAlpha", IsaretciBarAlfa);

    s(BNetwork, "NetPort", NetPort);
    b(BNetwork, "NetActive", NetAktif);
    b(BNetwork, "NetIPCheck", NetAdresKisitla);
    m(BNetwork, "NetIPList", AdresListeMetin(NetAdresListe));

    b(BPrompt, "PromptLoop", PromptDongu);
    b(BPrompt, "PromptKeepOnTop", PromptEkranUstte);
    b(BPrompt, "PromptInfoPanel", PromptInfoPanel);

    b(BNdi, "Active", NdiAktif);
    m(BNdi, "StreamName", NdiYayinAdi);
    s(BNdi, "Preset", NdiPreset);
    m(BNdi, "Resolution", NdiCozunurluk);
    m(BNdi, "FrameRate", NdiFps);
    b(BNdi, "Interleave", NdiInterlace);
    b(BNdi, "Flip", NdiFlip);
    b(BNdi, "Mirror", NdiMirror);

    b(BCC, "Active", CC.Aktif);
    s(BCC, "Lines", CC.Genel_SatirAdet);
    s(BCC, "TimeoutToBlack", CC.Genel_SureSiyah);
    b(BCC, "Fab_Active", CC.FabAktif);
    b(BCC, "File_Active", CC.DosyaAktif);
    m(BCC, "Fab_IP", CC.Fab_IP);
    s(BCC, "Fab_Port", CC.Fab_Port);
    m(BCC, "Fab_RestURL", CC.Fab_RestUrl);
    m(BCC, "Fab_RestResource", CC.Fab_RestSayfa);
    m(BCC, "File_Location", CC.Dosya_Konum);

    // Failure to write shows up here; hata may be null when the caller only wants the result.
    if (!ini.Kaydet()) {
        if (hata)
            *hata = ini.Hata();
        return false;
    }
    return true;
}

QString TEngineAyar::YerlesimDosya() const { return DizinCalisma + QStringLiteral("PV User Layouts.ini"); }

void TEngineAyar::YerlesimOku(int &monitorIndex, QString &monitorRect) const
{
    const TIniDosya ini(YerlesimDosya());
    // A missing file or key gives monitor 0 and an empty rectangle; a stored index outside 0..255
    // is pulled to the nearer end.
    monitorIndex = sinirla(ini.SayiOku(QStringLiteral("Engine"), QStringLiteral("MonitorIndex"), 0), 0, 255);
    monitorRect = ini.MetinOku(QStringLiteral("Engine"), QStringLiteral("MonitorRect"), QString());
}
