// The script editor on the real WebEngine page, in a small host window.
#include "studio/editor/BetikEditor.h"
#include "studio/editor/EditorKopru.h"
#include "studio/editor/HaberListeModel.h"
#include "studio/editor/HaberListePanel.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/IslemciAclik.h"
#include "support/OnundenYazim.h"
#include "support/WebMotorOrtam.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QString kUcHaber =
    QStringLiteral("<html><head></head><body><h1 id=\"aaaa0001\">Alfa</h1>\n<p>birinci paragraf</p>\n"
                   "<h1 id=\"aaaa0002\">Beta</h1>\n<p>ikinci paragraf</p>\n"
                   "<h1 id=\"aaaa0003\">Gama</h1>\n<p>üçüncü paragraf</p>\n</body></html>");

// The list gives a new header its id a second after an edit, whenever that
// falls: documents are compared without their ids.
QString kodsuz(QString html) { return html.remove(QRegularExpression(QStringLiteral(" id=\"[^\"]*\""))); }

// The main window is built elsewhere: this host places the list beside the editor.
class BetikEditorTest : public GeciciEvTest {
protected:
    std::unique_ptr<QWidget> pencere;
    TBetikEditor *editor = nullptr;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        pencere = std::make_unique<QWidget>();
        editor = new TBetikEditor;
        auto *l = new QHBoxLayout(pencere.get());
        l->addWidget(editor->HaberListePaneli());
        l->addWidget(editor, 1);
        pencere->resize(1400, 800);
        pencere->show();
        pencere->activateWindow();
        editor->SoruAyarla([](const QString &) { return true; });
    }
    void TearDown() override
    {
        pencere.reset();
        GeciciEvTest::TearDown();
    }
    void yukle(const QString &html)
    {
        editor->HtmlYukle(html);
        ASSERT_TRUE(bekle([&] { return editor->SayfaHazir(); }, 20000));
        editor->HaberListeGuncelle();
    }
    // Runs a script in the page and waits for its value.
    QVariant sayfada(const QString &js)
    {
        // Shared: a late answer must not write into a finished call.
        auto sonuc = std::make_shared<std::pair<bool, QVariant>>();
        editor->Gorunum()->page()->runJavaScript(js, [sonuc](const QVariant &v) { *sonuc = {true, v}; });
        EXPECT_TRUE(bekle([&] { return sonuc->first; }, 5000));
        return sonuc->second;
    }
    QStringList basliklar()
    {
        QStringList l;
        for (THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(editor->Belge()))
            l << h->MetinIcerik();
        return l;
    }
    // The page's body markup, its story containers taken away.
    QString sayfaGovde()
    {
        return sayfada(QStringLiteral("document.body.innerHTML.replace(/<\\/?pravio-kap>/g, '')")).toString();
    }
    // The page's document written as ours is.
    QString sayfaBelge() { return THtmlBelge("<html><head></head><body>" + sayfaGovde() + "</body></html>").Yaz(); }
    // The page's headers in order, comma-separated.
    QString sayfaBasliklar()
    {
        return sayfada("Array.from(document.querySelectorAll('h1')).map(h => h.textContent).join(',')").toString();
    }
    QWidget *yazim() { return editor->Gorunum()->focusProxy(); }
    // The selection reaches the page on its own path too.
    bool secili(const QString &metin)
    {
        return bekle([&] { return sayfada("document.getSelection().toString()").toString() == metin; });
    }
    void odakla()
    {
        editor->Gorunum()->setFocus();
        ASSERT_TRUE(bekle([&] { return yazim() && yazim()->hasFocus(); }));
    }
    // In "ab cd", caret at its end: `dugme` is clicked and the page keeps its
    // command unanswered while `sonra` acts, then takes what was held, in order.
    void komutTutulurken(QToolButton *dugme, const std::function<void()> &sonra)
    {
        yukle(QStringLiteral("<html><head></head><body><p>ab cd</p></body></html>"));
        odakla();
        editor->Html();   // the load's own caret has been put
        sayfada("document.body.focus(); { const t = document.querySelector('p').firstChild;"
                "document.getSelection().collapse(t, t.length); } 0");
        ASSERT_TRUE(bekle([&] { return sayfada("document.getSelection().anchorOffset").toInt() == 5; }));
        sayfada("window.asil = pravio.sirali; window.tutulan = []; pravio.sirali = (...a) => { tutulan.push(a); }; 0");
        dugme->click();
        ASSERT_TRUE(bekle([&] { return sayfada("tutulan.length").toInt() == 1; }));
        sonra();
        sayfada("pravio.sirali = asil; for (const a of tutulan) asil(...a); 0");
    }
    // For a look by eye: with PRAVIO_EDITOR_RESIM set, the screen is saved to that file.
    void goruntuAl() const
    {
        const QString yol = qEnvironmentVariable("PRAVIO_EDITOR_RESIM");
        if (yol.isEmpty())
            return;
        QTest::qWait(300);   // the page draws what it was sent
        pencere->screen()->grabWindow(0).save(yol);
    }
};

