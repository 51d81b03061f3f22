#include "engine/belge/BelgeYerlesim.h"

#include "engine/belge/KayanMetinBelge.h"

#include <QAbstractTextDocumentLayout>
#include <QSemaphore>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QThread>
#include <QThreadPool>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace TBelgeYerlesim {

namespace {

// Replays the adapted blocks into a document through one cursor.
struct TBelgeOynatici {
    QTextDocument &Belge;
    const TUyarlanmisBelge &U;
    QTextCursor c;
    bool Bos = true;   // the cursor's block is fresh and empty: the next block takes it
    int SonrakiTablo = 0;
    QVector<QTextList *> Listeler;
    bool Durumlu = false;     // each block carries its adapted block number as its user state
    QVector<int> ListeAdet;   // items in each list's current QTextList
    const std::function<bool()> *Dur = nullptr;
    int DurSayac = 0;
    bool Durdu = false;
    static constexpr int ListeParca = 128;

    static bool numarali(QTextListFormat::Style s)
    {
        return s != QTextListFormat::ListDisc && s != QTextListFormat::ListCircle && s != QTextListFormat::ListSquare;
    }

    void Blok(int i)
    {
        const auto &b = U.Bloklar[i];
        if (Bos) {
            c.setBlockFormat(b.Bicim);
            c.setBlockCharFormat(b.BlokBicim);
            Bos = false;
        } else {
            c.insertBlock(b.Bicim, b.BlokBicim);
        }
        if (Durumlu)
            c.block().setUserState(i);
        if (b.Liste >= 0 && b.Liste < Listeler.size()) {
            QTextList *&liste = Listeler[b.Liste];
            int &adet = ListeAdet[b.Liste];
            // Qt marks every item of a list changed when one is added, so a long list
            // costs the square of its length: a bulleted one is built as lists of
            // ListeParca items, which draw as one. Numbered ones cannot start at a
            // number of their own, so they stay whole.
            if (!liste || (adet >= ListeParca && !numarali(U.Listeler[b.Liste].style()))) {
                liste = c.createList(U.Listeler[b.Liste]);
                adet = 1;
            } else {
                liste->add(c.block());
                ++adet;
            }
        }
        for (const auto &p : b.Parcalar) {
            if (p.Resim != -1)
                c.insertImage(p.ResimBicim);
            else
                c.insertText(p.Metin, p.Bicim);
        }
    }
    void Aralik(int bas, int son)
    {
        for (int i = bas; i <= son;) {
            if (Dur && *Dur && (++DurSayac & 255) == 0 && (*Dur)())
                Durdu = true;
            if (Durdu)
                return;
            if (SonrakiTablo < U.Tablolar.size() && U.Tablolar[SonrakiTablo].Bas == i) {
                const auto &t = U.Tablolar[SonrakiTablo++];
                Tablo(t);
                i = std::max(i + 1, t.Son + 1);
            } else {
                Blok(i++);
            }
        }
    }
    void Tablo(const TUyarlanmisBelge::TTablo &t)
    {
        QTextTable *tablo = c.insertTable(std::max(1, t.Satir), std::max(1, t.Sutun), t.Bicim);
        for (const auto &h : t.Hucreler)
            if (h.SatirKapla > 1 || h.SutunKapla > 1)
                tablo->mergeCells(h.Satir, h.Sutun, h.SatirKapla, h.SutunKapla);
        for (const auto &h : t.Hucreler) {
            QTextTableCell hucre = tablo->cellAt(h.Satir, h.Sutun);
            if (!hucre.isValid())
                continue;
            hucre.setFormat(h.Bicim);
            c = hucre.firstCursorPosition();
            Bos = true;
            Aralik(h.Bas, h.Son);
        }
        c = tablo->lastCursorPosition();
        c.movePosition(QTextCursor::NextBlock);
        Bos = true;
    }
};

}   // namespace

