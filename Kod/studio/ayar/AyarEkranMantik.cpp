/*
 * Turns the stored settings into a form of plain values and back, and holds the rules of that
 * exchange: ranges, fallbacks, combo texts and edits of the rundown list. AyarlariGoster builds
 * the form for display; the edited form comes back to Uygula, which stores it with AyarlariAl and
 * then tells the main window what to refresh. No control is touched here, so these rules work
 * without a window. Several combo texts are also compared when values are read, so changing an
 * entry changes which stored values are recognised.
 */
#include "studio/ayar/AyarEkranMantik.h"

#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/DilYardimci.h"

#include <QCollator>
#include <QFileInfo>
#include <algorithm>

namespace {

// Both texts are shown and also work as values: AyarlariAl compares the heading ratio with
// Varsayilan, and FTusKodu turns Yok into 0 because it does not start with F.
const QString Varsayilan = QStringLiteral("(Default)");
const QString Yok = QStringLiteral("(None)");

int Sinirla(int deger, int enAz, int enCok) { return std::clamp(deger, enAz, enCok); }

// A whole number read from a combo text; 0 when it is not one.
int SayiMetin(const QString &metin)
{
    bool tamam = false;
    const int n = metin.trimmed().toInt(&tamam);
    return tamam ? n : 0;
}

// Line ends are made alike first, or a carriage return would stay at the end of a path and spoil
// comparisons. Blank lines are kept, so an index here is the line number in the editor. An empty
// text gives one empty line, not an empty list.
QStringList Satirlar(const QString &memo)
{
    QString m = memo;
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return m.split(u'\n');
}

}   // namespace

// The stored gap is one of these texts and is compared letter by letter: "1.0" is found, "1" is
// not.
QStringList TAyarEkranMantik::ParaBoslukListe() { return {"0", "0.2", "0.5", "0.8", "1.0", "1.2", "1.5"}; }

// After the default come 40% to 120% in steps of 10, nine entries.
QStringList TAyarEkranMantik::BaslikOranListe()
{
    QStringList l{Varsayilan};
    for (int n = 40; n <= 120; n += 10)
        l << QString::number(n) + u'%';
    return l;
}

// The position in this list is the stored number, 0 to 4, so reordering the entries would change
// the meaning of saved settings.
QStringList TAyarEkranMantik::BasBoslukListe() { return {Varsayilan, "None", "Compact", "Normal", "Expanded"}; }

QStringList TAyarEkranMantik::FpsListe() { return {"15", "25", "30", "50", "60"}; }

QStringList TAyarEkranMantik::OlcekListe()
{
    return {"100", "125", "150", "175", "200", "225", "250", "300", "350", "400", "450", "500"};
}

QStringList TAyarEkranMantik::KisayolListe()
{
    QStringList l{Yok};
    for (int i = 1; i <= 12; ++i)
        l << QStringLiteral("F%1").arg(i);
    return l;
}

// The order is that of the four alignment buttons in the dialog, which finds the button to check
// by the index here.
QStringList TAyarEkranMantik::HizalaListe() { return {"Left", "Center", "Right", "Justify"}; }

// Codes 112 to 123 are F1 to F12, so 116 gives F5. Any other code, 0 included, shows as no key.
QString TAyarEkranMantik::FTusAdi(int Kod)
{
    return Kod >= 112 && Kod <= 123 ? QStringLiteral("F%1").arg(Kod - 111) : Yok;
}

// The reverse of FTusAdi: "F5" gives 111 + 5 = 116. "F13", the text for no key and an empty text
// give 0. The largest result is 123, so the cast to quint8 in AyarlariAl loses nothing.
int TAyarEkranMantik::FTusKodu(const QString &Ad)
{
    if (!Ad.startsWith(u'F'))
        return 0;
    bool tamam = false;
    const int n = Ad.mid(1).toInt(&tamam);
    return tamam && n >= 1 && n <= 12 ? 111 + n : 0;
}

