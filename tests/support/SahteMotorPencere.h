#pragma once
// A stand-in for another program's top-level window: given an X class and a
// title of our choosing and painted in four quadrants, red and green over
// blue and yellow. Link xcb.
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

class SahteMotorPencere : public QWidget {
public:
    SahteMotorPencere(const QString &sinif, const QString &baslik, QRect yer)
    {
        setWindowTitle(baslik);
        setGeometry(yer);
        setAttribute(Qt::WA_OpaquePaintEvent);
        show();
        // WM_CLASS is "instance\0class\0"; Qt gives every window of this
        // program the test's own.
        const QByteArray deger = QByteArray("pravio\0", 7) + sinif.toLatin1() + QByteArray(1, 0);
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(winId()), XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            uint32_t(deger.size()), deger.constData());
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
    }
    static QImage beklenen(QSize boy)
    {
        QImage r(boy, QImage::Format_RGB32);
        QPainter p(&r);
        const int w2 = boy.width() / 2, h2 = boy.height() / 2;
        p.fillRect(0, 0, w2, h2, Qt::red);
        p.fillRect(w2, 0, boy.width() - w2, h2, Qt::green);
        p.fillRect(0, h2, w2, boy.height() - h2, Qt::blue);
        p.fillRect(w2, h2, boy.width() - w2, boy.height() - h2, Qt::yellow);
        return r;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.drawImage(0, 0, beklenen(size()));
    }
};
