// The settings dialog on a real X server: each page writes its own key, Cancel
// writes nothing, reopening shows what was saved, the page rules act, and
// every page fits a 1280x720 screen.
#include "studio/ayar/AyarEkran.h"
#include "studio/editor/FontDenetim.h"

#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/SifreKasa.h"
#include "studio/ayar/AyarluTest.h"
#include "support/Bekle.h"
#include "support/GeciciEv.h"
#include "support/SahteAcici.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The files a snapshot covers. Anlik joins these names straight to the folder, so the folder path
// must end with a separator.
const QStringList Dosyalar = {"PV Global Settings.ini", "PV Studio Settings.ini", "PV User Settings.ini",
                              "PV Profiles.ini"};

// Every key of the settings files, "file|section|key" -> value; the password
// by what it opens to, as its protected text changes with every save.
QMap<QString, QString> Anlik(const QString &dizin)
{
    QMap<QString, QString> m;
    for (const QString &dosya : Dosyalar) {
        TIniDosya ini(dizin + dosya);
        for (const QString &b : ini.Bolumler())
            for (const QString &k : ini.Anahtarlar(b)) {
                // Compared without regard to case, so the password is opened however the key is
                // spelled in the file.
                QString v = ini.MetinOku(b, k);
                if (k.compare("Pass", Qt::CaseInsensitive) == 0)
                    v = TSifreKasa::Coz(v);
                // File and section are part of the key, so equal key names in different places do
                // not overwrite each other.
                m.insert(dosya + "|" + b + "|" + k, v);
            }
    }
    return m;
}

// Lists the keys that differ between two snapshots, a before and b after. The first loop finds
// changed and new keys, the second those that are gone from b; an empty list means the files hold
// the same settings.
QStringList Farklar(const QMap<QString, QString> &a, const QMap<QString, QString> &b)
{
    QStringList f;
    for (auto it = b.begin(); it != b.end(); ++it)
        if (a.value(it.key(), "<none>") != it.value())
            f << it.key();
    for (auto it = a.begin(); it != a.end(); ++it)
        if (!b.contains(it.key()))
            f << it.key();
    return f;
}

// Stands in for the iNews client behind Find All: it connects or not as told and returns a
// prepared list instead of asking a server.
struct SahteBulucu : IAyarEkranAna::IINewsBulucu {
    bool baglanir = true;
    QStringList bulunan;
    QString dizin, filtre;
    // Points at the counter in SahteAna. The finder belongs to the dialog through a unique_ptr and
    // may be gone when the test looks, so the count has to live outside it.
    int *kesildi;
    explicit SahteBulucu(int *k) : kesildi(k) {}
    bool Baglan(const TAyar::TINewsAdres &) override { return baglanir; }
    QStringList Listele(const QString &d, const QString &f) override
    {
        dizin = d;
        filtre = f;
        return bulunan;
    }
    void Kes() override { ++*kesildi; }
};

// Stands in for the main window the dialog talks to. Most calls do nothing; the MOS calls keep a
// running flag and the ports, and the iNews calls feed the rundown tests.
struct SahteAna : IAyarEkranAna {
    bool mos = false;
    int mosL = -1, mosU = -1;
    int seciciAcildi = 0;
    int kesildi = 0;
    bool baglanir = true;
    QStringList bulunan;
    void OnizleSaatAyarla(bool, int) override {}
    void RtlButonGorunur(bool) override {}
    void INewsRundownListeAta(const QStringList &) override {}
    void DilUygula() override {}
    void EngineHazirla() override {}
    bool EngineBagli(QString &) override { return false; }
    void EngineBaglantiKes() override {}
    void EditorStilAyarla() override {}
    void OnizleFlipAyarla(bool) override {}
    void GlobalTuslarAktif(bool) override {}
    void EditorChange() override {}
    void OnizleKomutAktif() override {}
    bool MosCalisiyor() override { return mos; }
    void MosBaslat(int l, int u) override
    {
        mos = true;
        mosL = l;
        mosU = u;
    }
    void MosDurdur() override { mos = false; }
    void MosAyarlariAl(const TAyar &) override {}
    // Answers at once as if the operator had picked one rundown, by calling back into the dialog
    // that asked.
    void RundownSeciciGoster(TAyarEkran &e) override
    {
        ++seciciAcildi;
        e.INewsRundownListeEkle("/SHOW/A.RUNDOWN");
    }
    std::unique_ptr<IINewsBulucu> INewsBulucuOlustur() override
    {
        // Takes baglanir and bulunan as they are at this moment, so a test must set them before it
        // clicks Find All.
        auto b = std::make_unique<SahteBulucu>(&kesildi);
        b->baglanir = baglanir;
        b->bulunan = bulunan;
        return b;
    }
};

