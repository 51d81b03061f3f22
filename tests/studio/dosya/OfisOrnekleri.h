#pragma once
// Documents written by LibreOffice itself, for the import tests: Word (both
// formats), RTF, OpenDocument text and PDFs (plain and password-protected)
// from the HTML script in the test data, and a PowerPoint deck from the flat
// presentation there. Each is written by its own LibreOffice, all at once.
#include "studio/dosya/OfisDonusturucu.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <vector>

// Writes the named documents ("script.docx", "script.rtf", "script.odt",
// "script.pdf", "locked.pdf", "script.doc", "deck.pptx") into Dizin. Gives
// what went wrong, empty when every one is there.
inline QString OfisOrnekleriYaz(const QString &Dizin, const QStringList &Adlar)
{
    struct Is {
        const char *ad, *kaynak, *bicim, *giris;
    };
    // HTML is opened in Writer proper, which writes every text format.
    static const Is isler[] = {
        {"script.docx", "script.html", "docx:MS Word 2007 XML", "HTML (StarWriter)"},
        {"script.rtf", "script.html", "rtf", "HTML (StarWriter)"},
        {"script.odt", "script.html", "odt", "HTML (StarWriter)"},
        {"script.pdf", "script.html", "pdf:writer_pdf_Export", "HTML (StarWriter)"},
        {"locked.pdf", "script.html",
         "pdf:writer_pdf_Export:{\"EncryptFile\":{\"type\":\"boolean\",\"value\":\"true\"},"
         "\"DocumentOpenPassword\":{\"type\":\"string\",\"value\":\"secret\"}}",
         "HTML (StarWriter)"},
        {"deck.pptx", "deck.fodp", "pptx", "OpenDocument Presentation Flat XML"},
        {"script.doc", "script.html", "doc:MS Word 97", "HTML (StarWriter)"},
    };
    const QString veri = qEnvironmentVariable("PRAVIO_TEST_DATA") + u'/';
    const auto yol = [&](const QString &ad) { return Dizin + u'/' + ad; };
    QString hata;
    if (TOfisDonusturucu::Program().isEmpty())
        return QStringLiteral("LibreOffice (libreoffice-writer-nogui) is needed");
    for (const char *kaynak : {"script.html", "deck.fodp"})
        if (!QFile::exists(yol(kaynak)))
            QFile::copy(veri + kaynak, yol(kaynak));

    struct Calisan {
        const Is *is;
        QString cikti;
        std::unique_ptr<QProcess> p;
    };
    std::vector<Calisan> calisanlar;
    for (const Is &is : isler) {
        if (!Adlar.contains(QLatin1String(is.ad)))
            continue;
        const QString n = QString::number(calisanlar.size());
        Calisan c{&is, yol("out" + n), std::make_unique<QProcess>()};
        c.p->setProcessChannelMode(QProcess::MergedChannels);
        c.p->start(TOfisDonusturucu::Program(),
                   {"-env:UserInstallation=" + QUrl::fromLocalFile(yol("profile" + n)).toString(), "--headless",
                    "--norestore", QStringLiteral("--infilter=") + is.giris, "--convert-to", is.bicim, "--outdir",
                    c.cikti, yol(is.kaynak)});
        calisanlar.push_back(std::move(c));
    }
    for (Calisan &c : calisanlar) {
        if (!c.p->waitForFinished(180000) || c.p->exitCode() != 0)
            hata += "LibreOffice failed: " + QString::fromLocal8Bit(c.p->readAll()) + "\n";
        // LibreOffice names its output after the source.
        const QString kaynak = QString::fromLatin1(c.is->kaynak);
        const QString cikan =
            kaynak.left(kaynak.lastIndexOf(u'.') + 1) + QString::fromLatin1(c.is->ad).section(u'.', -1);
        QFile::rename(c.cikti + u'/' + cikan, yol(c.is->ad));
        if (!QFile::exists(yol(c.is->ad)))
            hata += QStringLiteral("no fixture %1\n").arg(c.is->ad);
    }
    return hata;
}