TEST_F(BetikEditorTest, YazilanBelgeyeVeListeyeGecer)
{
    yukle(kUcHaber);
    ASSERT_EQ(editor->HaberModel().rowCount(), 3);
    int degisti = 0;
    QObject::connect(editor, &TBetikEditor::IcerikDegisti, [&] { ++degisti; });
    odakla();
    ASSERT_TRUE(editor->MetinBul("ikinci paragraf"));
    ASSERT_TRUE(secili("ikinci paragraf"));
    QTest::keyClicks(yazim(), "yeni satir");
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("<p>yeni satir</p>"); })) << qPrintable(editor->Html());
    EXPECT_GT(degisti, 0);
    EXPECT_TRUE(editor->Degisti());

    // A new line made a header becomes a story of the list.
    // Keys reach the page on their own path: wait for each step to land.
    QTest::keyClick(yazim(), Qt::Key_Return);
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("<p>yeni satir</p><p><br></p>"); }))
        << qPrintable(editor->Html());
    editor->findChild<QAction *>("HtActionSetHeader")->trigger();
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("<h1><br></h1>"); })) << qPrintable(editor->Html());
    // The new header gets its id from the list a second later; type after that.
    ASSERT_TRUE(bekle([&] { return editor->HaberModel().rowCount() == 4; }, 8000));
    QTest::keyClicks(yazim(), "Delta");

    ASSERT_TRUE(
        bekle([&] { return editor->HaberModel().rowCount() == 4 && editor->HaberModel().Haber(2)->Baslik == "Delta"; },
              8000));
    EXPECT_EQ(editor->HaberModel().Haber(2)->Baslik, "Delta");
    EXPECT_EQ(basliklar(), (QStringList{"Alfa", "Beta", "Delta", "Gama"}));
    EXPECT_GE(editor->HaberModel().Haber(2)->Kod.size(), 12);   // a fresh id
    EXPECT_TRUE(editor->MetinBul("yeni satir", true));          // the find sees the edit (it lies before the caret)
}

// Lines typed into a new document, and stories typed under headers made with
// the header button: each line the operator sees is a line of our copy, never
// glued to the one before.
TEST_F(BetikEditorTest, TypedLinesStayLinesInTheSavedText)
{
    auto tus = [&](Qt::Key k) { QTest::keyClick(yazim(), k); };
    auto yaz = [&](const char *m) { QTest::keyClicks(yazim(), m); };
    auto baslikDugme = [&] { editor->findChild<QToolButton *>("MenuDigerBicimBaslik")->click(); };
    // The text lines of our copy and of the page as drawn.
    auto satirlar = [&](const QString &belge) {
        THtmlBelge b(belge);
        QStringList l;
        for (THtmlDugum *c = b.HikayeKabi()->IlkCocuk(); c; c = c->Sonraki()) {
            const QString m = c->MetinIcerik().simplified();
            if (!m.isEmpty())
                l << m;
        }
        return l;
    };
    auto govdeYaz = [](const QString &belge) {
        THtmlBelge b(belge);
        QString s;
        for (THtmlDugum *c = b.HikayeKabi()->IlkCocuk(); c; c = c->Sonraki())
            s += THtmlBelge::Yaz(c);
        return s;
    };
    auto gorunen = [&] {
        QStringList l;
        for (const QString &s : sayfada("document.body.innerText").toString().split('\n'))
            if (!s.simplified().isEmpty())
                l << s.simplified();
        return l;
    };
    const struct {
        const char *ad;
        std::function<void()> yazim;
        QStringList satirlar;
    } vakalar[] = {
        {"lines in a new document, everything deleted first",
         [&] {
             editor->TumunuSec();
             tus(Qt::Key_Delete);
             // At a typist's pace: the page puts its containers in shape between the lines.
             for (const char *s : {"alpha", "beta", "gamma"}) {
                 yaz(s);
                 QTest::qWait(400);
                 tus(Qt::Key_Return);
             }
             yaz("delta");
         },
         {"alpha", "beta", "gamma", "delta"}},
        {"stories under headers made with the header button",
         [&] {
             for (const char *b : {"first story", "second story"}) {
                 yaz(b);
                 ASSERT_TRUE(bekle([&] { return editor->Html().contains(b); }));
                 sayfada("document.getSelection().collapse(document.body, 0); 0");
                 ASSERT_TRUE(editor->MetinBul(b));
                 ASSERT_TRUE(secili(b));
                 baslikDugme();
                 ASSERT_TRUE(bekle([&] { return editor->Html().count("<h1") == (b[0] == 'f' ? 1 : 2); }));
                 for (const char *s : {"line a", "line b"}) {
                     yaz(s);
                     QTest::qWait(400);
                     tus(Qt::Key_Return);
                 }
             }
         },
         {"first story", "line a", "line b", "second story", "line a", "line b"}},
    };
    // Starved by hand as the typing-ahead tests (PRAVIO_EDITOR_ACLIK=1).
    std::optional<TIslemciAclik> aclik;
    if (qEnvironmentVariableIntValue("PRAVIO_EDITOR_ACLIK"))
        aclik.emplace();
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        editor->HtmlYukle(QString());
        ASSERT_TRUE(bekle([&] { return editor->SayfaHazir(); }, 20000));
        odakla();
        QTest::mouseClick(yazim(), Qt::LeftButton, {}, QPoint(200, 40));
        v.yazim();
        ASSERT_TRUE(bekle([&] { return gorunen() == v.satirlar; })) << qPrintable(gorunen().join('|'));
        EXPECT_TRUE(bekle([&] { return satirlar(editor->Html()) == v.satirlar; })) << qPrintable(editor->Html());
        EXPECT_EQ(govdeYaz(sayfaBelge()), govdeYaz(editor->Html()));
    }
}

