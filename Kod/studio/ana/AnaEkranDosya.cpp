/*
 * Opens, saves, prints and exports the script document shown in the editor. The menu, drop and
 * external routes ask about unsaved changes through EditorDosyaDegistiKontrol, save if told to,
 * and only then call EditorDosyaAc or EditorDosyaYeni, which replace the document without asking.
 * FDosyaAdi is the state they share: the path that Save writes to, empty for a new document. A
 * false result from a save stops whatever would have replaced the document. The routes that ask or
 * load also hold a TeslimTutucu on FUcu until they return.
 */
#include "studio/ana/AnaEkran.h"

#include "platform/PencereUcu.h"
#include "platform/Surec.h"
#include "studio/ana/Simgeler.h"
#include "studio/dosya/BetikDosya.h"
#include "studio/dosya/IceAktarmaIsi.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/Corvane/Nesneler.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>

void TAnaEkran::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TAnaEkran::dropEvent(QDropEvent *e)
{
    QStringList dosyalar;
    // Links that are not local files are skipped here, though dragEnterEvent accepts them. A drop
    // of such links alone gives an empty list, which DosyaBirakildi ignores.
    for (const QUrl &u : e->mimeData()->urls())
        if (u.isLocalFile())
            dosyalar << u.toLocalFile();
    DosyaBirakildi(dosyalar);
    e->acceptProposedAction();
}

void TAnaEkran::DosyaBirakildi(const QStringList &Dosyalar)
{
    if (Dosyalar.isEmpty())
        return;
    // Of several dropped files only the first is opened, as the editor holds one document.
    const QString ilk = Dosyalar.first().trimmed();
    // suffix() gives the last part without its dot, so "haber.v2.txt" is checked as ".txt" and a
    // name without a suffix as ".".
    const QString uzanti = QStringLiteral(".") + QFileInfo(ilk).suffix();
    if (TProYardimci::DosyaUzantiKontrol(uzanti))
        EditorDosyaAc_Harici(ilk);
}

// Gives no value when nothing has changed. Callers compare the result with Vazgec and Evet, and an
// empty optional equals neither, so they go straight on without a question or a save.
std::optional<TMesajCevap> TAnaEkran::EditorDosyaDegistiKontrol()
{
    if (!FEditor->Degisti())
        return std::nullopt;
    return MesajServis().Sor(
        this, TDil::Dil(QStringLiteral("StdMain_EditorSaveChanges"), QStringLiteral("Save changes?")), true);
}

