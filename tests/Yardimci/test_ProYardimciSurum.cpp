/*
 * Checks the release check of TProYardimci from the request it sends to the message box it shows.
 * The fixture registers settings, points the check at a local HTTP server and replaces the message
 * boxes with recorded ones. A test scripts the server's answer, runs a check through denetle and
 * then compares the result, the boxes and the recorded requests. Server, timers and waiting share
 * the test's thread, so nothing is answered unless the event loop runs. The settings and the
 * server address are global, and TearDown clears them.
 */
#include "Yardimci/AyarOrtak.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include "support/Bekle.h"
#include "support/SahteAcici.h"
#include "support/SahteMesaj.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An HTTP server on loopback that records each request and answers with a
// scripted body (or closes, or waits).
struct SurumSunucu : QObject {
    QTcpServer sunucu;
    QList<QByteArray> istekler;
    QByteArray cevap;
    // Drops the connection once a request has arrived in full; the request is still recorded.
    bool kapat = false;
    int gecikmeMs = 0;

    SurumSunucu()
    {
        // Port 0 lets the system pick a free port, which adres() reads back, so runs side by side
        // don't collide.
        sunucu.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&sunucu, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = sunucu.nextPendingConnection();
            // One request may arrive in several pieces, so the bytes are gathered here for each
            // connection. The buffer lives on the heap because it must outlast this function; the
            // disconnected handler frees it.
            auto *tampon = new QByteArray;
            QObject::connect(s, &QTcpSocket::readyRead, this, [this, s, tampon] {
                *tampon += s->readAll();
                const qsizetype son = tampon->indexOf("\r\n\r\n");
                if (son < 0)
                    return;
                // The header block ends at the blank line, whose four bytes are the + 4 below.
                // With the header ending at byte 100 and a length of 30, the request is complete
                // at 134 bytes. Without a Content-Length the body counts as empty.
                const auto m = QRegularExpression("Content-Length: *(\\d+)", QRegularExpression::CaseInsensitiveOption)
                                   .match(QString::fromLatin1(tampon->left(son)));
                if (tampon->size() < son + 4 + (m.hasMatch() ? m.captured(1).toInt() : 0))
                    return;
                istekler << *tampon;
                tampon->clear();
                if (kapat) {
                    // abort() emits disconnected at once, and that handler deletes tampon, so
                    // tampon must not be touched after this.
                    s->abort();
                    return;
                }
                // With the socket as context the answer is dropped if the socket is deleted first.
                // The body is read from cevap when the timer fires, not when the request came in.
                QTimer::singleShot(gecikmeMs, s, [this, s] {
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                             + QByteArray::number(cevap.size()) + "\r\n\r\n" + cevap);
                    s->disconnectFromHost();
                });
            });
            QObject::connect(s, &QTcpSocket::disconnected, s, [s, tampon] {
                delete tampon;
                s->deleteLater();
            });
        });
    }
    QString adres() const { return QString("http://127.0.0.1:%1").arg(sunucu.serverPort()); }
};

class SurumTest : public ::testing::Test {
protected:
    TAyarOrtak ayar{TProgramTur::Studio};
    SurumSunucu sunucu;
    SahteMesaj mesaj;
    QObject baglam;

    void SetUp() override
    {
        ayar.AktifDil = "EN";
        ayar.SistemDil = "TR";
        // Registers the address, not a copy: a test can change ayar later and the next request
        // shows it. TearDown therefore has to withdraw it before ayar is destroyed.
        AyarOrtakKaydet(&ayar);
        TProYardimci::SurumSunucuAta(sunucu.adres());
    }
    void TearDown() override
    {
        TProYardimci::SurumSunucuAta(QString());
        AyarOrtakKaydet(nullptr);
    }
    // Runs one check; the result, or nullopt when none came.
    std::optional<bool> denetle(bool sessiz)
    {
        std::optional<bool> sonuc;
        TProYardimci::SonSurumDenetle(sessiz, &baglam, [&](bool yeni) { sonuc = yeni; });
        // The fake server answers on this thread, so the wait has to keep the event loop going.
        // After 10 seconds it gives up, and an empty result tells a missing callback from a "no".
        bekle([&] { return sonuc.has_value(); }, 10000);
        return sonuc;
    }
};

}   // namespace

