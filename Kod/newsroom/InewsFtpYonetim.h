#pragma once
// The iNews newsroom client: lists a queue (a folder of stories) over FTP or
// FTPS, downloads the stories and turns each into script HTML, and later
// refreshes that list by downloading only the stories whose listing line changed.
//
// Threads: every call that talks to the server blocks and runs on a worker
// (the load worker or the update thread), never on the UI thread. One mutex
// serialises the session and Dosyalar; OnDurum and OnAkisYukleniyor are called
// on the calling worker, the owner hands them on to the UI. AkisYukleIptal and
// Kapaniyor may be called from any thread.

#include "newsroom/FtpOturum.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <functional>
#include <mutex>
#include <stdexcept>

// A failure that reaches the caller (connection, download); What() carries no secret.
class EInewsHata : public std::runtime_error {
public:
    explicit EInewsHata(const QString &mesaj) : std::runtime_error(mesaj.toStdString()), FMesaj(mesaj) {}
    QString Mesaj() const { return FMesaj; }

private:
    QString FMesaj;
};

struct TINewsDosya {
    QString Kod;
    QString Baslik;
    QString Etiket;
    QString Veri;
    QString Veri_StoryID;
    qint32 Veri_MetaWords = 0;
    qint32 Veri_MetaRate = 0;
    qint32 Veri_MetaSure = 0;
    bool Veri_MetaBreak = false;
    bool Veri_MetaFloat = false;
    QString Veri_Presenter;
    QString Veri_Title;
    QString Veri_Sayfa;
    QString Veri_Body;
    QString Veri_VFormat;
    QString Veri_VShot;
    QString Ad;
    bool Dizin = false;
    bool Baglanti = false;
    qint64 Boyut = 0;
    QDateTime Tarih;
    QString Tanim;
    QString Yazi;
    QString Sayfa;
    bool Yuklendi = false;

    void Temizle() { *this = TINewsDosya(); }
};
using TINewsDosyaListe = QVector<TINewsDosya>;

// One entry of a plain detailed listing (LIST), as the folder picker reads it.
struct TFtpListeOge {
    QString Ad;
    bool Dizin = false;
    QString Satir;
};

// What the client takes from the settings record; read once per call so a
// worker never reads the record while the UI thread changes it.
struct TInewsIcerikAyar {
    bool CCGizle = false;
    bool BasliktaSayfaGoster = true;
    bool ParGizle = false;
    QVector<QPair<QString, QString>> ParGizleMetinDizi;
    bool YorumAyiraclar = false;
    QString YorumAyiracA;
    QString YorumAyiracB;
    bool Logging = false;
    QString LogAdres;   // server address the story log names
    // From the Studio's settings record (call on the UI thread).
    static TInewsIcerikAyar AyardanAl();
};

// What the auto update needs to take its queue up again when the connection
// went under it (the settings were applied, a load dropped it): the
// connection settings of the moment and the queue.
struct TInewsTakip {
    QString Adres;
    int Port = 21;
    QString Kullanici;
    QString Parola;
    bool FtpSecure = false;
    bool FtpPassive = true;
    bool FtpBinary = false;
    TInewsIcerikAyar Icerik;
    QString Kuyruk;
};

class TInewsFtpYonetim {
public:
    using TOnDurumEvent = std::function<void(TInewsFtpYonetim *Sender, const QString &Durum)>;
    // Carries the text of the stories received so far (AkisMetinGetir), which
    // the UI cannot read itself while the load holds the list.
    using TOnAkisYukleniyor = std::function<void(TInewsFtpYonetim *Sender, const QString &AkisMetin)>;

    TInewsFtpYonetim();
    ~TInewsFtpYonetim();
    TInewsFtpYonetim(const TInewsFtpYonetim &) = delete;
    TInewsFtpYonetim &operator=(const TInewsFtpYonetim &) = delete;

    std::atomic<bool> Yukleniyor{false};
    TOnDurumEvent OnDurum;
    TOnAkisYukleniyor OnAkisYukleniyor;

