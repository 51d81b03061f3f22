#include "engine/komut/KomutSunucu.h"

#include "support/Bekle.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QMutex>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>
#include <vector>
#include <memory>
#include <stdexcept>

// The sanitizer holds freed memory back before it reuses it; kept small here, the
// peaks the bound tests measure are what the server holds, not what it has freed.
// (This file is built alike for both trees; without the sanitizer nobody asks.)
extern "C" __attribute__((used)) const char *__asan_default_options() { return "quarantine_size_mb=16"; }

namespace {

// Records what the commands asked of the engine.
class SahteHedef : public TKomutHedef {
public:
    QStringList cagrilar;
    double hiz = 0, konum = 0;
    quint32 zemin = 0x12345678;
    TIsaretciDurum isaretci;
    int yerlesim = 0;
    int onizleFps = 0;
    bool onizleAktif = true;
    int kalite = -1;
    quint16 tus = 0;
    bool tusCtrl = false, tusShift = false;
    QString html, stil;
    int kapat = 0;
    int yenile = 0;
    double baslikY = -1, imlecY = -1, blokYuk = 1000, pencereYuk = 500, okAlt = 300;
    TDurumBilgi durum;
    std::function<QByteArray()> kodlayici;   // the picture's encoder; a fixed text when unset
    qsizetype kareBoyut = 0;                 // the frame each encoder holds

    void OnizleAktifYap(bool a) override { onizleAktif = a; }
    void OnizleFpsYap(int f) override { onizleFps = f; }
    void ProgramKapat() override { ++kapat; }
    void IcerikYazi(const QString &h) override { html = h; }
    void IcerikStil(const QString &s) override { stil = s; }
    mutable int getir = 0;   // the script asked for
    QString IcerikMetin() const override
    {
        ++getir;
        return html;
    }
    void IcerikSil() override { html.clear(); }
    void IcerikUygula() override { cagrilar << "UYGULA"; }
    void ZeminRenkYap(quint32 argb) override { zemin = argb; }
    TIsaretciDurum IsaretciDurum() const override { return isaretci; }
    void IsaretciDurumYaz(const TIsaretciDurum &d) override { isaretci = d; }
    void IsaretciAyarla(bool) override { ++yerlesim; }
    void PrompterBaslat() override
    {
        cagrilar << "BASLAT";
        if (hiz == 0)
            hiz = 1;
    }
    void PrompterDurdur() override
    {
        cagrilar << "DURDUR";
        hiz = 0;
    }
    void HareketBaslaDur() override
    {
        cagrilar << "BASLADUR";
        hiz = hiz != 0 ? 0 : 1;
    }
    double PrompterHiz() const override { return hiz; }
    void SetPrompterHiz(double h) override { hiz = h; }
    double PrompterKonum() const override { return konum; }
    void SetPrompterKonum(double k) override { konum = k; }
    void BelgeBas() override { cagrilar << "BAS"; }
    void BelgeSon() override { cagrilar << "SON"; }
    void HaberOnceki() override { cagrilar << "ONCEKI"; }
    void HaberSonraki() override { cagrilar << "SONRAKI"; }
    void SayfaYukariTasi() override { cagrilar << "YUKARI"; }
    void SayfaAsagiTasi() override { cagrilar << "ASAGI"; }
    double BaslikKonumBul(const QString &) const override { return baslikY; }
    double KonumImlec() const override { return imlecY; }
    double KayanBlokYukseklik() const override { return blokYuk; }
    double PencereYukseklik() const override { return pencereYuk; }
    double IsaretciOkAlt() const override { return okAlt; }
    bool duzenBekliyor = false;
    std::vector<std::function<void()>> sonraki;
    bool DuzenBekliyor() const override { return duzenBekliyor; }
    void DuzendenSonra(std::function<void()> is) override
    {
        if (duzenBekliyor)
            sonraki.push_back(std::move(is));
        else
            is();
    }
    void DuzenGeldi()
    {
        duzenBekliyor = false;
        for (auto &is : std::exchange(sonraki, {}))
            is();
    }
    void EkranMonitorTasi() override { cagrilar << "MONITOR"; }
    void BosEkranYap(bool g) override
    {
        cagrilar << (g ? "BOSGIR" : "BOSCIK");
        if (g)
            hiz = 0;   // the blank screen stops the prompter
    }
    int goruntu = 0;                  // pictures taken
    std::vector<double> goruntuHiz;   // the speed on air as each was taken
    std::function<QByteArray()> GoruntuKodla(int q) override
    {
        ++goruntu;
        goruntuHiz.push_back(hiz);
        kalite = q;
        auto k = kodlayici ? kodlayici : [] { return QByteArray("UE5H"); };
        if (kareBoyut == 0)
            return k;
        // as the engine's encoder, it holds a frame of its own until it runs
        return [kare = QByteArray(kareBoyut, 'F'), k] { return k(); };
    }
    void SpotKomut(const QString &p1, const QString &p2) override { cagrilar << "SPOT " + p1 + "|" + p2; }
    void TusKomut(quint16 vk, bool c, bool s) override
    {
        tus = vk;
        tusCtrl = c;
        tusShift = s;
    }
    TDurumBilgi DurumBilgi() const override { return durum; }
    void Yenile() override { ++yenile; }
};

// A client on the UI thread: never blocks, so the server's hand-offs to this
// thread keep running while it waits.
struct Istemci {
    QTcpSocket s;
    QByteArray gelen;
    bool baglandi = false;

