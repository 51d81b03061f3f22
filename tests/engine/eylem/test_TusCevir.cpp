#include "engine/eylem/TusCevir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Cift {
    int qt, vk;
};

// The keys the engine's key table acts on, and a few neighbours.
const std::vector<Cift> Tablo = {
    {Qt::Key_Pause, 19}, {Qt::Key_Escape, 27}, {Qt::Key_Space, 32},  {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},   {Qt::Key_Home, 36},   {Qt::Key_Left, 37},   {Qt::Key_Up, 38},     {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},  {Qt::Key_Insert, 45}, {Qt::Key_Delete, 46}, {Qt::Key_0, 48},      {Qt::Key_7, 55},
    {Qt::Key_9, 57},     {Qt::Key_A, 65},      {Qt::Key_Z, 90},      {Qt::Key_F1, 112},    {Qt::Key_F5, 116},
    {Qt::Key_F11, 122},  {Qt::Key_F12, 123},   {Qt::Key_Return, 13}, {Qt::Key_Tab, 9},
};

TEST(TusCevir, QtKeysToVirtualKeys)
{
    for (const Cift &c : Tablo) {
        SCOPED_TRACE(c.vk);
        EXPECT_EQ(TusCevir::QtdenVK(c.qt), c.vk);
    }
    EXPECT_EQ(TusCevir::QtdenVK(Qt::Key_Enter), 13);   // keypad Enter
}

TEST(TusCevir, UnknownKeysGiveZero)
{
    EXPECT_EQ(TusCevir::QtdenVK(Qt::Key_unknown), 0);
    EXPECT_EQ(TusCevir::QtdenVK(Qt::Key_Meta), 0);
}

// Shift turns a digit into a symbol; Ctrl+Shift+digit must still be a digit.
TEST(TusCevir, ShiftedDigits)
{
    struct Durum {
        int qt;
        quint32 tarama;
        int vk;
    };
    const std::vector<Durum> durumlar = {
        {Qt::Key_NumberSign, 0, 51},   // US layout, no scan code (offscreen)
        {Qt::Key_ParenRight, 0, 48}, {Qt::Key_Ampersand, 0, 55},
        {Qt::Key_section, 12, 51},   // another layout's symbol, X11 keycode of "3"
        {Qt::Key_Exclam, 10, 49},    {Qt::Key_Equal, 19, 48},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.vk);
        EXPECT_EQ(TusCevir::QtdenVK(d.qt, d.tarama), d.vk);
    }
    // A named key keeps its code whatever the scan code says.
    EXPECT_EQ(TusCevir::QtdenVK(Qt::Key_Up, 111), 38);
}

}   // namespace
