#include "engine/kumanda/KumandaYardimci.h"

#include "Yardimci/AyarOrtak.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QHash>
#include <QSerialPort>
#include <QTimer>
#include <algorithm>
#include <time.h>

namespace {

const QByteArray Ac = QByteArrayLiteral("[pvp]");
const QByteArray Kapa = QByteArrayLiteral("[/pvp]");

// Key=Value lines; keys without regard to case, the first of a key counts.
QHash<QString, QString> satirlar(const QString &yuk)
{
    QHash<QString, QString> d;
    QString s = yuk;
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString &satir : s.split(QLatin1Char('\n'))) {
        const qsizetype e = satir.indexOf(QLatin1Char('='));
        if (e <= 0)
            continue;
        const QString ad = satir.left(e).trimmed().toLower();
        if (!d.contains(ad))
            d.insert(ad, satir.mid(e + 1));
    }
    return d;
}

int sayi(const QHash<QString, QString> &d, const char *ad, int varsayilan)
{
    const auto i = d.constFind(QLatin1String(ad).toString().toLower());
    if (i == d.constEnd())
        return varsayilan;
    bool ok = false;
    const int v = i.value().trimmed().toInt(&ok, 10);
    return ok ? v : varsayilan;
}

QString metin(const QHash<QString, QString> &d, const char *ad)
{
    return d.value(QLatin1String(ad).toString().toLower());
}

// Jog wheel step: outside -128..127 counts as no step; sent reversed.
int tekerFark(const QHash<QString, QString> &d)
{
    int w = sayi(d, "KomHizF", 0);
    if (w < -128 || w > 127)
        w = 0;
    return -w;
}

}   // namespace

TKumandaAyar TKumandaAyar::Ortak()
{
    TKumandaAyar a;
    if (const TAyarOrtak *o = AyarOrtakGetir()) {
        a.KontrolBasSonGit = o->KontrolBasSonGit;
        a.Editor_Engine_Lokal = o->Editor_Engine_Lokal;
        a.Editor_Engine_UzakKumanda = o->Editor_Engine_UzakKumanda;
    }
    return a;
}

TKumandaTur KumandaTurBul(const QString &kod)
{
    if (kod == QLatin1String("PV JOG"))
        return ktJog;
    if (kod == QLatin1String("PV RFR"))
        return ktRfAlici;
    if (kod == QLatin1String("PV RFC"))
        return ktRfElcik;
    if (kod == QLatin1String("PV BTC"))
        return ktBtElcik;
    if (kod == QLatin1String("PV FOOT"))
        return ktAyakPedal;
    if (kod == QLatin1String("PV PEN"))
        return ktPen;
    return ktYok;
}

QString KumandaCihazTip(TKumandaTur tur)
{
    switch (tur) {
    case ktJog: return TDil::Dil(QStringLiteral("Main_DeviceTypeJog"), QStringLiteral("Jog"));
    case ktRfAlici: return TDil::Dil(QStringLiteral("Main_DeviceTypeRFRcv"), QStringLiteral("RF Rcv"));
    case ktRfElcik: return TDil::Dil(QStringLiteral("Main_DeviceTypeRF"), QStringLiteral("RF"));
    case ktAyakPedal: return TDil::Dil(QStringLiteral("Main_DeviceTypePedal"), QStringLiteral("Pedal"));
    case ktPen: return TDil::Dil(QStringLiteral("Main_DeviceTypePen"), QStringLiteral("Pen"));
    default: return QString();
    }
}

