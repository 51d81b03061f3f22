// The Studio's settings files: "PV Studio Settings.ini", "PV User
// Settings.ini" and the window placement in "PV User Layouts.ini".
// Readers and writers go key by key in the same order; a value out of range is
// clamped on reading, so the clamped value is what the next save writes.
#include "Yardimci/Ayar.h"

#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/Corvane/YerlesimYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "Yardimci/SifreKasa.h"

#include <QDir>
#include <QStringList>
#include <QWidget>

#include <algorithm>

namespace {

// Strings at namespace scope are built before main, in no fixed order between source files. The
// constructor of a global record such as Ayar must therefore not call anything that uses these
// two.
const QString DosyaYerlesim = QStringLiteral("PV User Layouts.ini");
const QString DosyaStudio = QStringLiteral("PV Studio Settings.ini");

// Upper limits for the counts read from the Studio file, so that a damaged count cannot make the
// reader allocate and walk a huge list.
constexpr int EnFazlaPar = 100;
constexpr int EnFazlaListe = 100;

// Ports end up in a 16-bit socket call: outside 1..65535 the program would
// listen on or dial a different port than the one shown.
int PortSinirla(int port) { return std::clamp(port, 1, 65535); }

// A port below 1 means "not set": the default takes its place.
int PortVarsayilanli(int port, int varsayilan) { return port < 1 ? varsayilan : PortSinirla(port); }

// Hot keys are virtual-key codes kept in a byte.
quint8 DusukBayt(int deger) { return quint8(deger & 0xFF); }

// The colour passes through a signed int and back without losing a bit: a stored -1 becomes
// 0xFFFFFFFF, and the default 0xFF000000 travels as -16777216.
TAlphaColor RenkOku(const TIniDosya &ini, const QString &bolum, const QString &anahtar, TAlphaColor varsayilan)
{
    return TAlphaColor(ini.SayiOku(bolum, anahtar, int(varsayilan)));
}

void RenkYaz(TIniDosya &ini, const QString &bolum, const QString &anahtar, TAlphaColor renk)
{
    ini.SayiYaz(bolum, anahtar, int(renk));   // signed decimal: 0xFF000000 is -16777216
}

// Builds numbered key and section names, so "HideCharsText" with 3 gives "HideCharsText3". The
// lists in these files count from 1 while the vectors start at 0, hence the n - 1 wherever both
// meet.
QString Sira(const QString &ad, int n) { return ad + QString::number(n); }

// "start<TAB>end": the value trimmed, then cut twice at the tab.
QPair<QString, QString> ParCoz(const QString &deger)
{
    // The second cut works on what the first one left in kalan, so the two calls cannot change
    // places. A pair stored as "(<TAB>)" comes back as "(" and ")".
    QString kalan = Corvane::Kirp(deger);
    const QString bas = Corvane::IlkParcaAl(kalan, QStringLiteral("\t"), true);
    const QString son = Corvane::IlkParcaAl(kalan, QStringLiteral("\t"), true);
    return {bas, son};
}

// Its result is false in every case, so a save can return the call directly. The reason reaches
// the log even when the caller passed no hata.
bool KayitHatasi(const TIniDosya &ini, QString *hata)
{
    if (hata)
        *hata = ini.Hata();
    TProYardimci::GunlukYaz(QStringLiteral("Settings not saved: ") + ini.Hata());
    return false;
}

// The Studio's section is "Editor", not "Studio", so ProgramAdi cannot be used for it; with
// another name, placements already stored would not be found.
QString YerlesimBolum(const TAyarOrtak &ayar)
{
    return ayar.ProgramTur() == TProgramTur::Engine ? QStringLiteral("Engine") : QStringLiteral("Editor");
}

}   // namespace

void TAyar::AyarlariGetir(IAkisSayfalar *sayfalar)
{
    // Init must have run before this: it sets the paths of the Studio and user files, while the
    // global reader sets its own. DizinCalisma has to be known for all of them.
    AyarlariGetir_Global();
    AyarlariGetir_Studio();
    AyarlariGetir_Kullanici(sayfalar);
    // Every close writes the placement, whether or not it is read at start.
    OkunamayaniKenaraAl(TIniDosya(DizinCalisma + DosyaYerlesim));
}

bool TAyar::AyarlariKaydet(IAkisSayfalar *sayfalar, QString *hata)
{
    // Checked ahead of the single files, so a missing folder gives one clear reason instead of a
    // failure for each file.
    if (!QDir(DizinCalisma).exists() && !QDir().mkpath(DizinCalisma)) {
        if (hata)
            *hata = QStringLiteral("The working folder cannot be created: ") + DizinCalisma;
        TProYardimci::GunlukYaz(QStringLiteral("Settings not saved: the working folder cannot be created: ")
                                + DizinCalisma);
        return false;
    }
    // A failure of the global file or the profiles ends the save here, before the Studio and user
    // files are tried. hata already holds the reason then.
    if (!AyarlariKaydet_Global(hata))
        return false;
    // A Studio file not written, or written without its new password, does
    // not keep the user file from being written.
    QString studioHata, kullaniciHata;
    // Both saves run before their results are combined. Joining the two calls with && would skip
    // the user file as soon as the Studio file failed.
    const bool studio = AyarlariKaydet_Studio(&studioHata);
    const bool kullanici = AyarlariKaydet_Kullanici(sayfalar, &kullaniciHata);
    // hata is set on success too and is then empty. When both files failed it holds both reasons,
    // the Studio's first, one on each line.
    if (hata) {
        QStringList l;
        for (const QString &h : {studioHata, kullaniciHata})
            if (!h.isEmpty())
                l << h;
        *hata = l.join(QStringLiteral("\r\n"));
    }
    return studio && kullanici;
}

