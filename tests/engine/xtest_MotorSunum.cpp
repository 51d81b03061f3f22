// The real engine where no GPU presents: on an X server without GLX, on the
// offscreen platform and on this display's software GL it chooses the raster
// surface once, says so, and scrolls a script that goes on air.

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include "support/XvfbOturum.h"
#include "xtest_AnaMotor.h"

namespace {

class MotorSunumTest : public GeciciEvTest {
protected:
    QString gunluk()
    {
        QDir d(ev->yol(".cache/Pravio Studio/Logs/Engine"));
        QString metin;
        for (const QString &f : d.entryList({"*.log"})) {
            QFile dosya(d.filePath(f));
            if (dosya.open(QIODevice::ReadOnly))
                metin += QString::fromUtf8(dosya.readAll());
        }
        return metin;
    }
};

// One attribute of a fresh status document.
double durumOku(QTcpSocket &s, const QString &ad)
{
    s.readAll();
    const QByteArray d = motorSor(s, "DURUM BILGI \r\n");
    const QRegularExpression re(ad + "=\"([^\"]*)\"");
    const auto m = re.match(QString::fromUtf8(d));
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// Light pixels (every fourth in each direction) of the picture on air; -1 without one.
int beyazSay(QTcpSocket &s)
{
    s.readAll();
    const QByteArray d = motorSor(s, "YAYIN GORUNTU 100\r\n");
    const QByteArray bas = "<pravio komut=\"YAYIN\" param=\"GORUNTU\">";
    const qsizetype i = d.indexOf(bas), j = d.indexOf("</pravio>", i);
    if (i < 0 || j < 0)
        return -1;
    QByteArray b64 = d.mid(i + bas.size(), j - i - bas.size());
    const QImage im = QImage::fromData(QByteArray::fromBase64(b64.replace("\r\n", "")), "PNG");
    int n = 0;
    for (int y = 0; y < im.height(); y += 4)
        for (int x = 0; x < im.width(); x += 4)
            n += qGray(im.pixel(x, y)) > 200;
    return im.isNull() ? -1 : n;
}

TEST_F(MotorSunumTest, WithoutAGpuTheRasterSurfaceScrolls)
{
    XvfbOturum glxsiz("1920x1080x24", {"-extension", "GLX"});
    ASSERT_TRUE(glxsiz.calisiyor());
    struct TOrtam {
        const char *ad;
        QString platform, ekran;
    };
    const std::vector<TOrtam> ortamlar = {
        {"X server without GLX", "xcb", glxsiz.ekranAdi()},   // no GL, or software GL through EGL
        {"offscreen platform", "offscreen", QString()},
        {"software GL of the test display", "xcb", qEnvironmentVariable("DISPLAY")},
    };
    QString html;
    for (int i = 0; i < 40; ++i)
        html += QString("<h1 id=\"story%1\">Story %1</h1><p>Text of story %1 that the presenter reads.</p>").arg(i);
    const QByteArray stil =
        "body { color: #FFFFFF; font-size: 60px; } h1 { background-color: #FFFFFF; color: #000000; }";
    for (const auto &o : ortamlar) {
        SCOPED_TRACE(o.ad);
        QDir(ev->yol(".cache/Pravio Studio/Logs/Engine")).removeRecursively();
        SahteStudio studio;
        MotorSureci motor(studio);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", o.platform);
        if (o.ekran.isEmpty())
            env.remove("DISPLAY");
        else
            env.insert("DISPLAY", o.ekran);
        motor.p.setProcessEnvironment(env);
        ASSERT_TRUE(motor.baslat(ev->calisma(), [](quint16 port) {
            return QString("[Prompt]\nLogging=1\n[Network]\nNetPort=%1\n").arg(port).toLatin1();
        })) << motor.hata.toStdString();
        QTcpSocket s;
        ASSERT_TRUE(motor.baglan(s));
        s.write("ICERIK YAZI " + html.toUtf8().toBase64() + "\r\nICERIK STIL " + stil.toBase64()
                + "\r\nICERIK UYGULA \r\n");
        ASSERT_TRUE(bekle([&] { return durumOku(s, "YayinKayanYuk") > 1000; }, 15000));
        s.write("PROMPTER HIZ 5\r\n");
        EXPECT_TRUE(bekle([&] { return durumOku(s, "YayinKayanKonum") > 30; }, 15000));
        // the frame on air carries the text once its pages are drawn
        EXPECT_TRUE(bekle([&] { return beyazSay(s) > 100; }, 15000));
        motor.kapat(s);
        EXPECT_EQ(motor.p.exitStatus(), QProcess::NormalExit);
        motor.hata += motor.p.readAllStandardError();
        EXPECT_FALSE(motor.hata.contains("Failed to create context")) << motor.hata.toStdString();

        const QString g = gunluk();
        EXPECT_EQ(g.count("Output surface: "), 1) << g.toStdString();
        EXPECT_TRUE(g.contains("Output surface: raster (")) << g.toStdString();
    }
}

}   // namespace
