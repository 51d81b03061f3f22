#pragma once
// SIGTERM (a shutdown, kill) and SIGHUP (the session gone) end a program as
// its own close does, so that what a close keeps is kept. The handler only
// writes into a pipe; the event loop reads it and calls Kapat. UI thread.
#include <QObject>
#include <functional>

namespace platform::KapatmaSinyali {

// Installs the handlers; from here on a signal waits in the pipe until Dinle
// takes it (one that arrives while the window is being made is not lost).
// False when they could not be installed: the signals then end the program
// as before.
bool Yakala();

// Kapat runs once per signal on the owner's thread; the listener belongs to
// sahip. Nothing when Yakala failed or was not called.
void Dinle(QObject *sahip, std::function<void()> Kapat);

}   // namespace platform::KapatmaSinyali
