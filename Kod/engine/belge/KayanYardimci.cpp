#include "engine/belge/KayanYardimci.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QtDebug>
#include <malloc.h>
#include <sys/resource.h>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

std::function<void(const QString &)> TKayanBelgeYonetim::Logla = [](const QString &m) { qWarning().noquote() << m; };

namespace {
const QString BaslangicMetni = QStringLiteral("Pravio Studio");
// White: the page is drawn on the window's black, and pages draw black text by default.
const QString BaslangicStil = QStringLiteral("body { margin:8 8; font-size:40px; color:#FFFFFF;} ");

int Yuvarla(double x) { return int(std::nearbyint(x)); }   // halves to even
}   // namespace

struct TKayanPencere {
    std::atomic<int> Bas{-1}, Son{-1};
};

// One rebuild asked of the layout thread, and what it hands back.
struct TKayanDuzenIs {
    int Nesil = 0;
    QString Html, Stil;
    bool KapanisCizgi = false;   // a rule closes the script (not the start text)
    int Genislik = 0, P = 0, Parca = 1;
    double Y1 = 0, Y2 = 0;   // the band on screen when it was asked for
};
struct TKayanDuzenSonuc {
    int Nesil = -1;
    bool Tamam = false;   // false: it failed (Hata) or a newer one stopped it; the layout on air stays
    QString Hata;
    TUyarlanmisBelge U;
    TCssUyarlayici::TOlcu Olcu;
};
// The layout thread leaves its result here; the UI thread takes it when told, or waits
// for it (a caller that needs the positions at once).
struct TKayanDuzenPosta {
    std::mutex Kilit;
    std::condition_variable Geldi;
    bool Var = false;
    TKayanDuzenSonuc Sonuc;
};

// Lives on the page thread with its own copy of the layout: the one on air, and while a
// rebuild is coming, the next one too (its band on screen is drawn ahead).
class TKayanSayfaCizici : public QObject {
public:
    std::shared_ptr<std::atomic<int>> SonNesil;     // latest rebuild started
    std::shared_ptr<std::atomic<int>> YayinNesil;   // layout on air (the UI thread's)
    std::shared_ptr<TKayanPencere> Pencere;
    // The script in the pieces the layout thread measured, each its own document, built
    // when a strip first reaches it (or when the thread is idle); Ust: its top, -1 until known.
    struct TParca {
        int Bas = 0, Son = -1;
        double Ust = -1;
        std::unique_ptr<TKayanMetinBelge> Belge;
    };
    struct TDuzen {
        int Nesil = -1;
        int Genislik = 0;
        int P = 0;
        TUyarlanmisBelge U;
        std::vector<TParca> Parcalar;
        QVector<QPair<QRectF, QColor>> Kutular;   // sorted by top
        QHash<QPair<int, int>, QImage> Onceden;   // strips drawn ahead of their request
    };
    std::vector<std::unique_ptr<TDuzen>> Duzenler;

    TDuzen *Bul(int nesil)
    {
        for (auto &d : Duzenler)
            if (d->Nesil == nesil)
                return d.get();
        return nullptr;
    }

    // Drops the layouts that can no longer go on air: those older than the one on air
    // and, with Yenisi (a newer rebuild arrives), a coming one it replaces.
    void Birak(bool Yenisi)
    {
        const int yayin = YayinNesil->load();
        const auto son = std::remove_if(Duzenler.begin(), Duzenler.end(), [&](const auto &d) {
            return d->Nesil < yayin || (Yenisi && d->Nesil != yayin);
        });
        if (son == Duzenler.end())
            return;
        Duzenler.erase(son, Duzenler.end());
        BellekIadeEt();
    }

    // What a replaced script held goes back to the system: the heap keeps the
    // pages it freed otherwise, and a large script leaves hundreds of MB behind.
    // Once the strips asked for now are drawn, as trimming a large heap takes a
    // while. Any thread.
    void BellekIadeEt()
    {
        if (!IadeBekliyor.exchange(true))
            QCoreApplication::postEvent(this, new QEvent(BellekOlay()), Qt::LowEventPriority);
    }
    static QEvent::Type BellekOlay()
    {
        static const auto tur = QEvent::Type(QEvent::registerEventType());
        return tur;
    }
    std::atomic<bool> IadeBekliyor{false};

    static TKayanMetinBelge &ParcaBelge(TDuzen &d, int i)
    {
        TParca &p = d.Parcalar[size_t(i)];
        if (!p.Belge) {
            p.Belge = std::make_unique<TKayanMetinBelge>();
            TCssUyarlayici::BelgeKur(*p.Belge, d.U, d.Genislik, p.Bas, p.Son);
        }
        return *p.Belge;
    }

