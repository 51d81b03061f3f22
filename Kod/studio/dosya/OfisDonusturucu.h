#pragma once
// Word-processor documents (.docx, .doc, .rtf, .odt) to HTML through
// LibreOffice run headless as a separate process: an argument list, never a
// shell line; a private temporary folder with its own LibreOffice profile (so
// a LibreOffice the user has open is not involved); a time-out after which the
// whole process group is killed.
#include "studio/dosya/Ilerleme.h"

#include <QString>

class TOfisDonusturucu {
public:
    TOfisDonusturucu() = delete;

    // The converter program: empty = "soffice" (else "libreoffice") from PATH.
    // Set on the UI thread before an import starts.
    static void ProgramAyarla(const QString &program);
    // The program that would run; empty when none is installed. Any thread.
    static QString Program();
    static void ZamanAsimiAyarla(int msn);   // default 120 s
    static int ZamanAsimi();

    // The document as LibreOffice's HTML, colours carried as "color" styles,
    // tables without fixed widths.
    // Runs on the calling thread (a worker) and waits for the process. Throws
    // TBelgeHata: ProgramYok, ZamanAsimi, Iptal (process killed), Bozuk (no
    // output; the converter's own words go to the log).
    static QString HtmlyeDonustur(const QString &Dosya, const TIlerleme &ilerleme = {});

    // LibreOffice's HTML made ready for the script: font colours become spans
    // with a color style (the clean-up drops font elements). Any thread.
    static QString RenkleriKoru(const QString &Html);
    // Tables and their columns lose the converter's fixed widths (a share in
    // percent stays): laid out by the text, they read at prompter sizes. Any thread.
    static QString GenislikleriBirak(const QString &Html);
};
