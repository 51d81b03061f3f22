#include "studio/baglanti/IstemciYonetim.h"

#include "platform/SoketSahibi.h"
#include "Yardimci/ProYardimci.h"

#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// Write buffer the engine has not taken yet; beyond it commands are dropped
// rather than queued behind a stalled engine.
constexpr qint64 YazmaSiniri = 64 * 1024 * 1024;

QString Tek(QString v)
{
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

// Text after ` ad="` up to the next quotation mark.
QByteArray Nitelik(const QByteArray &parca, const QByteArray &ad)
{
    const QByteArray bas = " " + ad + "=\"";
    const qsizetype i = parca.indexOf(bas);
    if (i < 0)
        return {};
    const qsizetype b = i + bas.size();
    const qsizetype j = parca.indexOf('"', b);
    return j < 0 ? QByteArray() : parca.mid(b, j - b);
}

}   // namespace

TIstemciYonetim::TIstemciYonetim(QObject *parent)
    : QObject(parent), FSoket(new QTcpSocket(this)), FZamanAsimi(new QTimer(this)), FYeniden(new QTimer(this))
{
    FZamanAsimi->setSingleShot(true);
    FYeniden->setSingleShot(true);
    connect(FSoket, &QTcpSocket::readyRead, this, &TIstemciYonetim::Okundu);
    connect(FSoket, &QTcpSocket::connected, this, &TIstemciYonetim::Baglandi);
    connect(FSoket, &QTcpSocket::disconnected, this, &TIstemciYonetim::Koptu);
    connect(FSoket, &QTcpSocket::errorOccurred, this, &TIstemciYonetim::Hata);
    connect(FZamanAsimi, &QTimer::timeout, this, [this] {
        if (FSoket->state() != QAbstractSocket::ConnectedState) {
            FSoket->abort();
            Hata();
        }
    });
    connect(FYeniden, &QTimer::timeout, this, &TIstemciYonetim::Dene);
}

TIstemciYonetim::~TIstemciYonetim()
{
    FKapaniyor = true;
    // The last command (the close notice) must leave before the socket goes;
    // on loopback this is immediate, and the wait is bounded.
    if (FSoket->state() == QAbstractSocket::ConnectedState && FSoket->bytesToWrite() > 0)
        FSoket->waitForBytesWritten(1000);
    FSoket->abort();
}

void TIstemciYonetim::Baglan(const QString &Host, quint16 Port, bool SahipDenetle)
{
    FYeniden->stop();
    FYenidenBaglan = false;
    FYenidenYok = false;
    // Aborting it would lose what was written on it and make the engine
    // see a second client and a drop.
    const bool ayni = Host == FHost && Port == FPort && SahipDenetle == FSahipDenetle;
    if (ayni && (Bagli() || Baglaniyor()))
        return;
    FHost = Host;
    FPort = Port;
    FSahipDenetle = SahipDenetle;
    if (FSoket->state() != QAbstractSocket::UnconnectedState)
        FSoket->abort();
    MesajHavuz.clear();
    FHavuzBakilan = 0;
    FSoket->connectToHost(FHost, FPort);
    FZamanAsimi->start(BaglanZamanAsimi);
}

void TIstemciYonetim::YenidenBaglanmaDurdur()
{
    FYenidenYok = true;
    FYeniden->stop();
    // A retry under way goes too; a live link stays for the close command.
    if (FYenidenBaglan && Baglaniyor()) {
        FZamanAsimi->stop();
        FSoket->abort();
    }
    FYenidenBaglan = false;
}

void TIstemciYonetim::Kes()
{
    FYeniden->stop();
    FZamanAsimi->stop();
    FYenidenBaglan = false;
    const bool vardi = FSoket->state() != QAbstractSocket::UnconnectedState || FBagliydi;
    FBagliydi = false;
    if (FSoket->state() == QAbstractSocket::ConnectedState)
        FSoket->flush();
    FSoket->abort();
    MesajHavuz.clear();
    FHavuzBakilan = 0;
    if (vardi)
        emit OnBaglantiKesildi();
}

bool TIstemciYonetim::Bagli() const { return FSoket->state() == QAbstractSocket::ConnectedState; }

bool TIstemciYonetim::Baglaniyor() const
{
    return FSoket->state() == QAbstractSocket::HostLookupState || FSoket->state() == QAbstractSocket::ConnectingState;
}

bool TIstemciYonetim::KomutGonder(const QString &Komut, const QString &Par1, const QString &Par2)
{
    if (!Bagli() || FSoket->bytesToWrite() > YazmaSiniri)
        return false;
    const QByteArray satir =
        (Tek(Komut) + QLatin1Char(' ') + Tek(Par1) + QLatin1Char(' ') + Tek(Par2)).toUtf8() + "\r\n";
    // The engine would drop it and run what follows on its old state (it
    // counts the CR in while the LF is still on its way).
    if (satir.size() - 1 > BetikSinir::SatirEnCok) {
        TProYardimci::GunlukYaz(QStringLiteral("Engine client: %1 %2 not sent, its line of %3 bytes is longer than %4")
                                    .arg(Komut, Par1)
                                    .arg(satir.size() - 1)
                                    .arg(BetikSinir::SatirEnCok));
        return false;
    }
    if (FSoket->write(satir) != satir.size())
        return false;
    FSoket->flush();
    return true;
}

