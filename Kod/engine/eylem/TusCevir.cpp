/*
 * Turns a Qt key into a Windows virtual-key code by trying a chain of rules, the first match
 * winning. Keys that need special treatment come first, then the fixed table, then the ranges that
 * can be computed, and last two ways to recover a digit from a shifted symbol. The order matters,
 * since the later rules are guesses that would misread keys the earlier ones settle.
 */
#include "engine/eylem/TusCevir.h"

#include <array>

namespace {

struct TCift {
    int vk;
    int qt;
};

// Keys with a fixed counterpart; letters, digits and F-keys follow below.
constexpr std::array<TCift, 24> Tablo{{
    {8, Qt::Key_Backspace}, {9, Qt::Key_Tab},       {13, Qt::Key_Return},      {16, Qt::Key_Shift},
    {17, Qt::Key_Control},  {18, Qt::Key_Alt},      {19, Qt::Key_Pause},       {20, Qt::Key_CapsLock},
    {27, Qt::Key_Escape},   {32, Qt::Key_Space},    {33, Qt::Key_PageUp},      {34, Qt::Key_PageDown},
    {35, Qt::Key_End},      {36, Qt::Key_Home},     {37, Qt::Key_Left},        {38, Qt::Key_Up},
    {39, Qt::Key_Right},    {40, Qt::Key_Down},     {44, Qt::Key_Print},       {45, Qt::Key_Insert},
    {46, Qt::Key_Delete},   {144, Qt::Key_NumLock}, {145, Qt::Key_ScrollLock}, {93, Qt::Key_Menu},
}};

// Shifted digit-row symbols of a US layout, "0" .. "9".
constexpr std::array<int, 10> KaydirmaliRakam{{
    Qt::Key_ParenRight,
    Qt::Key_Exclam,
    Qt::Key_At,
    Qt::Key_NumberSign,
    Qt::Key_Dollar,
    Qt::Key_Percent,
    Qt::Key_AsciiCircum,
    Qt::Key_Ampersand,
    Qt::Key_Asterisk,
    Qt::Key_ParenLeft,
}};

}   // namespace

namespace TusCevir {

int QtdenVK(int qtKey, quint32 nativeScanCode)
{
    if (qtKey == Qt::Key_Enter)
        return 13;
    // Qt reports Shift+Tab as a key of its own; it is still the Tab key.
    if (qtKey == Qt::Key_Backtab)
        return 9;
    if (qtKey == Qt::Key_AltGr)
        return 18;
    // Answered here so that it cannot fall through to the scan code rules.
    if (qtKey == Qt::Key_Meta)
        return 0;
    for (const TCift &c : Tablo)
        if (c.qt == qtKey)
            return c.vk;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 48 + (qtKey - Qt::Key_0);
    // Both key sets run without gaps, so the distance from A carries over: C gives 65 + 2 = 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    // X11 keycodes 10..18 are "1".."9", 19 is "0" on every evdev keyboard.
    if (nativeScanCode >= 10 && nativeScanCode <= 18)
        return 49 + int(nativeScanCode - 10);
    if (nativeScanCode == 19)
        return 48;
    // Without a usable scan code the US layout is assumed: "#" is entry 3 and gives 51.
    for (int i = 0; i < int(KaydirmaliRakam.size()); ++i)
        if (KaydirmaliRakam[i] == qtKey)
            return 48 + i;
    return 0;
}

}   // namespace TusCevir
