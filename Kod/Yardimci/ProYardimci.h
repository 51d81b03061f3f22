#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

class QObject;

class QImage;

// Services of both programs, class methods only.
class TProYardimci {
public:
    TProYardimci() = delete;

    // ---- diagnostic log and newsroom logs (ProYardimci.cpp) ----

    // Where and when the log writes: the log folder (ending with "/"), the
    // program's sub-folder ("Studio" or "Engine") and the switch it reads on
    // every line. Set by the program at start (AyarlarBaslat), before threads.
    // With no switch bound, or an empty folder, nothing is written.
    static void GunlukBagla(const std::atomic<bool> *aktif, const QString &dizinLog, const QString &altDizin);
    // Clock of every log (local time); null restores the system clock. For tests.
    static void GunlukSaatAta(std::function<QDateTime()> saat);

    // Appends one line "yyyy-MM-dd hh:mm:ss.zzz<TAB>Mesaj<CR LF>" to
    // "<altDizin>/PV yyyy-MM.log" when logging is on; an empty message is an
    // empty line. Safe from any thread (whole lines only); never throws and
    // never reports: a line that cannot be written is lost.
    static void GunlukYaz(const QString &Mesaj) noexcept;
    // A trace hook without effect, callable from any thread.
    static void GunlukTest(const QString &Mesaj) noexcept;
    // Next newsroom log number, "00001", "00002", ...; atomic, process-wide.
    static QString LogKodGetir();
    // One file per received MOS message: Mos/yyyy-MM/dd/"hhmmss - IP - nnnnn name.xml",
    // UTF-8 with BOM. False (and a diagnostic line) when it could not be written.
    static bool LogMos(const QString &IP, const QString &Baslik, const QString &Xml);
    // One file per downloaded iNews story: Ftp/yyyy-MM/dd/"hhmmss - IP - nnnnn.txt".
    static bool LogInews(const QString &IP, const QString &Baslik, const QString &Metin);

    // ---- document and image services (ProYardimciBelge.cpp) ----
    static QString EditorHtmlDuzelt(const QString &Html);
    static bool DosyaUzantiKontrol(const QString &Uzanti);
    static void AdreseGit(const QString &Adres, const QString &Komut = QStringLiteral("open"),
                          const QString &Parametre = QString());
    static QByteArray GoruntuKodla(const QImage &FmxBmp, double BoyutOran);

    // ---- release check (ProYardimciSurum.cpp); UI thread, never blocks ----
    struct TSurumBilgi {
        QString Eleman;     // the feed's "<Release" ... "</Release>", or empty
        QString Surum;      // Version attribute
        QString Tarih;      // Date attribute, compared as text
        QString AnaSayfa;   // HomePage element
    };
    // Base address of the release feed ("https://host[:port]"). Empty: no
    // check is made (a log line says so).
    static void SurumSunucuAta(const QString &Adres);
    static QString SurumSunucu();
    // Base + "/download/pravio/release.xml?" + 8 random digits and lower-case letters.
    static QString SurumIstekAdres();
    // "fv=3.9.1&fd=<AktifDil>&sd=<SistemDil>", the codes percent-encoded.
    static QString SurumIstekGovde();
    static TSurumBilgi SurumCoz(const QString &Yanit);
    // A different version with a date after "2020-01-01".
    static bool SurumYeni(const TSurumBilgi &Bilgi);
    // HTTP request on the calling thread's event loop. Sonuc gets the reply
    // text whatever the HTTP status, or Hata on a transport failure or time-out.
    // Nothing is called once Baglam is gone.
    static void NetGetir(const QString &Adres, const QString &Metot, const QString &Parametre, QObject *Baglam,
                         std::function<void(const QString &Yanit, bool Hata)> Sonuc, int ZamanAsimiMs = 20000);
    // The release element of the feed's reply (empty on any failure).
    static void SiteSurumVeriGetir(QObject *Baglam, std::function<void(const QString &Eleman)> Sonuc);
    // Silent: only a log line on failure, no box, no busy cursor. Otherwise the
    // outcome boxes (through MesajServis) and the busy cursor while waiting.
    // Sonuc(true) when the feed reports a newer release.
    static void SonSurumDenetle(bool Sessiz, QObject *Baglam, std::function<void(bool Yeni)> Sonuc = {});

    // ---- engine launch (ProYardimciEngine.cpp); UI thread ----
    // Starts "PravioEngine" from the program folder (working folder the same)
    // unless the engine's single-instance lock is held; true when it runs or started.
    static bool EngineAc();
    // Whether the engine's lock is held; when not and OtomatikAc, starts it
    // as EngineAc does. The result is the state before any start.
    static bool EngineAcikKontrol(bool OtomatikAc);

    // ---- further services of other units go below, each block with the
    //      file that defines it (ask on the board to have a block added) ----

    // ---- the engine window on this display (ProYardimciOnizle.cpp) ----
    // The engine's output window (class "PravioEngine", title "Pravio Engine"),
    // 0 when none. UI thread.
    static quint32 EnginePencereBul();
    // Captures the window into Hedef. A scale other than 1 makes the picture
    // (width / Olcek, height / Olcek) by scaling it down whole. False (Hedef
    // unchanged) when the capture failed. UI thread.
    static bool EngineEkranYakala(quint32 Pencere, QImage &Hedef, double Olcek);
    static bool EngineEkranYakala(QImage &Hedef, double Olcek);
};