// The order is that of the Kisayol array in the form: start and stop, faster, slower, blank
// screen, FTP update, go to cursor.
std::array<QString, 6> TAyarEkranMantik::KisayolVarsayilan() { return {"F5", "F6", "F7", "F8", "F9", "F12"}; }

// Lists the language files by name, with the system language and English moved to the front. Dizin
// must end with a separator, because the pattern and the file names are joined straight onto it.
QVector<TAyarEkranMantik::TDilSecenek> TAyarEkranMantik::DilListesi(const QString &Dizin, const QString &AktifDil,
                                                                    const QString &SistemDil)
{
    QStringList dosyalar;
    Corvane::DosyaListele(Dizin + QStringLiteral("*.lang"), dosyalar, Corvane::faArchive);
    QVector<TDilSecenek> liste;
    for (const QString &ad : dosyalar) {
        // After this test the last five characters are certain to be the extension, which
        // chopped(5) below takes off to get the code.
        if (!ad.endsWith(QLatin1String(".lang"), Qt::CaseInsensitive))
            continue;
        TDilSecenek s;
        s.Kod = ad.chopped(5);
        TIniDosya ini;
        ini.Yukle(Dizin + ad);
        s.Ad = ini.MetinOku(QStringLiteral("Language"), QStringLiteral("Name"), s.Kod);
        // The code passed as a default does not help if the file holds an empty name, so that case
        // is caught here.
        if (s.Ad.isEmpty())
            s.Ad = s.Kod;
        liste << s;
    }
    std::stable_sort(liste.begin(), liste.end(), [](const TDilSecenek &a, const TDilSecenek &b) {
        return a.Ad.compare(b.Ad, Qt::CaseInsensitive) < 0;
    });
    // Moves the first entry with this code to the front and leaves the order of the rest. A code
    // that is not in the list changes nothing.
    auto basaAl = [&liste](const QString &kod) {
        for (int i = 0; i < liste.size(); ++i)
            if (liste[i].Kod.compare(kod, Qt::CaseInsensitive) == 0) {
                liste.move(i, 0);
                return;
            }
    };
    if (!AktifDil.isEmpty())
        basaAl(QStringLiteral("EN"));
    // Runs after English so that the system language ends up before it: with DE, EN, TR in name
    // order and TR as the system language, the list becomes EN, DE, TR and then TR, EN, DE.
    // English as the system language needs no second move.
    if (!SistemDil.isEmpty() && SistemDil.compare(QLatin1String("EN"), Qt::CaseInsensitive) != 0)
        basaAl(SistemDil);
    return liste;
}