// Returns true only when the new document is in the editor. On failure or cancel nothing of the
// old document has been touched yet. The wait below runs an event loop, so this method can be
// entered again, and the Calisiyor test turns such a call away.
bool TAnaEkran::EditorDosyaAc(const QString &Dosya)
{
    if (FIceAktarma->Calisiyor())
        return false;
    // A second start's file waits for this one (opened afterwards, not refused).
    const platform::PencereUcu::TeslimTutucu tut(FUcu);
    // The window waits in its own loop, so the converter never holds the
    // screen; the dialog keeps the operator from starting anything else. It
    // goes with the work, so its delayed show can never cover the result.
    std::optional<TAcmaSonuc> sonuc;
    {
        QEventLoop dongu;
        QProgressDialog ilerleme(
            TDil::Dil(QStringLiteral("StdMain_FileOpening"), QStringLiteral("Opening the file...")),
            TDil::Dil(QStringLiteral("Main_Cancel"), QStringLiteral("Cancel")), 0, 100, this);
        ilerleme.setObjectName(QStringLiteral("IceAktarmaIlerleme"));
        ilerleme.setWindowTitle(QLatin1String(ProgramBaslik));
        ilerleme.setWindowModality(Qt::WindowModal);
        // A file that opens within 400 ms shows no dialog at all.
        ilerleme.setMinimumDuration(400);
        // With auto close and auto reset on, the dialog would vanish at 100 percent, before Bitti
        // has brought the result.
        ilerleme.setAutoClose(false);
        ilerleme.setAutoReset(false);
        ilerleme.setValue(0);
        // Keeps a copy of the result, because the signal's reference need not outlive the call,
        // and then ends the wait.
        const auto b1 = connect(FIceAktarma, &TIceAktarmaIsi::Bitti, &dongu, [&](const TAcmaSonuc &s) {
            sonuc = s;
            dongu.quit();
        });
        const auto b2 = connect(FIceAktarma, &TIceAktarmaIsi::Ilerleme, &ilerleme, [&ilerleme](int yuzde) {
            // A negative percentage means the progress is unknown: a range of 0 to 0 turns the bar
            // into a busy indicator. The next real percentage restores the normal range.
            if (yuzde < 0) {
                ilerleme.setRange(0, 0);
            } else {
                ilerleme.setRange(0, 100);
                ilerleme.setValue(yuzde);
            }
        });
        // Cancel only asks the job to stop. The loop still waits for Bitti, so a cancelled job
        // also ends through its result.
        connect(&ilerleme, &QProgressDialog::canceled, FIceAktarma, &TIceAktarmaIsi::Iptal);
        const bool basladi = FIceAktarma->Baslat(Dosya);
        // Bitti may already have come inside Baslat. A quit() before exec() has no effect, so
        // entering the loop then would wait for a signal that has passed.
        if (basladi && !sonuc)
            dongu.exec();
        disconnect(b1);
        disconnect(b2);
        if (!basladi)
            return false;
    }

    const TAcmaSonuc &s = *sonuc;
    if (s.Durum == TAcmaDurum::Hata)
        MesajServis().Hata(this, s.Mesaj);
    // Only an error shows a message. Any other result that is not Tamam, such as a cancel, ends
    // quietly.
    if (s.Durum != TAcmaDurum::Tamam)
        return false;

    // From here the old document is given up. Its link to a rundown and its story list are cleared
    // before the new text is loaded.
    AkisAktifTurAyarla(TAkisTur::atDosya);
    AkisListeVurgula(nullptr, -1);
    OtoGuncelPanelGoster(false);
    FEditorAkis->HaberleriSil();
    // The fit of start-up again, not a zoom of 10 % that no one could read.
    FEditor->OlcekSigdir();
    FEditor->HtmlYukle(s.Html);
    FDosyaAdi = s.GecerliDosya;
    // The flag comes from the result and is not simply cleared, so a freshly opened document can
    // already count as changed and be asked about later.
    FEditor->DegistiAyarla(s.Degisti);
    FEditor->EditorStilAyarla();
    FEditor->HaberListeGuncelle(-1);
    EkranBaslikYaz();
    if (!s.SonDosya.isEmpty()) {
        FSonDosyalar->Ekle(s.SonDosya);
        FSonDosyalar->MenuleriOlustur();
    }
    TProYardimci::GunlukYaz(QStringLiteral("Script opened: ") + s.Dosya);
    return true;
}

// Entry for paths that do not come from the Open dialog, such as dropped files. It brings the
// window forward first, so that the question about unsaved changes is seen.
bool TAnaEkran::EditorDosyaAc_Harici(const QString &Dosya)
{
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    // The path may come from any program of this user: what the Open dialog
    // would open, and no refused type.
    const QFileInfo fi(Dosya);
    if (!fi.isFile() || TBetikDosya::UzantiDurumuGetir(TBetikDosya::Uzanti(Dosya).toLower()) == 0) {
        TProYardimci::GunlukYaz(QStringLiteral("File not opened (not a script file): ") + Dosya);
        return false;
    }
    const platform::PencereUcu::TeslimTutucu tut(FUcu);
    const auto cevap = EditorDosyaDegistiKontrol();
    if (cevap == TMesajCevap::Vazgec)
        return false;
    if (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick())
        return false;
    return EditorDosyaAc(fi.absoluteFilePath());
}

// Returns true only when the script has been written. A cancelled Save As, an unreadable page and
// a write error all give false, and the changed flag then stays set.
bool TAnaEkran::MenuDosyaKaydetClick()
{
    if (!TBetikDosya::KaydetmeYeriVar(FDosyaAdi))
        return MenuDosyaYeniAdlaKaydetClick();
    // What the page holds, or nothing: an older copy is never saved as the script.
    const std::optional<QString> html = FEditor->SayfaHtml();
    if (!html)
        return false;
    const TKayitSonuc k = TBetikDosya::BetikKaydet(FDosyaAdi, *html);
    if (!k.Tamam) {
        MesajServis().Hata(this, k.Mesaj);
        return false;
    }
    FEditor->DegistiAyarla(false);
    EkranBaslikYaz();
    return true;
}

