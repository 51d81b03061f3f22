#pragma once
// Whether an X display answers, asked before anything that would end the
// process without one (a QApplication on xcb aborts). Any thread.
#include <QByteArray>

namespace platform {

// Ekran: a display name as DISPLAY holds it; empty gives false.
bool xEkranAcilir(const QByteArray &ekran);

}   // namespace platform
