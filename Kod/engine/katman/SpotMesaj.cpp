/*
 * Runs the on-screen message box, which shows a fixed text, the time, the date or a countdown.
 * SunucuKomutIsle_Spot picks the mode and starts or stops a one-second timer; each tick builds the
 * text for the active mode and emits Guncellendi only if something changed. The countdown is
 * worked out from a monotonic tick count, not by counting ticks, so late timer events or a changed
 * system clock do not shift it. Ciz paints the current text, shrinking the font to fit.
 */
#include "engine/katman/SpotMesaj.h"

#include "Yardimci/ProYardimci.h"

#include <QElapsedTimer>
#include <QFont>
#include <QTextLayout>
#include <QTextOption>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <QtNumeric>

namespace {

// Milliseconds since the first call. The 32-bit value wraps after about 49.7 days, so only
// differences between two readings mean anything.
quint32 MonotonMs()
{
    static QElapsedTimer saat = [] {
        QElapsedTimer s;
        s.start();
        return s;
    }();
    return quint32(saat.elapsed());
}

// A piece that is no whole number counts 0; one too long for 64 bits does
// not fit at all.
qint64 TamSayi(const QString &parca, bool &sigmadi)
{
    const QString t = parca.trimmed();
    bool tamam = false;
    const qint64 deger = t.toLongLong(&tamam);
    if (tamam)
        return deger;
    // Tells the two failures apart: "abc" is no number and counts 0, while a run of twenty nines
    // is one that does not fit. The flag is only ever set here, so one flag can collect the result
    // of several pieces.
    static const QRegularExpression tam(QStringLiteral("^[+-]?[0-9]+$"));
    if (tam.match(t).hasMatch())
        sigmadi = true;
    return 0;
}

// Pads but never cuts: 5 gives "05" and 123 stays "123".
QString IkiHane(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}   // namespace

TSpotMesaj::TSpotMesaj(QObject *parent)
    : QObject(parent), FTikSayac(MonotonMs), FSimdi([] { return QDateTime::currentDateTime(); })
{
    SpotSaat.setInterval(1000);
    connect(&SpotSaat, &QTimer::timeout, this, &TSpotMesaj::SpotSaatTimer);
}

void TSpotMesaj::SetSaatKaynak(std::function<quint32()> tikSayac, std::function<QDateTime()> simdi)
{
    // An empty function keeps the source already in place, so either one can be replaced alone.
    if (tikSayac)
        FTikSayac = std::move(tikSayac);
    if (simdi)
        FSimdi = std::move(simdi);
}

// Reads seconds, minutes:seconds or hours:minutes:seconds. "90" and "1:30" both give 90, "1:02:03"
// gives 3723, and pieces after the third are ignored. The result is empty only when a number or
// the sum does not fit 64 bits; a negative one is returned as it is and left to the caller to
// refuse.
std::optional<qint64> TSpotMesaj::SureCoz(const QString &metin)
{
    if (metin.isEmpty())
        return 0;
    const QStringList p = metin.split(QLatin1Char(':'));
    bool sigmadi = false;
    auto sayi = [&](const QString &s) { return TamSayi(s, sigmadi); };
    // Later pieces count only their first two characters ("1:300" is 1:30).
    auto ilkIki = [&](const QString &s) { return sayi(s.trimmed().left(2)); };
    qint64 saat = 0, dakika = 0, saniye = 0;
    if (p.size() == 1) {
        saniye = sayi(p[0]);
    } else if (p.size() == 2) {
        dakika = sayi(p[0]);
        saniye = ilkIki(p[1]);
    } else {
        saat = sayi(p[0]);
        dakika = ilkIki(p[1]);
        saniye = ilkIki(p[2]);
    }
    qint64 a = 0, b = 0, toplam = 0;
    // Each step uses the result of the one before, and the first overflow ends the chain.
    if (sigmadi || qMulOverflow(saat, qint64(3600), &a) || qMulOverflow(dakika, qint64(60), &b)
        || qAddOverflow(a, b, &toplam) || qAddOverflow(toplam, saniye, &toplam))
        return std::nullopt;
    return toplam;
}

void TSpotMesaj::SunucuKomutIsle_Spot(const QString &Par1, const QString &Par2)
{
    // The active sub-command changes only when the command takes effect, so an
    // unknown word or a bad countdown leaves a running clock as it is.
    if (Par1 == QLatin1String("AL")) {
        FSpotAktifKomut = Par1;
        FGorunur = false;
        SpotSaat.stop();
    } else if (Par1 == QLatin1String("YAZI")) {
        FSpotAktifKomut = Par1;
        // Without this, the next tick of a running clock would replace the fixed text.
        SpotSaat.stop();
        FYazi = Par2;
        FGorunur = true;
    } else if (Par1 == QLatin1String("SAAT") || Par1 == QLatin1String("TARIH")) {
        FSpotAktifKomut = Par1;
        // Called once by hand, or the box would show the previous text for the first second.
        SpotSaatTimer();
        SpotSaat.start();
        FGorunur = true;
    } else if (Par1 == QLatin1String("SAYAC")) {
        const std::optional<qint64> sure = SureCoz(Par2);
        // An empty Par2 comes back as 0 and is refused here together with negative and too long
        // times.
        if (sure && *sure > 0 && *sure <= EnUzunSayac) {
            FSpotAktifKomut = Par1;
            // Must be taken before SpotSaatTimer runs, which measures the elapsed time from it.
            FSpotAktifBaslangic = FTikSayac();
            FSpotAktifSayac = qint32(*sure);
            SpotSaatTimer();
            SpotSaat.start();
            FGorunur = true;
        } else {
            TProYardimci::GunlukYaz(QStringLiteral("Spot countdown refused: \"%1\"").arg(Par2));
        }
    }
    // Sent for every command, including unknown and refused ones, and in addition to the signal a
    // text change may already have sent.
    emit Guncellendi();
}

void TSpotMesaj::SpotSaatTimer()
{
    QString yazi;
    if (FSpotAktifKomut == QLatin1String("SAAT")) {
        yazi = FSimdi().time().toString(QStringLiteral("hh:mm:ss"));
    } else if (FSpotAktifKomut == QLatin1String("TARIH")) {
        yazi = QLocale::system().toString(FSimdi().date(), QStringLiteral("d MMMM yyyy dddd"));
    } else if (FSpotAktifKomut == QLatin1String("SAYAC")) {
        // Unsigned subtraction stays right across the wrap: from 4294967000 to 704 is 1000 ms.
        const quint32 gecen = FTikSayac() - FSpotAktifBaslangic;   // wraps with the tick count
        // Only whole elapsed seconds count, so a countdown of 5 still shows 4 after 1999 ms.
        const qint64 kalan = qint64(FSpotAktifSayac) - qint64(gecen / 1000);
        // Zero is still shown as "00:00" for its second; the box goes away only below it. The
        // timer runs on, so a box made visible again after the end is hidden at the next tick.
        if (kalan < 0) {
            if (!FGorunur)
                return;
            FGorunur = false;
            FYazi.clear();
            emit Guncellendi();
            return;
        } else {
            // 3725 seconds split into h = 1, m = 62 - 60 = 2 and s = 5, shown as "01:02:05"; below
            // one hour the hours are left out.
            const qint64 h = kalan / 3600, m = kalan / 60 - 60 * h, s = kalan % 60;
            yazi = IkiHane(m) + QLatin1Char(':') + IkiHane(s);
            if (h > 0)
                yazi = IkiHane(h) + QLatin1Char(':') + yazi;
        }
    }
    YaziAyarla(yazi);
}

void TSpotMesaj::YaziAyarla(const QString &yazi)
{
    // Keeps the date mode from causing a repaint every second for an unchanged text.
    if (FYazi == yazi)
        return;
    FYazi = yazi;
    emit Guncellendi();
}

void TSpotMesaj::SetGorunur(bool g)
{
    if (FGorunur == g)
        return;
    FGorunur = g;
    emit Guncellendi();
}

void TSpotMesaj::GorunurDegistir()
{
    FGorunur = !FGorunur;
    emit Guncellendi();
}

QRectF TSpotMesaj::KutuAlan(const QRectF &cerceve) const
{
    return {cerceve.right() - KutuKenar - KutuGenislik, cerceve.bottom() - KutuKenar - KutuYukseklik, KutuGenislik,
            KutuYukseklik};
}

namespace {

// Lays the text out without painting and adds up the line heights. Font, options and width must be
// those of the later drawText, or the measured wrapping differs from the painted one.
double SarilmisYukseklik(const QFont &yazi, const QString &metin, const QTextOption &secenek, double genislik)
{
    QTextLayout dizgi(metin, yazi);
    dizgi.setTextOption(secenek);
    double y = 0;
    dizgi.beginLayout();
    for (QTextLine satir = dizgi.createLine(); satir.isValid(); satir = dizgi.createLine()) {
        satir.setLineWidth(genislik);
        y += satir.height();
    }
    dizgi.endLayout();
    return y;
}

}   // namespace

void TSpotMesaj::Ciz(QPainter &p, const QRectF &cerceve) const
{
    if (!FGorunur)
        return;
    const QRectF kutu = KutuAlan(cerceve);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xDC, 0xDC, 0xDC));   // gainsboro
    p.drawRoundedRect(kutu, 12, 12);
    // Cuts off what still does not fit at the smallest size.
    p.setClipRect(kutu);
    // Wrapped at words (inside a word too long for a line) within the rounded
    // corners; a text whose lines would not fit the box's height gets smaller
    // until they do. A QString overload of drawText never interprets markup.
    QTextOption secenek(Qt::AlignCenter);
    secenek.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF alan = kutu.adjusted(12, 0, -12, 0);
    QFont yazi = p.font();
    int boyut = 52;
    yazi.setPixelSize(boyut);
    // Goes from 52 down in steps of 4 and stops at 16 whether or not the text fits, so even a very
    // long text ends the loop after nine steps.
    while (boyut > 16 && SarilmisYukseklik(yazi, FYazi, secenek, alan.width()) > alan.height())
        yazi.setPixelSize(boyut -= 4);
    p.setFont(yazi);
    p.setPen(Qt::black);
    p.drawText(alan, FYazi, secenek);
    p.restore();
}