    // True once the connection was made (a refused client may be closed again
    // in the same pass of the event loop).
    bool baglan(quint16 port, const QString &kaynak = {})
    {
        if (!kaynak.isEmpty() && !s.bind(QHostAddress(kaynak)))
            return false;
        QObject::connect(&s, &QTcpSocket::connected, [this] { baglandi = true; });
        s.connectToHost(QHostAddress::LocalHost, port);
        return bekle([&] { return baglandi; }, 3000);
    }
    void yaz(const QByteArray &b) { s.write(b); }
    void topla() { gelen += s.readAll(); }
    int cevapSayisi()
    {
        topla();
        return int(gelen.count("</pravio>\r\n"));
    }
    bool cevapBekle(int adet = 1, int msn = 5000)
    {
        return bekle([&] { return cevapSayisi() >= adet; }, msn);
    }
    bool kapandiMi(int msn = 3000)
    {
        return bekle(
            [&] {
                topla();
                return s.state() == QAbstractSocket::UnconnectedState;
            },
            msn);
    }
};

// A client on a plain socket with a small receive buffer (or the system's, alma 0)
// that reads only when told: until then the engine's replies to it can only wait.
struct OkumayanIstemci {
    int fd = -1;
    explicit OkumayanIstemci(quint16 port, int alma = 4096)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (alma > 0)
            ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &alma, sizeof alma);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) {
            ::close(fd);
            fd = -1;
        }
    }
    ~OkumayanIstemci()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool yaz(const QByteArray &b) const { return fd >= 0 && ::send(fd, b.constData(), b.size(), 0) == b.size(); }
    // Takes up to enCok bytes as they come while the event loop runs (the engine's
    // hand-offs to this thread go on meanwhile); stops early once yeter says so or
    // when nothing came for sessizMsn. Gives how many it took.
    qsizetype al(QByteArray &gelen, qsizetype enCok, int sessizMsn, const std::function<bool()> &yeter) const
    {
        char tampon[1 << 16];
        qsizetype alinan = 0;
        QElapsedTimer sessiz;
        sessiz.start();
        while (alinan < enCok && !yeter() && sessiz.elapsed() < qint64(sessizMsn) * beklemeCarpan()) {
            const ssize_t n =
                ::recv(fd, tampon, size_t(std::min<qsizetype>(sizeof tampon, enCok - alinan)), MSG_DONTWAIT);
            if (n > 0) {
                gelen.append(tampon, n);
                alinan += n;
                sessiz.restart();
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                break;
            } else {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
        return alinan;
    }
    // Everything the engine sent, until nothing more comes for a while.
    QByteArray hepsiniOku() const
    {
        QByteArray gelen;
        char tampon[1 << 16];
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 500) > 0) {
            const ssize_t n = ::recv(fd, tampon, sizeof tampon, 0);
            if (n <= 0)
                break;
            gelen.append(tampon, n);
        }
        return gelen;
    }
};

// The most memory the process has held since the last call.
qint64 enCokBellek()
{
    QFile durum("/proc/self/status");
    qint64 kb = 0;
    if (durum.open(QIODevice::ReadOnly)) {
        const auto m = QRegularExpression("VmHWM:\\s*(\\d+)").match(QString::fromLatin1(durum.readAll()));
        kb = m.captured(1).toLongLong();
    }
    QFile sifirla("/proc/self/clear_refs");   // the peak starts again from what is held now
    if (sifirla.open(QIODevice::WriteOnly))
        sifirla.write("5");
    return kb * 1024;
}

class KomutSunucuTest : public ::testing::Test {
protected:
    SahteHedef hedef;
    TKabulAyar kabul;
    QMutex gunlukKilit;
    QStringList gunluk;
    std::unique_ptr<TKomutSunucu> sunucu;

    void SetUp() override
    {
        sunucu = std::make_unique<TKomutSunucu>(hedef, [this] { return kabul; });
        sunucu->SetGunluk([this](const QString &m) {
            QMutexLocker k(&gunlukKilit);
            gunluk << m;
        });
        ASSERT_TRUE(sunucu->Baslat(0));   // a free port
    }
    void TearDown() override { sunucu.reset(); }
    quint16 port() const { return sunucu->Port(); }
    bool gunlukte(const QString &parca)
    {
        QMutexLocker k(&gunlukKilit);
        for (const QString &m : gunluk)
            if (m.contains(parca))
                return true;
        return false;
    }
    void komut(const char *k, const char *p1, const char *p2)
    {
        sunucu->Isleyici().SunucuKomutIsle(QString::fromUtf8(k), QString::fromUtf8(p1), QString::fromUtf8(p2), 0);
    }
};

}   // namespace

TEST(KomutSatir, BolmeKurali)
{
    struct Durum {
        QString satir, komut, par1, par2;
    };
    const std::vector<Durum> durumlar = {
        {"PROMPTER HIZ 5", "PROMPTER", "HIZ", "5"},
        {"SPOT YAZI a  b", "SPOT", "YAZI", "a  b"},
        {"DURUM", "DURUM", "", ""},
        {"DURUM BILGI ", "DURUM", "BILGI", ""},
        {"PROMPTER  HIZ 5", "PROMPTER", "", "HIZ 5"},
        {"TUS 38 ", "TUS", "38", ""},
        {"", "", "", ""},
    };
    for (const Durum &d : durumlar) {
        QString k, p1, p2;
        TKomutSunucu::SatirBol(d.satir, k, p1, p2);
        EXPECT_EQ(k, d.komut) << d.satir.toStdString();
        EXPECT_EQ(p1, d.par1) << d.satir.toStdString();
        EXPECT_EQ(p2, d.par2) << d.satir.toStdString();
    }
}

TEST(KomutSatir, KabulKurali)
{
    struct Durum {
        const char *adres;
        bool aktif, kisitla;
        QStringList liste;
        bool kabul;
        const char *neden;
    };
    const std::vector<Durum> durumlar = {
        {"127.0.0.1", false, false, {}, true, ""},
        {"127.0.0.1", true, true, {"10.0.0.1"}, true, ""},
        {"127.0.0.2", false, false, {"127.0.0.2"}, false, "Remote connections are not allowed. (127.0.0.2)"},
        {"127.0.0.2", true, false, {}, true, ""},
        {"127.0.0.2",
         true,
         true,
         {"127.0.0.3"},
         false,
         "Only addresses specified in settings are allowed. (127.0.0.2)"},
        {"127.0.0.2", true, true, {"10.0.0.1", "", "127.0.0.2"}, true, ""},
        {"127.0.0.2", true, true, {" 127.0.0.2"}, false, "Only addresses"},
    };
    for (const Durum &d : durumlar) {
        TKabulAyar a{d.aktif, d.kisitla, d.liste};
        QString neden;
        EXPECT_EQ(TKomutSunucu::Kabul(QString::fromLatin1(d.adres), a, &neden), d.kabul) << d.adres;
        EXPECT_TRUE(neden.contains(QString::fromLatin1(d.neden))) << neden.toStdString();
    }
}

