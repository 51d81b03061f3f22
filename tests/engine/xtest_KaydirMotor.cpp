// The real engine under a private X server: a script sent over TCP scrolls at the
// commanded speed, read back from the status document.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "xtest_AnaMotor.h"

#include <memory>

namespace {

class KaydirMotorTest : public GeciciEvTest
{
protected:
    std::unique_ptr<SahteStudio> studio;
    std::unique_ptr<MotorSureci> motor;
    QTcpSocket s;
    QByteArray gelen;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        ASSERT_TRUE(QFile::exists(motorYolu())) << "build PravioEngine first";
        studio = std::make_unique<SahteStudio>();
        motor = std::make_unique<MotorSureci>(*studio);
        ASSERT_TRUE(motor->baslat(ev->calisma(), [](quint16 port) {
            return QString("[Network]\nNetPort=%1\n").arg(port).toLatin1();
        })) << motor->hata.toStdString();
        ASSERT_TRUE(motor->baglan(s));
    }
    void TearDown() override
    {
        if (motor && motor->p.state() != QProcess::NotRunning) {
            s.write("PROGRAM KAPAT \r\n");
            s.flush();
            if (!motor->bitisBekle(10000)) motor->bitir();
        }
        motor.reset();
        studio.reset();
        GeciciEvTest::TearDown();
    }
    void gonder(const QByteArray &satir) { s.write(satir + "\r\n"); s.flush(); }

    QElapsedTimer saat;
    double sonOrta = 0;   // seconds on `saat`: halfway between the request and its reply

    // One status document; its attributes by name.
    QHash<QString, QString> durum()
    {
        if (!saat.isValid()) saat.start();
        gelen.clear();
        const double gitti = saat.nsecsElapsed() / 1e9;
        gonder("DURUM BILGI ");
        bekle([&] {
            gelen += s.readAll();
            return gelen.contains("</pravio>\r\n");
        }, 10000);
        sonOrta = (gitti + saat.nsecsElapsed() / 1e9) / 2;
        QHash<QString, QString> r;
        const qsizetype bas = gelen.indexOf("<DURUM ");
        const qsizetype son = gelen.indexOf("/>", bas);
        static const QRegularExpression re("(\\w+)=\"([^\"]*)\"");
        auto it = re.globalMatch(QString::fromUtf8(gelen.mid(bas, son - bas)));
        while (it.hasNext()) {
            const auto m = it.next();
            r.insert(m.captured(1), m.captured(2));
        }
        return r;
    }
};

TEST_F(KaydirMotorTest, ScrollsAt150PixelsPerSecondAtSpeed5)
{
    QString html;
    for (int i = 0; i < 60; ++i)
        html += QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads aloud.</p>").arg(i);
    html += "<p disabled>hidden</p>";
    const QByteArray stil = "body { color: #FFFFFF; font-size: 60px; margin-left:8px; margin-right:8px; } "
                            "h1 { font-size: 100%; background-color: #FFFFFF; color: #000000; padding: 10px 10px; } "
                            "[disabled]{display: none;}";
    gonder("ICERIK YAZI " + html.toUtf8().toBase64());
    gonder("ICERIK STIL " + stil.toBase64());
    gonder("ICERIK UYGULA ");
    auto d = durum();
    const int yuk = d.value("YayinKayanYuk").toInt();
    ASSERT_GT(yuk, 5000) << gelen.toStdString();
    EXPECT_EQ(d.value("PrompterAktifHaber"), "story0");
    EXPECT_EQ(d.value("YayinKayanKonum"), "0");

    gonder("PROMPTER HIZ 5");
    // measure between two status replies a few seconds apart, on our own clock
    ASSERT_TRUE(bekle([&] { return durum().value("YayinKayanKonum").toInt() > 0; }, 5000));
    const int k0 = durum().value("YayinKayanKonum").toInt();
    const double t0 = sonOrta;
    bekle([] { return false; }, 6000);
    const auto d1 = durum();
    const double sn = sonOrta - t0;
    const int k1 = d1.value("YayinKayanKonum").toInt();
    const double hiz = (k1 - k0) / sn;
    std::printf("engine moved %d px in %.3f s: %.1f px/s\n", k1 - k0, sn, hiz);
    EXPECT_EQ(d1.value("PrompterHiz"), "5");
    // each reading is timed halfway through its round trip; 2 % over 6 s is 18 px
    EXPECT_NEAR(hiz, 150, 150 * 0.02);
    EXPECT_NE(d1.value("PrompterAktifHaber"), "");

    // a stop and a play at once: the play is not lost
    gonder("PROMPTER DURDUR ");
    gonder("PROMPTER HIZ 3");
    bekle([] { return false; }, 500);
    EXPECT_EQ(durum().value("PrompterHiz"), "3");
}

}  // namespace