    // A piece is laid out here only as far as a strip is drawn: the whole layout (height,
    // positions, boxes) is measured by the layout thread meanwhile.
    void Hazirla(int nesil, const TUyarlanmisBelge &u, const QVector<int> &baslar, int genislik, int p, double y1,
                 double y2)
    {
        if (nesil != SonNesil->load())
            return;   // a newer layout is on its way
        Birak(true);
        auto yeni = std::make_unique<TDuzen>();
        TDuzen &d = *yeni;
        Duzenler.push_back(std::move(yeni));
        d.Nesil = nesil;
        d.U = u;
        d.Genislik = genislik;
        d.P = p;
        for (int i = 0; i < baslar.size(); ++i)
            d.Parcalar.push_back(
                {baslar[i], i + 1 < baslar.size() ? baslar[i + 1] - 1 : int(u.Bloklar.size()) - 1, -1, {}});
        if (d.Parcalar.empty())
            return;
        d.Parcalar[0].Ust = 0;
        // the band on screen before the change most likely shows the new script too: its
        // strips are drawn while the layout thread measures, when the first piece holds them
        const int R = TKayanBelgeYonetim::ParcaYuk;
        TKayanMetinBelge &ilk = ParcaBelge(d, 0);
        const double alt = std::floor(y2 / R) * R + R;
        d.Kutular = TCssUyarlayici::KutulariBul(ilk, d.U, alt);
        for (double y = std::floor(std::max(0.0, y1) / R) * R; y < y2; y += R) {
            if (nesil != SonNesil->load())
                return;
            const int sayfa = int(y) / p;
            const int parca = (int(y) - sayfa * p) / R;
            const int h = std::min(R, p - parca * R);
            const QImage im = Ciz(d, sayfa, parca, h);
            if (!im.isNull())
                d.Onceden.insert({sayfa, parca}, im);
        }
        // drawing laid the first piece out only that far: the strips hold all they
        // should only when it reaches below them
        if (d.Parcalar.size() > 1) {
            const QTextBlock son = ilk.lastBlock();
            const bool dizildi = son.layout() && son.layout()->lineCount() > 0;   // laid out to its end
            if (dizildi && ilk.documentLayout()->blockBoundingRect(son).bottom() < alt)
                d.Onceden.clear();
        }
    }

    // The measure: every box and where each piece begins. The pieces not built yet are
    // built one by one behind the strips asked for meanwhile.
    void Tamamla(int nesil, const QVector<QPair<QRectF, QColor>> &kutular, const QVector<double> &ustler)
    {
        // it is on air: the layouts before it go now, even when no strip of it is ever
        // asked for (an empty script)
        if (Duzenler.size() > 1)
            Birak(false);
        TDuzen *d = Bul(nesil);
        if (!d)
            return;
        d->Kutular = kutular;
        for (size_t i = 0; i < d->Parcalar.size() && int(i) < ustler.size(); ++i)
            d->Parcalar[i].Ust = ustler[int(i)];
        KurNesil = nesil;
        KurSira = 1;
        SonrakiParca();
    }

    // The pieces not built yet go one at a time behind every strip asked for: a low
    // priority event runs after all the ordinary ones queued, even those posted later.
    static QEvent::Type ParcaKurOlay()
    {
        static const auto tur = QEvent::Type(QEvent::registerEventType());
        return tur;
    }
    int KurNesil = -1, KurSira = 0;
    void SonrakiParca() { QCoreApplication::postEvent(this, new QEvent(ParcaKurOlay()), Qt::LowEventPriority); }
    bool event(QEvent *e) override
    {
        if (e->type() == BellekOlay()) {
            IadeBekliyor = false;
            malloc_trim(0);
            return true;
        }
        if (e->type() != ParcaKurOlay())
            return QObject::event(e);
        TDuzen *d = Bul(KurNesil);
        if (!d || (KurNesil != SonNesil->load() && KurNesil != YayinNesil->load()))
            return true;
        while (KurSira < int(d->Parcalar.size()) && d->Parcalar[size_t(KurSira)].Belge)
            ++KurSira;
        if (KurSira < int(d->Parcalar.size())) {
            ParcaBelge(*d, KurSira++);
            SonrakiParca();
        }
        return true;
    }

    // A strip of the layout on air (null when that layout is gone).
    QImage Al(int nesil, int sayfa, int parca, int h)
    {
        TDuzen *d = Bul(nesil);
        if (!d)
            return {};
        // the layouts before it are off air for good
        if (Duzenler.size() > 1)
            Birak(false);
        const auto it = d->Onceden.find({sayfa, parca});
        if (it == d->Onceden.end())
            return Ciz(*d, sayfa, parca, h);
        QImage im = it.value();
        d->Onceden.erase(it);
        return im.height() == h ? im : Ciz(*d, sayfa, parca, h);
    }