// Paragraphs are laid out only near the view, and a line made since the last
// drawn frame is not yet: the browser's commands run on it then dropped the
// line or nested a paragraph in the header. A command (or a typed key) right
// after a new line must give what it gives once the page is drawn, and our copy
// must hold the same.
// Five stories typed ahead of a starved Studio at about 25 keys a second, each
// a line made a header with Shift+Home and H, then lines with a phrase bolded
// with B: keys and commands act in the order given, and the save that follows
// at once holds every line and header, in order, as the page shows them.
TEST_F(BetikEditorTest, TypingAheadOfAStarvedStudioKeepsOrderAndTheSaveHoldsIt)
{
    yukle(QStringLiteral("<html><head></head><body><p><br></p></body></html>"));
    odakla();
    // The caret in the empty line, as a click there puts it.
    sayfada(QStringLiteral("document.body.focus(); document.getSelection().collapse(document.querySelector('p'), 0)"));
    std::optional<TOnundenYazim> yazim;
    std::optional<QString> kayit;
    {
        // Starved only by hand (PRAVIO_EDITOR_ACLIK=1): starved it runs a
        // minute or more, and its busy loops slowed other window tests beside it.
        std::optional<TIslemciAclik> aclik;
        if (qEnvironmentVariableIntValue("PRAVIO_EDITOR_ACLIK"))
            aclik.emplace();
        yazim.emplace(editor);
        kayit = editor->SayfaHtml();
    }
    ASSERT_TRUE(yazim->Tamam());
    ASSERT_TRUE(kayit);
    // The browser writes a typed space next to markup as a hard one.
    const QString metin = kodsuz(*kayit).replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // The page as the operator sees it, once it has taken everything.
    EXPECT_EQ(sayfaBasliklar().split(',').replaceInStrings(
                  QRegularExpression("^\\s+|\\s+$", QRegularExpression::UseUnicodePropertiesOption), QString()),
              yazim->basliklar);
    EXPECT_EQ(kodsuz(THtmlBelge(*kayit).Yaz()), kodsuz(sayfaBelge()));
    EXPECT_EQ(yazim->Eksikler(metin), QStringList()) << qPrintable(metin);
}

// Work asked for during a flush runs after it, each once and in order, though
// each asks again whether the editor is still waiting, as the Studio's own do.
TEST_F(BetikEditorTest, WorkPutOffDuringAFlushRunsOnceInOrder)
{
    yukle(QStringLiteral("<html><head></head><body><p>ab</p></body></html>"));
    QStringList gitti;
    int yeniden = 0;
    std::function<void(QString)> is = [&](const QString &ad) {
        // Capped so that a queue that keeps putting its work off shows as a failure.
        if (editor->Bekliyor() && ++yeniden < 50) {
            editor->BeklemeSonra(pencere.get(), [&is, ad] { is(ad); });
            return;
        }
        gitti << ad;
    };
    editor->Kopru()->Tut(true);
    QTimer::singleShot(100, [&] {
        for (const QString ad : {"Prompt", "Update", "Jump"})
            editor->BeklemeSonra(pencere.get(), [&is, ad] { is(ad); });
        editor->Kopru()->Tut(false);
    });
    ASSERT_TRUE(editor->SayfaHtml());
    ASSERT_TRUE(bekle([&] { return gitti.size() == 3; }));
    EXPECT_EQ(gitti.join(','), "Prompt,Update,Jump");
    EXPECT_EQ(yeniden, 0);
    EXPECT_FALSE(editor->Bekliyor());
}

// Keys typed while a command is on its way wait in the Studio; the editing a
// key stands for (select to the line's start, a word back) travels with the
// key, not with the key the page takes first.
TEST_F(BetikEditorTest, KeysHeldBehindACommandKeepTheirOwnEditing)
{
    const struct {
        const char *ad;
        Qt::Key tus;
        Qt::KeyboardModifiers ek;
        const char *secilen;
    } vakalar[] = {
        {"select a word back", Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier, "cdef"},
        {"select to the line's start", Qt::Key_Home, Qt::ShiftModifier, "ab cdef"},
    };
    auto *b = editor->findChild<QToolButton *>("MenuBUIBold");
    ASSERT_TRUE(b);
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        ASSERT_NO_FATAL_FAILURE(komutTutulurken(b, [&] {
            QTest::keyClicks(yazim(), "ef");
            QTest::keyClick(yazim(), v.tus, v.ek);
        }));
        EXPECT_TRUE(bekle([&] { return sayfada("document.getSelection().toString()").toString() == v.secilen; }))
            << qPrintable(sayfada("document.getSelection().toString()").toString());
        EXPECT_EQ(sayfada("document.body.textContent").toString(), "ab cdef");
    }
}

// Cut and Copy from the menus act on what the keys typed before them selected.
TEST_F(BetikEditorTest, CutAndCopyWaitForTheKeysTypedBeforeThem)
{
    const struct {
        const char *ad;
        void (TBetikEditor::*komut)();
        const char *kalan;
    } vakalar[] = {
        {"cut", &TBetikEditor::Kes, ""},
        {"copy", &TBetikEditor::Kopyala, "ab cdef"},
    };
    auto *b = editor->findChild<QToolButton *>("MenuBUIBold");
    ASSERT_TRUE(b);
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        QApplication::clipboard()->setText(QStringLiteral("before"));
        ASSERT_NO_FATAL_FAILURE(komutTutulurken(b, [&] {
            QTest::keyClicks(yazim(), "ef");
            QTest::keyClick(yazim(), Qt::Key_Home, Qt::ShiftModifier);
            (editor->*v.komut)();
        }));
        EXPECT_TRUE(bekle([&] { return QApplication::clipboard()->text() == "ab cdef"; }))
            << qPrintable(QApplication::clipboard()->text());
        EXPECT_TRUE(bekle([&] { return sayfada("document.body.textContent").toString() == v.kalan; }))
            << qPrintable(sayfada("document.body.textContent").toString());
    }
}