// AyarlarBaslat calls this before the settings are read, when Init may not yet have set
// AyarDosyaStudio, so the path is built here and only DizinCalisma must be known. An unreadable
// file is left for AyarlariGetir_Studio to move aside and report.
bool TAyar::GunlukAyariOku() const
{
    const TIniDosya ini(DizinCalisma + QStringLiteral("PV Studio Settings.ini"));
    return ini.MantiksalOku(QStringLiteral("Editor"), QStringLiteral("Logging"), false);
}

void TAyar::AyarlariGetir_Studio()
{
    const TIniDosya ini(AyarDosyaStudio);
    OkunamayaniKenaraAl(ini);
    const QString ed = QStringLiteral("Editor");
    // Replaces the value AyarlarBaslat read at the start, so a switch changed in the file since
    // then takes effect with this read.
    LogAktif = ini.MantiksalOku(ed, QStringLiteral("Logging"), false);
    EkranYerlesimHatirla = ini.MantiksalOku(ed, QStringLiteral("RememberLayout"), false);
    // AyarlariKaydet_Studio does not write this key, so the build's address never ends up in the
    // file as if an installation had chosen it. The macro has to be a string literal for
    // QStringLiteral to accept it.
    SurumSunucu = ini.MetinOku(ed, QStringLiteral("ReleaseServer"), QStringLiteral(PRAVIO_SURUM_SUNUCU));
    AktifProfil.Editor_DefaultFont = ini.MetinOku(ed, QStringLiteral("DefaultFont"), QString());
    AktifProfil.Editor_DefaultFontBold = ini.MantiksalOku(ed, QStringLiteral("DefaultFontBold"), false);
    // A missing key gives 170; a stored 5 becomes 10 and 900 becomes 500.
    AktifProfil.Editor_DefaultFontSize = std::clamp(ini.SayiOku(ed, QStringLiteral("DefaultFontSize"), 170), 10, 500);
    AktifProfil.Editor_DefaultFontAlign = ini.MetinOku(ed, QStringLiteral("DefaultFontAlign"), QString());
    // The base presenter profile is the font of this file.
    AnaProfilKayit = AktifProfil;
    Editor_ParaBosluk = ini.MetinOku(ed, QStringLiteral("ParagraphGap"), QStringLiteral("0.1"));
    Editor_DefaultMarjin = std::clamp(ini.SayiOku(ed, QStringLiteral("DefaultMargin"), 80), 10, 500);
    Editor_MarjinAktif = ini.MantiksalOku(ed, QStringLiteral("MarginEnabled"), false);
    Editor_RtlOpsiyon = ini.MantiksalOku(ed, QStringLiteral("RtlOption"), false);
    // The active state counts only while the option is on. RtlOption off with RtlActive on loads
    // as off, and the next save writes it that way.
    Editor_RtlAktif = Editor_RtlOpsiyon && ini.MantiksalOku(ed, QStringLiteral("RtlActive"), false);
    Editor_KelimeBol = ini.MantiksalOku(ed, QStringLiteral("WordBreak"), false);
    Editor_BaslikOran = ini.SayiOku(ed, QStringLiteral("HeaderScale"), 100);
    // Clamped before it is narrowed to a byte: 257 gives 4 and -1 gives 0, where a bare conversion
    // would have wrapped them to 1 and 255.
    Editor_BasBosluk = quint8(std::clamp(ini.SayiOku(ed, QStringLiteral("HeaderGap"), 0), 0, 4));
    Editor_BaslikRenkOto = ini.MantiksalOku(ed, QStringLiteral("HeaderColorAuto"), true);
    Editor_BaslikRenk = RenkOku(ini, ed, QStringLiteral("HeaderColor"), 0xFF000000);
    Editor_BaslikRenk2 = RenkOku(ini, ed, QStringLiteral("HeaderColor2"), 0xFFFFFFFF);
    Editor_TakipSurekli = ini.MantiksalOku(ed, QStringLiteral("FollowPrompterContinuous"), false);
    Editor_BookmarkParagrafli = ini.MantiksalOku(ed, QStringLiteral("BookmarkWithPara"), false);
    Screen_Isaretci = ini.MantiksalOku(ed, QStringLiteral("ReadingMarker"), false);
    Screen_Flip = ini.MantiksalOku(ed, QStringLiteral("PreviewFlip"), false);
    SonBelgeKaydet = ini.MantiksalOku(ed, QStringLiteral("AutoLoadLastScript"), true);
    SonBelgeDosya = ini.MetinOku(ed, QStringLiteral("AutoLoadLastScriptFile"), QString());

    const QString en = QStringLiteral("Engine");
    Engine_UzakKumanda = ini.MantiksalOku(en, QStringLiteral("RemoteController"), false);
    Engine_Lokal = ini.MantiksalOku(en, QStringLiteral("Local"), true);
    // A missing port or a stored 0 gives 6710, while 70000 is cut to 65535. The remote port and
    // the two Mos ports follow the same rule with their own defaults.
    Engine_LokalPort = PortVarsayilanli(ini.SayiOku(en, QStringLiteral("LocalPort"), 6710), 6710);
    Engine_UzakAdres = ini.MetinOku(en, QStringLiteral("RemoteAddress"), QString());
    Engine_UzakPort = PortVarsayilanli(ini.SayiOku(en, QStringLiteral("RemotePort"), 6710), 6710);

    const QString mo = QStringLiteral("Mos");
    Mos_PortLower = PortVarsayilanli(ini.SayiOku(mo, QStringLiteral("PortLower"), 10540), 10540);
    Mos_PortUpper = PortVarsayilanli(ini.SayiOku(mo, QStringLiteral("PortUpper"), 10541), 10541);
    Mos_NcsAdres = ini.MetinOku(mo, QStringLiteral("NcsAddress"), QString());
    Mos_NcsID = ini.MetinOku(mo, QStringLiteral("NcsID"), QString());
    Mos_MosID = ini.MetinOku(mo, QStringLiteral("MosID"), QStringLiteral("Pravio"));
    Mos_Logging = ini.MantiksalOku(mo, QStringLiteral("Logging"), false);
    // The count is limited first and the list then resized to exactly that number, which keeps
    // each n - 1 in the loop inside the list. Reading again with a smaller count drops the surplus
    // pairs.
    Mos_ParGizleMetinAdet = std::clamp(ini.SayiOku(mo, QStringLiteral("HideCharsCount"), 0), 0, EnFazlaPar);
    Mos_ParGizleMetinDizi.resize(Mos_ParGizleMetinAdet);
    for (int n = 1; n <= Mos_ParGizleMetinAdet; ++n)
        Mos_ParGizleMetinDizi[n - 1] = ParCoz(ini.MetinOku(mo, Sira(QStringLiteral("HideCharsText"), n), QString()));
    // With no pair to look for, hiding stays off whatever the file says. The count must therefore
    // be read before this line.
    Mos_ParGizle = Mos_ParGizleMetinAdet >= 1 && ini.MantiksalOku(mo, QStringLiteral("HideChars"), false);
    Mos_BasliktaSayfaGoster = ini.MantiksalOku(mo, QStringLiteral("HeaderWithPageNumber"), true);
    Mos_BaslikNodaSayfaGoster = ini.MantiksalOku(mo, QStringLiteral("HeaderWithPageID"), true);
    Mos_EkMetinler = ini.MantiksalOku(mo, QStringLiteral("AdditionalTexts"), false);
    Mos_HaberciGoster = ini.MantiksalOku(mo, QStringLiteral("ShowPresenterName"), true);
    // Each entry has a section of its own: ListCount 2 reads Mos_1 and Mos_2. A section that is
    // missing still gives an entry, with both texts empty, so the list keeps the length the count
    // states.
    const int listeAdet = std::clamp(ini.SayiOku(mo, QStringLiteral("ListCount"), 0), 0, EnFazlaListe);
    Mos_Liste.resize(listeAdet);
    for (int n = 1; n <= listeAdet; ++n) {
        const QString bolum = Sira(QStringLiteral("Mos_"), n);
        Mos_Liste[n - 1].NCS = ini.MetinOku(bolum, QStringLiteral("NCS"), QString());
        Mos_Liste[n - 1].Adres = ini.MetinOku(bolum, QStringLiteral("Address"), QString());
    }
    Mos_OtoGuncelOtoSec = ini.MantiksalOku(mo, QStringLiteral("AutoSelectAutoUpdate"), false);
    Mos_AkislariTut = ini.MantiksalOku(mo, QStringLiteral("KeepRundowns"), true);
    Mos_AkislariBastaYukle = ini.MantiksalOku(mo, QStringLiteral("AutoLoadRundowns"), true);
    Mos_YorumAyiraclar = ini.MantiksalOku(mo, QStringLiteral("CommentBrackets"), false);
    Mos_YorumAyiracA = ini.MetinOku(mo, QStringLiteral("CommentBracketA"), QStringLiteral("[["));
    Mos_YorumAyiracB = ini.MetinOku(mo, QStringLiteral("CommentBracketB"), QStringLiteral("]]"));
    Mos_YorumAyiracRenkA = RenkOku(ini, mo, QStringLiteral("CommentBracketColorA"), 0xFFEC1C24);
    Mos_YorumAyiracRenkB = RenkOku(ini, mo, QStringLiteral("CommentBracketColorB"), 0xFFC3C3C3);

    const QString in = QStringLiteral("INews");
    INews_Logging = ini.MantiksalOku(in, QStringLiteral("Logging"), false);
    INews_CCGizle = ini.MantiksalOku(in, QStringLiteral("CCHide"), false);
    INews_CCRenkli = ini.MantiksalOku(in, QStringLiteral("CCColored"), true);

    const QString hk = QStringLiteral("Hotkeys");
    Kisayol_Aktif = ini.MantiksalOku(hk, QStringLiteral("Active"), false);
    // Hot keys keep their low byte only. Unlike the ports they are cut, not clamped: 372 (0x174)
    // loads as 116.
    Kisayol_BaslatDurdur = DusukBayt(ini.SayiOku(hk, QStringLiteral("PlayStop"), 116));
    Kisayol_HizYukari = DusukBayt(ini.SayiOku(hk, QStringLiteral("SpeedUp"), 117));
    Kisayol_HizAsagi = DusukBayt(ini.SayiOku(hk, QStringLiteral("SpeedDown"), 118));
    Kisayol_BosEkran = DusukBayt(ini.SayiOku(hk, QStringLiteral("BlankScreen"), 119));
    Kisayol_FtpGuncelle = DusukBayt(ini.SayiOku(hk, QStringLiteral("FtpUpdate"), 120));
    Kisayol_ImleceGit = DusukBayt(ini.SayiOku(hk, QStringLiteral("JumpToCursor"), 123));

    INews.Adres = ini.MetinOku(in, QStringLiteral("Address"), QString());
    INews.Port = PortSinirla(ini.SayiOku(in, QStringLiteral("Port"), 21));
    INews.Kullanici = ini.MetinOku(in, QStringLiteral("User"), QString());
    bool eskiParola = false;
    // The stored text is kept in a variable of its own because it is needed twice: to recover the
    // password, and to tell a password that could not be opened from one that was never set.
    const QString kayitliParola = ini.MetinOku(in, QStringLiteral("Pass"), QString());
    INews.Parola = TSifreKasa::Coz(kayitliParola, &eskiParola);
    // A protected text that yields an empty password could not be opened. AyarlariKaydet_Studio
    // looks at this flag so that the empty field does not wipe the stored password.
    FParolaAcilamadi = TSifreKasa::KorumaliMi(kayitliParola) && INews.Parola.isEmpty();
    INews.FtpSecure = ini.MantiksalOku(in, QStringLiteral("FtpSecure"), false);
    INews.FtpPassive = ini.MantiksalOku(in, QStringLiteral("FtpPassive"), true);
    INews.FtpBinary = ini.MantiksalOku(in, QStringLiteral("FtpBinary"), true);
    INews.RundownListe = ini.MetinOku(in, QStringLiteral("RundownList"), QString());
    INews.AnaDizin = ini.MetinOku(in, QStringLiteral("InitialDir"), QString());
    INews.TumAra = ini.MetinOku(in, QStringLiteral("FindFilter"), QString());

    // A password an older file holds in clear is protected in the file at
    // once rather than left readable until the next save.
    if (eskiParola) {
        // An empty result means that no protected form could be made. The file is then left as it
        // is, since writing the result would lose the password.
        const QString korunan = TSifreKasa::Koru(INews.Parola);
        if (!korunan.isEmpty()) {
            QString hata;
            // Only the Pass key changes, through a locked read-modify-write on the file. A failure
            // is just logged: the password is already in memory for this run, and the next save of
            // the Studio file tries to protect it again.
            if (!TIniDosya::KilitliGuncelle(
                    AyarDosyaStudio, [&](TIniDosya &d) { d.MetinYaz(in, QStringLiteral("Pass"), korunan); }, &hata))
                TProYardimci::GunlukYaz(QStringLiteral("Stored password could not be protected in the file: ") + hata);
        }
    }
}