    // Before connecting. Takes the client's lock, so on the main window's
    // client only its workers call it (the load worker, the update thread).
    void BaglantiHazirla(const QString &Adres, int Port, const QString &Kullanici, const QString &Parola,
                         bool FtpSecure, bool FtpPassive, bool FtpBinary, bool FtpSecureSSL);
    void IcerikAyarAta(const TInewsIcerikAyar &ayar);
    // A CA file for an in-house certificate authority; empty: the system's CAs.
    void CaDosyaAta(const QString &dosya);
    // Connect, server reply and stall time-out (8000 ms unless a test shortens it).
    void ZamanAsimiAta(int msn);

    // Connects when not connected; false with SonHata() (the caller shows it).
    bool Baglan();
    // Disconnects; true when no longer connected.
    bool Baglanma();
    bool Aktif();
    // true: connect, a failure throws EInewsHata; false: disconnect.
    void AktifAyarla(bool aktif);

    // The stored queue folder; empty and connected: the server's login folder.
    QString AktifDizin();
    // Changes to the folder and keeps it; false with SonHata(), old value kept.
    bool AktifDizinAc(const QString &dizin);
    QString SonHata() const;

    TINewsDosyaListe DosyaListesiGetir();
    QString DosyaMetinIndir(const QString &DosyaKod);
    TINewsDosya DosyaIndir(const QString &DosyaKod, const QString &Baslik, bool IcerikIndir);
    void DosyalariSil();
    // Lists the folder (plain LIST) into FtpListe. False with SonHata().
    bool FtpListele(const QString &Kok);
    QVector<TFtpListeOge> FtpListe() const;
    int FtpDizinleriListele(const QString &Ara, const QString &Kok, bool Alt, QStringList &Liste);

    // A full load. False: the folder could not be entered (SonHata), the queue
    // is empty (Bos, when given, says so), or a newer load took over. A
    // failed listing or transfer throws.
    bool AkisYukle(const QString &AkisDizin, bool *Bos = nullptr);
    bool AkisGuncelle();
    // Same, but gives false at once when a load or update is running (the
    // update thread). With Takip, a client that lost its connection or queue
    // first connects with Takip's settings and enters again the queue whose
    // stories it holds (Takip's queue after a failed load); a failure to do
    // so throws.
    bool AkisGuncelleDene(bool *degisti, QString *metin, const TInewsTakip *Takip = nullptr);
    QString AkisMetinGetir();
    TINewsDosyaListe Dosyalar();

    // Any thread: Escape during a full load; the program closing.
    void AkisYukleIptal() { FIptal = true; }
    void Kapaniyor() { FKapaniyor = true; }

    QString VeriDuzelt(const QString &Metin) const;
    int DosyaTanimSiraBul(const QString &Tanim) const;
    void DoDurum(const QString &Durum);

    // The parsers, on their own so they can be checked without a server.
    static TINewsDosyaListe ListeCoz(const QString &liste);
    static QVector<TFtpListeOge> FtpListeCoz(const QString &liste);
    static TINewsDosya HikayeCoz(const QString &Veri, const QString &Baslik, const TInewsIcerikAyar &ayar);
    // Raw story markup to script HTML: parsed and written by the DOM, so text
    // is escaped; only the script's own elements stay (others give their
    // text, those that load or run something go whole), event attributes go.
    static QString HtmlTemizle(const QString &html);
    static QString VeriDuzelt(const QString &Metin, const TInewsIcerikAyar &ayar);

private:
    bool BaglanKilitli();
    // Sets SonHata and writes the failure to the diagnostic log.
    void HataYaz(const QString &is, const QString &neden);
    bool AkisGuncelleKilitli();
    void Kesildi();
    QString AkisMetinKilitli() const;
    void HikayeLogla(const QString &metin);

    mutable std::recursive_mutex FKilit;
    TFtpOturum FFtp;
    TInewsIcerikAyar FIcerik;
    QString FAktifDizin;
    QString FSonHata;
    std::atomic<qint64> FAkisYukleOturum{0};
    std::atomic<bool> FIptal{false};
    std::atomic<bool> FKapaniyor{false};
    TINewsDosyaListe FDosyalar;
    // The queue FDosyalar holds whole (loaded, or loaded and updated);
    // empty while a load fills it and after one failed.
    QString FDosyalarDizin;
    QVector<TFtpListeOge> FFtpListe;
};
