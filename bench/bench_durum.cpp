// Status round trip over loopback, and 20 clients polling every 50 ms.
// Prints the median and 99th percentile of the round trip and whether every
// poll was answered, with the memory before and after.
//   bench_durum [--istek N] [--sure SANIYE]
#include "engine/komut/KomutSunucu.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A target that answers DURUM with a document of typical size.
class BenchHedef : public TKomutHedef {
public:
    // The target does nothing or returns constants, so beyond filling the status record in
    // DurumBilgi it adds next to nothing to the times measured.
    void OnizleAktifYap(bool) override {}
    void OnizleFpsYap(int) override {}
    void ProgramKapat() override {}
    void IcerikYazi(const QString &) override {}
    void IcerikStil(const QString &) override {}
    QString IcerikMetin() const override { return {}; }
    void IcerikSil() override {}
    void IcerikUygula() override {}
    void ZeminRenkYap(quint32) override {}
    TIsaretciDurum IsaretciDurum() const override { return {}; }
    void IsaretciDurumYaz(const TIsaretciDurum &) override {}
    void IsaretciAyarla(bool) override {}
    void PrompterBaslat() override {}
    void PrompterDurdur() override {}
    void HareketBaslaDur() override {}
    double PrompterHiz() const override { return 3; }
    void SetPrompterHiz(double) override {}
    double PrompterKonum() const override { return -250; }
    void SetPrompterKonum(double) override {}
    void BelgeBas() override {}
    void BelgeSon() override {}
    void HaberOnceki() override {}
    void HaberSonraki() override {}
    void SayfaYukariTasi() override {}
    void SayfaAsagiTasi() override {}
    double BaslikKonumBul(const QString &) const override { return -1; }
    double KonumImlec() const override { return -1; }
    double KayanBlokYukseklik() const override { return 10000; }
    double PencereYukseklik() const override { return 1080; }
    double IsaretciOkAlt() const override { return 300; }
    bool DuzenBekliyor() const override { return false; }
    // Runs the work at once, in keeping with DuzenBekliyor, which reports no layout pending. Work
    // that was merely stored here would never run.
    void DuzendenSonra(std::function<void()> is) override { is(); }
    void EkranMonitorTasi() override {}
    void BosEkranYap(bool) override {}
    std::function<QByteArray()> GoruntuKodla(int) override
    {
        return [] { return QByteArray(); };
    }
    void SpotKomut(const QString &, const QString &) override {}
    void TusKomut(quint16, bool, bool) override {}
    TDurumBilgi DurumBilgi() const override
    {
        // Filled anew on each call, with figures that agree with each other: 250 of 10000 is 2.5
        // percent.
        TDurumBilgi d;
        d.PrompterHiz = 3;
        d.PrompterKonumOran = 2.5;
        d.PrompterAktifHaber = QStringLiteral("STORY-0042");
        d.YayinCerceveYuk = 1080;
        d.YayinKayanYuk = 10000;
        d.YayinKayanKonum = 250;
        d.Ndi = TDurumNdi{true, QStringLiteral("Pravio Studio"), 60, QStringLiteral("PC (Pravio Studio)"),
                          QStringLiteral("192.168.1.20:5961")};
        for (int i = 0; i < 3; ++i)
            d.Kumandalar << TDurumKumanda{QString::number(i), QStringLiteral("Jog"), QStringLiteral("J"),
                                          QStringLiteral("S%1").arg(i), 2};
        return d;
    }
    void Yenile() override {}
};

// Resident memory of this process in kB, from the Linux proc file: mid(6) cuts the label "VmRSS:"
// and the first word left is the number. Gives -1 where the file or the entry is not there.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Counts the replies completed by what has just arrived. A reply counts when its closing tag and
// line end are in, 11 bytes together, and everything up to there is dropped. The rest stays in
// tampon for the next call, so with one and a half replies buffered it returns 1 and keeps the
// half. Each socket therefore needs a buffer of its own.
int cevapSay(QTcpSocket &s, QByteArray &tampon)
{
    tampon += s.readAll();
    int n = 0;
    qsizetype i;
    while ((i = tampon.indexOf("</pravio>\r\n")) >= 0) {
        tampon.remove(0, i + 11);
        ++n;
    }
    return n;
}

