/*
 * Checks that the fixture's HOME lies under the temporary directory and PRAVIO_HOME exists.
 */
#include "support/GeciciEv.h"

#include <QDir>
#include <QStandardPaths>

TEST_F(GeciciEvTest, HomeIsPrivate)
{
    EXPECT_TRUE(qEnvironmentVariable("HOME").startsWith(QDir::tempPath()));
    EXPECT_TRUE(QDir(qEnvironmentVariable("PRAVIO_HOME")).exists());
}
