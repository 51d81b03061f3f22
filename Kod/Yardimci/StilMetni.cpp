/*
 * Builds the script's CSS as one string from a filled TStilGirdi. StilGirdiAyardan first copies
 * the settings into that struct; StilMetniOlustur then turns each input into a small fragment,
 * often empty, and joins the fragments into rules in a fixed order. The helpers above them clean
 * free text, check the paragraph gap and mix colours, so odd settings are dealt with while the
 * text is built, not while they are copied.
 */
#include "Yardimci/StilMetni.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlYardimci.h"

#include <QRegularExpression>

namespace {

// Lines end in CR LF on every platform, since the text has to come out the same byte for byte.
const QString KSatir = QStringLiteral("\r\n");

// Texts from the settings files go into the CSS: nothing in them may end a rule.
QString CssTemiz(const QString &s)
{
    // Characters are dropped, not escaped: "Arial;}" becomes "Arial". A value made only of such
    // characters comes out empty, which is why callers test for empty after cleaning.
    QString t;
    t.reserve(s.size());
    for (QChar c : s) {
        if (c == u';' || c == u'{' || c == u'}' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        t += c;
    }
    return t;
}

// The paragraph gap must be a plain number of em; anything else gives the default.
QString ParaBosluk(const QString &s)
{
    // Passes "2", "0.5" and ".5"; an empty text, "1.", "-1" and "1,5" do not match and give the
    // default. The pattern is static, so it is compiled once.
    static const QRegularExpression sayi(QStringLiteral("^[0-9]*\\.?[0-9]+$"));
    return sayi.match(s).hasMatch() ? s : QStringLiteral("0.1");
}

// 0.6 x background + 0.4 x text, halves to even.
int Karisim(int zemin, int yazi)
{
    // Whole-number arithmetic in tenths avoids floating-point differences. For zemin 10 and yazi
    // 17: 60 + 68 = 128, so q is 12, r is 8 and the result is 13. Channels of 0..255 stay in that
    // range, as 2550 / 10 = 255.
    const int n = 6 * zemin + 4 * yazi;
    int q = n / 10;
    const int r = n % 10;
    if (r > 5 || (r == 5 && (q & 1)))
        ++q;
    return q;
}

}   // namespace

QString StilMetniOlustur(const TStilGirdi &g, bool motor)
{
    using Corvane::RenkHtml;
    const QString BG = RenkHtml(g.SayfaZemin);
    const QString FG = RenkHtml(g.SayfaYazi);
    const QString aralik = CssTemiz(g.SatirAralik);
    // The comparison is on text: "1.0" writes no rule, while "1" does write a line-height.
    const QString LH = !aralik.isEmpty() && aralik != QLatin1String("1.0")
                           ? QStringLiteral("  line-height: ") + aralik + u';'
                           : QString();
    const QString RTL = g.RtlAktif ? QStringLiteral("  direction: rtl; ") : QString();
    const QString MARGIN = g.OzelMarjin ? QStringLiteral("margin-left:%1px; margin-right:%1px;").arg(g.Marjin)
                                        : QStringLiteral("margin-left:8px; margin-right:8px;");
    const QString UPPER = g.BuyukHarf ? QStringLiteral("text-transform: uppercase;") : QString();
    const QString SIZE = QString::number(g.FontBoyut);
    QString FONT = CssTemiz(g.Font);
    // Tested after cleaning, so a font name that loses all its characters gets the fallback too.
    if (FONT.isEmpty())
        FONT = QStringLiteral("Arial, Helvetica, Sans-serif");
    const QString hiza = CssTemiz(g.Hizalama);
    const QString ALIGN = hiza.isEmpty() ? QString() : QStringLiteral("text-align:") + hiza + u';';
    const QString BOLD = g.Kalin ? QStringLiteral("font-weight: bold;") : QString();
    const QString WRAP = g.KelimeBol ? QStringLiteral(" word-wrap: break-word;") : QString();
    QString HGAP;
    // Values without a case, 0 and 3 among them, leave HGAP empty, and the headers keep the
    // renderer's own margins.
    switch (g.BasBosluk) {
    case 1: HGAP = QStringLiteral(" margin-top: 0.0em; margin-bottom: 0.0em; "); break;
    case 2: HGAP = QStringLiteral(" margin-top: 0.5em; margin-bottom: 0.25em; "); break;
    case 4: HGAP = QStringLiteral(" margin-top: 1.5em; margin-bottom: 0.75em; "); break;
    default: break;
    }
    // Both limits are included: 40 and 120 are kept, 39 and 121 give 100.
    const QString HSCALE = QString::number(g.BaslikOran >= 40 && g.BaslikOran <= 120 ? g.BaslikOran : 100);
    // Automatic headers swap the page colours: with a black page and white text they are black on
    // white. BaslikRenk and BaslikRenk2 are then not used.
    const QString HFG = g.BaslikRenkOto ? BG : RenkHtml(g.BaslikRenk);
    const QString HBG = g.BaslikRenkOto ? FG : RenkHtml(g.BaslikRenk2);
    const QString PRES = g.HaberciGoster ? QString() : QStringLiteral("  display: none; ");
    // The fragment is a complete rule with its own line end, so leaving it out leaves no blank
    // line in the sheet. CC below works the same way.
    const QString COMMENT = g.YorumAyiraclar
                                ? QStringLiteral("p[type=\"comment\"], comment, pi{  color: ") + RenkHtml(g.YorumRenkA)
                                      + QStringLiteral("; ") + QStringLiteral("  background-color: ")
                                      + RenkHtml(g.YorumRenkB) + QStringLiteral("; ") + u'}' + KSatir
                                : QString();
    const QString PG = ParaBosluk(g.ParaBosluk);
    // Carries both of its braces, unlike BM and BMB, which hold only the closing one; their
    // opening brace is written where the rule is put together.
    const QString DIS = motor ? QStringLiteral("{display: none;}") : QStringLiteral("{ opacity:0.66; color:#808080; }");
    const QString CC = g.CCRenkli ? QStringLiteral("cc {  color: cadetblue;}") + KSatir : QString();
    const QString BM =
        motor ? QStringLiteral("display: none;}")
              : QStringLiteral("  display: inline-block;   user-select: none;   vertical-align: middle; }");
    // The flag sign lies above U+FFFF and needs two QChars, so it is built with fromUcs4 from one
    // code point.
    const QString BMB =
        motor ? BM : QStringLiteral("content: \"") + QString::fromUcs4(U"\U0001F6A9", 1) + QStringLiteral("\"; } ");
    // With ARGB input a shift of 16 picks red, 8 green and 0 blue.
    auto kanal = [](TStilRenk r, int kayma) { return int((r >> kayma) & 0xFF); };
    const int pnR = Karisim(kanal(g.SayfaZemin, 16), kanal(g.SayfaYazi, 16));
    const int pnG = Karisim(kanal(g.SayfaZemin, 8), kanal(g.SayfaYazi, 8));
    const int pnB = Karisim(kanal(g.SayfaZemin, 0), kanal(g.SayfaYazi, 0));
    // This call takes red in the low byte, the reverse of TStilRenk, so the channels are packed
    // the other way round. Black page and white text give 102 for each channel, a dark grey.
    const QString PN = Corvane::BgrRenkHtml(pnR | (pnG << 8) | (pnB << 16));

    QString s;
    s.reserve(2048);
    s += "html {  background: " + BG + ";" + RTL + "} " + KSatir;
    s += "body {" + RTL + "  background: " + BG + ";" + "  background-color: " + BG + ";" + "  color: " + FG + ";" + LH
         + MARGIN + UPPER + "  font-size: " + SIZE + "px;" + "  font-family: " + FONT + "; " + ALIGN + BOLD + WRAP
         + "} " + KSatir;
    s += QStringLiteral("td, th {  resize: horizontal;} ") + KSatir;
    s += QStringLiteral("hr {  border: none;  height: 50px;  color: gray;  background-color: gray; } ") + KSatir;
    s += "h1 { " + HGAP + LH + "  font-size: " + HSCALE + "%;" + "  background-color: " + HBG + "; " + "  color: " + HFG
         + "; " + "  padding: 10px 10px;" + "}" + KSatir;
    // No line end is added here, so the storyPresenter rule follows on the same line. Adding one
    // would change the bytes of the sheet.
    s += QStringLiteral(" h1:empty { display: block !important; } ");
    s += "storyPresenter {display: inline-block; vertical-align: baseline; " + LH + PRES
         + "  background-color: red;   color: white; }" + KSatir;
    s += COMMENT;
    s += "p { margin-top: " + PG + "em; margin-bottom: " + PG + "em;" + LH + "}" + KSatir;
    s += "span {  display: inline; " + LH + "  vertical-align: baseline; }" + KSatir;
    // The line break uses the same gap as p, so a break and a new paragraph are spaced alike.
    s += "br { display: block; margin-top: " + PG + "em; margin-bottom: " + PG + "em;}" + KSatir;
    s += QStringLiteral("storyItem {  color: DodgerBlue; }") + KSatir;
    s += "[disabled]" + DIS + KSatir;
    s += QStringLiteral("hidden, .hidden {  display: none; }") + KSatir;
    s += CC;
    // BM closes this brace itself; in the engine variant the rule reads ".bookmark {display:
    // none;}".
    s += ".bookmark {" + BM + KSatir;
    s += ".bookmark.type-bookmark::before {" + BMB + KSatir;
    s += "pagenum {   color: " + PN + "; }" + KSatir;
    // The marker is made invisible and given no size, but it is not taken out with display: none,
    // so it stays part of the line it stands in.
    s += QStringLiteral("ccpointer {   display: inline;   overflow: hidden;   visibility: hidden; "
                        "  width: 0px;   height: 0px;   margin: 0;   padding: 0;   border: 0; "
                        "  font-size: 0;   line-height: 0;   letter-spacing: 0;   word-spacing: 0; }")
         + KSatir;
    return s;
}

void StilGirdiAyardan(const TAyar &a, TStilGirdi &g)
{
    // Values are copied as they are; limits, defaults and cleaning are applied in
    // StilMetniOlustur. An empty font or a ratio of 500 may therefore stand in the struct.
    g.Font = a.AktifProfil.Editor_DefaultFont;
    g.Kalin = a.AktifProfil.Editor_DefaultFontBold;
    g.FontBoyut = a.AktifProfil.Editor_DefaultFontSize;
    g.Hizalama = a.AktifProfil.Editor_DefaultFontAlign;
    g.BaslikOran = a.Editor_BaslikOran;
    g.KelimeBol = a.Editor_KelimeBol;
    g.CCRenkli = a.INews_CCRenkli;
    // The two colours after it are copied whatever this flag says, but they reach the sheet only
    // when it is false.
    g.BaslikRenkOto = a.Editor_BaslikRenkOto;
    g.BaslikRenk = a.Editor_BaslikRenk;
    g.BaslikRenk2 = a.Editor_BaslikRenk2;
    g.HaberciGoster = a.Mos_HaberciGoster;
    g.RtlAktif = a.Editor_RtlAktif;
    // Has an effect only when the caller has set OzelMarjin; otherwise the sheet uses 8px on both
    // sides.
    g.Marjin = a.Editor_DefaultMarjin;
    g.BasBosluk = a.Editor_BasBosluk;
    g.ParaBosluk = a.Editor_ParaBosluk;
    g.YorumAyiraclar = a.Mos_YorumAyiraclar;
    g.YorumRenkA = a.Mos_YorumAyiracRenkA;
    g.YorumRenkB = a.Mos_YorumAyiracRenkB;
}
