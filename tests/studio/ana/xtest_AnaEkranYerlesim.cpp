// The main window's layout on the screens a studio has: every control shows
// whole on each screen with each preset, the on-air block scales, the columns
// keep their limits and come back after a preset, the editor's bars wrap.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "studio/ayar/AyarYerlesim.h"
#include "studio/ayar/YerlesimMantik.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include "support/Bekle.h"
#include "support/DiyalogIsle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// One X server with a screen of each size, set before the test main starts it.
const bool EkranlarIstendi = qputenv("PRAVIO_TEST_XVFB_EKRANLAR", "1280x720x24 1366x768x24 1920x1080x24 3840x2160x24");

// What the operator must reach in each part of the window.
// (The rundown buttons of the tab not shown are hidden with it.)
const QStringList SolParcalar = {"HaberListe",   "SayfaKucultBtn",       "AkisSayfalar",
                                 "AkisListeMos", "AkisListeGuncelleMos", "AkisListeOgeSil"};
const QStringList HikayeParcalar = {"HaberListe"};
const QStringList OrtaParcalar = {"Editor", "EngineTakipBtn", "MenuGezBookmark", "MenuGezAra", "EditorOlcekYuzde"};
const QStringList YayinParcalar = {"PromptVer", "PromptBaslat", "PromptDurdur", "PromptGuncelle", "PrompterHabereGit"};
const QStringList OnizleParcalar = {"OnizleCerceve", "OnizleKomutAktif", "OnizleEngineIsaretci", "OnizleBosEkran",
                                    "OnizleKlavye",  "OnizleFlip",       "SagSayfalar"};
const QStringList HizParcalar = {"HizBar",           "HizYukari",    "HizAsagi",    "PromptGitOnceki",
                                 "PromptGitSonraki", "PromptGitBas", "PromptGitSon"};
const QStringList DurumParcalar = {"DurumBaglanti", "DurumBaglantiAdres", "DurumYerlesim"};

QRect GenelAlan(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

class AnaEkranYerlesimXTest : public AnaEkranTest {
protected:
    // The window filling the screen, as maximized there.
    void ac(QScreen *ekranYeri = QGuiApplication::primaryScreen())
    {
        ayarlariOku();
        olustur();
        ekran->setWindowState(Qt::WindowNoState);
        ekran->setScreen(ekranYeri);
        ekran->setGeometry(ekranYeri->availableGeometry());
        goster();
        ASSERT_EQ(ekran->screen(), ekranYeri);
    }
    QWidget *parca(const QString &ad) const { return ekran->findChild<QWidget *>(ad); }
    bool onAyar(const char *dugme)
    {
        return DiyalogIsle<TAyarYerlesim>(
            [&] { QTest::mouseClick(ekran->findChild<QAbstractButton *>("DurumYerlesim"), Qt::LeftButton); },
            [&](TAyarYerlesim *e) {
                QTest::mouseClick(e->findChild<QAbstractButton *>(dugme), Qt::LeftButton);
                QTest::mouseClick(e->findChild<QAbstractButton *>("KomutTamam"), Qt::LeftButton);
            });
    }
    // The controls among Adlar that are not shown whole: hidden, empty, cut
    // by a parent or outside the screen.
    QStringList yarimKalanlar(const QStringList &Adlar) const
    {
        QStringList kotu;
        const QRect ekranAlani = ekran->screen()->geometry();
        for (const QString &ad : Adlar) {
            QWidget *w = parca(ad);
            if (!w || !w->isVisible() || w->width() < 8 || w->height() < 8) {
                kotu << ad + " (not shown)";
                continue;
            }
            const QRect r = GenelAlan(w);
            if (!ekranAlani.contains(r)) {
                kotu << QStringLiteral("%1 (outside the screen at %2,%3 %4x%5)")
                            .arg(ad)
                            .arg(r.x())
                            .arg(r.y())
                            .arg(r.width())
                            .arg(r.height());
                continue;
            }
            for (QWidget *u = w->parentWidget(); u; u = u->parentWidget())
                if (!GenelAlan(u).contains(r)) {
                    kotu << ad + " (cut by " + u->objectName() + ")";
                    break;
                }
        }
        return kotu;
    }
    // Every control of the editor's upper bar.
    QStringList ustCubukParcalari() const
    {
        QStringList l;
        for (QWidget *w : parca("PanelOrtaUst")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!w->isHidden() && !w->objectName().isEmpty())
                l << w->objectName();
        return l;
    }
    void goruntu(const QString &ad) const
    {
        if (const QByteArray yol = qgetenv("PRAVIO_EKRAN_GORUNTU"); !yol.isEmpty()) {
            dinlen(300);   // the page draws what it was sent
            ekran->grab().save(QString::fromLocal8Bit(yol) + "/" + ad + ".png");
        }
    }
};

}   // namespace

