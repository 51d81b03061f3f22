#include "newsroom/InewsStudio.h"

#include "newsroom/BekleyenIsHavuz.h"
#include "newsroom/InewsFtpYonetim.h"
#include "newsroom/InewsYukleyici.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QString Govde(const QString &metin) { return QStringLiteral("<body>") + metin + QStringLiteral("</body>"); }
}   // namespace

TInewsStudio::TInewsStudio(IInewsPencere *pencere, QObject *parent)
    : QObject(parent), FPencere(pencere), FYonetim(std::make_shared<TInewsFtpYonetim>())
{
    // Workers call these; the texts reach the UI queued, so the UI can wait
    // for a worker without a deadlock.
    QPointer<TInewsStudio> ben(this);
    FYonetim->OnDurum = [ben](TInewsFtpYonetim *, const QString &durum) {
        QMetaObject::invokeMethod(
            ben,
            [ben, durum] {
                if (ben)
                    ben->INews_OnDurum(durum);
            },
            Qt::QueuedConnection);
    };
    FYonetim->OnAkisYukleniyor = [ben](TInewsFtpYonetim *, const QString &metin) {
        QMetaObject::invokeMethod(
            ben,
            [ben, metin] {
                if (ben)
                    ben->INews_OnAkisYukleniyor(metin);
            },
            Qt::QueuedConnection);
    };
}

TInewsStudio::~TInewsStudio() { Kapat(); }

void TInewsStudio::Kapat()
{
    if (FKapandi)
        return;
    FKapandi = true;
    FYonetim->Kapaniyor();
    INewsYukleyiciBitir();
    for (TInewsYukleyici *y : FBitenler)
        delete y;   // joins
    FBitenler.clear();
    for (auto *w : FYuklemeler) {
        w->disconnect();
        w->waitForFinished();
        delete w;
    }
    FYuklemeler.clear();
    FKesme.waitForFinished();
    FYonetim->OnDurum = nullptr;
    FYonetim->OnAkisYukleniyor = nullptr;
    if (FKismiGosterildi) {
        FKismiGosterildi = false;
        FPencere->EngineGuncelleTut(false);
    }
}

void TInewsStudio::AkisListeInewsDblClick(const QString &kuyruk)
{
    if (kuyruk.isEmpty() || FKapandi)
        return;
    FPencere->AkisListeGuncelleFtpEtkin(true);
    FPencere->AkisListeInewsVurgula(kuyruk);
    QPointer<TInewsStudio> ben(this);
    INewsRundownYukle(kuyruk, [ben](bool sonuc, const QString &hata) {
        if (!ben)
            return;
        // Only a queue that loaded becomes the source: an auto update must
        // never replace a script that came from somewhere else.
        if (sonuc) {
            // The queue takes the editor from any other source: a MOS
            // rundown's banner goes with it (and its source), unless this
            // queue's own auto update runs, whose banner it is then.
            ben->FPencere->OtoGuncelPanelGoster(ben->FYukleyici && !ben->FYukleyici->isFinished());
            ben->FPencere->AkisAktifTurAyarla(TAkisTur::atInews);
            ben->FPencere->HaberListeGuncelleSaatli();
        }
        if (!hata.isEmpty())
            ben->FPencere->HataGoster(hata);
    });
}

void TInewsStudio::INewsRundownYukle(const QString &Rundown, std::function<void(bool, const QString &)> bitti)
{
    if (FKapandi)
        return;
    // Settings are read here, on the UI thread, and handed to the worker.
    const TAyar::TINewsAdres adres = Ayar.INews;
    const TInewsIcerikAyar icerik = TInewsIcerikAyar::AyardanAl();
    const quint64 no = ++FYuklemeNo;
    std::shared_ptr<TInewsFtpYonetim> inews = FYonetim;
    QPointer<TInewsStudio> ben(this);
    QFuture<void> kesme = FKesme;

    auto *izleyici = new QFutureWatcher<TYukSonuc>(this);
    FYuklemeler << izleyici;
    connect(izleyici, &QFutureWatcher<TYukSonuc>::finished, this, [this, izleyici, no, Rundown, bitti] {
        // Kept in FYuklemeler until handled: the load counts as running.
        const QPointer<TInewsStudio> ben(this);
        EditorBosken([ben, izleyici, no, Rundown, bitti] {
            if (ben && !ben->FKapandi && ben->FYuklemeler.contains(izleyici))
                ben->YuklemeBitti(izleyici, no, Rundown, bitti);
        });
    });
    izleyici->setFuture(QtConcurrent::run(BekleyenIsHavuz(), [inews, adres, icerik, Rundown, ben, kesme]() mutable {
        kesme.waitForFinished();
        TYukSonuc s;
        try {
            inews->IcerikAyarAta(icerik);
            if (!inews->Aktif()) {
                inews->BaglantiHazirla(adres.Adres, adres.Port, adres.Kullanici, adres.Parola, adres.FtpSecure,
                                       adres.FtpPassive, adres.FtpBinary, false);
                inews->AktifAyarla(true);
            }
        } catch (const EInewsHata &e) {
            s.Hata = e.Mesaj();
            return s;
        }
        s.Baglandi = true;
        try {
            if (inews->AktifDizin() != Rundown) {
                s.TamYukleme = true;
                bool bos = false;
                s.Sonuc = inews->AkisYukle(Rundown, &bos);
                // An empty queue is loaded as one: the editor shows it.
                s.Sonuc = s.Sonuc || bos;
                if (!s.Sonuc && inews->AktifDizin() != Rundown)
                    s.Hata = inews->SonHata();
            } else {
                inews->AkisGuncelle();
                s.Sonuc = true;   // changed or not, the editor shows the queue
            }
        } catch (const EInewsHata &e) {
            s.Sonuc = false;
            s.Hata = e.Mesaj();
            // The client now holds part of a queue the editor does not show:
            // disconnected and dropped, so no update builds on it and the next
            // load starts afresh.
            if (s.TamYukleme) {
                inews->Baglanma();
                inews->DosyalariSil();
            }
        }
        if (s.Sonuc) {
            s.Metin = inews->AkisMetinGetir();
            s.Bos = inews->Dosyalar().isEmpty();
        }
        return s;
    }));
}

