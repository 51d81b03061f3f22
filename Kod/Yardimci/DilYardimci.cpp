/*
 * Loads the texts of one language from its .lang file and puts them on the controls of a window.
 * DilOtoAyarla picks a code when none is set, DilYukle turns the file into a table keyed
 * section_name and stores it in the shared settings object, and Dil looks texts up there.
 * DilUygula walks a table of control, property and key rows, reading each control's present text
 * as the default and writing back the translation. So a language has to be loaded before a window
 * is translated, and the window's controls have to exist by then.
 */
#include "Yardimci/DilYardimci.h"

#include "Yardimci/AyarOrtak.h"
#include "Yardimci/Corvane/IniDosya.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// Line breaks are spelled in the texts as a backslash followed by the letter n. The four
// characters a\nb become a and b on two lines parted by CR LF.
QString SatirSonuCevir(QString metin)
{
    metin.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
    return metin;
}

// The code goes into the path as it is, so a code from outside must pass DilKoduGecerli first, as
// DilYukle and DilOtoAyarla make sure. The code TR gives Lang/TR.lang under the program folder.
QString DilDosyasi(const QString &dil) { return TDil::DilDizin() + dil + QStringLiteral(".lang"); }

// The tab widget that shows w as one of its pages, or null.
QTabWidget *SekmeSahibi(QWidget *w, int &sira)
{
    // QTabWidget keeps its pages inside a QStackedWidget of its own, so the tab widget is the
    // grandparent of a page. A page of a plain QStackedWidget fails the second cast and gives
    // null.
    auto *yigin = qobject_cast<QStackedWidget *>(w->parentWidget());
    auto *sekme = yigin ? qobject_cast<QTabWidget *>(yigin->parentWidget()) : nullptr;
    // sira is -1 whenever null is returned, because indexOf also answers -1 for a widget that
    // isn't a page.
    sira = sekme ? sekme->indexOf(w) : -1;
    return sira >= 0 ? sekme : nullptr;
}

// Columns named by a view's "dilSutunlari" property.
bool SutunBul(QObject *pencere, const QString &ad, QObject *&gorunum, int &sutun)
{
    QList<QObject *> adaylar = pencere->findChildren<QObject *>();
    // findChildren leaves out the object it is called on, so the window is added by hand in case
    // it is itself the view.
    adaylar.prepend(pencere);
    for (QObject *o : std::as_const(adaylar)) {
        const QVariant v = o->property("dilSutunlari");
        if (!v.isValid())
            continue;
        // The position of the name in the list is the column number. With the list X,
        // CihazListe_Device, CihazListe_Model, the name CihazListe_Model gives column 2, so the
        // list must follow the order of the view's columns.
        const int i = v.toStringList().indexOf(ad);
        // A match on another kind of object doesn't end the search, since the caller can set
        // headings only on these two view types. Without a match gorunum and sutun stay untouched.
        if (i >= 0 && (qobject_cast<QTreeWidget *>(o) || qobject_cast<QTableWidget *>(o))) {
            gorunum = o;
            sutun = i;
            return true;
        }
    }
    return false;
}

// Reads (yaz == nullptr) or sets one translatable property of a control.
// False when the control has no such property.
bool Ozellik(QObject *o, const QString &ozellik, QString &deger, bool yaz)
{
    auto *w = qobject_cast<QWidget *>(o);
    auto *eylem = qobject_cast<QAction *>(o);
    // One helper serves both directions, so reading and writing can't drift apart on the property
    // name. It reports true without checking that the property exists: reading an undeclared one
    // gives an empty text, and setting it stores a dynamic property on the object. Branches that
    // need a real property must test the type before calling it.
    auto ata = [&](const char *ad) {
        if (yaz)
            o->setProperty(ad, deger);
        else
            deger = o->property(ad).toString();
        return true;
    };
    // The order of the tests matters here: the first kind that fits decides which Qt property
    // stands for the text.
    if (ozellik == QLatin1String("Text")) {
        if (eylem)
            return ata("text");
        int sira = -1;
        // This comes before the type tests below because the text of a page is its tab label. A
        // QGroupBox used as a page therefore has its tab renamed, not its own title.
        if (w) {
            if (QTabWidget *sekme = SekmeSahibi(w, sira)) {
                if (yaz)
                    sekme->setTabText(sira, deger);
                else
                    deger = sekme->tabText(sira);
                return true;
            }
        }
        if (qobject_cast<QMenu *>(o) || qobject_cast<QGroupBox *>(o))
            return ata("title");
        if (qobject_cast<QDockWidget *>(o))
            return ata("windowTitle");
        // The last test lets in other classes that carry a text property, such as QLineEdit,
        // without naming them one by one.
        if (qobject_cast<QAbstractButton *>(o) || qobject_cast<QLabel *>(o) || o->property("text").isValid())
            return ata("text");
        // A plain container that isn't a tab page has nowhere to show a text, so the caller skips
        // the row.
        return false;
    }
    // Tool tips exist on actions and widgets alone; for other objects the helper would merely
    // create a dynamic property that nothing displays.
    if (ozellik == QLatin1String("Hint"))
        return (eylem || w) ? ata("toolTip") : false;
    // A widget shows its caption as the window title. An object that isn't a widget, for instance
    // one that only describes a dialog, gets the property named title instead.
    if (ozellik == QLatin1String("Caption") || ozellik == QLatin1String("Title"))
        return w ? ata("windowTitle") : ata("title");
    if (ozellik == QLatin1String("TextPrompt")) {
        // The helper captured o by reference, so pointing o at the line edit here redirects the
        // call below to it. An editable combo box shows the prompt of its inner line edit; one
        // without a line edit keeps o unchanged.
        if (auto *k = qobject_cast<QComboBox *>(o); k && k->lineEdit())
            o = k->lineEdit();
        return ata("placeholderText");
    }
    if (ozellik.startsWith(QLatin1String("Items[")) && ozellik.endsWith(QLatin1Char(']'))) {
        bool sayi = false;
        // The prefix is 6 characters long and the closing bracket adds one more, so Items[12], 9
        // characters, yields 2 characters from position 6, which is 12. Empty brackets or letters
        // leave sayi false.
        const int sira = ozellik.mid(6, ozellik.size() - 7).toInt(&sayi);
        auto *k = qobject_cast<QComboBox *>(o);
        // Entries can only be renamed, not added: an index at or past the current count is
        // refused. The combo box must therefore be filled before the language is applied.
        if (!k || !sayi || sira < 0 || sira >= k->count())
            return false;
        if (yaz)
            k->setItemText(sira, deger);
        else
            deger = k->itemText(sira);
        return true;
    }
    // No type is tested here, so the text lands on whichever object the row names, as a declared
    // property if the class has one and otherwise as a dynamic one.
    if (ozellik == QLatin1String("AutoOptionsMenuText"))
        return ata("autoOptionsMenuText");
    // An unknown property name ends here, and DilUygula then passes over that row without a
    // message.
    return false;
}

}   // namespace

