// Hostile MOS payloads: what one message costs the connection thread (framing
// and cutting) and the UI thread (the running-order handler and the story
// clean-up). A peer sends 8 Mi characters of unclosed tags, then a story of
// 200,000 empty spans, then a story of 40,000 comment-bracket pairs. Also the
// clean-up of story items with additional texts on and of an iNews body with
// captions.
//   bench_mosmaliyet [scale [case ...]]
// scales every size (0.03 gives sizes that quadratic code still finishes)
// and runs only the cases named: tags, spans, pairs, refs, items, inews.

#include "../tests/support/SahteNcs.h"
#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosXml.h"
#include "newsroom/MosYonetim.h"
#include "Yardimci/Ayar.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <time.h>

namespace {

// Each override returns at once and keeps no state, so the time measured in the running-order
// handler holds no widget work. Onayla answers true, so a step that asks for confirmation goes
// ahead without waiting for anyone.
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

// Leaves the <mos> element open, so the caller must append </mos>. The number is what cevapBekle
// looks for in the answers, so each message of a run needs its own: 1 creates the running order, 2
// to 6 are the measured cases.
QString baslik(int kimlik)
{
    return QStringLiteral("<mos><mosID>PV</mosID><ncsID>NCS</ncsID><messageID>%1</messageID>").arg(kimlik);
}

QString tekrar(const QString &parca, qsizetype adet)
{
    QString s;
    // Takes the full length up front, so the appends below never reallocate while a body of
    // millions of characters is built.
    s.reserve(parca.size() * adet);
    for (qsizetype i = 0; i < adet; ++i)
        s += parca;
    return s;
}

// R1 and S1 must match the running order and story that message 1 in main creates. The body goes
// in unescaped, because its tags and references are the load being measured.
QString hikayeGonder(int kimlik, const QString &govde)
{
    return baslik(kimlik) + "<roStorySend><roID>R1</roID><storyID>S1</storyID><storySlug>Bench</storySlug>"
           + "<storyBody>" + govde + "</storyBody></roStorySend></mos>";
}

// Waits for the answer that echoes message `kimlik`.
bool cevapBekle(SahteNcs &n, int kimlik, int msn)
{
    // Matches the whole element rather than the bare number, so 1 is not found inside 11 or in
    // other text.
    const QString isaret = QStringLiteral("<messageID>%1</messageID>").arg(kimlik);
    QElapsedTimer t;
    t.start();
    for (;;) {
        const QStringList m = n.mesajlar();
        for (const QString &s : m)
            if (s.contains(isaret))
                return true;
        const qint64 kalan = msn - t.elapsed();
        // Asks for one message more than the list just searched, and passes only the time left, so
        // unrelated messages cannot stretch the total wait beyond msn.
        if (kalan <= 0 || !n.bekleSayi(int(m.size()) + 1, int(kalan)))
            return false;
    }
}

double ms(qint64 ns) { return ns / 1e6; }

// CPU time of the process or of the calling thread, in nanoseconds: on a
// busy machine wall time also counts the time others run.
qint64 cpuNs(clockid_t saat)
{
    timespec t{};
    clock_gettime(saat, &t);
    // Widens the seconds before multiplying, so the product is computed in 64 bits: 2 s and 500 ns
    // give 2000000500.
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}   // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const double olcek = argc > 1 ? std::atof(argv[1]) : 1.0;
    QStringList secilen;
    for (int i = 2; i < argc; ++i)
        secilen << QString::fromLocal8Bit(argv[i]);
    // With no case named, everything runs. A name that matches nothing selects nothing, and then
    // only the roCreate exchange takes place.
    auto secili = [&](const char *ad) { return secilen.isEmpty() || secilen.contains(QLatin1String(ad)); };
    // Scales a size and cuts it to a whole number, but never below 1: 40000 at scale 0.5 gives
    // 20000, and at scale 0 it gives 1. An argument that atof cannot read counts as 0.
    auto boy = [&](double n) { return qMax<qsizetype>(1, qsizetype(n * olcek)); };

