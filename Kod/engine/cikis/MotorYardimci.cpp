/*
 * Small helpers: a millisecond clock and the frame-rate counter that runs on it, window flags,
 * widget capture, pixel rows, a highlight gradient, and address, combo box and list lookups. TFps
 * alone keeps state between calls. Its Tik and Fps both subtract the stored window start, so they
 * must be given times from one clock. The other functions work on what the caller passes in or ask
 * the system afresh.
 */
#include "engine/cikis/MotorYardimci.h"

#include "Yardimci/Corvane/Yuvarla.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QPainter>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <time.h>

quint32 MotorTikSayaci()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Both parts are 64-bit before the sum, so only the final cast drops high bits: 5 s and
    // 250000000 ns give 5250.
    const quint64 ms = quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u;
    return quint32(ms);
}

void TFps::Tik(quint32 simdi)
{
    const quint32 bas = Zaman.load();
    if (bas == 0) {
        // 0 means "no window yet"; a clock that reads exactly 0 starts at 1.
        Zaman.store(simdi == 0 ? 1 : simdi);
        return;
    }
    // The tick that opened the window was not counted, so the count equals the intervals passed:
    // 51 further ticks over 1020 ms give 51 * 1000 / 1020 = 50.
    const qint64 sayac = Sayac.fetch_add(1) + 1;
    // Unsigned subtraction survives the clock's wrap: a start of 4294967290 and a tick of 10 give
    // 16.
    const quint32 gecen = simdi - bas;
    if (gecen >= 1000) {
        FFps.store(double(sayac) * 1000.0 / double(gecen));
        Zaman.store(simdi == 0 ? 1 : simdi);
        Sayac.store(0);
    }
}

double TFps::Fps(quint32 simdi) const
{
    const quint32 bas = Zaman.load();
    if (bas == 0)
        return 0.0;
    return quint32(simdi - bas) <= 1000 ? FFps.load() : 0.0;
}

void PencereBayrakYap(QWidget &pencere, Qt::WindowType bayrak, bool acik)
{
    const Qt::WindowFlags f = acik ? pencere.windowFlags() | bayrak : pencere.windowFlags() & ~bayrak;
    if (f == pencere.windowFlags())
        return;
    QWindow *w = pencere.windowHandle();
    if (!pencere.isWindow() || !pencere.isVisible() || !w) {
        pencere.setWindowFlags(f);
        return;
    }
    // the widget's flags without a new native window, then the native window's own
    pencere.overrideWindowFlags(f);
    w->setFlags(f);
}

bool KontrolResimYakala(QImage &resim, QWidget *kontrol, double genislik, double yukseklik, bool temizle)
{
    const int g = std::max(0, Yuvarla(genislik));
    const int y = std::max(0, Yuvarla(yukseklik));
    // The picture is reused while size and format match; a zero width or height makes it null
    // here, and the call then returns false.
    if (resim.width() != g || resim.height() != y || resim.format() != QImage::Format_ARGB32_Premultiplied)
        resim = QImage(g, y, QImage::Format_ARGB32_Premultiplied);
    if (temizle || resim.isNull())
        resim.fill(Qt::transparent);
    if (!kontrol || resim.isNull())
        return false;
    QPainter boya(&resim);
    if (!boya.isActive())
        return false;
    const QSize kaynak = kontrol->size();
    // A 200 x 100 control captured at 400 x 300 is scaled by 2 and 3; the check keeps an empty
    // control from dividing by zero.
    if (kaynak.width() > 0 && kaynak.height() > 0)
        boya.scale(double(g) / kaynak.width(), double(y) / kaynak.height());
    kontrol->render(&boya, QPoint(), QRegion(), QWidget::DrawChildren);
    return true;
}

