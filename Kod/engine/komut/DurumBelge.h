#pragma once
#include <QList>
#include <QString>
#include <optional>

// The engine's state as the status document reports it. The window fills it
// on the UI thread for every DURUM request; nothing is cached.
struct TDurumNdi {
    bool Aktif = false;
    QString Kanal;
    double Fps = 0;
    QString YayinAdi;
    QString YayinAdres;
};

struct TDurumKumanda {   // an open serial controller
    QString Tip, TurAd, Model, Seri;
    int Durum = 0;   // liveness code 0, 1, 2
};

struct TDurumElcik {   // a known handset
    QString Tip, TurAd, Model, Seri;
    int Pil = -1;
    int Mesafe = -1;
    int Durum = 0;
};

struct TDurumUsb {   // a recognised USB or HID device
    QString Tip, TurAd, Model, Seri;
};

struct TDurumBilgi {
    double PrompterHiz = 0;
    double PrompterKonumOran = 0;
    QString PrompterAktifHaber;
    double YayinCerceveYuk = 0;
    double YayinKayanYuk = 0;
    double YayinKayanKonum = 0;
    int Monitor = 0;
    std::optional<TDurumNdi> Ndi;   // only once the NDI sender exists
    QList<TDurumKumanda> Kumandalar;
    QList<TDurumElcik> Elcikler;
    QList<TDurumUsb> Usbler;
};

// The status document: "<PRAVIO>" CR, the DURUM element, the NDI element when
// there is a sender, one row per controller (each ended by CR), "</PRAVIO>".
// Texts that come from documents or devices are XML-escaped, so a story id or
// a device name can never end the reply element early.
QString DurumBelgeOlustur(const TDurumBilgi &bilgi);

// Attribute-value escaping: & < > " ' become entities; CR, LF and other
// control characters become a blank.
QString DurumKacis(const QString &metin);

// Position in percent: -top * 100 / height clamped to 0..100; 0 for an
// empty block.
double DurumKonumOran(double kayanUst, double kayanYukseklik);

// Liveness of a controller last heard at tick t (ms, 32 bits): 0 never
// (t = 0) or 20 s and more ago, 1 under 20 s, 2 under 2 s. Unsigned
// arithmetic, so a wrap of the tick count still gives the right age.
int DurumCanlilik(quint32 t, quint32 simdi);
