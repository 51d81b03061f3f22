#pragma once
// The Studio's one TCP connection to the prompter engine: command lines out,
// "<pravio ...>...</pravio>" replies cut out of the stream. Everything runs on
// the UI thread from the event loop; no call here waits on the network.
//
// Re-entry: the replies come from the socket's read handler, which any
// nested loop of the UI thread (a question, a dialog, the editor's flush)
// runs. A slot of OnMesajGeldi may itself wait (the password question);
// replies read meanwhile are emitted from inside that wait, ahead of the rest
// of the batch it interrupted. Slots that replace the script put themselves
// off past the editor's flush.
#include "Yardimci/BetikSinir.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTcpSocket;
class QTimer;

class TIstemciYonetim : public QObject {
    Q_OBJECT
public:
    // Text received but not yet cut into replies is dropped beyond this (a
    // peer that never closes a reply can't take all memory); scripts are large.
    static constexpr qsizetype HavuzSiniri = 64 * 1024 * 1024;
    static_assert(HavuzSiniri >= BetikSinir::YanitEnCok, "the engine's reply with the largest script must fit");

    struct TYanit {
        QString Komut, Param, Mesaj;
    };

    explicit TIstemciYonetim(QObject *parent = nullptr);
    ~TIstemciYonetim() override;

    // Starts connecting; OnBaglandi or OnBaglantiHata follows. An attempt that
    // neither succeeds nor fails within BaglanZamanAsimi ms counts as failed.
    // A link to that engine that works, or one under way, is kept as it is.
    // SahipDenetle (the local engine): every link made counts only when its
    // other end belongs to this user (KarsiSahibi); any other is closed before
    // a byte is read or written, OnYabanciDinleyici follows and no retry runs.
    void Baglan(const QString &Host, quint16 Port, bool SahipDenetle = false);
    // The operator's disconnect: closes, stops reconnecting, OnBaglantiKesildi.
    void Kes();
    bool Bagli() const;
    bool Baglaniyor() const;
    // Trying again after a lost link or a failed connect, until connected,
    // Kes() or YenidenBaglanmaDurdur().
    bool YenidenBaglaniyor() const { return FYenidenBaglan; }
    // The engine is being closed on purpose: when the link goes, no reconnecting
    // until the next Baglan().
    void YenidenBaglanmaDurdur();
    QString Host() const { return FHost; }
    quint16 Port() const { return FPort; }

    // Komut + " " + Par1 + " " + Par2 + CR LF in UTF-8. CR and LF inside a
    // value become blanks, so a value can't start a command of its own. False
    // when not connected, when the engine has not taken what was sent before,
    // or for a line longer than the engine reads (it would drop it): then
    // nothing is written.
    bool KomutGonder(const QString &Komut, const QString &Par1, const QString &Par2);

    // Whole replies cut from the front of the pool, in order; the incomplete
    // rest stays. Replies with an empty body and pieces without "<pravio ...>"
    // are dropped. Bakilan is the scan mark kept between reads: the front of
    // the pool already searched for the closing tag, so a large reply that
    // comes in many reads is searched once, not once per read.
    static QList<TYanit> HavuzKes(QByteArray &Havuz, qsizetype &Bakilan);

    // The user id owning the other end of a connected socket (nullopt:
    // unknown), read from the kernel's socket tables.
    static std::optional<uint> KarsiSahibiBul(const QTcpSocket &Soket);
    // The lookup the owner check uses; a test puts its own in place.
    std::function<std::optional<uint>(const QTcpSocket &)> KarsiSahibi = KarsiSahibiBul;

    // Intervals, settable for tests.
    int BaglanZamanAsimi = 5000;
    int YenidenBaglanAralik = 1000;

signals:
    // One reply, in arrival order.
    void OnMesajGeldi(const QString &Komut, const QString &Param, const QString &Mesaj);
    void OnBaglandi();
    // After Kes(), or when the link was lost (then OnBaglantiKoptu first).
    void OnBaglantiKesildi();
    // The engine closed the link or it failed; reconnection runs until Kes().
    void OnBaglantiKoptu(const QString &Neden);
    // A connect asked for by Baglan failed; retrying has started (unless the
    // engine was closed on purpose). Retries that fail are not reported.
    void OnBaglantiHata(const QString &Neden);
    // What listens on the local engine's port is not this user's: nothing
    // was sent, the link is closed and not tried again until the next Baglan().
    void OnYabanciDinleyici(quint16 Port);

private:
    void Okundu();
    void Baglandi();
    void Koptu();
    void Hata();
    void Dene();

    QTcpSocket *FSoket;
    QTimer *FZamanAsimi;
    QTimer *FYeniden;
    QByteArray MesajHavuz;
    qsizetype FHavuzBakilan = 0;
    QString FHost;
    quint16 FPort = 6710;
    bool FBagliydi = false;   // the link was up: a close is a loss
    bool FYenidenBaglan = false;
    bool FYenidenYok = false;
    bool FKapaniyor = false;
    bool FSahipDenetle = false;
};
