#include "engine/cikis/CikisYuzey.h"

#include <QPaintEngine>
#include <QPainter>
#include <QSet>
#include <QSurfaceFormat>
#include <algorithm>
#include <cmath>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "engine/belge/KayanYardimci.h"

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
// x * a / 255 per channel, rounded as the raster engine rounds.
inline quint32 ByteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0x00FF00FFu) * a;
    t = ((t + ((t >> 8) & 0x00FF00FFu) + 0x00800080u) >> 8) & 0x00FF00FFu;
    x = ((x >> 8) & 0x00FF00FFu) * a;
    x = (x + ((x >> 8) & 0x00FF00FFu) + 0x00800080u) & 0xFF00FF00u;
    return x | t;
}

// The image p paints into when the fractional rows can be blended into it directly:
// whole-pixel translation only, no clip, plain source-over, a format whose pixels are
// premultiplied 32-bit, and not shared (writing a shared one would change its copies).
QImage *DogrudanHedef(const QPainter &p, QPoint &kaydirma)
{
    QPaintDevice *aygit = p.device();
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
    return im;
}

// One pixel: rows u and v mixed (weights b and a, a + b = 256), then over d.
inline quint32 KarisUzerine(quint32 pu, quint32 pv, quint32 a, quint32 b, quint32 d)
{
    const quint32 rb = (((pv & 0x00FF00FFu) * a + (pu & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const quint32 ag = ((((pv >> 8) & 0x00FF00FFu) * a + ((pu >> 8) & 0x00FF00FFu) * b) >> 8) & 0x00FF00FFu;
    const quint32 px = rb | (ag << 8);
    const quint32 alfa = px >> 24;
    return alfa == 255 ? px : px + ByteMul(d, 255 - alfa);
}

// Source rows bas-1 and bas of kaynak (weights agirlik and 256-agirlik) blended over
// hedef rows r0..r1 from column x0, in one pass: no resampled copy of the slice.
void DikeyKaydirUzerine(const QImage &kaynak, int bas, int agirlik, QImage &hedef, int r0, int r1, int x0, int s0,
                        int s1)
{
    static const quint32 bos[1] = {0};
    const int hk = kaynak.height();
    const quint32 a = quint32(256 - agirlik), b = quint32(agirlik);
    uchar *const taban = hedef.bits();
    const qsizetype adim = hedef.bytesPerLine();
    for (int r = r0; r < r1; ++r) {
        const int k1 = bas + (r - r0), k0 = k1 - 1;
        const bool varU = k0 >= 0 && k0 < hk, varV = k1 >= 0 && k1 < hk;
        if (!varU && !varV)
            continue;
        // a missing row is clear: read a zero pixel again and again (step 0)
        const quint32 *u = varU ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(k0)) + s0 : bos;
        const quint32 *v = varV ? reinterpret_cast<const quint32 *>(kaynak.constScanLine(k1)) + s0 : bos;
        const int du = varU ? 1 : 0, dv = varV ? 1 : 0;
        quint32 *d = reinterpret_cast<quint32 *>(taban + r * adim) + x0;
        int n = s1 - s0, i = 0;
#ifdef __SSE2__
        if (varU && varV) {
            const __m128i sifir = _mm_setzero_si128();
            const __m128i ka = _mm_set1_epi16(short(a)), kb = _mm_set1_epi16(short(b));
            const __m128i alfaMaske = _mm_set1_epi32(int(0xFF000000u));
            const __m128i k255 = _mm_set1_epi16(255), k80 = _mm_set1_epi16(0x80);
            // mixes 8-bit channels of x and y held as 16-bit lanes
            auto kar = [&](__m128i x, __m128i y) {
                return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(y, ka), _mm_mullo_epi16(x, kb)), 8);
            };
            // d * (255 - alfa) / 255 in 16-bit lanes, rounded as ByteMul
            auto carp = [&](__m128i dd, __m128i s16) {
                __m128i al =
                    _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
                __m128i t = _mm_add_epi16(_mm_mullo_epi16(dd, _mm_sub_epi16(k255, al)), k80);
                return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            };
            for (; i + 4 <= n; i += 4) {
                const __m128i pu = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + i));
                const __m128i pv = _mm_loadu_si128(reinterpret_cast<const __m128i *>(v + i));
                const __m128i ya = _mm_or_si128(pu, pv);
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(ya, sifir)) == 0xFFFF)
                    continue;   // clear: the frame stays
                __m128i *hp = reinterpret_cast<__m128i *>(d + i);
                const bool opak =
                    _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(_mm_and_si128(pu, pv), alfaMaske), alfaMaske))
                    == 0xFFFF;
                // most of a page is flat: the same pixels in both rows mix to themselves
                if (opak && _mm_movemask_epi8(_mm_cmpeq_epi32(pu, pv)) == 0xFFFF) {
                    _mm_storeu_si128(hp, pu);
                    continue;
                }
                const __m128i lo = kar(_mm_unpacklo_epi8(pu, sifir), _mm_unpacklo_epi8(pv, sifir));
                const __m128i hi = kar(_mm_unpackhi_epi8(pu, sifir), _mm_unpackhi_epi8(pv, sifir));
                const __m128i px = _mm_packus_epi16(lo, hi);
                // both rows opaque: the mix is too
                if (opak) {
                    _mm_storeu_si128(hp, px);
                    continue;
                }
                const __m128i dd = _mm_loadu_si128(hp);
                const __m128i dlo = carp(_mm_unpacklo_epi8(dd, sifir), lo);
                const __m128i dhi = carp(_mm_unpackhi_epi8(dd, sifir), hi);
                _mm_storeu_si128(hp, _mm_add_epi8(px, _mm_packus_epi16(dlo, dhi)));
            }
        }
