#pragma once
// Contour shuttle devices (ShuttleXpress, ShuttlePRO, ShuttlePRO v2), read as
// raw HID reports from their hidraw node and turned into three events: ring
// position, wheel step and button. Found and re-found through the device
// layer, so a device plugged in later works without a restart.
#include "platform/CihazKatman.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

class QSocketNotifier;

enum TJogContourCihaz { ContourYok, ContourExpress, ContourPro, ContourPro2 };

using TJogEvent = std::function<void(QObject *Sender, int Deger, TJogContourCihaz Cihaz)>;

// The model of a Contour USB product ID (vendor 0B33); ContourYok for others.
TJogContourCihaz ContourModel(quint16 vid, quint16 pid);

// Raw report to the device's event codes. All three models send 5-byte
// reports without a report ID:
//
//   byte  | content                         | event (lEvent, nStatus)
//   ------+---------------------------------+---------------------------------
//   0     | ring position, int8 -7..7       | (12 + position, 1) when it changes
//   1     | wheel counter, uint8, wraps     | (1, 1) per step forward,
//         |                                 | (0, 1) per step back
//   2     | unused                          | -
//   3..4  | buttons, 16 bits little endian, | bit b pressed: (60 + b, 1),
//         | bit b = button b                | released: (60 + b, 0)
//
// The ShuttlePRO v2 reports its 15 buttons on bits 0..14 (codes 60..74); the
// ShuttleXpress its 5 buttons on bits 4..8 (codes 64..68: previous story,
// top, start/stop, end, next story). The first report sets the wheel's
// starting count without a step.
class TJogRaporCozucu {
public:
    static constexpr int RaporBoyut = 5;
    struct TOlay {
        int lEvent;
        int nStatus;
        bool operator==(const TOlay &) const = default;
    };
    QList<TOlay> Coz(const QByteArray &rapor);
    int Halka() const { return FHalka; }   // the ring's last position, -7..7

private:
    bool FIlk = true;
    int FHalka = 0;
    quint8 FTeker = 0;
    quint16 FTuslar = 0;
};

// One Contour device. UI thread: the node is read through a socket notifier
// there, one report per read as hidraw delivers them, and the events are
// raised there.
class TJogContour : public QObject {
    Q_OBJECT
public:
    explicit TJogContour(const platform::CihazKokleri &kok = platform::CihazKokleri::varsayilan(),
                         QObject *parent = nullptr);
    ~TJogContour() override;

    TJogEvent OnJogFark;    // wheel step -1 / +1
    TJogEvent OnJog;        // ring position -7..7
    TJogEvent OnJogButon;   // any other event code

    // The device's event: lEvent 0/1 wheel, 5..19 ring, else a button;
    // only nStatus 1 is acted on.
    void InputEventCallback(int lEvent, int nStatus, int nType);

    // Looks for a device when none is open; device changes call it too.
    void Yenile();
    bool Acik() const { return FFd >= 0; }
    QString Dugum() const { return FDugum; }

private:
    void oku();
    void kapat();

    platform::CihazKokleri FKok;
    std::unique_ptr<platform::CihazIzleyici> FIzleyici;
    QTimer FYenileSaat;
    int FFd = -1;
    QString FDugum;
    TJogContourCihaz FModel = ContourYok;
    QSocketNotifier *FBildirim = nullptr;
    TJogRaporCozucu FCozucu;
    bool FBoyDisiBildirildi = false;   // a report of another length was logged for this device
};
