/*
 * Runs the editor's commands and handles the events of its bars and panels. The document lives
 * twice, in the web page and in our copy `es`, so operations that read the caret or the text first
 * call Bosalt to bring the copy up to date. Caret moves and edits by name then go to the page
 * through Sirali, which keeps them in order with typed keys, while undo and redo are worked out on
 * the copy and pushed with It. The bars and the navigation panel are sized here too, and
 * eventFilter routes keys, wheel and hover for the child widgets.
 */
#include "studio/editor/BetikEditorIc.h"

#include "studio/editor/EditorBicim.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/Corvane/HtmlYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"

#include <QKeyEvent>
#include <QMessageBox>

using namespace BetikEditorIc;

// ---- caret-bound operations ----

THtmlDugum *TBetikEditor::UstEtiketBul(const QString &etiket) const
{
    // Konum() resolves the caret path last reported, so without the flush the search would start
    // from where the caret was before the latest edits.
    d->Bosalt();
    return THtmlEditor_Yardimci::UstEtiketBul(d->Konum().Dugum, etiket);
}

THtmlDugum *TBetikEditor::ImlectekiBookmark() const
{
    d->Bosalt();
    return d->KonumdakiBookmark();
}

// Reads the reported caret as it stands; ImlectekiBookmark is the same lookup with a flush before
// it.
THtmlDugum *TBetikEditor::TIc::KonumdakiBookmark()
{
    const THtmlKonum k = Konum();
    if (!k.Dugum)
        return nullptr;
    if (!k.Dugum->MetinMi()) {
        // The caret cannot enter the bookmark span: it stands just before it.
        THtmlDugum *c = k.Dugum->IlkCocuk();
        // In an element the offset counts children: offset 2 ends on the third child, and an
        // offset past the last one leaves c null.
        for (int i = 0; c && i < k.Ofset; ++i)
            c = c->Sonraki();
        if (c && THtmlEditor_Yardimci::BookmarkMi(c))
            return c;
    }
    // Reached for a caret inside text, or when the child at the caret is no bookmark.
    return THtmlEditor_Yardimci::ImlectekiBookmark(k.Dugum);
}

void TBetikEditor::BookmarkKoy()
{
    if (!d->kabukHazir)
        return;
    // The first flush settles earlier edits, the second brings the page's new bookmark into our
    // copy before the caller goes on.
    d->Bosalt();
    d->Sirali(QStringLiteral("bookmarkKoy"));
    d->Bosalt();
}

bool TBetikEditor::BookmarkSil()
{
    // This lookup flushes, so the path below is taken from a current copy. The node is not used
    // after the second flush, as the page's report may have removed it.
    THtmlDugum *b = ImlectekiBookmark();
    if (!b || !d->kabukHazir)
        return false;
    d->Sirali(QStringLiteral("ogeSil"), Js(d->es.OgeYol(b)));
    d->Bosalt();
    GorunumYenile();
    return true;
}

bool TBetikEditor::BookmarkGit(bool ileri)
{
    d->Bosalt();
    const THtmlKonum k = d->Konum();
    const THtmlDugum *bas = k.Dugum;
    // The search needs a node to start from, so a caret in an element becomes the child it stands
    // before, or the last child when it is at the end. An empty element stays its own start.
    if (bas && !bas->MetinMi()) {
        THtmlDugum *c = bas->IlkCocuk();
        for (int i = 0; c && i < k.Ofset; ++i)
            c = c->Sonraki();
        if (c)
            bas = c;
        else if (bas->SonCocuk())
            bas = bas->SonCocuk();
    }
    THtmlDugum *dur = THtmlEditor_Yardimci::BookmarkDurakBul(d->es.Belge(), bas, ileri, Ayar.Editor_BookmarkParagrafli);
    if (!dur)
        return false;
    THtmlKonum hedef{dur, 0};
    // A bookmark span or a childless node cannot take the caret inside, so the target becomes its
    // parent and its index there: the third child gives offset 2. Other stops take the caret at
    // their own start.
    if (THtmlEditor_Yardimci::BookmarkMi(dur) || !dur->CocukVar()) {
        int sira = 0;
        for (THtmlDugum *c = dur->Ebeveyn()->IlkCocuk(); c && c != dur; c = c->Sonraki())
            ++sira;
        hedef = {dur->Ebeveyn(), sira};
    }
    const QJsonArray yol = d->es.KonumYol(hedef);
    d->Sirali(QStringLiteral("yolaKoy"), Js(yol));
    // Recorded at once, without waiting for the page's report, so that Konum() already gives the
    // new place.
    d->imlecYol = yol;
    return true;
}

