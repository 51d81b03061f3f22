#pragma once
// A small FTP server on 127.0.0.1 for the newsroom tests: enough of RFC 959
// (USER PASS PWD CWD TYPE PASV EPSV PORT EPRT LIST NLST RETR QUIT) over a
// folder tree kept in memory, so the iNews listing lines and the dotted queue
// paths are exactly what a test writes. Faults on demand: a wrong password,
// a slow reply, a dropped or stalled transfer. One thread per connection.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class SahteFtp {
public:
    SahteFtp(const QString &kullanici = "news", const QString &parola = "gizli");
    ~SahteFtp();
    quint16 port() const { return port_; }

    // A folder by its full path as the client names it ("/" is the login folder).
    void dizin(const QString &yol);
    // A sub-folder: a "d" line in LIST and a name in NLST of `ust`.
    void altDizin(const QString &ust, const QString &ad, const QString &tamYol);
    // A story: its line in the detailed listing and its file.
    void hikaye(const QString &dizin, const QString &satir, const QString &dosya, const QByteArray &icerik);
    void hikayeSil(const QString &dizin, const QString &dosya);
    // Raw lines of the detailed listing, replacing the stories' lines.
    void satirlar(const QString &dizin, const QStringList &satirlar);

    std::atomic<int> gecikmeMsn{0};         // before every reply to RETR and LIST
    void kesikDosya(const QString &ad);     // RETR sends half, then drops both connections
    void duranDosya(const QString &ad);     // RETR sends half, then stalls
    std::atomic<bool> sonsuzListe{false};   // the detailed LIST sends lines until the client closes

    QStringList komutlar() const;   // every command received ("PASS ****")
    int sayi(const QString &komutBasi) const;
    void komutlariSil();

private:
    struct Klasor {
        QStringList tamListe;   // LIST with arguments
        QStringList duzListe;   // plain LIST
        QStringList isimler;    // NLST
        QMap<QString, QByteArray> dosyalar;
        QMap<QString, QString> hikayeSatir;   // file -> its detailed line
    };
    void dinle();
    void oturum(int soket);
    bool dizinBul(const QString &cwd, const QString &arg, QString &sonuc) const;

    QString kullanici_, parola_;
    int dinleyici_ = -1;
    quint16 port_ = 0;
    std::atomic<bool> dur_{false};
    std::thread dinleIs_;
    std::vector<std::thread> isler_;
    std::vector<int> soketler_;
    mutable std::mutex kilit_;
    QMap<QString, Klasor> agac_;
    QStringList komutlar_;
    QString kesik_, duran_;
};
