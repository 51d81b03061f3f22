#pragma once
#include <Qt>
#include <QtGlobal>

// Windows virtual-key codes on one side (the "TUS" command and the key table
// of the engine window work in them), Qt keys on the other.
namespace TusCevir {

// Qt key of a key event -> virtual-key code; 0 when the key has none.
// nativeScanCode (an X11 keycode under xcb, 0 elsewhere) finds the digit row
// when Shift turned the digit into a symbol (Ctrl+Shift+3 arrives as "#").
int QtdenVK(int qtKey, quint32 nativeScanCode = 0, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Virtual-key code -> Qt key; 0 when it has no Qt counterpart.
int VKdenQt(int vk);

} // namespace TusCevir
