// Imported documents on air: Word and RTF files written by LibreOffice, a
// PowerPoint deck and a PDF go through the File menu's import into the
// editor, are sent to the real engine, and the engine holds exactly the
// script the Studio holds.
#include "studio/ana/AnaEkran.h"

#include "studio/editor/BetikEditor.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/dosya/OfisOrnekleri.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/Program.h"
#include "support/SahteMesaj.h"

#include <QLabel>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The script the engine holds, as its "ICERIK GETIR" answer gives it.
QByteArray motordakiBetik(QTcpSocket &s)
{
    s.readAll();
    s.write("ICERIK GETIR \r\n");
    const QByteArray bas = "<pravio komut=\"ICERIK\" param=\"YAZI\">";
    QByteArray gelen, govde;
    bekle(
        [&] {
            gelen += s.readAll();
            const qsizetype i = gelen.indexOf(bas);
            const qsizetype j = i < 0 ? -1 : gelen.indexOf("</pravio>", i);
            if (j < 0)
                return false;
            govde = gelen.mid(i + bas.size(), j - i - bas.size());
            return true;
        },
        15000);
    return QByteArray::fromBase64(govde.replace("\r\n", ""));
}

class IceAktarmaMotorXTest : public GeciciEvTest {
protected:
    static inline std::unique_ptr<QTemporaryDir> belgeler;
    static inline QString hata;
    std::unique_ptr<SahteMesaj> mesaj;
    std::unique_ptr<TAnaEkran> ekran;
    quint16 port = 0;

    static void SetUpTestSuite()
    {
        belgeler = std::make_unique<QTemporaryDir>();
        hata = OfisOrnekleriYaz(belgeler->path(), {"script.docx", "script.rtf", "script.pdf", "deck.pptx"});
    }
    static void TearDownTestSuite() { belgeler.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(hata.isEmpty()) << hata.toStdString();
        GeciciEvTest::SetUp();
        ASSERT_TRUE(QFile::exists(programDizini() + "PravioEngine")) << "build PravioEngine first";
        mesaj = std::make_unique<SahteMesaj>();
        port = bosPort();
        Yaz(ev->calisma() + "PV Engine Settings.ini", QString("[Network]\nNetPort=%1\n").arg(port).toLatin1());
        Yaz(ev->calisma() + "PV Studio Settings.ini",
            QString("[Engine]\nLocal=1\nLocalPort=%1\n").arg(port).toLatin1());
        AyarlarBaslat(Ayar);
        Ayar.DizinProgram = programDizini();   // the engine is found beside the program
        ekran = std::make_unique<TAnaEkran>();
        ekran->SurumDenetimGecikme = 3600000;
        ekran->YerelEngineBekleAralik = 50;
        ekran->IstemciYonetim()->YenidenBaglanAralik = 200;
        ekran->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ekran.get()));
    }
    void TearDown() override
    {
        if (ekran) {
            ekran->Editor()->DegistiAyarla(false);
            if (ekran->IstemciYonetim()->Bagli())
                ekran->IstemciKomutGonder("PROGRAM", "KAPAT");
            ekran.reset();
        }
        bekle([] { return !Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)); }, 20000);
        mesaj.reset();
        GeciciEvTest::TearDown();
    }
};

}   // namespace

TEST_F(IceAktarmaMotorXTest, EachImportedScriptGoesOnAirUnchanged)
{
    // The operator's Prompt starts the local engine and connects.
    ekran->PromptVer->click();
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli(); }, 60000))
        << ekran->DurumPanelYazi->text().toStdString();
    QTcpSocket gozcu;
    ASSERT_TRUE(bekle(
        [&] {
            if (gozcu.state() == QAbstractSocket::UnconnectedState)
                gozcu.connectToHost(QHostAddress::LocalHost, port);
            return gozcu.state() == QAbstractSocket::ConnectedState;
        },
        20000));

    struct Durum {
        const char *ad;
        QStringList basliklar;
        const char *metin;
    };
    const QList<Durum> durumlar = {
        {"script.docx", {"Morning News", "Weather"}, "Sunny <really> & warm"},
        {"script.rtf", {"Morning News", "Weather"}, "Sunny <really> & warm"},
        {"deck.pptx", {"Agenda", "Weather"}, "R&D <Q3>"},
        {"script.pdf", {}, "Sunny <really> & warm"},
    };
    // What Prompt sent first: each Update below waits for the engine to hold
    // something else (on a slow machine the engine still held its own start-up text).
    const QByteArray ilk = ekran->Editor()->Html().toUtf8();
    QByteArray onceki;
    ASSERT_TRUE(bekle(
        [&] {
            onceki = motordakiBetik(gozcu);
            return onceki == ilk;
        },
        20000))
        << onceki.toStdString();
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        ASSERT_TRUE(ekran->EditorDosyaAc(belgeler->filePath(d.ad))) << mesaj->bilgiler.join('|').toStdString();
        const QString html = ekran->Editor()->Html();
        // The import itself: its stories and its text, as text.
        const THtmlBelge belge(html);
        QStringList basliklar;
        for (THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(belge))
            basliklar << h->MetinIcerik().simplified();
        EXPECT_EQ(basliklar, d.basliklar);
        EXPECT_TRUE(belge.HikayeKabi()->MetinIcerik().simplified().contains(d.metin)) << html.toStdString();
        ekran->PromptGuncelle->click();
        QByteArray motorda;
        EXPECT_TRUE(bekle(
            [&] {
                motorda = motordakiBetik(gozcu);
                return motorda != onceki;
            },
            20000));
        EXPECT_EQ(motorda.toStdString(), html.toUtf8().toStdString());
        onceki = motorda;
    }
    EXPECT_TRUE(mesaj->bilgiler.isEmpty()) << mesaj->bilgiler.join('|').toStdString();
}
