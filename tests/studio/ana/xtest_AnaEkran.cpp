// The main window against a stand-in engine: what each control sends, what
// each reply changes, and a link that fails in every way.
#include "studio/ana/AnaEkran.h"

#include "platform/IsimliMutex.h"
#include "platform/PencereUcu.h"
#include "studio/editor/BetikEditor.h"
#include "studio/onizle/OnizleCerceve.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/kumanda/StudioKumanda.h"
#include "engine/kumanda/KumandaYonetim.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "studio/baglanti/YayinKomut.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/Nesneler.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include "studio/ana/AnaEkranTest.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"
#include "support/SahteMotor.h"
#include "support/DosyaYardim.h"

#include <QComboBox>
#include <QMenu>
#include <QWebEngineView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSlider>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString B64Coz(const QByteArray &satir, const QByteArray &bas)
{
    return QString::fromUtf8(QByteArray::fromBase64(satir.mid(bas.size())));
}

const QString Betik = "<h1 id=\"s0\">First</h1><p>One</p><h1 id=\"s1\">Second</h1><p>Two</p>";

class AnaEkranXTest : public AnaEkranTest {
protected:
    QByteArray ekAyar;   // more of "PV Studio Settings.ini"

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        motorKur();
    }
    void ac(bool yerel = false)
    {
        ayarYaz(motorAyari(port, yerel) + ekAyar);   // the engine's port may be new
        ayarlariOku();
        olustur();
        ekran->YerelEngineBekleAralik = 20;
        ekran->IstemciYonetim()->YenidenBaglanAralik = 100;
        goster();
    }
    QList<QByteArray> satirlarBekle(int n, int msn = 5000)
    {
        bekle([&] { return motor->satirlar().size() >= n; }, msn);
        return motor->satirlar();
    }
    QString durumAdresi() const { return ekran->DurumBaglantiAdres->text(); }
};

}   // namespace

TEST_F(AnaEkranXTest, PromptSendsScriptStyleAndViewThenResets)
{
    for (const int kaynak : {0, 1}) {
        SCOPED_TRACE(kaynak);
        Yaz(ev->calisma() + "PV User Settings.ini", QString("[Preview]\nPreviewSource=%1\n").arg(kaynak).toLatin1());
        ac();
        ASSERT_TRUE(baglan());
        ekran->Editor()->HtmlYukle(Betik);
        ekran->PromptVer->click();
        const int n = kaynak == 0 ? 9 : 7;
        const QList<QByteArray> l = komutBekle(n);
        ASSERT_EQ(l.size(), n) << l.join('|').constData();
        ASSERT_TRUE(l[0].startsWith("ICERIK YAZI "));
        EXPECT_EQ(B64Coz(l[0], "ICERIK YAZI "), ekran->Editor()->Html());
        ASSERT_TRUE(l[1].startsWith("ICERIK STIL "));
        EXPECT_EQ(B64Coz(l[1], "ICERIK STIL "), ekran->Editor()->EditorStilOlustur(true));
        EXPECT_EQ(l[2], "ICERIK UYGULA ");
        EXPECT_EQ(l[3], "GORUNUM ZEMINRENK " + YayinKomut::RenkMetni(ekran->Editor()->SayfaZeminRenk()).toLatin1());
        int i = 4;
        if (kaynak == 0) {
            EXPECT_EQ(l[i++], "ONIZLE FPS 50");
            EXPECT_EQ(l[i++], "ONIZLE AKTIF 1");
        }
        EXPECT_EQ(l[i++], "GORUNUM MARJIN 0");
        EXPECT_EQ(l[i++], "GORUNUM ISARETCI 0");
        EXPECT_EQ(l[i++], "PROMPTER SIFIRLA ");
        ekran.reset();
        motor = std::make_unique<SahteMotor>();
        port = motor->port();
    }
}

TEST_F(AnaEkranXTest, EachControlSendsItsCommands)
{
    ac();
    ASSERT_TRUE(baglan());
    ekran->HizBar->setValue(4);
    bekle([&] { return !komutlar().isEmpty(); });
    motor->gelen.clear();
    struct Durum {
        QAbstractButton *dugme;
        QList<QByteArray> beklenen;
    };
    const std::vector<Durum> durumlar = {
        {ekran->PromptBaslat, {"PROMPTER HIZ 4", "PROMPTER BASLAT "}},
        {ekran->PromptDurdur, {"PROMPTER DURDUR "}},
        {ekran->PromptGitBas, {"PROMPTER DURDUR ", "GIT BAS "}},
        {ekran->PromptGitSon, {"PROMPTER DURDUR ", "GIT SON "}},
        {ekran->PromptGitOnceki, {"PROMPTER DURDUR ", "GIT ONCEKI "}},
        {ekran->PromptGitSonraki, {"PROMPTER DURDUR ", "GIT SONRAKI "}},
        {ekran->OnizleBosEkran, {"YAYIN EKRANBOS 1"}},
        {ekran->OnizleBosEkran, {"YAYIN EKRANBOS 0"}},
        {ekran->OnizleEngineIsaretci, {"GORUNUM MARJIN 0", "GORUNUM ISARETCI 1"}},
        {ekran->OnizleKomutAktif, {"ONIZLE FPS 50", "ONIZLE AKTIF 0"}},
        {ekran->EngineMonitorUygula, {"YAYIN MONITOR "}},
        {ekran->SpotSaatVer, {"SPOT SAAT "}},
        {ekran->SpotTarihVer, {"SPOT TARIH "}},
        {ekran->SpotAl, {"SPOT AL "}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.dugme->objectName().toStdString());
        motor->gelen.clear();
        d.dugme->click();
        EXPECT_EQ(komutBekle(d.beklenen.size()), d.beklenen);
    }
    // The page's script with the jump marker, then the jump.
    motor->gelen.clear();
    ekran->PrompterHabereGit->click();
    const auto l = komutBekle(4);
    ASSERT_EQ(l.size(), 4);
    EXPECT_TRUE(l[0].startsWith("ICERIK YAZI "));
    EXPECT_TRUE(l[1].startsWith("ICERIK STIL "));
    EXPECT_EQ(l[2], "ICERIK UYGULA ");
    EXPECT_EQ(l[3], "GIT IMLEC ");
    // The story list's jump (its caret on the story's header): the same sequence.
    motor->gelen.clear();
    emit ekran->Editor()->HaberGitIstendi("s1");
    const auto h = komutBekle(4);
    ASSERT_EQ(h.size(), 4) << h.join('|').constData();
    EXPECT_TRUE(h[0].startsWith("ICERIK YAZI "));
    EXPECT_TRUE(h[1].startsWith("ICERIK STIL "));
    EXPECT_EQ(h[2], "ICERIK UYGULA ");
    EXPECT_EQ(h[3], "GIT IMLEC ");
}

