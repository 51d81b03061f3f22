#include "engine/komut/KomutSunucu.h"

#include "Yardimci/ProYardimci.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <optional>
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
// dies inside run(). Its lines run one a turn of that loop, so its replies leave
// and a client that has gone is noticed between them.
class TBaglantiKanal : public QThread {
public:
    TBaglantiKanal(TKomutSunucu &s, TBaglantiNo no, qintptr soket, const QString &adres)
        : s_(s), no_(no), fd_(soket), adres_(adres)
    {
        kodlayici_.setMaxThreadCount(1);   // one at a time, as the client asked
    }

    TBaglantiNo no() const { return no_; }
    QString adres() const { return adres_; }

    // Called with the server's list lock held, so the receiver object exists (the
    // thread leaves the list before it goes away); or on this thread. Any thread.
    void yaz(const QByteArray &veri, bool durum) { ekle(veri, durum); }
    // The data is made on the connection's own encoding thread, so this thread goes
    // on reading meanwhile; its place among the replies is kept. Called like yaz.
    void yazSonra(const QString &komut, const QString &param, std::function<QByteArray()> veri)
    {
        quint64 sira = 0;
        {
            QMutexLocker kilit(&kuyrukKilit_);
            if (kes_)
                return;
            sira = ++sonSira_;
            kuyruk_.push_back({QByteArray(), false, sira});
        }
        ++yapiliyor_;
        kodlayici_.start([this, sira, komut, param, veri = std::move(veri)]() mutable {
            std::optional<QByteArray> cevap;
            if (!kes_) {
                try {
                    cevap = TKomutSunucu::CevapOlustur(komut, param, veri());
                } catch (const std::exception &e) {
                    s_.Gunluk(QString::fromLocal8Bit(e.what()));
                }
            }
            veri = nullptr;   // what it was made from goes now, not with the event
            // run() waits for this before the receiver goes
            QMetaObject::invokeMethod(
                alici_,
                [this, sira, cevap = std::move(cevap)] {
                    doldur(sira, cevap);
                    --yapiliyor_;
                    if (bekletildi_)
                        turIste();
                },
                Qt::QueuedConnection);
        });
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
        // While its lines wait, what it sends waits in the network, not here.
        soket.setReadBufferSize(OkumaSiniri);
        QObject alici;
        QTimer alinmadan;
        alinmadan.setSingleShot(true);
        soket_ = &soket;
        alici_ = &alici;
        alinmadan_ = &alinmadan;
        QObject::connect(&soket, &QTcpSocket::readyRead, &alici, [this] { oku(); });
        QObject::connect(&soket, &QTcpSocket::bytesWritten, &alici, [this] { besle(true); });
        QObject::connect(&soket, &QTcpSocket::disconnected, &alici, [this] { quit(); });
        QObject::connect(&soket, &QTcpSocket::errorOccurred, &alici, [this](QAbstractSocket::SocketError) {
            if (soket_->state() != QAbstractSocket::ConnectedState)
                quit();
        });
        QObject::connect(&alinmadan, &QTimer::timeout, &alici, [this] { alinmadi(); });
        {
            QMutexLocker kilit(&s_.listeKilit_);
            s_.kanallar_.insert(no_, this);
        }
        if (soket.bytesAvailable() > 0)
            oku();
        if (soket.state() == QAbstractSocket::ConnectedState && !s_.kapaniyor_)
            exec();
        bitti_ = true;   // the lines not run yet go with the client
        {
            QMutexLocker kilit(&s_.listeKilit_);
            s_.kanallar_.remove(no_);
        }
        kodlayici_.waitForDone();
        QCoreApplication::sendPostedEvents(&alici);   // writes queued before the removal
        if (soket.state() == QAbstractSocket::ConnectedState && !kes_) {
            // what is still queued leaves before the close
            QMutexLocker kilit(&kuyrukKilit_);
            for (const TGiden &g : kuyruk_)
                soket.write(g.veri);   // a reply that could not be made has none
            kuyruk_.clear();
            kuyrukBayt_ = 0;
        }
        if (soket.state() == QAbstractSocket::ConnectedState) {
            soket.disconnectFromHost();
            if (soket.state() != QAbstractSocket::UnconnectedState)
                soket.waitForDisconnected(1000);
        }
        alinmadan_ = nullptr;
        alici_ = nullptr;
        soket_ = nullptr;
    }

private:
    // Bytes handed to the socket ahead of what the client has taken; the rest waits
    // in the queue, where a status document can still be replaced.
    static constexpr qsizetype Besleme = 1 << 20;
    // What the socket reads ahead of the lines taken from it.
    static constexpr qsizetype OkumaSiniri = 1 << 20;
    // Lines read ahead of the one running, for the stops among them (with an
    // allowance for each line).
    static constexpr qsizetype OndenSinir = 1 << 20;
    static constexpr qsizetype SatirPayi = 64;

