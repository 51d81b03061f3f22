/*
 * Asks the release server for its feed and tells the user whether another version is out.
 * SonSurumDenetle is the full check with boxes, and SiteSurumVeriGetir hands over just the release
 * element; both go through surumIste, which builds the request, sends it with NetGetir and cuts
 * the element out of the reply. Answers normally come later on the event loop, but with no server
 * set the callback runs before the call returns. The server address is one shared string, read
 * afresh for each request.
 */
#include "Yardimci/ProYardimci.h"

#include "Yardimci/AyarOrtak.h"
#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace {

// Handed out by reference so that SurumSunucuAta can assign through it; it starts with the address
// given at build time.
QString &sunucu()
{
    static QString s = QStringLiteral(PRAVIO_SURUM_SUNUCU);
    return s;
}

// Text between a marker and the next quotation mark.
QString Ozellik(const QString &eleman, const QString &ad)
{
    // The leading blank keeps a name from matching the tail of a longer one. In <Release
    // Version="4.0"> the marker is found at 8 and is 10 long, so the value runs from 18 to the
    // quote at 21: 4.0.
    const QString bas = QLatin1Char(' ') + ad + QStringLiteral("=\"");
    const qsizetype i = eleman.indexOf(bas);
    if (i < 0)
        return QString();
    const qsizetype b = i + bas.size();
    const qsizetype j = eleman.indexOf(QLatin1Char('"'), b);
    return j < 0 ? QString() : eleman.mid(b, j - b);
}

}   // namespace

void TProYardimci::SurumSunucuAta(const QString &Adres) { sunucu() = Adres.trimmed(); }

QString TProYardimci::SurumSunucu() { return sunucu(); }

QString TProYardimci::SurumIstekAdres()
{
    QString kok = sunucu();
    // The path below begins with a slash, so all trailing ones go, even when there are several.
    while (kok.endsWith(QLatin1Char('/')))
        kok.chop(1);
    return kok + QStringLiteral("/download/pravio/release.xml?") + Corvane::RastgeleMetin(8, true, false, true, false);
}

QString TProYardimci::SurumIstekGovde()
{
    const TAyarOrtak *a = AyarOrtakGetir();
    // The codes come from files anyone can edit: encoded, so "&" can't add a field.
    const auto kod = [](const QString &m) { return QString::fromLatin1(QUrl::toPercentEncoding(m)); };
    return QStringLiteral("fv=") + QLatin1String(ProgramSurum) + QStringLiteral("&fd=")
           + kod(a ? a->AktifDil : QString()) + QStringLiteral("&sd=") + kod(a ? a->SistemDil : QString());
}

TProYardimci::TSurumBilgi TProYardimci::SurumCoz(const QString &Yanit)
{
    TSurumBilgi b;
    // The element keeps its own tags: the attributes sit in the opening one, and SonSurumDenetle
    // parses the element a second time from this text alone.
    b.Eleman = Corvane::AraliktakiniAl(Yanit, 1, QStringLiteral("<Release"), QStringLiteral("</Release>"), false);
    b.Surum = Ozellik(b.Eleman, QStringLiteral("Version"));
    b.Tarih = Ozellik(b.Eleman, QStringLiteral("Date"));
    b.AnaSayfa = Corvane::AraliktakiniAl(b.Eleman, 1, QStringLiteral("<HomePage>"), QStringLiteral("</HomePage>"), true)
                     .trimmed();
    return b;
}

bool TProYardimci::SurumYeni(const TSurumBilgi &Bilgi)
{
    // Versions are tested for difference, not order, so a lower number in the feed counts too.
    // Dates compare as text, which works for year-month-day: "2020-01-02" passes, "2020-01-01" and
    // an empty date do not.
    return !Bilgi.Surum.isEmpty() && Bilgi.Surum != QLatin1String(ProgramSurum)
           && Bilgi.Tarih > QLatin1String("2020-01-01");
}

void TProYardimci::NetGetir(const QString &Adres, const QString &Metot, const QString &Parametre, QObject *Baglam,
                            std::function<void(const QString &, bool)> Sonuc, int ZamanAsimiMs)
{
    // As a child of Baglam the manager dies with it, taking the reply and the connection along;
    // that is what keeps Sonuc from being called for a window already gone.
    auto *ag = new QNetworkAccessManager(Baglam);
    // The body goes as it is, with no header of the program's own.
    QNetworkRequest istek{QUrl(Adres)};
    istek.setTransferTimeout(ZamanAsimiMs);
    // Redirects are followed, but not from https down to http.
    istek.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *yanit = ag->sendCustomRequest(istek, Metot.toLatin1(), Parametre.toUtf8());
    QObject::connect(yanit, &QNetworkReply::finished, ag, [ag, yanit, Sonuc] {
        // An HTTP error page is a reply like any other; only a transport failure is not.
        const bool httpVar = yanit->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        // A 404 has a status code, so its page is passed on as text with hata false. A host that
        // does not resolve has none: hata is true and the text is Qt's error message.
        const bool hata = yanit->error() != QNetworkReply::NoError && !httpVar;
        const QString metin = hata ? yanit->errorString() : QString::fromUtf8(yanit->readAll());
        // Deferred because this runs inside the reply's own signal. The text has been copied out
        // by now, so Sonuc needs neither object.
        yanit->deleteLater();
        ag->deleteLater();
        if (Sonuc)
            Sonuc(metin, hata);
    });
}

