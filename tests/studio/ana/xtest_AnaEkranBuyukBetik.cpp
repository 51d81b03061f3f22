// The largest scripts against the real engine program: one of 2,200 stories
// goes on air whole, and one past the size the engine takes is refused with
// its size before anything of it is sent, the engine keeping what it had.
#include "studio/ana/AnaEkranTest.h"
#include "studio/ana/MotorGozcu.h"

#include "Yardimci/BetikSinir.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include "support/Program.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// 2,200 stories, 13.7 M characters, 26.7 MB of UTF-8 (Cyrillic text).
QString buyukBetik()
{
    const QString harf = QString::fromUtf8("\xD0\xB6");   // "ж"
    QString paragraf;
    while (paragraf.toUtf8().size() < 1203)
        paragraf += paragraf.size() % 25 == 24 ? QString(' ') : harf;
    QString h;
    h.reserve(13800000);
    for (int i = 0; i < 2200; ++i) {
        h += QString("<h1 id=\"story%1\">Story %1</h1>").arg(i);
        for (int k = 0; k < 10; ++k)
            h += "<p>" + paragraf + "</p>";
    }
    return h;
}

class AnaEkranBuyukBetikXTest : public AnaEkranTest {
protected:
    TMotorGozcu gozcu;

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        ASSERT_TRUE(QFile::exists(programDizini() + "PravioEngine")) << "build PravioEngine first";
        QDir().mkpath(dizin());
        port = bosPort();
        gozcu.port = port;
        Yaz(ev->calisma() + "PV Engine Settings.ini", QString("[Network]\nNetPort=%1\n").arg(port).toLatin1());
        ayarYaz(QString("[Engine]\nLocal=1\nLocalPort=%1\n").arg(port).toLatin1());
        // Started through a script that notes its process id: an engine still
        // busy with the large script when the test ends is ended by it.
        Yaz(dizin() + "PravioEngine",
            ("#!/bin/sh\necho $$ > '" + dizin() + "pid'\nexec '" + programDizini() + "PravioEngine' \"$@\"\n")
                .toUtf8());
        QFile::setPermissions(dizin() + "PravioEngine", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        AnaEkranTest::ayarlariOku();
        Ayar.DizinProgram = dizin();
        olustur();
        ekran->YerelEngineBekleAralik = 50;
        ekran->IstemciYonetim()->YenidenBaglanAralik = 200;
        goster();
    }
    void TearDown() override
    {
        if (ekran) {
            ekran->Editor()->DegistiAyarla(false);
            if (ekran->IstemciYonetim()->Bagli())
                ekran->IstemciKomutGonder("PROGRAM", "KAPAT");
            ekran.reset();
        }
        const auto kilit = [] { return Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)); };
        if (!bekle([&] { return !kilit(); }, 20000)) {
            const qint64 pid = Oku(dizin() + "pid").trimmed().toLongLong();
            if (pid > 0)
                ::kill(pid_t(pid), SIGKILL);
            bekle([&] { return !kilit(); }, 20000);
        }
        AnaEkranTest::TearDown();
    }
    QString dizin() const { return ev->yol("program/"); }
};

}   // namespace

TEST_F(AnaEkranBuyukBetikXTest, ALargeOwnScriptGoesOnAirAndOnePastTheLimitLeavesTheEngineAsItWas)
{
    // The own script as the operator opens it.
    const QString yol = ev->calisma() + "news.pravio";
    const QByteArray dosya = ("<body>" + buyukBetik() + "</body>").toUtf8();
    ASSERT_GT(dosya.size(), 26600000);
    Yaz(yol, dosya);
    ASSERT_TRUE(ekran->EditorDosyaAc(yol)) << mesaj->bilgiler.join('|').toStdString();
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 120000));
    const QByteArray gonderilen = ekran->Editor()->Html().toUtf8();
    ASSERT_GT(gonderilen.size(), 26600000);

    ekran->PromptVer->click();
    ASSERT_TRUE(gozcu.baglan());
    ASSERT_TRUE(bekle(
        [&] {
            const auto d = gozcu.durum();
            return d.value("PrompterAktifHaber") == "story0" && d.value("YayinKayanYuk").toInt() > 100000;
        },
        180000))
        << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_TRUE(mesaj->hatalar.isEmpty()) << mesaj->hatalar.join('|').toStdString();
    const QByteArray motorda = gozcu.betik();
    EXPECT_EQ(motorda.size(), gonderilen.size());
    EXPECT_TRUE(motorda == gonderilen) << "the engine holds the script whole";
    // The Studio takes it back whole too ("Get teleprompter text").
    ekran->Editor()->HtmlYukle("<body><p>Replaced</p></body>");
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineIcerikGetir->click();
    EXPECT_TRUE(bekle([&] { return ekran->Editor()->Html().size() > 13000000; }, 120000));
    EXPECT_TRUE(ekran->Editor()->Html().toUtf8() == gonderilen);

    // Somewhere in the script, stopped.
    ekran->IstemciKomutGonder("GIT", "BASLIK", "story1500");
    QHash<QString, QString> once;
    ASSERT_TRUE(bekle(
        [&] {
            once = gozcu.durum();
            return once.value("PrompterAktifHaber") == "story1500";
        },
        60000));

    // The document grows past the limit (a picture pasted into it): Prompt
    // says so with both sizes, and nothing of it reaches the engine.
    const QByteArray resim(BetikSinir::BetikEnCok + 1000000, 'A');
    ekran->Editor()->HtmlYukle("<body><h1 id=\"other\">Other</h1><p>New text</p><p><img src=\"data:image/png;base64,"
                               + QString::fromLatin1(resim) + "\"></p></body>");
    const qint64 boyut = ekran->Editor()->Html().toUtf8().size();
    ASSERT_GT(boyut, BetikSinir::BetikEnCok);
    mesaj->hatalar.clear();
    ekran->PromptVer->click();
    ASSERT_EQ(mesaj->hatalar.size(), 1);
    EXPECT_EQ(mesaj->hatalar[0].toStdString(),
              QString("The script holds %1 MB; the teleprompter takes at most 40.0 MB.\r\n\r\n"
                      "Nothing was sent to the teleprompter.")
                  .arg(double(boyut) / (1024 * 1024), 0, 'f', 1)
                  .toStdString());
    dinlen(1000);
    const auto sonra = gozcu.durum();
    EXPECT_EQ(sonra.value("PrompterAktifHaber"), "story1500");
    EXPECT_EQ(sonra.value("YayinKayanKonum"), once.value("YayinKayanKonum"));
    EXPECT_EQ(sonra.value("YayinKayanYuk"), once.value("YayinKayanYuk"));
    EXPECT_TRUE(gozcu.betik() == gonderilen) << "the engine keeps its script";
    EXPECT_TRUE(ekran->IstemciYonetim()->Bagli());
}