    TAyar ayar;
    ayar.Mos_AkislariBastaYukle = false;
    ayar.Mos_YorumAyiraclar = true;   // "[[" and "]]"
    ayar.Mos_EkMetinler = true;
    BosEkran ekran;
    TMosAkisIsle isle(ekran, ayar);
    TMosYonetim sunucu(ayar);
    // Port 0 leaves the choice of a free port to the system, so the number has to be read back
    // once the server listens.
    sunucu.PortAyarla(TMosSunucuKatman::skLower, 0);
    sunucu.PortAyarla(TMosSunucuKatman::skUpper, 0);
    sunucu.HeartbeatAraligiAyarla(0);
    // Written by the handler and read by the peer thread, hence atomic. They hold the figures of
    // the latest message only.
    std::atomic<qint64> uiNs{0}, uiCpuNs{0};
    sunucu.OnMosMesaj = [&](const PMosBaglanti &b, TMosYonetim *s, const TMosXml &m) {
        QElapsedTimer t;
        t.start();
        const qint64 c = cpuNs(CLOCK_THREAD_CPUTIME_ID);
        const QString d = isle.MosYonetim_OnMosMesaj(b, s, m);
        // Both figures are stored before the answer is returned. The peer sees the answer only
        // after that, so olc reads the values of its own message.
        uiCpuNs = cpuNs(CLOCK_THREAD_CPUTIME_ID) - c;
        uiNs = t.nsecsElapsed();
        return d;
    };
    if (!sunucu.SunucuAktifAyarla(true)) {
        std::fprintf(stderr, "cannot listen: %s\n", qPrintable(sunucu.SonHata()));
        return 1;
    }
    const int port = sunucu.Port(TMosSunucuKatman::skUpper);
    // A plain int is enough: while the peer thread runs only that thread writes it, and main reads
    // it after the join.
    int sonuc = 0;