TEST_F(AnaEkranYerlesimXTest, EveryControlShowsWholeOnEachScreenWithEachPreset)
{
    ASSERT_TRUE(EkranlarIstendi);
    const QList<QScreen *> ekranlar = QGuiApplication::screens();
    ASSERT_EQ(ekranlar.size(), 4);
    const struct {
        const char *dugme;
        QStringList gorunur;
        QStringList gizli;
    } onAyarlar[] = {
        {"SecTam", SolParcalar + OrtaParcalar + YayinParcalar + OnizleParcalar + HizParcalar + DurumParcalar, {}},
        {"SecOrta",
         HikayeParcalar + OrtaParcalar + YayinParcalar + OnizleParcalar + HizParcalar + DurumParcalar,
         {"AkisSayfalar"}},
        {"SecAz", OrtaParcalar + YayinParcalar + HizParcalar + DurumParcalar, {"HaberListe", "OnizleCerceve"}},
        // and back
        {"SecTam", SolParcalar + OrtaParcalar + YayinParcalar + OnizleParcalar + HizParcalar + DurumParcalar, {}},
    };
    for (QScreen *s : ekranlar) {
        const QString boy = QStringLiteral("%1x%2").arg(s->size().width()).arg(s->size().height());
        SCOPED_TRACE(boy.toStdString());
        ac(s);
        // The window asks for no more than the screen has.
        EXPECT_LE(ekran->minimumSizeHint().width(), s->availableGeometry().width());
        EXPECT_LE(ekran->minimumSizeHint().height(), s->availableGeometry().height());
        EXPECT_EQ(ekran->size(), s->availableGeometry().size());
        for (const auto &o : onAyarlar) {
            SCOPED_TRACE(o.dugme);
            ASSERT_TRUE(onAyar(o.dugme));
            EXPECT_TRUE(bekle([&] { return yarimKalanlar(o.gorunur + ustCubukParcalari()).isEmpty(); }))
                << yarimKalanlar(o.gorunur + ustCubukParcalari()).join(", ").toStdString();
            for (const QString &ad : o.gizli)
                EXPECT_FALSE(parca(ad)->isVisible()) << ad.toStdString();
            // Without the rundowns the story list has the whole column.
            if (o.gizli.contains("AkisSayfalar"))
                EXPECT_TRUE(bekle([&] { return parca("PanelStory")->height() == parca("PanelSol")->height(); }));
            goruntu("yerlesim_" + boy + "_" + o.dugme);
        }
        ekran->Editor()->DegistiAyarla(false);
        ASSERT_TRUE(ekran->close());
        ekran.reset();
    }
}

