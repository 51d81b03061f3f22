/*
 * Drives the action table, TEylem, with keys, mouse presses, wheel steps, jog codes and controller
 * messages, and checks the speed, position and window calls that come out. The table holds
 * references to a fake prompter, a fake window and the real marker layer, so a test sets state in
 * those three, sends one input and reads the same objects back. The fakes act at once on the
 * calling thread, which lets a check follow its input without waiting. Position is 0 at the start
 * of the document and grows more negative as the text moves on, so a header at 500 is reached at
 * position -500.
 */
#include "engine/eylem/Eylem.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/komut/KomutIsle.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Prompter with the clamps and start/stop rules of the real one, no thread.
struct SahtePrompter : TPrompterIslem {
    // sonHiz keeps the last speed that was not 0, so a stopped prompter can resume with it. The
    // frame of 1080 and the text of 5000 put the document end at 1080 - 5000 = -3920.
    double hiz = 0, sonHiz = 0, konum = 0, cerceveYuk = 1080, blokYuk = 5000;
    bool aktif = false;
    // Must be in ascending order: both header searches walk the list from the front and rely on
    // it.
    std::vector<double> basliklar;   // header positions in the document
    int hizCagri = 0, baslat = 0, durdur = 0, belgeDegisti = 0, goreceli = 0, konumYaz = 0;
    int sayfaGenislik = -1;
    double metinSol = -1;

    double PrompterHiz() const override { return hiz; }
    // Any speed other than 0 also starts a run. Speed 0 ends the run but leaves sonHiz alone, so a
    // later start picks the old speed up again.
    void SetPrompterHiz(double x) override
    {
        ++hizCagri;
        // The clamp is what makes Up at 15 stay at 15. It comes first, so sonHiz never remembers a
        // speed outside the range.
        hiz = std::clamp(x, -15.0, 15.0);
        if (hiz != 0) {
            sonHiz = hiz;
            // hiz is already set here, so the start keeps it and does not fall back to sonHiz.
            PrompterBaslat();
        } else {
            aktif = false;   // the run ends on its next pass
        }
    }
    double PrompterKonum() const override { return konum; }
    // The text may go 100 pixels past either end. With the default sizes the position stays
    // between -5100 and 1180.
    void SetPrompterKonum(double x) override
    {
        ++konumYaz;
        if (x > cerceveYuk + 100)
            x = cerceveYuk + 100;
        else if (x < -100 - blokYuk)
            x = -100 - blokYuk;
        konum = x;
    }
    bool PrompterAktif() const override { return aktif; }
    // A second start during a run changes nothing. From speed 0 it resumes sonHiz, so an earlier
    // -5 gives -5 again, and with no earlier speed it starts at 1.
    void PrompterBaslat() override
    {
        if (aktif)
            return;
        ++baslat;
        aktif = true;
        if (hiz == 0)
            hiz = sonHiz = (sonHiz != 0 ? sonHiz : 1);
    }
    // Sets the speed to 0 but keeps sonHiz for the next start. When nothing runs and the speed is
    // already 0 it returns early, so durdur counts real stops only.
    void PrompterDurdur() override
    {
        if (!aktif && hiz == 0)
            return;
        ++durdur;
        hiz = 0;
        aktif = false;
    }
    void SayfaBasaGit() override
    {
        PrompterDurdur();
        SetPrompterKonum(0);
    }
    // Stops first, then puts the last line of the text at the bottom of the frame: a text of 3000
    // in a frame of 1080 gives -1920.
    void SayfaSonaGit() override
    {
        PrompterDurdur();
        SetPrompterKonum(cerceveYuk - blokYuk);
    }
    double CerceveYukseklik() const override { return cerceveYuk; }
    // Takes a document position, not a prompter position, and returns the last header strictly
    // before it. With headers 0, 500 and 1200, 700 gives 500 and 500 gives 0, so repeated calls
    // keep moving back. The answer for none is -1, because 0 is a valid header position.
    double KonumOncekiBaslik(double k) override
    {
        double b = -1;
        for (double h : basliklar)
            if (h < k)
                b = h;
        return b;
    }
    // The first header strictly after k, or -1 when there is none. Being strict, it does not
    // return the header the text already stands on.
    double KonumSonrakiBaslik(double k) override
    {
        for (double h : basliklar)
            if (h > k)
                return h;
        return -1;
    }
    void CerceveHazirla(int g) override { sayfaGenislik = g; }
    void MetinSolAyarla(double x) override { metinSol = x; }
    // Runs the callback before returning, so whatever the caller chained to it is done when the
    // call ends.
    void BelgeDegistiBaslat(std::function<void()> bitince) override
    {
        ++belgeDegisti;
        if (bitince)
            bitince();
    }
    bool KonumBaslikGoreceliGit() override
    {
        ++goreceli;
        return true;
    }
};

