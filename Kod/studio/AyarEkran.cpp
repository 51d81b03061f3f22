/*
 * Builds the settings dialog in code, one function per tab, and carries values between its
 * controls and the settings. AyarlariGoster fills the controls from a TAyarForm made out of FAyar;
 * FormAl reads them back into a new form, which Uygula passes with FAyar and the main window to
 * TAyarEkranMantik. Until then edits live in the widgets, though MOS start and stop act at once.
 * The tabs must be built before the controls are filled, because the page functions create the
 * widgets the other methods use. FAna may be null, so calls through it test it first.
 */
#include "studio/AyarEkran.h"

#include "Yardimci/Corvane/BilesenYardimci.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using M = TAyarEkranMantik;

namespace {

// Gives a widget its object name and returns it with its own type, so creating, naming and storing
// fit on one line. The names are more than labels: the language tables, a style sheet selector and
// findChild calls look widgets up by them, so a rename must be made there too.
template <class T>
T *Adli(T *w, const char *ad)
{
    w->setObjectName(QString::fromLatin1(ad));
    return w;
}

// The label has no parent yet; the layout it is added to later hands it to the page, which then
// owns it. The other helpers here rely on the same handover, so a widget that is never placed
// would leak.
QLabel *Etiket(const char *ad, const QString &metin) { return Adli(new QLabel(metin), ad); }

QCheckBox *Kutu(const char *ad, const QString &metin = {}) { return Adli(new QCheckBox(metin), ad); }

// The width limit and fixed policy suit short lists; a caller with long entries, such as the font
// list, sets its own policy afterwards.
QComboBox *Secim(const char *ad, const QStringList &ogeler)
{
    auto *c = Adli(new QComboBox, ad);
    c->addItems(ogeler);
    c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    c->setMinimumWidth(110);
    return c;
}

// The range also acts on loaded values: setValue pulls a stored number outside it to the nearest
// limit, and FormAl then returns that limit instead of the stored number.
QSpinBox *Sayi(const char *ad, int enAz, int enCok)
{
    auto *s = Adli(new QSpinBox, ad);
    s->setRange(enAz, enCok);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    s->setMinimumWidth(100);
    return s;
}

// With enCok 0 the line edit keeps Qt's own length limit. With a limit, setText cuts a longer
// stored text too, so the shortened text is what FormAl reads back.
QLineEdit *Metin(const char *ad, int enCok = 0)
{
    auto *e = Adli(new QLineEdit, ad);
    if (enCok > 0)
        e->setMaxLength(enCok);
    return e;
}

// A check box with its text on a label of its own (the language tables name
// the label).
QWidget *KutuSatir(QCheckBox *kutu, const char *etiketAd, const QString &metin)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kutu);
    auto *e = Etiket(etiketAd, metin);
    // The buddy link lets a mnemonic in the label text reach the box. A plain click on the label
    // does not toggle it.
    e->setBuddy(kutu);
    l->addWidget(e);
    // The layout now holds the box at 0, the label at 1 and this stretch at 2. SayfaEditor depends
    // on that order when it inserts its hint.
    l->addStretch(1);
    return w;
}

// The button itself is the store for the colour: the number sits in the dynamic property "renk",
// and the style sheet only shows it. For 0xFF336699 the background becomes #ff336699, alpha first.
// Both must be set together, or the button would show one colour and save another.
void RenkGoster(QPushButton *b, TAlphaColor renk)
{
    b->setProperty("renk", QVariant::fromValue(quint32(renk)));
    b->setStyleSheet(QStringLiteral("background-color: %1;").arg(QColor::fromRgba(renk).name(QColor::HexArgb)));
}

// A button that has not been through RenkGoster has no property, which reads as 0, a fully
// transparent black.
TAlphaColor Renk(const QPushButton *b) { return TAlphaColor(b->property("renk").toUInt()); }

// Makes a colour button that edits its own value. The click handler reads the current colour
// through Renk and writes the choice through RenkGoster; the settings see it when FormAl runs.
QPushButton *RenkSecici(const char *ad, QWidget *sahip)
{
    auto *b = Adli(new QPushButton, ad);
    b->setFixedSize(48, 24);
    QObject::connect(b, &QPushButton::clicked, sahip, [b, sahip] {
        const QColor c = QColorDialog::getColor(QColor::fromRgba(Renk(b)), sahip, {}, QColorDialog::ShowAlphaChannel);
        // A cancelled colour dialog returns an invalid colour, so the old one stays. rgba() keeps
        // the alpha chosen in the dialog.
        if (c.isValid())
            RenkGoster(b, c.rgba());
    });
    return b;
}

// Selects the entry whose whole text matches. findText gives -1 when there is none, and that
// clears the selection instead of leaving the previous entry chosen.
void SecimYap(QComboBox *c, const QString &metin) { c->setCurrentIndex(c->findText(metin, Qt::MatchExactly)); }

// The reverse of SecimYap: no selection reads as an empty string, so a stored text missing from
// the list does not turn into some other entry on the way back.
QString SecimMetni(const QComboBox *c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

// Stacks the given widgets from the top; the stretch at the end takes spare height.
QWidget *Sutun(std::initializer_list<QWidget *> ogeler)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    for (QWidget *o : ogeler)
        l->addWidget(o);
    l->addStretch(1);
    return w;
}

}   // namespace

// Creates the tabs, then the buttons and the timer, and only then loads the values. Ayar and Durum
// are kept by reference and Ana as a pointer, so all three must outlive the dialog.
TAyarEkran::TAyarEkran(TAyar &Ayar, TAyarDurum &Durum, IAyarEkranAna *Ana, QWidget *parent)
    : QDialog(parent), FAyar(Ayar), FDurum(Durum), FAna(Ana)
{
    setObjectName(QStringLiteral("AyarEkran"));
    setWindowTitle(QStringLiteral("Settings"));
    // Messages and yes/no questions of this dialog go through these two callables. Onay is true
    // for the Evet answer alone, so closing the question any other way counts as no.
    Bilgi = [](QWidget *s, const QString &m) { MesajServis().Bilgi(s, m); };
    Onay = [](QWidget *s, const QString &m) { return MesajServis().Sor(s, m) == TMesajCevap::Evet; };

    // The order of the addTab calls fixes the tab numbers, General 0 to Hotkeys 6. SayfaSec takes
    // these numbers and done() stores them, so a tab inserted in the middle makes a remembered
    // number point to its neighbour.
    Sayfalar = Adli(new QTabWidget, "Sayfalar");
    Sayfalar->addTab(Adli(SayfaGenel(), "Sayfa_Genel"), QStringLiteral("General"));
    Sayfalar->addTab(Adli(SayfaEditor(), "Sayfa_Editor"), QStringLiteral("Editor"));
    Sayfalar->addTab(Adli(SayfaOnizle(), "Sayfa_Onizle"), QStringLiteral("Preview"));
    Sayfalar->addTab(Adli(SayfaEngine(), "Sayfa_Engine"), QStringLiteral("Engine"));
    Sayfalar->addTab(Adli(SayfaMos(), "Sayfa_Mos"), QStringLiteral("MOS"));
    Sayfalar->addTab(Adli(SayfaFtp(), "Sayfa_Ftp"), QStringLiteral("FTP"));
    Sayfalar->addTab(Adli(SayfaKisayol(), "Sayfa_Kisayol"), QStringLiteral("Hotkeys"));

    auto *tamam = Adli(new QPushButton(QStringLiteral("OK")), "KomutTamam");
    auto *vazgec = Adli(new QPushButton(QStringLiteral("Cancel")), "KomutVazgec");
    auto *uygula = Adli(new QPushButton(QStringLiteral("Apply")), "KomutUygula");
    // Enter presses OK unless another push button of the dialog has the focus.
    tamam->setDefault(true);
    connect(tamam, &QPushButton::clicked, this, &TAyarEkran::KomutTamamClick);
    connect(vazgec, &QPushButton::clicked, this, &TAyarEkran::KomutVazgecClick);
    connect(uygula, &QPushButton::clicked, this, &TAyarEkran::KomutUygulaClick);
    auto *butonlar = new QHBoxLayout;
    butonlar->addStretch(1);
    butonlar->addWidget(tamam);
    butonlar->addWidget(vazgec);
    butonlar->addWidget(uygula);

    auto *ana = new QVBoxLayout(this);
    ana->addWidget(Sayfalar, 1);
    ana->addLayout(butonlar);

    // Polls the MOS state twice a second while the dialog is open. It is created before the first
    // MosDurumSaatTimer call, and done() stops it.
    MosDurumSaat = Adli(new QTimer(this), "MosDurumSaat");
    MosDurumSaat->setInterval(500);
    connect(MosDurumSaat, &QTimer::timeout, this, &TAyarEkran::MosDurumSaatTimer);

    // The language box is filled on its own, because AyarlariGoster does not touch it.
    DilListesiDoldur();
    AyarlariGoster();
    EditorSayfalar->setCurrentIndex(0);
    MosSayfalar->setCurrentIndex(0);
    // Called once by hand so the state label has its text at once instead of after the first 500
    // ms.
    MosDurumSaatTimer();
    MosDurumSaat->start();
    resize(760, 600);
}