bool BitmapTamponaYaz(const QImage &resim, void *tampon, qsizetype tamponBoyut, bool ters, int pitch)
{
    if (resim.isNull() || !tampon || tamponBoyut <= 0)
        return false;
    const qsizetype kendi = resim.bytesPerLine();
    const qsizetype adim = pitch <= 0 ? kendi : pitch;
    const qsizetype satirBayt = std::min(kendi, adim);
    auto *hedef = static_cast<uchar *>(tampon);
    for (int i = 0; i < resim.height(); ++i) {
        const qsizetype bas = qsizetype(i) * adim;
        // With 400-byte rows, a pitch of 512 and a 1000-byte buffer, rows 0 and 1 end at 400 and
        // 912, while row 2 would start at 1024. The result is true even then.
        if (bas + satirBayt > tamponBoyut)
            break;
        const int kaynakSatir = ters ? resim.height() - 1 - i : i;
        std::memcpy(hedef + bas, resim.constScanLine(kaynakSatir), size_t(satirBayt));
    }
    return true;
}

double EkranOlcegi()
{
    const QScreen *ekran = QGuiApplication::primaryScreen();
    return ekran ? ekran->devicePixelRatio() : 1.0;
}

void GradyanAyarla(QLinearGradient &gradyan, double konum, double boyut, quint32 renk, double alfa)
{
    const auto sinir = [](double d, double alt, double ust) { return std::clamp(d, alt, ust); };
    QColor tint = QColor::fromRgba(renk);
    tint.setAlpha(std::clamp(Yuvarla(alfa * 255.0), 0, 255));
    const QColor acik = QColor::fromRgba(0);
    // A konum of 0.5 and a boyut of 0.2 give 0, 0.3, 0.4, 0.6, 0.7 and 1, clear between 0.4 and
    // 0.6.
    double o[6] = {0.0,
                   sinir(konum - boyut / 2 - 0.1, 0.0, 1.0),
                   sinir(konum - boyut / 2, 0.01, 0.99),
                   sinir(konum + boyut / 2, 0.01, 0.99),
                   sinir(konum + boyut / 2 + 0.1, 0.0, 1.0),
                   1.0};
    // Qt keeps no two stops at one offset (the later replaces the earlier),
    // so equal offsets are pulled a hair apart: the edge stays hard and all
    // six stops stay.
    constexpr double e = 1e-6;
    // The forward pass pushes equal offsets up and the backward pass pulls them below 1 again. At
    // konum 1 and boyut 0.2 the last two both start at 1.0; they end at 0.999999 and 1.
    for (int i = 1; i < 6; ++i)
        o[i] = std::max(o[i], o[i - 1] + e);
    o[5] = std::min(o[5], 1.0);
    for (int i = 4; i >= 0; --i)
        o[i] = std::min(o[i], o[i + 1] - e);
    o[0] = std::max(o[0], 0.0);
    QGradientStops duraklar;
    duraklar << QGradientStop(o[0], tint) << QGradientStop(o[1], tint) << QGradientStop(o[2], acik)
             << QGradientStop(o[3], acik) << QGradientStop(o[4], tint) << QGradientStop(o[5], tint);
    gradyan.setStops(duraklar);
}

bool IPAdresGecerli(const QString &metin)
{
    const QString m = metin.trimmed();
    if (m.isEmpty())
        return false;
    const QStringList parcalar = m.split(QLatin1Char('.'));
    if (parcalar.size() != 4)
        return false;
    for (const QString &p : parcalar) {
        const QString t = p.trimmed();
        if (t.isEmpty() || t.size() > 3)
            return false;
        // Digits are checked before toInt, which would also take a sign; three characters at most
        // keep the number from overflowing.
        for (QChar c : t)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (t.toInt() > 255)
            return false;
    }
    return true;
}

QString YerelIPAdres()
{
    const auto arayuzler = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &a : arayuzler) {
        const auto bayrak = a.flags();
        if (!(bayrak & QNetworkInterface::IsUp) || (bayrak & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &g : a.addressEntries())
            if (g.ip().protocol() == QAbstractSocket::IPv4Protocol && !g.ip().isLoopback())
                return g.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
}

void ComboOgeRenk(QComboBox *kutu, int sira, quint32 renk)
{
    if (!kutu || sira < 0 || sira >= kutu->count())
        return;
    kutu->setItemData(sira, QColor::fromRgba(renk), Qt::ForegroundRole);
}

int ListedeIcerenBul(const QStringList &liste, const QString &metin)
{
    // An empty metin is contained in every string, so it finds index 0 of a non-empty list.
    for (int i = 0; i < liste.size(); ++i)
        if (liste.at(i).contains(metin, Qt::CaseSensitive))
            return i;
    return -1;
}
