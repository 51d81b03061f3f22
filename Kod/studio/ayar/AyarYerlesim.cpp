/*
 * Shows ten check boxes over a stored layout choice and writes it back on OK. State moves between
 * boxes and settings as one value object: Goster puts it into the boxes, Secim reads it out. The
 * rundown, source and preset handlers take that value, let it apply its own rule and show the
 * result, so the boxes themselves hold the working state. Settings stay unchanged until OK, which
 * stores the choice, runs the callback and closes.
 */
#include "studio/ayar/AyarYerlesim.h"

#include "studio/ayar/AyarEkranParca.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using AyarEkranParca::Kutu;

TAyarYerlesim::TAyarYerlesim(TAyar &Ayar, std::function<void()> Uygula, QWidget *parent)
    : QDialog(parent), FAyar(Ayar), FUygula(std::move(Uygula))
{
    setObjectName(QStringLiteral("AyarYerlesim"));
    setWindowTitle(QStringLiteral("Layout"));

    YerStory = Kutu("YerStory", QStringLiteral("Story List"));
    YerRundown = Kutu("YerRundown", QStringLiteral("Rundown List"));
    YerRunMos = Kutu("YerRunMos", QStringLiteral("MOS"));
    YerRunFtp = Kutu("YerRunFtp", QStringLiteral("FTP"));
    YerHiz = Kutu("YerHiz", QStringLiteral("Speed"));
    YerPrompter = Kutu("YerPrompter", QStringLiteral("Teleprompter"));
    YerKumanda = Kutu("YerKumanda", QStringLiteral("Controllers"));
    YerEngine = Kutu("YerEngine", QStringLiteral("Engine"));
    YerMesaj = Kutu("YerMesaj", QStringLiteral("Message"));
    YerCC = Kutu("YerCC", QStringLiteral("Closed Caption"));
    // Hidden but still part of the choice: Goster fills it and Secim reads it, so a stored CC
    // value passes through OK unless a rule or preset changes it.
    YerCC->hide();

    auto *sol = new QGroupBox(QStringLiteral("News Panel"));
    sol->setObjectName(QStringLiteral("PanelSol"));
    auto *sl = new QVBoxLayout(sol);
    sl->addWidget(YerStory);
    sl->addWidget(YerRundown);
    auto *kaynak = new QHBoxLayout;
    kaynak->setContentsMargins(20, 0, 0, 0);
    kaynak->addWidget(YerRunMos);
    kaynak->addWidget(YerRunFtp);
    kaynak->addStretch(1);
    sl->addLayout(kaynak);
    sl->addStretch(1);

    auto *sag = new QGroupBox(QStringLiteral("Control Panel"));
    sag->setObjectName(QStringLiteral("PanelSag"));
    auto *rl = new QVBoxLayout(sag);
    rl->addWidget(YerHiz);
    rl->addWidget(YerPrompter);
    auto *alt = new QVBoxLayout;
    alt->setContentsMargins(20, 0, 0, 0);
    for (QCheckBox *k : {YerKumanda, YerEngine, YerMesaj, YerCC})
        alt->addWidget(k);
    rl->addLayout(alt);
    rl->addStretch(1);

    auto *onAyar = new QHBoxLayout;
    const struct {
        const char *ad;
        const char *metin;
        int etiket;
    } secenekler[] = {
        {"SecTam", "Full", TYerlesimSecim::Tam},
        {"SecOrta", "Moderate", TYerlesimSecim::Orta},
        {"SecAz", "Simple", TYerlesimSecim::Basit},
    };
    for (const auto &s : secenekler) {
        auto *b = new QPushButton(QString::fromLatin1(s.metin));
        b->setObjectName(QString::fromLatin1(s.ad));
        b->setProperty("etiket", s.etiket);
        // Copied so that the lambda holds its own int; s refers into a local array that is gone by
        // the time a button is clicked.
        const int etiket = s.etiket;
        connect(b, &QPushButton::clicked, this, [this, etiket] { SecTamClick(etiket); });
        onAyar->addWidget(b);
    }
    onAyar->addStretch(1);

    auto *tamam = new QPushButton(QStringLiteral("OK"));
    tamam->setObjectName(QStringLiteral("KomutTamam"));
    tamam->setDefault(true);
    auto *vazgec = new QPushButton(QStringLiteral("Cancel"));
    vazgec->setObjectName(QStringLiteral("KomutVazgec"));
    connect(tamam, &QPushButton::clicked, this, &TAyarYerlesim::KomutTamamClick);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);
    auto *butonlar = new QHBoxLayout;
    butonlar->addStretch(1);
    butonlar->addWidget(tamam);
    butonlar->addWidget(vazgec);

    auto *paneller = new QHBoxLayout;
    paneller->addWidget(sol);
    paneller->addWidget(sag);
    // Installing this layout makes the dialog the parent of the group boxes and buttons created
    // above without one, so they are freed with it.
    auto *ana = new QVBoxLayout(this);
    ana->addLayout(onAyar);
    ana->addLayout(paneller, 1);
    ana->addLayout(butonlar);

    // toggled also fires on setChecked, clicked does not: the rundown and source rules therefore
    // run for the user's clicks and not when code sets a box.
    connect(YerPrompter, &QCheckBox::toggled, this, &TAyarYerlesim::YerPrompterChange);
    connect(YerRundown, &QCheckBox::clicked, this, &TAyarYerlesim::YerRundownChange);
    connect(YerRunMos, &QCheckBox::clicked, this, &TAyarYerlesim::YerRunMosChange);
    connect(YerRunFtp, &QCheckBox::clicked, this, &TAyarYerlesim::YerRunMosChange);

    // Comes last because it writes to every box.
    Goster(TYerlesimSecim::Al(FAyar));
}