// Builds the General tab. The language box stays empty here until DilListesiDoldur runs.
QWidget *TAyarEkran::SayfaGenel()
{
    GenelDil = Adli(new QComboBox, "GenelDil");
    GenelDil->setMinimumWidth(220);
    GenelDil->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    GenelLog = Kutu("GenelLog");
    GenelYerlesimHatirla = Kutu("GenelYerlesimHatirla");
    auto *ayarDizin = Adli(new QPushButton(QStringLiteral("Show settings folder")), "GenelDizinGosterAyar");
    auto *logDizin = Adli(new QPushButton(QStringLiteral("Show log folder")), "GenelDizinGosterLog");
    for (auto *b : {ayarDizin, logDizin})
        b->setFlat(true);
    // The path is read from FAyar at the time of the click, not copied when the page is built.
    connect(ayarDizin, &QPushButton::clicked, this, [this] { DizinGoster(FAyar.DizinCalisma); });
    connect(logDizin, &QPushButton::clicked, this, [this] { DizinGoster(FAyar.DizinLog); });

    auto *w = new QWidget;
    auto *f = new QFormLayout(w);
    f->addRow(Etiket("GenelDilBaslik", QStringLiteral("Language")), GenelDil);
    f->addRow(KutuSatir(GenelLog, "GenelLogBaslik", QStringLiteral("Logging")));
    f->addRow(
        KutuSatir(GenelYerlesimHatirla, "GenelYerlesimHatirlaBaslik", QStringLiteral("Remember Last Screen Layout")));
    f->addRow(ayarDizin);
    f->addRow(logDizin);
    return w;
}

// Builds the Editor tab with its two inner tabs, text style and script behavior. Signals are
// connected here, but the starting state is set later by AyarlariGoster.
QWidget *TAyarEkran::SayfaEditor()
{
    // These are the families installed on this machine. A stored font from another machine may be
    // missing, which leaves the box without a selection; FormAl handles that case.
    QStringList aileler = QFontDatabase::families();
    EditorDefaultFont = Secim("EditorDefaultFont", aileler);
    // eventFilter takes over the arrow, page, Home and End keys of this box.
    EditorDefaultFont->installEventFilter(this);
    EditorDefaultFont->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    EditorDefaultFontBold = Adli(new QToolButton, "EditorDefaultFontBold");
    EditorDefaultFontBold->setText(QStringLiteral("B"));
    EditorDefaultFontBold->setToolTip(QStringLiteral("Default Bold Style"));
    EditorDefaultFontBold->setCheckable(true);
    EditorDefaultFontSize = Sayi("EditorDefaultFontSize", M::FontEnAz, M::FontEnCok);

    auto *hizala = Adli(new QWidget, "EditorDefaultHizala");
    auto *hl = new QHBoxLayout(hizala);
    hl->setContentsMargins(0, 0, 0, 0);
    const char *adlar[4] = {"MenuHizalaSol", "MenuHizalaOrta", "MenuHizalaSag", "MenuHizalaYasla"};
    // Button i stands for entry i of HizalaListe, so names, symbols and list must keep the same
    // order and the list needs at least four entries. The tooltip is also the value
    // MenuHizalaSolClick stores, so it must stay equal to the list entry.
    const QStringList ipuclari = M::HizalaListe();
    const QStringList simgeler = {QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("J")};
    for (int i = 0; i < 4; ++i) {
        Hizala[i] = Adli(new QToolButton, adlar[i]);
        Hizala[i]->setText(simgeler[i]);
        Hizala[i]->setToolTip(ipuclari[i]);
        Hizala[i]->setCheckable(true);
        connect(Hizala[i], &QToolButton::clicked, this, [this, i] { MenuHizalaSolClick(i); });
        hl->addWidget(Hizala[i]);
    }
    hl->addStretch(1);

    EditorParaBosluk = Secim("EditorParaBosluk", M::ParaBoslukListe());
    EditorBaslikOran = Secim("EditorBaslikOran", M::BaslikOranListe());
    EditorBaslikRenkOto = Kutu("EditorBaslikRenkOto", QStringLiteral("Auto"));
    EditorBaslikRenk = RenkSecici("EditorBaslikRenk", this);
    EditorBaslikRenk2 = RenkSecici("EditorBaslikRenk2", this);
    connect(EditorBaslikRenkOto, &QCheckBox::toggled, this, &TAyarEkran::EditorBaslikRenkOtoChange);
    EditorBasBosluk = Secim("EditorBasBosluk", M::BasBoslukListe());

    auto *fontSatir = new QWidget;
    auto *fl = new QHBoxLayout(fontSatir);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->addWidget(EditorDefaultFont, 1);
    fl->addWidget(EditorDefaultFontBold);
    auto *renkSatir = new QWidget;
    auto *rl = new QHBoxLayout(renkSatir);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(EditorBaslikRenkOto);
    rl->addWidget(EditorBaslikRenk);
    rl->addWidget(EditorBaslikRenk2);
    rl->addStretch(1);

    auto *stil = new QWidget;
    auto *sf = new QFormLayout(stil);
    sf->addRow(Etiket("EditorDefaultFontBaslik", QStringLiteral("Default Font Name")), fontSatir);
    sf->addRow(Etiket("EditorDefaultFontSizeBaslik", QStringLiteral("Default Font Size")), EditorDefaultFontSize);
    sf->addRow(Etiket("EditorDefaultHizalaBaslik", QStringLiteral("Default Alignment")), hizala);
    sf->addRow(Etiket("EditorParaBoslukBaslik", QStringLiteral("Paragraph Gap")), EditorParaBosluk);
    sf->addRow(Etiket("EditorBaslikOranBaslik", QStringLiteral("Header Scale")), EditorBaslikOran);
    sf->addRow(Etiket("EditorBaslikRenkBaslik", QStringLiteral("Header Color")), renkSatir);
    sf->addRow(Etiket("EditorBasBoslukBaslik", QStringLiteral("Header Gap")), EditorBasBosluk);

    EditorDefaultMarjin = Sayi("EditorDefaultMarjin", M::MarjinEnAz, M::MarjinEnCok);
    EditorRtlOpsiyon = Kutu("EditorRtlOpsiyon");
    EditorSonBelgeYukle = Kutu("EditorSonBelgeYukle");
    EditorTakipSurekli = Kutu("EditorTakipSurekli");
    EditorKelimeBol = Kutu("EditorKelimeBol");
    EditorBookmarkParagraf = Kutu("EditorBookmarkParagraf");
    auto *kelimeSatir = KutuSatir(EditorKelimeBol, "EditorKelimeBolBaslik", QStringLiteral("Word Break"));
    auto *bilgi = Etiket("EditorKelimeBolBilgi", QStringLiteral("(i)"));
    bilgi->setToolTip(QStringLiteral("Uncheck this option when using scripts like Arabic and Hindi!"));
    // Position 2 is the stretch KutuSatir added last, so the hint lands right after the label and
    // the stretch moves to 3. The cast holds because KutuSatir builds a QHBoxLayout.
    static_cast<QHBoxLayout *>(kelimeSatir->layout())->insertWidget(2, bilgi);

    auto *betik = new QWidget;
    auto *bf = new QFormLayout(betik);
    bf->addRow(Etiket("EditorDefaultMarjinBaslik", QStringLiteral("Margin")), EditorDefaultMarjin);
    bf->addRow(KutuSatir(EditorRtlOpsiyon, "EditorRtlOpsiyonBaslik", QStringLiteral("Right-to-Left Option")));
    bf->addRow(KutuSatir(EditorSonBelgeYukle, "EditorSonBelgeYukleBaslik", QStringLiteral("Auto Load Last Script")));
    bf->addRow(KutuSatir(EditorTakipSurekli, "EditorTakipSurekliBaslik", QStringLiteral("Continuous Scroll Tracking")));
    bf->addRow(kelimeSatir);
    bf->addRow(KutuSatir(EditorBookmarkParagraf, "EditorBookmarkParagrafBaslik",
                         QStringLiteral("Paragraphs in Bookmark Navigation")));

    EditorSayfalar = Adli(new QTabWidget, "EditorSayfalar");
    EditorSayfalar->addTab(Adli(stil, "EditorSayfaStil"), QStringLiteral("Text Style"));
    EditorSayfalar->addTab(Adli(betik, "EditorSayfaScript"), QStringLiteral("Script Behavior"));
    return Sutun({EditorSayfalar});
}

