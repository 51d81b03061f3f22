#pragma once
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

class QPainter;
class QRectF;

// The on-screen message box of the output frame: a free text, a clock, a date
// or a countdown, driven by the "SPOT" commands. Text is always drawn as plain
// text: it comes from the network.
class TSpotMesaj : public QObject {
    Q_OBJECT
public:
    static constexpr double KutuGenislik = 558;
    static constexpr double KutuYukseklik = 120;
    static constexpr double KutuKenar = 16;   // distance to the frame's right and bottom edges

    explicit TSpotMesaj(QObject *parent = nullptr);

    // Clocks for tests: tick count in ms (wraps at 2^32) and local wall time.
    void SetSaatKaynak(std::function<quint32()> tikSayac, std::function<QDateTime()> simdi);
    void SetSaatAralik(int msec) { SpotSaat.setInterval(msec); }

    // One "SPOT" line.
    void SunucuKomutIsle_Spot(const QString &Par1, const QString &Par2);
    // One tick of the box; the scroll step calls it too while SaatAktif().
    void SpotSaatTimer();
    bool SaatAktif() const { return SpotSaat.isActive(); }

    bool Gorunur() const { return FGorunur; }
    void SetGorunur(bool g);
    void GorunurDegistir();   // keeps text and timer
    QString Yazi() const { return FYazi; }
    QString SpotAktifKomut() const { return FSpotAktifKomut; }

    // "90", "1:30", "0:01:30" -> 90; anything unusable -> 0; nothing when a
    // piece or the sum does not fit in 64 bits.
    static std::optional<qint64> SureCoz(const QString &metin);
    // The longest countdown the 32-bit millisecond tick can time to its end
    // (remaining < 0) before it wraps.
    static constexpr qint64 EnUzunSayac = 0xFFFFFFFFll / 1000 - 1;

    QRectF KutuAlan(const QRectF &cerceve) const;
    void Ciz(QPainter &p, const QRectF &cerceve) const;

signals:
    // The box changed: the window pushes the frame when nothing scrolls.
    void Guncellendi();

private:
    void YaziAyarla(const QString &yazi);

    QTimer SpotSaat;
    QString FSpotAktifKomut;
    qint32 FSpotAktifSayac = 0;
    quint32 FSpotAktifBaslangic = 0;
    QString FYazi;
    bool FGorunur = false;
    std::function<quint32()> FTikSayac;
    std::function<QDateTime()> FSimdi;
};
