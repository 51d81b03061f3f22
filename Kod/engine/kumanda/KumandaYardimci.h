#pragma once
// The system's own serial hand controllers: the "[pvp]" ... "[/pvp]" frames
// they send, the message they decode into and the port that reads them.
// Linked by the engine and the Studio; no window code in here.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QSerialPort;
class QTimer;

enum TKumandaTur { ktYok, ktJog, ktRfAlici, ktRfElcik, ktBtElcik, ktAyakPedal, ktPen, ktJogContour };
enum TKumandaTus { tusYok, tusSol, tusSag };

struct TKumandaCihaz {
    quint32 ElcikZaman = 0;   // tick of the last message that named it; 0 when scanned
    TKumandaTur Tur = ktYok;
    QString TurAd;
    QString Model;
    QString Seri;
    int Pil = -1;      // 0..100, -1 not reported
    int Mesafe = -1;   // 0..3, -1 not reported
    QString CihazTip;
};

struct TKumandaMesaj {
    quint32 Zaman = 0;
    QString VeriTur;   // "Bilgi" for an information frame
    QString CihazTurAd;
    TKumandaTur CihazTur = ktYok;
    QString CihazModel;
    QString CihazSeri;
    QString CihazTip;
    TKumandaCihaz Elcik;
    bool HizVeriMevcut = false;
    int Hiz = 0;       // RF slider, -16..16
    int HizFark = 0;   // jog wheel step
    bool TusYukari = false;
    bool TusAsagi = false;
    bool TusSola = false;
    bool TusSaga = false;
    bool TusPot = false;
    bool TuslarBasili = false;
};

struct TKumandaPort {
    QString Port;   // the device node, such as /dev/ttyACM0
    QString Baslik;
    QString PnpDeviceID;
    bool operator==(const TKumandaPort &) const = default;
};

// The settings a controller reads. Ortak() takes them from the program's
// settings record (nothing registered: every port opens, no long press).
struct TKumandaAyar {
    int KontrolBasSonGit = 0;   // long-press seconds, 0 = never
    bool Editor_Engine_Lokal = false;
    bool Editor_Engine_UzakKumanda = false;
    static TKumandaAyar Ortak();
    // The engine leaves the ports to the Studio when it drives a remote engine.
    bool PortlarStudioda() const { return !Editor_Engine_Lokal && Editor_Engine_UzakKumanda; }
};

// Device-type code as sent ("PV JOG", exact) to its kind, and the kind's
// localised display name (empty for kinds without one).
TKumandaTur KumandaTurBul(const QString &kod);
QString KumandaCihazTip(TKumandaTur tur);

// Millisecond tick, 32 bits (wraps).
quint32 KumandaTik();
// Liveness of a device last heard at tick t: 0 never or 20 s and more ago,
// 1 under 20 s, 2 under 2 s.
int KumandaDurumKodu(quint32 t, quint32 simdi);
inline int KumandaDurumKodu(quint32 t) { return KumandaDurumKodu(t, KumandaTik()); }

// One serial controller. Lives on the UI thread: the port's receive and error
// events, decoding, the long-press timer and both events all run there.
class TKumanda : public QObject {
    Q_OBJECT
public:
    explicit TKumanda(const TKumandaAyar &ayar = TKumandaAyar::Ortak(), QObject *parent = nullptr);
    ~TKumanda() override;

    // Opens KumandaPort.Port at 9600 8N1; false (port untouched) when the
    // Studio reads the controllers itself or the port does not open.
    bool PortAc();
    void PortKapat();
    bool PortAktif() const;
    void SetPortAktif(bool aktif);

    // The receive pool and frame decoder; the port feeds them, tests may too.
    void VeriGeldi(const QByteArray &veri);
    void DoKumandaOkundu(const QByteArray &yuk);
    // Long-press interval (seconds); a running count is not restarted.
    void SetBasSonGit(int saniye);
    int BasSonGitMs() const;

    TKumandaPort KumandaPort;
    TKumandaMesaj KumandaMesaj;
    quint32 KullaniciZaman = 0;

    std::function<void(TKumanda *)> OnKumandaOkundu;
    std::function<void(TKumanda *, TKumandaTus)> OnTusUzunBasildi;
    // The port went away (device unplugged): it has been closed.
    std::function<void(TKumanda *)> OnKumandaKaldirildi;

    // Receive pool bound: text without a frame end beyond this is dropped.
    static constexpr int HavuzSinir = 4096;
    qsizetype HavuzBoyut() const { return FVeriHavuz.size(); }

private:
    void comNesneVeriGeldi();
    void comNesneHata(int kod);
    void tusSaatOnTimer();
    bool dinleyenVar() const { return OnKumandaOkundu || OnTusUzunBasildi; }

    TKumandaAyar FAyar;
    std::unique_ptr<QSerialPort> ComNesne;
    std::unique_ptr<QTimer> TusSaat;
    bool TusSolBasili = false;
    quint32 TusSolZaman = 0;
    bool TusSagBasili = false;
    quint32 TusSagZaman = 0;
    QByteArray FVeriHavuz;
};
