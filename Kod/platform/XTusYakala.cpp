/*
 * Grabs Control+Alt combinations on the X root window over a private xcb connection and turns each
 * frozen press into a yes/no question for the tusBasildi handler. yakala() connects on demand,
 * drops the earlier grabs, resolves keysyms to keycodes and grabs each of them in four lock-key
 * variants. A socket notifier then leads to olaylariIsle(), which asks the handler and thaws the
 * keyboard whatever the answer. The modifier masks found in baglan() serve both the grabbing and
 * the decoding of presses, so connecting comes first.
 */
#include "platform/XTusYakala.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr xcb_keysym_t XK_Control_L = 0xffe3;
constexpr xcb_keysym_t XK_Alt_L = 0xffe9;
constexpr xcb_keysym_t XK_Alt_R = 0xffea;
constexpr xcb_keysym_t XK_Num_Lock = 0xff7f;
constexpr xcb_keysym_t XF86Switch_VT_1 = 0x1008fe01;
constexpr xcb_keysym_t XF86Switch_VT_12 = 0x1008fe0c;
constexpr uint8_t BadAccess = 10;

// The library returns a malloc'ed list ended by XCB_NO_SYMBOL, so it is copied and freed here. A
// keysym that no key gives yields null and thus an empty vector.
std::vector<xcb_keycode_t> tusKodlari(xcb_key_symbols_t *s, xcb_keysym_t ks)
{
    std::vector<xcb_keycode_t> v;
    if (xcb_keycode_t *k = xcb_key_symbols_get_keycode(s, ks)) {
        for (xcb_keycode_t *p = k; *p != XCB_NO_SYMBOL; ++p)
            v.push_back(*p);
        std::free(k);
    }
    return v;
}

}   // namespace

struct XTusYakala::Ozel {
    xcb_connection_t *c = nullptr;
    xcb_window_t kok = 0;
    xcb_key_symbols_t *semboller = nullptr;
    // Mod1 and Mod2 stay in force when baglan() finds no Alt or NumLock key in the modifier map.
    uint16_t altMaske = XCB_MOD_MASK_1;
    uint16_t numMaske = XCB_MOD_MASK_2;
    struct Tutma {
        xcb_keycode_t kod;
        uint16_t maske;
    };
    // One entry per grab the server accepted, with its exact mask, because releasing a grab needs
    // the same keycode and modifiers.
    std::vector<Tutma> tutulan;

    ~Ozel()
    {
        if (semboller)
            xcb_key_symbols_free(semboller);
        if (c)
            xcb_disconnect(c);   // the server drops our grabs with it
    }
};

XTusYakala::XTusYakala(QObject *parent) : QObject(parent), d(std::make_unique<Ozel>()) {}

XTusYakala::~XTusYakala()
{
    // Deleted before d goes, whose destructor closes the descriptor this notifier watches.
    delete bildirici_;
    bildirici_ = nullptr;
}

bool XTusYakala::baglan(QString &hata)
{
    if (d->c)
        return true;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        hata = QStringLiteral("no X display (DISPLAY is not set)");
        return false;
    }
    int ekranNo = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &ekranNo);
    if (xcb_connection_has_error(c)) {
        // xcb_connect() returns an object even when it fails, so it has to be released on this
        // path too.
        xcb_disconnect(c);
        hata = QStringLiteral("cannot connect to the X display \"%1\"").arg(qEnvironmentVariable("DISPLAY"));
        return false;
    }
    d->c = c;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < ekranNo && it.rem; ++i)
        xcb_screen_next(&it);
    d->kok = it.data->root;
    d->semboller = xcb_key_symbols_alloc(c);

    // Which ModN bits Alt and NumLock sit on in this keyboard map.
    if (auto *r = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr)) {
        const xcb_keycode_t *kodlar = xcb_get_modifier_mapping_keycodes(r);
        const int adet = r->keycodes_per_modifier;
        bool altBulundu = false, numBulundu = false;
        // Rows 0 to 2 are Shift, Lock and Control, so the search covers Mod1 to Mod5. With four
        // keycodes per modifier, Mod2 (row 4) sits at indexes 16 to 19 and gives the mask 1 << 4 =
        // 16.
        for (int mod = 3; mod < 8; ++mod) {
            for (int i = 0; i < adet; ++i) {
                const xcb_keycode_t k = kodlar[mod * adet + i];
                if (k == 0)
                    continue;
                const xcb_keysym_t ks = xcb_key_symbols_get_keysym(d->semboller, k, 0);
                if ((ks == XK_Alt_L || ks == XK_Alt_R) && !altBulundu) {
                    d->altMaske = uint16_t(1u << mod);
                    altBulundu = true;
                }
                if (ks == XK_Num_Lock && !numBulundu) {
                    d->numMaske = uint16_t(1u << mod);
                    numBulundu = true;
                }
            }
        }
        std::free(r);
    }

    bildirici_ = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read);
    connect(bildirici_, &QSocketNotifier::activated, this, &XTusYakala::olaylariIsle);
    return true;
}

