// The settings dialog in the real engine program: F1 on the output window
// opens it above the window, Escape closes it without touching the file.
#include "xtest_AnaMotor.h"
#include "support/Bekle.h"

#include <gtest/gtest.h>

namespace {

// Drives the engine program from outside through xdotool and compares the settings file's bytes
// from before the dialog opens with those after it is dismissed. The test polls for the output
// window, focuses it, sends F1, then finds the dialog by process id and title. Failure comes back
// as false or an empty id, so bekle can simply retry.
bool xdotool(const QStringList &arg, QString *cikti = nullptr)
{
    QProcess p;
    p.start("xdotool", arg);
    if (!p.waitForFinished(10000 * beklemeCarpan()) || p.exitCode() != 0)
        return false;
    if (cikti)
        *cikti = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
    return true;
}

class AyarMotorXTest : public MotorXTest {
protected:
    QString ayarPenceresi()
    {
        // A failed search leaves w empty, so a closed dialog reads as an empty id; of several
        // matches, one per line, the first counts.
        QString w;
        xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(motor->p.processId()), "--name",
                 "^Settings$"},
                &w);
        return w.section('\n', 0, 0);
    }
};

TEST_F(AyarMotorXTest, F1OpensTheDialogAndEscapeClosesItUnsaved)
{
    QString pen;
    ASSERT_TRUE(bekle([&] { return !(pen = motor->pencereler().value(0)).isEmpty(); }, 30000));
    // Keys sent without a window id go to the focused window, so this must precede F1.
    ASSERT_TRUE(bekle([&] { return xdotool({"windowfocus", "--sync", pen}); }, 10000));
    const QString dosya = ev->calisma() + "PV Engine Settings.ini";
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray once = f.readAll();
    f.close();

    ASSERT_TRUE(xdotool({"key", "F1"}));
    QString w;
    ASSERT_TRUE(bekle([&] { return !(w = ayarPenceresi()).isEmpty(); }, 20000));
    QString boyut;
    ASSERT_TRUE(xdotool({"getwindowgeometry", w}, &boyut));
    EXPECT_TRUE(boyut.contains("712x544")) << boyut.toStdString();
    // Still answering: the dialog does not block the engine.
    EXPECT_TRUE(motorSor(s, "DURUM BILGI \r\n").contains("</pravio>"));

    if (!qEnvironmentVariable("PRAVIO_EKRAN_RESIM").isEmpty())
        QProcess::execute("import", {"-window", "root", qEnvironmentVariable("PRAVIO_EKRAN_RESIM") + "/motor.png"});
    ASSERT_TRUE(bekle([&] { return xdotool({"windowfocus", "--sync", w}); }, 10000));
    ASSERT_TRUE(xdotool({"key", "Escape"}));
    // Wait until the dialog is gone before reading the file, or a write made while closing could
    // be missed.
    EXPECT_TRUE(bekle([&] { return ayarPenceresi().isEmpty(); }, 10000));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), once);
}

}   // namespace