TEST_F(BetikEditorTest, CommandsOnALineNotYetDrawnActAsOnADrawnPage)
{
    const struct {
        const char *ad;
        const char *cagri;
        bool kopyaAyni;   // the browser nests a list in the paragraph, which HTML cannot hold
    } vakalar[] = {
        {"header", "pravio.baslikDegistir()", true},
        {"numbered list", "pravio.komut('insertOrderedList')", false},
        {"indent", "pravio.komut('indent')", false},
        {"special character", "pravio.komut('insertText', '€')", true},
    };
    const QString yeniSatir = QStringLiteral(
        "document.execCommand('insertText', false, 'yeni satir'); document.execCommand('insertParagraph');");
    auto hazirla = [&] {
        yukle(kUcHaber);
        odakla();
        ASSERT_TRUE(editor->MetinBul("ikinci paragraf"));
        ASSERT_TRUE(secili("ikinci paragraf"));
    };
    auto govde = [&] { return kodsuz(sayfaGovde()); };
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        // On a drawn page: the new line and the command in separate turns, a frame between.
        hazirla();
        sayfada(yeniSatir);
        ASSERT_TRUE(bekle([&] { return editor->Html().contains("<p>yeni satir</p><p><br></p>"); }));
        sayfada(
            "window.cizildi = false; requestAnimationFrame(() => setTimeout(() => { window.cizildi = true; }, 0)); 0");
        ASSERT_TRUE(bekle([&] { return sayfada("window.cizildi").toBool(); }));
        sayfada(QString::fromUtf8(v.cagri));
        editor->Html();   // the flush runs after the command, which may wait for a frame
        const QString beklenen = govde();
        ASSERT_NE(beklenen, QString());

        // Both in one turn: the command comes before any frame.
        hazirla();
        sayfada(yeniSatir + QString::fromUtf8(v.cagri));
        EXPECT_TRUE(bekle([&] { return govde() == beklenen; })) << qPrintable(govde());
        const QString bizim = kodsuz(editor->Html());
        if (v.kopyaAyni)
            EXPECT_TRUE(bizim.contains(beklenen.section(u'\n', 3, 3))) << qPrintable(bizim);
    }
}

TEST_F(BetikEditorTest, ListedenSurukleHaberiTasirGeriAlBaytBaytDondurur)
{
    yukle(kUcHaber);
    const QString once = editor->Html();
    THaberListeGrid *grid = editor->HaberListePaneli()->findChild<THaberListeGrid *>("HaberListe");
    ASSERT_TRUE(grid);
    const QRect ilk = grid->visualRect(grid->model()->index(0, 0));
    const QRect son = grid->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, ilk.center());
    QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, ilk.center());
    QMouseEvent hareket(QEvent::MouseMove, QPointF(son.center().x(), son.bottom() - 2),
                        grid->viewport()->mapToGlobal(QPointF(son.center().x(), son.bottom() - 2)), Qt::NoButton,
                        Qt::LeftButton, {});
    QApplication::sendEvent(grid->viewport(), &hareket);
    EXPECT_TRUE(grid->TasiCizgi()->isVisible());
    EXPECT_EQ(grid->DragSira(), 3);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, QPoint(son.center().x(), son.bottom() - 2));

    EXPECT_EQ(basliklar(), (QStringList{"Beta", "Gama", "Alfa"}));
    EXPECT_EQ(grid->SeciliSatir(), 2);
    EXPECT_EQ(sayfaBasliklar(), "Beta,Gama,Alfa");

    EXPECT_EQ(sayfaBelge(), THtmlBelge(editor->Html()).Yaz());

    editor->GeriAl();
    EXPECT_EQ(editor->Html(), once);
    EXPECT_EQ(sayfaBelge(), THtmlBelge(once).Yaz());
    EXPECT_EQ(sayfaBasliklar(), "Alfa,Beta,Gama");
    editor->Yinele();
    EXPECT_EQ(basliklar(), (QStringList{"Beta", "Gama", "Alfa"}));

    // A story that shares its container (before the containers are put back
    // in shape) moves node by node, to the same document.
    sayfada("const k = document.querySelectorAll('pravio-kap'); k[0].append(...k[1].childNodes); k[1].remove(); 0");
    ASSERT_TRUE(editor->HaberTasi(1, 0));
    EXPECT_EQ(basliklar(), (QStringList{"Gama", "Beta", "Alfa"}));
    EXPECT_EQ(sayfaBasliklar(), "Gama,Beta,Alfa");
    EXPECT_EQ(sayfaBelge(), THtmlBelge(editor->Html()).Yaz());
}

TEST_F(BetikEditorTest, GizlenenHaberListedeSolukBelgedeIsaretli)
{
    yukle(kUcHaber);
    THaberListeGrid *grid = editor->HaberListePaneli()->findChild<THaberListeGrid *>("HaberListe");
    grid->SatirSec(1);
    auto *gizle = editor->HaberListePaneli()->findChild<QAction *>("PopHaberGizle");
    ASSERT_TRUE(gizle);
    gizle->trigger();
    EXPECT_TRUE(editor->HaberModel().Haber(1)->Gizli);
    EXPECT_TRUE(grid->model()->index(1, 1).data(THaberListeModel::GizliRol).toBool());
    const QString html = editor->Html();
    EXPECT_TRUE(html.contains("<h1 id=\"aaaa0002\" disabled>Beta</h1>")) << qPrintable(html);
    EXPECT_EQ(sayfada("document.querySelectorAll('[disabled]').length").toInt(), 2);

    // The engine drops the hidden story from what it gets.
    THtmlBelge motor(html);
    THtmlEditor_Yardimci::GizliHaberleriKaldir(motor);
    EXPECT_FALSE(motor.Yaz().contains("Beta"));
    EXPECT_FALSE(motor.Yaz().contains("ikinci"));

    // The hidden title is drawn at half the brightness of a shown one.
    const QImage resim = grid->viewport()->grab().toImage();
    auto parlaklik = [&](int satir) {
        const QRect r = grid->visualRect(grid->model()->index(satir, 1));
        int enCok = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x < r.left() + 60; ++x)
                enCok = qMax(enCok, qGray(resim.pixel(x, y)));
        return enCok;
    };
    EXPECT_LT(parlaklik(1), parlaklik(2) * 0.75);
    goruntuAl();

    gizle->setChecked(true);
    grid->SatirSec(1);
    emit gizle->triggered(false);
    EXPECT_FALSE(editor->Html().contains("disabled"));
}

