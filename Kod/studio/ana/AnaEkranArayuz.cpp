/*
 * Builds the main window's controls in code and handles the events that no signal of theirs
 * reports. ArayuzKur makes the editor first, because the story column and MenuKur take parts from
 * it, then the columns, the menus and the status bar. The widgets are kept in members and carry
 * object names, which the style sheet and eventFilter match, so a name is part of the behaviour.
 * The list and button handlers pass their work to the MOS and iNews objects, which are made
 * separately and are therefore checked for null. eventFilter turns keys, wheel steps, clicks and
 * resizes into engine commands, dialogs or layout work, and returns true for those the widget must
 * not see.
 */
#include "studio/ana/AnaEkran.h"

#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "studio/ana/AnaEkranOrtak.h"
#include "studio/ana/Simgeler.h"
#include "studio/ayar/AyarEkran.h"
#include "studio/ayar/AyarYerlesim.h"
#include "studio/ayar/YerlesimMantik.h"
#include "studio/ayar/HaberDuzenleEkran.h"
#include "studio/ayar/HakkindaEkran.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "studio/onizle/OnizleCerceve.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWheelEvent>

using namespace AnaEkranOrtak;

// Runs once, before anything writes to the window: DurumYaz and the adapters of the newsroom part
// use the controls made here without checking them.
void TAnaEkran::ArayuzKur()
{
    setWindowTitle(QLatin1String(ProgramBaslik));
    resize(1280, 800);
    // The style draws what the sheet leaves out (push buttons, headers, check marks,
    // spin boxes) in these colours, in the dialogs too: dark text on dark grey otherwise.
    QApplication::setPalette(KoyuPalet());
    // Rules with # match object names. A widget renamed in code loses its rule without any error,
    // for example the red of a pressed OnizleBosEkran.
    setStyleSheet(QStringLiteral(
        "QMainWindow, QWidget#PanelStory, QWidget#PanelPrompter, QWidget#PanelAkis { background: #23272e; }"
        // The window's dialogs take these rules too: light text needs their background dark.
        "QDialog { background: #23272e; } QDialog QCheckBox, QDialog QRadioButton, QDialog QGroupBox { color: #dde; }"
        "QLabel { color: #dde; } QTabWidget::pane { border: 1px solid #3a404a; }"
        "QTabBar::tab { background: #2c313a; color: #cdd; padding: 4px 10px; }"
        "QTabBar::tab:selected { background: #3a4150; }"
        "QToolButton { border-radius: 4px; color: #dde; } QToolButton:checked { background: #3f5a6a; }"
        "QToolButton:hover { background: #34404c; }"
        // Blanked output must be plain to see at a glance.
        "QToolButton#OnizleBosEkran:checked { background: #d32f2f; }"
        "QStatusBar { background: #1b1e23; color: #ccd; }"
        "QMenuBar, QToolBar { background: #2c313a; color: #dde; border: none; }"
        "QMenuBar::item:selected, QMenu::item:selected { background: #3f5a6a; }"
        "QMenu { background: #2c313a; color: #dde; } QToolBar QToolButton { color: #dde; padding: 3px 8px; }"
        "QLineEdit, QComboBox, QPlainTextEdit, QListWidget, QTableWidget { background: #1b1e23; color: #eef;"
        " border: 1px solid #3a404a; }"
        // What cannot be used must look so: the light text above hides it otherwise.
        "QLabel:disabled, QDialog QCheckBox:disabled, QDialog QRadioButton:disabled, QDialog QGroupBox:disabled,"
        " QToolButton:disabled, QMenuBar::item:disabled, QMenu::item:disabled, QLineEdit:disabled, QComboBox:disabled,"
        " QPlainTextEdit:disabled, QListWidget:disabled, QTableWidget:disabled { color: #6c7480; }"));

    FEditor = new TBetikEditor(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    // The editor gets only yes or no: whatever is not Evet, a closed box included, counts as no.
    FEditor->SoruAyarla([this](const QString &soru) { return MesajServis().Sor(this, soru) == TMesajCevap::Evet; });
    // The story list's jump puts the caret on the story's header: the engine jumps there.
    connect(FEditor, &TBetikEditor::HaberGitIstendi, this, [this] { PrompterHabereGitClick(); });
    connect(FEditor, &TBetikEditor::ImleceGitIstendi, this, &TAnaEkran::PrompterHabereGitClick);
    connect(FEditor, &TBetikEditor::OtoGuncelleIstendi, this, [this](bool yazi, bool stil) {
        // Automatic triggers never start or connect an engine: only the operator does.
        if (!FOtoGuncelle || FOtoGuncelleTutuldu || !FIstemci || !FIstemci->Bagli())
            return;
        // A text change wins when both flags are set, and the style branch is then skipped. A
        // change of style alone sends the style and after it the page's ground colour as a command
        // of its own.
        if (yazi) {
            PromptGuncelleClick(nullptr);
        } else if (stil) {
            YayinStilGuncelle();
            IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("ZEMINRENK"),
                               YayinKomut::RenkMetni(FEditor->SayfaZeminRenk()));
        }
    });
    connect(FEditor, &TBetikEditor::MarjinRtlDegisti, this, &TAnaEkran::OnizleEngineIsaretciClick);
    connect(FEditor, &TBetikEditor::IcerikDegisti, this, [this] { EkranBaslikYaz(); });
    // The operator learns that the editor's line breaks are not the presenter's;
    // the words go again once the faces agree, unless something else was said since.
    connect(FEditor, &TBetikEditor::FontFarki, this, [this, son = QString()](const QString &metin) mutable {
        // The last text is kept inside the lambda. An empty report clears the status bar only
        // while it still shows exactly that text, so a control's hint written meanwhile stays.
        if (!metin.isEmpty())
            DurumYaz(son = metin);
        else if (!son.isEmpty() && DurumPanelYazi->text() == son)
            DurumYaz(QString());
    });
    connect(FEditor, &TBetikEditor::HaberDuzenleIstendi, this,
            [this](int satir) { HaberListeDuzenle(*FEditor, satir, this); });

    // Left: story list above the rundowns.
    // A splitter sizes itself from its panes: the column's width limits sit
    // on a plain widget around it.
    auto *solSutun = new QWidget(this);
    // eventFilter finds this column by its name to call PanelSolResize; no member points to it.
    solSutun->setObjectName(QStringLiteral("PanelSol"));
    auto *ssl = new QVBoxLayout(solSutun);
    ssl->setContentsMargins(0, 0, 0, 0);
    auto *sol = new QSplitter(Qt::Vertical, solSutun);
    sol->setObjectName(QStringLiteral("BolucuAkis"));
    ssl->addWidget(sol);
    auto *story = new QWidget(sol);
    story->setObjectName(QStringLiteral("PanelStory"));
    auto *sl = new QVBoxLayout(story);
    sl->setContentsMargins(4, 4, 4, 4);
    sl->addWidget(Baslik(story, "StoryBaslik", "Story List"));
    // The editor may have no list panel, and the column then holds only its title. Qt hides a
    // widget when its parent changes, so it has to be shown again after the move.
    if (QWidget *liste = FEditor->HaberListePaneli()) {
        liste->setParent(story);
        liste->show();
        sl->addWidget(liste, 1);
    }
    auto *akis = new QWidget(sol);
    akis->setObjectName(QStringLiteral("PanelAkis"));
    auto *al = new QVBoxLayout(akis);
    al->setContentsMargins(4, 4, 4, 4);
    auto *akisBaslik = new QHBoxLayout;
    akisBaslik->setContentsMargins(0, 0, 0, 0);
    akisBaslik->addWidget(Baslik(akis, "RundownBaslik", "Rundown List"), 1);
    SayfaKucultBtn = new QToolButton(akis);
    SayfaKucultBtn->setObjectName(QStringLiteral("SayfaKucultBtn"));
    SayfaKucultBtn->setText(QString(QChar(AkisAcikIsaret)));
    SayfaKucultBtn->setToolTip(QStringLiteral("Collapse / expand"));
    SayfaKucultBtn->setAutoRaise(true);
    connect(SayfaKucultBtn, &QToolButton::clicked, this, &TAnaEkran::SayfaKucultBtnClick);
    akisBaslik->addWidget(SayfaKucultBtn);
    al->addLayout(akisBaslik);
    // What the collapse button hides: everything below the title strip.
    auto *akisIcerik = new QWidget(akis);
    akisIcerik->setObjectName(QStringLiteral("PanelAkisIcerik"));
    auto *ail = new QVBoxLayout(akisIcerik);
    ail->setContentsMargins(0, 0, 0, 0);
    AkisSayfalar = new QTabWidget(akisIcerik);
    AkisSayfalar->setObjectName(QStringLiteral("AkisSayfalar"));
    // The list pointer is taken by reference, so that the call fills the member (AkisListeMos or
    // AkisListeInews) while the page itself is returned.
    const auto sayfa = [this](const char *ad, QListWidget *&liste, const char *listeAd) {
        auto *w = new QWidget(AkisSayfalar);
        w->setObjectName(QString::fromLatin1(ad));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        liste = new QListWidget(w);
        liste->setObjectName(QString::fromLatin1(listeAd));
        // Opened to 130 px the panel still holds its tabs, a row and its buttons.
        liste->setMinimumHeight(24);
        l->addWidget(liste);
        return w;
    };
    AkisSayfaMos = sayfa("AkisSayfaMos", AkisListeMos, "AkisListeMos");
    AkisSayfaInews = sayfa("AkisSayfaInews", AkisListeInews, "AkisListeInews");
    AkisSayfalar->addTab(AkisSayfaMos, QStringLiteral("MOS"));
    AkisSayfalar->addTab(AkisSayfaInews, QStringLiteral("iNews"));
    // Rundowns are put in the order the operator wants them.
    AkisListeMos->setDragDropMode(QAbstractItemView::InternalMove);
    AkisListeMos->setDefaultDropAction(Qt::MoveAction);
    // Qt gives the target as the row before which the item is put, counted while it still stands
    // in its old place. Dragging row 0 below row 2 reports 0 and 3, and the rundown goes to 2, as
    // one row above has left. Dragging row 2 to the top reports 2 and 0, and 0 is passed
    // unchanged.
    connect(AkisListeMos->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int bas, int, const QModelIndex &, int hedef) {
                if (FMosAkis)
                    FMosAkis->AkisTasi(bas, hedef > bas ? hedef - 1 : hedef);
            });
    connect(AkisListeMos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *o) {
        if (FMosAkis && o)
            FMosAkis->AkisListeMosDblClick(AkisListeMos->row(o));
    });
    auto *ab = new QHBoxLayout;
    ab->setContentsMargins(0, 0, 0, 0);
    const auto akisDugme = [akisIcerik, ab](const char *ad, const char *metin) {
        auto *d = new QToolButton(akisIcerik);
        d->setObjectName(QString::fromLatin1(ad));
        d->setText(QString::fromLatin1(metin));
        ab->addWidget(d);
        return d;
    };
    AkisListeGuncelleMos = akisDugme("AkisListeGuncelleMos", "MOS update");
    AkisListeGuncelleFtp = akisDugme("AkisListeGuncelleFtp", "FTP auto update");
    AkisListeGuncelleFtp->setCheckable(true);
    // Buttons stand in the order they are made. The stretch between them keeps the two update
    // buttons on the left and pushes the remove button to the right edge.
    ab->addStretch();
    AkisListeOgeSil = akisDugme("AkisListeOgeSil", "Remove rundown");
    connect(AkisListeGuncelleMos, &QToolButton::clicked, this, [this] {
        if (FMosAkis)
            FMosAkis->AkisListeGuncelleMosClick();
    });
    connect(AkisListeOgeSil, &QToolButton::clicked, this, &TAnaEkran::AkisListeOgeSilClick);
    connect(AkisListeInews, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *o) {
        if (FINews && o)
            FINews->AkisListeInewsDblClick(o->text());
    });
    // clicked, not toggled: it comes from the operator or from click(), not from setChecked(). The
    // value is the button's new state, so true starts the automatic update and false ends it.
    connect(AkisListeGuncelleFtp, &QToolButton::clicked, this, [this](bool basili) {
        if (FINews)
            FINews->AkisListeGuncelleFtpClick(basili);
    });
    // Connected after both tabs were added, so adding them does not run the handler;
    // MosIstemciOlustur calls it once for the first state.
    connect(AkisSayfalar, &QTabWidget::currentChanged, this, &TAnaEkran::AkisSayfalarChange);
    ail->addWidget(AkisSayfalar, 1);
    ail->addLayout(ab);
    al->addWidget(akisIcerik, 1);
    // Both panes are children of the splitter already; adding them in this order fixes the story
    // list as pane 0 and the rundowns as pane 1, which the stretch factors and sizes below count
    // on.
    sol->addWidget(story);
    sol->addWidget(akis);
    // Extra height goes to the story list, while the rundowns keep theirs when the window grows.
    sol->setStretchFactor(0, 1);
    sol->setStretchFactor(1, 0);
    // Without this a pane could be dragged down to nothing, past its minimum size.
    sol->setChildrenCollapsible(false);
    // The rundowns take 330 px below the story list at start.
    sol->setSizes({400, TPanelYerlesim::AkisBaslangic});

    auto *orta = new QSplitter(Qt::Horizontal, this);
    orta->setObjectName(QStringLiteral("PanelAna"));
    orta->addWidget(solSutun);
    // The left column: at least 150 px, never more than 600.
    solSutun->setMinimumWidth(150);
    solSutun->setMaximumWidth(TPanelYerlesim::SolEnCok);
    auto *ortaPanel = new QWidget(orta);
    ortaPanel->setObjectName(QStringLiteral("PanelOrta"));
    auto *ol = new QVBoxLayout(ortaPanel);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->addWidget(FEditor, 1);
    PanelOtoGuncel = new QWidget(ortaPanel);
    // The fixed height keeps the strip to one line of text; the editor above it takes the rest of
    // the column.
    PanelOtoGuncel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PanelOtoGuncel->setObjectName(QStringLiteral("PanelOtoGuncel"));
    PanelOtoGuncel->setStyleSheet(QStringLiteral("#PanelOtoGuncel { background: #3f5a2a; }"));
    auto *pol = new QHBoxLayout(PanelOtoGuncel);
    pol->setContentsMargins(8, 3, 8, 3);
    OtoGuncelYazi = new QLabel(QStringLiteral("Editor auto update is active!"), PanelOtoGuncel);
    OtoGuncelYazi->setObjectName(QStringLiteral("OtoGuncelYazi"));
    PanelOtoGuncel->setToolTip(QStringLiteral("All changes you made undone when updated the source."));
    pol->addWidget(OtoGuncelYazi);
    ol->addWidget(PanelOtoGuncel);
    orta->addWidget(ortaPanel);
    orta->addWidget(KontrolPaneliKur());
    // The panes are counted from the left: only the editor's column, number 1, grows with the
    // window. A pane added in front of it would shift these numbers and the sizes below.
    orta->setStretchFactor(0, 0);
    orta->setStretchFactor(1, 1);
    orta->setStretchFactor(2, 0);
    orta->setChildrenCollapsible(false);
    orta->setSizes({TPanelYerlesim::SolBaslangic, 575, TPanelYerlesim::SagBaslangic});
    // The speed column stays right of the right column, outside its splitter.
    auto *merkez = new QWidget(this);
    merkez->setObjectName(QStringLiteral("PanelMerkez"));
    auto *ml = new QHBoxLayout(merkez);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->setSpacing(0);
    ml->addWidget(orta, 1);
    ml->addWidget(HizPaneliKur());
    setCentralWidget(merkez);

    // Comes after the editor exists, since the Edit menu is filled with its actions.
    MenuKur();

    // Status bar: hints, the new-release mark, the engine link, the layout button.
    DurumPanelYazi = new QLabel(this);
    DurumPanelYazi->setObjectName(QStringLiteral("DurumPanelYazi"));
    // The hint takes all free width. The widgets added as permanent ones stand to its right in the
    // order they are added.
    statusBar()->addWidget(DurumPanelYazi, 1);
    DurumSurumDenetlePanel = new QWidget(this);
    DurumSurumDenetlePanel->setObjectName(QStringLiteral("DurumSurumDenetlePanel"));
    auto *svl = new QHBoxLayout(DurumSurumDenetlePanel);
    svl->setContentsMargins(0, 0, 0, 0);
    DurumSurumDenetle = new QLabel(QStringLiteral("New version released!"), DurumSurumDenetlePanel);
    DurumSurumDenetle->setObjectName(QStringLiteral("DurumSurumDenetle"));
    DurumSurumDenetle->setStyleSheet(QStringLiteral("color: #ffd700; font-weight: bold;"));
    // A label has no clicked signal. The hand cursor only shows that it can be pressed; the press
    // itself is handled in eventFilter, as it is for the two link labels below.
    DurumSurumDenetle->setCursor(Qt::PointingHandCursor);
    svl->addWidget(DurumSurumDenetle);
    statusBar()->addPermanentWidget(DurumSurumDenetlePanel);
    DurumSunucuPanel = new QWidget(this);
    DurumSunucuPanel->setObjectName(QStringLiteral("DurumSunucuPanel"));
    auto *dsl = new QHBoxLayout(DurumSunucuPanel);
    dsl->setContentsMargins(4, 0, 8, 0);
    DurumBaglanti = new QLabel(QStringLiteral("\u25CF"), DurumSunucuPanel);
    DurumBaglanti->setObjectName(QStringLiteral("DurumBaglanti"));
    DurumBaglantiAdres = new QLabel(QStringLiteral("Teleprompter "), DurumSunucuPanel);
    DurumBaglantiAdres->setObjectName(QStringLiteral("DurumBaglantiAdres"));
    for (QLabel *l : {DurumBaglanti, DurumBaglantiAdres}) {
        l->setCursor(Qt::PointingHandCursor);
    }
    dsl->addWidget(DurumBaglanti);
    dsl->addWidget(DurumBaglantiAdres);
    statusBar()->addPermanentWidget(DurumSunucuPanel);
    auto *yerlesim = new QToolButton(this);
    yerlesim->setObjectName(QStringLiteral("DurumYerlesim"));
    yerlesim->setText(QStringLiteral("\u2630"));
    yerlesim->setToolTip(QStringLiteral("Layout"));
    yerlesim->setAutoRaise(true);
    connect(yerlesim, &QToolButton::clicked, this, &TAnaEkran::YerlesimEkranGoster);
    statusBar()->addPermanentWidget(yerlesim);

    // Asks the engine for its state twice a second once started; it is not started here. Without a
    // connection IstemciKomutGonder drops the question, so a tick then does no harm.
    DurumSaat = new QTimer(this);
    DurumSaat->setObjectName(QStringLiteral("DurumSaat"));
    DurumSaat->setInterval(500);
    connect(DurumSaat, &QTimer::timeout, this,
            [this] { IstemciKomutGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI")); });
    FEngineBekleSaat = new QTimer(this);
    // Fires once for each start, so a wait made of several rounds has to start it again for every
    // round.
    FEngineBekleSaat->setSingleShot(true);
}

// Needs FEditor, but not the on-air buttons: the lambdas read PromptVer and PromptGuncelle when an
// entry is chosen, not while the menu is built.
void TAnaEkran::MenuKur()
{
    QMenuBar *mb = menuBar();
    QMenu *dosya = mb->addMenu(QStringLiteral("File"));
    dosya->setObjectName(QStringLiteral("BarDosya"));
    QAction *yeni = dosya->addAction(QStringLiteral("New"), this, &TAnaEkran::MenuDosyaYeniClick);
    yeni->setObjectName(QStringLiteral("BarDosya_Yeni"));
    yeni->setShortcut(QKeySequence::New);
    QAction *ac = dosya->addAction(QStringLiteral("Open..."), this, &TAnaEkran::MenuDosyaAcClick);
    ac->setObjectName(QStringLiteral("BarDosya_Ac"));
    ac->setShortcut(QKeySequence::Open);
    QAction *kaydet = dosya->addAction(QStringLiteral("Save"), this, [this] { MenuDosyaKaydetClick(); });
    kaydet->setObjectName(QStringLiteral("BarDosya_Kaydet"));
    kaydet->setShortcut(QKeySequence::Save);
    QAction *farkli = dosya->addAction(QStringLiteral("Save As..."), this, [this] { MenuDosyaYeniAdlaKaydetClick(); });
    farkli->setObjectName(QStringLiteral("BarDosya_KaydetYeniadla"));
    dosya->addSeparator();
    QAction *yazdir = dosya->addAction(QStringLiteral("Print..."), this, &TAnaEkran::MenuDosyaYazdirClick);
    yazdir->setObjectName(QStringLiteral("BarDosya_Yazdir"));
    yazdir->setShortcut(QKeySequence::Print);
    QAction *pdf = dosya->addAction(QStringLiteral("Export to PDF..."), this, &TAnaEkran::PopMenuPrintPdfClick);
    pdf->setObjectName(QStringLiteral("BarDosya_PdfAktar"));
    dosya->addSeparator();
    BarDosya_SonDosyalar = dosya->addMenu(QStringLiteral("Recent Files"));
    BarDosya_SonDosyalar->setObjectName(QStringLiteral("BarDosya_SonDosyalar"));
    dosya->addSeparator();
    QAction *ayar = dosya->addAction(QStringLiteral("Settings..."), this, [this] { AyarEkranGoster(-1); });
    ayar->setObjectName(QStringLiteral("BarDosya_Ayar"));
    dosya->addSeparator();
    // Exit takes the same way as the window's close button: close() leads to closeEvent, which can
    // still refuse.
    QAction *cikis = dosya->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    cikis->setObjectName(QStringLiteral("BarDosya_Cikis"));

    QMenu *duzen = mb->addMenu(QStringLiteral("Edit"));
    duzen->setObjectName(QStringLiteral("BarDuzen"));
    // These are the editor's own action objects, not copies, so their text, shortcut and enabled
    // state are the same in the menu as in the editor.
    duzen->addActions(FEditor->DuzenEylemleri());
    // The editor's context menu jumps the prompter, prints and exports too.
    auto *popImlec = new QAction(QStringLiteral("Jump to Cursor"), this);
    popImlec->setObjectName(QStringLiteral("PopMenuImleceGit"));
    // Goes through the button and not straight to its handler: click() does nothing on a disabled
    // button, so the menu entry obeys the button's state.
    connect(popImlec, &QAction::triggered, this, [this] {
        if (PrompterHabereGit)
            PrompterHabereGit->click();
    });
    auto *popYazdir = new QAction(QStringLiteral("Print..."), this);
    popYazdir->setObjectName(QStringLiteral("PopMenuPrint"));
    connect(popYazdir, &QAction::triggered, this, &TAnaEkran::MenuDosyaYazdirClick);
    auto *popPdf = new QAction(QStringLiteral("Export to PDF..."), this);
    popPdf->setObjectName(QStringLiteral("PopMenuPrintPdf"));
    connect(popPdf, &QAction::triggered, this, &TAnaEkran::PopMenuPrintPdfClick);
    FEditor->BaglamMenuEylemleriEkle({popImlec, popYazdir, popPdf});

    QMenu *engine = mb->addMenu(QStringLiteral("Engine"));
    engine->setObjectName(QStringLiteral("BarEngine"));
    // Kept in a variable because the toolbar shows the same action; the null sender says that no
    // button was pressed.
    QAction *baglan =
        engine->addAction(QStringLiteral("Connect / Disconnect"), this, [this] { EngineBaglanClick(nullptr); });
    baglan->setObjectName(QStringLiteral("BarEngine_Baglan"));
    QAction *getir =
        engine->addAction(QStringLiteral("Get teleprompter text..."), this, &TAnaEkran::EngineIcerikGetirClick);
    getir->setObjectName(QStringLiteral("BarEngine_IcerikGetir"));
    QAction *kapat = engine->addAction(QStringLiteral("Close Local Engine"), this, &TAnaEkran::EngineKapatClick);
    kapat->setObjectName(QStringLiteral("BarEngine_Kapat"));

    QMenu *yayin = mb->addMenu(QStringLiteral("Prompter"));
    yayin->setObjectName(QStringLiteral("BarPrompter"));
    QAction *ver = yayin->addAction(QStringLiteral("Prompt"), this, [this] { PromptVerClick(PromptVer); });
    ver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    yayin->addAction(QStringLiteral("Update Prompter"), this, [this] { PromptGuncelleClick(PromptGuncelle); });

    QMenu *yardim = mb->addMenu(QStringLiteral("Help"));
    yardim->setObjectName(QStringLiteral("BarYardim"));
    QAction *hakkinda = yardim->addAction(QStringLiteral("About"), this, [this] {
        HakkindaGoster([this] { TProYardimci::SonSurumDenetle(false, this); }, this);
    });
    hakkinda->setObjectName(QStringLiteral("BarYardim_Hakkinda"));

    // Toolbar: the actions an operator reaches for most.
    QToolBar *tb = addToolBar(QStringLiteral("Main"));
    tb->setObjectName(QStringLiteral("AnaAracCubugu"));
    tb->setMovable(false);
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The toolbar reuses the menu's action objects, so disabling or renaming one changes both
    // places. Only "Update" is an action of its own, as its text is shorter than the menu's.
    tb->addAction(yeni);
    tb->addAction(ac);
    tb->addAction(kaydet);
    tb->addSeparator();
    tb->addAction(ver);
    tb->addAction(QStringLiteral("Update"), this, [this] { PromptGuncelleClick(PromptGuncelle); });
    tb->addSeparator();
    tb->addAction(baglan);
    tb->addAction(getir);
}

void TAnaEkran::EkranBaslikYaz()
{
    // With /haber/aksam.txt open the title becomes "Pravio Studio - aksam.txt"; the folder is left
    // out. A document without a file shows the program name alone.
    QString b = QLatin1String(ProgramBaslik);
    if (!FDosyaAdi.isEmpty())
        b += QStringLiteral(" - ") + QFileInfo(FDosyaAdi).fileName();
    setWindowTitle(b);
}

void TAnaEkran::DilUygula()
{
    TDil::DilUygula_StudioAna(this);
    DurumBaglantiYaz();
}

// The text stays until the next call replaces it, as no timer takes it away; an empty one clears
// the line.
void TAnaEkran::DurumYaz(const QString &Metin) { DurumPanelYazi->setText(Metin); }

// Returning true ends the event here, false hands it to the widget, and the cases that break go on
// to the base class. Most branches test the object, so each acts only on its own widget although
// many share this filter.
bool TAnaEkran::eventFilter(QObject *o, QEvent *e)
{
    switch (e->type()) {
    // Only widgets of this window with a tool tip count, so dialogs write no hints. Leaving the
    // control does not clear the line.
    case QEvent::Enter:
        // The hint of the control under the mouse goes to the status bar.
        if (auto *w = qobject_cast<QWidget *>(o); w && w->window() == this && !w->toolTip().isEmpty())
            DurumYaz(w->toolTip());
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == OnizleKlavye) {
            // With the button released its keys are ordinary ones. This branch returns before the
            // Escape and hot-key tests below, so those keys take effect only when they travel on
            // to a parent.
            if (!OnizleKlavye->isChecked())
                return false;
            // A key for which TusKomut gives no code sends nothing. The return below holds back
            // Space and the arrows even then; Left, Up, Right and Down follow one another in Qt's
            // key codes, so the range covers just these four.
            if (const auto t = YayinKomut::TusKomut(k->key(), k->modifiers(), k->text()))
                IstemciKomutGonder(QStringLiteral("TUS"), QString::number(t->Kod), t->Degistirici);
            // Space would release the button and the arrows move the focus off it:
            // while it is pressed those keys are the engine's.
            return k->key() == Qt::Key_Space || (k->key() >= Qt::Key_Left && k->key() <= Qt::Key_Down);
        }
        // Escape is taken only while an iNews load runs; at other times it reaches the widget as
        // usual.
        if (k->key() == Qt::Key_Escape && FINews && FINews->Yukleniyor()) {
            FINews->INewsYuklemeIptal();
            return true;
        }
        // Qt's slider takes Home to its minimum. Here Home sets the highest speed value and End
        // the lowest, and the key is kept from the slider, which would otherwise undo it.
        if (o == HizBar && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End)) {
            HizBar->setValue(k->key() == Qt::Key_Home ? HizBar->maximum() : HizBar->minimum());
            return true;
        }
        // A key that a widget leaves travels on to its parents up to this
        // window, through this filter at each: the hot key acts at the first
        // stop only. The key still goes on to the widget.
        if (auto *w = qobject_cast<QWidget *>(o);
            w && w->window() == this && (w == QApplication::focusWidget() || w == this)
            && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_F6) && e != FTusOlay) {
            // Reached for the widget with the focus or, when the key was not seen there, for the
            // window itself. A dialog's widgets belong to another window and do not get here.
            TusBasildi(k->key());
            // Marked after the action, whose dialog runs an event loop of its
            // own, and forgotten once this delivery is over.
            FTusOlay = e;
            // The event is gone when this runs, so its address is only compared, never read. The
            // comparison keeps a mark that a later key press has set in the meantime.
            QTimer::singleShot(0, this, [this, e] {
                if (FTusOlay == e)
                    FTusOlay = nullptr;
            });
        }
        break;
    }
    // A new press may be delivered at the same address as the last one. Without clearing the mark
    // here it could be taken for the old press, and its hot key would not act.
    case QEvent::KeyRelease: FTusOlay = nullptr; break;
    case QEvent::FocusOut:
        // Keys go to the engine only while this button has the focus, so losing it also ends the
        // pressed state; otherwise the button would show a mode that no longer receives keys.
        if (o == OnizleKlavye && OnizleKlavye->isChecked())
            OnizleKlavye->setChecked(false);
        break;
    case QEvent::Wheel:
        if (o == HizBar || o == OnizleCerceve) {
            const int d = static_cast<QWheelEvent *>(e)->angleDelta().y();
            // One event is one step, however large its delta: 120 gives +1 and -240 gives -1. A
            // purely sideways turn has a delta of 0 and changes nothing.
            if (d != 0)
                HizDegistir(d > 0 ? +1 : -1);
            // Taken even without a step, so that the slider does not add its own scrolling to the
            // change made here.
            return true;
        }
        break;
    // The editor's view has inner widgets that receive the clicks, so its descendants count as
    // well. That first test does not end the event: the click still places the caret.
    case QEvent::MouseButtonPress:
        // A click in the editor takes it back from the engine.
        if (auto *w = qobject_cast<QWidget *>(o);
            w && FEditor && FEditor->EngineTakip() && (w == FEditor->Gorunum() || FEditor->Gorunum()->isAncestorOf(w)))
            FEditor->EngineTakipAyarla(false);
        // The right button switches automatic update on or off and is not passed on; the left one
        // falls through to the button's normal click.
        if (o == PromptGuncelle && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            PromptOtoGuncelleAyarla(!FOtoGuncelle);
            return true;
        }
        if (o == DurumBaglanti || o == DurumBaglantiAdres) {
            AyarEkranGoster(3);
            return true;
        }
        if (o == DurumSurumDenetle) {
            // The server is set from the settings before every check started here, so a changed
            // setting takes effect without a restart.
            TProYardimci::SurumSunucuAta(Ayar.SurumSunucu);
            TProYardimci::SonSurumDenetle(false, this);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        // A double click is needed here, unlike the status bar's link labels, which open the same
        // settings page at the first press.
        if (o == EngineAdres) {
            AyarEkranGoster(3);
            return true;
        }
        break;
    case QEvent::Resize:
        // None of the resize branches returns true, so the widgets still handle their own resize
        // afterwards.
        if (o == PanelKontrol) {
            KontrolButonlariYerlestir(true);
        } else if (o && o->objectName() == QLatin1String("PanelSol")) {
            PanelSolResize();
        } else if (o && o->objectName() == QLatin1String("HizBarCerceve")) {
            // The slider is placed by hand to fill its frame. HizBarResize comes second because
            // the slider must have its new size by then. The cast relies on the name HizBarCerceve
            // being given to a widget.
            auto *c = static_cast<QWidget *>(o);
            HizBar->setGeometry(0, 0, c->width(), c->height());
            HizBarResize();
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(o, e);
}

void TAnaEkran::TusBasildi(int Tus)
{
    // Other keys are ignored. The settings dialog runs an event loop of its own, so for F1 this
    // returns only after it is closed, and the caller must not count on an unchanged window.
    if (Tus == Qt::Key_F1)
        AyarEkranGoster(-1);
    else if (Tus == Qt::Key_F6)
        OdakSiradakineGec();
}

void TAnaEkran::ProfilMenuOlustur() {}   // presenter-profile menu