namespace {
// Blocks Bas..Son of the adapted document; the root frame's top margin belongs to the
// first piece and its bottom margin to the last.
// Dur (may be null): asked between blocks; true stops the building. Returns false then.
bool KurAralik(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son, bool Durumlu,
               const std::function<bool()> *Dur = nullptr)
{
    Belge.setUndoRedoEnabled(false);
    Belge.setDocumentMargin(0);
    QFont f = Belge.defaultFont();
    f.setPixelSize(16);
    Belge.setDefaultFont(f);
    QTextOption op = Belge.defaultTextOption();
    op.setWrapMode(U.KelimeBol ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    if (U.SagdanSola)
        op.setTextDirection(Qt::RightToLeft);
    Belge.setDefaultTextOption(op);
    Belge.setTextWidth(Genislik);
    for (int i = 0; i < U.Resimler.size(); ++i)
        Belge.addResource(QTextDocument::ImageResource, QUrl(QString("pravio-resim:%1").arg(i)), U.Resimler[i]);
    QTextFrameFormat ff = Belge.rootFrame()->frameFormat();
    ff.setLeftMargin(U.KokMarjin.left());
    ff.setRightMargin(U.KokMarjin.right());
    ff.setTopMargin(Bas == 0 ? U.KokMarjin.top() : 0);
    ff.setBottomMargin(Son == U.Bloklar.size() - 1 ? U.KokMarjin.bottom() : 0);
    ff.setPadding(0);
    ff.setBorder(0);
    Belge.rootFrame()->setFrameFormat(ff);
    // built through a cursor, not setHtml: the HTML import slows down more than linearly
    TBelgeOynatici o{Belge, U, QTextCursor(&Belge), true, 0, {}, Durumlu, {}};
    o.Dur = Dur;
    o.Listeler.resize(U.Listeler.size());
    o.ListeAdet.resize(U.Listeler.size());
    while (o.SonrakiTablo < U.Tablolar.size() && U.Tablolar[o.SonrakiTablo].Bas < Bas)
        ++o.SonrakiTablo;
    o.Aralik(Bas, Son);
    return !o.Durdu;
}
}   // namespace

void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik)
{
    KurAralik(Belge, U, Genislik, 0, int(U.Bloklar.size()) - 1, !U.Tablolar.isEmpty());
}

namespace {
// The document block of every adapted block (cells and tables add blocks of their own).
QVector<QTextBlock> BlokHaritasi(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    QVector<QTextBlock> r(U.Bloklar.size());
    if (U.Tablolar.isEmpty()) {
        for (int i = 0; i < r.size(); ++i)
            r[i] = Belge.findBlockByNumber(i);
        return r;
    }
    for (QTextBlock b = Belge.begin(); b.isValid(); b = b.next())
        if (b.userState() >= 0 && b.userState() < r.size())
            r[b.userState()] = b;
    return r;
}
}   // namespace

QVector<TCapaYer> CapaYerleri(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    QVector<TCapaYer> r(U.OgeSayisi);
    QAbstractTextDocumentLayout *duzen = Belge.documentLayout();
    const QVector<QTextBlock> harita = BlokHaritasi(Belge, U);
    for (int k = 0; k < U.OgeSayisi; ++k) {
        const QTextBlock b = harita.value(U.CapaBlok.value(k, -1));
        if (!b.isValid())
            continue;
        const QRectF blok = duzen->blockBoundingRect(b);
        double y = blok.top();
        if (QTextLayout *tl = b.layout()) {
            const QTextLine line = tl->lineForTextPosition(U.CapaOfset.value(k));
            if (line.isValid())
                y += line.y();
        }
        r[k] = {y, blok};
    }
    return r;
}

QVector<double> KonumlariBul(QTextDocument &Belge, const TUyarlanmisBelge &U)
{
    const QVector<TCapaYer> yer = CapaYerleri(Belge, U);
    QVector<double> r(U.OgeSayisi, -1.0);
    for (int k = 0; k < yer.size(); ++k)
        if (yer[k].Y >= 0)
            r[k] = yer[k].Y - U.Dolgu.value(k);   // the box begins above its padding
    return r;
}

