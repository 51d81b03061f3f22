/*
 * Keeps the texts of five figure boxes and paints them as one panel at the bottom centre of the
 * frame. A timer asks the source for figures, Guncelle turns them into texts, marks the cached
 * picture stale and emits Degisti. Ciz rebuilds that picture only when it is stale and otherwise
 * just copies it, so drawing in every frame stays cheap.
 */
#include "engine/katman/BilgiPanel.h"

#include <QFont>
#include <QPainter>
#include <cmath>

namespace {

// Shown whole numbers round halves to the even neighbour.
QString Tam(double x)
{
    // Converting an infinity or NaN to an integer is undefined, so such a figure shows as 0.
    if (!std::isfinite(x))
        return QStringLiteral("0");
    // 2.5 shows as "2" and 3.5 as "4".
    return QString::number(qint64(std::nearbyint(x)));
}

}   // namespace

TBilgiPanel::TBilgiPanel(QObject *parent) : QObject(parent)
{
    // Same order as the enum in the header, which indexes FKutu; a new box needs its place in
    // both.
    const char *basliklar[KutuSayisi] = {"SPEED", "DOC", "ENGINE", "SDI", "IP"};
    for (int i = 0; i < KutuSayisi; ++i)
        FKutu[i].Baslik = QString::fromLatin1(basliklar[i]);
    FKutu[Sdi].Deger = FKutu[Sdi].Detay = QStringLiteral("-");
    connect(&BilgiSaat, &QTimer::timeout, this, &TBilgiPanel::BilgiSaatTimer);
}

// The first figures arrive after one full interval, not at once. A second call replaces the source
// and restarts the wait.
void TBilgiPanel::BilgiSaatOlustur(std::function<TBilgiVeri()> kaynak, int aralikMs)
{
    FKaynak = std::move(kaynak);
    BilgiSaat.setInterval(aralikMs);
    BilgiSaat.start();
}

void TBilgiPanel::BilgiSaatTimer()
{
    // While hidden, the source is not asked at all, so a panel shown again carries its old figures
    // until the next tick.
    if (!FGorunur || !FKaynak)
        return;
    // A failing figure must not stop the panel: the next tick tries again.
    try {
        Guncelle(FKaynak());
    } catch (...) {
    }
}

void TBilgiPanel::Guncelle(const TBilgiVeri &v)
{
    FKutu[Hiz].Deger = Tam(v.Hiz);
    FKutu[Hiz].Detay = v.HizCarpanMetin + (v.Dongu ? QStringLiteral(" Loop") : QString());
    FKutu[Doc].Deger = Tam(v.KonumOran) + QLatin1Char('%');
    // Counted in thousands of characters: 12345 gives "12k".
    FKutu[Doc].Detay = Tam(v.BelgeBoyut / 1000) + QLatin1Char('k');
    FKutu[Engine].Deger = Tam(v.BoyamaHizi);
    FKutu[Engine].Detay = v.OncelikYetersiz ? QStringLiteral("Priority denied \u00b7 ") + v.EkranKarti : v.EkranKarti;
    FKutu[Sdi].Etkin = v.SdiEtkin;
    if (v.SdiEtkin) {
        FKutu[Sdi].Detay = v.SdiModAd;
        FKutu[Sdi].Deger = Tam(v.DeckFps);
    } else {
        FKutu[Sdi].Detay = FKutu[Sdi].Deger = QStringLiteral("-");
    }
    // Without a sending NDI output the box keeps its last texts, greyed.
    FKutu[Ip].Etkin = v.IpEtkin;
    if (v.IpEtkin) {
        FKutu[Ip].Deger = Tam(v.YayinFPS);
        FKutu[Ip].Detay = v.BilgiYayinAdi;
    }
    // Set before the signal, so a receiver that paints straight away already gets the new texts.
    FKirli = true;
    emit Degisti();
}

void TBilgiPanel::SetGorunur(bool g)
{
    if (FGorunur == g)
        return;
    FGorunur = g;
    emit Degisti();
}

void TBilgiPanel::SdiGizle()
{
    FKutu[Sdi].Gorunur = false;
    FKirli = true;
}

