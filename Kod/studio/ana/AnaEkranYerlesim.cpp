#include "studio/ana/AnaEkran.h"

#include "studio/ayar/AyarYerlesim.h"
#include "studio/ayar/YerlesimMantik.h"
#include "studio/editor/BetikEditor.h"
#include "studio/onizle/OnizleCerceve.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QList>
#include <QListWidget>
#include <QPointer>
#include <QSplitter>
#include <QTabWidget>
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

// The grid layout anywhere below Ust that holds W.
QGridLayout *IzgaraBul(QLayout *Ust, QWidget *W)
{
    if (!Ust)
        return nullptr;
    if (auto *g = qobject_cast<QGridLayout *>(Ust); g && g->indexOf(W) >= 0)
        return g;
    for (int i = 0; i < Ust->count(); ++i)
        if (QGridLayout *g = IzgaraBul(Ust->itemAt(i)->layout(), W))
            return g;
    return nullptr;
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
QWidget *TAnaEkranYerlesim::SagSutun() const { return Ad("PanelPrompter"); }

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
    case Y::PanelStory: goster({Ad("PanelStory")}); break;
    case Y::PanelAkis: goster({Ad("PanelAkis")}); break;
    case Y::PanelSol: goster({Ad("PanelSol")}); break;
    // The splitters hide a handle beside a hidden pane themselves.
    case Y::BolucuAkis:
    case Y::BolucuSol: break;
    case Y::AkisSayfaMos: SekmeGorunur(FAna.AkisSayfalar, Ad("AkisSayfaMos"), Goster); break;
    case Y::AkisSayfaInews: {
        QWidget *s = Ad("AkisSayfaInews");
        SekmeGorunur(FAna.AkisSayfalar, s ? s : FAna.AkisListeInews, Goster);
        break;
    }
    case Y::PanelKumanda:
        goster({Ad("HizBaslik"), Ad("HizBarCerceve"), FAna.HizYukari, FAna.HizAsagi, FAna.HizBarKayanBelgeOran});
        break;
    case Y::PanelPrompter: goster({Ad("OnizleBaslik"), FAna.OnizleCerceve, Ad("OnizleKomutButonlarPanel")}); break;
    case Y::SayfaKumandalar: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaKumandalar"), Goster); break;
    case Y::SayfaMesaj: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaMesaj"), Goster); break;
    case Y::SayfaEngine: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaEngine"), Goster); break;
    case Y::SayfaCC: SekmeGorunur(FAna.SagSayfalar, Ad("SayfaCC"), Goster); break;
    case Y::PanelSagAlt: goster({FAna.SagSayfalar}); break;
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

// Layouts and splitters follow visibility changes on their own.
void TAnaEkranYerlesim::PencereResize() {}
void TAnaEkranYerlesim::PanelOrtaUstResize() {}
void TAnaEkranYerlesim::PromptGitLayAyarla() {}
void TAnaEkranYerlesim::PanelKontrolAyarla(bool, int) {}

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

void TAnaEkranYerlesim::SagGenislikAyarla(int Genislik)
{
    QPointer<QWidget> sag = SagSutun();
    QPointer<QSplitter> ana = qobject_cast<QSplitter *>(Ad("PanelAna"));
    QPointer<QWidget> orta = Ad("PanelOrta");
    if (!sag || !ana || !orta)
        return;
    // After the splitter has taken in the panels just shown or hidden, else
    // its own recalculation undoes the new width.
    QTimer::singleShot(0, ana, [sag, ana, orta, Genislik] {
        if (!sag || !orta)
            return;
        const int i = ana->indexOf(sag), o = ana->indexOf(orta);
        QList<int> b = ana->sizes();
        if (i < 0 || o < 0 || i >= b.size() || o >= b.size())
            return;
        // The editor takes what the right column gives back or takes.
        int toplam = 0;
        for (int k = 0; k < b.size(); ++k)
            toplam += b[k];
        b[i] = Genislik;
        b[o] = 0;
        int diger = 0;
        for (int k = 0; k < b.size(); ++k)
            diger += b[k];
        b[o] = qMax(0, toplam - diger);
        ana->setSizes(b);
    });
}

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

void TAnaEkranYerlesim::KontrolButonlariYerlestir()
{
    QWidget *sag = SagSutun();
    QGridLayout *g = sag ? IzgaraBul(sag->layout(), FAna.PromptVer) : nullptr;
    if (!g)
        return;
    const QList<QWidget *> yayin = {FAna.PromptVer, FAna.PromptGuncelle, FAna.PromptBaslat, FAna.PromptDurdur,
                                    FAna.PrompterHabereGit};
    const QList<QWidget *> git = {FAna.PromptGitBas, FAna.PromptGitOnceki, FAna.PromptGitSonraki, FAna.PromptGitSon};
    // A row of on-air buttons over the jump buttons beside the preview; a
    // column of each in the narrow column without it.
    const bool satir = SagEtiket() == 0;
    for (QWidget *w : yayin + git)
        g->removeWidget(w);
    for (int i = 0; i < yayin.size(); ++i)
        g->addWidget(yayin[i], satir ? 0 : i, satir ? i : 0);
    for (int i = 0; i < git.size(); ++i)
        g->addWidget(git[i], satir ? 1 : i, satir ? i : 1);
}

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
