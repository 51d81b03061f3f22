/*
 * Keeps the list of MOS running orders in step with newsroom messages and shows the active one in
 * the editor as HTML. A message enters through MosYonetim_OnMosMesaj, MesajUygula changes the
 * stored rundown, and a change to the active one leads, at once or after a timer, to Yap and
 * AkisEditoreYukle, which merges the new state with the operator's edits. Reading the editor can
 * let further messages in, so FBekleme counts the handlings in progress, and what arrives
 * meanwhile is queued and applied by BeklemeBitti in arrival order. Pointers and rows held across
 * such a wait are checked again through Kimlik and KimlikSira, and FKaynakNesil tells whether
 * another source took the editor. FSonKodlar, FSonBasliklar and FSonParcalar remember the last
 * build and are the base of the next merge.
 */
#include "newsroom/MosAkisIsle.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/DilYardimci.h"

#include <QRegularExpression>

#include <ctime>

using namespace Corvane;

namespace {

// Milliseconds of the monotonic clock cut to 32 bits: 5 s and 250000000 ns give 5250. The value
// wraps after about 49.7 days, so two readings may be compared only by their unsigned difference,
// as AkisEditorGuncelleSaatli does.
quint32 tik()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return quint32(quint64(ts.tv_sec) * 1000u + quint64(ts.tv_nsec) / 1000000u);
}

// Newsroom values are XML text: resolved to plain text here, escaped again
// wherever they go into HTML.
QString mosAlan(const QString &blok, const QString &ad) { return MosMetin(MosOgeIc(blok, ad)); }

// Tells whether the element is there at all. Callers ask this before overwriting a field, so that
// a field the message leaves out keeps its value while one sent empty clears it.
bool alanVar(const QString &blok, const QString &ad)
{
    TMosOgeYer y;
    return MosOgeBul(blok, 0, ad, y);
}

// The ids in document order, which carries meaning: in a roStoryMove the first is the story to
// move and the second its target.
QStringList kodlar(const QString &metin)
{
    QStringList s;
    for (const QString &k : MosOgeler(metin, QStringLiteral("storyID"), true))
        s << MosMetin(k);
    return s;
}

// A story of a running-order block; Baslik and Sayfa trimmed when asked.
std::unique_ptr<TAkisHaber> blokHaber(const QString &blok, bool kirp)
{
    auto h = TAkisHaber::Yeni(mosAlan(blok, "storyID"), mosAlan(blok, "storySlug"));
    h->Sayfa = mosAlan(blok, "storyNum");
    if (kirp) {
        h->Baslik = Kirp(h->Baslik);
        h->Sayfa = Kirp(h->Sayfa);
    }
    return h;
}

// Moves the story at `kaynak` so that it stands directly before the story
// `hedefKod` (last when there is none).
void onuneTasi(TAkis &a, int kaynak, const QString &hedefKod)
{
    // A story that is its own target must stay: once taken out it would not be found as the target
    // and would land at the end.
    if (a.HaberGetir(kaynak)->Kod == hedefKod)
        return;
    // The target is looked up after the removal, because the removal shifts what follows. Moving A
    // before D in A B C D finds D at 2 and gives B C A D; the earlier index 3 would put A behind
    // D.
    auto h = a.HaberCikar(kaynak);
    const int hedef = a.HaberBul(hedefKod);
    a.HaberYerlestir(hedef < 0 ? a.HaberSayisi() : hedef, std::move(h));
}

// One row of the element table. The name is also what GovdeHtml writes, so the spelling here
// decides the output, whatever case the newsroom used.
struct TOgeKural {
    const char *ad;   // spelling written out
    bool blok;        // stands on its own line in a story
};

// The elements a script knows; anything else is reduced to its text.
const TOgeKural *kural(const THtmlDugum *d, bool baslikParagraf = false)
{
    // The paragraph row has to stay first, because an h1 is mapped to it by index below.
    static const TOgeKural kurallar[] = {
        {"p", true},         {"div", true},      {"blockquote", true}, {"ul", true},
        {"ol", true},        {"li", true},       {"h2", true},         {"h3", true},
        {"h4", true},        {"h5", true},       {"h6", true},         {"storyPresenter", true},
        {"storyItem", true}, {"br", false},      {"b", false},         {"i", false},
        {"u", false},        {"em", false},      {"strong", false},    {"s", false},
        {"sub", false},      {"sup", false},     {"span", false},      {"pi", false},
        {"comment", false},  {"pagenum", false}, {"cc", false},        {"hidden", false},
    };
    // With baslikParagraf an h1 becomes a paragraph; without it an h1 has no rule and counts as
    // unknown.
    if (baslikParagraf && d->AdEsit(u"h1"))
        return &kurallar[0];
    for (const TOgeKural &k : kurallar)
        if (d->AdEsit(QString::fromLatin1(k.ad)))
            return &k;
    return nullptr;
}

// Elements dropped together with their content. GovdeHtml asks this before kural, since an element
// that is merely unknown loses its tag but keeps its text.
bool atilir(const THtmlDugum *d)
{
    static const char *const adlar[] = {"script",   "style",    "head",   "title", "object", "embed",  "iframe",
                                        "img",      "svg",      "math",   "video", "audio",  "link",   "meta",
                                        "noscript", "template", "form",   "input", "button", "select", "textarea",
                                        "frame",    "frameset", "applet", "base"};
    for (const char *a : adlar)
        if (d->AdEsit(QString::fromLatin1(a)))
            return true;
    return false;
}

// Text nodes and elements without a rule count as inline, so HaberParcasi gathers them into a
// paragraph.
bool blokMu(const THtmlDugum *d)
{
    const TOgeKural *k = d->OgeMi() ? kural(d) : nullptr;
    return k && k->blok;
}

// The messages about a running order in the list (else "Unknown roID").
bool roIstegi(const QString &tur)
{
    // The messages that create rundowns and roListAll are left out on purpose: they may name a
    // roID that is not in the list yet.
    static const QStringList roIster = {"roDelete",      "roReadyToAir",   "roMetadataReplace", "roStorySend",
                                        "roStoryDelete", "roStoryInsert",  "roStoryAppend",     "roStoryReplace",
                                        "roStoryMove",   "roElementAction"};
    return roIster.contains(tur);
}