    static QImage Ciz(TDuzen &d, int sayfa, int parca, int h)
    {
        if (h <= 0)
            return {};
        const int ust = parca * TKayanBelgeYonetim::ParcaYuk;
        const double y0 = double(sayfa) * d.P + ust;
        QImage im(std::max(1, d.Genislik), h, QImage::Format_ARGB32_Premultiplied);
        im.fill(Qt::transparent);
        QPainter p(&im);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(0, -y0);
        const QRectF bant(0, y0, d.Genislik, h);
        // boxes come in document order: find the first one that can reach the strip
        auto it = std::lower_bound(d.Kutular.cbegin(), d.Kutular.cend(), bant.top(),
                                   [](const auto &k, double y) { return k.first.bottom() < y; });
        for (; it != d.Kutular.cend() && it->first.top() < bant.bottom(); ++it)
            if (it->first.intersects(bant))
                p.fillRect(it->first, it->second);
        // the pieces the strip reaches, each at its top
        for (int i = 0; i < int(d.Parcalar.size()); ++i) {
            const double bas = d.Parcalar[size_t(i)].Ust;
            const double son = i + 1 < int(d.Parcalar.size()) && d.Parcalar[size_t(i) + 1].Ust >= 0
                                   ? d.Parcalar[size_t(i) + 1].Ust
                                   : 1e300;
            if (bas < 0 || son <= bant.top() || bas >= bant.bottom())
                continue;
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.clip = bant.translated(0, -bas);
            ctx.palette.setColor(QPalette::Text, Qt::black);
            p.save();
            p.translate(0, bas);
            ParcaBelge(d, i).documentLayout()->draw(&p, ctx);
            p.restore();
        }
        p.end();
        return im;
    }
};

// Lives on the layout thread: adapts the script and measures it, so the UI thread, which
// paces the scroll, never waits for a rebuild.
class TKayanDuzenleyici : public QObject {
public:
    std::shared_ptr<std::atomic<int>> SonNesil;
    std::shared_ptr<TKayanDuzenPosta> Posta;
    TKayanSayfaCizici *Cizici = nullptr;
    TCssUyarlayici Uyarlayici;
    QString Stil;
    bool StilVar = false;
    bool Geride = false;   // this thread's nice value raised

    void Kur(const TKayanDuzenIs &is, const std::function<void()> &Teslim)
    {
        if (is.Nesil != SonNesil->load())
            return;   // a newer rebuild follows: this one would never go on air
        if (!Geride) {
            // behind the UI thread, which paces the scroll, on a busy machine; the
            // threads that measure the pieces start from here and inherit it
            setpriority(PRIO_PROCESS, 0, std::min(19, getpriority(PRIO_PROCESS, 0) + 5));
            Geride = true;
        }
        TKayanDuzenSonuc r;
        r.Nesil = is.Nesil;
        // a newer script stops this one where it is: it would never go on air
        const auto dur = [son = SonNesil, n = is.Nesil] { return son->load() != n; };
        try {
            if (!StilVar || is.Stil != Stil) {
                Uyarlayici.StilAyarla(is.Stil);
                Stil = is.Stil;
                StilVar = true;
            }
            r.U = Uyarlayici.Uyarla(is.KapanisCizgi ? is.Html + QStringLiteral("\r\n<hr>\r\n") : is.Html, is.Genislik,
                                    dur);
            if (!dur()) {
                const QVector<int> baslar = TCssUyarlayici::Parcala(r.U, is.Parca);
                TKayanSayfaCizici *c = Cizici;
                QMetaObject::invokeMethod(
                    c,
                    [c, n = is.Nesil, u = r.U, baslar, g = is.Genislik, p = is.P, y1 = is.Y1, y2 = is.Y2] {
                        c->Hazirla(n, u, baslar, g, p, y1, y2);
                    },
                    Qt::QueuedConnection);
                r.Olcu = TCssUyarlayici::Olc(r.U, is.Genislik, is.Parca, dur);
                r.Tamam = !r.Olcu.Durdu;
            }
        } catch (const std::exception &e) {
            r = {};
            r.Nesil = is.Nesil;
            r.Hata = QString::fromLocal8Bit(e.what());
        }
        {
            std::lock_guard<std::mutex> kilit(Posta->Kilit);
            Posta->Sonuc = std::move(r);
            Posta->Var = true;
        }
        Posta->Geldi.notify_all();
        Teslim();
    }
};

