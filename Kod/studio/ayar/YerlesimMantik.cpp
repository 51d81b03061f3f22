/*
 * Holds the rules for which parts of the main window show, and carries them out through an
 * interface. A selection is copied out of the settings, changed by the switch rules or a preset,
 * and copied back. Applying the layout reads the settings themselves, not the selection, and makes
 * its calls in a fixed order, since later steps depend on the visibility set by earlier ones. The
 * remaining functions keep no state and work out button geometry, the collapse height and the next
 * focus target.
 */
#include "studio/ayar/YerlesimMantik.h"

#include "Yardimci/Ayar.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

TYerlesimSecim TYerlesimSecim::Al(const TAyar &a)
{
    TYerlesimSecim s;
    s.Story = a.Yer_Story;
    s.Rundown = a.Yer_Rundown;
    s.RunMos = a.Yer_RunMos;
    s.RunFtp = a.Yer_RunFtp;
    s.Hiz = a.Yer_Hiz;
    s.Prompter = a.Yer_Prompter;
    s.Kumanda = a.Yer_Kumanda;
    s.Engine = a.Yer_Engine;
    s.Mesaj = a.Yer_Mesaj;
    s.CC = a.Yer_CC;
    return s;
}

// Mirrors Al field by field; a field added to only one of them would be lost between dialog and
// settings.
void TYerlesimSecim::Ver(TAyar &a) const
{
    a.Yer_Story = Story;
    a.Yer_Rundown = Rundown;
    a.Yer_RunMos = RunMos;
    a.Yer_RunFtp = RunFtp;
    a.Yer_Hiz = Hiz;
    a.Yer_Prompter = Prompter;
    a.Yer_Kumanda = Kumanda;
    a.Yer_Engine = Engine;
    a.Yer_Mesaj = Mesaj;
    a.Yer_CC = CC;
}

void TYerlesimSecim::RundownDegisti()
{
    // Together with KaynakDegisti this keeps Rundown equal to RunMos || RunFtp, whichever box was
    // switched. Switching on with just FTP set changes nothing.
    if (!Rundown) {
        RunMos = RunFtp = false;
    } else if (!RunMos && !RunFtp) {
        RunMos = true;
    }
}

void TYerlesimSecim::KaynakDegisti() { Rundown = RunMos || RunFtp; }

void TYerlesimSecim::OnAyar(int Etiket)
{
    // A tag other than 1 or 0 acts as "Simple" and clears everything but Hiz.
    const bool tam = Etiket == Tam, orta = Etiket == Orta;
    Story = tam || orta;
    Rundown = RunMos = RunFtp = tam;
    Prompter = Kumanda = Engine = tam || orta;
    Mesaj = CC = tam;
}

void TPanelYerlesim::YerlesimUygula(const TAyar &a, IYerlesimPaneller &P)
{
    using Y = TYerlesimParca;
    // Left column.
    P.Gorunur(Y::PanelStory, a.Yer_Story);
    P.Gorunur(Y::PanelAkis, a.Yer_Rundown);
    // The column stays while either panel shows; the splitter between the two needs both.
    const bool sol = a.Yer_Story || a.Yer_Rundown;
    P.Gorunur(Y::PanelSol, sol);
    P.Gorunur(Y::BolucuAkis, a.Yer_Story && a.Yer_Rundown);
    P.Gorunur(Y::BolucuSol, sol);
    // Rundown tabs.
    P.Gorunur(Y::AkisSayfaMos, a.Yer_Rundown && a.Yer_RunMos);
    P.Gorunur(Y::AkisSayfaInews, a.Yer_Rundown && a.Yer_RunFtp);
    // Runs after both pages have their new visibility, as it picks the active tab from the visible
    // ones.
    P.AkisSekmeleriDuzelt();
    // Right column.
    const bool prompter = a.Yer_Prompter;
    P.Gorunur(Y::PanelKumanda, a.Yer_Hiz);
    P.Gorunur(Y::SayfaKumandalar, a.Yer_Kumanda);
    P.Gorunur(Y::PanelPrompter, prompter);
    P.Gorunur(Y::SayfaMesaj, prompter && a.Yer_Mesaj);
    P.Gorunur(Y::SayfaEngine, prompter && a.Yer_Engine);
    // Hidden whatever Yer_CC says, though that setting still counts for the lower panel below.
    P.Gorunur(Y::SayfaCC, false);
    bool alt = prompter && (a.Yer_Mesaj || a.Yer_Engine || a.Yer_Kumanda || a.Yer_CC);
    P.Gorunur(Y::PanelSagAlt, alt);
    // The tabs are put right only when the panel is wanted; if none turns out visible, the panel
    // is hidden again.
    if (alt && !P.SagSekmeleriDuzelt())
        P.Gorunur(Y::PanelSagAlt, false);
    P.PencereResize();
    if (prompter) {
        P.BolucuSagAyarla(true, BolucuSagEnAz);
        P.PanelKontrolAyarla(true, KontrolYukseklik);
        // The width is set only when coming back from the narrow state, so applying the layout
        // again keeps a width the user dragged. The tag must be read before it is cleared.
        if (P.SagEtiket() == 1)
            P.SagGenislikAyarla(SagGenis);
        P.SagEtiketAyarla(0);
    } else {
        P.BolucuSagAyarla(false, 0);
        P.PanelKontrolAyarla(false, 0);
        P.SagGenislikAyarla(SagDar);
        P.SagEtiketAyarla(1);
    }
    P.KontrolButonlariYerlestir();
    P.PanelOrtaUstResize();
    P.Gorunur(Y::PromptGitOnceki, true);
    P.Gorunur(Y::PromptGitSonraki, true);
    P.PromptGitLayAyarla();
    // The speed column stays the rightmost one: a layout keeps its order.
}

