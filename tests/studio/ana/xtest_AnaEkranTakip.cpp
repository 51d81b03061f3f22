// The main window following a stand-in engine: the engine's active story in
// the story list, the list and the editor following it, and the jumps that
// send the engine to the caret.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "studio/editor/HaberListeModel.h"
#include "studio/editor/HaberListePanel.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include "support/Bekle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"
#include "support/SahteMotor.h"

#include <QGraphicsEffect>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Builds n stories whose ids count from zero, so betik(3) gives story0, story1 and story2. Each
// id's number is also the story's row in the list, and the tests rely on this when they send
// "story50" and expect row 50.
QString betik(int n)
{
    QString h;
    for (int i = 0; i < n; ++i)
        h += QString("<h1 id=\"story%1\">Story %1</h1><p>Line of text of story %1.</p>").arg(i);
    return h;
}

class AnaEkranTakipXTest : public AnaEkranTest {
protected:
    // EngineDurum is global and outlives a test, so it is emptied here. Otherwise a wait on one of
    // its fields could be met by the status an earlier test left behind.
    void SetUp() override
    {
        AnaEkranTest::SetUp();
        EngineDurum = TEngineDurum();
        motorKur();
    }
    // A script on the page with its story list built.
    bool yukle(int n)
    {
        // The list is built only once the page reports ready, with up to 20 seconds allowed for
        // that. The result is false on a timeout or when the row count is not n, so callers assert
        // on it before using any row.
        ekran->Editor()->HtmlYukle(betik(n));
        if (!bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000))
            return false;
        ekran->Editor()->HaberListeGuncelle(-1);
        return ekran->Editor()->HaberModel().rowCount() == n;
    }
    // Sends one status message as the engine would. The parameters run story, position, height,
    // but the template takes the height as %2 and the position as %3, so the arg calls must keep
    // their own order. With the defaults, both numbers go out as 0.
    void durumGonder(const QString &aktif, int konum = 0, int yuk = 0)
    {
        motor->gonder(QString("<pravio komut=\"DURUM\" param=\"BILGI\"><PRAVIO>\r<DURUM PrompterAktifHaber=\"%1\" "
                              "YayinCerceveYuk=\"1080\" YayinKayanYuk=\"%2\" YayinKayanKonum=\"%3\" /></PRAVIO>"
                              "</pravio>\r\n")
                          .arg(aktif)
                          .arg(yuk)
                          .arg(konum)
                          .toUtf8());
    }
    THaberListeGrid *grid() { return ekran->findChild<THaberListeGrid *>("HaberListe"); }
    QToolButton *takipBtn() { return ekran->findChild<QToolButton *>("EngineTakipBtn"); }
    // Rows the model marks as the engine's active story.
    QList<int> aktifSatirlar()
    {
        // Returns every marked row, not just the first, so comparing with a one-element list also
        // proves that the previous story lost its mark.
        const THaberListeModel &m = ekran->Editor()->HaberModel();
        QList<int> r;
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.index(i, 0).data(THaberListeModel::AktifRol).toBool())
                r << i;
        return r;
    }
    // The drawn colour inside a row's number cell, away from its text.
    QRgb satirRenk(int satir)
    {
        // The pixel lies two in from the cell's top left corner. The mask drops the alpha byte, so
        // the result compares directly with a plain value such as 0xFF6347. The row has to be in
        // view, since only the viewport is grabbed.
        THaberListeGrid *g = grid();
        const QRect r = g->visualRect(g->model()->index(satir, 0));
        return g->viewport()->grab().toImage().pixel(r.left() + 2, r.top() + 2) & 0xFFFFFFu;
    }
    bool satirGorunur(int satir)
    {
        THaberListeGrid *g = grid();
        // rowAt gives -1 below the last row. A negative alt therefore means that the list ends
        // inside the viewport, and every row from ust down counts as visible. A row that is only
        // partly shown at either edge counts too.
        const int ust = g->rowAt(0), alt = g->rowAt(g->viewport()->height() - 1);
        return satir >= ust && (alt < 0 || satir <= alt);
    }
    // The jump-to-cursor sequence: the script carries the marker where the text says.
    void imleceGitBekle(const QString &isaretli)
    {
        // A jump is four commands in a fixed order: text, style, apply, go to the marker. The
        // ASSERTs here leave only this helper, so a calling test carries on after a failure.
        const QList<QByteArray> l = komutBekle(4, 15000);
        ASSERT_EQ(l.size(), 4) << l.join('|').constData();
        ASSERT_TRUE(l[0].startsWith("ICERIK YAZI "));
        // "ICERIK YAZI " is 12 characters long, so mid(12) is the bare Base64 payload, which holds
        // the script as UTF-8.
        const QString yazi = QString::fromUtf8(QByteArray::fromBase64(l[0].mid(12)));
        EXPECT_TRUE(yazi.contains(isaretli)) << qPrintable(yazi);
        // Exactly one marker may be present: one left over from an earlier jump would make the
        // target ambiguous.
        EXPECT_EQ(yazi.count("<promptercursor"), 1);
        EXPECT_TRUE(l[1].startsWith("ICERIK STIL "));
        EXPECT_EQ(l[2], "ICERIK UYGULA ");
        EXPECT_EQ(l[3], "GIT IMLEC ");
    }
};

}   // namespace

