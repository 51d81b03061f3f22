#pragma once
// The Studio as a MOS device: listens on the lower and upper MOS ports, one
// thread per connection on plain sockets, UTF-16BE both ways. Messages go to
// the handler on the UI thread (the thread that created the object) while
// the connection waits; then they are logged and answered.
//
// Re-entry: the hand-off is a blocking queued call, so the UI thread takes
// it in whatever loop it runs at that moment, nested ones included (a
// question, a dialog, the editor's flush). The handler must be ready to be
// called inside its own waits; TMosAkisIsle keeps such messages for later.

#include "newsroom/MosXml.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class TAyar;
class TMosYonetim;
class TMosDinleyici;

// One connection (the handler's "context"). Writes may come from its own
// thread and from the UI thread; each message goes out whole. Writes after
// the connection closed are dropped.
class TMosBaglanti {
public:
    TMosBaglanti(int Soket, TMosSunucuKatman Katman, const QString &Adres);
    ~TMosBaglanti();
    TMosBaglanti(const TMosBaglanti &) = delete;
    TMosBaglanti &operator=(const TMosBaglanti &) = delete;

    TMosSunucuKatman Katman() const { return FKatman; }
    QString Adres() const { return FAdres; }   // peer IP, IPv4 without the "::ffff:" form
    bool Acik() const { return !FKapali.load(); }
    // Any thread. False when it could not be written whole (peer gone, or
    // not reading for the send time-out). A message written only in part
    // closes the connection, so nothing follows half a message.
    bool Yaz(const QString &Mesaj);

private:
    friend class TMosDinleyici;
    friend class TMosYonetim;
    void Kapat();   // shuts the socket; the descriptor lives until destruction
    int FSoket;
    TMosSunucuKatman FKatman;
    QString FAdres;
    std::mutex FYazKilit;
    std::atomic<bool> FKapali{false};
    std::atomic<bool> FReqAllIste{false};   // a roReqAll for this connection's thread to send
};
using PMosBaglanti = std::shared_ptr<TMosBaglanti>;

// The handler: UI thread; the connection thread waits for it. The result is
// the roStatus of the answer: empty means "OK".
using TMosMesajEvent = std::function<QString(const PMosBaglanti &AContext, TMosYonetim *Sender, const TMosXml &MosXml)>;

class TMosYonetim : public QObject {
    Q_OBJECT
public:
    // UI thread. Reads the ports and the MOS switches from Ayarlar; the
    // listeners are not started.
    explicit TMosYonetim(const TAyar &Ayarlar, QObject *parent = nullptr);
    ~TMosYonetim() override;

    // UI thread, while the listeners are stopped. 0 takes a free port.
    void PortAyarla(TMosSunucuKatman Katman, int Port);
    // The port listened on (the bound one while active).
    int Port(TMosSunucuKatman Katman) const;

    // UI thread. Starts (or stops) the lower, then the upper listener. True
    // only when both listen; when one fails, neither is left listening and
    // SonHata says which port failed.
    bool SunucuAktifAyarla(bool Aktif);
    bool SunucuAktif() const;
    QString SonHata() const;

    // Any thread. This device's IDs in the messages it starts.
    void VeriMosIDAyarla(const QString &Kimlik);
    void VeriNcsIDAyarla(const QString &Kimlik);
    QString VeriMosID() const;
    QString VeriNcsID() const;
    // UI thread, at any time (the settings dialog applies them): copies the
    // switches the connection threads read ("Logging", "AutoLoadRundowns")
    // and the IDs. AutoLoadRundowns counts for connections opened after it.
    void AyarlariAl(const TAyar &Ayarlar);

    // Bound on the UI thread before the listeners start.
    TMosMesajEvent OnMosMesaj;

    // Any thread. The messages the device starts take the next message ID.
    void MosMesaj_HeartBeat(const PMosBaglanti &Baglanti);
    void MosMesaj_RoReqAll(const PMosBaglanti &Baglanti);
    // Returns at once without writing: each upper connection's own thread
    // sends its roReqAll on its next pass (within 50 ms, or after a hand-off
    // it waits in).
    void MosMesaj_RoReqAll_TumOturumlar();
    void MosMesaj_RoReq(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, const QString &RoID);
    void MosMesaj_ReqMachInfo(const PMosBaglanti &Baglanti, const TMosXml &Mesaj);
    // Answers to a received message; they echo its IDs.
    void MosMesaj_RoAck(const PMosBaglanti &Baglanti, const TMosXml &Mesaj,
                        const QString &Durum = QStringLiteral("OK"));
    void MosMesaj_MosAck(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, const QString &Durum,
                         const QString &Aciklama = QString());
    void MosMesaj_HeartBeatCevap(const PMosBaglanti &Baglanti, const TMosXml &Mesaj);
    void MosMesaj_ListMachInfo(const PMosBaglanti &Baglanti, const TMosXml &Mesaj);

    // Open connections of one port (any thread). A port serves at most
    // EnFazlaBaglanti at once; a connection beyond them is closed at once
    // and logged.
    std::vector<PMosBaglanti> Baglantilar(TMosSunucuKatman Katman) const;
    static constexpr int EnFazlaBaglanti = 16;

    // Hand-offs waiting for the UI thread (any thread; for diagnostics).
    int BekleyenTeslimSayisi() const;

    // Tuning, set before the listeners start (tests shorten them). An
    // interval of 0 sends no heartbeats of our own.
    void HeartbeatAraligiAyarla(int Msn) { FHeartbeatMsn = Msn; }
    // How long a write may wait for a peer that does not read (5000 ms);
    // read when a connection is accepted.
    void GonderZamanAsimiAyarla(int Msn) { FGonderMsn = Msn; }
    // Largest message in UTF-16 code units; a larger one is dropped whole.
    void MesajSiniriAyarla(qsizetype Karakter) { FMesajSiniri = Karakter; }
    qsizetype MesajSiniri() const { return FMesajSiniri; }

signals:
    // A connection opened or closed (queued to the UI thread).
    void OnDurumDegisti();

private:
    friend class TMosDinleyici;
    // Connection thread.
    void Oku(const PMosBaglanti &Baglanti);
    void MesajIsle(const PMosBaglanti &Baglanti, TMosXml &Mesaj);
    bool UiTeslim(const PMosBaglanti &Baglanti, const TMosXml &Mesaj, QString &Durum);
    void HeartbeatKontrol(const PMosBaglanti &Baglanti);
    QString Baslik(const QString &MosID, const QString &NcsID);
    QString SonrakiKimlik();

    std::unique_ptr<TMosDinleyici> FDinleyiciL;
    std::unique_ptr<TMosDinleyici> FDinleyiciU;
    std::atomic<qint64> FMosMesajSira{0};
    std::atomic<quint32> FHeartbeatDamga{0};
    std::atomic<int> FHeartbeatMsn{3000};
    std::atomic<int> FGonderMsn{5000};
    std::atomic<qsizetype> FMesajSiniri{8 * 1024 * 1024};
    std::atomic<bool> FLogging{false};
    std::atomic<bool> FBastaYukle{true};
    std::atomic<bool> FDuruyor{false};
    mutable std::mutex FKimlikKilit;
    QString FMosID;
    QString FNcsID;
    QString FSonHata;
    QString FAcilisZamani;
    // Hand-offs waiting for the UI thread, released when the listeners stop.
    struct TTeslim;
    mutable std::mutex FTeslimKilit;
    std::vector<std::shared_ptr<TTeslim>> FTeslimler;
};
