// The serial controller: frames cut from the byte stream, their decoding,
// the long press and the port itself on a pseudo-terminal.
#include "engine/kumanda/KumandaYardimci.h"

#include "support/Bekle.h"
#include "support/SahteCihaz.h"

#include <QElapsedTimer>
#include <QSerialPort>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A controller whose messages are collected as they are decoded.
struct Kayitci {
    TKumanda k;
    std::vector<TKumandaMesaj> mesajlar;
    std::vector<TKumandaTus> uzun;

    explicit Kayitci(const TKumandaAyar &a = {}) : k(a)
    {
        // The message is copied here because KumandaMesaj is one member shared by every frame of
        // the controller. Both handlers capture this, so a Kayitci has to stay where it was built:
        // the handlers of a copy would still fill the lists of the first one.
        k.OnKumandaOkundu = [this](TKumanda *x) { mesajlar.push_back(x->KumandaMesaj); };
        k.OnTusUzunBasildi = [this](TKumanda *, TKumandaTus t) { uzun.push_back(t); };
    }
    // Hands bytes straight to the decoder without a port; each call stands for one read from the
    // line.
    void ver(const QByteArray &b) { k.VeriGeldi(b); }
};

QByteArray cerceve(const QByteArray &yuk) { return "[pvp]" + yuk + "[/pvp]"; }

}   // namespace

TEST(KumandaCerceve, FramesAreCutFromTheStream)
{
    struct Durum {
        const char *ad;
        // Each element is one call of ver, so a split can fall inside a tag or a value: "[pv" and
        // "p]ASeri=7" have to join into one start tag.
        std::vector<QByteArray> parcalar;
        std::vector<QString> seriler;   // ASeri of each message, in order
    };
    // An end tag with no start tag before it drops the text up to it and gives no message. In
    // "abc[/pvp]x[pvp]ASeri=4[/pvp]" the first end tag takes "abc", the "x" goes as junk before
    // the start tag, and one message with serial 4 is left.
    const std::vector<Durum> durumlar = {
        {"two frames in one read", {cerceve("ASeri=1") + cerceve("ASeri=2")}, {"1", "2"}},
        {"two frames with CR LF between", {cerceve("ASeri=1") + "\r\n" + cerceve("ASeri=2") + "\r\n"}, {"1", "2"}},
        {"one frame over three reads", {"[pv", "p]ASeri=7\r\nVeri=D", "ata[/pvp]"}, {"7"}},
        {"junk before the start tag", {"xx\x01\xff" + cerceve("ASeri=3")}, {"3"}},
        {"an end tag before any start tag takes its text", {"abc[/pvp]x[pvp]ASeri=4[/pvp]"}, {"4"}},
        {"end tag of a frame whose start came after it", {"a[/pvp][pvp]ASeri=5", "[/pvp]"}, {"5"}},
        {"a blank payload is no message", {cerceve("  \r\n "), cerceve("ASeri=6")}, {"6"}},
        {"a frame without its end waits", {cerceve("ASeri=8") + "[pvp]ASeri=9"}, {"8"}},
    };
    for (const Durum &d : durumlar) {
        Kayitci r;
        for (const QByteArray &p : d.parcalar)
            r.ver(p);
        std::vector<QString> gelen;
        for (const TKumandaMesaj &m : r.mesajlar)
            gelen.push_back(m.CihazSeri);
        // Comparing whole lists checks the count and the order as well, so a stray message from
        // junk or a blank payload fails the row.
        EXPECT_EQ(gelen, d.seriler) << d.ad;
    }
}

TEST(KumandaCerceve, NothingIsDecodedWithoutAListener)
{
    TKumanda k;
    // With OnKumandaOkundu unset even a complete data frame leaves the message and the user time
    // at their defaults.
    k.VeriGeldi(cerceve("ASeri=1\r\nVeri=Data"));
    EXPECT_EQ(k.KumandaMesaj.CihazSeri, QString());
    EXPECT_EQ(k.KullaniciZaman, 0u);
}

