/*
 * Turns the reports of one Contour device into wheel, ring and button callbacks. Yenile opens the
 * first matching node it can and hangs a notifier on it; oku then drains the waiting reports,
 * passes each through the decoder and hands the resulting events to InputEventCallback, which
 * picks the handler. The decoder reports differences from the previous report, so its state
 * belongs to one open device and starts afresh with the next. When reading fails, oku closes the
 * node, and a later device change starts the search again.
 */
#include "engine/kumanda/JogContourYardimci.h"

#include "Yardimci/ProYardimci.h"

#include <QFile>
#include <QSocketNotifier>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

TJogContourCihaz ContourModel(quint16 vid, quint16 pid)
{
    if (vid != 0x0B33)
        return ContourYok;
    switch (pid) {
    case 0x0020: return ContourExpress;
    case 0x0010: return ContourPro;
    case 0x0030: return ContourPro2;
    default: return ContourYok;
    }
}

// Events come out in the order ring, wheel, buttons. A report that is too short gives an empty
// list and leaves the remembered state alone.
QList<TJogRaporCozucu::TOlay> TJogRaporCozucu::Coz(const QByteArray &r)
{
    QList<TOlay> l;
    if (r.size() < RaporBoyut)
        return l;
    // The signed cast makes byte 0xF9 read as -7, which becomes event 5. A value outside -7..7
    // gives no event and the last position stays.
    const int halka = qint8(r.at(0));
    if (halka >= -7 && halka <= 7 && halka != FHalka) {
        FHalka = halka;
        l << TOlay{12 + halka, 1};
    }
    const quint8 teker = quint8(r.at(1));
    // From 254 to 1 the difference is 3 as a signed byte, so three steps forward; from 1 to 254 it
    // is -3, three steps back.
    if (!FIlk) {
        // The counter wraps: the short way round is the direction.
        const int adim = qint8(quint8(teker - FTeker));
        for (int i = 0; i < std::abs(adim); ++i)
            l << TOlay{adim > 0 ? 1 : 0, 1};
    }
    FTeker = teker;
    FIlk = false;
    const quint16 tuslar = quint16(quint8(r.at(3)) | (quint8(r.at(4)) << 8));
    // The XOR leaves the buttons that changed: 0x0010 to 0x0030 gives 0x0020, so only (65, 1) is
    // raised and the held button 4 is not repeated.
    const quint16 degisen = tuslar ^ FTuslar;
    for (int b = 0; b < 16; ++b)
        if (degisen & (1u << b))
            l << TOlay{60 + b, (tuslar & (1u << b)) ? 1 : 0};
    FTuslar = tuslar;
    return l;
}

TJogContour::TJogContour(const platform::CihazKokleri &kok, QObject *parent)
    : QObject(parent), FKok(kok), FIzleyici(std::make_unique<platform::CihazIzleyici>(kok))
{
    // Nodes appear a moment after the device's arrival; look once things settle.
    FYenileSaat.setSingleShot(true);
    FYenileSaat.setInterval(200);
    connect(&FYenileSaat, &QTimer::timeout, this, &TJogContour::Yenile);
    // Each further change restarts the 200 ms, so a burst of changes leads to one search.
    connect(FIzleyici.get(), &platform::CihazIzleyici::degisti, &FYenileSaat, qOverload<>(&QTimer::start));
    Yenile();
}

TJogContour::~TJogContour() { kapat(); }

void TJogContour::Yenile()
{
    if (FFd >= 0)
        return;
    QList<platform::HidrawCihaz> cihazlar;
    try {
        cihazlar = platform::hidrawCihazlar(FKok);
    } catch (const std::exception &) {
        return;   // no device tree, no device
    }
    for (const platform::HidrawCihaz &c : cihazlar) {
        const TJogContourCihaz model = ContourModel(c.vid, c.pid);
        if (model == ContourYok)
            continue;
        // Non-blocking because oku reads until nothing is left; a blocking read would hold up the
        // thread there.
        const int fd = ::open(QFile::encodeName(c.dugum).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            TProYardimci::GunlukYaz(QStringLiteral("Jog Contour: ") + c.dugum + QStringLiteral(" cannot be opened: ")
                                    + QString::fromLocal8Bit(std::strerror(errno)));
            continue;
        }
        FFd = fd;
        FDugum = c.dugum;
        FModel = model;
        FCozucu = TJogRaporCozucu();
        FBoyDisiBildirildi = false;
        FBildirim = new QSocketNotifier(fd, QSocketNotifier::Read, this);
        connect(FBildirim, &QSocketNotifier::activated, this, &TJogContour::oku);
        TProYardimci::GunlukYaz(QStringLiteral("Jog Contour: ") + c.dugum);
        return;
    }
}

void TJogContour::kapat()
{
    // The notifier goes before the descriptor is closed, so it never watches a closed one.
    delete FBildirim;
    FBildirim = nullptr;
    if (FFd >= 0)
        ::close(FFd);
    FFd = -1;
    FDugum.clear();
}

void TJogContour::oku()
{
    // hidraw hands over one whole report per read; a report of another
    // length is not one of ours and is skipped whole, so it shifts nothing.
    char rapor[256];
    const TJogContourCihaz model = FModel;
    for (;;) {
        const ssize_t n = ::read(FFd, rapor, sizeof rapor);
        if (n == TJogRaporCozucu::RaporBoyut) {
            for (const TJogRaporCozucu::TOlay &o : FCozucu.Coz(QByteArray(rapor, int(n))))
                InputEventCallback(o.lEvent, o.nStatus, model);
            if (FFd < 0)
                break;   // a handler closed the device
            continue;
        }
        if (n > 0) {
            if (!FBoyDisiBildirildi)
                TProYardimci::GunlukYaz(QStringLiteral("Jog Contour: ") + FDugum
                                        + QStringLiteral(": a report of %1 bytes skipped").arg(n));
            FBoyDisiBildirildi = true;
            continue;
        }
        // With nothing more to read the device stays open, and the notifier calls again when data
        // is there.
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            break;
        // End of file or an error: the device is gone. A new one is looked
        // for at the next device change. A ring left turned can no longer
        // report its return: its going is that return.
        TProYardimci::GunlukYaz(QStringLiteral("Jog Contour: ") + FDugum + QStringLiteral(" closed"));
        const bool halkaDonuk = FCozucu.Halka() != 0;
        kapat();
        // Raised after the close, so the handler already finds Acik() false; code 12 is ring
        // position 0.
        if (halkaDonuk)
            InputEventCallback(12, 1, model);
        break;
    }
}

void TJogContour::InputEventCallback(int lEvent, int nStatus, int nType)
{
    // Button releases end here, so handlers hear of presses only.
    if (nStatus != 1)
        return;
    const TJogContourCihaz cihaz = (nType >= ContourYok && nType <= ContourPro2) ? TJogContourCihaz(nType) : ContourYok;
    if (lEvent == 0 || lEvent == 1) {
        if (OnJogFark)
            OnJogFark(this, lEvent == 0 ? -1 : 1, cihaz);
    } else if (lEvent >= 5 && lEvent <= 19) {
        // Undoes the decoder's offset: 5 becomes -7, 12 becomes 0, 19 becomes 7.
        if (OnJog)
            OnJog(this, lEvent - 12, cihaz);
    } else if (OnJogButon) {
        OnJogButon(this, lEvent, cihaz);
    }
}
