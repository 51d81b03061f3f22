/*
 * Runs TBetikDosya::DosyaAc on a thread made per start and brings progress and result back as
 * queued calls, so FIs is touched only by the owner's thread. A non-null FIs means busy until
 * Sonlandi clears it, just before Bitti, so a slot on Bitti may start the next file.
 */
#include "studio/dosya/IceAktarmaIsi.h"

#include <QThread>

TIceAktarmaIsi::TIceAktarmaIsi(QObject *parent) : QObject(parent) { qRegisterMetaType<TAcmaSonuc>(); }

TIceAktarmaIsi::~TIceAktarmaIsi()
{
    if (FIs) {
        FIptal = true;
        FIs->wait();
        delete FIs;
    }
}

bool TIceAktarmaIsi::Baslat(const QString &Dosya)
{
    if (FIs)
        return false;
    FIptal = false;
    // Progress runs from -1 to 100, so -2 equals no real value and the first report gets through.
    FSonYuzde = -2;
    FIs = QThread::create([this, Dosya] {
        TIlerleme ilerleme;
        ilerleme.IptalBayrak = &FIptal;
        // Only changes travel to the UI thread.
        ilerleme.Bildir = [this](int yuzde) {
            if (FSonYuzde.exchange(yuzde) != yuzde)
                QMetaObject::invokeMethod(
                    this, [this, yuzde] { emit Ilerleme(yuzde); }, Qt::QueuedConnection);
        };
        const TAcmaSonuc sonuc = TBetikDosya::DosyaAc(Dosya, ilerleme);
        QMetaObject::invokeMethod(
            this, [this, sonuc] { Sonlandi(sonuc); }, Qt::QueuedConnection);
    });
    FIs->start();
    return true;
}

void TIceAktarmaIsi::Iptal() { FIptal = true; }

bool TIceAktarmaIsi::Calisiyor() const { return FIs != nullptr; }

void TIceAktarmaIsi::Sonlandi(const TAcmaSonuc &sonuc)
{
    // The worker's last act was to queue this call: it ends at once.
    FIs->wait();
    delete FIs;
    FIs = nullptr;
    emit Bitti(sonuc);
}