TEST_F(AnaEkranTakipXTest, TheEnginesActiveStoryIsHighlightedWhileConnected)
{
    ac();
    ASSERT_TRUE(yukle(3));
    ASSERT_TRUE(baglan());
    const QRgb tomato = 0xFF6347;
    durumGonder("story1");
    ASSERT_TRUE(bekle([&] { return aktifSatirlar() == QList<int>{1}; }));
    // The mark in the model and the painted colour are waited for separately, as the repaint may
    // come later than the data change.
    EXPECT_TRUE(bekle([&] { return satirRenk(1) == tomato; }));
    EXPECT_NE(satirRenk(0), tomato);
    durumGonder("story2");
    ASSERT_TRUE(bekle([&] { return aktifSatirlar() == QList<int>{2}; }));
    EXPECT_TRUE(bekle([&] { return satirRenk(2) == tomato && satirRenk(1) != tomato; }));
    // A rebuild of the list keeps it.
    ekran->Editor()->HaberListeGuncelle(-1);
    // Checked without waiting: the rebuild itself has to carry the mark over, with no new status
    // from the engine.
    EXPECT_EQ(aktifSatirlar(), QList<int>{2});

    // The engine goes: so does the highlight.
    motor->kes();
    EXPECT_TRUE(bekle([&] { return aktifSatirlar().isEmpty(); }));
    EXPECT_TRUE(bekle([&] { return satirRenk(2) != tomato; }));

    // Back, and the operator's disconnect takes it away as well.
    ASSERT_TRUE(bekle([&] { return ekran->IstemciYonetim()->Bagli() && motor->bagliMi(); }));
    // Row 0 differs from the row marked before the cut, so a stale mark on row 2 cannot satisfy
    // the next wait.
    durumGonder("story0");
    ASSERT_TRUE(bekle([&] { return aktifSatirlar() == QList<int>{0}; }));
    // The answer has to be in place before the click, because the disconnect asks its question
    // during it. The mark is then expected to be gone as soon as click returns.
    mesaj->cevaplar = {TMesajCevap::Evet};
    ekran->EngineBaglan->click();
    EXPECT_TRUE(aktifSatirlar().isEmpty());
}