TEST_F(SurumTest, TheRequestNamesVersionAndLanguages)
{
    sunucu.cevap = "<x/>";
    ASSERT_TRUE(denetle(true).has_value());
    ASSERT_TRUE(denetle(true).has_value());
    ASSERT_EQ(sunucu.istekler.size(), 2);
    const QRegularExpression satir("^POST /download/pravio/release\\.xml\\?([0-9a-z]{8}) HTTP/1\\.1\r\n");
    const auto m1 = satir.match(QString::fromLatin1(sunucu.istekler[0]));
    const auto m2 = satir.match(QString::fromLatin1(sunucu.istekler[1]));
    ASSERT_TRUE(m1.hasMatch()) << sunucu.istekler[0].constData();
    ASSERT_TRUE(m2.hasMatch());
    EXPECT_NE(m1.captured(1), m2.captured(1));   // no cache can answer the second
    // The blank line directly before the text proves that this is the whole body. EN comes from
    // AktifDil and TR from SistemDil.
    EXPECT_TRUE(sunucu.istekler[0].endsWith("\r\n\r\nfv=3.9.1&fd=EN&sd=TR"));
    // The body as it is, with no header of the program's own.
    EXPECT_FALSE(QString::fromLatin1(sunucu.istekler[0]).contains("Content-Type", Qt::CaseInsensitive))
        << sunucu.istekler[0].constData();
    // A code from an edited file can't add a field of its own.
    ayar.AktifDil = "EN&fv=9";
    // "&" becomes %26 and "=" becomes %3D, so the odd code stays inside the value of fd.
    EXPECT_EQ(TProYardimci::SurumIstekGovde(), "fv=3.9.1&fd=EN%26fv%3D9&sd=TR");
}

TEST_F(SurumTest, OutcomesAndTheirBoxes)
{
    struct Durum {
        QByteArray cevap;
        bool yeni;
        const char *kutu;
    };
    // Version and date both decide. A version equal to the running 3.9.1 is never new, even with a
    // later date. A different one counts only if its date is late enough: 3.8.0 from 2021 is
    // offered, while 4.0 from 2019 or without a date is not. The attributes may come in either
    // order, but single quotes or a line break after "Release" make the answer unreadable.
    const std::vector<Durum> durumlar = {
        {"<feed><Release Version=\"3.9.2\" "
         "Date=\"2026-11-30\"><HomePage>https://pravio.test/p</HomePage></Release></feed>",
         true, "New version released: 3.9.2\r\n\r\nYou are using: 3.9.1\r\n\r\n\r\nDo you want open the product page?"},
        {"<Release Date=\"2021-05-01\" Version=\"3.8.0\"></Release>", true, "New version released: 3.8.0"},
        {"<Release Version=\"3.9.1\" Date=\"2026-11-30\"></Release>", false, "No new updates."},
        {"<Release Version=\"4.0\" Date=\"2019-12-31\"></Release>", false, "No new updates."},
        {"<Release Version=\"4.0\"></Release>", false, "No new updates."},
        {"<html><body>502 Bad Gateway</body></html>", false, "The server could not be read!"},
        {"<Release Version='4.0' Date=\"2026-01-01\"></Release>", false, "The server could not be read!"},
        {"<Release\nVersion=\"4.0\" Date=\"2026-01-01\"></Release>", false, "The server could not be read!"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.cevap.constData());
        sunucu.cevap = d.cevap;
        mesaj.bilgiler.clear();
        mesaj.sorular.clear();
        // Compares an optional with a bool, so a callback that never came fails the rows that
        // expect false as well.
        EXPECT_EQ(denetle(false), d.yeni);
        // New releases ask a question, other outcomes just inform. value(0) gives an empty string
        // when no box came, so the check below fails without reading past the list.
        const QString kutu = d.yeni ? mesaj.sorular.value(0) : mesaj.bilgiler.value(0);
        EXPECT_TRUE(kutu.startsWith(d.kutu)) << kutu.toStdString();
        EXPECT_EQ(mesaj.bilgiler.size() + mesaj.sorular.size(), 1);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the busy cursor is gone again
    }
}