// Opens the dialog over the settings of AyarluTest and works its controls by object name. durum
// and ana live as long as the test, so dialogs opened one after another share them; that is how a
// page left by one dialog is found again by the next.
class AyarEkranX : public AyarluTest {
protected:
    TAyarDurum durum;
    SahteAna ana;
    QStringList mesajlar;
    bool onayCevap = true;

    // Opens the dialog with show() rather than exec(), so the test goes on and can click; the
    // outcome is read from result() afterwards. A page of -1 asks for none and leaves the choice
    // to what durum remembers.
    std::unique_ptr<TAyarEkran> Ac(int sayfa = 0)
    {
        auto e = std::make_unique<TAyarEkran>(*a, durum, &ana);
        // Messages and questions are collected instead of shown, as a real message box would wait
        // for an operator. The lambdas hold the fixture, so the dialog must not outlive it.
        e->Bilgi = [this](QWidget *, const QString &m) { mesajlar << m; };
        e->Onay = [this](QWidget *, const QString &m) {
            mesajlar << m;
            return onayCevap;
        };
        e->SayfaSec(sayfa);
        e->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(e.get()));
        return e;
    }
    template <class T>
    static T *Bul(QWidget *e, const char *ad)
    {
        T *w = e->findChild<T *>(QString::fromLatin1(ad));
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // The pointer goes back to the caller even when nothing was found.
        EXPECT_NE(w, nullptr) << ad;
        return w;
    }
    static void Tikla(QWidget *e, const char *ad) { Bul<QAbstractButton>(e, ad)->click(); }
    static void Sec(QWidget *e, const char *ad, const QString &metin)
    {
        // findText gives -1 for a text that is not in the list, and setting -1 clears the choice,
        // so the check below catches a missing entry. ASSERT leaves this helper only; the test
        // itself goes on.
        auto *c = Bul<QComboBox>(e, ad);
        c->setCurrentIndex(c->findText(metin));
        ASSERT_GE(c->currentIndex(), 0) << ad;
    }
};

TEST_F(AyarEkranX, OneChangePerPageWritesThatKeyAndNoOther)
{
    // A first plain OK brings the files to what the dialog stores.
    Ac()->KomutTamamClick();
    struct Durum {
        int sayfa;
        std::function<void(TAyarEkran *)> degistir;
        QString anahtar;
    };
    const QString st = "PV Studio Settings.ini|", us = "PV User Settings.ini|";
    // Check boxes are clicked, which changes them whatever their stored value is; the other rows
    // must set a value unlike the stored one, or no key would differ. Kisayol_BosEkran is set
    // while its box is still disabled, which works because the change comes from code and not from
    // a key or the mouse.
    const Durum durumlar[] = {
        {0, [](TAyarEkran *e) { Tikla(e, "GenelLog"); }, st + "Editor|Logging"},
        {0, [](TAyarEkran *e) { Tikla(e, "GenelYerlesimHatirla"); }, st + "Editor|RememberLayout"},
        {1, [](TAyarEkran *e) { Bul<QSpinBox>(e, "EditorDefaultFontSize")->setValue(200); },
         st + "Editor|DefaultFontSize"},
        {1, [](TAyarEkran *e) { Tikla(e, "MenuHizalaSag"); }, st + "Editor|DefaultFontAlign"},
        {1, [](TAyarEkran *e) { Sec(e, "EditorBaslikOran", "80%"); }, st + "Editor|HeaderScale"},
        {1, [](TAyarEkran *e) { Tikla(e, "EditorKelimeBol"); }, st + "Editor|WordBreak"},
        {2, [](TAyarEkran *e) { Sec(e, "OnizleFps", "25"); }, us + "Preview|Fps"},
        {2, [](TAyarEkran *e) { Tikla(e, "OnizleMirror"); }, us + "Preview|PreviewMirror"},
        {3, [](TAyarEkran *e) { Bul<QSpinBox>(e, "EngineLokalPort")->setValue(6711); }, st + "Engine|LocalPort"},
        {3, [](TAyarEkran *e) { Tikla(e, "EngineUzakSec"); }, st + "Engine|Local"},
        {4, [](TAyarEkran *e) { Bul<QLineEdit>(e, "MosNcsAdres")->setText("10.1.2.3"); }, st + "Mos|NcsAddress"},
        {4, [](TAyarEkran *e) { Tikla(e, "MosHaberciGoster"); }, st + "Mos|ShowPresenterName"},
        {5, [](TAyarEkran *e) { Bul<QLineEdit>(e, "INewsAdres")->setText("inews.local"); }, st + "INews|Address"},
        {5, [](TAyarEkran *e) { Bul<QLineEdit>(e, "INewsParola")->setText("s3cret"); }, st + "INews|Pass"},
        {6, [](TAyarEkran *e) { Sec(e, "Kisayol_BosEkran", "F2"); }, st + "Hotkeys|BlankScreen"},
        {6, [](TAyarEkran *e) { Tikla(e, "KisayolAktif"); }, st + "Hotkeys|Active"},
    };
    for (const Durum &d : durumlar) {
        // Taken anew for each row, because the changes of earlier rows stay in the files.
        const auto once = Anlik(a->DizinCalisma);
        auto e = Ac(d.sayfa);
        d.degistir(e.get());
        Tikla(e.get(), "KomutTamam");
        EXPECT_EQ(e->result(), QDialog::Accepted);
        // The list must hold exactly the one key, so a page that also writes a neighbour's key
        // fails here.
        EXPECT_EQ(Farklar(once, Anlik(a->DizinCalisma)), QStringList{d.anahtar}) << d.anahtar.toStdString();
    }
    // The password is in the file only in its protected form.
    QFile f(a->DizinCalisma + "PV Studio Settings.ini");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray icerik = f.readAll();
    // Looked up in the raw bytes, since Anlik opens the password and would hide how it is stored.
    EXPECT_FALSE(icerik.contains("s3cret"));
    EXPECT_TRUE(icerik.contains("Pass=enc1:"));
}

