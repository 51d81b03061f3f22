/*
 * Turns a PDF into one string with poppler: opening and password problems end the call before the
 * first page is read, then the pages are read in order and joined. Cancellation is tested once
 * before each page, so a page already begun is finished first. Nothing partial is returned: the
 * text gathered so far is lost when an exception leaves the loop.
 */
#include "studio/dosya/Studio.h"

#include "Yardimci/ProYardimci.h"
#include "studio/dosya/BelgeHata.h"

#include <QFileInfo>
#include <QVariant>

#include <poppler-qt6.h>

#include <mutex>

namespace {

// poppler's complaints about a damaged file go to the log, not to stderr.
void PopplerGunluk(const QString &mesaj, const QVariant &) { TProYardimci::GunlukYaz(QStringLiteral("PDF: ") + mesaj); }

QString SatirSonlariCrLf(QString metin)
{
    // Line ends are reduced to LF first, so no CR is doubled at the end: "a\r\nb\rc" becomes
    // "a\nb\nc" and then "a\r\nb\r\nc".
    metin.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    metin.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    metin.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return metin;
}

}   // namespace

QString TStudio::DosyaPdfMetinGetir(const QString &Dosya, const TIlerleme &ilerleme)
{
    if (!QFileInfo(Dosya).isFile())
        return QString();
    static std::once_flag bir;
    std::call_once(bir, [] { Poppler::setDebugErrorFunction(PopplerGunluk, QVariant()); });

    const std::unique_ptr<Poppler::Document> belge = Poppler::Document::load(Dosya);
    if (!belge)
        throw TBelgeHata(TBelgeHataTur::Bozuk, (Dosya + QStringLiteral(": not a readable PDF")).toStdString());
    if (belge->isLocked())
        throw TBelgeHata(TBelgeHataTur::Sifreli, (Dosya + QStringLiteral(": the PDF needs a password")).toStdString());
    QString sonuc;
    const int sayfalar = belge->numPages();
    for (int i = 0; i < sayfalar; ++i) {
        if (ilerleme.Iptal())
            throw TBelgeHata(TBelgeHataTur::Iptal, "cancelled");
        ilerleme.Adim(i, sayfalar);
        const std::unique_ptr<Poppler::Page> sayfa = belge->page(i);
        // A page poppler cannot give is skipped, and the text of the others is still returned.
        if (!sayfa)
            continue;
        QString metin = sayfa->text(QRectF());
        metin.remove(QChar(0xFFFE));
        // poppler ends the page's last line too; the page break is the empty line.
        if (metin.endsWith(u'\n'))
            metin.chop(metin.endsWith(QStringLiteral("\r\n")) ? 2 : 1);
        if (!metin.isEmpty())
            sonuc += SatirSonlariCrLf(metin) + QStringLiteral("\r\n\r\n");
    }
    ilerleme.Yuzde(100);
    return sonuc;
}