bool TDil::DilKoduGecerli(const QString &Dil) { return TAyarOrtak::DilKoduGecerli(Dil); }

// The folder name is appended without a separator, so DizinProgram has to end in a slash. Without
// a settings object the result is the relative path Lang/.
QString TDil::DilDizin()
{
    const TAyarOrtak *ayar = AyarOrtakGetir();
    return (ayar ? ayar->DizinProgram : QString()) + QStringLiteral("Lang/");
}

// Section names become the first part of the lookup keys. A key such as StdLayout_NewsPanel is
// found only if StdLayout is listed here for the running program, so a table row using a new
// section needs that section added to this list.
QStringList TDil::DilBolumleri()
{
    const TAyarOrtak *ayar = AyarOrtakGetir();
    // Without a settings object the Studio list below is returned, as it is for a program type
    // other than Engine.
    if (ayar && ayar->ProgramTur() == TProgramTur::Engine)
        return {QStringLiteral("Language"), QStringLiteral("Main"), QStringLiteral("EngMain"),
                QStringLiteral("EngSettings")};
    return {QStringLiteral("Language"), QStringLiteral("Main"),        QStringLiteral("StdMain"),
            QStringLiteral("StdAbout"), QStringLiteral("StdSettings"), QStringLiteral("StdLayout")};
}

// Replaces the active texts with those of Dil, or leaves them alone if the code is empty, refused
// or has no readable file. Windows already open don't change by this; DilUygula must run on them
// afterwards. AktifDil isn't changed here either, so the caller keeps it in step.
void TDil::DilYukle(const QString &Dil)
{
    TAyarOrtak *ayar = AyarOrtakGetir();
    if (!ayar || Dil.isEmpty())
        return;
    // The code comes from a settings file and becomes part of a path.
    if (!DilKoduGecerli(Dil)) {
        TProYardimci::GunlukYaz(QStringLiteral("Language code ignored: ") + Dil);
        return;
    }
    const QString dosya = DilDosyasi(Dil);
    // A language without a file isn't reported: the previous table and text direction stay in use.
    if (!QFile::exists(dosya))
        return;
    TIniDosya ini;
    if (!ini.Yukle(dosya))
        return;   // damaged: the texts loaded before stay
    // Set only after the file has loaded, so a failed load can't leave the old texts with a new
    // direction. A file without the entry switches right-to-left off, which matters when changing
    // from a language that had it on.
    ayar->AktifDilRTL = ini.MantiksalOku(QStringLiteral("Language"), QStringLiteral("RTL"), false);

    // The texts go into a new table, not into the active one, so entries of the previous language
    // can't linger, and a caller still holding the previous table keeps a complete one.
    auto veri = std::make_shared<TDilVeri>();
    // Sections outside the list are ignored, which keeps the texts of the other program out of
    // memory.
    for (const QString &bolum : DilBolumleri()) {
        const auto satirlar = ini.BolumSatirlari(bolum);
        // The entry EditCopy in section StdMain is stored as StdMain_EditCopy, the form the tables
        // and callers of Dil use. The section prefix keeps equal names in different sections
        // apart.
        for (const TIniDosya::TSatir &s : satirlar)
            veri->insert(bolum + u'_' + s.Ad, s.Deger);   // a later duplicate replaces the earlier
    }
    // Handed over only once it is complete. A file with none of the listed sections gives an empty
    // table, which Dil and DilUygula treat like no table at all.
    ayar->AktifDilVeriAta(std::move(veri));
}

