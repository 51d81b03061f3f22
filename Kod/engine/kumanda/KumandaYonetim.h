#pragma once
// Finds the presenter controllers on the PC, keeps their ports open, lists
// the other known USB and HID controllers and every handset heard, and
// passes the controllers' events on. One per program.
#include "engine/kumanda/KumandaYardimci.h"
#include "platform/CihazKatman.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class TKumandaYonetim : public QObject {
    Q_OBJECT
public:
    // Result of the two device queries; made off the UI thread by a rescan
    // after a device change.
    struct TTarama {
        bool PortlarOkundu = false;
        QList<TKumandaPort> Portlar;
        QList<TKumandaCihaz> Usb;
        QStringList Hatalar;
    };

    explicit TKumandaYonetim(const platform::CihazKokleri &kok = platform::CihazKokleri::varsayilan(),
                             QObject *parent = nullptr);
    ~TKumandaYonetim() override;

    // A full rescan on the calling (UI) thread. Returns at once while
    // another rescan runs.
    void Guncelle();
    // Restarts the quiet period; the rescan runs on a short-lived thread
    // once it has passed, its result is applied on the UI thread.
    void DonanimDegisti();
    bool Guncelleniyor() const { return FGuncelleniyor.load(); }

    // UI thread. Events of every open controller.
    std::function<void(TKumanda *)> OnKumandaOkundu;
    std::function<void(TKumanda *, TKumandaTus)> OnTusUzunBasildi;
    // The settings the controllers are made with, read at each rescan.
    std::function<TKumandaAyar()> AyarGetir = [] { return TKumandaAyar::Ortak(); };

    // Read on the UI thread only; a rescan replaces them there too.
    const QList<TKumandaPort> &ListePortlar() const { return FListePortlar; }
    QList<TKumanda *> ListeKumandalar() const;
    const QList<TKumandaCihaz> &ListeElcikler() const { return FListeElcikler; }
    // Handsets kept: those heard most recently. Each one is a row of every
    // status document, and the receiver names them.
    static constexpr int ElcikSinir = 16;
    const QList<TKumandaCihaz> &ListeUSB() const { return FListeUSB; }

    QTimer &DonanimGuncelleSaat() { return FSaat; }
    int TaramaSayisi() const { return FTaramaSayisi; }

    // The two queries and the device table, without touching any port.
    static TTarama Tara(const platform::CihazKokleri &kok);

private:
    void saatOnTimer();
    void uygula(const TTarama &t);
    void kumandaVeriGeldi(TKumanda *k);
    void kumandaTusIlet(TKumanda *k, TKumandaTus tus);

    platform::CihazKokleri FKok;
    QTimer FSaat;
    std::unique_ptr<platform::CihazIzleyici> Denetci;
    std::atomic<bool> FGuncelleniyor{false};
    std::thread FKanal;
    QList<TKumandaPort> FListePortlar;
    std::vector<std::unique_ptr<TKumanda>> FListeKumandalar;
    QList<TKumandaCihaz> FListeElcikler;
    QList<quint64> FElcikSira;   // per handset row: when it was last heard, in messages
    quint64 FMesajSayac = 0;
    quint64 FDusenElcik = 0;
    quint64 FDusenGunlukte = 1;   // the next count of dropped rows the log tells
    QList<TKumandaCihaz> FListeUSB;
    int FTaramaSayisi = 0;
};