// Builds the form, pulling numbers into the range of their controls and clearing texts that have
// no combo entry. An empty MOS ID is filled in the settings themselves, which is why Ayar is not
// const; that change stays even when the dialog is cancelled.
TAyarForm TAyarEkranMantik::AyarlariGoster(TAyar &Ayar)
{
    if (Ayar.Mos_MosID.isEmpty())
        Ayar.Mos_MosID = QStringLiteral("Pravio");
    TAyarForm f;
    f.Dil = Ayar.AktifDil;
    f.Log = Ayar.LogAktif;
    f.YerlesimHatirla = Ayar.EkranYerlesimHatirla;

    f.DefaultFont = Ayar.AktifProfil.Editor_DefaultFont;
    f.DefaultFontBold = Ayar.AktifProfil.Editor_DefaultFontBold;
    f.DefaultFontSize = Sinirla(Ayar.AktifProfil.Editor_DefaultFontSize, FontEnAz, FontEnCok);
    f.DefaultFontAlign = Ayar.AktifProfil.Editor_DefaultFontAlign;
    // An unlisted gap becomes empty text, which AyarlariAl takes as "keep the stored value".
    f.ParaBosluk = ParaBoslukListe().contains(Ayar.Editor_ParaBosluk) ? Ayar.Editor_ParaBosluk : QString();
    // 0 and 100 both show as the default. Another number must match a list entry: 80 becomes "80%"
    // and is kept, while 85 is cleared below.
    f.BaslikOran = Ayar.Editor_BaslikOran == 0 || Ayar.Editor_BaslikOran == 100
                       ? Varsayilan
                       : QString::number(Ayar.Editor_BaslikOran) + u'%';
    if (!BaslikOranListe().contains(f.BaslikOran))
        f.BaslikOran.clear();
    f.BaslikRenkOto = Ayar.Editor_BaslikRenkOto;
    f.BaslikRenk = Ayar.Editor_BaslikRenk;
    f.BaslikRenk2 = Ayar.Editor_BaslikRenk2;
    f.BasBosluk = Sinirla(Ayar.Editor_BasBosluk, 0, 4);
    f.DefaultMarjin = Sinirla(Ayar.Editor_DefaultMarjin, MarjinEnAz, MarjinEnCok);
    f.RtlOpsiyon = Ayar.Editor_RtlOpsiyon;
    f.SonBelgeYukle = Ayar.SonBelgeKaydet;
    f.TakipSurekli = Ayar.Editor_TakipSurekli;
    f.KelimeBol = Ayar.Editor_KelimeBol;
    f.BookmarkParagraf = Ayar.Editor_BookmarkParagrafli;

    f.OnizleFlip = Ayar.Onizle_Flip;
    f.OnizleMirror = Ayar.Onizle_Mirror;
    f.OnizleFps = FpsListe().contains(QString::number(Ayar.Onizle_Fps)) ? QString::number(Ayar.Onizle_Fps) : QString();
    f.OnizleOlcek =
        OlcekListe().contains(QString::number(Ayar.Onizle_Olcek)) ? QString::number(Ayar.Onizle_Olcek) : QString();
    f.OnizleKaynak = Ayar.Onizle_Kaynak;

    f.EngineLokal = Ayar.Engine_Lokal;
    f.EngineLokalPort = Sinirla(Ayar.Engine_LokalPort, PortEnAz, PortEnCok);
    f.EngineUzakAdres = Ayar.Engine_UzakAdres;
    f.EngineUzakPort = Sinirla(Ayar.Engine_UzakPort, PortEnAz, PortEnCok);
    f.EngineUzakKumanda = Ayar.Engine_UzakKumanda;

    f.MosID = Ayar.Mos_MosID;
    f.MosPortL = Sinirla(Ayar.Mos_PortLower, MosPortEnAz, PortEnCok);
    f.MosPortU = Sinirla(Ayar.Mos_PortUpper, MosPortEnAz, PortEnCok);
    f.MosNcsAdres = Ayar.Mos_NcsAdres;
    f.MosNcsID = Ayar.Mos_NcsID;
    f.MosLog = Ayar.Mos_Logging;
    f.NcsListe = Ayar.Mos_Liste;
    f.AkislariTut = Ayar.Mos_AkislariTut;
    f.BaslikNodaSayfa = Ayar.Mos_BaslikNodaSayfaGoster;
    f.BasliktaSayfa = Ayar.Mos_BasliktaSayfaGoster;
    f.EkMetinler = Ayar.Mos_EkMetinler;
    f.HaberciGoster = Ayar.Mos_HaberciGoster;
    f.OtoGuncelOtoSec = Ayar.Mos_OtoGuncelOtoSec;
    f.AkislariBastaYukle = Ayar.Mos_AkislariBastaYukle;
    f.ParGizle = Ayar.Mos_ParGizle;
    // As many rows as the count says; the pairs that are not both empty fill them.
    const int adet = std::max(0, Ayar.Mos_ParGizleMetinAdet);
    // resize adds empty pairs, so rows that get no stored pair stay blank: with a count of 3 and
    // one filled pair, the grid shows that pair and two empty rows.
    f.ParGizleSatirlar.resize(adet);
    int satir = 0;
    for (const auto &p : Ayar.Mos_ParGizleMetinDizi) {
        if (satir >= adet)
            break;
        if (p.first.isEmpty() && p.second.isEmpty())
            continue;
        f.ParGizleSatirlar[satir++] = p;
    }
    f.YorumAyiraclar = Ayar.Mos_YorumAyiraclar;
    f.YorumAyiracA = Ayar.Mos_YorumAyiracA;
    f.YorumAyiracB = Ayar.Mos_YorumAyiracB;
    f.YorumRenkA = Ayar.Mos_YorumAyiracRenkA;
    f.YorumRenkB = Ayar.Mos_YorumAyiracRenkB;

    f.INewsAdres = Ayar.INews.Adres;
    f.INewsPort = Sinirla(Ayar.INews.Port, PortEnAz, PortEnCok);
    f.INewsKullanici = Ayar.INews.Kullanici;
    f.INewsParola = Ayar.INews.Parola;
    f.FtpSecure = Ayar.INews.FtpSecure;
    f.FtpPassive = Ayar.INews.FtpPassive;
    f.FtpBinary = Ayar.INews.FtpBinary;
    f.INewsDizin = Ayar.INews.AnaDizin;
    f.INewsTumAra = Ayar.INews.TumAra.isEmpty() ? QStringLiteral(".RUNDOWN") : Ayar.INews.TumAra;
    // Stored paths are separated by semicolons, the editor wants one to a line. RundownListeMetni
    // is the way back.
    f.INewsRundownMetin = QString(Ayar.INews.RundownListe).replace(u';', u'\n');
    f.INewsLog = Ayar.INews_Logging;
    f.CCGizle = Ayar.INews_CCGizle;
    // Old settings may have both options on; hiding wins.
    f.CCRenkli = Ayar.INews_CCRenkli && !Ayar.INews_CCGizle;
    f.INewsEnabled = Ayar.INews_Enabled;

    f.KisayolAktif = Ayar.Kisayol_Aktif;
    f.Kisayol = {FTusAdi(Ayar.Kisayol_BaslatDurdur), FTusAdi(Ayar.Kisayol_HizYukari),
                 FTusAdi(Ayar.Kisayol_HizAsagi),     FTusAdi(Ayar.Kisayol_BosEkran),
                 FTusAdi(Ayar.Kisayol_FtpGuncelle),  FTusAdi(Ayar.Kisayol_ImleceGit)};
    return f;
}