// Looks Tanim up in the active table and falls back to Varsayilan when there is no settings
// object, no table, no such key or only a blank value. It can thus be called before a language has
// been loaded.
QString TDil::Dil(const QString &Tanim, const QString &Varsayilan)
{
    const TAyarOrtak *ayar = AyarOrtakGetir();
    // This local reference keeps the table alive during the lookup, since the iterator below
    // points into it.
    const std::shared_ptr<const TDilVeri> veri = ayar ? ayar->AktifDilVeri() : nullptr;
    if (veri && !veri->isEmpty()) {
        const auto it = veri->constFind(Tanim);
        if (it != veri->constEnd()) {
            const QString deger = SatirSonuCevir(it.value());
            // Trimming serves the test alone; a value with text in it is returned with its outer
            // spaces. An entry left blank by a translator counts as missing, so a control doesn't
            // lose its label.
            if (!deger.trimmed().isEmpty())
                return deger;
        }
    }
    // The default goes through the same conversion, so texts in the code may spell a line break
    // the way the language file does.
    return SatirSonuCevir(Varsayilan);
}

// The code comes in upper case, which matters because it is used as a file name and Linux file
// systems usually tell TR.lang from tr.lang.
QString TDil::DilVarsayilanGetir() { return Corvane::SistemDilKodu(); }

// Chooses a language only while AktifDil is empty, so a choice made earlier is kept. It stores the
// code and loads nothing; DilYukle has to follow with AktifDil.
void TDil::DilOtoAyarla()
{
    TAyarOrtak *ayar = AyarOrtakGetir();
    if (!ayar || !ayar->AktifDil.isEmpty())
        return;
    const QString sistem = DilVarsayilanGetir();
    // On a system set to French without FR.lang the choice falls to EN, provided EN.lang exists.
    // With neither file AktifDil stays empty, and DilYukle then returns at once on the empty code.
    if (DilKoduGecerli(sistem) && QFile::exists(DilDosyasi(sistem)))
        ayar->AktifDil = sistem;
    else if (QFile::exists(DilDosyasi(QStringLiteral("EN"))))
        ayar->AktifDil = QStringLiteral("EN");
}

// Applies the rows of tablo to pencere in order, each on its own: a row whose control, column or
// property isn't found is skipped and the rest still run. The text now on a control serves as the
// default, so a key missing from the language leaves that text as it is.
void TDil::DilUygula(QObject *pencere, const QVector<TDilGirdi> &tablo)
{
    const TAyarOrtak *ayar = AyarOrtakGetir();
    const auto veri = ayar ? ayar->AktifDilVeri() : nullptr;
    if (!pencere || !veri || veri->isEmpty())
        return;
    for (const TDilGirdi &g : tablo) {
        // Kontrol and Ek may be null in a row and then read as empty: an empty Kontrol stands for
        // the window, an empty Ek for no suffix.
        const QString ad = QString::fromUtf8(g.Kontrol ? g.Kontrol : "");
        const QString ozellik = QString::fromUtf8(g.Ozellik);
        const QString anahtar = QString::fromUtf8(g.Anahtar);
        const QString ek = QString::fromUtf8(g.Ek ? g.Ek : "");
        auto cevir = [&](const QString &simdiki) {
            // Takes the suffix off before the current text is used as the default, because it is
            // added again below. With the suffix … the text Search… gives the default Search and
            // ends as Search… again; without the cut each call would add one more.
            const QString v = ek.isEmpty() || !simdiki.endsWith(ek) ? simdiki : simdiki.chopped(ek.size());
            return Dil(anahtar, v) + ek;
        };

        // For this property Kontrol names a column from a dilSutunlari list and not an object, so
        // these rows are settled here, before the search by object name.
        if (ozellik == QLatin1String("Header")) {
            QObject *gorunum = nullptr;
            int sutun = -1;
            if (!SutunBul(pencere, ad, gorunum, sutun))
                continue;
            if (auto *agac = qobject_cast<QTreeWidget *>(gorunum)) {
                agac->headerItem()->setText(sutun, cevir(agac->headerItem()->text(sutun)));
            } else if (auto *tw = qobject_cast<QTableWidget *>(gorunum)) {
                // A table widget has no heading item for a column until one is set, so one is
                // created when needed. The table takes ownership of it, and later calls find and
                // reuse it.
                QTableWidgetItem *oge = tw->horizontalHeaderItem(sutun);
                if (!oge) {
                    oge = new QTableWidgetItem;
                    tw->setHorizontalHeaderItem(sutun, oge);
                }
                oge->setText(cevir(oge->text()));
            }
            continue;
        }

        // findChild searches below the window at every depth but doesn't consider the window
        // itself, hence the comparison with its own objectName.
        QObject *o = ad.isEmpty() || pencere->objectName() == ad ? pencere : pencere->findChild<QObject *>(ad);
        // A name matching no object is passed over silently, so renaming a control without its
        // table rows simply leaves it untranslated.
        if (!o)
            continue;
        QString deger;
        // This first pass reads: it fetches the text that serves as default and finds out whether
        // the object supports the property at all.
        if (!Ozellik(o, ozellik, deger, false))
            continue;
        deger = cevir(deger);
        // Same object and property as in the reading pass, so the same branch is taken and the
        // result can be ignored.
        Ozellik(o, ozellik, deger, true);
    }
}