// Builds the Preview tab. The "%" beside the scale box is a separate label, so the saved scale
// text is the bare list entry.
QWidget *TAyarEkran::SayfaOnizle()
{
    OnizleFlip = Kutu("OnizleFlip");
    OnizleMirror = Kutu("OnizleMirror");
    OnizleFps = Secim("OnizleFps", M::FpsListe());
    OnizleOlcek = Secim("OnizleOlcek", M::OlcekListe());
    OnizleKaynak =
        Secim("OnizleKaynak", {QStringLiteral("Memory (Fastest)"), QStringLiteral("Capture (Compatibility)")});
    auto *kaynakBaslik = Etiket("OnizleKaynakBaslik", QStringLiteral("Preview Rendering Mode"));
    // An explicit hide() survives being placed in a layout, so showing the dialog leaves the box
    // and its label hidden.
    OnizleKaynak->hide();
    kaynakBaslik->hide();

    auto *olcek = new QWidget;
    auto *ol = new QHBoxLayout(olcek);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->addWidget(OnizleOlcek);
    ol->addWidget(new QLabel(QStringLiteral("%")));
    ol->addStretch(1);

    auto *w = new QWidget;
    auto *f = new QFormLayout(w);
    f->addRow(KutuSatir(OnizleFlip, "OnizleFlipBaslik", QStringLiteral("Flip (Vertical)")));
    f->addRow(KutuSatir(OnizleMirror, "OnizleMirrorBaslik", QStringLiteral("Mirror (Horizontal)")));
    f->addRow(Etiket("OnizleFpsBaslik", QStringLiteral("FPS")), OnizleFps);
    f->addRow(Etiket("OnizleOlcekBaslik", QStringLiteral("DPI Scale")), olcek);
    f->addRow(kaynakBaslik, OnizleKaynak);
    return w;
}

// Builds the Engine tab: two radio buttons with their fields, and a coloured frame behind the
// chosen group. Both buttons end up with the page as parent, which is what makes them exclude each
// other.
QWidget *TAyarEkran::SayfaEngine()
{
    EngineLokalSec = Adli(new QRadioButton(QStringLiteral("Local Engine")), "EngineLokalSec");
    EngineUzakSec = Adli(new QRadioButton(QStringLiteral("Remote Engine")), "EngineUzakSec");
    EngineLokalPort = Sayi("EngineLokalPort", M::PortEnAz, M::PortEnCok);
    EngineUzakPort = Sayi("EngineUzakPort", M::PortEnAz, M::PortEnCok);
    EngineLokalPort->setToolTip(QStringLiteral("Default is 6710"));
    EngineUzakPort->setToolTip(QStringLiteral("Default is 6710"));
    EngineUzakAdres = Metin("EngineUzakAdres");
    EngineUzakKumanda = Kutu("EngineUzakKumanda");
    connect(EngineLokalSec, &QRadioButton::toggled, this, &TAyarEkran::EngineLokalSecChange);

    auto *w = new QWidget;
    // The frame is a child of the page but in no layout, so nothing places it except
    // EngineLokalSecChange.
    EngineSecZemin = Adli(new QFrame(w), "EngineSecZemin");
    FEngineSayfa = w;
    w->installEventFilter(this);   // the highlight follows the page's size
    EngineSecZemin->setFrameShape(QFrame::StyledPanel);
    // The selector uses the object name, which keeps the colours off other frames; it must change
    // together with the name.
    EngineSecZemin->setStyleSheet(
        QStringLiteral("#EngineSecZemin { background: rgba(127,255,212,40); border: 1px solid #7fffd4; }"));
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(24, 24, 24, 24);
    v->setSpacing(10);
    auto *lf = new QFormLayout;
    lf->setContentsMargins(16, 0, 0, 0);
    lf->addRow(Etiket("EngineLokalPortBaslik", QStringLiteral("Port")), EngineLokalPort);
    auto *uf = new QFormLayout;
    uf->setContentsMargins(16, 0, 0, 0);
    uf->addRow(Etiket("EngineUzakAdresBaslik", QStringLiteral("Address")), EngineUzakAdres);
    uf->addRow(Etiket("EngineUzakPortBaslik", QStringLiteral("Port")), EngineUzakPort);
    auto *kumanda = KutuSatir(EngineUzakKumanda, "EngineUzakKumandaBaslik",
                              QStringLiteral("Activate control of local controllers and send commands to the remote "
                                             "engine. (Restart required)"));
    // The label was created under this name by the KutuSatir call just above, so findChild cannot
    // return null. Word wrap keeps the long sentence from forcing the page wider.
    kumanda->findChild<QLabel *>(QStringLiteral("EngineUzakKumandaBaslik"))->setWordWrap(true);
    v->addWidget(EngineLokalSec);
    v->addLayout(lf);
    v->addSpacing(24);
    v->addWidget(EngineUzakSec);
    v->addLayout(uf);
    v->addWidget(kumanda);
    v->addStretch(1);
    return w;
}

