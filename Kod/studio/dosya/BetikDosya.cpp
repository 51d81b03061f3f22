#include "studio/dosya/BetikDosya.h"

#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/HtmlEditorYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "studio/dosya/BelgeHata.h"
#include "studio/dosya/OfisDonusturucu.h"
#include "studio/dosya/PptxBelge.h"
#include "studio/dosya/Studio.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <array>

namespace {

const std::array<const char *, 27> izinli = {
    ".pravio", ".prompt", ".htm",    ".html",     ".xhtml", ".docx", ".pptx", ".rtf", ".pdf",
    ".txt",    ".text",   ".md",     ".markdown", ".xml",   ".json", ".csv",  ".tsv", ".ini",
    ".cfg",    ".conf",   ".config", ".log",      ".yaml",  ".yml",  ".tex",  ".srt", ".vtt",
};
const std::array<const char *, 33> reddedilen = {
    ".jpg", ".jpeg", ".png", ".bmp", ".gif", ".webp", ".tiff", ".ico", ".exe", ".dll", ".msi",
    ".sys", ".bin",  ".dat", ".mp3", ".wav", ".ogg",  ".flac", ".mp4", ".mkv", ".avi", ".mov",
    ".mpg", ".mpeg", ".zip", ".rar", ".7z",  ".gz",   ".tar",  ".iso", ".psd", ".mdb", ".js",
};
const std::array<const char *, 6> kayitReddedilen = {".doc", ".docx", ".ppt", ".pptx", ".rtf", ".pdf"};

template <size_t N>
bool Icinde(const std::array<const char *, N> &liste, const QString &uzanti)
{
    return std::any_of(liste.begin(), liste.end(), [&](const char *u) { return uzanti == QLatin1String(u); });
}

const QString Satir = QStringLiteral("\r\n");

QString Dil(const char *anahtar, const char *varsayilan)
{
    return TDil::Dil(QString::fromLatin1(anahtar), QString::fromUtf8(varsayilan));
}

QString AcilamadiMesaj() { return Dil("StdMain_FileCannotOpen", "The file could not be opened!"); }

QString HataMesaj(TBelgeHataTur tur)
{
    switch (tur) {
    case TBelgeHataTur::Sifreli:
        return AcilamadiMesaj() + Satir + Satir + Dil("StdMain_FileEncrypted", "The file is protected by a password.");
    case TBelgeHataTur::YanlisTur:
        return AcilamadiMesaj() + Satir + Satir
               + Dil("StdMain_FileWrongType", "Its content does not match its file name extension.");
    case TBelgeHataTur::ProgramYok:
        return AcilamadiMesaj() + Satir + Satir
               + Dil("StdMain_ConverterMissing", "LibreOffice is needed to import this file, but it is not installed.");
    case TBelgeHataTur::ZamanAsimi:
        return AcilamadiMesaj() + Satir + Satir
               + Dil("StdMain_ConverterTimeout", "The conversion took too long and was stopped.");
    case TBelgeHataTur::Bozuk:
    case TBelgeHataTur::Iptal: break;
    }
    return AcilamadiMesaj();
}

TAcmaSonuc Hata(const QString &dosya, const QString &mesaj, const QString &neden)
{
    TProYardimci::GunlukYaz(QStringLiteral("Open failed: %1: %2").arg(dosya, neden));
    TAcmaSonuc s;
    s.Durum = TAcmaDurum::Hata;
    s.Dosya = dosya;
    s.Mesaj = mesaj;
    return s;
}

// The whole file, read in pieces so a long read reports and can stop.
QByteArray DosyaBaytlari(const QString &dosya, const TIlerleme &ilerleme, int bas, int son)
{
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly))
        throw TBelgeHata(TBelgeHataTur::Bozuk, f.errorString().toStdString());
    const qint64 boyut = f.size();
    QByteArray bayt;
    bayt.reserve(qsizetype(boyut));
    constexpr qint64 parca = 4 * 1024 * 1024;
    while (!f.atEnd()) {
        if (ilerleme.Iptal())
            throw TBelgeHata(TBelgeHataTur::Iptal, "cancelled");
        const QByteArray p = f.read(parca);
        if (p.isEmpty() && f.error() != QFile::NoError)
            throw TBelgeHata(TBelgeHataTur::Bozuk, f.errorString().toStdString());
        if (p.isEmpty())
            break;
        bayt += p;
        ilerleme.Adim(bayt.size(), boyut, bas, son);
    }
    return bayt;
}

