/*
 * Loads a newsroom queue through one FTP session and keeps its stories as cleaned HTML. A full
 * load enters the folder, parses the listing into stories, then downloads, splits and cleans them
 * one after another; an update lists again and reuses the stories whose listing line is unchanged.
 * FKilit guards the session, the folder, the last error and the story list; it is recursive
 * because the public methods call one another while holding it. The order is settings, login,
 * folder, then listing or transfer, and new settings close the session. FDosyalarDizin tells a
 * usable list from the remains of a broken load, which decides how an update may go on.
 */
#include "newsroom/InewsFtpYonetim.h"

#include "newsroom/MosXml.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using Kilit = std::lock_guard<std::recursive_mutex>;

// The text between the first `a` and the next `b` after it; empty when either is missing.
QString Arasi(const QString &metin, const QString &a, const QString &b)
{
    const int bas = metin.indexOf(a);
    if (bas < 0)
        return QString();
    const int ic = bas + a.size();
    const int son = metin.indexOf(b, ic);
    if (son < 0)
        return QString();
    return metin.mid(ic, son - ic);
}

// Passes an empty replacement, so the spans found between the two markers are cut rather than
// exchanged.
QString SpanSil(const QString &metin, const QString &a, const QString &b)
{
    return Corvane::AraliklariDegistir(metin, a, b, QString(), true, true);
}

// Story token: longer than 8 characters with exactly two ":".
bool HikayeAnahtariMi(const QString &kelime) { return kelime.size() > 8 && kelime.count(QLatin1Char(':')) == 2; }

// Shortens `satir` by the word it returns, which is what ends the loop in ListeCoz. The rest is
// trimmed because listings pad their columns: "a   b" gives "a" and leaves "b", where a plain cut
// would next return an empty word.
QString IlkKelimeKes(QString &satir)
{
    const int bosluk = satir.indexOf(QLatin1Char(' '));
    QString kelime;
    if (bosluk < 0) {
        kelime = satir;
        satir.clear();
    } else {
        kelime = satir.left(bosluk);
        satir = satir.mid(bosluk + 1).trimmed();
    }
    return kelime;
}

// Accepts both LF and CRLF. Blank lines are kept, including the one after a final line break, so
// callers skip them themselves.
QStringList Satirlar(const QString &metin)
{
    QStringList sonuc;
    for (QString s : metin.split(QLatin1Char('\n'))) {
        if (s.endsWith(QLatin1Char('\r')))
            s.chop(1);
        sonuc << s;
    }
    return sonuc;
}

}   // namespace

TInewsIcerikAyar TInewsIcerikAyar::AyardanAl()
{
    TInewsIcerikAyar a;
    a.CCGizle = Ayar.INews_CCGizle;
    a.BasliktaSayfaGoster = Ayar.Mos_BasliktaSayfaGoster;
    // Hiding without a single pair to look for counts as switched off.
    a.ParGizle = Ayar.Mos_ParGizle && Ayar.Mos_ParGizleMetinAdet > 0;
    // The array may be longer than the number in use: with a count of 3, only the first three
    // pairs are taken.
    a.ParGizleMetinDizi = Ayar.Mos_ParGizleMetinDizi.mid(0, Ayar.Mos_ParGizleMetinAdet);
    a.YorumAyiraclar = Ayar.Mos_YorumAyiraclar;
    a.YorumAyiracA = Ayar.Mos_YorumAyiracA;
    a.YorumAyiracB = Ayar.Mos_YorumAyiracB;
    a.Logging = Ayar.INews_Logging;
    a.LogAdres = Ayar.INews.Adres;
    return a;
}

TInewsFtpYonetim::TInewsFtpYonetim() = default;

// The flag is set before waiting for the lock, so a load that holds it stops before its next
// story; otherwise the destructor would wait for the whole queue.
TInewsFtpYonetim::~TInewsFtpYonetim()
{
    Kapaniyor();
    Kilit k(FKilit);
    FDosyalar.clear();
    FFtp.Kapat();
}

// Starts from the session's present settings so that the CA file and the time-out, which have
// their own setters, survive. Hazirla closes an open session, so the stored folder is void and
// must be entered again after the next login.
void TInewsFtpYonetim::BaglantiHazirla(const QString &Adres, int Port, const QString &Kullanici, const QString &Parola,
                                       bool FtpSecure, bool FtpPassive, bool FtpBinary, bool FtpSecureSSL)
{
    Q_UNUSED(FtpSecureSSL);   // TLS 1.2 or newer either way
    Kilit k(FKilit);
    TFtpAyar a = FFtp.Ayar();
    a.Adres = Adres;
    a.Port = Port;
    a.Kullanici = Kullanici;
    a.Parola = Parola;
    a.Guvenli = FtpSecure;
    a.Pasif = FtpPassive;
    a.Ikili = FtpBinary;
    FFtp.Hazirla(a);
    FAktifDizin.clear();
}

