/*
 * Forwards the prompter operations used by the action table to two objects and keeps no state of
 * its own. Speed, position, start and stop, page jumps and frame height go to the TPrompterDurum;
 * heading lookups, page layout and the text offset go to the TKayanBelgeYonetim.
 */
#pragma once
// The action table's view of the prompter state and the page renderer.

#include "engine/eylem/Eylem.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/kaydir/PrompterDurum.h"

class TEylemPrompterBag : public TPrompterIslem {
public:
    TEylemPrompterBag(TPrompterDurum &Durum, TKayanBelgeYonetim &Belge) : D(Durum), B(Belge) {}

    double PrompterHiz() const override { return D.PrompterHiz(); }
    void SetPrompterHiz(double x) override { D.SetPrompterHiz(x); }
    double PrompterKonum() const override { return D.PrompterKonum(); }
    void SetPrompterKonum(double x) override { D.SetPrompterKonum(x); }
    bool PrompterAktif() const override { return D.PrompterAktif(); }
    void PrompterBaslat() override { D.PrompterBaslat(); }
    void PrompterDurdur() override { D.PrompterDurdur(); }
    void SayfaBasaGit() override { D.SayfaBasaGit(); }
    void SayfaSonaGit() override { D.SayfaSonaGit(); }
    double CerceveYukseklik() const override { return D.CerceveYuk(); }
    double KonumOncekiBaslik(double Konum) override { return B.KonumOncekiBaslik(Konum); }
    double KonumSonrakiBaslik(double Konum) override { return B.KonumSonrakiBaslik(Konum); }
    void CerceveHazirla(int Genislik) override { B.CerceveHazirla(Genislik); }
    void MetinSolAyarla(double x) override { B.SetKayanBlokX(x); }
    // The callback made by TIsaretciKatman::IsaretciAyarla captures its TPrompterIslem by
    // reference, so this adapter has to live until Bitince has run.
    void BelgeDegistiBaslat(std::function<void()> Bitince) override { B.BelgeDegistiBaslat(std::move(Bitince)); }
    bool KonumBaslikGoreceliGit() override { return B.KonumBaslikGoreceliGit(); }

private:
    // Both are plain references and not owned, so the two objects must outlive the adapter.
    TPrompterDurum &D;
    TKayanBelgeYonetim &B;
};
