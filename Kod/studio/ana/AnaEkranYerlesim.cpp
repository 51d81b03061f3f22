#include "studio/ana/AnaEkran.h"

#include "studio/ana/AnaEkranOrtak.h"
#include "studio/ayar/AyarYerlesim.h"
#include "studio/ayar/YerlesimMantik.h"
#include "studio/editor/BetikEditor.h"
#include "studio/onizle/OnizleCerceve.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/Yuvarla.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QWebEngineView>

namespace {

// The main window's panels as the layout steps drive them. The window's
// columns are splitters and layouts rather than docked panels, so each layout
// part maps to the widgets that make it up. UI thread only.
class TAnaEkranYerlesim : public IYerlesimPaneller {
public:
    explicit TAnaEkranYerlesim(TAnaEkran &Ana) : FAna(Ana) {}

    void Gorunur(TYerlesimParca Parca, bool Goster) override;
    void AkisSekmeleriDuzelt() override;
    bool SagSekmeleriDuzelt() override;
    void PencereResize() override;
    void BolucuSagAyarla(bool Etkin, int EnAz) override;
    void PanelKontrolAyarla(bool Ustte, int Yukseklik) override;
    int SagGenislik() const override;
    void SagGenislikAyarla(int Genislik) override;
    int SagEtiket() const override;
    void SagEtiketAyarla(int Etiket) override;
    void KontrolButonlariYerlestir() override;
    void PanelOrtaUstResize() override;
    void PromptGitLayAyarla() override;

    // The F6 candidates in their order: editor, story list, MOS and iNews
    // rundown lists (the ones the window has).
    QList<QWidget *> OdakAdaylari() const;
    // Index of the candidate holding the focus widget, -1 when none does.
    static int OdakliAday(const QList<QWidget *> &Adaylar, const QWidget *Odak);

private:
    TAnaEkran &FAna;
    QWidget *Ad(const char *Ad) const;
    QWidget *SagSutun() const;
    // A tab page of one of the window's tab areas, shown or hidden as a tab.
    static void SekmeGorunur(QTabWidget *Sekmeler, QWidget *Sayfa, bool Goster);
    // With the active tab hidden, the first visible one; false when none is.
    static bool SekmeDuzelt(QTabWidget *Sekmeler);
};

}   // namespace

namespace {

constexpr const char *SagEtiketOzellik = "yerlesimEtiket";

constexpr const char *BolmeBoyOzellik = "yerlesimBoy";

// Sets the size of a splitter's pane; Alan, another pane of it, gives or
// takes the difference. Run after the splitter has taken in the panes just
// shown or hidden, else its own recalculation undoes the new size.
void BolmeBoyuAyarla(QWidget *Bolme, int Boy, QWidget *Alan)
{
    QPointer<QSplitter> b = Bolme ? qobject_cast<QSplitter *>(Bolme->parentWidget()) : nullptr;
    QPointer<QWidget> bolme = Bolme, alan = Alan;
    if (!b || !Alan)
        return;
    QTimer::singleShot(0, b, [b, bolme, alan, Boy] {
        if (!bolme || !alan)
            return;
        const int i = b->indexOf(bolme), o = b->indexOf(alan);
        QList<int> boy = b->sizes();
        if (i < 0 || o < 0 || i >= boy.size() || o >= boy.size())
            return;
        boy[o] = qMax(0, boy[o] + boy[i] - Boy);
        boy[i] = Boy;
        b->setSizes(boy);
    });
}

// A pane hidden and shown again comes back at the size it had: a splitter
// would give it only its minimum.
void BolmeGorunur(QWidget *Bolme, bool Goster, QWidget *Alan)
{
    auto *b = Bolme ? qobject_cast<QSplitter *>(Bolme->parentWidget()) : nullptr;
    if (!b || Goster == !Bolme->isHidden())
        return;
    const bool yatay = b->orientation() == Qt::Horizontal;
    if (!Goster) {
        Bolme->setProperty(BolmeBoyOzellik, yatay ? Bolme->width() : Bolme->height());
        Bolme->hide();
        return;
    }
    Bolme->show();
    if (const QVariant v = Bolme->property(BolmeBoyOzellik); v.isValid())
        BolmeBoyuAyarla(Bolme, v.toInt(), Alan);
}

}   // namespace

// Searched below the central widget only: an open dialog of the window may
// use the same names.
QWidget *TAnaEkranYerlesim::Ad(const char *Ad) const
{
    QWidget *kok = FAna.centralWidget();
    if (!kok)
        return nullptr;
    if (kok->objectName() == QLatin1String(Ad))
        return kok;
    return kok->findChild<QWidget *>(QLatin1String(Ad));
}

// The right column is the last pane of the main splitter.
QWidget *TAnaEkranYerlesim::SagSutun() const { return Ad("PanelSag"); }

void TAnaEkranYerlesim::SekmeGorunur(QTabWidget *Sekmeler, QWidget *Sayfa, bool Goster)
{
    if (!Sekmeler || !Sayfa)
        return;
    const int i = Sekmeler->indexOf(Sayfa);
    if (i >= 0)
        Sekmeler->setTabVisible(i, Goster);
}

