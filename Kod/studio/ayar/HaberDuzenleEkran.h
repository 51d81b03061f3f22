#pragma once
// The "Edit Story" dialog and the header edit behind the story list's
// "Edit Story" command. UI thread only.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class TBetikEditor;
class THtmlDugum;

class THaberDuzenleEkran : public QDialog {
    Q_OBJECT
public:
    explicit THaberDuzenleEkran(QWidget *parent = nullptr);

    QLineEdit *HaberBaslik;   // at most 100 characters
    QLineEdit *HaberSayfa;    // at most 10 characters
    QCheckBox *HaberGizli;
};

// Shows the dialog over the three fields; on OK they take the entries as
// typed (no trimming), on Cancel they stay. True after OK.
bool HaberDuzenleGoster(QString &Baslik, QString &Sayfa, bool &Gizli, QWidget *parent = nullptr);

// The same over a story record with Baslik, Sayfa and Gizli (TAkisHaber).
template <class THaber>
bool HaberDuzenleGoster(THaber &Haber, QWidget *parent = nullptr)
{
    return HaberDuzenleGoster(Haber.Baslik, Haber.Sayfa, Haber.Gizli, parent);
}

// A story header (h1) as the dialog edits it: the title is the header's text
// without its pagenum element, trimmed; the page is its name attribute.
void HaberBaslikOku(const THtmlDugum *Baslik, QString &Metin, QString &Sayfa);
// Writes the header back: "<pagenum>[page]</pagenum>" and the title when a
// page is given, the title alone otherwise; name := page. Built as nodes, so
// a title such as "Q&A: A < B" stays text.
void HaberBaslikYaz(THtmlDugum *Baslik, const QString &Metin, const QString &Sayfa);

// The story list's "Edit Story" on row Satir of the editor's list: the dialog
// over the story's header, then on OK its hidden flag, title and page go into
// the document, marked modified, and the list is rebuilt. False when there is
// no such story or the dialog was cancelled; the document is then untouched.
// The story is held by its id across the dialog: a story gone meanwhile is
// left alone (false), one that moved is the one edited.
bool HaberListeDuzenle(TBetikEditor &Editor, int Satir, QWidget *parent = nullptr);
