// The main window driving the real engine program on a loopback port: the
// Studio starts it, sends the script, plays, stops, jumps, shows messages
// and blanks the screen; a killed engine is followed back up.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"
#include "studio/ana/MotorGozcu.h"

#include "studio/editor/BetikEditor.h"
#include "studio/editor/FontDenetim.h"
#include "studio/editor/HaberListeModel.h"
#include "studio/editor/HaberListePanel.h"
#include "studio/onizle/OnizleCerceve.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/ProYardimci.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/WinYardimci.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/IslemciAclik.h"
#include "support/OnundenYazim.h"
#include "support/SahteMesaj.h"
#include "support/SahteNcs.h"
#include "support/DosyaYardim.h"
#include "support/Program.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QSlider>
#include <QTcpSocket>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>
#include <optional>

namespace {

// The message box of the output (bottom right, light grey above its text).
bool kutuGorunur(const QImage &g)
{
    return !g.isNull() && g.width() == 1920 && g.pixel(1920 - 16 - 558 + 10, 1080 - 16 - 120 + 8) == 0xFFDCDCDCu;
}

int renkSayisi(const QImage &g)
{
    QSet<QRgb> r;
    for (int y = 0; y < g.height(); y += 7)
        for (int x = 0; x < g.width(); x += 7)
            r.insert(g.pixel(x, y));
    return int(r.size());
}

// Ids of four characters or more: the story list keeps them, so the engine
// reports the same ids however late the list is rebuilt.
QString betik()
{
    QString h;
    for (int i = 0; i < 60; ++i)
        h += QString("<h1 id=\"story%1\">Story %1</h1><p>Line of text of story %1, long enough to fill a row.</p>")
                 .arg(i);
    return h;
}

// Stories long enough that the frame around the pointer shows one header only.
QString uzunBetik(int n)
{
    QString h;
    for (int i = 0; i < n; ++i) {
        h += QString("<h1 id=\"story%1\">Story %1</h1>").arg(i);
        for (int k = 0; k < 10; ++k)
            h +=
                QString("<p>Line %2 of story %1, the text the presenter reads aloud from the glass.</p>").arg(i).arg(k);
    }
    return h;
}

// Stories of every length: mostly a few lines, now and then one longer than
// the editor's view and the engine's frame, so the two layouts part ways.
QString takipBetik()
{
    QString h;
    for (int i = 0; i < 60; ++i) {
        h += QString("<h1 id=\"story%1\">Story %1</h1>").arg(i);
        const int satir = i % 9 == 4 ? 30 : 1 + (i * 5) % 7;
        for (int k = 0; k < satir; ++k)
            h +=
                QString("<p>Line %2 of story %1, the text the presenter reads aloud from the glass.</p>").arg(i).arg(k);
    }
    return h;
}

// The story at the editor's top line: the last header at or above it, give
// or take the header's own height (the margin above its text).
QString ustHaber(TBetikEditor *ed)
{
    static const QString js = QStringLiteral(R"((() => {
        let kod = '';
        for (const k of document.body.children) {
            const h = k.querySelector('h1');
            if (!h) continue;
            if (k.getBoundingClientRect().bottom <= 0) { kod = h.id; continue; }
            const r = h.getBoundingClientRect();
            if (!kod || r.top <= r.height) kod = h.id; else break;
        }
        return kod;
    })())");
    auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
    ed->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = {true, v}; });
    bekle([&] { return sonuc->first; });
    return sonuc->second.toString();
}

int haberNo(const QString &kod) { return kod.startsWith("story") ? kod.mid(5).toInt() : -1; }

// Rows of the story list drawn as the engine's active story.
QStringList aktifler(TAnaEkran &e)
{
    const THaberListeModel &m = e.Editor()->HaberModel();
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.index(i, 0).data(THaberListeModel::AktifRol).toBool())
            r << m.Haber(i)->Kod;
    return r;
}

QStringList gorunenler(TAnaEkran &e)
{
    const THaberListeModel &m = e.Editor()->HaberModel();
    QStringList r;
    for (int i = 0; i < m.rowCount(); ++i)
        if (m.index(i, 1).data(THaberListeModel::GorunurRol).toBool())
            r << m.Haber(i)->Kod;
    return r;
}

