#pragma once
#include <Qt>
#include <QtGlobal>

// Qt keys into Windows virtual-key codes: the key table of the engine window
// works in them, as the "TUS" command carries them.
namespace TusCevir {

// Qt key of a key event -> virtual-key code; 0 when the key has none.
// nativeScanCode (an X11 keycode under xcb, 0 elsewhere) finds the digit row
// when Shift turned the digit into a symbol (Ctrl+Shift+3 arrives as "#").
int QtdenVK(int qtKey, quint32 nativeScanCode = 0);

}   // namespace TusCevir