QList<TIstemciYonetim::TYanit> TIstemciYonetim::HavuzKes(QByteArray &Havuz, qsizetype &Bakilan)
{
    QList<TYanit> sonuc;
    static const QByteArray son("</pravio>");
    // A closing tag may have begun in the last bytes already searched.
    qsizetype bas = std::clamp<qsizetype>(Bakilan - (son.size() - 1), 0, Havuz.size());
    qsizetype kesilen = 0;
    for (;;) {
        const qsizetype s = Havuz.indexOf(son, bas);
        if (s < 0)
            break;
        const QByteArrayView parca(Havuz.constData() + kesilen, s - kesilen);
        const qsizetype b = parca.indexOf("<pravio");
        const qsizetype k = b < 0 ? -1 : parca.indexOf('>', b);
        if (k >= 0 && k + 1 < parca.size()) {
            const QByteArray etiket = parca.sliced(b, k - b).toByteArray();
            // Cut as bytes, decoded whole: a character split across two reads stays intact.
            sonuc.append({QString::fromUtf8(Nitelik(etiket, "komut")), QString::fromUtf8(Nitelik(etiket, "param")),
                          QString::fromUtf8(parca.sliced(k + 1))});
        }
        kesilen = bas = s + son.size();
    }
    // One removal for all replies of this read.
    Havuz.remove(0, kesilen);
    Bakilan = Havuz.size();
    return sonuc;
}

void TIstemciYonetim::Okundu()
{
    MesajHavuz += FSoket->readAll();
    const QList<TYanit> yanitlar = HavuzKes(MesajHavuz, FHavuzBakilan);
    if (MesajHavuz.size() > HavuzSiniri) {
        TProYardimci::GunlukYaz(
            QStringLiteral("Engine client: reply without end dropped (%1 bytes)").arg(MesajHavuz.size()));
        MesajHavuz.clear();
        FHavuzBakilan = 0;
    }
    for (const TYanit &y : yanitlar) {
        if (!Bagli())
            break;   // a handler disconnected: the rest is not for us any more
        emit OnMesajGeldi(y.Komut, y.Param, y.Mesaj);
    }
}

std::optional<uint> TIstemciYonetim::KarsiSahibiBul(const QTcpSocket &Soket)
{
    if (Soket.state() != QAbstractSocket::ConnectedState)
        return std::nullopt;
    return platform::tcpSoketSahibi(Soket.peerAddress(), Soket.peerPort(), Soket.localAddress(), Soket.localPort());
}

void TIstemciYonetim::Baglandi()
{
    FZamanAsimi->stop();
    FYeniden->stop();
    FYenidenBaglan = false;
    if (FSahipDenetle) {
        const std::optional<uint> sahip = KarsiSahibi ? KarsiSahibi(*FSoket) : std::nullopt;
        if (!sahip || *sahip != platform::kullaniciKimligi()) {
            FSoket->abort();
            MesajHavuz.clear();
            TProYardimci::GunlukYaz(QStringLiteral("Engine client: %1:%2 is held by another program (owner %3)")
                                        .arg(FHost)
                                        .arg(FPort)
                                        .arg(sahip ? QString::number(*sahip) : QStringLiteral("unknown")));
            emit OnYabanciDinleyici(FPort);
            return;
        }
    }
    FBagliydi = true;
    MesajHavuz.clear();
    FHavuzBakilan = 0;
    TProYardimci::GunlukYaz(QStringLiteral("Engine client: connected to %1:%2").arg(FHost).arg(FPort));
    emit OnBaglandi();
}

void TIstemciYonetim::Koptu()
{
    if (FKapaniyor || !FBagliydi)
        return;
    FBagliydi = false;
    MesajHavuz.clear();
    FHavuzBakilan = 0;
    FYenidenBaglan = !FYenidenYok;
    TProYardimci::GunlukYaz(QStringLiteral("Engine client: connection to %1:%2 lost").arg(FHost).arg(FPort));
    emit OnBaglantiKoptu(FSoket->errorString());
    emit OnBaglantiKesildi();
    if (FYenidenBaglan)
        FYeniden->start(YenidenBaglanAralik);
}

void TIstemciYonetim::Hata()
{
    if (FKapaniyor)
        return;
    if (FBagliydi) {
        // A failure of a live link: disconnected follows, or comes no more.
        if (FSoket->state() != QAbstractSocket::ConnectedState)
            Koptu();
        return;
    }
    if (FSoket->state() == QAbstractSocket::ConnectedState)
        return;
    FZamanAsimi->stop();
    const QString neden = FSoket->errorString();
    if (FYenidenBaglan) {
        FYeniden->start(YenidenBaglanAralik);
        return;
    }
    if (FSoket->state() != QAbstractSocket::UnconnectedState)
        FSoket->abort();
    TProYardimci::GunlukYaz(QStringLiteral("Engine client: cannot connect to %1:%2: ").arg(FHost).arg(FPort) + neden);
    // Tried again as after a lost link: an engine that starts later is taken up.
    // Set before the report, whose handler may wait or connect anew.
    FYenidenBaglan = !FYenidenYok;
    if (FYenidenBaglan)
        FYeniden->start(YenidenBaglanAralik);
    emit OnBaglantiHata(neden);
}

void TIstemciYonetim::Dene()
{
    if (!FYenidenBaglan || Bagli() || Baglaniyor())
        return;
    FSoket->abort();
    FSoket->connectToHost(FHost, FPort);
    FZamanAsimi->start(BaglanZamanAsimi);
}
