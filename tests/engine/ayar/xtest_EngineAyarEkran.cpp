// The engine settings dialog on the real engine window, under a private X
// server: opened by the settings key, driven through its controls, and the
// settings file read back.
#include "engine/Ana.h"
#include "Yardimci/EngineAyar.h"
#include "engine/ayar/EngineAyarEkran.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/komut/KomutSunucu.h"
#include "engine/cikis/CikisYuzey.h"
#include "engine/cikis/DecklinkYardimci.h"
#include "engine/cikis/SdiCikis.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "platform/SanalDecklink.h"

#include "support/Bekle.h"
#include "support/GeciciEv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TAnahtarlar = QMap<QString, QString>;   // "Section/Key" -> value

// Flattens the settings file into one map, so that two states of it can be compared key by key.
// Should a key occur twice in a section, the later line wins.
TAnahtarlar dosyaOku(const QString &yol)
{
    TIniDosya ini(yol);
    TAnahtarlar m;
    for (const QString &b : ini.Bolumler())
        for (const auto &s : ini.BolumSatirlari(b))
            m[b + "/" + s.Ad] = s.Deger;
    return m;
}

// The raw bytes, for tests that demand an untouched file. A file that cannot be opened gives an
// empty array, so tests save once before they take the bytes to compare with.
QByteArray dosyaBayt(const QString &yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the real engine window on a settings file in a temporary home and offers helpers that work
// the dialog by the object names of its controls. The window is built on *ayar, which therefore
// has to outlive it.
class AyarEkranTest : public GeciciEvTest {
protected:
    std::unique_ptr<TEngineAyar> ayar;
    std::unique_ptr<TPVEngine> pencere;
    QString dosya;
    // Texts the dialog wanted to tell the user, collected through the MesajGoster hook that ac()
    // sets.
    QStringList mesajlar;

    // The first settings file, virtual so that a derived fixture can start from another one. The
    // tests rely on its values: the resolution without a ratio is not a list entry, the pointer
    // and the information panel are on, and the set resource keeps the caption defaults from
    // adding changes of their own.
    virtual QByteArray ilkDosya(quint16 port)
    {
        return QString("[Network]\nNetPort=%1\n[Prompt]\nDisplayRes=1280x720\nTextureSizeItem=3\nPointerVisible=1\n"
                       "PromptInfoPanel=1\n"
                       "[CC]\nFab_RestResource=set\n")
            .arg(port)
            .toLatin1();
    }

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        QDir().mkpath(ev->calisma());
        dosya = ev->calisma() + "PV Engine Settings.ini";
        // The free port is found by opening and closing a socket, so another process can take it
        // before the engine listens. Each try starts over with a new port, file and window until
        // the server listens, six times at most.
        for (int deneme = 0; deneme < 6 && !(pencere && pencere->Sunucu().Dinliyor()); ++deneme) {
            // The old window has to go before ayar is replaced below, because it still refers to
            // the old settings object.
            pencere.reset();
            QTcpServer bos;
            // Port 0 lets the system pick a free one.
            bos.listen(QHostAddress::LocalHost, 0);
            const quint16 port = bos.serverPort();
            bos.close();
            QFile f(dosya);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(ilkDosya(port));
            f.close();
            ayar = std::make_unique<TEngineAyar>();
            // The folder is set before the window is made, as this fixture leaves reading the file
            // to the engine.
            ayar->DizinCalisma = ev->calisma();
            pencere = std::make_unique<TPVEngine>(*ayar);
        }
        // Answers the question asked on closing, so that no test waits for a user.
        pencere->KapatmaOnayi = [] { return true; };
        pencere->resize(800, 450);
        pencere->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pencere.get()));
    }

    // Window first, then the settings it refers to, and the temporary home last.
    void TearDown() override
    {
        pencere.reset();
        ayar.reset();
        GeciciEvTest::TearDown();
    }

    // Opens the dialog with the settings key, as the operator does.
    TEngineAyarEkran *ac()
    {
        pencere->activateWindow();
        QTest::keyClick(pencere.get(), Qt::Key_F1);
        // The dialog is looked up as a child of the engine window. A null result means that the
        // key opened nothing, so callers assert on it.
        auto *e = pencere->findChild<TEngineAyarEkran *>();
        if (!e)
            return nullptr;
        e->MesajGoster = [this](const QString &m) { mesajlar << m; };
        if (!QTest::qWaitForWindowExposed(e))
            return nullptr;
        return e;
    }

    // Finds a control by type and object name; a missing one is reported with its name.
    template <class T>
    static T *kontrol(TEngineAyarEkran *e, const char *ad)
    {
        T *k = e->findChild<T *>(QString::fromLatin1(ad));
        EXPECT_TRUE(k) << ad;
        return k;
    }

    // Main pages: 0 general, 1 pointer, 2 controllers, 3 outputs, 4 network. Under outputs: 0
    // display, 1 SDI, 2 stream. The events are processed so that the new page is laid out and
    // visible before a control on it is clicked.
    static void sayfa(TEngineAyarEkran *e, int ana, int cikis = -1)
    {
        kontrol<QTabWidget>(e, "Sayfalar")->setCurrentIndex(ana);
        if (cikis >= 0)
            kontrol<QTabWidget>(e, "CikisSayfalar")->setCurrentIndex(cikis);
        QCoreApplication::processEvents();
    }

    // Sends a real mouse click, which needs a control that can be seen: call sayfa first for
    // anything on another page.
    static void tikla(TEngineAyarEkran *e, const char *ad)
    {
        auto *b = kontrol<QAbstractButton>(e, ad);
        ASSERT_TRUE(b->isVisible()) << ad;
        // A check box takes clicks on its box and text only, not its whole width.
        const QPoint yer = qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b) ? QPoint(8, b->height() / 2)
                                                                                           : b->rect().center();
        QTest::mouseClick(b, Qt::LeftButton, {}, yer);
    }

    // Chooses by the exact text, including the two spaces in entries such as "1600x900  (16:9)".
    // An unknown text fails the test here and leaves the choice as it was.
    static void sec(TEngineAyarEkran *e, const char *ad, const QString &metin)
    {
        auto *k = kontrol<QComboBox>(e, ad);
        const int i = k->findText(metin);
        ASSERT_GE(i, 0) << ad << " " << metin.toStdString();
        k->setCurrentIndex(i);
    }
};

