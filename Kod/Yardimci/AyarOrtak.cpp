/*
 * Finds the folders, reads and writes the presenter profiles and the global settings, and holds
 * the language texts for the record both programs derive from. AyarlarBaslat drives the start:
 * folders first, because the settings paths are built on DizinCalisma, then the log switch, the
 * registration and the log binding, and the profiles last. The global file is read by a separate
 * call. Readers hand their opened INI object to OkunamayaniKenaraAl, which gathers notices until
 * OkunamayanlarAl empties the list. The registered pointer is atomic and the language table sits
 * behind a mutex, so other threads may read both.
 */
#include "Yardimci/AyarOrtak.h"

#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/Corvane/Nesneler.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

namespace {

// Points at a record owned elsewhere; nothing here deletes it. It goes back to null when the
// registered record is destroyed.
std::atomic<TAyarOrtak *> programAyar{nullptr};

// Gives a folder path one closing slash so file names can be appended directly: "/srv/a" becomes
// "/srv/a/", and "/srv/a/" stays. An empty path stays empty, since a slash alone would name the
// file-system root.
QString SonEgik(QString yol)
{
    yol = QDir::fromNativeSeparators(yol);
    if (!yol.isEmpty() && !yol.endsWith(u'/'))
        yol += u'/';
    return yol;
}

const QString BolumProfiller = QStringLiteral("Profiles");

}   // namespace

TAyarOrtak *AyarOrtakGetir() { return programAyar.load(); }

void AyarOrtakKaydet(TAyarOrtak *ayar) { programAyar.store(ayar); }

TAyarOrtak::TAyarOrtak(TProgramTur tur) : tur_(tur) {}

TAyarOrtak::~TAyarOrtak()
{
    // The exchange clears the pointer only while it still names this record; destroying a record
    // that is not the registered one leaves the registration alone. It needs a variable for the
    // expected value, hence the copy of this.
    TAyarOrtak *ben = this;
    programAyar.compare_exchange_strong(ben, nullptr);
}

QString TAyarOrtak::ProgramAdi() const
{
    return tur_ == TProgramTur::Engine ? QStringLiteral("Engine") : QStringLiteral("Studio");
}

QString TAyarOrtak::DizinCalismaKokGetir()
{
    for (auto konum : {QStandardPaths::DocumentsLocation, QStandardPaths::GenericDataLocation}) {
        const QString yol = QStandardPaths::writableLocation(konum);
        if (!yol.isEmpty())
            return SonEgik(yol);
    }
    // Never the file-system root: settings would land in "/Pravio Studio/".
    const QString ev = QDir::homePath();
    // QDir::homePath gives the root path when no home is set, so "/" counts as having none and the
    // temporary folder is the last resort.
    if (!ev.isEmpty() && ev != QLatin1String("/"))
        return SonEgik(ev);
    return SonEgik(QDir::tempPath());
}

void TAyarOrtak::Create()
{
    // The profile file's path is built from DizinCalisma, so the folders have to be known first.
    DizinleriBul();
    ProfilleriYukle();
}

void TAyarOrtak::DizinleriBul()
{
    // applicationDirPath needs an application object; without one the current folder stands in.
    DizinProgram =
        QCoreApplication::instance() ? SonEgik(QCoreApplication::applicationDirPath()) : SonEgik(QDir::currentPath());

    QString onbellek = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (onbellek.isEmpty())
        onbellek = QDir::homePath() + QStringLiteral("/.cache");
    DizinLog = SonEgik(onbellek) + QStringLiteral("Pravio Studio/Logs/");

    // PRAVIO_HOME is taken as the working folder itself, with no "Pravio Studio/" added. A
    // relative value is resolved against the current folder: "data" started in /srv gives
    // /srv/data/. The log folder above does not follow it.
    const QString ozel = qEnvironmentVariable("PRAVIO_HOME");
    if (!ozel.isEmpty())
        DizinCalisma = SonEgik(QDir(ozel).absolutePath());
    else
        DizinCalisma = DizinCalismaKokGetir() + QStringLiteral("Pravio Studio/");
    QDir().mkpath(DizinCalisma);
}