// Text files: a byte-order mark decides; else UTF-8, and bytes that are not
// UTF-8 are read as Windows-1252 (older Windows editors). A file with NUL
// bytes and no UTF-16/32 mark is no text at all.
QString MetinCoz(const QByteArray &bayt)
{
    if (const auto bom = QStringConverter::encodingForData(bayt)) {
        QStringDecoder c(*bom);
        QString s = c.decode(bayt);
        if (s.startsWith(QChar(0xFEFF)))
            s.remove(0, 1);
        return s;
    }
    if (bayt.contains('\0'))
        throw TBelgeHata(TBelgeHataTur::YanlisTur, "binary content in a text file");
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString s = utf8.decode(bayt);
    if (!utf8.hasError())
        return s;
    QStringDecoder w1252("windows-1252");
    if (w1252.isValid())
        return w1252.decode(bayt);
    return QString::fromLatin1(bayt);
}

QByteArray Bas(const QString &dosya, qint64 n)
{
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? f.read(n) : QByteArray();
}

// The first bytes must be what the extension promises; an Office file that is
// an OLE container where a ZIP is expected is a password-protected one.
void IcerikKontrol(const QString &dosya, const QString &uzanti)
{
    const QByteArray bas = Bas(dosya, 1024);
    const bool zip = bas.startsWith("PK\x03\x04");
    const bool ole = bas.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    if (uzanti == u".docx" || uzanti == u".pptx" || uzanti == u".odt") {
        if (ole && uzanti != u".odt")
            throw TBelgeHata(TBelgeHataTur::Sifreli, "an encrypted Office container");
        if (!zip)
            throw TBelgeHata(TBelgeHataTur::YanlisTur, "not a ZIP container");
    } else if (uzanti == u".rtf") {
        QByteArray b = bas;
        if (b.startsWith("\xEF\xBB\xBF"))
            b.remove(0, 3);
        if (!b.trimmed().startsWith("{\\rtf"))
            throw TBelgeHata(TBelgeHataTur::YanlisTur, "no RTF header");
    } else if (uzanti == u".pdf") {
        if (!bas.contains("%PDF-"))
            throw TBelgeHata(TBelgeHataTur::YanlisTur, "no PDF header");
    }
}

// UTF-8 bytes of the script, counted only when the length leaves it open.
qint64 BetikBoyut(const QString &html)
{
    if (html.size() > TBetikDosya::EnBuyukBetik || html.size() * 3 <= TBetikDosya::EnBuyukBetik)
        return html.size();
    return html.toUtf8().size();
}

// Qt draws the last line of a page again on the next page when its paragraph
// goes on there: the clip hides it on paper, but the PDF's text holds it
// twice. So every paragraph that runs over a page end is split there, the
// second part without the space above it and out of its list (no new
// bullet); nothing moves on the page.
void SayfaSonundaBol(QTextDocument &belge)
{
    const QSizeF sayfa = belge.pageSize();
    if (sayfa.height() <= 0)
        return;
    // Splitting moves nothing, so the places can be found first and the
    // splits made from the end, where earlier positions stay true.
    QAbstractTextDocumentLayout *yerlesim = belge.documentLayout();
    QList<int> yerler;
    for (QTextBlock b = belge.begin(); b.isValid(); b = b.next()) {
        const qreal ust = yerlesim->blockBoundingRect(b).top();   // lays the block out
        const QTextLayout *tl = b.layout();
        if (!tl || tl->lineCount() < 2)
            continue;
        int onceki = int((ust + tl->lineAt(0).y()) / sayfa.height());
        for (int i = 1; i < tl->lineCount(); ++i) {
            const QTextLine satir = tl->lineAt(i);
            const int s = int((ust + satir.y()) / sayfa.height());
            if (s != onceki)
                yerler.append(b.position() + satir.textStart());
            onceki = s;
        }
    }
    if (yerler.isEmpty())
        return;
    QTextCursor imlec(&belge);
    imlec.beginEditBlock();
    for (auto y = yerler.crbegin(); y != yerler.crend(); ++y) {
        imlec.setPosition(*y);
        QTextBlock b = imlec.block();
        QTextBlockFormat ilk = b.blockFormat();
        QTextBlockFormat ikinci = ilk;
        ilk.setBottomMargin(0);
        ikinci.setTopMargin(0);
        ikinci.setTextIndent(0);
        QTextList *liste = b.textList();
        if (liste)
            ikinci.setIndent(liste->format().indent());
        imlec.insertBlock(ikinci);
        QTextCursor(b).setBlockFormat(ilk);
        if (liste)
            liste->remove(imlec.block());
    }
    imlec.endEditBlock();
    // Laid out again as a whole before printing.
    belge.setPageSize(QSizeF());
    belge.setPageSize(sayfa);
}