bool TAyar::AyarlariKaydet_Studio(QString *hata)
{
    // The object starts from the file's present content because some keys are deliberately not
    // written below. ReleaseServer, and Pass in certain cases, must come through the save with the
    // value they had.
    TIniDosya ini(AyarDosyaStudio);
    const QString ed = QStringLiteral("Editor");
    ini.MantiksalYaz(ed, QStringLiteral("Logging"), LogAktif);
    ini.MantiksalYaz(ed, QStringLiteral("RememberLayout"), EkranYerlesimHatirla);
    ini.MetinYaz(ed, QStringLiteral("DefaultFont"), AktifProfil.Editor_DefaultFont);
    ini.MantiksalYaz(ed, QStringLiteral("DefaultFontBold"), AktifProfil.Editor_DefaultFontBold);
    ini.SayiYaz(ed, QStringLiteral("DefaultFontSize"), AktifProfil.Editor_DefaultFontSize);
    ini.MetinYaz(ed, QStringLiteral("DefaultFontAlign"), AktifProfil.Editor_DefaultFontAlign);
    ini.MetinYaz(ed, QStringLiteral("ParagraphGap"), Editor_ParaBosluk);
    ini.SayiYaz(ed, QStringLiteral("DefaultMargin"), Editor_DefaultMarjin);
    ini.MantiksalYaz(ed, QStringLiteral("MarginEnabled"), Editor_MarjinAktif);
    ini.MantiksalYaz(ed, QStringLiteral("RtlOption"), Editor_RtlOpsiyon);
    ini.MantiksalYaz(ed, QStringLiteral("RtlActive"), Editor_RtlAktif);
    ini.MantiksalYaz(ed, QStringLiteral("WordBreak"), Editor_KelimeBol);
    ini.SayiYaz(ed, QStringLiteral("HeaderScale"), Editor_BaslikOran);
    ini.SayiYaz(ed, QStringLiteral("HeaderGap"), Editor_BasBosluk);
    ini.MantiksalYaz(ed, QStringLiteral("HeaderColorAuto"), Editor_BaslikRenkOto);
    RenkYaz(ini, ed, QStringLiteral("HeaderColor"), Editor_BaslikRenk);
    RenkYaz(ini, ed, QStringLiteral("HeaderColor2"), Editor_BaslikRenk2);
    ini.MantiksalYaz(ed, QStringLiteral("FollowPrompterContinuous"), Editor_TakipSurekli);
    ini.MantiksalYaz(ed, QStringLiteral("BookmarkWithPara"), Editor_BookmarkParagrafli);
    ini.MantiksalYaz(ed, QStringLiteral("ReadingMarker"), Screen_Isaretci);
    ini.MantiksalYaz(ed, QStringLiteral("PreviewFlip"), Screen_Flip);
    ini.MantiksalYaz(ed, QStringLiteral("AutoLoadLastScript"), SonBelgeKaydet);
    ini.MetinYaz(ed, QStringLiteral("AutoLoadLastScriptFile"), SonBelgeDosya);

    const QString en = QStringLiteral("Engine");
    // AyarlariGetir_EngineStudio reads this key and Local under the same names, so a renamed key
    // has to change there as well as in AyarlariGetir_Studio.
    ini.MantiksalYaz(en, QStringLiteral("RemoteController"), Engine_UzakKumanda);
    ini.MantiksalYaz(en, QStringLiteral("Local"), Engine_Lokal);
    ini.SayiYaz(en, QStringLiteral("LocalPort"), Engine_LokalPort);
    ini.MetinYaz(en, QStringLiteral("RemoteAddress"), Engine_UzakAdres);
    ini.SayiYaz(en, QStringLiteral("RemotePort"), Engine_UzakPort);

    const QString mo = QStringLiteral("Mos");
    ini.SayiYaz(mo, QStringLiteral("PortLower"), Mos_PortLower);
    ini.SayiYaz(mo, QStringLiteral("PortUpper"), Mos_PortUpper);
    ini.MetinYaz(mo, QStringLiteral("NcsAddress"), Mos_NcsAdres);
    ini.MetinYaz(mo, QStringLiteral("NcsID"), Mos_NcsID);
    ini.MetinYaz(mo, QStringLiteral("MosID"), Mos_MosID);
    ini.MantiksalYaz(mo, QStringLiteral("Logging"), Mos_Logging);
    ini.SayiYaz(mo, QStringLiteral("HideCharsCount"), Mos_ParGizleMetinAdet);
    for (int n = 1; n <= Mos_ParGizleMetinAdet; ++n) {
        // The count is a field separate from the list and may be larger. With a count of 3 and two
        // pairs, the third key gets an empty pair, a lone tab, instead of a read past the end.
        const auto par = n <= Mos_ParGizleMetinDizi.size() ? Mos_ParGizleMetinDizi[n - 1] : QPair<QString, QString>();
        ini.MetinYaz(mo, Sira(QStringLiteral("HideCharsText"), n), par.first + QLatin1Char('\t') + par.second);
    }
    ini.MantiksalYaz(mo, QStringLiteral("HideChars"), Mos_ParGizle);
    ini.MantiksalYaz(mo, QStringLiteral("HeaderWithPageNumber"), Mos_BasliktaSayfaGoster);
    ini.MantiksalYaz(mo, QStringLiteral("HeaderWithPageID"), Mos_BaslikNodaSayfaGoster);
    ini.MantiksalYaz(mo, QStringLiteral("AdditionalTexts"), Mos_EkMetinler);
    ini.MantiksalYaz(mo, QStringLiteral("ShowPresenterName"), Mos_HaberciGoster);
    // The count alone bounds what is read back. Sections beyond it, left from a longer list, are
    // not removed here and are ignored by the reader.
    ini.SayiYaz(mo, QStringLiteral("ListCount"), int(Mos_Liste.size()));
    for (int n = 1; n <= Mos_Liste.size(); ++n) {
        const QString bolum = Sira(QStringLiteral("Mos_"), n);
        ini.MetinYaz(bolum, QStringLiteral("NCS"), Mos_Liste[n - 1].NCS);
        ini.MetinYaz(bolum, QStringLiteral("Address"), Mos_Liste[n - 1].Adres);
    }
    ini.MantiksalYaz(mo, QStringLiteral("AutoSelectAutoUpdate"), Mos_OtoGuncelOtoSec);
    ini.MantiksalYaz(mo, QStringLiteral("KeepRundowns"), Mos_AkislariTut);
    ini.MantiksalYaz(mo, QStringLiteral("AutoLoadRundowns"), Mos_AkislariBastaYukle);
    ini.MantiksalYaz(mo, QStringLiteral("CommentBrackets"), Mos_YorumAyiraclar);
    ini.MetinYaz(mo, QStringLiteral("CommentBracketA"), Mos_YorumAyiracA);
    ini.MetinYaz(mo, QStringLiteral("CommentBracketB"), Mos_YorumAyiracB);
    RenkYaz(ini, mo, QStringLiteral("CommentBracketColorA"), Mos_YorumAyiracRenkA);
    RenkYaz(ini, mo, QStringLiteral("CommentBracketColorB"), Mos_YorumAyiracRenkB);

    const QString in = QStringLiteral("INews");
    ini.MantiksalYaz(in, QStringLiteral("Logging"), INews_Logging);
    ini.MantiksalYaz(in, QStringLiteral("CCHide"), INews_CCGizle);
    ini.MantiksalYaz(in, QStringLiteral("CCColored"), INews_CCRenkli);

    const QString hk = QStringLiteral("Hotkeys");
    ini.MantiksalYaz(hk, QStringLiteral("Active"), Kisayol_Aktif);
    ini.SayiYaz(hk, QStringLiteral("PlayStop"), Kisayol_BaslatDurdur);
    ini.SayiYaz(hk, QStringLiteral("SpeedUp"), Kisayol_HizYukari);
    ini.SayiYaz(hk, QStringLiteral("SpeedDown"), Kisayol_HizAsagi);
    ini.SayiYaz(hk, QStringLiteral("BlankScreen"), Kisayol_BosEkran);
    ini.SayiYaz(hk, QStringLiteral("FtpUpdate"), Kisayol_FtpGuncelle);
    ini.SayiYaz(hk, QStringLiteral("JumpToCursor"), Kisayol_ImleceGit);

    ini.MetinYaz(in, QStringLiteral("Address"), INews.Adres);
    ini.SayiYaz(in, QStringLiteral("Port"), INews.Port);
    ini.MetinYaz(in, QStringLiteral("User"), INews.Kullanici);
    // Only the protected form reaches the file. When it cannot be made (the
    // key file cannot be created or read) the key keeps the password saved
    // before, and the save says so. A saved password this user cannot open
    // stays as well until another one is entered.
    bool parolaKaldi = false;
    if (!INews.Parola.isEmpty()) {
        const QString korunan = TSifreKasa::Koru(INews.Parola);
        // The failure is only remembered at this point, so the remaining settings are still
        // written and the password is reported after the file has been saved.
        parolaKaldi = korunan.isEmpty();
        if (!parolaKaldi)
            ini.MetinYaz(in, QStringLiteral("Pass"), korunan);
    } else if (!FParolaAcilamadi) {
        // Writing the empty text is how a password the user has cleared leaves the file. It is
        // reached only when the stored password had not failed to open.
        ini.MetinYaz(in, QStringLiteral("Pass"), QString());
    }
    ini.MantiksalYaz(in, QStringLiteral("FtpSecure"), INews.FtpSecure);
    ini.MantiksalYaz(in, QStringLiteral("FtpPassive"), INews.FtpPassive);
    ini.MantiksalYaz(in, QStringLiteral("FtpBinary"), INews.FtpBinary);
    ini.MetinYaz(in, QStringLiteral("RundownList"), INews.RundownListe);
    ini.MetinYaz(in, QStringLiteral("InitialDir"), INews.AnaDizin);
    ini.MetinYaz(in, QStringLiteral("FindFilter"), INews.TumAra);

    // A file that cannot be written is reported ahead of a password problem, and FParolaAcilamadi
    // keeps its value because the file has not changed.
    if (!ini.Kaydet())
        return KayitHatasi(ini, hata);
    if (!parolaKaldi) {
        // The flag falls only once a new password is really in the file. With an empty field it
        // stays up, so later saves also leave the unopened password alone.
        if (!INews.Parola.isEmpty())
            FParolaAcilamadi = false;
        return true;
    }
    const QString m = QStringLiteral("The iNews password was not saved: the password store's key file %1 cannot be "
                                     "created or read. The password saved before is kept.")
                          .arg(TSifreKasa::AnahtarDosya());
    // The result is false although every other setting has been stored. The caller learns of it
    // through hata, and the log has it in either case.
    TProYardimci::GunlukYaz(m);
    if (hata)
        *hata = m;
    return false;
}

