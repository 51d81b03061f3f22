#pragma once
#include "engine/komut/KomutIsle.h"
#include "Yardimci/BetikSinir.h"

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TBaglantiKanal;

// Admission settings, read on the UI thread for every new connection.
struct TKabulAyar {
    bool NetAktif = false;          // connections from other computers allowed
    bool NetAdresKisitla = false;   // only the listed addresses
    QStringList NetAdresListe;
};

// The engine's TCP command server. Listens on the UI thread; every accepted
// client gets its own thread that reads lines and hands each command to the
// UI thread synchronously (the connection thread waits), so commands run one
// at a time in arrival order. Replies are queued to the connection's thread,
// which also makes the data of the replies that take long (IstemciyeSonraGonder).
// What waits for one client is bounded (SetBeklemeSiniri): a client that has not
// taken what was sent gets only the newest status document, and one past the bound
// is disconnected with a log line.
class TKomutSunucu : public QObject, public TKomutCevap {
    Q_OBJECT
public:
    // A line longer than this without a line end is dropped (the connection
    // stays): the line that carries the largest script the Studio sends.
    static constexpr qsizetype VarsayilanSatirSiniri = BetikSinir::SatirEnCok;

    TKomutSunucu(TKomutHedef &hedef, std::function<TKabulAyar()> kabulAyar, QObject *parent = nullptr);
    ~TKomutSunucu() override;

    // Listens on adres:port (all IPv4 addresses normally). False with the
    // reason logged when the port can't be opened. Emits Dinlemede on success.
    bool Baslat(quint16 port, const QHostAddress &adres = QHostAddress::AnyIPv4);
    // Stops listening, closes every connection and joins their threads.
    // Never call it from inside a command (use a queued call).
    void Durdur();
    bool Dinliyor() const;
    quint16 Port() const;

    int BaglantiSayisi() const;
    QStringList BaglantiAdresleri() const;

    // One reply element to one client (nothing when it has gone) or to all.
    void IstemciyeGonder(TBaglantiNo no, const QString &komut, const QString &param, const QByteArray &veri) override;
    void IstemcilereGonder(const QString &komut, const QString &param, const QByteArray &veri) override;
    // veri runs on the connection's own thread, in turn with the connection's other
    // replies; a failure is logged and sends nothing.
    void IstemciyeSonraGonder(TBaglantiNo no, const QString &komut, const QString &param,
                              std::function<QByteArray()> veri) override;

    // What may wait to be sent to one client (queued replies and the socket's own
    // buffer); a client past it is disconnected with a log line.
    static constexpr qsizetype VarsayilanBeklemeSiniri = 64 * 1024 * 1024;
    static_assert(VarsayilanBeklemeSiniri >= BetikSinir::YanitEnCok, "the reply with the largest script must fit");

    void SetSatirSiniri(qsizetype sinir) { satirSiniri_ = sinir; }
    // Any thread; checked at each reply.
    void SetBeklemeSiniri(qsizetype sinir) { beklemeSiniri_ = sinir; }
    qsizetype SatirSiniri() const { return satirSiniri_; }
    // Where the server's log lines go (the diagnostic log by default); any thread.
    void SetGunluk(std::function<void(const QString &)> gunluk);
    void Gunluk(const QString &metin) const override;

    // The admission rule: "127.0.0.1" always; others only with NetAktif and,
    // with NetAdresKisitla, when the address is a line of the list (no case).
    // neden gets the log text of a refusal.
    static bool Kabul(const QString &adres, const TKabulAyar &ayar, QString *neden = nullptr);
    // Komut = before the first blank, Par1 = up to the second, Par2 = the rest.
    static void SatirBol(const QString &satir, QString &komut, QString &par1, QString &par2);
    // <pravio komut="K" param="P">DATA</pravio> CR LF
    static QByteArray CevapOlustur(const QString &komut, const QString &param, const QByteArray &veri);

    TKomutIsleyici &Isleyici() { return isleyici_; }

signals:
    void Dinlemede(quint16 port);   // the listening socket is bound
    void IstemciBaglandi(const QString &adres);
    void IstemciAyrildi(const QString &adres);

private:
    friend class TBaglantiKanal;
    class Dinleyici;

    void yeniBaglanti(qintptr soket);
    void kanalBitti(TBaglantiNo no);
    // Connection thread: one line of a client.
    void satirIsle(const QByteArray &satir, TBaglantiNo no);

    TKomutIsleyici isleyici_;
    std::function<TKabulAyar()> kabulAyar_;
    Dinleyici *dinleyici_ = nullptr;
    QObject *uiAlici_ = nullptr;   // lives on the UI thread, receives the hand-offs
    std::atomic<bool> kapaniyor_{false};
    std::atomic<qsizetype> satirSiniri_{VarsayilanSatirSiniri};
    std::atomic<qsizetype> beklemeSiniri_{VarsayilanBeklemeSiniri};
    std::function<void(const QString &)> gunluk_;
    mutable QMutex gunlukKilit_;

    mutable QMutex listeKilit_;   // guards kanallar_ for the writers
    QMap<TBaglantiNo, TBaglantiKanal *> kanallar_;
    std::vector<std::unique_ptr<TBaglantiKanal>> sahip_;   // UI thread only
    TBaglantiNo sonNo_ = 0;
};
