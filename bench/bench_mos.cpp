// MOS device: a 500-story roCreate parsed, stored and acknowledged, and the
// heartbeat answer time while a 5 MB running order loads on another connection.
// Prints medians in milliseconds.

#include "../tests/support/SahteNcs.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "Yardimci/Ayar.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// A screen that shows nothing, so the times hold the message handling and not any drawing. Getters
// return empty values, and Onayla answers yes at once, so a question can't hold up a message.
struct BosEkran : IMosAkisEkran {
    void AkisListeEkle(int, const QString &) override {}
    void AkisListeMetinAyarla(int, const QString &) override {}
    void AkisListeKalinAyarla(int, bool) override {}
    void AkisListeSil(int) override {}
    void AkisListeSec(int) override {}
    void AkisListeEtkinAyarla(bool) override {}
    void AkisListeVurgula(int) override {}
    int HaberListeUstSatir() const override { return 0; }
    void HaberListeBosalt() override {}
    void HaberListeGuncelle(int) override {}
    void AkisAktifKaynakDegisti(const TAkis *) override {}
    void EditorHtmlYukle(const QString &) override {}
    QString EditorHtmlGetir() const override { return {}; }
    void EditorBosalt() override {}
    void OtoGuncelPanelGorunurAyarla(bool) override {}
    void FtpOtoGuncelBirak() override {}
    void EngineTakipBirak() override {}
    void PromptOtoGuncelleAyarla(bool) override {}
    void DurumYaz(const QString &) override {}
    bool Onayla(const QString &) override { return true; }
};

// Builds a running order whose stories S0, S1 and so on share one body. The filler mixes Turkish,
// Arabic and an emoji, so the text isn't plain ASCII. It is 31 UTF-16 units long and added whole:
// for 2048 the loop stops after 67 pieces, at 2077.
QString roCreate(const QString &ro, int haberSayisi, int govdeBayt)   // body size in characters
{
    const QString dolgu = QStringLiteral("Haber metni, şehir ve مرحبا 🎉 ");
    QString govde;
    while (govde.size() < govdeBayt)
        govde += dolgu;
    QString s = "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>1</messageID><roCreate><roID>" + ro
                + "</roID><roSlug>Bench</roSlug>";
    for (int i = 0; i < haberSayisi; ++i)
        s += QStringLiteral("<story><storyID>S%1</storyID><storySlug>Story %1</storySlug><storyNum>%1</storyNum>"
                            "<storyBody><p>%2</p></storyBody></story>")
                 .arg(i)
                 .arg(govde);
    return s + "</roCreate></mos>";
}

// The middle value of a sorted copy: index 4 of 9. For an even count it is the upper of the two
// middle ones, index 100 of 200.
double medyan(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TAyar ayar;
    ayar.Mos_AkislariBastaYukle = false;
    BosEkran ekran;
    TMosAkisIsle isle(ekran, ayar);
    TMosYonetim sunucu(ayar);
    // Port 0 lets the system pick a free port, so the bench doesn't clash with a running server.
    // The real number is therefore read back with Port once the server is listening.
    sunucu.PortAyarla(TMosSunucuKatman::skLower, 0);
    sunucu.PortAyarla(TMosSunucuKatman::skUpper, 0);
    sunucu.HeartbeatAraligiAyarla(0);
    // Each message received goes to isle, whose result is handed back to the server. The handler
    // holds isle by reference, which holds because isle is declared first and so outlives sunucu.
    sunucu.OnMosMesaj = [&](const PMosBaglanti &b, TMosYonetim *s, const TMosXml &m) {
        return isle.MosYonetim_OnMosMesaj(b, s, m);
    };
    if (!sunucu.SunucuAktifAyarla(true)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(sunucu.SonHata()));
        return 1;
    }
    const int port = sunucu.Port(TMosSunucuKatman::skUpper);

    // The clients block while they wait for answers, so they run on a thread of their own and
    // leave the main thread free in app.exec().
    std::thread is([&] {
        {
            SahteNcs n;
            n.baglan(port);
            // All nine messages are built and encoded before any timing, each with its own roID,
            // R0 to R8.
            std::vector<QByteArray> mesajlar;
            for (int i = 0; i < 9; ++i)
                mesajlar.push_back(SahteNcs::kodla(roCreate(QString("R%1").arg(i), 500, 2048)));
            std::vector<double> sure;
            for (int i = 0; i < 9; ++i) {
                QElapsedTimer t;
                t.start();
                n.gonderBayt(mesajlar[size_t(i)]);
                // The count is of all answers on this connection so far, so message i waits for i
                // + 1.
                n.bekleSayi(i + 1, 10000);
                sure.push_back(t.nsecsElapsed() / 1e6);
            }
            std::printf("roCreate, 500 stories x 2 KB (%.1f MB on the wire): parsed, stored, acked in %.1f ms "
                        "(median of 9; goal <= 200)\n",
                        mesajlar[0].size() / 1e6, medyan(sure));
        }
        {
            SahteNcs yuk, kalp;
            yuk.baglan(port);
            kalp.baglan(port);
            const QByteArray buyuk = SahteNcs::kodla(roCreate("BIG", 1250, 2048));   // about 5 MB
            std::atomic<bool> dur{false};
            // Keeps one big running order on its way at all times: the next is sent as soon as the
            // wait for the last answer ends. The flag is atomic because the other thread sets it.
            std::thread yukleyici([&] {
                int i = 0;
                while (!dur) {
                    yuk.gonderBayt(buyuk);
                    yuk.bekleSayi(++i, 20000);
                }
            });
            std::vector<double> sure;
            for (int i = 0; i < 200; ++i) {
                const QString hb =
                    QStringLiteral("<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>%1</messageID>"
                                   "<heartbeat><time>2026-01-01T00:00:00</time></heartbeat></mos>")
                        .arg(i);
                QElapsedTimer t;
                t.start();
                kalp.gonder(hb);
                kalp.bekleSayi(i + 1, 10000);
                sure.push_back(t.nsecsElapsed() / 1e6);
                // The 5 ms pause lies outside the measured time and spreads the 200 heartbeats
                // over different moments of the load.
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            // Must come before the join, as the loader ends only on seeing it. The loader uses
            // locals of this block, so it has to be finished before the block is left.
            dur = true;
            yukleyici.join();
            std::printf("heartbeat answer while %.1f MB running orders load on another connection: median %.2f ms, "
                        "max %.2f ms (200 heartbeats; goal <= 10)\n",
                        buyuk.size() / 1e6, medyan(sure), *std::max_element(sure.begin(), sure.end()));
        }
        // Queued, because this is not the main thread: the quit is carried out by the main event
        // loop, even if it is posted before that loop has begun.
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    // A std::thread still joinable when destroyed ends the program, so it is joined before main
    // returns.
    is.join();
    sunucu.SunucuAktifAyarla(false);
    return 0;
}
