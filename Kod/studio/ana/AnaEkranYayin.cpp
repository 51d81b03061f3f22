/*
 * Builds the on-air controls and the speed column, and turns their use into engine commands sent
 * through IstemciKomutGonder. A script goes out in a fixed order: YayinBetigi reads and measures
 * the page, YayinGonder sends text, style and then UYGULA, and GuncelleSirasi adds the background
 * and preview state. Without a link, GuncelleGonder notes the wish in FBekleyen and starts
 * connecting instead. Requests for the page's text made during the editor's flush are put off by
 * SayfaBekliyorsaSonra. The panels must be built before the preview capture, which needs
 * OnizleCerceve.
 */
#include "studio/ana/AnaEkran.h"

#include "newsroom/MosAkisIsle.h"
#include "studio/ana/AnaEkranOrtak.h"
#include "studio/ana/Simgeler.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/dosya/BetikDosya.h"
#include "studio/editor/BetikEditor.h"
#include "studio/kumanda/CihazHucre.h"
#include "studio/onizle/OnizleCerceve.h"
#include "studio/onizle/OnizleOkuyucu.h"
#include "studio/onizle/OnizleYakala.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/BetikSinir.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using namespace AnaEkranOrtak;

namespace {
// "Play" lit while linked; dim grey otherwise, as it could start nothing.
constexpr quint32 PlayRenk = 0xFF7CFC00, PlayBagsizRenk = 0xFF696969;
}   // namespace