quint32 KumandaTik()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint32(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

int KumandaDurumKodu(quint32 t, quint32 simdi)
{
    if (t == 0)
        return 0;
    const quint32 s = quint32(simdi - t) / 1000u;
    if (s < 2)
        return 2;
    if (s < 20)
        return 1;
    return 0;
}

TKumanda::TKumanda(const TKumandaAyar &ayar, QObject *parent)
    : QObject(parent), FAyar(ayar), ComNesne(std::make_unique<QSerialPort>()), TusSaat(std::make_unique<QTimer>())
{
    TusSaat->setSingleShot(true);
    SetBasSonGit(FAyar.KontrolBasSonGit);
    connect(TusSaat.get(), &QTimer::timeout, this, &TKumanda::tusSaatOnTimer);
    connect(ComNesne.get(), &QSerialPort::readyRead, this, &TKumanda::comNesneVeriGeldi);
    connect(ComNesne.get(), &QSerialPort::errorOccurred, this,
            [this](QSerialPort::SerialPortError e) { comNesneHata(int(e)); });
}

TKumanda::~TKumanda()
{
    TusSaat.reset();
    ComNesne->disconnect(this);
    if (ComNesne->isOpen())
        ComNesne->close();
}

void TKumanda::SetBasSonGit(int saniye)
{
    const int ms = saniye > 0 ? saniye * 1000 : 0;
    if (ms != TusSaat->interval() && !TusSaat->isActive())
        TusSaat->setInterval(ms);
}

int TKumanda::BasSonGitMs() const { return TusSaat->interval(); }

bool TKumanda::PortAc()
{
    if (FAyar.PortlarStudioda())
        return false;
    if (ComNesne->isOpen())
        return true;
    ComNesne->setPortName(KumandaPort.Port);
    ComNesne->setBaudRate(QSerialPort::Baud9600);
    ComNesne->setDataBits(QSerialPort::Data8);
    ComNesne->setStopBits(QSerialPort::OneStop);
    ComNesne->setParity(QSerialPort::NoParity);
    ComNesne->setFlowControl(QSerialPort::NoFlowControl);
    {
        // Errors of the open itself are the caller's; the log gets port
        // errors of a running controller only.
        const QSignalBlocker stumm(ComNesne.get());
        if (!ComNesne->open(QIODevice::ReadWrite)) {
            ComNesne->clearError();
            return false;
        }
        // CDC-ACM firmware stays silent until DTR is raised, as the Windows
        // port does on open. A pseudo-terminal has no modem lines: ignored.
        ComNesne->setDataTerminalReady(true);
        ComNesne->setRequestToSend(true);
        ComNesne->clearError();
    }
    FVeriHavuz.clear();
    return true;
}

void TKumanda::PortKapat()
{
    if (ComNesne->isOpen())
        ComNesne->close();
}

bool TKumanda::PortAktif() const { return ComNesne->isOpen(); }

void TKumanda::SetPortAktif(bool aktif)
{
    if (aktif)
        PortAc();
    else
        PortKapat();
}

void TKumanda::comNesneVeriGeldi()
{
    if (!dinleyenVar())
        return;
    const QByteArray veri = ComNesne->readAll();
    if (!veri.isEmpty())
        VeriGeldi(veri);
}

void TKumanda::comNesneHata(int kod)
{
    if (kod == QSerialPort::NoError)
        return;
    TProYardimci::GunlukYaz(QStringLiteral("Comm Error (%1) :").arg(kod) + ComNesne->errorString());
    // A read that fails (unplugged: the node reports an error or end of
    // file on every read) would repeat for ever on an open port.
    const bool gitti = kod == QSerialPort::ResourceError || kod == QSerialPort::ReadError;
    // The failing operation is dropped; the port stays as it was.
    ComNesne->clearError();
    if (gitti) {
        // Unplugged: the node reads errors from now on.
        PortKapat();
        FVeriHavuz.clear();
        TusSaat->stop();
        if (OnKumandaKaldirildi)
            OnKumandaKaldirildi(this);
    }
}

void TKumanda::VeriGeldi(const QByteArray &veri)
{
    if (!dinleyenVar())
        return;
    FVeriHavuz += veri;
    for (;;) {
        const qsizetype e = FVeriHavuz.indexOf(Kapa);
        if (e < 0)
            break;
        // The frame starts at the last start tag before its end: text after an
        // earlier one is a frame the line cut off (a reset, a glitch), and its
        // values must not reach the message. An end tag without a start tag
        // before it takes its text with it.
        const qsizetype b = e >= Ac.size() ? FVeriHavuz.lastIndexOf(Ac, e - Ac.size()) : -1;
        QByteArray yuk;
        if (b >= 0)
            yuk = FVeriHavuz.mid(b + Ac.size(), e - b - Ac.size()).trimmed();
        FVeriHavuz.remove(0, e + Kapa.size());
        if (!yuk.isEmpty())
            DoKumandaOkundu(yuk);
    }
    if (FVeriHavuz.size() > HavuzSinir) {
        // A device that never ends its frame: keep its last start tag only.
        const qsizetype b = FVeriHavuz.lastIndexOf(Ac);
        const qsizetype once = FVeriHavuz.size();
        if (b > 0 && FVeriHavuz.size() - b <= HavuzSinir)
            FVeriHavuz.remove(0, b);
        else
            FVeriHavuz.clear();
        TProYardimci::GunlukYaz(QStringLiteral("Controller %1: %2 bytes without a frame end dropped")
                                    .arg(KumandaPort.Port)
                                    .arg(once - FVeriHavuz.size()));
    }
}

void TKumanda::DoKumandaOkundu(const QByteArray &yukHam)
{
    const QByteArray yuk = yukHam.trimmed();
    if (!dinleyenVar() || yuk.isEmpty())
        return;
    const QHash<QString, QString> d = satirlar(QString::fromLatin1(yuk));
    TKumandaMesaj &m = KumandaMesaj;
    m.HizVeriMevcut = false;
    m.Zaman = KumandaTik();

    m.VeriTur = metin(d, "Veri");
    m.CihazTurAd = metin(d, "ATur");
    m.CihazTur = KumandaTurBul(m.CihazTurAd);
    m.CihazTip = KumandaCihazTip(m.CihazTur);
    m.CihazModel = QStringLiteral("Corvane ") + metin(d, "AMdl");
    m.CihazSeri = metin(d, "ASeri");
    m.Elcik.ElcikZaman = m.Zaman;
    m.Elcik.TurAd = metin(d, "KTur");
    m.Elcik.Tur = KumandaTurBul(m.Elcik.TurAd);
    m.Elcik.CihazTip = KumandaCihazTip(m.Elcik.Tur);
    m.Elcik.Model = QStringLiteral("Corvane ") + metin(d, "KMdl");
    m.Elcik.Seri = metin(d, "KSeri");

    if (m.VeriTur == QLatin1String("Bilgi")) {
        m.Elcik.Pil = -1;
        m.Elcik.Mesafe = -1;
        m.Hiz = 0;
        m.HizFark = 0;
    } else {
        KullaniciZaman = m.Zaman;
        if (m.CihazTur == ktRfAlici) {
            const int pil = sayi(d, "KBat", -1);
            m.Elcik.Pil = (pil >= -1 && pil <= 100) ? pil : -1;
            const int msf = sayi(d, "KMsf", -1);
            m.Elcik.Mesafe = (msf >= -1 && msf <= 3) ? msf : -1;
            if (m.Elcik.Tur == ktRfElcik) {
                int v = sayi(d, "KomHiz", -1);
                // Out of range reads as no speed at all: a corrupt radio
                // frame must not send the script away at full speed.
                if (v < -1 || v > 32)
                    v = -1;
                m.HizVeriMevcut = v >= 0;
                m.Hiz = 16 - std::clamp(v, 0, 32);
                m.HizFark = 0;
            } else if (m.Elcik.Tur == ktJog) {
                m.HizFark = tekerFark(d);
                m.Hiz = 0;
            }
        } else {
            m.HizFark = tekerFark(d);
            m.Hiz = 0;
            m.Elcik.Pil = -1;
            m.Elcik.Mesafe = -1;
        }

        int b = sayi(d, "KomBtn", 0);
        if (b < 0 || b > 31)
            b = 0;
        m.TusSola = b & 1;
        m.TusSaga = b & 2;
        m.TusAsagi = b & 4;
        m.TusYukari = b & 8;
        m.TusPot = (b & 16) || (b & 8);
        m.TuslarBasili = b > 0;
        TusSolBasili = m.TusSola;
        TusSagBasili = m.TusSaga;

        if (m.Elcik.Tur == ktRfElcik) {
            TusSolZaman = m.TusSola ? KumandaTik() : 0;
            TusSagZaman = m.TusSaga ? KumandaTik() : 0;
            if (m.TusSola || m.TusSaga) {
                // The count runs from the first frame that showed the key;
                // an interval of 0 means no long press at all.
                if (!TusSaat->isActive() && TusSaat->interval() > 0)
                    TusSaat->start();
            } else {
                TusSaat->stop();
            }
        }
    }

    if (OnKumandaOkundu)
        OnKumandaOkundu(this);
}

void TKumanda::tusSaatOnTimer()
{
    TusSaat->stop();
    if (TusSolBasili) {
        TusSolBasili = false;
        KumandaMesaj.TusSola = false;
        if (OnTusUzunBasildi)
            OnTusUzunBasildi(this, tusSol);
    } else if (TusSagBasili) {
        TusSagBasili = false;
        KumandaMesaj.TusSaga = false;
        if (OnTusUzunBasildi)
            OnTusUzunBasildi(this, tusSag);
    }
}