class AnaEkranMotorXTest : public AnaEkranTest {
protected:
    TMotorGozcu gozcu;

    void SetUp() override
    {
        AnaEkranTest::SetUp();
        ASSERT_TRUE(QFile::exists(programDizini() + "PravioEngine")) << "build PravioEngine first";
        port = bosPort();
        gozcu.port = port;
        Yaz(ev->calisma() + "PV Engine Settings.ini", QString("[Network]\nNetPort=%1\n").arg(port).toLatin1());
        ayarYaz(QString("[Engine]\nLocal=1\nLocalPort=%1\n").arg(port).toLatin1());
        ayarlariOku();
    }
    // The settings as read, with the engine found beside the program.
    void ayarlariOku()
    {
        AnaEkranTest::ayarlariOku();
        Ayar.DizinProgram = programDizini();
    }
    void ac()
    {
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
        // The engine leaves by itself; its lock goes with it.
        bekle([] { return !Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)); }, 20000);
        AnaEkranTest::TearDown();
    }
    bool bagliBekle(int msn = 60000)
    {
        return bekle(
            [&] { return ekran->IstemciYonetim()->Bagli() && ekran->DurumBaglantiAdres->text() == "127.0.0.1"; }, msn);
    }
    void promptVeGoster(const QString &html = betik())
    {
        ekran->Editor()->HtmlYukle(html);
        ekran->PromptVer->click();
        ASSERT_TRUE(gozcu.baglan());
        EXPECT_TRUE(bekle(
            [&] {
                const auto d = gozcu.durum();
                return d.value("PrompterAktifHaber") == "story0" && d.value("YayinKayanYuk").toInt() > 2000;
            },
            20000));
        EXPECT_TRUE(bekle([&] { return renkSayisi(gozcu.goruntu()) > 1; }, 20000));   // text on the output
    }
};

}   // namespace

TEST_F(AnaEkranMotorXTest, TheStudioStartsItsEngineAndDrivesIt)
{
    ASSERT_FALSE(Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)));
    ac();
    // The window alone starts no engine: the operator's Prompt does.
    dinlen(1000);
    EXPECT_FALSE(Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)));
    EXPECT_EQ(ekran->DurumBaglantiAdres->text(), "(Not Connected)");
    promptVeGoster();
    ASSERT_TRUE(bagliBekle()) << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_TRUE(Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)));

    // Play at 5, stop, jumps.
    ekran->HizBar->setValue(5);
    ekran->PromptBaslat->click();
    EXPECT_TRUE(bekle([&] { return gozcu.durum().value("PrompterHiz") == "5"; }, 10000));
    EXPECT_TRUE(bekle([&] { return gozcu.durum().value("YayinKayanKonum").toInt() > 20; }, 10000));
    ekran->PromptDurdur->click();
    QString konum;
    EXPECT_TRUE(bekle(
        [&] {
            const QString once = gozcu.durum().value("YayinKayanKonum");
            dinlen(300);
            konum = gozcu.durum().value("YayinKayanKonum");
            return once == konum;
        },
        10000));
    ekran->PromptGitSon->click();
    EXPECT_TRUE(bekle([&] { return gozcu.durum().value("PrompterAktifHaber") == "story59"; }, 10000));
    // The status poll moves the position bar's text.
    EXPECT_TRUE(bekle([&] { return ekran->HizBarKayanBelgeOran->text().chopped(1).toInt() > 50; }, 10000))
        << ekran->HizBarKayanBelgeOran->text().toStdString();
    ekran->PromptGitBas->click();
    EXPECT_TRUE(bekle(
        [&] {
            const auto d = gozcu.durum();
            return d.value("YayinKayanKonum") == "0" && d.value("PrompterAktifHaber") == "story0";
        },
        10000));
    ekran->PromptGitSonraki->click();
    EXPECT_TRUE(bekle([&] { return gozcu.durum().value("YayinKayanKonum").toInt() > 0; }, 10000));

    // A message on the output, then away again.
    ekran->SpotYazi->setEditText("Stand by");
    ekran->SpotYaziGonder->click();
    EXPECT_TRUE(bekle([&] { return kutuGorunur(gozcu.goruntu()); }, 10000));
    ekran->SpotAl->click();
    EXPECT_TRUE(bekle([&] { return !kutuGorunur(gozcu.goruntu()); }, 10000));

    // Blank screen and back.
    ekran->OnizleBosEkran->click();
    EXPECT_TRUE(bekle([&] { return renkSayisi(gozcu.goruntu()) == 1; }, 10000));
    ekran->OnizleBosEkran->click();
    EXPECT_TRUE(bekle([&] { return renkSayisi(gozcu.goruntu()) > 1; }, 10000));

    // "Close Local Engine": the engine goes.
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineKapat->click();
    EXPECT_TRUE(bekle([] { return !Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)); }, 20000));
    EXPECT_TRUE(bekle([&] { return ekran->DurumBaglantiAdres->text() == "(Not Connected)"; }));
}