namespace {
// One piece of the document, laid out on its own: the figures the join needs, in the
// piece's own coordinates.
struct TParcaOlcu {
    bool Durdu = false;
    int Bas = 0, Son = -1;
    double Yuk = 0, IlkUst = 0, SonAlt = 0;
    QHash<int, QRectF> Bloklar;   // adapted block -> rectangle, for the blocks asked
    QHash<int, double> Capalar;   // anchor -> Y
};

TParcaOlcu ParcaOlc(const TUyarlanmisBelge &U, int Genislik, int Bas, int Son, const QVector<int> &Capalar,
                    const QVector<int> &Bloklar, const std::function<bool()> &Dur)
{
    TParcaOlcu r;
    r.Bas = Bas;
    r.Son = Son;
    r.Durdu = Dur && Dur();
    if (r.Durdu)
        return r;
    TKayanMetinBelge belge;
    r.Durdu = !KurAralik(belge, U, Genislik, Bas, Son, true, &Dur);
    if (r.Durdu)
        return r;
    QAbstractTextDocumentLayout *duzen = belge.documentLayout();
    if (Dur) {
        // the layout goes as far as a block asked for: block by block, it can stop
        // between them (a table is laid out whole)
        int n = 0;
        for (QTextBlock b = belge.begin(); b.isValid(); b = b.next()) {
            if ((++n & 63) == 0 && Dur()) {
                r.Durdu = true;
                return r;
            }
            duzen->blockBoundingRect(b);
        }
    }
    r.Yuk = duzen->documentSize().height();
    QVector<QTextBlock> harita(Son - Bas + 1);
    for (QTextBlock b = belge.begin(); b.isValid(); b = b.next())
        if (b.userState() >= Bas && b.userState() <= Son)
            harita[b.userState() - Bas] = b;
    const auto rect = [&](int i) {
        return harita[i - Bas].isValid() ? duzen->blockBoundingRect(harita[i - Bas]) : QRectF();
    };
    r.IlkUst = rect(Bas).top();
    r.SonAlt = rect(Son).bottom();
    for (int i : Bloklar)
        r.Bloklar.insert(i, rect(i));
    for (int k : Capalar) {
        const QTextBlock b = harita[U.CapaBlok[k] - Bas];
        if (!b.isValid())
            continue;
        double y = duzen->blockBoundingRect(b).top();
        if (QTextLayout *tl = b.layout()) {
            const QTextLine line = tl->lineForTextPosition(U.CapaOfset.value(k));
            if (line.isValid())
                y += line.y();
        }
        r.Capalar.insert(k, y);
    }
    return r;
}

// QTextDocument keeps distances in 1/64 px and cuts a margin down to it
double SabitNokta(double x) { return double(int(x * 64)) / 64; }
}   // namespace

QVector<int> Parcala(const TUyarlanmisBelge &U, int Parca)
{
    const int n = int(U.Bloklar.size());
    // pieces of about equal text, cut only between blocks outside any table and
    // between lists (a list cut in two would number its second half anew)
    QVector<int> yasak(n + 1, 0);
    const auto kapat = [&](int a, int b) {   // no cut before the blocks a+1..b
        if (b <= a || a + 1 >= n)
            return;
        yasak[std::max(0, a + 1)]++;
        yasak[std::min(b, n - 1) + 1]--;
    };
    for (const auto &t : U.Tablolar)
        kapat(t.Bas - 1, t.Son + 1);
    QVector<QPair<int, int>> liste(U.Listeler.size(), {-1, -1});
    for (int i = 0; i < n; ++i) {
        const int l = U.Bloklar[i].Liste;
        if (l < 0 || l >= liste.size())
            continue;
        if (liste[l].first < 0)
            liste[l].first = i;
        liste[l].second = i;
    }
    for (const auto &l : liste)
        kapat(l.first, l.second);
    qint64 toplam = 0;
    for (const auto &b : U.Bloklar)
        for (const auto &p : b.Parcalar)
            toplam += p.Metin.size();
    const int adet = std::max(1, Parca);
    QVector<int> baslar{0};
    qint64 birikim = 0;
    int kapali = 0;
    for (int i = 0; i < n; ++i) {
        kapali += yasak[i];
        if (i > 0 && kapali == 0 && birikim >= toplam * baslar.size() / adet && baslar.size() < adet)
            baslar << i;
        for (const auto &p : U.Bloklar[i].Parcalar)
            birikim += p.Metin.size();
    }
    return baslar;
}

void BelgeKur(QTextDocument &Belge, const TUyarlanmisBelge &U, int Genislik, int Bas, int Son)
{
    KurAralik(Belge, U, Genislik, Bas, Son, true);
}

int ParcaSayisi(qsizetype HtmlUzunluk) { return int(std::clamp<qsizetype>(HtmlUzunluk / 100000, 1, 4096)); }

namespace {
// exit() (Qt's, when the X server is gone) runs the pool's destructor, which waits for
// every piece queued: from then on the pieces stop at once and the program ends.
std::atomic<bool> cikiliyor{false};
}   // namespace