void TInewsFtpYonetim::IcerikAyarAta(const TInewsIcerikAyar &ayar)
{
    Kilit k(FKilit);
    FIcerik = ayar;
}

// Closes an open session like BaglantiHazirla, so it belongs before the login.
void TInewsFtpYonetim::CaDosyaAta(const QString &dosya)
{
    Kilit k(FKilit);
    TFtpAyar a = FFtp.Ayar();
    a.CaDosya = dosya;
    FFtp.Hazirla(a);
    FAktifDizin.clear();
}

void TInewsFtpYonetim::ZamanAsimiAta(int msn)
{
    Kilit k(FKilit);
    TFtpAyar a = FFtp.Ayar();
    a.ZamanAsimiMsn = msn;
    FFtp.Hazirla(a);
    FAktifDizin.clear();
}

// Called after a failed operation. A refused file or folder can leave the session open, and then
// the folder stays valid; once the session is gone the folder is forgotten, which AkisGuncelleDene
// takes as the sign to enter it again. Call HataYaz first, since its message may name the folder
// cleared here.
void TInewsFtpYonetim::Kesildi()
{
    if (!FFtp.Bagli())
        FAktifDizin.clear();
}

// Only the reason goes into FSonHata, because callers throw or show it; the name of the step goes
// to the log alone. The caller holds FKilit.
void TInewsFtpYonetim::HataYaz(const QString &is, const QString &neden)
{
    FSonHata = neden;
    TProYardimci::GunlukYaz(QStringLiteral("INews: ") + is + QStringLiteral(" failed: ") + neden);
}

// The caller holds FKilit. An open session is kept as it is, without a new login.
bool TInewsFtpYonetim::BaglanKilitli()
{
    if (FFtp.Bagli())
        return true;
    if (!FFtp.Baglan()) {
        HataYaz(QStringLiteral("Login to ") + FFtp.Ayar().Adres, FFtp.Hata());
        Kesildi();
        return false;
    }
    return true;
}

bool TInewsFtpYonetim::Baglan()
{
    Kilit k(FKilit);
    return BaglanKilitli();
}

// The stories and FDosyalarDizin stay, so a later update can reconnect and download only what
// changed in the meantime.
bool TInewsFtpYonetim::Baglanma()
{
    Kilit k(FKilit);
    FFtp.Kapat();
    FAktifDizin.clear();
    return true;
}

bool TInewsFtpYonetim::Aktif()
{
    Kilit k(FKilit);
    return FFtp.Bagli();
}

void TInewsFtpYonetim::AktifAyarla(bool aktif)
{
    if (!aktif) {
        Baglanma();
        return;
    }
    Kilit k(FKilit);
    if (!BaglanKilitli())
        throw EInewsHata(FSonHata);
}

// Not a pure getter: it stores the login folder when none is set, and AkisGuncelleKilitli, which
// refuses an empty folder, can then work on it.
QString TInewsFtpYonetim::AktifDizin()
{
    Kilit k(FKilit);
    if (FAktifDizin.isEmpty() && FFtp.Bagli())
        FAktifDizin = FFtp.GirisDizin();
    return FAktifDizin;
}

// Never logs in by itself. FAktifDizin changes only once the server has accepted the folder; after
// a refusal the old one stays if the session is still open, while a lost session clears it through
// Kesildi.
bool TInewsFtpYonetim::AktifDizinAc(const QString &dizin)
{
    Kilit k(FKilit);
    if (!FFtp.Bagli()) {
        HataYaz(QStringLiteral("Folder ") + dizin, QStringLiteral("Not connected."));
        return false;
    }
    if (!FFtp.DizinDene(dizin)) {
        HataYaz(QStringLiteral("Folder ") + dizin, FFtp.Hata());
        Kesildi();
        return false;
    }
    FAktifDizin = dizin;
    return true;
}

QString TInewsFtpYonetim::SonHata() const
{
    Kilit k(FKilit);
    return FSonHata;
}

