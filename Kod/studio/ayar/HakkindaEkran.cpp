/*
 * Builds the modal about dialog and the turning logo inside it. The dialog's constructor creates
 * the widgets, loads two images from a folder under the program directory, writes the texts and
 * arms the logo's delayed start; the texts are written again on each show. The animation hands
 * angles to the logo, which stores the angle and asks for a repaint, and painting reads the stored
 * angle and texture. The release check is a callback from the caller, run before the dialog
 * closes.
 */
#include "studio/ayar/HakkindaEkran.h"

#include "Yardimci/AyarOrtak.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

QString ProgramDizini()
{
    // Without the shared settings the result is empty, and the image paths built from it become
    // relative to the working directory.
    const TAyarOrtak *a = AyarOrtakGetir();
    return a ? a->DizinProgram : QString();
}

}   // namespace

TDonenLogo::TDonenLogo(QWidget *parent) : QWidget(parent), FAnim(new QVariantAnimation(this))
{
    setMinimumSize(160, 160);
    FAnim->setStartValue(0.0);
    FAnim->setEndValue(360.0);
    FAnim->setDuration(17000);
    // -1 repeats without end. 360 and 0 degrees look the same, so the wrap does not jump; one turn
    // in 17 s is about 21 degrees per second.
    FAnim->setLoopCount(-1);
    connect(FAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { AciAyarla(v.toDouble()); });
}

void TDonenLogo::DokuAyarla(const QImage &Doku)
{
    FDoku = Doku;
    update();
}

void TDonenLogo::AciAyarla(double Aci)
{
    FAci = Aci;
    update();
}

void TDonenLogo::Baslat(int GecikmeMsn)
{
    // The timer is bound to this widget, so closing the dialog before the delay is over cancels
    // the start instead of calling into a deleted object.
    QTimer::singleShot(GecikmeMsn, this, [this] { FAnim->start(); });
}

void TDonenLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplied before the integer division: a 160 x 160 widget gives a side of 128 and, below, a
    // corner radius of 16.
    const int kenar = std::min(width(), height()) * 8 / 10;
    QTransform t;
    // The last operation added acts on the points first: the square, centred on the origin, turns
    // about its own middle and is then moved to the widget's centre. Swapped, it would swing about
    // the widget's left edge.
    t.translate(width() / 2.0, height() / 2.0);
    t.rotate(FAci, Qt::YAxis);
    p.setTransform(t);
    const QRectF kare(-kenar / 2.0, -kenar / 2.0, kenar, kenar);
    QPainterPath yol;
    yol.addRoundedRect(kare, kenar / 8.0, kenar / 8.0);
    // The clip is taken in the current coordinates, so it has to follow setTransform to turn with
    // the square. It rounds the corners of the image, which is itself drawn as a plain rectangle.
    p.setClipPath(yol);
    if (FDoku.isNull())
        p.fillPath(yol, QColor(0x2f, 0x4f, 0x4f));
    else
        p.drawImage(kare, FDoku);   // both faces show the same texture
}