bool XTusYakala::yakala(const QList<quint32> &keysymler, QList<Sonuc> &sonuclar, QString &hata)
{
    sonuclar.clear();
    if (!baglan(hata))
        return false;
    birak();
    xcb_connection_t *c = d->c;
    // The map as it is now: a change made just before (setxkbmap) may not
    // have been read from the connection yet.
    xcb_key_symbols_free(d->semboller);
    d->semboller = xcb_key_symbols_alloc(c);
    const uint16_t temel = XCB_MOD_MASK_CONTROL | d->altMaske;
    // A passive grab matches the modifier state exactly, so CapsLock and NumLock need a variant
    // each and one together, or the combination would be missed while a lock is on.
    const uint16_t turler[] = {0, XCB_MOD_MASK_LOCK, d->numMaske, uint16_t(XCB_MOD_MASK_LOCK | d->numMaske)};

    for (quint32 ks : keysymler) {
        Sonuc s;
        s.keysym = ks;
        const std::vector<xcb_keycode_t> kodlar = tusKodlari(d->semboller, ks);
        s.tusYok = kodlar.empty();
        for (xcb_keycode_t kod : kodlar) {
            for (int sutun = 0; sutun < 8; ++sutun) {
                const xcb_keysym_t v = xcb_key_symbols_get_keysym(d->semboller, kod, sutun);
                s.vtDegistirir |= v >= XF86Switch_VT_1 && v <= XF86Switch_VT_12;
            }
            // The four requests go out before the first check waits for the server, which saves
            // round trips. The synchronous keyboard mode is what freezes input at the press.
            xcb_void_cookie_t cerez[4];
            for (int i = 0; i < 4; ++i)
                cerez[i] = xcb_grab_key_checked(c, 0, d->kok, uint16_t(temel | turler[i]), kod, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_SYNC);
            for (int i = 0; i < 4; ++i) {
                if (xcb_generic_error_t *e = xcb_request_check(c, cerez[i])) {
                    // The variant without locks (i == 0) decides the reported result; a refused
                    // lock variant is just left out.
                    if (e->error_code == BadAccess && i == 0)
                        s.tutuluyor = true;
                    std::free(e);
                    continue;
                }
                d->tutulan.push_back({kod, uint16_t(temel | turler[i])});
                if (i == 0)
                    s.tamam = true;
            }
        }
        if (s.tamam)
            ++yakalanan_;
        sonuclar << s;
    }
    xcb_flush(c);
    // Events read while we waited for the checks sit in xcb's queue, where
    // the socket notifier can't see them.
    QMetaObject::invokeMethod(this, &XTusYakala::olaylariIsle, Qt::QueuedConnection);
    return true;
}

void XTusYakala::birak()
{
    yakalanan_ = 0;
    if (!d->c)
        return;
    for (const Ozel::Tutma &t : d->tutulan)
        xcb_ungrab_key(d->c, t.kod, d->kok, t.maske);
    d->tutulan.clear();
    xcb_flush(d->c);
}

void XTusYakala::olaylariIsle()
{
    if (!d->c)
        return;
    xcb_connection_t *c = d->c;
    while (xcb_generic_event_t *e = xcb_poll_for_event(c)) {
        // The top bit marks events made with SendEvent; it is masked off to compare the type.
        const uint8_t tur = e->response_type & 0x7f;
        if (tur == XCB_KEY_PRESS) {
            const auto *k = reinterpret_cast<const xcb_key_press_event_t *>(e);
            Olay o;
            o.keysym = xcb_key_symbols_get_keysym(d->semboller, k->detail, 0);
            o.ctrl = k->state & XCB_MOD_MASK_CONTROL;
            o.alt = k->state & d->altMaske;
            // The keyboard is frozen at this press, so the key map still
            // shows which Control key belongs to it.
            if (auto *r = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr)) {
                // The key map holds one bit per keycode: keycode 37 is bit 5 of byte 4.
                for (xcb_keycode_t kod : tusKodlari(d->semboller, XK_Control_L))
                    o.solCtrl |= (r->keys[kod / 8] >> (kod % 8)) & 1;
                std::free(r);
            }
            const bool yut = tusBasildi && tusBasildi(o);
            // Each press needs this answer, since the keyboard stays frozen until then. Without a
            // handler yut is false and the press is replayed.
            xcb_allow_events(c, yut ? XCB_ALLOW_ASYNC_KEYBOARD : XCB_ALLOW_REPLAY_KEYBOARD, k->time);
            xcb_flush(c);
        } else if (tur == XCB_MAPPING_NOTIFY) {
            xcb_refresh_keyboard_mapping(d->semboller, reinterpret_cast<xcb_mapping_notify_event_t *>(e));
        }
        // key releases and errors of unchecked requests: nothing to do
        std::free(e);
    }
}

}   // namespace platform