// Looks for the story token word by word instead of by column. For "x 12:30:45 AB12CD34:0001:9
// Main News" the token is the third word, Kod becomes "AB12CD34", Ad "Main News" and Etiket the
// token followed by the name.
TINewsDosyaListe TInewsFtpYonetim::ListeCoz(const QString &liste)
{
    TINewsDosyaListe sonuc;
    for (const QString &ham : Satirlar(liste)) {
        QString satir = ham.trimmed();
        if (satir.isEmpty())
            continue;
        const QString ilk =
            satir.left(satir.indexOf(QLatin1Char(' ')) < 0 ? satir.size() : satir.indexOf(QLatin1Char(' ')));
        // Lines whose first word has "f" as its second character are left out. The size test comes
        // first because at(1) needs two characters.
        if (ilk.size() > 1 && ilk.at(1) == QLatin1Char('f'))
            continue;
        QString anahtar;
        while (!satir.isEmpty()) {
            const QString kelime = IlkKelimeKes(satir);
            // A bare time such as "12:30:45" also has two colons but is exactly 8 characters long,
            // so the length test passes over it.
            if (HikayeAnahtariMi(kelime)) {
                anahtar = kelime;
                break;
            }
        }
        // A line without a story token ("total 12", a stray line) names no
        // file; downloading it would fail and end the whole load.
        if (anahtar.isEmpty())
            continue;
        TINewsDosya d;
        // The whole line, untrimmed, is the identity of the story: AkisGuncelleKilitli compares it
        // for equality, so a change in one character makes the story download again.
        d.Tanim = ham.endsWith(QLatin1Char('\r')) ? ham.chopped(1) : ham;
        d.Ad = satir.trimmed();
        d.Etiket = anahtar + QLatin1Char(' ') + d.Ad;
        // The part before the first colon is the file name that DosyaIndir later asks the server
        // for.
        d.Kod = anahtar.left(anahtar.indexOf(QLatin1Char(':')));
        sonuc << d;
    }
    return sonuc;
}

QVector<TFtpListeOge> TInewsFtpYonetim::FtpListeCoz(const QString &liste)
{
    QVector<TFtpListeOge> sonuc;
    static const QRegularExpression bosluk(QStringLiteral("\\s+"));
    for (const QString &ham : Satirlar(liste)) {
        const QString satir = ham.trimmed();
        if (satir.isEmpty() || satir.startsWith(QLatin1String("total ")))
            continue;
        // Unix form: mode, links, owner, group, size, month, day, time or
        // year, then the name (which may hold spaces).
        QString kalan = satir;
        QStringList alanlar;
        // Peels off eight fields and leaves the rest untouched as the name: "drwxr-xr-x 2 a b 512
        // Jan 5 10:30 My Queue" leaves "My Queue". Splitting the whole line would lose the spacing
        // inside names.
        for (int i = 0; i < 8 && !kalan.isEmpty(); ++i) {
            const int b = kalan.indexOf(bosluk);
            if (b < 0) {
                alanlar << kalan;
                kalan.clear();
                break;
            }
            alanlar << kalan.left(b);
            kalan = kalan.mid(b).trimmed();
        }
        TFtpListeOge o;
        o.Satir = satir;
        // With fewer than nine fields nothing is left over, and the last field serves as the name;
        // a line of one word is its own name.
        o.Ad = kalan.isEmpty() ? alanlar.value(alanlar.size() - 1) : kalan;
        o.Dizin = satir.startsWith(QLatin1Char('d'));
        // A link is listed as "name -> target"; only the part before the arrow can be used as an
        // entry name. Links are not marked as folders, since their mode starts with "l".
        if (satir.startsWith(QLatin1Char('l')))
            o.Ad = o.Ad.section(QStringLiteral(" -> "), 0, 0);
        if (o.Ad == QLatin1String(".") || o.Ad == QLatin1String(".."))
            continue;
        sonuc << o;
    }
    return sonuc;
}

// An empty result has two meanings, and FSonHata tells them apart: it is cleared on success and
// set on failure. AkisYukle relies on this, so the clear must stay.
TINewsDosyaListe TInewsFtpYonetim::DosyaListesiGetir()
{
    Kilit k(FKilit);
    QByteArray veri;
    // Asked before the listing: a failed one may close the session.
    const bool bagli = FFtp.Bagli();
    if (!bagli || !FFtp.Listele(FAktifDizin, QStringLiteral("LIST -l --full-time"), veri)) {
        HataYaz(QStringLiteral("Listing of ") + FAktifDizin, bagli ? FFtp.Hata() : QStringLiteral("Not connected."));
        Kesildi();
        return {};
    }
    FSonHata.clear();
    return ListeCoz(QString::fromUtf8(veri));
}