// Builds the MOS tab with its connection and preference pages. Start and Stop work on the server
// straight away; the remaining controls wait for FormAl.
QWidget *TAyarEkran::SayfaMos()
{
    auto *baslat = Adli(new QPushButton(QStringLiteral("Start MOS")), "MosBaslat");
    auto *durdur = Adli(new QPushButton(QStringLiteral("Stop MOS")), "MosDurdur");
    connect(baslat, &QPushButton::clicked, this, &TAyarEkran::MosBaslatClick);
    connect(durdur, &QPushButton::clicked, this, &TAyarEkran::MosDurdurClick);
    MosDurumEtiket = Etiket("MosDurumEtiket", {});
    MosMosID = Metin("MosMosID", 100);
    MosMosID->setToolTip(QStringLiteral("Alias of this machine."));
    MosPortL = Sayi("MosPortL", M::MosPortEnAz, M::PortEnCok);
    MosPortU = Sayi("MosPortU", M::MosPortEnAz, M::PortEnCok);
    MosPortL->setToolTip(QStringLiteral("Default is 10540"));
    MosPortU->setToolTip(QStringLiteral("Default is 10541"));
    MosNcsAdres = Metin("MosNcsAdres", 100);
    MosNcsID = Metin("MosNcsID", 100);
    MosLog = Kutu("MosLog", QStringLiteral("Logging"));
    MosNcsListe = Adli(new QTableWidget(0, 2), "MosNcsListe");
    MosNcsListe->setHorizontalHeaderLabels({QStringLiteral("NCS ID"), QStringLiteral("IP Address")});
    auto *ncsPanel = Adli(new QWidget, "MosNcsPanel");
    (new QVBoxLayout(ncsPanel))->addWidget(MosNcsListe);
    // The table is hidden but still in use: AyarlariGoster fills it and FormAl reads it, so the
    // NCS list passes through a save. Removing the widget without another source for the rows
    // would empty that list.
    ncsPanel->hide();

    auto *durum = new QWidget;
    auto *dl = new QHBoxLayout(durum);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(baslat);
    dl->addWidget(durdur);
    dl->addWidget(MosDurumEtiket, 1);
    auto *portlar = new QWidget;
    auto *pl = new QHBoxLayout(portlar);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(MosPortL);
    pl->addWidget(MosPortU);
    pl->addStretch(1);

    auto *baglanti = new QWidget;
    auto *bf = new QFormLayout(baglanti);
    bf->addRow(durum);
    bf->addRow(Etiket("MosMosIDBaslik", QStringLiteral("Teleprompter MOS ID")), MosMosID);
    bf->addRow(Etiket("MosPortBaslik", QStringLiteral("Ports (Lower/Upper)")), portlar);
    bf->addRow(Etiket("MosNcsAdresBaslik", QStringLiteral("Remote NCS Address")), MosNcsAdres);
    bf->addRow(Etiket("MosNcsIDBaslik", QStringLiteral("Remote NCS ID")), MosNcsID);
    bf->addRow(MosLog);
    bf->addRow(ncsPanel);

    MosAkislariTut = Kutu("MosAkislariTut", QStringLiteral("Keep rundowns"));
    MosBaslikNodaSayfaGoster = Kutu("MosBaslikNodaSayfaGoster", QStringLiteral("Show page number in story id"));
    MosBasliktaSayfaGoster = Kutu("MosBasliktaSayfaGoster", QStringLiteral("Show page number in header"));
    MosEkMetinler = Kutu("MosEkMetinler", QStringLiteral("Show additional texts"));
    MosHaberciGoster = Kutu("MosHaberciGoster", QStringLiteral("Show presenter names"));
    MosOtoGuncelOtoSec = Kutu("MosOtoGuncelOtoSec", QStringLiteral("Auto select Auto-Update when rundown load"));
    MosAkislariBastaYukle = Kutu("MosAkislariBastaYukle", QStringLiteral("Auto-load active rundowns on startup"));

    MosParGizle = Kutu("MosParGizle", QStringLiteral("Remove between brackets:"));
    connect(MosParGizle, &QCheckBox::toggled, this, &TAyarEkran::MosParGizleChange);
    MosParGizleGrid = Adli(new QTableWidget(0, 2), "MosParGizleGrid");
    MosParGizleGrid->setHorizontalHeaderLabels({QStringLiteral("Start"), QStringLiteral("End")});
    MosParGizleGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    MosParGizleGrid->verticalHeader()->setDefaultSectionSize(22);
    auto *ekle = Adli(new QToolButton, "MosParGizleEkle");
    ekle->setText(QStringLiteral("+"));
    auto *sil = Adli(new QToolButton, "MosParGizleSil");
    sil->setText(QStringLiteral("-"));
    connect(ekle, &QToolButton::clicked, this, &TAyarEkran::MosParGizleEkleClick);
    connect(sil, &QToolButton::clicked, this, &TAyarEkran::MosParGizleSilClick);
    // The grid and its two buttons share this container, so MosParGizleChange can enable or
    // disable them in one call.
    MosParGizleAlan = Adli(new QWidget, "MosParGizleAlan");
    auto *gl = new QHBoxLayout(MosParGizleAlan);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(MosParGizleGrid, 1);
    auto *gb = new QVBoxLayout;
    gb->addWidget(ekle);
    gb->addWidget(sil);
    gb->addStretch(1);
    gl->addLayout(gb);
    MosParGizleGrid->setMinimumHeight(90);

    MosYorumAyiraclar = Kutu("MosYorumAyiraclar", QStringLiteral("Comment brackets:"));
    connect(MosYorumAyiraclar, &QCheckBox::toggled, this, &TAyarEkran::MosYorumAyiraclarChange);
    MosYorumAyiracA = Metin("MosYorumAyiracA", 5);
    MosYorumAyiracB = Metin("MosYorumAyiracB", 5);
    MosYorumAyiracRenkA = RenkSecici("MosYorumAyiracRenkA", this);
    MosYorumAyiracRenkB = RenkSecici("MosYorumAyiracRenkB", this);
    // Holds both comment brackets with their colours, for the same single switch in
    // MosYorumAyiraclarChange.
    MosYorumAlan = Adli(new QWidget, "MosYorumAlan");
    auto *yl = new QHBoxLayout(MosYorumAlan);
    yl->setContentsMargins(0, 0, 0, 0);
    for (QWidget *o :
         std::initializer_list<QWidget *>{MosYorumAyiracA, MosYorumAyiracRenkA, MosYorumAyiracB, MosYorumAyiracRenkB})
        yl->addWidget(o);
    yl->addStretch(1);
    MosYorumAyiracA->setMaximumWidth(70);
    MosYorumAyiracB->setMaximumWidth(70);

    auto *tercih = new QWidget;
    auto *tl = new QVBoxLayout(tercih);
    tl->setSpacing(2);
    for (QWidget *o : std::initializer_list<QWidget *>{
             MosAkislariTut, MosBaslikNodaSayfaGoster, MosBasliktaSayfaGoster, MosEkMetinler, MosHaberciGoster,
             MosOtoGuncelOtoSec, MosAkislariBastaYukle, MosParGizle, MosParGizleAlan, MosYorumAyiraclar, MosYorumAlan})
        tl->addWidget(o);
    tl->addStretch(1);

    MosSayfalar = Adli(new QTabWidget, "MosSayfalar");
    MosSayfalar->addTab(Adli(baglanti, "MosSayfaBaglanti"), QStringLiteral("Connection"));
    MosSayfalar->addTab(Adli(tercih, "MosSayfaTercihler"), QStringLiteral("Preferences"));
    return Sutun({MosSayfalar});
}

// Builds the FTP tab. Its values feed two things: the saved settings, and the connection
// INewsTumRundownBulClick opens with what is typed now.
QWidget *TAyarEkran::SayfaFtp()
{
    INewsAdres = Metin("INewsAdres", 100);
    INewsPort = Sayi("INewsPort", M::PortEnAz, M::PortEnCok);
    INewsKullanici = Metin("INewsKullanici", 100);
    INewsParola = Metin("INewsParola", 100);
    // This masks the display alone; text() still returns the real characters, which FormAl needs.
    INewsParola->setEchoMode(QLineEdit::Password);
    INewsFtpSecure = Kutu("INewsFtpSecure", QStringLiteral("Secure"));
    INewsFtpPassive = Kutu("INewsFtpPassive", QStringLiteral("Passive"));
    INewsFtpBinary = Kutu("INewsFtpBinary", QStringLiteral("Binary"));
    INewsDizin = Metin("INewsDizin");
    auto *dizinBul = Adli(new QToolButton, "INewsDizinBul");
    dizinBul->setText(QStringLiteral("..."));
    dizinBul->hide();
    InewsTumAra = Metin("InewsTumAra");
    InewsTumAra->setToolTip(QStringLiteral("Default is .RUNDOWN"));
    // The list is plain text with one rundown per line. A line's block number is its index in the
    // list, and Remove, Up and Down use the caret's block as the selected entry.
    INewsRundownListe = Adli(new QPlainTextEdit, "INewsRundownListe");
    INewsRundownListe->setLineWrapMode(QPlainTextEdit::NoWrap);
    INewsRundownListe->setMinimumHeight(80);
    INewsLogging = Kutu("INewsLogging", QStringLiteral("Logging"));
    INewsCCGizle = Kutu("INewsCCGizle");
    INewsCCRenkli = Kutu("INewsCCRenkli");
    INewsEnabled = Kutu("INewsEnabled", QStringLiteral("Enabled"));
    connect(INewsCCGizle, &QCheckBox::toggled, this, &TAyarEkran::INewsCCGizleChange);

    auto dugme = [this](const char *ad, const QString &metin, const QString &ipucu) {
        auto *b = Adli(new QToolButton, ad);
        b->setText(metin);
        b->setToolTip(ipucu);
        return b;
    };
    auto *ekle = dugme("INewsRundownEkle", QStringLiteral("+"), QStringLiteral("Add"));
    auto *sil = dugme("INewsRundownSil", QStringLiteral("-"), QStringLiteral("Remove"));
    auto *yukari = dugme("INewsSiralaYukari", QStringLiteral("\u25B2"), QStringLiteral("Up"));
    auto *asagi = dugme("INewsSiralaAsagi", QStringLiteral("\u25BC"), QStringLiteral("Down"));
    auto *bul = Adli(new QPushButton(QStringLiteral("Find All Rundowns")), "INewsTumRundownBul");
    bul->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(ekle, &QToolButton::clicked, this, &TAyarEkran::INewsRundownEkleBtnClick);
    connect(sil, &QToolButton::clicked, this, &TAyarEkran::INewsRundownSilBtnClick);
    // The argument is the step in lines: -1 moves the entry up and 1 moves it down.
    connect(yukari, &QToolButton::clicked, this, [this] { INewsSiralaClick(-1); });
    connect(asagi, &QToolButton::clicked, this, [this] { INewsSiralaClick(1); });
    connect(bul, &QPushButton::clicked, this, &TAyarEkran::INewsTumRundownBulClick);

    auto *secenek = new QWidget;
    auto *sl = new QHBoxLayout(secenek);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(INewsFtpSecure);
    sl->addWidget(INewsFtpPassive);
    sl->addWidget(INewsFtpBinary);
    sl->addStretch(1);
    auto *dizin = new QWidget;
    auto *dzl = new QHBoxLayout(dizin);
    dzl->setContentsMargins(0, 0, 0, 0);
    dzl->addWidget(INewsDizin, 1);
    dzl->addWidget(dizinBul);
    auto *liste = new QWidget;
    auto *ll = new QHBoxLayout(liste);
    ll->setContentsMargins(0, 0, 0, 0);
    ll->addWidget(INewsRundownListe, 1);
    auto *lb = new QVBoxLayout;
    for (QWidget *o : std::initializer_list<QWidget *>{ekle, sil, yukari, asagi})
        lb->addWidget(o);
    lb->addStretch(1);
    ll->addLayout(lb);
    auto *alt = new QWidget;
    auto *al = new QHBoxLayout(alt);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(INewsLogging);
    al->addWidget(KutuSatir(INewsCCGizle, "INewsCCGizleBaslik", QStringLiteral("CC Hide")));
    auto *ccRenkli = KutuSatir(INewsCCRenkli, "INewsCCRenkliBaslik", QStringLiteral("CC Alternate Color"));
    // The label is kept as a member because INewsCCGizleChange greys it out along with its box. It
    // must be found before the first value is loaded, since that can already run the handler.
    INewsCCRenkliBaslik = ccRenkli->findChild<QLabel *>(QStringLiteral("INewsCCRenkliBaslik"));
    al->addWidget(ccRenkli);
    al->addWidget(INewsEnabled);
    al->addStretch(1);

    auto *w = new QWidget;
    auto *f = new QFormLayout(w);
    f->addRow(Etiket("INewsAdresBaslik", QStringLiteral("Address")), INewsAdres);
    f->addRow(Etiket("INewsPortBaslik", QStringLiteral("Port")), INewsPort);
    f->addRow(Etiket("INewsKullaniciBaslik", QStringLiteral("Username")), INewsKullanici);
    f->addRow(Etiket("INewsParolaBaslik", QStringLiteral("Password")), INewsParola);
    f->addRow(secenek);
    f->addRow(Etiket("InewsDizinBaslik", QStringLiteral("Initial Dir")), dizin);
    f->addRow(Etiket("InewsTumAraBaslik", QStringLiteral("Rundown Find Filter")), InewsTumAra);
    f->addRow(Etiket("INewsRundownListeBaslik", QStringLiteral("Rundown List:")), bul);
    f->addRow(liste);
    f->addRow(alt);
    return w;
}