TEST_F(AnaEkranTakipXTest, TheListFollowsTheEnginesStoryWhileTrackingIsOn)
{
    ac();
    // Sixty stories are more than the list can show at once. The check on row 50 below confirms
    // this, as otherwise no scrolling could be observed.
    ASSERT_TRUE(yukle(60));
    ASSERT_TRUE(baglan());
    ASSERT_EQ(grid()->rowAt(0), 0);
    ASSERT_FALSE(satirGorunur(50));
    durumGonder("story50");   // not following yet: the list stays
    ASSERT_TRUE(bekle([&] { return aktifSatirlar() == QList<int>{50}; }));
    EXPECT_EQ(grid()->rowAt(0), 0);

    takipBtn()->click();
    ASSERT_TRUE(ekran->Editor()->EngineTakip());
    struct Durum {
        const char *kod;
        int satir;
        int ust;   // the top row it gives (-1: only in view)
    };
    // Below the list, above it (it becomes the top row), below again.
    for (const Durum &d : {Durum{"story52", 52, -1}, Durum{"story3", 3, 3}, Durum{"story40", 40, -1}}) {
        SCOPED_TRACE(d.kod);
        durumGonder(d.kod);
        EXPECT_TRUE(bekle([&] { return aktifSatirlar() == QList<int>{d.satir} && satirGorunur(d.satir); }))
            << grid()->rowAt(0);
        if (d.ust >= 0)
            EXPECT_EQ(grid()->rowAt(0), d.ust);
    }

    takipBtn()->click();   // released: the list stays where it is
    // Row 1 lies above the current view, so a list that still followed the engine would have to
    // move and change this top row.
    const int ust = grid()->rowAt(0);
    durumGonder("story1");
    ASSERT_TRUE(bekle([&] { return aktifSatirlar() == QList<int>{1}; }));
    EXPECT_EQ(grid()->rowAt(0), ust);
}

TEST_F(AnaEkranTakipXTest, TheListKeepsItsTopRowAcrossARebuild)
{
    ac();
    ASSERT_TRUE(yukle(60));
    // A row number of zero or more becomes the top row after the rebuild, while -1 keeps the
    // present one.
    ekran->Editor()->HaberListeGuncelle(25);
    EXPECT_EQ(grid()->rowAt(0), 25);
    EXPECT_EQ(ekran->Editor()->HaberListeUstSatir(), 25);
    // An edit rebuilds it with -1: the operator's place stays.
    ekran->Editor()->HtmlYukle(betik(60) + "<p>More</p>");
    ASSERT_TRUE(bekle([&] { return ekran->Editor()->SayfaHazir(); }, 20000));
    ekran->Editor()->HaberListeGuncelle(-1);
    EXPECT_EQ(grid()->rowAt(0), 25);
    ekran->Editor()->HaberListeGuncelle(40);
    EXPECT_EQ(ekran->Editor()->HaberListeUstSatir(), 40);
}

