/*
 * Passes composed frames to the NDI sender through a bounded queue, so the UI thread does not wait
 * for a send. The sender's event raises NDIGoruntuBekleniyor, CerceveIstiyor reads it, and
 * CerceveVer clears it and copies the picture into a queue frame. The worker loop in calis uploads
 * that frame and gives it back. Each start first stops the previous run, so settings and queue
 * change only while no worker is running.
 */
#include "engine/cikis/NdiCikis.h"

#include "Yardimci/Corvane/NdiYardimci.h"

#include <QCoreApplication>
#include <QPainter>
#include <algorithm>
#include <cstring>
#include <pthread.h>

TNdiCikis::TNdiCikis(Corvane::TNdiSunucu &Sunucu, TLog Log) : FSunucu(Sunucu), FLog(std::move(Log))
{
    FSunucu.OnBitmapEvent = [this] {
        NDIGoruntuBekleniyor = true;
        // The exchange takes the owed push and clears it in one step, so one refused picture asks
        // for one push. Queuing it on FBaglam moves the PushIste call to the UI thread.
        if (FGeride.exchange(false))
            QMetaObject::invokeMethod(
                &FBaglam,
                [this] {
                    if (PushIste)
                        PushIste();
                },
                Qt::QueuedConnection);
    };
}

TNdiCikis::~TNdiCikis() { isciDurdur(); }

TNdiCikisAyar TNdiCikis::AyarDuzelt(TNdiCikisAyar a, const TLog &Log)
{
    const int g = std::clamp(a.Genislik, 10, 2000), y = std::clamp(a.Yukseklik, 10, 2000);
    if (g != a.Genislik || y != a.Yukseklik) {
        if (Log)
            Log(QStringLiteral("NDI: frame size %1x%2 cannot be used; %3x%4 is sent")
                    .arg(a.Genislik)
                    .arg(a.Yukseklik)
                    .arg(g)
                    .arg(y));
        a.Genislik = g;
        a.Yukseklik = y;
    }
    // The rate is N / D: 30000/1001 is about 29.97 and stays, 500/1000 is 0.5 and is replaced. A D
    // of zero or less is never divided by.
    const double hiz = a.OranD > 0 ? double(a.OranN) / a.OranD : 0;
    if (a.OranN <= 0 || a.OranD <= 0 || hiz < 1 || hiz > 1000) {
        if (Log)
            Log(QStringLiteral("NDI: frame rate %1/%2 cannot be used; 60000/1000 is sent").arg(a.OranN).arg(a.OranD));
        a.OranN = 60000;
        a.OranD = 1000;
    }
    return a;
}

void TNdiCikis::NdiBaslat(const TNdiCikisAyar &Ayar)
{
    // Joins the old worker before FAyar and the queue change; when the sender is not ready, the
    // output simply stays stopped.
    NdiDurdur();
    if (FLog)
        FLog(QStringLiteral("NDI start"));
    if (!FSunucu.NdiYuklendi() || !FSunucu.GondericiVar())
        return;
    FAyar = AyarDuzelt(Ayar, FLog);
    FFlip = FAyar.Flip;
    FSunucu.YayinHazirlan();
    FSunucu.FrameOlustur(FAyar.Genislik, FAyar.Yukseklik, FAyar.Interlace, FAyar.OranN, FAyar.OranD);
    // the output's frames, like the send buffer, are allocated once per start
    FKuyruk.Hazirla(QSize(FAyar.Genislik, FAyar.Yukseklik), QImage::Format_ARGB32);
    FKuyruk.Ac();
    // Must be cleared before the thread starts, or calis would end at its first empty wait after a
    // restart.
    FIsciDur = false;
    FIsci = std::thread([this] {
        pthread_setname_np(pthread_self(), "NDI Cikis");
        calis();
    });
    FCalisiyor = true;
    FSunucu.SetYayinAktif(true);
}

void TNdiCikis::NdiDurdur()
{
    if (FLog)
        FLog(QStringLiteral("NDI stop"));
    FSunucu.SetYayinAktif(false);
    if (FLog)
        FLog(QStringLiteral("NDI reset"));
    FSunucu.YayinSifirla();
    FCalisiyor = false;
    NDIGoruntuBekleniyor = false;
    FGeride = false;
    isciDurdur();
}

void TNdiCikis::isciDurdur()
{
    if (!FIsci.joinable())
        return;
    // The flag is set before the queue closes, so a worker that comes back from Bekle without a
    // frame finds it. As calis tests it only then, frames it still receives are sent first.
    FIsciDur = true;
    FKuyruk.Kapat();
    FIsci.join();
}

bool TNdiCikis::NDIVer_Kontrol() const { return NDIGoruntuBekleniyor.load() && !QCoreApplication::closingDown(); }

bool TNdiCikis::CerceveIstiyor(bool Hemen)
{
    if (!FCalisiyor)
        return false;
    if (NDIVer_Kontrol())
        return true;
    const bool alici = FSunucu.AliciSayisi() > 0;
    // the last picture of a run always goes out to a connected receiver
    if (Hemen && alici)
        return true;
    // A receiver is connected but the sender wants nothing yet: remember the refused picture, so
    // the next bitmap event asks for a push.
    if (alici)
        FGeride = true;
    return false;
}

void TNdiCikis::CerceveVer(const QImage &Cerceve)
{
    // Cleared before the copy: a wish the sender's thread raises while koy runs then stays set for
    // the next frame.
    NDIGoruntuBekleniyor = false;
    koy(Cerceve);
}

void TNdiCikis::HemenCerceveVer(const QImage &Cerceve)
{
    // the queue drops its oldest frame when full, so this one always stays
    NDIGoruntuBekleniyor = false;
    koy(Cerceve);
}

void TNdiCikis::koy(const QImage &Cerceve)
{
    QImage *kare = FKuyruk.Al();
    if (!kare)
        return;
    const bool ayniBicim = Cerceve.format() == QImage::Format_RGB32 || Cerceve.format() == QImage::Format_ARGB32;
    if (Cerceve.size() == kare->size() && ayniBicim && !FAyar.Mirror) {
        const size_t bayt = size_t(std::min(Cerceve.bytesPerLine(), kare->bytesPerLine()));
        for (int i = 0; i < kare->height(); ++i)
            std::memcpy(kare->scanLine(i), Cerceve.constScanLine(i), bayt);
    } else {
        QPainter p(kare);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // Mirroring maps x to width - x: in a 1920-pixel frame the left edge 0 lands on 1920.
        if (FAyar.Mirror) {
            p.translate(kare->width(), 0);
            p.scale(-1, 1);
        }
        p.drawImage(QRect(QPoint(0, 0), kare->size()), Cerceve);
    }
    FKuyruk.Koy(kare);
}

void TNdiCikis::calis()
{
    for (;;) {
        QImage *kare = FKuyruk.Bekle(500);
        if (!kare) {
            if (FIsciDur.load())
                return;
            continue;
        }
        FSunucu.NdiBitmapFmxYukle(*kare, FFlip.load());
        // Given back only after the upload has read it, because koy may then fill the same frame
        // again.
        FKuyruk.Birak(kare);
        ++FGonderilen;
    }
}

TDurumNdi TNdiCikis::Durum() const
{
    TDurumNdi d;
    d.Aktif = FSunucu.YayinAktif();
    d.Kanal = FSunucu.YayinAdi();
    d.Fps = FSunucu.YayinFPS();
    d.YayinAdi = FSunucu.BilgiYayinAdi();
    d.YayinAdres = FSunucu.BilgiYayinAdres();
    return d;
}
