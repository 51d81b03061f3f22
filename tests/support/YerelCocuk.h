#pragma once
// Runs the current test again in a child process whose locale is the given
// one, so code that falls back to the user's language is seen doing it (the
// test machine's own locale often gives no language at all).
#include "support/Bekle.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// True in the child (run the test's body there); false in the parent, after
// the child ran and its result was checked.
inline bool YerelCocuktaMi(const char *lang = "tr_TR.UTF-8")
{
    if (qEnvironmentVariableIsSet("PRAVIO_YEREL_COCUK"))
        return true;
    const auto *t = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *ad : {"LC_ALL", "LC_MESSAGES", "LC_NUMERIC", "LANG", "LANGUAGE"})
        env.remove(ad);
    env.insert("LANG", lang);
    env.insert("PRAVIO_YEREL_COCUK", "1");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=%1.%2").arg(t->test_suite_name(), t->name())});
    EXPECT_TRUE(p.waitForFinished(60000 * beklemeCarpan()));
    const QByteArray cikti = p.readAll();
    EXPECT_EQ(p.exitCode(), 0) << cikti.constData();
    EXPECT_TRUE(cikti.contains("[  PASSED  ] 1 test")) << cikti.constData();
    return false;
}
