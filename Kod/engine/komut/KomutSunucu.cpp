#include "engine/komut/KomutSunucu.h"

#include "Yardimci/ProYardimci.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QThread>
#include <sys/socket.h>
#include <unistd.h>

// Listening socket; new connections go straight to the server's admission.
class TKomutSunucu::Dinleyici : public QTcpServer {
public:
    explicit Dinleyici(TKomutSunucu &s) : QTcpServer(&s), s_(s) {}

protected:
    void incomingConnection(qintptr soket) override { s_.yeniBaglanti(soket); }

private:
    TKomutSunucu &s_;
};

// One client: its own thread with its own event loop; the socket lives and
// dies inside run().
class TBaglantiKanal : public QThread {
public:
    TBaglantiKanal(TKomutSunucu &s, TBaglantiNo no, qintptr soket, const QString &adres)
        : s_(s), no_(no), fd_(soket), adres_(adres)
    {
    }

    TBaglantiNo no() const { return no_; }
    QString adres() const { return adres_; }

    // Both are called with the server's list lock held, so the receiver
    // object exists (the thread leaves the list before it goes away).
    void yaz(const QByteArray &veri)
    {
        QMetaObject::invokeMethod(
            alici_, [this, veri] { soket_->write(veri); }, Qt::QueuedConnection);
    }
    // The data is made here, on this thread, when the replies queued before are out.
    void yazSonra(const QString &komut, const QString &param, std::function<QByteArray()> veri)
    {
        QMetaObject::invokeMethod(
            alici_,
            [this, komut, param, veri = std::move(veri)] {
                try {
                    soket_->write(TKomutSunucu::CevapOlustur(komut, param, veri()));
                } catch (const std::exception &e) {
                    s_.Gunluk(QString::fromLocal8Bit(e.what()));
                }
            },
            Qt::QueuedConnection);
    }
    void bitir()
    {
        // Queued behind any pending write, so a last broadcast still leaves.
        QMetaObject::invokeMethod(
            alici_, [this] { quit(); }, Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        QTcpSocket soket;
        if (!soket.setSocketDescriptor(fd_)) {
            ::close(int(fd_));
            return;
        }
        QObject alici;
        soket_ = &soket;
        alici_ = &alici;
        QObject::connect(&soket, &QTcpSocket::readyRead, &alici, [this] { oku(); });
        QObject::connect(&soket, &QTcpSocket::disconnected, &alici, [this] { quit(); });
        QObject::connect(&soket, &QTcpSocket::errorOccurred, &alici, [this](QAbstractSocket::SocketError) {
            if (soket_->state() != QAbstractSocket::ConnectedState)
                quit();
        });
        {
            QMutexLocker kilit(&s_.listeKilit_);
            s_.kanallar_.insert(no_, this);
        }
        if (soket.bytesAvailable() > 0)
            oku();
        if (soket.state() == QAbstractSocket::ConnectedState && !s_.kapaniyor_)
            exec();
        {
            QMutexLocker kilit(&s_.listeKilit_);
            s_.kanallar_.remove(no_);
        }
        QCoreApplication::sendPostedEvents(&alici);   // writes queued before the removal
        if (soket.state() == QAbstractSocket::ConnectedState) {
            soket.disconnectFromHost();
            if (soket.state() != QAbstractSocket::UnconnectedState)
                soket.waitForDisconnected(1000);
        }
        alici_ = nullptr;
        soket_ = nullptr;
    }

private:
    void oku()
    {
        const qsizetype sinir = s_.satirSiniri_;
        while (soket_->bytesAvailable() > 0 && !s_.kapaniyor_) {
            tampon_.append(soket_->read(1 << 20));
            for (;;) {
                const qsizetype son = tampon_.indexOf('\n', tarama_);
                if (son < 0) {
                    tarama_ = tampon_.size();
                    if (atla_) {
                        tampon_.clear();
                        tarama_ = 0;
                    } else if (tampon_.size() > sinir) {
                        s_.Gunluk(QStringLiteral("Line longer than %1 bytes dropped (%2)").arg(sinir).arg(adres_));
                        atla_ = true;
                        tampon_.clear();
                        tarama_ = 0;
                    }
                    break;
                }
                QByteArray satir = tampon_.left(son);
                tampon_.remove(0, son + 1);
                tarama_ = 0;
                if (atla_) {   // the tail of a line already dropped
                    atla_ = false;
                    continue;
                }
                if (satir.endsWith('\r'))
                    satir.chop(1);
                if (satir.size() > sinir) {
                    s_.Gunluk(QStringLiteral("Line longer than %1 bytes dropped (%2)").arg(sinir).arg(adres_));
                    continue;
                }
                if (!satir.isEmpty())
                    s_.satirIsle(satir, no_);
                if (s_.kapaniyor_)
                    return;
            }
        }
    }

    TKomutSunucu &s_;
    const TBaglantiNo no_;
    const qintptr fd_;
    const QString adres_;
    QTcpSocket *soket_ = nullptr;
    QObject *alici_ = nullptr;
    QByteArray tampon_;
    qsizetype tarama_ = 0;   // bytes of tampon_ known to hold no line end
    bool atla_ = false;      // dropping the rest of a too-long line
};

TKomutSunucu::TKomutSunucu(TKomutHedef &hedef, std::function<TKabulAyar()> kabulAyar, QObject *parent)
    : QObject(parent), isleyici_(hedef, *this), kabulAyar_(std::move(kabulAyar))
{
    uiAlici_ = new QObject(this);
}

TKomutSunucu::~TKomutSunucu() { Durdur(); }

void TKomutSunucu::SetGunluk(std::function<void(const QString &)> gunluk)
{
    QMutexLocker kilit(&gunlukKilit_);
    gunluk_ = std::move(gunluk);
}

void TKomutSunucu::Gunluk(const QString &metin) const
{
    QMutexLocker kilit(&gunlukKilit_);
    if (gunluk_)
        gunluk_(metin);
    else
        TProYardimci::GunlukYaz(metin);
}

bool TKomutSunucu::Baslat(quint16 port, const QHostAddress &adres)
{
    Durdur();
    kapaniyor_ = false;
    dinleyici_ = new Dinleyici(*this);
    if (!dinleyici_->listen(adres, port)) {
        Gunluk(QStringLiteral("Server: port %1 could not be opened: %2").arg(port).arg(dinleyici_->errorString()));
        delete dinleyici_;
        dinleyici_ = nullptr;
        return false;
    }
    emit Dinlemede(dinleyici_->serverPort());
    return true;
}

void TKomutSunucu::Durdur()
{
    kapaniyor_ = true;
    if (dinleyici_) {
        dinleyici_->close();
        delete dinleyici_;
        dinleyici_ = nullptr;
    }
    {
        QMutexLocker kilit(&listeKilit_);
        for (TBaglantiKanal *k : std::as_const(kanallar_))
            k->bitir();
    }
    for (auto &k : sahip_) {
        k->quit();
        // A connection thread may be waiting for this (UI) thread to run its
        // command; run those hand-offs (they return at once while closing).
        while (!k->wait(10))
            QCoreApplication::sendPostedEvents(uiAlici_, QEvent::MetaCall);
    }
    sahip_.clear();
}

bool TKomutSunucu::Dinliyor() const { return dinleyici_ && dinleyici_->isListening(); }

quint16 TKomutSunucu::Port() const { return dinleyici_ ? dinleyici_->serverPort() : 0; }

int TKomutSunucu::BaglantiSayisi() const
{
    QMutexLocker kilit(&listeKilit_);
    return int(kanallar_.size());
}

QStringList TKomutSunucu::BaglantiAdresleri() const
{
    QMutexLocker kilit(&listeKilit_);
    QStringList l;
    for (TBaglantiKanal *k : kanallar_)
        l << k->adres();
    return l;
}

bool TKomutSunucu::Kabul(const QString &adres, const TKabulAyar &ayar, QString *neden)
{
    if (adres == QLatin1String("127.0.0.1"))
        return true;
    if (!ayar.NetAktif) {
        if (neden)
            *neden =
                QStringLiteral("Client rejected! Remote connections are not allowed. (") + adres + QLatin1Char(')');
        return false;
    }
    if (ayar.NetAdresKisitla) {
        bool var = false;
        for (const QString &s : ayar.NetAdresListe)
            if (s.compare(adres, Qt::CaseInsensitive) == 0) {
                var = true;
                break;
            }
        if (!var) {
            if (neden)
                *neden = QStringLiteral("Client rejected! Only addresses specified in settings are allowed. (") + adres
                         + QLatin1Char(')');
            return false;
        }
    }
    return true;
}

void TKomutSunucu::yeniBaglanti(qintptr soket)
{
    sockaddr_storage sa{};
    socklen_t uzunluk = sizeof sa;
    QString adres;
    if (::getpeername(int(soket), reinterpret_cast<sockaddr *>(&sa), &uzunluk) == 0) {
        QHostAddress a(reinterpret_cast<sockaddr *>(&sa));
        bool v4 = false;
        const quint32 ip4 = a.toIPv4Address(&v4);
        adres = v4 ? QHostAddress(ip4).toString() : a.toString();
    }
    if (adres != QLatin1String("127.0.0.1"))
        Gunluk(QStringLiteral("Client Connecting: ") + adres);
    QString neden;
    const TKabulAyar ayar = kabulAyar_ ? kabulAyar_() : TKabulAyar{};
    if (kapaniyor_ || adres.isEmpty() || !Kabul(adres, ayar, &neden)) {
        if (!neden.isEmpty())
            Gunluk(neden);
        ::close(int(soket));
        return;
    }
    Gunluk(QStringLiteral("Client Connected: ") + adres);
    const TBaglantiNo no = ++sonNo_;
    auto kanal = std::make_unique<TBaglantiKanal>(*this, no, soket, adres);
    connect(
        kanal.get(), &QThread::finished, this, [this, no] { kanalBitti(no); }, Qt::QueuedConnection);
    kanal->start();
    sahip_.push_back(std::move(kanal));
    emit IstemciBaglandi(adres);
}

void TKomutSunucu::kanalBitti(TBaglantiNo no)
{
    for (auto it = sahip_.begin(); it != sahip_.end(); ++it) {
        if ((*it)->no() != no)
            continue;
        (*it)->wait();
        const QString adres = (*it)->adres();
        sahip_.erase(it);
        Gunluk(QStringLiteral("Client Disconnected: ") + adres);
        emit IstemciAyrildi(adres);
        return;
    }
}

void TKomutSunucu::SatirBol(const QString &satir, QString &komut, QString &par1, QString &par2)
{
    const QChar bosluk(' ');
    const qsizetype b1 = satir.indexOf(bosluk);
    if (b1 < 0) {
        komut = satir;
        par1.clear();
        par2.clear();
        return;
    }
    komut = satir.left(b1);
    const qsizetype b2 = satir.indexOf(bosluk, b1 + 1);
    if (b2 < 0) {
        par1 = satir.mid(b1 + 1);
        par2.clear();
        return;
    }
    par1 = satir.mid(b1 + 1, b2 - b1 - 1);
    par2 = satir.mid(b2 + 1);
}

void TKomutSunucu::satirIsle(const QByteArray &satir, TBaglantiNo no)
{
    QString komut, par1, par2;
    SatirBol(QString::fromUtf8(satir), komut, par1, par2);
    if (komut == QLatin1String("ICERIK")) {
        // The only command work done on the connection thread.
        const auto cozum = QByteArray::fromBase64Encoding(
            par2.trimmed().toLatin1(), QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
        if (!cozum) {
            Gunluk(QStringLiteral("Command ignored, value is not valid Base64: ICERIK ") + par1);
            return;
        }
        par2 = QString::fromUtf8(*cozum);
    }
    if (kapaniyor_)
        return;
    QMetaObject::invokeMethod(
        uiAlici_,
        [&] {
            if (kapaniyor_)
                return;
            try {
                isleyici_.SunucuKomutIsle(komut, par1, par2, no);
            } catch (const std::exception &e) {
                Gunluk(QString::fromLocal8Bit(e.what()));
            }
        },
        Qt::BlockingQueuedConnection);
}

QByteArray TKomutSunucu::CevapOlustur(const QString &komut, const QString &param, const QByteArray &veri)
{
    QByteArray b;
    b.reserve(veri.size() + 64);
    b += "<pravio komut=\"";
    b += komut.toUtf8();
    b += "\" param=\"";
    b += param.toUtf8();
    b += "\">";
    b += veri;
    b += "</pravio>\r\n";
    return b;
}

void TKomutSunucu::IstemciyeGonder(TBaglantiNo no, const QString &komut, const QString &param, const QByteArray &veri)
{
    if (no == 0)
        return;
    const QByteArray b = CevapOlustur(komut, param, veri);
    QMutexLocker kilit(&listeKilit_);
    if (TBaglantiKanal *k = kanallar_.value(no))
        k->yaz(b);
}

void TKomutSunucu::IstemciyeSonraGonder(TBaglantiNo no, const QString &komut, const QString &param,
                                        std::function<QByteArray()> veri)
{
    if (no == 0 || !veri)
        return;
    QMutexLocker kilit(&listeKilit_);
    if (TBaglantiKanal *k = kanallar_.value(no))
        k->yazSonra(komut, param, std::move(veri));
}

void TKomutSunucu::IstemcilereGonder(const QString &komut, const QString &param, const QByteArray &veri)
{
    const QByteArray b = CevapOlustur(komut, param, veri);
    QMutexLocker kilit(&listeKilit_);
    for (TBaglantiKanal *k : std::as_const(kanallar_))
        k->yaz(b);
}
