#pragma once
#include <QImage>
#include <QLinearGradient>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

class QComboBox;
class QWidget;

// Milliseconds of the monotonic clock, lower 32 bits (wraps after ~49.7 days,
// callers subtract in unsigned arithmetic).
quint32 MotorTikSayaci();

// Frame-rate counter: one thread ticks, another reads. The fields are atomics
// so a reader never sees a torn value.
struct TFps {
    std::atomic<qint64> Sayac{0};    // frames in the current window
    std::atomic<quint32> Zaman{0};   // tick at the start of the window, 0 = none yet
    std::atomic<double> FFps{0.0};   // rate of the last finished window

    void Tik() { Tik(MotorTikSayaci()); }
    void Tik(quint32 simdi);
    double Fps() const { return Fps(MotorTikSayaci()); }
    double Fps(quint32 simdi) const;   // 0 once the counter has been silent > 1000 ms
};

// Paints kontrol into resim at genislik x yukseklik (rounded, halves to even).
// With temizle the picture starts fully transparent. False when the control
// is missing or the size is empty (the picture stays cleared).
bool KontrolResimYakala(QImage &resim, QWidget *kontrol, double genislik, double yukseklik, bool temizle);

// Copies the picture's rows into tampon (row i at tampon + i * pitch; the
// bottom row first when ters). pitch <= 0 means the picture's own row length.
// Never writes past tamponBoyut bytes: rows that would not fit are left out.
// False when the picture or the buffer is missing.
bool BitmapTamponaYaz(const QImage &resim, void *tampon, qsizetype tamponBoyut, bool ters, int pitch);

// Sets or clears one flag of a top-level window (UI thread). A shown window stays
// mapped: Qt's own setWindowFlag hides and shows it again, and the window manager
// then stacks it anew, over the dialogs it owns.
void PencereBayrakYap(QWidget &pencere, Qt::WindowType bayrak, bool acik);

// Scale of the main screen (device pixels per logical pixel), 1 without a screen.
double EkranOlcegi();

// The six stops of the highlight pointer: a clear band of height boyut around
// konum (0..1 from the bottom) with 0.1-wide soft edges into renk at alfa.
void GradyanAyarla(QLinearGradient &gradyan, double konum, double boyut, quint32 renk, double alfa);

// True when the trimmed text is a dotted IPv4 address: four parts of decimal
// digits, each 0..255.
bool IPAdresGecerli(const QString &metin);

// The first IPv4 address of an interface that is up and not loopback;
// "127.0.0.1" when there is none.
QString YerelIPAdres();

// Gives one item of a combo box its own text colour (ARGB).
void ComboOgeRenk(QComboBox *kutu, int sira, quint32 renk);

// Index of the first line that contains metin (case-sensitive), -1 when none.
int ListedeIcerenBul(const QStringList &liste, const QString &metin);
