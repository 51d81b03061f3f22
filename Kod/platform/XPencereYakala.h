#pragma once
// Finding and capturing top-level windows of other programs on the X display,
// on a connection of our own (independent of the Qt platform plugin).
// The picture comes from the window's Composite pixmap, so a covered window
// still gives its own pixels; MIT-SHM carries the read when the server is
// local, plain GetImage otherwise. UI thread only.
#include <QImage>
#include <QString>
#include <memory>

namespace platform {

class XPencereYakala {
public:
    XPencereYakala();
    ~XPencereYakala();
    XPencereYakala(const XPencereYakala &) = delete;
    XPencereYakala &operator=(const XPencereYakala &) = delete;

    // The process-wide instance, connected on first use.
    static XPencereYakala &ortak();

    // Opens the connection when there is none yet. False without an X display;
    // hata() says why (once, the caller logs it).
    bool bagli();
    QString hata() const { return hata_; }
    bool compositeVar() const { return composite_; }
    bool shmVar() const { return shmSegment_ != 0; }

    // The top-level window whose WM_CLASS class part is sinif and whose title
    // (_NET_WM_NAME, else WM_NAME) is baslik; a shown one before a hidden one.
    // 0 when none.
    quint32 bul(const QString &sinif, const QString &baslik);

    // The window's client area as an opaque Format_RGB32 picture; null when the
    // window is gone, not shown, has no size, or has a pixel format other
    // than 24/32-bit TrueColor.
    QImage yakala(quint32 pencere);

    // Ends the redirection of the window last captured (the server then no
    // longer keeps an off-screen copy for us).
    void birak();

private:
    struct Ozel;
    std::unique_ptr<Ozel> d;
    QString hata_;
    bool denendi_ = false;
    bool composite_ = false;
    quint32 shmSegment_ = 0;
};

}   // namespace platform
