/*
 * Builds the seven pages of the settings dialog, one method per page, as widget trees wired to the
 * dialog's handlers. Each method creates its controls, keeps many of them in members, connects
 * their signals, lays them out and returns a page without a parent, which the caller has to place.
 * Combo entries and number ranges come mostly from TAyarEkranMantik; the stored settings are not
 * loaded here, so a page shows bare defaults until its controls are filled. Handlers may rely on
 * members created further down in the same method, so no control may be toggled while a page is
 * being built.
 */
#include "studio/ayar/AyarEkran.h"

#include "studio/ayar/AyarEkranParca.h"
#include "studio/editor/FontDenetim.h"

#include "Yardimci/DilYardimci.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using M = TAyarEkranMantik;
using namespace AyarEkranParca;

// The language box gets no entries here. The two folder buttons read the paths from FAyar when
// clicked, not when the page is built, so they follow a later change of the record.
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

QWidget *TAyarEkran::SayfaEditor()
{
    // First the empty name: each program then draws its own default family.
    // Only families the page draws as the engine does: its list once measured.
    QStringList aileler = AyarDurum.EditorFontlari.isEmpty() ? TFontDenetim::Adaylar() : AyarDurum.EditorFontlari;
    // Prepended after the list is chosen, so it is entry 0 with either source. Its text is looked
    // up while the page is built and stays in the language loaded at that moment.
    aileler.prepend(TDil::Dil(QStringLiteral("StdSettings_Default_"), QStringLiteral("(Default)")));
    EditorDefaultFont = Secim("EditorDefaultFont", aileler);
    // The dialog's event filter also receives the events of the Engine page, installed in
    // SayfaEngine, so it has to tell the two apart by the watched object.
    EditorDefaultFont->installEventFilter(this);
    // Replaces the fixed width policy set by Secim, so that the name box can take the free width
    // of its row.
    EditorDefaultFont->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    EditorDefaultFontBold = Adli(new QToolButton, "EditorDefaultFontBold");
    EditorDefaultFontBold->setText(QStringLiteral("B"));
    EditorDefaultFontBold->setToolTip(QStringLiteral("Default Bold Style"));
    EditorDefaultFontBold->setCheckable(true);
    EditorDefaultFontSize = Sayi("EditorDefaultFontSize", M::FontEnAz, M::FontEnCok);

    auto *hizala = Adli(new QWidget, "EditorDefaultHizala");
    auto *hl = new QHBoxLayout(hizala);
    hl->setContentsMargins(0, 0, 0, 0);
    // The names, the letters and the hints of M::HizalaListe are read with the same index, which
    // is also what the click handler receives: 0 left, 1 centre, 2 right, 3 justified. A change of
    // order has to be made in all of them together.
    const char *adlar[4] = {"MenuHizalaSol", "MenuHizalaOrta", "MenuHizalaSag", "MenuHizalaYasla"};
    const QStringList ipuclari = M::HizalaListe();
    const QStringList simgeler = {QStringLiteral("L"), QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("J")};
    for (int i = 0; i < 4; ++i) {
        Hizala[i] = Adli(new QToolButton, adlar[i]);
        Hizala[i]->setText(simgeler[i]);
        Hizala[i]->setToolTip(ipuclari[i]);
        Hizala[i]->setCheckable(true);
        // All four buttons share one handler and differ by the captured index. The signal is
        // clicked, not toggled, so setting a button's checked state from code does not run the
        // handler. No button group is used, so Qt does not release the other three by itself.
        connect(Hizala[i], &QToolButton::clicked, this, [this, i] { MenuHizalaSolClick(i); });
        hl->addWidget(Hizala[i]);
    }
    hl->addStretch(1);

    EditorParaBosluk = Secim("EditorParaBosluk", M::ParaBoslukListe());
    EditorBaslikOran = Secim("EditorBaslikOran", M::BaslikOranListe());
    EditorBaslikRenkOto = Kutu("EditorBaslikRenkOto", QStringLiteral("Auto"));
    // A new colour button has no stored value yet; until RenkGoster is called on it, Renk returns
    // 0, which is fully transparent black.
    EditorBaslikRenk = RenkSecici("EditorBaslikRenk", this);
    EditorBaslikRenk2 = RenkSecici("EditorBaslikRenk2", this);
    // toggled also fires when code changes the check mark, so filling the page runs the handler
    // just as a click does. Setting the value the box already has emits nothing: a box that starts
    // unchecked and is loaded as unchecked does not call it.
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
    // KutuSatir puts the box at index 0, the label at 1 and the stretch at 2, so inserting at 2
    // places the hint right after the text. The cast holds because KutuSatir gives its row a
    // QHBoxLayout; both depend on that helper staying as it is.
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

QWidget *TAyarEkran::SayfaOnizle()
{
    OnizleFlip = Kutu("OnizleFlip");
    OnizleMirror = Kutu("OnizleMirror");
    OnizleFps = Secim("OnizleFps", M::FpsListe());
    OnizleOlcek = Secim("OnizleOlcek", M::OlcekListe());
    // TAyarForm holds this choice as a number, while the frame rate and the scale above are held
    // as texts.
    OnizleKaynak =
        Secim("OnizleKaynak", {QStringLiteral("Memory (Fastest)"), QStringLiteral("Capture (Compatibility)")});
    auto *kaynakBaslik = Etiket("OnizleKaynakBaslik", QStringLiteral("Preview Rendering Mode"));
    // An explicit hide survives the page being shown later, so the control exists and can hold a
    // value without being seen. The caption has to be hidden as well, or it would stand alone in
    // its row.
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

QWidget *TAyarEkran::SayfaEngine()
{
    // Radio buttons exclude each other only among children of the same parent. Both get the page
    // as parent when the layout adopts them below; moving one into a container of its own would
    // let both be selected.
    EngineLokalSec = Adli(new QRadioButton(QStringLiteral("Local Engine")), "EngineLokalSec");
    EngineUzakSec = Adli(new QRadioButton(QStringLiteral("Remote Engine")), "EngineUzakSec");
    // A new spin box starts at 0 and the range pulls it up to 1. The 6710 in the hints is only
    // text here; the value itself has to come from the form.
    EngineLokalPort = Sayi("EngineLokalPort", M::PortEnAz, M::PortEnCok);
    EngineUzakPort = Sayi("EngineUzakPort", M::PortEnAz, M::PortEnCok);
    EngineLokalPort->setToolTip(QStringLiteral("Default is 6710"));
    EngineUzakPort->setToolTip(QStringLiteral("Default is 6710"));
    EngineUzakAdres = Metin("EngineUzakAdres");
    EngineUzakKumanda = Kutu("EngineUzakKumanda");
    // One connection covers both directions, because selecting the remote button unchecks this one
    // and fires toggled too.
    connect(EngineLokalSec, &QRadioButton::toggled, this, &TAyarEkran::EngineLokalSecChange);

    auto *w = new QWidget;
    // The frame is the page's first child and is not put in the layout. Being first keeps it
    // behind the controls added later, so it can act as a highlight under them; being outside the
    // layout means its geometry has to be set by hand.
    EngineSecZemin = Adli(new QFrame(w), "EngineSecZemin");
    // Stored before the filter goes in, because the page already receives events, such as added
    // children, while the rest of this method runs.
    FEngineSayfa = w;
    w->installEventFilter(this);   // the highlight follows the page's size
    EngineSecZemin->setFrameShape(QFrame::StyledPanel);
    // The selector matches the frame by its object name, so renaming the frame would drop the
    // highlight. An alpha of 40 out of 255 is about 16 percent, which lets the page show through.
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
    // KutuSatir returns only the row, so the label is fetched by the name given just above. The
    // two strings must stay equal: findChild returns null for an unknown name and the call would
    // crash. Without wrapping, this long text would force the page wide.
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
    // Hiding the panel takes the table with it. It is still added to the form below, which gives
    // both an owner and keeps the table usable for the NCS rows.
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
    // Connected before the grid and its area exist, which works as long as nothing checks the box
    // until they have been created further down.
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
    // Grid and buttons share one parent widget, so the whole area can be switched with a single
    // call.
    MosParGizleAlan = Adli(new QWidget, "MosParGizleAlan");
    auto *gl = new QHBoxLayout(MosParGizleAlan);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(MosParGizleGrid, 1);
    auto *gb = new QVBoxLayout;
    gb->addWidget(ekle);
    gb->addWidget(sil);
    gb->addStretch(1);
    gl->addLayout(gb);
    // Three rows of 22 pixels take 66 of the 90, leaving 24 for the header and the frame.
    MosParGizleGrid->setMinimumHeight(90);

    MosYorumAyiraclar = Kutu("MosYorumAyiraclar", QStringLiteral("Comment brackets:"));
    connect(MosYorumAyiraclar, &QCheckBox::toggled, this, &TAyarEkran::MosYorumAyiraclarChange);
    // Each bracket may be up to five characters long, so it can be more than a single sign.
    MosYorumAyiracA = Metin("MosYorumAyiracA", 5);
    MosYorumAyiracB = Metin("MosYorumAyiracB", 5);
    MosYorumAyiracRenkA = RenkSecici("MosYorumAyiracRenkA", this);
    MosYorumAyiracRenkB = RenkSecici("MosYorumAyiracRenkB", this);
    MosYorumAlan = Adli(new QWidget, "MosYorumAlan");
    auto *yl = new QHBoxLayout(MosYorumAlan);
    yl->setContentsMargins(0, 0, 0, 0);
    // The order puts each bracket next to its own colour: A, colour A, B, colour B. The element
    // type is spelled out because the list mixes line edits and push buttons, from which the
    // compiler cannot deduce one.
    for (QWidget *o :
         std::initializer_list<QWidget *>{MosYorumAyiracA, MosYorumAyiracRenkA, MosYorumAyiracB, MosYorumAyiracRenkB})
        yl->addWidget(o);
    yl->addStretch(1);
    MosYorumAyiracA->setMaximumWidth(70);
    MosYorumAyiracB->setMaximumWidth(70);

    auto *tercih = new QWidget;
    auto *tl = new QVBoxLayout(tercih);
    tl->setSpacing(2);
    // Top to bottom order on the page; the bracket grid and the comment fields come directly after
    // the boxes that introduce them.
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

QWidget *TAyarEkran::SayfaFtp()
{
    INewsAdres = Metin("INewsAdres", 100);
    INewsPort = Sayi("INewsPort", M::PortEnAz, M::PortEnCok);
    INewsKullanici = Metin("INewsKullanici", 100);
    INewsParola = Metin("INewsParola", 100);
    // This masks the display only; text() still returns the password as typed.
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
    INewsRundownListe = Adli(new QPlainTextEdit, "INewsRundownListe");
    // The list is plain text with one queue per line, and the TAyarEkranMantik helpers address it
    // by line number. Without wrapping, a long path stays on one visual row, so what the operator
    // sees as a row is also a line of the list.
    INewsRundownListe->setLineWrapMode(QPlainTextEdit::NoWrap);
    INewsRundownListe->setMinimumHeight(80);
    INewsLogging = Kutu("INewsLogging", QStringLiteral("Logging"));
    INewsCCGizle = Kutu("INewsCCGizle");
    INewsCCRenkli = Kutu("INewsCCRenkli");
    INewsEnabled = Kutu("INewsEnabled", QStringLiteral("Enabled"));
    connect(INewsCCGizle, &QCheckBox::toggled, this, &TAyarEkran::INewsCCGizleChange);

    // These buttons are not kept in members; after the connections below they are needed only for
    // the layout.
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
    // Lambdas, because the clicked signal carries no direction. Up passes -1 and Down passes 1,
    // the same values M::RundownTasi takes as Yon.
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
    // The caption is a separate label beside the box, so disabling the box alone would leave the
    // text looking active. The pointer is kept so the dialog can treat both alike; it is null if
    // the name differs from the one given in the line above.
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
    // The captions of this row and the next begin with "Inews", not "INews". Object names are
    // case-sensitive, so a lookup has to use exactly this spelling.
    f->addRow(Etiket("InewsDizinBaslik", QStringLiteral("Initial Dir")), dizin);
    f->addRow(Etiket("InewsTumAraBaslik", QStringLiteral("Rundown Find Filter")), InewsTumAra);
    // The search button fills the field column beside the caption; the list follows in a row of
    // its own and so spans both columns.
    f->addRow(Etiket("INewsRundownListeBaslik", QStringLiteral("Rundown List:")), bul);
    f->addRow(liste);
    f->addRow(alt);
    return w;
}

QWidget *TAyarEkran::SayfaKisayol()
{
    KisayolAktif = Kutu("KisayolAktif");
    connect(KisayolAktif, &QCheckBox::toggled, this, &TAyarEkran::KisayolAktifChange);
    // The three arrays and Kisayol share one index, in the order of TAyarForm::Kisayol and
    // KisayolVarsayilan. Index 3, for example, is the blank screen key with default F8, and index
    // 5 is the jump to the cursor with default F12. Reordering one of them alone would attach keys
    // to the wrong actions.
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
        // The last key belongs to the editor, so only its box is made here; it is placed in the
        // second group below. This loop therefore sets KisayolSatir for 0 to 4 only, and code that
        // walks the rows has to stop there.
        if (i == 5)
            continue;
        KisayolSatir[i] = new QWidget;
        auto *l = new QHBoxLayout(KisayolSatir[i]);
        l->setContentsMargins(0, 0, 0, 0);
        // The modifiers are a fixed caption; the box itself holds just the key, such as "F5".
        l->addWidget(new QLabel(QStringLiteral("Ctrl+Alt+")));
        l->addWidget(Kisayol[i]);
        l->addStretch(1);
        auto *e = Etiket(basliklar[i], metinler[i]);
        gf->addRow(e, KisayolSatir[i]);
        // The caption is not kept in a member, so it is tied to the check box directly instead of
        // through KisayolAktifChange.
        connect(KisayolAktif, &QCheckBox::toggled, e, &QWidget::setEnabled);
    }
    KisayolUyari = Adli(new QLabel, "KisayolUyari");
    KisayolUyari->setWordWrap(true);
    KisayolUyari->setTextInteractionFlags(Qt::TextSelectableByMouse);   // the command can be copied
    KisayolUyari->setStyleSheet(QStringLiteral("color: #ffa500;"));
    // Starts hidden and takes no space in the form until there is a warning to show.
    KisayolUyari->hide();
    gf->addRow(KisayolUyari);
    auto *editor = Adli(new QGroupBox(QStringLiteral("Editor Hotkeys")), "KisayolEditorBaslik");
    auto *ef = new QFormLayout(editor);
    // No modifier caption here, unlike the global keys: this box stands alone in its row.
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