TEST_F(AyarEkranX, APasswordThatCannotBeSavedIsReportedAndTheSavedOneStays)
{
    auto e = Ac(TAyarEkranMantik::SayfaFtp);
    Bul<QLineEdit>(e.get(), "INewsParola")->setText("s3cret");
    Tikla(e.get(), "KomutTamam");
    // A save without a message shows that the store works before the test breaks it; otherwise the
    // failure below could have another cause.
    ASSERT_TRUE(mesajlar.isEmpty()) << mesajlar.join('|').toStdString();
    const QString yol = a->DizinCalisma + "PV Studio Settings.ini";
    // Read as stored, not opened, so the comparison at the end shows that the old protected text
    // itself was kept.
    const QString saklanan = TIniDosya(yol).MetinOku("INews", "Pass");
    ASSERT_TRUE(saklanan.startsWith("enc1:"));

    // The store's key folder cannot be made: the operator reads why.
    QDir(TSifreKasa::AnahtarDizin()).removeRecursively();
    // A plain file now sits where the key folder should be; chopped(1) takes off the closing
    // separator to get the file's name. As long as it is there, no folder of that name can be
    // created.
    QFile engel(TSifreKasa::AnahtarDizin().chopped(1));
    ASSERT_TRUE(engel.open(QIODevice::WriteOnly));
    engel.close();
    e = Ac(TAyarEkranMantik::SayfaFtp);
    Bul<QLineEdit>(e.get(), "INewsParola")->setText("n3w");
    Tikla(e.get(), "KomutTamam");
    // The failed password does not hold the dialog open: OK still accepts, and the message is how
    // the operator learns of it.
    EXPECT_EQ(e->result(), QDialog::Accepted);
    ASSERT_EQ(mesajlar.size(), 1);
    EXPECT_TRUE(mesajlar.first().contains("The iNews password was not saved")) << mesajlar.first().toStdString();
    EXPECT_EQ(TIniDosya(yol).MetinOku("INews", "Pass"), saklanan);
}

TEST_F(AyarEkranX, CancelWritesNothingAndApplyOnlyActsForTheRun)
{
    auto e = Ac(3);
    Bul<QSpinBox>(e.get(), "EngineLokalPort")->setValue(7000);
    Tikla(e.get(), "KomutVazgec");
    EXPECT_EQ(e->result(), QDialog::Rejected);
    EXPECT_EQ(a->Engine_LokalPort, 6710);
    // Nothing was saved before this point, so Cancel must leave the folder without a single file.
    EXPECT_TRUE(QDir(a->DizinCalisma).entryList(QDir::Files).isEmpty());

    // Writes the files once, to have something to compare with after Apply.
    a->AyarlariKaydet();
    const auto once = Anlik(a->DizinCalisma);
    e = Ac(3);
    Bul<QSpinBox>(e.get(), "EngineLokalPort")->setValue(7000);
    Tikla(e.get(), "KomutUygula");
    EXPECT_EQ(a->Engine_LokalPort, 7000);   // acts now
    // Cancel after Apply closes the dialog but does not take the applied port back; the files
    // still hold the old one.
    Tikla(e.get(), "KomutVazgec");
    EXPECT_EQ(a->Engine_LokalPort, 7000);
    EXPECT_TRUE(Farklar(once, Anlik(a->DizinCalisma)).isEmpty());
}