// Builds the Hotkeys tab: five global keys that depend on the enable box, and one editor key that
// does not.
QWidget *TAyarEkran::SayfaKisayol()
{
    KisayolAktif = Kutu("KisayolAktif");
    connect(KisayolAktif, &QCheckBox::toggled, this, &TAyarEkran::KisayolAktifChange);
    // Index i means the same key in these arrays, in Kisayol, in the form and in the defaults, so
    // a reordering has to be made in all of them.
    const char *adlar[6] = {"Kisayol_BaslatDurdur", "Kisayol_HizYukari",   "Kisayol_HizAsagi",
                            "Kisayol_BosEkran",     "Kisayol_FtpGuncelle", "Kisayol_ImleceGit"};
    const char *basliklar[6] = {"Kisayol_BaslatDurdurBaslik", "Kisayol_HizYukariBaslik",   "Kisayol_HizAsagiBaslik",
                                "Kisayol_BosEkranBaslik",     "Kisayol_FtpGuncelleBaslik", "Kisayol_ImleceGitBaslik"};
    const QStringList metinler = {QStringLiteral("Play / Stop"), QStringLiteral("Speed Up"),
                                  QStringLiteral("Speed Down"),  QStringLiteral("Blank Screen"),
                                  QStringLiteral("FTP Update"),  QStringLiteral("Jump to Cursor")};

    auto *genel = Adli(new QGroupBox(QStringLiteral("Global Hotkeys")), "KisayolAnaBaslik");
    auto *gf = new QFormLayout(genel);
    gf->addRow(KutuSatir(KisayolAktif, "KisayolAktifBaslik", QStringLiteral("Enable Global Hotkeys")));
    for (int i = 0; i < 6; ++i) {
        Kisayol[i] = Secim(adlar[i], M::KisayolListe());
        // The last key belongs to the editor group, where it is placed after the loop. It gets no
        // row widget, so KisayolSatir has entries for 0 to 4 only.
        if (i == 5)
            continue;
        KisayolSatir[i] = new QWidget;
        auto *l = new QHBoxLayout(KisayolSatir[i]);
        l->setContentsMargins(0, 0, 0, 0);
        // The modifiers are a fixed label. FormAl saves the box text alone, without this prefix.
        l->addWidget(new QLabel(QStringLiteral("Ctrl+Alt+")));
        l->addWidget(Kisayol[i]);
        l->addStretch(1);
        auto *e = Etiket(basliklar[i], metinler[i]);
        gf->addRow(e, KisayolSatir[i]);
        connect(KisayolAktif, &QCheckBox::toggled, e, &QWidget::setEnabled);
    }
    auto *editor = Adli(new QGroupBox(QStringLiteral("Editor Hotkeys")), "KisayolEditorBaslik");
    auto *ef = new QFormLayout(editor);
    ef->addRow(Etiket(basliklar[5], metinler[5]), Kisayol[5]);

    auto *sifirla = Adli(new QPushButton(QStringLiteral("Reset to default")), "KisayolSifirla");
    connect(sifirla, &QPushButton::clicked, this, &TAyarEkran::KisayolSifirlaClick);
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->addWidget(genel);
    v->addWidget(editor);
    auto *s = new QHBoxLayout;
    s->addWidget(sifirla);
    s->addStretch(1);
    v->addLayout(s);
    v->addStretch(1);
    return w;
}

// Fills the language box and selects the active language. Each entry shows the name and carries
// the code as its data, so the code is what gets compared and saved.
void TAyarEkran::DilListesiDoldur()
{
    GenelDil->clear();
    const auto liste = M::DilListesi(TDil::DilDizin(), FAyar.AktifDil, FAyar.SistemDil);
    for (const auto &d : liste)
        GenelDil->addItem(d.Ad, QVariant::fromValue(Corvane::TStringObje(d.Kod)));
    // addItem selects the first entry of an empty box by itself. Clearing that first means an
    // active language missing from the list shows as blank instead of as some other language.
    GenelDil->setCurrentIndex(-1);
    for (int i = 0; i < GenelDil->count(); ++i)
        if (GenelDil->itemData(i).value<Corvane::TStringObje>().Deger == FAyar.AktifDil)
            GenelDil->setCurrentIndex(i);
}

