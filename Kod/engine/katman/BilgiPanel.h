#pragma once
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QTimer>
#include <functional>

class QPainter;

// Figures the information panel shows, gathered by the window each second.
struct TBilgiVeri {
    double Hiz = 0;
    QString HizCarpanMetin = QStringLiteral("1x");
    bool Dongu = false;
    double KonumOran = 0;           // 0..100
    double BelgeBoyut = 0;          // document size of the renderer (characters)
    QString EkranKarti;             // GPU description recorded at start
    bool OncelikYetersiz = false;   // high performance on, priority not raised
    double BoyamaHizi = 0;          // paint rate of the window, frames per second
    bool SdiEtkin = false;          // DeckLink on air with an active device
    QString SdiModAd;
    double DeckFps = 0;
    bool IpEtkin = false;   // NDI sender is sending
    double YayinFPS = 0;
    QString BilgiYayinAdi;
};

// Speed, position, engine, SDI and NDI figures at the bottom of the frame,
// refreshed every second while visible.
class TBilgiPanel : public QObject {
    Q_OBJECT
public:
    struct TKutu {
        QString Baslik, Deger, Detay;
        bool Etkin = true;
        bool Gorunur = true;
    };
    enum { Hiz, Doc, Engine, Sdi, Ip, KutuSayisi };

    static constexpr double PanelGenislik = 479;
    static constexpr double PanelYukseklik = 84;
    static constexpr double AltBosluk = 16;
    static constexpr double KutuGenislik = 90;

    explicit TBilgiPanel(QObject *parent = nullptr);

    // Starts the one-second refresh; kaynak is asked for the figures.
    void BilgiSaatOlustur(std::function<TBilgiVeri()> kaynak, int aralikMs = 1000);
    void BilgiSaatDurdur() { BilgiSaat.stop(); }
    void BilgiSaatTimer();
    // Applies one set of figures to the boxes.
    void Guncelle(const TBilgiVeri &v);

    bool Gorunur() const { return FGorunur; }
    void SetGorunur(bool g);
    // Hides the SDI box; the panel becomes narrower by its width.
    void SdiGizle();

    const TKutu &Kutu(int i) const { return FKutu[i]; }
    double Genislik() const;

    QRectF PanelAlan(const QRectF &cerceve) const;
    QRectF KapatAlan(const QRectF &cerceve) const;
    void Ciz(QPainter &p, const QRectF &cerceve) const;

signals:
    void Degisti();

private:
    void OnbellekCiz() const;

    TKutu FKutu[KutuSayisi];
    // The panel changes once a second but is drawn in every frame: keep its picture.
    mutable QImage FOnbellek;
    mutable bool FKirli = true;
    bool FGorunur = false;
    QTimer BilgiSaat;
    std::function<TBilgiVeri()> FKaynak;
};
