// What the operator reads: every text of the main window and its dialogs stands
// out from its background by the WCAG contrast ratio of 4.5:1, measured on the
// pixels the X server shows; the blank-screen toggle shows its pressed state.
#include "studio/ana/AnaEkran.h"
#include "studio/ana/AnaEkranTest.h"

#include "platform/PencereUcu.h"
#include "studio/ayar/AyarEkran.h"
#include "studio/ayar/AyarYerlesim.h"
#include "studio/ayar/HakkindaEkran.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"

#include "support/Bekle.h"
#include "support/DiyalogIsle.h"
#include "support/DosyaYardim.h"
#include "support/GeciciEv.h"
#include "support/SahteMesaj.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Parlaklik(QRgb c)
{
    const auto kanal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * kanal(qRed(c)) + 0.7152 * kanal(qGreen(c)) + 0.0722 * kanal(qBlue(c));
}

double Karsitlik(QRgb a, QRgb b)
{
    const double la = Parlaklik(a), lb = Parlaklik(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours of one text in a picture: the background is the commonest
// colour of the area, the text the colour farthest from it in contrast that
// covers more than a stray pixel or two (the fully inked cores of the glyphs).
struct TYaziRenk {
    QRgb Zemin = 0, Yazi = 0;
    double Oran = 1;
};

TYaziRenk YaziRengi(const QImage &resim, const QRect &alan)
{
    QHash<QRgb, int> say;
    const QRect r = alan.intersected(resim.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++say[resim.pixel(x, y) | 0xFF000000u];
    TYaziRenk s;
    int enCok = 0;
    for (auto i = say.cbegin(); i != say.cend(); ++i)
        if (i.value() > enCok)
            enCok = i.value(), s.Zemin = i.key();
    s.Yazi = s.Zemin;
    for (auto i = say.cbegin(); i != say.cend(); ++i) {
        if (i.value() < 3)
            continue;
        const double o = Karsitlik(i.key(), s.Zemin);
        if (o > s.Oran)
            s.Oran = o, s.Yazi = i.key();
    }
    return s;
}

// What the X server shows of a window, now.
QImage Ekrandan(QWidget *pencere)
{
    pencere->repaint();
    QApplication::processEvents();
    return pencere->screen()->grabWindow(pencere->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Pictures to look at, into the folder PRAVIO_OKUNUR_RESIM names.
void Kaydet(const QImage &resim, const QString &ad)
{
    const QString dizin = qEnvironmentVariable("PRAVIO_OKUNUR_RESIM");
    static int sira = 0;
    if (!dizin.isEmpty())
        resim.save(QStringLiteral("%1/%2-%3.png").arg(dizin).arg(++sira).arg(ad));
}

QString Ad(const QWidget *w, const QString &metin)
{
    return (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
           + QStringLiteral(" \"") + metin + QStringLiteral("\"");
}

// The area of a control's text inside its window, or an empty one when it
// shows none.
QRect YaziAlani(QWidget *w, QString &metin)
{
    QRect r;
    if (auto *l = qobject_cast<QLabel *>(w)) {
        metin = l->text();
        r = l->contentsRect();
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) {
        metin = c->text();
        QStyleOptionButton o;
        o.initFrom(c);
        o.text = c->text();
        r = c->style()->subElementRect(QStyle::SE_CheckBoxContents, &o, c);
    } else if (auto *rb = qobject_cast<QRadioButton *>(w)) {
        metin = rb->text();
        QStyleOptionButton o;
        o.initFrom(rb);
        o.text = rb->text();
        r = rb->style()->subElementRect(QStyle::SE_RadioButtonContents, &o, rb);
    } else if (auto *t = qobject_cast<QToolButton *>(w)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly || t->text().isEmpty())
            return {};
        metin = t->text();
        r = t->rect().adjusted(3, 3, -3, -3);
    } else if (auto *b = qobject_cast<QPushButton *>(w)) {
        metin = b->text();
        r = b->rect().adjusted(4, 4, -4, -4);
    }
    if (metin.trimmed().isEmpty())
        return {};
    r &= w->visibleRegion().boundingRect();
    return r.isEmpty() ? QRect() : QRect(w->mapTo(w->window(), r.topLeft()), r.size());
}

// Every text of a window as it shows now, the tabs of its tab bars and the
// sections of its table headers among them: those below the ratio.
QStringList Okunmayanlar(QWidget *pencere, double enAz = 4.5)
{
    const QImage resim = Ekrandan(pencere);
    QStringList kotu;
    // What lies off the screen is not shown, so not measured either.
    const QRect ekranda(pencere->mapFromGlobal(pencere->screen()->geometry().topLeft()),
                        pencere->screen()->geometry().size());
    const auto olc = [&](const QString &ad, QRect alan) {
        alan &= ekranda;
        if (alan.width() < 4 || alan.height() < 4)
            return;
        const TYaziRenk s = YaziRengi(resim, alan);
        if (s.Oran < enAz)
            kotu << QStringLiteral("%1: %2 (%3 on %4)")
                        .arg(ad)
                        .arg(s.Oran, 0, 'f', 2)
                        .arg(QColor(s.Yazi).name(), QColor(s.Zemin).name());
    };
    for (QWidget *w : pencere->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled() || w->window() != pencere)
            continue;
        if (auto *tb = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tb->count(); ++i)
                if (tb->isTabVisible(i) && tb->isTabEnabled(i)) {
                    const QRect r = tb->tabRect(i).adjusted(4, 3, -4, -3) & tb->rect();
                    olc(Ad(tb, tb->tabText(i)), QRect(tb->mapTo(pencere, r.topLeft()), r.size()));
                }
            continue;
        }
        if (auto *h = qobject_cast<QHeaderView *>(w)) {
            auto *m = h->model();
            for (int i = 0; m && i < h->count(); ++i) {
                const QString t = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
                if (h->isSectionHidden(i) || t.isEmpty() || h->orientation() != Qt::Horizontal)
                    continue;
                const QRect r =
                    QRect(h->sectionViewportPosition(i), 0, h->sectionSize(i), h->height()).adjusted(3, 2, -3, -2)
                    & h->viewport()->rect();
                olc(Ad(h, t), QRect(h->viewport()->mapTo(pencere, r.topLeft()), r.size()));
            }
            continue;
        }
        QString metin;
        const QRect r = YaziAlani(w, metin);
        if (!r.isEmpty())
            olc(Ad(w, metin), r);
    }
    Kaydet(resim, pencere->objectName());
    return kotu;
}

// Every page of every tab widget of a window, nested ones too, in turn.
QStringList SayfalarlaOkunmayanlar(QWidget *pencere)
{
    QStringList kotu = Okunmayanlar(pencere);
    std::function<void(QTabWidget *)> gez = [&](QTabWidget *s) {
        for (int i = 0; i < s->count(); ++i) {
            if (!s->isTabVisible(i))
                continue;
            s->setCurrentIndex(i);
            kotu += Okunmayanlar(pencere);
            for (QTabWidget *ic : s->widget(i)->findChildren<QTabWidget *>())
                gez(ic);
        }
    };
    for (QTabWidget *s : pencere->findChildren<QTabWidget *>())
        if (s->parentWidget() && !s->parentWidget()->inherits("QStackedWidget"))
            gez(s);
    kotu.removeDuplicates();
    return kotu;
}

class AnaEkranOkunurXTest : public AnaEkranTest {
protected:
    void SetUp() override
    {
        AnaEkranTest::SetUp();
        ayarlariOku();
        olustur();
        ekran->resize(1600, 900);
        goster();
    }
    template <class T>
    QWidget *parca(const char *ad)
    {
        return ekran->findChild<T *>(QLatin1String(ad));
    }
};

}   // namespace

TEST_F(AnaEkranOkunurXTest, EveryTextOfTheWindowAndItsDialogsStandsOut)
{
    const QStringList ana = Okunmayanlar(ekran.get());
    EXPECT_TRUE(ana.isEmpty()) << "main window:\n" << ana.join('\n').toStdString();

    bool acildi = DiyalogIsle<TAyarEkran>([&] { QTest::keyClick(ekran.get(), Qt::Key_F1); },
                                          [&](TAyarEkran *e) {
                                              // Every option on, so the controls it enables
                                              // (the MOS bracket table) show enabled; cancelled.
                                              for (QCheckBox *k : e->findChildren<QCheckBox *>())
                                                  if (!k->isChecked())
                                                      k->click();
                                              const QStringList kotu = SayfalarlaOkunmayanlar(e);
                                              EXPECT_TRUE(kotu.isEmpty()) << "settings:\n"
                                                                          << kotu.join('\n').toStdString();
                                              e->reject();
                                          });
    EXPECT_TRUE(acildi);

    acildi = DiyalogIsle<TAyarYerlesim>(
        [&] {
            if (auto *b = ekran->findChild<QAbstractButton *>(QStringLiteral("DurumYerlesim")))
                b->click();
        },
        [&](TAyarYerlesim *e) {
            const QStringList kotu = Okunmayanlar(e);
            EXPECT_TRUE(kotu.isEmpty()) << "layout:\n" << kotu.join('\n').toStdString();
            e->reject();
        });
    EXPECT_TRUE(acildi);

    acildi = DiyalogIsle<THakkindaEkran>(
        [&] {
            if (auto *a = ekran->findChild<QAction *>(QStringLiteral("BarYardim_Hakkinda")))
                a->trigger();
        },
        [&](THakkindaEkran *e) {
            const QStringList kotu = Okunmayanlar(e);
            EXPECT_TRUE(kotu.isEmpty()) << "about:\n" << kotu.join('\n').toStdString();
            e->reject();
        });
    EXPECT_TRUE(acildi);
}

// What cannot be used looks so: a disabled control's text (or a swatch's
// colour) stands out from its background by less than half of what the same
// control shows enabled, in the dialogs and in the menus alike.
TEST_F(AnaEkranOkunurXTest, DisabledControlsLookDisabled)
{
    // The contrast of a control's text in its window as the X server shows it.
    const auto oran = [](QWidget *w) {
        QString metin;
        const QRect r = YaziAlani(w, metin);
        EXPECT_FALSE(r.isEmpty()) << w->objectName().toStdString();
        return YaziRengi(Ekrandan(w->window()), r).Oran;
    };
    const auto soluk = [&](QWidget *w, const std::function<void(bool)> &kullanilir) {
        SCOPED_TRACE(w->objectName().toStdString());
        kullanilir(true);
        ASSERT_TRUE(w->isEnabled());
        const double acik = oran(w);
        kullanilir(false);
        ASSERT_FALSE(w->isEnabled());
        const double kapali = oran(w);
        Kaydet(Ekrandan(w->window()), QStringLiteral("disabled-") + w->objectName());
        EXPECT_GE(acik, 4.5);
        EXPECT_LT(kapali, acik / 2) << "enabled " << acik;
    };

    bool acildi = DiyalogIsle<TAyarYerlesim>(
        [&] {
            if (auto *b = ekran->findChild<QAbstractButton *>(QStringLiteral("DurumYerlesim")))
                b->click();
        },
        [&](TAyarYerlesim *e) {
            // Checked in a call of its own, so that a failed check still closes the dialog.
            [&] {
                auto *prompter = e->findChild<QCheckBox *>(QStringLiteral("YerPrompter"));
                ASSERT_NE(prompter, nullptr);
                for (const char *ad : {"YerKumanda", "YerEngine", "YerMesaj"})
                    soluk(e->findChild<QCheckBox *>(QLatin1String(ad)), [&](bool a) { prompter->setChecked(a); });
                // The presets are buttons: each draws a face apart from the dialog's background.
                for (const char *ad : {"SecTam", "SecOrta", "SecAz"}) {
                    auto *b = e->findChild<QPushButton *>(QLatin1String(ad));
                    ASSERT_NE(b, nullptr) << ad;
                    const QImage resim = Ekrandan(e);
                    const QRect yuz(b->mapTo(e, QPoint(3, 3)), b->size() - QSize(6, 6));
                    EXPECT_NE(YaziRengi(resim, yuz).Zemin, YaziRengi(resim, QRect(0, 0, 4, 4)).Zemin) << ad;
                }
            }();
            e->reject();
        });
    EXPECT_TRUE(acildi);

    // The header colours, red and white, while "Auto" is on and off.
    Ayar.Editor_BaslikRenk = 0xFFE53935;
    Ayar.Editor_BaslikRenk2 = 0xFFFFFFFF;
    const auto renkler = [&](TAyarEkran *e) {
        auto *oto = e->findChild<QCheckBox *>(QStringLiteral("EditorBaslikRenkOto"));
        ASSERT_NE(oto, nullptr);
        for (const char *ad : {"EditorBaslikRenk", "EditorBaslikRenk2"}) {
            SCOPED_TRACE(ad);
            auto *b = e->findChild<QPushButton *>(QLatin1String(ad));
            ASSERT_NE(b, nullptr);
            // On whichever page and sub-page the dialog was left last.
            for (QWidget *w = b; w->parentWidget(); w = w->parentWidget())
                if (auto *t = qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget()))
                    t->setCurrentWidget(w);
            ASSERT_TRUE(b->isVisible());
            const QRect yuz(b->mapTo(e, QPoint(4, 4)), b->size() - QSize(8, 8));
            const QRgb zemin = YaziRengi(Ekrandan(e), QRect(0, 0, 4, 4)).Zemin;
            oto->setChecked(false);
            const QRgb acik = YaziRengi(Ekrandan(e), yuz).Zemin;
            oto->setChecked(true);
            ASSERT_FALSE(b->isEnabled());
            const QRgb kapali = YaziRengi(Ekrandan(e), yuz).Zemin;
            Kaydet(Ekrandan(e), QStringLiteral("disabled-") + QLatin1String(ad));
            EXPECT_LT(Karsitlik(kapali, zemin), Karsitlik(acik, zemin) / 2)
                << QColor(acik).name().toStdString() << " " << QColor(kapali).name().toStdString();
        }
    };
    acildi = DiyalogIsle<TAyarEkran>([&] { ekran->AyarEkranGoster(1); },
                                     [&](TAyarEkran *e) {
                                         renkler(e);   // a failed check still closes the dialog
                                         e->reject();
                                     });
    EXPECT_TRUE(acildi);

    // "Recent Files" with no file opened yet, beside "Settings..." in the File menu.
    auto *dosya = ekran->findChild<QMenu *>(QStringLiteral("BarDosya"));
    auto *son = ekran->findChild<QMenu *>(QStringLiteral("BarDosya_SonDosyalar"));
    auto *ayar = ekran->findChild<QAction *>(QStringLiteral("BarDosya_Ayar"));
    ASSERT_TRUE(dosya && son && ayar);
    ASSERT_FALSE(son->menuAction()->isEnabled());
    dosya->popup(ekran->mapToGlobal(QPoint(40, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dosya));
    const auto ogeOran = [&](QAction *a) {
        const QRect r = dosya->actionGeometry(a).adjusted(24, 2, -24, -2);
        return YaziRengi(Ekrandan(dosya), r).Oran;
    };
    const double acik = ogeOran(ayar), kapali = ogeOran(son->menuAction());
    Kaydet(Ekrandan(dosya), QStringLiteral("file-menu"));
    dosya->hide();
    EXPECT_GE(acik, 4.5);
    EXPECT_LT(kapali, acik / 2) << "enabled " << acik;
}

// The maker's logo of the about box and the whole "1.0" of the line-spacing
// box are there to be seen.
TEST_F(AnaEkranOkunurXTest, TheAboutLogoAndTheLineSpacingShowWhole)
{
    // The pictures the build puts beside the program.
    const QString dizin = Ayar.DizinProgram;
    Ayar.DizinProgram = qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/";
    const bool acildi = DiyalogIsle<THakkindaEkran>(
        [&] {
            if (auto *a = ekran->findChild<QAction *>(QStringLiteral("BarYardim_Hakkinda")))
                a->trigger();
        },
        [&](THakkindaEkran *e) {
            auto *logo = e->findChild<QLabel *>(QStringLiteral("ResimFirma"));
            EXPECT_NE(logo, nullptr);
            if (logo) {
                EXPECT_FALSE(logo->pixmap().isNull()) << "the logo file is delivered with the program";
                const QImage resim = Ekrandan(e);
                Kaydet(resim, QStringLiteral("about"));
                // A graphic's 3:1 against what it sits on.
                const TYaziRenk s = YaziRengi(resim, QRect(logo->mapTo(e, QPoint(0, 0)), logo->size()));
                EXPECT_GE(s.Oran, 3.0) << QColor(s.Yazi).name().toStdString() << " on "
                                       << QColor(s.Zemin).name().toStdString();
            }
            e->reject();
        });
    Ayar.DizinProgram = dizin;
    EXPECT_TRUE(acildi);

    auto *aralik = ekran->findChild<QComboBox *>(QStringLiteral("MenuDigerAralik"));
    ASSERT_NE(aralik, nullptr);
    ASSERT_TRUE(aralik->isVisible());
    Kaydet(Ekrandan(ekran.get()).copy(QRect(aralik->mapTo(ekran.get(), QPoint(-200, -10)), QSize(400, 60))),
           QStringLiteral("line-spacing"));
    // Each value drawn differs from the same value without its last digit.
    const auto cizim = [&](const QString &metin) {
        const QSignalBlocker b(aralik);
        const int sira = aralik->currentIndex();
        aralik->addItem(metin);
        aralik->setCurrentIndex(aralik->count() - 1);
        const QImage resim = aralik->grab().toImage();
        aralik->removeItem(aralik->count() - 1);
        aralik->setCurrentIndex(sira);
        return resim;
    };
    for (int i = 0; i < aralik->count(); ++i) {
        const QString t = aralik->itemText(i);
        EXPECT_NE(cizim(t), cizim(t.chopped(1))) << t.toStdString() << " in " << aralik->width() << " px";
    }
}

// Pressed, the blank-screen toggle differs from its panel by at least the 3:1
// of a control's state, and its icon stands out on it.
TEST_F(AnaEkranOkunurXTest, BlankScreenPressedIsPlainToSee)
{
    auto *b = ekran->findChild<QToolButton *>(QStringLiteral("OnizleBosEkran"));
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible());
    const QRect alan(b->mapTo(ekran.get(), QPoint(0, 0)), b->size());
    const TYaziRenk once = YaziRengi(Ekrandan(ekran.get()), alan);
    b->click();
    ASSERT_TRUE(b->isChecked());
    const QImage resim = Ekrandan(ekran.get());
    Kaydet(resim, QStringLiteral("blank-pressed"));
    const TYaziRenk basili = YaziRengi(resim, alan);
    EXPECT_GE(Karsitlik(basili.Zemin, once.Zemin), 3.0)
        << QColor(basili.Zemin).name().toStdString() << " against " << QColor(once.Zemin).name().toStdString();
    EXPECT_GE(basili.Oran, 4.5) << QColor(basili.Yazi).name().toStdString();
    b->click();
    EXPECT_EQ(YaziRengi(Ekrandan(ekran.get()), alan).Zemin, once.Zemin);
}

// The local engine's word that its command server could not listen reaches the
// status bar.
TEST_F(AnaEkranOkunurXTest, AnEngineThatCannotListenIsNamedInTheStatusBar)
{
    auto *durum = ekran->findChild<QLabel *>(QStringLiteral("DurumPanelYazi"));
    ASSERT_NE(durum, nullptr);
    Ayar.Engine_Lokal = true;
    durum->clear();
    ASSERT_TRUE(platform::PencereUcu::mesajGonder("FMTAnaEkran", "PravioStudio", 21, 0));
    EXPECT_TRUE(bekle([&] { return !durum->text().isEmpty(); }));
    EXPECT_EQ(durum->text(), "The engine could not listen on its port; another program may be using it.");
}

// The operator learns from the status bar that the editor's line breaks are
// not the presenter's, and the words go once the faces agree again.
TEST_F(AnaEkranOkunurXTest, AFontTheEngineDrawsInAnotherFaceIsNamedInTheStatusBar)
{
    const QString eski = Ayar.AktifProfil.Editor_DefaultFont;
    Ayar.AktifProfil.Editor_DefaultFont = "Pravio No Such Face";   // a family this machine lacks
    ekran->Editor()->EditorStilAyarla();                           // as the settings' Apply does
    EXPECT_TRUE(bekle([&] { return ekran->DurumPanelYazi->text().contains("different faces"); }, 20000))
        << ekran->DurumPanelYazi->text().toStdString();
    EXPECT_TRUE(ekran->DurumPanelYazi->text().contains("Pravio No Such Face"));
    Ayar.AktifProfil.Editor_DefaultFont = eski;
    ekran->Editor()->EditorStilAyarla();
    EXPECT_TRUE(bekle([&] { return ekran->DurumPanelYazi->text().isEmpty(); }, 20000))
        << ekran->DurumPanelYazi->text().toStdString();
}