TEST_F(AyarEkranX, ReopeningShowsTheSavedValues)
{
    auto e = Ac(1);
    Bul<QSpinBox>(e.get(), "EditorDefaultMarjin")->setValue(120);
    Sec(e.get(), "OnizleOlcek", "400");
    Bul<QLineEdit>(e.get(), "MosMosID")->setText("  Studio-A ");
    // Spaces and an empty line go in on purpose: the list comes back trimmed, without the empty
    // line, and with a line end after its last entry.
    Bul<QPlainTextEdit>(e.get(), "INewsRundownListe")->setPlainText(" /a \n\n/b");
    Bul<QLineEdit>(e.get(), "INewsParola")->setText("s3cret");
    Sec(e.get(), "Kisayol_ImleceGit", "(None)");
    Tikla(e.get(), "KomutTamam");
    // The first dialog is gone before the settings are loaded again, so the values below come from
    // a new dialog and not from controls still on screen.
    e.reset();

    Yukle();
    e = Ac();
    EXPECT_EQ(Bul<QSpinBox>(e.get(), "EditorDefaultMarjin")->value(), 120);
    EXPECT_EQ(Bul<QComboBox>(e.get(), "OnizleOlcek")->currentText(), "250");   // 400 is stored as 250
    EXPECT_EQ(Bul<QLineEdit>(e.get(), "MosMosID")->text(), "Studio-A");
    EXPECT_EQ(Bul<QPlainTextEdit>(e.get(), "INewsRundownListe")->toPlainText(), "/a\n/b\n");
    auto *parola = Bul<QLineEdit>(e.get(), "INewsParola");
    EXPECT_EQ(parola->text(), "s3cret");
    // The field holds the opened password but shows it masked.
    EXPECT_EQ(parola->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Bul<QComboBox>(e.get(), "Kisayol_ImleceGit")->currentText(), "(None)");
    // "(None)" is kept as key code 0.
    EXPECT_EQ(a->Kisayol_ImleceGit, 0);
}

TEST_F(AyarEkranX, PagesComeBackAsTheyWereLeft)
{
    auto e = Ac(6);
    // The inner tabs are moved while page 6 is the current one, so they must be remembered for
    // pages that are not in front.
    Bul<QTabWidget>(e.get(), "EditorSayfalar")->setCurrentIndex(1);
    Bul<QTabWidget>(e.get(), "MosSayfalar")->setCurrentIndex(1);
    Tikla(e.get(), "KomutVazgec");
    // With no page asked for, the dialog returns to page 6 and to both inner tabs, although it was
    // left with Cancel.
    e = Ac(-1);
    EXPECT_EQ(Bul<QTabWidget>(e.get(), "Sayfalar")->currentIndex(), 6);
    EXPECT_EQ(Bul<QTabWidget>(e.get(), "EditorSayfalar")->currentIndex(), 1);
    EXPECT_EQ(Bul<QTabWidget>(e.get(), "MosSayfalar")->currentIndex(), 1);
    Tikla(e.get(), "KomutVazgec");
    // A page asked for by number wins over the remembered one.
    e = Ac(3);
    EXPECT_EQ(Bul<QTabWidget>(e.get(), "Sayfalar")->currentIndex(), 3);
    Tikla(e.get(), "KomutVazgec");
    // 9 lies past the last page and falls back to the first.
    e = Ac(9);
    EXPECT_EQ(Bul<QTabWidget>(e.get(), "Sayfalar")->currentIndex(), 0);
}