TEST_F(AnaEkranXTest, SpeedBarButtonsWheelAndKeys)
{
    ac();
    ASSERT_TRUE(baglan());
    const auto sonHiz = [&] {
        const auto l = komutlar();
        return l.isEmpty() ? QByteArray() : l.last();
    };
    ekran->HizBar->setValue(15);
    ekran->HizYukari->click();   // at the top: the same speed again
    EXPECT_TRUE(bekle([&] { return komutlar().count("PROMPTER HIZ 15") == 2; }));
    EXPECT_EQ(ekran->HizBar->property("tutamakRenk").toUInt(), 0xFFFF7F50u);
    ekran->HizBar->setValue(-15);
    ekran->HizAsagi->click();
    EXPECT_TRUE(bekle([&] { return komutlar().count("PROMPTER HIZ -15") == 2; }));
    EXPECT_EQ(ekran->HizBar->property("tutamakRenk").toUInt(), 0xFF00BFFFu);
    ekran->HizBar->setValue(0);
    EXPECT_EQ(ekran->HizBar->property("tutamakRenk").toUInt(), 0xFF808080u);

    // Wheel away from the user: one faster.
    QWheelEvent teker(QPointF(5, 5), ekran->HizBar->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ekran->HizBar, &teker);
    EXPECT_EQ(ekran->HizBar->value(), 1);
    EXPECT_TRUE(bekle([&] { return sonHiz() == "PROMPTER HIZ 1"; }));
    // Home and End change places on the bar.
    ekran->HizBar->setFocus();
    QTest::keyClick(ekran->HizBar, Qt::Key_Home);
    EXPECT_EQ(ekran->HizBar->value(), 15);
    QTest::keyClick(ekran->HizBar, Qt::Key_End);
    EXPECT_EQ(ekran->HizBar->value(), -15);
}

TEST_F(AnaEkranXTest, MessagesCountdownAndTheirHistory)
{
    ac();
    ASSERT_TRUE(baglan());
    const auto renk = [](QObject *o) { return o->property("yaziRenk").toUInt(); };
    ekran->SpotYazi->setEditText("  Hello  ");
    ekran->SpotYaziGonder->click();
    EXPECT_EQ(komutBekle(1), QList<QByteArray>{"SPOT YAZI Hello"});
    EXPECT_EQ(ekran->SpotYazi->itemText(1), "Hello");
    EXPECT_EQ(renk(ekran->SpotYaziGonder), 0xFF7FFFD4u);
    EXPECT_EQ(renk(ekran->SpotSaatVer), 0xFFFFFFFFu);
    ekran->SpotYazi->setEditText("HELLO");
    QTest::keyClick(ekran->SpotYazi->lineEdit(), Qt::Key_Return);   // Enter sends too
    EXPECT_TRUE(bekle([&] { return komutlar().contains("SPOT YAZI HELLO"); }));
    EXPECT_EQ(ekran->SpotYazi->count(), 2);   // replaced, not added

    // A pasted line break stays in the value: the engine gets one command.
    motor->gelen.clear();
    ekran->SpotYazi->setEditText("a\nPROGRAM KAPAT");
    ekran->SpotYaziGonder->click();
    EXPECT_EQ(komutBekle(1), QList<QByteArray>{"SPOT YAZI a PROGRAM KAPAT"});

    motor->gelen.clear();
    ekran->SpotYazi->setEditText("   ");
    ekran->SpotYaziGonder->click();   // nothing to say: hide
    EXPECT_EQ(komutBekle(1), QList<QByteArray>{"SPOT AL "});
    EXPECT_EQ(renk(ekran->SpotYaziGonder), 0xFFFFFFFFu);

    // Typing beyond 50 characters keeps the first 50.
    ekran->SpotYazi->setEditText(QString());
    ekran->SpotYazi->lineEdit()->setFocus();
    QTest::keyClicks(ekran->SpotYazi->lineEdit(), QString(60, 'x'));
    EXPECT_EQ(ekran->SpotYazi->currentText().size(), 50);

    motor->gelen.clear();
    ekran->SpotSayacYazi->clear();
    ekran->SpotSayacVer->click();   // an empty countdown sends nothing
    ekran->SpotSayacYazi->setText("00:05:00");
    QTest::keyClick(ekran->SpotSayacYazi, Qt::Key_Return);
    EXPECT_EQ(komutBekle(1), QList<QByteArray>{"SPOT SAYAC 00:05:00"});
    EXPECT_EQ(renk(ekran->SpotSayacVer), 0xFF7FFFD4u);
    EXPECT_EQ(ekran->SpotSayacYazi->maxLength(), 10);

    // The history is kept for the next start.
    ekran->close();
    EXPECT_EQ(Ayar.Spot_Text[1], "a PROGRAM KAPAT");
    EXPECT_EQ(Ayar.Spot_Text[2], "HELLO");
}

