#include "studio/editor/YapistirHazirla.h"

#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/ProYardimci.h"
#include "studio/editor/EditorBicim.h"

namespace TYapistirHazirla {

QString Hazirla(const QString &html, const QString &metin, TYapistirBicim bicim)
{
    if (bicim == TYapistirBicim::Temiz) {
        const QString duz = html.isEmpty() ? metin : Corvane::HtmlDuzMetin(html);
        return TEditorBicim::MetinHtml(duz);
    }
    if (html.isEmpty())
        return TEditorBicim::MetinHtml(metin);
    return TProYardimci::EditorHtmlDuzelt(html);
}

}   // namespace TYapistirHazirla
