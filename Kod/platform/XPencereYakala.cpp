#include "platform/XPencereYakala.h"

#include <xcb/composite.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

template <typename T>
struct Cevap {
    T *p = nullptr;
    explicit Cevap(T *r) : p(r) {}
    ~Cevap() { std::free(p); }
    Cevap(const Cevap &) = delete;
    Cevap &operator=(const Cevap &) = delete;
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// True when the checked request went through; the error, when there is one, is ours to free.
bool gecti(xcb_connection_t *c, xcb_void_cookie_t cerez)
{
    xcb_generic_error_t *hata = xcb_request_check(c, cerez);
    std::free(hata);
    return hata == nullptr;
}

xcb_atom_t atomAl(xcb_connection_t *c, const char *ad)
{
    Cevap<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(ad)), ad), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The bytes of a property, empty when missing.
QByteArray ozellikBaytlari(xcb_get_property_reply_t *r)
{
    if (!r || r->format != 8)
        return {};
    return QByteArray(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
}

}   // namespace

struct XPencereYakala::Ozel {
    xcb_connection_t *c = nullptr;
    xcb_window_t kok = 0;
    xcb_atom_t netIstemciListe = 0, netAd = 0, utf8 = 0;
    // 32 bits per pixel for these depths, in our byte order
    bool derinlik24 = false, derinlik32 = false;
    // MIT-SHM segment for the reads
    int shmId = -1;
    uint8_t *shmAdres = nullptr;
    size_t shmBoyut = 0;
    xcb_window_t yonlenen = 0;   // window redirected by us
    // Pictures given out before: one that nobody holds any more is filled
    // again, so a capture many times a second does not map fresh memory each time.
    QImage tampon[2];

    QImage &bosTampon(int gen, int yuk)
    {
        for (QImage &t : tampon)
            if (t.isDetached() && t.width() == gen && t.height() == yuk)
                return t;
        for (QImage &t : tampon)
            if (t.isNull() || t.isDetached()) {
                t = QImage(gen, yuk, QImage::Format_RGB32);
                return t;
            }
        // Both still held: this one stays the caller's, a new one is ours.
        tampon[0] = QImage(gen, yuk, QImage::Format_RGB32);
        return tampon[0];
    }

    ~Ozel()
    {
        shmBirak(0);
        if (c)
            xcb_disconnect(c);
    }

    void shmBirak(xcb_shm_seg_t seg)
    {
        if (shmAdres) {
            if (seg && c)
                xcb_shm_detach(c, seg);
            shmdt(shmAdres);
        }
        shmAdres = nullptr;
        shmBoyut = 0;
    }

    // Errors of requests sent without a check land in the event queue;
    // nobody reads events on this connection, so drop them.
    void kuyrukBosalt()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(c))
            std::free(e);
    }
};

XPencereYakala::XPencereYakala() : d(std::make_unique<Ozel>()) {}

XPencereYakala::~XPencereYakala()
{
    birak();
    if (shmSegment_)
        d->shmBirak(shmSegment_);
}

XPencereYakala &XPencereYakala::ortak()
{
    static XPencereYakala y;
    return y;
}

bool XPencereYakala::bagli()
{
    if (d->c)
        return true;
    if (denendi_)
        return false;
    denendi_ = true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        hata_ = QStringLiteral("no X display (DISPLAY is not set)");
        return false;
    }
    int ekranNo = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &ekranNo);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        hata_ = QStringLiteral("cannot connect to the X display \"%1\"").arg(qEnvironmentVariable("DISPLAY"));
        return false;
    }
    d->c = c;
    const xcb_setup_t *kurulum = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(kurulum);
    for (int i = 0; i < ekranNo && it.rem; ++i)
        xcb_screen_next(&it);
    d->kok = it.data->root;

    const bool biz_lsb = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
    const bool sunucu_lsb = kurulum->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (biz_lsb == sunucu_lsb) {
        for (auto f = xcb_setup_pixmap_formats_iterator(kurulum); f.rem; xcb_format_next(&f)) {
            const bool uygun = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
            if (f.data->depth == 24)
                d->derinlik24 = uygun;
            if (f.data->depth == 32)
                d->derinlik32 = uygun;
        }
    }

    d->netIstemciListe = atomAl(c, "_NET_CLIENT_LIST");
    d->netAd = atomAl(c, "_NET_WM_NAME");
    d->utf8 = atomAl(c, "UTF8_STRING");

    // NameWindowPixmap needs Composite 0.2.
    if (xcb_get_extension_data(c, &xcb_composite_id)->present) {
        Cevap<xcb_composite_query_version_reply_t> v(
            xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
        composite_ = v && (v->major_version > 0 || v->minor_version >= 2);
    }
    if (xcb_get_extension_data(c, &xcb_shm_id)->present) {
        Cevap<xcb_shm_query_version_reply_t> v(xcb_shm_query_version_reply(c, xcb_shm_query_version(c), nullptr));
        if (v)
            shmSegment_ = xcb_generate_id(c);
    }
    return true;
}