TEST(KomutSatir, CevapVeMimeBicimi)
{
    EXPECT_EQ(TKomutSunucu::CevapOlustur("PROGRAM", "KAPANDI", {}),
              QByteArray("<pravio komut=\"PROGRAM\" param=\"KAPANDI\"></pravio>\r\n"));
    const QByteArray veri(200, 'a');
    const QByteArray mime = TKomutIsleyici::MimeBase64(veri);
    const QList<QByteArray> satirlar = mime.split('\n');
    ASSERT_EQ(satirlar.size(), 4);   // 268 characters: 76, 76, 76, 40
    EXPECT_EQ(satirlar[0], veri.toBase64().left(76) + "\r");
    EXPECT_FALSE(mime.endsWith("\r\n"));
    EXPECT_EQ(QByteArray::fromBase64(QByteArray(mime).replace("\r\n", "")), veri);
    EXPECT_TRUE(TKomutIsleyici::MimeBase64({}).isEmpty());
}

// Values, clamps and fallbacks of the command table.
// Only a command that may stop the text is looked at ahead of its turn: each look
// costs a turn of the UI thread.
TEST(KomutSatir, OnlyAStopActsAhead)
{
    struct TDurum {
        const char *komut, *par1, *par2;
        bool durdurabilir;
    };
    const std::vector<TDurum> durumlar = {
        {"PROMPTER", "DURDUR", "", true},  {"PROMPTER", "HIZ", "0", true},     {"PROMPTER", "HIZ", " -0 ", true},
        {"PROMPTER", "HIZ", "4", false},   {"PROMPTER", "HIZ", "yok", false},  {"PROMPTER", "BASLADUR", "", true},
        {"PROMPTER", "BASLAT", "", false}, {"PROMPTER", "SIFIRLA", "", false}, {"YAYIN", "EKRANBOS", "1", true},
        {"YAYIN", "EKRANBOS", "0", false}, {"YAYIN", "GORUNTU", "100", false}, {"prompter", "DURDUR", "", false},
        {"GIT", "BAS", "", false},
    };
    for (const auto &d : durumlar)
        EXPECT_EQ(TKomutIsleyici::DurdurabilirMi(d.komut, d.par1, d.par2), d.durdurabilir)
            << d.komut << " " << d.par1 << " " << d.par2;
}

TEST_F(KomutSunucuTest, DegerKurallari)
{
    komut("PROMPTER", "HIZ", "20");
    EXPECT_EQ(hedef.hiz, 15);
    komut("PROMPTER", "HIZ", "-3");
    EXPECT_EQ(hedef.hiz, -3);
    komut("PROMPTER", "HIZ", "abc");   // ignored, logged
    EXPECT_EQ(hedef.hiz, -3);
    EXPECT_TRUE(gunlukte("PROMPTER HIZ"));
    komut("PROMPTER", "HIZ", " -40 ");
    EXPECT_EQ(hedef.hiz, -15);

    komut("GORUNUM", "ZEMINRENK", "-16777216");
    EXPECT_EQ(hedef.zemin, 0xFF000000u);
    komut("GORUNUM", "ZEMINRENK", "4278190080");
    EXPECT_EQ(hedef.zemin, 0xFF000000u);
    komut("GORUNUM", "ZEMINRENK", "x");
    EXPECT_EQ(hedef.zemin, 0u);

    komut("GORUNUM", "MARJIN", "900");
    EXPECT_EQ(hedef.isaretci.Marjin, 500);
    EXPECT_EQ(hedef.yerlesim, 1);
    komut("GORUNUM", "MARJIN", "500");   // unchanged: no re-layout
    EXPECT_EQ(hedef.yerlesim, 1);
    komut("GORUNUM", "MARJIN", "ab");
    EXPECT_EQ(hedef.isaretci.Marjin, 0);

    hedef.yerlesim = 0;
    komut("GORUNUM", "ISARETCI", "2");
    EXPECT_TRUE(hedef.isaretci.Goster);
    EXPECT_TRUE(hedef.isaretci.Sagda);
    komut("GORUNUM", "ISARETCI", "2");
    EXPECT_EQ(hedef.yerlesim, 1);
    komut("GORUNUM", "ISARETCI", "0");
    EXPECT_FALSE(hedef.isaretci.Goster);
    EXPECT_FALSE(hedef.isaretci.Sagda);
    EXPECT_EQ(hedef.yerlesim, 2);

    struct Kalite {
        const char *deger;
        int q;
    };
    for (const Kalite &k : std::vector<Kalite>{
             {"0", 100}, {"5", 10}, {"9", 10}, {"10", 10}, {"50", 50}, {"250", 100}, {"x", 100}, {"-5", 100}}) {
        komut("YAYIN", "GORUNTU", k.deger);
        EXPECT_EQ(hedef.kalite, k.q) << k.deger;
    }
    for (const Kalite &k : std::vector<Kalite>{{"5", 15}, {"100", 60}, {"x", 60}, {"30", 30}}) {
        komut("ONIZLE", "FPS", k.deger);
        EXPECT_EQ(hedef.onizleFps, k.q) << k.deger;
    }

    komut("TUS", " 38 ", "CTRL");
    EXPECT_EQ(hedef.tus, 38);
    EXPECT_TRUE(hedef.tusCtrl);
    komut("TUS", "abc", "SHIFT");
    EXPECT_EQ(hedef.tus, 0);
    EXPECT_TRUE(hedef.tusShift);
}

