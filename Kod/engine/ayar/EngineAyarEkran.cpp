/*
 * Builds the settings dialog in code, page by page, and keeps its controls in step with a draft of
 * the settings. Each showing loads the draft and copies it into the controls; a user's change goes
 * the other way, through handlers that write the draft and refresh what depends on it. FYukleniyor
 * is raised while controls are filled, so that handlers do not take a loaded value for a user's
 * change. Apply and OK have the draft applied and saved, and closing in another way has it
 * dropped.
 */
#include "engine/ayar/EngineAyarEkran.h"

#include "engine/cikis/MotorYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// The pointer as it will look: sample text, the arrow or the highlight band.
class TIsaretciOnizleme : public QWidget {
public:
    // The fixed size lets paintEvent work with plain pixel distances for the arrow and the
    // margins.
    explicit TIsaretciOnizleme(QWidget *parent) : QWidget(parent) { setFixedSize(250, 170); }

    // These fields are filled by okumaGoster, which then calls update(); the widget does not look
    // at the settings itself. Tur 0 draws the arrow, another value the band.
    int Tur = 0;
    int OkKonum = 0;
    int OkMaks = 100;
    QColor OkRenk = QColor::fromRgba(0xFF778899);
    bool OkSagda = false;
    int BarKonum = 50, BarBoyut = 80, BarAlfa = 42;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        p.fillRect(r, QColor(0xFF202428));
        constexpr double okG = 28, okY = 36;
        // Five lines fitted into the space beside the arrow.
        const QRectF metin = r.adjusted(okG + 10, 6, -(okG + 10), -6);
        QFont f = font();
        f.setPixelSize(std::max(6, int(metin.height() / 5 / 1.3)));
        QFontMetricsF fm(f);
        // Shrinks the font a pixel at a time until the sample fits the width. It stops at 6 pixels
        // even if the text is still too wide, which also ends the loop for a very wide font.
        while (f.pixelSize() > 6 && fm.horizontalAdvance(QStringLiteral("Hello Pravio")) > metin.width()) {
            f.setPixelSize(f.pixelSize() - 1);
            fm = QFontMetricsF(f);
        }
        p.setFont(f);
        p.setPen(Qt::white);
        const double satir = metin.height() / 5;
        for (int i = 0; i < 5; ++i)
            p.drawText(QRectF(metin.left(), metin.top() + i * satir, metin.width(), satir), Qt::AlignCenter,
                       QStringLiteral("Hello Pravio"));
        if (Tur == 0) {
            const double ust = TEngineAyarTaslak::OnizlemeOkUst(OkKonum, OkMaks);
            QPainterPath ok;
            if (OkSagda) {
                const double x = r.right() - 4;
                // The tip points inwards, to the text: at a width of 250 the base stands at 246
                // and the tip at 218, six pixels clear of the text area, which ends at 212. The
                // left arrow mirrors this with 4, 32 and 38.
                ok.moveTo(x, ust);
                ok.lineTo(x - okG, ust + okY / 2);
                ok.lineTo(x, ust + okY);
            } else {
                const double x = r.left() + 4;
                ok.moveTo(x, ust);
                ok.lineTo(x + okG, ust + okY / 2);
                ok.lineTo(x, ust + okY);
            }
            ok.closeSubpath();
            p.fillPath(ok, OkRenk);
        } else {
            // The gradient runs from the bottom up, so stop 0 lies on the lower edge.
            // OnizlemeGradyan must place its stops with that direction in mind.
            QLinearGradient g(0, r.bottom(), 0, r.top());
            TEngineAyarTaslak::OnizlemeGradyan(g, BarKonum, BarBoyut, BarAlfa);
            p.fillRect(r, g);
        }
    }
};

// Makes the small swatch used by the colour menu and its button. A fully transparent colour would
// leave nothing to see, so it is shown as white with a red diagonal instead.
QIcon renkSimge(quint32 renk)
{
    QPixmap pm(20, 14);
    if (qAlpha(renk) == 0) {
        pm.fill(Qt::white);
        QPainter p(&pm);
        p.setPen(Qt::red);
        p.drawLine(0, 13, 19, 0);
    } else {
        pm.fill(QColor::fromRgba(renk));
    }
    return QIcon(pm);
}

QLabel *baslik(const QString &ad, const QString &metin, QWidget *parent)
{
    auto *l = new QLabel(metin, parent);
    l->setObjectName(ad);
    return l;
}

// A small "i" mark that explains through its hint.
QLabel *bilgiIsaret(const QString &ad, const QString &ipucu, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(ad);
    l->setToolTip(ipucu);
    l->setPixmap(l->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    return l;
}

// Refills a combo box with its signals blocked, because clearing, adding and selecting would each
// reach the handlers that write the draft. An index of -1 leaves nothing selected.
void comboDoldur(QComboBox *k, const QStringList &ogeler, int secili)
{
    const QSignalBlocker b(k);
    k->clear();
    k->addItems(ogeler);
    k->setCurrentIndex(secili);
}

}   // namespace

// The dialog owns the motor binding, and the draft is built on it. Members are constructed in the
// order the class declares them, not in the order written here, so FMotor has to be declared
// before FTaslak.
TEngineAyarEkran::TEngineAyarEkran(TEngineAyar &ayar, std::unique_ptr<TAyarMotorHedef> motor, QWidget *parent)
    : QDialog(parent), FMotor(std::move(motor)), FTaslak(std::make_unique<TEngineAyarTaslak>(ayar, *FMotor))
{
    // Messages go through this callable so that it can be exchanged. The default opens a modal box
    // and returns when the user closes it; with an empty callable, mesaj shows nothing.
    MesajGoster = [this](const QString &metin) {
        QMessageBox kutu(QMessageBox::NoIcon, QStringLiteral("Pravio Engine"), metin, QMessageBox::Ok, this);
        kutu.exec();
    };
    olustur();
    // Takes the whole dialog, so it has to come after olustur has made the widgets.
    TDil::DilUygula_EngineAyarlar(this);
}

TEngineAyarEkran::~TEngineAyarEkran() = default;

void TEngineAyarEkran::mesaj(const QString &metin)
{
    if (MesajGoster)
        MesajGoster(metin);
}

// ---- building the form ----