// These five calls pair a kind of window with its table. Each can be repeated after a change of
// language, since rows find their controls afresh and suffixes don't pile up.
void TDil::DilUygula_StudioAna(QObject *pencere) { DilUygula(pencere, Tablo_StudioAna()); }
void TDil::DilUygula_StudioAyarlar(QObject *pencere) { DilUygula(pencere, Tablo_StudioAyarlar()); }
void TDil::DilUygula_StudioLayout(QObject *pencere) { DilUygula(pencere, Tablo_StudioLayout()); }
void TDil::DilUygula_StudioHakkinda(QObject *pencere) { DilUygula(pencere, Tablo_StudioHakkinda()); }
// The EngSettings_ keys of this table are loaded only when the program type is Engine; elsewhere
// those rows would keep their present texts.
void TDil::DilUygula_EngineAyarlar(QObject *pencere) { DilUygula(pencere, Tablo_EngineAyarlar()); }

// Translation tables: control, property, key, in the order they are applied.
const QVector<TDilGirdi> &TDil::Tablo_StudioAna()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Where a control and property occur twice, the later row wins and the earlier one is
    // its fallback: the hint of MenuHizalaButon first becomes Main_Alignment, then
    // StdMain_MenuAlignment, and stays at the first if the second key is missing. The Header rows
    // name columns, so the device view must list CihazListe_Device and its fellows in
    // dilSutunlari.
    static const QVector<TDilGirdi> tablo = {
        {"HtActionAlignCenter", "Text", "StdMain_AlignCenter"},
        {"HtActionAlignCenter", "Hint", "StdMain_AlignCenter"},
        {"HtActionAlignFull", "Text", "StdMain_AlignFull"},
        {"MenuHizalaGenis", "Hint", "StdMain_AlignFull"},
        {"MenuHizalaButon", "Hint", "Main_Alignment"},
        {"HtActionAlignLeft", "Text", "StdMain_AlignLeft"},
        {"HtActionAlignLeft", "Hint", "StdMain_AlignLeft"},
        {"HtActionAlignRight", "Text", "StdMain_AlignRight"},
        {"HtActionAlignRight", "Hint", "StdMain_AlignRight"},
        {"HtActionAddChar", "Text", "StdMain_DocAddChar"},
        {"HtActionAddChar", "Hint", "StdMain_DocAddChar"},
        {"HtActionSetHeader", "Text", "StdMain_DocSetHeader"},
        {"HtActionSetHeader", "Hint", "StdMain_DocSetHeader"},
        {"HtActionFontBold", "Hint", "StdMain_EditBold"},
        {"HtActionFontBold", "Text", "StdMain_EditBold"},
        {"HtActionCopy", "Text", "StdMain_EditCopy"},
        {"HtActionCopy", "Hint", "StdMain_EditCopy"},
        {"HtActionCut", "Hint", "StdMain_EditCut"},
        {"HtActionCut", "Text", "StdMain_EditCut"},
        {"HtActionFontItalic", "Hint", "StdMain_EditItalic"},
        {"HtActionFontItalic", "Text", "StdMain_EditItalic"},
        {"HtActionPaste", "Hint", "StdMain_EditPaste"},
        {"HtActionPaste", "Text", "StdMain_EditPaste"},
        {"HtActionFontUnderline", "Hint", "StdMain_EditUnderline"},
        {"HtActionFontUnderline", "Text", "StdMain_EditUnderline"},
        {"HtActionUndo", "Text", "StdMain_EditUndo"},
        {"HtActionUndo", "Hint", "StdMain_EditUndoHint"},
        {"HtActionRedo", "Text", "StdMain_EditRedo"},
        {"HtActionRedo", "Hint", "StdMain_EditRedoHint"},
        {"HtActionNew", "Hint", "StdMain_FileNew"},
        {"DosyaAcDlg", "Title", "StdMain_FileOpen"},
        {"MenuDosyaAc", "Hint", "StdMain_FileOpen"},
        {"HtFileSave", "Hint", "StdMain_FileSave"},
        {"HtActionMarkdownHighlight", "Text", "StdMain_MarkdownHighlight"},
        {"HtActionMarkdownHighlight", "Hint", "StdMain_MarkdownHighlight"},
        {"BarDosya", "Text", "Main_File"},
        {"BarDosya_Yeni", "Text", "StdMain_FileNew"},
        {"BarDosya_Ac", "Text", "StdMain_FileOpen"},
        {"BarDosya_Kaydet", "Text", "StdMain_FileSave"},
        {"BarDosya_KaydetYeniadla", "Text", "StdMain_FileSaveAs"},
        {"BarDosya_Yazdir", "Text", "Main_Print"},
        {"BarDosya_Ayar", "Text", "Main_Settings"},
        {"BarDosya_Cikis", "Text", "Main_Exit"},
        {"BarDosya_PdfKaydet", "Text", "StdMain_ExportPdf"},
        {"BarDuzen", "Text", "Main_Edit"},
        {"BarDuzen_TumunuSec", "Text", "Main_SelectAll"},
        {"BarDuzen_DuzKopyala", "Text", "StdMain_PastePlainText"},
        {"BarDuzen_BelgeInfo", "Text", "StdMain_DocInfo"},
        {"BarYardim", "Text", "Main_Help"},
        {"BarYardim_Hakkinda", "Text", "Main_About"},
        {"BarDuzenBul", "Text", "StdMain_Find"},
        {"BarDuzenBulSonraki", "Text", "StdMain_FindNext"},
        {"MenuFontListe", "AutoOptionsMenuText", "StdMain_MenuFontName"},
        {"MenuFontBoyut", "Hint", "StdMain_MenuFontSize"},
        {"MenuHizalaButon", "Hint", "StdMain_MenuAlignment"},
        {"MenuDuzenTumunuSec", "Hint", "Main_SelectAll"},
        {"MenuDigerBicimBaslik", "Hint", "StdMain_MenuHeader"},
        {"MenuDigerBicimTemizle", "Hint", "StdMain_MenuClearFormat"},
        {"MenuDigerAralik", "Hint", "StdMain_MenuLineHeight"},
        {"MenuBelgeBuyukHarfler", "Hint", "StdMain_MenuDocCapitalize"},
        {"MenuBelgeMarjin", "Hint", "StdMain_MenuDocMargins"},
        {"MenuBelgeRtl", "Hint", "StdMain_MenuDocRTL"},
        {"EditorOlcekYuzde", "Hint", "StdMain_MenuDocScale"},
        {"OtoGuncelYazi", "Hint", "StdMain_AutoUpdateHint"},
        {"OtoGuncelYazi", "Text", "StdMain_AutoUpdate"},
        {"MenuGezAra", "Hint", "Main_Find"},
        {"PopMenuYapistir", "Text", "StdMain_PasteSourceFormat"},
        {"PopMenuYapistirTemiz", "Text", "Main_PastePlainText"},
        {"PopMenuPrintPdf", "Text", "Main_ExportPdf"},
        {"PopMenuPrint", "Text", "Main_Print"},
        {"PopHaberDuzenle", "Text", "Main_Edit"},
        {"PopHaberGizle", "Text", "StdMain_DisableStory"},
        {"PopComboRemove", "Text", "Main_Remove"},
        {"StoryBaslik", "Text", "Main_StoryList"},
        {"StoryBaslik", "Hint", "StdMain_StoriesBookmarks"},
        {"StoryAra", "TextPrompt", "Main_Search", "\u2026"},
        {"StoryAraGoster", "Hint", "Main_Search"},
        {"StoryAraBul", "Hint", "Main_Go"},
        {"HaberListeDuzenle", "Hint", "StdMain_EditStory"},
        {"HaberListeHabereGit", "Hint", "StdMain_JumpStory"},
        {"RundownBaslik", "Text", "Main_RundownList"},
        {"AkisListeOgeSil", "Hint", "StdMain_RundownRemove"},
        {"AkisListeGuncelleMos", "Hint", "StdMain_MosUpdate"},
        {"AkisListeGuncelleFtp", "Hint", "StdMain_FtpUpdate"},
        {"KontrolBaslik", "Text", "StdMain_OnAirControl"},
        {"PromptVer", "Hint", "StdMain_Prompt"},
        {"PromptBaslat", "Hint", "StdMain_PromptStart"},
        {"PromptDurdur", "Hint", "StdMain_PromptStop"},
        {"PrompterHabereGit", "Hint", "StdMain_PromptJumpCursor"},
        {"PromptGuncelle", "Hint", "StdMain_PromptUpdate"},
        {"OnizleBaslik", "Text", "Main_Prompter"},
        {"OnizleFlip", "Hint", "Main_Flip"},
        {"OnizleBosEkran", "Hint", "Main_BlankScreen"},
        {"OnizleKomutAktif", "Hint", "Main_Preview"},
        {"OnizleEngineIsaretci", "Hint", "StdMain_EngineMarker"},
        {"OnizleKlavye", "Hint", "StdMain_PromptKeyboard"},
        {"SayfaEngine", "Text", "Main_Engine"},
        {"EngineBaglan", "Hint", "Main_Connect"},
        {"EngineMonitorUygula", "Hint", "StdMain_EngineSetMonitor"},
        {"EngineIcerikGetir", "Hint", "StdMain_EngineGetPrompterText"},
        {"SayfaMesaj", "Text", "Main_Message"},
        {"SpotYazi", "Hint", "StdMain_MessageText"},
        {"SpotYaziGonder", "Hint", "StdMain_SpotTextSend"},
        {"SpotAl", "Hint", "StdMain_SpotHide"},
        {"SpotSayacYazi", "Hint", "StdMain_SpotCountdown"},
        {"SpotSayacVer", "Hint", "StdMain_SpotCountdownSend"},
        {"SpotSaatVer", "Hint", "StdMain_SpotTimeSendHint"},
        {"SpotSaatVer", "Text", "StdMain_SpotTimeSend"},
        {"SpotTarihVer", "Hint", "StdMain_SpotDateSendHint"},
        {"SpotTarihVer", "Text", "StdMain_SpotDateSend"},
        {"SayfaMesaj", "Text", "Main_Message"},
        {"SayfaKumandalar", "Text", "Main_Controllers"},
        {"CihazListe_Device", "Header", "Main_Type"},
        {"CihazListe_Model", "Header", "StdMain_DeviceListModel"},
        {"CihazListe_Status", "Header", "StdMain_DeviceListStatus"},
        {"SayfaCC", "Text", "Main_ClosedCaption"},
        {"DurumBaglantiAdres", "Text", "Main_Prompter"},
        {"DurumYerlesim", "Hint", "Main_Layout"},
        {"DurumSurumDenetle", "Text", "StdMain_NewReleased"},
        {"HizBaslik", "Text", "Main_Speed"},
        {"HizYukari", "Hint", "StdMain_SpeedUp"},
        {"HizAsagi", "Hint", "StdMain_SpeedDown"},
        {"HizBarKayanBelgeOran", "Hint", "Main_DocPosition"},
        {"PromptGitBas", "Hint", "StdMain_PromptGoTop"},
        {"PromptGitSon", "Hint", "StdMain_PromptGoBottom"},
        {"PromptGitOnceki", "Hint", "StdMain_PromptGoPrev"},
        {"PromptGitSonraki", "Hint", "StdMain_PromptGoNext"},
    };
    return tablo;
}