bool TAyarOrtak::DilKoduGecerli(const QString &kod)
{
    // "tr", "PT-BR" and "zh_Hans" match; an empty code, "en-" and "../x" do not. Neither a dot nor
    // a slash is accepted, so the code cannot lead out of the language folder. Being static, the
    // pattern is built once.
    static const QRegularExpression bicim(QStringLiteral("^[A-Za-z]{1,8}([-_][A-Za-z0-9]{1,8})?$"));
    return bicim.match(kod).hasMatch();
}

void TAyarOrtak::Free() { AktifDilVeriAta(nullptr); }

std::shared_ptr<const TDilVeri> TAyarOrtak::AktifDilVeri() const
{
    // The copy made under the lock shares ownership, so the caller's table stays alive and
    // unchanged even when another one is set meanwhile.
    std::lock_guard<std::mutex> k(dilKilit_);
    return dilVeri_;
}

void TAyarOrtak::AktifDilVeriAta(std::shared_ptr<const TDilVeri> veri)
{
    std::shared_ptr<const TDilVeri> eski;
    {
        std::lock_guard<std::mutex> k(dilKilit_);
        eski = std::move(dilVeri_);
        dilVeri_ = std::move(veri);
    }
    // eski is released here, outside the lock; readers still holding it keep it alive.
}

QStringList TAyarOrtak::OkunamayanlarAl() { return std::exchange(okunamayanlar_, {}); }

void TAyarOrtak::OkunamayaniKenaraAl(const TIniDosya &ini)
{
    if (!ini.Yuklenemedi() || tur_ != TProgramTur::Studio)
        return;
    const QString dosya = ini.DosyaAdi();
    QString yeni, hata;
    // A folder or device of that name is not moved; nothing is saved over it either.
    if (QFileInfo(dosya).isFile())
        yeni = TIniDosya::KenaraAl(dosya, &hata);
    QString bildiri;
    if (!yeni.isEmpty()) {
        TProYardimci::GunlukYaz(QStringLiteral("Settings file moved aside: ") + dosya + QStringLiteral(" -> ") + yeni);
        bildiri = QStringLiteral("The settings file \"%1\" could not be read (%2). It was moved aside as \"%3\" and "
                                 "default settings are used in its place.")
                      .arg(QFileInfo(dosya).fileName(), ini.Hata(), yeni);
    } else {
        TProYardimci::GunlukYaz(QStringLiteral("Settings file not read and left as it is: ") + dosya
                                + (hata.isEmpty() ? QString() : QStringLiteral(": ") + hata));
        bildiri = QStringLiteral("The settings file \"%1\" could not be read (%2). Default settings are used; the file "
                                 "is left as it is and not saved over.")
                      .arg(dosya, ini.Hata());
    }
    // Whole texts are compared: a file left in place gives the same notice on each read and is
    // listed once until the list is handed over.
    if (!okunamayanlar_.contains(bildiri))
        okunamayanlar_ << bildiri;
}