// Creates the widgets that the message handlers and the send methods use without a null check, so
// it must run before the first engine message or command. Qt parents own all of them; the members
// are plain pointers for later use.
QWidget *TAnaEkran::KontrolPaneliKur()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("PanelSag"));
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(6, 4, 6, 4);

    // The five on-air buttons sit in a block of their own, placed and scaled
    // by hand (KontrolButonlariYerlestir): a row above the preview, a column
    // when the column has nothing else.
    PanelKontrol = new QWidget(p);
    PanelKontrol->setObjectName(QStringLiteral("PanelKontrol"));
    PanelKontrol->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    PanelKontrolButonlar = new QWidget(PanelKontrol);
    PanelKontrolButonlar->setObjectName(QStringLiteral("PanelKontrolButonlar"));
    PromptVer = Dugme(PanelKontrolButonlar, "PromptVer", Simge::Prompt, "Prompt");
    PromptBaslat = Dugme(PanelKontrolButonlar, "PromptBaslat", Simge::Baslat, "Play");
    PromptDurdur = Dugme(PanelKontrolButonlar, "PromptDurdur", Simge::Durdur, "Stop");
    PromptGuncelle =
        Dugme(PanelKontrolButonlar, "PromptGuncelle", Simge::Guncelle, "Update  (Right click for auto update)");
    PrompterHabereGit = Dugme(PanelKontrolButonlar, "PrompterHabereGit", Simge::ImleceGit, "Jump to cursor");
    // Starts in the grey of a missing link; YayinBagliGoster changes it when the link comes or
    // goes.
    PromptBaslat->SvgNesne()->FixedColorAta(PlayBagsizRenk);
    PromptDurdur->SvgNesne()->FixedColorAta(0xFFFF6347);
    v->addWidget(PanelKontrol);

    connect(PromptVer, &QToolButton::clicked, this, [this] { PromptVerClick(PromptVer); });
    connect(PromptGuncelle, &QToolButton::clicked, this, [this] { PromptGuncelleClick(PromptGuncelle); });
    connect(PromptBaslat, &QToolButton::clicked, this, [this] {
        // The speed goes first, so that the engine starts at the value the slider shows and not at
        // one it had before.
        IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("HIZ"), QString::number(HizBar->value()));
        IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("BASLAT"));
        HizRenkAyarla(HizBar->value());
    });
    connect(PromptDurdur, &QToolButton::clicked, this,
            [this] { IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("DURDUR")); });
    connect(PrompterHabereGit, &QToolButton::clicked, this, &TAnaEkran::PrompterHabereGitClick);

    // The teleprompter: the preview frame and its buttons.
    auto *onizlePanel = new QWidget(p);
    onizlePanel->setObjectName(QStringLiteral("PanelPrompter"));
    auto *onizle = new QVBoxLayout(onizlePanel);
    onizle->setContentsMargins(0, 0, 0, 0);
    onizle->addWidget(Baslik(onizlePanel, "OnizleBaslik", "Prompter"));
    OnizleCerceve = new TOnizleCerceve(onizlePanel);
    OnizleCerceve->setObjectName(QStringLiteral("OnizleCerceve"));
    OnizleCerceve->setMinimumSize(160, 90);
    // The rule names the frame, so the labels inside it do not take the black background.
    // OnizleKlavyeClick writes the whole rule again when it adds or removes the border.
    OnizleCerceve->setStyleSheet(QStringLiteral("#OnizleCerceve { background: #000; }"));
    auto *ocl = new QVBoxLayout(OnizleCerceve);
    OnizleBilgiPanel = new QWidget(OnizleCerceve);
    OnizleBilgiPanel->setObjectName(QStringLiteral("OnizleBilgiPanel"));
    auto *obl = new QHBoxLayout(OnizleBilgiPanel);
    obl->setContentsMargins(0, 0, 0, 0);
    obl->addWidget(new QLabel(QStringLiteral("IP Stream"), OnizleBilgiPanel));
    OnizleBilgiKanal = new QLabel(OnizleBilgiPanel);
    OnizleBilgiKanal->setObjectName(QStringLiteral("OnizleBilgiKanal"));
    obl->addWidget(OnizleBilgiKanal);
    ocl->addWidget(OnizleBilgiPanel, 0, Qt::AlignTop);
    OnizleCerceve->SetBilgiPanel(OnizleBilgiPanel);
    ocl->addStretch();
    onizle->addWidget(OnizleCerceve, 1);
    auto *okb = new QWidget(onizlePanel);
    okb->setObjectName(QStringLiteral("OnizleKomutButonlarPanel"));
    auto *okl = new QHBoxLayout(okb);
    okl->setContentsMargins(0, 0, 0, 0);
    OnizleKomutAktif = Dugme(okb, "OnizleKomutAktif", Simge::Onizle, "Preview", true);
    OnizleEngineIsaretci = Dugme(okb, "OnizleEngineIsaretci", Simge::Isaretci, "Reading marker", true);
    OnizleBosEkran = Dugme(okb, "OnizleBosEkran", Simge::BosEkran, "Blank Screen", true);
    OnizleKlavye = Dugme(okb, "OnizleKlavye", Simge::Klavye, "Control with Keyboard", true);
    OnizleFlip = Dugme(okb, "OnizleFlip", Simge::Cevir, "Flip", true);
    for (TSpeedSvg *d : {OnizleKomutAktif, OnizleEngineIsaretci, OnizleBosEkran, OnizleKlavye, OnizleFlip}) {
        d->setFixedSize(34, 32);
        okl->addWidget(d);
    }
    okl->addStretch();
    onizle->addWidget(okb);
    connect(OnizleKomutAktif, &QToolButton::clicked, this, &TAnaEkran::OnizleKomutAktifClick);
    connect(OnizleEngineIsaretci, &QToolButton::clicked, this, &TAnaEkran::OnizleEngineIsaretciClick);
    connect(OnizleBosEkran, &QToolButton::clicked, this, &TAnaEkran::OnizleBosEkranClick);
    // toggled also fires when code changes the state, so the border always follows it. The other
    // preview buttons use clicked, so a setChecked from code sends nothing to the engine.
    connect(OnizleKlavye, &QToolButton::toggled, this, &TAnaEkran::OnizleKlavyeClick);
    connect(OnizleFlip, &QToolButton::clicked, this, &TAnaEkran::OnizleFlipClick);
    // Lets the button take the focus by click or Tab. OnizleKlavyeClick also gives it the focus
    // when keyboard control is switched on.
    OnizleKlavye->setFocusPolicy(Qt::StrongFocus);
    // Preview and pages share the spare height 3 to 2: of 500 spare pixels the preview would get
    // about 300 and the pages 200, within their minimum sizes.
    v->addWidget(onizlePanel, 3);

    // Pages: engine, message, controllers, captions.
    auto *sagAlt = new QWidget(p);
    sagAlt->setObjectName(QStringLiteral("PanelSagAlt"));
    auto *sagAltDuzen = new QVBoxLayout(sagAlt);
    sagAltDuzen->setContentsMargins(0, 4, 0, 0);
    SagSayfalar = new QTabWidget(sagAlt);
    SagSayfalar->setObjectName(QStringLiteral("SagSayfalar"));
    auto *se = new QWidget(SagSayfalar);
    se->setObjectName(QStringLiteral("SayfaEngine"));
    auto *sel = new QGridLayout(se);
    EngineAdres = new QLabel(se);
    EngineAdres->setObjectName(QStringLiteral("EngineAdres"));
    EngineBaglan = Dugme(se, "EngineBaglan", Simge::Baglan, "Connect", true);
    YaziRenk(EngineBaglan, Gainsboro);
    connect(EngineBaglan, &QToolButton::clicked, this, [this] { EngineBaglanClick(EngineBaglan); });
    sel->addWidget(EngineBaglan, 0, 0);
    sel->addWidget(EngineAdres, 0, 1, 1, 3);
    sel->addWidget(new QLabel(QStringLiteral("Monitor"), se), 1, 0);
    // "1" matches a monitor index of 0 until the first status message brings the real one.
    EngineMonitorNo = new QLabel(QStringLiteral("1"), se);
    EngineMonitorNo->setObjectName(QStringLiteral("EngineMonitorNo"));
    sel->addWidget(EngineMonitorNo, 1, 1);
    EngineMonitorUygula = new QToolButton(se);
    EngineMonitorUygula->setObjectName(QStringLiteral("EngineMonitorUygula"));
    EngineMonitorUygula->setText(QStringLiteral("Set monitor"));
    EngineMonitorUygula->setToolTip(QStringLiteral("Set monitor"));
    connect(EngineMonitorUygula, &QToolButton::clicked, this,
            [this] { IstemciKomutGonder(QStringLiteral("YAYIN"), QStringLiteral("MONITOR")); });
    sel->addWidget(EngineMonitorUygula, 1, 2);
    EngineIcerikGetir = new QToolButton(se);
    EngineIcerikGetir->setObjectName(QStringLiteral("EngineIcerikGetir"));
    EngineIcerikGetir->setText(QStringLiteral("Get teleprompter text..."));
    connect(EngineIcerikGetir, &QToolButton::clicked, this, &TAnaEkran::EngineIcerikGetirClick);
    sel->addWidget(EngineIcerikGetir, 2, 0, 1, 4);
    EngineKapat = new QToolButton(se);
    EngineKapat->setObjectName(QStringLiteral("EngineKapat"));
    EngineKapat->setText(QStringLiteral("Close Local Engine"));
    connect(EngineKapat, &QToolButton::clicked, this, &TAnaEkran::EngineKapatClick);
    sel->addWidget(EngineKapat, 3, 0, 1, 4);
    sel->setColumnStretch(3, 1);
    // Row 4 is empty and takes the spare height, which keeps the controls together at the top.
    sel->setRowStretch(4, 1);
    SagSayfalar->addTab(se, QStringLiteral("Engine"));

    auto *sm = new QWidget(SagSayfalar);
    sm->setObjectName(QStringLiteral("SayfaMesaj"));
    auto *sml = new QGridLayout(sm);
    SpotYazi = new QComboBox(sm);
    SpotYazi->setObjectName(QStringLiteral("SpotYazi"));
    SpotYazi->setEditable(true);
    // The combo box must not add typed text by itself on Enter. FSpotGecmis holds the history, and
    // SpotGecmisGoster refills the list from it.
    SpotYazi->setInsertPolicy(QComboBox::NoInsert);
    SpotYazi->setToolTip(QStringLiteral("Message text"));
    // The field accepts no more characters than the history's own limit for a text.
    SpotYazi->lineEdit()->setMaxLength(YayinKomut::TSpotGecmis::MetinEnCok);
    SpotYazi->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpotYazi->lineEdit(), &QLineEdit::returnPressed, this, &TAnaEkran::SpotYaziGonderClick);
    connect(SpotYazi->lineEdit(), &QWidget::customContextMenuRequested, this, [this](const QPoint &n) {
        QMenu m(this);
        QAction *sil = m.addAction(QStringLiteral("Remove"));
        sil->setObjectName(QStringLiteral("PopComboRemove"));
        // exec() returns null when the menu is closed without a choice, which never equals the
        // action, so nothing is removed then.
        if (m.exec(SpotYazi->lineEdit()->mapToGlobal(n)) == sil) {
            const QString t = SpotYazi->currentText();
            if (!t.isEmpty() && FSpotGecmis.Sil(t)) {
                // Refilling with -1 puts the field's text back, so the removed entry has to be
                // cleared from the field afterwards.
                SpotGecmisGoster(-1);
                SpotYazi->setEditText(QString());
            }
        }
    });
    SpotYaziGonder = Dugme(sm, "SpotYaziGonder", Simge::Gonder, "Send message");
    SpotAl = Dugme(sm, "SpotAl", Simge::Gizle, "Hide message");
    SpotSayacYazi = new QLineEdit(sm);
    SpotSayacYazi->setObjectName(QStringLiteral("SpotSayacYazi"));
    SpotSayacYazi->setMaxLength(10);
    SpotSayacYazi->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    SpotSayacYazi->setToolTip(QStringLiteral("Countdown"));
    connect(SpotSayacYazi, &QLineEdit::returnPressed, this, &TAnaEkran::SpotSayacVerClick);
    SpotSayacVer = Dugme(sm, "SpotSayacVer", Simge::Sayac, "Send countdown");
    SpotSaatVer = new QToolButton(sm);
    SpotSaatVer->setObjectName(QStringLiteral("SpotSaatVer"));
    SpotSaatVer->setText(QStringLiteral("TIME"));
    SpotSaatVer->setToolTip(QStringLiteral("Send time"));
    SpotTarihVer = new QToolButton(sm);
    SpotTarihVer->setObjectName(QStringLiteral("SpotTarihVer"));
    SpotTarihVer->setText(QStringLiteral("DATE"));
    SpotTarihVer->setToolTip(QStringLiteral("Send date"));
    // The same four buttons that SpotDugmeRenk recolours; a sending button added to one list
    // belongs in the other too. The hide button is left out, as it only clears the highlight.
    for (QAbstractButton *d :
         std::initializer_list<QAbstractButton *>{SpotYaziGonder, SpotSayacVer, SpotSaatVer, SpotTarihVer})
        YaziRenk(d, White);
    sml->addWidget(SpotYazi, 0, 0, 1, 3);
    sml->addWidget(SpotYaziGonder, 0, 3);
    sml->addWidget(SpotAl, 0, 4);
    sml->addWidget(SpotSayacYazi, 1, 0);
    sml->addWidget(SpotSayacVer, 1, 1);
    sml->addWidget(SpotSaatVer, 1, 3);
    sml->addWidget(SpotTarihVer, 1, 4);
    sml->setRowStretch(2, 1);
    connect(SpotYaziGonder, &QToolButton::clicked, this, &TAnaEkran::SpotYaziGonderClick);
    connect(SpotAl, &QToolButton::clicked, this, &TAnaEkran::SpotAlClick);
    connect(SpotSayacVer, &QToolButton::clicked, this, &TAnaEkran::SpotSayacVerClick);
    connect(SpotSaatVer, &QToolButton::clicked, this, [this] {
        IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("SAAT"));
        SpotDugmeRenk(SpotSaatVer);
    });
    connect(SpotTarihVer, &QToolButton::clicked, this, [this] {
        IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("TARIH"));
        SpotDugmeRenk(SpotTarihVer);
    });
    SagSayfalar->addTab(sm, QStringLiteral("Message"));

    auto *sk = new QWidget(SagSayfalar);
    sk->setObjectName(QStringLiteral("SayfaKumandalar"));
    auto *skl = new QVBoxLayout(sk);
    // Five columns, filled cell by cell in MesajDurumIsle; a change of their number or order has
    // to be made there as well.
    CihazListe = new QTableWidget(0, 5, sk);
    CihazListe->setObjectName(QStringLiteral("CihazListe"));
    CihazListe->setHorizontalHeaderLabels(
        {QStringLiteral("Type"), QStringLiteral("Model"), QStringLiteral("Status"), QString(), QString()});
    // One language key per column, in column order. The last two columns have a key although their
    // headings start empty.
    CihazListe->setProperty("dilSutunlari",
                            QStringList{QStringLiteral("CihazListe_Device"), QStringLiteral("CihazListe_Model"),
                                        QStringLiteral("CihazListe_Status"), QStringLiteral("CihazListe_Mesafe"),
                                        QStringLiteral("CihazListe_Pil")});
    for (auto [s, g2] : {std::pair{0, 65}, {1, 120}, {2, 48}, {3, 24}, {4, 24}})
        CihazListe->setColumnWidth(s, g2);
    CihazListe->verticalHeader()->hide();
    CihazListe->verticalHeader()->setDefaultSectionSize(24);
    CihazListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    CihazListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    CihazListe->setItemDelegate(new TCihazHucreCizici(CihazListe));
    CihazListe->setEnabled(false);
    skl->addWidget(CihazListe);
    SagSayfalar->addTab(sk, QStringLiteral("Controllers"));

    auto *scc = new QWidget(SagSayfalar);
    scc->setObjectName(QStringLiteral("SayfaCC"));
    auto *sccl = new QVBoxLayout(scc);
    CCMetinKutu = new QPlainTextEdit(scc);
    CCMetinKutu->setObjectName(QStringLiteral("CCMetinKutu"));
    CCMetinKutu->setReadOnly(true);
    sccl->addWidget(CCMetinKutu);
    SagSayfalar->addTab(scc, QStringLiteral("Closed Caption"));
    sagAltDuzen->addWidget(SagSayfalar);
    v->addWidget(sagAlt, 2);
    return p;
}