// A device that never ends its frame cannot fill the memory; what it sends
// after a new start tag still decodes.
TEST(KumandaCerceve, TheReceivePoolIsBounded)
{
    Kayitci r;
    // These bytes hold no tag, so no frame can be cut out of them to empty the pool.
    const QByteArray cop(1000, 'x');
    for (int i = 0; i < 50; ++i)
        r.ver(cop);
    EXPECT_LE(r.k.HavuzBoyut(), TKumanda::HavuzSinir);
    // The new frame fits only if the junk before its start tag is let go. With a limit of S it
    // takes 11 bytes of tag and key, S/2 and S/2 - 100 digits and 6 bytes of end tag, which is at
    // least 83 below S.
    r.ver("[pvp]ASeri=" + QByteArray(TKumanda::HavuzSinir / 2, '1'));
    r.ver(QByteArray(TKumanda::HavuzSinir / 2 - 100, '2'));
    r.ver("[/pvp]");
    ASSERT_EQ(r.mesajlar.size(), 1u);
    EXPECT_TRUE(r.mesajlar[0].CihazSeri.startsWith("111"));
    EXPECT_EQ(r.k.HavuzBoyut(), 0);
}

TEST(KumandaCozum, RfHandsetThroughAReceiver)
{
    struct Durum {
        QByteArray komHiz;   // empty: key missing
        bool mevcut;
        // Hiz is 16 minus KomHiz: 0 gives 16, 16 gives 0 and 32 gives -16. A missing or refused
        // value also leaves Hiz at 16, so HizVeriMevcut has to be read before Hiz is used.
        int hiz;
    };
    // Out of range is no speed at all: a corrupt frame never means full speed.
    const std::vector<Durum> durumlar = {
        {"0", true, 16},   {"16", true, 0},   {"32", true, -16},   {"", false, 16},
        {"40", false, 16}, {"-5", false, 16}, {"0x10", false, 16},
    };
    for (const Durum &d : durumlar) {
        Kayitci r;
        QByteArray y = "Veri=Data\r\nATur=PV RFR\r\nAMdl=R1\r\nASeri=A9\r\nKTur=PV RFC\r\nKMdl=H2\r\nKSeri=K7\r\n"
                       "KBat=80\r\nKMsf=2\r\nKomBtn=0";
        // An empty komHiz leaves the whole line out, so the row tests a missing key and not a key
        // with an empty value.
        if (!d.komHiz.isEmpty())
            y += "\r\nKomHiz=" + d.komHiz;
        r.ver(cerceve(y));
        ASSERT_EQ(r.mesajlar.size(), 1u);
        const TKumandaMesaj &m = r.mesajlar[0];
        EXPECT_EQ(m.HizVeriMevcut, d.mevcut) << d.komHiz.constData();
        EXPECT_EQ(m.Hiz, d.hiz) << d.komHiz.constData();
        EXPECT_EQ(m.CihazTur, ktRfAlici);
        EXPECT_EQ(m.CihazTip, "RF Rcv");
        EXPECT_EQ(m.CihazModel, "Corvane R1");
        EXPECT_EQ(m.Elcik.Tur, ktRfElcik);
        EXPECT_EQ(m.Elcik.Model, "Corvane H2");
        EXPECT_EQ(m.Elcik.Seri, "K7");
        EXPECT_EQ(m.Elcik.Pil, 80);
        EXPECT_EQ(m.Elcik.Mesafe, 2);
        // One time stamp serves the message, the handset and the controller's last user action, so
        // the three can be compared with each other.
        EXPECT_EQ(m.Elcik.ElcikZaman, m.Zaman);
        EXPECT_EQ(r.k.KullaniciZaman, m.Zaman);
    }
}