TEST_F(AnaEkranXTest, KeyboardControlForwardsScrollKeysOnly)
{
    ac();
    ASSERT_TRUE(baglan());
    QTest::keyClick(ekran->OnizleKlavye, Qt::Key_PageDown);   // not pressed: nothing
    ekran->OnizleKlavye->click();
    ASSERT_TRUE(ekran->OnizleKlavye->isChecked());
    EXPECT_TRUE(ekran->OnizleCerceve->styleSheet().contains("dotted"));
    ekran->OnizleKlavye->setFocus();
    QTest::keyClick(ekran->OnizleKlavye, Qt::Key_PageDown, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(ekran->OnizleKlavye, Qt::Key_A);
    QTest::keyClick(ekran->OnizleKlavye, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(ekran->OnizleKlavye, Qt::Key_Space);
    EXPECT_EQ(komutBekle(3), QList<QByteArray>({"TUS 34 CTRL", "TUS 38 SHIFT", "TUS 32 "}));
    EXPECT_TRUE(ekran->OnizleKlavye->isChecked());   // Space went to the engine, not to the button
    ekran->SpotSayacYazi->setFocus();                // leaving it releases it
    EXPECT_TRUE(bekle([&] { return !ekran->OnizleKlavye->isChecked(); }));
    EXPECT_FALSE(ekran->OnizleCerceve->styleSheet().contains("dotted"));
}

TEST_F(AnaEkranXTest, RepliesChangeTheStatusDisplay)
{
    ac();
    ASSERT_TRUE(baglan());
    motor->gonder("<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM PrompterHiz=\"3\" PrompterKonumOran=\"25\" "
                  "PrompterAktifHaber=\"s1\" YayinCerceveYuk=\"100\" YayinKayanYuk=\"1000\" YayinKayanKonum=\"250\" "
                  "Monitor=\"1\" CC=\"TWVyaGFiYQ==\" /><NDI Aktif=\"1\" Kanal=\"Ch\" Fps=\"50\" YayinAdi=\"PV\" "
                  "YayinAdres=\"h\" />"
                  "<KUMANDAUSB Tip=\"USB\" Model=\"Jog\"/>\r<KUMANDA Tip=\"COM\" Model=\"Corvane A\" Durum=\"2\" />\r"
                  "</PRAVIO></pravio>\r\n");
    EXPECT_TRUE(bekle([&] { return ekran->EngineMonitorNo->text() == "2"; }));
    EXPECT_EQ(ekran->HizBarKayanBelgeOran->text(), "25%");
    EXPECT_TRUE(ekran->HizBarKayan->isVisible());
    EXPECT_EQ(ekran->CCMetinKutu->toPlainText(), "Merhaba");
    EXPECT_EQ(EngineDurum.PrompterAktifHaber, "s1");
    EXPECT_EQ(ekran->OnizleBilgiKanal->text(), "Ch");
    ASSERT_EQ(ekran->CihazListe->rowCount(), 2);
    EXPECT_EQ(ekran->CihazListe->item(0, 1)->text(), "Corvane A");
    EXPECT_EQ(ekran->CihazListe->item(1, 0)->text(), "USB");
    EXPECT_EQ(ekran->HizBar->value(), 0);   // the reported speed does not move the bar
    const QRect kayan = ekran->HizBarKayan->geometry();

    // Next status: no caption, no controllers, no text height (the bar stays).
    motor->gonder(
        "<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM PrompterAktifHaber=\"s1\" YayinKayanYuk=\"0\" />"
        "</PRAVIO></pravio>\r\n");
    EXPECT_TRUE(bekle([&] { return ekran->CihazListe->rowCount() == 0; }));
    EXPECT_EQ(ekran->CCMetinKutu->toPlainText(), "");
    EXPECT_EQ(ekran->HizBarKayan->geometry(), kayan);

    // The speed reply moves the bar within its range only, and the bar answers.
    motor->gelen.clear();
    motor->gonder(
        "<pravio komut=\"HIZ\"><DURUM Hiz=\"20\" /></pravio><pravio komut=\"HIZ\"><DURUM Hiz=\"5\" /></pravio>");
    EXPECT_TRUE(bekle([&] { return ekran->HizBar->value() == 5; }));
    EXPECT_TRUE(bekle([&] { return komutlar().contains("PROMPTER HIZ 5"); }));

    // Garbage and a reply that stops half-way change nothing and break nothing.
    motor->gonder("\x01\x02 not xml </pravio> <pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM Monitor=\"");
    dinlen(200);
    EXPECT_EQ(ekran->EngineMonitorNo->text(), "1");
    EXPECT_TRUE(ekran->IstemciYonetim()->Bagli());

    // The password question is asked once; "0" stops the poll.
    motor->gonder("<pravio komut=\"NET\" param=\"PAROLA\">-1</pravio><pravio komut=\"NET\" param=\"PAROLA\">-1</pravio>"
                  "<pravio komut=\"NET\" param=\"PAROLA\">0</pravio>");
    EXPECT_TRUE(bekle([&] { return mesaj->metinSorulari.size() == 1; }));
    dinlen(200);
    EXPECT_EQ(mesaj->metinSorulari.size(), 1);
    motor->gelen.clear();
    dinlen(1200);
    EXPECT_FALSE(motor->satirlar().contains("DURUM BILGI "));
}

TEST_F(AnaEkranXTest, TheEnginesScriptReplacesTheDocumentOnlyWhenAskedFor)
{
    ac();
    ASSERT_TRUE(baglan());
    ekran->Editor()->HtmlYukle(Betik);
    // the short ids get fresh ones a moment after the load: compare with the settled script
    ASSERT_TRUE(bekle([&] { return !ekran->Editor()->Html().contains("id=\"s0\""); }));
    ekran->Editor()->DegistiAyarla(false);
    const QString onceki = ekran->Editor()->Html();
    QByteArray b64 = QByteArray("<h1 id=\"e\">From engine</h1><p>\xC3\xA7</p>").toBase64();
    for (int i = 76; i < b64.size(); i += 78)
        b64.insert(i, "\r\n");   // the engine wraps its Base64
    const QByteArray yanit = "<pravio komut=\"ICERIK\" param=\"YAZI\">" + b64 + "</pravio>\r\n";
    motor->gonder(yanit);   // not asked for
    dinlen(300);
    EXPECT_EQ(ekran->Editor()->Html(), onceki);

    mesaj->cevaplar = {TMesajCevap::Hayir};
    ekran->EngineIcerikGetir->click();
    dinlen(200);
    EXPECT_FALSE(komutlar().contains("ICERIK GETIR "));
    // The document came from a newsroom queue, which is highlighted.
    ekran->AkisListeInews->addItem("NEWS.QUEUE");
    ekran->AkisListeVurgula(ekran->AkisListeInews, 0);
    ekran->AkisAktifTurAyarla(TAkisTur::atInews);
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineIcerikGetir->click();
    EXPECT_TRUE(bekle([&] { return komutlar().contains("ICERIK GETIR "); }));
    motor->gonder(yanit);
    EXPECT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("From engine"); }));
    EXPECT_TRUE(ekran->Editor()->Html().contains(QString::fromUtf8("\xC3\xA7")));
    EXPECT_TRUE(ekran->Editor()->Degisti());
    // It is the engine's text now: no newsroom source, no highlight.
    EXPECT_EQ(ekran->AkisAktifTur(), TAkisTur::atYok);
    EXPECT_FALSE(ekran->AkisListeInews->item(0)->data(Qt::UserRole + 1).toBool());
}