// 479 wide with the SDI box, 389 without it.
double TBilgiPanel::Genislik() const { return FKutu[Sdi].Gorunur ? PanelGenislik : PanelGenislik - KutuGenislik; }

QRectF TBilgiPanel::PanelAlan(const QRectF &cerceve) const
{
    const double g = Genislik();
    // In a 1920 x 1080 frame at the origin the full panel starts at x = 960 - 239.5 = 720.5 and y
    // = 1080 - 16 - 84 = 980.
    return {cerceve.center().x() - g / 2, cerceve.bottom() - AltBosluk - PanelYukseklik, g, PanelYukseklik};
}

QRectF TBilgiPanel::KapatAlan(const QRectF &cerceve) const
{
    const QRectF panel = PanelAlan(cerceve);
    // The same 25 x 22 corner in which OnbellekCiz draws the cross; change both together, or
    // clicks miss the picture.
    return {panel.right() - 25, panel.top(), 25, 22};
}

void TBilgiPanel::Ciz(QPainter &p, const QRectF &cerceve) const
{
    if (!FGorunur)
        return;
    // The null test covers a picture that could not be created earlier as well as the first draw.
    if (FKirli || FOnbellek.isNull())
        OnbellekCiz();
    p.save();
    p.setOpacity(0.97);
    p.drawImage(PanelAlan(cerceve).topLeft(), FOnbellek);
    p.restore();
}

// Const because Ciz is; it writes only the mutable picture and its flag.
void TBilgiPanel::OnbellekCiz() const
{
    FKirli = false;
    FOnbellek = QImage(int(Genislik()), int(PanelYukseklik), QImage::Format_ARGB32_Premultiplied);
    FOnbellek.fill(QColor(0xFF202223));
    QPainter p(&FOnbellek);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont baslik = p.font(), deger = p.font(), detay = p.font();
    baslik.setPixelSize(11);
    deger.setPixelSize(23);
    // Five boxes end at 2 + 5 * 90 = 452, which leaves the last 25 pixels of the 479 free for the
    // close button.
    double x = 2;
    for (int i = 0; i < KutuSayisi; ++i) {
        const TKutu &k = FKutu[i];
        if (!k.Gorunur)
            continue;
        const QRectF kutu(x, 4, KutuGenislik, PanelYukseklik - 8);
        // Moves on only for visible boxes, so the IP box closes up when SDI is hidden.
        x += KutuGenislik;
        // An inactive box is dimmed through the painter's opacity, leaving the colours alone.
        const double etkin = k.Etkin ? 1.0 : 0.4;
        p.setOpacity(0.95 * etkin);
        p.setFont(baslik);
        p.setPen(QColor(0xA9, 0xA9, 0xA9));   // dark grey
        p.drawText(QRectF(kutu.left(), kutu.top(), kutu.width(), 16), Qt::AlignHCenter | Qt::AlignTop, k.Baslik);
        p.setOpacity(etkin);
        p.setFont(deger);
        p.setPen(QColor(0xFF9DDAC6));
        p.drawText(QRectF(kutu.left(), kutu.top() + 14, kutu.width(), 40), Qt::AlignHCenter | Qt::AlignBottom, k.Deger);
        detay.setPixelSize(i == Sdi || i == Ip ? 9 : 11);
        p.setFont(detay);
        p.setPen(QColor(0xF0, 0xF8, 0xFF));   // alice blue
        p.drawText(QRectF(kutu.left() + 2, kutu.top() + 56, kutu.width() - 4, 18),
                   Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine,
                   p.fontMetrics().elidedText(k.Detay, Qt::ElideRight, int(kutu.width() - 4)));
    }
    // Close button: a cross where the glyph font would have drawn one.
    const QRectF kapat = QRectF(FOnbellek.width() - 25, 0, 25, 22).adjusted(8, 6, -8, -6);
    // Set afresh, since the last box may have left the painter dimmed.
    p.setOpacity(0.66);
    p.setPen(QPen(QColor(0xF0, 0xF8, 0xFF), 2));
    p.drawLine(kapat.topLeft(), kapat.bottomRight());
    p.drawLine(kapat.topRight(), kapat.bottomLeft());
}