TEST(KumandaCozum, FieldsKeysAndRanges)
{
    struct Durum {
        const char *ad;
        QByteArray yuk;
        // Each row carries its own checks, since the rows look at different fields. The payloads
        // part their lines with CR, LF or both, and all of these have to split.
        std::function<void(const TKumandaMesaj &)> bak;
    };
    const std::vector<Durum> durumlar = {
        {"battery and range out of range", "ATur=PV RFR\nKTur=PV RFC\nKBat=150\nKMsf=4",
         [](const TKumandaMesaj &m) {
             // -1 stands for an unknown battery or range; a value out of range becomes unknown and
             // is not clamped.
             EXPECT_EQ(m.Elcik.Pil, -1);
             EXPECT_EQ(m.Elcik.Mesafe, -1);
         }},
        {"jog on its own port", "ATur=PV JOG\rKomHizF=3\rKBat=50",
         [](const TKumandaMesaj &m) {
             EXPECT_EQ(m.CihazTur, ktJog);
             // The step changes sign on decoding, so 3 becomes -3. At the low end -128 becomes
             // 128, which no longer fits a signed byte, while 200 is refused and gives 0.
             EXPECT_EQ(m.HizFark, -3);
             EXPECT_EQ(m.Hiz, 0);
             // KBat=50 is in the frame but is not taken, because this jog is itself the device on
             // the port and not a handset behind a receiver.
             EXPECT_EQ(m.Elcik.Pil, -1);
             EXPECT_EQ(m.Elcik.Mesafe, -1);
         }},
        {"jog step out of range", "ATur=PV JOG\nKomHizF=200", [](const TKumandaMesaj &m) { EXPECT_EQ(m.HizFark, 0); }},
        {"jog step at the low end", "ATur=PV JOG\nKomHizF=-128",
         [](const TKumandaMesaj &m) { EXPECT_EQ(m.HizFark, 128); }},
        {"jog handset through a receiver", "ATur=PV RFR\nKTur=PV JOG\nKomHizF=-2",
         [](const TKumandaMesaj &m) {
             EXPECT_EQ(m.HizFark, 2);
             EXPECT_EQ(m.Elcik.Tur, ktJog);
         }},
        {"keys 9 = left and up", "ATur=PV JOG\nKomBtn=9",
         [](const TKumandaMesaj &m) {
             // KomBtn is a sum of bits: 1 left, 2 right, 4 down and 8 up, so 9 is 1 + 8. TusPot is
             // expected here too, although 16 is not part of 9.
             EXPECT_TRUE(m.TusSola);
             EXPECT_TRUE(m.TusYukari);
             EXPECT_TRUE(m.TusPot);
             EXPECT_FALSE(m.TusSaga);
             EXPECT_FALSE(m.TusAsagi);
             EXPECT_TRUE(m.TuslarBasili);
         }},
        {"keys 22 = right, down, pot", "ATur=PV JOG\nKomBtn=22",
         [](const TKumandaMesaj &m) {
             // 22 is 2 + 4 + 16. The row with 32 shows that a nonzero value alone does not set
             // TuslarBasili.
             EXPECT_TRUE(m.TusSaga);
             EXPECT_TRUE(m.TusAsagi);
             EXPECT_TRUE(m.TusPot);
             EXPECT_FALSE(m.TusSola);
         }},
        {"keys 32 = none", "ATur=PV JOG\nKomBtn=32", [](const TKumandaMesaj &m) { EXPECT_FALSE(m.TuslarBasili); }},
        {"keys without regard to case, first of a key wins", "atur=PV JOG\nkomhizf=1\nKOMHIZF=5",
         [](const TKumandaMesaj &m) { EXPECT_EQ(m.HizFark, -1); }},
        {"value is all after the first =", "AMdl=a=b",
         [](const TKumandaMesaj &m) { EXPECT_EQ(m.CihazModel, "Corvane a=b"); }},
        {"missing model", "ASeri=1", [](const TKumandaMesaj &m) { EXPECT_EQ(m.CihazModel, "Corvane "); }},
        {"type codes are exact", "ATur=pv jog\nKTur=PV BTC",
         [](const TKumandaMesaj &m) {
             // Key names ignore case but type codes do not: "pv jog" is an unknown type with an
             // empty name. PV BTC is a known type whose name is empty as well, so an empty
             // CihazTip does not prove that the type is unknown.
             EXPECT_EQ(m.CihazTur, ktYok);
             EXPECT_EQ(m.CihazTip, "");
             EXPECT_EQ(m.Elcik.Tur, ktBtElcik);
             EXPECT_EQ(m.Elcik.CihazTip, "");
         }},
        {"pedal and pen names", "ATur=PV FOOT\nKTur=PV PEN",
         [](const TKumandaMesaj &m) {
             EXPECT_EQ(m.CihazTip, "Pedal");
             EXPECT_EQ(m.Elcik.CihazTip, "Pen");
         }},
    };
    for (const Durum &d : durumlar) {
        Kayitci r;
        r.ver(cerceve(d.yuk));
        ASSERT_EQ(r.mesajlar.size(), 1u) << d.ad;
        // The checks run inside a lambda that does not know its row; the trace adds the row's name
        // to their failures.
        SCOPED_TRACE(d.ad);
        d.bak(r.mesajlar[0]);
    }
}