TEST_F(AnaEkranXTest, TheLinkFailsInEveryWayAndTheWindowCarriesOn)
{
    motor->sunucu.close();
    ac();
    ekran->Editor()->HtmlYukle(Betik);
    // the short ids get fresh ones a moment after the load: keep the settled script
    ASSERT_TRUE(bekle([&] { return !ekran->Editor()->Html().contains("id=\"s0\""); }));
    const QString belge = ekran->Editor()->Html();

    // Refused.
    ekran->EngineBaglan->click();
    EXPECT_TRUE(bekle([&] { return mesaj->bilgiler.contains("Can not connected!"); }));
    EXPECT_FALSE(ekran->EngineBaglan->isChecked());
    EXPECT_EQ(durumAdresi(), "(Not Connected)");

    // Up; the operator answers No to the disconnect question, then Yes.
    motor = std::make_unique<SahteMotor>(port);
    ASSERT_TRUE(baglan());
    EXPECT_EQ(durumAdresi(), "127.0.0.1");
    EXPECT_EQ(ekran->DurumBaglantiAdres->property("yaziRenk").toUInt(), 0xFF00BFFFu);
    mesaj->cevaplar = {TMesajCevap::Hayir};
    ekran->EngineBaglan->click();
    EXPECT_TRUE(ekran->IstemciYonetim()->Bagli());
    EXPECT_TRUE(ekran->EngineBaglan->isChecked());
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineBaglan->click();
    EXPECT_FALSE(ekran->IstemciYonetim()->Bagli());
    EXPECT_EQ(durumAdresi(), "(Not Connected)");
    EXPECT_EQ(mesaj->sorular.size(), 2);

    // The engine drops the link mid-reply: said in the status bar, the
    // document stays, and the link comes back with the engine.
    ASSERT_TRUE(baglan());
    motor->gonder("<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM Monitor=\"3\"");
    motor->kes();
    motor->sunucu.close();
    EXPECT_TRUE(bekle([&] { return durumAdresi() == "(Not Connected)"; }));
    EXPECT_TRUE(ekran->DurumPanelYazi->text().contains("lost")) << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_FALSE(ekran->IstemciKomutGonder("DURUM", "BILGI"));
    EXPECT_EQ(ekran->Editor()->Html(), belge);
    EXPECT_EQ(mesaj->bilgiler.size(), 1);   // no box for a lost link
    motor = std::make_unique<SahteMotor>(port);
    EXPECT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && durumAdresi() == "127.0.0.1"; }, 10000));
    EXPECT_TRUE(motor->satirBekle("DURUM BILGI "));   // the poll runs again

    // An engine that takes nothing in: every click returns without waiting for
    // it, and what the clicks sent reaches the engine whole once it reads again.
    motor->okumayiDurdur();
    motor->gelen.clear();
    const QString buyuk(300000, 'x');
    ekran->Editor()->HtmlYukle(buyuk);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains(buyuk); }));
    for (int i = 0; i < 10; ++i)
        ekran->PromptGuncelle->click();
    EXPECT_TRUE(ekran->IstemciYonetim()->Bagli());
    motor->okumayaDevam();
    const auto yazilar = [&] {
        QList<QByteArray> l;
        for (const QByteArray &s : komutlar())
            if (s.startsWith("ICERIK YAZI "))
                l << s;
        return l;
    };
    EXPECT_TRUE(bekle([&] { return yazilar().size() == 10; }, 20000)) << yazilar().size();
    for (const QByteArray &s : yazilar())
        EXPECT_TRUE(B64Coz(s, "ICERIK YAZI ").contains(buyuk));
}