int TBetikEditor::BookmarklariTemizle()
{
    d->Bosalt();
    // Counted before the removal, since the page's command gives no number back.
    int n = 0;
    for (THtmlDugum *s : THtmlEditor_Yardimci::EtiketOgeleriGetir(d->es.Belge(), u"span"))
        if (THtmlEditor_Yardimci::BookmarkMi(s))
            ++n;
    if (!n)
        return 0;
    // With no page to run the command, the copy is changed directly. The generation is raised
    // because MetinBul trusts its table for as long as that number stays the same.
    if (!d->kabukHazir) {
        d->es.NesilArttir();
        return THtmlEditor_Yardimci::BookmarklariTemizle(d->es.Belge());
    }
    d->Sirali(QStringLiteral("bookmarklariTemizle"));
    d->Bosalt();
    GorunumYenile();
    return n;
}

bool TBetikEditor::MetinBul(const QString &metin, bool geri, bool harfDuyarli)
{
    d->Bosalt();
    // Building the table walks the whole document, so it is reused until the document's generation
    // or the case rule differs.
    if (d->bulNesil != d->es.Nesil() || d->bulTablo.HarfDuyarli != harfDuyarli) {
        d->bulTablo = THtmlEditor_Yardimci::BulTabloOlustur(d->es.Belge(), harfDuyarli);
        d->bulNesil = d->es.Nesil();
    }
    const TBulSonuc r = THtmlEditor_Yardimci::MetinBul(d->bulTablo, metin, geri, d->Konum());
    if (!r.Bulundu)
        return false;
    const QJsonArray bas = d->es.KonumYol(r.Bas), son = d->es.KonumYol(r.Son);
    // Two paths select the match from start to end; BookmarkGit passes one and just places the
    // caret.
    d->Sirali(QStringLiteral("yolaKoy"), Js(bas) + QStringLiteral(", ") + Js(son));
    // The next search starts from the match's end, whichever way this one went.
    d->imlecYol = son;
    return true;
}

// ---- edit commands ----

bool TBetikEditor::GeriAlVar() const
{
    // An edit the page has not reported yet is missing from the copy's undo history, so it is
    // fetched before asking.
    d->Bosalt();
    return d->es.GeriAlVar();
}

bool TBetikEditor::YineleVar() const
{
    d->Bosalt();
    return d->es.YineleVar();
}

void TBetikEditor::GeriAl()
{
    d->Bosalt();
    QJsonArray imlec;
    // The copy is changed first and the list holds what the page must do to match it. An empty
    // list means there was nothing to undo, so neither a push nor a change signal follows.
    const QList<TBirimIslem> i = d->es.GeriAl(&imlec);
    if (i.isEmpty())
        return;
    d->It(i, imlec);
    d->Degisti();
}

void TBetikEditor::Yinele()
{
    d->Bosalt();
    QJsonArray imlec;
    const QList<TBirimIslem> i = d->es.Yinele(&imlec);
    if (i.isEmpty())
        return;
    d->It(i, imlec);
    d->Degisti();
}

// In the page's order: on what the keys typed before them selected.
void TBetikEditor::Kes() { d->Sirali(QStringLiteral("komut"), QStringLiteral("'cut'")); }

void TBetikEditor::Kopyala() { d->Sirali(QStringLiteral("komut"), QStringLiteral("'copy'")); }

void TBetikEditor::Yapistir(TYapistirBicim bicim)
{
    // Stored before the paste is triggered, since the page action itself carries no format.
    AyarDurum.YapistirBicim = bicim;
    d->gorunum->setFocus();
    d->sayfa->triggerAction(QWebEnginePage::Paste);
}

void TBetikEditor::TumunuSec()
{
    d->gorunum->setFocus();
    d->sayfa->triggerAction(QWebEnginePage::SelectAll);
}

