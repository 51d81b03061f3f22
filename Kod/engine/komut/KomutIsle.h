#pragma once
#include "engine/komut/DurumBelge.h"

#include <QByteArray>
#include <QHash>
#include <QVector>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// Number of a client connection of the command server; 0 = no client.
using TBaglantiNo = quint64;

// What the engine commands act on. The engine's TMotorKomutBag implements it
// by forwarding to the prompter state, the renderer, the overlays and the
// outputs; every call comes on the UI thread.
class TKomutHedef {
public:
    virtual ~TKomutHedef() = default;

    // PROGRAM, ONIZLE
    virtual void OnizleAktifYap(bool aktif) = 0;
    virtual void OnizleFpsYap(int fps) = 0;
    virtual void ProgramKapat() = 0;   // queued: runs after the command returned

    // ICERIK
    virtual void IcerikYazi(const QString &html) = 0;   // keeps the header-relative position
    virtual void IcerikStil(const QString &stil) = 0;
    virtual QString IcerikMetin() const = 0;   // the current script HTML
    virtual void IcerikSil() = 0;
    virtual void IcerikUygula() = 0;

    // GORUNUM
    struct TIsaretciDurum {
        bool Goster = false;
        bool Sagda = false;
        int Marjin = 0;
    };
    virtual void ZeminRenkYap(quint32 argb) = 0;
    virtual TIsaretciDurum IsaretciDurum() const = 0;
    virtual void IsaretciDurumYaz(const TIsaretciDurum &durum) = 0;
    virtual void IsaretciAyarla(bool goreceli) = 0;

    // PROMPTER
    virtual void PrompterBaslat() = 0;
    virtual void PrompterDurdur() = 0;
    virtual void HareketBaslaDur() = 0;
    virtual double PrompterHiz() const = 0;
    virtual void SetPrompterHiz(double hiz) = 0;   // a non-zero speed starts scrolling
    virtual double PrompterKonum() const = 0;
    virtual void SetPrompterKonum(double konum) = 0;

    // GIT
    virtual void BelgeBas() = 0;
    virtual void BelgeSon() = 0;
    virtual void HaberOnceki() = 0;
    virtual void HaberSonraki() = 0;
    virtual void SayfaYukariTasi() = 0;
    virtual void SayfaAsagiTasi() = 0;
    virtual double BaslikKonumBul(const QString &kod) const = 0;   // -1 when no header has it
    virtual double KonumImlec() const = 0;                         // -1 without a marker
    virtual double KayanBlokYukseklik() const = 0;
    virtual double PencereYukseklik() const = 0;
    virtual double IsaretciOkAlt() const = 0;   // lower edge of the arrow pointer
    // A rebuild of the layout is on its way (ICERIK UYGULA); Is runs once it has landed,
    // in order, or at once when none is.
    virtual bool DuzenBekliyor() const = 0;
    virtual void DuzendenSonra(std::function<void()> Is) = 0;

    // YAYIN
    virtual void EkranMonitorTasi() = 0;
    virtual void BosEkranYap(bool gir) = 0;
    // Takes the output picture; the encoder it returns gives its Base64 text and runs
    // off the UI thread (encoding a large frame takes long).
    virtual std::function<QByteArray()> GoruntuKodla(int kalite) = 0;

    // SPOT, TUS
    virtual void SpotKomut(const QString &par1, const QString &par2) = 0;
    virtual void TusKomut(quint16 vk, bool ctrl, bool shift) = 0;

    // DURUM
    virtual TDurumBilgi DurumBilgi() const = 0;

    // After every known command group.
    virtual void Yenile() = 0;
};

// Where the command handler's replies go: the command server. UI thread;
// Gunluk from any thread.
class TKomutCevap {
public:
    virtual ~TKomutCevap() = default;
    // One reply element to one client (nothing when it has gone) or to all.
    virtual void IstemciyeGonder(TBaglantiNo no, const QString &komut, const QString &param,
                                 const QByteArray &veri) = 0;
    virtual void IstemcilereGonder(const QString &komut, const QString &param, const QByteArray &veri) = 0;
    // A reply whose data veri makes later, on a thread that is not the UI thread. It
    // reaches the client after the replies to it sent before and before those sent after.
    virtual void IstemciyeSonraGonder(TBaglantiNo no, const QString &komut, const QString &param,
                                      std::function<QByteArray()> veri) = 0;
    virtual void Gunluk(const QString &metin) const = 0;
};

// The command groups. Runs on the UI thread; parses the values, applies the
// clamps and fallbacks and calls the target. A jump that comes while the layout
// is being rebuilt waits for the new one, and its connection's later commands
// wait behind it, except a stop: that acts at once and again in its turn.
class TKomutIsleyici {
public:
    TKomutIsleyici(TKomutHedef &hedef, TKomutCevap &sunucu) : hedef_(hedef), sunucu_(sunucu) {}

    struct TBekleyen {
        QString Komut, Par1, Par2;
    };

    // One command of a client (Par2 of ICERIK already decoded).
    void SunucuKomutIsle(const QString &Komut, const QString &Par1, const QString &Par2, TBaglantiNo no);
    // A command read ahead of its connection's commands that wait (their replies are
    // being made, or not taken): a stop acts at once on what is on air and gives what
    // runs in its turn instead; anything else gives nothing and waits for its turn.
    std::optional<TBekleyen> OndenDurdur(const QString &Komut, const QString &Par1, const QString &Par2,
                                         TBaglantiNo no);
    // Whether a command may be a stop (a toggle is one only while the text moves);
    // the rest never is. Any thread.
    static bool DurdurabilirMi(const QString &Komut, const QString &Par1, const QString &Par2);
    // The client has gone: the commands it had waiting go with it.
    void BaglantiBitti(TBaglantiNo no);

    void SunucuKomutIsle_Durum(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Onizle(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Gorunum(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Prompter(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Git(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Yayin(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Spot(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Tus(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Program(const QString &Par1, const QString &Par2, TBaglantiNo no);
    void SunucuKomutIsle_Icerik(const QString &Par1, const QString &Par2, TBaglantiNo no);

    // Builds the status document and sends it to every client.
    void DurumGonder();

    // Whole-number parsing of the command values: trimmed, optional sign.
    static bool TamSayi(const QString &metin, qint64 &sonuc);
    // The quality rule of YAYIN GORUNTU: 0 -> 100, 1..9 -> 10, clamp 0..100.
    static int GoruntuKalite(const QString &metin);
    // A "TUS" line: the 16-bit virtual-key code (not a number gives 0), Ctrl
    // when Par2 is "CTRL", Shift when it is "SHIFT".
    struct TTus {
        quint16 vk = 0;
        bool ctrl = false;
        bool shift = false;
    };
    static TTus TusCoz(const QString &Par1, const QString &Par2);
    // Base64 with CR LF after every 76 characters.
    static QByteArray MimeBase64(const QByteArray &veri);

private:
    void gunluk(const QString &metin);
    void isle(const QString &Komut, const QString &Par1, const QString &Par2, TBaglantiNo no);
    void bekle(TBaglantiNo no);
    void bekleyenleriIsle(TBaglantiNo no);

    // For a command that stops the text on air: the command to run again in its turn.
    std::optional<TBekleyen> durdurur(const QString &Komut, const QString &Par1, const QString &Par2) const;
    QHash<TBaglantiNo, QVector<TBekleyen>> bekleyen_;   // per connection, behind a held jump
    TKomutHedef &hedef_;
    TKomutCevap &sunucu_;
    std::shared_ptr<int> canli_ = std::make_shared<int>(0);   // commands held for a layout check it
};