TEST_F(AnaEkranXTest, AutomaticUpdateFollowsTheEditorWhileOn)
{
    ac();
    ASSERT_TRUE(baglan());
    emit ekran->Editor()->OtoGuncelleIstendi(false, true);   // off: nothing
    dinlen(200);
    EXPECT_TRUE(komutlar().isEmpty());
    QTest::mouseClick(ekran->PromptGuncelle, Qt::RightButton);
    EXPECT_TRUE(ekran->OtoGuncelleAcik());
    EXPECT_EQ(ekran->PromptGuncelle->SvgNesne()->FixedColor(), 0xFFCCFFAAu);
    EXPECT_TRUE(bekle([&] { return komutlar().size() >= 7; }));   // switching on updates at once
    motor->gelen.clear();
    emit ekran->Editor()->OtoGuncelleIstendi(false, true);
    const auto l = komutBekle(3);
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[0].startsWith("ICERIK STIL "));
    EXPECT_EQ(l[1], "ICERIK UYGULA ");
    EXPECT_TRUE(l[2].startsWith("GORUNUM ZEMINRENK "));
    QTest::mouseClick(ekran->PromptGuncelle, Qt::RightButton);
    EXPECT_FALSE(ekran->OtoGuncelleAcik());
    EXPECT_EQ(ekran->PromptGuncelle->SvgNesne()->FixedColor(), 0xFFF0F8FFu);

    // The margin and right-to-left buttons send the marker pair.
    motor->gelen.clear();
    emit ekran->Editor()->MarjinRtlDegisti();
    EXPECT_EQ(komutBekle(2), QList<QByteArray>({"GORUNUM MARJIN 0", "GORUNUM ISARETCI 0"}));
}

TEST_F(AnaEkranXTest, ALocalEngineNotListeningYetGetsTheScriptOnItsReadyNotice)
{
    // The engine's lock is held (it "runs"), but nothing listens on its port yet.
    auto kilit = platform::IsimliMutex::olustur(QString::fromLatin1(Corvane::EngineMutexAdi));
    ASSERT_TRUE(kilit);
    motor->sunucu.close();
    ac(true);
    // The ready notice brings the link up here, before any retry would.
    ekran->IstemciYonetim()->YenidenBaglanAralik = 3600000;
    ekran->Editor()->HtmlYukle(Betik);
    // the short ids get fresh ones a moment after the load: send the settled script
    ASSERT_TRUE(bekle([&] { return !ekran->Editor()->Html().contains("id=\"s0\""); }));
    ekran->PromptVer->click();
    bekle([&] { return !ekran->DurumPanelYazi->text().startsWith("Connecting"); }, 3000);
    dinlen(300);
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());   // the ready notice will finish it: no box

    // Codes 10 and 11 mean nothing here; 20 says the engine listens.
    motor = std::make_unique<SahteMotor>(port);
    for (const qint64 kod : {10, 11})
        platform::PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", kod);
    dinlen(300);
    EXPECT_FALSE(motor->bagliMi());
    platform::PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", 20);
    ASSERT_TRUE(motor->satirBekle("PROMPTER SIFIRLA ", 10000)) << motor->gelen.constData();
    const auto l = komutlar();
    ASSERT_GE(l.size(), 4);
    qsizetype i = 0;
    while (i < l.size() && !l[i].startsWith("ICERIK YAZI "))
        ++i;
    ASSERT_LT(i, l.size());
    EXPECT_EQ(B64Coz(l[i], "ICERIK YAZI "), ekran->Editor()->Html());

    // The notice's reset finishes that "Prompt": the next notice sends nothing.
    motor->gelen.clear();
    platform::PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", 20);
    dinlen(300);
    EXPECT_FALSE(komutlar().contains("PROMPTER SIFIRLA ")) << motor->gelen.constData();

    // Prompt's own reset ends it: later notices send nothing.
    motor->gelen.clear();
    ekran->PromptVer->click();
    ASSERT_TRUE(motor->satirBekle("PROMPTER SIFIRLA "));
    motor->gelen.clear();
    platform::PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", 20);
    dinlen(300);
    EXPECT_FALSE(komutlar().contains("PROMPTER SIFIRLA "));
}

TEST_F(AnaEkranXTest, ALocalEngineClosedOnPurposeIsNotFollowedBackAndEachAttemptAppliesThePreview)
{
    // The engine's lock is held, so no engine program is started; nothing listens yet.
    auto kilit = platform::IsimliMutex::olustur(QString::fromLatin1(Corvane::EngineMutexAdi));
    ASSERT_TRUE(kilit);
    Yaz(ev->calisma() + "PV User Settings.ini", "[Preview]\nEnabled=0\n");
    motor->sunucu.close();
    ac(true);
    ASSERT_FALSE(ekran->OnizleKomutAktif->isChecked());
    // A connect that fails still applies the preview it pressed.
    ekran->EngineBaglan->click();
    EXPECT_TRUE(bekle([&] { return mesaj->bilgiler.contains("Can not connected!"); }));
    EXPECT_TRUE(ekran->OnizleKomutAktif->isChecked());
    EXPECT_TRUE(Ayar.Onizle_Aktif);

    motor = std::make_unique<SahteMotor>(port);
    ASSERT_TRUE(baglan());
    // "Close Local Engine": the engine goes, and comes back on its own.
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineKapat->click();
    ASSERT_TRUE(motor->satirBekle("PROGRAM KAPAT "));
    motor->kes();
    EXPECT_TRUE(bekle([&] { return !ekran->IstemciYonetim()->Bagli(); }));
    const int baglantilar = motor->baglantiSayisi;
    dinlen(600);   // several retry intervals
    EXPECT_EQ(motor->baglantiSayisi, baglantilar);
    EXPECT_FALSE(ekran->IstemciYonetim()->YenidenBaglaniyor());
    // The operator connects again (a first click may only clear a stale mark).
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineBaglan->click();
    if (!ekran->IstemciYonetim()->Bagli() && !ekran->IstemciYonetim()->Baglaniyor())
        ekran->EngineBaglan->click();
    EXPECT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }));
}

