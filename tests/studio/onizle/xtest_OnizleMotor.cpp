// The preview of the real engine program under a private X server: the
// Studio's capture of the engine window against the engine's own output
// picture ("YAYIN GORUNTU") of the same moment.

#include "studio/onizle/OnizleCerceve.h"
#include "studio/onizle/OnizleYakala.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"
#include "engine/xtest_AnaMotor.h"
#include "support/Bekle.h"

#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Where the engine draws its output frame in its window: scaled in with an
// 8-px inset, centred.
QRect cerceveYeri(QSize pencere, QSize cerceve)
{
    const double a = double(cerceve.width()) / cerceve.height();
    double g, y;
    if (double(pencere.width()) / pencere.height() > a) {
        y = pencere.height() - 8;
        g = y * a;
    } else {
        g = pencere.width() - 8;
        y = g / a;
    }
    return QRectF((pencere.width() - g) / 2, (pencere.height() - y) / 2, g, y).toAlignedRect();
}

// Mean difference of two pictures reduced to 192 x 108 (0 = same, 255 = opposite).
double fark(const QImage &a, const QImage &b)
{
    const QSize k(192, 108);
    const QImage x = a.scaled(k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    const QImage y = b.scaled(k, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
    double t = 0;
    for (int j = 0; j < k.height(); ++j)
        for (int i = 0; i < k.width(); ++i) {
            const QRgb p = x.pixel(i, j), q = y.pixel(i, j);
            t += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return t / (3.0 * k.width() * k.height());
}

class OnizleMotorX : public MotorXTest {
protected:
    QWidget ana;
    TOnizleCerceve *cerceve = new TOnizleCerceve(&ana);
    TOnizleYakala y{cerceve, &ana};

    void gonder(const QByteArray &satir)
    {
        s.write(satir + "\r\n");
        s.flush();
    }
    QString durum(const QString &ad)
    {
        const QByteArray d = motorSor(s, "DURUM BILGI \r\n");
        const QRegularExpression re(ad + "=\"([^\"]*)\"");
        return re.match(QString::fromUtf8(d)).captured(1);
    }
    // The preview's picture, cut to the output frame.
    QImage onizleCerceve(QSize cikis)
    {
        const QImage r = cerceve->Onizle()->Resim();
        return r.copy(cerceveYeri(r.size(), cikis));
    }
    // Header bands and text on air, not an empty picture that matches anything
    // (the engine draws its pages a moment after the script came).
    static bool dolu(const QImage &c)
    {
        int bant = 0, yazi = 0;
        for (int j = 0; j < c.height(); j += 4)
            for (int i = 0; i < c.width(); i += 4) {
                const QRgb p = c.pixel(i, j);
                bant += qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60;
                yazi += qGreen(p) > 200 && qRed(p) < 60 && qBlue(p) < 60;
            }
        return bant > 1000 && yazi > 300;
    }
    // Preview and output picture agree (they may each be a moment old), and
    // differ from an earlier picture when one is given.
    bool uyusur(QImage *cikisSon, const QImage &oncekinden = {})
    {
        return bekle(
            [&] {
                const QImage c = goruntu();
                if (c.isNull() || cerceve->Onizle()->Resim().isNull() || !dolu(c))
                    return false;
                if (cikisSon)
                    *cikisSon = c;
                const QImage o = onizleCerceve(c.size());
                return fark(o, c) < 4 && (oncekinden.isNull() || fark(o, oncekinden) > 4);
            },
            20000);
    }
};

TEST_F(OnizleMotorX, ThePreviewShowsWhatTheEngineSendsOnAirAndFollowsIt)
{
    QString html;
    for (int i = 0; i < 30; ++i)
        html += QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads aloud, "
                        "line after line of it.</p>")
                    .arg(i);
    const QByteArray stil = "html { background: #000000; } body { background-color: #000000; color: #00FF00; "
                            "font-size: 80px; } h1 { font-size: 100%; background-color: #0000FF; color: #FFFF00; }";
    gonder("ICERIK YAZI " + html.toUtf8().toBase64());
    gonder("ICERIK STIL " + stil.toBase64());
    gonder("ICERIK UYGULA ");
    ASSERT_TRUE(bekle([&] { return durum("YayinKayanYuk").toInt() > 3000; }, 15000));

    ana.resize(500, 300);
    cerceve->setGeometry(0, 0, 500, 300);
    ana.show();
    ASSERT_NE(TProYardimci::EnginePencereBul(), 0u);
    y.EkranYakalaSaatOlustur();
    y.SaatAralikAyarla(30);
    y.OnizleKomutAktifClick(true);
    ASSERT_TRUE(y.EkranYakalaSaat()->isActive());

    QImage cikis;
    ASSERT_TRUE(uyusur(&cikis));

    // a jump and a scroll: the preview follows, and no longer looks like before
    for (const QByteArray &komut : {QByteArray("GIT BASLIK story7"), QByteArray("PROMPTER HIZ 10")}) {
        SCOPED_TRACE(komut.toStdString());
        const QImage once = cikis;
        const int konum = durum("YayinKayanKonum").toInt();
        gonder(komut);
        ASSERT_TRUE(bekle([&] { return durum("YayinKayanKonum").toInt() > konum + 200; }, 15000));
        gonder("PROMPTER DURDUR ");
        ASSERT_TRUE(bekle([&] { return durum("PrompterHiz") == "0"; }, 5000));
        EXPECT_TRUE(uyusur(&cikis, once));
    }
}

}   // namespace