// Loads all controls except the language box. The handlers are also called directly, because
// toggled fires on a change alone: a new box is unchecked, so a stored false sends no signal and
// the dependent widgets would keep their initial state.
void TAyarEkran::AyarlariGoster()
{
    const TAyarForm f = M::AyarlariGoster(FAyar);
    GenelLog->setChecked(f.Log);
    GenelYerlesimHatirla->setChecked(f.YerlesimHatirla);

    SecimYap(EditorDefaultFont, f.DefaultFont);
    EditorDefaultFontBold->setChecked(f.DefaultFontBold);
    EditorDefaultFontSize->setValue(f.DefaultFontSize);
    FHizala = f.DefaultFontAlign;
    // An alignment text that is not in the list gives -1, and max turns that into 0, so the first
    // button looks pressed. FHizala still holds the stored text, and FormAl returns it unchanged
    // until a button is clicked.
    const int h = std::max(0, int(M::HizalaListe().indexOf(FHizala)));
    for (int i = 0; i < 4; ++i)
        Hizala[i]->setChecked(i == h);
    SecimYap(EditorParaBosluk, f.ParaBosluk);
    SecimYap(EditorBaslikOran, f.BaslikOran);
    EditorBaslikRenkOto->setChecked(f.BaslikRenkOto);
    RenkGoster(EditorBaslikRenk, f.BaslikRenk);
    RenkGoster(EditorBaslikRenk2, f.BaslikRenk2);
    // An index without an entry selects nothing, and FormAl then returns 0.
    EditorBasBosluk->setCurrentIndex(f.BasBosluk);
    EditorDefaultMarjin->setValue(f.DefaultMarjin);
    EditorRtlOpsiyon->setChecked(f.RtlOpsiyon);
    EditorSonBelgeYukle->setChecked(f.SonBelgeYukle);
    EditorTakipSurekli->setChecked(f.TakipSurekli);
    EditorKelimeBol->setChecked(f.KelimeBol);
    EditorBookmarkParagraf->setChecked(f.BookmarkParagraf);
    EditorBaslikRenkOtoChange();

    OnizleFlip->setChecked(f.OnizleFlip);
    OnizleMirror->setChecked(f.OnizleMirror);
    SecimYap(OnizleFps, f.OnizleFps);
    SecimYap(OnizleOlcek, f.OnizleOlcek);
    // Values other than 0 and 1 have no entry: 7, for instance, becomes -1 and leaves the box
    // blank.
    OnizleKaynak->setCurrentIndex(f.OnizleKaynak == 0 || f.OnizleKaynak == 1 ? f.OnizleKaynak : -1);

    // Both radio buttons are set because leaving one unchecked does not check the other.
    EngineLokalSec->setChecked(f.EngineLokal);
    EngineUzakSec->setChecked(!f.EngineLokal);
    EngineLokalPort->setValue(f.EngineLokalPort);
    EngineUzakAdres->setText(f.EngineUzakAdres);
    EngineUzakPort->setValue(f.EngineUzakPort);
    EngineUzakKumanda->setChecked(f.EngineUzakKumanda);
    EngineLokalSecChange();

    MosMosID->setText(f.MosID);
    MosPortL->setValue(f.MosPortL);
    MosPortU->setValue(f.MosPortU);
    MosNcsAdres->setText(f.MosNcsAdres);
    MosNcsID->setText(f.MosNcsID);
    MosLog->setChecked(f.MosLog);
    // Setting the row count first is needed, as setItem ignores cells outside the table.
    MosNcsListe->setRowCount(int(f.NcsListe.size()));
    for (int i = 0; i < f.NcsListe.size(); ++i) {
        MosNcsListe->setItem(i, 0, new QTableWidgetItem(f.NcsListe[i].NCS));
        MosNcsListe->setItem(i, 1, new QTableWidgetItem(f.NcsListe[i].Adres));
    }
    MosAkislariTut->setChecked(f.AkislariTut);
    MosBaslikNodaSayfaGoster->setChecked(f.BaslikNodaSayfa);
    MosBasliktaSayfaGoster->setChecked(f.BasliktaSayfa);
    MosEkMetinler->setChecked(f.EkMetinler);
    MosHaberciGoster->setChecked(f.HaberciGoster);
    MosOtoGuncelOtoSec->setChecked(f.OtoGuncelOtoSec);
    MosAkislariBastaYukle->setChecked(f.AkislariBastaYukle);
    MosParGizle->setChecked(f.ParGizle);
    MosParGizleGrid->setRowCount(int(f.ParGizleSatirlar.size()));
    for (int i = 0; i < f.ParGizleSatirlar.size(); ++i) {
        MosParGizleGrid->setItem(i, 0, new QTableWidgetItem(f.ParGizleSatirlar[i].first));
        MosParGizleGrid->setItem(i, 1, new QTableWidgetItem(f.ParGizleSatirlar[i].second));
    }
    // Needed for a stored false, which caused no toggled signal above and would leave the bracket
    // grid enabled.
    MosParGizleChange();
    MosYorumAyiraclar->setChecked(f.YorumAyiraclar);
    MosYorumAyiracA->setText(f.YorumAyiracA);
    MosYorumAyiracB->setText(f.YorumAyiracB);
    RenkGoster(MosYorumAyiracRenkA, f.YorumRenkA);
    RenkGoster(MosYorumAyiracRenkB, f.YorumRenkB);
    MosYorumAyiraclarChange();

    INewsAdres->setText(f.INewsAdres);
    INewsPort->setValue(f.INewsPort);
    INewsKullanici->setText(f.INewsKullanici);
    INewsParola->setText(f.INewsParola);
    INewsFtpSecure->setChecked(f.FtpSecure);
    INewsFtpPassive->setChecked(f.FtpPassive);
    INewsFtpBinary->setChecked(f.FtpBinary);
    INewsDizin->setText(f.INewsDizin);
    InewsTumAra->setText(f.INewsTumAra);
    INewsRundownListe->setPlainText(f.INewsRundownMetin);
    INewsLogging->setChecked(f.INewsLog);
    INewsCCGizle->setChecked(f.CCGizle);
    INewsCCRenkli->setChecked(f.CCRenkli);
    INewsEnabled->setChecked(f.INewsEnabled);
    // Settles a stored pair that has both options on: hide is checked first, then colour, and this
    // call unchecks colour again, so the two are not both set when the dialog opens.
    INewsCCGizleChange();

    KisayolAktif->setChecked(f.KisayolAktif);
    for (int i = 0; i < 6; ++i)
        SecimYap(Kisayol[i], f.Kisayol[i]);
    KisayolAktifChange();
}

// Takes a snapshot of the controls without changing them or FAyar. Uygula uses it for saving and
// INewsAyarBaglantiHazirla for a connection with values not yet applied.
TAyarForm TAyarEkran::FormAl() const
{
    TAyarForm f;
    // With no language selected the code is an empty string.
    f.Dil = GenelDil->currentIndex() < 0 ? QString() : GenelDil->currentData().value<Corvane::TStringObje>().Deger;
    f.Log = GenelLog->isChecked();
    f.YerlesimHatirla = GenelYerlesimHatirla->isChecked();
    // A stored font that is not installed here stays as it was.
    f.DefaultFont =
        EditorDefaultFont->currentIndex() < 0 ? FAyar.AktifProfil.Editor_DefaultFont : EditorDefaultFont->currentText();
    f.DefaultFontBold = EditorDefaultFontBold->isChecked();
    f.DefaultFontSize = EditorDefaultFontSize->value();
    // Taken from the member, not from the buttons, so an alignment the buttons cannot show is not
    // lost.
    f.DefaultFontAlign = FHizala;
    f.ParaBosluk = SecimMetni(EditorParaBosluk);
    f.BaslikOran = SecimMetni(EditorBaslikOran);
    f.BaslikRenkOto = EditorBaslikRenkOto->isChecked();
    f.BaslikRenk = Renk(EditorBaslikRenk);
    f.BaslikRenk2 = Renk(EditorBaslikRenk2);
    // No selection is -1, which would not be a valid gap index; it is stored as 0.
    f.BasBosluk = std::max(0, EditorBasBosluk->currentIndex());
    f.DefaultMarjin = EditorDefaultMarjin->value();
    f.RtlOpsiyon = EditorRtlOpsiyon->isChecked();
    f.SonBelgeYukle = EditorSonBelgeYukle->isChecked();
    f.TakipSurekli = EditorTakipSurekli->isChecked();
    f.KelimeBol = EditorKelimeBol->isChecked();
    f.BookmarkParagraf = EditorBookmarkParagraf->isChecked();

    f.OnizleFlip = OnizleFlip->isChecked();
    f.OnizleMirror = OnizleMirror->isChecked();
    f.OnizleFps = SecimMetni(OnizleFps);
    f.OnizleOlcek = SecimMetni(OnizleOlcek);
    f.OnizleKaynak = FAyar.Onizle_Kaynak;   // carried through: the control is hidden

    f.EngineLokal = EngineLokalSec->isChecked();
    f.EngineLokalPort = EngineLokalPort->value();
    f.EngineUzakAdres = EngineUzakAdres->text();
    f.EngineUzakPort = EngineUzakPort->value();
    f.EngineUzakKumanda = EngineUzakKumanda->isChecked();

    f.MosID = MosMosID->text();
    f.MosPortL = MosPortL->value();
    f.MosPortU = MosPortU->value();
    f.MosNcsAdres = MosNcsAdres->text();
    f.MosNcsID = MosNcsID->text();
    f.MosLog = MosLog->isChecked();
    for (int i = 0; i < MosNcsListe->rowCount(); ++i) {
        // A cell that was never filled has no item, so item() is null and reads as empty text.
        auto hucre = [&](int s) { return MosNcsListe->item(i, s) ? MosNcsListe->item(i, s)->text() : QString(); };
        f.NcsListe.push_back({hucre(0), hucre(1)});
    }
    f.AkislariTut = MosAkislariTut->isChecked();
    f.BaslikNodaSayfa = MosBaslikNodaSayfaGoster->isChecked();
    f.BasliktaSayfa = MosBasliktaSayfaGoster->isChecked();
    f.EkMetinler = MosEkMetinler->isChecked();
    f.HaberciGoster = MosHaberciGoster->isChecked();
    f.OtoGuncelOtoSec = MosOtoGuncelOtoSec->isChecked();
    f.AkislariBastaYukle = MosAkislariBastaYukle->isChecked();
    f.ParGizle = MosParGizle->isChecked();
    for (int i = 0; i < MosParGizleGrid->rowCount(); ++i) {
        // insertRow adds a row without items, so a row the user added but left blank arrives here
        // as a pair of empty strings. It still goes into the form.
        auto hucre = [&](int s) {
            return MosParGizleGrid->item(i, s) ? MosParGizleGrid->item(i, s)->text() : QString();
        };
        f.ParGizleSatirlar.push_back({hucre(0), hucre(1)});
    }
    f.YorumAyiraclar = MosYorumAyiraclar->isChecked();
    f.YorumAyiracA = MosYorumAyiracA->text();
    f.YorumAyiracB = MosYorumAyiracB->text();
    f.YorumRenkA = Renk(MosYorumAyiracRenkA);
    f.YorumRenkB = Renk(MosYorumAyiracRenkB);

    f.INewsAdres = INewsAdres->text();
    f.INewsPort = INewsPort->value();
    f.INewsKullanici = INewsKullanici->text();
    f.INewsParola = INewsParola->text();
    f.FtpSecure = INewsFtpSecure->isChecked();
    f.FtpPassive = INewsFtpPassive->isChecked();
    f.FtpBinary = INewsFtpBinary->isChecked();
    f.INewsDizin = INewsDizin->text();
    f.INewsTumAra = InewsTumAra->text();
    f.INewsRundownMetin = INewsRundownListe->toPlainText();
    f.INewsLog = INewsLogging->isChecked();
    f.CCGizle = INewsCCGizle->isChecked();
    f.CCRenkli = INewsCCRenkli->isChecked();
    f.INewsEnabled = INewsEnabled->isChecked();

    f.KisayolAktif = KisayolAktif->isChecked();
    for (int i = 0; i < 6; ++i)
        f.Kisayol[i] = SecimMetni(Kisayol[i]);
    return f;
}