void TInewsStudio::YuklemeBitti(QFutureWatcher<TYukSonuc> *izleyici, quint64 no, const QString &Rundown,
                                const std::function<void(bool, const QString &)> &bitti)
{
    const TYukSonuc s = izleyici->result();
    FYuklemeler.removeAll(izleyici);
    izleyici->deleteLater();
    const bool birakildi = no <= FBirakilan;
    // A load that a newer one replaced leaves the editor to that one, one
    // left for another source to that source. A failed one leaves the open
    // (perhaps on-air) script as it was.
    if (s.Baglandi && no == FYuklemeNo && !birakildi) {
        if (s.Sonuc) {
            if (s.TamYukleme) {
                FPencere->HaberListeTemizle();
                FPencere->EditorAkis().HaberleriSil();
            }
            FPencere->EditorAkis().Tur = TAkisTur::atInews;
            FPencere->AkisAktifBaslikAyarla(Rundown);
            FPencere->EditorHtmlYukle(Govde(s.Metin), true);
            if (s.Bos)
                FPencere->DurumYaz(TDil::Dil(QStringLiteral("Main_FtpQueueEmpty"), QStringLiteral("FTP queue is empty"))
                                   + QStringLiteral(": ") + Rundown);
            // The queue an auto update takes up again after its connection went.
            FKuyruk = Rundown;
            if (FYukleyici)
                FYukleyici->TakipAta(Takip());
        } else {
            FPencere->AkisAktifBaslikAyarla(QString());
            // Put back under the hold: the engine never saw the partial text.
            if (FKismiGosterildi && FYuklemeler.isEmpty()) {
                FPencere->EditorHtmlYukle(FYuklemeOncesi, true);
                FPencere->HaberListeGuncelle(-1);
            }
        }
    }
    if (FYuklemeler.isEmpty()) {
        if (FKismiGosterildi)
            FPencere->EngineGuncelleTut(false);
        FKismiGosterildi = false;
        FYuklemeOncesi.clear();
    }
    if (bitti)
        bitti(s.Sonuc && !birakildi, s.Hata);
}

void TInewsStudio::YuklemeleriBirak()
{
    FBirakilan = FYuklemeNo;
    FYuklemeOncesi.clear();
    if (FKismiGosterildi) {
        FKismiGosterildi = false;
        FPencere->EngineGuncelleTut(false);
    }
}

void TInewsStudio::INewsYuklemeIptal() { FYonetim->AkisYukleIptal(); }

TInewsTakip TInewsStudio::Takip() const
{
    TInewsTakip t;
    t.Adres = Ayar.INews.Adres;
    t.Port = Ayar.INews.Port;
    t.Kullanici = Ayar.INews.Kullanici;
    t.Parola = Ayar.INews.Parola;
    t.FtpSecure = Ayar.INews.FtpSecure;
    t.FtpPassive = Ayar.INews.FtpPassive;
    t.FtpBinary = Ayar.INews.FtpBinary;
    t.Icerik = TInewsIcerikAyar::AyardanAl();
    t.Kuyruk = FKuyruk;
    return t;
}

void TInewsStudio::BaglantiKes()
{
    if (FKapandi)
        return;
    // A running auto update takes its queue up again with the new settings
    // once the connection has gone, or ends visibly when it cannot.
    if (FYukleyici)
        FYukleyici->TakipAta(Takip());
    std::shared_ptr<TInewsFtpYonetim> inews = FYonetim;
    QFuture<void> onceki = FKesme;
    FKesme = QtConcurrent::run(BekleyenIsHavuz(), [inews, onceki]() mutable {
        onceki.waitForFinished();
        inews->Baglanma();
    });
}

void TInewsStudio::EditorBosken(std::function<void()> Is)
{
    if (FPencere->EditorBekliyor())
        FPencere->EditorSonra(std::move(Is));
    else
        Is();
}

