// Scroll tracking: the editor follows the engine's scroll position.
#include "studio/editor/BetikEditorIc.h"

#include <QGraphicsDropShadowEffect>

namespace {
constexpr quint32 TakipRenk = 0xFF7FFFD4;   // the glow's colour, which the text takes while pressed
constexpr quint32 BirakRenk = 0xFFF0F8FF;

// Style sheets get the colour without its alpha: 0xFF7FFFD4 becomes #7fffd4.
QString RenkCss(quint32 argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }
}   // namespace

void TBetikEditor::TIc::TakipKur(QWidget *bar, QBoxLayout *yer)
{
    takipBtn = new QToolButton(bar);
    takipBtn->setObjectName("EngineTakipBtn");
    takipBtn->setText(TBetikEditor::tr("Scroll Tracking"));
    takipBtn->setToolTip(TBetikEditor::tr("Scroll Tracking"));
    takipBtn->setCheckable(true);
    takipBtn->setAutoRaise(true);
    takipBtn->setStyleSheet(QStringLiteral("color: %1;").arg(RenkCss(BirakRenk)));
    // The same colour as a number beside the style sheet; EngineTakipAyarla changes both together.
    takipBtn->setProperty("yaziRenk", BirakRenk);
    auto *efekt = new QGraphicsDropShadowEffect(takipBtn);
    efekt->setObjectName("MenuEditorEngineTakipEfekt");
    efekt->setColor(QColor::fromRgba(TakipRenk));
    efekt->setOffset(0, 0);
    efekt->setBlurRadius(12);
    efekt->setEnabled(false);
    takipBtn->setGraphicsEffect(efekt);
    yer->addWidget(takipBtn);

    // Only set up here; EngineTakipAyarla starts and stops it.
    takipSaat = new QTimer(q);
    takipSaat->setObjectName("EditorEngineTakipSaat");
    takipSaat->setInterval(2000);
    TBetikEditor *ed = q;
    QObject::connect(takipBtn, &QToolButton::toggled, ed, [ed](bool basili) { ed->EngineTakipAyarla(basili); });
    QObject::connect(takipSaat, &QTimer::timeout, ed, &TBetikEditor::EditorEngineTakipEt);
}

bool TBetikEditor::EngineTakip() const { return d->takip; }

void TBetikEditor::EngineTakipAyarla(bool takip)
{
    // A call from code brings the button in line with its signals blocked, or toggled would call
    // this method again. A click arrives with the two already equal.
    if (d->takipBtn->isChecked() != takip) {
        const QSignalBlocker b(d->takipBtn);
        d->takipBtn->setChecked(takip);
    }
    // Taken before the field is overwritten, so the signal goes out on a real change only, while
    // the look and the timer are set on every call.
    const bool degisti = d->takip != takip;
    d->takip = takip;
    if (auto *efekt = qobject_cast<QGraphicsDropShadowEffect *>(d->takipBtn->graphicsEffect())) {
        efekt->setEnabled(takip);
        const quint32 renk = takip ? quint32(efekt->color().rgba()) : BirakRenk;
        d->takipBtn->setStyleSheet(QStringLiteral("color: %1;").arg(RenkCss(renk)));
        d->takipBtn->setProperty("yaziRenk", renk);
    }
    if (takip) {
        d->takipSaat->start();
        // Follows at once instead of waiting for the first tick.
        EditorEngineTakipEt();
    } else {
        d->takipSaat->stop();
        if (d->kabukHazir)
            d->js(QStringLiteral("pravio.takipBirak()"));
    }
    if (degisti)
        emit EngineTakipDegisti(takip);
}

void TBetikEditor::EditorEngineTakipEt()
{
    const bool surekli = Ayar.Editor_TakipSurekli;
    // Read again on each tick, so a changed setting takes effect without tracking being restarted.
    d->takipSaat->setInterval(surekli ? 500 : 2000);
    const double payda = double(EngineDurum.YayinKayanYuk) + d->gorunum->height();
    // Also keeps the division below from a zero or negative divisor.
    if (!d->takip || !d->kabukHazir || payda <= 0)
        return;
    // The share of the engine's text places the view; the page keeps it within
    // the engine's active story, which the two layouts agree on.
    const double oran = EngineDurum.YayinKayanKonum / payda;
    // arg() writes the numbers with a decimal point whatever the system's language, as JavaScript
    // needs.
    d->js(QStringLiteral("pravio.takipEt(%1, %2, %3)")
              .arg(BetikEditorIc::Js(EngineDurum.PrompterAktifHaber))
              .arg(oran, 0, 'g', 12)
              .arg(surekli ? 0.5 : 0.2));
}