// Builds the slider together with the position marker that HizBarResize moves, and the story jumps
// below. The slider's value is the window's copy of the speed, which Play and the step buttons
// read.
QWidget *TAnaEkran::HizPaneliKur()
{
    // The speed column, the rightmost of the window: the speed bar with the
    // output's position beside it, and the story jumps below.
    PanelKumanda = new QWidget(this);
    PanelKumanda->setObjectName(QStringLiteral("PanelKumanda"));
    PanelKumanda->setFixedWidth(72);
    auto *v = new QVBoxLayout(PanelKumanda);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(2);
    v->addWidget(Baslik(PanelKumanda, "HizBaslik", "Speed"), 0, Qt::AlignHCenter);
    HizYukari = Dugme(PanelKumanda, "HizYukari", Simge::Yukari, "Increase speed");
    HizAsagi = Dugme(PanelKumanda, "HizAsagi", Simge::Asagi, "Decrease speed");
    connect(HizYukari, &QToolButton::clicked, this, [this] { HizDegistir(+1); });
    connect(HizAsagi, &QToolButton::clicked, this, [this] { HizDegistir(-1); });
    auto *cerceve = new QWidget(PanelKumanda);
    cerceve->setObjectName(QStringLiteral("HizBarCerceve"));
    cerceve->setFixedWidth(56);
    cerceve->setMinimumHeight(120);
    HizBar = new QSlider(Qt::Vertical, cerceve);
    HizBar->setObjectName(QStringLiteral("HizBar"));
    HizBar->setRange(YayinKomut::HizEnAz, YayinKomut::HizEnCok);
    HizBar->setSingleStep(1);
    HizBar->setPageStep(1);
    HizBar->setTickPosition(QSlider::TicksRight);
    HizBar->setTickInterval(5);
    HizBarKayan = new QFrame(cerceve);
    HizBarKayan->setObjectName(QStringLiteral("HizBarKayan"));
    // The marker lies over the slider once HizBarResize raises it, so mouse events have to pass
    // through to the handle beneath.
    HizBarKayan->setAttribute(Qt::WA_TransparentForMouseEvents);
    HizBarKayan->setStyleSheet(QStringLiteral("background: rgba(0,191,255,70); border: 1px solid #00bfff;"));
    // Only a first placement; the marker gets its real geometry when the engine has reported
    // usable heights.
    HizBarKayan->setGeometry(0, 0, 10, 10);
    // Connected after the range is set, so that a value shifted by setRange sends no speed command
    // while the window is being built.
    connect(HizBar, &QSlider::valueChanged, this, &TAnaEkran::HizBarDegisti);
    HizBarKayanBelgeOran = new QLabel(QStringLiteral("0%"), PanelKumanda);
    HizBarKayanBelgeOran->setObjectName(QStringLiteral("HizBarKayanBelgeOran"));
    HizBarKayanBelgeOran->setToolTip(QStringLiteral("Document position"));
    // Shown only while linked; its place stays, so the buttons below never move.
    QSizePolicy yer = HizBarKayanBelgeOran->sizePolicy();
    yer.setRetainSizeWhenHidden(true);
    HizBarKayanBelgeOran->setSizePolicy(yer);
    v->addWidget(HizYukari, 0, Qt::AlignHCenter);
    v->addWidget(cerceve, 1, Qt::AlignHCenter);
    v->addWidget(HizAsagi, 0, Qt::AlignHCenter);
    v->addWidget(HizBarKayanBelgeOran, 0, Qt::AlignHCenter);

    PromptGitLay = new QWidget(PanelKumanda);
    PromptGitLay->setObjectName(QStringLiteral("PromptGitLay"));
    auto *gl = new QVBoxLayout(PromptGitLay);
    gl->setContentsMargins(0, 6, 0, 0);
    gl->setSpacing(2);
    PromptGitOnceki = Dugme(PromptGitLay, "PromptGitOnceki", Simge::GitOnceki, "Previous Story");
    PromptGitSonraki = Dugme(PromptGitLay, "PromptGitSonraki", Simge::GitSonraki, "Next Story");
    PromptGitBas = Dugme(PromptGitLay, "PromptGitBas", Simge::GitBas, "Top");
    PromptGitSon = Dugme(PromptGitLay, "PromptGitSon", Simge::GitSon, "Bottom");
    const QList<std::pair<TSpeedSvg *, const char *>> gitler = {
        {PromptGitOnceki, "ONCEKI"}, {PromptGitSonraki, "SONRAKI"}, {PromptGitBas, "BAS"}, {PromptGitSon, "SON"}};
    for (const auto &[d, hedef] : gitler) {
        gl->addWidget(d, 0, Qt::AlignHCenter);
        // Each handler captures its own copy of the target text, so the buttons share one piece of
        // code and the list may go out of scope.
        const QString h = QString::fromLatin1(hedef);
        connect(d, &QToolButton::clicked, this, [this, h] {
            // The prompter is stopped before the jump, so the text does not run on from the new
            // place until Play is pressed.
            IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("DURDUR"));
            IstemciKomutGonder(QStringLiteral("GIT"), h);
        });
    }
    v->addWidget(PromptGitLay);
    return PanelKumanda;
}