#endif
        for (; i < n; ++i) {
            const quint32 pu = u[i * du], pv = v[i * dv];
            if ((pu | pv) == 0)
                continue;   // clear text background: the frame stays
            d[i] = KarisUzerine(pu, pv, a, b, d[i]);
        }
    }
}
// Whether row y of the image is fully clear, looked up once per row.
bool SatirBos(const QImage &resim, int y, QVector<qint8> &bilinen)
{
    qint8 &b = bilinen[y];
    if (b < 0) {
        const quint32 *r = reinterpret_cast<const quint32 *>(resim.constScanLine(y));
        const int w = resim.width();
        quint32 ya = 0;
        for (int i = 0; i < w; ++i)
            ya |= r[i];
        b = ya == 0 ? 1 : 0;
    }
    return b == 1;
}
}   // namespace

void TCerceveBesteci::KatmanEkle(ICikisKatman *Katman, int Sira)
{
    if (!Katman)
        return;
    KatmanCikar(Katman);
    FKatmanlar.append({Sira, Katman});
    std::stable_sort(FKatmanlar.begin(), FKatmanlar.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
}

void TCerceveBesteci::KatmanCikar(ICikisKatman *Katman)
{
    FKatmanlar.erase(
        std::remove_if(FKatmanlar.begin(), FKatmanlar.end(), [Katman](const auto &k) { return k.second == Katman; }),
        FKatmanlar.end());
}

void TCerceveBesteci::MetinCiz(QPainter &p) const
{
    const TKayanBelgeYonetim::TGorunum gorunum = FBelge.EkranGorunum();
    const double y0 = gorunum.Y;
    const double x0 = FBelge.KayanBlokX();
    const double h = FBoyut.height();
    QPoint kaydirma;
    QImage *const hedef = DogrudanHedef(p, kaydirma);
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
    QSet<qint64> kullanilan;
    const int x = int(std::lround(x0));
    // the frame in the target image, for writing into it directly
    const QRect alan = hedef ? QRect(kaydirma, FBoyut).intersected(hedef->rect()) : QRect();
    for (const auto &parca : gorunum.Sayfalar) {
        const QImage &resim = parca.Resim;
        const double y = y0 + parca.Y;
        if (y >= h || y + resim.height() + 1 <= 0)
            continue;
        if (!raster && olcekliRaster && resim.format() == QImage::Format_ARGB32_Premultiplied) {
            QVector<qint8> &bos = FBosSatir[resim.cacheKey()];
            if (bos.size() != resim.height())
                bos.fill(-1, resim.height());
            kullanilan.insert(resim.cacheKey());
            const int s0 = std::max(0, int(std::floor(-y)) - 1);
            const int s1 = std::min(resim.height(), int(std::ceil(h - y)) + 1);
            for (int i = s0; i < s1;) {
                while (i < s1 && SatirBos(resim, i, bos))
                    ++i;
                if (i >= s1)
                    break;
                int j = i;
                while (j < s1 && !SatirBos(resim, j, bos))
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
            DikeyKaydirUzerine(resim, r0 - ust, agirlik, *hedef, r0, r1, c0, c0 - sol, c1 - sol);
        } else {
            const int ust = int(yTaban) + parca.Y;   // frame row of source row 0
            const int r0 = std::max(0, ust), r1 = std::min(int(h), ust + resim.height() + 1);
            if (r1 <= r0)
                continue;
            DikeyKaydir(resim, r0 - ust, r1 - r0, agirlik, FTampon);
            p.drawImage(QPoint(x, r0), FTampon, QRect(0, 0, resim.width(), r1 - r0));
        }
    }
    if (olcekliRaster) {
        // pages gone from the view take their row tables with them
        for (auto it = FBosSatir.begin(); it != FBosSatir.end();)
            it = kullanilan.contains(it.key()) ? std::next(it) : FBosSatir.erase(it);
    }
    p.restore();
}

void TCerceveBesteci::Ciz(QPainter &p) const
{
    const QRect cerceve(QPoint(0, 0), FBoyut);
    p.fillRect(cerceve, FZemin);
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
    QPainter p(&im);
    Ciz(p);
    return im;
}

// ---------------------------------------------------------------------------

namespace {
// The frame scaled to the widget, mirrored and flipped as set.
QTransform CikisDonusum(QSize Widget, QSize Cerceve, bool Ayna, bool Cevir)
{
    QTransform t;
    if (Ayna)
        t.translate(Widget.width(), 0).scale(-1, 1);
    if (Cevir)
        t.translate(0, Widget.height()).scale(1, -1);
    t.scale(double(Widget.width()) / Cerceve.width(), double(Widget.height()) / Cerceve.height());
    return t;
}
}   // namespace

ICikisSunum *ICikisSunum::Olustur(TCerceveBesteci &Besteci, TSunumYol Yol, QWidget *parent)
{
    if (Yol == TSunumYol::OpenGL)
        return new TCikisYuzey(Besteci, parent);
    return new TCikisRaster(Besteci, parent);
}

TCikisYuzey::TCikisYuzey(TCerceveBesteci &Besteci, QWidget *parent) : QOpenGLWidget(parent), FBesteci(Besteci)
{
    // vsync where the display has one; the scroll driver checks whether it paces
    QSurfaceFormat f = format();
    f.setSwapInterval(1);
    setFormat(f);
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
}

void TCikisYuzey::SetDonusum(bool Ayna, bool Cevir)
{
    FAyna = Ayna;
    FCevir = Cevir;
    update();
}

// Both on-screen surfaces paint the same frame, scaled and mirrored to the widget.
static void yuzeyeCiz(QPainter &p, QSize hedef, const TCerceveBesteci &besteci, bool ayna, bool cevir)
{
    const QSize c = besteci.CerceveBoyut();
    if (c.isEmpty())
        return;
    p.setTransform(CikisDonusum(hedef, c, ayna, cevir));
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    besteci.Ciz(p);
}

void TCikisYuzey::paintGL()
{
    ++FCizimSayisi;
    QPainter p(this);
    yuzeyeCiz(p, size(), FBesteci, FAyna, FCevir);
}

// ---------------------------------------------------------------------------

TCikisRaster::TCikisRaster(TCerceveBesteci &Besteci, QWidget *parent) : QWidget(parent), FBesteci(Besteci)
{
    // every pixel is painted each frame: nothing underneath needs drawing first
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void TCikisRaster::SetDonusum(bool Ayna, bool Cevir)
{
    FAyna = Ayna;
    FCevir = Cevir;
    update();
}

void TCikisRaster::paintEvent(QPaintEvent *)
{
    ++FCizimSayisi;
    QPainter p(this);
    yuzeyeCiz(p, size(), FBesteci, FAyna, FCevir);
}