// Connect, Update and Prompt with no engine on the port: one box, and the
// link comes up by itself once an engine listens there.
TEST_F(AnaEkranXTest, AFailedConnectKeepsTryingUntilAnEngineListens)
{
    motor->sunucu.close();
    ac();
    ekran->Editor()->HtmlYukle(Betik);
    struct Durum {
        const char *ad;
        QAbstractButton *dugme;
    };
    const std::vector<Durum> durumlar = {
        {"Connect", ekran->EngineBaglan}, {"Update", ekran->PromptGuncelle}, {"Prompt", ekran->PromptVer}};
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        const qsizetype kutular = mesaj->bilgiler.size();
        d.dugme->click();
        ASSERT_TRUE(bekle([&] { return mesaj->bilgiler.size() == kutular + 1; }));
        EXPECT_EQ(mesaj->bilgiler.last(), "Can not connected!");
        EXPECT_FALSE(ekran->EngineBaglan->isChecked());
        EXPECT_EQ(durumAdresi(), "(Not Connected)");
        dinlen(400);   // several retry intervals

        motor = std::make_unique<SahteMotor>(port);
        ASSERT_TRUE(motor->sunucu.isListening());
        EXPECT_TRUE(bekle([&] { return motor->bagliMi() && durumAdresi() == "127.0.0.1"; }, 10000));
        EXPECT_TRUE(ekran->EngineBaglan->isChecked());
        EXPECT_EQ(ekran->EngineBaglan->property("yaziRenk").toUInt(), 0xFF7FFFD4u);
        EXPECT_TRUE(motor->satirBekle("DURUM BILGI "));    // the status poll runs
        EXPECT_TRUE(motor->satirBekle("ONIZLE AKTIF "));   // the preview follows its button
        EXPECT_EQ(motor->baglantiSayisi, 1);
        EXPECT_EQ(mesaj->bilgiler.size(), kutular + 1);

        // The operator disconnects; the engine goes for the next case.
        mesaj->cevaplar = {TMesajCevap::Evet};
        ekran->EngineBaglan->click();
        EXPECT_FALSE(ekran->IstemciYonetim()->Bagli());
        motor.reset();
    }
}

TEST_F(AnaEkranXTest, ClosingAsksAboutChangesSavesAndSaysGoodbye)
{
    ac();
    ASSERT_TRUE(baglan());
    ekran->Editor()->HtmlYukle(Betik);
    ekran->Editor()->DegistiAyarla(true);
    mesaj->cevaplar = {TMesajCevap::Vazgec};
    EXPECT_FALSE(ekran->close());
    EXPECT_TRUE(ekran->isVisible());
    EXPECT_EQ(mesaj->sorular.value(0), "Save changes?");

    // Yes with no file: saved under the chosen name, then closed.
    mesaj->cevaplar = {TMesajCevap::Evet};
    mesaj->kaydetYolu = ev->yol("Scripts/show");
    QDir().mkpath(ev->yol("Scripts"));
    EXPECT_TRUE(ekran->close());
    EXPECT_EQ(QString::fromUtf8(Oku(ev->yol("Scripts/show.pravio"))), ekran->Editor()->Html());
    EXPECT_TRUE(bekle([&] { return motor->satirlar().value(motor->satirlar().size() - 1) == "PROGRAM CIKIS "; }))
        << motor->gelen.constData();
    // The last script for the next start, written whole.
    EXPECT_EQ(QString::fromUtf8(Oku(Ayar.SonBelgeYazi)), ekran->Editor()->Html());
    EXPECT_TRUE(QFile::exists(Ayar.SonBelgeStil));
    EXPECT_TRUE(
        Oku(Ayar.AyarDosyaStudio).contains("AutoLoadLastScriptFile=" + ev->yol("Scripts/show.pravio").toUtf8()));
}

// The settings as a Windows editor saves them (UTF-16 with its BOM) keep
// every line through a start and a close; a file that cannot be read is moved
// aside rather than replaced, and the operator is told once.
TEST_F(AnaEkranXTest, SettingsFilesKeepTheirLinesThroughAStartAndAClose)
{
    const QString kendi = "; the operator's own note\r\n[Mos]\r\nMosID=Desk 7\r\n[Own]\r\nKey=kept\r\n";
    const QString metin = QString::fromLatin1(motorAyari(port)).replace("\n", "\r\n") + kendi;
    struct Durum {
        const char *ad;
        QByteArray bom;
        QStringConverter::Encoding kod;
    };
    for (const Durum &d : {Durum{"UTF-16LE", "\xFF\xFE", QStringConverter::Utf16LE},
                           Durum{"UTF-16BE", "\xFE\xFF", QStringConverter::Utf16BE}}) {
        SCOPED_TRACE(d.ad);
        QStringEncoder e(d.kod);
        ayarYaz(d.bom + QByteArray(e.encode(metin)));
        ayarlariOku();
        olustur();
        goster();
        EXPECT_EQ(Ayar.Mos_MosID, "Desk 7");
        ekran.reset();   // closes: every close saves
        const QString kayit = QString::fromUtf8(Oku(ev->calisma() + "PV Studio Settings.ini"));
        for (const QString &satir : metin.split("\r\n", Qt::SkipEmptyParts))
            EXPECT_TRUE(kayit.contains(satir + "\r\n")) << satir.toStdString() << "\n" << kayit.toStdString();
    }
    EXPECT_TRUE(mesaj->hatalar.isEmpty()) << mesaj->hatalar.join('\n').toStdString();

    const QByteArray bozuk = motorAyari(port) + QByteArray("[Mos]\nMosID=Desk 7\n\0", 20);
    ayarYaz(bozuk);
    ayarlariOku();
    olustur();
    goster();
    ASSERT_TRUE(bekle([&] { return !mesaj->hatalar.isEmpty(); }));
    ekran.reset();
    // The next start reads the file that close wrote: nothing more to tell.
    ayarlariOku();
    olustur();
    goster();
    dinlen(300);
    ekran.reset();
    ASSERT_EQ(mesaj->hatalar.size(), 1) << "once";
    const QStringList kenar = QDir(ev->calisma()).entryList({"PV Studio Settings.ini.unreadable-*"}, QDir::Files);
    ASSERT_EQ(kenar.size(), 1);
    EXPECT_EQ(Oku(ev->calisma() + kenar[0]), bozuk);
    EXPECT_TRUE(mesaj->hatalar[0].contains(kenar[0])) << mesaj->hatalar[0].toStdString();
    EXPECT_TRUE(Oku(ev->calisma() + "PV Studio Settings.ini").contains("MosID=Pravio"));
}