// Opens the dialog three times and expects the same object each time. Values are loaded afresh on
// opening, but the page last shown is kept.
TEST_F(AyarEkranTest, TheSettingsKeyOpensOneModelessFormThatReloadsEachTime)
{
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->isModal());
    EXPECT_EQ(e->windowTitle(), "Settings");
    EXPECT_EQ(e->size(), QSize(712, 544));
    EXPECT_EQ(e->parentWidget(), pencere.get());

    auto *port = kontrol<QSpinBox>(e, "NetPort");
    const int kayitli = port->value();
    EXPECT_EQ(kayitli, ayar->NetPort);
    // The port was picked by the system and may already be 7777; 7778 then still makes a real
    // edit.
    port->setValue(kayitli == 7777 ? 7778 : 7777);   // not applied
    tikla(e, "KomutVazgec");
    EXPECT_TRUE(bekle([&] { return !e->isVisible(); }));

    // The second opening is the same form, without the edit, on the page it was left on.
    EXPECT_EQ(ac(), e);
    // Counted as well as compared, so that a second form left behind in the window would be
    // noticed.
    EXPECT_EQ(pencere->findChildren<TEngineAyarEkran *>().size(), 1);
    EXPECT_EQ(port->value(), kayitli);
    sayfa(e, 3, 2);
    e->close();
    EXPECT_EQ(ac(), e);
    EXPECT_EQ(kontrol<QTabWidget>(e, "Sayfalar")->currentIndex(), 3);
    EXPECT_EQ(kontrol<QTabWidget>(e, "CikisSayfalar")->currentIndex(), 2);
    e->reject();
}