bool TAnaEkranYerlesim::SekmeDuzelt(QTabWidget *Sekmeler)
{
    if (!Sekmeler)
        return false;
    const int aktif = Sekmeler->currentIndex();
    if (aktif >= 0 && Sekmeler->isTabVisible(aktif))
        return true;
    for (int i = 0; i < Sekmeler->count(); ++i)
        if (Sekmeler->isTabVisible(i)) {
            Sekmeler->setCurrentIndex(i);
            return true;
        }
    return false;
}

void TAnaEkranYerlesim::Gorunur(TYerlesimParca Parca, bool Goster)
{
    using Y = TYerlesimParca;
    auto goster = [Goster](std::initializer_list<QWidget *> l) {
        for (QWidget *w : l)
            if (w)
                w->setVisible(Goster);
    };
    switch (Parca) {
    case Y::PanelStory: BolmeGorunur(Ad("PanelStory"), Goster, Ad("PanelAkis")); break;
    case Y::PanelAkis: BolmeGorunur(Ad("PanelAkis"), Goster, Ad("PanelStory")); break;
    case Y::PanelSol: BolmeGorunur(Ad("PanelSol"), Goster, Ad("PanelOrta")); break;
    // The splitters hide a handle beside a hidden pane themselves.
    case Y::BolucuAkis:
    case Y::BolucuSol: break;
    case Y::AkisSayfaMos: SekmeGorunur(FAna.AkisSayfalar, Ad("AkisSayfaMos"), Goster); break;
    case Y::AkisSayfaInews: {
        QWidget *s = Ad("AkisSayfaInews");
        SekmeGorunur(FAna.AkisSayfalar, s ? s : FAna.AkisListeInews, Goster);
        break;
    }
    case Y::PanelKumanda: goster({FAna.PanelKumanda}); break;
    case Y::PanelPrompter: goster({Ad("PanelPrompter")}); break;
    case Y::SayfaKumandalar: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaKumandalar"), Goster); break;
    case Y::SayfaMesaj: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaMesaj"), Goster); break;
    case Y::SayfaEngine: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaEngine"), Goster); break;
    case Y::SayfaCC: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaCC"), Goster); break;
    case Y::PanelSagAlt: goster({Ad("PanelSagAlt")}); break;
    case Y::PromptGitOnceki: goster({FAna.PromptGitOnceki}); break;
    case Y::PromptGitSonraki: goster({FAna.PromptGitSonraki}); break;
    }
}

void TAnaEkranYerlesim::AkisSekmeleriDuzelt()
{
    SekmeDuzelt(FAna.AkisSayfalar);
    FAna.AkisSayfalarChange();
}

bool TAnaEkranYerlesim::SagSekmeleriDuzelt() { return SekmeDuzelt(FAna.SagSayfalar); }

void TAnaEkranYerlesim::PencereResize()
{
    if (TBetikEditor *e = FAna.Editor()) {
        e->PanelOrtaUstResize();
        e->PanelOrtaAltResize();
    }
}

void TAnaEkranYerlesim::PanelOrtaUstResize()
{
    if (TBetikEditor *e = FAna.Editor())
        e->PanelOrtaUstResize();
}

void TAnaEkranYerlesim::PromptGitLayAyarla()
{
    // As high as its last button's bottom edge: its layout says how high that is.
    if (QWidget *g = FAna.PromptGitLay)
        g->setFixedHeight(g->layout()->sizeHint().height());
}