// Returns true only when the update went out now. False also covers an update put off until the
// flush is over or until the link is up, so it does not always mean a refusal.
bool TAnaEkran::PromptGuncelleClick(QObject *Sender)
{
    // The sender may be gone by the time the work runs. QPointer then gives null, which
    // GuncelleGonder treats as a call without a button.
    if (SayfaBekliyorsaSonra([this, s = QPointer<QObject>(Sender)] { PromptGuncelleClick(s); }))
        return false;
    FEditor->EditorStilAyarla();
    const std::optional<QByteArray> betik = YayinBetigi();
    return betik && GuncelleGonder(Sender, betik);   // refused: nor is the engine started or connected
}

// Sends at once over an existing link. Otherwise it records what is wanted, starts connecting and
// returns false; the script passed in is not kept for later.
bool TAnaEkran::GuncelleGonder(QObject *Sender, const std::optional<QByteArray> &Betik)
{
    if (!FIstemci->Bagli()) {
        // A waiting Prompt must not be weakened to an update: PromptVerClick sets it just before
        // calling here, and it includes the reset that an update lacks.
        if (FBekleyen == TBekleyen::Yok)
            FBekleyen = TBekleyen::Guncelle;
        // "Update" too waits for a local engine to start and listen.
        if (Ayar.Engine_Lokal) {
            // The argument tells whether the call came without a button, so that the connection
            // code can treat the two cases apart.
            BaglanBaslat(Sender == nullptr);
        } else if (!FIstemci->Baglaniyor()) {
            // Reached only when no attempt is running, so a second Update during connecting does
            // not press Connect again.
            EngineBaglanClick(Sender);
        }
        return false;   // the update goes out once connected, the script read again then
    }
    return GuncelleSirasi(Betik);
}

