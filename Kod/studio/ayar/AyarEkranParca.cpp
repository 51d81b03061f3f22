/*
 * Makes the small widgets the settings pages are assembled from, and moves colours and combo texts
 * in and out of them. The named makers set the object name through Adli and hand the widget back
 * without a parent, so the caller owns it until a layout on a page adopts it. A colour button
 * carries its own value in a dynamic property: RenkGoster writes it, Renk reads it, and the click
 * handler set up by RenkSecici uses both.
 */
#include "studio/ayar/AyarEkranParca.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace AyarEkranParca {

QLabel *Etiket(const char *ad, const QString &metin) { return Adli(new QLabel(metin), ad); }

QCheckBox *Kutu(const char *ad, const QString &metin) { return Adli(new QCheckBox(metin), ad); }

QComboBox *Secim(const char *ad, const QStringList &ogeler)
{
    auto *c = Adli(new QComboBox, ad);
    c->addItems(ogeler);
    c->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    c->setMinimumWidth(110);
    return c;
}

QSpinBox *Sayi(const char *ad, int enAz, int enCok)
{
    auto *s = Adli(new QSpinBox, ad);
    s->setRange(enAz, enCok);
    s->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    s->setMinimumWidth(100);
    return s;
}

QLineEdit *Metin(const char *ad, int enCok)
{
    auto *e = Adli(new QLineEdit, ad);
    // With 0 the field keeps QLineEdit's own limit of 32767 characters.
    if (enCok > 0)
        e->setMaxLength(enCok);
    return e;
}

QWidget *KutuSatir(QCheckBox *kutu, const char *etiketAd, const QString &metin)
{
    auto *w = new QWidget;
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kutu);
    auto *e = Etiket(etiketAd, metin);
    e->setBuddy(kutu);
    l->addWidget(e);
    l->addStretch(1);
    return w;
}

void RenkGoster(QPushButton *b, TAlphaColor renk)
{
    // The property is the value; the style sheet below only paints it and is not read back.
    b->setProperty("renk", QVariant::fromValue(quint32(renk)));
    // Disabled, the swatch fades into the dialog and loses its raised look.
    const QColor c = QColor::fromRgba(renk), zemin(0x23, 0x27, 0x2e);
    // White comes out near (101, 104, 109); for red, 255 * 0.3 + 35 * 0.7 = 101.
    const QColor soluk =
        QColor::fromRgbF(c.redF() * 0.3f + zemin.redF() * 0.7f, c.greenF() * 0.3f + zemin.greenF() * 0.7f,
                         c.blueF() * 0.3f + zemin.blueF() * 0.7f);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; }"
                                    " QPushButton:disabled { background-color: %2; border: 1px dashed #4a5260; }")
                         .arg(c.name(QColor::HexArgb), soluk.name()));
}

TAlphaColor Renk(const QPushButton *b) { return TAlphaColor(b->property("renk").toUInt()); }

QPushButton *RenkSecici(const char *ad, QWidget *sahip)
{
    auto *b = Adli(new QPushButton, ad);
    b->setFixedSize(48, 24);
    QObject::connect(b, &QPushButton::clicked, sahip, [b, sahip] {
        // A cancelled dialog returns an invalid colour, and the button then keeps its old one.
        const QColor c = QColorDialog::getColor(QColor::fromRgba(Renk(b)), sahip, {}, QColorDialog::ShowAlphaChannel);
        if (c.isValid())
            RenkGoster(b, c.rgba());
    });
    return b;
}

// A text missing from the list makes findText return -1, which clears the selection; SecimMetni
// then gives an empty string.
void SecimYap(QComboBox *c, const QString &metin) { c->setCurrentIndex(c->findText(metin, Qt::MatchExactly)); }

QString SecimMetni(const QComboBox *c) { return c->currentIndex() < 0 ? QString() : c->currentText(); }

QWidget *Sutun(std::initializer_list<QWidget *> ogeler)
{
    auto *w = new QWidget;
    auto *l = new QVBoxLayout(w);
    for (QWidget *o : ogeler)
        l->addWidget(o);
    l->addStretch(1);
    return w;
}

}   // namespace AyarEkranParca
