/*
 * Supplies the dark palette, the button and heading makers and the text colouring that the main
 * window's files share, and adapts a tab widget to the IAkisSayfalar interface. The makers hand
 * each new widget to the given parent, which then owns it.
 */
#include "studio/ana/AnaEkranOrtak.h"

#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QTabWidget>

namespace AnaEkranOrtak {

// The alpha byte is dropped: 0xFF7FFFD4 becomes "#7fffd4".
QString RenkCss(quint32 argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }

QPalette KoyuPalet()
{
    QPalette p;
    // Active and Inactive get the same colour, so the window looks the same when it loses focus.
    // Only disabled controls take the second one.
    const auto rol = [&p](QPalette::ColorRole r, const char *renk, const char *pasif) {
        p.setColor(QPalette::Active, r, QColor(renk));
        p.setColor(QPalette::Inactive, r, QColor(renk));
        p.setColor(QPalette::Disabled, r, QColor(pasif));
    };
    rol(QPalette::Window, "#23272e", "#23272e");
    rol(QPalette::WindowText, "#dddde8", "#7a828e");
    rol(QPalette::Base, "#1b1e23", "#202329");
    rol(QPalette::AlternateBase, "#262a31", "#262a31");
    rol(QPalette::Text, "#eeeeff", "#7a828e");
    rol(QPalette::PlaceholderText, "#9aa2ae", "#7a828e");
    rol(QPalette::Button, "#343a45", "#2a2f37");
    rol(QPalette::ButtonText, "#dddde8", "#7a828e");
    rol(QPalette::BrightText, "#ffffff", "#ffffff");
    rol(QPalette::Light, "#4a5260", "#3a404a");
    rol(QPalette::Midlight, "#3e4551", "#343a45");
    rol(QPalette::Mid, "#2a2f37", "#2a2f37");
    rol(QPalette::Dark, "#16191d", "#16191d");
    rol(QPalette::Shadow, "#0e1013", "#0e1013");
    rol(QPalette::Highlight, "#2a6fb0", "#3a404a");
    rol(QPalette::HighlightedText, "#ffffff", "#9aa2ae");
    rol(QPalette::ToolTipBase, "#2c313a", "#2c313a");
    rol(QPalette::ToolTipText, "#dddde8", "#dddde8");
    rol(QPalette::Link, "#7fbfff", "#7a828e");
    rol(QPalette::LinkVisited, "#b59cff", "#7a828e");
    return p;
}

// The basili argument makes the button checkable; it does not press it. Callers that need another
// size set it again afterwards.
TSpeedSvg *Dugme(QWidget *sahip, const char *ad, const char *svg, const char *ipucu, bool basili)
{
    auto *d = new TSpeedSvg(sahip);
    d->setObjectName(QString::fromLatin1(ad));
    d->SvgNesne()->SvgTextAta(QString::fromLatin1(svg));
    d->setToolTip(QString::fromLatin1(ipucu));
    d->setCheckable(basili);
    d->setFixedSize(40, 36);
    return d;
}

QLabel *Baslik(QWidget *sahip, const char *ad, const char *metin)
{
    auto *l = new QLabel(QString::fromLatin1(metin), sahip);
    l->setObjectName(QString::fromLatin1(ad));
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #9ab; padding: 4px 2px 2px 2px;"));
    return l;
}

// An SVG button takes the colour in its icon, any other button through its style sheet, which
// replaces the one it had. The yaziRenk property records the colour in both cases.
void YaziRenk(QAbstractButton *d, quint32 argb)
{
    d->setProperty("yaziRenk", argb);
    if (auto *s = qobject_cast<TSpeedSvg *>(d))
        s->SvgNesne()->FixedColorAta(argb);
    else
        d->setStyleSheet(QStringLiteral("color: %1;").arg(RenkCss(argb)));
}

int TAkisSekmeler::SayfaSayisi() const { return FSekmeler->count(); }

int TAkisSekmeler::AktifSayfa() const { return FSekmeler->currentIndex(); }

void TAkisSekmeler::AktifSayfaYap(int sira) { FSekmeler->setCurrentIndex(sira); }

}   // namespace AnaEkranOrtak