// Needs a script; an empty optional sends nothing. Once text and style have been applied the
// result is true, and the commands that follow do not change it.
bool TAnaEkran::GuncelleSirasi(const std::optional<QByteArray> &Betik)
{
    if (!Betik || !YayinGonder(Betik, true))
        return false;
    IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("ZEMINRENK"),
                       YayinKomut::RenkMetni(FEditor->SayfaZeminRenk()));
    // Called directly and not through click(), so the buttons keep their state and the engine is
    // merely told it again.
    OnizleKomutAktifClick();
    OnizleEngineIsaretciClick();
    return true;
}

// Sends the page afresh before the jump, since the engine can only jump within the script it has.
// The cursor step comes first, so that the text read afterwards includes whatever it put into the
// page.
void TAnaEkran::PrompterHabereGitClick()
{
    if (SayfaBekliyorsaSonra([this] { PrompterHabereGitClick(); }))
        return;
    FEditor->PrompterImlecEkle();
    // No jump when the text did not go out: the engine would look for the cursor in its old
    // script.
    if (YayinGuncelle(true, true))
        IstemciKomutGonder(QStringLiteral("GIT"), QStringLiteral("IMLEC"));
}

// Does what Update does and then resets the prompter. The script is read before any state is set,
// so an unreadable or oversized one leaves FBekleyen and the reset flag untouched.
void TAnaEkran::PromptVerClick(QObject *Sender)
{
    if (SayfaBekliyorsaSonra([this, s = QPointer<QObject>(Sender)] { PromptVerClick(s); }))
        return;
    FEditor->EditorStilAyarla();
    const std::optional<QByteArray> betik = YayinBetigi();
    if (!betik)
        return;   // nothing of this Prompt goes, and no reset waits for an engine
    // Marks the reset as still owed when the engine is local. It is cleared below only after the
    // script and the reset have both been written, so it stays set through a wait for the link.
    SunucuBaslatGonderilecek = Ayar.Engine_Lokal;
    if (!FIstemci->Bagli()) {
        // Has to be set before GuncelleGonder, which fills FBekleyen only when it is empty.
        FBekleyen = TBekleyen::Prompt;
        GuncelleGonder(Sender, betik);
        return;
    }
    // The reset is tried only if the script went out; otherwise the engine would go back to the
    // start of its old text.
    if (GuncelleGonder(Sender, betik) && IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA")))
        SunucuBaslatGonderilecek = false;
}

// True means that Is has been queued and the caller must return at once. Is calls the whole method
// again later, so going on as well would do the work twice.
bool TAnaEkran::SayfaBekliyorsaSonra(std::function<void()> Is)
{
    // Asked for inside the editor's flush (a timer or a hand-off in its wait):
    // after it, when the page's text can be read.
    if (!FEditor->Bekliyor())
        return false;
    FEditor->BeklemeSonra(this, std::move(Is));
    return true;
}

// Gives the page as UTF-8, or no value when it cannot be read or is too big. Callers must send
// nothing in that case. The too-big case is the only one reported here, in the log, the status bar
// and a box.
std::optional<QByteArray> TAnaEkran::YayinBetigi()
{
    // The engine gets what the page holds, or nothing at all.
    const std::optional<QString> html = FEditor->SayfaHtml();
    if (!html)
        return std::nullopt;
    // The limit counts bytes and not characters: "ş" takes two in UTF-8. A script of exactly
    // BetikEnCok bytes still goes.
    QByteArray betik = html->toUtf8();
    if (betik.size() <= BetikSinir::BetikEnCok)
        return betik;
    TProYardimci::GunlukYaz(
        QStringLiteral("Script not sent: %1 bytes, the limit is %2").arg(betik.size()).arg(BetikSinir::BetikEnCok));
    const QString metin =
        TBetikDosya::BetikBuyukMesaj(betik.size()) + QStringLiteral("\r\n\r\n")
        + TDil::Dil(QStringLiteral("StdMain_ScriptNotSent"), QStringLiteral("Nothing was sent to the teleprompter."));
    // The status bar has room for one line, so it gets the part before the first line break:
    // "A\r\n\r\nB" shows "A".
    DurumYaz(metin.section(QStringLiteral("\r\n"), 0, 0));
    // Not waited for: an automatic update refused again replaces the box.
    if (FBetikBuyukKapat)
        std::exchange(FBetikBuyukKapat, nullptr)();
    // The function kept here closes the box later. It is taken out of the member before it is
    // called, so a box already closed cannot be closed through it again.
    FBetikBuyukKapat = MesajServis().HataBeklemeden(this, metin);
    return std::nullopt;
}

// Yazi sends the text and Stil the look. Sending the style alone does not read the page's text, so
// it need not wait for the editor's flush. False covers both a put-off and a failed send.
bool TAnaEkran::YayinGuncelle(bool Yazi, bool Stil)
{
    if (Yazi && SayfaBekliyorsaSonra([this, Yazi, Stil] { YayinGuncelle(Yazi, Stil); }))
        return false;
    std::optional<QByteArray> betik;
    if (Yazi && !(betik = YayinBetigi()))
        return false;
    return YayinGonder(betik, Stil);
}

// Text and style are only handed over; UYGULA makes the engine take them, so it comes last and
// goes once for both. With neither to send nothing is written, and that counts as success.
bool TAnaEkran::YayinGonder(const std::optional<QByteArray> &Betik, bool Stil)
{
    // A line not written is not followed by what builds on it: the engine
    // would apply and reset its old script.
    if (Betik && !IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), YayinKomut::Base64Tek(*Betik)))
        return false;
    if (Stil
        && !IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("STIL"),
                               YayinKomut::Base64Tek(FEditor->EditorStilOlustur(true))))
        return false;
    if (Betik || Stil)
        return IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("UYGULA"));
    return true;
}

