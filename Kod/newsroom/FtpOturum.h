#pragma once
// One FTP or FTPS session on a reused libcurl handle, so the control connection
// and the login are kept between transfers. Not thread-safe: one thread at a
// time (the owner serialises). Blocking calls: never on the UI thread.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <curl/curl.h>

struct TFtpAyar {
    QString Adres;
    int Port = 21;
    QString Kullanici;
    QString Parola;         // used only to log in; never logged or put in a URL
    bool Guvenli = false;   // explicit FTPS, TLS on control and data
    bool Pasif = true;
    bool Ikili = true;          // TYPE I, else TYPE A
    QString CaDosya;            // extra CA file; empty: the system's CAs
    int ZamanAsimiMsn = 8000;   // connect, server reply and stalled transfer
};

// The most one listing or one story may hold; a server that sends more is
// broken or hostile, and the transfer fails rather than fill the memory.
constexpr qint64 FtpAzamiBoyut = 32 * 1024 * 1024;

class TFtpOturum {
public:
    TFtpOturum();
    ~TFtpOturum();
    TFtpOturum(const TFtpOturum &) = delete;
    TFtpOturum &operator=(const TFtpOturum &) = delete;

    // Closes an open session and takes the new values.
    void Hazirla(const TFtpAyar &ayar);
    const TFtpAyar &Ayar() const { return FAyar; }

    // Logs in. False with Hata() set. The folder after login is GirisDizin().
    bool Baglan();
    // Sends QUIT (when open) and drops the connection.
    void Kapat();
    bool Bagli() const { return FBagli; }
    QString GirisDizin() const { return FGirisDizin; }

    // Every operation works in `dizin` (CWD with the path as given, relative to
    // the login folder unless it starts with "/"; empty: the login folder).
    bool DizinDene(const QString &dizin);
    // komut: "LIST", "LIST -l --full-time", ...; isimler: NLST.
    bool Listele(const QString &dizin, const QString &komut, QByteArray &veri);
    bool IsimListele(const QString &dizin, QByteArray &veri);
    bool Indir(const QString &dizin, const QString &dosya, QByteArray &veri);

    // The last failure: the server's reply when it gave one, else libcurl's text.
    QString Hata() const { return FHata; }

private:
    enum class TIs { Dizin, Liste, Isimler, Dosya };
    bool Calistir(TIs is, const QString &dizin, const QString &dosya, const QString &komut, QByteArray *veri);
    CURLcode Yurut();
    QString Url(const QString &dizin, const QString &dosya) const;
    static size_t VeriYaz(char *p, size_t boyut, size_t adet, void *kullanici);
    static int Ilerleme(void *kullanici, curl_off_t, curl_off_t alinan, curl_off_t, curl_off_t gonderilen);
    static size_t BaslikYaz(char *p, size_t boyut, size_t adet, void *kullanici);

    TFtpAyar FAyar;
    CURL *FCurl = nullptr;
    CURLM *FCoklu = nullptr;   // holds the connection between transfers
    bool FBagli = false;
    QString FGirisDizin;
    QString FHata;
    QByteArray FSonYanit;   // last server reply line
    QByteArray *FHedef = nullptr;
    QElapsedTimer FSonHareket;   // last time a byte or a reply came
    qint64 FSonAlinan = -1;
    qint64 FYanitSayisi = 0;
    bool FDurdu = false;
    bool FTasti = false;   // more than FtpAzamiBoyut arrived
};
