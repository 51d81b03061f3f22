#pragma once
// Loopback NDI runtime: the sources of this user on this machine.
//
// A sender listens on a local sequenced-packet socket "<hash>.sock" in the
// folder of sources, beside "<hash>.ad" that holds its full name, so sources
// are found by name. Every connected socket is one receiver. Pixels go
// through one shared-memory block of a few slots that the sender hands to
// each receiver on connect; each frame is then a small header message naming
// its slot. A slot carries a sequence number written before and after its
// pixels, so a receiver that fell behind notices an overwritten slot and
// drops that frame; the sender never waits for a receiver (a receiver whose
// socket is full misses the frame).
#include "platform/NdiRuntime.h"

namespace platform {

class NdiYerel : public NdiRuntime {
public:
    // kok: folder of the sources, ending with "/"; empty = "ndi/" in the
    // runtime folder.
    explicit NdiYerel(const QString &kok = QString());

    bool cpuDestekli() override { return true; }
    bool baslat() override { return true; }
    void bitir() override {}
    QString surum() const override;
    std::unique_ptr<NdiGonderici> gondericiYap(const QString &ad, bool videoSaat, bool sesSaat) override;
    std::unique_ptr<NdiAlici> aliciYap(const QString &kaynakAdi, const QString &adres) override;
    QStringList kaynaklar() override;

    // Full source name the runtime makes of a stream name: "HOST (name)".
    static QString tamAd(const QString &ad);
    QString kok() const;

private:
    QString kok_;
};

}   // namespace platform