// The delivered language files give the status-bar mark its "!"; the box
// puts the version after the words, not after the mark's exclamation.
TEST_F(SurumTest, TheBoxReadsTheWordsOfTheMarkWithoutItsExclamation)
{
    // Has to be set before DilYukle, which looks for the language files below this folder.
    ayar.DizinProgram = qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/";
    struct Durum {
        const char *dil;
        QString isaret, kutu;
    };
    for (const Durum &d :
         {Durum{"EN", "New version released!", "New version released: 3.9.2\r\n"},
          Durum{"TR", QString::fromUtf8("Yeni sürüm çıktı!"), QString::fromUtf8("Yeni sürüm çıktı: 3.9.2\r\n")}}) {
        SCOPED_TRACE(d.dil);
        TDil::DilYukle(d.dil);
        // Makes sure that the loaded words really end in "!", or the box check below would prove
        // nothing about removing it.
        ASSERT_EQ(TDil::Dil("StdMain_NewReleased", "New version released!"), d.isaret);
        sunucu.cevap = "<Release Version=\"3.9.2\" Date=\"2026-11-30\"></Release>";
        mesaj.sorular.clear();
        EXPECT_EQ(denetle(false), true);
        EXPECT_TRUE(mesaj.sorular.value(0).startsWith(d.kutu)) << mesaj.sorular.value(0).toStdString();
    }
}

TEST_F(SurumTest, YesOpensOnlyAWebPage)
{
    QTemporaryDir d;
    SahteAcici acici(d.path());
    struct Durum {
        QByteArray sayfa;
        bool acilir;
    };
    // Only the https page may reach the opener. For the file address, the bare path and the empty
    // page the answer is still Yes, and the check still reports a new release.
    const std::vector<Durum> durumlar = {
        {"https://pravio.test/p", true}, {"file:///etc/passwd", false}, {"/bin/sh", false}, {"", false}};
    int beklenen = 0;
    for (const Durum &s : durumlar) {
        sunucu.cevap = "<Release Version=\"3.9.2\" Date=\"2026-11-30\"><HomePage>" + s.sayfa + "</HomePage></Release>";
        // Set again in each round so that every question finds its own Yes.
        mesaj.cevaplar = {TMesajCevap::Evet};
        EXPECT_EQ(denetle(false), true);
        beklenen += s.acilir;
    }
    acici.bekle(beklenen, 3000);
    // Comparing the full list also catches an address that should have been held back.
    EXPECT_EQ(acici.acilanlar(), QStringList({"https://pravio.test/p"}));
}