TEST_F(AyarEkranTest, ListsHoldTheirEntries)
{
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    auto *coz = kontrol<QComboBox>(e, "PromptCozunurluk");
    // The stored "1280x720" is not an entry: it is shown after them, chosen.
    ASSERT_EQ(coz->count(), 18);
    EXPECT_EQ(coz->currentText(), "1280x720");
    // The second entry is marked by opaque red text.
    EXPECT_EQ(coz->itemData(1, Qt::ForegroundRole).value<QColor>().rgba(), 0xFFFF0000u);
    // An empty separator row cannot stay chosen: the box jumps back to the first entry.
    coz->setCurrentIndex(5);   // a separator
    EXPECT_EQ(coz->currentIndex(), 0);
    // The stored 3 is a row number in this list, not a size.
    EXPECT_EQ(kontrol<QComboBox>(e, "PromptDokuBoyut")->currentText(), "2k");
    EXPECT_EQ(kontrol<QComboBox>(e, "PromptEkranSira")->itemText(1), "Monitor 1");
    EXPECT_EQ(kontrol<QComboBox>(e, "NdiFps")->count(), 8);
    EXPECT_EQ(kontrol<QComboBox>(e, "OutputDecklink")->count(), 2);   // the empty item and the virtual card
    // The colour buttons are numbered from 0 without gaps, so counting until a name is missing
    // gives their number.
    int renk = 0;
    while (e->findChild<QToolButton *>(QString("PointerOkRenk_%1").arg(renk)))
        ++renk;
    EXPECT_EQ(renk, 20);
    auto *sayfalar = kontrol<QTabWidget>(e, "Sayfalar");
    EXPECT_EQ(sayfalar->count(), 6);
    EXPECT_FALSE(sayfalar->isTabVisible(5));   // captions: loaded and stored, never shown
    // The value from the file has reached its control even though that page has no visible tab.
    EXPECT_EQ(kontrol<QLineEdit>(e, "CCFab_RestSayfa")->text(), "set");
    e->reject();
}

