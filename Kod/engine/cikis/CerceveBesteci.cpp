#include "engine/cikis/CerceveBesteci.h"

#include <QPaintEngine>
#include <QRegion>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "engine/belge/KayanYardimci.h"
#include "engine/cikis/SatirKaris.h"

TCerceveBesteci::TCerceveBesteci(const TKayanBelgeYonetim &Belge) : FBelge(Belge) {}

namespace {
// Rows bas..bas+adet of the image moved down by agirlik/256 of a pixel: out row j mixes
// source rows bas+j (weight 256-agirlik) and bas+j-1 (weight agirlik); missing rows are clear.
void DikeyKaydir(const QImage &kaynak0, int bas, int adet, int agirlik, QImage &cikti)
{
    const QImage kaynak = kaynak0.format() == QImage::Format_ARGB32_Premultiplied
                              ? kaynak0
                              : kaynak0.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = kaynak.width(), hk = kaynak.height();
    // the buffer is kept between frames: only its first adet rows are used
    if (cikti.width() != w || cikti.height() < adet)
        cikti = QImage(w, std::max(adet, cikti.height()), QImage::Format_ARGB32_Premultiplied);
    const quint32 a = quint32(256 - agirlik), b = quint32(agirlik);
    for (int j = 0; j < adet; ++j) {
        const int s1 = bas + j, s0 = s1 - 1;
        const quint32 *u = s0 >= 0 && s0 < hk ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(s0)) : nullptr;
        const quint32 *v = s1 >= 0 && s1 < hk ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(s1)) : nullptr;
        quint32 *d = reinterpret_cast<quint32 *>(cikti.scanLine(j));
        for (int i = 0; i < w; ++i) {
            const quint32 pu = u ? u[i] : 0, pv = v ? v[i] : 0;
            // two channels at a time
            const quint32 rb = (((pv & 0x00FF00FFu) * a + (pu & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
            const quint32 ag = ((((pv >> 8) & 0x00FF00FFu) * a + ((pu >> 8) & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
            d[i] = rb | (ag << 8);
        }
    }
}
// The image p paints into when the fractional rows can be blended into it directly:
// whole-pixel translation only, no clip, plain source-over, a format whose pixels are
// premultiplied 32-bit, and not shared (writing a shared one would change its copies).
// A widget's painter paints into its window's backing store image: that is the target
// too, when the part to be painted is the whole frame (writes ignore the system clip).
QImage *DogrudanHedef(const QPainter &p, QSize boyut, QPoint &kaydirma)
{
    QPaintEngine *motor = p.paintEngine();
    QPaintDevice *aygit = motor && motor->type() == QPaintEngine::Raster ? motor->paintDevice() : nullptr;
    if (!aygit || aygit->devType() != QInternal::Image || p.hasClipping()
        || p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0)
        return nullptr;
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    auto *im = static_cast<QImage *>(aygit);
    if ((im->format() != QImage::Format_ARGB32_Premultiplied && im->format() != QImage::Format_RGB32)
        || !im->isDetached())
        return nullptr;
    kaydirma = QPoint(int(t.dx()), int(t.dy()));
    const QRegion sistem = motor->systemClip();
    if (!sistem.isEmpty() && !QRegion(QRect(kaydirma, boyut).intersected(im->rect())).subtracted(sistem).isEmpty())
        return nullptr;
    return im;
}

// The columns of row y of the image that hold something, looked up once per row.
TCerceveBesteci::TSatirAralik satirAralik(const QImage &resim, int y, QVector<TCerceveBesteci::TSatirAralik> &bilinen)
{
    TCerceveBesteci::TSatirAralik &s = bilinen[y];
    if (s.Bas < 0) {
        const quint32 *r = reinterpret_cast<const quint32 *>(resim.constScanLine(y));
        int bas = 0, son = resim.width();
        while (bas < son && r[bas] == 0)
            ++bas;
        while (son > bas && r[son - 1] == 0)
            --son;
        s = bas == son ? TCerceveBesteci::TSatirAralik{0, 0} : TCerceveBesteci::TSatirAralik{bas, son};
    }
    return s;
}
bool satirBos(const QImage &resim, int y, QVector<TCerceveBesteci::TSatirAralik> &bilinen)
{
    const auto s = satirAralik(resim, y, bilinen);
    return s.Bas == s.Son;
}

// Source rows bas-1 and bas of kaynak (weights agirlik and 256-agirlik) blended over
// hedef rows r0..r1 from column x0, in one pass: no resampled copy of the slice. Only
// the columns of the two rows that hold something are visited.
void dikeyKaydirUzerine(const QImage &kaynak, QVector<TCerceveBesteci::TSatirAralik> &aralik, int bas, int agirlik,
                        QImage &hedef, int r0, int r1, int x0, int s0, int s1)
{
    const int hk = kaynak.height();
    uchar *const taban = hedef.bits();
    const qsizetype adim = hedef.bytesPerLine();
    for (int r = r0; r < r1; ++r) {
        const int k1 = bas + (r - r0), k0 = k1 - 1;
        const bool varU = k0 >= 0 && k0 < hk, varV = k1 >= 0 && k1 < hk;
        int c0 = s1, c1 = s0;
        for (int k : {k0, k1}) {
            if (k < 0 || k >= hk)
                continue;
            const auto s = satirAralik(kaynak, k, aralik);
            if (s.Bas == s.Son)
                continue;
            c0 = std::min(c0, std::max(s0, int(s.Bas)));
            c1 = std::max(c1, std::min(s1, int(s.Son)));
        }
        if (c1 <= c0)
            continue;
        const quint32 *u = varU ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(k0)) + c0 : nullptr;
        const quint32 *v = varV ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(k1)) + c0 : nullptr;
        quint32 *d = reinterpret_cast<quint32 *>(taban + r * adim) + x0 + (c0 - s0);
        SatirKarisUzerine(u, v, d, c1 - c0, agirlik);
    }
}
}   // namespace

void TCerceveBesteci::KatmanEkle(ICikisKatman *Katman, int Sira)
{
    if (!Katman)
        return;
    KatmanCikar(Katman);
    FKatmanlar.append({Sira, Katman});
    ++FKatmanSurum;
    std::stable_sort(FKatmanlar.begin(), FKatmanlar.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

void TCerceveBesteci::KatmanCikar(ICikisKatman *Katman)
{
    FKatmanlar.erase(
        std::remove_if(FKatmanlar.begin(), FKatmanlar.end(), [Katman](const auto &k) { return k.second == Katman; }),
        FKatmanlar.end());
    ++FKatmanSurum;
}

TCerceveBesteci::TAnahtar TCerceveBesteci::Anahtar() const
{
    const TKayanBelgeYonetim::TGorunum gorunum = FBelge.EkranGorunum();
    TAnahtar a;
    a.Boyut = FBoyut;
    a.Zemin = FZemin.rgba();
    a.Y = gorunum.Y;
    a.X = FBelge.KayanBlokX();
    a.Sayfalar.reserve(gorunum.Sayfalar.size());
    for (const auto &s : gorunum.Sayfalar)
        a.Sayfalar.append({s.Y, s.Resim.cacheKey()});
    a.KatmanSurum = FKatmanSurum;
    return a;
}

void TCerceveBesteci::MetinCiz(QPainter &p) const
{
    const TKayanBelgeYonetim::TGorunum gorunum = FBelge.EkranGorunum();
    const double y0 = gorunum.Y;
    const double x0 = FBelge.KayanBlokX();
    const double h = FBoyut.height();
    QPoint kaydirma;
    QImage *const hedef = DogrudanHedef(p, FBoyut, kaydirma);
    p.save();
    p.setClipRect(QRect(QPoint(0, 0), FBoyut), Qt::IntersectClip);
    // a fractional position is drawn filtered, so slow speeds move smoothly
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Unscaled, the raster engine snaps images to whole pixels whatever the hints, so
    // there the fractional part is done here: each visible slice is resampled
    // vertically (premultiplied, so blending it over the frame stays exact). A scaled
    // raster painter or a GL one filters the image itself.
    const double yTaban = std::floor(y0);
    const int agirlik = int(std::lround((y0 - yTaban) * 256));
    const bool raster = p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster
                        && p.deviceTransform().type() <= QTransform::TxTranslate;
    const bool olcekliRaster = !raster && p.paintEngine() && p.paintEngine()->type() == QPaintEngine::Raster;
    const int x = int(std::lround(x0));
    // the frame in the target image, for writing into it directly
    const QRect alan = hedef ? QRect(kaydirma, FBoyut).intersected(hedef->rect()) : QRect();
    auto aralikTablo = [this](const QImage &resim) -> QVector<TSatirAralik> & {
        QVector<TSatirAralik> &t = FSatirAralik[resim.cacheKey()];
        if (t.size() != resim.height())
            t.fill(TSatirAralik{}, resim.height());
        return t;
    };
    for (const auto &parca : gorunum.Sayfalar) {
        const QImage &resim = parca.Resim;
        const double y = y0 + parca.Y;
        if (y >= h || y + resim.height() + 1 <= 0)
            continue;
        if (!raster && olcekliRaster && resim.format() == QImage::Format_ARGB32_Premultiplied) {
            QVector<TSatirAralik> &bos = aralikTablo(resim);
            const int s0 = std::max(0, int(std::floor(-y)) - 1);
            const int s1 = std::min(resim.height(), int(std::ceil(h - y)) + 1);
            for (int i = s0; i < s1;) {
                while (i < s1 && satirBos(resim, i, bos))
                    ++i;
                if (i >= s1)
                    break;
                int j = i;
                while (j < s1 && !satirBos(resim, j, bos))
                    ++j;
                // with a clear row on each side, so the filter fades the band's edges as before
                const int a = std::max(0, i - 1), b = std::min(resim.height(), j + 1);
                p.drawImage(QRectF(x0, y + a, resim.width(), b - a), resim, QRectF(0, a, resim.width(), b - a));
                i = j;
            }
        } else if (!raster) {
            p.drawImage(QPointF(x0, y), resim);
        } else if (agirlik == 0 || agirlik == 256) {
            p.drawImage(QPoint(x, int(yTaban) + agirlik / 256 + parca.Y), resim);
        } else if (hedef && resim.format() == QImage::Format_ARGB32_Premultiplied) {
            const int ust = int(yTaban) + parca.Y + kaydirma.y();   // image row of source row 0
            const int r0 = std::max(alan.top(), ust), r1 = std::min(alan.bottom() + 1, ust + resim.height() + 1);
            const int sol = x + kaydirma.x();
            const int c0 = std::max(alan.left(), sol), c1 = std::min(alan.right() + 1, sol + resim.width());
            if (r1 <= r0 || c1 <= c0)
                continue;
            dikeyKaydirUzerine(resim, aralikTablo(resim), r0 - ust, agirlik, *hedef, r0, r1, c0, c0 - sol, c1 - sol);
        } else {
            const int ust = int(yTaban) + parca.Y;   // frame row of source row 0
            const int r0 = std::max(0, ust), r1 = std::min(int(h), ust + resim.height() + 1);
            if (r1 <= r0)
                continue;
            DikeyKaydir(resim, r0 - ust, r1 - r0, agirlik, FTampon);
            p.drawImage(QPoint(x, r0), FTampon, QRect(0, 0, resim.width(), r1 - r0));
        }
    }
    // pages gone from the view take their row tables with them; a page in view keeps
    // its table through whole-pixel frames
    for (auto it = FSatirAralik.begin(); it != FSatirAralik.end();) {
        const bool gorunur = std::any_of(gorunum.Sayfalar.begin(), gorunum.Sayfalar.end(),
                                         [&](const auto &s) { return s.Resim.cacheKey() == it.key(); });
        it = gorunur ? std::next(it) : FSatirAralik.erase(it);
    }
    p.restore();
}

void TCerceveBesteci::Ciz(QPainter &p) const
{
    const QRect cerceve(QPoint(0, 0), FBoyut);
    // replaced, not blended: under a background that is not opaque an earlier frame
    // would otherwise show through
    const QPainter::CompositionMode mod = p.compositionMode();
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(cerceve, FZemin);
    p.setCompositionMode(mod);
    MetinCiz(p);
    for (const auto &k : FKatmanlar) {
        p.save();
        k.second->Ciz(p, cerceve);
        p.restore();
    }
}

QImage TCerceveBesteci::Resim(QImage::Format Bicim) const
{
    QImage im(FBoyut, Bicim);
    im.fill(Qt::transparent);   // a new image holds whatever its memory held
    QPainter p(&im);
    Ciz(p);
    return im;
}