TEST_F(BetikEditorTest, BulTurkceHarfleriBulurVeSecer)
{
    yukle("<h1 id=\"aaaa0001\">Haber</h1><p>Yarın İSTANBUL ve ılık hava, Istanbul yine</p>");
    odakla();
    struct {
        const char *aranan;
        const char *secilen;
    } vakalar[] = {
        {"istanbul", "İSTANBUL"},
        {"ılık", "ılık"},
        {"HAVA", "hava"},
        {"istanbul", "Istanbul"},
    };
    for (const auto &v : vakalar) {
        ASSERT_TRUE(editor->MetinBul(QString::fromUtf8(v.aranan))) << v.aranan;
        EXPECT_EQ(sayfada("document.getSelection().toString()").toString(), QString::fromUtf8(v.secilen)) << v.aranan;
    }
    EXPECT_FALSE(editor->MetinBul("yok böyle"));
}

TEST_F(BetikEditorTest, AtlamaIsaretiImlectedir)
{
    yukle(kUcHaber);
    editor->DegistiAyarla(false);
    int soruldu = 0;
    editor->UcluSoruAyarla([&](const QString &) { return ++soruldu, int(QMessageBox::Cancel); });
    odakla();
    ASSERT_TRUE(editor->MetinBul("ikinci"));
    editor->PrompterImlecEkle();
    EXPECT_TRUE(editor->Html().contains("<p><promptercursor/>ikinci paragraf</p>")) << qPrintable(editor->Html());
    ASSERT_TRUE(editor->MetinBul("üçüncü"));
    editor->PrompterImlecEkle();
    const QString html = editor->Html();
    EXPECT_EQ(html.count("promptercursor"), 1);
    EXPECT_TRUE(html.contains("<p><promptercursor/>üçüncü paragraf</p>"));
    // The marker is the engine's, not an edit: nothing asks to be saved for it.
    EXPECT_FALSE(editor->Degisti());
    EXPECT_EQ(editor->DosyaDegistiKontrol(), int(QMessageBox::NoButton));
    EXPECT_EQ(soruldu, 0);
    // An edit still counts.
    QTest::keyClicks(yazim(), "qqq");
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("qqq"); }));
    EXPECT_TRUE(editor->Degisti());
}

TEST_F(BetikEditorTest, YapistirilanMetinKacislanir)
{
    yukle("<h1 id=\"aaaa0001\">Haber</h1><p>son</p>");
    odakla();
    ASSERT_TRUE(editor->MetinBul("son"));
    ASSERT_TRUE(secili("son"));
    QApplication::clipboard()->setText("a < b & c\n<d>");
    editor->Yapistir();
    ASSERT_TRUE(bekle([&] { return !editor->Html().contains(">son<"); }));
    EXPECT_TRUE(editor->Html().contains("a &lt; b &amp; c<br>&lt;d&gt;")) << qPrintable(editor->Html());

    // As plain text, markup on the clipboard arrives as its text only, once.
    auto *veri = new QMimeData;
    veri->setHtml("<b>kalin</b> yazi");
    veri->setText("kalin yazi");
    QApplication::clipboard()->setMimeData(veri);
    editor->Yapistir(TYapistirBicim::Temiz);
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("kalin yazi"); }));
    EXPECT_FALSE(editor->Html().contains("<b>"));
    EXPECT_EQ(AyarDurum.YapistirBicim, TYapistirBicim::Normal);
}

// LibreOffice breaks the lines of the markup it copies, right after a
// heading's tag too: a break the browser draws as nothing stays nothing.
TEST_F(BetikEditorTest, AHeadingPastedFromAnOfficeSuiteGainsNoHardSpace)
{
    const QString ofis = QStringLiteral(
        "<html><head><meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/></head>"
        "<body lang=\"en-US\" dir=\"ltr\"><h1 class=\"western\">\nOpening Headlines</h1>\n"
        "<p style=\"margin-bottom: 0in\">\nThe council voted\nseven to two.</p>\n</body></html>");
    for (const QString &yer : {QStringLiteral("<p><br></p>"), QStringLiteral("<p>ab</p>")}) {
        SCOPED_TRACE(yer.toStdString());
        yukle("<html><head></head><body>" + yer + "</body></html>");
        odakla();
        sayfada(QStringLiteral("document.body.focus(); { const p = document.querySelector('p');"
                               "document.getSelection().collapse(p, p.childNodes.length); } 0"));
        auto *veri = new QMimeData;
        veri->setHtml(ofis);
        veri->setText("Opening Headlines\nThe council voted seven to two.");
        QApplication::clipboard()->setMimeData(veri);
        editor->Yapistir();
        ASSERT_TRUE(bekle([&] { return editor->Html().contains("seven to two"); }));
        const QString h = editor->Html();
        EXPECT_FALSE(h.contains("&nbsp;")) << qPrintable(h);
        EXPECT_TRUE(h.contains(QRegularExpression(">(ab)?Opening Headlines<"))) << qPrintable(h);
        EXPECT_TRUE(h.contains(QRegularExpression(">The council voted\\s+seven to two\\.<"))) << qPrintable(h);
    }
}