// Reads from FAktifDizin, so the folder has to be entered first. Failures throw instead of
// returning an empty text, which could pass for an empty story.
QString TInewsFtpYonetim::DosyaMetinIndir(const QString &DosyaKod)
{
    Kilit k(FKilit);
    QByteArray veri;
    if (!FFtp.Bagli()) {
        HataYaz(QStringLiteral("Transfer of ") + DosyaKod, QStringLiteral("Not connected."));
        throw EInewsHata(FSonHata);
    }
    if (!FFtp.Indir(FAktifDizin, DosyaKod, veri)) {
        HataYaz(QStringLiteral("Transfer of ") + DosyaKod, FFtp.Hata());
        Kesildi();
        throw EInewsHata(FSonHata);
    }
    return QString::fromUtf8(veri);
}

// Works on plain text and touches no member. The markers are matched exactly, case included, and a
// missing part gives an empty field rather than an error.
TINewsDosya TInewsFtpYonetim::HikayeCoz(const QString &Veri, const QString &Baslik, const TInewsIcerikAyar &ayar)
{
    TINewsDosya d;
    d.Veri = Veri;
    const QString bas = Arasi(Veri, QStringLiteral("<head>"), QStringLiteral("</head>"));
    if (!bas.isEmpty()) {
        d.Veri_StoryID = Arasi(bas, QStringLiteral("<storyid>"), QStringLiteral("</storyid>")).trimmed();
        const QString meta = Arasi(bas, QStringLiteral("<meta "), QStringLiteral(">"));
        if (!meta.isEmpty()) {
            // Finds an attribute by name, ignoring case, among the words split at spaces. An entry
            // without "=" has no value but still sets `var`, which is how break and float are read
            // as mere presence.
            auto deger = [&](const QString &ad, bool *var) {
                for (const QString &oge : meta.split(QLatin1Char(' '))) {
                    const int esit = oge.indexOf(QLatin1Char('='));
                    const QString isim = esit < 0 ? oge : oge.left(esit);
                    if (isim.compare(ad, Qt::CaseInsensitive) == 0) {
                        if (var)
                            *var = true;
                        return esit < 0 ? QString() : oge.mid(esit + 1);
                    }
                }
                return QString();
            };
            d.Veri_MetaWords = deger(QStringLiteral("words"), nullptr).trimmed().toInt();
            d.Veri_MetaRate = deger(QStringLiteral("rate"), nullptr).trimmed().toInt();
            deger(QStringLiteral("break"), &d.Veri_MetaBreak);
            deger(QStringLiteral("float"), &d.Veri_MetaFloat);
        }
        // Words at a rate per minute, turned into seconds: 150 words at 180 give 150 * 60 / 180 =
        // 50. A missing or unreadable rate is 0 and gives 0 instead of a division by zero.
        d.Veri_MetaSure = d.Veri_MetaRate == 0 ? 0 : Yuvarla(d.Veri_MetaWords * 60.0 / d.Veri_MetaRate);
    }
    const QString alanlar = Arasi(Veri, QStringLiteral("<fields>"), QStringLiteral("</fields>"));
    const QString fSon = QStringLiteral("</f>");
    if (!alanlar.isEmpty()) {
        d.Veri_Presenter = Arasi(alanlar, QStringLiteral("<f id=presenter>"), fSon).trimmed();
        d.Veri_Title = Arasi(alanlar, QStringLiteral("<f id=title>"), fSon).trimmed();
        d.Veri_Sayfa = Arasi(alanlar, QStringLiteral("<f id=page-number>"), fSon).trimmed();
        d.Veri_VShot = Arasi(alanlar, QStringLiteral("<f id=v-shot>"), fSon).trimmed();
        d.Veri_VFormat = Arasi(alanlar, QStringLiteral("<f id=v-format>"), fSon).trimmed();
    } else {
        // The listing name stands in only when the story has no fields block. A block with an
        // empty title leaves the title empty, and no heading is written.
        d.Veri_Title = Baslik;
    }
    QString govde = Arasi(Veri, QStringLiteral("<body>"), QStringLiteral("</body>"));
    if (ayar.CCGizle) {
        // The form wrapped in a paragraph goes first; the bare pair below would also match inside
        // it and take the text before the paragraph could be recognised.
        govde = SpanSil(govde, QStringLiteral("<p><cc>"), QStringLiteral("</cc></p>"));
        govde = SpanSil(govde, QStringLiteral("<cc>"), QStringLiteral("</cc>"));
    }
    QString baslik;
    if (!d.Veri_Title.isEmpty()) {
        // The page goes into an attribute and a text: escaped here; title and
        // presenter are markup and get escaped by the DOM pass after clean-up.
        const QString sayfa = THtmlBelge::VarlikCoz(d.Veri_Sayfa);
        baslik = QStringLiteral("<h1 id=\"\"");
        if (!sayfa.isEmpty())
            baslik += QStringLiteral(" name=\"") + THtmlBelge::DegerKodla(sayfa) + QLatin1Char('"');
        baslik += QLatin1Char('>');
        if (ayar.BasliktaSayfaGoster && !sayfa.isEmpty())
            baslik += QStringLiteral("<pagenum>[") + THtmlBelge::MetinKodla(sayfa) + QStringLiteral("]</pagenum>");
        baslik += d.Veri_Title + QStringLiteral("</h1>\r\n");
    }
    if (!d.Veri_Presenter.isEmpty())
        baslik += QStringLiteral("<storyPresenter>") + d.Veri_Presenter + QStringLiteral("</storyPresenter>\r\n");
    d.Veri_Body = baslik + govde;
    return d;
}