void TInewsStudio::INews_OnAkisYukleniyor(const QString &AkisMetin)
{
    if (FKapandi)
        return;
    const QPointer<TInewsStudio> ben(this);
    EditorBosken([ben, AkisMetin] {
        if (ben)
            ben->KismiGoster(AkisMetin);
    });
}

void TInewsStudio::KismiGoster(const QString &AkisMetin)
{
    // Only while its load runs: a view put behind the load's end would stay;
    // nor once another source has the editor.
    if (FKapandi || FYuklemeler.isEmpty() || FYuklemeNo <= FBirakilan)
        return;
    if (!FKismiGosterildi) {
        const QPointer<TInewsStudio> ben(this);
        const QString once = FPencere->EditorHtmlGetir();
        // The window may have closed, freed this, or seen the load end meanwhile.
        if (!ben || FKapandi || FYuklemeler.isEmpty() || FYuklemeNo <= FBirakilan)
            return;
        if (!FKismiGosterildi) {
            FYuklemeOncesi = once;
            FKismiGosterildi = true;
            FPencere->EngineGuncelleTut(true);
        }
    }
    FPencere->EditorHtmlYukle(Govde(AkisMetin), true);
    FPencere->HaberListeGuncelle(-1);
}

void TInewsStudio::INews_OnDurum(const QString &Durum)
{
    if (!FKapandi)
        FPencere->DurumYaz(Durum);
}

void TInewsStudio::AkisListeGuncelleFtpClick(bool basili)
{
    if (FPencere->AkisAktifTur() != TAkisTur::atInews) {
        FPencere->AkisListeGuncelleFtpBirak();
        basili = false;
    }
    if (basili) {
        FPencere->FtpOtoGuncelGorunum(true);
        FPencere->OtoGuncelPanelGoster(true);
        INewsYukleyiciBaslat();
    } else {
        INewsYukleyiciBitir();
        if (FPencere->AkisAktifTur() == TAkisTur::atInews)
            FPencere->OtoGuncelPanelGoster(false);
        FPencere->FtpOtoGuncelGorunum(false);
    }
}

void TInewsStudio::INewsYukleyiciBaslat()
{
    if (FKapandi)
        return;
    if (FYukleyici && !FYukleyici->isFinished())
        return;
    // One that ended by itself (a failed pass) no longer counts as running.
    if (FYukleyici) {
        delete FYukleyici;
        FYukleyici = nullptr;
    }
    FYukleyici = new TInewsYukleyici(FYonetim.get(), FAralikMsn);
    FYukleyici->TakipAta(Takip());
    FYukleyici->OnGuncellendi = [this](TInewsYukleyici *s, const QString &m) { INewsYukleyici_OnGuncellendi(s, m); };
    FYukleyici->OnHata = [this](TInewsYukleyici *s, const QString &h) { INewsYukleyici_OnHata(s, h); };
    FYukleyici->start();
}

void TInewsStudio::INewsYukleyiciBitir()
{
    if (!FYukleyici)
        return;
    // Asked to end and forgotten as the running one; kept until it has ended,
    // so nothing outlives the client.
    TInewsYukleyici *y = FYukleyici;
    FYukleyici = nullptr;
    y->Bitir();
    FBitenler << y;
    connect(y, &QThread::finished, this, [this, y] {
        if (FBitenler.removeAll(y))
            y->deleteLater();
    });
    if (y->isFinished() && FBitenler.removeAll(y))
        y->deleteLater();
}

void TInewsStudio::INewsYukleyici_OnGuncellendi(TInewsYukleyici *Sender, const QString &AkisMetin)
{
    // A pass of a thread already switched off must not replace what the
    // operator has opened since.
    if (FKapandi || Sender != FYukleyici)
        return;
    const QPointer<TInewsStudio> ben(this);
    const QPointer<TInewsYukleyici> yukleyici(Sender);
    EditorBosken([ben, yukleyici, AkisMetin] {
        if (ben && yukleyici && yukleyici == ben->FYukleyici)
            ben->Guncellendi(AkisMetin);
    });
}

void TInewsStudio::Guncellendi(const QString &AkisMetin)
{
    // Nor when the source is no longer the iNews queue.
    if (FKapandi || FPencere->AkisAktifTur() != TAkisTur::atInews)
        return;
    FPencere->EditorHtmlYukle(Govde(AkisMetin), false);
    FPencere->EditorChange();
}

void TInewsStudio::INewsYukleyici_OnHata(TInewsYukleyici *Sender, const QString &Hata)
{
    if (FKapandi || Sender != FYukleyici)
        return;
    // The thread has ended; it is freed when switched on again or at close.
    TProYardimci::GunlukYaz(QStringLiteral("INews: FTP auto update stopped: ") + Hata);
    FPencere->DurumYaz(TDil::Dil(QStringLiteral("Main_FtpAutoUpdateStopped"), QStringLiteral("FTP auto update stopped"))
                       + QStringLiteral(": ") + Hata);
    FPencere->AkisListeGuncelleFtpBirak();
    if (FPencere->AkisAktifTur() == TAkisTur::atInews)
        FPencere->OtoGuncelPanelGoster(false);
    FPencere->FtpOtoGuncelGorunum(false);
}
