#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <atomic>
#include <functional>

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

    // ---- further services of other units go below, each block with the
    //      file that defines it (ask on the board to have a block added) ----

    // ---- the engine window on this display (ProYardimciOnizle.cpp) ----
    // The engine's output window (class "FMTPVEngine", title "Pravio Engine"),
    // 0 when none. UI thread.
    static quint32 EnginePencereBul();
    // Captures the window into Hedef. A scale other than 1 makes the picture
    // (width / Olcek, height / Olcek) by scaling it down whole. False (Hedef
    // unchanged) when the capture failed. UI thread.
    static bool EngineEkranYakala(quint32 Pencere, QImage &Hedef, double Olcek);
    static bool EngineEkranYakala(QImage &Hedef, double Olcek);
};