TEST_F(AnaEkranTakipXTest, ScrollTrackingFollowsTheEnginesPositionUntilReleased)
{
    ac();
    ASSERT_TRUE(yukle(60));
    ASSERT_TRUE(baglan());
    QToolButton *b = takipBtn();
    auto *saat = ekran->Editor()->findChild<QTimer *>("EditorEngineTakipSaat");
    ASSERT_TRUE(b && saat);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(saat->isActive());
    EXPECT_FALSE(b->graphicsEffect()->isEnabled());

    // Half way through the engine's text: the editor shows the middle stories.
    const int h = ekran->Editor()->Gorunum()->height();
    // The position is the midpoint between the view's height and the text's height: with h at 600
    // it is 10300 of 20000. For 60 stories, the first visible one is then expected near row 30,
    // and 27 to 31 is accepted.
    durumGonder("story30", (20000 + h) / 2, 20000);
    // The status must have arrived before the click, so that tracking starts from this position
    // and not from the empty state.
    ASSERT_TRUE(bekle([] { return EngineDurum.YayinKayanYuk == 20000; }));
    b->click();
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(saat->isActive());
    EXPECT_EQ(saat->interval(), 2000);
    EXPECT_TRUE(b->graphicsEffect()->isEnabled());
    EXPECT_EQ(b->property("yaziRenk").toUInt(), 0xFF7FFFD4u);
    // Gives the first row the model flags as visible in the editor, or -1 when none is, which
    // fails the range check below.
    const auto ilkGorunen = [&] {
        const THaberListeModel &m = ekran->Editor()->HaberModel();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.index(i, 1).data(THaberListeModel::GorunurRol).toBool())
                return i;
        return -1;
    };
    EXPECT_TRUE(bekle([&] { return ilkGorunen() >= 27 && ilkGorunen() <= 31; }, 5000)) << ilkGorunen();
    // The next tick follows the next status: the top.
    durumGonder("story0", 0, 20000);
    // With a tick every 2000 ms, the 5000 ms limit leaves room for two ticks after the status is
    // sent.
    EXPECT_TRUE(bekle([&] { return ekran->Editor()->DikeyKaydirmaGetir() == 0; }, 5000));

    b->click();
    EXPECT_FALSE(saat->isActive());
    EXPECT_FALSE(b->graphicsEffect()->isEnabled());
    EXPECT_EQ(b->property("yaziRenk").toUInt(), 0xFFF0F8FFu);

    // Continuous tracking ticks every half second.
    Ayar.Editor_TakipSurekli = true;
    // The setting was changed while tracking was off, and the new interval is expected as soon as
    // it is switched on.
    b->click();
    EXPECT_EQ(saat->interval(), 500);
    b->click();

    // Every release of the toggle.
    Yaz(ev->calisma() + "acilan.pravio", betik(5).toUtf8());
    mesaj->acYolu = ev->calisma() + "acilan.pravio";
    struct Birakan {
        const char *ad;
        std::function<void()> yap;
    };
    const std::vector<Birakan> birakanlar = {
        {"click in the editor",
         [&] {
             // The web view passes its input to a child widget, its focus proxy, so the click goes
             // there. The view itself is used only if there is no proxy.
             QWidget *w = ekran->Editor()->Gorunum()->focusProxy();
             QTest::mouseClick(w ? w : ekran->Editor()->Gorunum(), Qt::LeftButton, {}, QPoint(20, 20));
         }},
        {"double click in the story list",
         [&] {
             const QRect r = grid()->visualRect(grid()->model()->index(2, 1));
             QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, r.center());
         }},
        {"new document", [&] { ekran->MenuDosyaYeniClick(); }},
        {"open", [&] { ekran->MenuDosyaAcClick(); }},
    };
    for (const Birakan &r : birakanlar) {
        SCOPED_TRACE(r.ad);
        // Clears the changed flag, so that "new document" and "open" do not meet unsaved edits.
        ekran->Editor()->DegistiAyarla(false);
        // The double click needs row 2, and a case may leave the document nearly empty, so the
        // script is reloaded when fewer than three rows remain.
        if (ekran->Editor()->HaberModel().rowCount() < 3)
            ASSERT_TRUE(yukle(60));
        b->click();
        // The button is a toggle: had the previous case not released tracking, this click would
        // switch it off, and the assert would stop the test here.
        ASSERT_TRUE(ekran->Editor()->EngineTakip());
        r.yap();
        EXPECT_TRUE(bekle([&] { return !ekran->Editor()->EngineTakip(); }));
        EXPECT_FALSE(b->isChecked());
        EXPECT_FALSE(saat->isActive());
    }
}

// A page that draws no frames (hidden here; late on a busy machine) still
// arrives where tracking sends it: the engine's story at the top.
TEST_F(AnaEkranTakipXTest, ScrollTrackingArrivesWhenThePageDrawsNoFrames)
{
    ac();
    ASSERT_TRUE(yukle(60));
    ASSERT_TRUE(baglan());
    durumGonder("story40", 10000, 20000);
    ASSERT_TRUE(bekle([] { return EngineDurum.PrompterAktifHaber == "story40"; }));
    QWebEngineView *v = ekran->Editor()->Gorunum();
    v->hide();
    takipBtn()->click();
    // True when the heading's top edge is between 0 and its own height, so a heading 40 pixels
    // high passes with its top at 0 to 40. The script's reply comes asynchronously, and the shared
    // pointer keeps the result alive for one that arrives after the wait has ended. No reply
    // counts as false.
    const auto basta = [&] {
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        v->page()->runJavaScript("(() => { const r = document.getElementById('story40').getBoundingClientRect();"
                                 " return r.top >= 0 && r.top <= r.height; })()",
                                 [sonuc](const QVariant &d) {
                                     *sonuc = {true, d};
                                 });
        bekle([&] { return sonuc->first; });
        return sonuc->second.toBool();
    };
    EXPECT_TRUE(bekle(basta, 5000));
    v->show();
}