// "<p/>" is an empty element to our parser but an open one to the editor
// page's, which then puts the text after it inside: the two copies of the
// document would differ from the start. Imports are written with end tags.
bool KendiKapaliAc(THtmlBelge &belge)
{
    bool degisti = false;
    for (THtmlDugum *d = belge.Kok()->SonrakiSira(); d; d = d->SonrakiSira())
        if (d->OgeMi() && d->KendiKapali() && !THtmlBelge::BosOgeMi(d->Ad())) {
            d->KendiKapaliAyarla(false);
            degisti = true;
        }
    return degisti;
}

}   // namespace

int TBetikDosya::UzantiDurumuGetir(const QString &Uzanti)
{
    const QString u = Uzanti.toLower();
    if (Icinde(izinli, u))
        return 1;
    if (Icinde(reddedilen, u))
        return 0;
    return 2;
}

QString TBetikDosya::Uzanti(const QString &Dosya)
{
    const QString ad = QFileInfo(Dosya).fileName();
    const qsizetype nokta = ad.lastIndexOf(u'.');
    return nokta < 0 ? QString() : ad.mid(nokta);
}

bool TBetikDosya::KaydetUzantiGecerli(const QString &Dosya)
{
    return !Icinde(kayitReddedilen, Uzanti(Dosya).toLower());
}

QString TBetikDosya::DosyaAcBaslik() { return QStringLiteral("Open File"); }

QString TBetikDosya::DosyaAcFiltre()
{
    return FiltreCevir(QStringLiteral("Pravio Script|*.pravio|Prompter Script|*.prompt|Text|*.txt|HTML|*.htm;*.html|"
                                      "MS Word|*.docx|MS Powerpoint|*.pptx|Rich Text|*.rtf|PDF|*.pdf|All files|*.*"));
}

QString TBetikDosya::DosyaKaydetFiltre() { return FiltreCevir(QStringLiteral("Pravio script|*.pravio|All files|*.*")); }

QString TBetikDosya::DosyaKaydetPdfFiltre() { return FiltreCevir(QStringLiteral("PDF|*.pdf|All files|*.*")); }

QString TBetikDosya::FiltreCevir(const QString &Filtre)
{
    const QStringList p = Filtre.split(u'|');
    QStringList sonuc;
    for (qsizetype i = 0; i + 1 < p.size(); i += 2) {
        QStringList desenler = p[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &d : desenler)
            if (d == u"*.*")
                d = QStringLiteral("*");   // Qt's "*.*" misses names without a dot
        sonuc << p[i] + QStringLiteral(" (") + desenler.join(u' ') + u')';
    }
    return sonuc.join(QStringLiteral(";;"));
}

QString TBetikDosya::DuzMetinHtml(const QString &Metin)
{
    QString s = Corvane::HtmlKodla(Metin);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    s.replace(QStringLiteral("\n"), QStringLiteral("<br>\r\n"));
    return s;
}

