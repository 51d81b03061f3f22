/*
 * Checks the pieces the Studio's commands are made of: encoded texts, colours, margin and marker,
 * key codes, and the history of spot messages. All but the history are plain functions tried with
 * fixed input. The history keeps state, so its test is one long sequence: load from the slots,
 * add, save back, overfill and delete, each step building on the one before.
 */
#include "studio/baglanti/YayinKomut.h"

#include <gtest/gtest.h>

using namespace YayinKomut;

TEST(YayinKomut, EncodingsAreOneWord)
{
    // 500 letters of two bytes each give 1000 bytes, long enough for an encoder that wraps its
    // lines to show it. A line break inside the value would end the command line early.
    const QString uzun(500, u'\u011F');
    const QString b = Base64Tek(uzun);
    EXPECT_FALSE(b.contains('\n'));
    EXPECT_FALSE(b.contains('\r'));
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(b.toLatin1())), uzun);
    // Written as an unsigned number; read as signed, an opaque colour would come out negative.
    EXPECT_EQ(RenkMetni(0xFF000000), "4278190080");
    EXPECT_EQ(RenkMetni(0xFFFFFFFF), "4294967295");
}

TEST(YayinKomut, MarkerAndMargin)
{
    struct Durum {
        bool marjin;
        bool isaretci;
        bool rtl;
        const char *m;
        const char *k;
    };
    // The marker is "1" or, for right-to-left text, "2". When it is off the direction does not
    // matter and the result stays "0".
    const std::vector<Durum> durumlar = {
        {false, false, false, "0", "0"},
        {true, false, true, "40", "0"},
        {false, true, false, "0", "1"},
        {true, true, true, "40", "2"},
    };
    for (const Durum &d : durumlar) {
        const TIsaretci k = IsaretciKomut(d.marjin, 40, d.isaretci, d.rtl);
        EXPECT_EQ(k.Marjin, d.m);
        EXPECT_EQ(k.Isaretci, d.k);
    }
}

TEST(YayinKomut, OnlyScrollKeysGoToTheEngine)
{
    struct Durum {
        int tus;
        Qt::KeyboardModifiers mod;
        const char *metin;
        int kod;
        const char *ek;
    };
    // With Ctrl and Shift both held, Ctrl wins. A code of 0 in this table means that the key must
    // give no command at all.
    const std::vector<Durum> durumlar = {
        {Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier, "", 34, "CTRL"},
        {Qt::Key_Up, Qt::ShiftModifier, "", 38, "SHIFT"},
        {Qt::Key_Space, Qt::NoModifier, " ", 32, ""},
        {0, Qt::NoModifier, " ", 32, ""},   // a blank without a key of its own
        {Qt::Key_Pause, Qt::NoModifier, "", 19, ""},
        {Qt::Key_Home, Qt::NoModifier, "", 36, ""},
        {Qt::Key_Right, Qt::NoModifier, "", 39, ""},
        {Qt::Key_A, Qt::NoModifier, "a", 0, ""},
        {Qt::Key_F5, Qt::NoModifier, "", 0, ""},
        {Qt::Key_Return, Qt::NoModifier, "\r", 0, ""},
    };
    for (const Durum &d : durumlar) {
        const auto t = TusKomut(d.tus, d.mod, QString::fromLatin1(d.metin));
        ASSERT_EQ(t.has_value(), d.kod != 0) << d.tus;
        if (t) {
            EXPECT_EQ(t->Kod, d.kod);
            EXPECT_EQ(t->Degistirici, d.ek);
        }
    }
}

TEST(YayinKomut, SpeedColour)
{
    // The sign alone is tried here: forward, backward and standing still each have their own
    // colour.
    EXPECT_EQ(HizRengi(3), 0xFFFF7F50u);
    EXPECT_EQ(HizRengi(-1), 0xFF00BFFFu);
    EXPECT_EQ(HizRengi(0), 0xFF808080u);
}

TEST(YayinKomut, MessageHistory)
{
    TSpotGecmis g;
    // The messages use slots 1 to 10. Loading skips the empty ones and keeps the slot order,
    // behind a blank entry at the front.
    std::array<QString, 11> slot;
    slot[2] = "B";
    slot[4] = "A";
    g.Yukle(slot);
    EXPECT_EQ(g.Ogeler(), QStringList({"", "B", "A"}));

    // Returns the place of the new entry: 1, right behind the blank one.
    EXPECT_EQ(g.Ekle("Hello"), 1);
    EXPECT_EQ(g.Ogeler(), QStringList({"", "Hello", "B", "A"}));
    g.Ekle("HELLO");   // the same text in capitals replaces it
    EXPECT_EQ(g.Ogeler(), QStringList({"", "HELLO", "B", "A"}));
    g.Ekle(QString::fromUtf8("\xC4\xB0stanbul"));
    g.Ekle(QString::fromUtf8("i\xCC\x87stanbul"));   // only A-Z fold: another entry
    EXPECT_EQ(g.Ogeler().size(), 6);

    // Saving closes the gaps: A, loaded from slot 4, now goes to slot 5 as the fifth message.
    g.Kaydet(slot);
    EXPECT_EQ(slot[1], QString::fromUtf8("i\xCC\x87stanbul"));
    EXPECT_EQ(slot[3], "HELLO");
    EXPECT_EQ(slot[5], "A");
    EXPECT_EQ(slot[6], "");

    // m29 down to m11 are 19 messages, which with the blank entry fill the history. Slot 10 gets
    // the tenth newest, 29 - 9 = 20.
    for (int i = 0; i < 30; ++i)
        g.Ekle(QString("m%1").arg(i));
    EXPECT_EQ(g.Ogeler().size(), TSpotGecmis::EnCok);
    EXPECT_EQ(g.Ogeler()[1], "m29");
    EXPECT_EQ(g.Ogeler().last(), "m11");   // the oldest went
    g.Kaydet(slot);
    EXPECT_EQ(slot[10], "m20");   // ten slots are kept

    EXPECT_TRUE(g.Sil("m15"));
    EXPECT_FALSE(g.Sil("m15"));
    EXPECT_FALSE(g.Sil(""));   // the blank entry stays
    EXPECT_EQ(g.Ogeler()[0], "");
}