TKayanBelgeYonetim::TKayanBelgeYonetim(int SayfaYuk, QObject *parent)
    : QObject(parent), FSayfaYuk(std::max(16, SayfaYuk)), FSonNesil(std::make_shared<std::atomic<int>>(0)),
      FYayinNesil(std::make_shared<std::atomic<int>>(0)), FPosta(std::make_shared<TKayanDuzenPosta>())
{
    auto pencere = std::make_shared<TKayanPencere>();
    FKanal = new QThread(this);
    FKanal->setObjectName("Thread_KAYAN_SAYFA");
    FCizici = new TKayanSayfaCizici;
    FCizici->SonNesil = FSonNesil;
    FCizici->YayinNesil = FYayinNesil;
    FCizici->Pencere = pencere;
    FCizici->moveToThread(FKanal);
    FKanal->start();
    FDuzenKanal = new QThread(this);
    FDuzenKanal->setObjectName("Thread_KAYAN_DUZEN");
    FDuzenleyici = new TKayanDuzenleyici;
    FDuzenleyici->SonNesil = FSonNesil;
    FDuzenleyici->Posta = FPosta;
    FDuzenleyici->Cizici = FCizici;
    FDuzenleyici->moveToThread(FDuzenKanal);
    FDuzenKanal->start();
    // the start text is what the layout shows, not the script: the script is empty
    FBelgeBoyut = int(BaslangicMetni.size()) + 1;
}

TKayanBelgeYonetim::~TKayanBelgeYonetim()
{
    FBasliklar.clear();
    FSonraki.clear();
    FSonNesil->store(-1);
    // a rebuild under way finishes first: it posts to the page thread
    FDuzenKanal->quit();
    FDuzenKanal->wait();
    delete FDuzenleyici;
    // the page thread's documents go on that thread: their layout timers live there
    TKayanSayfaCizici *c = FCizici;
    QMetaObject::invokeMethod(
        c, [c] { c->Duzenler.clear(); }, Qt::BlockingQueuedConnection);
    FKanal->quit();
    FKanal->wait();
    delete FCizici;
    FCizici = nullptr;
    SayfaTumResimSil();
}

void TKayanBelgeYonetim::BelgeMetinUygula(const QString &Html)
{
    // the start text is not the operator's: any script, even an empty one, replaces it
    if (Html == FBelgeMetin && !FBaslangicMetni)
        return;
    FBaslangicMetni = false;
    FBelgeMetin = Html;
    FBelgeBoyut = int(Html.size());
}

void TKayanBelgeYonetim::BelgeStilUygula(const QString &Stil)
{
    if (Stil == FBelgeStil)
        return;
    FBelgeStil = Stil;
    FBaslangicStili = false;
}

void TKayanBelgeYonetim::CerceveHazirla(int Genislik) { FGenislik = std::max(1, Genislik); }

void TKayanBelgeYonetim::DoBelgeDegisti()
{
    BelgeDegistiBaslat();
    DuzenBekle();
}

void TKayanBelgeYonetim::BelgeDegistiBaslat(std::function<void()> Bitince)
{
    // the closing rule is added on the layout thread: a copy of a long script takes
    // the UI thread tens of milliseconds
    const QString &html = FBaslangicMetni ? BaslangicMetni : FBelgeMetin;
    const QString &stil = FBaslangicStili ? BaslangicStil : FBelgeStil;
    // nothing changed (a pointer re-layout at the same width, a repeated apply): the
    // layout and its pages stay, or the one on its way does
    if ((FKuruldu || FBekliyor) && FBaslangicMetni == FKurulanBaslangic && html == FKurulanMetin && stil == FKurulanStil
        && FGenislik == FKurulanGenislik) {
        AktifPencereHesapla();
        AktifResimleriOlustur(false);
        if (Bitince)
            DuzendenSonra(std::move(Bitince));
        return;
    }
    FKurulanMetin = html;
    FKurulanBaslangic = FBaslangicMetni;
    FKurulanStil = stil;
    FKurulanGenislik = FGenislik;
    FBekliyor = true;
    if (Bitince)
        FSonraki.push_back(std::move(Bitince));
    TKayanDuzenIs is;
    is.Nesil = FSonNesil->load() + 1;
    FSonNesil->store(is.Nesil);
    is.Html = html;
    is.KapanisCizgi = !FBaslangicMetni;
    is.Stil = stil;
    is.Genislik = FGenislik;
    is.P = FSayfaYuk;
    // the layout is measured in pieces side by side: a long script takes a fraction of
    // one document's layout time, and the page thread builds the pieces it draws first
    is.Parca = TCssUyarlayici::ParcaSayisi(html.size());
    is.Y1 = std::max(0.0, FBantY1);
    is.Y2 = is.Y1 + std::max(FBantY2 - FBantY1, FGorunenYuk);
    TKayanDuzenleyici *d = FDuzenleyici;
    QPointer<TKayanBelgeYonetim> ben(this);
    QMetaObject::invokeMethod(
        d,
        [d, is, ben] {
            d->Kur(is, [ben] {
                QMetaObject::invokeMethod(
                    ben.data(),
                    [ben] {
                        if (ben)
                            ben->DuzenTeslim();
                    },
                    Qt::QueuedConnection);
            });
        },
        Qt::QueuedConnection);
}