TEST_F(KomutSunucuTest, GitKomutlari)
{
    hedef.hiz = 5;
    hedef.konum = -77;
    komut("GIT", "BASLIK", "yok");   // no header with that id: the text stays
    EXPECT_EQ(hedef.hiz, 0);
    EXPECT_EQ(hedef.konum, -77);
    hedef.baslikY = 640;
    komut("GIT", "BASLIK", "h2");
    EXPECT_EQ(hedef.konum, -640);

    komut("GIT", "KONUM", "50");
    EXPECT_DOUBLE_EQ(hedef.konum, -0.5 * (1000 + 500));
    komut("GIT", "KONUM", "yarim");   // ignored
    EXPECT_DOUBLE_EQ(hedef.konum, -750);

    hedef.hiz = 3;
    komut("GIT", "IMLEC", "");   // no marker: nothing
    EXPECT_EQ(hedef.hiz, 3);
    hedef.imlecY = 1200;
    komut("GIT", "IMLEC", "");
    EXPECT_EQ(hedef.hiz, 0);
    EXPECT_EQ(hedef.konum, 300 - 1200);

    komut("PROMPTER", "SIFIRLA", "");
    EXPECT_EQ(hedef.konum, 0);
    EXPECT_EQ(hedef.cagrilar.last(), "DURDUR");
}

TEST_F(KomutSunucuTest, JumpsWaitForTheLayoutOnItsWayInOrder)
{
    hedef.hiz = 2;
    hedef.duzenBekliyor = true;
    hedef.baslikY = 640;
    komut("PROMPTER", "HIZ", "3");   // before any jump: at once, on what is on air
    EXPECT_EQ(hedef.hiz, 3);
    komut("GIT", "BASLIK", "h2");
    komut("PROMPTER", "HIZ", "4");   // behind the jump of its connection
    komut("GIT", "SONRAKI", "");
    EXPECT_EQ(hedef.konum, 0);
    EXPECT_EQ(hedef.hiz, 3);
    EXPECT_TRUE(hedef.cagrilar.isEmpty());
    // the header is where the new layout puts it, and the speed sent after the jump holds
    hedef.baslikY = 900;
    hedef.DuzenGeldi();
    EXPECT_EQ(hedef.konum, -900);
    EXPECT_EQ(hedef.hiz, 4);
    EXPECT_EQ(hedef.cagrilar, QStringList{"SONRAKI"});
    komut("GIT", "SON", "");
    EXPECT_EQ(hedef.cagrilar.last(), "SON");
}

// A stop acts at once on what is on air, even behind a jump of its connection that
// waits for the layout; the jump still lands afterwards, and the text stays stopped.
TEST_F(KomutSunucuTest, StoppingNeverWaitsBehindAHeldJump)
{
    struct TDurum {
        const char *ad;
        const char *par1, *par2;
        double hizOnce;      // speed on air when it arrives
        bool hemen;          // acts before the layout lands
        QStringList sonra;   // the calls once the layout has landed
        double hizSonra;
    };
    const std::vector<TDurum> durumlar = {
        {"PROMPTER DURDUR", "DURDUR", "", 5, true, {"SONRAKI", "DURDUR"}, 0},
        {"HIZ 0", "HIZ", "0", 5, true, {"SONRAKI"}, 0},
        {"BASLADUR while moving", "BASLADUR", "", 5, true, {"SONRAKI", "DURDUR"}, 0},
        {"EKRANBOS 1", "EKRANBOS", "1", 5, true, {"SONRAKI", "BOSGIR"}, 0},
        // starting is not a stop: it waits behind the jump, in order
        {"BASLADUR while stopped", "BASLADUR", "", 0, false, {"SONRAKI", "BASLADUR"}, 1},
        {"HIZ 4", "HIZ", "4", 5, false, {"SONRAKI"}, 4},
        {"EKRANBOS 0", "EKRANBOS", "0", 5, false, {"SONRAKI", "BOSCIK"}, 5},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        hedef.cagrilar.clear();
        hedef.hiz = d.hizOnce;
        hedef.duzenBekliyor = true;
        komut("GIT", "SONRAKI", "");
        komut(QByteArray(d.par1) == "EKRANBOS" ? "YAYIN" : "PROMPTER", d.par1, d.par2);
        EXPECT_EQ(hedef.hiz, d.hemen ? 0 : d.hizOnce);   // stopped on arrival, not when the layout lands
        EXPECT_EQ(hedef.cagrilar.contains("SONRAKI"), false);
        hedef.cagrilar.clear();
        hedef.DuzenGeldi();
        EXPECT_EQ(hedef.cagrilar, d.sonra);
        EXPECT_EQ(hedef.hiz, d.hizSonra);
    }

    // a speed held behind the jump does not undo a stop sent after it
    hedef.cagrilar.clear();
    hedef.hiz = 5;
    hedef.duzenBekliyor = true;
    komut("GIT", "SONRAKI", "");
    komut("PROMPTER", "HIZ", "7");
    komut("PROMPTER", "DURDUR", "");
    EXPECT_EQ(hedef.hiz, 0);
    hedef.DuzenGeldi();
    EXPECT_EQ(hedef.hiz, 0);
    EXPECT_EQ(hedef.cagrilar, (QStringList{"DURDUR", "SONRAKI", "DURDUR"}));
}

TEST_F(KomutSunucuTest, BilinmeyenVeKucukHarfliKomutYenilemez)
{
    komut("prompter", "HIZ", "5");
    komut("NET", "PAROLA", "x");
    EXPECT_EQ(hedef.hiz, 0);
    EXPECT_EQ(hedef.yenile, 0);
    komut("PROMPTER", "YOK", "");   // known group, unknown sub-command: repaint only
    EXPECT_EQ(hedef.yenile, 1);
    EXPECT_TRUE(hedef.cagrilar.isEmpty());
}

TEST_F(KomutSunucuTest, DurumHerIstemciyeGider)
{
    hedef.durum.YayinCerceveYuk = 1080;
    Istemci a, b;
    ASSERT_TRUE(a.baglan(port()));
    ASSERT_TRUE(b.baglan(port()));
    ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 2; }));
    a.yaz("DURUM BILGI \r\n");
    ASSERT_TRUE(a.cevapBekle());
    ASSERT_TRUE(b.cevapBekle());
    EXPECT_TRUE(a.gelen.startsWith("<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM PrompterHiz=\"0\""));
    EXPECT_TRUE(a.gelen.contains("YayinCerceveYuk=\"1080\""));
    EXPECT_TRUE(a.gelen.endsWith("</PRAVIO></pravio>\r\n"));
    EXPECT_EQ(a.gelen, b.gelen);

    b.yaz("DURUM\r\n");   // the word alone
    EXPECT_TRUE(a.cevapBekle(2));
}