void TAyar::AyarlariGetir_Kullanici(IAkisSayfalar *sayfalar)
{
    const TIniDosya ini(AyarDosyaKullanici);
    OkunamayaniKenaraAl(ini);
    const QString ma = QStringLiteral("Main");
    // A missing file, a missing key and a version other than this program's all count as first
    // use. AyarlariKaydet_Kullanici writes the current version, so the next start after a save
    // finds them equal.
    IlkKullanim = ini.MetinOku(ma, QStringLiteral("Version"), QString()) != QLatin1String(ProgramSurum);
    // The stored page may no longer exist: 7 with three pages selects page 2, and a negative
    // number selects page 0. Without a tab control the value is read and dropped.
    const int sayfa = ini.SayiOku(ma, QStringLiteral("RundownListPage"), 0);
    // Without pages there is nothing to select.
    if (sayfalar && sayfalar->SayfaSayisi() > 0)
        sayfalar->AktifSayfaYap(std::clamp(sayfa, 0, sayfalar->SayfaSayisi() - 1));
    Main_LastOpened = ini.MetinOku(ma, QStringLiteral("LastOpened"), QString());

    const QString on = QStringLiteral("Preview");
    Onizle_Kaynak = ini.SayiOku(on, QStringLiteral("PreviewSource"), 0);
    Onizle_Flip = ini.MantiksalOku(on, QStringLiteral("PreviewFlip"), false);
    Onizle_Mirror = ini.MantiksalOku(on, QStringLiteral("PreviewMirror"), false);
    // Held between 15 and 60 frames, so a stored 120 becomes 60 and a 0 becomes 15.
    Onizle_Fps = std::clamp(ini.SayiOku(on, QStringLiteral("Fps"), 50), 15, 60);
    Onizle_Olcek = ini.SayiOku(on, QStringLiteral("DpiScale"), 100);
    Onizle_Aktif = ini.MantiksalOku(on, QStringLiteral("Enabled"), true);

    const QString sp = QStringLiteral("Spot");
    Spot_TimerText = ini.MetinOku(sp, QStringLiteral("TimerText"), QString());
    // Text1 to Text10 go into the slots of the same number, which is why the loop starts at 1 and
    // slot 0 stays empty.
    for (int n = 1; n <= 10; ++n)
        Spot_Text[size_t(n)] = ini.MetinOku(sp, Sira(QStringLiteral("Text"), n), QString());

    const QString ye = QStringLiteral("Layout");
    // Each key of this section defaults to true, so a new user file or a missing key switches
    // nothing off.
    Yer_Hiz = ini.MantiksalOku(ye, QStringLiteral("Speed"), true);
    Yer_Prompter = ini.MantiksalOku(ye, QStringLiteral("Prompter"), true);
    Yer_Story = ini.MantiksalOku(ye, QStringLiteral("Story"), true);
    Yer_Kumanda = ini.MantiksalOku(ye, QStringLiteral("Control"), true);
    Yer_Mesaj = ini.MantiksalOku(ye, QStringLiteral("Message"), true);
    Yer_Engine = ini.MantiksalOku(ye, QStringLiteral("Engine"), true);
    Yer_CC = ini.MantiksalOku(ye, QStringLiteral("CC"), true);
    Yer_Rundown = ini.MantiksalOku(ye, QStringLiteral("Rundown"), true);
    Yer_RunMos = ini.MantiksalOku(ye, QStringLiteral("RunMos"), true);
    Yer_RunFtp = ini.MantiksalOku(ye, QStringLiteral("RunFtp"), true);
}

