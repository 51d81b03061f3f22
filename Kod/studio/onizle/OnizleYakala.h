#pragma once
// The Studio's live preview: a timer captures the engine's window on this
// display into the preview frame. The tick switches the timer off while it
// captures, so a slow capture only lowers the rate. With no engine window the
// picture is cleared (a frozen one would pass for the prompter) and the timer
// keeps looking for one, every AramaAralik ms, so an engine that opens its
// window after the connect is shown without a click. UI thread only.
#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <functional>

class QTimer;
class TOnizleCerceve;

class TOnizleYakala : public QObject {
    Q_OBJECT
public:
    // The picture goes to the frame's image. parent owns the timer too.
    explicit TOnizleYakala(TOnizleCerceve *cerceve, QObject *parent = nullptr);
    ~TOnizleYakala() override;

    // The capture timer: 15 ms, disabled, ticking EkranYakalaSaatTimer.
    void EkranYakalaSaatOlustur();
    QTimer *EkranYakalaSaat() const { return FSaat; }
    // Interval from the settings' rate: 1000 div fps.
    void SaatAralikAyarla(int fps);
    static int SaatAralik(int fps);
    // One tick.
    void EkranYakalaSaatTimer();

    // The "Preview" button: Ayar.Onizle_Aktif, the image's visibility and the
    // timer follow it; switched on, one capture runs at once. (The preview
    // commands to the engine are the caller's.)
    void OnizleKomutAktifClick(bool basili);
    // The "Flip" button: Ayar.Onizle_Flip, then the frame layout.
    void OnizleFlipClick(bool basili);
    // The frame layout from Ayar.Onizle_Mirror and Ayar.Onizle_Flip.
    void OnizleCerceveResize();
    // The Flip button's icon: an arrow down when pressed, up when not.
    static QByteArray OnizleFlipIkon(bool basili);

    // The picture is not live any more (the link is gone): cleared to the
    // frame's background until a capture brings a new one.
    void ResimTemizle();

    // While no engine window is found, a look for one at most this often (ms).
    int AramaAralik = 250;

    // The capture scale of a display scale in percent: only 100..250 counts.
    static double YakalamaOlcek(int onizleOlcek);

    // The capture itself; TProYardimci::EngineEkranYakala unless replaced
    // (tests). False when there is no engine window, or leaves the target
    // alone when the capture failed.
    struct Yakalayici {
        std::function<quint32()> bul;
        std::function<bool(quint32, QImage &, double)> yakala;
    };
    void SetYakalayici(Yakalayici y) { FYakalayici = std::move(y); }

signals:
    void ResimDegisti();

private:
    TOnizleCerceve *FCerceve;
    QTimer *FSaat = nullptr;
    Yakalayici FYakalayici;
    QElapsedTimer FSonArama;   // invalid: the last look found a window
};