void TKayanBelgeYonetim::DuzenTeslim()
{
    TKayanDuzenSonuc r;
    {
        std::lock_guard<std::mutex> kilit(FPosta->Kilit);
        if (!FPosta->Var)
            return;   // taken already by a wait
        r = std::move(FPosta->Sonuc);
        FPosta->Var = false;
    }
    DuzenUygula(r);
}

void TKayanBelgeYonetim::DuzenBekle()
{
    while (FBekliyor) {
        TKayanDuzenSonuc r;
        {
            std::unique_lock<std::mutex> kilit(FPosta->Kilit);
            // only the latest rebuild lands; an older result waiting here is dropped
            FPosta->Geldi.wait(kilit, [&] { return FPosta->Var && FPosta->Sonuc.Nesil == FSonNesil->load(); });
            r = std::move(FPosta->Sonuc);
            FPosta->Var = false;
        }
        DuzenUygula(r);
    }
}

void TKayanBelgeYonetim::DuzendenSonra(std::function<void()> Is)
{
    if (!Is)
        return;
    if (FBekliyor)
        FSonraki.push_back(std::move(Is));
    else
        Is();
}

void TKayanBelgeYonetim::DuzenUygula(TKayanDuzenSonuc &Sonuc)
{
    if (Sonuc.Nesil != FSonNesil->load())
        return;   // a newer rebuild follows
    if (!Sonuc.Tamam) {
        Logla(QStringLiteral("Layout Error: ") + Sonuc.Hata);
        // the layout on air stays; the same input asked again is tried again
        FKurulanMetin.clear();
        FKurulanStil.clear();
        FKurulanGenislik = 0;
    } else {
        FNesil = Sonuc.Nesil;
        FYayinNesil->store(FNesil);
        FUyarlanmis = std::move(Sonuc.U);
        FKuruldu = true;
        FBelgeYuk = Sonuc.Olcu.Yuk;
        FKonumlar = std::move(Sonuc.Olcu.Konumlar);
        FToplamSayfalar = FBelgeYuk > 0 ? int(std::ceil(FBelgeYuk / FSayfaYuk)) : 0;
        // the old layout stays on screen until the new active window is drawn
        if (!FEskiVar) {
            FEskiSayfalar = SayfaResimleri();
            FEskiFark = 0;
            FEskiVar = !FEskiSayfalar.isEmpty();
        }
        // the page thread gets the measure ahead of the strips asked for now; the pieces
        // it builds on its own queue up behind them
        TKayanSayfaCizici *c = FCizici;
        QMetaObject::invokeMethod(
            c, [c, n = FNesil, k = std::move(Sonuc.Olcu.Kutular), u = Sonuc.Olcu.Ustler] { c->Tamamla(n, k, u); },
            Qt::QueuedConnection);
        FSayfalar.clear();
        FSayfalar.resize(FToplamSayfalar);
        AktifPencereHesapla();
        AktifOlmayanResimleriSil();
        AktifResimleriOlustur(true);
        BasliklariOlustur();
        if (GorunenSayfalarHazir())
            EskiGorunumBirak();
    }
    FBekliyor = false;
    // what waited for this layout, in order; whatever it starts waits for the next one
    std::vector<std::function<void()>> sonraki;
    sonraki.swap(FSonraki);
    for (auto &is : sonraki) {
        if (FBekliyor)
            FSonraki.push_back(std::move(is));
        else
            is();
    }
    emit DuzenGeldi();
}

void TKayanBelgeYonetim::BasliklariOlustur()
{
    FBasliklar.clear();
    for (const auto &b : FUyarlanmis.Basliklar) {
        const double y = FKonumlar.value(b.Sira, -1);
        if (y < 0)
            continue;
        FBasliklar.append({b.Kod, Yuvarla(y) - BelgeUstKonum()});
    }
}

void TKayanBelgeYonetim::AktifPencereHesapla()
{
    if (FToplamSayfalar == 0) {
        FGorunenSayfaBas = FGorunenSayfaSon = FAktifSayfaBas = FAktifSayfaSon = -1;
    } else {
        const double a = std::clamp(FBantY1, 0.0, FBelgeYuk);
        const double b = std::min(std::max(a, FBantY2), FBelgeYuk);
        FGorunenSayfaBas = std::min(int(std::floor(a / FSayfaYuk)), FToplamSayfalar - 1);
        // last page that the band reaches into (a band ending on a page edge does not reach the next)
        FGorunenSayfaSon = std::max(FGorunenSayfaBas, int(std::ceil(b / FSayfaYuk)) - 1);
        FAktifSayfaBas = std::max(FGorunenSayfaBas - 1, 0);
        FAktifSayfaSon = std::min(FGorunenSayfaSon + 1, FToplamSayfalar - 1);
    }
    FCizici->Pencere->Bas.store(FAktifSayfaBas);
    FCizici->Pencere->Son.store(FAktifSayfaSon);
}