// Changes one thing at a time through the real controls, confirms with OK and compares the file
// before and after, so a control tied to a wrong key, or one that disturbs another key, is caught.
TEST_F(AyarEkranTest, EachPageChangesOnlyItsOwnKey)
{
    // Start from a file that holds every key, as after a first save.
    ASSERT_TRUE(ayar->AyarlariKaydet());
    // beklenen lists all keys whose value may differ after the step, not just the one of interest.
    struct Durum {
        const char *ad;
        std::function<void(TEngineAyarEkran *)> degistir;
        TAnahtarlar beklenen;
    };
    // The rows share one file and build on each other, so a row must change something the earlier
    // ones left alone. The colour is stored as a signed 32-bit number: 0xFFEC1C24 is written as
    // -1303516. A preset is one click but changes three keys.
    const std::vector<Durum> durumlar = {
        {"loop", [](auto *e) { sayfa(e, 0), tikla(e, "PromptLoop"); }, {{"Prompt/PromptLoop", "1"}}},
        {"blank screen",
         [](auto *e) { sayfa(e, 0), sec(e, "PromptBosEkran", "White Mic"); },
         {{"Prompt/BlankScreen", "White Mic"}}},
        {"arrow position",
         [](auto *e) { sayfa(e, 1), kontrol<QSlider>(e, "PointerOkKonum")->setValue(40); },
         {{"Prompt/PointerArrowPos", "40"}}},
        {"arrow side", [](auto *e) { sayfa(e, 1), tikla(e, "PointerOkYerSag"); }, {{"Prompt/PointerOnRight", "1"}}},
        {"arrow colour",
         [](auto *e) { sayfa(e, 1), kontrol<QToolButton>(e, "PointerOkRenk_7")->click(); },
         {{"Prompt/PointerArrowColor", QString::number(qint32(0xFFEC1C24))}}},
        {"reverse wheel",
         [](auto *e) { sayfa(e, 2), tikla(e, "KontrolTersFare"); },
         {{"Prompt/ControlRevertMouse", "1"}}},
        {"speed factor",
         [](auto *e) { sayfa(e, 2), sec(e, "PromptHizFaktor", "1/4x"); },
         {{"Prompt/SpeedFactor", "1/4x"}}},
        {"jump to ends",
         [](auto *e) { sayfa(e, 2), sec(e, "KontrolBasSonGit", "5"); },
         {{"Prompt/ControlJumpToEnd", "5"}}},
        {"resolution",
         [](auto *e) { sayfa(e, 3, 0), sec(e, "PromptCozunurluk", "1600x900  (16:9)"); },
         {{"Prompt/DisplayRes", "1600x900  (16:9)"}}},
        {"display mirror",
         [](auto *e) { sayfa(e, 3, 0), tikla(e, "OutputEkranMirror"); },
         {{"Prompt/DisplayMirror", "1"}}},
        {"sdi flip", [](auto *e) { sayfa(e, 3, 1), tikla(e, "OutputCihazFlip"); }, {{"Prompt/OutputFlip", "1"}}},
        {"stream name",
         [](auto *e) {
             sayfa(e, 3, 2);
             auto *k = kontrol<QLineEdit>(e, "NdiYayinAdi");
             // The field already holds a name; selecting it lets the typed text replace it.
             k->selectAll();
             QTest::keyClicks(k, "Studio B");
         },
         {{"NDI/StreamName", "Studio B"}}},
        {"low preset",
         [](auto *e) { sayfa(e, 3, 2), tikla(e, "NdiPreset3"); },
         {{"NDI/Resolution", "960x540  (16:9)"}, {"NDI/FrameRate", "50"}, {"NDI/Interleave", "1"}}},
        {"port",
         [](auto *e) { sayfa(e, 4), kontrol<QSpinBox>(e, "NetPort")->setValue(7001); },
         {{"Network/NetPort", "7001"}}},
        {"remote access", [](auto *e) { sayfa(e, 4), tikla(e, "NetAktif"); }, {{"Network/NetActive", "1"}}},
        {"address check", [](auto *e) { sayfa(e, 4), tikla(e, "NetAdresKisitla"); }, {{"Network/NetIPCheck", "1"}}},
        {"allowed address",
         [](auto *e) {
             sayfa(e, 4);
             // Typed key by key, so the text passes the field's input filter as it would for a
             // user. The list is then stored with a semicolon after the address.
             QTest::keyClicks(kontrol<QLineEdit>(e, "NetAdresGir"), "10.0.0.7");
             tikla(e, "NetAdresEkle");
         },
         {{"Network/NetIPList", "10.0.0.7;"}}},
    };
    for (const Durum &d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Taken anew for each row, so the changes of earlier rows do not count.
        const TAnahtarlar once = dosyaOku(dosya);
        TEngineAyarEkran *e = ac();
        ASSERT_TRUE(e);
        d.degistir(e);
        tikla(e, "KomutTamam");
        EXPECT_TRUE(bekle([&] { return !e->isVisible(); }));
        const TAnahtarlar sonra = dosyaOku(dosya);
        TAnahtarlar degisen;
        for (auto it = sonra.begin(); it != sonra.end(); ++it)
            if (once.value(it.key(), "<none>") != it.value())
                degisen[it.key()] = it.value();
        EXPECT_EQ(degisen, d.beklenen);
    }
    EXPECT_TRUE(mesajlar.isEmpty()) << mesajlar.join("; ").toStdString();
}

