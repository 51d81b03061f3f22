/*
 * Connects and disconnects at once; xcb_connect returns an object even on failure, so the error
 * check decides.
 */
#include "platform/XEkran.h"

#include <xcb/xcb.h>

namespace platform {

bool xEkranAcilir(const QByteArray &ekran)
{
    if (ekran.isEmpty())
        return false;
    xcb_connection_t *c = xcb_connect(ekran.constData(), nullptr);
    const bool acik = c && xcb_connection_has_error(c) == 0;
    if (c)
        xcb_disconnect(c);
    return acik;
}

}   // namespace platform