// Messages that carry a whole running order and may therefore add one. MosAkisOlustur returns null
// for the other types, so callers that use its result unchecked must test this first.
bool akisYapar(const QString &tur)
{
    return tur == QLatin1String("roCreate") || tur == QLatin1String("roReplace") || tur == QLatin1String("roList");
}

}   // namespace

// Scope guard around work that may wait. Zones nest, and only the end of the outermost one runs
// what was put off, so a function can open its own zone without knowing whether its caller has
// one.
class TMosAkisIsle::TBeklemeBolgesi {
public:
    explicit TBeklemeBolgesi(TMosAkisIsle &Isle) : I(Isle) { ++I.FBekleme; }
    ~TBeklemeBolgesi()
    {
        if (--I.FBekleme == 0)
            I.BeklemeBitti();
    }
    TBeklemeBolgesi(const TBeklemeBolgesi &) = delete;
    TBeklemeBolgesi &operator=(const TBeklemeBolgesi &) = delete;

private:
    TMosAkisIsle &I;
};

TMosAkisIsle::TMosAkisIsle(IMosAkisEkran &Ekran, const TAyar &Ayarlar, QObject *parent)
    : QObject(parent), FEkran(Ekran), FAyar(Ayarlar), FTik(tik)
{
    // The interval has two uses: the delay of the timer, and the age the last build must exceed
    // before AkisEditorGuncelleSaatli builds at once.
    FSaat.setInterval(1000);
    FSaat.setSingleShot(true);
    connect(&FSaat, &QTimer::timeout, this, &TMosAkisIsle::MosGuncelleSaatTimer);
}

TMosAkisIsle::~TMosAkisIsle() = default;

// Row of the rundown, or -1. Stored ids are plain text with references resolved, so the id passed
// in must have gone through MosMetin or mosAlan.
int TMosAkisIsle::MosAkisBul(const QString &RoID) const
{
    for (size_t i = 0; i < FAkislar.size(); ++i)
        if (FAkislar[i]->AkisKod == RoID)
            return int(i);
    return -1;
}

// Turns a raw pointer into an identity that survives a wait. The pointer is only compared, not
// dereferenced, so a stale one is harmless here; null or a rundown outside the list gives an empty
// identity.
std::weak_ptr<TAkis> TMosAkisIsle::Kimlik(const TAkis *Akis) const
{
    for (const auto &a : FAkislar)
        if (a.get() == Akis)
            return a;
    return {};
}

// The present row of a remembered rundown, or -1 once it has left the list. Going through the weak
// pointer also rules out mistaking a new rundown at a reused address for the old one.
int TMosAkisIsle::KimlikSira(const std::weak_ptr<TAkis> &Kimlik) const
{
    const std::shared_ptr<TAkis> a = Kimlik.lock();
    for (size_t i = 0; a && i < FAkislar.size(); ++i)
        if (FAkislar[i] == a)
            return int(i);
    return -1;
}

// Builds a rundown that is not in the list yet; MesajUygula decides whether it is added or used to
// synchronise an existing one.
std::unique_ptr<TAkis> TMosAkisIsle::MosAkisOlustur(const TMosXml &MosXml)
{
    if (!akisYapar(MosXml.VeriTur))
        return nullptr;
    auto a = std::make_unique<TAkis>();
    a->AkisBaslik = MosMetin(MosXml.TurAltOgeDeger("roSlug"));
    a->Tur = TAkisTur::atMos;
    a->AkisKod = MosMetin(MosXml.VeriRoID);
    a->Kaynak = MosMetin(MosXml.VeriNcsID);
    a->Hedef = MosMetin(MosXml.VeriMosID);
    for (const QString &blok : MosXml.TurAltOgelerDizi("story", false))
        a->Haberler.push_back(blokHaber(blok, true));
    return a;
}

// The row on screen and the index in FAkislar must stay equal, so both get the new rundown at the
// end.
void TMosAkisIsle::AkisEkle(std::unique_ptr<TAkis> Akis)
{
    FAkislar.push_back(std::move(Akis));
    const int i = AkisSayisi() - 1;
    FEkran.AkisListeEkle(i, FAkislar.back()->AkisBaslik);
}

// Sira must be a valid row. FAkisAktifKaynak is a raw pointer, so it has to be cleared before the
// erase frees the rundown it points to.
void TMosAkisIsle::AkisKaldir(int Sira)
{
    if (FAkislar[size_t(Sira)].get() == FAkisAktifKaynak) {
        FSaat.stop();
        OtoGuncelPanelGoster(false);   // clears the active source with the banner
    }
    FEkran.AkisListeSil(Sira);
    FAkislar.erase(FAkislar.begin() + Sira);
}

// Hedef is the position in the list after the removal: moving row 0 to 2 in A B C D gives B C A D.
// Only the order of the pointers changes, so the active source stays valid; the list on screen is
// not told here.
void TMosAkisIsle::AkisTasi(int Kaynak, int Hedef)
{
    if (Kaynak < 0 || Kaynak >= AkisSayisi() || Kaynak == Hedef)
        return;
    auto a = std::move(FAkislar[size_t(Kaynak)]);
    FAkislar.erase(FAkislar.begin() + Kaynak);
    // Clamped after the erase, so the upper bound is the shortened size, which means the end.
    Hedef = std::clamp(Hedef, 0, AkisSayisi());
    FAkislar.insert(FAkislar.begin() + Hedef, std::move(a));
}

void TMosAkisIsle::AkisAktifTurAyarla(TAkisTur Tur)
{
    // Counted up even when the kind stays the same, so that a build waiting for the editor notices
    // that it was set and gives way.
    ++FKaynakNesil;
    FAkisAktifTur = Tur;
    // The editor holds another kind of script now: a rebuild from the rundown
    // would take that script for the operator's own stories and mix the two.
    if (Tur != TAkisTur::atMos && FAkisAktifKaynak)
        AkisAktifKaynakAyarla(nullptr);
}

// Setting the same source again keeps the pending timer and the merge base but still raises the
// generation. A different source drops FSonKaynak, which makes the next build a complete one
// instead of a merge.
void TMosAkisIsle::AkisAktifKaynakAyarla(TAkis *Kaynak)
{
    ++FKaynakNesil;
    // A build still pending belongs to the old source.
    if (Kaynak != FAkisAktifKaynak) {
        FSaat.stop();
        FSonKaynak = nullptr;
    }
    FAkisAktifKaynak = Kaynak;
    FEkran.AkisAktifKaynakDegisti(Kaynak);
}