// Edits several pages and leaves the dialog in three ways; neither the file nor the settings in
// memory may change.
TEST_F(AyarEkranTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    // Starts from a complete file, so that a save would have to show as a changed value and not as
    // keys filled in.
    ASSERT_TRUE(ayar->AyarlariKaydet());
    const QByteArray once = dosyaBayt(dosya);
    // The button, the Escape key and the window's own close are separate ways out and are run one
    // by one.
    const std::vector<std::function<void(TEngineAyarEkran *)>> kapat = {
        [](auto *e) { tikla(e, "KomutVazgec"); },
        [](auto *e) { QTest::keyClick(e, Qt::Key_Escape); },
        [](auto *e) { e->close(); },
    };
    for (size_t i = 0; i < kapat.size(); ++i) {
        SCOPED_TRACE(i);
        TEngineAyarEkran *e = ac();
        ASSERT_TRUE(e);
        sayfa(e, 0);
        tikla(e, "PromptLoop");
        tikla(e, "PromptEkranUstte");
        sayfa(e, 4);
        kontrol<QSpinBox>(e, "NetPort")->setValue(7002);
        kapat[i](e);
        EXPECT_TRUE(bekle([&] { return !e->isVisible(); }));
        EXPECT_EQ(dosyaBayt(dosya), once);
        // The settings in memory are checked too, since an edit that leaked into them would reach
        // the file with the next save.
        EXPECT_FALSE(ayar->PromptDongu.load());
        EXPECT_FALSE(ayar->PromptEkranUstte);
        EXPECT_NE(ayar->NetPort, 7002);
    }
}

// Follows one Apply to its effect on the running window, to the file and to the next opening of
// the dialog.
TEST_F(AyarEkranTest, ApplyActsAtOnceAndSaves)
{
    ASSERT_TRUE(ayar->AyarlariKaydet());
    const QByteArray once = dosyaBayt(dosya);
    ASSERT_FALSE(pencere->windowFlags() & Qt::WindowStaysOnTopHint);
    // The panel is on from the first file, so the click below turns it off.
    EXPECT_TRUE(pencere->Katman().bilgi.Gorunur());
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    sayfa(e, 0);
    tikla(e, "PromptInfoPanel");
    tikla(e, "PromptEkranUstte");
    tikla(e, "KomutUygula");
    EXPECT_FALSE(pencere->Katman().bilgi.Gorunur());
    // Changing the flags of a shown Qt window can hide it until it is shown again, which is why
    // the test waits for the window before it presses the key once more.
    EXPECT_TRUE(pencere->windowFlags() & Qt::WindowStaysOnTopHint);
    // Unlike OK, Apply leaves the dialog open.
    EXPECT_TRUE(e->isVisible());
    EXPECT_NE(dosyaBayt(dosya), once);
    // A second settings object reads the file on its own, which shows that the value was saved and
    // not just changed in memory.
    TEngineAyar okunan;
    okunan.DizinCalisma = ev->calisma();
    okunan.AyarlariGetir();
    EXPECT_TRUE(okunan.PromptEkranUstte);
    e->reject();

    // Opened again above an engine that stays on top, it stays on top too.
    ASSERT_TRUE(bekle([&] { return pencere->isVisible(); }));
    EXPECT_EQ(ac(), e);
    EXPECT_TRUE(e->windowFlags() & Qt::WindowStaysOnTopHint);
    e->reject();
}