bool TKayanBelgeYonetim::SetGorunenAlan(double Y1, double Y2)
{
    FBantY1 = Y1;
    FBantY2 = Y2;
    const int eskiBas = FAktifSayfaBas, eskiSon = FAktifSayfaSon;
    AktifPencereHesapla();
    if (FToplamSayfalar == 0)
        return true;
    if (eskiBas == FAktifSayfaBas && eskiSon == FAktifSayfaSon)
        return false;
    AktifResimleriOlustur(false);
    return true;
}

int TKayanBelgeYonetim::ParcaAdet(int Sayfa) const
{
    const int yuk = std::max(1, std::min(FSayfaYuk, int(std::ceil(FBelgeYuk - double(Sayfa) * FSayfaYuk))));
    return (yuk + ParcaYuk - 1) / ParcaYuk;
}

QPair<int, int> TKayanBelgeYonetim::BantParcalari(int Sayfa, double a, double b) const
{
    const double ust = double(Sayfa) * FSayfaYuk;
    const int son = ParcaAdet(Sayfa) - 1;
    const int i0 = std::clamp(int(std::floor((std::max(a, ust) - ust) / ParcaYuk)), 0, son);
    // a band ending on a strip edge does not reach the next strip
    const int i1 = std::clamp(int(std::ceil((std::min(b, ust + FSayfaYuk) - ust) / ParcaYuk)) - 1, i0, son);
    return {i0, i1};
}