// A change to a rundown that is not in the editor stays in the stored data and shows when that
// rundown is opened.
void TMosAkisIsle::Yenile(TAkis *Akis)
{
    if (Akis && Akis == FAkisAktifKaynak)
        AkisEditorGuncelleSaatli();
}

// Returns the status text for the reply, empty when there is nothing to object to. A message that
// is put off needs its answer now too, so ErtelenenDurum works out in advance what MesajUygula
// would say.
QString TMosAkisIsle::MosYonetim_OnMosMesaj(const PMosBaglanti &AContext, TMosYonetim *Sender, const TMosXml &MosXml)
{
    // Delivered inside a wait of this handling: the build or message that
    // waits still holds what this one could free or move.
    // So inside the editor's flush that someone else started: the document
    // being read there must not be replaced.
    if (FBekleme > 0 || FEkran.EditorBekliyor()) {
        // Must be worked out before the message joins the queue. KodBilinir reads the queue, so a
        // roDelete already in it would make its own rundown unknown.
        const QString durum = ErtelenenDurum(MosXml);
        FErtelenenler.push_back({AContext, Sender, MosXml});
        // With a zone open, its end empties the queue; with none, only the editor's flush stands
        // in the way and the work is tied to its end.
        if (FBekleme == 0)
            EditorSonrasiPlanla();
        return durum;
    }
    // The zone ends after the result has been made, so messages queued during the handling are
    // applied before this returns.
    const TBeklemeBolgesi bolge(*this);
    return MesajUygula(AContext, Sender, MosXml);
}

// Answers as if the queued messages had been applied already. With X in the list and roDelete X,
// roCreate X waiting, the search from the back meets the roCreate first and X is known; with the
// roDelete alone it is unknown though still listed.
bool TMosAkisIsle::KodBilinir(const QString &RoID) const
{
    // The newest kept message that creates or deletes it decides.
    for (auto e = FErtelenenler.rbegin(); e != FErtelenenler.rend(); ++e) {
        const QString &tur = e->Mesaj.VeriTur;
        if (MosMetin(e->Mesaj.VeriRoID) == RoID) {
            if (tur == QLatin1String("roDelete"))
                return false;
            if (akisYapar(tur))
                return true;
        }
        // A roListAll names its rundowns in its ro blocks, so each block is compared instead of
        // the message's own roID.
        if (tur == QLatin1String("roListAll"))
            for (const QString &blok : e->Mesaj.TurAltOgelerDizi("ro", false))
                if (mosAlan(blok, "roID") == RoID)
                    return true;
    }
    return MosAkisBul(RoID) >= 0;
}

// Has to give the same replies as MesajUygula and ElementAction. An operation or a message type
// added there needs its counterpart here, or the answer would depend on whether the message
// happened to be put off.
QString TMosAkisIsle::ErtelenenDurum(const TMosXml &M) const
{
    if (!roIstegi(M.VeriTur))
        return {};
    if (!KodBilinir(MosMetin(M.VeriRoID)))
        return QStringLiteral("Unknown roID");
    if (M.VeriTur == QLatin1String("roElementAction")) {
        static const QStringList islemler = {"DELETE", "MOVE", "INSERT", "REPLACE"};
        const QString islem = MosOznitelik(M.TurOgeGetir().Parametre, QStringLiteral("operation"));
        if (!islem.isEmpty() && !islemler.contains(islem))
            return QStringLiteral("Operation not supported");
    }
    return {};
}

void TMosAkisIsle::EditorSonrasiPlanla()
{
    // One callback is enough for everything queued during a flush, since BeklemeBitti empties the
    // whole queue.
    if (FEditorSonrasiPlanli)
        return;
    FEditorSonrasiPlanli = true;
    const QPointer<TMosAkisIsle> ben(this);
    FEkran.EditorSonra([ben] {
        if (!ben)
            return;
        // Reset before the work, so that a flush begun during it can plan a callback of its own.
        ben->FEditorSonrasiPlanli = false;
        // A wait of this handling begun meanwhile applies them at its end.
        if (ben->FBekleme == 0)
            ben->BeklemeBitti();
    });
}

// Applies the queued messages first and builds afterwards, so several messages end in one build.
// The build can wait and let new messages in, hence the loop until neither is left.
void TMosAkisIsle::BeklemeBitti()
{
    // The zone opened in the loop below brings the counter back to 0 when it ends and so calls
    // this again; without the flag the draining would recurse.
    if (FBeklemeBitiyor)
        return;   // the loop below goes on
    FBeklemeBitiyor = true;
    for (;;) {
        if (!FErtelenenler.empty()) {
            const TErtelenen e = std::move(FErtelenenler.front());
            // Taken off the queue before it is applied, because handling it may append to the same
            // queue.
            FErtelenenler.pop_front();
            const TBeklemeBolgesi bolge(*this);
            // The returned status is dropped: the sender was answered when the message was put
            // off.
            MesajUygula(e.Baglanti, e.Sunucu.data(), e.Mesaj);
        } else if (FYapimBekliyor) {
            // Cleared before the build, so a request raised while the build waits leads to another
            // round instead of being lost.
            FYapimBekliyor = false;
            Yap();
        } else {
            break;
        }
    }
    FBeklemeBitiyor = false;
}