// Takes the virtual card from the empty choice to on air and back, and checks the engine, the
// card, the screen and the file at both ends.
TEST_F(AyarEkranTest, TheSdiPageStartsAndStopsTheVirtualCard)
{
    // The cast relies on the default DeckLink interface being the virtual one in this run.
    auto &kart = *static_cast<platform::SanalDecklink &>(platform::varsayilanDecklinkApi()).aygit(0);
    // the on-screen surface: OpenGL, or raster on a software rasteriser
    QWidget *yuzey = pencere->findChild<TCikisYuzey *>();
    if (!yuzey)
        yuzey = pencere->findChild<TCikisRaster *>();
    ASSERT_TRUE(yuzey);
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    sayfa(e, 3, 1);
    auto *cihaz = kontrol<QComboBox>(e, "OutputDecklink");
    auto *mod = kontrol<QComboBox>(e, "OutputDecklinkMod");
    EXPECT_EQ(cihaz->currentIndex(), 0);
    // Without a device the mode list holds nothing but its empty item.
    EXPECT_EQ(mod->count(), 1);
    sec(e, "OutputDecklink", "Pravio Virtual SDI");
    // The card's 24 modes and the empty item before them.
    EXPECT_EQ(mod->count(), 25);
    sec(e, "OutputDecklinkMod", "1080p59.94");
    // The label rounds the rate: 59.94 is shown as 60fps.
    EXPECT_EQ(kontrol<QLabel>(e, "OutputDecklinkModBilgi")->text(), "1920x1080 60fps");
    tikla(e, "OutputEkranGizle");
    tikla(e, "KomutUygula");

    // On air in that mode, with the screen hidden as asked.
    EXPECT_TRUE(pencere->Sdi().OnAir());
    // The card is asked as well as the engine, so a state that the engine merely believes in does
    // not pass.
    EXPECT_TRUE(kart.oynuyor());
    EXPECT_EQ(kart.mod().ad, "1080p59.94");
    EXPECT_FALSE(yuzey->isVisible());
    const TAnahtarlar dosyada = dosyaOku(dosya);
    EXPECT_EQ(dosyada.value("Prompt/OutputBoard"), "Pravio Virtual SDI");
    EXPECT_EQ(dosyada.value("Prompt/OutputMode"), "1080p59.94");
    EXPECT_EQ(dosyada.value("Prompt/HideDisplayWhenOutput"), "1");
    // Frames handed to the output reach the card on its own clock.
    QImage kare(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    kare.fill(0xFF204060);
    pencere->Sdi().CerceveVer(kare);
    // The card shows frames at its own pace, so the test waits for its counter and then expects
    // none to have been late.
    ASSERT_TRUE(bekle([&] { return kart.sayac().gosterilen >= 3; }));
    EXPECT_EQ(kart.sayac().gec, 0);
    e->reject();

    // Shown again, the dialog has the running choice.
    e = ac();
    ASSERT_TRUE(e);
    EXPECT_EQ(kontrol<QComboBox>(e, "OutputDecklink")->currentText(), "Pravio Virtual SDI");
    EXPECT_EQ(kontrol<QComboBox>(e, "OutputDecklinkMod")->currentText(), "1080p59.94");

    // The empty device stops the output; the screen comes back.
    sayfa(e, 3, 1);
    // Row 0 is the empty item; choosing it also empties the mode list down to its own empty item.
    kontrol<QComboBox>(e, "OutputDecklink")->setCurrentIndex(0);
    EXPECT_EQ(kontrol<QComboBox>(e, "OutputDecklinkMod")->count(), 1);
    tikla(e, "KomutUygula");
    EXPECT_FALSE(pencere->Sdi().OnAir());
    EXPECT_FALSE(kart.oynuyor());
    // The device is given up as well, not just stopped.
    EXPECT_EQ(pencere->Sdi().Yonetici().ActiveDevice(), nullptr);
    EXPECT_TRUE(yuzey->isVisible());
    EXPECT_EQ(dosyaOku(dosya).value("Prompt/OutputBoard"), "");
    e->reject();
}

// Watches the arrow on the engine's own layer while the slider moves, then checks that Cancel
// brings back the stored place.
TEST_F(AyarEkranTest, TheArrowFollowsTheSliderLiveAndCancelPutsItBack)
{
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    sayfa(e, 1);
    // The arrow's top can travel the frame height less the arrow's own height, so 50 percent is
    // half of that distance and the arrow stays inside the frame at 100.
    const double bos = 720 - TIsaretci::OkYukseklik;   // frame 1280x720
    ASSERT_TRUE(pencere->Katman().isaretci.OkGorunur());
    // The first file names no arrow position, and the arrow then starts at 0, at the top; this is
    // not the 15 that Reset gives.
    EXPECT_DOUBLE_EQ(pencere->Katman().isaretci.OkKonum().y(), 0);
    kontrol<QSlider>(e, "PointerOkKonum")->setValue(50);
    EXPECT_DOUBLE_EQ(pencere->Katman().isaretci.OkKonum().y(), 0.5 * bos);
    // The arrow has moved, but the stored setting has not; Cancel depends on it.
    EXPECT_EQ(ayar->IsaretciOkKonum, 0);
    tikla(e, "KomutVazgec");
    EXPECT_DOUBLE_EQ(pencere->Katman().isaretci.OkKonum().y(), 0);

    // The highlight sliders show their value and Reset gives the defaults.
    e = ac();
    sayfa(e, 1);
    // The type is chosen before Reset, because Reset restores the values of the chosen type.
    sec(e, "PointerTipCmb", "Highlight");
    tikla(e, "PointerSifirla");
    EXPECT_EQ(kontrol<QSlider>(e, "PointerBarAlfa")->value(), 42);
    EXPECT_EQ(kontrol<QLabel>(e, "PointerBarAlfaYuzde")->text(), "%42");
    EXPECT_EQ(kontrol<QLabel>(e, "PointerBarBoyutYuzde")->text(), "%80");
    e->reject();
}

// Uses a real client connection for the list of active clients, then works the allowed addresses
// through the field, the buttons and the messages.
TEST_F(AyarEkranTest, AddressMessagesAndActiveClients)
{
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, pencere->Sunucu().Port());
    // The engine accepts the connection in its event loop, so the count has to be waited for
    // before the dialog is opened.
    ASSERT_TRUE(bekle([&] { return pencere->Sunucu().BaglantiSayisi() == 1; }));
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    sayfa(e, 4);
    auto *aktif = kontrol<QListWidget>(e, "NetAktifListe");
    ASSERT_EQ(aktif->count(), 1);
    EXPECT_EQ(aktif->item(0)->text(), "127.0.0.1");
    s.disconnectFromHost();
    // The open dialog drops the client by itself, without being opened again.
    EXPECT_TRUE(bekle([&] { return aktif->count() == 0; }));

    tikla(e, "NetAktif");
    tikla(e, "NetAdresKisitla");
    auto *gir = kontrol<QLineEdit>(e, "NetAdresGir");
    auto *liste = kontrol<QListWidget>(e, "NetAdresListe");
    // The field lets these characters through, as they are digits and points; the value is refused
    // when it is added.
    QTest::keyClicks(gir, "192.168.1.300");
    tikla(e, "NetAdresEkle");
    EXPECT_EQ(mesajlar, QStringList{"Invalid IP address!"});
    EXPECT_EQ(liste->count(), 0);
    // Cleared here so that the next address is not typed onto the refused one.
    gir->clear();
    QTest::keyClicks(gir, "10.a0.0.1");   // letters are not taken
    EXPECT_EQ(gir->text(), "10.0.0.1");
    tikla(e, "NetAdresEkle");
    gir->setText("10.0.0.2");
    tikla(e, "NetAdresEkle");
    gir->setText("10.0.0.1");
    // Already in the list: nothing is added, row 0 is selected instead, and the field is emptied
    // as after a normal add.
    tikla(e, "NetAdresEkle");
    EXPECT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->currentRow(), 0);
    EXPECT_TRUE(gir->text().isEmpty());
    tikla(e, "NetAdresSil");
    EXPECT_EQ(liste->count(), 1);
    EXPECT_EQ(liste->currentItem()->text(), "10.0.0.2");
    e->reject();
}

