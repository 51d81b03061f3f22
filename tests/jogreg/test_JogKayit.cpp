// The udev rule that opens the Contour jog devices to the user: its check,
// its installation with elevation, DialbridgeReg and the engine switch.
#include "jogreg/JogKayit.h"

#include "support/GeciciEv.h"
#include "support/Bekle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks the registration of the jog rule at two levels against a temporary rules folder. The
// first four tests call the functions in this process, with the program launcher and the root
// check replaced by lambdas that read the fixture's fields, so a test steers a run by setting
// fields before the call. The last test starts the built programs as child processes, steered
// through environment variables instead. The launcher, the root check and the folder variable
// belong to the whole process, so SetUp must set them before a test body runs and TearDown must
// replace them before the fixture is gone.
class JogKayitTest : public ::testing::Test {
protected:
    QTemporaryDir dizin;
    QString kurallar() const { return dizin.path() + "/rules.d/"; }
    QString kural() const { return kurallar() + ContourKuralDosya; }

    // Program and arguments of each start the code under test asked for, in order; cleared between
    // cases so that the size tells whether this case started anything.
    std::vector<std::pair<QString, QStringList>> calisanlar;
    int cikis = 0;
    bool root = false;
    // Runs before the exit code is handed back, which lets a case write the rule and still report
    // failure. Left empty, the run changes nothing on disk.
    std::function<void()> yukseltilmis;   // what the elevated run does

    void SetUp() override
    {
        QDir().mkpath(kurallar());
        qputenv("PRAVIO_UDEV_KURAL_DIZIN", kurallar().toUtf8());
        ContourCalistirici() = [this](const QString &p, const QStringList &a) {
            calisanlar.emplace_back(p, a);
            if (yukseltilmis)
                yukseltilmis();
            return cikis;
        };
        ContourRootMu() = [this] { return root; };
    }
    // The lambdas set in SetUp hold the fixture's this pointer, so they must be replaced here: a
    // later call would otherwise reach a destroyed object.
    void TearDown() override
    {
        qunsetenv("PRAVIO_UDEV_KURAL_DIZIN");
        ContourCalistirici() = [](const QString &p, const QStringList &a) {
            return ContourKomutCalistir(p, a, 120000);
        };
        ContourRootMu() = [] { return false; };
    }
    void yaz(const QByteArray &icerik)
    {
        // Opening for writing only truncates, so a second call replaces the rule text, and the
        // file is closed on return, before a check reads it.
        QFile f(kural());
        f.open(QIODevice::WriteOnly);
        f.write(icerik);
    }
};

QString bin(const char *ad) { return qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/" + ad; }

}   // namespace

TEST_F(JogKayitTest, TheCheckWantsOurRule)
{
    EXPECT_FALSE(ContourKayitliMi(kurallar()));
    yaz("SUBSYSTEM==\"hidraw\", MODE=\"0666\"\n");
    EXPECT_FALSE(ContourKayitliMi(kurallar()));   // someone else's rule of that name
    yaz(ContourKuralMetni().toUtf8());
    EXPECT_TRUE(ContourKayitliMi(kurallar()));
    EXPECT_TRUE(ContourKayitliMi());   // the folder test builds take from the environment
    // The file has to go first: a folder cannot be made under a name that a file still holds.
    QFile::remove(kural());
    QDir().mkpath(kural());
    EXPECT_FALSE(ContourKayitliMi(kurallar()));   // a folder, not a file
}