const QVector<TDilGirdi> &TDil::Tablo_StudioAyarlar()
{
    // The first row has no control name and therefore sets the title of the window itself.
    // Items[0] translates only the first entry of EditorBaslikOran, and the underscore ending its
    // key StdSettings_Default_ belongs to the entry name Default_ in the file.
    static const QVector<TDilGirdi> tablo = {
        {"", "Caption", "Main_Settings"},
        {"KomutTamam", "Text", "Main_OK"},
        {"KomutVazgec", "Text", "Main_Cancel"},
        {"KomutUygula", "Text", "Main_Apply"},
        {"Sayfa_Genel", "Text", "Main_General"},
        {"GenelDilBaslik", "Text", "Main_Language"},
        {"GenelLogBaslik", "Text", "Main_Logging"},
        {"GenelDizinGosterAyar", "Text", "StdSettings_SettingsFolder"},
        {"GenelDizinGosterLog", "Text", "StdSettings_SettingLogFolder"},
        {"Sayfa_Editor", "Text", "Main_Editor"},
        {"EditorSayfaStil", "Text", "StdSettings_EditorTabStyle"},
        {"EditorDefaultFontBaslik", "Text", "StdSettings_EditorDefFontName"},
        {"EditorDefaultFontBold", "Hint", "StdSettings_EditorDefBold"},
        {"EditorDefaultHizalaBaslik", "Text", "StdSettings_EditorDefAlign"},
        {"EditorDefaultFontSizeBaslik", "Text", "StdSettings_EditorDefFontSize"},
        {"EditorKelimeBolBaslik", "Text", "StdSettings_EditorWordBreak"},
        {"EditorKelimeBolBilgi", "Hint", "StdSettings_EditorWordBreakComment"},
        {"EditorSayfaScript", "Text", "StdSettings_EditorTabScript"},
        {"EditorDefaultMarjinBaslik", "Text", "StdSettings_EditorDefMargin"},
        {"EditorRtlOpsiyonBaslik", "Text", "StdSettings_EditorRTL"},
        {"EditorSonBelgeYukleBaslik", "Text", "StdSettings_EditorAutoLoadLast"},
        {"EditorBaslikOranBaslik", "Text", "StdSettings_HeaderScale"},
        {"EditorBaslikOran", "Items[0]", "StdSettings_Default_"},
        {"EditorBaslikRenkBaslik", "Text", "StdSettings_HeaderColor"},
        {"EditorTakipSurekliBaslik", "Text", "StdSettings_ContScrollTrack"},
        {"EditorBaslikRenkOto", "Text", "Main_Auto"},
        {"Sayfa_Onizle", "Text", "Main_Preview"},
        {"OnizleFpsBaslik", "Text", "StdSettings_PrvFPS"},
        {"OnizleOlcekBaslik", "Text", "StdSettings_DpiScale"},
        {"OnizleFlipBaslik", "Text", "StdSettings_FlipVert"},
        {"OnizleMirrorBaslik", "Text", "StdSettings_MirrorHorz"},
        {"Sayfa_Engine", "Text", "Main_Engine"},
        {"EngineLokalPortBaslik", "Text", "Main_Port"},
        {"EngineUzakPortBaslik", "Text", "Main_Port"},
        {"EngineUzakAdresBaslik", "Text", "Main_Address"},
        {"EngineLokalSec", "Text", "StdSettings_LocalEngine"},
        {"EngineUzakSec", "Text", "StdSettings_RemoteEngine"},
        {"EngineUzakKumandaBaslik", "Text", "StdSettings_RemoteContSend"},
        {"MosSayfaBaglanti", "Text", "Main_Connection"},
        {"MosNcsAdresBaslik", "Text", "StdSettings_MosNcsAddress"},
        {"MosNcsIDBaslik", "Text", "StdSettings_MosNcsID"},
        {"MosMosIDBaslik", "Text", "StdSettings_MosID"},
        {"MosPortBaslik", "Text", "StdSettings_MosPorts"},
        {"MosLog", "Text", "Main_Logging"},
        {"MosBaslat", "Text", "StdSettings_MosStart"},
        {"MosDurdur", "Text", "StdSettings_MosStop"},
        {"MosSayfaTercihler", "Text", "Main_Preferences"},
        {"MosAkislariBastaYukle", "Text", "StdSettings_StartupAutoLoad"},
        {"MosAkislariTut", "Text", "StdSettings_MosKeepRundowns"},
        {"MosBasliktaSayfaGoster", "Text", "StdSettings_MosPageNumHeader"},
        {"MosBaslikNodaSayfaGoster", "Text", "StdSettings_MosPageNumID"},
        {"MosEkMetinler", "Text", "StdSettings_MosAdditionalText"},
        {"MosHaberciGoster", "Text", "StdSettings_MosPresenterNames"},
        {"MosOtoGuncelOtoSec", "Text", "StdSettings_MosAutoUpdateLoad"},
        {"MosParGizle", "Text", "StdSettings_MosRemovePara"},
        {"MosYorumAyiraclar", "Text", "StdSettings_MosCommentBrackets"},
        {"INewsAdresBaslik", "Text", "Main_Address"},
        {"INewsPortBaslik", "Text", "Main_Port"},
        {"INewsKullaniciBaslik", "Text", "StdSettings_FTPUser"},
        {"INewsParolaBaslik", "Text", "StdSettings_FTPPass"},
        {"InewsDizinBaslik", "Text", "StdSettings_FTPInitDir"},
        {"INewsDizinBul", "Hint", "StdSettings_FTPInitFind"},
        {"INewsEnabled", "Text", "Main_Enabled"},
        {"INewsLogging", "Text", "Main_Logging"},
        {"INewsFtpSecure", "Text", "StdSettings_FTPSecure"},
        {"INewsFtpPassive", "Text", "StdSettings_FTPPassive"},
        {"INewsFtpBinary", "Text", "StdSettings_FTPBinary"},
        {"INewsCCGizleBaslik", "Text", "StdSettings_FTPCCHide"},
        {"INewsCCRenkliBaslik", "Text", "StdSettings_FTPCCColor"},
        {"INewsRundownListeBaslik", "Text", "Main_RundownList"},
        {"INewsTumRundownBul", "Hint", "StdSettings_FTPRundownFind"},
        {"Sayfa_Kisayol", "Text", "StdSettings_Hotkeys"},
        {"KisayolEditorBaslik", "Text", "StdSettings_EditorHotkeys"},
        {"Kisayol_ImleceGitBaslik", "Text", "StdSettings_JumpCursor"},
        {"KisayolAnaBaslik", "Text", "StdSettings_GlobalHotkeys"},
        {"KisayolAktifBaslik", "Text", "StdSettings_GlobalHotEnable"},
        {"Kisayol_BaslatDurdurBaslik", "Text", "StdSettings_PlayStop"},
        {"Kisayol_HizYukariBaslik", "Text", "StdSettings_SpeedUp"},
        {"Kisayol_HizAsagiBaslik", "Text", "StdSettings_SpeedDown"},
        {"Kisayol_BosEkranBaslik", "Text", "Main_BlankScreen"},
        {"Kisayol_FtpGuncelleBaslik", "Text", "StdSettings_FtpUpdate"},
        {"KisayolSifirla", "Text", "Main_ResetToDefault"},
    };
    return tablo;
}