TEST_F(AyarEkranX, PageRules)
{
    auto e = Ac(1);
    // Header colours only without "Auto".
    auto *oto = Bul<QCheckBox>(e.get(), "EditorBaslikRenkOto");
    EXPECT_TRUE(oto->isChecked());
    EXPECT_FALSE(Bul<QWidget>(e.get(), "EditorBaslikRenk")->isEnabled());
    oto->click();
    EXPECT_TRUE(Bul<QWidget>(e.get(), "EditorBaslikRenk2")->isEnabled());

    // CC Hide takes the alternate colour off and disables it.
    auto *renkli = Bul<QCheckBox>(e.get(), "INewsCCRenkli");
    EXPECT_TRUE(renkli->isChecked());
    Tikla(e.get(), "INewsCCGizle");
    // Disabling alone would not do: the check mark has to go as well.
    EXPECT_FALSE(renkli->isChecked());
    EXPECT_FALSE(renkli->isEnabled());

    // Global hot-key rows follow the switch; Jump to Cursor does not.
    auto *bosEkran = Bul<QComboBox>(e.get(), "Kisayol_BosEkran");
    EXPECT_FALSE(bosEkran->isEnabled());
    Tikla(e.get(), "KisayolAktif");
    EXPECT_TRUE(bosEkran->isEnabled());
    EXPECT_TRUE(Bul<QComboBox>(e.get(), "Kisayol_ImleceGit")->isEnabled());
    // One global key and Jump to Cursor are changed first, so the reset has something to undo in
    // both groups. The list below then holds the default keys in the order of the names.
    Sec(e.get(), "Kisayol_BaslatDurdur", "(None)");
    Sec(e.get(), "Kisayol_ImleceGit", "F3");
    Tikla(e.get(), "KisayolSifirla");
    QStringList tuslar;
    for (const char *ad : {"Kisayol_BaslatDurdur", "Kisayol_HizYukari", "Kisayol_HizAsagi", "Kisayol_BosEkran",
                           "Kisayol_FtpGuncelle", "Kisayol_ImleceGit"})
        tuslar << Bul<QComboBox>(e.get(), ad)->currentText();
    EXPECT_EQ(tuslar, QStringList({"F5", "F6", "F7", "F8", "F9", "F12"}));

    // Engine choice: bold text and the highlight behind the chosen block.
    auto *zemin = Bul<QWidget>(e.get(), "EngineSecZemin");
    Bul<QTabWidget>(e.get(), "Sayfalar")->setCurrentIndex(3);
    Tikla(e.get(), "EngineUzakSec");
    EXPECT_TRUE(Bul<QWidget>(e.get(), "EngineUzakSec")->font().bold());
    EXPECT_FALSE(Bul<QWidget>(e.get(), "EngineLokalSec")->font().bold());
    // The highlight takes the height of the chosen block: 165 behind the remote one, 93 behind the
    // local one.
    EXPECT_EQ(zemin->height(), 165);
    Tikla(e.get(), "EngineLokalSec");
    EXPECT_EQ(zemin->height(), 93);

    // Hidden-text rows: at most 20, the area enabled with its switch.
    EXPECT_FALSE(Bul<QWidget>(e.get(), "MosParGizleAlan")->isEnabled());
    Tikla(e.get(), "MosParGizle");
    EXPECT_TRUE(Bul<QWidget>(e.get(), "MosParGizleAlan")->isEnabled());
    auto *grid = Bul<QTableWidget>(e.get(), "MosParGizleGrid");
    // One click more than the limit: the last adds no row and gives the single message checked
    // below.
    for (int i = 0; i < 21; ++i)
        Tikla(e.get(), "MosParGizleEkle");
    EXPECT_EQ(grid->rowCount(), 20);
    EXPECT_EQ(mesajlar, QStringList{"Max 20 items only!"});
    // The grid takes over the items, so they are not deleted here.
    grid->setItem(4, 0, new QTableWidgetItem("(("));
    grid->setItem(4, 1, new QTableWidgetItem("))"));
    // Delete works on the current row. Removing row 0 moves the filled row from 4 to 3.
    grid->setCurrentCell(0, 0);
    Tikla(e.get(), "MosParGizleSil");
    EXPECT_EQ(grid->rowCount(), 19);
    Tikla(e.get(), "KomutTamam");
    // The filled row now has index 3, so four pairs are saved: three empty ones before it and
    // itself as the last. The empty rows after it are dropped.
    EXPECT_EQ(a->Mos_ParGizleMetinAdet, 4);   // rows up to the filled one
    EXPECT_TRUE(a->Mos_ParGizle);
    EXPECT_EQ(a->Mos_ParGizleMetinDizi.last(), qMakePair(QString("(("), QString("))")));
}