void TEngineAyarEkran::olustur()
{
    setObjectName(QStringLiteral("AyarEkran"));
    setWindowTitle(QStringLiteral("Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(712, 544);
    setModal(false);

    auto *ana = new QVBoxLayout(this);
    Sayfalar = new QTabWidget(this);
    Sayfalar->setObjectName(QStringLiteral("Sayfalar"));
    Sayfalar->addTab(sayfaGenel(), QStringLiteral(" General "));
    Sayfalar->addTab(sayfaOkuma(), QStringLiteral(" Reading "));
    Sayfalar->addTab(sayfaKumanda(), QStringLiteral(" Controllers "));
    Sayfalar->addTab(sayfaCikis(), QStringLiteral(" Output "));
    Sayfalar->addTab(sayfaAg(), QStringLiteral(" Network "));
    Sayfalar->addTab(sayfaCC(), QStringLiteral("Closed Caption"));
    // Index 5 is the page just added. It is hidden, yet its controls exist, so kontrollerYukle can
    // fill them without asking whether the page is there. A tab inserted before it would shift
    // this index, here and in FormShow.
    Sayfalar->setTabVisible(5, false);
    ana->addWidget(Sayfalar);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    auto dugme = [&](const char *ad, const char *metin) {
        auto *b = new QPushButton(QString::fromLatin1(metin), this);
        b->setObjectName(QString::fromLatin1(ad));
        // In a dialog, push buttons are auto-default unless told otherwise, and one with the focus
        // would take the Enter key. With this off, Enter stays with OK, the default button.
        b->setAutoDefault(false);
        b->setMinimumWidth(90);
        dugmeler->addWidget(b);
        return b;
    };
    QPushButton *tamam = dugme("KomutTamam", "OK");
    QPushButton *vazgec = dugme("KomutVazgec", "Cancel");
    QPushButton *uygula = dugme("KomutUygula", "Apply");
    tamam->setDefault(true);
    connect(tamam, &QPushButton::clicked, this, &TEngineAyarEkran::KomutTamamClick);
    connect(vazgec, &QPushButton::clicked, this, &TEngineAyarEkran::KomutVazgecClick);
    connect(uygula, &QPushButton::clicked, this, &TEngineAyarEkran::KomutUygulaClick);
    ana->addLayout(dugmeler);

    // Every bound check box writes its value into the draft when the user clicks it.
    for (const TBagliKutu &b : FKutular) {
        // The handler gets its own copy of the accessor and so does not depend on the entry in
        // FKutular. The loop has to follow the page builders, which fill that list; a box added
        // later would never be connected.
        auto alan = b.alan;
        connect(b.kutu, &QCheckBox::toggled, this, [this, alan](bool v) {
            // The accessor returns a reference to the bound field, so assigning to its result
            // changes the draft.
            if (!FYukleniyor)
                alan() = v;
        });
    }
}

QWidget *TEngineAyarEkran::sayfaGenel()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("SayfaGenel"));
    auto *l = new QVBoxLayout(s);
    // Makes a check box and records it in FKutular together with an accessor for its draft field.
    // That one entry serves both directions: olustur connects the writing, and kontrollerYukle
    // reads the value through it. A new box made this way therefore needs no further code.
    auto kutu = [&](const char *ad, const char *metin, std::function<bool &()> alan) {
        auto *k = new QCheckBox(QString::fromLatin1(metin), s);
        k->setObjectName(QString::fromLatin1(ad));
        FKutular.push_back({k, std::move(alan)});
        l->addWidget(k);
        return k;
    };
    // The accessors keep this reference for as long as the dialog lives. The draft's values may
    // change, but the draft object must not be replaced, or the check boxes would write to freed
    // memory.
    auto &D = FTaslak->D;
    kutu("PromptPerformansYuksek", "High Performance", [&D]() -> bool & { return D.PromptPerformansYuksek; });
    kutu("PromptFareGizle", "Auto Hide Mouse", [&D]() -> bool & { return D.PromptFareGizle; });
    auto *satir = new QHBoxLayout;
    satir->addWidget(baslik(QStringLiteral("PromptBosEkranBaslik"), QStringLiteral("Blank Screen"), s));
    PromptBosEkran = new QComboBox(s);
    PromptBosEkran->setObjectName(QStringLiteral("PromptBosEkran"));
    PromptBosEkran->setMinimumWidth(180);
    satir->addWidget(PromptBosEkran);
    satir->addStretch();
    l->addLayout(satir);
    // The draft takes the entry's text, not its index, so the order of the list can change without
    // changing the meaning of the value.
    connect(PromptBosEkran, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!FYukleniyor)
            FTaslak->D.PromptBosEkran = t;
    });
    kutu("PromptLog", "Logging", [&D]() -> bool & { return D.LogAktif; });
    kutu("PromptLoop", "Loop", [&D]() -> bool & { return D.PromptDongu; });
    kutu("PromptInfoPanel", "Info Panel", [&D]() -> bool & { return D.PromptInfoPanel; });
    kutu("PromptEkranUstte", "Keep Window On Top", [&D]() -> bool & { return D.PromptEkranUstte; });
    l->addStretch();
    return s;
}