TEST(KumandaCozum, InformationFrameKeepsKeysAndUserTime)
{
    Kayitci r;
    r.ver(cerceve("ATur=PV RFR\nKTur=PV RFC\nKBat=70\nKMsf=3\nKomHiz=0\nKomBtn=4"));
    const quint32 zaman = r.k.KullaniciZaman;
    // The comparison at the end would prove nothing if the first frame had left the user time at
    // 0.
    ASSERT_NE(zaman, 0u);
    r.ver(cerceve("Veri=Bilgi\nATur=PV RFR\nKTur=PV RFC\nKBat=90"));
    ASSERT_EQ(r.mesajlar.size(), 2u);
    const TKumandaMesaj &m = r.mesajlar[1];
    EXPECT_EQ(m.VeriTur, "Bilgi");
    // KBat=90 is ignored in an information frame and the 70 from before is not kept either:
    // battery, range and speed are reset, while the keys stay as the last data frame left them.
    EXPECT_EQ(m.Elcik.Pil, -1);
    EXPECT_EQ(m.Elcik.Mesafe, -1);
    EXPECT_EQ(m.Hiz, 0);
    EXPECT_EQ(m.HizFark, 0);
    EXPECT_TRUE(m.TusAsagi);
    EXPECT_EQ(r.k.KullaniciZaman, zaman);
}

// Long press: the count runs from the first frame that shows the key, the
// left key wins, a release stops it, interval 0 never reports.
TEST(KumandaUzunBasis, OneEventAfterTheHoldTime)
{
    const QByteArray sol = cerceve("ATur=PV RFR\nKTur=PV RFC\nKomBtn=1");
    // 3 is left and right together, 1 + 2.
    const QByteArray ikisi = cerceve("ATur=PV RFR\nKTur=PV RFC\nKomBtn=3");
    const QByteArray birak = cerceve("ATur=PV RFR\nKTur=PV RFC\nKomBtn=0");
    const QByteArray jogSol = cerceve("ATur=PV JOG\nKomBtn=1");

    {
        // The first setting is the hold time in seconds; 0 turns the report off.
        Kayitci r(TKumandaAyar{1, false, false});
        QElapsedTimer t;
        t.start();
        r.ver(sol);
        // Frames that keep showing the key do not restart the count.
        ASSERT_TRUE(bekle(
            [&] {
                if (!r.uzun.empty())
                    return true;
                // The frame is sent again on each poll, as from a key that stays down. If a frame
                // restarted the count, the report would not come while the key is held.
                r.ver(sol);
                return false;
            },
            3000));
        // The upper bound lies well below two hold times, and the lower one allows for a timer
        // that fires slightly early.
        EXPECT_LT(t.elapsed(), 1700);
        EXPECT_GE(t.elapsed(), 950);
        EXPECT_EQ(r.uzun, std::vector<TKumandaTus>{tusSol});
        // The report also clears the left key in the controller's current message.
        EXPECT_FALSE(r.k.KumandaMesaj.TusSola);
    }
    {
        Kayitci r(TKumandaAyar{1, false, false});
        r.ver(ikisi);
        ASSERT_TRUE(bekle([&] { return !r.uzun.empty(); }, 3000));
        // Time for a second report, such as one for the right key, to show up before the list is
        // compared.
        dinlen(300);
        EXPECT_EQ(r.uzun, std::vector<TKumandaTus>{tusSol});
    }
    struct Yok {
        const char *ad;
        TKumandaAyar ayar;
        std::vector<QByteArray> cerceveler;
    };
    for (const Yok &d : std::vector<Yok>{{"released early", {1, false, false}, {sol, birak}},
                                         {"interval 0", {0, false, false}, {sol}},
                                         {"not an RF handset", {1, false, false}, {jogSol}}}) {
        Kayitci r(d.ayar);
        for (const QByteArray &c : d.cerceveler)
            r.ver(c);
        // Longer than the hold time of 1 second, so a wrong report would have arrived by now.
        dinlen(1300);
        EXPECT_TRUE(r.uzun.empty()) << d.ad;
    }
}