QVector<QRect> TPanelYerlesim::KontrolButonlari(bool PrompterGorunur)
{
    QVector<QRect> r;
    // The step of 90 leaves 10 px between buttons of 80: the third starts at 180, and the block is
    // 4 * 90 + 80 = 440 long.
    for (int i = 0; i < 5; ++i)
        r << (PrompterGorunur ? QRect(i * ButonAdim, 0, ButonBoyu, ButonBoyu)
                              : QRect(0, i * ButonAdim, ButonBoyu, ButonBoyu));
    return r;
}

double TPanelYerlesim::KontrolOlcek(QSize Blok, QSize Panel)
{
    if (Panel.width() <= 0 || Panel.height() <= 0 || Blok.width() <= 0 || Blok.height() <= 0)
        return 1.0;
    // The larger ratio is the tighter direction. A 440 x 80 block in an 880 x 140 panel gives 0.5
    // and 0.571, so the scale is 1.4875 and the height 119, which is 85 % of 140.
    const double oran = std::max(double(Blok.width()) / Panel.width(), double(Blok.height()) / Panel.height());
    return 0.85 / oran;
}

TPanelYerlesim::TKucult TPanelYerlesim::SayfaKucult(int PanelYukseklik, int ButonYukseklik)
{
    // With a button of 24, a panel of 130 collapses to 34. At 34 the strict comparison fails, so
    // the next press opens it to 130 again.
    if (PanelYukseklik > ButonYukseklik + 10)
        return {ButonYukseklik + 10, true};
    return {AkisAcik, false};
}

int TPanelYerlesim::OdakSiradaki(const QVector<bool> &Gorunur, int Odakli)
{
    const int n = int(Gorunur.size());
    if (std::none_of(Gorunur.begin(), Gorunur.end(), [](bool g) { return g; }))
        return -1;
    if (Odakli < 0 || Odakli >= n || !Gorunur[Odakli]) {
        for (int i = 0; i < n; ++i)
            if (Gorunur[i])
                return i;
    }
    // Counting up to n comes back to the focused index, so a sole visible candidate returns
    // itself. With candidates 0 and 2 visible and 2 focused, the first step wraps to 0.
    for (int k = 1; k <= n; ++k) {
        const int i = (Odakli + k) % n;
        if (Gorunur[i])
            return i;
    }
    return Odakli;
}

bool TPanelYerlesim::GercektenGorunur(const QWidget *W)
{
    for (const QWidget *w = W; w; w = w->parentWidget()) {
        if (!w->isVisible() || !w->isEnabled())
            return false;
        // A widget faded out by an effect still reports itself visible, and its effect covers its
        // children too, so each ancestor is tested.
        if (auto *e = qobject_cast<const QGraphicsOpacityEffect *>(w->graphicsEffect());
            e && e->isEnabled() && e->opacity() <= 0)
            return false;
    }
    return W != nullptr;
}