// Takes off the blank rows at the end and keeps those in between, so the rows before the last
// filled one hold their places. Filled, blank, filled, blank gives three rows. With no filled row
// son stays -1 and the result is empty.
QVector<QPair<QString, QString>> TAyarEkranMantik::ParGizleParlari(const QVector<QPair<QString, QString>> &Satirlar)
{
    int son = -1;
    for (int i = 0; i < Satirlar.size(); ++i)
        if (!Satirlar[i].first.isEmpty() || !Satirlar[i].second.isEmpty())
            son = i;
    return Satirlar.mid(0, son + 1);
}

// Spaces around a path and blank lines are dropped here, so the edit functions may leave blank
// lines in the text.
QStringList TAyarEkranMantik::RundownSatirlari(const QString &Memo)
{
    QStringList l;
    for (const QString &s : Satirlar(Memo)) {
        const QString k = s.trimmed();
        if (!k.isEmpty())
            l << k;
    }
    return l;
}

// Each path is followed by a semicolon, the last one too: A, a blank line and B give "A;B;".
QString TAyarEkranMantik::RundownListeMetni(const QString &Memo)
{
    QString m;
    for (const QString &s : RundownSatirlari(Memo))
        m += s + u';';
    return m;
}

// Copies the form into the settings and applies the ranges once more, so a form that did not come
// from the dialog cannot store a number outside them. The language is not handled here but in
// Uygula, because it has to be loaded as well.
void TAyarEkranMantik::AyarlariAl(const TAyarForm &f, TAyar &Ayar)
{
    Ayar.LogAktif = f.Log;
    Ayar.EkranYerlesimHatirla = f.YerlesimHatirla;

    Ayar.AktifProfil.Editor_DefaultFont = f.DefaultFont;
    Ayar.AktifProfil.Editor_DefaultFontBold = f.DefaultFontBold;
    Ayar.AktifProfil.Editor_DefaultFontSize = Sinirla(f.DefaultFontSize, FontEnAz, FontEnCok);
    Ayar.AktifProfil.Editor_DefaultFontAlign = f.DefaultFontAlign;
    // A stored gap that is not an entry (the default "0.1") stays: storing the
    // empty text would leave the style sheet with a margin of no number.
    if (!f.ParaBosluk.isEmpty())
        Ayar.Editor_ParaBosluk = f.ParaBosluk;
    // No selection and the default entry are both stored as 100; "80%" loses its sign and becomes
    // 80.
    if (f.BaslikOran.isEmpty() || f.BaslikOran == Varsayilan)
        Ayar.Editor_BaslikOran = 100;
    else
        Ayar.Editor_BaslikOran = SayiMetin(QString(f.BaslikOran).remove(u'%'));
    Ayar.Editor_BaslikRenkOto = f.BaslikRenkOto;
    Ayar.Editor_BaslikRenk = f.BaslikRenk;
    Ayar.Editor_BaslikRenk2 = f.BaslikRenk2;
    Ayar.Editor_BasBosluk = quint8(Sinirla(f.BasBosluk, 0, 4));
    Ayar.Editor_DefaultMarjin = Sinirla(f.DefaultMarjin, MarjinEnAz, MarjinEnCok);
    Ayar.Editor_RtlOpsiyon = f.RtlOpsiyon;
    if (!f.RtlOpsiyon)
        Ayar.Editor_RtlAktif = false;   // never right to left without the option
    Ayar.SonBelgeKaydet = f.SonBelgeYukle;
    Ayar.Editor_TakipSurekli = f.TakipSurekli;
    Ayar.Editor_KelimeBol = f.KelimeBol;
    Ayar.Editor_BookmarkParagrafli = f.BookmarkParagraf;

    Ayar.Onizle_Flip = f.OnizleFlip;
    Ayar.Onizle_Mirror = f.OnizleMirror;
    // Empty text reads as 0 and is raised to 15, so the rate is at least 15 when Uygula divides by
    // it.
    Ayar.Onizle_Fps = Sinirla(SayiMetin(f.OnizleFps), 15, 60);
    Ayar.Onizle_Olcek = f.OnizleOlcek.isEmpty() ? 100 : Sinirla(SayiMetin(f.OnizleOlcek), 100, 250);
    Ayar.Onizle_Kaynak = f.OnizleKaynak;

    Ayar.Engine_LokalPort = Sinirla(f.EngineLokalPort, PortEnAz, PortEnCok);
    Ayar.Engine_UzakPort = Sinirla(f.EngineUzakPort, PortEnAz, PortEnCok);
    Ayar.Engine_UzakAdres = f.EngineUzakAdres;
    Ayar.Engine_Lokal = f.EngineLokal;
    Ayar.Engine_UzakKumanda = f.EngineUzakKumanda;

    Ayar.Mos_MosID = f.MosID.trimmed().isEmpty() ? QStringLiteral("Pravio") : f.MosID.trimmed();
    Ayar.Mos_PortLower = Sinirla(f.MosPortL, MosPortEnAz, PortEnCok);
    Ayar.Mos_PortUpper = Sinirla(f.MosPortU, MosPortEnAz, PortEnCok);
    Ayar.Mos_NcsAdres = f.MosNcsAdres;
    Ayar.Mos_NcsID = f.MosNcsID;
    Ayar.Mos_Logging = f.MosLog;
    Ayar.Mos_Liste = f.NcsListe;
    Ayar.Mos_AkislariTut = f.AkislariTut;
    Ayar.Mos_BaslikNodaSayfaGoster = f.BaslikNodaSayfa;
    Ayar.Mos_BasliktaSayfaGoster = f.BasliktaSayfa;
    Ayar.Mos_EkMetinler = f.EkMetinler;
    Ayar.Mos_HaberciGoster = f.HaberciGoster;
    Ayar.Mos_OtoGuncelOtoSec = f.OtoGuncelOtoSec;
    Ayar.Mos_AkislariBastaYukle = f.AkislariBastaYukle;
    // These three lines depend on their order: the count is taken from the trimmed list, and
    // hiding is turned off when no pair is left, whatever the checkbox says.
    Ayar.Mos_ParGizleMetinDizi = ParGizleParlari(f.ParGizleSatirlar);
    Ayar.Mos_ParGizleMetinAdet = int(Ayar.Mos_ParGizleMetinDizi.size());
    Ayar.Mos_ParGizle = f.ParGizle && Ayar.Mos_ParGizleMetinAdet > 0;
    Ayar.Mos_YorumAyiraclar = f.YorumAyiraclar;
    Ayar.Mos_YorumAyiracA = f.YorumAyiracA;
    Ayar.Mos_YorumAyiracB = f.YorumAyiracB;
    Ayar.Mos_YorumAyiracRenkA = f.YorumRenkA;
    Ayar.Mos_YorumAyiracRenkB = f.YorumRenkB;

    // The assignment replaces the whole INews value, and INewsBaglanti does not fill RundownListe,
    // so the list must be set after it.
    Ayar.INews = INewsBaglanti(f);
    Ayar.INews.AnaDizin = f.INewsDizin;
    Ayar.INews.TumAra = f.INewsTumAra;
    Ayar.INews.RundownListe = RundownListeMetni(f.INewsRundownMetin);
    Ayar.INews_Logging = f.INewsLog;
    Ayar.INews_CCGizle = f.CCGizle;
    Ayar.INews_CCRenkli = f.CCRenkli;
    Ayar.INews_Enabled = f.INewsEnabled;

    Ayar.Kisayol_Aktif = f.KisayolAktif;
    Ayar.Kisayol_BaslatDurdur = quint8(FTusKodu(f.Kisayol[0]));
    Ayar.Kisayol_HizYukari = quint8(FTusKodu(f.Kisayol[1]));
    Ayar.Kisayol_HizAsagi = quint8(FTusKodu(f.Kisayol[2]));
    Ayar.Kisayol_BosEkran = quint8(FTusKodu(f.Kisayol[3]));
    Ayar.Kisayol_FtpGuncelle = quint8(FTusKodu(f.Kisayol[4]));
    Ayar.Kisayol_ImleceGit = quint8(FTusKodu(f.Kisayol[5]));
}

