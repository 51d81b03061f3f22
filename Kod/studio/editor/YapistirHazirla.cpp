#include "studio/editor/YapistirHazirla.h"

#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "studio/editor/EditorBicim.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// White space as the browser draws it: a run is one space, and at the inner
// or outer edge of a block or line break none. Office suites break their
// markup's lines inside the text, right after a heading's tag too; left in,
// the page may keep such a break as a hard space once text merges around it.
// Inside <pre> it all stays.
QString BoslukDaralt(const QString &html)
{
    static const QRegularExpression etiket(QStringLiteral("<[^>]*>"));
    static const QRegularExpression bosluk(QStringLiteral("[ \\t\\r\\n\\f]+"));
    static const QRegularExpression blok(
        QStringLiteral("^</?(p|h[1-6]|div|none|ul|ol|li|table|thead|tbody|tfoot|tr|td|th|caption|blockquote|"
                       "body|html|head|br|hr|center|dl|dt|dd)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pre(QStringLiteral("^<(/?)pre\\b"), QRegularExpression::CaseInsensitiveOption);

    QString sonuc;
    sonuc.reserve(html.size());
    int preIci = 0;
    // At a block's edge, or right after a drawn space: a space here is not drawn.
    bool kenar = true;
    qsizetype p = 0;
    const auto metinEkle = [&](QString metin, bool sonrakiBlok) {
        if (preIci > 0) {
            sonuc += metin;
            kenar = false;
            return;
        }
        metin.replace(bosluk, QStringLiteral(" "));
        if (kenar && metin.startsWith(u' '))
            metin.remove(0, 1);
        if (sonrakiBlok && metin.endsWith(u' '))
            metin.chop(1);
        if (!metin.isEmpty())
            kenar = metin.endsWith(u' ');
        sonuc += metin;
    };
    for (auto it = etiket.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString e = m.captured();
        const bool eBlok = blok.match(e).hasMatch();
        if (m.capturedStart() > p)
            metinEkle(html.mid(p, m.capturedStart() - p), eBlok);
        sonuc += e;
        if (const QRegularExpressionMatch pm = pre.match(e); pm.hasMatch())
            preIci = std::max(0, preIci + (pm.captured(1).isEmpty() ? 1 : -1));
        // An inline tag keeps what came before it: "<p><b> x" draws no space either.
        if (eBlok)
            kenar = true;
        p = m.capturedEnd();
    }
    if (p < html.size())
        metinEkle(html.mid(p), true);
    return sonuc;
}

}   // namespace

namespace TYapistirHazirla {

QString Hazirla(const QString &html, const QString &metin, TYapistirBicim bicim)
{
    if (bicim == TYapistirBicim::Temiz) {
        const QString duz = html.isEmpty() ? metin : Corvane::HtmlDuzMetin(html);
        return TEditorBicim::MetinHtml(duz);
    }
    if (html.isEmpty())
        return TEditorBicim::MetinHtml(metin);
    return BoslukDaralt(TProYardimci::EditorHtmlDuzelt(html));
}

}   // namespace TYapistirHazirla
