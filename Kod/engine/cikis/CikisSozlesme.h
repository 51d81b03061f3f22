#pragma once
// The contract between the engine's picture and the outputs it feeds besides
// its own window (SDI, NDI, ...). Every push of the picture (CikislariVer)
// composes one frame with the window's own composer, overlays included, and
// the window paints that same frame: every output carries what the presenter
// sees, and nothing draws the script a second time.
//
// Threads: everything in this header runs on the UI thread. An output takes
// the frame in CerceveVer without blocking: it copies or converts what it
// needs into a frame of its own (a TKareKuyruk, allocated once) and hands it
// to its own thread. The frame it is given belongs to the dispatcher and is
// valid only during the call; an output never keeps it or reads it from
// another thread. An output that cannot keep up drops frames and counts them;
// it never slows the scroll.
#include <QImage>
#include <QVector>

#include "engine/cikis/CerceveBesteci.h"

class ICikis {
public:
    virtual ~ICikis() = default;
    // Does the output want this push? Stop and wrap pushes come with
    // Hemen set; they are the last picture of a run and are never skipped.
    virtual bool CerceveIstiyor(bool Hemen)
    {
        (void)Hemen;
        return true;
    }
    // One composed frame (UI thread; never blocks; drops and counts when full).
    virtual void CerceveVer(const QImage &Cerceve) = 0;
    // A stop or wrap frame: by default an ordinary one. An output with a
    // bounded queue should make room for it rather than drop it.
    virtual void HemenCerceveVer(const QImage &Cerceve) { CerceveVer(Cerceve); }
};

// The push point: composes the frame once per push, only when some output
// wants it, and hands it to each output that does. The on-screen surface then
// paints that same frame (GuncelCerceve) rather than composing it again. UI
// thread only, as the surface.
class TCikisDagitici {
public:
    explicit TCikisDagitici(const TCerceveBesteci &Besteci);

    // Outputs get frames in the order added; not owned.
    void Ekle(ICikis *Cikis);
    void Cikar(ICikis *Cikis);

    void CikislariVer(bool HemenVer);

    // Frames composed so far (no output wanted the others).
    int BesteSayisi() const { return FBesteSayisi; }

    // The frame of the last push while it is still what the composer would draw:
    // null after a push that composed nothing, after CerceveEskit, and once the
    // position, the pages in view, the size, the background or the overlay list
    // changed. Valid until the next push.
    const QImage *GuncelCerceve() const;
    // An overlay changed without a push: the last frame no longer shows it.
    void CerceveEskit() { FGuncel = false; }

private:
    const TCerceveBesteci &FBesteci;
    QVector<ICikis *> FCikislar;
    QImage FCerceve;   // composed into; allocated again only when the size or format changes
    int FBesteSayisi = 0;
    bool FGuncel = false;
    TCerceveBesteci::TAnahtar FAnahtar;   // what FCerceve was composed from
};