// Close Local Engine is the operator's own: no loss is reported, and the
// engine the next Prompt starts is previewed as the first one was. The X
// server may give the new engine's window the id of the old one.
TEST_F(AnaEkranMotorXTest, EachEngineOfASessionIsPreviewedAndItsCloseIsNoLoss)
{
    ac();
    const auto onizleDolu = [&] {
        return renkSayisi(ekran->OnizleCerceve->Onizle()->Resim().convertToFormat(QImage::Format_RGB32)) > 1;
    };
    for (int tur = 0; tur < 3; ++tur) {
        SCOPED_TRACE(tur);
        promptVeGoster();
        ASSERT_TRUE(bagliBekle()) << ekran->DurumPanelYazi->text().toStdString();
        EXPECT_TRUE(ekran->OnizleKomutAktif->isChecked());
        EXPECT_TRUE(bekle(onizleDolu, 20000)) << "engine window " << TProYardimci::EnginePencereBul();

        mesaj->cevaplar = {TMesajCevap::Evet};
        ekran->EngineKapat->click();
        ASSERT_TRUE(bekle([] { return !Corvane::MutexVar(QString::fromLatin1(Corvane::EngineMutexAdi)); }, 20000));
        EXPECT_TRUE(bekle([&] { return ekran->DurumBaglantiAdres->text() == "(Not Connected)"; }));
        // No picture of an engine that is gone, so the next one's is its own.
        EXPECT_TRUE(bekle([&] { return ekran->OnizleCerceve->Onizle()->Resim().isNull(); }));
        dinlen(300);
        EXPECT_FALSE(ekran->DurumPanelYazi->text().contains("lost")) << ekran->DurumPanelYazi->text().toStdString();
        EXPECT_TRUE(mesaj->bilgiler.isEmpty()) << mesaj->bilgiler.join('|').toStdString();
        gozcu.s.abort();
    }
}

// The jump marker goes where the caret is, and "Jump to cursor" brings that
// line of the engine's output to the pointer.
TEST_F(AnaEkranMotorXTest, JumpToCursorBringsTheCaretLineToThePointer)
{
    // The arrow pointer, 40 % down the output.
    Yaz(ev->calisma() + "PV Engine Settings.ini",
        QString("[Network]\nNetPort=%1\n[Prompt]\nPointerVisible=1\nPointerArrowPos=40\n").arg(port).toLatin1());
    ac();
    QString h = betik();
    h.replace("<p>Line of text of story 40, long enough to fill a row.</p>",
              "<p style=\"color:#ff0000\">Marked line of story 40</p>");
    promptVeGoster(h);
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000));
    ASSERT_TRUE(ekran->Editor()->MetinBul("Marked line"));
    ekran->PrompterHabereGit->click();
    EXPECT_TRUE(ekran->Editor()->Html().contains("<p style=\"color:#ff0000\"><promptercursor/>Marked line"))
        << qPrintable(ekran->Editor()->Html());
    // The jump lands once the script with the marker is laid out.
    ASSERT_TRUE(bekle(
        [&] {
            const QString once = gozcu.durum().value("YayinKayanKonum");
            dinlen(300);
            return once.toInt() > 0 && gozcu.durum().value("YayinKayanKonum") == once;
        },
        20000));

    // The picture holds the script without the pointer, whose arrow box spans
    // 129 px from 40 % of the remaining height: its foot is at row 509.
    const int okAlt = int(0.40 * (1080 - 129) + 129);
    int kirmiziUst = -1;
    ASSERT_TRUE(bekle(
        [&] {
            const QImage g = gozcu.goruntu();
            kirmiziUst = -1;
            for (int y = 0; y < g.height() && kirmiziUst < 0; ++y)
                for (int x = 0; x < g.width(); x += 2) {
                    const QRgb p = g.pixel(x, y);
                    if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60) {
                        kirmiziUst = y;
                        break;
                    }
                }
            return kirmiziUst >= 0;
        },
        10000));
    // The line's top sits at the arrow's foot; its letters' ink starts lower by
    // the font's ascent less the tallest letter's height, in the face the
    // engine draws the script's style in. Rounding of the position and the
    // edge of the ink are worth a few pixels; what a wrong jump moves (a
    // paragraph's margin of 0.1 em, the baseline, a line) is far more than a
    // twentieth of a line.
    const QString stil = ekran->Editor()->EditorStilOlustur(true);
    ASSERT_FALSE(stil.contains(QRegularExpression("(^|\\s)body \\{[^}]*line-height"))) << qPrintable(stil);
    const QFontMetricsF fm(TFontDenetim::MotorFont(TFontDenetim::Aileler(TFontDenetim::StilAilesi(stil)),
                                                   Ayar.AktifProfil.Editor_DefaultFontSize));
    const double murekkepUst = okAlt + fm.ascent() + fm.tightBoundingRect("Marked line of story 40").top();
    const double pay = fm.height() / 20;
    EXPECT_NEAR(kirmiziUst, murekkepUst, pay) << "ascent " << fm.ascent() << ", line " << fm.height();
}