quint32 XPencereYakala::bul(const QString &sinif, const QString &baslik)
{
    if (!bagli())
        return 0;
    xcb_connection_t *c = d->c;

    std::vector<xcb_window_t> adaylar;
    if (d->netIstemciListe) {
        Cevap<xcb_get_property_reply_t> r(xcb_get_property_reply(
            c, xcb_get_property(c, 0, d->kok, d->netIstemciListe, XCB_ATOM_WINDOW, 0, 4096), nullptr));
        if (r && r->format == 32) {
            const auto *p = static_cast<const xcb_window_t *>(xcb_get_property_value(r.p));
            adaylar.assign(p, p + xcb_get_property_value_length(r.p) / 4);
        }
    }
    if (adaylar.empty()) {
        // No window manager: the top-level windows are the root's children,
        // topmost last.
        Cevap<xcb_query_tree_reply_t> r(xcb_query_tree_reply(c, xcb_query_tree(c, d->kok), nullptr));
        if (r) {
            const xcb_window_t *p = xcb_query_tree_children(r.p);
            adaylar.assign(p, p + xcb_query_tree_children_length(r.p));
        }
    }

    // Every question first, then the answers: one round trip for the lot.
    struct Soru {
        xcb_get_property_cookie_t sinif, netAd, ad;
    };
    std::vector<Soru> sorular;
    sorular.reserve(adaylar.size());
    for (xcb_window_t w : adaylar)
        sorular.push_back({xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                           xcb_get_property(c, 0, w, d->netAd, d->utf8, 0, 1024),
                           xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024)});
    std::vector<xcb_window_t> uyanlar;
    for (size_t i = 0; i < adaylar.size(); ++i) {
        Cevap<xcb_get_property_reply_t> s(xcb_get_property_reply(c, sorular[i].sinif, nullptr));
        Cevap<xcb_get_property_reply_t> n(xcb_get_property_reply(c, sorular[i].netAd, nullptr));
        Cevap<xcb_get_property_reply_t> a(xcb_get_property_reply(c, sorular[i].ad, nullptr));
        // WM_CLASS is "instance\0class\0"
        const QList<QByteArray> parca = ozellikBaytlari(s.p).split('\0');
        if (parca.size() < 2 || QString::fromLocal8Bit(parca.at(1)) != sinif)
            continue;
        QString ad;
        const QByteArray netAd = ozellikBaytlari(n.p);
        if (!netAd.isEmpty())
            ad = QString::fromUtf8(netAd);
        else
            ad = QString::fromLatin1(ozellikBaytlari(a.p));
        if (ad == baslik)
            uyanlar.push_back(adaylar[i]);
    }
    if (uyanlar.empty())
        return 0;
    for (xcb_window_t w : uyanlar) {
        Cevap<xcb_get_window_attributes_reply_t> r(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr));
        if (r && r->map_state == XCB_MAP_STATE_VIEWABLE)
            return w;
    }
    return uyanlar.front();
}