    struct TGiden {
        QByteArray veri;
        bool durum;         // a status document: a newer one replaces it
        quint64 sira = 0;   // not 0: its data is still being made
    };
    struct TSatir {
        QByteArray metin;
        std::optional<TKomutIsleyici::TBekleyen> yerine;   // a stop that acted ahead: what runs in its turn
    };

    // With kuyrukKilit_ held.
    void besleIste()
    {
        if (!beslemeBekliyor_) {
            beslemeBekliyor_ = true;
            QMetaObject::invokeMethod(
                alici_, [this] { besle(); }, Qt::QueuedConnection);
        }
    }

    // Any thread. Nothing is refused here: what waits grows only by the client's own
    // requests, which wait while it is over the bound, and by the newest status.
    void ekle(const QByteArray &veri, bool durum)
    {
        QMutexLocker kilit(&kuyrukKilit_);
        if (kes_)
            return;
        // a client that has not taken what the socket holds gets only the newest status
        if (durum && soketBayt_ >= Besleme) {
            for (auto it = kuyruk_.begin(); it != kuyruk_.end();) {
                if (!it->durum) {
                    ++it;
                    continue;
                }
                kuyrukBayt_ -= it->veri.size();
                it = kuyruk_.erase(it);
            }
        }
        kuyruk_.push_back({veri, durum});
        kuyrukBayt_ += veri.size();
        besleIste();
    }

    // This thread: the data of a reply made later, or none when it failed.
    void doldur(quint64 sira, const std::optional<QByteArray> &veri)
    {
        QMutexLocker kilit(&kuyrukKilit_);
        const auto it =
            std::find_if(kuyruk_.begin(), kuyruk_.end(), [sira](const TGiden &g) { return g.sira == sira; });
        if (kes_ || it == kuyruk_.end())
            return;
        if (!veri) {
            kuyruk_.erase(it);
        } else {
            it->veri = *veri;
            it->sira = 0;
            kuyrukBayt_ += veri->size();
        }
        besleIste();
    }

    // This thread: hands queued replies to the socket, in order, while it holds little.
    // alindi: the client took some of what the socket held.
    void besle(bool alindi = false)
    {
        bool altinda = false;
        {
            QMutexLocker kilit(&kuyrukKilit_);
            beslemeBekliyor_ = false;
            if (kes_)
                return;
            soketBayt_ = soket_->bytesToWrite();
            while (!kuyruk_.empty() && kuyruk_.front().sira == 0 && soketBayt_ < Besleme) {
                const QByteArray veri = std::move(kuyruk_.front().veri);
                kuyruk_.pop_front();
                kuyrukBayt_ -= veri.size();
                soket_->write(veri);
                soketBayt_ = soket_->bytesToWrite();
            }
            altinda = kuyrukBayt_ + soketBayt_ <= s_.beklemeSiniri_;
        }
        // How long the client has taken nothing of what the socket holds for it.
        if (soketBayt_ == 0)
            alinmadan_->stop();
        else if (alindi || !alinmadan_->isActive())
            alinmadan_->start(std::max(1, s_.beklemeSuresi_.load()));
        if (bekletildi_ && altinda)
            turIste();
    }

    // This thread: the client took nothing for the whole wait. A client that does not
    // read stalls only itself, but one that never takes anything must not hold what
    // waits for it for ever.
    void alinmadi()
    {
        QString neden;
        {
            QMutexLocker kilit(&kuyrukKilit_);
            if (kes_)
                return;
            neden = QStringLiteral("Client disconnected, nothing taken for %1 s, %2 bytes waiting to be sent (%3)")
                        .arg(s_.beklemeSuresi_ / 1000.0)
                        .arg(kuyrukBayt_ + soket_->bytesToWrite())
                        .arg(adres_);
            kes_ = true;
            kuyruk_.clear();
            kuyrukBayt_ = 0;
        }
        s_.Gunluk(neden);
        soket_->abort();
        quit();
    }

    // This thread: the next line in a turn of its own.
    void turIste()
    {
        if (turIstendi_)
            return;
        turIstendi_ = true;
        QMetaObject::invokeMethod(
            alici_,
            [this] {
                turIstendi_ = false;
                oku();
            },
            Qt::QueuedConnection);
    }

    // This thread: runs the client's next line, unless its lines wait.
    void oku()
    {
        if (bitti_ || s_.kapaniyor_ || kes_ || soket_->state() != QAbstractSocket::ConnectedState)
            return;
        const bool bekler = bekletilir();
        ondenBak(bekler);
        if (bekler || satirlar_.empty() || kes_ || s_.kapaniyor_)
            return;   // a reply made or taken, or the next readyRead, looks again
        TSatir satir = std::move(satirlar_.front());
        satirlar_.pop_front();
        ondenBayt_ -= satir.metin.size() + SatirPayi;
        if (satir.yerine)
            s_.komutIsle(satir.yerine->Komut, satir.yerine->Par1, satir.yerine->Par2, no_);
        else
            s_.satirIsle(satir.metin, no_);
        turIste();
    }