// The story list and the editor follow the engine on air; the highlight goes with the engine.
TEST_F(AnaEkranMotorXTest, TheStoryListAndTheEditorFollowTheEngineOnAir)
{
    ac();
    promptVeGoster();
    ASSERT_TRUE(bagliBekle());
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000));
    ekran->Editor()->HaberListeGuncelle(-1);
    ASSERT_TRUE(bekle([&] { return aktifler(*ekran) == QStringList{"story0"}; }, 10000))
        << aktifler(*ekran).join(',').toStdString();
    ekran->findChild<QToolButton *>("EngineTakipBtn")->click();

    // At speed 10 every story the engine passes is highlighted in its turn.
    ekran->HizBar->setValue(10);
    ekran->PromptBaslat->click();
    QSet<QString> motorda, listede;
    ASSERT_TRUE(bekle(
        [&] {
            motorda.insert(gozcu.durum().value("PrompterAktifHaber"));
            for (const QString &k : aktifler(*ekran))
                listede.insert(k);
            return motorda.contains("story6");
        },
        60000))
        << QStringList(motorda.values()).join(',').toStdString() << " / "
        << gozcu.durum().value("YayinKayanKonum").toStdString();
    ekran->PromptDurdur->click();
    QString son;
    ASSERT_TRUE(bekle(
        [&] {
            const QString once = gozcu.durum().value("PrompterAktifHaber");
            dinlen(600);
            son = gozcu.durum().value("PrompterAktifHaber");
            return once == son;
        },
        20000));
    EXPECT_TRUE(bekle([&] { return aktifler(*ekran) == QStringList{son}; }, 5000));
    motorda.insert(son);
    for (const QString &k : aktifler(*ekran))
        listede.insert(k);
    motorda.remove(QString());
    for (const QString &k : motorda)
        EXPECT_TRUE(listede.contains(k)) << k.toStdString();
    // The editor goes to the engine's place. The position maps by proportion over
    // two layouts of their own (and the engine's story is the first header in a
    // whole frame), so the editor may show a few stories before it.
    const auto yakin = [&](const QString &kod) {
        const QStringList g = gorunenler(*ekran);
        const int n = kod.mid(5).toInt();
        for (int i = n - 6; i <= n; ++i)
            if (g.contains(QString("story%1").arg(i)))
                return true;
        return false;
    };
    EXPECT_TRUE(bekle([&] { return yakin(son); }, 5000))
        << son.toStdString() << ": " << gorunenler(*ekran).join(',').toStdString();

    // Further down, stopped: the editor follows there too.
    ekran->IstemciKomutGonder("GIT", "BASLIK", "story45");
    ASSERT_TRUE(bekle([&] { return gozcu.durum().value("PrompterAktifHaber") == "story45"; }, 10000));
    EXPECT_TRUE(bekle([&] { return aktifler(*ekran) == QStringList{"story45"}; }, 5000));
    EXPECT_TRUE(bekle([&] { return yakin("story45"); }, 5000)) << gorunenler(*ekran).join(',').toStdString();

    // The engine goes: so does the highlight.
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineKapat->click();
    EXPECT_TRUE(bekle([&] { return aktifler(*ekran).isEmpty(); }, 10000));
}