// Without IcerikIndir the parser gets an empty text, so the record holds little more than Baslik
// as title and heading, with Yuklendi false. The settings are copied under the lock and the
// parsing uses the copy. A failed transfer throws through here.
TINewsDosya TInewsFtpYonetim::DosyaIndir(const QString &DosyaKod, const QString &Baslik, bool IcerikIndir)
{
    const QString veri = IcerikIndir ? DosyaMetinIndir(DosyaKod) : QString();
    TInewsIcerikAyar ayar;
    {
        Kilit k(FKilit);
        ayar = FIcerik;
    }
    TINewsDosya d = HikayeCoz(veri, Baslik, ayar);
    d.Yuklendi = IcerikIndir;
    return d;
}

// Both are cleared together, since a folder name left behind would declare the empty list a
// complete queue.
void TInewsFtpYonetim::DosyalariSil()
{
    Kilit k(FKilit);
    FDosyalar.clear();
    FDosyalarDizin.clear();
}

// Also makes Kok the active folder, which later listings and transfers use. FFtpListe is replaced
// only after a successful listing.
bool TInewsFtpYonetim::FtpListele(const QString &Kok)
{
    Kilit k(FKilit);
    if (!AktifDizinAc(Kok))
        return false;
    QByteArray veri;
    if (!FFtp.Listele(FAktifDizin, QStringLiteral("LIST"), veri)) {
        HataYaz(QStringLiteral("Listing of ") + FAktifDizin, FFtp.Hata());
        Kesildi();
        return false;
    }
    FFtpListe = FtpListeCoz(QString::fromUtf8(veri));
    return true;
}

QVector<TFtpListeOge> TInewsFtpYonetim::FtpListe() const
{
    Kilit k(FKilit);
    return FFtpListe;
}

// Considers only names that start with "." and appends exact matches to Liste without clearing it.
// Alt goes one level down, because the inner call passes false. The result counts the non-blank
// names in this folder, not the matches. An inner failure throws and ends the search, and inner
// calls move the active folder.
int TInewsFtpYonetim::FtpDizinleriListele(const QString &Ara, const QString &Kok, bool Alt, QStringList &Liste)
{
    Kilit k(FKilit);
    const QString kok = Kok.isEmpty() ? QStringLiteral("/") : Kok;
    if (!AktifDizinAc(kok))
        throw EInewsHata(FSonHata);
    QByteArray veri;
    if (!FFtp.IsimListele(FAktifDizin, veri)) {
        HataYaz(QStringLiteral("Listing of ") + FAktifDizin, FFtp.Hata());
        Kesildi();
        throw EInewsHata(FSonHata);
    }
    QStringList isimler;
    for (const QString &s : Satirlar(QString::fromUtf8(veri)))
        if (!s.trimmed().isEmpty())
            isimler << s.trimmed();
    for (const QString &ad : isimler) {
        if (!ad.startsWith(QLatin1Char('.')))
            continue;
        if (ad == Ara)
            Liste << kok + ad;
        else if (Alt)
            FtpDizinleriListele(Ara, kok + ad, false, Liste);
    }
    return isimler.size();
}

