#pragma once
// A keyboard made of XTest requests on a connection of its own, for the X
// tests of global hot keys. Link xcb, xcb-keysyms and xcb-xtest.
#include <QList>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <vector>

namespace SahteTus {
constexpr quint32 XK_Control_L = 0xffe3, XK_Control_R = 0xffe4, XK_Alt_L = 0xffe9, XK_Num_Lock = 0xff7f, XK_F1 = 0xffbe;
// keysym of function key n
constexpr quint32 F(int n) { return XK_F1 + quint32(n - 1); }
}   // namespace SahteTus

// A keyboard made of XTest requests, on a connection of its own.
struct SahteKlavye {
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    xcb_key_symbols_t *s = xcb_key_symbols_alloc(c);
    xcb_window_t kok = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    ~SahteKlavye()
    {
        xcb_key_symbols_free(s);
        xcb_disconnect(c);
    }
    xcb_keycode_t kod(quint32 ks)
    {
        xcb_keycode_t *k = xcb_key_symbols_get_keycode(s, ks);
        const xcb_keycode_t r = k ? k[0] : 0;
        std::free(k);
        return r;
    }
    void olay(uint8_t tur, quint32 ks)
    {
        xcb_test_fake_input(c, tur, kod(ks), XCB_CURRENT_TIME, kok, 0, 0, 0);
        // one round trip: the server has handled it
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    // Holds the modifiers, presses and lets go of the key, lets go of the modifiers.
    void bas(QList<quint32> tuslar)
    {
        for (quint32 t : tuslar)
            olay(XCB_KEY_PRESS, t);
        for (auto it = tuslar.rbegin(); it != tuslar.rend(); ++it)
            olay(XCB_KEY_RELEASE, *it);
    }

    // Function key n with these symbols, the first its own.
    void esle(int n, QList<quint32> semboller)
    {
        const xcb_setup_t *k = xcb_get_setup(c);
        auto *m = xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, k->min_keycode, uint8_t(k->max_keycode - k->min_keycode + 1)), nullptr);
        const int adet = m->keysyms_per_keycode;
        std::free(m);
        std::vector<xcb_keysym_t> v(size_t(adet), 0);
        for (int i = 0; i < semboller.size() && i < adet; ++i)
            v[size_t(i)] = semboller[i];
        xcb_change_keyboard_mapping(c, 1, kod(SahteTus::F(n)), uint8_t(adet), v.data());
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_key_symbols_free(s);
        s = xcb_key_symbols_alloc(c);
    }
    // In the server's default map Ctrl+Alt+F-key switches virtual terminals
    // and never reaches a client: one symbol per function key instead.
    void vtKapat()
    {
        for (int f = 1; f <= 12; ++f)
            esle(f, {SahteTus::F(f)});
    }
};
