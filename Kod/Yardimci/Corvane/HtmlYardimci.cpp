#include "Yardimci/Corvane/HtmlYardimci.h"

#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace Corvane {

namespace {

// A document that never reads what the HTML refers to: no files, no
// network, no style sheets or images.
class KaynaksizBelge : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &) override { return QVariant(); }
};

QString hex2(quint8 b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

}   // namespace

QString RenkHtml(quint8 R, quint8 G, quint8 B) { return u'#' + hex2(R) + hex2(G) + hex2(B); }

QString RenkHtml(quint32 Renk) { return RenkHtml(quint8(Renk >> 16), quint8(Renk >> 8), quint8(Renk)); }

QString BgrRenkHtml(int Renk)
{
    // At least six digits; callers pass 24-bit values (0x00BBGGRR).
    const QString t = QStringLiteral("%1").arg(quint32(Renk), 6, 16, QLatin1Char('0')).toUpper();
    return u'#' + t.mid(4, 2) + t.mid(2, 2) + t.mid(0, 2);
}

QString HtmlDuzMetin(const QString &Html)
{
    if (Html.isEmpty())
        return QString();
    KaynaksizBelge belge;
    belge.setHtml(Html);
    QString metin = belge.toPlainText();
    // Paragraphs and line breaks read as CR LF, as the callers expect.
    metin.replace(QChar::ParagraphSeparator, u'\n');
    metin.replace(QChar::LineSeparator, u'\n');
    metin.replace(QChar::Nbsp, u' ');
    metin.replace(u'\n', QLatin1String("\r\n"));
    return metin;
}

QString HtmlKodla(const QString &Metin) { return XmlKodla(Metin); }

void HtmlParcala(const QString &Html, TMetinDizi &Parcalar)
{
    Parcalar.clear();
    int p = 1;
    int bas = 0, son = 0;
    while (AralikBul(Html, p, QStringLiteral("<"), QStringLiteral(">"), bas, son)) {
        if (bas > p)
            Parcalar.append(Html.mid(p - 1, bas - p));
        Parcalar.append(BoslukSadelestir(Html.mid(bas - 1, son - bas + 1)));
        p = son + 1;
    }
    Parcalar.append(Html.mid(p - 1));
}

namespace {

// Deletes every "font-size:" declaration value. A value in px is cut up to
// its "px"; any other unit only up to the end of the declaration, so the
// next declaration survives.
QString yaziBoyutuCikar(const QString &parca)
{
    static const QString bas = QStringLiteral("font-size:");
    QString s = parca;
    qsizetype konum = 0;
    for (;;) {
        const qsizetype b = s.indexOf(bas, konum);
        if (b < 0)
            break;
        const qsizetype arama = b + bas.size();
        qsizetype sinir = s.size();
        for (QChar c : {QChar(u';'), QChar(u'"')}) {
            const qsizetype i = s.indexOf(c, arama);
            if (i >= 0)
                sinir = std::min(sinir, i);
        }
        const qsizetype px = s.indexOf(QLatin1String("px"), arama);
        const qsizetype sonu = (px >= 0 && px < sinir) ? px + 2 : sinir;
        s.remove(b, sonu - b);
        konum = b;
    }
    return s;
}

}   // namespace

QString HtmlYaziBoyutSil(const QString &Html)
{
    TMetinDizi parcalar;
    HtmlParcala(Html, parcalar);
    for (QString &p : parcalar) {
        if (p.startsWith(QLatin1String("<font ")))
            p = AraliklariDegistir(p, QStringLiteral(" size=\""), QStringLiteral("\""), QString(), true, true);
        if (p.contains(QLatin1String(" style=\"")))
            p = yaziBoyutuCikar(p);
    }
    return parcalar.join(QString());
}

}   // namespace Corvane