// Walks the tree in document order and edits it in place. In `<font><b onclick="x">A</b></font>`
// the font element is dissolved, b is visited next and loses its attribute, leaving `<b>A</b>`.
QString TInewsFtpYonetim::HtmlTemizle(const QString &html)
{
    // The script's own elements; anything else is reduced to its text, and
    // what would load, style or submit something goes with its content.
    static const char16_t *const izinli[] = {
        u"p",        u"div", u"blockquote", u"ul",      u"ol",      u"li",     u"h1",
        u"h2",       u"h3",  u"h4",         u"h5",      u"h6",      u"br",     u"b",
        u"i",        u"u",   u"em",         u"strong",  u"s",       u"sub",    u"sup",
        u"span",     u"pi",  u"cc",         u"pagenum", u"comment", u"hidden", u"storyPresenter",
        u"storyItem"};
    static const char16_t *const atilir[] = {
        u"script", u"style",  u"head",     u"title", u"object",   u"embed",    u"iframe",   u"img",  u"svg",
        u"math",   u"video",  u"audio",    u"link",  u"meta",     u"noscript", u"template", u"form", u"input",
        u"button", u"select", u"textarea", u"frame", u"frameset", u"applet",   u"base"};
    auto listede = [](const THtmlDugum *d, const auto &liste) {
        for (const char16_t *ad : liste)
            if (d->AdEsit(QStringView(ad)))
                return true;
        return false;
    };
    THtmlBelge belge(html);
    THtmlDugum *d = belge.Kok()->SonrakiSira();
    while (d) {
        if (!d->OgeMi() && !d->MetinMi()) {
            // The successor is fetched before the node is detached, because afterwards its links
            // no longer lead on through the document. Skipping the subtree matters too, as it
            // leaves with the node.
            THtmlDugum *sonraki = d->SonrakiSiraAtla();
            d->Ayir();
            d = sonraki;
            continue;
        }
        if (!d->OgeMi()) {
            d = d->SonrakiSira();
            continue;
        }
        // Must come before the test for allowed names: an element of this list would otherwise be
        // dissolved, and the content of a script would stay behind as text.
        if (listede(d, atilir)) {
            THtmlDugum *sonraki = d->SonrakiSiraAtla();
            d->Ayir();
            d = sonraki;
            continue;
        }
        if (!listede(d, izinli)) {
            // Its children take its place and are walked next.
            THtmlDugum *sonraki = d->IlkCocuk() ? d->IlkCocuk() : d->SonrakiSiraAtla();
            // Dissolving moves the children up, so the walk goes on with the first child; going
            // straight to the next sibling would leave the children unchecked.
            d->Coz();
            d = sonraki;
            continue;
        }
        std::vector<THtmlOznitelik> ozn;
        for (const THtmlOznitelik &o : d->Oznitelikler())
            if (!o.Ad.startsWith(QLatin1String("on"), Qt::CaseInsensitive))
                ozn.push_back(o);
        if (ozn.size() != d->Oznitelikler().size())
            d->OznitelikleriAyarla(std::move(ozn));
        d = d->SonrakiSira();
    }
    return belge.Yaz();
}

QString TInewsFtpYonetim::VeriDuzelt(const QString &Metin, const TInewsIcerikAyar &ayar)
{
    // The same hidden-text and comment steps as the MOS clean-up, on a copy of
    // the few settings they read (the record belongs to the UI thread).
    TAyar a;
    a.Mos_ParGizle = ayar.ParGizle;
    a.Mos_ParGizleMetinDizi = ayar.ParGizleMetinDizi;
    // Taken from the copied list, so count and list cannot disagree.
    a.Mos_ParGizleMetinAdet = int(ayar.ParGizleMetinDizi.size());
    a.Mos_YorumAyiraclar = ayar.YorumAyiraclar;
    a.Mos_YorumAyiracA = ayar.YorumAyiracA;
    a.Mos_YorumAyiracB = ayar.YorumAyiracB;
    return TMosXml::GizliVeYorumDuzelt(Metin, a);
}

QString TInewsFtpYonetim::VeriDuzelt(const QString &Metin) const
{
    Kilit k(FKilit);
    return VeriDuzelt(Metin, FIcerik);
}

int TInewsFtpYonetim::DosyaTanimSiraBul(const QString &Tanim) const
{
    Kilit k(FKilit);
    for (int i = 0; i < FDosyalar.size(); ++i)
        if (FDosyalar.at(i).Tanim == Tanim)
            return i;
    return -1;
}

// Runs the handler at once on the calling thread, which during a load or update holds FKilit. A
// handler that waits for another thread needing this lock would block both.
void TInewsFtpYonetim::DoDurum(const QString &Durum)
{
    if (OnDurum)
        OnDurum(this, Durum);
}

// Reads FIcerik without locking, so the caller must hold FKilit.
void TInewsFtpYonetim::HikayeLogla(const QString &metin)
{
    if (FIcerik.Logging)
        TProYardimci::LogInews(FIcerik.LogAdres, QString(), metin);
}

// Joins the bodies in queue order. Stories not yet downloaded have an empty body and add nothing,
// so this also serves in the middle of a load.
QString TInewsFtpYonetim::AkisMetinKilitli() const
{
    QString s;
    for (const TINewsDosya &d : FDosyalar)
        s += d.Veri_Body;
    return s;
}

QString TInewsFtpYonetim::AkisMetinGetir()
{
    Kilit k(FKilit);
    return AkisMetinKilitli();
}