// Every page and sub-page fits the fixed form on a 1280x720 screen: no
// control reaches outside it or is squeezed below what it needs.
TEST_F(AyarEkranTest, EveryPageFitsWithoutClippedControls)
{
    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    // The frame geometry includes the title bar and borders that the window system adds.
    EXPECT_LE(e->frameGeometry().width(), 1280);
    EXPECT_LE(e->frameGeometry().height(), 720);
    // alt is a sub-page for the outputs page and the pointer type for the pointer page; -1 stands
    // for pages without either.
    struct Sayfa {
        int ana, alt;
        const char *ad;
    };
    const std::vector<Sayfa> sayfalar = {{0, -1, "general"},     {1, 0, "arrow"},   {1, 1, "highlight"},
                                         {2, -1, "controllers"}, {3, 0, "display"}, {3, 1, "sdi"},
                                         {3, 2, "ipstream"},     {4, -1, "network"}};
    // When this variable names a folder, a picture of each page is saved there for viewing;
    // otherwise nothing is written.
    const QString resimDizin = qEnvironmentVariable("PRAVIO_EKRAN_RESIM");
    for (const Sayfa &s : sayfalar) {
        SCOPED_TRACE(s.ad);
        sayfa(e, s.ana, s.ana == 3 ? s.alt : -1);
        // The pointer page has no sub-tabs: its arrow and highlight controls change with the type
        // chosen here.
        if (s.ana == 1)
            sec(e, "PointerTipCmb", s.alt == 1 ? "Highlight" : "Arrow");
        QCoreApplication::processEvents();
        // Counts the controls looked at, so that a page on which the filter below skips everything
        // cannot pass.
        int bakilan = 0;
        for (QWidget *w : e->findChildren<QWidget *>()) {
            // Leaves out hidden and unnamed widgets, separate windows such as popups, and the
            // inner parts that Qt names itself, such as the line edit within a spin box.
            if (!w->isVisible() || w->objectName().isEmpty() || w->isWindow() || w->objectName().startsWith("qt_"))
                continue;
            ++bakilan;
            // A widget's own position is relative to its parent, so it is converted to the form's
            // coordinates before the two are compared.
            const QRect r(w->mapTo(e, QPoint(0, 0)), w->size());
            EXPECT_TRUE(e->rect().contains(r)) << w->objectName().toStdString();
            const QSize ister = w->minimumSizeHint();
            // A widget with no minimum of its own returns an invalid size. Tab widgets are left
            // out because their hint also takes in pages that are not on show.
            if (ister.isValid() && !qobject_cast<QTabWidget *>(w))
                EXPECT_TRUE(w->width() >= ister.width() && w->height() >= ister.height())
                    << w->objectName().toStdString() << " " << w->width() << "x" << w->height() << " < "
                    << ister.width() << "x" << ister.height();
        }
        EXPECT_GT(bakilan, 5);
        if (!resimDizin.isEmpty())
            e->grab().save(resimDizin + "/" + s.ad + ".png");
    }
    e->reject();
}