const QVector<TDilGirdi> &TDil::Tablo_StudioLayout()
{
    // Many rows use Main_ keys, the section loaded for both programs, so changing such an entry in
    // the language file also changes the other windows that use it.
    static const QVector<TDilGirdi> tablo = {
        {"", "Caption", "Main_Layout"},
        {"KomutTamam", "Text", "Main_OK"},
        {"KomutVazgec", "Text", "Main_Cancel"},
        {"SecTam", "Text", "StdLayout_LayoutFull"},
        {"SecOrta", "Text", "StdLayout_LayoutModerate"},
        {"SecAz", "Text", "StdLayout_LayoutSimple"},
        {"PanelSol", "Text", "StdLayout_NewsPanel"},
        {"PanelSag", "Text", "Main_ControlPanel"},
        {"YerStory", "Text", "Main_StoryList"},
        {"YerRundown", "Text", "Main_RundownList"},
        {"YerPrompter", "Text", "Main_Prompter"},
        {"YerKumanda", "Text", "Main_Controllers"},
        {"YerEngine", "Text", "Main_Engine"},
        {"YerMesaj", "Text", "Main_Message"},
        {"YerCC", "Text", "Main_ClosedCaption"},
    };
    return tablo;
}

const QVector<TDilGirdi> &TDil::Tablo_StudioHakkinda()
{
    // StdAbout is needed by this table alone; the title and the close button take their texts from
    // the shared Main section.
    static const QVector<TDilGirdi> tablo = {
        {"", "Caption", "Main_About"},
        {"KapatBtn", "Text", "Main_Close"},
        {"SonSurumDenetle", "Text", "StdAbout_AboutCheckNewVer"},
    };
    return tablo;
}