void TAyarOrtak::ProfilleriYukle()
{
    const TIniDosya ini(DizinCalisma + QStringLiteral("PV Profiles.ini"));
    OkunamayaniKenaraAl(ini);
    const int adet = ini.SayiOku(BolumProfiller, QStringLiteral("Count"), 0);
    // Count and index are forced into range: Count 3 with index 7 gives index 2, Count 250 gives
    // 100 profiles, and -1 means that no profile is selected.
    const int n = std::clamp(adet, 0, 100);
    const int sira = ini.SayiOku(BolumProfiller, QStringLiteral("ActiveProfileIndex"), -1);
    SecilenProfilSira = n == 0 ? -1 : std::clamp(sira, -1, n - 1);
    if (adet != n || sira != SecilenProfilSira)
        TProYardimci::GunlukYaz(
            QStringLiteral("PV Profiles.ini: Count %1 and ActiveProfileIndex %2 out of range, %3 and %4 used")
                .arg(adet)
                .arg(sira)
                .arg(n)
                .arg(SecilenProfilSira));

    // Clearing first gives fresh entries. Resizing alone would keep old values in fields whose key
    // is now missing.
    Profiller.clear();
    Profiller.resize(n);
    for (int i = 0; i < n; ++i) {
        const QString b = QStringLiteral("Profile_") + QString::number(i);
        TAyarProfil &p = Profiller[i];
        p.Baslik = ini.MetinOku(b, QStringLiteral("Name"));
        // The presence of the key decides, not its value, so a profile can override the base with
        // an empty font or with bold switched off.
        p.Editor_DefaultFont_Set = ini.AnahtarVar(b, QStringLiteral("DefaultFont"));
        if (p.Editor_DefaultFont_Set)
            p.Editor_DefaultFont = ini.MetinOku(b, QStringLiteral("DefaultFont"));
        p.Editor_DefaultFontBold_Set = ini.AnahtarVar(b, QStringLiteral("DefaultFontBold"));
        if (p.Editor_DefaultFontBold_Set)
            p.Editor_DefaultFontBold = ini.MantiksalOku(b, QStringLiteral("DefaultFontBold"), false);
        p.Editor_DefaultFontSize_Set = ini.AnahtarVar(b, QStringLiteral("DefaultFontSize"));
        if (p.Editor_DefaultFontSize_Set)
            p.Editor_DefaultFontSize = ini.SayiOku(b, QStringLiteral("DefaultFontSize"), 0);
        p.Editor_DefaultFontAlign_Set = ini.AnahtarVar(b, QStringLiteral("DefaultFontAlign"));
        if (p.Editor_DefaultFontAlign_Set)
            p.Editor_DefaultFontAlign = ini.MetinOku(b, QStringLiteral("DefaultFontAlign"));
    }
}

bool TAyarOrtak::ProfilleriKaydet(QString *hata)
{
    TIniDosya ini;   // rebuilt from the list alone
    // Starting from an empty object drops what the list no longer has: after going from three
    // profiles to two, no Profile_2 section is written. A value whose flag is off gets no key,
    // which the reader takes as not set.
    ini.SayiYaz(BolumProfiller, QStringLiteral("Count"), int(Profiller.size()));
    ini.SayiYaz(BolumProfiller, QStringLiteral("ActiveProfileIndex"), SecilenProfilSira);
    for (int i = 0; i < Profiller.size(); ++i) {
        const QString b = QStringLiteral("Profile_") + QString::number(i);
        const TAyarProfil &p = Profiller[i];
        ini.MetinYaz(b, QStringLiteral("Name"), p.Baslik);
        if (p.Editor_DefaultFont_Set)
            ini.MetinYaz(b, QStringLiteral("DefaultFont"), p.Editor_DefaultFont);
        if (p.Editor_DefaultFontBold_Set)
            ini.MantiksalYaz(b, QStringLiteral("DefaultFontBold"), p.Editor_DefaultFontBold);
        if (p.Editor_DefaultFontSize_Set)
            ini.SayiYaz(b, QStringLiteral("DefaultFontSize"), p.Editor_DefaultFontSize);
        if (p.Editor_DefaultFontAlign_Set)
            ini.MetinYaz(b, QStringLiteral("DefaultFontAlign"), p.Editor_DefaultFontAlign);
    }
    if (ini.Kaydet(DizinCalisma + QStringLiteral("PV Profiles.ini")))
        return true;
    if (hata)
        *hata = ini.Hata();
    return false;
}