QWidget *TEngineAyarEkran::sayfaOkuma()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("SayfaOkuma"));
    auto *l = new QHBoxLayout(s);
    auto *sol = new QVBoxLayout;
    l->addLayout(sol, 1);

    auto *ust = new QHBoxLayout;
    ust->addWidget(baslik(QStringLiteral("PointerTipBaslik"), QStringLiteral("Type"), s));
    PointerTipCmb = new QComboBox(s);
    PointerTipCmb->setObjectName(QStringLiteral("PointerTipCmb"));
    PointerTipCmb->addItems({QStringLiteral("Arrow"), QStringLiteral("Highlight")});
    ust->addWidget(PointerTipCmb);
    PointerGoster = new QToolButton(s);
    PointerGoster->setObjectName(QStringLiteral("PointerGoster"));
    PointerGoster->setCheckable(true);
    PointerGoster->setText(QStringLiteral("\u25C9"));
    PointerGoster->setToolTip(QStringLiteral("Show"));
    ust->addWidget(PointerGoster);
    ust->addStretch();
    sol->addLayout(ust);

    // The order of the pages matters: arrow is 0 and highlight is 1, the same as the entries of
    // PointerTipCmb and the type number in the draft. okumaGoster uses that number directly as the
    // page index.
    PointerSayfalar = new QStackedWidget(s);
    PointerSayfalar->setObjectName(QStringLiteral("PointerSayfalar"));
    sol->addWidget(PointerSayfalar, 1);

    // Arrow.
    auto *ok = new QWidget;
    ok->setObjectName(QStringLiteral("PointerSayfaOk"));
    auto *okL = new QHBoxLayout(ok);
    auto *konumL = new QVBoxLayout;
    konumL->addWidget(baslik(QStringLiteral("PointerOkKonumBaslik"), QStringLiteral("Position"), ok));
    PointerOkKonum = new QSlider(Qt::Vertical, ok);
    PointerOkKonum->setObjectName(QStringLiteral("PointerOkKonum"));
    PointerOkKonum->setRange(0, 100);
    PointerOkKonum->setTickInterval(5);
    PointerOkKonum->setTickPosition(QSlider::TicksRight);
    PointerOkKonum->setInvertedAppearance(true);   // 0 at the top, like the arrow
    PointerOkKonum->setFixedHeight(170);
    konumL->addWidget(PointerOkKonum, 0, Qt::AlignHCenter);
    konumL->addStretch();
    okL->addLayout(konumL);
    okL->addSpacing(16);
    auto *secenekL = new QVBoxLayout;
    PointerOkYerSol = new QToolButton(ok);
    PointerOkYerSol->setObjectName(QStringLiteral("PointerOkYerSol"));
    PointerOkYerSol->setText(QStringLiteral("\u25B6"));
    PointerOkYerSol->setToolTip(QStringLiteral("On Left"));
    PointerOkYerSag = new QToolButton(ok);
    PointerOkYerSag->setObjectName(QStringLiteral("PointerOkYerSag"));
    PointerOkYerSag->setText(QStringLiteral("\u25C0"));
    PointerOkYerSag->setToolTip(QStringLiteral("On Right"));
    for (QToolButton *b : {PointerOkYerSol, PointerOkYerSag})
        b->setCheckable(true);
    auto *yer = new QButtonGroup(ok);
    yer->setExclusive(true);
    yer->addButton(PointerOkYerSol);
    yer->addButton(PointerOkYerSag);
    auto *yerL = new QHBoxLayout;
    yerL->addWidget(PointerOkYerSol);
    yerL->addWidget(PointerOkYerSag);
    yerL->addStretch();
    secenekL->addSpacing(20);
    secenekL->addLayout(yerL);
    secenekL->addSpacing(12);
    auto *renkL = new QHBoxLayout;
    renkL->addWidget(baslik(QStringLiteral("PointerOkRenkBaslik"), QStringLiteral("Color:"), ok));
    PointerOkRenk = new QToolButton(ok);
    PointerOkRenk->setObjectName(QStringLiteral("PointerOkRenk"));
    PointerOkRenk->setPopupMode(QToolButton::InstantPopup);
    PointerOkRenk->setIconSize(QSize(40, 16));
    renkL->addWidget(PointerOkRenk);
    renkL->addStretch();
    secenekL->addLayout(renkL);
    secenekL->addStretch();
    okL->addLayout(secenekL, 1);
    auto *menu = new QMenu(PointerOkRenk);
    menu->setObjectName(QStringLiteral("PointerOkRenkMenu"));
    auto *izgara = new QWidget(menu);
    auto *izgaraL = new QGridLayout(izgara);
    izgaraL->setSpacing(2);
    const auto &renkler = TEngineAyarTaslak::RenkListe();
    for (int i = 0; i < renkler.size(); ++i) {
        auto *b = new QToolButton(izgara);
        b->setObjectName(QStringLiteral("PointerOkRenk_%1").arg(i));
        b->setIcon(renkSimge(renkler.at(i)));
        b->setIconSize(QSize(20, 14));
        b->setAutoRaise(true);
        // A copy for the handler, which runs long after this loop has ended.
        const quint32 renk = renkler.at(i);
        // A click on a widget embedded in a menu does not close the menu by itself, so the handler
        // does it. Only a user's click gets here, hence no check of FYukleniyor.
        connect(b, &QToolButton::clicked, this, [this, renk, menu] {
            FTaslak->OkRenkAyarla(renk);
            menu->close();
            okumaGoster();
        });
        // Five swatches to a row: colour 7 goes to row 7 / 5 = 1, column 7 % 5 = 2.
        izgaraL->addWidget(b, i / 5, i % 5);
    }
    auto *eylem = new QWidgetAction(menu);
    eylem->setDefaultWidget(izgara);
    menu->addAction(eylem);
    PointerOkRenk->setMenu(menu);
    PointerSayfalar->addWidget(ok);

    // Highlight.
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("PointerSayfaBar"));
    auto *barL = new QGridLayout(bar);
    // Adds one row with a caption, a slider and a percentage label. The slider is the return
    // value; the label goes out through yuzde, a reference to the caller's pointer, because
    // okumaGoster needs it later to write the number.
    auto kaydirici = [&](int satir, const char *ad, const char *baslikAd, const char *metin, int alt, int ustD,
                         QLabel *&yuzde) {
        barL->addWidget(baslik(QString::fromLatin1(baslikAd), QString::fromLatin1(metin), bar), satir, 0);
        auto *k = new QSlider(Qt::Horizontal, bar);
        k->setObjectName(QString::fromLatin1(ad));
        k->setRange(alt, ustD);
        barL->addWidget(k, satir, 1);
        yuzde = new QLabel(bar);
        yuzde->setObjectName(QString::fromLatin1(ad) + QStringLiteral("Yuzde"));
        yuzde->setMinimumWidth(40);
        barL->addWidget(yuzde, satir, 2);
        return k;
    };
    PointerBarKonum =
        kaydirici(0, "PointerBarKonum", "PointerBarKonumBaslik", "Position", 20, 80, PointerBarKonumYuzde);
    PointerBarBoyut = kaydirici(1, "PointerBarBoyut", "PointerBarBoyutBaslik", "Gap", 20, 80, PointerBarBoyutYuzde);
    PointerBarAlfa = kaydirici(2, "PointerBarAlfa", "PointerBarAlfaBaslik", "Opacity", 5, 80, PointerBarAlfaYuzde);
    barL->setRowStretch(3, 1);
    PointerSayfalar->addWidget(bar);

    auto *sag = new QVBoxLayout;
    l->addLayout(sag);
    auto *onizleme = new TIsaretciOnizleme(s);
    onizleme->setObjectName(QStringLiteral("PointerOnizleme"));
    // The member is a plain widget pointer, as the preview class is known only inside this source
    // file. okumaGoster casts it back without a check, so no other kind of widget may be stored
    // here.
    PointerOnizleme = onizleme;
    sag->addWidget(PointerOnizleme);
    auto *sifirla = new QPushButton(QStringLiteral("Reset To Default"), s);
    sifirla->setObjectName(QStringLiteral("PointerSifirla"));
    sifirla->setAutoDefault(false);
    sag->addWidget(sifirla);
    sag->addStretch();

    connect(PointerTipCmb, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1 means that nothing is selected and must not reach the draft as a type.
        if (FYukleniyor || i < 0)
            return;
        FTaslak->D.IsaretciTurSira = i;
        okumaGoster();
    });
    connect(PointerGoster, &QToolButton::toggled, this, [this](bool v) {
        if (!FYukleniyor)
            FTaslak->D.IsaretciGoster = v;
    });
    // Only the right-hand button is connected. The group is exclusive, so choosing left switches
    // this button off and arrives here with v false.
    connect(PointerOkYerSag, &QToolButton::toggled, this, [this](bool v) {
        if (FYukleniyor)
            return;
        FTaslak->D.IsaretciSagda = v;
        okumaGoster();
    });
    connect(PointerOkKonum, &QSlider::valueChanged, this, [this](int v) {
        if (FYukleniyor)
            return;
        FTaslak->OkKonumAyarla(v);
        // okumaGoster sets this same slider again from the draft. It raises FYukleniyor while
        // doing so, which keeps the handler from calling itself.
        okumaGoster();
    });
    // Connects one slider to one setter of the draft, given as a member pointer, so the three band
    // sliders share the same handler. The setter may adjust the value, and okumaGoster then shows
    // what the draft really holds.
    const auto barBagla = [this](QSlider *k, void (TEngineAyarTaslak::*ayarla)(int)) {
        connect(k, &QSlider::valueChanged, this, [this, ayarla](int v) {
            // A change that comes while the dialog is hidden is ignored too, so only a visible
            // slider can alter the band.
            if (FYukleniyor || !isVisible())
                return;
            (FTaslak.get()->*ayarla)(v);
            okumaGoster();
        });
    };
    barBagla(PointerBarKonum, &TEngineAyarTaslak::BarKonumAyarla);
    barBagla(PointerBarBoyut, &TEngineAyarTaslak::BarBoyutAyarla);
    barBagla(PointerBarAlfa, &TEngineAyarTaslak::BarAlfaAyarla);
    connect(sifirla, &QPushButton::clicked, this, [this] {
        FTaslak->IsaretciSifirla();
        okumaGoster();
    });
    return s;
}

