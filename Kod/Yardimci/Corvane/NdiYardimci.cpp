/*
 * Moves pictures out to and in from a network video runtime, with one worker thread for each
 * direction. On the sending side the worker watches for receivers and raises OnBitmapEvent, while
 * the caller's frame thread copies pictures into one fixed buffer and sends them; a counter and a
 * condition variable keep the two in step. FrameOlustur must have sized that buffer before a
 * picture can be sent. On the receiving side the worker copies a captured frame into a mailbox
 * under a lock, and a queued call on the owner's thread copies it on into the target picture.
 */
#include "Yardimci/Corvane/NdiYardimci.h"

#include <QMetaObject>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <pthread.h>

namespace Corvane {

namespace {

qint64 tikMs()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so differences of two ticks stay
    // true durations.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool otuzIkiBit(QImage::Format f)
{
    return f == QImage::Format_ARGB32 || f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
}

}   // namespace

QString NdiUrunMetaverisi()
{
    // The values go into the element unescaped, so none of them may hold a quote, an ampersand or
    // an angle bracket.
    static const char *const nitelikler[][2] = {
        {"long_name", "Pravio Studio Live NDI"},
        {"short_name", "Pravio Studio Live"},
        {"manufacturer", "Corvane Technology"},
        {"version", "1.700.000"},
        {"session", "default"},
        {"model_name", "PVSTD"},
        {"serial", "PVSTD16"},
    };
    QString s = QStringLiteral("<ndi_product");
    bool ilk = true;
    for (const auto &n : nitelikler) {
        s += ilk ? QStringLiteral(" ") : QString(14, QLatin1Char(' '));
        ilk = false;
        s += QLatin1String(n[0]) + QStringLiteral("=\"") + QLatin1String(n[1]) + QLatin1Char('"');
    }
    return s + QStringLiteral(" />");
}

// ---------------------------------------------------------------------------

TNdiTemel::TNdiTemel(platform::NdiRuntime &Runtime, TMesaj Mesaj) : FRuntime(Runtime)
{
    FNdiDurum = 0;
    if (!FRuntime.cpuDestekli()) {
        FNdiDurum = -1;
        if (Mesaj)
            Mesaj(QStringLiteral("NDI: CPU not supported. Not initialized!"));
    } else if (FRuntime.baslat()) {
        FNdiDurum = 1;
    } else {
        FNdiDurum = -1;
        if (Mesaj)
            Mesaj(QStringLiteral("NDI: Can not initialized!"));
    }
}

TNdiTemel::~TNdiTemel()
{
    // bitir is paired with a baslat that succeeded; after a failed start there is nothing to end.
    if (FNdiDurum == 1)
        FRuntime.bitir();
}

QString TNdiTemel::NdiSurum() const { return FNdiDurum == 1 ? FRuntime.surum() : QString(); }

// ---------------------------------------------------------------------------

TNdiSunucu::TNdiSunucu(const QString &AYayinAdi, platform::NdiRuntime &Runtime, TMesaj Mesaj)
    : TNdiTemel(Runtime, std::move(Mesaj))
{
    FTerminated = false;
    // Without the runtime NSend stays null, and the sending and starting methods test for that
    // instead of failing.
    if (!NdiYuklendi())
        return;
    NSend = FRuntime.gondericiYap(AYayinAdi, true, true);
    if (NSend)
        FYayinAdi = NSend->kaynakAdi();
}

TNdiSunucu::~TNdiSunucu()
{
    // The order matters: the loop uses NSend until its last pass, so the thread is asked to end
    // and joined before the sender is freed.
    FTerminated = true;
    NdiDurdur();
    donguBekle();
    NSend.reset();
}

void TNdiSunucu::YayinHazirlan()
{
    if (!NSend)
        return;
    // once per start: a second call must not give receivers the element twice
    NSend->baglantiMetaveriTemizle();
    NSend->baglantiMetaveriEkle(NdiUrunMetaverisi().toUtf8());
}

void TNdiSunucu::FrameOlustur(int EkranGen, int EkranYuk, bool Interleave, int FrameRateN, int FrameRateD)
{
    FTampon.clear();
    NVideoFrame = platform::NdiVideoKare{};
    // A negative size becomes 0, which leaves the buffer empty, and NdiBitmapFmxYukle then refuses
    // pictures.
    EkranGen = std::max(0, EkranGen);
    EkranYuk = std::max(0, EkranYuk);
    NVideoFrame.xres = EkranGen;
    NVideoFrame.yres = EkranYuk;
    NVideoFrame.fourCC = platform::NdiBGRA;
    NVideoFrame.oranN = FrameRateN;
    NVideoFrame.oranD = FrameRateD;
    NVideoFrame.enBoy = 0;
    NVideoFrame.bicim = Interleave ? platform::NdiKareBicim::Alanli : platform::NdiKareBicim::Ilerleyen;
    NVideoFrame.zamanKodu = 0;
    // Four bytes a pixel and no padding: 1920 x 1080 gives a row step of 7680 and a buffer of
    // 8294400 bytes.
    NVideoFrame.satirAdim = EkranGen * 4;
    NVideoFrame.zamanDamgasi = 0;
    FTampon.assign(size_t(EkranGen) * size_t(EkranYuk) * 4, 0);
    // The frame points into FTampon without owning it. Resizing the vector anywhere else would
    // leave this pointer dangling.
    NVideoFrame.veri = FTampon.data();
}

bool TNdiSunucu::NdiBitmapFmxYukle(const QImage &KaynakBmp, bool TersFlip)
{
    if (!NSend || FTampon.empty() || KaynakBmp.isNull())
        return false;
    // The loop may ask for the next frame now: it is captured while this one
    // waits for its slot, so a push is never a whole period late.
    {
        // Counted under the lock the loop waits with, so the change cannot slip in between its
        // test and its sleep and be missed.
        std::lock_guard<std::mutex> k(FUyariKilit);
        ++FAlinan;
    }
    FUyari.notify_all();
    // Premultiplied pixels are converted to straight alpha; the other two 32-bit formats are used
    // as they are, which saves a copy of the pixels.
    const QImage kaynak = otuzIkiBit(KaynakBmp.format()) && KaynakBmp.format() != QImage::Format_ARGB32_Premultiplied
                              ? KaynakBmp
                              : KaynakBmp.convertToFormat(QImage::Format_ARGB32);
    const int adim = NVideoFrame.satirAdim;
    const int satirlar = std::min(NVideoFrame.yres, kaynak.height());
    // A picture larger than the frame is cut and a smaller one leaves a rest. A 1280 wide picture
    // in a 1920 wide frame fills 5120 of the 7680 bytes in a row; without the clearing below, the
    // rest would show the picture before.
    const int bayt = std::min<int>(adim, int(kaynak.bytesPerLine()));
    // the buffer is cleared only where the picture does not cover it
    if (satirlar < NVideoFrame.yres || bayt < adim)
        std::fill(FTampon.begin(), FTampon.end(), uchar(0));
    for (int i = 0; i < satirlar; ++i) {
        // Flipped, the rows are counted from the picture's own last row, so a taller picture keeps
        // its bottom part: 1200 rows into 1080 reads rows 1199 down to 120.
        const int k = TersFlip ? kaynak.height() - 1 - i : i;
        std::memcpy(FTampon.data() + size_t(i) * size_t(adim), kaynak.constScanLine(k), size_t(bayt));
    }
    FrameGonder();
    return true;
}

void TNdiSunucu::FrameGonder()
{
    NSend->videoGonder(NVideoFrame);
    // A start time of 0 means that no measurement is running, so a real tick is kept at 1 or more.
    const qint64 simdi = std::max<qint64>(1, tikMs());
    const qint64 bas = FpsBaslangicZaman.load();
    // The first frame opens the window and is not counted, so the counter holds intervals. With
    // frames 40 ms apart the 25th interval ends at 1000 ms and gives 25 * 1000 / 1000 = 25 FPS;
    // the frame after that opens a new window.
    if (bas == 0) {
        FpsBaslangicZaman = simdi;
        FpsSayac = 0;
    } else {
        const qint64 sayac = ++FpsSayac;
        if (simdi - bas > 999) {
            FpsDeger = double(sayac) * 1000.0 / double(simdi - bas);
            FpsBaslangicZaman = 0;
            FpsSayac = 0;
        }
    }
}

void TNdiSunucu::SetYayinAktif(bool Value)
{
    // a loop asked to end counts as stopped, so a restart right after a stop is not lost
    const bool calisiyor = FYayinAktif.load() && !FDongudenCik.load();
    if (Value == calisiyor)
        return;
    if (!NdiYuklendi() || !NSend) {
        FYayinAktif = false;
        return;
    }
    NdiDurdur();
    if (!Value)
        return;
    // The old thread must be gone before FDongudenCik is cleared below, or it could miss its stop
    // and run on beside the new loop.
    donguBekle();
    YayinHazirlan();
    FDongudenCik = false;
    // Set before the thread exists, so YayinAktif is true on return and a second start request
    // does nothing. The running count is raised here too, ahead of the decrement at the loop's
    // end.
    FYayinAktif = true;
    ++FDonguBaslayan;
    ++FDonguCalisan;
    FThread = std::thread([this] {
        pthread_setname_np(pthread_self(), "NDI Kanal");
        NdiBaslat();
    });
}

void TNdiSunucu::YayinSifirla()
{
    // Asks for the stop without waiting; the thread is joined by the next start or by the
    // destructor.
    NdiDurdur();
    if (NSend)
        NSend->baglantiMetaveriTemizle();
}

QString TNdiSunucu::BilgiYayinAdi() const
{
    std::lock_guard<std::mutex> k(FBilgiKilit);
    return FBilgiYayinAdi;
}

QString TNdiSunucu::BilgiYayinAdres() const
{
    std::lock_guard<std::mutex> k(FBilgiKilit);
    return FBilgiYayinAdres;
}

void TNdiSunucu::NdiDurdur()
{
    FpsBaslangicZaman = 0;
    FpsSayac = 0;
    FpsDeger = 0;
    if (FYayinAktif.load()) {
        {
            // The flag changes under the mutex so that a loop about to sleep either sees it or
            // gets the notification.
            std::lock_guard<std::mutex> k(FUyariKilit);
            FDongudenCik = true;
        }
        FUyari.notify_all();
    }
}

void TNdiSunucu::donguBekle()
{
    // A thread that has finished its loop is still joinable until joined, and assigning a new
    // std::thread over it would terminate the program.
    if (!FThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> k(FUyariKilit);
        FDongudenCik = true;
    }
    FUyari.notify_all();
    FThread.join();
}

void TNdiSunucu::NdiBaslat()
{
    FpsBaslangicZaman = 0;
    FpsSayac = 0;
    FpsDeger = 0;
    {
        // Written on the loop's thread and read through the getters from others, hence the lock.
        std::lock_guard<std::mutex> k(FBilgiKilit);
        FBilgiYayinAdi = NSend->kaynakAdi();
        FBilgiYayinAdres = NSend->kaynakAdres();
    }
    for (;;) {
        if (FDongudenCik.load()) {
            FYayinAktif = false;
            FpsBaslangicZaman = 0;
            FpsSayac = 0;
            FpsDeger = 0;
            break;
        }
        if (FTerminated.load())
            break;
        FAliciSayisi = NSend->baglantiSayisi(500);
        // With no receiver connected no picture is asked for; the loop goes back to look at its
        // stop flags.
        if (FAliciSayisi.load() <= 0)
            continue;
        QByteArray metin;
        NSend->metaveriAl(0, metin);   // released unread
        bool program = false, onizleme = false;
        NSend->tally(program, onizleme);
        if (OnBitmapEvent)
            OnBitmapEvent();
        // Frames follow the output pushes: rather than spin, wait until the
        // wanted frame was taken (or a short while, to notice receivers leave).
        std::unique_lock<std::mutex> k(FUyariKilit);
        const quint64 onceki = FAlinan;
        // The predicate compares counts, so a spurious wake-up goes back to waiting for what is
        // left of the 100 ms.
        FUyari.wait_for(k, std::chrono::milliseconds(100),
                        [&] { return FAlinan != onceki || FDongudenCik.load() || FTerminated.load(); });
    }
    FAliciSayisi = 0;
    --FDonguCalisan;
}

// ---------------------------------------------------------------------------

TNDIClient::TNDIClient(QImage &ATarget, platform::NdiRuntime &Runtime)
    : FRuntime(Runtime), FTarget(ATarget), FBaglam(std::make_unique<QObject>())
{
}

TNDIClient::~TNDIClient()
{
    // The loop posts to FBaglam, so it has to be joined before that object goes.
    Stop();
    FBaglam.reset();   // drops hand-offs still queued
}

void TNDIClient::Start(const QString &SourceName, const QString &SourceIP)
{
    if (FRunning.load())
        return;
    FReceiver = FRuntime.aliciYap(SourceName, SourceIP);
    if (!FReceiver)
        return;
    // Set before the thread starts, because the loop ends as soon as it reads false.
    FRunning = true;
    FThread = std::thread([this] { ReceiveLoop(); });
}

void TNDIClient::Stop()
{
    if (!FRunning.load() && !FThread.joinable())
        return;
    FRunning = false;
    // The loop still uses FReceiver while it leaves, so the receiver is freed after the join.
    if (FThread.joinable())
        FThread.join();
    FReceiver.reset();
}

QList<QByteArray> TNDIClient::BaglantiMetaverisi() const
{
    return FReceiver ? FReceiver->baglantiMetaverisi() : QList<QByteArray>();
}

void TNDIClient::ReceiveLoop()
{
    platform::NdiVideoKare kare;
    while (FRunning.load()) {
        if (FReceiver->yakala(kare, 500) != platform::NdiAlici::Video)
            continue;
        // The row step may be larger than the pixels need, but not smaller, or the copy would read
        // past the row. A frame that fails this test is skipped, yet still given back below.
        const bool bicimUygun =
            (kare.fourCC == platform::NdiBGRA || kare.fourCC == platform::ndiFourCC('B', 'G', 'R', 'X')) && kare.veri
            && kare.xres > 0 && kare.yres > 0 && kare.satirAdim >= kare.xres * 4;
        if (bicimUygun) {
            bool gonder = false;
            {
                std::lock_guard<std::mutex> k(FPostaKilit);
                if (FPosta.width() != kare.xres || FPosta.height() != kare.yres)
                    FPosta = QImage(kare.xres, kare.yres, QImage::Format_ARGB32);
                // Copied row by row because the two pictures may pad their rows differently.
                for (int i = 0; i < kare.yres; ++i)
                    std::memcpy(FPosta.scanLine(i), kare.veri + size_t(i) * size_t(kare.satirAdim),
                                size_t(kare.xres) * 4);
                FPostaBilgi = {kare.xres, kare.yres, kare.fourCC, kare.oranN, kare.oranD, kare.bicim};
                FPostaVar = true;
                // At most one hand-off is queued at a time. If three frames arrive while the UI
                // thread is busy, they overwrite each other in the mailbox, and one CopyFrame call
                // delivers the third.
                gonder = !FPostaGonderildi;
                FPostaGonderildi = true;
            }
            if (gonder)
                QMetaObject::invokeMethod(
                    FBaglam.get(), [this] { CopyFrame(); }, Qt::QueuedConnection);
        }
        FReceiver->birak(kare);
    }
}

void TNDIClient::CopyFrame()
{
    {
        std::lock_guard<std::mutex> k(FPostaKilit);
        // Cleared before the early returns; left set, it would keep the loop from queuing another
        // hand-off.
        FPostaGonderildi = false;
        if (!FPostaVar)
            return;
        FPostaVar = false;
        if (FTarget.size() != FPosta.size() || FTarget.format() != QImage::Format_ARGB32)
            FTarget = QImage(FPosta.size(), QImage::Format_ARGB32);
        if (FTarget.isNull())
            return;
        for (int i = 0; i < FPosta.height(); ++i)
            std::memcpy(FTarget.scanLine(i), FPosta.constScanLine(i), size_t(FPosta.width()) * 4);
        FSon = FPostaBilgi;
    }
    ++FKareSayisi;
    // Called after the lock is released: a handler that calls Stop waits for the receive loop,
    // which may itself be waiting for that lock.
    if (OnKare)
        OnKare();
}

}   // namespace Corvane