// Applies one message and returns the reply text. Messages that carry rundowns come first, since
// they may name new ones; what follows the roListAll branch needs a rundown already in the list.
QString TMosAkisIsle::MesajUygula(const PMosBaglanti &AContext, TMosYonetim *Sender, const TMosXml &MosXml)
{
    const QString &tur = MosXml.VeriTur;
    const QString bilinmeyen = QStringLiteral("Unknown roID");

    if (akisYapar(tur)) {
        auto yeni = MosAkisOlustur(MosXml);
        const int i = MosAkisBul(yeni->AkisKod);
        // Copied because yeni may be moved into the list before the status text is written.
        const QString baslik = yeni->AkisBaslik;
        if (i < 0) {
            AkisEkle(std::move(yeni));
        } else {
            // Synchronised in place, not exchanged for the new object, so FAkisAktifKaynak and the
            // weak identities keep pointing to it.
            FAkislar[size_t(i)]->AkistanBasliklariSenkronla(*yeni);
            if (FAkislar[size_t(i)].get() == FAkisAktifKaynak) {
                // Unlike Yenile this does not build at once even when the last build is old: the
                // build comes one interval after the last such message.
                FSaat.stop();
                FSaat.start();
            }
        }
        FEkran.DurumYaz("MOS* " + baslik);
        return {};
    }
    if (tur == QLatin1String("roListAll")) {
        // Rundowns the list does not name are kept. For those it names only the header data is set
        // here, and the content is requested with MosMesaj_RoReq when there is a connection to ask
        // on.
        for (const QString &blok : MosXml.TurAltOgelerDizi("ro", false)) {
            const QString kod = mosAlan(blok, "roID");
            const int i = MosAkisBul(kod);
            TAkis *a;
            std::unique_ptr<TAkis> yeni;
            if (i >= 0) {
                // The stories stay until the roList that follows takes
                // them over, so texts already received survive.
                a = FAkislar[size_t(i)].get();
            } else {
                yeni = std::make_unique<TAkis>();
                a = yeni.get();
            }
            // For a new rundown the pointer stays good after AkisEkle, since handing over
            // ownership does not move the object.
            a->Tur = TAkisTur::atMos;
            a->AkisKod = kod;
            a->Kaynak = MosMetin(MosXml.VeriNcsID);
            a->Hedef = MosMetin(MosXml.VeriMosID);
            a->AkisBaslik = mosAlan(blok, "roSlug");
            if (yeni)
                AkisEkle(std::move(yeni));
            else
                FEkran.AkisListeMetinAyarla(i, a->AkisBaslik);
            if (Sender && AContext)
                Sender->MosMesaj_RoReq(AContext, MosXml, Corvane::XmlKodla(kod));
        }
        return {};
    }

    if (!roIstegi(tur))
        return {};
    const int sira = MosAkisBul(MosMetin(MosXml.VeriRoID));
    if (sira < 0)
        return bilinmeyen;
    TAkis &a = *FAkislar[size_t(sira)];
    const QString deger = MosXml.TurDegerGetir();

    if (tur == QLatin1String("roDelete")) {
        // The source is cleared here, so AkisKaldir finds no active rundown and does not repeat
        // the step. The removal comes last because it ends the life of the object behind the
        // reference a.
        if (&a == FAkisAktifKaynak) {
            FSaat.stop();
            FEkran.EditorBosalt();
            FEkran.HaberListeGuncelle(-1);
            // The banner goes with its rundown (and the active source with it).
            OtoGuncelPanelGoster(false);
        }
        AkisKaldir(sira);
    } else if (tur == QLatin1String("roReadyToAir")) {
        // Only the exact value READY counts; any other value, or none, takes the bold mark away
        // again.
        a.YayinaHazir = MosXml.TurAltOgeDeger("roAir") == QLatin1String("READY");
        FEkran.AkisListeKalinAyarla(sira, a.YayinaHazir);
    } else if (tur == QLatin1String("roStorySend")) {
        const int i = a.HaberBul(MosMetin(MosXml.TurAltOgeDeger("storyID")));
        // A text for a story the rundown does not have is ignored, and the reply stays empty.
        if (i >= 0) {
            PAkisHaber h = a.HaberGetir(i);
            h->MetinAlindi = true;
            // A story send without a slug or number keeps what the rundown said.
            if (alanVar(deger, "storySlug"))
                h->Baslik = MosMetin(MosXml.TurAltOgeDeger("storySlug"));
            if (alanVar(deger, "storyNum"))
                h->Sayfa = MosMetin(MosXml.TurAltOgeDeger("storyNum"));
            // The body is corrected by VeriDuzelt first and then reduced by GovdeHtml to the
            // elements a script knows, so Metin holds the filtered form that HaberParcasi expects.
            h->Metin = GovdeHtml(TMosXml::VeriDuzelt(MosXml.TurAltOgeDeger("storyBody"), FAyar));
            h->NesneGorunuyor = false;
            FEkran.DurumYaz("MOS: " + h->Baslik);
            Yenile(&a);
        }
    } else if (tur == QLatin1String("roStoryDelete")) {
        bool silindi = false;
        for (const QString &ham : MosXml.TurAltOgelerDizi("storyID", true)) {
            // Looked up anew for each id, since every removal shifts the stories behind it.
            // Unknown ids are passed over, and a message that removed nothing causes no build.
            const int i = a.HaberBul(MosMetin(ham));
            if (i >= 0) {
                a.HaberCikar(i);
                silindi = true;
            }
        }
        if (silindi)
            Yenile(&a);
    } else if (tur == QLatin1String("roStoryInsert") || tur == QLatin1String("roStoryAppend")) {
        const bool ekle = tur == QLatin1String("roStoryAppend");
        const QString hedefKod = MosMetin(MosXml.TurAltOgeDeger("storyID"));
        // Negative means at the end, for an append as well as for an insert whose target is not
        // found.
        int yer = ekle ? -1 : a.HaberBul(hedefKod);
        for (const QString &blok : MosXml.TurAltOgelerDizi("story", false)) {
            if (yer < 0) {
                a.Haberler.push_back(blokHaber(blok, false));
            } else {
                a.HaberYerlestir(yer, blokHaber(blok, false));
                // Keeps the message order: X and Y inserted before B in A B give A X B, then A X Y
                // B. With a fixed position Y would land before X.
                ++yer;
            }
        }
        Yenile(&a);
    } else if (tur == QLatin1String("roStoryReplace")) {
        const QString hedefKod = mosAlan(deger, "storyID");
        // An empty id names no target, even if the rundown holds a story without one.
        const int i = hedefKod.isEmpty() ? -1 : a.HaberBul(hedefKod);
        const QStringList bloklar = MosXml.TurAltOgelerDizi("story", true);
        if (i >= 0 && !bloklar.isEmpty() && !bloklar.first().isEmpty()) {
            // The story is changed in place, so its text stays until a new roStorySend; only the
            // fields present in the message are overwritten.
            PAkisHaber h = a.HaberGetir(i);
            const QString &b = bloklar.first();
            if (alanVar(b, "storyID"))
                h->Kod = mosAlan(b, "storyID");
            if (alanVar(b, "storySlug"))
                h->Baslik = mosAlan(b, "storySlug");
            if (alanVar(b, "storyNum"))
                h->Sayfa = mosAlan(b, "storyNum");
            // Further stories of the replacement follow the first one.
            for (int k = 1; k < bloklar.size(); ++k)
                a.HaberYerlestir(i + k, blokHaber(bloklar[k], false));
            Yenile(&a);
        }
    } else if (tur == QLatin1String("roStoryMove")) {
        const QStringList k = kodlar(deger);
        // Both ids are needed. An unknown first one changes nothing, while an unknown second one
        // sends the story to the end.
        if (k.size() >= 2) {
            const int i = a.HaberBul(k[0]);
            if (i >= 0) {
                onuneTasi(a, i, k[1]);
                Yenile(&a);
            }
        }
    } else if (tur == QLatin1String("roElementAction")) {
        return ElementAction(a, MosXml);
    }
    return {};
}

