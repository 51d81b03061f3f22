#include "platform/CalismaZamani.h"
#include "platform/IsimliMutex.h"

#include "support/GeciciEv.h"
#include "support/Bekle.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <sys/stat.h>

using platform::IsimliMutex;

namespace {

// The test program itself, started again, plays the other process: it
// takes the lock named in PRAVIO_KILIT_AD in the given runtime folder,
// reports the result on stdout and waits to be killed.
std::unique_ptr<QProcess> tutucuBaslat(const QString &ad)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PRAVIO_KILIT_AD", ad);
    env.insert("PRAVIO_KILIT_XDG", qEnvironmentVariable("XDG_RUNTIME_DIR"));
    p->setProcessEnvironment(env);
    p->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=KilitTutucu.*"});
    return p;
}

// The child's report line ("KILIT TUTUYOR" / "KILIT YOK"), past gtest's own output.
QByteArray rapor(QProcess &p)
{
    for (;;) {
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(10000 * beklemeCarpan()))
                return QByteArray();
        }
        const QByteArray satir = p.readLine().trimmed();
        if (satir.startsWith("KILIT "))
            return satir.mid(6);
    }
}

struct Oldur {
    QProcess &p;
    ~Oldur()
    {
        p.kill();
        p.waitForFinished();
    }
};

}   // namespace

// Child side of the cross-process tests; skipped in a normal run.
TEST(KilitTutucu, Tut)
{
    if (!qEnvironmentVariableIsSet("PRAVIO_KILIT_AD"))
        GTEST_SKIP() << "only as a child process";
    qputenv("XDG_RUNTIME_DIR", qgetenv("PRAVIO_KILIT_XDG"));
    auto kilit = IsimliMutex::olustur(qEnvironmentVariable("PRAVIO_KILIT_AD"));
    printf("KILIT %s\n", kilit ? "TUTUYOR" : "YOK");
    fflush(stdout);
    QThread::sleep(30);   // ended by the parent long before
}

class IsimliMutexTest : public GeciciEvTest {};

TEST_F(IsimliMutexTest, HeldWithinOneProcess)
{
    EXPECT_FALSE(IsimliMutex::var("PravioTest"));
    auto a = IsimliMutex::olustur("PravioTest");
    ASSERT_TRUE(a);
    EXPECT_TRUE(IsimliMutex::var("PravioTest"));
    // Checking (open + close of the file) must not drop the lock.
    EXPECT_TRUE(IsimliMutex::var("PravioTest"));
    EXPECT_FALSE(IsimliMutex::olustur("PravioTest"));
    EXPECT_FALSE(IsimliMutex::var("Baska"));
    a.reset();
    EXPECT_FALSE(IsimliMutex::var("PravioTest"));   // the file stays, the lock is gone
    EXPECT_TRUE(QFile::exists(IsimliMutex::yol("PravioTest")));
    EXPECT_TRUE(IsimliMutex::olustur("PravioTest"));
}

TEST_F(IsimliMutexTest, NamesStayInsideTheRuntimeFolder)
{
    const QString dizin = platform::calismaZamaniDizini();
    for (const QString ad : {"../x", "Global\\Pravio", "a/b", "..", "ş ü"}) {
        const QString y = IsimliMutex::yol(ad);
        EXPECT_EQ(QFileInfo(y).absolutePath() + "/", dizin) << qPrintable(ad);
        auto k = IsimliMutex::olustur(ad);
        EXPECT_TRUE(k) << qPrintable(ad);
        EXPECT_TRUE(IsimliMutex::var(ad)) << qPrintable(ad);
    }
    EXPECT_TRUE(IsimliMutex::yol("").isEmpty());
}

TEST_F(IsimliMutexTest, OtherProcessHoldsUntilKilled)
{
    auto cocuk = tutucuBaslat("PravioEngineTest");
    Oldur o1{*cocuk};
    ASSERT_EQ(rapor(*cocuk), QByteArray("TUTUYOR"));
    EXPECT_TRUE(IsimliMutex::var("PravioEngineTest"));
    EXPECT_FALSE(IsimliMutex::olustur("PravioEngineTest"));

    // A second holder elsewhere gets nothing either.
    {
        auto ikinci = tutucuBaslat("PravioEngineTest");
        Oldur o2{*ikinci};
        EXPECT_EQ(rapor(*ikinci), QByteArray("YOK"));
    }

    cocuk->kill();   // SIGKILL: no chance to clean up
    ASSERT_TRUE(cocuk->waitForFinished());
    EXPECT_FALSE(IsimliMutex::var("PravioEngineTest"));
    EXPECT_TRUE(IsimliMutex::olustur("PravioEngineTest"));
}

TEST_F(IsimliMutexTest, ChildSeesLockOfThisProcess)
{
    auto k = IsimliMutex::olustur("PravioYerel");
    ASSERT_TRUE(k);
    auto cocuk = tutucuBaslat("PravioYerel");
    Oldur o{*cocuk};
    EXPECT_EQ(rapor(*cocuk), QByteArray("YOK"));
}

TEST_F(IsimliMutexTest, RuntimeFolderIsPrivate)
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString dizin = platform::calismaZamaniDizini();
    EXPECT_EQ(dizin, QDir::cleanPath(xdg) + "/pravio/");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dizin).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Without XDG_RUNTIME_DIR: a private folder in the temp folder.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString yedek = platform::calismaZamaniDizini();
    qputenv("XDG_RUNTIME_DIR", xdg.toUtf8());
    EXPECT_EQ(yedek, QDir::cleanPath(QDir::tempPath()) + "/pravio-" + QString::number(::getuid()) + "/");

    // A folder open to others is refused rather than used.
    ::chmod(QFile::encodeName(dizin).constData(), 0777);
    const QString acik = platform::calismaZamaniDizini();
    ::chmod(QFile::encodeName(dizin).constData(), 0700);
    EXPECT_NE(acik, dizin);
}