void TAyarYerlesim::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    TDil::DilUygula_StudioLayout(this);
}

// Reads the marks whether or not a box is enabled or visible, so a box greyed out by
// YerPrompterChange keeps its mark and is stored with it.
TYerlesimSecim TAyarYerlesim::Secim() const
{
    TYerlesimSecim s;
    s.Story = YerStory->isChecked();
    s.Rundown = YerRundown->isChecked();
    s.RunMos = YerRunMos->isChecked();
    s.RunFtp = YerRunFtp->isChecked();
    s.Hiz = YerHiz->isChecked();
    s.Prompter = YerPrompter->isChecked();
    s.Kumanda = YerKumanda->isChecked();
    s.Engine = YerEngine->isChecked();
    s.Mesaj = YerMesaj->isChecked();
    s.CC = YerCC->isChecked();
    return s;
}

// Boxes and values are paired by position, so both arrays need the same order and the loop count
// must equal their length: index 3 puts s.RunFtp into YerRunFtp.
void TAyarYerlesim::Goster(const TYerlesimSecim &s)
{
    const QCheckBox *kutular[] = {YerStory,    YerRundown, YerRunMos, YerRunFtp, YerHiz,
                                  YerPrompter, YerKumanda, YerEngine, YerMesaj,  YerCC};
    const bool degerler[] = {s.Story,    s.Rundown, s.RunMos, s.RunFtp, s.Hiz,
                             s.Prompter, s.Kumanda, s.Engine, s.Mesaj,  s.CC};
    for (int i = 0; i < 10; ++i) {
        auto *k = const_cast<QCheckBox *>(kutular[i]);
        // Blocks this one box until the iteration ends. Otherwise setting YerPrompter could run
        // YerPrompterChange while later boxes still hold their old marks.
        QSignalBlocker b(k);
        k->setChecked(degerler[i]);
    }
    // Called by hand, since the blocked toggled signal did not do it.
    YerPrompterChange();
}

void TAyarYerlesim::YerPrompterChange()
{
    const bool etkin = Secim().PrompterAltlariEtkin();
    for (QCheckBox *k : {YerKumanda, YerEngine, YerMesaj, YerCC})
        k->setEnabled(etkin);
}

// clicked arrives after the box has changed, so Secim already contains the new mark when the rule
// runs.
void TAyarYerlesim::YerRundownChange()
{
    TYerlesimSecim s = Secim();
    s.RundownDegisti();
    Goster(s);
}

void TAyarYerlesim::YerRunMosChange()
{
    TYerlesimSecim s = Secim();
    s.KaynakDegisti();
    Goster(s);
}

// Starts from the current boxes, so a field the preset does not set keeps the user's mark.
void TAyarYerlesim::SecTamClick(int Etiket)
{
    TYerlesimSecim s = Secim();
    s.OnAyar(Etiket);
    Goster(s);
}

void TAyarYerlesim::KomutTamamClick()
{
    // Stored first, so the callback finds the new choice in the settings; the dialog is still open
    // while it runs. An empty callback is skipped because calling an empty std::function throws.
    Secim().Ver(FAyar);
    if (FUygula)
        FUygula();
    accept();
}

bool YerlesimEkranGoster(TAyar &Ayar, std::function<void()> Uygula, QWidget *parent)
{
    TAyarYerlesim ekran(Ayar, std::move(Uygula), parent);
    return ekran.exec() == QDialog::Accepted;
}
