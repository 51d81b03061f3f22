#pragma once
// Reading the engine's replies: the status document's elements and
// attributes, and the layout of the position bar. No widgets; any thread.
#include <QList>
#include <QString>

namespace EngineYanit {

// The element from its start marker (e.g. "<DURUM ") to the next "/>", both
// included; empty when absent.
QString ElemanAl(const QString &Govde, const QString &Bas, int Baslangic = 0, int *Son = nullptr);
// Every such element, in order.
QStringList ElemanlarAl(const QString &Govde, const QString &Bas);
// The value after the first `Ad="` (with a leading blank when bosluklu) up to
// the next quotation mark, trimmed and unescaped; empty when absent.
QString OzellikAl(const QString &Eleman, const QString &Ad, bool bosluklu = true);
// A decimal whole number; 0 when missing or invalid.
int SayiAl(const QString &Eleman, const QString &Ad, bool bosluklu = true);
// &lt; &gt; &quot; &apos; &#39; &amp; back to their characters.
QString XmlCoz(const QString &Metin);

struct TKumandaSatir {
    QString Tip, Model, Durum, Mesafe, Pil;   // Mesafe and Pil only on handset rows
};

struct TDurum {
    int PrompterHiz = 0;
    int PrompterKonumYuzde = 0;
    QString PrompterAktifHaber;
    QString CC;   // decoded caption text
    int YayinCerceveYuk = 0;
    int YayinKayanYuk = 0;
    int YayinKayanKonum = 0;
    int Monitor = 0;
    QString NdiKanal, NdiYayinAdi, NdiYayinAdres;
    bool NdiAktif = false;
    QList<TKumandaSatir> Kumandalar;   // KUMANDA rows, then KUMANDAELCIK, then KUMANDAUSB
};
TDurum DurumCoz(const QString &Govde);

// Position bar beside the speed bar of height H: valid only when both heights
// are above 0. Top and height in pixels (height at least 10, the bar kept
// inside 0..H), percentage 0..100.
struct TKonumCubuk {
    bool Gecerli = false;
    double Ust = 0, Yukseklik = 0;
    int Yuzde = 0;
};
TKonumCubuk KonumCubukHesapla(double H, int CerceveYuk, int KayanYuk, int KayanKonum);

// HIZ reply: the Hiz attribute when it is a whole number within -15..15.
bool HizAl(const QString &Govde, int &Hiz);

}   // namespace EngineYanit