bool TAyar::AyarlariKaydet_Kullanici(IAkisSayfalar *sayfalar, QString *hata)
{
    TIniDosya ini(AyarDosyaKullanici);
    const QString ma = QStringLiteral("Main");
    ini.MetinYaz(ma, QStringLiteral("Version"), QLatin1String(ProgramSurum));
    // AktifSayfa gives -1 when no page is active, and a missing tab control is treated alike. Both
    // are stored as page 0, so a save without the control replaces the page stored before.
    const int aktif = sayfalar ? sayfalar->AktifSayfa() : -1;
    ini.SayiYaz(ma, QStringLiteral("RundownListPage"), std::max(aktif, 0));
    ini.MetinYaz(ma, QStringLiteral("LastOpened"), Main_LastOpened);

    const QString on = QStringLiteral("Preview");
    ini.SayiYaz(on, QStringLiteral("Fps"), Onizle_Fps);
    ini.SayiYaz(on, QStringLiteral("DpiScale"), Onizle_Olcek);
    ini.MantiksalYaz(on, QStringLiteral("Enabled"), Onizle_Aktif);
    ini.SayiYaz(on, QStringLiteral("PreviewSource"), Onizle_Kaynak);
    ini.MantiksalYaz(on, QStringLiteral("PreviewFlip"), Onizle_Flip);
    ini.MantiksalYaz(on, QStringLiteral("PreviewMirror"), Onizle_Mirror);

    const QString sp = QStringLiteral("Spot");
    ini.MetinYaz(sp, QStringLiteral("TimerText"), Spot_TimerText);
    for (int n = 1; n <= 10; ++n)
        ini.MetinYaz(sp, Sira(QStringLiteral("Text"), n), Spot_Text[size_t(n)]);

    const QString ye = QStringLiteral("Layout");
    ini.MantiksalYaz(ye, QStringLiteral("Story"), Yer_Story);
    ini.MantiksalYaz(ye, QStringLiteral("Speed"), Yer_Hiz);
    ini.MantiksalYaz(ye, QStringLiteral("Prompter"), Yer_Prompter);
    ini.MantiksalYaz(ye, QStringLiteral("Control"), Yer_Kumanda);
    ini.MantiksalYaz(ye, QStringLiteral("Message"), Yer_Mesaj);
    ini.MantiksalYaz(ye, QStringLiteral("Engine"), Yer_Engine);
    ini.MantiksalYaz(ye, QStringLiteral("CC"), Yer_CC);
    ini.MantiksalYaz(ye, QStringLiteral("Rundown"), Yer_Rundown);
    ini.MantiksalYaz(ye, QStringLiteral("RunMos"), Yer_RunMos);
    ini.MantiksalYaz(ye, QStringLiteral("RunFtp"), Yer_RunFtp);

    // KayitHatasi runs only when Kaydet failed. As it returns false, the whole expression is the
    // outcome of the save, with hata and the log filled on the way.
    return ini.Kaydet() || KayitHatasi(ini, hata);
}