// Starts the same window on a damaged file. The port given by SetUp goes unused, so the engine
// comes up with its default port.
class BozukDosyaTest : public AyarEkranTest {
protected:
    QByteArray ilkDosya(quint16 port) override
    {
        Q_UNUSED(port);
        // A well-formed key comes first, with a value that differs from the default, then three
        // zero bytes and loose text. The zero bytes are added as an array because a C string would
        // end at the first one.
        return QByteArray("[Prompt]\nHighPerformance=0\n") + QByteArray(3, '\0') + "garbage";
    }
};

// Expects the damaged file to be dropped as a whole: even the readable HighPerformance=0 before
// the damage must not take effect.
TEST_F(BozukDosyaTest, ADamagedFileOpensWithDefaultsAndALogLine)
{
    QStringList gunluk;
    TIniDosya::GunlukKancasiAta([&](const QString &m) { gunluk << m; });
    // SetUp has already read the file once, before the hook was in place, so it is read again to
    // catch the log line.
    ayar->AyarlariGetir();
    // The hook holds a reference to the local list, so it is removed before the list goes out of
    // scope.
    TIniDosya::GunlukKancasiAta({});
    EXPECT_FALSE(gunluk.filter("PV Engine Settings.ini").isEmpty()) << gunluk.join("; ").toStdString();

    TEngineAyarEkran *e = ac();
    ASSERT_TRUE(e);
    // Checked means the default is in force and not the 0 from the file.
    EXPECT_TRUE(kontrol<QCheckBox>(e, "PromptPerformansYuksek")->isChecked());
    EXPECT_EQ(kontrol<QComboBox>(e, "PromptBosEkran")->currentText(), "Black");
    EXPECT_EQ(kontrol<QComboBox>(e, "PromptHizFaktor")->currentText(), "1x");
    EXPECT_EQ(kontrol<QSpinBox>(e, "NetPort")->value(), 6710);
    EXPECT_FALSE(kontrol<QCheckBox>(e, "NetAktif")->isChecked());
    EXPECT_EQ(kontrol<QComboBox>(e, "NdiCozunurluk")->currentText(), "1920x1080  (16:9)");
    e->reject();
}

}   // namespace