// With Scroll Tracking on, the story at the editor's top is the one the
// engine reports as its active story, at every place of a long script while
// it scrolls, in both tracking paces.
TEST_F(AnaEkranMotorXTest, ScrollTrackingKeepsTheEnginesStoryAtTheTopOfTheEditor)
{
    ac();
    promptVeGoster(takipBetik());
    ASSERT_TRUE(bagliBekle());
    TBetikEditor *ed = ekran->Editor();
    ASSERT_TRUE(bekle([&] { return ed->SayfaHazir(); }, 20000));
    ed->HaberListeGuncelle(-1);
    auto *takip = ekran->findChild<QToolButton *>("EngineTakipBtn");
    ASSERT_TRUE(takip);
    struct Kip {
        const char *ad;
        bool surekli;
        int sure;   // ms from the status that reports a story
    };
    for (const Kip &k : {Kip{"every 2 s", false, 2500}, Kip{"continuous", true, 700}}) {
        SCOPED_TRACE(k.ad);
        Ayar.Editor_TakipSurekli = k.surekli;
        if (!takip->isChecked())
            takip->click();
        for (const int n : {3, 14, 27, 38, 43, 45, 49, 54, 59}) {
            SCOPED_TRACE(n);
            // There, and scrolling on from there.
            ekran->IstemciKomutGonder("GIT", "BASLIK", QString("story%1").arg(n));
            ekran->IstemciKomutGonder("PROMPTER", "HIZ", "3");
            ASSERT_TRUE(bekle(
                [&] {
                    const int m = haberNo(EngineDurum.PrompterAktifHaber);
                    return m >= n && m <= n + 2;
                },
                10000))
                << EngineDurum.PrompterAktifHaber.toStdString();
            // The engine scrolls on while the page is asked, and a loaded
            // machine answers late: any story the engine reported since the
            // jump is one the editor has rightly followed it to.
            QStringList gecilen;
            const auto gec = [&] {
                if (!gecilen.contains(EngineDurum.PrompterAktifHaber))
                    gecilen << EngineDurum.PrompterAktifHaber;
            };
            QString ust;
            EXPECT_TRUE(bekle(
                [&] {
                    gec();
                    ust = ustHaber(ed);
                    gec();
                    return !ust.isEmpty() && gecilen.contains(ust);
                },
                k.sure))
                << "engine " << gecilen.join(' ').toStdString() << ", editor " << ust.toStdString();
        }
    }
    ekran->PromptDurdur->click();
    EXPECT_TRUE(ed->EngineTakip());
}

// Five stories typed ahead of the Studio (starved with PRAVIO_EDITOR_ACLIK=1,
// as the editor's own test), then Prompt at once: the engine holds every typed
// line and header, in order.
TEST_F(AnaEkranMotorXTest, TypingAheadAndPromptAtOnceTheEngineHoldsEveryLine)
{
    ac();
    // The engine running first: started while we are starved it would be too.
    ekran->PromptVer->click();
    ASSERT_TRUE(bagliBekle()) << ekran->DurumPanelYazi->text().toStdString();
    ASSERT_TRUE(gozcu.baglan());
    TBetikEditor *editor = ekran->Editor();
    editor->HtmlYukle(QStringLiteral("<html><head></head><body><p><br></p></body></html>"));
    ASSERT_TRUE(bekle([&] { return editor->SayfaHazir(); }, 20000));
    editor->Gorunum()->setFocus();
    ASSERT_TRUE(bekle([&] { return editor->Gorunum()->focusProxy() && editor->Gorunum()->focusProxy()->hasFocus(); }));
    editor->Gorunum()->page()->runJavaScript(
        QStringLiteral("document.body.focus(); document.getSelection().collapse(document.querySelector('p'), 0)"));
    editor->Html();
    std::optional<TOnundenYazim> yazim;
    {
        std::optional<TIslemciAclik> aclik;
        if (qEnvironmentVariableIntValue("PRAVIO_EDITOR_ACLIK"))
            aclik.emplace();
        yazim.emplace(editor);
        ekran->PromptVer->click();
    }
    ASSERT_TRUE(yazim->Tamam());
    EXPECT_TRUE(mesaj->hatalar.isEmpty()) << mesaj->hatalar.join('|').toStdString();
    // Ids and the hard spaces the browser writes for typed ones aside.
    auto motorda = [&] {
        return QString::fromUtf8(gozcu.betik(5000))
            .remove(QRegularExpression(QStringLiteral(" id=\"[^\"]*\"")))
            .replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    };
    QString son;
    EXPECT_TRUE(bekle([&] { return yazim->Eksikler(son = motorda()).isEmpty(); }, 30000))
        << qPrintable(yazim->Eksikler(son).join('|')) << "\n"
        << qPrintable(son);
}