// Counts window calls by method name. Reading a name that was never called inserts it with 0, so a
// test can compare such a count with 0 directly.
struct SahtePencere : TEylemPencere {
    // Handed out afresh on each EylemAyar call, which is how a test can flip a reverse setting on
    // an existing action table and see it in the next input.
    TEylemAyar ayar;
    bool imlecGizli = false;
    std::map<std::string, int> cagri;
    bool panelKayit = false;

    TEylemAyar EylemAyar() const override { return ayar; }
    void MenuBtnGoster() override { ++cagri["MenuBtnGoster"]; }
    void EkranAyarAc() override { ++cagri["EkranAyarAc"]; }
    void EkranMonitorTasi() override { ++cagri["EkranMonitorTasi"]; }
    void TamEkranDegistir() override { ++cagri["TamEkranDegistir"]; }
    void PencereSurukle() override { ++cagri["PencereSurukle"]; }
    bool FareImleciGizli() const override { return imlecGizli; }
    // Clears the hidden flag as a real window would, so a test can check the state as well as the
    // count.
    void FareImleciGoster() override
    {
        imlecGizli = false;
        ++cagri["FareImleciGoster"];
    }
    void IsaretciGosterDegistir() override { ++cagri["IsaretciGosterDegistir"]; }
    void IsaretciAyarla(bool) override { ++cagri["IsaretciAyarla"]; }
    void BilgiPanelDegisti(bool g) override
    {
        panelKayit = g;
        ++cagri["BilgiPanelDegisti"];
    }
    void CikislariVer() override { ++cagri["CikislariVer"]; }
    void Yenile() override { ++cagri["Yenile"]; }
};

// The action table with its fakes, for table rows that need a fresh one each.
struct Tezgah {
    SahtePrompter p;
    SahtePencere w;
    TIsaretciKatman k;
    // Declared last because members are built in this order: the two fakes and the layer exist
    // before the action table receives them, and outlive it.
    TEylem e{p, w, k};
};

// Each test gets its own fixture, but the steps inside one test share it, so later checks often
// build on the speed and position left by earlier ones.
class EylemTest : public ::testing::Test {
protected:
    SahtePrompter p;
    SahtePencere w;
    TIsaretciKatman k;
    TEylem e{p, w, k};

    // Writes the fields directly instead of calling SetPrompterHiz, so no counter moves and no
    // start rule applies. With speed 0 the earlier sonHiz survives.
    void Basla(double hiz, bool aktif)
    {
        p.hiz = hiz;
        p.aktif = aktif;
        if (hiz != 0)
            p.sonHiz = hiz;
    }
};

// Windows virtual key codes, the numbering TusIsle takes. Digits and letters have no names here
// because their codes equal their ASCII values: 48 is 0, 55 is 7 and 65 is A.
enum : int {
    vkPause = 19,
    vkEsc = 27,
    vkSpace = 32,
    vkPgUp = 33,
    vkPgDn = 34,
    vkEnd = 35,
    vkHome = 36,
    vkLeft = 37,
    vkUp = 38,
    vkRight = 39,
    vkDown = 40,
    vkIns = 45,
    vkF1 = 112,
    vkF5 = 116,
    vkF11 = 122,
    vkF12 = 123
};