// The client side, run in its own thread with blocking socket waits and no event loop. It first
// times one client sending one request after another, then lets 20 clients poll together and
// counts what each receives.
void olc(quint16 port, int istek, int sureSn)
{
    using saat = std::chrono::steady_clock;
    {
        // The block closes this client before the 20 connect, so it takes no part in their
        // broadcasts.
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (!s.waitForConnected(3000)) {
            std::printf("connect failed\n");
            return;
        }
        QByteArray tampon;
        std::vector<double> sureler;
        sureler.reserve(size_t(istek));
        for (int i = 0; i < istek; ++i) {
            const auto bas = saat::now();
            s.write("DURUM BILGI \r\n");
            s.flush();
            int gelen = 0;
            // Goes on reading until a whole reply is in, since one may come in pieces. A wait that
            // runs out after 5 s ends the request, but its time is still recorded and shows up in
            // the maximum.
            while (gelen == 0 && s.waitForReadyRead(5000))
                gelen = cevapSay(s, tampon);
            sureler.push_back(std::chrono::duration<double, std::micro>(saat::now() - bas).count());
        }
        // Sorted for the percentiles: with 2000 samples the median is index 1000 and p99 index
        // 1980. The caller keeps istek at 1 or more, so there is a sample to index.
        std::sort(sureler.begin(), sureler.end());
        std::printf("round trip DURUM BILGI, %d requests: median %.0f us, p99 %.0f us, max %.0f us\n", istek,
                    sureler[sureler.size() / 2], sureler[size_t(double(sureler.size()) * 0.99)], sureler.back());
    }

    const int adet = 20;
    std::vector<std::unique_ptr<QTcpSocket>> istemciler;
    std::vector<QByteArray> tamponlar(adet);
    std::vector<long> alinan(adet, 0);
    for (int i = 0; i < adet; ++i) {
        istemciler.push_back(std::make_unique<QTcpSocket>());
        istemciler.back()->connectToHost(QHostAddress::LocalHost, port);
        if (!istemciler.back()->waitForConnected(3000)) {
            std::printf("connect %d failed\n", i);
            return;
        }
    }
    QThread::msleep(200);
    // Taken once the 20 clients are connected, so their connections are already in the "before"
    // figure.
    const long rssBas = rssKb();
    long gonderilen = 0;
    QElapsedTimer t;
    t.start();
    qint64 sonraki = 0;
    while (t.elapsed() < qint64(sureSn) * 1000) {
        if (t.elapsed() >= sonraki) {
            for (auto &s : istemciler) {
                s->write("DURUM BILGI \r\n");
                s->flush();
            }
            ++gonderilen;
            // Advances from the planned time and not from now, so a late round does not delay
            // those after it: 60 s gives 1200 rounds when the loop keeps up.
            sonraki += 50;
        }
        for (int i = 0; i < adet; ++i) {
            // Does not block, but lets the socket take in what has arrived; no event loop runs in
            // this thread to do it.
            istemciler[size_t(i)]->waitForReadyRead(0);
            alinan[size_t(i)] += cevapSay(*istemciler[size_t(i)], tamponlar[size_t(i)]);
        }
        QThread::msleep(1);
    }
    // gonderilen counts rounds, and in each round 20 clients send one poll. After 1200 rounds each
    // client should hold 24000 replies.
    const long beklenen = gonderilen * adet;   // each poll is broadcast to all
    QElapsedTimer bitis;
    bitis.start();
    // Late replies get up to 10 s more; the loop ends sooner once no client is short.
    while (bitis.elapsed() < 10000 && std::any_of(alinan.begin(), alinan.end(), [&](long a) { return a < beklenen; })) {
        for (int i = 0; i < adet; ++i) {
            istemciler[size_t(i)]->waitForReadyRead(5);
            alinan[size_t(i)] += cevapSay(*istemciler[size_t(i)], tamponlar[size_t(i)]);
        }
    }
    // Judged by the worst client, so a surplus at one cannot hide a gap at another.
    const long enAz = *std::min_element(alinan.begin(), alinan.end());
    std::printf("%d clients, every 50 ms for %d s: %ld polls each, fewest replies %ld of %ld (%s)\n", adet, sureSn,
                gonderilen, enAz, beklenen, enAz >= beklenen ? "all answered" : "MISSING REPLIES");
    std::printf("memory: %ld kB before, %ld kB after\n", rssBas, rssKb());
}

}   // namespace

int main(int argc, char **argv)
{
    // Lets the bench run without a display, while a platform set by the user wins. It must come
    // before QApplication, which reads the variable when constructed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int istek = 2000;
    int sure = 60;
    const QStringList arg = app.arguments();
    // Stops one short of the end so that arg[i + 1] exists; an option given last without a value
    // is ignored. A value that is not a number reads as 0 and is raised to 1.
    for (int i = 1; i + 1 < arg.size(); ++i) {
        if (arg[i] == QLatin1String("--istek"))
            istek = std::max(1, arg[i + 1].toInt());
        else if (arg[i] == QLatin1String("--sure"))
            sure = std::max(1, arg[i + 1].toInt());
    }

    BenchHedef hedef;
    TKomutSunucu sunucu(hedef, [] { return TKabulAyar{}; });
    sunucu.SetGunluk([](const QString &) {});
    if (!sunucu.Baslat(0)) {
        std::printf("server did not start\n");
        return 1;
    }
    // The server was started with port 0, so the clients must be given the port it reports.
    const quint16 port = sunucu.Port();
    // The clients block while they wait, so they need a thread of their own; the main thread has
    // to stay in app.exec() to run the event loop.
    QThread *is = QThread::create([=] { olc(port, istek, sure); });
    // The signal comes from the other thread and is queued, so quit still takes effect if the
    // clients finish before app.exec() starts.
    QObject::connect(is, &QThread::finished, &app, &QCoreApplication::quit);
    is->start();
    const int sonuc = app.exec();
    // finished is emitted just before the thread has really ended, and deleting a QThread that
    // still runs aborts the program.
    is->wait();
    delete is;
    sunucu.Durdur();
    return sonuc;
}