TAcmaSonuc TBetikDosya::DosyaAc(const QString &Dosya, const TIlerleme &ilerleme)
{
    const QString uzanti = Uzanti(Dosya).toLower();
    if (UzantiDurumuGetir(uzanti) == 0)
        return Hata(Dosya, QStringLiteral("Unsupported file format!"), QStringLiteral("refused extension"));
    const QFileInfo fi(Dosya);
    if (!fi.isFile()) {
        TAcmaSonuc s;
        s.Durum = TAcmaDurum::DosyaYok;
        s.Dosya = Dosya;
        return s;
    }
    if (!BoyutUygun(fi.size()))
        return Hata(Dosya,
                    Dil("StdMain_FileTooBig", "File too big!") + Satir + Satir
                        + Dil("StdMain_FileLessThan", "File size must be less than %d MB.")
                              .replace(QStringLiteral("%d"), QString::number(EnBuyukDosya / 1024 / 1024)),
                    QStringLiteral("%1 bytes").arg(fi.size()));
    const bool yerel = uzanti == u".pravio" || uzanti == u".prompt";
    // An empty own script is what saving a new document writes, and plain text
    // is read as it is without a converter that could have failed: either opens
    // as an empty document.
    const bool duzMetin = uzanti == u".txt" || uzanti == u".text";
    if (fi.size() == 0 && !yerel && !duzMetin)
        return Hata(Dosya, Dil("StdMain_FileEmpty", "The file holds no text to import."), QStringLiteral("empty file"));
    QString html;
    try {
        ilerleme.Yuzde(0);
        if (yerel) {
            html = MetinCoz(DosyaBaytlari(Dosya, ilerleme, 0, 80));
        } else if (uzanti == u".htm" || uzanti == u".html" || uzanti == u".xhtml") {
            html = TProYardimci::EditorHtmlDuzelt(MetinCoz(DosyaBaytlari(Dosya, ilerleme, 0, 80)));
        } else if (uzanti == u".rtf" || uzanti == u".docx" || uzanti == u".doc" || uzanti == u".odt") {
            IcerikKontrol(Dosya, uzanti);
            html = TProYardimci::EditorHtmlDuzelt(TOfisDonusturucu::HtmlyeDonustur(Dosya, ilerleme));
        } else if (uzanti == u".pptx") {
            IcerikKontrol(Dosya, uzanti);
            TPptxBelge deste;
            if (!deste.DosyaYukle(Dosya, ilerleme)) {
                if (ilerleme.Iptal())
                    throw TBelgeHata(TBelgeHataTur::Iptal, "cancelled");
                throw TBelgeHata(TBelgeHataTur::Bozuk, "not a readable presentation");
            }
            html = deste.MetinGetir();
        } else if (uzanti == u".pdf") {
            IcerikKontrol(Dosya, uzanti);
            html = DuzMetinHtml(TStudio::DosyaPdfMetinGetir(Dosya, ilerleme));
        } else if (uzanti == u".txt" || uzanti == u".text") {
            html = DuzMetinHtml(MetinCoz(DosyaBaytlari(Dosya, ilerleme, 0, 80)));
        } else {
            html = TProYardimci::EditorHtmlDuzelt(MetinCoz(DosyaBaytlari(Dosya, ilerleme, 0, 80)));
        }
        if (ilerleme.Iptal())
            throw TBelgeHata(TBelgeHataTur::Iptal, "cancelled");
    } catch (const TBelgeHata &h) {
        if (h.Tur() == TBelgeHataTur::Iptal) {
            TProYardimci::GunlukYaz(QStringLiteral("Open cancelled: ") + Dosya);
            TAcmaSonuc s;
            s.Durum = TAcmaDurum::Iptal;
            s.Dosya = Dosya;
            return s;
        }
        return Hata(Dosya, HataMesaj(h.Tur()), QString::fromStdString(h.what()));
    } catch (const std::exception &h) {
        return Hata(Dosya, AcilamadiMesaj(), QString::fromStdString(h.what()));
    }

    // A script too large for the engine would never show on air.
    if (BetikBoyut(html) > EnBuyukBetik) {
        const qint64 bayt = html.toUtf8().size();
        return Hata(Dosya, Dil("StdMain_FileTooBig", "File too big!") + Satir + Satir + BetikBuyukMesaj(bayt),
                    QStringLiteral("%1 bytes of script").arg(bayt));
    }

    ilerleme.Yuzde(90);
    THtmlBelge belge(html);
    const bool stil = THtmlEditor_Yardimci::IceAktarimStilTemizle(belge, !yerel);
    if ((!yerel && KendiKapaliAc(belge)) || stil)
        html = belge.Yaz();
    // An import that shows no text is a failure, not an empty script.
    if (!yerel && !duzMetin && Corvane::Kirp(belge.HikayeKabi()->MetinIcerik()).isEmpty())
        return Hata(Dosya, Dil("StdMain_FileEmpty", "The file holds no text to import."),
                    QStringLiteral("no text after conversion"));

    TAcmaSonuc s;
    s.Durum = TAcmaDurum::Tamam;
    s.Dosya = Dosya;
    s.Html = html;
    s.Yerel = yerel;
    s.GecerliDosya = yerel ? Dosya : QString();
    s.Degisti = !yerel;
    s.SonDosya = Dosya;
    ilerleme.Yuzde(100);
    return s;
}