TEST_F(KomutSunucuTest, IcerikGidipGelir)
{
    QByteArray html = "<h1 id=\"a\">Çağrı</h1>";
    html += QByteArray(200 * 1024, 'x');
    Istemci a, b;
    ASSERT_TRUE(a.baglan(port()));
    ASSERT_TRUE(b.baglan(port()));
    a.yaz("ICERIK YAZI " + html.toBase64() + "\r\n");
    a.yaz("ICERIK GETIR \r\n");
    ASSERT_TRUE(a.cevapBekle(1, 10000));
    EXPECT_EQ(hedef.html, QString::fromUtf8(html));
    const QByteArray bas = "<pravio komut=\"ICERIK\" param=\"YAZI\">";
    ASSERT_TRUE(a.gelen.startsWith(bas));
    QByteArray govde = a.gelen.mid(bas.size());
    govde.chop(QByteArray("</pravio>\r\n").size());
    EXPECT_EQ(govde.indexOf("\r\n"), 76);
    EXPECT_EQ(QByteArray::fromBase64(govde.replace("\r\n", "")), html);
    // Only the asking client gets the reply.
    b.yaz("DURUM BILGI \r\n");
    ASSERT_TRUE(b.cevapBekle());
    EXPECT_FALSE(b.gelen.contains("ICERIK"));
}

// Encoding a large picture takes long: it runs on the connection's own thread, the UI
// thread serves the other clients meanwhile, and the asking client's replies leave in
// the order of its commands.
TEST_F(KomutSunucuTest, PictureEncodesOffTheUiThreadAndRepliesKeepTheirOrder)
{
    std::atomic<bool> birak{false};
    std::atomic<Qt::HANDLE> kodlayan{nullptr};
    hedef.kodlayici = [&] {
        kodlayan = QThread::currentThreadId();
        const QDeadlineTimer son(10000 * beklemeCarpan());
        while (!birak && !son.hasExpired())
            QThread::msleep(1);
        return QByteArray("UE5H");
    };
    hedef.html = "x";
    Istemci a, b;
    ASSERT_TRUE(a.baglan(port()));
    ASSERT_TRUE(b.baglan(port()));
    a.yaz("YAYIN GORUNTU 100\r\nICERIK GETIR \r\n");
    ASSERT_TRUE(bekle([&] { return kodlayan.load() != nullptr; }, 5000));
    b.yaz("ICERIK GETIR \r\n");
    EXPECT_TRUE(b.cevapBekle());
    EXPECT_EQ(a.cevapSayisi(), 0);   // its next reply waits behind the picture
    birak = true;
    ASSERT_TRUE(a.cevapBekle(2));
    EXPECT_TRUE(a.gelen.startsWith("<pravio komut=\"YAYIN\" param=\"GORUNTU\">UE5H</pravio>\r\n"
                                   "<pravio komut=\"ICERIK\" param=\"YAZI\">"))
        << a.gelen.constData();
    EXPECT_NE(kodlayan.load(), QThread::currentThreadId());

    // an encoder that fails is logged and answers nothing; the connection lives on
    a.gelen.clear();
    hedef.kodlayici = []() -> QByteArray { throw std::runtime_error("the picture could not be encoded"); };
    a.yaz("YAYIN GORUNTU 100\r\nICERIK GETIR \r\n");
    ASSERT_TRUE(a.cevapBekle(1));
    EXPECT_TRUE(a.gelen.startsWith("<pravio komut=\"ICERIK\""));
    EXPECT_TRUE(gunlukte("could not be encoded"));
    hedef.kodlayici = nullptr;
}

TEST_F(KomutSunucuTest, ParcaliSatirBirKezCalisir)
{
    Istemci a;
    ASSERT_TRUE(a.baglan(port()));
    a.yaz("SPOT YAZI \xC3");
    dinlen(100);
    a.yaz("\x87 \r\nPROMPTER HI");
    dinlen(100);
    a.yaz("Z 5\nDURUM BILGI \r\n");   // a bare LF ends a line too
    ASSERT_TRUE(a.cevapBekle());
    EXPECT_EQ(hedef.hiz, 5);
    EXPECT_EQ(hedef.cagrilar, QStringList{QString::fromUtf8("SPOT YAZI|Ç ")});
}

TEST_F(KomutSunucuTest, Uzak127002KabulKurallari)
{
    struct Durum {
        bool aktif, kisitla;
        QStringList liste;
        bool kabul;
    };
    const std::vector<Durum> durumlar = {
        {false, false, {"127.0.0.2"}, false},
        {true, false, {}, true},
        {true, true, {"127.0.0.3"}, false},
        {true, true, {"127.0.0.2"}, true},
    };
    for (const Durum &d : durumlar) {
        kabul = {d.aktif, d.kisitla, d.liste};
        Istemci uzak;
        ASSERT_TRUE(uzak.baglan(port(), "127.0.0.2"));
        if (d.kabul) {
            uzak.yaz("DURUM BILGI \r\n");
            EXPECT_TRUE(uzak.cevapBekle()) << d.aktif << d.kisitla;
        } else {
            EXPECT_TRUE(uzak.kapandiMi()) << d.aktif << d.kisitla;
            EXPECT_EQ(uzak.cevapSayisi(), 0);
        }
    }
    EXPECT_TRUE(gunlukte("Client rejected! Remote connections are not allowed. (127.0.0.2)"));
    EXPECT_TRUE(gunlukte("Client rejected! Only addresses specified in settings are allowed. (127.0.0.2)"));
    // Loopback 127.0.0.1 is accepted with remote connections off.
    kabul = {};
    Istemci yerel;
    ASSERT_TRUE(yerel.baglan(port()));
    yerel.yaz("DURUM BILGI \r\n");
    EXPECT_TRUE(yerel.cevapBekle());
}