const QVector<TDilGirdi> &TDil::Tablo_EngineAyarlar()
{
    // The two PointerTipCmb rows go by position, so entry 0 must be the arrow and entry 1 the
    // highlight; reordering the combo box means changing these rows too. The same key may serve
    // several controls, as Main_Position does for both position labels.
    static const QVector<TDilGirdi> tablo = {
        {"", "Caption", "Main_Settings"},
        {"KomutTamam", "Text", "Main_OK"},
        {"KomutVazgec", "Text", "Main_Cancel"},
        {"KomutUygula", "Text", "Main_Apply"},
        {"SayfaGenel", "Text", "Main_General"},
        {"PromptPerformansYuksek", "Text", "EngSettings_PromptHighPerformance"},
        {"PromptBosEkranBaslik", "Text", "Main_BlankScreen"},
        {"PromptFareGizle", "Text", "EngSettings_PromptHideMouse"},
        {"PromptLog", "Text", "Main_Logging"},
        {"PromptLoop", "Text", "Main_Loop"},
        {"PromptInfoPanel", "Text", "EngSettings_InfoPanel"},
        {"SayfaOkuma", "Text", "EngSettings_SettingReading"},
        {"PointerTipBaslik", "Text", "Main_Type"},
        {"PointerTipCmb", "Items[0]", "EngSettings_PointerArrow"},
        {"PointerTipCmb", "Items[1]", "EngSettings_PointerHighlight"},
        {"PointerGoster", "Hint", "Main_Show"},
        {"PointerOkYerSol", "Hint", "EngSettings_PointerArrowOnLeft"},
        {"PointerOkYerSag", "Hint", "EngSettings_PointerArrowOnRight"},
        {"PointerOkKonumBaslik", "Text", "Main_Position"},
        {"PointerBarKonumBaslik", "Text", "Main_Position"},
        {"PointerOkRenkBaslik", "Text", "Main_Color"},
        {"PointerSifirla", "Text", "Main_ResetToDefault"},
        {"PointerBarAlfaBaslik", "Text", "Main_Opacity"},
        {"PointerBarBoyutBaslik", "Text", "Main_Gap"},
        {"SayfaKumanda", "Text", "EngSettings_SettingControl"},
        {"PromptHizFaktorBaslik", "Text", "EngSettings_PromptSpeedFactor"},
        {"PromptHizMakArtir", "Text", "EngSettings_PromptBoostSpeed"},
        {"KontrolTersGrup", "Text", "EngSettings_ControlRevert"},
        {"KontrolTersTuslar", "Text", "EngSettings_ControlRevertKeys"},
        {"KontrolTersFare", "Text", "EngSettings_ControlRevertMouse"},
        {"KontrolTersJOG", "Text", "EngSettings_ControlRevertJOG"},
        {"KontrolTersRF", "Text", "EngSettings_ControlRevertSlider"},
        {"SayfaCikis", "Text", "EngSettings_SettingOutput"},
        {"PromptEkranSiraBaslik", "Text", "EngSettings_OutputMainDisplay"},
        {"PromptCozunurlukBaslik", "Text", "EngSettings_OutputMainRes"},
        {"OutputEkranFlip", "Text", "EngSettings_FlipDisplay"},
        {"OutputEkranMirror", "Text", "EngSettings_MirrorDisplay"},
        {"OutputEkranGizle", "Text", "EngSettings_HideDisplay"},
        {"OutputDecklinkBaslik", "Text", "EngSettings_OutputDevice"},
        {"OutputDecklinkModBaslik", "Text", "EngSettings_OutputMode"},
        {"OutputCihazFlip", "Text", "EngSettings_FlipDevice"},
        {"CikisSayfaNdi", "Text", "EngSettings_IPStream"},
        {"NdiAktif", "Text", "Main_Active"},
        {"NdiAktifBilgi", "Hint", "Main_MustRestartAppChange"},
        {"NetAktifBilgi", "Hint", "Main_MustRestartAppChange"},
        {"NdiYayinAdiBaslik", "Text", "EngSettings_StreamName"},
        {"NdiPresetBaslik", "Text", "Main_Preset"},
        {"NdiPreset1", "Text", "Main_Full"},
        {"NdiPreset2", "Text", "Main_Half"},
        {"NdiPreset3", "Text", "Main_Low"},
        {"NdiCozunurlukBaslik", "Text", "Main_Resolution"},
        {"NdiFpsBaslik", "Text", "Main_FrameRate"},
        {"NdiInterlace", "Text", "Main_Interlaced"},
        {"NdiCozunurlukBilgi", "Hint", "EngSettings_IPResPerformanceInfo"},
        {"NdiFlip", "Text", "EngSettings_FlipStream"},
        {"NdiMirror", "Text", "EngSettings_MirrorStream"},
        {"SayfaAg", "Text", "Main_Network"},
        {"NetIPBaslik", "Text", "EngSettings_EngineIP"},
        {"NetPortBaslik", "Text", "EngSettings_EnginePort"},
        {"NetAktif", "Text", "EngSettings_AllowRemote"},
        {"NetAdresTumu", "Text", "EngSettings_AllowAll"},
        {"NetAdresKisitla", "Text", "EngSettings_AllowTheseIPOnly"},
        {"NetAktifListeBaslik", "Text", "EngSettings_ActiveClients"},
        {"SayfaCC", "Text", "Main_ClosedCaption"},
    };
    return tablo;
}