// Keys that only change the speed or start/stop.
TEST_F(EylemTest, KeyTableSpeeds)
{
    // One input with the state before it and the state expected after it. Rows with vk 0 reach the
    // table by their character alone.
    struct Durum {
        const char *ad;
        int vk;
        char karakter;
        bool shift, ctrl, ters;
        double hiz;
        bool aktif;
        double sonHiz;   // earlier non-zero speed
        double beklenenHiz;
        bool beklenenAktif;
    };
    // Ctrl with a digit from 0 to 7 sets twice that digit, and Shift makes it negative: 7 gives
    // 14, Ctrl+Shift+3 gives -6, and 8 leaves the speed as it was. Ctrl+Space negates a running
    // speed, but from a standstill it starts at 1 even when the earlier speed was -4, whereas
    // plain Space resumes that earlier speed with its sign.
    const std::vector<Durum> durumlar = {
        {"Up at 14", vkUp, 0, false, false, false, 14, true, 14, 15, true},
        {"Up at 15 stays", vkUp, 0, false, false, false, 15, true, 15, 15, true},
        {"PgUp is Up", vkPgUp, 0, false, false, false, 3, true, 3, 4, true},
        {"Down reversed", vkDown, 0, false, false, true, 3, true, 3, 4, true},
        {"Down at 1 reaches 0", vkDown, 0, false, false, false, 1, true, 1, 0, false},
        {"Shift+Down", vkDown, 0, true, false, false, 2, true, 2, -15, true},
        {"Shift+Down reversed", vkDown, 0, true, false, true, 2, true, 2, 15, true},
        {"Shift+Up", vkUp, 0, true, false, false, 0, false, 0, 15, true},
        {"Shift+Space nothing", vkSpace, 0, true, false, false, 4, true, 4, 4, true},
        {"Ctrl+Up", vkUp, 0, false, true, false, 9, true, 9, 1, true},
        {"Ctrl+Down", vkDown, 0, false, true, false, 9, true, 9, -1, true},
        {"Ctrl+Down reversed", vkDown, 0, false, true, true, 9, true, 9, 1, true},
        {"Ctrl+0 ends a run", 48, 0, false, true, false, 6, true, 6, 0, false},
        {"Ctrl+7", 55, 0, false, true, false, 0, false, 0, 14, true},
        {"Ctrl+Shift+3", 51, 0, true, true, false, 0, false, 0, -6, true},
        {"Ctrl+8 not a speed key", 56, 0, false, true, false, 3, true, 3, 3, true},
        {"Ctrl+Space reverses", vkSpace, 0, false, true, false, 5, true, 5, -5, true},
        {"Ctrl+Space at 0 starts forward", vkSpace, 0, false, true, false, 0, false, -4, 1, true},
        {"Space while running stops", vkSpace, 0, false, false, false, 7, true, 7, 0, false},
        {"Space while stopped resumes", vkSpace, 0, false, false, false, 0, false, -5, -5, true},
        {"Space first start is 1", vkSpace, 0, false, false, false, 0, false, 0, 1, true},
        {"char a is Space", 0, 'a', false, false, false, 0, false, 3, 3, true},
        {"char blank is Space", 0, ' ', false, false, false, 4, true, 4, 0, false},
        {"char b is Down", 0, 'b', false, false, false, 4, true, 4, 3, true},
        {"char C is Up", 0, 'C', false, false, false, 4, true, 4, 5, true},
        {"char x nothing", 0, 'x', false, false, false, 4, true, 4, 4, true},
        {"Escape stops", vkEsc, 0, false, false, false, 8, true, 8, 0, false},
        {"F5 starts when still", vkF5, 0, false, false, false, 0, false, 6, 6, true},
        {"F5 keeps a running speed", vkF5, 0, false, false, false, 2, true, 2, 2, true},
        {"unknown key nothing", 65, 0, false, false, false, 2, true, 2, 2, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tezgah t;   // fresh for every case
        SahtePrompter &pp = t.p;
        SahtePencere &ww = t.w;
        TEylem &ee = t.e;
        // Reverses Down and Shift+Down in this table, and Ctrl+Down too, where 9 becomes 1 instead
        // of -1.
        ww.ayar.KontrolTersTuslar = d.ters;
        pp.hiz = d.hiz;
        pp.aktif = d.aktif;
        pp.sonHiz = d.sonHiz;
        // A character of 0 becomes the null QChar, meaning that the key produced no text.
        ee.TusIsle(d.vk, QChar::fromLatin1(d.karakter), d.shift, d.ctrl, false);
        EXPECT_EQ(pp.hiz, d.beklenenHiz);
        // Checked apart from the speed, since a run can be wrongly left active at speed 0.
        EXPECT_EQ(pp.aktif, d.beklenenAktif);
    }
}

// Keys that call the window or move the text.
TEST_F(EylemTest, KeyTableWindowAndPosition)
{
    struct Durum {
        const char *ad;
        int vk;
        bool ctrl, alt;
        const char *cagri;   // expected window call, or nullptr
    };
    // The prompter is still in every row, so the Escape row shows that the menu button appears
    // even when there is no run to stop.
    const std::vector<Durum> durumlar = {
        {"F1 settings", vkF1, false, false, "EkranAyarAc"},
        {"F11 next display", vkF11, false, false, "EkranMonitorTasi"},
        {"Alt+F12 panel", vkF12, false, true, "BilgiPanelDegisti"},
        {"F12 alone nothing", vkF12, false, false, nullptr},
        {"Escape shows the menu button", vkEsc, false, false, "MenuBtnGoster"},
        {"Ctrl+F1 nothing", vkF1, true, false, nullptr},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tezgah t;   // fresh for every case
        SahtePrompter &pp = t.p;
        SahtePencere &ww = t.w;
        TEylem &ee = t.e;
        ee.TusIsle(d.vk, QChar(), false, d.ctrl, d.alt);
        // The sum over all names catches an extra window call that a check of the expected name
        // alone would miss.
        int toplam = 0;
        for (auto &[ad, n] : ww.cagri)
            toplam += n;
        if (d.cagri) {
            EXPECT_EQ(ww.cagri[d.cagri], 1);
            EXPECT_EQ(toplam, 1);
        } else {
            EXPECT_EQ(toplam, 0);
        }
    }
}

// The panel changes on both presses, and each time the window is told the new state so that it can
// keep it.
TEST_F(EylemTest, AltF12TogglesPanelAndStoresIt)
{
    e.TusIsle(vkF12, QChar(), false, false, true);
    EXPECT_TRUE(k.bilgi.Gorunur());
    EXPECT_TRUE(w.panelKayit);
    e.TusIsle(vkF12, QChar(), false, false, true);
    EXPECT_FALSE(k.bilgi.Gorunur());
    EXPECT_FALSE(w.panelKayit);
}

TEST_F(EylemTest, InsertTogglesMessageBoxKeepingItsText)
{
    // Giving the box a text also leaves it visible, which is why the first Insert hides it.
    k.spot.SunucuKomutIsle_Spot("YAZI", "Hello");
    e.TusIsle(vkIns, QChar(), false, false, false);
    EXPECT_FALSE(k.spot.Gorunur());
    e.TusIsle(vkIns, QChar(), false, false, false);
    EXPECT_TRUE(k.spot.Gorunur());
    EXPECT_EQ(k.spot.Yazi(), "Hello");
}

TEST_F(EylemTest, PagingAndNudges)
{
    // The action is a function that receives the table, so each row runs on the fresh one built in
    // the loop.
    struct Durum {
        const char *ad;
        double cerceve;
        std::function<void(TEylem &)> eylem;
        double beklenenKonum;
    };
    // A page is 85 percent of the frame height, so 1000 moves the text by 850. A nudge is 1/36 of
    // it, so 1080 moves it by 30. All rows start at -1000, and moving on in the document lowers
    // the number.
    const std::vector<Durum> durumlar = {
        {"SayfaSonraki 1000-px frame", 1000, [](TEylem &x) { x.SayfaSonraki(); }, -1000 - 850},
        {"SayfaOnceki", 1000, [](TEylem &x) { x.SayfaOnceki(); }, -1000 + 850},
        {"Ctrl+PgDn", 1000, [](TEylem &x) { x.TusIsle(vkPgDn, QChar(), false, true, false); }, -1850},
        {"Ctrl+PgUp", 1000, [](TEylem &x) { x.TusIsle(vkPgUp, QChar(), false, true, false); }, -150},
        {"SayfaYukariTasi 1080", 1080, [](TEylem &x) { x.SayfaYukariTasi(false); }, -1030},
        {"SayfaYukariTasi reversed", 1080, [](TEylem &x) { x.SayfaYukariTasi(true); }, -970},
        {"SayfaAsagiTasi 1080", 1080, [](TEylem &x) { x.SayfaAsagiTasi(false); }, -970},
        {"SayfaAsagiTasi reversed", 1080, [](TEylem &x) { x.SayfaAsagiTasi(true); }, -1030},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tezgah t;   // fresh for every case
        SahtePrompter &pp = t.p;
        SahtePencere &ww = t.w;
        TEylem &ee = t.e;
        pp.cerceveYuk = d.cerceve;
        pp.konum = -1000;
        // Starts from a running prompter, so the checks below also prove that paging and nudging
        // end the run.
        pp.hiz = 4;
        pp.aktif = true;
        d.eylem(ee);
        EXPECT_DOUBLE_EQ(pp.konum, d.beklenenKonum);
        EXPECT_EQ(pp.hiz, 0);
        EXPECT_FALSE(pp.aktif);
    }
}

TEST_F(EylemTest, StoriesAndDocumentEnds)
{
    // Position -700 stands for 700 in the document, so the next header is 1200 and the previous
    // one is 500.
    p.basliklar = {0, 500, 1200};
    p.blokYuk = 3000;
    p.konum = -700;   // between the second and third header
    Basla(5, true);

    e.TusIsle(vkRight, QChar(), false, false, false);
    EXPECT_EQ(p.konum, -1200);
    EXPECT_EQ(p.hiz, 0);
    // Only a lower bound: the step must ask for a repaint, but how many times is left open.
    EXPECT_GE(w.cagri["Yenile"], 1);
    e.TusIsle(vkRight, QChar(), false, false, false);   // after the last: document end
    EXPECT_EQ(p.konum, 1080 - 3000);

    p.konum = -700;
    e.TusIsle(vkLeft, QChar(), false, false, false);
    // Going back lands on 500. The next step back looks strictly before 500 and finds the header
    // at 0.
    EXPECT_EQ(p.konum, -500);
    e.HaberOnceki();
    EXPECT_EQ(p.konum, 0);
    p.basliklar = {500};
    p.konum = -200;   // before the first header: document start
    e.HaberOnceki();
    EXPECT_EQ(p.konum, 0);

    p.konum = -900;
    e.TusIsle(vkHome, QChar(), false, false, false);
    EXPECT_EQ(p.konum, 0);
    e.TusIsle(vkEnd, QChar(), false, false, false);
    EXPECT_EQ(p.konum, 1080 - 3000);
}

TEST_F(EylemTest, TusCommandCarriesModifiers)
{
    struct Durum {
        const char *par1, *par2;
        double hiz, beklenen;
    };
    // The key number is text and may have blanks around it. The modifiers arrive as a word in the
    // second parameter, so 38 with SHIFT is Shift+Up and gives 15.
    const std::vector<Durum> durumlar = {
        {"38", "", 3, 4},      {" 38 ", "SHIFT", 3, 15}, {"38", "CTRL", 3, 1},
        {"32", "CTRL", 3, -3}, {"abc", "", 3, 3},   // not a number: key 0, no character, nothing
        {"65574", "", 3, 4},                        // 16-bit: 65574 & 0xFFFF = 38
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(std::string(d.par1) + "/" + d.par2);
        // The rows share one action table, so speed and run state are put back before each of
        // them.
        Basla(d.hiz, true);
        const TKomutIsleyici::TTus t = TKomutIsleyici::TusCoz(d.par1, d.par2);
        e.TusIsle(t.vk, QChar(), t.shift, t.ctrl, false);
        EXPECT_EQ(p.hiz, d.beklenen);
    }
}

// The speeds form a chain: Space starts at 1, Up makes 2, Ctrl+Shift+3 sets -6 and b, acting as
// Down, makes -7. Changing one event shifts every expected value after it.
TEST_F(EylemTest, QtKeyEventsReachTheTable)
{
    Basla(0, false);
    p.sonHiz = 0;
    // This event carries both the key and the blank character, and either alone would toggle the
    // run. Speed 1 shows that one press acts once, as a second toggle would stop it again.
    QKeyEvent bosluk(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    e.TusBasildi(bosluk);
    EXPECT_EQ(p.hiz, 1);
    QKeyEvent yukari(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    e.TusBasildi(yukari);
    EXPECT_EQ(p.hiz, 2);
    // Shift+3 typed with Ctrl: the symbol key of a US layout still means "3".
    QKeyEvent ctrlShift3(QEvent::KeyPress, Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    e.TusBasildi(ctrlShift3);
    EXPECT_EQ(p.hiz, -6);
    QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    e.TusBasildi(b);
    EXPECT_EQ(p.hiz, -7);
    QKeyEvent altF12(QEvent::KeyPress, Qt::Key_F12, Qt::AltModifier);
    e.TusBasildi(altF12);
    EXPECT_TRUE(k.bilgi.Gorunur());
}

TEST_F(EylemTest, Mouse)
{
    // Left press: start when still, stop (and menu button) when running; then a window drag.
    e.FareBasildi(Qt::LeftButton);
    EXPECT_TRUE(p.aktif);
    // The drag is asked for on the starting press and on the stopping one, so the count rises with
    // both.
    EXPECT_EQ(w.cagri["PencereSurukle"], 1);
    e.FareBasildi(Qt::LeftButton);
    EXPECT_FALSE(p.aktif);
    EXPECT_EQ(w.cagri["MenuBtnGoster"], 1);
    EXPECT_EQ(w.cagri["PencereSurukle"], 2);

    e.FareBasildi(Qt::MiddleButton);
    // A middle press with the cursor already visible must not reach the window at all.
    EXPECT_EQ(w.cagri["FareImleciGoster"], 0);
    w.imlecGizli = true;
    e.FareBasildi(Qt::MiddleButton);
    EXPECT_FALSE(w.imlecGizli);

    e.FareBasildi(Qt::RightButton);
    EXPECT_FALSE(p.aktif);

    e.FareCiftTik();
    EXPECT_EQ(w.cagri["TamEkranDegistir"], 1);
    e.MenuBtnClick();
    EXPECT_EQ(w.cagri["EkranAyarAc"], 1);
}

// A left press on the close button hides the panel, tells the window once and ends there. The same
// press elsewhere would start the run and a window drag.
TEST_F(EylemTest, PanelCloseButtonTakesTheClick)
{
    k.bilgi.SetGorunur(true);
    const QRectF kapat = k.bilgi.KapatAlan(QRectF(0, 0, 1920, 1080));
    e.FareBasildi(Qt::LeftButton, kapat.center());
    EXPECT_FALSE(k.bilgi.Gorunur());
    EXPECT_EQ(w.cagri["BilgiPanelDegisti"], 1);
    EXPECT_FALSE(p.aktif);
    EXPECT_EQ(w.cagri["PencereSurukle"], 0);
}

TEST_F(EylemTest, WheelSpeedAndStories)
{
    struct Durum {
        const char *ad;
        std::vector<int> deltalar;
        bool ters;
        double beklenenHiz;
    };
    // One notch is 120 and changes the speed by 1; smaller deltas are summed until they reach it.
    // In the last row 90 is dropped when -30 arrives, and -30 is dropped when 90 returns, so 90
    // remains and no step is made. A plain sum would be 150 and would wrongly give one.
    const std::vector<Durum> durumlar = {
        {"one notch up", {120}, false, 4},
        {"one notch down", {-120}, false, 2},
        {"reversed", {120}, true, 2},
        {"two notches in one event", {240}, false, 5},
        {"fine steps sum to a notch", {30, 30, 30, 30}, false, 4},
        {"fine steps short of a notch", {30, 30, 30}, false, 3},
        {"direction change drops the rest", {90, -30, 90}, false, 3},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        Tezgah t;   // fresh for every case
        SahtePrompter &pp = t.p;
        SahtePencere &ww = t.w;
        TEylem &ee = t.e;
        ww.ayar.KontrolTersFare = d.ters;
        pp.hiz = pp.sonHiz = 3;
        pp.aktif = true;
        for (int delta : d.deltalar)
            ee.FareTeker(delta, false);
        EXPECT_EQ(pp.hiz, d.beklenenHiz);
    }

    // With the right button held the wheel moves between stories.
    p.basliklar = {0, 500, 1200};
    // A downward notch goes from 700 to the header at 1200. The upward one then looks back from
    // 1200 and finds 500.
    p.konum = -700;
    e.FareTeker(-120, true);
    EXPECT_EQ(p.konum, -1200);
    e.FareTeker(120, true);
    EXPECT_EQ(p.konum, -500);
}

// The ring sets an absolute speed of twice its value, so 7 gives 14. The wheel adds its step to
// the current speed. The reverse setting flips the sign of both.
TEST_F(EylemTest, Jog)
{
    e.JogHalkaHiz(7);
    EXPECT_EQ(p.hiz, 14);
    e.JogHalkaHiz(-3);
    EXPECT_EQ(p.hiz, -6);
    w.ayar.KontrolTersJOG = true;
    e.JogHalkaHiz(-3);
    EXPECT_EQ(p.hiz, 6);
    e.JogTekerAdim(1);
    EXPECT_EQ(p.hiz, 5);
    w.ayar.KontrolTersJOG = false;
    e.JogTekerAdim(1);
    EXPECT_EQ(p.hiz, 6);

    struct Durum {
        int kod;
        double hiz, beklenen;
    };
    // The codes 59 and 75 stand for those without a speed action and must leave the 3 alone.
    const std::vector<Durum> hizlar = {
        {60, 3, 15}, {61, 3, 4}, {62, 3, 2}, {63, 3, -15}, {66, 3, 0}, {72, 3, -3}, {59, 3, 3}, {75, 3, 3},
    };
    for (const Durum &d : hizlar) {
        SCOPED_TRACE(d.kod);
        Basla(d.hiz, true);
        e.JogTusBasildi(d.kod);
        EXPECT_EQ(p.hiz, d.beklenen);
    }

    p.basliklar = {0, 500, 1200};
    // 69 and 71 move by a page, 0.85 * 1080 = 918. From -700 the first lands on 218, which is
    // allowed because the upper limit is the frame height plus 100.
    const std::vector<std::pair<int, double>> konumlar = {
        {64, -500}, {73, -500},        {68, -1200},      {74, -1200},
        {65, 0},    {67, 1080 - 5000}, {69, -700 + 918}, {71, -700 - 918},
    };
    for (auto [kod, beklenen] : konumlar) {
        SCOPED_TRACE(kod);
        p.konum = -700;
        e.JogTusBasildi(kod);
        EXPECT_DOUBLE_EQ(p.konum, beklenen);
    }
    e.JogTusBasildi(70);
    EXPECT_TRUE(k.spot.Gorunur());
}

using M = TEylemKumandaMesaj;

// The defaults of the message are kept for everything but the type, the device, the potentiometer
// key and the wheel step.
M JogMesaj(bool pot, int fark)
{
    M m;
    m.VeriTur = "Jog";
    m.CihazTur = M::ktJog;
    m.TusPot = pot;
    m.HizFark = fark;
    return m;
}

TEST_F(EylemTest, JogControllerPotentiometerKey)
{
    // Only the address counts: it identifies the controller whose last key state is remembered.
    // The value is never read.
    int a;   // one controller
    p.konum = -1000;
    e.KumandaOkundu(&a, JogMesaj(false, -1));
    EXPECT_EQ(p.hiz, 1);   // HareketYukari
    // Back at 0 the run ends, but the earlier speed of 1 is kept and the key press below resumes
    // it.
    e.KumandaOkundu(&a, JogMesaj(false, 1));
    EXPECT_EQ(p.hiz, 0);   // HareketAsagi
    // Just pressed: toggles start/stop whatever the wheel says.
    e.KumandaOkundu(&a, JogMesaj(true, 5));
    EXPECT_TRUE(p.aktif);
    // Held: -1 nudges 1/36 up, +1 down, 0 toggles again.
    e.KumandaOkundu(&a, JogMesaj(true, -1));
    EXPECT_DOUBLE_EQ(p.konum, -1030);
    EXPECT_FALSE(p.aktif);
    e.KumandaOkundu(&a, JogMesaj(true, 1));
    EXPECT_DOUBLE_EQ(p.konum, -1000);
    // The nudges ended the run, so this toggle starts it again, at speed 1.
    e.KumandaOkundu(&a, JogMesaj(true, 0));
    EXPECT_TRUE(p.aktif);
    // Just released: nothing.
    const double hiz = p.hiz;
    e.KumandaOkundu(&a, JogMesaj(false, 3));
    EXPECT_EQ(p.hiz, hiz);
    // Reversed jog.
    w.ayar.KontrolTersJOG = true;
    e.KumandaOkundu(&a, JogMesaj(false, -1));
    EXPECT_EQ(p.hiz, hiz - 1);
}

// The key state is kept per controller address. With one shared state, b's message would look like
// a release and lose its step, and a's next one would look like a new press and toggle the run
// instead of nudging.
TEST_F(EylemTest, TwoJogControllersKeepTheirOwnKeyState)
{
    int a, b;
    p.konum = -1000;
    e.KumandaOkundu(&a, JogMesaj(true, 0));   // a: pressed -> start
    EXPECT_TRUE(p.aktif);
    // b's first message with the key up: a plain wheel step, not a release of a's key.
    e.KumandaOkundu(&b, JogMesaj(false, -1));
    EXPECT_EQ(p.hiz, 2);
    // a still held: a nudge.
    e.KumandaOkundu(&a, JogMesaj(true, -1));
    EXPECT_DOUBLE_EQ(p.konum, -1030);
}

TEST_F(EylemTest, ControllerMessages)
{
    M bilgi = JogMesaj(false, -1);
    // A message of this type is ignored as a whole: neither its wheel step nor its arrival has an
    // effect, and the blank screen stays.
    bilgi.VeriTur = "Bilgi";
    k.bosEkran.SetGorunur(true);
    e.KumandaOkundu(this, bilgi);
    EXPECT_TRUE(k.bosEkran.Gorunur());
    EXPECT_EQ(p.hiz, 0);

    // Down key leaves the blank screen, then starts.
    M asagi;
    asagi.TusAsagi = true;
    // A wheel step is added on purpose: if it were applied after the key, the speed would be 2 and
    // not 1.
    asagi.HizFark = -1;
    asagi.CihazTur = M::ktJog;
    e.KumandaOkundu(this, asagi);
    EXPECT_FALSE(k.bosEkran.Gorunur());
    EXPECT_EQ(w.cagri["IsaretciAyarla"], 1);
    EXPECT_TRUE(p.aktif);
    EXPECT_EQ(p.hiz, 1);   // keys end the message: no wheel step

    p.basliklar = {0, 500, 1200};
    p.konum = -700;
    M sag;
    sag.TusSaga = true;
    e.KumandaOkundu(this, sag);
    EXPECT_EQ(p.konum, -1200);
    M sol;
    sol.TusSola = true;
    e.KumandaOkundu(this, sol);
    EXPECT_EQ(p.konum, -500);

    // RF handset: absolute speed, no call when it repeats the current one.
    M rf;
    rf.CihazTur = M::ktRfAlici;
    rf.ElcikTur = M::ktRfElcik;
    rf.HizVeriMevcut = true;
    rf.Hiz = 7;
    e.KumandaOkundu(this, rf);
    EXPECT_EQ(p.hiz, 7);
    // The count of calls, not the speed, shows that a repeated value is filtered out, since
    // setting 7 again would leave the same speed.
    const int cagri = p.hizCagri;
    e.KumandaOkundu(this, rf);
    EXPECT_EQ(p.hizCagri, cagri);
    w.ayar.KontrolTersRF = true;
    e.KumandaOkundu(this, rf);
    EXPECT_EQ(p.hiz, -7);
    // Without this flag the speed field is not read, so the 3 below must change nothing.
    rf.HizVeriMevcut = false;
    rf.Hiz = 3;
    e.KumandaOkundu(this, rf);
    EXPECT_EQ(p.hiz, -7);

    // A jog handset through the receiver acts as a jog.
    M rfJog = JogMesaj(false, -1);
    rfJog.CihazTur = M::ktRfAlici;
    rfJog.ElcikTur = M::ktJog;
    // The RF reverse setting is still on but does not touch a jog handset: the step of -1 raises
    // -7 to -6, where a reversed one would give -8.
    e.KumandaOkundu(this, rfJog);
    EXPECT_EQ(p.hiz, -6);

    // Other devices: only the blank screen is left.
    M pedal = JogMesaj(false, -1);
    // The message still holds a jog wheel step, so the unchanged speed proves that the device type
    // decides.
    pedal.CihazTur = M::ktAyakPedal;
    k.bosEkran.SetGorunur(true);
    e.KumandaOkundu(this, pedal);
    EXPECT_FALSE(k.bosEkran.Gorunur());
    EXPECT_EQ(p.hiz, -6);
}

TEST_F(EylemTest, ControllersIgnoredWhenTheStudioReadsThem)
{
    struct Durum {
        bool lokal, uzak, yoksay;
    };
    // All four combinations: messages are dropped only when the engine is not local and remote
    // control is on.
    const std::vector<Durum> durumlar = {
        {true, false, false},
        {true, true, false},
        {false, false, false},
        {false, true, true},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(testing::Message() << d.lokal << d.uzak);
        Tezgah t;   // fresh for every case
        SahtePrompter &pp = t.p;
        SahtePencere &ww = t.w;
        TEylem &ee = t.e;
        ww.ayar.Editor_Engine_Lokal = d.lokal;
        ww.ayar.Editor_Engine_UzakKumanda = d.uzak;
        pp.konum = -900;
        M m;
        m.TusAsagi = true;
        ee.KumandaOkundu(this, m);
        EXPECT_EQ(pp.aktif, !d.yoksay);
        // A long press on left goes to the document start and one on right to its end, -3920.
        // Ignored presses leave the position at -900.
        ee.KumandaTusUzunBasildi(TEylem::tusSol);
        EXPECT_EQ(pp.konum, d.yoksay ? -900 : 0);
        ee.KumandaTusUzunBasildi(TEylem::tusSag);
        EXPECT_EQ(pp.konum, d.yoksay ? -900 : 1080 - 5000);
    }
}

// Entering stops the run and hides the text, leaving brings the pointer back, and each change asks
// for the outputs once.
TEST_F(EylemTest, BlankScreenEnterLeave)
{
    Basla(5, true);
    e.TusIsle(vkPause, QChar(), false, false, false);
    EXPECT_TRUE(k.bosEkran.Gorunur());
    EXPECT_TRUE(k.MetinGizli());
    EXPECT_FALSE(p.aktif);
    EXPECT_EQ(w.cagri["CikislariVer"], 1);
    e.TusIsle(vkPause, QChar(), false, false, false);
    EXPECT_FALSE(k.bosEkran.Gorunur());
    EXPECT_EQ(w.cagri["IsaretciAyarla"], 1);   // brings the arrow back
    EXPECT_EQ(w.cagri["CikislariVer"], 2);
    // Leaving when not shown does nothing.
    e.EkranBosCik();
    EXPECT_EQ(w.cagri["CikislariVer"], 2);
    EXPECT_EQ(w.cagri["IsaretciAyarla"], 1);
}

TEST_F(EylemTest, PointerToggleGoesThroughTheWindow)
{
    // The table only passes the request on; the window does the toggling.
    e.GorunumIsaretci();
    EXPECT_EQ(w.cagri["IsaretciGosterDegistir"], 1);
}

}   // namespace