TINewsDosyaListe TInewsFtpYonetim::Dosyalar()
{
    Kilit k(FKilit);
    return FDosyalar;
}

bool TInewsFtpYonetim::AkisYukle(const QString &AkisDizin, bool *Bos)
{
    if (Bos)
        *Bos = false;
    // Counted before waiting for the lock, so a load that holds it sees that
    // a newer one is waiting and gives way.
    const qint64 oturum = ++FAkisYukleOturum;
    Kilit k(FKilit);
    // Resets the flag on every way out, exceptions included. It is declared after the lock and so
    // destroyed before it: whoever gets the lock next finds the flag already false.
    struct Bitir {
        std::atomic<bool> &y;
        ~Bitir() { y = false; }
    } bitir{Yukleniyor};
    Yukleniyor = true;
    // Reset after the lock is held, so a cancel meant for the previous load does not stop this
    // one.
    FIptal = false;
    if (oturum != FAkisYukleOturum)
        return false;   // a newer load is waiting; this one never started
    if (!AktifDizinAc(AkisDizin))
        return false;
    // Until the load is through, the list is no whole queue.
    FDosyalarDizin.clear();
    FDosyalar = DosyaListesiGetir();
    // A listing that failed is an error, not an empty queue.
    if (FDosyalar.isEmpty() && !FSonHata.isEmpty())
        throw EInewsHata(FSonHata);
    // An empty queue counts as completely loaded; naming its folder lets updates pick up stories
    // that appear later.
    if (FDosyalar.isEmpty()) {
        FDosyalarDizin = AkisDizin;
        if (Bos)
            *Bos = true;
        return false;
    }
    const int n = FDosyalar.size();
    const QString alan = TDil::Dil(QStringLiteral("Main_FtpReceiving"), QStringLiteral("FTP Receiving"));
    // The lock keeps other threads from changing the folder here, but a handler called on this
    // thread can re-enter through the recursive lock, so it is tested on each round.
    for (int i = 0; i < n && FAktifDizin == AkisDizin; ++i) {
        if (FKapaniyor)
            return false;
        // Keeps the finished stories and marks the list as usable. Stopped at i = 5 of 40, stories
        // 0 to 4 stay, and the next update sees the other 35 lines as new and downloads them.
        if (FIptal) {
            FDosyalar.resize(i);
            FDosyalarDizin = AkisDizin;
            DoDurum(QStringLiteral("FTP receiving aborted by user!"));
            return true;
        }
        DoDurum(alan + QStringLiteral(": ") + QString::number(i) + QStringLiteral(" / ") + QString::number(n));
        const TINewsDosya d = DosyaIndir(FDosyalar.at(i).Kod, FDosyalar.at(i).Ad, true);
        // A newer load may have been counted during the transfer, or a handler may have shortened
        // the list; the story just received is then dropped, and FDosyalarDizin stays empty.
        if (oturum != FAkisYukleOturum || i >= FDosyalar.size()) {
            DoDurum(QStringLiteral("FTP received!"));
            return true;
        }
        // Only the body is taken over; the listing fields, Tanim above all, stay for later
        // comparison. VeriDuzelt works on the raw markup, so HtmlTemizle also filters whatever
        // that step produces.
        FDosyalar[i].Veri_Body = HtmlTemizle(VeriDuzelt(d.Veri_Body, FIcerik));
        HikayeLogla(d.Veri_Body);
        // Index 10 means eleven stories are in. The growing steps limit how often the whole text
        // is joined, and a queue of ten or fewer is not reported early.
        if (OnAkisYukleniyor && (i == 10 || i == 20 || i == 30 || i == 60 || i == 120 || i == 250))
            OnAkisYukleniyor(this, AkisMetinKilitli());
    }
    if (FAktifDizin != AkisDizin)
        return false;
    FDosyalarDizin = AkisDizin;
    DoDurum(TDil::Dil(QStringLiteral("Main_FtpReceived"), QStringLiteral("FTP received")) + QStringLiteral(": ")
            + QString::number(n));
    return true;
}