TEST_F(AyarEkranX, RundownListButtonsAndFindAll)
{
    auto e = Ac(5);
    auto *memo = Bul<QPlainTextEdit>(e.get(), "INewsRundownListe");
    Tikla(e.get(), "INewsRundownEkle");   // no initial folder
    EXPECT_EQ(mesajlar, QStringList{"Please fill required field!"});
    // The focus goes to the empty field, so the operator can type at once.
    EXPECT_EQ(e->focusWidget(), Bul<QLineEdit>(e.get(), "INewsDizin"));
    EXPECT_EQ(ana.seciciAcildi, 0);

    Bul<QLineEdit>(e.get(), "INewsDizin")->setText("/SHOW");
    Tikla(e.get(), "INewsRundownEkle");
    EXPECT_EQ(ana.seciciAcildi, 1);
    EXPECT_EQ(memo->toPlainText(), "/SHOW/A.RUNDOWN");
    mesajlar.clear();
    // The same rundown in other letter case counts as a duplicate and is refused with a message.
    e->INewsRundownListeEkle("/show/a.rundown");
    EXPECT_EQ(mesajlar, QStringList{"'/show/a.rundown' rundown already exists!"});

    // Up and down keep the caret's column.
    memo->setPlainText("/one\n/two\n/three");
    // Puts the caret into the second line, after "/t". The cursor is a copy, so it acts on the
    // memo only once setTextCursor hands it back.
    QTextCursor c(memo->document()->findBlockByNumber(1));
    c.setPosition(c.position() + 2);
    memo->setTextCursor(c);
    Tikla(e.get(), "INewsSiralaYukari");
    EXPECT_EQ(memo->toPlainText(), "/two\n/one\n/three");
    EXPECT_EQ(memo->textCursor().blockNumber(), 0);
    EXPECT_EQ(memo->textCursor().positionInBlock(), 2);
    // Two steps down carry "/two" from the first line to the last, with the caret on it, so the
    // delete that follows removes that same line.
    Tikla(e.get(), "INewsSiralaAsagi");
    Tikla(e.get(), "INewsSiralaAsagi");
    EXPECT_EQ(memo->toPlainText(), "/one\n/three\n/two");
    Tikla(e.get(), "INewsRundownSil");
    EXPECT_EQ(memo->toPlainText(), "/one\n/three");

    // Find All: an empty filter becomes .RUNDOWN; one found asks, OK replaces.
    mesajlar.clear();
    Bul<QLineEdit>(e.get(), "InewsTumAra")->clear();
    // Set before the click, because the finder copies the list when it is created.
    ana.bulunan = {"/SHOW/LATE.RUNDOWN"};
    Tikla(e.get(), "INewsTumRundownBul");
    EXPECT_EQ(Bul<QLineEdit>(e.get(), "InewsTumAra")->text(), ".RUNDOWN");
    EXPECT_EQ(mesajlar, QStringList{"1 rundown found. Replace the Rundown List?\r\n\r\n/SHOW/LATE.RUNDOWN"});
    // onayCevap is true, so the question counts as answered with OK and the found rundown replaces
    // the whole list.
    EXPECT_EQ(memo->toPlainText(), "/SHOW/LATE.RUNDOWN");
    // The connection was closed once for the one search.
    EXPECT_EQ(ana.kesildi, 1);

    mesajlar.clear();
    ana.bulunan.clear();
    Tikla(e.get(), "INewsTumRundownBul");
    EXPECT_EQ(mesajlar, QStringList{"No rundowns found!"});

    mesajlar.clear();
    ana.baglanir = false;   // the client reports its own error
    Tikla(e.get(), "INewsTumRundownBul");
    // The dialog adds no message of its own when the connection fails, but it must still take its
    // wait cursor away.
    EXPECT_TRUE(mesajlar.isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(AyarEkranX, MosStartStopAndStatus)
{
    auto e = Ac(4);
    auto *etiket = Bul<QLabel>(e.get(), "MosDurumEtiket");
    EXPECT_EQ(etiket->text(), "MOS Stopped");
    Bul<QSpinBox>(e.get(), "MosPortL")->setValue(20540);
    Tikla(e.get(), "MosBaslat");
    EXPECT_EQ(ana.mosL, 20540);   // from the box, before Apply
    // The upper port was not touched, so its stored value is passed on.
    EXPECT_EQ(ana.mosU, 10541);
    // Waited for rather than read at once, since the label need not have changed by the time the
    // click returns.
    EXPECT_TRUE(bekle([&] { return etiket->text() == "MOS Started"; }));
    EXPECT_TRUE(etiket->styleSheet().contains("#32cd32"));
    Tikla(e.get(), "MosDurdur");
    EXPECT_TRUE(bekle([&] { return etiket->text() == "MOS Stopped"; }));
    EXPECT_TRUE(etiket->styleSheet().contains("#ff6347"));
}

TEST_F(AyarEkranX, FolderLinksCreateAndOpenTheirFolder)
{
    // In place before the click, so that opening the folder is recorded instead of starting a real
    // program.
    SahteAcici acici(ev->kok());
    // With the folder gone, the link has to create it before opening it.
    QDir(a->DizinLog).removeRecursively();
    auto e = Ac();
    Tikla(e.get(), "GenelDizinGosterLog");
    ASSERT_TRUE(acici.bekle(1));
    EXPECT_TRUE(QDir(a->DizinLog).exists());
    EXPECT_TRUE(acici.acilanlar().first().contains(QDir(a->DizinLog).dirName()));
}

TEST_F(AyarEkranX, FontListKeysMoveWithinTheNames)
{
    auto e = Ac(1);
    auto *font = Bul<QComboBox>(e.get(), "EditorDefaultFont");
    // The checks below use count() - 1 as an index, so at least one font is needed.
    ASSERT_GT(font->count(), 0);
    font->setFocus();
    QTest::keyClick(font, Qt::Key_End);
    EXPECT_EQ(font->currentIndex(), font->count() - 1);
    // At the last name a page further stays put instead of wrapping to the top.
    QTest::keyClick(font, Qt::Key_PageDown);
    EXPECT_EQ(font->currentIndex(), font->count() - 1);
    QTest::keyClick(font, Qt::Key_Home);
    EXPECT_EQ(font->currentIndex(), 0);
    QTest::keyClick(font, Qt::Key_Up);
    EXPECT_EQ(font->currentIndex(), 0);
    QTest::keyClick(font, Qt::Key_PageDown);
    // A page is ten names; a list of fewer than eleven stops at its last one.
    EXPECT_EQ(font->currentIndex(), std::min(10, font->count() - 1));
    // Nothing reaches the settings before OK or Apply.
    EXPECT_EQ(a->AktifProfil.Editor_DefaultFont, "");
}

// The font box shows what is stored: "(Default)" for no name, else the
// family; it offers the families the editor page draws as the engine does,
// as fontconfig names them (never Qt's "Name [maker]"), and before the page
// has measured them the installed ones the engine draws under their name.
TEST_F(AyarEkranX, TheDefaultFontBoxShowsTheStoredFamily)
{
    // Kept and put back at the end, so the lists set here do not stay behind for code that runs
    // later.
    const QStringList eski = AyarDurum.EditorFontlari;
    const struct {
        const char *ad;
        // olculen is what the page reports as measured; beklenen is what the box must then offer.
        // An empty olculen means not measured, and the candidates of TFontDenetim are expected.
        QStringList olculen, beklenen;
    } durumlar[] = {
        {"not measured yet", {}, TFontDenetim::Adaylar()},
        {"measured by the page", {"DejaVu Sans", "Liberation Sans"}, {"DejaVu Sans", "Liberation Sans"}},
    };
    for (const auto &d : durumlar) {
        AyarDurum.EditorFontlari = d.olculen;
        ASSERT_FALSE(d.beklenen.isEmpty()) << d.ad;
        auto e = Ac(1);
        auto *font = Bul<QComboBox>(e.get(), "EditorDefaultFont");
        EXPECT_EQ(font->currentText(), "(Default)") << d.ad;
        QStringList liste;
        // Starts at 1, as entry 0 is "(Default)" and not a family.
        for (int i = 1; i < font->count(); ++i)
            liste << font->itemText(i);
        EXPECT_EQ(liste.join(u','), d.beklenen.join(u',')) << d.ad;
        EXPECT_FALSE(liste.join(u',').contains(u'[')) << d.ad;

        const QString son = d.beklenen.last();
        Sec(e.get(), "EditorDefaultFont", son);
        Tikla(e.get(), "KomutTamam");
        EXPECT_EQ(a->AktifProfil.Editor_DefaultFont, son) << d.ad;
        e = Ac(1);
        font = Bul<QComboBox>(e.get(), "EditorDefaultFont");
        EXPECT_EQ(font->currentText(), son) << d.ad;
        // Going back to "(Default)" must store an empty name, not the shown text. It also gives
        // the next row the start that its first check expects.
        font->setCurrentIndex(0);
        Tikla(e.get(), "KomutTamam");
        EXPECT_EQ(a->AktifProfil.Editor_DefaultFont, "") << d.ad;
    }
    AyarDurum.EditorFontlari = eski;
}

// The language files delivered beside the program fill the Language list.
TEST_F(AyarEkranX, TheDeliveredLanguagesAreListed)
{
    // Set before the dialog opens, so the language files beside the built program are the ones
    // found. PRAVIO_BUILD_DIR has to name the build folder.
    a->DizinProgram = qEnvironmentVariable("PRAVIO_BUILD_DIR") + "/bin/";
    auto e = Ac(0);
    auto *dil = Bul<QComboBox>(e.get(), "GenelDil");
    QStringList adlar;
    for (int i = 0; i < dil->count(); ++i)
        adlar << dil->itemText(i);
    EXPECT_TRUE(adlar.contains("English")) << adlar.join(", ").toStdString();
    EXPECT_TRUE(adlar.contains(QString::fromUtf8("Türkçe"))) << adlar.join(", ").toStdString();
    const QString dizin = qEnvironmentVariable("PRAVIO_EKRAN_GORUNTU");
    // A picture is taken only when PRAVIO_EKRAN_GORUNTU names a folder. The open list is a window
    // of its own, so the whole screen is grabbed instead of the dialog, after a short wait for it
    // to be drawn.
    if (!dizin.isEmpty()) {
        dil->showPopup();
        QTest::qWait(300);
        e->screen()->grabWindow(0).save(dizin + "/ayar_diller.png");
        dil->hidePopup();
    }
}

TEST_F(AyarEkranX, EveryControlOfTheLanguageTableIsOnTheForm)
{
    auto e = Ac();
    // Entries without a control name are skipped. The search is for QObject, so a named entry need
    // not be a widget.
    for (const TDilGirdi &g : TDil::Tablo_StudioAyarlar())
        if (g.Kontrol && *g.Kontrol)
            EXPECT_NE(e->findChild<QObject *>(QString::fromLatin1(g.Kontrol)), nullptr) << g.Kontrol;
}

TEST_F(AyarEkranX, EveryPageFitsA1280x720Screen)
{
    const QString dizin = qEnvironmentVariable("PRAVIO_EKRAN_GORUNTU");
    auto e = Ac();
    // frameGeometry counts the window frame too, as the frame takes up screen space like the
    // dialog itself.
    ASSERT_LE(e->frameGeometry().width(), 1280);
    ASSERT_LE(e->frameGeometry().height(), 720);
    auto *sayfalar = Bul<QTabWidget>(e.get(), "Sayfalar");
    int resim = 0;
    // Checks the page in front: visible named widgets must lie inside the dialog, and controls
    // with text or input must not be squeezed. Pending events run first, so the sizes are those
    // after layout.
    auto denetle = [&] {
        QApplication::processEvents();
        for (QWidget *w : e->findChildren<QWidget *>()) {
            // Widgets on other pages are not visible and get their turn when their page is in
            // front. Names starting with "qt_" belong to parts Qt makes for itself.
            if (!w->isVisible() || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
                continue;
            // A widget's own position is relative to its parent, so it is mapped to the dialog
            // before the two rectangles are compared.
            const QRect r(w->mapTo(e.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(e->rect().contains(r)) << w->objectName().toStdString();
            if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QLabel *>(w) || qobject_cast<QComboBox *>(w)
                || qobject_cast<QSpinBox *>(w) || qobject_cast<QLineEdit *>(w)) {
                // Below this size a label or button would cut its text off.
                const QSize en = w->minimumSizeHint();
                EXPECT_GE(w->width(), en.width()) << w->objectName().toStdString();
                EXPECT_GE(w->height(), en.height()) << w->objectName().toStdString();
            }
        }
        // Pictures are numbered in the order the pages are checked, with inner tabs counted as
        // pages.
        if (!dizin.isEmpty())
            e->grab().save(QStringLiteral("%1/ayar_%2.png").arg(dizin).arg(resim++));
    };
    for (int s = 0; s < sayfalar->count(); ++s) {
        sayfalar->setCurrentIndex(s);
        QApplication::processEvents();
        // Looks for inner tabs on the current page. Without them the page is checked once; with
        // them each inner tab is brought to the front and checked, since its widgets are hidden
        // until then.
        QTabWidget *alt = sayfalar->currentWidget()->findChild<QTabWidget *>();
        if (!alt) {
            denetle();
            continue;
        }
        for (int i = 0; i < alt->count(); ++i) {
            alt->setCurrentIndex(i);
            denetle();
        }
    }
}

}   // namespace