void TAnaEkranYerlesim::PanelKontrolAyarla(bool Ustte, int Yukseklik)
{
    QWidget *k = FAna.PanelKontrol;
    if (!k)
        return;
    if (Ustte) {
        k->setFixedHeight(Yukseklik);
    } else {
        k->setMinimumHeight(0);
        k->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

void TAnaEkranYerlesim::BolucuSagAyarla(bool Etkin, int EnAz)
{
    QWidget *sag = SagSutun();
    auto *ana = qobject_cast<QSplitter *>(Ad("PanelAna"));
    if (!sag || !ana)
        return;
    const int i = ana->indexOf(sag);
    if (i > 0) {
        QSplitterHandle *h = ana->handle(i);
        h->setEnabled(Etkin);
        h->setAttribute(Qt::WA_TransparentForMouseEvents, !Etkin);
    }
    // With the preview shown the column keeps the width its controls need.
    sag->setMinimumWidth(Etkin ? qMax(EnAz, TPanelYerlesim::SagEnAz) : 0);
}

int TAnaEkranYerlesim::SagGenislik() const
{
    QWidget *sag = SagSutun();
    return sag ? sag->width() : 0;
}

void TAnaEkranYerlesim::SagGenislikAyarla(int Genislik) { BolmeBoyuAyarla(SagSutun(), Genislik, Ad("PanelOrta")); }

int TAnaEkranYerlesim::SagEtiket() const
{
    QWidget *sag = SagSutun();
    return sag ? sag->property(SagEtiketOzellik).toInt() : 0;
}

void TAnaEkranYerlesim::SagEtiketAyarla(int Etiket)
{
    if (QWidget *sag = SagSutun())
        sag->setProperty(SagEtiketOzellik, Etiket);
}

void TAnaEkranYerlesim::KontrolButonlariYerlestir() { FAna.KontrolButonlariYerlestir(false); }

QList<QWidget *> TAnaEkranYerlesim::OdakAdaylari() const
{
    QList<QWidget *> l;
    if (TBetikEditor *e = FAna.Editor())
        l << e->Gorunum();
    for (const char *ad : {"HaberListe", "AkisListeMos", "AkisListeInews"})
        if (QWidget *w = Ad(ad))
            l << w;
    return l;
}

int TAnaEkranYerlesim::OdakliAday(const QList<QWidget *> &Adaylar, const QWidget *Odak)
{
    // The web view's focus sits in a child widget of it.
    for (const QWidget *w = Odak; w; w = w->parentWidget())
        if (const int i = Adaylar.indexOf(const_cast<QWidget *>(w)); i >= 0)
            return i;
    return -1;
}

void TAnaEkran::YerlesimUygula()
{
    TAnaEkranYerlesim p(*this);
    TPanelYerlesim::YerlesimUygula(Ayar, p);
}

void TAnaEkran::KontrolButonlariYerlestir(bool PanelOlayi)
{
    if (!PanelKontrol || !PanelKontrolButonlar)
        return;
    const bool satir = TAnaEkranYerlesim(*this).SagEtiket() == 0;
    // The panel takes its new size first, unless that is what brought us here.
    if (!PanelOlayi)
        if (QLayout *l = PanelKontrol->parentWidget()->layout())
            l->activate();
    const QVector<QRect> yer = TPanelYerlesim::KontrolButonlari(satir);
    const QSize blok(yer.last().right() + 1, yer.last().bottom() + 1);
    const double olcek = TPanelYerlesim::KontrolOlcek(blok, PanelKontrol->size());
    const auto olcekle = [olcek](int n) { return Yuvarla(n * olcek); };
    const QList<QWidget *> dugmeler = {PromptVer, PromptBaslat, PromptDurdur, PromptGuncelle, PrompterHabereGit};
    for (int i = 0; i < dugmeler.size(); ++i) {
        dugmeler[i]->setFixedSize(olcekle(yer[i].width()), olcekle(yer[i].height()));
        dugmeler[i]->move(olcekle(yer[i].x()), olcekle(yer[i].y()));
    }
    // The block, to the last button's edges, in the middle of its panel.
    const QSize boy(dugmeler.last()->geometry().right() + 1, dugmeler.last()->geometry().bottom() + 1);
    PanelKontrolButonlar->setGeometry(
        QRect(QPoint((PanelKontrol->width() - boy.width()) / 2, (PanelKontrol->height() - boy.height()) / 2), boy));
}

void TAnaEkran::PanelSolResize()
{
    // The column's 600 px cap is its maximum width; the controllers' grid
    // draws its cells for the new width.
    if (CihazListe)
        CihazListe->viewport()->update();
}

void TAnaEkran::SayfaKucultBtnClick()
{
    auto *akis = centralWidget()->findChild<QWidget *>(QStringLiteral("PanelAkis"));
    auto *icerik = akis ? akis->findChild<QWidget *>(QStringLiteral("PanelAkisIcerik")) : nullptr;
    auto *sol = akis ? qobject_cast<QSplitter *>(akis->parentWidget()) : nullptr;
    if (!icerik || !sol)
        return;
    const auto k = TPanelYerlesim::SayfaKucult(akis->height(), SayfaKucultBtn->height());
    icerik->setVisible(!k.Kucuk);
    if (k.Kucuk) {
        akis->setFixedHeight(k.Yukseklik);
    } else {
        akis->setMinimumHeight(0);
        akis->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // The story list takes what the rundowns give back or take.
    BolmeBoyuAyarla(akis, k.Yukseklik, sol->widget(0));
    SayfaKucultBtn->setText(QString(QChar(k.Kucuk ? AnaEkranOrtak::AkisKucukIsaret : AnaEkranOrtak::AkisAcikIsaret)));
}

void TAnaEkran::YerlesimEkranGoster()
{
    ::YerlesimEkranGoster(
        Ayar, [this] { YerlesimUygula(); }, this);
}

void TAnaEkran::OdakSiradakineGec()
{
    const TAnaEkranYerlesim p(*this);
    const QList<QWidget *> adaylar = p.OdakAdaylari();
    QVector<bool> gorunur;
    for (QWidget *w : adaylar)
        gorunur << TPanelYerlesim::GercektenGorunur(w);
    const int i =
        TPanelYerlesim::OdakSiradaki(gorunur, TAnaEkranYerlesim::OdakliAday(adaylar, QApplication::focusWidget()));
    if (i >= 0)
        adaylar[i]->setFocus(Qt::TabFocusReason);
}