// The caller holds FKilit. The new list is built apart and replaces FDosyalar only at the end, so
// an exception from a listing or transfer leaves the old stories in place.
bool TInewsFtpYonetim::AkisGuncelleKilitli()
{
    if (Yukleniyor || FAktifDizin.isEmpty() || !FFtp.Bagli())
        return false;
    QByteArray veri;
    // A failed listing is an error, not an empty queue: the open script stays.
    if (!FFtp.Listele(FAktifDizin, QStringLiteral("LIST -l --full-time"), veri)) {
        HataYaz(QStringLiteral("Listing of ") + FAktifDizin, FFtp.Hata());
        Kesildi();
        throw EInewsHata(FSonHata);
    }
    TINewsDosyaListe yeni = ListeCoz(QString::fromUtf8(veri));
    // Stories removed at the end move no others: with A, B, C held and A, B listed, the positions
    // still match and only the size shows the change.
    bool degisti = yeni.size() < FDosyalar.size();
    int sayi = 0;
    const QString alan = TDil::Dil(QStringLiteral("Main_FtpReceiving"), QStringLiteral("FTP Receiving"));
    // Each listing line is looked up once, not searched for: a pass over a
    // queue of thousands runs every few seconds. The first story held under
    // a line is the one it keeps, as a search from the top would find it.
    QHash<QString, int> sira;
    sira.reserve(FDosyalar.size());
    // insert() overwrites, so running backwards leaves the lowest index: a line held at 2 and 5
    // ends up as 2.
    for (int i = int(FDosyalar.size()) - 1; i >= 0; --i)
        sira.insert(FDosyalar.at(i).Tanim, i);
    for (int i = 0; i < yeni.size(); ++i) {
        const int a = sira.value(yeni.at(i).Tanim, -1);
        if (a >= 0) {
            // Takes over the complete old record with its body, which saves the download. A new
            // position alone still counts as a change, because the joined text follows the queue
            // order.
            yeni[i] = FDosyalar.at(a);
            if (a != i)
                degisti = true;
            continue;
        }
        degisti = true;
        ++sayi;
        DoDurum(alan + QStringLiteral("..."));
        const TINewsDosya d = DosyaIndir(yeni.at(i).Kod, yeni.at(i).Ad, true);
        yeni[i].Veri_Body = HtmlTemizle(VeriDuzelt(d.Veri_Body, FIcerik));
        yeni[i].Yuklendi = true;
        HikayeLogla(yeni[i].Veri_Body);
    }
    if (degisti) {
        FDosyalar = yeni;
        // The number shown counts downloads, so a pass that only moved or removed stories reports
        // 0.
        DoDurum(TDil::Dil(QStringLiteral("Main_FtpReceived"), QStringLiteral("FTP received")) + QStringLiteral(": ")
                + QString::number(sayi));
    }
    return degisti;
}

bool TInewsFtpYonetim::AkisGuncelle()
{
    Kilit k(FKilit);
    return AkisGuncelleKilitli();
}

bool TInewsFtpYonetim::AkisGuncelleDene(bool *degisti, QString *metin, const TInewsTakip *Takip)
{
    // Does not wait, so the update thread is never held up by a running load. On the loading
    // thread itself the recursive lock would succeed, which is why Yukleniyor is tested as well.
    // When false is returned, the outputs are not written.
    std::unique_lock<std::recursive_mutex> k(FKilit, std::try_to_lock);
    if (!k.owns_lock() || Yukleniyor)
        return false;
    const bool butun = !FDosyalarDizin.isEmpty();
    if (Takip && (!FFtp.Bagli() || FAktifDizin.isEmpty())) {
        // Taken up again with the settings of the moment: the queue whose
        // stories are held, which then stay, so only what changed meanwhile
        // is downloaded; after a failed load, the queue the editor shows.
        const QString kuyruk = butun ? FDosyalarDizin : Takip->Kuyruk;
        if (kuyruk.isEmpty())
            return false;
        if (!butun)
            FDosyalar.clear();   // part of a queue is no base to compare with
        // Done only without a session, since new settings would close an open one. The content
        // settings below are taken over in both cases.
        if (!FFtp.Bagli())
            BaglantiHazirla(Takip->Adres, Takip->Port, Takip->Kullanici, Takip->Parola, Takip->FtpSecure,
                            Takip->FtpPassive, Takip->FtpBinary, false);
        FIcerik = Takip->Icerik;
        if (!BaglanKilitli() || !AktifDizinAc(kuyruk))
            throw EInewsHata(FSonHata);
        // Set only after the folder was entered. With stories held, the update below fetches the
        // differences; with the list cleared, it downloads the whole queue.
        FDosyalarDizin = kuyruk;
        TProYardimci::GunlukYaz(QStringLiteral("INews: auto update connected again to ") + Takip->Adres
                                + QStringLiteral(", queue ") + kuyruk);
    } else if (!butun && !FDosyalar.isEmpty()) {
        return false;   // a failed load's part, which its loader drops
    }
    const bool d = AkisGuncelleKilitli();
    if (degisti)
        *degisti = d;
    // Filled even when nothing changed, and under the same lock as the update, so the text matches
    // the list just compared.
    if (metin)
        *metin = AkisMetinKilitli();
    return true;
}