// Works together with MenuDosyaKaydetClick: that one comes here when FDosyaAdi offers no place to
// save, and this one sets FDosyaAdi and calls it back to do the writing.
bool TAnaEkran::MenuDosyaYeniAdlaKaydetClick()
{
    // A new document starts in the working folder, not where the program was started.
    QString yol = FDosyaAdi.isEmpty() ? Ayar.DizinCalisma : FDosyaAdi;
    if (!MesajServis().DosyaKaydetSor(this, QStringLiteral("Save As"), TBetikDosya::DosyaKaydetFiltre(), yol)
        || yol.isEmpty())
        return false;
    // A name typed without a suffix gets the default one before the check below, which would
    // otherwise judge a bare name.
    if (QFileInfo(yol).suffix().isEmpty())
        yol += QLatin1Char('.') + TBetikDosya::VarsayilanUzanti();
    if (!TBetikDosya::KaydetUzantiGecerli(yol)) {
        MesajServis().Hata(this, QStringLiteral("Invalid file extension!"));
        return false;
    }
    const QString eski = FDosyaAdi;
    // The path must be set before the save, which writes to FDosyaAdi. If the save fails the
    // former path and title come back, so the document does not claim a file that was never
    // written.
    FDosyaAdi = QFileInfo(yol).absoluteFilePath();
    if (MenuDosyaKaydetClick())
        return true;
    FDosyaAdi = eski;
    EkranBaslikYaz();
    return false;
}

void TAnaEkran::MenuDosyaAcClick()
{
    const platform::PencereUcu::TeslimTutucu tut(FUcu);
    const auto cevap = EditorDosyaDegistiKontrol();
    if (cevap == TMesajCevap::Vazgec)
        return;
    QString yol = FDosyaAdi.isEmpty() ? Ayar.DizinCalisma : QFileInfo(FDosyaAdi).absolutePath();
    // The file is chosen before the old script is saved, so leaving this dialog changes nothing on
    // disk even after the operator answered yes to saving.
    if (!MesajServis().DosyaAcSor(this, TBetikDosya::DosyaAcBaslik(), TBetikDosya::DosyaAcFiltre(), yol)
        || yol.isEmpty())
        return;
    FEditor->EngineTakipAyarla(false);
    if (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick())
        return;
    EditorDosyaAc(QFileInfo(yol).absoluteFilePath());
}

void TAnaEkran::MenuDosyaYeniClick()
{
    const platform::PencereUcu::TeslimTutucu tut(FUcu);
    const auto cevap = EditorDosyaDegistiKontrol();
    if (cevap == TMesajCevap::Vazgec || (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick()))
        return;
    EditorDosyaYeni();
}

// Empties the editor without asking, so the caller must have settled unsaved changes. The changed
// flag is cleared after the load, as an empty new document has nothing to save.
void TAnaEkran::EditorDosyaYeni()
{
    FEditor->EngineTakipAyarla(false);
    AkisAktifTurAyarla(TAkisTur::atYok);
    AkisListeVurgula(nullptr, -1);
    OtoGuncelPanelGoster(false);
    FEditorAkis->HaberleriSil();
    FEditor->HtmlYukle(QString());
    FDosyaAdi.clear();
    FEditor->DegistiAyarla(false);
    FEditor->HaberListeGuncelle(-1);
    EkranBaslikYaz();
}

void TAnaEkran::MenuDosyaYazdirClick()
{
    QPrinter yazici(QPrinter::HighResolution);
    // YaziciSor, when set, takes the place of the print dialog. It may set up the printer, and
    // false from it cancels the printing.
    if (YaziciSor) {
        if (!YaziciSor(yazici))
            return;
    } else {
        QPrintDialog d(&yazici, this);
        d.setObjectName(QStringLiteral("YazdirDlg"));
        if (d.exec() != QDialog::Accepted)
            return;
    }
    if (const std::optional<QString> html = FEditor->SayfaHtml())
        TBetikDosya::BelgeYazdir(*html, yazici);
}

void TAnaEkran::PopMenuPrintPdfClick()
{
    QString yol = Ayar.DizinCalisma;
    // Proposes the script's own folder and name. Only the last suffix is dropped, so
    // "haber.v2.txt" becomes "haber.v2.pdf".
    if (!FDosyaAdi.isEmpty())
        yol = QFileInfo(FDosyaAdi).absolutePath() + QLatin1Char('/') + QFileInfo(FDosyaAdi).completeBaseName()
              + QStringLiteral(".pdf");
    if (!MesajServis().DosyaKaydetSor(this, QStringLiteral("Export to PDF"), TBetikDosya::DosyaKaydetPdfFiltre(), yol)
        || yol.isEmpty())
        return;
    if (QFileInfo(yol).suffix().isEmpty())
        yol += QLatin1Char('.') + TBetikDosya::PdfUzanti();
    const std::optional<QString> html = FEditor->SayfaHtml();
    if (!html)
        return;
    const TKayitSonuc k = TBetikDosya::PdfAktar(*html, yol);
    if (!k.Tamam) {
        MesajServis().Hata(this, k.Mesaj);
        return;
    }
    // Without a file manager the operator would not learn where the file went.
    if (!platform::dosyaGezgindeGoster(yol))
        MesajServis().Bilgi(this, QStringLiteral("The PDF file was saved to:\n") + QDir::toNativeSeparators(yol));
}
