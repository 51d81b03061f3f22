// A real Studio ended by the system (a shutdown's SIGTERM, a lost session's
// SIGHUP) closes as Exit does, without asking: what a close keeps is kept.
#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/Program.h"
#include "support/SahteNcs.h"
#include "support/Xdotool.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

QString roCreate(const QString &ro, const QString &slug)
{
    return "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>7</messageID><roCreate><roID>" + ro
           + "</roID><roSlug>" + slug
           + "</roSlug><story><storyID>A001</storyID><storySlug>Title A001</storySlug><storyNum>A001</storyNum>"
             "<item><itemID>1</itemID></item></story></roCreate></mos>";
}

}   // namespace

TEST(StudioSinyalXTest, TermAndHupCloseWithoutQuestionsAndKeepWhatACloseKeeps)
{
    struct Durum {
        int sinyal;
        const char *ad;
        bool soruAcik;   // "Save changes?" is open over the window
    };
    for (const Durum d : {Durum{SIGTERM, "SIGTERM", false}, Durum{SIGHUP, "SIGHUP", false},
                          Durum{SIGTERM, "SIGTERM over a question", true}}) {
        SCOPED_TRACE(d.ad);
        GeciciEv ev;
        Yaz(ev.yol("page.html"), "<h1>Unsaved page</h1>");
        QProcess studio;
        std::unique_ptr<SahteNcs> ncs;
        // A free port may be taken by another program before the Studio listens
        // on it: then the Studio starts again on others.
        for (int deneme = 0; deneme < 3 && !ncs; ++deneme) {
            if (studio.state() != QProcess::NotRunning) {
                studio.kill();
                studio.waitForFinished(10000);
            }
            const quint16 alt = bosPort();
            quint16 ust = bosPort();
            while (ust == alt)
                ust = bosPort();
            Yaz(ev.calisma() + "PV Studio Settings.ini",
                QString("[Editor]\nLogging=1\n[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=1\n"
                        "[Mos]\nPortLower=%1\nPortUpper=%2\n")
                    .arg(alt)
                    .arg(ust)
                    .toLatin1());
            const auto sayi = [&](const char *satir) { return int(loglar(ev.kok()).count(satir)); };
            const int gosterildi = sayi("Studio Show"), dinlemedi = sayi("MOS: Cannot listen");
            ASSERT_TRUE(studioBaslat(studio));
            ASSERT_TRUE(bekle([&] { return sayi("Studio Show") > gosterildi; }, 30000));
            std::unique_ptr<SahteNcs> n;
            const bool bagli = bekle(
                [&] {
                    if (sayi("MOS: Cannot listen") > dinlemedi)
                        return true;
                    n = std::make_unique<SahteNcs>();
                    return n->baglan(ust);
                },
                30000);
            if (bagli && sayi("MOS: Cannot listen") == dinlemedi)
                ncs = std::move(n);
        }
        ASSERT_TRUE(ncs) << loglar(ev.kok()).toStdString();
        // A page handed over by a second start is an unsaved script: Exit would ask about it.
        {
            QProcess p;
            p.start(studioYolu(), {ev.yol("page.html")});
            ASSERT_TRUE(p.waitForFinished(30000 * beklemeCarpan()));
            ASSERT_EQ(p.exitCode(), 0);
        }

        // A running order arrives from the newsroom system: only a close writes it.
        ASSERT_TRUE(ncs->gonder(roCreate("R1", "Evening news")));
        ASSERT_TRUE(bekle([&] { return ncs->mesajlar().join("").contains("<roAck>"); }, 30000));

        // A start with another file: the first window asks about its page first.
        QProcess ikinci;
        if (d.soruAcik) {
            Yaz(ev.yol("other.html"), "<h1>Other page</h1>");
            ikinci.start(studioYolu(), {ev.yol("other.html")});
            ASSERT_TRUE(bekle(
                [&] {
                    const QString liste =
                        xdotoolCikti({"search", "--onlyvisible", "--pid", QString::number(studio.processId()), "--name",
                                      "^Pravio Studio"});
                    for (const QString &k : liste.split('\n', Qt::SkipEmptyParts))
                        if (const int g = pencereGenislik(k); g > 0 && g < 800)
                            return true;
                    return false;
                },
                30000))
                << xdotoolCikti({"search", "--name", "^Pravio Studio"}).toStdString() << "\n"
                << loglar(ev.kok()).toStdString();
        }

        ASSERT_EQ(::kill(pid_t(studio.processId()), d.sinyal), 0);
        ASSERT_TRUE(studio.waitForFinished(60000 * beklemeCarpan())) << loglar(ev.kok()).toStdString();
        EXPECT_EQ(studio.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(studio.exitCode(), 0);

        EXPECT_TRUE(Oku(ev.calisma() + "Editor/LastText.dat").contains("Unsaved page"))
            << loglar(ev.kok()).toStdString();
        EXPECT_TRUE(Oku(ev.calisma() + "Editor/MosState/0.xml").contains("Evening news"));
        EXPECT_TRUE(Oku(ev.calisma() + "PV User Settings.ini").contains("Version=3.9.1"));
        EXPECT_TRUE(loglar(ev.kok()).contains("Studio Closed"));
        ncs.reset();
        if (d.soruAcik) {
            ikinci.kill();
            ikinci.waitForFinished(10000);
        }
    }
}