// Bad input of one client never stops the server or another client.
TEST_F(KomutSunucuTest, KotuGirdiSunucuyuDurdurmaz)
{
    sunucu->SetSatirSiniri(8 * 1024 * 1024);
    Istemci iyi, kotu;
    ASSERT_TRUE(iyi.baglan(port()));
    ASSERT_TRUE(kotu.baglan(port()));

    // 50 MB without a line end: dropped up to the next line end; the same
    // connection then works again.
    const QByteArray parca(1024 * 1024, 'A');
    for (int i = 0; i < 50; ++i)
        kotu.yaz(parca);
    kotu.yaz("\r\nICERIK YAZI !!!bozuk***\r\nPROMPTER HIZ hizli\r\nGIT KONUM on\r\nNEDIR BU\r\n"
             "GORUNUM MARJIN \xFF\xFE\r\nDURUM BILGI \r\n");
    ASSERT_TRUE(bekle([&] { return kotu.s.bytesToWrite() == 0; }, 20000));
    ASSERT_TRUE(kotu.cevapBekle(1, 20000));
    EXPECT_TRUE(gunlukte("dropped"));
    EXPECT_TRUE(gunlukte("not valid Base64"));
    EXPECT_TRUE(hedef.html.isEmpty());
    EXPECT_EQ(hedef.hiz, 0);

    iyi.yaz("DURUM BILGI \r\n");
    EXPECT_TRUE(iyi.cevapBekle(2));   // the other client's status too

    // A client that vanishes in the middle of a line.
    {
        Istemci kaybolan;
        ASSERT_TRUE(kaybolan.baglan(port()));
        kaybolan.yaz("ICERIK YAZI PGgx");
        kaybolan.s.flush();
        kaybolan.s.abort();
    }
    // 100 connects and disconnects in a row.
    for (int i = 0; i < 100; ++i) {
        Istemci k;
        ASSERT_TRUE(k.baglan(port())) << i;
        k.s.disconnectFromHost();
    }
    ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 2; }, 10000));
    iyi.yaz("PROMPTER HIZ 7\r\nDURUM BILGI \r\n");
    EXPECT_TRUE(iyi.cevapBekle(3));
    EXPECT_EQ(hedef.hiz, 7);
    EXPECT_TRUE(hedef.html.isEmpty());
}

// What waits to be sent to one client is bounded: past the bound its further lines
// wait, so a client that never reads only stalls itself, and it is disconnected with
// a log line once it has taken nothing for a long time. Status documents waiting for
// it are replaced by the newest, and the other clients are answered meanwhile.
TEST_F(KomutSunucuTest, AClientThatNeverReadsCannotHoldTheEngine)
{
    hedef.html = QString(2 << 20, QLatin1Char('x'));   // replies of 2.7 MB
    hedef.kodlayici = [] { return QByteArray(2 << 20, 'P'); };
    auto tekrar = [](const QByteArray &satir, int kez) { return satir.repeated(kez); };
    struct TDurum {
        const char *ad;
        qsizetype sinir;
        int sure;              // how long it may take nothing (ms)
        QByteArray gonderir;   // what the client that never reads sends
        int istek;             // the requests in it
        int yoklama;           // status polls of the other client meanwhile
        bool kesilir;
        qsizetype kare = 0;   // what each picture holds until it is encoded
    };
    const std::vector<TDurum> durumlar = {
        {"its own replies", 8 << 20, 1000, tekrar("ICERIK GETIR \r\n", 60), 60, 3, true},
        {"pictures it asked for", 8 << 20, 1000, tekrar("YAYIN GORUNTU 100\r\n", 120), 120, 3, true, 1 << 20},
        // replies it will read later, within the bound, and many status documents behind them
        {"status documents behind its replies", 32 << 20, TKomutSunucu::VarsayilanBeklemeSuresi,
         tekrar("ICERIK GETIR \r\n", 8), 8, 300, false},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        sunucu->SetBeklemeSiniri(d.sinir);
        sunucu->SetBeklemeSuresi(d.sure);
        hedef.kareBoyut = d.kare;
        hedef.getir = hedef.goruntu = 0;
        {
            QMutexLocker k(&gunlukKilit);
            gunluk.clear();
        }
        enCokBellek();
        const qint64 once = enCokBellek();
        OkumayanIstemci a(port());
        ASSERT_GE(a.fd, 0);
        ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 1; }));
        ASSERT_TRUE(a.yaz(d.gonderir));
        dinlen(300);

        Istemci b;
        ASSERT_TRUE(b.baglan(port()));
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < d.yoklama; ++i)
            b.yaz("DURUM BILGI \r\n");
        EXPECT_TRUE(b.cevapBekle(d.yoklama, 5000));
        EXPECT_LT(t.elapsed(), 3000 * beklemeCarpan());

        if (d.kesilir) {
            // it stalled itself: most of what it asked for was never made
            EXPECT_LT(hedef.getir + hedef.goruntu, d.istek / 2);
            EXPECT_TRUE(bekle([&] { return gunlukte("nothing taken for 1 s"); }, 10000));
            EXPECT_TRUE(gunlukte("bytes waiting to be sent"));
            EXPECT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 1; }, 10000));
        } else {
            EXPECT_EQ(sunucu->BaglantiSayisi(), 2);
        }
        // the bound and the replies being made at the time, not all it asked for
        const qint64 artis = enCokBellek() - once;
        EXPECT_LT(artis, d.sinir + (40 << 20)) << artis;
        // the replies that waited for it, or what was already under way before it was cut
        const QByteArray gelen = a.hepsiniOku();
        if (!d.kesilir) {
            EXPECT_EQ(hedef.getir, 8);
            EXPECT_EQ(gelen.count("<pravio komut=\"ICERIK\""), 8);
            EXPECT_GE(gelen.count("<pravio komut=\"DURUM\""), 1);
            EXPECT_LE(gelen.count("<pravio komut=\"DURUM\""), 2);
            EXPECT_FALSE(gunlukte("bytes waiting to be sent"));
        }
        b.s.disconnectFromHost();
        ::close(a.fd);
        a.fd = -1;
        ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 0; }, 10000));
    }
}

