#pragma once
// A PowerPoint presentation read slide by slide from its ZIP container, and
// the HTML page made of it, in which titles become story headers. Any
// thread; one object is used by one thread at a time.
#include "studio/dosya/Ilerleme.h"

#include <QList>
#include <QString>

struct TPptxBelge {
    struct TMetinParca {
        QString Yazi;   // the run's text; CR LF for a line break
        bool YaziBR = false;
        QString PrLang;
        QString PrFont;
        int PrFontBoyut = 0;   // points
        bool PrBold = false, PrItalik = false, PrAltCizgi = false;
        int PrGirinti = 0;
        QString PrRenk;   // six hexadecimal digits, else empty
        QString MetinGetir() const;
    };
    struct TParagraf {
        QList<TMetinParca> MetinParcalar;
        QString PrIndent, PrBuFont, PrBuChar;
        QString MetinGetir() const;
    };
    struct TSlaytBolum {
        QList<TParagraf> Paragraflar;
        QString PrBaslikTuru;   // placeholder type: "title", "ctrTitle", "subTitle", ...
        QString PrBaslikBoyut;
        int PrOffX = 0, PrOffY = 0, PrExtX = 0, PrExtY = 0;   // EMU
        QString MetinGetir() const;
    };
    struct TSlayt {
        QList<TSlaytBolum> SlaytBolumler;
        int Sayfa = 0;
        QString MetinGetir() const;
    };

    QList<TSlayt> Slaytlar;   // indexed by slide number; gaps stay empty
    QString DosyaKonum;       // not filled by the loader

    // False when the file is missing, not a ZIP file, or the load was
    // cancelled (ilerleme); true otherwise, also when no slide could be read.
    // Unreadable or oversized slides are skipped with a log line.
    bool DosyaYukle(const QString &Dosya, const TIlerleme &ilerleme = {});
    // Parses one slide's XML into Slaytlar[Sayfa]; a slide that is not
    // well-formed is skipped (false).
    bool SlaytOku(int Sayfa, const QString &Xml);
    // The deck as one HTML page. Text and attribute values are HTML-escaped.
    QString MetinGetir() const;

    // A slide entry may unpack to at most this, all slides together to the
    // second: a small file must not be able to fill the memory.
    static constexpr qint64 EnBuyukSlayt = 64LL * 1024 * 1024;
    static constexpr qint64 EnBuyukToplam = 256LL * 1024 * 1024;
};