QWidget *TEngineAyarEkran::sayfaKumanda()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("SayfaKumanda"));
    auto *l = new QVBoxLayout(s);
    auto &D = FTaslak->D;

    auto *ters = new QGroupBox(QStringLiteral("Revert Scrolling"), s);
    ters->setObjectName(QStringLiteral("KontrolTersGrup"));
    auto *tersL = new QVBoxLayout(ters);
    // As on the General page, but the parent and layout are passed in, since the boxes go into two
    // different groups. The pair in FKutular is again all that is needed for loading and storing.
    auto kutu = [&](QWidget *sahip, QBoxLayout *lay, const char *ad, const char *metin, std::function<bool &()> alan) {
        auto *k = new QCheckBox(QString::fromLatin1(metin), sahip);
        k->setObjectName(QString::fromLatin1(ad));
        FKutular.push_back({k, std::move(alan)});
        lay->addWidget(k);
    };
    kutu(ters, tersL, "KontrolTersTuslar", "Revert Up-Down Keys", [&D]() -> bool & { return D.KontrolTersTuslar; });
    kutu(ters, tersL, "KontrolTersFare", "Revert Mouse Wheel", [&D]() -> bool & { return D.KontrolTersFare; });
    kutu(ters, tersL, "KontrolTersJOG", "Revert JOG Scroller", [&D]() -> bool & { return D.KontrolTersJOG; });
    kutu(ters, tersL, "KontrolTersRF", "Revert RF Slider", [&D]() -> bool & { return D.KontrolTersRF; });
    l->addWidget(ters);

    auto *oynat = new QGroupBox(QStringLiteral("Playback Behavior"), s);
    oynat->setObjectName(QStringLiteral("PromptOynatGrup"));
    auto *oynatL = new QVBoxLayout(oynat);
    auto *hiz = new QHBoxLayout;
    hiz->addWidget(baslik(QStringLiteral("PromptHizFaktorBaslik"), QStringLiteral("Speed Factor"), oynat));
    PromptHizFaktor = new QComboBox(oynat);
    PromptHizFaktor->setObjectName(QStringLiteral("PromptHizFaktor"));
    hiz->addWidget(PromptHizFaktor);
    hiz->addStretch();
    oynatL->addLayout(hiz);
    kutu(oynat, oynatL, "PromptHizMakArtir", "Boost Max Speed", [&D]() -> bool & { return D.PromptHizMakArtir; });
    auto *git = new QHBoxLayout;
    git->addWidget(
        baslik(QStringLiteral("KontrolBasSonGitBaslik"), QStringLiteral("Hold Prev/Next to jump to ends"), oynat));
    KontrolBasSonGit = new QComboBox(oynat);
    KontrolBasSonGit->setObjectName(QStringLiteral("KontrolBasSonGit"));
    KontrolBasSonGit->addItems(TEngineAyarTaslak::BasSonGitListe());
    git->addWidget(KontrolBasSonGit);
    git->addWidget(baslik(QStringLiteral("KontrolBasSonGitBirim"), QStringLiteral("(sec)"), oynat));
    git->addStretch();
    oynatL->addLayout(git);
    l->addWidget(oynat);
    l->addStretch();

    connect(PromptHizFaktor, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!FYukleniyor)
            FTaslak->D.HizCarpanMetin = t;
    });
    connect(KontrolBasSonGit, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The first entry is stored as 0 without looking at its text; a later one is read as a
        // number, so an entry "3" is stored as 3. kontrollerYukle goes back from the number to the
        // index through BasSonGitSira.
        if (!FYukleniyor && i >= 0)
            FTaslak->D.KontrolBasSonGit = i == 0 ? 0 : TEngineAyarTaslak::BasSonGitListe().at(i).toInt();
    });
    return s;
}

QWidget *TEngineAyarEkran::sayfaCikis()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("SayfaCikis"));
    auto *l = new QVBoxLayout(s);
    CikisSayfalar = new QTabWidget(s);
    CikisSayfalar->setObjectName(QStringLiteral("CikisSayfalar"));
    l->addWidget(CikisSayfalar);
    auto &D = FTaslak->D;
    // Also returns the box, because NdiAktif needs it for a second connection that enables its
    // panel.
    auto kutu = [&](QWidget *sahip, QBoxLayout *lay, const char *ad, const char *metin, std::function<bool &()> alan) {
        auto *k = new QCheckBox(QString::fromLatin1(metin), sahip);
        k->setObjectName(QString::fromLatin1(ad));
        FKutular.push_back({k, std::move(alan)});
        lay->addWidget(k);
        return k;
    };

    // Display.
    auto *ekran = new QWidget;
    ekran->setObjectName(QStringLiteral("CikisSayfaEkran"));
    auto *ekranL = new QVBoxLayout(ekran);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    PromptEkranSira = new QComboBox(ekran);
    PromptEkranSira->setObjectName(QStringLiteral("PromptEkranSira"));
    form->addRow(baslik(QStringLiteral("PromptEkranSiraBaslik"), QStringLiteral("Main Display"), ekran),
                 PromptEkranSira);
    PromptCozunurluk = new QComboBox(ekran);
    PromptCozunurluk->setObjectName(QStringLiteral("PromptCozunurluk"));
    PromptCozunurluk->setMinimumWidth(200);
    form->addRow(baslik(QStringLiteral("PromptCozunurlukBaslik"), QStringLiteral("Display Resolution"), ekran),
                 PromptCozunurluk);
    PromptDokuBoyut = new QComboBox(ekran);
    PromptDokuBoyut->setObjectName(QStringLiteral("PromptDokuBoyut"));
    PromptDokuBoyut->addItems(TEngineAyarTaslak::DokuListe());
    form->addRow(baslik(QStringLiteral("PromptDokuBoyutBaslik"), QStringLiteral("Texture Size"), ekran),
                 PromptDokuBoyut);
    ekranL->addLayout(form);
    kutu(ekran, ekranL, "OutputEkranFlip", "Flip Display", [&D]() -> bool & { return D.YayinEkranFlip; });
    kutu(ekran, ekranL, "OutputEkranMirror", "Mirror Display", [&D]() -> bool & { return D.YayinEkranMirror; });
    kutu(ekran, ekranL, "OutDispYerlesimHatirla", "Remember Last Screen Layout",
         [&D]() -> bool & { return D.EkranYerlesimHatirla; });
    ekranL->addStretch();
    CikisSayfalar->addTab(ekran, QStringLiteral("Display"));

    // SDI.
    auto *sdi = new QWidget;
    sdi->setObjectName(QStringLiteral("CikisSayfaSdi"));
    auto *sdiL = new QVBoxLayout(sdi);
    kutu(sdi, sdiL, "OutputEkranGizle", "Hide Main During SDI Output",
         [&D]() -> bool & { return D.YayinCikistaEkranGizle; });
    auto *sdiForm = new QFormLayout;
    sdiForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    OutputDecklink = new QComboBox(sdi);
    OutputDecklink->setObjectName(QStringLiteral("OutputDecklink"));
    OutputDecklink->setMinimumWidth(260);
    sdiForm->addRow(baslik(QStringLiteral("OutputDecklinkBaslik"), QStringLiteral("Output Device"), sdi),
                    OutputDecklink);
    OutputDecklinkMod = new QComboBox(sdi);
    OutputDecklinkMod->setObjectName(QStringLiteral("OutputDecklinkMod"));
    OutputDecklinkMod->setMinimumWidth(260);
    sdiForm->addRow(baslik(QStringLiteral("OutputDecklinkModBaslik"), QStringLiteral("Output Format"), sdi),
                    OutputDecklinkMod);
    OutputDecklinkModBilgi = new QLabel(sdi);
    OutputDecklinkModBilgi->setObjectName(QStringLiteral("OutputDecklinkModBilgi"));
    sdiForm->addRow(QString(), OutputDecklinkModBilgi);
    sdiL->addLayout(sdiForm);
    kutu(sdi, sdiL, "OutputCihazFlip", "Flip Output", [&D]() -> bool & { return D.YayinCihazFlip; });
    kutu(sdi, sdiL, "OutputCihazMirror", "Mirror Output", [&D]() -> bool & { return D.YayinCihazMirror; });
    sdiL->addStretch();
    CikisSayfalar->addTab(sdi, QStringLiteral("SDI Output"));

    // IP stream.
    auto *ndi = new QWidget;
    ndi->setObjectName(QStringLiteral("CikisSayfaNdi"));
    auto *ndiL = new QVBoxLayout(ndi);
    auto *aktifL = new QHBoxLayout;
    NdiAktif = kutu(ndi, aktifL, "NdiAktif", "Active", [&D]() -> bool & { return D.NdiAktif; });
    aktifL->addWidget(bilgiIsaret(QStringLiteral("NdiAktifBilgi"),
                                  QStringLiteral("You must restart the application for the changes to take effect!"),
                                  ndi));
    aktifL->addStretch();
    ndiL->addLayout(aktifL);
    // The stream settings other than the Active box sit on this one panel, so enabling or
    // disabling it covers them together.
    NdiAyarPanel = new QWidget(ndi);
    NdiAyarPanel->setObjectName(QStringLiteral("NdiAyarPanel"));
    auto *panelL = new QVBoxLayout(NdiAyarPanel);
    panelL->setContentsMargins(0, 0, 0, 0);
    auto *ndiForm = new QFormLayout;
    ndiForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    NdiYayinAdi = new QLineEdit(NdiAyarPanel);
    NdiYayinAdi->setObjectName(QStringLiteral("NdiYayinAdi"));
    NdiYayinAdi->setMinimumWidth(260);
    ndiForm->addRow(baslik(QStringLiteral("NdiYayinAdiBaslik"), QStringLiteral("Stream Name"), NdiAyarPanel),
                    NdiYayinAdi);
    auto *presetL = new QHBoxLayout;
    const char *presetler[] = {"Full", "Half", "Low"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QPushButton(QString::fromLatin1(presetler[i]), NdiAyarPanel);
        b->setObjectName(QStringLiteral("NdiPreset%1").arg(i + 1));
        b->setProperty("tag", i + 1);
        b->setFlat(true);
        b->setAutoDefault(false);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(
            QStringLiteral("QPushButton{color:#2a6fdb;text-decoration:underline;border:none;padding:2px 6px;}"));
        connect(b, &QPushButton::clicked, this, [this, i] {
            // Presets are numbered from 1: the second button, i = 1, asks for preset 2. A preset
            // can touch several values at once, so the controls are reloaded from the draft
            // instead of being set one by one.
            FTaslak->NdiPresetSec(i + 1);
            kontrollerYukle();
        });
        presetL->addWidget(b);
    }
    presetL->addStretch();
    ndiForm->addRow(baslik(QStringLiteral("NdiPresetBaslik"), QStringLiteral("Preset"), NdiAyarPanel), presetL);
    auto *cozL = new QHBoxLayout;
    NdiCozunurluk = new QComboBox(NdiAyarPanel);
    NdiCozunurluk->setObjectName(QStringLiteral("NdiCozunurluk"));
    NdiCozunurluk->setMinimumWidth(200);
    cozL->addWidget(NdiCozunurluk);
    cozL->addWidget(bilgiIsaret(QStringLiteral("NdiCozunurlukBilgi"),
                                QStringLiteral("High settings may reduce performance of computer and network!"),
                                NdiAyarPanel));
    cozL->addStretch();
    ndiForm->addRow(baslik(QStringLiteral("NdiCozunurlukBaslik"), QStringLiteral("Resolution"), NdiAyarPanel), cozL);
    NdiFps = new QComboBox(NdiAyarPanel);
    NdiFps->setObjectName(QStringLiteral("NdiFps"));
    ndiForm->addRow(baslik(QStringLiteral("NdiFpsBaslik"), QStringLiteral("Frame Rate"), NdiAyarPanel), NdiFps);
    panelL->addLayout(ndiForm);
    kutu(NdiAyarPanel, panelL, "NdiInterlace", "Interlaced", [&D]() -> bool & { return D.NdiInterlace; });
    kutu(NdiAyarPanel, panelL, "NdiFlip", "Flip Stream", [&D]() -> bool & { return D.NdiFlip; });
    kutu(NdiAyarPanel, panelL, "NdiMirror", "Mirror Stream", [&D]() -> bool & { return D.NdiMirror; });
    ndiL->addWidget(NdiAyarPanel);
    ndiL->addStretch();
    CikisSayfalar->addTab(ndi, QStringLiteral(" IP Stream "));

    connect(PromptEkranSira, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FYukleniyor && i >= 0)
            FTaslak->D.PromptEkranSira = i;
    });
    connect(PromptDokuBoyut, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FYukleniyor && i >= 0)
            FTaslak->D.YayinDokuSecenek = i;
    });
    // Shared by the display and the stream resolution. Each call names the draft field as a member
    // pointer, so the handler finds the right one when the user picks an entry.
    const auto cozunurlukBagla = [this](QComboBox *k, QString TEngineAyarDeger::*alan) {
        connect(k, &QComboBox::currentIndexChanged, this, [this, k, alan](int i) {
            if (FYukleniyor || i < 0)
                return;
            QStringList l;
            // The texts are read from the combo itself, so the index i and the list handed to the
            // draft are sure to match.
            for (int j = 0; j < k->count(); ++j)
                l << k->itemText(j);
            // The draft has the last word on the choice. If the user picks entry 3 and the answer
            // is 1, the box is moved to 1, with its signals blocked so that the correction is not
            // handled as another choice.
            const int secilen = FTaslak->CozunurlukSec(l, i, FTaslak->D.*alan);
            if (secilen != i) {
                const QSignalBlocker b(k);
                k->setCurrentIndex(secilen);
            }
        });
    };
    cozunurlukBagla(PromptCozunurluk, &TEngineAyarDeger::YayinCozunurluk);
    cozunurlukBagla(NdiCozunurluk, &TEngineAyarDeger::NdiCozunurluk);
    connect(NdiFps, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        if (!FYukleniyor)
            FTaslak->D.NdiFps = t;
    });
    // textEdited comes only from the user's typing and not from setText, so this handler needs no
    // check of FYukleniyor.
    connect(NdiYayinAdi, &QLineEdit::textEdited, this, [this](const QString &t) { FTaslak->D.NdiYayinAdi = t; });
    // Not held back by FYukleniyor: when loading changes the box, the panel follows as well.
    connect(NdiAktif, &QCheckBox::toggled, NdiAyarPanel, &QWidget::setEnabled);
    connect(OutputDecklink, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FYukleniyor || i < 0)
            return;
        FTaslak->DecklinkCihazSec(i);
        // The formats on offer belong to the chosen device, so both lists are filled again from
        // the draft, not just the selection.
        decklinkGoster();
    });
    connect(OutputDecklinkMod, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (FYukleniyor || i < 0)
            return;
        FTaslak->DecklinkModSec(i);
        // A new format leaves the lists as they are; only the description below them has to
        // follow.
        OutputDecklinkModBilgi->setText(FTaslak->DecklinkModBilgi());
    });
    return s;
}