// No engine on the port at first: the failed Connect keeps trying, and an
// engine started later is taken up without another click.
TEST_F(AnaEkranMotorXTest, AFailedConnectIsTakenUpByAnEngineStartedLater)
{
    ayarYaz(QString("[Engine]\nLocal=0\nRemoteAddress=127.0.0.1\nRemotePort=%1\n").arg(port).toLatin1());
    ayarlariOku();
    ac();
    ekran->EngineBaglan->click();
    ASSERT_TRUE(bekle([&] { return mesaj->bilgiler.contains("Can not connected!"); }));
    EXPECT_FALSE(ekran->EngineBaglan->isChecked());
    EXPECT_EQ(ekran->DurumBaglantiAdres->text(), "(Not Connected)");

    QProcess motor;
    motor.start(programDizini() + "PravioEngine", {});
    ASSERT_TRUE(motor.waitForStarted(10000));
    EXPECT_TRUE(bagliBekle()) << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_TRUE(ekran->EngineBaglan->isChecked());
    EXPECT_EQ(mesaj->bilgiler.count("Can not connected!"), 1);
    promptVeGoster();   // the link carries the script on air
    ekran->IstemciKomutGonder("PROGRAM", "KAPAT");
    EXPECT_TRUE(motor.waitForFinished(20000));
}

// F12, "Jump to cursor" on a header, and the story list's jump each bring
// the story under the engine's pointer.
TEST_F(AnaEkranMotorXTest, EveryJumpBringsTheStoryUnderThePointer)
{
    Yaz(ev->calisma() + "PV Engine Settings.ini",
        QString("[Network]\nNetPort=%1\n[Prompt]\nPointerVisible=1\nPointerArrowPos=40\n").arg(port).toLatin1());
    ac();
    promptVeGoster(uzunBetik(50));
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000));
    ekran->Editor()->HaberListeGuncelle(-1);
    struct Durum {
        const char *ad;
        std::function<void()> yap;
    };
    const std::vector<Durum> durumlar = {
        {"F12 in the editor",
         [&] {
             ASSERT_TRUE(ekran->Editor()->MetinBul("Line 1 of story 40,"));
             // The engine's full-screen window may have the focus: the operator clicks back.
             ekran->activateWindow();
             (void)QTest::qWaitForWindowActive(ekran.get());   // best effort; the test goes on either way
             QWebEngineView *v = ekran->Editor()->Gorunum();
             v->setFocus();
             ASSERT_TRUE(bekle([&] { return v->focusProxy() && v->focusProxy()->hasFocus(); }));
             QTest::keyClick(v->focusProxy(), Qt::Key_F12);
         }},
        {"Jump to cursor at the start of the header",
         [&] {
             ASSERT_TRUE(ekran->Editor()->HabereGit(40));
             ekran->PrompterHabereGit->click();
             EXPECT_TRUE(ekran->Editor()->Html().contains("<h1 id=\"story40\"><promptercursor/>Story 40"));
         }},
        {"Jump To Story, Yes",
         [&] {
             auto *g = ekran->findChild<THaberListeGrid *>("HaberListe");
             g->SatirSec(40);
             mesaj->cevaplar = {TMesajCevap::Evet};
             ekran->findChild<QAbstractButton *>("HaberListeHabereGit")->click();
         }},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        ekran->PromptGitBas->click();
        ASSERT_TRUE(bekle([&] { return gozcu.durum().value("PrompterAktifHaber") == "story0"; }, 10000));
        d.yap();
        EXPECT_TRUE(bekle([&] { return gozcu.durum().value("PrompterAktifHaber") == "story40"; }, 10000))
            << gozcu.durum().value("PrompterAktifHaber").toStdString();
    }
}

