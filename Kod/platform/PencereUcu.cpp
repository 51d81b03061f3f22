#include "platform/PencereUcu.h"
#include "platform/CalismaZamani.h"
#include "platform/IsimliMutex.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QUrl>

#include <algorithm>

#include <memory>
#include <utility>

namespace platform {

namespace {

constexpr qsizetype EnUzunSatir = 8 * 1024 * 1024;   // a line longer than this is refused
constexpr int BaglanmaSuresiMs = 1000;

// The lock that marks a live endpoint; kept by the listening object.
QString ucuKilitAdi(const QString &sinif) { return sinif + QStringLiteral(".ucu"); }

bool adGecerli(const QString &ad)
{
    return !ad.isEmpty() && std::none_of(ad.begin(), ad.end(), [](QChar c) { return c.isSpace(); });
}

// Sends one line; with cevapBekle waits for the "OK" line of the receiver
// (zamanAsimiMs -1: for as long as the receiver lives). kapaniyor: the
// receiver said it is closing, or its connection ended without an answer.
bool satirGonder(const QString &sinif, const QByteArray &satir, bool cevapBekle, int zamanAsimiMs,
                 bool *kapaniyor = nullptr)
{
    if (kapaniyor)
        *kapaniyor = false;
    const QString y = PencereUcu::yol(sinif);
    if (y.isEmpty())
        return false;
    QLocalSocket soket;
    soket.connectToServer(y);
    if (!soket.waitForConnected(BaglanmaSuresiMs)) {
        if (kapaniyor)
            *kapaniyor = true;   // gone since it was found
        return false;
    }
    soket.write(satir + '\n');
    QDeadlineTimer son(zamanAsimiMs);
    while (soket.bytesToWrite() > 0) {
        if (son.hasExpired() || !soket.waitForBytesWritten(int(son.remainingTime())))
            return false;
    }
    bool sonuc = true;
    if (cevapBekle) {
        while (!soket.canReadLine()) {
            if (son.hasExpired() || !soket.waitForReadyRead(int(son.remainingTime())))
                break;
        }
        const QByteArray cevap = soket.canReadLine() ? soket.readLine().trimmed() : QByteArray();
        sonuc = cevap == "OK";
        if (kapaniyor)
            *kapaniyor = cevap == "BYE" || (cevap.isEmpty() && soket.state() != QLocalSocket::ConnectedState);
    }
    soket.disconnectFromServer();
    return sonuc;
}

}   // namespace

// Holds the endpoint's liveness lock alongside the server.
struct UcuKilidi : QObject {
    std::unique_ptr<IsimliMutex> kilit;
};

PencereUcu::PencereUcu(const QString &sinifAdi, QObject *parent) : QObject(parent), sinifAdi_(sinifAdi) {}

PencereUcu::~PencereUcu()
{
    if (sunucu_)
        sunucu_->close();
}

QString PencereUcu::yol(const QString &sinifAdi)
{
    const QString dizin = calismaZamaniDizini();
    if (dizin.isEmpty() || sinifAdi.isEmpty())
        return QString();
    return dizin + QString::fromLatin1(QUrl::toPercentEncoding(sinifAdi)) + QStringLiteral(".ucu");
}

bool PencereUcu::dinle()
{
    if (dinliyor())
        return true;
    const QString y = yol(sinifAdi_);
    if (y.isEmpty())
        return false;
    // The lock decides who owns the name; only its holder may clear a socket
    // file left behind by a crashed process.
    auto kilit = IsimliMutex::olustur(ucuKilitAdi(sinifAdi_));
    if (!kilit)
        return false;
    auto *sunucu = new QLocalServer(this);
    sunucu->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(y);
    if (!sunucu->listen(y)) {
        delete sunucu;
        return false;
    }
    auto *tutucu = new UcuKilidi;
    tutucu->kilit = std::move(kilit);
    tutucu->setParent(sunucu);
    kilit_ = tutucu;
    sunucu_ = sunucu;
    connect(sunucu_, &QLocalServer::newConnection, this, &PencereUcu::baglantiGeldi);
    return true;
}

bool PencereUcu::dinliyor() const { return sunucu_ && sunucu_->isListening(); }

void PencereUcu::kapat()
{
    if (kapali_)
        return;
    kapali_ = true;
    // Name and lock go before any sender hears "BYE": its own window must find them free.
    if (sunucu_) {
        sunucu_->close();
        delete kilit_;
    }
    const QList<Bekleyen> bekleyenler = std::exchange(bekleyenler_, {});
    for (const Bekleyen &b : bekleyenler)
        if (b.soket) {
            b.soket->write("BYE\n");
            b.soket->flush();
        }
}

void PencereUcu::baglantiGeldi()
{
    while (QLocalSocket *soket = sunucu_->nextPendingConnection()) {
        connect(soket, &QLocalSocket::disconnected, soket, &QObject::deleteLater);
        connect(soket, &QLocalSocket::readyRead, this, [this, soket] { oku(soket); });
    }
}

void PencereUcu::oku(QLocalSocket *soket)
{
    // A slot of a posted message may wait in a loop of its own, where this
    // connection can end and be freed.
    const QPointer<QLocalSocket> s(soket);
    while (s && s->canReadLine()) {
        QByteArray satir = s->readLine();
        satir.chop(1);
        satirIsle(s, satir);
    }
    if (s && s->bytesAvailable() > EnUzunSatir)
        s->abort();
}

void PencereUcu::satirIsle(QLocalSocket *soket, const QByteArray &satir)
{
    const QList<QByteArray> p = satir.split(' ');
    const QByteArray komut = p.value(0);
    bool tamam1 = false, tamam2 = false;
    if (komut == "MSG" && p.size() == 4) {
        const qint64 w = p[2].toLongLong(&tamam1);
        const qint64 l = p[3].toLongLong(&tamam2);
        if (tamam1 && tamam2)
            emit mesajGeldi(QString::fromUtf8(p[1]), w, l);
    } else if (komut == "COPYDATA" && p.size() == 3) {
        const qint64 d = p[1].toLongLong(&tamam1);
        const auto cozulen = QByteArray::fromBase64Encoding(p[2], QByteArray::AbortOnBase64DecodingErrors);
        if (!tamam1 || !cozulen)
            return;
        if (kapali_) {
            soket->write("BYE\n");
            soket->flush();
            return;
        }
        bekleyenler_.append({soket, d, *cozulen});
        siradakiniPlanla();
    } else if (komut == "RAISE" && p.size() == 1) {
        soket->write(kapali_ ? "BYE\n" : "OK\n");
        soket->flush();
        if (!kapali_)
            emit oneGetirIstendi();
    }
}

void PencereUcu::siradakiniPlanla()
{
    if (planli_ || bekleyenler_.isEmpty())
        return;
    planli_ = true;
    QMetaObject::invokeMethod(this, &PencereUcu::siradakiniTeslimEt, Qt::QueuedConnection);
}

void PencereUcu::siradakiniTeslimEt()
{
    planli_ = false;
    if (teslimEdiyor_ || tutan_ > 0 || kapali_)
        return;   // planned again when the running one or the last holder ends
    while (!bekleyenler_.isEmpty()) {
        const Bekleyen b = bekleyenler_.takeFirst();
        if (!b.soket)
            continue;   // its sender is gone: nobody waits for this one
        const QPointer<PencereUcu> ben(this);
        teslimEdiyor_ = true;
        alinmadi_ = false;
        emit veriGeldi(b.dwData, b.veri);
        if (!ben)
            return;
        teslimEdiyor_ = false;
        if (b.soket) {
            b.soket->write(alinmadi_ ? "NO\n" : "OK\n");
            b.soket->flush();
        }
        // The next one starts from the event loop, not inside this call.
        siradakiniPlanla();
        return;
    }
}

PencereUcu::TeslimTutucu::TeslimTutucu(PencereUcu *ucu) : ucu_(ucu)
{
    if (ucu_)
        ++ucu_->tutan_;
}

PencereUcu::TeslimTutucu::~TeslimTutucu()
{
    if (ucu_ && --ucu_->tutan_ == 0)
        ucu_->siradakiniPlanla();
}

bool PencereUcu::varMi(const QString &sinifAdi)
{
    const QString y = yol(sinifAdi);
    if (y.isEmpty())
        return false;
    QLocalSocket soket;
    soket.connectToServer(y);
    const bool var = soket.waitForConnected(BaglanmaSuresiMs);
    soket.abort();
    return var;
}

bool PencereUcu::mesajGonder(const QString &sinifAdi, const QString &mesajAdi, qint64 wParam, qint64 lParam)
{
    if (!adGecerli(mesajAdi))
        return false;
    const QByteArray satir =
        "MSG " + mesajAdi.toUtf8() + ' ' + QByteArray::number(wParam) + ' ' + QByteArray::number(lParam);
    return satirGonder(sinifAdi, satir, false, BaglanmaSuresiMs * 5);
}

bool PencereUcu::veriGonder(const QString &sinifAdi, qint64 dwData, const QByteArray &veri, int zamanAsimiMs,
                            bool *Kapaniyor)
{
    if (Kapaniyor)
        *Kapaniyor = false;
    const QByteArray satir = "COPYDATA " + QByteArray::number(dwData) + ' ' + veri.toBase64();
    if (satir.size() > EnUzunSatir)
        return false;
    return satirGonder(sinifAdi, satir, true, zamanAsimiMs, Kapaniyor);
}

bool PencereUcu::oneGetir(const QString &sinifAdi, bool *Kapaniyor)
{
    return satirGonder(sinifAdi, "RAISE", true, BaglanmaSuresiMs * 5, Kapaniyor);
}

}   // namespace platform