// Carries out a roElementAction on whole stories. A missing operation is accepted without effect,
// an unknown one is refused with the text ErtelenenDurum uses too.
QString TMosAkisIsle::ElementAction(TAkis &a, const TMosXml &M)
{
    const QString islem = MosOznitelik(M.TurOgeGetir().Parametre, QStringLiteral("operation"));
    if (islem.isEmpty())
        return {};
    const QString deger = M.TurDegerGetir();
    const QString hedef = MosOgeIc(deger, QStringLiteral("element_target"));
    const QString kaynak = MosOgeIc(deger, QStringLiteral("element_source"));
    // Item operations (a target with an itemID, a source of items) are not
    // story operations: they must not touch the stories.
    const bool ogeIslemi =
        alanVar(hedef, "itemID") || (!kaynak.isEmpty() && !alanVar(kaynak, "story") && alanVar(kaynak, "item"));
    if (islem == QLatin1String("DELETE")) {
        if (ogeIslemi)
            return {};
        for (const QString &k : kodlar(M.TurAltOgeDeger("element_source"))) {
            const int i = a.HaberBul(k);
            if (i >= 0)
                a.HaberCikar(i);
        }
        Yenile(&a);
    } else if (islem == QLatin1String("MOVE")) {
        if (ogeIslemi)
            return {};
        const QStringList hedefKod = kodlar(hedef);
        // Without a target id the name stays empty, and onuneTasi puts the stories last when no
        // story carries that id.
        const QString h = hedefKod.isEmpty() ? QString() : hedefKod.first();
        const QStringList kaynaklar = kodlar(kaynak);
        if (kaynaklar.isEmpty())
            return {};
        for (const QString &k : kaynaklar) {
            // Each story goes directly before the target, which keeps the order of the message: C
            // and D moved before A in A B C D give C A B D, then C D A B.
            const int i = a.HaberBul(k);
            if (i >= 0)
                onuneTasi(a, i, h);
        }
        Yenile(&a);
    } else if (islem == QLatin1String("INSERT")) {
        if (ogeIslemi)
            return {};
        const QString hedefKod = MosMetin(M.TurAltOgeDeger("storyID"));
        int yer = a.HaberBul(hedefKod);
        // Every source story, in message order (a MOS insert may carry several).
        for (const QString &blok : MosOgeler(kaynak.isEmpty() ? deger : kaynak, "story", true)) {
            auto h = TAkisHaber::Yeni(mosAlan(blok, "storyID"), mosAlan(blok, "storySlug"));
            if (yer < 0) {
                a.Haberler.push_back(std::move(h));
            } else {
                a.HaberYerlestir(yer, std::move(h));
                ++yer;
            }
        }
        Yenile(&a);
    } else if (islem == QLatin1String("REPLACE")) {
        if (ogeIslemi)
            return {};
        const int i = a.HaberBul(mosAlan(M.TurAltOgeDeger("element_target"), "storyID"));
        const QStringList bloklar = MosOgeler(kaynak, "story", true);
        if (i >= 0 && !bloklar.isEmpty()) {
            // The first source story takes over the existing object, whose text stays; the others
            // are placed at i + 1, i + 2 and so on, directly behind it.
            PAkisHaber h = a.HaberGetir(i);
            h->Kod = mosAlan(bloklar.first(), "storyID");
            h->Baslik = mosAlan(bloklar.first(), "storySlug");
            h->Sayfa = Kirp(mosAlan(bloklar.first(), "storyNum"));
            for (int k = 1; k < bloklar.size(); ++k) {
                auto y = blokHaber(bloklar[k], true);
                a.HaberYerlestir(i + k, std::move(y));
            }
            Yenile(&a);
        }
    } else {
        return QStringLiteral("Operation not supported");
    }
    return {};
}

// Copies the parsed body into a new tree, taking over only known elements and two attributes. What
// is not named here does not reach the script, so a new element needs a row in kural and a new
// attribute a line below.
QString TMosAkisIsle::GovdeHtml(const QString &Govde)
{
    if (Govde.isEmpty())
        return {};
    // The reader resolves character references and the writer would put out
    // the characters: the rundown file and the editor are to hold the
    // references the newsroom wrote. Their "&" passes the parse as a
    // noncharacter (one that was sent means nothing and is replaced), and
    // only text is copied, so a kept reference is always text.
    static const QRegularExpression varlik(QStringLiteral("&(?=#[0-9]+;|#[xX][0-9A-Fa-f]+;|[A-Za-z][A-Za-z0-9]*;)"));
    const QChar isaret(0xFDD0);
    QString korunan = Govde;
    korunan.replace(isaret, QChar(QChar::ReplacementCharacter));
    // In "R&amp;D & co" only the first ampersand is marked; the second is followed by no name and
    // semicolon and stays ordinary text. This must come after the line above, which would
    // otherwise replace the marks just set.
    korunan.replace(varlik, QString(isaret));
    THtmlBelge kaynak(korunan);
    THtmlBelge hedef;
    // Only a holder for the result: its children are written at the end, not the div itself.
    THtmlDugum *kap = hedef.OgeOlustur(QStringLiteral("div"));
    hedef.Kok()->CocukEkle(kap);
    struct Is {
        const THtmlDugum *kaynak;
        THtmlDugum *hedef;
    };
    // An explicit stack instead of recursion, so the nesting depth of a received body does not use
    // up the call stack.
    std::vector<Is> yigin;
    // Pushed in reverse, because the last one pushed is taken first: children a, b, c go on as c,
    // b, a and come off in document order. A child's own content is therefore finished before its
    // next sibling.
    auto cocuklar = [&](const THtmlDugum *k, THtmlDugum *h) {
        std::vector<const THtmlDugum *> c;
        for (const THtmlDugum *d = k->IlkCocuk(); d; d = d->Sonraki())
            c.push_back(d);
        for (auto i = c.rbegin(); i != c.rend(); ++i)
            yigin.push_back({*i, h});
    };
    cocuklar(kaynak.Kok(), kap);
    while (!yigin.empty()) {
        const Is is = yigin.back();
        yigin.pop_back();
        const THtmlDugum *d = is.kaynak;
        // Nodes that are neither text nor elements, such as markup comments, match no branch and
        // are left out.
        if (d->MetinMi()) {
            is.hedef->CocukEkle(hedef.MetinOlustur(d->Metin()));
        } else if (d->OgeMi()) {
            if (atilir(d))
                continue;
            // A header of its own would start a new story in the editor.
            const TOgeKural *k = kural(d, true);
            if (!k) {
                // The children go to the parent of the dropped tag, in its place:
                // <font>x<b>y</b></font> becomes x<b>y</b>.
                cocuklar(d, is.hedef);   // unknown markup: its text stays
                continue;
            }
            THtmlDugum *yeni = hedef.OgeOlustur(QLatin1String(k->ad));
            // Of the newsroom's attributes only a valid text direction and the comment type of a
            // paragraph are carried over, both rebuilt from fixed values.
            const QString yon = d->Ozn(u"dir").toLower();
            if (yon == QLatin1String("rtl") || yon == QLatin1String("ltr") || yon == QLatin1String("auto"))
                yeni->OznAyarla(QStringLiteral("dir"), yon);
            if (yeni->AdEsit(u"p") && d->Ozn(u"type") == QLatin1String("comment"))
                yeni->OznAyarla(QStringLiteral("type"), QStringLiteral("comment"));
            yeni->KendiKapaliAyarla(false);
            is.hedef->CocukEkle(yeni);
            cocuklar(d, yeni);
        }
    }
    QString s;
    for (const THtmlDugum *d = kap->IlkCocuk(); d; d = d->Sonraki())
        THtmlBelge::Yaz(d, s);
    // The ampersands return only after the writing, so the writer does not get to treat them as
    // characters of the text.
    return s.replace(isaret, QLatin1Char('&'));
}

