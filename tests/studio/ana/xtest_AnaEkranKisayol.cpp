// Hot keys the X server takes for itself: with the server's usual keyboard
// map Ctrl+Alt+F5..F9 switch virtual terminals before any program sees them.
// The operator is told which, and how to free them, in the status bar and on
// the settings dialog's Hotkeys page.
#include "studio/ana/AnaEkranTest.h"

#include "studio/ayar/AyarEkran.h"
#include "studio/ayar/AyarEkranMantik.h"
#include "Yardimci/Corvane/GlobalTuslar.h"

#include "support/DiyalogIsle.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AnaEkranKisayolX : public AnaEkranTest {
protected:
    void ac(bool kisayol)
    {
        ayar += QString("[Hotkeys]\nActive=%1\n").arg(kisayol ? 1 : 0).toLatin1();
        AnaEkranTest::ac();
    }
    // The Hotkeys page's note as the dialog shows it; Isle may change the page first.
    QString sayfaNotu(const std::function<void(TAyarEkran *)> &Isle = {})
    {
        QString not_;
        EXPECT_TRUE(DiyalogIsle<TAyarEkran>([&] { ekran->AyarEkranGoster(TAyarEkranMantik::SayfaKisayol); },
                                            [&](TAyarEkran *e) {
                                                if (Isle)
                                                    Isle(e);
                                                auto *l = e->findChild<QLabel *>("KisayolUyari");
                                                EXPECT_TRUE(l);
                                                if (l && l->isVisible())
                                                    not_ = l->text();
                                                e->findChild<QPushButton *>("KomutVazgec")->click();
                                            }));
        return not_;
    }
};

bool adlar(const QString &metin)
{
    return metin.contains("Ctrl+Alt+F5, F6, F7, F8, F9 ") && metin.contains("setxkbmap -option srvrkeys:none");
}

TEST_F(AnaEkranKisayolX, TheKeysTheServerTakesAreNamedWithTheWayToFreeThem)
{
    ac(true);
    ASSERT_TRUE(Corvane::GlobalTuslar().Aktif());
    const QString durum = ekran->DurumPanelYazi->text();
    EXPECT_TRUE(adlar(durum)) << durum.toStdString();
    EXPECT_FALSE(durum.contains("F12"));   // an editor key, never grabbed
    const QString not_ = sayfaNotu();
    EXPECT_TRUE(adlar(not_)) << not_.toStdString();

    // switched off and applied: no note, none in the status bar either
    const QString bos = sayfaNotu([](TAyarEkran *e) {
        e->findChild<QCheckBox *>("KisayolAktif")->setChecked(false);
        e->findChild<QPushButton *>("KomutUygula")->click();
    });
    EXPECT_TRUE(bos.isEmpty()) << bos.toStdString();
    EXPECT_TRUE(sayfaNotu().isEmpty());
}

TEST_F(AnaEkranKisayolX, WithHotKeysOffNothingIsSaid)
{
    ac(false);
    EXPECT_FALSE(ekran->DurumPanelYazi->text().contains("srvrkeys"));
    EXPECT_TRUE(sayfaNotu().isEmpty());
}

}   // namespace