QWidget *TEngineAyarEkran::sayfaAg()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("SayfaAg"));
    auto *l = new QGridLayout(s);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    NetIP = new QLabel(s);
    NetIP->setObjectName(QStringLiteral("NetIP"));
    NetIP->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(baslik(QStringLiteral("NetIPBaslik"), QStringLiteral("Engine IP:"), s), NetIP);
    NetPort = new QSpinBox(s);
    NetPort->setObjectName(QStringLiteral("NetPort"));
    NetPort->setRange(TEngineAyarTaslak::PortAlt, TEngineAyarTaslak::PortUst);
    NetPort->setToolTip(QStringLiteral("Default is 6710"));
    form->addRow(baslik(QStringLiteral("NetPortBaslik"), QStringLiteral("Engine Port:"), s), NetPort);
    l->addLayout(form, 0, 0, 1, 2);

    auto *aktifL = new QHBoxLayout;
    NetAktif = new QCheckBox(QStringLiteral("Allow remote control over network"), s);
    NetAktif->setObjectName(QStringLiteral("NetAktif"));
    NetAktif->setToolTip(QStringLiteral("You can always connect from the same computer."));
    FKutular.push_back({NetAktif, [this]() -> bool & { return FTaslak->D.NetAktif; }});
    aktifL->addWidget(NetAktif);
    aktifL->addWidget(bilgiIsaret(QStringLiteral("NetAktifBilgi"),
                                  QStringLiteral("You must restart the application for the changes to take effect!"),
                                  s));
    aktifL->addStretch();
    l->addLayout(aktifL, 1, 0, 1, 2);

    NetGrup = new QGroupBox(s);
    NetGrup->setObjectName(QStringLiteral("NetGrup"));
    auto *grupL = new QVBoxLayout(NetGrup);
    auto *tumu = new QRadioButton(QStringLiteral("Allow all connections"), NetGrup);
    tumu->setObjectName(QStringLiteral("NetAdresTumu"));
    auto *kisitla = new QRadioButton(QStringLiteral("Allow these IP addresses only:"), NetGrup);
    kisitla->setObjectName(QStringLiteral("NetAdresKisitla"));
    // The ids carry the meaning: 0 allows all connections, 1 only the listed addresses. The toggle
    // handler and kontrollerYukle both rely on these numbers.
    NetAdresSecim = new QButtonGroup(NetGrup);
    NetAdresSecim->addButton(tumu, 0);
    NetAdresSecim->addButton(kisitla, 1);
    grupL->addWidget(tumu);
    grupL->addWidget(kisitla);
    NetAdresGrup = new QWidget(NetGrup);
    NetAdresGrup->setObjectName(QStringLiteral("NetAdresGrup"));
    auto *adresL = new QGridLayout(NetAdresGrup);
    adresL->setContentsMargins(20, 0, 0, 0);
    NetAdresGir = new QLineEdit(NetAdresGrup);
    NetAdresGir->setObjectName(QStringLiteral("NetAdresGir"));
    NetAdresGir->setMaxLength(100);
    NetAdresGir->setPlaceholderText(QStringLiteral("Enter a client IP address"));
    // Limits typing to digits and dots and nothing more: "1..2" can still be entered. Whether the
    // text is an address is decided by the draft's AdresEkle.
    NetAdresGir->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), NetAdresGir));
    auto *ekle = new QToolButton(NetAdresGrup);
    ekle->setObjectName(QStringLiteral("NetAdresEkle"));
    ekle->setText(QStringLiteral("+"));
    auto *sil = new QToolButton(NetAdresGrup);
    sil->setObjectName(QStringLiteral("NetAdresSil"));
    sil->setText(QStringLiteral("-"));
    NetAdresListe = new QListWidget(NetAdresGrup);
    NetAdresListe->setObjectName(QStringLiteral("NetAdresListe"));
    adresL->addWidget(NetAdresGir, 0, 0);
    adresL->addWidget(ekle, 0, 1);
    adresL->addWidget(NetAdresListe, 1, 0);
    adresL->addWidget(sil, 1, 1, Qt::AlignTop);
    grupL->addWidget(NetAdresGrup);
    l->addWidget(NetGrup, 2, 0);

    auto *aktifKutu = new QVBoxLayout;
    aktifKutu->addWidget(baslik(QStringLiteral("NetAktifListeBaslik"), QStringLiteral("Active Clients:"), s));
    NetAktifListe = new QListWidget(s);
    NetAktifListe->setObjectName(QStringLiteral("NetAktifListe"));
    aktifKutu->addWidget(NetAktifListe);
    l->addLayout(aktifKutu, 2, 1);
    l->setColumnStretch(0, 3);
    l->setColumnStretch(1, 2);

    connect(NetPort, &QSpinBox::valueChanged, this, [this](int v) {
        if (!FYukleniyor)
            FTaslak->D.NetPort = v;
    });
    connect(NetAktif, &QCheckBox::toggled, NetGrup, &QWidget::setEnabled);
    connect(NetAdresSecim, &QButtonGroup::idToggled, this, [this](int id, bool acik) {
        // Changing the choice sends two signals, one for the button going off and one for the
        // button going on. Only the second is acted on.
        if (!acik)
            return;
        // Done before the FYukleniyor check, so that the address area is also switched when the
        // change comes from loading.
        NetAdresGrup->setEnabled(id == 1);
        if (!FYukleniyor)
            FTaslak->D.NetAdresKisitla = id == 1;
    });
    connect(ekle, &QToolButton::clicked, this, &TEngineAyarEkran::adresEkle);
    connect(NetAdresGir, &QLineEdit::returnPressed, this, &TEngineAyarEkran::adresEkle);
    connect(sil, &QToolButton::clicked, this, [this] {
        // The draft removes the entry and answers with the row to select next. The current row is
        // -1 when nothing is selected, and it is passed on as it is. The list is then rebuilt from
        // the draft, so the two cannot drift apart.
        const int yeni = FTaslak->AdresSil(NetAdresListe->currentRow());
        NetAdresListe->clear();
        NetAdresListe->addItems(FTaslak->D.NetAdresListe);
        NetAdresListe->setCurrentRow(yeni);
    });
    return s;
}