// Builds the header and paragraphs of one story. The same story must give the same string each
// time, because Birlestirilmis compares it with the last build to see whether the newsroom changed
// anything.
QString TMosAkisIsle::HaberParcasi(const TAkisHaber &Haber) const
{
    THtmlBelge b;
    THtmlDugum *kap = b.OgeOlustur(QStringLiteral("body"));
    b.Kok()->CocukEkle(kap);
    const QString crlf = QStringLiteral("\r\n");
    THtmlDugum *h1 = b.OgeOlustur(QStringLiteral("h1"));
    // The id ties the editor's story to the rundown's: Birlestirilmis reads it back to match the
    // two.
    h1->OznAyarla(QStringLiteral("id"), Haber.Kod);
    if (!Haber.Sayfa.isEmpty())
        h1->OznAyarla(QStringLiteral("name"), Haber.Sayfa);
    // The number goes before the heading as "[12]". AkisEditoreYukle composes the same text for
    // FSonBasliklar, so a change of form here must be made there too.
    if (FAyar.Mos_BasliktaSayfaGoster && !Haber.Sayfa.isEmpty()) {
        THtmlDugum *pn = b.OgeOlustur(QStringLiteral("pagenum"));
        pn->CocukEkle(b.MetinOlustur("[" + Haber.Sayfa + "]"));
        h1->CocukEkle(pn);
    }
    if (!Haber.Baslik.isEmpty())
        h1->CocukEkle(b.MetinOlustur(Haber.Baslik));
    h1->KendiKapaliAyarla(false);
    kap->CocukEkle(h1);
    kap->CocukEkle(b.MetinOlustur(crlf));
    // The body's paragraphs stand as they are; loose inline content is
    // gathered into paragraphs, so no paragraph ends up inside another.
    THtmlBelge ic(Haber.Metin);
    // The paragraph being filled, null when none is open. Text a, <b>b</b>, a div and text c give
    // a paragraph with a and b, the div, then a new paragraph with c.
    THtmlDugum *p = nullptr;
    bool bos = true;
    std::vector<const THtmlDugum *> dugumler;
    for (const THtmlDugum *d = ic.HikayeKabi()->IlkCocuk(); d; d = d->Sonraki())
        dugumler.push_back(d);
    for (const THtmlDugum *d : dugumler) {
        if (!d->OgeMi() && !d->MetinMi())
            continue;
        if (blokMu(d)) {
            kap->CocukEkle(b.Kopyala(d, true));
            p = nullptr;
            bos = false;
            continue;
        }
        if (!p) {
            // White space between two blocks must not open a paragraph of its own; inside an open
            // one it is kept.
            if (d->MetinMi() && d->Metin().trimmed().isEmpty())
                continue;
            p = b.OgeOlustur(QStringLiteral("p"));
            p->KendiKapaliAyarla(false);
            kap->CocukEkle(p);
            bos = false;
        }
        p->CocukEkle(b.Kopyala(d, true));
    }
    // A story without any content still gets one empty paragraph, so text can be entered below its
    // header.
    if (bos) {
        THtmlDugum *bosP = b.OgeOlustur(QStringLiteral("p"));
        bosP->KendiKapaliAyarla(false);
        kap->CocukEkle(bosP);
    }
    kap->CocukEkle(b.MetinOlustur(crlf));
    QString s;
    for (const THtmlDugum *d = kap->IlkCocuk(); d; d = d->Sonraki())
        THtmlBelge::Yaz(d, s);
    return s;
}

// Joins the stories without regard to the editor's content. AkisEditoreYukle makes the same string
// itself because it also keeps the single pieces.
QString TMosAkisIsle::EditorHtml(const TAkis &Akis) const
{
    QString s = QStringLiteral("<body>");
    for (const auto &h : Akis.Haberler)
        s += HaberParcasi(*h);
    return s + QStringLiteral("</body>");
}