TEST_F(AnaEkranMotorXTest, AKilledEngineIsFollowedBackUp)
{
    // This engine is the test's own, so the test can kill it.
    QProcess motor;
    const auto baslat = [&] {
        motor.start(programDizini() + "PravioEngine", {});
        return motor.waitForStarted(10000) && gozcu.baglan();
    };
    ASSERT_TRUE(baslat());
    ac();
    promptVeGoster();   // connects to the engine that runs
    ASSERT_TRUE(bagliBekle());
    const QString belge = ekran->Editor()->Html();

    motor.kill();
    motor.waitForFinished(10000);
    gozcu.s.abort();
    EXPECT_TRUE(bekle([&] { return ekran->DurumBaglantiAdres->text() == "(Not Connected)"; }, 10000));
    EXPECT_TRUE(ekran->DurumPanelYazi->text().contains("lost")) << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_EQ(ekran->Editor()->Html(), belge);
    EXPECT_TRUE(mesaj->bilgiler.isEmpty());

    ASSERT_TRUE(baslat());
    ASSERT_TRUE(bagliBekle());
    promptVeGoster();   // the same document goes on air again
    ekran->IstemciKomutGonder("PROGRAM", "KAPAT");
    EXPECT_TRUE(motor.waitForFinished(20000));
}

TEST_F(AnaEkranMotorXTest, AMosRunningOrderGoesOnAirAndThePreviewShowsIt)
{
    const quint16 ust = bosPort();
    ayarYaz(QString("[Engine]\nLocal=1\nLocalPort=%1\n[Mos]\nPortLower=%2\nPortUpper=%3\n")
                .arg(port)
                .arg(bosPort())
                .arg(ust)
                .toLatin1());
    ayarlariOku();
    ac();

    SahteNcs ncs;
    ASSERT_TRUE(ncs.baglan(ust));
    QString ro = "<mos><mosID>Pravio</mosID><ncsID>NCS</ncsID><messageID>3</messageID><roCreate><roID>R1</roID>"
                 "<roSlug>Noon</roSlug>";
    for (const char *k : {"A001", "A002", "A003"})
        ro += QString("<story><storyID>%1</storyID><storySlug>Story %1</storySlug></story>").arg(k);
    ASSERT_TRUE(ncs.gonder(ro + "</roCreate></mos>"));
    ASSERT_TRUE(bekle([&] { return ekran->AkisListeMos->count() == 1; }));
    const QRect r = ekran->AkisListeMos->visualItemRect(ekran->AkisListeMos->item(0));
    QTest::mouseClick(ekran->AkisListeMos->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(ekran->AkisListeMos->viewport(), Qt::LeftButton, {}, r.center());
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->Html().contains("Story A003"); }));

    ekran->PromptVer->click();
    ASSERT_TRUE(gozcu.baglan());
    EXPECT_TRUE(bekle([&] { return gozcu.durum().value("PrompterAktifHaber") == "A001"; }, 20000));

    // The preview captures the engine's window into the frame once the
    // button (re)starts it with the window there.
    ASSERT_TRUE(bekle([] { return TProYardimci::EnginePencereBul() != 0; }, 20000));
    if (ekran->OnizleKomutAktif->isChecked())
        ekran->OnizleKomutAktif->click();
    EXPECT_FALSE(ekran->findChild<QTimer *>("EkranYakalaSaat")->isActive());
    ekran->OnizleKomutAktif->click();
    EXPECT_TRUE(bekle(
        [&] { return renkSayisi(ekran->OnizleCerceve->Onizle()->Resim().convertToFormat(QImage::Format_RGB32)) > 1; },
        20000));
    EXPECT_TRUE(ekran->findChild<QTimer *>("EkranYakalaSaat")->isActive());
    EXPECT_TRUE(ekran->OnizleCerceve->Onizle()->isVisible());
}