QImage XPencereYakala::yakala(quint32 pencere)
{
    if (pencere == 0 || !bagli())
        return {};
    xcb_connection_t *c = d->c;

    auto ozCerez = xcb_get_window_attributes(c, pencere);
    auto geoCerez = xcb_get_geometry(c, pencere);
    Cevap<xcb_get_window_attributes_reply_t> oz(xcb_get_window_attributes_reply(c, ozCerez, nullptr));
    Cevap<xcb_get_geometry_reply_t> geo(xcb_get_geometry_reply(c, geoCerez, nullptr));
    if (!oz || !geo || oz->map_state != XCB_MAP_STATE_VIEWABLE || geo->width == 0 || geo->height == 0)
        return {};
    if (!((geo->depth == 24 && d->derinlik24) || (geo->depth == 32 && d->derinlik32)))
        return {};
    const int gen = geo->width, yuk = geo->height;
    const size_t boyut = size_t(gen) * size_t(yuk) * 4;

    // The window's own off-screen pixmap: covered parts are its pixels too.
    xcb_drawable_t kaynak = pencere;
    xcb_pixmap_t pixmap = 0;
    if (composite_) {
        const auto yonlendir = [&] {
            if (gecti(c, xcb_composite_redirect_window_checked(c, pencere, XCB_COMPOSITE_REDIRECT_AUTOMATIC)))
                d->yonlenen = pencere;
        };
        const auto adlandir = [&] {
            pixmap = xcb_generate_id(c);
            if (!gecti(c, xcb_composite_name_window_pixmap_checked(c, pencere, pixmap)))
                pixmap = 0;
            return pixmap != 0;
        };
        if (d->yonlenen != pencere) {
            birak();
            yonlendir();
        }
        if (!adlandir() && d->yonlenen == pencere) {
            // The window we redirected is gone and a new one has its id (the
            // server hands a new client the ids of one that left); the
            // redirection went with the old one, so this one gets its own.
            d->yonlenen = 0;
            yonlendir();
            adlandir();
        }
        if (pixmap)
            kaynak = pixmap;
    }

    QImage sonuc;
    auto kopyala = [&](const uint8_t *veri, size_t uzunluk) {
        if (uzunluk < boyut)
            return;
        QImage &hedef = d->bosTampon(gen, yuk);
        if (hedef.isNull())
            return;
        // The pad byte of a 24-bit pixel is undefined: make it opaque.
        for (int y = 0; y < yuk; ++y) {
            const auto *k = reinterpret_cast<const quint32 *>(veri + size_t(y) * gen * 4);
            auto *h = reinterpret_cast<quint32 *>(hedef.scanLine(y));
            for (int x = 0; x < gen; ++x)
                h[x] = k[x] | 0xFF000000u;
        }
        sonuc = hedef;   // shared from here on: written again only once the caller lets go
    };

    bool okundu = false;
    if (shmSegment_) {
        if (d->shmBoyut < boyut) {
            d->shmBirak(shmSegment_);
            const int id = shmget(IPC_PRIVATE, boyut, IPC_CREAT | 0600);
            void *adres = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void *>(-1);
            if (adres != reinterpret_cast<void *>(-1)
                && gecti(c, xcb_shm_attach_checked(c, shmSegment_, uint32_t(id), 0))) {
                d->shmAdres = static_cast<uint8_t *>(adres);
                d->shmBoyut = boyut;
            } else if (adres != reinterpret_cast<void *>(-1)) {
                shmdt(adres);
            }
            // Removed now; it lives until both sides have detached.
            if (id >= 0)
                shmctl(id, IPC_RMID, nullptr);
            if (!d->shmAdres)
                shmSegment_ = 0;   // a remote server: plain reads from now on
        }
        if (d->shmAdres) {
            Cevap<xcb_shm_get_image_reply_t> r(
                xcb_shm_get_image_reply(c,
                                        xcb_shm_get_image(c, kaynak, 0, 0, uint16_t(gen), uint16_t(yuk), ~0u,
                                                          XCB_IMAGE_FORMAT_Z_PIXMAP, shmSegment_, 0),
                                        nullptr));
            if (r) {
                kopyala(d->shmAdres, r->size ? r->size : boyut);
                okundu = true;
            }
        }
    }
    if (!okundu) {
        Cevap<xcb_get_image_reply_t> r(xcb_get_image_reply(
            c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, kaynak, 0, 0, uint16_t(gen), uint16_t(yuk), ~0u), nullptr));
        if (r)
            kopyala(xcb_get_image_data(r.p), size_t(xcb_get_image_data_length(r.p)));
    }
    if (pixmap)
        xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
    d->kuyrukBosalt();
    return sonuc;
}

void XPencereYakala::birak()
{
    if (!d->c || !d->yonlenen)
        return;
    xcb_composite_unredirect_window(d->c, d->yonlenen, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(d->c);
    d->kuyrukBosalt();
    d->yonlenen = 0;
}

}   // namespace platform