TEST_F(AnaEkranYerlesimXTest, TheOnAirBlockFillsItsPanelAsARowOrAColumn)
{
    ac();
    QWidget *sag = parca("PanelSag"), *kontrol = parca("PanelKontrol"), *blok = parca("PanelKontrolButonlar");
    const QList<QWidget *> dugmeler = {ekran->PromptVer, ekran->PromptBaslat, ekran->PromptDurdur,
                                       ekran->PromptGuncelle, ekran->PrompterHabereGit};
    // 85 % of the panel in its tighter direction, the same scale both ways,
    // in the middle of the panel.
    const auto doldurur = [&] {
        const double x = double(blok->width()) / kontrol->width(), y = double(blok->height()) / kontrol->height();
        return std::abs(std::max(x, y) - 0.85) < 0.01 && std::min(x, y) <= 0.85
               && std::abs(blok->geometry().center().x() - kontrol->rect().center().x()) <= 1
               && std::abs(blok->geometry().center().y() - kontrol->rect().center().y()) <= 1;
    };
    const auto sira = [&](bool satir) {
        for (int i = 1; i < dugmeler.size(); ++i) {
            const QWidget *a = dugmeler[i - 1], *b = dugmeler[i];
            if (a->size() != b->size() || a->width() != a->height())
                return false;
            // 80 px buttons 90 px apart, scaled
            const int adim = satir ? b->x() - a->x() : b->y() - a->y();
            if ((satir ? a->y() != b->y() : a->x() != b->x()) || std::abs(adim * 80 - a->width() * 90) > 90)
                return false;
        }
        return dugmeler.last()->geometry().bottomRight() == blok->rect().bottomRight();
    };
    EXPECT_TRUE(bekle([&] {
        return kontrol->height() == TPanelYerlesim::KontrolYukseklik && sira(true) && doldurur();
    })) << kontrol->width()
        << "x" << kontrol->height() << " " << blok->width() << "x" << blok->height();

    // Teleprompter off: a 190 px column of stacked buttons filling the column.
    Ayar.Yer_Prompter = false;
    ekran->YerlesimUygula();
    EXPECT_TRUE(bekle([&] { return sag->width() == TPanelYerlesim::SagDar && sira(false) && doldurur(); }))
        << sag->width() << " " << blok->width() << "x" << blok->height();
    EXPECT_GT(kontrol->height(), 400);
    goruntu("yerlesim_dar");
    // Back on: 500 px, a row again, and the splitter takes the mouse again.
    Ayar.Yer_Prompter = true;
    ekran->YerlesimUygula();
    EXPECT_TRUE(bekle([&] {
        return sag->width() == TPanelYerlesim::SagGenis && kontrol->height() == TPanelYerlesim::KontrolYukseklik
               && sira(true) && doldurur();
    })) << sag->width();
    // Resizing the window keeps the block filling its panel.
    ekran->resize(ekran->width() - 300, ekran->height() - 100);
    EXPECT_TRUE(bekle([&] { return sira(true) && doldurur(); }));
}

TEST_F(AnaEkranYerlesimXTest, ColumnsKeepTheirLimitsAndComeBackAfterAPreset)
{
    ac();
    auto *ana = qobject_cast<QSplitter *>(parca("PanelAna"));
    QWidget *sol = parca("PanelSol"), *sag = parca("PanelSag");
    ASSERT_TRUE(ana && sol && sag);
    EXPECT_TRUE(bekle([&] {
        return sol->width() == TPanelYerlesim::SolBaslangic && sag->width() == TPanelYerlesim::SagBaslangic;
    })) << sol->width()
        << " " << sag->width();
    EXPECT_EQ(parca("PanelAkis")->height(), TPanelYerlesim::AkisBaslangic);
    EXPECT_EQ(parca("PanelKumanda")->width(), 72);
    // The speed column is the rightmost.
    EXPECT_GT(parca("PanelKumanda")->x(), GenelAlan(sag).right() - ekran->mapToGlobal(QPoint()).x());

    // Dragging the left splitter far right stops at 600 px; the right one
    // cannot take the right column below 320 px.
    const auto surukle = [&](int sira, int dx) {
        QWidget *tutamak = ana->handle(sira);
        const QPoint o = tutamak->rect().center();
        QTest::mousePress(tutamak, Qt::LeftButton, {}, o);
        for (int i = 1; i <= 10; ++i)
            QTest::mouseMove(tutamak, o + QPoint(dx * i / 10, 0));
        QTest::mouseRelease(tutamak, Qt::LeftButton, {}, o + QPoint(dx, 0));
    };
    surukle(1, 700);
    EXPECT_TRUE(bekle([&] { return sol->width() == TPanelYerlesim::SolEnCok; })) << sol->width();
    surukle(2, 600);
    EXPECT_TRUE(bekle([&] { return sag->width() == TPanelYerlesim::SagEnAz; })) << sag->width();

    // Simple and back to Full: the columns come back as they were, with the
    // right one at its wide width.
    surukle(1, -300);
    ASSERT_TRUE(bekle([&] { return sol->width() < TPanelYerlesim::SolEnCok; }));
    const int solOnce = sol->width();
    const int hikayeOnce = parca("HaberListe")->width();
    for (const char *d : {"SecAz", "SecTam"}) {
        ASSERT_TRUE(DiyalogIsle<TAyarYerlesim>(
            [&] { QTest::mouseClick(ekran->findChild<QAbstractButton *>("DurumYerlesim"), Qt::LeftButton); },
            [&](TAyarYerlesim *e) {
                QTest::mouseClick(e->findChild<QAbstractButton *>(d), Qt::LeftButton);
                QTest::mouseClick(e->findChild<QAbstractButton *>("KomutTamam"), Qt::LeftButton);
            }));
    }
    EXPECT_TRUE(bekle([&] {
        return sol->isVisible() && sol->width() == solOnce && parca("HaberListe")->width() == hikayeOnce
               && sag->width() == TPanelYerlesim::SagGenis;
    })) << sol->width()
        << " " << solOnce << " " << sag->width();
}

