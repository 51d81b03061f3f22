#pragma once

// The script's style sheet: one CSS text built from the page colours, the active profile,
// the document options and the settings, in an editor and an engine variant. The text is
// a wire format (sent to the engine) and a file, so it is built byte for byte.

#include <QString>

class TAyar;

using TStilRenk = quint32;   // ARGB; the alpha byte is not written

struct TStilGirdi {
    // Passed by the main window.
    TStilRenk SayfaZemin = 0xFF000000;   // page background
    TStilRenk SayfaYazi = 0xFFFFFFFF;    // page text
    QString Font;                        // empty: "Arial, Helvetica, Sans-serif"
    bool Kalin = false;
    int FontBoyut = 170;    // pixels
    int BaslikOran = 100;   // percent; outside 40..120 gives 100
    QString Hizalama;       // CSS text-align value, may be empty
    QString SatirAralik = QStringLiteral("1.0");
    bool BuyukHarf = false;
    bool OzelMarjin = false;
    bool KelimeBol = false;
    bool CCRenkli = false;
    bool BaslikRenkOto = true;
    TStilRenk BaslikRenk = 0xFF000000;    // header text
    TStilRenk BaslikRenk2 = 0xFFFFFFFF;   // header background
    bool HaberciGoster = true;
    // Read from the settings by the builder.
    bool RtlAktif = false;
    int Marjin = 80;
    int BasBosluk = 0;
    QString ParaBosluk = QStringLiteral("0.1");   // em
    bool YorumAyiraclar = false;
    TStilRenk YorumRenkA = 0xFFEC1C24;
    TStilRenk YorumRenkB = 0xFFC3C3C3;
};

// The style-sheet text; motor: the engine variant (hidden stories and bookmarks removed).
QString StilMetniOlustur(const TStilGirdi &girdi, bool motor);

// Fills the inputs the settings hold (active profile and settings fields); the page
// colours, line spacing, upper case and own margins come from the window and stay as given.
void StilGirdiAyardan(const TAyar &ayar, TStilGirdi &girdi);