TEST_F(AnaEkranXTest, TheInitialDocument)
{
    Yaz(ev->yol("a.pravio"), "<h1 id=\"a\">From A</h1>");
    Yaz(ev->calisma() + "Editor/LastText.dat", "<h1 id=\"l\">Last</h1>");
    Yaz(ev->calisma() + "Editor/LastStyle.dat", "h1 {}");
    struct Durum {
        QStringList arg;
        QByteArray ayar;
        const char *icerir;
    };
    const std::vector<Durum> durumlar = {
        {{ev->yol("a.pravio")}, "", "From A"},
        {{ev->yol("missing.pravio")}, "", "Last"},
        {{}, "[Editor]\nAutoLoadLastScriptFile=" + ev->yol("a.pravio").toUtf8() + "\n", "From A"},
        {{}, "[Editor]\nAutoLoadLastScript=0\n", "Hello Pravio"},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.icerir);
        // Closing the window before wrote its own last script.
        Yaz(ev->calisma() + "Editor/LastText.dat", "<h1 id=\"l\">Last</h1>");
        Yaz(ev->calisma() + "PV Studio Settings.ini", "[Engine]\nLocal=0\n" + d.ayar);
        AyarlarBaslat(Ayar);
        TAnaEkran e(d.arg);
        e.SurumDenetimGecikme = 3600000;
        EXPECT_TRUE(e.Editor()->Html().contains(d.icerir)) << e.Editor()->Html().toStdString();
        EXPECT_FALSE(e.Editor()->Degisti());
        e.Editor()->DegistiAyarla(false);
    }
}

TEST_F(AnaEkranXTest, DroppedAndHandedOverFiles)
{
    ac();
    Yaz(ev->yol("one.html"), "<h1>Dropped</h1>");
    Yaz(ev->yol("two.pravio"), "<h1 id=\"t\">Second</h1>");
    Yaz(ev->yol("pic.png"), "not a script");
    const auto birak = [&](const QStringList &dosyalar) { ekran->DosyaBirakildi(dosyalar); };
    EXPECT_TRUE(ekran->acceptDrops());
    birak({});
    birak({ev->yol("pic.png"), ev->yol("one.html")});   // only the first counts
    EXPECT_FALSE(ekran->Editor()->Html().contains("Dropped"));
    birak({ev->yol("one.html"), ev->yol("two.pravio"), ev->yol("pic.png")});
    EXPECT_TRUE(ekran->Editor()->Html().contains("Dropped"));
    EXPECT_TRUE(ekran->Editor()->Degisti());   // an imported page has no file yet

    // A file handed over by a second start: the changes question comes first.
    mesaj->cevaplar = {TMesajCevap::Vazgec};
    ekran->EditorDosyaAc_Harici(ev->yol("two.pravio"));
    EXPECT_TRUE(ekran->Editor()->Html().contains("Dropped"));
    mesaj->cevaplar = {TMesajCevap::Hayir};
    ekran->EditorDosyaAc_Harici(ev->yol("two.pravio"));
    EXPECT_TRUE(ekran->Editor()->Html().contains("Second"));
    EXPECT_EQ(ekran->windowTitle(), "Pravio Studio - two.pravio");
    EXPECT_EQ(ekran->SonDosyalar()->Liste().value(0), ev->yol("two.pravio"));
    // Not a script: refused without a question.
    const int sorular = mesaj->sorular.size();
    ekran->EditorDosyaAc_Harici(ev->yol("pic.png"));
    ekran->EditorDosyaAc_Harici(ev->yol("nowhere.pravio"));
    EXPECT_EQ(mesaj->sorular.size(), sorular);
    EXPECT_TRUE(ekran->Editor()->Html().contains("Second"));
}

TEST_F(AnaEkranXTest, NamedControlsCanBeFound)
{
    ac();
    for (const char *ad : {"PromptVer",
                           "PromptGuncelle",
                           "PromptBaslat",
                           "PromptDurdur",
                           "PromptGitBas",
                           "PromptGitSon",
                           "PromptGitOnceki",
                           "PromptGitSonraki",
                           "PrompterHabereGit",
                           "HizBar",
                           "HizYukari",
                           "HizAsagi",
                           "HizBarKayan",
                           "HizBarKayanBelgeOran",
                           "OnizleEngineIsaretci",
                           "OnizleBosEkran",
                           "OnizleKomutAktif",
                           "OnizleKlavye",
                           "OnizleCerceve",
                           "OnizleBilgiPanel",
                           "OnizleBilgiKanal",
                           "EngineMonitorUygula",
                           "EngineMonitorNo",
                           "EngineBaglan",
                           "EngineAdres",
                           "EngineIcerikGetir",
                           "SpotYazi",
                           "SpotYaziGonder",
                           "SpotAl",
                           "SpotSayacYazi",
                           "SpotSayacVer",
                           "SpotSaatVer",
                           "SpotTarihVer",
                           "CihazListe",
                           "CCMetinKutu",
                           "DurumPanelYazi",
                           "DurumBaglanti",
                           "DurumBaglantiAdres",
                           "DurumSunucuPanel",
                           "DurumSurumDenetlePanel",
                           "DurumYerlesim",
                           "PanelStory",
                           "PanelPrompter",
                           "PanelAkis",
                           "SagSayfalar",
                           "BarDosya_SonDosyalar",
                           "AkisListeInews"})
        EXPECT_NE(ekran->findChild<QObject *>(ad), nullptr) << ad;
    EXPECT_EQ(ekran->EngineAdres->text(), "127.0.0.1");   // the remote engine's address
    EXPECT_EQ(ekran->windowTitle(), "Pravio Studio");
    // The editor in the centre, its story list in the story panel.
    EXPECT_TRUE(ekran->findChild<QWidget *>("PanelOrta")->isAncestorOf(ekran->Editor()));
    EXPECT_TRUE(ekran->findChild<QWidget *>("PanelStory")->isAncestorOf(ekran->Editor()->HaberListePaneli()));
}

