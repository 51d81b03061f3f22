/*
 * Decides once per run whether the engine window presents through OpenGL or a raster widget. Karar
 * takes the cached probe from GlDurum, Yokla makes that probe with a short-lived context, and Sec
 * turns its findings into a path and a reason. Both results are kept in function statics, so the
 * first call settles them: it has to come on the UI thread once the QGuiApplication exists, and
 * Logla has to be set before it for the choice to be logged.
 */
#include "engine/cikis/SunumSecim.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QThread>
#include <dlfcn.h>

void (*TSunumSecim::Logla)(const QString &) = nullptr;

namespace {

// From the GLX_MESA_query_renderer extension.
constexpr int RendererHizlandirmaMesa = 0x8186;

using GlxIslev = void (*)();
using GlxAdresAl = GlxIslev (*)(const unsigned char *);
using GlxSorguTamsayi = int (*)(int, unsigned int *);

// Asks the current GLX context whether its renderer is accelerated; -1 when GLX or
// the extension is not there. The functions are looked up at run time so the engine
// needs no GLX at link time (EGL and offscreen platforms have none).
int GlxHizlandirma(QOpenGLContext &ctx)
{
    if (!ctx.nativeInterface<QNativeInterface::QGLXContext>())
        return -1;
    auto adresAl = reinterpret_cast<GlxAdresAl>(dlsym(RTLD_DEFAULT, "glXGetProcAddressARB"));
    if (!adresAl)
        return -1;
    auto sorgu = reinterpret_cast<GlxSorguTamsayi>(
        adresAl(reinterpret_cast<const unsigned char *>("glXQueryCurrentRendererIntegerMESA")));
    if (!sorgu)
        return -1;
    unsigned int deger = 0;
    if (!sorgu(RendererHizlandirmaMesa, &deger))
        return -1;
    return deger ? 1 : 0;
}

}   // namespace

bool TSunumSecim::YazilimRenderer(const QString &Renderer)
{
    static const char *const adlar[] = {"llvmpipe", "softpipe", "Software Rasterizer", "SWR", "swrast"};
    for (const char *ad : adlar)
        if (Renderer.contains(QLatin1String(ad), Qt::CaseInsensitive))
            return true;
    return false;
}

QString TSunumSecim::YolAdi(TSunumYol Yol)
{
    return Yol == TSunumYol::OpenGL ? QStringLiteral("OpenGL") : QStringLiteral("raster");
}

TSunumKarar TSunumSecim::Sec(const TGlDurum &Durum)
{
    if (!Durum.BaglamVar)
        return {TSunumYol::Raster, QStringLiteral("no OpenGL context")};
    const QString ad = Durum.Renderer.isEmpty() ? QStringLiteral("unnamed renderer") : Durum.Renderer;
    // the driver's own answer wins over the name
    if (Durum.Hizlandirma == 0)
        return {TSunumYol::Raster, ad + QStringLiteral(" is not accelerated")};
    if (Durum.Hizlandirma == 1)
        return {TSunumYol::OpenGL, ad + QStringLiteral(" is accelerated")};
    // Reached when the driver gave no answer (-1), so only the name is left: "llvmpipe (256 bits)"
    // goes to raster, while an empty name matches nothing and goes to OpenGL.
    if (YazilimRenderer(Durum.Renderer))
        return {TSunumYol::Raster, ad + QStringLiteral(" is a software rasteriser")};
    return {TSunumYol::OpenGL, ad};
}

TGlDurum TSunumSecim::Yokla()
{
    TGlDurum d;
    // Without a GUI application, or off its thread, no context is tried; the default result
    // stands, which Sec reads as raster.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return d;
    QOpenGLContext ctx;
    if (!ctx.create())
        return d;
    QOffscreenSurface yuzey;
    // The surface takes the format the context really got, since makeCurrent needs the two to be
    // compatible.
    yuzey.setFormat(ctx.format());
    yuzey.create();
    if (!yuzey.isValid() || !ctx.makeCurrent(&yuzey))
        return d;
    d.BaglamVar = true;
    // glGetString can return null, which leaves the name empty.
    const auto *metin = reinterpret_cast<const char *>(ctx.functions()->glGetString(GL_RENDERER));
    d.Renderer = metin ? QString::fromUtf8(metin).trimmed() : QString();
    // Has to run before doneCurrent, as the query answers for the context current on this thread.
    d.Hizlandirma = GlxHizlandirma(ctx);
    ctx.doneCurrent();
    return d;
}

const TGlDurum &TSunumSecim::GlDurum()
{
    static const TGlDurum d = Yokla();
    return d;
}

const TSunumKarar &TSunumSecim::Karar()
{
    static const TSunumKarar k = [] {
        TSunumKarar r = Sec(GlDurum());
        if (Logla)
            Logla(QStringLiteral("Output surface: %1 (%2)").arg(YolAdi(r.Yol), r.Neden));
        return r;
    }();
    return k;
}