// Switching on also sends an update at once, so the engine does not show an older text until the
// next change. Switching off sends nothing.
void TAnaEkran::PromptOtoGuncelleAyarla(bool Acik)
{
    FOtoGuncelle = Acik;
    PromptGuncelle->setProperty("Tag", Acik ? 1 : 0);
    PromptGuncelle->SvgNesne()->FixedColorAta(Acik ? OtoGuncelRenk : AliceBlue);
    if (Acik)
        PromptGuncelleClick(PromptGuncelle);
}

// Runs for every change of the slider, whether by mouse, buttons, controller or an engine message,
// so all of them send the speed and recolour the handle in one place.
void TAnaEkran::HizBarDegisti(int Deger)
{
    IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("HIZ"), QString::number(Deger));
    HizRenkAyarla(Deger);
}

void TAnaEkran::HizRenkAyarla(int Deger)
{
    FHizRenk = YayinKomut::HizRengi(Deger);
    HizBar->setProperty("tutamakRenk", FHizRenk);
    HizBar->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:vertical { background: #1b1e23; width: 8px; border-radius: 3px; }"
            "QSlider::handle:vertical { background: %1; height: 14px; margin: 0 -10px; border-radius: 4px; }")
            .arg(RenkCss(FHizRenk)));
}

// Setting a slider to the value it already has emits no signal. At either end HizBarDegisti is
// therefore called directly, so that the press still reaches the engine: at the maximum, +1 sends
// the maximum again.
void TAnaEkran::HizDegistir(int Fark)
{
    const int yeni = HizBar->value() + Fark;
    if (yeni > HizBar->maximum() || yeni < HizBar->minimum())
        HizBarDegisti(HizBar->value());   // at the end: the same speed again
    else
        HizBar->setValue(yeni);
}