QWidget *TEngineAyarEkran::sayfaCC()
{
    auto *s = new QWidget;
    s->setObjectName(QStringLiteral("SayfaCC"));
    auto *l = new QVBoxLayout(s);
    CCSayfalar = new QTabWidget(s);
    CCSayfalar->setObjectName(QStringLiteral("CCSayfalar"));
    l->addWidget(CCSayfalar);

    auto *genel = new QWidget;
    auto *genelL = new QFormLayout(genel);
    auto *aktif = new QCheckBox(QStringLiteral("Active"), genel);
    aktif->setObjectName(QStringLiteral("CCGenel_Aktif"));
    FKutular.push_back({aktif, [this]() -> bool & { return FTaslak->D.CC.Aktif; }});
    genelL->addRow(aktif);
    CCGenel_SatirAdet = new QSpinBox(genel);
    CCGenel_SatirAdet->setObjectName(QStringLiteral("CCGenel_SatirAdet"));
    CCGenel_SatirAdet->setRange(1, 5);
    genelL->addRow(QStringLiteral("Lines"), CCGenel_SatirAdet);
    CCGenel_SureSiyah = new QSpinBox(genel);
    CCGenel_SureSiyah->setObjectName(QStringLiteral("CCGenel_SureSiyah"));
    CCGenel_SureSiyah->setRange(0, 60);
    genelL->addRow(QStringLiteral("Timeout To Black"), CCGenel_SureSiyah);
    CCListe = new QListWidget(genel);
    CCListe->setObjectName(QStringLiteral("CCListe"));
    // The rows are told apart by position: row 0 switches the first source and row 1 the second,
    // here, in the handler below and in kontrollerYukle. Reordering them would swap the two
    // settings.
    for (const char *ad : {"FAB Subtitler", "Text File"}) {
        auto *oge = new QListWidgetItem(QString::fromLatin1(ad), CCListe);
        oge->setFlags(oge->flags() | Qt::ItemIsUserCheckable);
        oge->setCheckState(Qt::Unchecked);
    }
    genelL->addRow(CCListe);
    CCSayfalar->addTab(genel, QStringLiteral("Main"));

    auto *fab = new QWidget;
    auto *fabL = new QFormLayout(fab);
    CCFab_IP = new QLineEdit(fab);
    CCFab_IP->setObjectName(QStringLiteral("CCFab_IP"));
    fabL->addRow(QStringLiteral("Address"), CCFab_IP);
    CCFab_Port = new QSpinBox(fab);
    CCFab_Port->setObjectName(QStringLiteral("CCFab_Port"));
    CCFab_Port->setRange(1, TEngineAyarTaslak::PortUst);
    fabL->addRow(QStringLiteral("Port"), CCFab_Port);
    CCFab_RestUrl = new QLineEdit(fab);
    CCFab_RestUrl->setObjectName(QStringLiteral("CCFab_RestUrl"));
    CCFab_RestUrl->setPlaceholderText(QString::fromLatin1(TEngineAyarTaslak::CCUrlIpucu));
    fabL->addRow(QStringLiteral("URL"), CCFab_RestUrl);
    CCFab_RestSayfa = new QLineEdit(fab);
    CCFab_RestSayfa->setObjectName(QStringLiteral("CCFab_RestSayfa"));
    CCFab_RestSayfa->setPlaceholderText(QString::fromLatin1(TEngineAyarTaslak::CCSayfaIpucu));
    fabL->addRow(QStringLiteral("Resource"), CCFab_RestSayfa);
    auto *varsayilan = new QPushButton(QStringLiteral("Defaults"), fab);
    varsayilan->setObjectName(QStringLiteral("CCFab_Varsayilan"));
    varsayilan->setFlat(true);
    varsayilan->setAutoDefault(false);
    fabL->addRow(varsayilan);
    CCSayfalar->addTab(fab, QStringLiteral("FAB Subtitler"));

    auto *dosya = new QWidget;
    auto *dosyaL = new QHBoxLayout(dosya);
    CCDosya_Konum = new QLineEdit(dosya);
    CCDosya_Konum->setObjectName(QStringLiteral("CCDosya_Konum"));
    auto *gozat = new QToolButton(dosya);
    gozat->setObjectName(QStringLiteral("CCDosya_KonumSec"));
    gozat->setText(QStringLiteral("..."));
    dosyaL->addWidget(CCDosya_Konum);
    dosyaL->addWidget(gozat);
    CCSayfalar->addTab(dosya, QStringLiteral("Text File"));

    // The handlers capture the object this refers to, the block inside the draft, so they stay
    // valid after this function returns, for as long as the draft object itself is kept.
    auto &CC = FTaslak->D.CC;
    connect(CCGenel_SatirAdet, &QSpinBox::valueChanged, this, [this, &CC](int v) {
        if (!FYukleniyor)
            CC.Genel_SatirAdet = v;
    });
    connect(CCGenel_SureSiyah, &QSpinBox::valueChanged, this, [this, &CC](int v) {
        if (!FYukleniyor)
            CC.Genel_SureSiyah = v;
    });
    connect(CCListe, &QListWidget::itemChanged, this, [this, &CC](QListWidgetItem *oge) {
        // itemChanged is also sent when code sets the check state, so without this test loading
        // the first row would already count as a user's change.
        if (FYukleniyor)
            return;
        const bool acik = oge->checkState() == Qt::Checked;
        if (CCListe->row(oge) == 0)
            CC.FabAktif = acik;
        else
            CC.DosyaAktif = acik;
        ccSayfaGoster();
    });
    // Has the draft renew the URL after the address or the port has changed, then shows the
    // result. The field always takes the draft's value, so a URL typed by hand can be replaced
    // here.
    const auto urlYenile = [this] {
        FTaslak->CCUrlYenile();
        const QSignalBlocker b(CCFab_RestUrl);
        CCFab_RestUrl->setText(FTaslak->D.CC.Fab_RestUrl);
    };
    connect(CCFab_IP, &QLineEdit::textEdited, this, [&CC, urlYenile](const QString &t) {
        CC.Fab_IP = t;
        urlYenile();
    });
    connect(CCFab_Port, &QSpinBox::valueChanged, this, [this, &CC, urlYenile](int v) {
        // A spin box reports values set by code as well, unlike textEdited of the line edits
        // around it, so this handler needs the check.
        if (FYukleniyor)
            return;
        CC.Fab_Port = v;
        urlYenile();
    });
    connect(CCFab_RestUrl, &QLineEdit::textEdited, this, [&CC](const QString &t) { CC.Fab_RestUrl = t; });
    connect(CCFab_RestSayfa, &QLineEdit::textEdited, this, [&CC](const QString &t) { CC.Fab_RestSayfa = t; });
    connect(CCDosya_Konum, &QLineEdit::textEdited, this, [&CC](const QString &t) { CC.Dosya_Konum = t; });
    connect(varsayilan, &QPushButton::clicked, this, [this] {
        FTaslak->CCVarsayilan();
        kontrollerYukle();
    });
    connect(gozat, &QToolButton::clicked, this, [this, &CC] {
        const QString yol = QFileDialog::getSaveFileName(this, QString(), CC.Dosya_Konum);
        // An empty path means the user cancelled; the earlier path then stays.
        if (yol.isEmpty())
            return;
        // Stored directly, because the setText below does not send textEdited and so would not
        // reach the draft.
        CC.Dosya_Konum = yol;
        CCDosya_Konum->setText(yol);
    });
    return s;
}