// A client that asks for more than may wait for it at once and reads gets every
// reply whole: its next lines wait while what waits for it is over the bound, and
// it is not cut off while it takes its replies, however slowly.
TEST_F(KomutSunucuTest, AClientThatReadsGetsEveryReplyPastTheBound)
{
    QByteArray betik;
    for (int i = 0; betik.size() < (5 << 20); ++i)
        betik += "<p>Story " + QByteArray::number(i) + " of the evening's script.</p>";
    hedef.html = QString::fromUtf8(betik);
    const QByteArray bas = "<pravio komut=\"ICERIK\" param=\"YAZI\">", son = "</pravio>\r\n";
    // the replies whole, in order, and nothing else but status documents
    auto cevaplar = [&](const QByteArray &gelen) {
        int adet = 0;
        for (qsizetype i = gelen.indexOf(bas); i >= 0; i = gelen.indexOf(bas, i + 1)) {
            const qsizetype j = gelen.indexOf(son, i);
            if (j < 0)
                return -1;
            QByteArray govde = gelen.mid(i + bas.size(), j - i - bas.size());
            if (QByteArray::fromBase64(govde.replace("\r\n", "")) != betik)
                return -1;
            ++adet;
        }
        return adet;
    };
    struct TDurum {
        const char *ad;
        int istek;
        qsizetype adim;   // bytes it takes at a time
        int ara;          // ms between its takes
        int sure;         // how long it may take nothing (ms)
        int alma;         // its receive buffer, 0 for the system's
    };
    const std::vector<TDurum> durumlar = {
        // 83 MB asked for at once, past the bound of 64 MB, then read as fast as it can
        {"fast", 12, 1 << 20, 0, TKomutSunucu::VarsayilanBeklemeSuresi, 0},
        // slower than the time it may take nothing, but always taking something
        {"slow", 2, 1 << 20, 250, 1500, 256 << 10},
    };
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // a loaded machine stretches the pauses between its takes, never into a cut
        sunucu->SetBeklemeSuresi(d.sure == TKomutSunucu::VarsayilanBeklemeSuresi ? d.sure : d.sure * beklemeCarpan());
        hedef.getir = 0;
        {
            QMutexLocker k(&gunlukKilit);
            gunluk.clear();
        }
        OkumayanIstemci a(port(), d.alma);
        ASSERT_GE(a.fd, 0);
        ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 1; }));
        ASSERT_TRUE(a.yaz(QByteArray("ICERIK GETIR \r\n").repeated(d.istek)));
        ASSERT_TRUE(bekle([&] { return hedef.getir >= 1; }));
        dinlen(300);
        if (d.istek == 12) {
            EXPECT_LT(hedef.getir, 12);   // its lines wait while it takes nothing
            Istemci b;
            ASSERT_TRUE(b.baglan(port()));
            b.yaz("DURUM BILGI \r\n");
            EXPECT_TRUE(b.cevapBekle());
        }
        QByteArray gelen;
        qsizetype bakilan = 0, sonBas = -1;
        int baslayan = 0;
        auto hepsiGeldi = [&] {
            for (qsizetype i = gelen.indexOf(bas, bakilan); i >= 0; i = gelen.indexOf(bas, bakilan)) {
                ++baslayan;
                sonBas = i;
                bakilan = i + 1;
            }
            bakilan = std::max(bakilan, gelen.size() - bas.size() + 1);
            return baslayan == d.istek && gelen.indexOf(son, sonBas) >= 0;
        };
        while (a.al(gelen, d.adim, 3000, hepsiGeldi) > 0 && !hepsiGeldi())
            dinlen(d.ara);
        EXPECT_EQ(cevaplar(gelen), d.istek);
        EXPECT_EQ(hedef.getir, d.istek);
        EXPECT_FALSE(gunlukte("bytes waiting to be sent"));
        ::close(a.fd);
        a.fd = -1;
        ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 0; }, 10000));
    }
}

// A client that goes takes its lines with it: those it sent that have not run yet,
// and those held behind a jump of its own.
TEST_F(KomutSunucuTest, TheLinesOfAClientThatWentGoWithIt)
{
    const int adet = 20000;
    {
        OkumayanIstemci a(port());
        ASSERT_GE(a.fd, 0);
        const int buyuk = 1 << 20;   // all of it fits in the socket before the engine takes it
        ::setsockopt(a.fd, SOL_SOCKET, SO_SNDBUF, &buyuk, sizeof buyuk);
        ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 1; }));
        const int yenileOnce = hedef.yenile;
        ASSERT_TRUE(a.yaz(QByteArray("TUS 65\r\n").repeated(adet)));
        ASSERT_TRUE(bekle([&] { return hedef.yenile > yenileOnce; }));
        ::close(a.fd);
        a.fd = -1;
        const int kapaninca = hedef.yenile;
        ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == 0; }, 10000));
        dinlen(200);
        EXPECT_LT(hedef.yenile - kapaninca, 200) << "of " << adet - (kapaninca - yenileOnce) << " left";
    }

    // behind a jump waiting for the layout
    {
        QMutexLocker k(&gunlukKilit);
        gunluk.clear();
    }
    hedef.cagrilar.clear();
    hedef.hiz = 2;
    hedef.duzenBekliyor = true;
    {
        Istemci a;
        ASSERT_TRUE(a.baglan(port()));
        a.yaz("GIT SONRAKI \r\nPROMPTER HIZ 4\r\nDURUM BILGI \r\n");
        ASSERT_TRUE(bekle([&] { return !hedef.sonraki.empty(); }));
        dinlen(100);   // the lines after the jump wait behind it by then
        a.s.abort();
    }
    ASSERT_TRUE(bekle([&] { return gunlukte("Client Disconnected"); }, 10000));
    Istemci b;
    ASSERT_TRUE(b.baglan(port()));
    hedef.DuzenGeldi();
    b.yaz("DURUM BILGI \r\n");
    ASSERT_TRUE(b.cevapBekle(1));
    dinlen(100);
    EXPECT_EQ(b.cevapSayisi(), 1);   // not the gone client's status request
    EXPECT_TRUE(hedef.cagrilar.isEmpty());
    EXPECT_EQ(hedef.hiz, 2);
}

