#pragma once
// WebEngine reads its switches when the first page is made: a test program that
// makes pages includes this, so that they are set before anything runs, also
// when the test is started by hand.
#include <QtGlobal>

[[maybe_unused]] static const bool webMotorOrtam = [] {
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    return true;
}();