void TAyarOrtak::ProfiliAktifEt(int ProfilSira)
{
    // Choosing the current index again does nothing, so edits to that profile take effect only
    // after another index, such as -1, has been set in between.
    if (ProfilSira == SecilenProfilSira)
        return;
    // Going back to the base first keeps the previous profile's overrides from leaking into the
    // next. With a base size of 170, a profile that sets only bold still gets 170. An index
    // outside the list ends with the base and -1.
    AktifProfil = AnaProfilKayit;
    SecilenProfilSira = -1;
    if (Profiller.isEmpty() || ProfilSira < 0 || ProfilSira >= Profiller.size())
        return;
    SecilenProfilSira = ProfilSira;
    const TAyarProfil &p = Profiller[ProfilSira];
    if (p.Editor_DefaultFont_Set)
        AktifProfil.Editor_DefaultFont = p.Editor_DefaultFont;
    if (p.Editor_DefaultFontBold_Set)
        AktifProfil.Editor_DefaultFontBold = p.Editor_DefaultFontBold;
    if (p.Editor_DefaultFontSize_Set)
        AktifProfil.Editor_DefaultFontSize = p.Editor_DefaultFontSize;
    if (p.Editor_DefaultFontAlign_Set)
        AktifProfil.Editor_DefaultFontAlign = p.Editor_DefaultFontAlign;
}

void TAyarOrtak::AyarlariGetir_Global()
{
    AyarDosyaGlobal = DizinCalisma + QStringLiteral("PV Global Settings.ini");
    SistemDil = Corvane::SistemDilKodu();
    const TIniDosya ini(AyarDosyaGlobal);
    OkunamayaniKenaraAl(ini);
    AktifDil = ini.MetinOku(QStringLiteral("Global"), QStringLiteral("Language")).toUpper();
    AyarSurum = ini.MetinOku(QStringLiteral("Global"), QStringLiteral("Version"));
    // The code names a language file: anything but a plain code is dropped here.
    if (!AktifDil.isEmpty() && !DilKoduGecerli(AktifDil)) {
        TProYardimci::GunlukYaz(QStringLiteral("PV Global Settings.ini: language code ignored: ") + AktifDil);
        AktifDil.clear();
    }
    // A missing, an empty and a rejected code all end here with the system's language.
    if (AktifDil.isEmpty())
        AktifDil = Corvane::SistemDilKodu();
}

bool TAyarOrtak::AyarlariKaydet_Global(QString *hata)
{
    QDir().mkpath(DizinCalisma);
    AyarDosyaGlobal = DizinCalisma + QStringLiteral("PV Global Settings.ini");
    TIniDosya ini(AyarDosyaGlobal);
    ini.MetinYaz(QStringLiteral("Global"), QStringLiteral("Language"), AktifDil);
    ini.MetinYaz(QStringLiteral("Global"), QStringLiteral("Version"), QLatin1String(ProgramSurum));
    // When the global file fails, the profiles are not attempted and hata names the global file's
    // reason.
    if (!ini.Kaydet()) {
        if (hata)
            *hata = ini.Hata();
        return false;
    }
    return ProfilleriKaydet(hata);
}

void AyarlarBaslat(TAyarOrtak &ayar)
{
    // The hooks come first because GunlukAyariOku may already open an INI file.
    TIniDosya::GunlukKancasiAta([](const QString &metin) { TProYardimci::GunlukYaz(metin); });
    TSonDosyalar::GunlukKancasiAta([](const QString &metin) { TProYardimci::GunlukYaz(metin); });
    Corvane::TGlobalTuslar::Logla = [](const QString &metin) { TProYardimci::GunlukYaz(metin); };
    // The log is on (when set so) before the first check that may report:
    // the profile count here, the language code when the settings are read.
    ayar.DizinleriBul();
    ayar.LogAktif = ayar.GunlukAyariOku();
    AyarOrtakKaydet(&ayar);
    TProYardimci::GunlukBagla(&ayar.LogAktif, ayar.DizinLog, ayar.ProgramAdi());
    ayar.ProfilleriYukle();
}