bool TAyarOrtak::AyarlariUygula_Yerlesim(QWidget *pencere)
{
    // On each false return the window keeps the geometry it has, so the caller can fall back to a
    // placement of its own.
    if (!pencere)
        return false;
    const QString bolum = YerlesimBolum(*this);
    const TIniDosya ini(DizinCalisma + DosyaYerlesim);
    const int sira = ini.SayiOku(bolum, QStringLiteral("MonitorIndex"), 0);
    const QString metin = ini.MetinOku(bolum, QStringLiteral("MonitorRect"), QString());
    Corvane::TEkranOran oran;
    QRectF alan;
    // The order of the tests matters: OranCoz fills oran from the text, and only then can
    // EkranOraniUygula turn it into a rectangle on the stored monitor. The first test that fails
    // ends the chain.
    if (metin.isEmpty() || !Corvane::OranCoz(metin, oran) || !Corvane::EkranOraniUygula(sira, oran, alan))
        return false;
    // A rectangle without area (stored from a window that was off every
    // display) would restore an invisible window.
    const QRect r = alan.toRect();
    // Tested after rounding to whole pixels, because that is the form setGeometry receives.
    if (r.width() < 1 || r.height() < 1)
        return false;
    pencere->setGeometry(r);
    return true;
}

bool TAyarOrtak::AyarlariKaydet_Yerlesim(QWidget *pencere, QString *hata)
{
    // No window means nothing to store, which counts as success, so the caller has no error to
    // report.
    if (!pencere)
        return true;
    int sira = 0;
    Corvane::TEkranOran oran;
    // A window off every display has no placement worth keeping; the one
    // stored before stays.
    if (!Corvane::EkranOraniAl(pencere->geometry(), sira, oran))
        return true;
    const QString bolum = YerlesimBolum(*this);
    // The text and the monitor index are worked out before the file is locked, so the lock covers
    // little more than reading the file, setting two keys and writing it back.
    const QString metin = Corvane::OranMetin(oran);
    // The engine writes its own section of the same file, possibly at the
    // same moment: a locked read-modify-write keeps its change.
    QString neden;
    const bool tamam = TIniDosya::KilitliGuncelle(
        DizinCalisma + DosyaYerlesim,
        [&](TIniDosya &ini) {
            ini.SayiYaz(bolum, QStringLiteral("MonitorIndex"), sira);
            ini.MetinYaz(bolum, QStringLiteral("MonitorRect"), metin);
        },
        &neden);
    // The reason is logged even when the caller passed no hata. The placement on disk is not
    // needed for the running window, so the caller may carry on after a false.
    if (!tamam) {
        if (hata)
            *hata = neden;
        TProYardimci::GunlukYaz(QStringLiteral("Window placement not saved: ") + neden);
    }
    return tamam;
}

void TAyarOrtak::AyarlariGetir_EngineStudio()
{
    // The path is set here because TAyar::Init, which sets it for the Studio, is not part of the
    // shared head. DizinleriBul must have run before.
    AyarDosyaStudio = DizinCalisma + DosyaStudio;
    const TIniDosya ini(AyarDosyaStudio);
    // The defaults match those in AyarlariGetir_Studio: without the file or the keys, the remote
    // controller is off and the local link is on. Editor_Engine_Lokal therefore turns true here
    // although the field starts as false.
    Editor_Engine_UzakKumanda = ini.MantiksalOku(QStringLiteral("Engine"), QStringLiteral("RemoteController"), false);
    Editor_Engine_Lokal = ini.MantiksalOku(QStringLiteral("Engine"), QStringLiteral("Local"), true);
}
