/*
 * Edits a story's title, page and hidden flag in a modal dialog and carries the result into the
 * document. HaberListeDuzenle drives it: it finds the header node by story id, reads it with
 * HaberBaslikOku, runs the dialog on local copies, then finds the story afresh and writes through
 * HaberBaslikYaz. Node and row pointers are not kept across the dialog; the id is what links the
 * two halves.
 */
#include "studio/ayar/HaberDuzenleEkran.h"

#include "studio/editor/BetikEditor.h"
#include "studio/editor/HaberListeModel.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

THaberDuzenleEkran::THaberDuzenleEkran(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("HaberDuzenleEkran"));
    setWindowTitle(QStringLiteral("Edit Story"));
    HaberBaslik = new QLineEdit;
    HaberBaslik->setObjectName(QStringLiteral("HaberBaslik"));
    HaberBaslik->setMaxLength(100);
    HaberBaslik->setMinimumWidth(360);
    HaberSayfa = new QLineEdit;
    HaberSayfa->setObjectName(QStringLiteral("HaberSayfa"));
    HaberSayfa->setMaxLength(10);
    HaberSayfa->setMaximumWidth(120);
    HaberGizli = new QCheckBox(QStringLiteral("Disabled"));
    HaberGizli->setObjectName(QStringLiteral("HaberGizli"));

    auto *tamam = new QPushButton(QStringLiteral("OK"));
    tamam->setObjectName(QStringLiteral("KomutTamam"));
    tamam->setDefault(true);
    auto *vazgec = new QPushButton(QStringLiteral("Cancel"));
    vazgec->setObjectName(QStringLiteral("KomutVazgec"));
    connect(tamam, &QPushButton::clicked, this, &QDialog::accept);
    connect(vazgec, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Header"), HaberBaslik);
    form->addRow(QStringLiteral("Page"), HaberSayfa);
    form->addRow(QString(), HaberGizli);
    auto *butonlar = new QHBoxLayout;
    butonlar->addStretch(1);
    butonlar->addWidget(tamam);
    butonlar->addWidget(vazgec);
    auto *ana = new QVBoxLayout(this);
    ana->addLayout(form);
    ana->addLayout(butonlar);
}

bool HaberDuzenleGoster(QString &Baslik, QString &Sayfa, bool &Gizli, QWidget *parent)
{
    THaberDuzenleEkran ekran(parent);
    ekran.HaberBaslik->setText(Baslik);
    ekran.HaberSayfa->setText(Sayfa);
    ekran.HaberGizli->setChecked(Gizli);
    if (parent) {
        // Sized before the move, because centring needs the final size. With the parent's centre
        // at (800, 500) and a 400 x 200 dialog, rect().center() is (199, 99) and the dialog goes
        // to (601, 401).
        ekran.adjustSize();
        ekran.move(parent->window()->frameGeometry().center() - ekran.rect().center());
    }
    if (ekran.exec() != QDialog::Accepted)
        return false;
    Baslik = ekran.HaberBaslik->text();
    Sayfa = ekran.HaberSayfa->text();
    Gizli = ekran.HaberGizli->isChecked();
    return true;
}

// Walks the nodes under the header in document order and joins their text, so inline markup is
// dropped: a pagenum holding "[12]", then " Weather " and a bold "now" give the title "Weather
// now". The page comes from the attribute, not from the bracketed text. A null header leaves both
// strings empty.
void HaberBaslikOku(const THtmlDugum *Baslik, QString &Metin, QString &Sayfa)
{
    Metin.clear();
    Sayfa = Baslik ? Baslik->Ozn(u"name") : QString();
    if (!Baslik)
        return;
    const THtmlDugum *d = Baslik->SonrakiSira(Baslik);
    while (d) {
        if (d->OgeMi() && d->AdEsit(u"pagenum")) {
            d = d->SonrakiSiraAtla(Baslik);   // the page element with all inside it
            continue;
        }
        if (d->MetinMi())
            Metin += d->Metin();
        d = d->SonrakiSira(Baslik);
    }
    Metin = Metin.trimmed();
}

// Replaces the header's whole content, inline markup included, with at most a pagenum element and
// one text node. Page "5" and title "Sport" give "[5]" in the pagenum, then "Sport", and name "5".
// A null header is ignored.
void HaberBaslikYaz(THtmlDugum *Baslik, const QString &Metin, const QString &Sayfa)
{
    if (!Baslik)
        return;
    THtmlBelge *belge = Baslik->Belge();
    // Ends only because Ayir detaches the child, which makes the next one first.
    while (THtmlDugum *c = Baslik->IlkCocuk())
        c->Ayir();
    if (!Sayfa.isEmpty()) {
        THtmlDugum *sayfa = belge->OgeOlustur(QStringLiteral("pagenum"));
        sayfa->CocukEkle(belge->MetinOlustur(u'[' + Sayfa + u']'));
        Baslik->CocukEkle(sayfa);
    }
    if (!Metin.isEmpty())
        Baslik->CocukEkle(belge->MetinOlustur(Metin));
    // Set for an empty page too, so an old page number does not linger in the attribute that
    // HaberBaslikOku reads.
    Baslik->OznAyarla(QStringLiteral("name"), Sayfa);
    belge->DegistiAyarla(true);
}

namespace {

THtmlDugum *BaslikBul(const THtmlBelge &Belge, const QString &Kod)
{
    for (THtmlDugum *b : THtmlEditor_Yardimci::BasliklariGetir(Belge))
        if (b->Ozn(u"id") == Kod)
            return b;
    return nullptr;
}

// Gives the first row with this id, or -1 when the list has none.
int SatirBul(const THaberListeModel &Model, const QString &Kod)
{
    const QVector<THaberSatir> &h = Model.Haberler();
    for (int i = 0; i < h.size(); ++i)
        if (h[i].Kod == Kod)
            return i;
    return -1;
}

}   // namespace

bool HaberListeDuzenle(TBetikEditor &Editor, int Satir, QWidget *parent)
{
    const THaberSatir *h = Editor.HaberModel().Haber(Satir);
    if (!h)
        return false;
    // Copied before the dialog opens, since h points at a row that a rebuilt list may no longer
    // have.
    const QString kod = h->Kod;
    const bool gizliydi = h->Gizli;
    const THtmlDugum *eski = BaslikBul(Editor.Belge(), kod);
    if (!eski)
        return false;
    QString metin, sayfa;
    HaberBaslikOku(eski, metin, sayfa);
    bool gizli = gizliydi;
    if (!HaberDuzenleGoster(metin, sayfa, gizli, parent))
        return false;
    // The dialog waited in a loop of its own, where the list may have been
    // rebuilt or the document replaced: the story is looked up by its id.
    Satir = SatirBul(Editor.HaberModel(), kod);
    if (Satir < 0)
        return false;
    // Touches the flag only if the user changed it, and does so before the header edit, which then
    // works on whatever document the hiding leaves.
    if (gizli != gizliydi)
        Editor.HaberListeHaberGizle(Satir, gizli);
    // Found again by its id: hiding may have rebuilt the document.
    if (!Editor.BaslikDuzenle(kod, [&](THtmlDugum *b) { HaberBaslikYaz(b, metin, sayfa); }))
        return false;
    // Reached only once the header edit has succeeded; the list row and style state are then
    // refreshed from the edited document.
    Editor.DegistiAyarla(true);
    Editor.HaberListeGuncelle(Satir);
    Editor.EditorStilDurumGuncelle();
    return true;
}