QString TBetikDosya::BetikBuyukMesaj(qint64 Bayt)
{
    const auto mb = [](qint64 b) { return QString::number(double(b) / (1024 * 1024), 'f', 1); };
    return Dil("StdMain_ScriptTooBig", "The script holds %1 MB; the teleprompter takes at most %2 MB.")
        .replace(QStringLiteral("%1"), mb(Bayt))
        .replace(QStringLiteral("%2"), mb(EnBuyukBetik));
}

bool TBetikDosya::KaydetmeYeriVar(const QString &GecerliDosya)
{
    return !GecerliDosya.isEmpty() && QFileInfo(GecerliDosya).absoluteDir().exists();
}

TKayitSonuc TBetikDosya::BetikKaydet(const QString &Dosya, const QString &Html)
{
    TKayitSonuc s;
    QSaveFile f(Dosya);
    const QByteArray bayt = Html.toUtf8();
    if (!f.open(QIODevice::WriteOnly) || f.write(bayt) != bayt.size() || !f.commit()) {
        const QString neden = f.errorString();
        f.cancelWriting();
        TProYardimci::GunlukYaz(QStringLiteral("Save failed: %1: %2").arg(Dosya, neden));
        s.Mesaj = Dil("StdMain_FileCannotSave", "The file could not be saved!") + Satir + Satir + neden;
        return s;
    }
    s.Tamam = true;
    return s;
}

QString TBetikDosya::BaskiHtml(const QString &Html) { return Corvane::HtmlYaziBoyutSil(Html); }

void TBetikDosya::BelgeYazdir(const QString &Html, QPagedPaintDevice &Hedef)
{
    QTextDocument belge;
    // Laid out for the device itself: sizes come out in the device's points,
    // and a document with a page size prints without Qt's page numbers.
    belge.documentLayout()->setPaintDevice(&Hedef);
    // The sizes were taken out; text is set in the usual print size.
    QFont yazi = belge.defaultFont();
    yazi.setPointSizeF(12);
    belge.setDefaultFont(yazi);
    belge.setHtml(BaskiHtml(Html));
    belge.setPageSize(QSizeF(Hedef.width(), Hedef.height()));
    SayfaSonundaBol(belge);
    belge.print(&Hedef);
}

TKayitSonuc TBetikDosya::PdfAktar(const QString &Html, const QString &Dosya)
{
    TKayitSonuc s;
    QSaveFile f(Dosya);
    if (f.open(QIODevice::WriteOnly)) {
        {
            QPdfWriter pdf(&f);
            pdf.setResolution(300);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                          QPageLayout::Millimeter));
            pdf.setCreator(QStringLiteral("Pravio Studio"));
            BelgeYazdir(Html, pdf);
        }
        if (f.error() == QFile::NoError && f.commit()) {
            s.Tamam = true;
            return s;
        }
    }
    const QString neden = f.errorString();
    f.cancelWriting();
    TProYardimci::GunlukYaz(QStringLiteral("PDF export failed: %1: %2").arg(Dosya, neden));
    s.Mesaj = Dil("StdMain_FileCannotSave", "The file could not be saved!") + Satir + Satir + neden;
    return s;
}