TEST_F(AnaEkranYerlesimXTest, TheRundownPanelCollapsesAndOpensTo130)
{
    ac();
    QWidget *akis = parca("PanelAkis");
    auto *dugme = qobject_cast<QToolButton *>(parca("SayfaKucultBtn"));
    const QString acik = dugme->text();
    QTest::mouseClick(dugme, Qt::LeftButton);
    EXPECT_TRUE(bekle([&] { return akis->height() == dugme->height() + 10; })) << akis->height();
    EXPECT_FALSE(parca("AkisSayfalar")->isVisible());
    EXPECT_NE(dugme->text(), acik);
    // The story list takes the room.
    EXPECT_TRUE(parca("HaberListe")->isVisible());
    QTest::mouseClick(dugme, Qt::LeftButton);
    EXPECT_TRUE(bekle([&] { return akis->height() == TPanelYerlesim::AkisAcik; })) << akis->height();
    EXPECT_TRUE(parca("AkisSayfalar")->isVisible());
    EXPECT_EQ(dugme->text(), acik);
}

TEST_F(AnaEkranYerlesimXTest, TheEditorsBarsWrapAndHoldTheNavigationPanel)
{
    ac(QGuiApplication::screens().last());   // room for a wide editor
    QWidget *ust = parca("PanelOrtaUst"), *alt = parca("PanelOrtaAlt"), *editor = ekran->Editor();
    const auto sonAlt = [&] {
        int a = 0;
        for (const QString &ad : ustCubukParcalari())
            a = std::max(a, parca(ad)->geometry().bottom() + 1);
        return a;
    };
    // Wide and narrow windows: the bar is as high as its rows + 8, with every
    // control inside it, in more rows when narrow.
    int satirTek = 0;
    for (const int genislik : {2600, 1240}) {
        SCOPED_TRACE(genislik);
        ekran->resize(genislik, ekran->height());
        EXPECT_TRUE(bekle([&] {
            return ekran->width() == genislik && ust->height() == sonAlt() + 8
                   && yarimKalanlar(ustCubukParcalari()).isEmpty();
        })) << editor->width()
            << " " << ust->height() << " " << sonAlt() << " "
            << yarimKalanlar(ustCubukParcalari()).join(", ").toStdString();
        if (!satirTek)
            satirTek = ust->height();
        else
            EXPECT_GT(ust->height(), satirTek);   // wrapped into more rows
    }
    // The lower bar: its first button's bottom + 8; the find panel above its right end.
    QWidget *takip = parca("EngineTakipBtn");
    EXPECT_EQ(alt->height(), takip->geometry().bottom() + 1 + 8);
    QTest::mouseClick(qobject_cast<QAbstractButton *>(parca("MenuGezAra")), Qt::LeftButton);
    QWidget *panel = parca("PanelGezinti");
    ASSERT_TRUE(bekle([&] { return panel->isVisible(); }));
    EXPECT_EQ(panel->x(), alt->x() + alt->width() - panel->width() - 32);
    EXPECT_EQ(panel->y(), alt->y() - 70);
    goruntu("yerlesim_gezinti");
}