// ---- showing ----

void TEngineAyarEkran::showEvent(QShowEvent *olay)
{
    // Each show event loads afresh, so values left in the controls from an earlier, cancelled
    // round do not come back.
    FormShow();
    QDialog::showEvent(olay);
}

void TEngineAyarEkran::FormShow()
{
    Sayfalar->setTabVisible(5, false);
    CCSayfalar->setCurrentIndex(0);
    // Keeps the remembered page within the five visible ones: an index of 5, the hidden page,
    // would become 4.
    Sayfalar->setCurrentIndex(std::clamp(FSayfaSira, 0, 4));
    CikisSayfalar->setCurrentIndex(FCikisSayfaSira);
    CCSayfalar->setCurrentIndex(FCCSayfaSira);
    // The draft has to be loaded first, as kontrollerYukle takes its values from the draft and not
    // from the settings.
    FTaslak->Yukle();
    kontrollerYukle();
}

// Copies the whole draft into the controls. FYukleniyor stays set throughout, as otherwise the
// first control filled could make its handler write back while the others still show old values.
// The flag is simply cleared at the end and not restored, so this must not be called from inside
// another loading step.
void TEngineAyarEkran::kontrollerYukle()
{
    FYukleniyor = true;
    const TEngineAyarTaslak &t = *FTaslak;
    const TEngineAyarDeger &D = t.D;

    for (const TBagliKutu &b : FKutular)
        b.kutu->setChecked(b.alan());

    int secili = -1;
    // ListeIle returns the entries to show and reports through secili which of them stands for the
    // draft's value. The same variable is used for each list in turn, so every call must be
    // followed by its own comboDoldur.
    QStringList l = TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::BosEkranListe(), D.PromptBosEkran, secili);
    comboDoldur(PromptBosEkran, l, secili);
    l = TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::HizCarpanListe(), D.HizCarpanMetin, secili);
    comboDoldur(PromptHizFaktor, l, secili);
    KontrolBasSonGit->setCurrentIndex(t.BasSonGitSira());
    l = TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::CozunurlukListe(), D.YayinCozunurluk, secili);
    comboDoldur(PromptCozunurluk, l, secili);
    // Has to come after each refill, since the new items do not inherit the colour of the ones
    // that were cleared.
    ComboOgeRenk(PromptCozunurluk, TEngineAyarTaslak::CozunurlukKirmiziSira, TEngineAyarTaslak::CozunurlukKirmizi);
    comboDoldur(PromptEkranSira, t.EkranListe(), t.EkranSira());
    PromptDokuBoyut->setCurrentIndex(t.DokuSira());

    decklinkGoster();

    NdiYayinAdi->setText(D.NdiYayinAdi);
    l = TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::NdiCozunurlukListe(), D.NdiCozunurluk, secili);
    // Where no entry matches, the two stream lists show their first entry instead of staying
    // blank. The draft keeps its own value, since comboDoldur blocks the signal.
    comboDoldur(NdiCozunurluk, l, secili < 0 ? 0 : secili);
    l = TEngineAyarTaslak::ListeIle(TEngineAyarTaslak::NdiFpsListe(), D.NdiFps, secili);
    comboDoldur(NdiFps, l, secili < 0 ? 0 : secili);
    // Set explicitly, because toggled is sent only when the box really changes. If it is already
    // unchecked and the draft says inactive, no signal comes and the panel would stay enabled. The
    // same holds for NetGrup and NetAdresGrup below.
    NdiAyarPanel->setEnabled(D.NdiAktif);

    NetIP->setText(YerelIPAdres());
    NetPort->setValue(D.NetPort);
    NetGrup->setEnabled(D.NetAktif);
    NetAdresSecim->button(D.NetAdresKisitla ? 1 : 0)->setChecked(true);
    NetAdresGrup->setEnabled(D.NetAdresKisitla);
    NetAdresListe->clear();
    NetAdresListe->addItems(D.NetAdresListe);
    NetAktifListe->clear();
    NetAktifListe->addItems(t.AktifIstemciler());

    CCGenel_SatirAdet->setValue(D.CC.Genel_SatirAdet);
    CCGenel_SureSiyah->setValue(D.CC.Genel_SureSiyah);
    CCListe->item(0)->setCheckState(D.CC.FabAktif ? Qt::Checked : Qt::Unchecked);
    CCListe->item(1)->setCheckState(D.CC.DosyaAktif ? Qt::Checked : Qt::Unchecked);
    CCFab_IP->setText(D.CC.Fab_IP);
    CCFab_Port->setValue(D.CC.Fab_Port);
    CCFab_RestUrl->setText(D.CC.Fab_RestUrl);
    CCFab_RestSayfa->setText(D.CC.Fab_RestSayfa);
    CCDosya_Konum->setText(D.CC.Dosya_Konum);
    ccSayfaGoster();

    // The combo has two entries, so a stored type outside 0 and 1 is brought to the nearer one: 7
    // shows as highlight. okumaGoster does the same for the page and the preview.
    PointerTipCmb->setCurrentIndex(std::clamp(D.IsaretciTurSira, 0, 1));
    PointerGoster->setChecked(D.IsaretciGoster);
    PointerOkYerSol->setChecked(!D.IsaretciSagda);
    PointerOkYerSag->setChecked(D.IsaretciSagda);
    // Leaves FYukleniyor as it found it, so the flag is still set on return and is cleared only by
    // the next line.
    okumaGoster();
    FYukleniyor = false;
}