TEST_F(AnaEkranTakipXTest, TheStoryListsJumpSendsTheEngineToTheStoryOnYes)
{
    ac();
    ASSERT_TRUE(yukle(3));
    ASSERT_TRUE(baglan());
    auto *git = ekran->findChild<QAbstractButton *>("HaberListeHabereGit");
    ASSERT_TRUE(git);
    grid()->SatirSec(1);
    mesaj->cevaplar = {TMesajCevap::Hayir};
    git->click();
    // No is answered for row 1 and Yes later for row 2, so a command wrongly sent for the refused
    // story could not pass as the accepted one.
    ASSERT_EQ(mesaj->sorular.size(), 1);
    EXPECT_EQ(mesaj->sorular[0], "Jump to this story in engine?");
    dinlen(300);
    EXPECT_TRUE(komutlar().isEmpty()) << komutlar().join('|').constData();

    grid()->SatirSec(2);
    mesaj->cevaplar = {TMesajCevap::Evet};
    git->click();
    imleceGitBekle("<h1 id=\"story2\"><promptercursor/>Story 2</h1>");
}

TEST_F(AnaEkranTakipXTest, TheJumpKeyInTheEditorJumpsThePrompter)
{
    ac();
    ASSERT_TRUE(yukle(3));
    ASSERT_TRUE(baglan());
    ASSERT_TRUE(ekran->Editor()->MetinBul("text of story 1"));
    // Taken before any key is pressed, as the reference for the final check that the script is
    // unchanged.
    const QString once = ekran->Editor()->Html();
    QWebEngineView *v = ekran->Editor()->Gorunum();
    v->setFocus();
    ASSERT_TRUE(bekle([&] { return v->focusProxy() && v->focusProxy()->hasFocus(); }));
    struct Durum {
        int tus;   // the jump key setting
        Qt::KeyboardModifiers degistirici;
        bool gider;
    };
    // F12 is pressed in all three rounds, and 123 is the key code web pages receive for it. With
    // that setting the jump happens with or without Ctrl, while 0 switches the key off.
    for (const Durum &d :
         {Durum{123, Qt::NoModifier, true}, Durum{123, Qt::ControlModifier, true}, Durum{0, Qt::NoModifier, false}}) {
        SCOPED_TRACE(d.tus);
        SCOPED_TRACE(int(d.degistirici));
        Ayar.Kisayol_ImleceGit = d.tus;
        ekran->Editor()->EditorStilAyarla();   // hands the key to the page
        ekran->Editor()->Html();
        // Drops the commands of the previous round, so that the four awaited next belong to this
        // key press.
        motor->gelen.clear();
        QTest::keyClick(v->focusProxy(), Qt::Key_F12, d.degistirici);
        if (d.gider) {
            imleceGitBekle("<promptercursor/>text of story 1");
        } else {
            // The absence of a command cannot be waited for, so half a second is allowed for one
            // to turn up.
            dinlen(500);
            EXPECT_TRUE(komutlar().isEmpty()) << komutlar().join('|').constData();
        }
    }
    // The key typed nothing into the script.
    QString sonra = ekran->Editor()->Html();
    // The jump's marker may still be in the text and is taken out, so that the comparison shows
    // only what the key presses themselves changed.
    sonra.remove("<promptercursor/>");
    EXPECT_EQ(sonra, once);
}