// Merges the rundown into the editor's document. A story the newsroom left unchanged since the
// last build keeps the editor's version with its edits, a changed one is replaced, and the
// operator's own stories stay behind their predecessor. Parcalar receives the freshly built
// pieces, not the edited ones, as the base for the next comparison.
QString TMosAkisIsle::Birlestirilmis(const TAkis &Akis, const QString &Mevcut, QHash<QString, QString> &Parcalar) const
{
    // The editor's stories: a body-level h1 and what follows it up to the next one.
    THtmlBelge mevcut(Mevcut);
    THtmlDugum *kap = mevcut.HikayeKabi();
    QString once;   // anything before the first header
    struct THaber {
        QString kod;
        QString baslik;
        QString html;
    };
    std::vector<THaber> editor;
    for (THtmlDugum *d = kap->IlkCocuk(); d; d = d->Sonraki()) {
        // The header opens the new entry before it is written, so its markup belongs to its own
        // story and not to the one before.
        if (d->OgeMi() && d->AdEsit(u"h1"))
            editor.push_back({d->Ozn(u"id"), d->MetinIcerik(), QString()});
        THtmlBelge::Yaz(d, editor.empty() ? once : editor.back().html);
    }
    // Which built story each editor story is: by id; then, for ids the
    // story list may have renewed, by the header text, in order; then by
    // place when as many are left on both sides. The rest are the operator's.
    std::vector<QString> eslesen(editor.size());
    QHash<QString, bool> kullanildi;
    // An id counts once: when a story was copied within the editor, the second one with the same
    // id stays unmatched here.
    for (size_t i = 0; i < editor.size(); ++i)
        if (FSonParcalar.contains(editor[i].kod) && !kullanildi.contains(editor[i].kod)) {
            eslesen[i] = editor[i].kod;
            kullanildi.insert(editor[i].kod, true);
        }
    auto kalanKodlar = [&] {
        QStringList k;
        for (const QString &kod : FSonKodlar)
            if (!kullanildi.contains(kod))
                k << kod;
        return k;
    };
    {
        const QStringList kalan = kalanKodlar();
        // Only moves forward, so matches keep the order. With headings x, y, x left for A, B, C
        // and y, x in the editor, y takes B and x then takes C, not A.
        int j = 0;
        for (size_t i = 0; i < editor.size() && j < kalan.size(); ++i) {
            if (!eslesen[i].isEmpty())
                continue;
            for (int k = j; k < kalan.size(); ++k) {
                if (FSonBasliklar.value(kalan[k]) == editor[i].baslik) {
                    eslesen[i] = kalan[k];
                    kullanildi.insert(kalan[k], true);
                    j = k + 1;
                    break;
                }
            }
        }
    }
    {
        const QStringList kalan = kalanKodlar();
        std::vector<size_t> bos;
        for (size_t i = 0; i < editor.size(); ++i)
            if (eslesen[i].isEmpty())
                bos.push_back(i);
        // With equal numbers left, they are paired by position. With unequal numbers a pairing
        // would be a guess, so the remaining editor stories count as the operator's.
        if (int(bos.size()) == kalan.size())
            for (size_t k = 0; k < bos.size(); ++k)
                eslesen[bos[k]] = kalan[int(k)];
    }
    QHash<QString, QString> editorParca;
    QHash<QString, QStringList> eklenenler;   // operator's stories behind a built one ("" = first)
    // Stays empty until the first matched story, which files the operator's stories before it
    // under the empty key.
    QString onceki;
    for (size_t i = 0; i < editor.size(); ++i) {
        if (!eslesen[i].isEmpty()) {
            editorParca.insert(eslesen[i], editor[i].html);
            onceki = eslesen[i];
        } else {
            eklenenler[onceki] << editor[i].html;
        }
    }
    QString s = "<body>" + once + eklenenler.take(QString()).join(QString());
    for (const auto &h : Akis.Haberler) {
        const QString parca = HaberParcasi(*h);
        Parcalar.insert(h->Kod, parca);
        // The comparison is between two builds, not with the editor's text, so an edit by the
        // operator does not count as a change. A story missing from the editor is put in again
        // from the rundown.
        const bool degismedi = FSonParcalar.value(h->Kod) == parca && editorParca.contains(h->Kod);
        // Taking the piece out uses it once; a second story with the same id gets the built text.
        s += degismedi ? editorParca.take(h->Kod) : parca;
        s += eklenenler.take(h->Kod).join(QString());
    }
    // Stories behind one the newsroom removed go to the end.
    for (const QString &kod : FSonKodlar)
        s += eklenenler.take(kod).join(QString());
    return s + "</body>";
}

// Puts a rundown into the editor and makes it the active source, or clears the source when Akis is
// null. It gives up without touching the editor text if the rundown is removed or the source
// changes before the load.
void TMosAkisIsle::AkisEditoreYukle(TAkis *Akis, bool Birlestir)
{
    // The editor waits below: the rundown is looked up again after each wait,
    // and the build gives way when another source took the editor meanwhile.
    const TBeklemeBolgesi bolge(*this);
    const std::weak_ptr<TAkis> kimlik = Kimlik(Akis);
    if (Akis && kimlik.expired())
        return;
    const quint64 nesil = FKaynakNesil;
    const auto surer = [&] { return KimlikSira(kimlik) >= 0 && FKaynakNesil == nesil; };
    // Read before the list is emptied. The scroll position is kept only for a rebuild of the same
    // rundown; another one starts with -1.
    const int ust = Akis && Akis == FAkisAktifKaynak ? FEkran.HaberListeUstSatir() : -1;
    FEkran.HaberListeBosalt();
    if (Akis) {
        if (!surer())
            return;
        QHash<QString, QString> parcalar;
        QString html;
        // Merging needs the editor to hold a build of this very rundown; otherwise the remembered
        // pieces would belong to another script.
        if (Birlestir && Akis == FSonKaynak) {
            const QString mevcut = FEkran.EditorHtmlGetir();
            if (!surer())
                return;
            html = Birlestirilmis(*Akis, mevcut, parcalar);
        } else {
            html = QStringLiteral("<body>");
            for (const auto &h : Akis->Haberler) {
                const QString parca = HaberParcasi(*h);
                parcalar.insert(h->Kod, parca);
                html += parca;
            }
            html += QStringLiteral("</body>");
        }
        FEkran.EditorHtmlYukle(html);
        AkisAktifKaynakAyarla(Akis);
        // Set after AkisAktifKaynakAyarla, which clears it when the source changes.
        FSonKaynak = Akis;
        FSonKodlar.clear();
        FSonBasliklar.clear();
        for (const auto &h : Akis->Haberler) {
            FSonKodlar << h->Kod;
            // Has to equal the text content of the header in the editor: number 12 and heading
            // Weather give "[12]Weather" when numbers are shown.
            const bool sayfa = FAyar.Mos_BasliktaSayfaGoster && !h->Sayfa.isEmpty();
            FSonBasliklar.insert(h->Kod, (sayfa ? "[" + h->Sayfa + "]" : QString()) + h->Baslik);
        }
        FSonParcalar = std::move(parcalar);
    } else {
        AkisAktifKaynakAyarla(nullptr);
    }
    // Set directly, since AkisAktifTurAyarla would raise the generation once more.
    FAkisAktifTur = TAkisTur::atMos;
    FEkran.HaberListeGuncelle(ust);
}