namespace {

// The release element, or on a transport failure its cause (Eleman empty).
void surumIste(QObject *Baglam, std::function<void(const QString &Eleman, const QString &Hata)> Sonuc)
{
    if (sunucu().isEmpty()) {
        TProYardimci::GunlukYaz(QStringLiteral("Release check: no release server set"));
        // Both texts empty means no release and no transport error, the same result as a reply
        // without a release element.
        if (Sonuc)
            Sonuc(QString(), QString());
        return;
    }
    TProYardimci::NetGetir(TProYardimci::SurumIstekAdres(), QStringLiteral("POST"), TProYardimci::SurumIstekGovde(),
                           Baglam, [Sonuc](const QString &yanit, bool hata) {
                               if (hata)
                                   TProYardimci::GunlukYaz(QStringLiteral("Release check failed: ") + yanit);
                               if (Sonuc)
                                   Sonuc(hata ? QString() : TProYardimci::SurumCoz(yanit).Eleman,
                                         hata ? yanit : QString());
                           });
}

}   // namespace

void TProYardimci::SiteSurumVeriGetir(QObject *Baglam, std::function<void(const QString &)> Sonuc)
{
    // The cause of a failure is dropped here; surumIste has already logged it.
    surumIste(Baglam, [Sonuc](const QString &eleman, const QString &) {
        if (Sonuc)
            Sonuc(eleman);
    });
}

void TProYardimci::SonSurumDenetle(bool Sessiz, QObject *Baglam, std::function<void(bool)> Sonuc)
{
    // Without a server there is nothing to read: the operator who asked is told so.
    if (sunucu().isEmpty() && !Sessiz) {
        GunlukYaz(QStringLiteral("Release check: no release server set"));
        MesajServis().Bilgi(qobject_cast<QWidget *>(Baglam), TDil::Dil(QStringLiteral("Main_NoReleaseServer"),
                                                                       QStringLiteral("No release server is set.")));
        if (Sonuc)
            Sonuc(false);
        return;
    }
    if (!Sessiz)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    // Turns null if Baglam is destroyed. A Baglam that is no widget also leaves sahip null, and
    // the boxes then have no owner.
    QPointer<QObject> b(Baglam);
    surumIste(Baglam, [Sessiz, Sonuc, b](const QString &eleman, const QString &hata) {
        if (!Sessiz)
            QApplication::restoreOverrideCursor();
        const TSurumBilgi bilgi = SurumCoz(eleman);
        QWidget *sahip = qobject_cast<QWidget *>(b.data());
        bool yeni = false;
        // Covers a transport failure, an error page and a feed without a Version alike; only the
        // first brings a text in hata.
        if (bilgi.Surum.isEmpty()) {
            if (Sessiz)
                GunlukYaz(QStringLiteral("Release check: no release in the server's reply"));
            else {
                // The operator who asked learns why: no network, a name that does not resolve, a refusal.
                QString metin =
                    TDil::Dil(QStringLiteral("Main_ServerNotRead"), QStringLiteral("The server could not be read!"));
                if (!hata.isEmpty())
                    metin += QStringLiteral("\r\n\r\n") + hata;
                MesajServis().Hata(sahip, metin);
            }
        } else if (SurumYeni(bilgi)) {
            // Set before the question, so Sonuc reports the release whatever the operator answers.
            yeni = true;
            if (!Sessiz) {
                const QString crlf = QStringLiteral("\r\n");
                // The key is the status-bar mark's too, whose text ends in "!":
                // the version follows the words, not the exclamation.
                QString yeniMetin =
                    TDil::Dil(QStringLiteral("StdMain_NewReleased"), QStringLiteral("New version released")).trimmed();
                // "Released !" loses its mark here and the blank before it in the trim below,
                // giving "Released: 4.0". The second test catches the full-width mark.
                while (yeniMetin.endsWith(QLatin1Char('!')) || yeniMetin.endsWith(QChar(0xFF01)))
                    yeniMetin.chop(1);
                const QString metin = yeniMetin.trimmed() + QStringLiteral(": ") + bilgi.Surum + crlf + crlf
                                      + TDil::Dil(QStringLiteral("Main_NewUsing"), QStringLiteral("You are using"))
                                      + QStringLiteral(": ") + QLatin1String(ProgramSurum) + crlf + crlf + crlf
                                      + TDil::Dil(QStringLiteral("Main_NewOpenPage"),
                                                  QStringLiteral("Do you want open the product page?"));
                if (MesajServis().Sor(sahip, metin) == TMesajCevap::Evet) {
                    // The address comes from the network: only a web page is handed to the desktop.
                    const QUrl u(bilgi.AnaSayfa);
                    // AdreseGit also accepts local paths, so a bare file name in the feed would
                    // open a file here. It has no scheme and is only logged, as is an empty page;
                    // QUrl lowers the scheme, so "HTTPS" passes.
                    if (u.isValid() && (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http")))
                        AdreseGit(bilgi.AnaSayfa);
                    else
                        GunlukYaz(QStringLiteral("Release check: product page is not a web address: ")
                                  + bilgi.AnaSayfa);
                }
            }
        } else if (!Sessiz) {
            MesajServis().Bilgi(sahip,
                                TDil::Dil(QStringLiteral("Main_ServerNoUpdate"), QStringLiteral("No new updates.")));
        }
        // Reached after any box has been closed, so a caller that is not silent waits for the
        // operator's answer too.
        if (Sonuc)
            Sonuc(yeni);
    });
}
