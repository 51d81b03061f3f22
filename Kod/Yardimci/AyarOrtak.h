#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <atomic>
#include <memory>
#include <mutex>

class QWidget;
class TIniDosya;

// The version written into the global and user settings and compared by the
// release check.
inline constexpr const char ProgramSurum[] = "3.9.1";

// Name of the window-message channel the engine posts to the Studio on
// (codes 10, 11, 20).
inline constexpr const char ProMesajKodu[] = "PravioStudio";

enum class TProgramTur { Studio, Engine };

// A font profile. In a presenter profile only the values whose _Set flag is
// true override the base profile; the base and active profiles carry no flags.
struct TAyarProfil {
    QString Baslik;
    QString Editor_DefaultFont;
    bool Editor_DefaultFont_Set = false;
    bool Editor_DefaultFontBold = false;
    bool Editor_DefaultFontBold_Set = false;
    int Editor_DefaultFontSize = 0;
    bool Editor_DefaultFontSize_Set = false;
    QString Editor_DefaultFontAlign;
    bool Editor_DefaultFontAlign_Set = false;

    bool operator==(const TAyarProfil &) const = default;
};

// Loaded language texts, key "<Section>_<Name>".
using TDilVeri = QHash<QString, QString>;

// The head of the settings record that both programs share: the Studio's
// TAyar and the engine's record derive from it. Loaded, edited and saved on the
// UI thread; the few fields other threads read are atomic (LogAktif) or set
// before any worker starts (folders, AktifDil, SistemDil). The language texts
// are an immutable snapshot replaced whole, so a lookup on a worker thread
// never sees a half-filled table.
class TAyarOrtak {
public:
    explicit TAyarOrtak(TProgramTur tur);
    virtual ~TAyarOrtak();
    TAyarOrtak(const TAyarOrtak &) = delete;
    TAyarOrtak &operator=(const TAyarOrtak &) = delete;

    // --- the common head ---
    TAyarProfil AnaProfilKayit;
    TAyarProfil AktifProfil;
    QVector<TAyarProfil> Profiller;
    int SecilenProfilSira = -1;
    QString AktifDil;
    bool AktifDilRTL = false;
    QString SistemDil;
    QString AyarSurum;
    QString DizinProgram;   // all folders end with "/"
    QString DizinCalisma;
    QString DizinLog;
    std::atomic<bool> LogAktif{false};
    bool EkranYerlesimHatirla = false;
    bool Editor_Engine_Lokal = false;
    bool Editor_Engine_UzakKumanda = false;
    quint8 KontrolBasSonGit = 0;

    QString AyarDosyaGlobal;
    QString AyarDosyaStudio;

    TProgramTur ProgramTur() const { return tur_; }
    // "Studio" or "Engine": the program's sub-folder of the log folder.
    QString ProgramAdi() const;

    // Folders (program, log, working folder; the working folder is created)
    // and the presenter profiles.
    void Create();
    // The folders alone.
    void DizinleriBul();
    // The log switch as the program's settings file holds it, read before
    // anything else so the start-up checks can log (false by default).
    virtual bool GunlukAyariOku() const { return false; }
    // Releases the language texts; again does nothing.
    void Free();

    // Root of the working folder, ending with "/": the documents folder, else
    // the application-data folder, else HOME (never the file-system root).
    static QString DizinCalismaKokGetir();

    void ProfilleriYukle();
    bool ProfilleriKaydet(QString *hata = nullptr);
    void ProfiliAktifEt(int ProfilSira);

    void AyarlariGetir_Global();
    // Global file, then the profiles. False (with the reason) when a file
    // could not be written; the caller reports it.
    bool AyarlariKaydet_Global(QString *hata = nullptr);

    // ---- both builds, defined in AyarStudio.cpp ----
    // The main window's placement in "PV User Layouts.ini", in the program's
    // own section ("Editor" for the Studio, "Engine" for the engine).
    bool AyarlariUygula_Yerlesim(QWidget *pencere);
    bool AyarlariKaydet_Yerlesim(QWidget *pencere, QString *hata = nullptr);
    // The Studio's engine-link choice, [Engine] RemoteController and Local of
    // "PV Studio Settings.ini", into Editor_Engine_UzakKumanda/_Lokal.
    void AyarlariGetir_EngineStudio();

    // The notices for settings files that existed but could not be read
    // (moved aside, or left alone when that failed); each file's once.
    // Given once: the list is empty afterwards. The Studio shows them.
    QStringList OkunamayanlarAl();

    // True when the code may name a language file: letters, with an optional
    // "-"/"_" region part (the code becomes part of a path).
    static bool DilKoduGecerli(const QString &kod);
    // Language texts (TDil fills them). Null until a language file was loaded.
    std::shared_ptr<const TDilVeri> AktifDilVeri() const;
    void AktifDilVeriAta(std::shared_ptr<const TDilVeri> veri);

protected:
    // After a read: a Studio settings file that exists but was not read is
    // moved aside (a save would replace every line it has), logged and noted
    // for the operator. The engine moves nothing; its saves do not write over
    // such a file (TIniDosya refuses) and log why.
    void OkunamayaniKenaraAl(const TIniDosya &ini);

private:
    const TProgramTur tur_;
    QStringList okunamayanlar_;
    mutable std::mutex dilKilit_;
    std::shared_ptr<const TDilVeri> dilVeri_;
};

// The program-wide record, for shared code that only needs the head (log
// switch, language, folders, KontrolBasSonGit). Null until a program
// registered its record.
TAyarOrtak *AyarOrtakGetir();
void AyarOrtakKaydet(TAyarOrtak *ayar);

// Start-up of the foundation, called from main() once the QApplication exists
// and before any thread starts: folders found and created, profiles read, the
// record registered as the program-wide head, the diagnostic log pointed at
// its folder and switch. Reading the settings files stays with the program
// (TAyar::Init and AyarlariGetir in the Studio).
void AyarlarBaslat(TAyarOrtak &ayar);