// Builds at once when the last build is older than the interval, else restarts the timer, so a
// burst of messages ends in one build. At 1000 ms a change 1500 ms after the last build shows
// immediately, one after 400 ms waits for a quiet second.
void TMosAkisIsle::AkisEditorGuncelleSaatli()
{
    // The unsigned difference survives the wrap of the clock: a reading of 100 after a build at
    // 4294967196 gives 200.
    if (quint32(FTik() - FSonYapim) > quint32(FSaat.interval())) {
        MosGuncelleSaatTimer();
    } else {
        FSaat.stop();
        FSaat.start();
    }
}

void TMosAkisIsle::MosGuncelleSaatTimer()
{
    FSaat.stop();
    // Due inside a wait of a build or a message, or inside the editor's
    // flush: built once that is over.
    if (FBekleme > 0 || FEkran.EditorBekliyor()) {
        // A flag and not a count: however many builds fall due during the wait, one follows, with
        // the latest state.
        FYapimBekliyor = true;
        if (FBekleme == 0)
            EditorSonrasiPlanla();
        return;
    }
    Yap();
}

void TMosAkisIsle::Yap()
{
    // Without an active source there is nothing to follow: a build here
    // would wipe a document the operator opened meanwhile; nor while another
    // kind of source has the editor.
    if (!FAkisAktifKaynak || FAkisAktifTur != TAkisTur::atMos)
        return;
    AkisEditoreYukle(FAkisAktifKaynak, true);
    // Taken after the build, so the time it spent waiting for the editor does not count as age.
    FSonYapim = FTik();
}

// Hiding the banner also ends the active source and releases the FTP auto update, so it is more
// than a change of view. Showing it leaves the source as it is, which the caller must have set
// before.
void TMosAkisIsle::OtoGuncelPanelGoster(bool Goster)
{
    FEkran.OtoGuncelPanelGorunurAyarla(Goster);
    if (Goster)
        return;
    AkisAktifKaynakAyarla(nullptr);
    FEkran.FtpOtoGuncelBirak();
}

void TMosAkisIsle::AkisListeGuncelleMosClick()
{
    // Disabled while the request goes out to all sessions, so a click cannot start a second one.
    // Without a server nothing is requested.
    FEkran.AkisListeEtkinAyarla(false);
    if (FSunucu)
        FSunucu->MosMesaj_RoReqAll_TumOturumlar();
    FEkran.AkisListeEtkinAyarla(true);
}

void TMosAkisIsle::AkisListeMosDblClick(int Sira)
{
    if (Sira < 0 || Sira >= AkisSayisi())
        return;
    // Off while the build runs, so a second double-click cannot start another.
    // Messages arriving meanwhile are applied once all of it is done.
    const TBeklemeBolgesi bolge(*this);
    FEkran.AkisSecildi();
    FEkran.AkisListeEtkinAyarla(false);
    FEkran.EngineTakipBirak();
    // Rows may shift and the rundown may vanish while the build waits, so the row is found again
    // afterwards.
    const std::weak_ptr<TAkis> kimlik = FAkislar[size_t(Sira)];
    AkisEditoreYukle(FAkislar[size_t(Sira)].get());
    Sira = KimlikSira(kimlik);
    // The rundown is gone or another source won: the banner and highlight stay untouched, and only
    // the list is enabled again.
    if (Sira < 0 || FAkisAktifKaynak != FAkislar[size_t(Sira)].get()) {
        FEkran.AkisListeEtkinAyarla(true);
        return;
    }
    OtoGuncelPanelGoster(true);
    FEkran.AkisListeVurgula(Sira);
    if (FAyar.Mos_OtoGuncelOtoSec)
        FEkran.PromptOtoGuncelleAyarla(true);
    FEkran.AkisListeEtkinAyarla(true);
}

// Returns true only when the rundown was removed; a bad row, a refusal or a rundown that vanished
// during the question gives false.
bool TMosAkisIsle::AkisListeOgeSilMos(int Sira)
{
    if (Sira < 0 || Sira >= AkisSayisi())
        return false;
    // The newsroom may add, move or delete rundowns while the question is open.
    const std::weak_ptr<TAkis> kimlik = FAkislar[size_t(Sira)];
    if (!FEkran.Onayla(
            TDil::Dil(QStringLiteral("StdMain_DeleteSelectedRundown"), QStringLiteral("Delete selected rundown?"))))
        return false;
    Sira = KimlikSira(kimlik);
    if (Sira < 0)
        return false;
    AkisKaldir(Sira);
    // Selects the rundown that moved up into the row, or the new last one: with three rundowns,
    // removing row 2 selects row 1 and removing row 0 selects row 0.
    if (AkisSayisi() > 0)
        FEkran.AkisListeSec(Sira < AkisSayisi() ? Sira : Sira - 1);
    return true;
}

void TMosAkisIsle::MosAkislariKaydet(const QString &DizinCalisma) const
{
    // Borrowed pointers for the length of the call; FAkislar keeps the ownership.
    std::vector<const TAkis *> p;
    for (const auto &a : FAkislar)
        p.push_back(a.get());
    ::MosAkislariKaydet(MosAkisDizini(DizinCalisma), p);
}

void TMosAkisIsle::MosAkislariYukle(const QString &DizinCalisma)
{
    // The leading colons pick the free function, which the member of the same name would hide.
    // Loaded rundowns go behind those already in the list.
    for (auto &a : ::MosAkislariYukle(MosAkisDizini(DizinCalisma)))
        AkisEkle(std::move(a));
}

void TMosAkisIsle::MosAkislariSil()
{
    // Freeing them all (the window closing) leaves the banner and buttons alone.
    if (FAkisAktifKaynak) {
        FSaat.stop();
        // Cleared here first, so AkisKaldir does not meet an active rundown and hide the banner
        // through OtoGuncelPanelGoster.
        AkisAktifKaynakAyarla(nullptr);
    }
    // Removed from the end, so the remaining rows keep their numbers on screen and in FAkislar.
    while (AkisSayisi() > 0)
        AkisKaldir(AkisSayisi() - 1);
}