// Takes the button's state as it is, so it serves both for a click and for repeating the state
// after an update, as GuncelleSirasi does.
void TAnaEkran::OnizleKomutAktifClick()
{
    Ayar.Onizle_Aktif = OnizleKomutAktif->isChecked();
    // Only source 0 takes its picture from the engine, which is told the rate before it is
    // switched on or off. For other sources only the local capture changes.
    if (Ayar.Onizle_Kaynak == 0) {
        IstemciKomutGonder(QStringLiteral("ONIZLE"), QStringLiteral("FPS"), QString::number(Ayar.Onizle_Fps));
        IstemciKomutGonder(QStringLiteral("ONIZLE"), QStringLiteral("AKTIF"),
                           Ayar.Onizle_Aktif ? QStringLiteral("1") : QStringLiteral("0"));
    }
    FOnizleYakala->OnizleKomutAktifClick(Ayar.Onizle_Aktif);
}

// Shows the link in the Play button's colour. It does not disable the button.
void TAnaEkran::YayinBagliGoster(bool Bagli)
{
    PromptBaslat->SvgNesne()->FixedColorAta(Bagli ? PlayRenk : PlayBagsizRenk);
    // The last picture would pass for the prompter; a capture brings a new one.
    if (!Bagli)
        FOnizleYakala->ResimTemizle();
}

void TAnaEkran::OnizleEngineIsaretciClick()
{
    // Margin and marker are worked out together from the page's margin, the default margin, the
    // button and the writing direction. Both are sent each time, so the engine never holds one
    // from an older state.
    const auto k = YayinKomut::IsaretciKomut(FEditor->MarjinAktif(), Ayar.Editor_DefaultMarjin,
                                             OnizleEngineIsaretci->isChecked(), FEditor->RtlAktif());
    IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("MARJIN"), k.Marjin);
    IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("ISARETCI"), k.Isaretci);
}

