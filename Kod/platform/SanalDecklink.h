#pragma once
// The virtual SDI card: the card's API without the card. Playback runs on the
// mode's clock, taken from a monotonic clock with the mode's exact rate
// (1080p59.94 is 60000 / 1001), and counts what a real card would show.
#include "platform/DecklinkApi.h"

#include <deque>
#include <map>
#include <mutex>

namespace platform {

struct SanalSayac {
    qint64 zamanlanan = 0;   // schedules accepted
    qint64 gosterilen = 0;   // slots that showed a new frame
    qint64 gec = 0;          // scheduled for a slot that had already begun: never shown
    qint64 dusen = 0;        // replaced by another frame for the same slot
    qint64 tekrar = 0;       // slots with no new frame: the previous one shown again
};

// Any thread; every call holds the device's lock. Slots are counted as the
// clock passes them, on the next call.
class SanalAygit : public DecklinkAygit {
public:
    static constexpr int Kapasite = 16;   // frames the card memory holds

    SanalAygit(SdiSaat &saat, QString ad, QString model, QList<DecklinkModKaydi> modlar, qint64 kimlik,
               bool cikis = true, qint64 arayuz = 0);

    QString gorunenAd() const override { return FAd; }
    QString modelAdi() const override { return FModel; }
    bool tamsayiOzellik(quint32 kimlik, qint64 &deger) const override;
    bool bayrakAyarla(quint32 kimlik, bool deger) override;
    bool cikisVar() const override { return FCikis; }
    void sesKapat() override {}
    QList<DecklinkModKaydi> modlar() const override { return FModlar; }
    bool videoAc(quint32 modKodu) override;
    void videoKapat() override;
    bool oynatmaBaslat(qint64 zaman, qint64 zamanOlcegi, double hiz) override;
    void oynatmaDurdur(qint64 zaman, qint64 zamanOlcegi) override;
    std::shared_ptr<DecklinkKare> kareOlustur(int genislik, int yukseklik, int satirBayt, quint32 bicim) override;
    bool kareZamanla(const std::shared_ptr<DecklinkKare> &kare, qint64 zaman, qint64 sure, qint64 zamanOlcegi) override;
    quint32 tamponluKareSayisi() const override;
    qint64 akisZamani(qint64 zamanOlcegi) const override;

    // Counts since the last playback start, up to now.
    SanalSayac sayac() const;
    bool oynuyor() const;
    bool videoAcik() const;
    DecklinkModKaydi mod() const;
    bool bayrak(quint32 kimlik) const;
    // The frame on screen (the last one shown, also after a stop) and its slot.
    std::shared_ptr<const DecklinkKare> ekrandaki(qint64 *slot = nullptr) const;
    // Slots that showed a new frame, the latest 4096, oldest first.
    std::vector<qint64> gosterilenSlotlar() const;

private:
    qint64 slotSimdi() const;   // -1 when not playing
    void ilerlet(qint64 slot) const;

    SdiSaat &FSaat;
    const QString FAd, FModel;
    const QList<DecklinkModKaydi> FModlar;
    const qint64 FKimlik;
    const bool FCikis;
    const qint64 FArayuz;

    mutable std::mutex FKilit;
    QList<quint32> FBayraklar;
    bool FVideo = false;
    DecklinkModKaydi FMod;
    bool FOynuyor = false;
    qint64 FBaslangicNs = 0;
    qint64 FOlcek = 0;
    mutable std::map<qint64, std::shared_ptr<DecklinkKare>> FSira;
    mutable std::shared_ptr<DecklinkKare> FEkran;
    mutable qint64 FEkranSlot = -1;
    mutable bool FEkranTutuluyor = false;
    mutable qint64 FIslenen = -1;
    mutable SanalSayac FSayac;
    mutable std::deque<qint64> FGosterilen;
};

class SanalDecklink : public DecklinkApi {
public:
    struct AygitTanim {
        QString ad;
        QString model;
        QList<DecklinkModKaydi> modlar;
        qint64 kimlik = 0;   // 'peid'; 0 = none
        bool cikis = true;
        qint64 arayuz = 0;   // 'dbus'
    };
    static constexpr qint64 Surum = 0x01000000;   // "1.0.0"

    // yuklu false: an API that is not there (no cards, no version).
    explicit SanalDecklink(SdiSaat &saat = SdiSaat::sistem(), const QList<AygitTanim> &aygitlar = {standart()},
                           bool yuklu = true);

    // The one card a user without hardware gets.
    static AygitTanim standart();
    static QList<DecklinkModKaydi> standartModlar();

    bool yuklu() const override { return FYuklu; }
    bool surum(qint64 &deger) const override;
    QList<DecklinkAygit *> aygitlar() override;
    SdiSaat &saat() override { return FSaat; }
    SanalAygit *aygit(int sira) { return sira >= 0 && sira < int(FAygitlar.size()) ? FAygitlar[sira].get() : nullptr; }

private:
    SdiSaat &FSaat;
    bool FYuklu;
    std::vector<std::unique_ptr<SanalAygit>> FAygitlar;
};

}   // namespace platform