    // While replies are being made (each holds what it is made from, a captured frame)
    // or more than the bound waits for the client, its next lines wait. This thread.
    bool bekletilir()
    {
        bool fazla = false;
        if (yapiliyor_ < EnCokYapilan) {
            QMutexLocker kilit(&kuyrukKilit_);
            fazla = kuyrukBayt_ + soket_->bytesToWrite() > s_.beklemeSiniri_;
        }
        bekletildi_ = yapiliyor_ >= EnCokYapilan || fazla;
        return bekletildi_;
    }

    // Takes the lines that have come. A stop that has lines to wait for (those before
    // it, or the replies being made) acts at once: the text on air must not run on
    // behind picture requests, each of which takes a frame's time. It runs again in
    // its turn.
    void ondenBak(bool bekler)
    {
        while (ondenBayt_ < OndenSinir && !s_.kapaniyor_ && !kes_) {
            std::optional<QByteArray> metin = satirAyir();
            if (!metin)
                return;
            TSatir satir{std::move(*metin), std::nullopt};
            if ((bekler || !satirlar_.empty())
                && (satir.metin.startsWith("PROMPTER ") || satir.metin.startsWith("YAYIN ")))
                satir.yerine = s_.ondenIsle(satir.metin, no_);
            ondenBayt_ += satir.metin.size() + SatirPayi;
            satirlar_.push_back(std::move(satir));
        }
    }

    // The client's next line, or nothing while no whole one has come. A line longer
    // than the bound is dropped here with a log line.
    std::optional<QByteArray> satirAyir()
    {
        const qsizetype sinir = s_.satirSiniri_;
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
                if (soket_->bytesAvailable() <= 0)
                    return std::nullopt;
                tampon_.append(soket_->read(1 << 20));
                continue;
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
                return satir;
        }
    }

    TKomutSunucu &s_;
    const TBaglantiNo no_;
    const qintptr fd_;
    const QString adres_;
    QTcpSocket *soket_ = nullptr;
    QObject *alici_ = nullptr;
    QTimer *alinmadan_ = nullptr;   // runs while the socket holds what the client has not taken
    QThreadPool kodlayici_;         // the replies made later
    QByteArray tampon_;
    qsizetype tarama_ = 0;          // bytes of tampon_ known to hold no line end
    bool atla_ = false;             // dropping the rest of a too-long line
    std::deque<TSatir> satirlar_;   // read, not run yet
    qsizetype ondenBayt_ = 0;

    QMutex kuyrukKilit_;   // guards the queue and its counts
    std::deque<TGiden> kuyruk_;
    qsizetype kuyrukBayt_ = 0;
    qsizetype soketBayt_ = 0;   // the socket's own buffer when last fed
    bool beslemeBekliyor_ = false;
    quint64 sonSira_ = 0;
    static constexpr int EnCokYapilan = 4;   // replies being made before reading waits
    std::atomic<int> yapiliyor_{0};
    bool bekletildi_ = false;   // the lines wait; a reply made or taken looks again
    bool turIstendi_ = false;
    bool bitti_ = false;
    std::atomic<bool> kes_{false};   // cut off: nothing more is sent or read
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
        isleyici_.BaglantiBitti(no);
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
    komutIsle(komut, par1, par2, no);
}

void TKomutSunucu::uiIsle(const std::function<void()> &is)
{
    if (kapaniyor_)
        return;
    QMetaObject::invokeMethod(
        uiAlici_,
        [&] {
            if (kapaniyor_)
                return;
            try {
                is();
            } catch (const std::exception &e) {
                Gunluk(QString::fromLocal8Bit(e.what()));
            }
        },
        Qt::BlockingQueuedConnection);
}

void TKomutSunucu::komutIsle(const QString &komut, const QString &par1, const QString &par2, TBaglantiNo no)
{
    uiIsle([&] { isleyici_.SunucuKomutIsle(komut, par1, par2, no); });
}

std::optional<TKomutIsleyici::TBekleyen> TKomutSunucu::ondenIsle(const QByteArray &satir, TBaglantiNo no)
{
    QString komut, par1, par2;
    SatirBol(QString::fromUtf8(satir), komut, par1, par2);
    std::optional<TKomutIsleyici::TBekleyen> yerine;
    // only a possible stop costs a turn of the UI thread
    if (TKomutIsleyici::DurdurabilirMi(komut, par1, par2))
        uiIsle([&] { yerine = isleyici_.OndenDurdur(komut, par1, par2, no); });
    return yerine;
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
        k->yaz(b, komut == QLatin1String("DURUM"));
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
    const bool durum = komut == QLatin1String("DURUM");
    for (TBaglantiKanal *k : std::as_const(kanallar_))
        k->yaz(b, durum);
}