TEST_F(SurumTest, SilentChecksShowNothingAndNeverHoldTheCaller)
{
    struct Durum {
        QByteArray cevap;
        bool kapat;
        bool yeni;
    };
    const std::vector<Durum> durumlar = {
        {"<Release Version=\"3.9.2\" Date=\"2026-11-30\"></Release>", false, true},
        {"<Release Version=\"3.9.1\" Date=\"2026-11-30\"></Release>", false, false},
        {"nonsense", false, false},
        {"", true, false},   // the connection drops before any answer
    };
    for (const Durum &d : durumlar) {
        sunucu.cevap = d.cevap;
        sunucu.kapat = d.kapat;
        EXPECT_EQ(denetle(true), d.yeni);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(mesaj.bilgiler.isEmpty());
    EXPECT_TRUE(mesaj.sorular.isEmpty());

    // A slow server: the event loop runs on while the check waits.
    sunucu.kapat = false;
    // Long against the 50 ms timer below, which leaves room for many ticks. One is enough to pass,
    // so a busy machine doesn't break the test.
    sunucu.gecikmeMs = 1500;
    sunucu.cevap = "<Release Version=\"3.9.2\" Date=\"2026-11-30\"></Release>";
    std::optional<bool> sonuc;
    TProYardimci::SonSurumDenetle(true, &baglam, [&](bool y) { sonuc = y; });
    EXPECT_FALSE(sonuc.has_value());   // returned before the server answered
    int tik = 0;
    QTimer saat;
    QObject::connect(&saat, &QTimer::timeout, [&] { ++tik; });
    saat.start(50);
    ASSERT_TRUE(bekle([&] { return sonuc.has_value(); }, 10000));
    EXPECT_TRUE(*sonuc);
    EXPECT_GT(tik, 0);

    // A closed port and no server set: silent, false.
    const QString adres = sunucu.adres();
    // The address stays set but nobody listens on it any more, so the connection is refused. The
    // next step removes the address itself.
    sunucu.sunucu.close();
    EXPECT_EQ(denetle(true), false);
    TProYardimci::SurumSunucuAta(QString());
    EXPECT_EQ(denetle(true), false);
    EXPECT_TRUE(mesaj.bilgiler.isEmpty());
}

// The operator's own check says what is missing: no server is set, nothing was sent.
TEST_F(SurumTest, WithoutAServerTheManualCheckSaysSo)
{
    TProYardimci::SurumSunucuAta(QString());
    EXPECT_EQ(denetle(false), false);
    EXPECT_EQ(mesaj.bilgiler, QStringList({"No release server is set."}));
    EXPECT_TRUE(mesaj.sorular.isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(sunucu.istekler.isEmpty());

    // In the operator's language.
    QTemporaryDir dizin;
    // The trailing slash is needed, as the program folder is used as a prefix for "Lang/".
    ayar.DizinProgram = dizin.path() + "/";
    QDir().mkpath(dizin.path() + "/Lang");
    QFile f(dizin.path() + "/Lang/TR.lang");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text is written as UTF-8 bytes, with C4 B1 for the dotless i, and must come back as that
    // one letter in the box.
    f.write("[Language]\r\nName=T\r\n[Main]\r\nNoReleaseServer=Yay\xC4\xB1n sunucusu yok.\r\n");
    f.close();
    TDil::DilYukle("TR");
    mesaj.bilgiler.clear();
    EXPECT_EQ(denetle(false), false);
    EXPECT_EQ(mesaj.bilgiler, QStringList({QString::fromUtf8("Yay\xC4\xB1n sunucusu yok.")}));
}

// A check that never got an answer says why in its box, not only in the log.
TEST_F(SurumTest, ATransportFailureShowsItsCause)
{
    const QString baslik = "The server could not be read!\r\n\r\n";
    sunucu.kapat = true;   // the connection drops before any answer
    EXPECT_EQ(denetle(false), false);
    ASSERT_EQ(mesaj.bilgiler.size(), 1);
    EXPECT_TRUE(mesaj.bilgiler[0].startsWith(baslik)) << mesaj.bilgiler[0].toStdString();
    // The wording of the cause is left open here; more than three characters after the heading are
    // enough to show that one was given.
    EXPECT_GT(mesaj.bilgiler[0].size(), baslik.size() + 3) << mesaj.bilgiler[0].toStdString();
    // The fake records an error box in both lists, so equal lists mean that this one box was shown
    // as an error.
    EXPECT_EQ(mesaj.hatalar, mesaj.bilgiler) << "shown as an error";

    // Closing the listener gives a failure with a known cause: a refused connection, whose text
    // must follow the heading directly.
    sunucu.sunucu.close();
    mesaj.bilgiler.clear();
    EXPECT_EQ(denetle(false), false);
    ASSERT_EQ(mesaj.bilgiler.size(), 1);
    EXPECT_TRUE(mesaj.bilgiler[0].startsWith(baslik + "Connection refused")) << mesaj.bilgiler[0].toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