TOlcu Olc(const TUyarlanmisBelge &U, int Genislik, int Parca, const std::function<bool()> &DisDur)
{
    TOlcu r;
    const int n = int(U.Bloklar.size());
    r.Konumlar = QVector<double>(U.OgeSayisi, -1.0);
    if (n == 0)
        return r;
    const QVector<int> baslar = Parcala(U, Parca);
    const int k = int(baslar.size());
    const auto parcaBul = [&](int blok) {
        return int(std::upper_bound(baslar.cbegin(), baslar.cend(), blok) - baslar.cbegin()) - 1;
    };
    QVector<QVector<int>> capalar(k), bloklar(k);
    for (int c = 0; c < U.OgeSayisi; ++c)
        if (U.CapaBlok[c] >= 0 && U.CapaBlok[c] < n)
            capalar[parcaBul(U.CapaBlok[c])] << c;
    for (const auto &b : U.Kutular) {
        if (b.Bas < 0 || b.Son >= n)
            continue;
        bloklar[parcaBul(b.Bas)] << b.Bas;
        bloklar[parcaBul(b.Son)] << b.Son;
    }
    QVector<TParcaOlcu> olcu(k);
    std::function<bool()> Dur = DisDur;
    if (k > 1)
        Dur = [&DisDur] { return cikiliyor.load(std::memory_order_relaxed) || (DisDur && DisDur()); };
    const auto olc = [&](int i) {
        olcu[i] = ParcaOlc(U, Genislik, baslar[i], i + 1 < k ? baslar[i + 1] - 1 : n - 1, capalar[i], bloklar[i], Dur);
    };
    if (k == 1) {
        olc(0);
    } else {
        // the pieces lay out side by side, the calling thread takes the first
        static QThreadPool havuz;
        // registered after the pool's destructor, so run before it
        [[maybe_unused]] static const bool kayitli = [] { return std::atexit([] { cikiliyor = true; }) == 0; }();
        havuz.setMaxThreadCount(std::max(1, std::min(k - 1, QThread::idealThreadCount())));
        QSemaphore bitti;
        for (int i = 1; i < k; ++i)
            havuz.start([&, i] {
                olc(i);
                bitti.release();
            });
        olc(0);
        bitti.acquire(k - 1);
    }
    for (const TParcaOlcu &o : olcu)
        r.Durdu = r.Durdu || o.Durdu;
    if (r.Durdu)
        return r;
    // join: a piece begins where the previous one's last line ends, plus the larger of
    // the two margins that meet there (QTextDocument drops a first block's top margin)
    QVector<double> ust(k, 0);
    for (int i = 1; i < k; ++i) {
        const int a = baslar[i];
        const double m = SabitNokta(std::max(U.Bloklar[a].Bicim.topMargin(), U.Bloklar[a - 1].Bicim.bottomMargin()));
        ust[i] = ust[i - 1] + olcu[i - 1].SonAlt + m - olcu[i].IlkUst;
    }
    r.Yuk = ust[k - 1] + olcu[k - 1].Yuk;
    r.Baslar = baslar;
    r.Ustler = ust;
    for (int i = 0; i < k; ++i)
        for (auto it = olcu[i].Capalar.cbegin(); it != olcu[i].Capalar.cend(); ++it)
            r.Konumlar[it.key()] = ust[i] + it.value() - U.Dolgu.value(it.key());
    for (const auto &b : U.Kutular) {
        if (b.Bas < 0 || b.Son >= n)
            continue;
        const int pa = parcaBul(b.Bas), pb = parcaBul(b.Son);
        const QRectF ra = olcu[pa].Bloklar.value(b.Bas), rb = olcu[pb].Bloklar.value(b.Son);
        r.Kutular.append(
            {QRectF(QPointF(b.Sol, ust[pa] + ra.top() - b.D[0]), QPointF(b.Sag, ust[pb] + rb.bottom() + b.D[2])),
             b.Renk});
    }
    return r;
}

QVector<QPair<QRectF, QColor>> KutulariBul(QTextDocument &Belge, const TUyarlanmisBelge &U, double EnAlt)
{
    QVector<QPair<QRectF, QColor>> r;
    QAbstractTextDocumentLayout *duzen = Belge.documentLayout();
    const QVector<QTextBlock> harita = U.Kutular.isEmpty() ? QVector<QTextBlock>() : BlokHaritasi(Belge, U);
    for (const auto &k : U.Kutular) {
        const QTextBlock a = harita.value(k.Bas), b = harita.value(k.Son);
        if (!a.isValid() || !b.isValid())
            continue;
        const QRectF ra = duzen->blockBoundingRect(a);
        if (EnAlt >= 0 && ra.top() - k.D[0] > EnAlt)
            break;
        const QRectF rb = duzen->blockBoundingRect(b);
        r.append({QRectF(QPointF(k.Sol, ra.top() - k.D[0]), QPointF(k.Sag, rb.bottom() + k.D[2])), k.Renk});
    }
    // painted in document order; a nested box comes after its container and stays on top
    return r;
}

}   // namespace TBelgeYerlesim