TEST_F(AnaEkranXTest, OnShowTheEditorFitsAPrompterLineAndItsEditCommandsAreInTheMenu)
{
    ac();
    // The whole 1,900-px line in view, at the largest zoom step that shows it
    // (the page's scroll bar aside).
    const QWidget *v = ekran->Editor()->Gorunum();
    EXPECT_TRUE(bekle([&] {
        const int z = ekran->Editor()->Olcek();
        return z * 1900 <= v->width() * 100 && (z + 5) * 1900 > (v->width() - 20) * 100;
    })) << v->width()
        << " " << ekran->Editor()->Olcek();
    auto *duzen = ekran->findChild<QMenu *>("BarDuzen");
    ASSERT_NE(duzen, nullptr);
    EXPECT_EQ(duzen->actions(), ekran->Editor()->DuzenEylemleri());
    // The menu names the keys of the clipboard and history commands.
    const struct {
        const char *ad;
        QKeySequence tus;
    } tuslar[] = {{"HtActionUndoEylem", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                  {"HtActionRedoEylem", QKeySequence(Qt::CTRL | Qt::Key_Y)},
                  {"HtActionCutEylem", QKeySequence(Qt::CTRL | Qt::Key_X)},
                  {"HtActionCopyEylem", QKeySequence(Qt::CTRL | Qt::Key_C)},
                  {"HtActionPasteEylem", QKeySequence(Qt::CTRL | Qt::Key_V)},
                  {"BarDuzen_TumunuSec", QKeySequence(Qt::CTRL | Qt::Key_A)}};
    for (const auto &t : tuslar) {
        auto *a = ekran->findChild<QAction *>(t.ad);
        ASSERT_NE(a, nullptr) << t.ad;
        EXPECT_TRUE(duzen->actions().contains(a)) << t.ad;
        EXPECT_EQ(a->shortcut(), t.tus) << t.ad << " " << a->shortcut().toString().toStdString();
    }
}

TEST_F(AnaEkranXTest, ANewReleaseIsMarkedInTheStatusBar)
{
    // The release feed named in the settings, on loopback.
    QTcpServer http;
    ASSERT_TRUE(http.listen(QHostAddress::LocalHost, 0));
    QByteArray istek;
    QObject::connect(&http, &QTcpServer::newConnection, [&] {
        QTcpSocket *s = http.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, s, [&istek, s] {
            istek += s->readAll();
            if (!istek.contains("fv=3.9.1"))
                return;
            const QByteArray govde = "<Release Version=\"3.9.2\" Date=\"2026-11-30\"></Release>";
            s->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + QByteArray::number(govde.size())
                     + "\r\n\r\n" + govde);
            s->disconnectFromHost();
        });
    });
    ekAyar = QString("[Editor]\nReleaseServer=http://127.0.0.1:%1\n").arg(http.serverPort()).toLatin1();
    surumGecikme = 0;
    ac();
    EXPECT_TRUE(bekle([&] { return ekran->DurumSurumDenetlePanel->isVisible(); }, 10000));
    EXPECT_TRUE(istek.startsWith("POST /download/pravio/release.xml?"));
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());   // silent
}

TEST_F(AnaEkranXTest, HotKeysAndRemoteControllersActOnTheWindow)
{
    // A remote engine with remote control: the Studio reads the controllers.
    ekAyar = "RemoteController=1\n[Hotkeys]\nActive=1\n";
    ac();
    ASSERT_TRUE(baglan());
    ASSERT_NE(ekran->KumandaYonetim(), nullptr);
    EXPECT_TRUE(bool(ekran->KumandaYonetim()->OnKumandaOkundu));
    EXPECT_TRUE(bool(ekran->KumandaYonetim()->OnTusUzunBasildi));
    EXPECT_TRUE(Corvane::GlobalTuslar().Aktif());
    EXPECT_TRUE(bool(Corvane::GlobalTuslar().OnGlobalTus));

    // The hot keys end where the window's own buttons do.
    TStudioKumanda &k = *ekran->StudioKumanda();
    EXPECT_TRUE(k.KisayolIsle(Ayar.Kisayol_HizYukari, true, true, true));
    EXPECT_EQ(ekran->HizBar->value(), 1);
    EXPECT_TRUE(k.KisayolIsle(Ayar.Kisayol_BosEkran, true, true, true));
    EXPECT_TRUE(ekran->OnizleBosEkran->isChecked());
    EXPECT_TRUE(k.KisayolIsle(Ayar.Kisayol_BaslatDurdur, true, true, true));
    const auto l = komutBekle(3);
    EXPECT_TRUE(l.contains("PROMPTER HIZ 1")) << motor->gelen.constData();
    EXPECT_TRUE(l.contains("YAYIN EKRANBOS 1"));
    EXPECT_TRUE(l.contains("PROMPTER BASLADUR "));

    // Closing gives the keys back.
    ASSERT_TRUE(ekran->close());
    ekran.reset();
    EXPECT_FALSE(Corvane::GlobalTuslar().Aktif());
    EXPECT_FALSE(bool(Corvane::GlobalTuslar().OnGlobalTus));
}

TEST_F(AnaEkranXTest, ALocalEngineLeavesTheControllersToIt)
{
    ekAyar = "RemoteController=1\n";
    ac(true);
    EXPECT_EQ(ekran->KumandaYonetim(), nullptr);
}