TEST(KumandaDurum, LivenessByAge)
{
    struct Durum {
        quint32 t, simdi;
        int kod;
    };
    // An age of 1500 ms gives 2, 19900 gives 1 and 20000 gives 0. A time of 0 means never heard
    // and gives 0 even at an age of 5000. In the last row 500 ticks before the wrap and 1000 after
    // it make 1500, which unsigned subtraction gets right.
    const std::vector<Durum> durumlar = {
        {100000, 101500, 2}, {100000, 119900, 1},           {100000, 120000, 0},
        {0, 5000, 0},        {0xFFFFFFFFu - 499u, 1000, 2},   // the tick count wrapped
    };
    for (const Durum &d : durumlar)
        EXPECT_EQ(KumandaDurumKodu(d.t, d.simdi), d.kod) << d.t << " " << d.simdi;
}

TEST(KumandaPort, FramesFromAPseudoTerminal)
{
    SahtePty pty;
    ASSERT_TRUE(pty.acik());
    Kayitci r;
    r.k.KumandaPort.Port = pty.ad();
    ASSERT_TRUE(r.k.PortAc());
    EXPECT_TRUE(r.k.PortAktif());
    // The writes part the key from its value, so the decoder has to hold "KomHizF=" until "-4"
    // arrives.
    pty.yaz("noise[pvp]ATur=PV JOG\r\nKomHizF=");
    pty.yaz("-4\r\n[/pvp][pvp]ATur=PV JOG\r\nKomBtn=4[/pvp]");
    ASSERT_TRUE(bekle([&] { return r.mesajlar.size() == 2; }));
    EXPECT_EQ(r.mesajlar[0].HizFark, 4);
    EXPECT_TRUE(r.mesajlar[1].TusAsagi);
    r.k.SetPortAktif(false);
    EXPECT_FALSE(r.k.PortAktif());
}