void TKayanBelgeYonetim::ParcaIste(int Sayfa, int Parca)
{
    TSayfa &s = FSayfalar[Sayfa];
    if (s.Parcalar.isEmpty()) {
        s.Parcalar.resize(ParcaAdet(Sayfa));
        s.Istendi.resize(s.Parcalar.size());
    }
    if (Parca >= s.Parcalar.size() || !s.Parcalar[Parca].isNull() || s.Istendi[Parca])
        return;
    s.Istendi[Parca] = true;
    const int nesil = FNesil;
    const int yuk = std::max(1, std::min(FSayfaYuk, int(std::ceil(FBelgeYuk - double(Sayfa) * FSayfaYuk))));
    const int h = std::min(ParcaYuk, yuk - Parca * ParcaYuk);
    TKayanSayfaCizici *c = FCizici;
    QPointer<TKayanBelgeYonetim> ben(this);
    // one task a strip: each goes on air as soon as it is drawn, and a skipped one
    // still reports back (null image) so it can be asked for again
    QMetaObject::invokeMethod(
        c,
        [c, nesil, Sayfa, Parca, h, ben] {
            QImage im;
            const bool gecerli = nesil == c->YayinNesil->load() && Sayfa >= c->Pencere->Bas.load()
                                 && Sayfa <= c->Pencere->Son.load()   // not scrolled away
                                 && !QCoreApplication::closingDown();
            if (gecerli) {
                try {
                    im = c->Al(nesil, Sayfa, Parca, h);
                } catch (const std::exception &e) {
                    const QString m = QString("Page Create Error: ") + e.what();
                    QMetaObject::invokeMethod(
                        qApp, [m] { TKayanBelgeYonetim::Logla(m); }, Qt::QueuedConnection);
                }
                if (im.isNull())
                    QMetaObject::invokeMethod(
                        qApp, [] { TKayanBelgeYonetim::Logla("Image Make Error!"); }, Qt::QueuedConnection);
            }
            if (!ben)
                return;
            QMetaObject::invokeMethod(
                ben.data(),
                [ben, nesil, Sayfa, Parca, im] {
                    if (ben)
                        ben->SayfaGeldi(nesil, Sayfa, Parca, im);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void TKayanBelgeYonetim::AktifResimleriOlustur(bool YenidenOlustur)
{
    // Pages are remade only when the layout changed (a new generation): a stop of
    // the scroll does not redraw pages that are already current.
    Q_UNUSED(YenidenOlustur);
    if (QCoreApplication::closingDown() || FAktifSayfaBas < 0)
        return;
    try {
        // the strips on screen first, then the rest of the pages on screen, then the
        // pages above and below
        const double a = std::clamp(FBantY1, 0.0, FBelgeYuk);
        const double b = std::min(std::max(a, FBantY2), FBelgeYuk);
        QVector<int> sira;
        for (int k = std::max(FGorunenSayfaBas, FAktifSayfaBas); k <= std::min(FGorunenSayfaSon, FAktifSayfaSon); ++k) {
            sira << k;
            if (k >= FSayfalar.size() || FSayfalar[k].Nesil == FNesil)
                continue;
            const auto [i0, i1] = BantParcalari(k, a, b);
            for (int i = i0; i <= i1; ++i)
                ParcaIste(k, i);
        }
        for (int k = FAktifSayfaBas; k <= FAktifSayfaSon; ++k)
            if (!sira.contains(k))
                sira << k;
        for (int k : sira) {
            if (k >= FSayfalar.size() || FSayfalar[k].Nesil == FNesil)
                continue;
            for (int i = 0, n = ParcaAdet(k); i < n; ++i)
                ParcaIste(k, i);
        }
    } catch (const std::exception &e) {
        Logla(QString("Pages Error: ") + e.what());
    }
}

bool TKayanBelgeYonetim::GorunenSayfalarHazir() const
{
    if (FGorunenSayfaBas < 0)
        return FToplamSayfalar == 0;
    // only the strips the band reaches need be drawn
    const double a = std::clamp(FBantY1, 0.0, FBelgeYuk);
    const double b = std::min(std::max(a, FBantY2), FBelgeYuk);
    for (int k = FGorunenSayfaBas; k <= FGorunenSayfaSon; ++k) {
        if (k >= FSayfalar.size())
            return false;
        const TSayfa &s = FSayfalar[k];
        if (s.Nesil == FNesil)
            continue;
        const auto [i0, i1] = BantParcalari(k, a, b);
        if (i1 >= s.Parcalar.size())
            return false;
        for (int i = i0; i <= i1; ++i)
            if (s.Parcalar[i].isNull())
                return false;
    }
    return true;
}

void TKayanBelgeYonetim::SayfaGeldi(int Nesil, int Sayfa, int Parca, const QImage &Resim)
{
    if (Nesil != FNesil || Sayfa < 0 || Sayfa >= FSayfalar.size())
        return;
    TSayfa &s = FSayfalar[Sayfa];
    if (Parca < 0 || Parca >= s.Istendi.size())
        return;   // the page was dropped meanwhile
    s.Istendi[Parca] = false;
    if (Resim.isNull() || Sayfa < FAktifSayfaBas || Sayfa > FAktifSayfaSon)
        return;
    s.Parcalar[Parca] = Resim;
    if (std::none_of(s.Parcalar.cbegin(), s.Parcalar.cend(), [](const QImage &i) { return i.isNull(); }))
        s.Nesil = Nesil;
    // the new layout goes on air as soon as what the frame shows of it is drawn
    if (GorunenSayfalarHazir())
        EskiGorunumBirak();
    const bool tamam = AktifSayfalarHazir();
    emit SayfaHazir(Sayfa);
    if (tamam)
        emit AktifSayfalarTamam();
}

void TKayanBelgeYonetim::AktifOlmayanResimleriSil()
{
    for (int k = 0; k < FSayfalar.size(); ++k)
        if (k < FAktifSayfaBas || k > FAktifSayfaSon)
            SayfaResimSil(k);
}

void TKayanBelgeYonetim::SayfaResimSil(int Sayfa)
{
    if (Sayfa < 0 || Sayfa >= FSayfalar.size())
        return;
    FSayfalar[Sayfa] = TSayfa();
}

void TKayanBelgeYonetim::SayfaTumResimSil()
{
    FSayfalar.clear();
    EskiGorunumBirak();
}

void TKayanBelgeYonetim::EskiGorunumBirak()
{
    const bool vardi = !FEskiSayfalar.isEmpty();
    FEskiVar = false;
    FEskiSayfalar.clear();
    FEskiFark = 0;
    if (vardi && FCizici)
        FCizici->BellekIadeEt();
}

TKayanBelgeYonetim::TGorunum TKayanBelgeYonetim::EkranGorunum() const
{
    if (FEskiVar)
        return {FEskiSayfalar, FKayanBlokY + FEskiFark};
    return {SayfaResimleri(), FKayanBlokY};
}

QImage TKayanBelgeYonetim::SayfaResim(int Sayfa) const
{
    if (Sayfa < 0 || Sayfa >= FSayfalar.size() || FSayfalar[Sayfa].Nesil != FNesil)
        return {};
    const auto &pr = FSayfalar[Sayfa].Parcalar;
    int h = 0;
    for (const QImage &p : pr)
        h += p.height();
    QImage r(pr.first().width(), h, QImage::Format_ARGB32_Premultiplied);
    r.fill(Qt::transparent);
    QPainter p(&r);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    int y = 0;
    for (const QImage &im : pr) {
        p.drawImage(0, y, im);
        y += im.height();
    }
    return r;
}

QVector<TKayanBelgeYonetim::TParcaResim> TKayanBelgeYonetim::SayfaResimleri() const
{
    QVector<TParcaResim> r;
    for (int k = 0; k < FSayfalar.size(); ++k) {
        const auto &pr = FSayfalar[k].Parcalar;
        for (int i = 0; i < pr.size(); ++i)
            if (!pr[i].isNull())
                r.append({k, k * FSayfaYuk + i * ParcaYuk, pr[i]});
    }
    return r;
}

bool TKayanBelgeYonetim::AktifSayfalarHazir() const
{
    if (FAktifSayfaBas < 0)
        return FToplamSayfalar == 0;
    for (int k = FAktifSayfaBas; k <= FAktifSayfaSon; ++k)
        if (k >= FSayfalar.size() || FSayfalar[k].Nesil != FNesil)
            return false;
    return true;
}

qint64 TKayanBelgeYonetim::SayfaBellek() const
{
    qint64 r = 0;
    for (const TSayfa &s : FSayfalar)
        for (const QImage &p : s.Parcalar)
            r += p.sizeInBytes();
    return r;
}

double TKayanBelgeYonetim::BaslikKonumBul(const QString &Kod) const
{
    const auto it = FUyarlanmis.KodSira.constFind(Kod);
    if (it == FUyarlanmis.KodSira.constEnd())
        return -1;
    const double y = FKonumlar.value(it.value(), -1);
    return y < 0 ? -1 : Yuvarla(y) - BelgeUstKonum();   // whole pixels, as the header index
}

TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::BaslikBul(const QString &Kod) const
{
    const auto it = FUyarlanmis.KodSira.constFind(Kod);
    if (Kod.isEmpty() || it == FUyarlanmis.KodSira.constEnd())
        return {};
    for (const auto &b : FUyarlanmis.Basliklar) {
        if (b.Sira != it.value())
            continue;
        const double y = FKonumlar.value(b.Sira, -1);
        if (y < 0)
            return {};
        return {b.Kod, Yuvarla(y) - BelgeUstKonum()};
    }
    return {};
}

double TKayanBelgeYonetim::KonumOncekiBaslik(double Konum) const
{
    double r = -1;
    for (const TBaslik &b : FBasliklar) {
        if (!(Konum > b.Konum))
            break;
        r = b.Konum;
    }
    return r;
}

double TKayanBelgeYonetim::KonumSonrakiBaslik(double Konum) const
{
    for (const TBaslik &b : FBasliklar)
        if (Konum < b.Konum)
            return b.Konum;
    return -1;
}

TKayanBelgeYonetim::TBaslik TKayanBelgeYonetim::KonumGorunenBaslikGetir() const
{
    const double c = -FKayanBlokY;
    const double h = FGorunenYuk;
    for (int i = 0; i < FBasliklar.size(); ++i) {
        const double k = FBasliklar[i].Konum;
        if (c <= k && k <= c + h)
            return FBasliklar[i];
        if (k > c + h)
            return FBasliklar[i == 0 ? 0 : i - 1];
        if (i == FBasliklar.size() - 1 && c > k)
            return FBasliklar[i];
    }
    return {};
}

double TKayanBelgeYonetim::KonumImlec() const
{
    if (FUyarlanmis.ImlecSira < 0)
        return -1;
    const double y = FKonumlar.value(FUyarlanmis.ImlecSira, -1);
    return y < 0 ? -1 : Yuvarla(y) - BelgeUstKonum();
}

void TKayanBelgeYonetim::KonumBaslikGoreceYakala()
{
    if (!FGoreceBaslik.Kod.isEmpty())
        return;   // an unused capture stays
    // the header and its place in the layout on screen; its screen offset is taken
    // when the new layout is applied
    FGoreceBaslik = KonumGorunenBaslikGetir();
}

bool TKayanBelgeYonetim::KonumBaslikGoreceliGit()
{
    if (FGoreceBaslik.Kod.isEmpty())
        return false;
    const TBaslik eski = FGoreceBaslik;
    const TBaslik yeni = BaslikBul(eski.Kod);
    FGoreceBaslik = TBaslik();
    if (yeni.Bos())
        return false;
    // The header keeps the place it has on screen now: while scrolling, the text has
    // moved on since the capture, and going back to the captured place would jump back.
    const double oncekiY = FKayanBlokY;
    FKayanBlokY = FKayanBlokY + eski.Konum - yeni.Konum;
    if (FEskiVar)
        FEskiFark += oncekiY - FKayanBlokY;   // the old pages stay where they were
    return true;
}