void TBetikEditor::BicimTemizle()
{
    if (!d->kabukHazir)
        return;
    d->Bosalt();   // brings the page's selection
    // Without a selection the command would cover the whole document, so the operator is asked
    // first. Sor answers false when no question function is set, and then nothing is cleared.
    if (d->secimBos) {
        if (!d->Sor(TDil::Dil("StdMain_DocClearFormat", "Clear all formatting?")))
            return;
        // Must go before removeFormat, which works on the selection; Sirali keeps the two in this
        // order.
        d->Sirali(QStringLiteral("komut"), QStringLiteral("'selectAll'"));
    }
    d->Sirali(QStringLiteral("komut"), QStringLiteral("'removeFormat'"));
}

void TBetikEditor::BaslikDegistir()
{
    if (!d->kabukHazir)
        return;
    // UstEtiketBul flushes, so the choice between adding and removing rests on the caret's present
    // place.
    if (!UstEtiketBul(QStringLiteral("h1"))) {
        d->Sirali(QStringLiteral("baslikEkle"));
        return;
    }
    // The page finds the caret's header again after the question.
    if (d->Sor(TDil::Dil("StdMain_DocClearHeader", "Clear header?")))
        d->Sirali(QStringLiteral("baslikKaldir"));
}

QMenu *TBetikEditor::BaglamMenu() const { return d->popMenu; }

void TBetikEditor::BaglamMenuEylemleriEkle(const QList<QAction *> &eylemler) { d->popMenu->addActions(eylemler); }

void TBetikEditor::TIc::GezintiPaneliYerlestir()
{
    gezinti->adjustSize();
    const QPoint p = TEditorBicim::GezintiKonum(alt->width(), gezinti->width());
    // GezintiKonum answers relative to the lower bar, so the bar's own corner is added. This holds
    // while panel and bar share a parent.
    gezinti->move(alt->geometry().topLeft() + p);
}

void TBetikEditor::PanelOrtaUstResize()
{
    d->ust->setFixedHeight(TEditorBicim::CubukYukseklik(d->ustDuzen->SonAlt(width())));
}

void TBetikEditor::PanelOrtaAltResize()
{
    // The first of its buttons that shows sets the bar's height.
    for (QWidget *w : {static_cast<QWidget *>(d->takipBtn), findChild<QWidget *>("MenuGezBookmark"),
                       findChild<QWidget *>("MenuGezAra")})
        if (w && !w->isHidden()) {
            w->ensurePolished();   // its size under the window's style sheet
            const int ust = d->alt->layout()->contentsMargins().top();
            d->alt->setFixedHeight(TEditorBicim::CubukYukseklik(ust + w->sizeHint().height()));
            break;
        }
    // Comes last because the panel's place is worked out from the lower bar.
    d->GezintiPaneliYerlestir();
}

void TBetikEditor::resizeEvent(QResizeEvent *olay)
{
    QWidget::resizeEvent(olay);
    PanelOrtaUstResize();
    PanelOrtaAltResize();
}

void TBetikEditor::AramaPaneliGoster()
{
    d->gezBaslik->setText(TDil::Dil("Main_Find", "Find"));
    d->gezBookmark->hide();
    d->gezAra->show();
    // The width is set before placing, as the place depends on it: a search box 200 wide gives a
    // panel of 208.
    d->gezinti->setFixedWidth(d->gezAra->width() + 8);
    d->GezintiPaneliYerlestir();
    d->gezinti->show();
    d->gezinti->raise();
    // With the old text selected, typing replaces it.
    d->gezAraMetin->selectAll();
    d->gezAraMetin->setFocus();
}

void TBetikEditor::BookmarkPaneliGoster()
{
    d->gezBaslik->setText(tr("Bookmarks"));
    d->gezAra->hide();
    d->gezBookmark->show();
    d->gezinti->setFixedWidth(d->gezBookmark->width() + 8);
    d->GezintiPaneliYerlestir();
    d->gezinti->show();
    d->gezinti->raise();
}

void TBetikEditor::BulSonraki()
{
    // sonAra is filled by Enter in the find box, whether or not the text was found; calling
    // MetinBul directly leaves it alone.
    if (d->sonAra.isEmpty())
        AramaPaneliGoster();
    else
        MetinBul(d->sonAra);
}