// A stop acts at once, ahead of the picture requests before it (each takes a frame
// on the UI thread) and while reading waits for the pictures being made, as it does
// behind a held jump, and again in its turn; the pictures still come, in their
// order, before the replies asked for after them.
TEST_F(KomutSunucuTest, AStopBehindPicturesActsAtOnce)
{
    std::atomic<bool> birak{false};
    hedef.kodlayici = [&] {
        const QDeadlineTimer son(20000 * beklemeCarpan());
        while (!birak && !son.hasExpired())
            QThread::msleep(1);
        return QByteArray("UE5H");
    };
    hedef.html = "x";
    struct TDurum {
        const char *ad;
        const char *satir;
        double hizOnce;
        bool hemen;          // acts while the pictures are being made
        QStringList simdi;   // the calls meanwhile
        QStringList sonra;   // all the calls once they are done
        double hizSonra;
    };
    const std::vector<TDurum> durumlar = {
        {"PROMPTER DURDUR", "PROMPTER DURDUR", 5, true, {"DURDUR"}, {"DURDUR", "DURDUR"}, 0},
        {"HIZ 0", "PROMPTER HIZ 0", 5, true, {}, {}, 0},
        {"BASLADUR while moving", "PROMPTER BASLADUR", 5, true, {"BASLADUR"}, {"BASLADUR", "DURDUR"}, 0},
        {"EKRANBOS 1", "YAYIN EKRANBOS 1", 5, true, {"BOSGIR"}, {"BOSGIR", "BOSGIR"}, 0},
        // starting is not a stop: it waits for its turn
        {"BASLADUR while stopped", "PROMPTER BASLADUR", 0, false, {}, {"BASLADUR"}, 1},
        {"HIZ 4", "PROMPTER HIZ 4", 5, false, {}, {}, 4},
    };
    Istemci a;
    ASSERT_TRUE(a.baglan(port()));
    for (const auto &d : durumlar) {
        SCOPED_TRACE(d.ad);
        hedef.cagrilar.clear();
        hedef.hiz = d.hizOnce;
        hedef.goruntu = 0;
        hedef.goruntuHiz.clear();
        birak = false;
        a.gelen.clear();
        a.yaz(QByteArray("YAYIN GORUNTU 100\r\n").repeated(8) + d.satir + "\r\nICERIK GETIR \r\n");
        // reading waits behind the pictures being made
        ASSERT_TRUE(bekle([&] { return hedef.goruntu >= 4; }));
        if (d.hemen) {
            EXPECT_TRUE(bekle([&] { return hedef.hiz == 0; }));
        } else {
            dinlen(200);
            EXPECT_EQ(hedef.hiz, d.hizOnce);
        }
        EXPECT_EQ(hedef.cagrilar, d.simdi);
        EXPECT_LT(hedef.goruntu, 8);
        EXPECT_EQ(a.cevapSayisi(), 0);
        birak = true;
        ASSERT_TRUE(a.cevapBekle(9, 20000));
        EXPECT_EQ(a.gelen.count("<pravio komut=\"YAYIN\" param=\"GORUNTU\">UE5H</pravio>\r\n"), 8);
        EXPECT_TRUE(a.gelen.startsWith("<pravio komut=\"YAYIN\""));
        EXPECT_TRUE(a.gelen.endsWith("<pravio komut=\"ICERIK\" param=\"YAZI\">eA==</pravio>\r\n"))
            << a.gelen.right(200).constData();
        EXPECT_EQ(hedef.cagrilar, d.sonra);
        EXPECT_EQ(hedef.hiz, d.hizSonra);
        // stopped before the first picture was taken
        EXPECT_EQ(hedef.goruntuHiz, std::vector<double>(8, d.hemen ? 0 : d.hizOnce));
    }
    hedef.kodlayici = nullptr;
}

TEST_F(KomutSunucuTest, ProgramKapatVeYenidenBaslat)
{
    Istemci a;
    ASSERT_TRUE(a.baglan(port()));
    a.yaz("PROGRAM KAPAT \r\n");
    ASSERT_TRUE(bekle([&] { return hedef.kapat == 1; }));
    // What the close sequence sends reaches the client before the server stops.
    sunucu->IstemcilereGonder("PROGRAM", "KAPANDI", {});
    sunucu->Durdur();
    EXPECT_TRUE(a.kapandiMi());
    EXPECT_TRUE(a.gelen.contains("<pravio komut=\"PROGRAM\" param=\"KAPANDI\"></pravio>\r\n"));
    EXPECT_FALSE(sunucu->Dinliyor());
}

// Stopping while clients keep sending must not hang on their hand-offs.
TEST_F(KomutSunucuTest, DurdurYukAltindaTakilmaz)
{
    std::vector<std::unique_ptr<Istemci>> istemciler;
    for (int i = 0; i < 5; ++i) {
        istemciler.push_back(std::make_unique<Istemci>());
        ASSERT_TRUE(istemciler.back()->baglan(port()));
    }
    for (int tur = 0; tur < 200; ++tur)
        for (auto &i : istemciler)
            i->yaz("DURUM BILGI \r\n");
    bekle([&] { return istemciler[0]->cevapSayisi() > 10; }, 3000);
    QElapsedTimer t;
    t.start();
    sunucu->Durdur();
    EXPECT_LT(t.elapsed(), 5000);
}

TEST_F(KomutSunucuTest, YirmiIstemciYukAltinda)
{
    const int adet = 20;
    const int sureMs = 5000;
    std::vector<std::unique_ptr<Istemci>> istemciler;
    for (int i = 0; i < adet; ++i) {
        istemciler.push_back(std::make_unique<Istemci>());
        ASSERT_TRUE(istemciler.back()->baglan(port()));
    }
    ASSERT_TRUE(bekle([&] { return sunucu->BaglantiSayisi() == adet; }));
    int gonderilen = 0;
    QElapsedTimer t;
    t.start();
    qint64 sonraki = 0;
    while (t.elapsed() < sureMs) {
        if (t.elapsed() >= sonraki) {
            for (auto &i : istemciler)
                i->yaz("DURUM BILGI \r\n");
            ++gonderilen;
            sonraki += 50;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    // Every request is broadcast, so each client gets them all.
    const int beklenen = gonderilen * adet;
    for (auto &i : istemciler)
        EXPECT_TRUE(i->cevapBekle(beklenen, 10000)) << i->cevapSayisi() << " of " << beklenen;
}
