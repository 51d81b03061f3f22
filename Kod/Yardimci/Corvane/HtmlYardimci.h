#pragma once
// Plain HTML text helpers of the Studio.
#include "Yardimci/Corvane/GenelYardimci.h"

#include <QString>

namespace Corvane {

// "#RRGGBB" with upper-case digits.
QString RenkHtml(quint8 R, quint8 G, quint8 B);
// The same for the red, green and blue bytes of an ARGB colour (alpha dropped).
QString RenkHtml(quint32 Renk);
// "#RRGGBB" of a value with red in the low byte (0x00BBGGRR).
QString BgrRenkHtml(int Renk);

// The plain text the HTML shows; paragraphs and line breaks become CR LF.
// Nothing referenced by the HTML (images, style sheets) is loaded.
QString HtmlDuzMetin(const QString &Html);
// "&", "<" and ">" escaped (existing entities are escaped again).
QString HtmlKodla(const QString &Metin);
// Html cut into text runs and tags (tag white space collapsed).
void HtmlParcala(const QString &Html, TMetinDizi &Parcalar);
// Html without font sizes (font size attributes, font-size declarations).
QString HtmlYaziBoyutSil(const QString &Html);

}   // namespace Corvane