QString TBetikEditor::BelgeBilgiMetni() const
{
    const auto [harf, kelime] = TEditorBicim::HarfKelime(Corvane::HtmlDuzMetin(Html()));
    const QString crlf = QStringLiteral("\r\n");
    return TDil::Dil("StdMain_TextInfo", "Text info") + ":" + crlf + crlf + "    " + QString::number(harf) + "\t "
           + TDil::Dil("StdMain_TextInfoLetters", "letters") + crlf + "    " + QString::number(kelime) + "\t "
           + TDil::Dil("StdMain_TextInfoWords", "words") + crlf;
}

QList<QAction *> TBetikEditor::DuzenEylemleri() const { return d->duzen; }

void TBetikEditor::SoruAyarla(std::function<bool(const QString &)> soru) { d->soru = std::move(soru); }

void TBetikEditor::UcluSoruAyarla(std::function<int(const QString &)> soru) { d->ucluSoru = std::move(soru); }

int TBetikEditor::DosyaDegistiKontrol()
{
    // This is the editor's own query, not d->Degisti(), which announces a change.
    if (!Degisti())
        return QMessageBox::NoButton;
    const QString metin = TDil::Dil("StdMain_EditorSaveChanges", "Save changes?");
    // The function's number is returned as it is, so it has to use the QMessageBox button values,
    // as the box below does.
    if (d->ucluSoru)
        return d->ucluSoru(metin);
    return QMessageBox::information(this, KutuBaslik(), metin,
                                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
}

bool TBetikEditor::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == d->yazimYeri) {
        // True swallows the key here; TusSuz has kept it to be passed on later.
        if (d->TusSuz(olay))
            return true;
    } else if (nesne == d->gorunum && olay->type() == QEvent::Resize) {
        // Until the operator zooms, the fit follows the view: the one rule of the start and of an Open.
        OlcekSigdir();
    } else if (nesne == d->olcekYuzde && (olay->type() == QEvent::Enter || olay->type() == QEvent::MouseButtonPress)) {
        d->olcek->show();
    } else if (nesne == d->olcek) {
        if (olay->type() == QEvent::Leave || olay->type() == QEvent::FocusOut)
            d->olcek->hide();
        else if (olay->type() == QEvent::Wheel) {
            const int yon = static_cast<QWheelEvent *>(olay)->angleDelta().y();
            d->olcekIsaret = true;
            // One step per wheel event whatever its size: 120 gives one step up, -240 one step
            // down, and 0 keeps the value.
            OlcekAyarla(d->olcek->value() + (yon > 0 ? 1 : yon < 0 ? -1 : 0) * TEditorBicim::OlcekAdim);
            return true;
        }
    } else if (nesne == d->gezAraMetin && olay->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent *>(olay)->key();
        if (tus == Qt::Key_Return || tus == Qt::Key_Enter) {
            if (!d->gezAraMetin->text().isEmpty()) {
                // The box keeps the focus after a search, so pressing Enter again looks for the
                // next match.
                MetinBul(d->gezAraMetin->text());
                d->sonAra = d->gezAraMetin->text();
            }
            d->gezAraMetin->selectAll();
            return true;
        }
        if (tus == Qt::Key_Escape) {
            d->gezinti->hide();
            d->gorunum->setFocus();
            return true;
        }
    } else if (nesne == d->fontListe && olay->type() == QEvent::KeyPress) {
        const int tus = static_cast<QKeyEvent *>(olay)->key();
        const int yeni = TEditorBicim::FontListeTus(d->fontListe->currentIndex(), d->fontListe->count(), tus);
        // Navigation keys are swallowed even when the index stays, such as Up on the first entry,
        // so the combo box does not handle them a second time. Other keys are swallowed only if
        // they moved the choice.
        if (yeni != d->fontListe->currentIndex() || tus == Qt::Key_Up || tus == Qt::Key_Down || tus == Qt::Key_PageUp
            || tus == Qt::Key_PageDown || tus == Qt::Key_Home || tus == Qt::Key_End) {
            // A negative index would clear the combo box's choice.
            if (yeni >= 0)
                d->fontListe->setCurrentIndex(yeni);
            return true;
        }
    }
    return QWidget::eventFilter(nesne, olay);
}