// Handlers in a script's own markup stay in the document but never run in
// the page, where they could reach the bridge to the Studio.
TEST_F(BetikEditorTest, MarkupInTheScriptRunsNoScript)
{
    const QString html = QStringLiteral(
        "<h1 id=\"aaaa0001\">Haber</h1><p>metin<img src=\"yok.png\" onerror=\"document.title='calisti'\"></p>");
    yukle(html);
    ASSERT_TRUE(bekle([&] { return sayfada("document.querySelector('img').complete").toBool(); }));
    sayfada("0");   // the error event comes before this answer
    EXPECT_EQ(sayfada("document.title").toString(), "");
    EXPECT_TRUE(editor->Html().contains("onerror=\"document.title='calisti'\"")) << qPrintable(editor->Html());
}

TEST_F(BetikEditorTest, EditorTuslari)
{
    yukle(kUcHaber);
    int atla = 0;
    QObject::connect(editor, &TBetikEditor::ImleceGitIstendi, [&] { ++atla; });
    odakla();
    ASSERT_TRUE(editor->MetinBul("birinci"));
    ASSERT_TRUE(secili("birinci"));
    const QString once = editor->Html();
    // The jump key jumps whatever modifier is held and is never typed.
    QTest::keyClick(yazim(), Qt::Key_F12);
    QTest::keyClick(yazim(), Qt::Key_F12, Qt::ControlModifier);
    ASSERT_TRUE(bekle([&] { return atla == 2; }));
    // Ctrl+Y with nothing to redo changes nothing (and makes no list).
    QTest::keyClick(yazim(), Qt::Key_Y, Qt::ControlModifier);
    // Ctrl with keypad plus/minus zooms a step, within 1..100.
    editor->OlcekAyarla(98);
    QTest::keyClick(yazim(), Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(bekle([&] { return editor->Olcek() == 100; }));
    EXPECT_TRUE(editor->OlcekIsaretli());
    QTest::keyClick(yazim(), Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    ASSERT_TRUE(bekle([&] { return editor->Olcek() == 95; }));
    EXPECT_EQ(editor->Html(), once);
    EXPECT_EQ(editor->findChild<QLabel *>("EditorOlcekYuzde")->text(), "95%");

    // No jump key: F12 does nothing.
    Ayar.Kisayol_ImleceGit = 0;
    editor->EditorStilAyarla();
    sayfada("0");   // scripts run in order: the page has the new key after this
    QTest::keyClick(yazim(), Qt::Key_F12);
    QTest::keyClicks(yazim(), "abc");
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("abc"); }));
    EXPECT_EQ(atla, 2);
    Ayar.Kisayol_ImleceGit = 123;
    // Ctrl+Z in the page is our undo (the page's own history is not used).
    QTest::keyClick(yazim(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(bekle([&] { return !editor->Html().contains("abc"); }, 2000));
    EXPECT_EQ(editor->Html(), once);

    // The unsaved-changes question is asked only for a changed document.
    int soruldu = 0;
    editor->UcluSoruAyarla([&](const QString &) {
        ++soruldu;
        return int(QMessageBox::Cancel);
    });
    EXPECT_EQ(editor->DosyaDegistiKontrol(), int(QMessageBox::Cancel));
    editor->DegistiAyarla(false);
    EXPECT_EQ(editor->DosyaDegistiKontrol(), int(QMessageBox::NoButton));
    EXPECT_EQ(soruldu, 1);
}

// In the page each story sits in a container of its own, which the Studio
// never sees. Edits that cross or make story edges leave the page's document
// (its containers taken away) equal to our copy, put the containers back in
// shape (one from each header, none empty) and keep the caret where it was.
TEST_F(BetikEditorTest, StoryContainersStayOutOfTheDocument)
{
    const QString alti = QStringLiteral("<html><head></head><body><h1 id=\"aaaa0001\">Alfa</h1><p>birinci paragraf</p>"
                                        "<h1 id=\"aaaa0002\">Beta</h1><p>ikinci paragraf</p>"
                                        "<h1 id=\"aaaa0003\">Gama</h1><p>üçüncü paragraf</p></body></html>");
    const struct {
        const char *ad;
        const char *secilen;    // found first (empty: none)
        const char *js;         // then run in the page
        int hikaye;             // stories after it
        const char *beklenen;   // our copy holds it, caret's typing included
    } vakalar[] = {
        {"header made inside a story", "birinci paragraf",
         "document.getSelection().collapseToEnd(); document.execCommand('insertParagraph');"
         "pravio.baslikDegistir();",
         4, "<h1>Z</h1>"},
        {"a header's start deleted back into the story before", "Beta",
         "document.getSelection().collapseToStart(); pravio.komut('delete');", 2, "birinci paragrafZ"},
        {"a selection over two stories deleted", nullptr,
         "const p = document.querySelectorAll('p'); document.getSelection().setBaseAndExtent("
         "p[0].firstChild, 3, p[1].firstChild, 2); pravio.komut('delete');",
         2, "birZinci paragraf"},
        {"everything selected and deleted", nullptr,
         "document.body.focus(); document.execCommand('selectAll'); pravio.komut('delete');", 0, "<p>Z</p>"},
        {"a container pasted into the text", "ikinci", "pravio.htmlEkle('<pravio-kap><b>kalin</b></pravio-kap>');", 3,
         "<p><b>kalinZ</b>"},
    };
    // The body's children: containers starting with a header (H), with
    // something else (x), empty (0); anything outside one (dis).
    const QString bicim = QStringLiteral(
        "Array.from(document.body.childNodes).map(n => n.tagName === 'PRAVIO-KAP' ? "
        "(n.firstChild && n.firstChild.tagName === 'H1' ? 'H' : n.firstChild ? 'x' : '0') : 'dis').join('')");
    for (const auto &v : vakalar) {
        SCOPED_TRACE(v.ad);
        yukle(alti);
        EXPECT_EQ(sayfada(bicim).toString(), "HHH");
        odakla();
        if (v.secilen) {
            ASSERT_TRUE(editor->MetinBul(QString::fromUtf8(v.secilen)));
            ASSERT_TRUE(secili(QString::fromUtf8(v.secilen)));
        }
        sayfada(QString::fromUtf8(v.js));
        editor->Html();
        // Past the containers' repair, which comes after a pause.
        QTest::qWait(500);
        sayfada("document.execCommand('insertText', false, 'Z')");
        ASSERT_TRUE(bekle([&] { return kodsuz(editor->Html()).contains(QString::fromUtf8(v.beklenen)); }))
            << qPrintable(editor->Html());
        QTest::qWait(500);
        EXPECT_EQ(sayfaBelge(), THtmlBelge(editor->Html()).Yaz());
        EXPECT_FALSE(editor->Html().contains("pravio-kap"));
        const QString b = sayfada(bicim).toString();
        EXPECT_EQ(b.count('H'), v.hikaye) << qPrintable(b);
        EXPECT_FALSE(b.contains('0') || b.contains("dis")) << qPrintable(b);
        EXPECT_EQ(sayfada("document.querySelectorAll('body * pravio-kap').length").toInt(), 0);
    }
}

// Each edit command from its menu or bar button and from the context menu,
// with the document checked after it.
TEST_F(BetikEditorTest, EditCommandsFromTheMenusTheBarAndTheContextMenu)
{
    yukle("<h1 id=\"aaaa0001\">Alfa</h1><p>bir <b>kalin</b> ve <i>egik</i> Hello son</p>");
    QStringList sorular;
    editor->SoruAyarla([&](const QString &m) { return sorular << m, true; });
    odakla();
    auto eylem = [&](const char *ad) {
        QAction *e = editor->findChild<QAction *>(ad);
        EXPECT_NE(e, nullptr) << ad;
        return e;
    };
    // The context menu opens from the keyboard's menu key at the caret, holding the editor's items.
    auto baglam = [&](const char *ad) {
        ASSERT_TRUE(editor->BaglamMenu());
        QTest::keyClick(yazim(), Qt::Key_Menu);
        ASSERT_TRUE(bekle([&] { return editor->BaglamMenu()->isVisible(); }));
        QAction *e = editor->BaglamMenu()->findChild<QAction *>(ad);
        ASSERT_NE(e, nullptr) << ad;
        editor->BaglamMenu()->hide();
        e->trigger();
    };
    // Finds search on from the caret: each step finds from the start.
    auto bul = [&](const char *metin) {
        sayfada("document.getSelection().collapse(document.body, 0); 0");
        return editor->MetinBul(metin) && secili(metin);
    };
    for (const char *ad : {"PopMenuKes", "PopMenuKopyala", "PopMenuYapistir", "PopMenuYapistirTemiz",
                           "PopMenuTumunuSec", "PopMenuBookmark", "PopMenuBul", "PopMenuGezBookmark"})
        EXPECT_NE(editor->BaglamMenu()->findChild<QAction *>(ad), nullptr) << ad;

    // Paste as plain text, from the Edit menu and from the context menu.
    for (const char *ad : {"BarDuzen_DuzKopyala", "PopMenuYapistirTemiz"}) {
        SCOPED_TRACE(ad);
        ASSERT_TRUE(bul("son"));
        auto *veri = new QMimeData;
        veri->setHtml("<u>alti</u> cizili");
        veri->setText("alti cizili");
        QApplication::clipboard()->setMimeData(veri);
        if (QByteArray(ad).startsWith("Pop"))
            baglam(ad);
        else
            eylem(ad)->trigger();
        ASSERT_TRUE(bekle([&] { return editor->Html().contains("Hello alti cizili</p>"); }))
            << qPrintable(editor->Html());
        EXPECT_FALSE(editor->Html().contains("<u>"));
        editor->GeriAl();
        ASSERT_TRUE(bekle([&] { return editor->Html().contains("Hello son</p>"); })) << qPrintable(editor->Html());
    }

    // Select All, from the Edit menu, the bar and the context menu.
    for (const char *ad : {"BarDuzen_TumunuSec", "MenuDuzenTumunuSec", "PopMenuTumunuSec"}) {
        SCOPED_TRACE(ad);
        ASSERT_TRUE(bul("egik"));
        if (QByteArray(ad).startsWith("Pop"))
            baglam(ad);
        else if (QByteArray(ad).startsWith("Bar"))
            eylem(ad)->trigger();
        else
            editor->findChild<QToolButton *>(ad)->click();
        EXPECT_TRUE(secili("Alfa\nbir kalin ve egik Hello son"))
            << qPrintable(sayfada("document.getSelection().toString()").toString());
    }

    // Toggle bookmark from the context menu: on, shown checked, off again.
    ASSERT_TRUE(bul("Hello"));
    sayfada("document.getSelection().collapseToStart(); 0");
    baglam("PopMenuBookmark");
    ASSERT_TRUE(bekle([&] { return editor->Html().contains("type-bookmark"); }));
    baglam("PopMenuBookmark");
    EXPECT_TRUE(bekle([&] { return !editor->Html().contains("type-bookmark"); })) << qPrintable(editor->Html());

    // Clear formatting: the selection's without a question; all of it after one.
    auto *temizle = editor->findChild<QToolButton *>("MenuDigerBicimTemizle");
    ASSERT_TRUE(temizle);
    ASSERT_TRUE(bul("kalin"));
    temizle->click();
    ASSERT_TRUE(bekle([&] { return !editor->Html().contains("<b>"); })) << qPrintable(editor->Html());
    EXPECT_TRUE(editor->Html().contains("<i>egik</i>"));
    EXPECT_TRUE(sorular.isEmpty());
    sayfada("document.getSelection().collapseToEnd(); 0");
    temizle->click();
    ASSERT_TRUE(bekle([&] { return !editor->Html().contains("<i>"); })) << qPrintable(editor->Html());
    EXPECT_EQ(sorular, QStringList{"Clear all formatting?"});

    // The header toggle: the selected word becomes a header of a blank and the
    // word, then a line break; in a header, after the question, it goes.
    sorular.clear();
    auto *baslik = editor->findChild<QToolButton *>("MenuDigerBicimBaslik");
    ASSERT_TRUE(baslik);
    ASSERT_TRUE(bul("Hello"));
    baslik->click();
    // (The page writes the blank as a no-break space and may carry the break into the next paragraph.)
    const QRegularExpression yeniBaslik("<h1[^>]*>(&nbsp;| )Hello</h1>(<p>)?<br>");
    ASSERT_TRUE(bekle([&] { return editor->Html().contains(yeniBaslik); })) << qPrintable(editor->Html());
    ASSERT_TRUE(bekle([&] { return editor->HaberModel().rowCount() == 2; }, 8000));
    EXPECT_TRUE(sorular.isEmpty());
    ASSERT_TRUE(bul("Hello"));
    sayfada("document.getSelection().collapseToStart(); 0");
    baslik->click();
    ASSERT_TRUE(bekle([&] { return THtmlEditor_Yardimci::BasliklariGetir(editor->Belge()).size() == 1; }))
        << qPrintable(editor->Html());
    EXPECT_EQ(sorular, QStringList{"Clear header?"});
    EXPECT_TRUE(editor->Html().contains("Hello"));
    EXPECT_EQ(sayfaBelge(), THtmlBelge("<html><head></head><body>" + editor->Html() + "</body></html>").Yaz());

    // The navigation panel sits above the lower bar's right end.
    editor->AramaPaneliGoster();
    QWidget *panel = editor->findChild<QWidget *>("PanelGezinti");
    QWidget *alt = editor->findChild<QWidget *>("PanelOrtaAlt");
    ASSERT_TRUE(panel && panel->isVisible() && alt);
    EXPECT_EQ(panel->x(), alt->x() + alt->width() - panel->width() - 32);
    EXPECT_EQ(panel->y(), alt->y() - 70);
}

// A document without stories empties the list and asks for no automatic update.
TEST_F(BetikEditorTest, AnEmptyDocumentAsksForNoUpdate)
{
    yukle(kUcHaber);
    int istendi = 0;
    QObject::connect(editor, &TBetikEditor::OtoGuncelleIstendi, [&](bool yazi, bool) { istendi += yazi; });
    editor->HtmlYukle(QString());
    ASSERT_TRUE(bekle([&] { return editor->SayfaHazir(); }));
    editor->HaberListeGuncelle();
    EXPECT_EQ(editor->HaberModel().rowCount(), 0);
    EXPECT_EQ(istendi, 0);
    editor->HtmlYukle(kUcHaber);
    editor->HaberListeGuncelle();
    EXPECT_EQ(istendi, 1);
}

// Settings applied reach the editor at once: the list's page column follows
// HeaderWithPageID.
TEST_F(BetikEditorTest, AppliedSettingsTakeEffectAtOnce)
{
    const bool once = Ayar.Mos_BaslikNodaSayfaGoster;
    Ayar.Mos_BaslikNodaSayfaGoster = false;
    editor->EditorStilAyarla();
    yukle("<h1 id=\"aaaa0001\" name=\"12\">Alfa</h1><p>a</p><h1 id=\"aaaa0002\">Beta</h1><p>b</p>");
    const QAbstractItemModel &m = editor->HaberModel();
    EXPECT_EQ(m.index(0, 0).data().toString(), "1");
    Ayar.Mos_BaslikNodaSayfaGoster = true;
    editor->EditorStilAyarla();
    EXPECT_EQ(m.index(0, 0).data().toString(), "12");
    EXPECT_EQ(m.index(1, 0).data().toString(), "2");
    Ayar.Mos_BaslikNodaSayfaGoster = once;
}

// The editor's own boxes, asked with no host answering for it, carry the
// program's name: an empty title shows the window class on the desktop.
TEST_F(BetikEditorTest, ItsBoxesCarryTheProgramsName)
{
    pencere.reset();
    TBetikEditor kendi;
    kendi.resize(900, 600);
    kendi.show();
    kendi.HtmlYukle(kUcHaber);
    ASSERT_TRUE(bekle([&] { return kendi.SayfaHazir(); }, 20000));

    const std::vector<std::pair<const char *, std::function<void()>>> kutular = {
        {"Document Info", [&] { kendi.findChild<QAction *>("MenuKelimeBilgi")->trigger(); }},
        {"Save changes?",
         [&] {
             kendi.DegistiAyarla(true);
             kendi.DosyaDegistiKontrol();
         }},
        {"Clear all formatting?", [&] { kendi.BicimTemizle(); }},
    };
    for (const auto &[ad, ac] : kutular) {
        SCOPED_TRACE(ad);
        QString baslik;
        bool geldi = false;
        QTimer saat;
        QObject::connect(&saat, &QTimer::timeout, [&] {
            auto *k = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!k)
                return;
            geldi = true;
            baslik = k->windowTitle();
            k->reject();
        });
        saat.start(20);
        ac();
        ASSERT_TRUE(bekle([&] { return geldi; }));
        EXPECT_EQ(baslik, "Pravio Studio");
    }
    kendi.DegistiAyarla(false);
}

}   // namespace
