// Document and image services of TProYardimci: HTML clean-up before text
// enters the editor, the script file types, opening addresses, and the
// Base64 picture the engine sends back.
#include "Yardimci/ProYardimci.h"

#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "platform/Surec.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QUrl>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

// Every marked span goes, markers included; markers match with letter case.
QString AralikSil(const QString &metin, const QString &bas, const QString &son)
{
    return Corvane::AraliklariDegistir(metin, bas, son, QString(), true, true);
}

QString AralikDegistir(const QString &metin, const QString &bas, const QString &son, const QString &yeni)
{
    return Corvane::AraliklariDegistir(metin, bas, son, yeni, true, true);
}

// Closing tags are dropped or renamed whatever their letter case.
void KapanisDegistir(QString &metin, const QString &etiket, const QString &yeni = QString())
{
    metin.replace(etiket, yeni, Qt::CaseInsensitive);
}

// A list item whose nested list starts before the item's own end tag (or that
// has no end tag at all) is closed right before the nested list.
void ListeMaddeleriniKapat(QString &metin)
{
    const QString li = QStringLiteral("<li");
    const QString liSon = QStringLiteral("</li>");
    qsizetype p = 0;
    for (;;) {
        const qsizetype i = metin.indexOf(li, p);
        if (i < 0)
            break;
        const qsizetype c = metin.indexOf(liSon, i + 1);
        const qsizetype ul = metin.indexOf(QStringLiteral("<ul"), i + 1);
        const qsizetype ol = metin.indexOf(QStringLiteral("<ol"), i + 1);
        qsizetype n = -1;
        if (ul >= 0 && ol >= 0)
            n = std::min(ul, ol);
        else
            n = std::max(ul, ol);
        if (n < 0 || (c >= 0 && n >= c)) {
            p = i + 3;
        } else {
            metin.insert(n, liSon);
            p = n + 5;
        }
    }
}

}   // namespace

QString TProYardimci::EditorHtmlDuzelt(const QString &Html)
{
    QString s = Html;
    s = AralikSil(s, QStringLiteral("<style"), QStringLiteral("</style>"));
    s = AralikSil(s, QStringLiteral("<script>"), QStringLiteral("</script>"));
    s = AralikSil(s, QStringLiteral("<script "), QStringLiteral("</script>"));
    s = AralikSil(s, QStringLiteral("<font"), QStringLiteral(">"));
    KapanisDegistir(s, QStringLiteral("</font>"));
    s = AralikSil(s, QStringLiteral("<a "), QStringLiteral(">"));
    KapanisDegistir(s, QStringLiteral("</a>"));
    s = AralikSil(s, QStringLiteral("<img "), QStringLiteral(">"));
    s = AralikSil(s, QStringLiteral("<picture"), QStringLiteral("</picture>"));
    s = AralikSil(s, QStringLiteral("<link "), QStringLiteral(">"));
    s = AralikSil(s, QStringLiteral("<iframe"), QStringLiteral("</iframe>"));
    s = AralikDegistir(s, QStringLiteral("<div "), QStringLiteral(">"), QStringLiteral("<div>"));
    s = AralikSil(s, QStringLiteral("<meta "), QStringLiteral("/>"));
    s = AralikSil(s, QStringLiteral("<input"), QStringLiteral(">"));
    KapanisDegistir(s, QStringLiteral("</input>"));
    s = AralikSil(s, QStringLiteral("<svg"), QStringLiteral(">"));
    KapanisDegistir(s, QStringLiteral("</svg>"));
    s = AralikDegistir(s, QStringLiteral("<div"), QStringLiteral(">"), QStringLiteral("<none>"));
    KapanisDegistir(s, QStringLiteral("</div>"), QStringLiteral("</none>"));
    s = AralikDegistir(s, QStringLiteral("<textarea"), QStringLiteral(">"), QStringLiteral("<none>"));
    KapanisDegistir(s, QStringLiteral("</textarea>"), QStringLiteral("</none>"));
    ListeMaddeleriniKapat(s);

    // White space: each replacement runs once over the text, left to right,
    // and never looks again at what it produced.
    s.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    const QString crlf = QStringLiteral("\r\n");
    s.replace(QStringLiteral(" \r\n"), crlf);
    s.replace(QStringLiteral("\r\n "), crlf);
    s.replace(crlf.repeated(4), crlf.repeated(2));
    s.replace(crlf.repeated(3), crlf.repeated(2));
    for (int n : {9, 5, 3, 2})
        s.replace(QString(n, QLatin1Char(' ')), QStringLiteral(" "));
    return s;
}

bool TProYardimci::DosyaUzantiKontrol(const QString &Uzanti)
{
    static const std::array<QString, 9> turler = {
        QStringLiteral(".pravio"), QStringLiteral(".prompt"), QStringLiteral(".txt"),
        QStringLiteral(".htm"),    QStringLiteral(".html"),   QStringLiteral(".docx"),
        QStringLiteral(".pptx"),   QStringLiteral(".rtf"),    QStringLiteral(".pdf"),
    };
    const QString kucuk = Uzanti.toLower();
    return std::find(turler.begin(), turler.end(), kucuk) != turler.end();
}

void TProYardimci::AdreseGit(const QString &Adres, const QString &Komut, const QString &Parametre)
{
    // The desktop opens the address (xdg-open); there is no verb or parameter
    // list to hand over, and a failure is not the caller's concern.
    Q_UNUSED(Komut);
    Q_UNUSED(Parametre);
    if (Adres.isEmpty())
        return;
    platform::adresAc(QUrl::fromUserInput(Adres, QDir::currentPath()));
}

QByteArray TProYardimci::GoruntuKodla(const QImage &FmxBmp, double BoyutOran)
{
    const double oran = std::clamp(BoyutOran, 0.1, 1.0);
    if (FmxBmp.isNull())
        return QByteArray();   // nothing is written for an empty picture
    QImage kucuk;
    const QImage *kaynak = &FmxBmp;
    if (oran != 1.0) {
        // A picture never shrinks below one pixel, which PNG cannot hold.
        const int g = std::max(1, int(Yuvarla(FmxBmp.width() * oran)));
        const int y = std::max(1, int(Yuvarla(FmxBmp.height() * oran)));
        kucuk = FmxBmp.scaled(g, y, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        kaynak = &kucuk;
    }
    QByteArray png;
    QBuffer akis(&png);
    akis.open(QIODevice::WriteOnly);
    if (!kaynak->save(&akis, "PNG"))
        throw std::runtime_error("the picture could not be encoded as PNG");
    return png.toBase64();
}
