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
#include <optional>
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
// at a time in arrival order. Replies are queued to the connection's thread;
// the data of the replies that take long is made on an encoding thread of the
// connection (IstemciyeSonraGonder). What waits for one client is bounded
// (SetBeklemeSiniri): while it is past the bound, or replies are being made for
// it, its next lines wait (a stop among them acts at once, and again in its
// turn); a client that has not taken what was sent gets only the newest status
// document; one that takes nothing for SetBeklemeSuresi is disconnected with a
// log line. The lines of a client that has gone go with it.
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
    // veri runs on the connection's encoding thread, one at a time; the reply keeps
    // its place among the connection's other replies. A failure is logged and sends
    // nothing.
    void IstemciyeSonraGonder(TBaglantiNo no, const QString &komut, const QString &param,
                              std::function<QByteArray()> veri) override;

    // What may wait to be sent to one client (queued replies and the socket's own
    // buffer) before its next lines wait.
    static constexpr qsizetype VarsayilanBeklemeSiniri = 64 * 1024 * 1024;
    static_assert(VarsayilanBeklemeSiniri >= BetikSinir::YanitEnCok, "the reply with the largest script must fit");
    // How long a client may take nothing of what waits for it before it is
    // disconnected (ms).
    static constexpr int VarsayilanBeklemeSuresi = 60 * 1000;

    void SetSatirSiniri(qsizetype sinir) { satirSiniri_ = sinir; }
    // Any thread; checked at each line and each write.
    void SetBeklemeSiniri(qsizetype sinir) { beklemeSiniri_ = sinir; }
    // Any thread; taken when a wait starts.
    void SetBeklemeSuresi(int msn) { beklemeSuresi_ = msn; }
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
    // Connection thread: one line of a client, or a command already split.
    void satirIsle(const QByteArray &satir, TBaglantiNo no);
    // Connection thread: runs `is` on the UI thread and waits for it; nothing once closing.
    void uiIsle(const std::function<void()> &is);
    void komutIsle(const QString &komut, const QString &par1, const QString &par2, TBaglantiNo no);
    // Connection thread: a line read ahead while the client's lines wait; a stop acts
    // at once and gives what runs in its turn.
    std::optional<TKomutIsleyici::TBekleyen> ondenIsle(const QByteArray &satir, TBaglantiNo no);

    TKomutIsleyici isleyici_;
    std::function<TKabulAyar()> kabulAyar_;
    Dinleyici *dinleyici_ = nullptr;
    QObject *uiAlici_ = nullptr;   // lives on the UI thread, receives the hand-offs
    std::atomic<bool> kapaniyor_{false};
    std::atomic<qsizetype> satirSiniri_{VarsayilanSatirSiniri};
    std::atomic<qsizetype> beklemeSiniri_{VarsayilanBeklemeSiniri};
    std::atomic<int> beklemeSuresi_{VarsayilanBeklemeSuresi};
    std::function<void(const QString &)> gunluk_;
    mutable QMutex gunlukKilit_;

    mutable QMutex listeKilit_;   // guards kanallar_ for the writers
    QMap<TBaglantiNo, TBaglantiKanal *> kanallar_;
    std::vector<std::unique_ptr<TBaglantiKanal>> sahip_;   // UI thread only
    TBaglantiNo sonNo_ = 0;
};
