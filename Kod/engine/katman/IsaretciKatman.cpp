#include "engine/katman/IsaretciKatman.h"

#include "engine/kaydir/PrompterIslem.h"

#include <QPainter>

TIsaretciKatman::TIsaretciKatman() = default;

void TIsaretciKatman::IsaretciAyarla(const TIsaretciAyar &ayar, TPrompterIslem &prompter, bool Goreceli)
{
    isaretci.Ayarla(ayar, QSizeF(FCerceve));
    prompter.MetinSolAyarla(isaretci.MetinSol());
    prompter.CerceveHazirla(isaretci.SayfaGenislik());
    // the text on air keeps scrolling while the script is laid out again; the
    // header-relative place is taken in the new layout once it is in effect
    prompter.BelgeDegistiBaslat([&prompter, Goreceli] {
        if (Goreceli)
            prompter.KonumBaslikGoreceliGit();
        prompter.SetPrompterKonum(prompter.PrompterKonum());
    });
}

void TIsaretciKatman::Ciz(QPainter &p, const QRect &cerceve)
{
    const QRectF alan(cerceve);
    isaretci.Ciz(p, alan, bosEkran.Gorunur());
    bosEkran.Ciz(p, alan, FZemin);
    spot.Ciz(p, alan);
    bilgi.Ciz(p, alan);
}

void TIsaretciKatman::DisBantCiz(QPainter &p, const QRectF &pencere, const QRectF &cerceveEkranda) const
{
    isaretci.DisBantCiz(p, pencere, cerceveEkranda);
}