// Used both for saving and for a connection from the open dialog, so the two get the same fields
// and the same port range. RundownListe is left at its default.
TAyar::TINewsAdres TAyarEkranMantik::INewsBaglanti(const TAyarForm &f)
{
    TAyar::TINewsAdres b;
    b.Adres = f.INewsAdres;
    b.Port = Sinirla(f.INewsPort, PortEnAz, PortEnCok);
    b.Kullanici = f.INewsKullanici;
    b.Parola = f.INewsParola;
    b.FtpSecure = f.FtpSecure;
    b.FtpPassive = f.FtpPassive;
    b.FtpBinary = f.FtpBinary;
    b.AnaDizin = f.INewsDizin;
    b.TumAra = f.INewsTumAra;
    return b;
}

// Adds Yol as the last line. When it is refused, Memo stays unchanged and Mesaj holds the reason;
// on success Mesaj is not touched.
bool TAyarEkranMantik::RundownEkle(QString &Memo, const QString &Yol, QString &Mesaj)
{
    QStringList l = Satirlar(Memo);
    for (const QString &s : l)
        if (s.compare(Yol, Qt::CaseInsensitive) == 0) {
            Mesaj = QStringLiteral("'%1' rundown already exists!").arg(Yol);
            return false;
        }
    // An empty memo arrives as one empty line; without this the first path would land on the
    // second line.
    if (l.size() == 1 && l[0].isEmpty())
        l.clear();
    l << Yol;
    Memo = l.join(u'\n');
    return true;
}

