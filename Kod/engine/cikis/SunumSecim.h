#pragma once
// How the engine window presents its frames. A real GPU presents through an
// OpenGL window with vsync; without a usable context, or on a software
// rasteriser (llvmpipe and friends cost several cores per 1080p60 stream), a
// plain raster widget through the backing store is far cheaper.

#include <QString>

enum class TSunumYol { OpenGL, Raster };

// What a probe context on the default screen told (UI thread).
struct TGlDurum {
    bool BaglamVar = false;   // a context could be made current
    int Hizlandirma = -1;     // GLX_RENDERER_ACCELERATED_MESA: 1, 0, or -1 when not asked/answered
    QString Renderer;         // GL_RENDERER
};

struct TSunumKarar {
    TSunumYol Yol = TSunumYol::Raster;
    QString Neden;   // one line for the log
};

class TSunumSecim {
public:
    // The choice from a probe; pure.
    static TSunumKarar Sec(const TGlDurum &Durum);
    // Renderer names of the software rasterisers.
    static bool YazilimRenderer(const QString &Renderer);
    static QString YolAdi(TSunumYol Yol);

    // Probes once per run (UI thread; later calls return the first answer).
    static const TGlDurum &GlDurum();
    // The choice for this run, logged once through Logla on the first call.
    static const TSunumKarar &Karar();
    static void (*Logla)(const QString &);

private:
    static TGlDurum Yokla();
};