    // The peer needs its own thread because the main thread has to be in app.exec() to serve the
    // handler. The lambda holds main's locals by reference, so the thread must be joined before
    // they go.
    std::thread is([&] {
        SahteNcs n;
        if (!n.baglan(port)) {
            sonuc = 1;
            // Queued, so that the quit is still delivered if the connection fails before
            // app.exec() has started; a direct call at that point would be lost.
            QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
            return;
        }
        // The measured stories refer to this running order, so its answer is awaited before the
        // first measurement.
        n.gonder(baslik(1)
                 + "<roCreate><roID>R1</roID><roSlug>Bench</roSlug><story><storyID>S1</storyID>"
                   "<storySlug>Bench</storySlug></story></roCreate></mos>");
        if (!cevapBekle(n, 1, 10000))
            sonuc = 1;

        // The connection thread's CPU time is the process's less this
        // thread's (the peer's sending) and the UI handler's; the peer's
        // reader only takes the short answers.
        auto olc = [&](const char *ad, int kimlik, const QString &mesaj) {
            // Encoded before the clocks start, so the conversion is not charged to the server.
            const QByteArray bayt = SahteNcs::kodla(mesaj);
            // Cleared so that a message which never reaches the handler shows 0 and not the
            // figures of the one before.
            uiNs = 0;
            uiCpuNs = 0;
            QElapsedTimer t;
            t.start();
            const qint64 surec = cpuNs(CLOCK_PROCESS_CPUTIME_ID), bu = cpuNs(CLOCK_THREAD_CPUTIME_ID);
            n.gonderBayt(bayt);
            // The limit is 14,400,000 ms, four hours, which still fits an int.
            const bool geldi = cevapBekle(n, kimlik, 4 * 3600 * 1000);
            const qint64 toplam = t.nsecsElapsed();
            // For example, 900 ms for the process less 100 ms for this thread and 50 ms for the
            // handler leaves 750 ms. Any other thread that works meanwhile is counted in as well.
            const qint64 baglantiCpu =
                cpuNs(CLOCK_PROCESS_CPUTIME_ID) - surec - (cpuNs(CLOCK_THREAD_CPUTIME_ID) - bu) - uiCpuNs;
            // Parses the same text again on this thread without the socket. It comes after
            // baglantiCpu is taken, so it does not enter that figure.
            TMosXml x;
            QElapsedTimer k;
            k.start();
            const qint64 kesCpu = cpuNs(CLOCK_THREAD_CPUTIME_ID);
            x.XmlYukle(mesaj);
            const qint64 kes = k.nsecsElapsed();
            const qint64 kesCpuSon = cpuNs(CLOCK_THREAD_CPUTIME_ID);
            std::printf("%s (%lld characters, %zu elements):\n"
                        "  connection thread %.1f ms CPU, %.1f ms wall (send to answer, less the UI hand-off); "
                        "XmlYukle alone %.1f ms CPU, %.1f ms wall (goal <= 1000)\n"
                        "  UI thread %.1f ms CPU, %.1f ms wall (goal <= 50)%s\n",
                        ad, qlonglong(mesaj.size()), size_t(x.Ogeler.size()), ms(baglantiCpu), ms(toplam - uiNs),
                        ms(kesCpuSon - kesCpu), ms(kes), ms(uiCpuNs), ms(uiNs), geldi ? "" : "  [no answer]");
            std::fflush(stdout);
            // Only a missing answer changes the exit code; a missed goal is just visible in the
            // printed figures.
            if (!geldi)
                sonuc = 1;
        };

        if (secili("tags")) {
            // Top-level tags that never close; the same name, then a new name each.
            const QString bas = baslik(2), son = QStringLiteral("</mos>");
            // Header and closing tag come out of the budget, so the whole message keeps the chosen
            // size. The header of message 3 is as long as that of message 2, so the value serves
            // both; <x> takes 3 characters, hence yer / 3.
            const qsizetype yer = boy(8 * 1024 * 1024) - bas.size() - son.size();
            olc("unclosed tags, one name", 2, bas + tekrar(QStringLiteral("<x>"), yer / 3) + son);
            QString adlar;
            adlar.reserve(yer);
            // Keeps 12 characters free, more than the longest tag reached here, such as <t900000>
            // with 9, so the names stay within yer.
            for (int i = 0; adlar.size() + 12 < yer; ++i)
                adlar += QStringLiteral("<t%1>").arg(i);
            olc("unclosed tags, a name each", 3, baslik(3) + adlar + son);
        }
        if (secili("spans"))
            olc("story of 200,000 empty spans", 4,
                hikayeGonder(4, tekrar(QStringLiteral("x<colf></colf>"), boy(200000))));
        if (secili("pairs"))
            olc("story of 40,000 comment-bracket pairs", 5,
                hikayeGonder(5, tekrar(QStringLiteral("[[x]] "), boy(40000))));
        // The reference stands for "[", so once decoded the body is a run of opening brackets
        // without a closing one. 1,150,000 times 7 characters is 8,050,000, just under 8 Mi.
        if (secili("refs"))
            olc("story of 1.15 M bracket references", 6,
                hikayeGonder(6, tekrar(QStringLiteral("&#0091;"), boy(1150000))));
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    app.exec();
    is.join();
    sunucu.SunucuAktifAyarla(false);

    if (secili("spans") || secili("pairs")) {
        // The clean-up alone; the UI figure above also holds the handler's
        // pass that rebuilds the body as script HTML.
        for (const QString &govde :
             {tekrar(QStringLiteral("x<colf></colf>"), boy(200000)), tekrar(QStringLiteral("[[x]] "), boy(40000))}) {
            QElapsedTimer t;
            t.start();
            const qint64 c = cpuNs(CLOCK_THREAD_CPUTIME_ID);
            const QString s = TMosXml::VeriDuzelt(govde, ayar);
            std::printf("story clean-up alone, %lld characters: %.1f ms CPU, %.1f ms wall (%lld out)\n",
                        qlonglong(govde.size()), ms(cpuNs(CLOCK_THREAD_CPUTIME_ID) - c), ms(t.nsecsElapsed()),
                        qlonglong(s.size()));
        }
    }
    if (secili("items")) {
        const QString govde = tekrar(
            QStringLiteral("<p>Lead</p><storyItem><mosAbstract>Clip</mosAbstract><itemID>1</itemID></storyItem>"),
            boy(4.1e6 / 83));
        QElapsedTimer t;
        t.start();
        const QString s = TMosXml::VeriDuzelt(govde, ayar);
        std::printf("story clean-up with additional texts on, %lld characters: %.1f ms (%lld out)\n",
                    qlonglong(govde.size()), ms(t.nsecsElapsed()), qlonglong(s.size()));
    }
    if (secili("inews")) {
        TInewsIcerikAyar a;
        a.CCGizle = true;
        a.YorumAyiraclar = true;
        a.YorumAyiracA = "[[";
        a.YorumAyiracB = "]]";
        const QString veri =
            "<fields><f id=title>Bench</f></fields><body>"
            + tekrar(QStringLiteral("<p><cc>Caption</cc></p><p>Text <cc>x</cc> [[note]]</p>"), boy(1.44e6 / 50))
            + "</body>";
        QElapsedTimer t;
        t.start();
        const TINewsDosya d = TInewsFtpYonetim::HikayeCoz(veri, "Bench", a);
        // Splits one running clock: up to here is the story's decoding with captions hidden, the
        // rest is VeriDuzelt followed by HtmlTemizle.
        const qint64 cc = t.nsecsElapsed();
        const QString govde = TInewsFtpYonetim::HtmlTemizle(TInewsFtpYonetim::VeriDuzelt(d.Veri_Body, a));
        std::printf("iNews body of %lld characters: captions removed in %.1f ms, cleaned up in %.1f ms more "
                    "(%lld out)\n",
                    qlonglong(veri.size()), ms(cc), ms(t.nsecsElapsed() - cc), qlonglong(govde.size()));
    }
    return sonuc;
}