TEST_F(JogKayitTest, WriteAndRemoveTheRule)
{
    QString hata;
    ASSERT_TRUE(ContourKuralYaz(kurallar(), &hata)) << hata.toStdString();
    EXPECT_TRUE(ContourKayitliMi(kurallar()));
    // Qt reports the current user's rights beside the owner's, so mode 0644 on a file this process
    // owns appears as the owner and user pairs plus read for group and others.
    EXPECT_EQ(QFileInfo(kural()).permissions(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                                    | QFileDevice::WriteUser | QFileDevice::ReadGroup
                                                    | QFileDevice::ReadOther);
    QFile f(kural());
    f.open(QIODevice::ReadOnly);
    const QString metin = QString::fromUtf8(f.readAll());
    // Access for the seated user only; never open to everybody.
    EXPECT_TRUE(metin.contains("TAG+=\"uaccess\""));
    EXPECT_FALSE(metin.contains("0666"));
    // Vendor and product are searched as one string, so they must stand side by side in this
    // order; both ids somewhere in the text would not pass.
    for (const char *pid : {"0020", "0030"})
        EXPECT_TRUE(metin.contains(QString("ATTRS{idVendor}==\"0b33\", ATTRS{idProduct}==\"%1\"").arg(pid)));

    ASSERT_TRUE(ContourKuralSil(kurallar(), &hata));
    EXPECT_FALSE(QFile::exists(kural()));
    EXPECT_TRUE(ContourKuralSil(kurallar(), &hata));   // already gone
    // The writer does not create a missing folder but returns false and fills the error text. The
    // program test relies on this to provoke exit code 1.
    EXPECT_FALSE(ContourKuralYaz(dizin.path() + "/missing/", &hata));
    EXPECT_FALSE(hata.isEmpty());
}

// Without root rights the helper runs through the elevation program with
// an argument list; its exit code decides.
TEST_F(JogKayitTest, ElevationAndItsExitCode)
{
    struct Durum {
        int cikis;
        bool sonuc;
    };
    // No elevated action is set here, so the rule is not written in any of these cases: with exit
    // code 0 the call returns true on the code alone, with 126 it returns false.
    for (const Durum &d : std::vector<Durum>{{0, true}, {1, false}, {126, false}, {-1, false}}) {
        calisanlar.clear();
        cikis = d.cikis;
        EXPECT_EQ(ContourIstemciKaydet("/opt/pravio/DialbridgeReg"), d.sonuc) << d.cikis;
        ASSERT_EQ(calisanlar.size(), 1u);
        EXPECT_EQ(calisanlar[0].first, "pkexec");
        EXPECT_EQ(calisanlar[0].second, (QStringList{"/opt/pravio/DialbridgeReg", "--install"}));
    }
    calisanlar.clear();
    cikis = 0;
    EXPECT_TRUE(ContourIstemciKaldir("/x/DialbridgeReg"));
    EXPECT_EQ(calisanlar.at(0).second, (QStringList{"/x/DialbridgeReg", "--remove"}));

    // Already root: the file work happens here, nothing is started.
    calisanlar.clear();
    // Takes effect at once, since the root check reads this field on each call. The helper path is
    // then irrelevant and need not exist.
    root = true;
    EXPECT_TRUE(ContourIstemciKaydet("/x/DialbridgeReg"));
    EXPECT_TRUE(calisanlar.empty());
    EXPECT_TRUE(ContourKayitliMi(kurallar()));
}

TEST_F(JogKayitTest, DialbridgeRegTellsTheResult)
{
    struct Durum {
        const char *ad;
        bool once;    // rule there before
        bool yazar;   // the elevated run writes it
        int cikis;
        bool calisir;   // the elevation program is started
        const char *metin;
    };
    // The rule's presence at the end decides the text, not the exit code: code 1 with the rule
    // written gives the success message, code 0 without it gives the error.
    const std::vector<Durum> durumlar = {
        {"already registered", true, false, 0, false, "Dialbridge Support installed successfully."},
        {"installed", false, true, 0, true, "Dialbridge Support installed successfully."},
        {"helper failed, rule there after all", false, true, 1, true, "Dialbridge Support installed successfully."},
        {"elevation refused", false, false, 126, true, "Error: Installation is unsuccessful!"},
        {"success reported, no rule", false, false, 0, true, "Error: Installation is unsuccessful!"},
    };
    for (const Durum &d : durumlar) {
        // An earlier row may have left the rule behind, which would turn this one into the already
        // registered case.
        QFile::remove(kural());
        if (d.once)
            yaz(ContourKuralMetni().toUtf8());
        calisanlar.clear();
        cikis = d.cikis;
        yukseltilmis = [&] {
            if (d.yazar)
                ContourKuralYaz(kurallar(), nullptr);
        };
        std::vector<std::pair<QString, QString>> mesajlar;
        // The callback collects the message in place of a box. The return value is 0 in the error
        // rows too, so only the text tells the outcome.
        const int kod =
            DialbridgeRegCalistir({}, [&](const QString &b, const QString &m) { mesajlar.emplace_back(b, m); });
        EXPECT_EQ(kod, 0) << d.ad;
        EXPECT_EQ(calisanlar.size(), d.calisir ? 1u : 0u) << d.ad;
        ASSERT_EQ(mesajlar.size(), 1u) << d.ad;
        EXPECT_EQ(mesajlar[0].first, "Corvane Dialbridge Support Installer");
        EXPECT_EQ(mesajlar[0].second, d.metin) << d.ad;
    }
}

// The programs themselves: DialbridgeReg writes and removes the rule in the
// folder of this run and refuses arguments it does not know; the engine's
// switch runs the registration in any letter case and ends with code 0.
TEST_F(JogKayitTest, ProgramsOnATemporaryRulesFolder)
{
    ASSERT_TRUE(QFile::exists(bin("DialbridgeReg"))) << "build DialbridgeReg first";
    // The elevation stand-in runs its command as it is.
    const QString yukselt = dizin.path() + "/yukselt.sh";
    {
        // The inner block closes the file before the script is run: Linux refuses to execute a
        // file that is still open for writing.
        QFile f(yukselt);
        f.open(QIODevice::WriteOnly);
        // With exec the helper takes the place of the shell, so its exit code comes back
        // unchanged, and the quoted arguments stay separate.
        f.write("#!/bin/sh\nexec \"$@\"\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Returns the program's exit code, or a negative value no real exit code can take: -99 when it
    // did not start or finish in time, -98 when it crashed. Output is stored only for the pointers
    // given.
    auto calistir = [&](const QString &program, const QStringList &arg, QByteArray *cikti = nullptr,
                        QByteArray *hata = nullptr) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PRAVIO_UDEV_KURAL_DIZIN", kurallar());
        env.insert("PRAVIO_MESAJ_STDOUT", "1");
        env.insert("PRAVIO_YETKI_PROGRAMI", yukselt);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(program, arg);
        if (!p.waitForFinished(60000 * beklemeCarpan()))
            return -99;
        if (cikti)
            *cikti = p.readAllStandardOutput();
        if (hata)
            *hata = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -98;
    };

    EXPECT_EQ(calistir(bin("DialbridgeReg"), {"--install"}), 0);
    EXPECT_TRUE(ContourKayitliMi(kurallar()));
    EXPECT_EQ(calistir(bin("DialbridgeReg"), {"--remove"}), 0);
    EXPECT_FALSE(QFile::exists(kural()));

    QByteArray hata;
    EXPECT_EQ(calistir(bin("DialbridgeReg"), {"--instal"}, nullptr, &hata), 2);
    EXPECT_TRUE(hata.contains("unknown arguments \"--instal\"")) << hata.constData();
    EXPECT_EQ(calistir(bin("DialbridgeReg"), {"--install", "--remove"}), 2);
    // Without the folder the write fails, which gives code 1 and so stays distinct from code 2 for
    // refused arguments. The folder is made again below for the runs that follow.
    QDir(kurallar()).removeRecursively();
    EXPECT_EQ(calistir(bin("DialbridgeReg"), {"--install"}, nullptr, &hata), 1);
    EXPECT_TRUE(hata.contains("could not be written")) << hata.constData();
    QDir().mkpath(kurallar());

    QByteArray cikti;
    // The folder was just made anew and is empty, so the success text can only come from a rule
    // written during this run.
    EXPECT_EQ(calistir(bin("DialbridgeReg"), {}, &cikti), 0);
    EXPECT_EQ(cikti, "Corvane Dialbridge Support Installer: Dialbridge Support installed successfully.\n");
    EXPECT_TRUE(ContourKayitliMi(kurallar()));

    // Without a display no box can be shown: the result goes to standard error
    // and the exit code carries it, 0 only when the rule is there at the end.
    struct TEkransiz {
        const char *ad;
        const char *program;
        QStringList arg;
        const char *ekran;   // DISPLAY, empty for none
        // When false the folder is removed before the start, so the write fails and the rule
        // cannot be there at the end.
        bool kuralDizini;
        int kod;
        const char *metin;   // the last line of standard error
    };
    const char *const Dialbridge = "Corvane Dialbridge Support Installer: ";
    const char *const Motor = "Pravio Engine: ";
    const std::vector<TEkransiz> ekransiz = {
        {"no display, installed", "DialbridgeReg", {}, "", true, 0, "Dialbridge Support installed successfully."},
        {"a display that does not answer, installed",
         "DialbridgeReg",
         {},
         ":9876",
         true,
         0,
         "Dialbridge Support installed successfully."},
        {"no display, not installed", "DialbridgeReg", {}, "", false, 1, "Error: Installation is unsuccessful!"},
        {"engine, no display, installed",
         "PravioEngine",
         {"regcontour"},
         "",
         true,
         0,
         "Contour Device Support installed successfully."},
        {"engine, a display that does not answer, installed",
         "PravioEngine",
         {"-RegContour"},
         ":9876",
         true,
         0,
         "Contour Device Support installed successfully."},
        {"engine, no display, not installed",
         "PravioEngine",
         {"/REGCONTOUR"},
         "",
         false,
         1,
         "Installation is unsuccessful!"},
    };
    for (const TEkransiz &d : ekransiz) {
        SCOPED_TRACE(d.ad);
        QFile::remove(kural());
        if (!d.kuralDizini)
            QDir(kurallar()).removeRecursively();
        // The calistir helper cannot serve here: it sets the offscreen platform and the message
        // output to standard output, and these rows need a run without either.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PRAVIO_UDEV_KURAL_DIZIN", kurallar());
        env.insert("PRAVIO_YETKI_PROGRAMI", yukselt);
        // Values inherited from the test's own session are dropped, or the program could still
        // find a usable platform or display.
        env.remove("QT_QPA_PLATFORM");
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        // An empty string leaves DISPLAY unset rather than set to nothing.
        if (*d.ekran)
            env.insert("DISPLAY", d.ekran);
        p.setProcessEnvironment(env);
        p.start(bin(d.program), d.arg);
        ASSERT_TRUE(p.waitForFinished(60000 * beklemeCarpan()));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), d.kod);
        // the last line: the elevated helper may have said why it failed before it
        const QByteArray baslik = QByteArray(d.program) == "PravioEngine" ? Motor : Dialbridge;
        const QByteArray hata = p.readAllStandardError();
        // The message must be a whole line: either all of the output or preceded by a line break,
        // so a match in the middle of a line does not count.
        EXPECT_TRUE(hata.endsWith("\n" + baslik + d.metin + "\n") || hata == baslik + d.metin + "\n")
            << hata.constData();
        // Ties the exit code to the disk: code 0 needs the rule present, code 1 needs it absent.
        EXPECT_EQ(ContourKayitliMi(kurallar()), d.kod == 0);
        QDir().mkpath(kurallar());
    }

    for (const char *anahtar : {"regcontour", "-RegContour", "/REGCONTOUR"}) {
        QFile::remove(kural());
        // On a timeout calistir leaves the buffer untouched, so the text of the previous spelling
        // would otherwise still be there to compare.
        cikti.clear();
        EXPECT_EQ(calistir(bin("PravioEngine"), {anahtar}, &cikti), 0) << anahtar;
        EXPECT_EQ(cikti, "Pravio Engine: Contour Device Support installed successfully.\n") << anahtar;
        EXPECT_TRUE(ContourKayitliMi(kurallar())) << anahtar;
    }
    QDir(kurallar()).removeRecursively();
    cikti.clear();
    // Code 0 despite the failure, unlike the row without a display that ends with 1: here the
    // message could be delivered, and it alone carries the result.
    EXPECT_EQ(calistir(bin("PravioEngine"), {"regcontour"}, &cikti), 0);
    EXPECT_EQ(cikti, "Pravio Engine: Installation is unsuccessful!\n");
}