// A line number outside the text removes the first line. There is at least one line to remove,
// since Satirlar gives one even for an empty memo.
void TAyarEkranMantik::RundownSil(QString &Memo, int Satir)
{
    QStringList l = Satirlar(Memo);
    if (Satir < 0 || Satir >= l.size())
        Satir = 0;
    l.removeAt(Satir);
    Memo = l.join(u'\n');
}

int TAyarEkranMantik::RundownTasi(QString &Memo, int Satir, int Yon)
{
    QStringList l = Satirlar(Memo);
    const int hedef = Satir + Yon;
    if (Satir < 0 || Satir >= l.size() || hedef < 0 || hedef >= l.size())
        return Satir;
    l.swapItemsAt(Satir, hedef);
    Memo = l.join(u'\n');
    return hedef;
}

// One path gives "1 rundown found", two give "2 rundowns found", followed by the paths one to a
// line. An empty list gives empty text.
QString TAyarEkranMantik::RundownBulSoru(const QStringList &Bulunan)
{
    if (Bulunan.isEmpty())
        return {};
    return QStringLiteral("%1 %2 found. Replace the Rundown List?\r\n\r\n")
               .arg(Bulunan.size())
               .arg(Bulunan.size() > 1 ? QStringLiteral("rundowns") : QStringLiteral("rundown"))
           + Bulunan.join(QStringLiteral("\r\n"));
}