// Opens a tab by number, or the one remembered in FDurum when Sayfa is -1. The inner tabs of
// Editor and MOS come from FDurum in both cases.
void TAyarEkran::SayfaSec(int Sayfa)
{
    if (Sayfa == -1)
        Sayfa = FDurum.AyarSayfaSira;
    // The remembered number is checked as well, since it may not fit this dialog: 9 with seven
    // tabs, or a hidden tab, falls back to the first one.
    if (Sayfa < 0 || Sayfa >= Sayfalar->count() || !Sayfalar->isTabVisible(Sayfa))
        Sayfa = 0;
    Sayfalar->setCurrentIndex(Sayfa);
    // The inner numbers are clamped instead of reset. With two inner tabs a stored 5 becomes 1 and
    // a stored -1 becomes 0.
    EditorSayfalar->setCurrentIndex(std::clamp(FDurum.AyarSayfaSira_Editor, 0, EditorSayfalar->count() - 1));
    MosSayfalar->setCurrentIndex(std::clamp(FDurum.AyarSayfaSira_MOS, 0, MosSayfalar->count() - 1));
}

// Applies the language each time the dialog is shown. The two handlers follow it so that the
// enabled state is set again and the engine frame fits the texts now in place.
void TAyarEkran::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    TDil::DilUygula_StudioAyarlar(this);
    INewsCCGizleChange();
    EngineLokalSecChange();
}

// Accept, reject and the window's close button all end here, so the open tabs are remembered after
// Cancel too. They go to FDurum, apart from the settings in FAyar.
void TAyarEkran::done(int r)
{
    FDurum.AyarSayfaSira = Sayfalar->currentIndex();
    FDurum.AyarSayfaSira_Editor = EditorSayfalar->currentIndex();
    FDurum.AyarSayfaSira_MOS = MosSayfalar->currentIndex();
    // Stopped before the base class closes the dialog, so no more polls reach the main window.
    MosDurumSaat->stop();
    QDialog::done(r);
}

// Sends the current form to M::Uygula and reports a failure with the reason it gave. UygulaButonu
// tells whether the dialog stays open: after Apply its own texts may need the newly chosen
// language, while after OK it is about to close.
bool TAyarEkran::Uygula(bool UygulaButonu)
{
    QString hata;
    const bool tamam = M::Uygula(FormAl(), FAyar, FAna, &hata);
    if (UygulaButonu)
        TDil::DilUygula_StudioAyarlar(this);
    if (!tamam)
        Bilgi(this, QStringLiteral("Settings could not be saved:\r\n") + hata);
    return tamam;
}

void TAyarEkran::KomutUygulaClick() { Uygula(true); }

// Goes one step further than Apply: after the values are applied it calls AyarlariKaydet itself.
// The order matters, because saving first would write the values from before this dialog's edits.
void TAyarEkran::KomutTamamClick()
{
    Uygula(false);
    QString hata;
    // The rundown tabs are passed along so the active one can be stored. Without a main window
    // there are none, and null is passed.
    if (!FAyar.AyarlariKaydet(FAna ? FAna->AkisSayfalar() : nullptr, &hata))
        Bilgi(this, QStringLiteral("Settings could not be saved:\r\n") + hata);
    accept();
}

void TAyarEkran::KomutVazgecClick() { reject(); }

// Marks the chosen engine: bold text on its radio button and the coloured frame behind its fields.
// It runs on a toggle, after loading, on show and when the page is resized, because the frame is
// placed by hand from the button's current position.
void TAyarEkran::EngineLokalSecChange()
{
    const bool lokal = EngineLokalSec->isChecked();
    QFont kalin = EngineLokalSec->font();
    kalin.setBold(true);
    QFont normal = kalin;
    normal.setBold(false);
    EngineLokalSec->setFont(lokal ? kalin : normal);
    EngineUzakSec->setFont(lokal ? normal : kalin);
    QRadioButton *secili = lokal ? EngineLokalSec : EngineUzakSec;
    QWidget *sayfa = EngineSecZemin->parentWidget();
    // The frame starts 16 pixels left of and above the button. With the layout margin of 24 the
    // button sits at x 24, so the frame starts at 8.
    const int x = secili->x() - 16, y = secili->y() - 16;
    // The same gap is left on the right: a page 700 wide gives 700 - 2 * 8 = 684, and never less
    // than 100. The heights are fixed, 93 for the single local field and 165 for the remote group,
    // so a row added to either group needs a new number here.
    EngineSecZemin->setGeometry(x, y, std::max(100, sayfa->width() - 2 * x), lokal ? 93 : 165);
    // Puts the frame behind its siblings; otherwise it would cover the fields and take their
    // clicks.
    EngineSecZemin->lower();
}

// Auto disables both colour buttons but leaves their colours alone, so FormAl still returns them
// and they are back when Auto is cleared.
void TAyarEkran::EditorBaslikRenkOtoChange()
{
    EditorBaslikRenk->setEnabled(!EditorBaslikRenkOto->isChecked());
    EditorBaslikRenk2->setEnabled(!EditorBaslikRenkOto->isChecked());
}

// Makes the four buttons act as one choice. Each is checkable by itself, so a click on the pressed
// one would release it; setting all four again keeps exactly one down.
void TAyarEkran::MenuHizalaSolClick(int Sira)
{
    FHizala = Hizala[Sira]->toolTip();
    for (int i = 0; i < 4; ++i)
        Hizala[i]->setChecked(i == Sira);
}