THakkindaEkran::THakkindaEkran(std::function<void()> SonSurumDenetle, QWidget *parent)
    : QDialog(parent), FSonSurumDenetle(std::move(SonSurumDenetle))
{
    setObjectName(QStringLiteral("HakkindaEkran"));
    setWindowTitle(QStringLiteral("About"));
    // The labels and the logo are created without a parent; they pass to the dialog once their
    // layouts are added to the one installed on it, and are deleted with it.
    ProgBaslik = new QLabel;
    ProgBaslik->setObjectName(QStringLiteral("ProgBaslik"));
    QFont f = ProgBaslik->font();
    f.setPointSizeF(f.pointSizeF() * 1.8);
    f.setBold(true);
    ProgBaslik->setFont(f);
    ProgSurum = new QLabel;
    ProgSurum->setObjectName(QStringLiteral("ProgSurum"));
    ResimLogo = new TDonenLogo;
    ResimLogo->setObjectName(QStringLiteral("ResimLogo"));
    ResimFirma = new QLabel;
    ResimFirma->setObjectName(QStringLiteral("ResimFirma"));
    ResimFirma->setCursor(Qt::PointingHandCursor);
    // QLabel has no clicked signal, so the click is picked up in eventFilter.
    ResimFirma->installEventFilter(this);
    // The maker's logo is dark teal: on the dialogs' dark grey it sits on a light plate.
    ResimFirma->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The selector matches the object name set above; changing only one of the two would lose the
    // plate.
    ResimFirma->setStyleSheet(
        QStringLiteral("#ResimFirma { background: #e8eef0; color: #24403f; border-radius: 6px; padding: 6px 10px; }"));
    AltHaklar = new QLabel;
    AltHaklar->setObjectName(QStringLiteral("AltHaklar"));

    // Joined without a separator, so the program directory has to end with a slash.
    const QString logolar = ProgramDizini() + QStringLiteral("Material/Logo/");
    const QImage firma(logolar + QStringLiteral("corvane_about.png"));
    // An image that cannot be loaded is replaced by text. A loaded one is only ever reduced: a
    // height of 200 becomes 48 with the width in proportion, a height of 30 stays 30.
    if (firma.isNull())
        ResimFirma->setText(QStringLiteral("Corvane"));
    else
        ResimFirma->setPixmap(
            QPixmap::fromImage(firma.scaledToHeight(std::min(firma.height(), 48), Qt::SmoothTransformation)));
    ResimLogo->DokuAyarla(QImage(logolar + QStringLiteral("corvane_anim.png")));

    auto *denetle = new QPushButton(QStringLiteral("Check New Version..."));
    denetle->setObjectName(QStringLiteral("SonSurumDenetle"));
    auto *kapat = new QPushButton(QStringLiteral("Close"));
    kapat->setObjectName(QStringLiteral("KapatBtn"));
    // Enter then closes the dialog rather than pressing the check button, which is auto-default
    // like other push buttons in a dialog.
    kapat->setDefault(true);
    connect(denetle, &QPushButton::clicked, this, &THakkindaEkran::SonSurumDenetleClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);

    auto *ust = new QVBoxLayout;
    ust->addWidget(ProgBaslik);
    ust->addWidget(ProgSurum);
    ust->addStretch(1);
    auto *orta = new QHBoxLayout;
    orta->addLayout(ust, 1);
    orta->addWidget(ResimLogo);
    auto *alt = new QHBoxLayout;
    alt->addWidget(ResimFirma);
    alt->addWidget(AltHaklar, 1);
    auto *butonlar = new QHBoxLayout;
    butonlar->addWidget(denetle);
    butonlar->addStretch(1);
    butonlar->addWidget(kapat);
    auto *ana = new QVBoxLayout(this);
    ana->addLayout(orta, 1);
    ana->addLayout(alt);
    ana->addLayout(butonlar);

    // Comes after the labels are created, because it writes to three of them.
    MetinleriUygula();
    ResimLogo->Baslat();
    resize(520, 300);
}

QString THakkindaEkran::UrunAdi() { return QStringLiteral("Pravio Studio"); }

QString THakkindaEkran::UrunAdresi() { return QStringLiteral("https://www.corvane.com/pravio/"); }

void THakkindaEkran::MetinleriUygula()
{
    // Called before the three labels are set, so the texts below stand whatever it assigned to
    // them.
    TDil::DilUygula_StudioHakkinda(this);
    ProgBaslik->setText(UrunAdi());
    ProgSurum->setText(TDil::Dil(QStringLiteral("Main_Version"), QStringLiteral("Version")) + QStringLiteral(": ")
                       + QString::fromLatin1(ProgramSurum));
    AltHaklar->setText(QStringLiteral("\u00A9 Corvane. ")
                       + TDil::Dil(QStringLiteral("StdAbout_AboutAllRights"), QStringLiteral("All rights reserved.")));
}

void THakkindaEkran::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    MetinleriUygula();
}

bool THakkindaEkran::eventFilter(QObject *o, QEvent *e)
{
    // The button is not examined, so releasing any mouse button over the label opens the address.
    // Other events go on to the base class.
    if (o == ResimFirma && e->type() == QEvent::MouseButtonRelease) {
        ResimFirmaClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void THakkindaEkran::ResimFirmaClick() { TProYardimci::AdreseGit(UrunAdresi()); }

void THakkindaEkran::SonSurumDenetleClick()
{
    // Calling an empty std::function throws, hence the test; without a callback the button just
    // closes the dialog.
    if (FSonSurumDenetle)
        FSonSurumDenetle();
    accept();
}

void HakkindaGoster(std::function<void()> SonSurumDenetle, QWidget *parent)
{
    // Lives on the stack: exec runs its own event loop and returns when the dialog closes, and the
    // dialog is then destroyed together with its timer and animation.
    THakkindaEkran ekran(std::move(SonSurumDenetle), parent);
    ekran.exec();
}