void TAnaEkran::OnizleBosEkranClick()
{
    IstemciKomutGonder(QStringLiteral("YAYIN"), QStringLiteral("EKRANBOS"),
                       OnizleBosEkran->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// Shows that keyboard control is on by a dotted border, and moves the focus to the button so that
// key presses arrive there. Switching off leaves the focus where it is.
void TAnaEkran::OnizleKlavyeClick()
{
    OnizleCerceve->setStyleSheet(
        OnizleKlavye->isChecked() ? QStringLiteral("#OnizleCerceve { background: #000; border: 3px dotted #7fffd4; }")
                                  : QStringLiteral("#OnizleCerceve { background: #000; }"));
    OnizleCerceve->SetKenarGorunur(OnizleKlavye->isChecked());
    if (OnizleKlavye->isChecked())
        OnizleKlavye->setFocus();
}

// Lights the button of what was sent last and turns the others white. A null argument matches no
// button, so all of them go white, as when the message is hidden.
void TAnaEkran::SpotDugmeRenk(QAbstractButton *Secili)
{
    for (QAbstractButton *d :
         std::initializer_list<QAbstractButton *>{SpotYaziGonder, SpotSayacVer, SpotSaatVer, SpotTarihVer})
        YaziRenk(d, d == Secili ? Aquamarine : White);
}

// Refills the list from the history and selects the given entry; -1 keeps what the operator has
// typed. Signals are blocked so that the refill does not look like a choice.
void TAnaEkran::SpotGecmisGoster(int Secili)
{
    // Read before clear(), which empties the field. addItems() would then select the first entry
    // and show its text, so without the copy the typed text would be lost.
    const QString yazi = SpotYazi->currentText();
    SpotYazi->blockSignals(true);
    SpotYazi->clear();
    SpotYazi->addItems(FSpotGecmis.Ogeler());
    if (Secili >= 0)
        SpotYazi->setCurrentIndex(Secili);
    else
        SpotYazi->setEditText(yazi);
    SpotYazi->blockSignals(false);
}

void TAnaEkran::SpotYaziGonderClick()
{
    // A pasted line break would end up in the settings file's history too.
    QString metin = SpotYazi->currentText();
    // Each break character becomes a space before trimming: "A\nB" is sent as "A B", and a text
    // made only of breaks ends up empty.
    metin.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    metin = metin.trimmed();
    if (metin.isEmpty()) {
        // Sending an empty message is taken as a request to hide the one on air.
        SpotAlClick();
        return;
    }
    IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("YAZI"), metin);
    SpotDugmeRenk(SpotYaziGonder);
    // Ekle returns the entry's place in the history, which then becomes the selected one, so the
    // field shows the cleaned text that was sent.
    SpotGecmisGoster(FSpotGecmis.Ekle(metin));
}

void TAnaEkran::SpotSayacVerClick()
{
    // An empty countdown does nothing, unlike an empty message, which hides what is on air.
    if (SpotSayacYazi->text().isEmpty())
        return;
    IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("SAYAC"), SpotSayacYazi->text());
    SpotDugmeRenk(SpotSayacVer);
}

void TAnaEkran::SpotAlClick()
{
    IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("AL"));
    SpotDugmeRenk(nullptr);
}

// Needs OnizleCerceve, so it comes after KontrolPaneliKur. It must itself have run before the
// preview, flip and link handlers, which use FOnizleYakala without a null check.
void TAnaEkran::EkranYakalaSaatOlustur()
{
    FOnizleYakala = new TOnizleYakala(OnizleCerceve, this);
    FOnizleYakala->EkranYakalaSaatOlustur();
    // The timer is made by the capture object; the window keeps only a pointer to it, which must
    // be fetched after the timer has been created.
    EkranYakalaSaat = FOnizleYakala->EkranYakalaSaat();
    EkranYakalaSaat->setObjectName(QStringLiteral("EkranYakalaSaat"));
}

void TAnaEkran::EkranYakala() { FOnizleYakala->EkranYakalaSaatTimer(); }

// With the newsroom object present the call goes through it, so that it takes part in the change.
// Before it exists the panel is switched directly.
void TAnaEkran::OtoGuncelPanelGoster(bool Goster)
{
    if (FMosAkis)
        FMosAkis->OtoGuncelPanelGoster(Goster);
    else
        PanelOtoGuncel->setVisible(Goster);
}

// The icon is chosen from the new checked state, so the button shows the current flip along with
// the picture.
void TAnaEkran::OnizleFlipClick()
{
    FOnizleYakala->OnizleFlipClick(OnizleFlip->isChecked());
    OnizleFlip->SvgNesne()->SvgTextAta(QString::fromUtf8(TOnizleYakala::OnizleFlipIkon(OnizleFlip->isChecked())));
}

void TAnaEkran::OnizleOkuyucuOlustur() { FOnizleOkuyucu = std::make_unique<TOnizleOkuyucu>(); }   // never connects