// Brings the reading page in line with the draft: the visible page, the sliders with their
// percentages, the colour button and the preview. Handlers call it after each change to the draft
// that can be seen there, and kontrollerYukle calls it as its last step.
void TEngineAyarEkran::okumaGoster()
{
    // The earlier state is kept and put back at the end. Called during loading the flag stays set,
    // called from a handler it returns to false.
    const bool eski = FYukleniyor;
    FYukleniyor = true;
    const TEngineAyarDeger &D = FTaslak->D;
    const int tur = std::clamp(D.IsaretciTurSira, 0, 1);
    PointerSayfalar->setCurrentIndex(tur);
    PointerOkKonum->setValue(D.IsaretciOkKonum);
    PointerBarKonum->setValue(D.IsaretciBarKonum);
    PointerBarBoyut->setValue(D.IsaretciBarBoyut);
    PointerBarAlfa->setValue(D.IsaretciBarAlfa);
    PointerOkRenk->setIcon(renkSimge(D.IsaretciOkRenk));
    // The sign goes in front of the number: 50 is shown as "%50".
    const auto yuzde = [](QSlider *k) { return QStringLiteral("%") + QString::number(k->value()); };
    PointerBarKonumYuzde->setText(yuzde(PointerBarKonum));
    PointerBarBoyutYuzde->setText(yuzde(PointerBarBoyut));
    PointerBarAlfaYuzde->setText(yuzde(PointerBarAlfa));
    auto *o = static_cast<TIsaretciOnizleme *>(PointerOnizleme);
    o->Tur = tur;
    // The preview takes the slider's value, not the draft's. A slider holds its value within its
    // range, so a band position of 90 would be drawn as 80, in agreement with the slider and its
    // percentage.
    o->OkKonum = PointerOkKonum->value();
    o->OkMaks = PointerOkKonum->maximum();
    o->OkRenk = QColor::fromRgba(D.IsaretciOkRenk);
    o->OkSagda = D.IsaretciSagda;
    o->BarKonum = PointerBarKonum->value();
    o->BarBoyut = PointerBarBoyut->value();
    o->BarAlfa = PointerBarAlfa->value();
    o->update();
    FYukleniyor = eski;
}

void TEngineAyarEkran::decklinkGoster()
{
    // Runs both inside kontrollerYukle and from the device handler, so the flag is restored to
    // what it was and not just cleared.
    const bool eski = FYukleniyor;
    FYukleniyor = true;
    comboDoldur(OutputDecklink, FTaslak->DecklinkCihazListe(), FTaslak->DecklinkCihazSira());
    comboDoldur(OutputDecklinkMod, FTaslak->DecklinkModListe(), FTaslak->DecklinkModSira());
    OutputDecklinkModBilgi->setText(FTaslak->DecklinkModBilgi());
    FYukleniyor = eski;
}

// Shows a source's own tab only while that source is switched on. Tab 0 is never touched, so at
// least one stays visible.
void TEngineAyarEkran::ccSayfaGoster()
{
    CCSayfalar->setTabVisible(1, FTaslak->D.CC.FabAktif);
    CCSayfalar->setTabVisible(2, FTaslak->D.CC.DosyaAktif);
}

void TEngineAyarEkran::NetAktifListeDoldur()
{
    // Has the draft renew its client list and then shows it, leaving the other controls and the
    // user's unsaved changes alone. kontrollerYukle shows the list the draft already has, without
    // this step.
    FTaslak->AktifIstemcilerYenile();
    NetAktifListe->clear();
    NetAktifListe->addItems(FTaslak->AktifIstemciler());
}

void TEngineAyarEkran::adresEkle()
{
    int secili = -1;
    // The draft checks the text, changes its list if need be, and sets secili to the row to
    // select. Only the outcome is handled here, so the rules for addresses stay in one place.
    const auto sonuc = FTaslak->AdresEkle(NetAdresGir->text(), secili);
    switch (sonuc) {
    // Empty input is passed over without a message.
    case TEngineAyarTaslak::TAdresSonuc::Bos: return;
    case TEngineAyarTaslak::TAdresSonuc::Dolu: mesaj(TEngineAyarTaslak::AdresMesaj(sonuc)); return;
    case TEngineAyarTaslak::TAdresSonuc::Gecersiz:
        // The text is left in the field to be corrected. The focus is set before the message,
        // which is modal by default and holds up this method until it is closed.
        NetAdresGir->setFocus();
        mesaj(TEngineAyarTaslak::AdresMesaj(sonuc));
        return;
    case TEngineAyarTaslak::TAdresSonuc::Eklendi:
        // A new address is at the end of the draft's list, so last() is the one just added, in the
        // form the draft stored. The case then runs on into the next one to select the row and
        // empty the field.
        NetAdresListe->addItem(FTaslak->D.NetAdresListe.last());
        [[fallthrough]];
    // Reached directly when nothing was added: the list does not grow, and the row named by secili
    // is selected.
    case TEngineAyarTaslak::TAdresSonuc::Secildi:
        NetAdresListe->setCurrentRow(secili);
        NetAdresGir->clear();
        return;
    }
}

// ---- buttons ----

// Apply applies and saves; OK does the same and closes. A failed save keeps the
// dialog open with the reason.
bool TEngineAyarEkran::UygulaKaydet()
{
    // Applying comes before saving, so if the save fails, the engine has already been handed the
    // new values.
    FTaslak->Uygula();
    QString hata;
    if (!FTaslak->Kaydet(&hata)) {
        TProYardimci::GunlukYaz(QStringLiteral("Engine settings not saved: ") + hata);
        mesaj(QStringLiteral("The settings could not be saved: ") + hata);
        return false;
    }
    return true;
}

void TEngineAyarEkran::KomutUygulaClick() { UygulaKaydet(); }

void TEngineAyarEkran::KomutTamamClick()
{
    // Closes only after a successful save. accept() ends in done() with Accepted, which leaves out
    // the draft's Vazgec.
    if (UygulaKaydet())
        accept();
}

void TEngineAyarEkran::KomutVazgecClick() { reject(); }

// accept(), reject(), Escape and the close box all pass through here, which makes it the one place
// for clean-up on closing.
void TEngineAyarEkran::done(int sonuc)
{
    // Any way but OK (Cancel, Escape, the close box) drops the live pointer.
    if (sonuc != QDialog::Accepted)
        FTaslak->Vazgec();
    // The open pages are remembered for the next FormShow, whichever way the dialog was closed.
    // They are read while the tabs are still as the user left them.
    FSayfaSira = Sayfalar->currentIndex();
    FCikisSayfaSira = CikisSayfalar->currentIndex();
    FCCSayfaSira = CCSayfalar->currentIndex();
    // Comes last, because the base class hides the dialog and reports the result to whoever is
    // listening.
    QDialog::done(sonuc);
}