// Tells whether the present connection goes to a host other than the chosen one. The comparison is
// by exact text, so for the local engine "localhost" would count as another host.
bool TAyarEkranMantik::EngineKesilmeli(const TAyar &Ayar, const QString &Host)
{
    if (Ayar.Engine_Lokal)
        return Host != QLatin1String("127.0.0.1");
    return Host != Ayar.Engine_UzakAdres;
}

// Stores the form first, since the calls after it pass on or work from the new settings. Without a
// main window the values are still stored and the language is still loaded. The result is false
// when the global save fails, and the refresh calls below it run all the same.
bool TAyarEkranMantik::Uygula(const TAyarForm &Form, TAyar &Ayar, IAyarEkranAna *Ana, QString *Hata)
{
    AyarlariAl(Form, Ayar);
    if (Ana)
        Ana->MosAyarlariAl(Ayar);
    if (Ana) {
        // The interval is in whole milliseconds: 25 frames give 40, 60 give 16. With the preview
        // off it is 0 and no division is made.
        const bool acik = Ayar.Onizle_Aktif && Ayar.Onizle_Fps > 0;
        Ana->OnizleSaatAyarla(acik, acik ? 1000 / Ayar.Onizle_Fps : 0);
        Ana->RtlButonGorunur(Ayar.Editor_RtlOpsiyon);
        Ana->INewsRundownListeAta(RundownSatirlari(Form.INewsRundownMetin));
    }
    bool tamam = true;
    // An empty code means that no language was selected. The language stays, the global save is
    // skipped, and the result is true with Hata untouched.
    if (!Form.Dil.isEmpty()) {
        Ayar.AktifDil = Form.Dil;
        TDil::DilYukle(Ayar.AktifDil);
        if (Ana)
            Ana->DilUygula();
        tamam = Ayar.AyarlariKaydet_Global(Hata);
    }
    if (Ana) {
        Ana->EngineHazirla();
        QString host;
        // EngineBagli has to come first in the condition, because it fills host for the
        // comparison.
        if (Ana->EngineBagli(host) && EngineKesilmeli(Ayar, host))
            Ana->EngineBaglantiKes();
        Ana->EditorStilAyarla();
        Ana->OnizleFlipAyarla(Ayar.Onizle_Flip);
        Ana->GlobalTuslarAktif(Ayar.Kisayol_Aktif);
        Ana->EditorChange();
        Ana->OnizleKomutAktif();
    }
    return tamam;
}