// Serves two widgets: the Engine page, whose size and showing move the frame, and the font box,
// whose navigation keys are handled here.
bool TAyarEkran::eventFilter(QObject *o, QEvent *e)
{
    // The page event is not consumed; it continues to the base class and the page still gets it.
    if (FEngineSayfa && o == FEngineSayfa && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        EngineLokalSecChange();
    if (o == EditorDefaultFont && e->type() == QEvent::KeyPress) {
        // Turns the key into a number of entries to move, 0 for keys that are not handled. Home
        // and End use a step larger than any font list and let the clamp stop them at the ends.
        const int adim = [&] {
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_PageUp: return -10;
            case Qt::Key_PageDown: return 10;
            case Qt::Key_Up: return -1;
            case Qt::Key_Down: return 1;
            case Qt::Key_Home: return -1000000;
            case Qt::Key_End: return 1000000;
            default: return 0;
            }
        }();
        if (adim != 0 && EditorDefaultFont->count() > 0) {
            // With 300 fonts and entry 5 selected, Page Up gives -5 and lands on 0, and End lands
            // on 299. With no selection (-1), Down gives 0. The count check above keeps the upper
            // limit from falling below the lower one, which clamp does not allow.
            const int i = std::clamp(EditorDefaultFont->currentIndex() + adim, 0, EditorDefaultFont->count() - 1);
            EditorDefaultFont->setCurrentIndex(i);
            // Returning true keeps the key from the box, which would otherwise move the selection
            // a second time.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Disabling the area keeps the rows, so FormAl returns them even while the option is off.
void TAyarEkran::MosParGizleChange() { MosParGizleAlan->setEnabled(MosParGizle->isChecked()); }

void TAyarEkran::MosYorumAyiraclarChange() { MosYorumAlan->setEnabled(MosYorumAyiraclar->isChecked()); }

// Adds an empty row at the end, up to the limit of ParGizleEnCok. A loaded list that already
// exceeds the limit stays whole but cannot grow.
void TAyarEkran::MosParGizleEkleClick()
{
    if (MosParGizleGrid->rowCount() >= M::ParGizleEnCok) {
        // The 20 is plain text, so it has to be changed together with ParGizleEnCok.
        Bilgi(this, QStringLiteral("Max 20 items only!"));
        return;
    }
    MosParGizleGrid->insertRow(MosParGizleGrid->rowCount());
}

// Removes the row of the current cell. currentRow is -1 when no cell is current, and then nothing
// happens.
void TAyarEkran::MosParGizleSilClick()
{
    const int satir = MosParGizleGrid->currentRow();
    if (satir >= 0)
        MosParGizleGrid->removeRow(satir);
}

// Starts the server with the ports in the fields, even if they have not been applied; FAyar is not
// written. A click while the server runs is ignored, so changed ports need a stop first.
void TAyarEkran::MosBaslatClick()
{
    if (!FAna || FAna->MosCalisiyor())
        return;
    // Reads the text shown in the field; text that is not a whole number gives port 0.
    auto sayi = [](const QSpinBox *s) {
        bool tamam = false;
        const int n = s->text().trimmed().toInt(&tamam);
        return tamam ? n : 0;
    };
    FAna->MosBaslat(sayi(MosPortL), sayi(MosPortU));
    // Asks for the real state instead of assuming success, so a failed start still shows as
    // stopped.
    MosDurumSaatTimer();
}

// Stops the server if there is a main window, then updates the label without waiting for the next
// poll.
void TAyarEkran::MosDurdurClick()
{
    if (FAna)
        FAna->MosDurdur();
    MosDurumSaatTimer();
}

// Reads the state afresh on each call and keeps no copy. Without a main window it shows stopped.
void TAyarEkran::MosDurumSaatTimer()
{
    const bool calisiyor = FAna && FAna->MosCalisiyor();
    MosDurumEtiket->setText(calisiyor
                                ? TDil::Dil(QStringLiteral("StdSettings_MosStarted"), QStringLiteral("MOS Started"))
                                : TDil::Dil(QStringLiteral("StdSettings_MosStopped"), QStringLiteral("MOS Stopped")));
    MosDurumEtiket->setStyleSheet(calisiyor ? QStringLiteral("color: #32cd32;") : QStringLiteral("color: #ff6347;"));
}

// Keeps hiding closed captions and colouring them from being on together. Hide wins: it unchecks
// and disables the colour option. Clearing hide enables that option again but does not bring back
// its earlier check.
void TAyarEkran::INewsCCGizleChange()
{
    const bool gizle = INewsCCGizle->isChecked();
    if (gizle && INewsCCRenkli->isChecked())
        INewsCCRenkli->setChecked(false);
    INewsCCRenkli->setEnabled(!gizle);
    INewsCCRenkliBaslik->setEnabled(!gizle);
}

// Works on a copy of the list text. If M::RundownEkle refuses the path, its message is shown and
// the list stays untouched; otherwise the changed copy replaces the text.
void TAyarEkran::INewsRundownListeEkle(const QString &Yol)
{
    QString memo = INewsRundownListe->toPlainText(), mesaj;
    if (!M::RundownEkle(memo, Yol, mesaj)) {
        Bilgi(this, mesaj);
        return;
    }
    INewsRundownListe->setPlainText(memo);
}

// Built from the fields and not from FAyar, so a search can try an address or login before it is
// applied.
TAyar::TINewsAdres TAyarEkran::INewsAyarBaglantiHazirla() const { return M::INewsBaglanti(FormAl()); }

// Needs a start folder before the chooser can open; spaces alone count as empty. The focus is set
// before the message, so the cursor is in the right field once it closes.
void TAyarEkran::INewsRundownEkleBtnClick()
{
    if (INewsDizin->text().trimmed().isEmpty()) {
        INewsDizin->setFocus();
        Bilgi(this, QStringLiteral("Please fill required field!"));
        return;
    }
    if (FAna)
        FAna->RundownSeciciGoster(*this);
}

// Removes the line the caret is in. A selection over several lines makes no difference, since only
// the caret's block number is passed.
void TAyarEkran::INewsRundownSilBtnClick()
{
    QString memo = INewsRundownListe->toPlainText();
    M::RundownSil(memo, INewsRundownListe->textCursor().blockNumber());
    INewsRundownListe->setPlainText(memo);
}

// Moves the caret's line by one step and takes the caret with it, so repeated clicks keep moving
// the same entry.
void TAyarEkran::INewsSiralaClick(int Yon)
{
    const QTextCursor imlec = INewsRundownListe->textCursor();
    const int satir = imlec.blockNumber(), sutun = imlec.positionInBlock();
    QString memo = INewsRundownListe->toPlainText();
    // The result is the line's new index. The same index means it could not move, and the text is
    // left alone, which also keeps the caret and the undo history.
    const int yeni = M::RundownTasi(memo, satir, Yon);
    if (yeni == satir)
        return;
    INewsRundownListe->setPlainText(memo);
    // setPlainText has put the caret at the start of the text, so it must be set again on the
    // moved line.
    QTextCursor c(INewsRundownListe->document()->findBlockByNumber(yeni));
    // length() counts the line's separator too: a line of four characters has length 5, so the
    // last valid column is 4. The minimum stops the caret from slipping into the next line.
    c.setPosition(c.block().position() + std::min(sutun, c.block().length() - 1));
    INewsRundownListe->setTextCursor(c);
}

// Connects with the typed values, lists the matching rundowns and, once the user agrees, replaces
// the whole list with them instead of adding to it. Without a main window or a finder it ends at
// once.
void TAyarEkran::INewsTumRundownBulClick()
{
    if (!FAna)
        return;
    std::unique_ptr<IAyarEkranAna::IINewsBulucu> istemci = FAna->INewsBulucuOlustur();
    if (!istemci)
        return;
    // Ties the wait cursor to a scope, so it is restored on the early return as well. Override
    // cursors stack, so a missed restore would leave the wait cursor on for the whole application.
    struct Imlec {
        Imlec() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Imlec() { QGuiApplication::restoreOverrideCursor(); }
    };
    QStringList bulunan;
    {
        // The inner block ends before the messages, so the user answers them with the normal
        // cursor.
        Imlec imlec;
        if (!istemci->Baglan(INewsAyarBaglantiHazirla()))
            return;
        // An empty filter is replaced in the field itself, so the user sees what was searched and
        // FormAl saves it later.
        if (InewsTumAra->text().isEmpty())
            InewsTumAra->setText(QStringLiteral(".RUNDOWN"));
        bulunan = istemci->Listele(INewsDizin->text(), InewsTumAra->text().trimmed());
    }
    if (bulunan.isEmpty())
        Bilgi(this, QStringLiteral("No rundowns found!"));
    else if (Onay(this, M::RundownBulSoru(bulunan)))
        INewsRundownListe->setPlainText(bulunan.join(u'\n'));
    istemci->Kes();
}

// Stops at 5 because the sixth key has no row widget; it works in the editor and does not depend
// on the global switch.
void TAyarEkran::KisayolAktifChange()
{
    for (int i = 0; i < 5; ++i)
        KisayolSatir[i]->setEnabled(KisayolAktif->isChecked());
}

// Resets the boxes alone, leaving the enable switch as it is. The defaults take effect with OK or
// Apply, so Cancel still drops them.
void TAyarEkran::KisayolSifirlaClick()
{
    const auto v = M::KisayolVarsayilan();
    for (int i = 0; i < 6; ++i)
        SecimYap(Kisayol[i], v[i]);
}

// The folder is created first if needed, as the log folder may not exist yet; mkpath does no harm
// to one that does.
void TAyarEkran::DizinGoster(const QString &Dizin)
{
    QDir().mkpath(Dizin);
    Corvane::DosyaAc(Dizin);
}

// Runs the dialog on the global settings and blocks until it closes. SayfaSec comes before exec so
// the right tab is there from the start; -1 asks for the last one used.
bool AyarEkranGoster(int Sayfa, IAyarEkranAna *Ana, QWidget *parent)
{
    TAyarEkran ekran(Ayar, AyarDurum, Ana, parent);
    ekran.SayfaSec(Sayfa);
    // True means OK was pressed. After Apply and then Cancel the result is false although settings
    // were applied, so callers cannot take false as "nothing changed".
    return ekran.exec() == QDialog::Accepted;
}