// A frame cut off by the line (a reset, a glitch) and then sent again whole
// decodes as the whole frame: the cut-off text never reaches the message.
TEST(KumandaPort, ACutOffFrameNeverDecodes)
{
    // KomHiz 16 is a stop and 0 is full speed, so a value leaking from the wrong frame is easy to
    // see.
    const auto rf = [](int komHiz, int komBtn) {
        return QString("[pvp]Veri=Data\r\nATur=PV RFR\r\nAMdl=R2\r\nASeri=R77\r\nKTur=PV RFC\r\nKMdl=H1\r\n"
                       "KSeri=H5\r\nKBat=64\r\nKMsf=2\r\nKomHiz=%1\r\nKomBtn=%2\r\n[/pvp]")
            .arg(komHiz)
            .arg(komBtn)
            .toLatin1();
    };
    struct Durum {
        const char *ad;
        QByteArray yarim, tam;
    };
    const QByteArray dur = rf(16, 0);
    // Written last: once it is decoded, every frame before it is too.
    const QByteArray son = cerceve("ATur=PV JOG\r\nASeri=SON");
    const auto sonaKadar = [](const Kayitci &r) { return !r.mesajlar.empty() && r.mesajlar.back().CihazSeri == "SON"; };
    // The first cut keeps the complete KomHiz=0 line. The second takes off 8 bytes, the CR LF and
    // the 6 of the end tag, so KomBtn=4 is complete and only the end is missing.
    const std::vector<Durum> durumlar = {
        {"full speed cut off, then stop", rf(0, 0).left(rf(0, 0).indexOf("KomBtn")), dur},
        {"a key cut off, then none", rf(16, 4).left(rf(16, 4).size() - 8), dur},
    };
    for (const Durum &d : durumlar) {
        SahtePty pty;
        Kayitci r;
        r.k.KumandaPort.Port = pty.ad();
        ASSERT_TRUE(r.k.PortAc());
        ASSERT_TRUE(pty.yaz(d.yarim + d.tam + son));
        ASSERT_TRUE(bekle([&] { return sonaKadar(r); })) << d.ad;
        ASSERT_EQ(r.mesajlar.size(), 2u) << d.ad;
        EXPECT_EQ(r.mesajlar[0].Hiz, 0) << d.ad;
        EXPECT_TRUE(r.mesajlar[0].HizVeriMevcut) << d.ad;
        EXPECT_FALSE(r.mesajlar[0].TuslarBasili) << d.ad;
    }

    // The same at every byte where a frame can be cut: each whole frame is
    // one message, and every message is the whole frame's.
    const QByteArray yarim = rf(0, 4);
    SahtePty pty;
    Kayitci r;
    r.k.KumandaPort.Port = pty.ad();
    ASSERT_TRUE(r.k.PortAc());
    // Cut 0 sends nothing before the whole frame, and the last one lacks only the closing bracket
    // of the end tag. Waiting for each message keeps the cuts in step with their index.
    for (qsizetype i = 0; i < yarim.size(); ++i) {
        ASSERT_TRUE(pty.yaz(yarim.left(i) + dur));
        ASSERT_TRUE(bekle([&] { return r.mesajlar.size() >= size_t(i) + 1; })) << "cut at " << i;
    }
    ASSERT_TRUE(pty.yaz(son));
    ASSERT_TRUE(bekle([&] { return sonaKadar(r); }));
    // The waits accept extra messages; this exact count does not. The 1 is the closing SON frame,
    // which the loop below leaves out.
    ASSERT_EQ(r.mesajlar.size(), size_t(yarim.size()) + 1);
    for (size_t i = 0; i + 1 < r.mesajlar.size(); ++i) {
        const TKumandaMesaj &m = r.mesajlar[i];
        EXPECT_EQ(m.Hiz, 0) << "cut at " << i;
        EXPECT_FALSE(m.TuslarBasili) << "cut at " << i;
        EXPECT_EQ(m.Elcik.Pil, 64) << "cut at " << i;
    }
}

TEST(KumandaPort, OpensOnlyWhenTheEngineOwnsTheControllers)
{
    struct Durum {
        bool lokal, uzak, acilir;
    };
    for (const Durum &d :
         std::vector<Durum>{{false, false, true}, {true, true, true}, {true, false, true}, {false, true, false}}) {
        SahtePty pty;
        // Only uzak without lokal keeps the port shut; with lokal set, uzak has no effect.
        TKumanda k(TKumandaAyar{0, d.lokal, d.uzak});
        k.KumandaPort.Port = pty.ad();
        EXPECT_EQ(k.PortAc(), d.acilir) << d.lokal << d.uzak;
    }
    TKumanda k;
    k.KumandaPort.Port = "/nonexistent/ttyACM9";
    EXPECT_FALSE(k.PortAc());
}

// The device goes away mid-frame: the port is closed and the owner told.
TEST(KumandaPort, UnpluggedMidFrame)
{
    // Held by pointer so that the terminal can be destroyed in the middle of the test.
    auto pty = std::make_unique<SahtePty>();
    Kayitci r;
    int kaldirildi = 0;
    r.k.OnKumandaKaldirildi = [&](TKumanda *) { ++kaldirildi; };
    r.k.KumandaPort.Port = pty->ad();
    ASSERT_TRUE(r.k.PortAc());
    pty->yaz("[pvp]ATur=PV JOG\nKomHizF=1[/pvp][pvp]ATur=PV");
    // The first frame has to be decoded before the terminal goes, or its bytes could be lost with
    // it.
    ASSERT_TRUE(bekle([&] { return r.mesajlar.size() == 1; }));
    pty.reset();
    ASSERT_TRUE(bekle([&] { return kaldirildi == 1; }));
    EXPECT_FALSE(r.k.PortAktif());
    // The half frame left behind by the unplugging gives no message.
    EXPECT_EQ(r.mesajlar.size(), 1u);
}
