/*
 * Keeps the story list as a flat table of two columns and answers the view from it. Kur replaces
 * all rows from the document, Tasi moves one in place, and the setters change a flag and announce
 * the cells it affects. The active story and the page switch are kept outside the rows, so they
 * outlive a rebuild. Drag targets are gaps between rows, from 0 to the row count, and the static
 * helpers turn them into row numbers.
 */
#include "studio/editor/HaberListeModel.h"

#include "Yardimci/HtmlEditorYardimci.h"

#include <QLocale>

QString THaberListeModel::BaslikNormal(const QString &metin)
{
    QString s;
    s.reserve(metin.size());
    bool bosluk = false;
    for (const QChar c : metin.trimmed()) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar(0xA0) || c == u' ') {
            bosluk = true;
            continue;
        }
        // The blank is written only when a further character follows, so a run of white space
        // gives one.
        if (bosluk && !s.isEmpty())
            s += u' ';
        bosluk = false;
        s += c;
    }
    if (s.size() > 100) {
        int n = 100;
        // The limit counts UTF-16 units. If unit 99 opens a surrogate pair, its other half lies
        // past the cut, so the title ends at 99 units.
        if (s[n - 1].isHighSurrogate())
            --n;   // never cut a character in two
        s.truncate(n);
    }
    // The cut can fall just after a blank, which is removed here.
    return s.trimmed();
}

// For a row from 24 to 47 the middle is 35: y = 30 gives the gap above the row, y = 35 the gap
// below.
int THaberListeModel::DragHedef(int satir, int y, int ust, int alt) { return (ust + alt) / 2 > y ? satir : satir + 1; }

bool THaberListeModel::TasimaBos(int kaynak, int hedef)
{
    return kaynak < 0 || hedef < 0 || hedef == kaynak || hedef == kaynak + 1;
}

// Taking the row out shifts the later ones up: from row 1 to gap 4 it lands on row 3, from row 4
// to gap 1 on row 1.
int THaberListeModel::TasimaSonrasiSatir(int kaynak, int hedef) { return hedef > kaynak ? hedef - 1 : hedef; }

void THaberListeModel::Kur(const THtmlBelge &belge)
{
    beginResetModel();
    FHaberler.clear();
    for (const THtmlDugum *h : THtmlEditor_Yardimci::BasliklariGetir(belge)) {
        // NesneGorunuyor does not come from the document; it stays false until GorunurAyarla sets
        // it.
        THaberSatir s;
        s.Kod = h->Ozn(u"id");
        s.Baslik = BaslikNormal(h->MetinIcerik());
        s.Sayfa = h->Ozn(u"name");
        s.Gizli = h->OznVar(u"disabled");
        FHaberler.append(s);
    }
    endResetModel();
}

void THaberListeModel::Temizle()
{
    beginResetModel();
    FHaberler.clear();
    endResetModel();
}

bool THaberListeModel::Tasi(int kaynak, int hedef)
{
    const int n = FHaberler.size();
    if (TasimaBos(kaynak, hedef) || kaynak >= n || hedef > n)
        return false;
    // Qt's move call takes the gap, as hedef does, while the vector's move() below takes the final
    // row, hence the conversion. The vector may change only between the begin and end calls.
    if (!beginMoveRows({}, kaynak, kaynak, {}, hedef))
        return false;
    FHaberler.move(kaynak, TasimaSonrasiSatir(kaynak, hedef));
    endMoveRows();
    // Rows without a page show their number, which changed between the two places.
    emit dataChanged(index(qMin(kaynak, hedef), 0), index(qMin(qMax(kaynak, hedef), n - 1), 0));
    return true;
}

const THaberSatir *THaberListeModel::Haber(int satir) const
{
    return satir >= 0 && satir < FHaberler.size() ? &FHaberler[satir] : nullptr;
}

int THaberListeModel::KodBul(const QString &kod) const
{
    if (kod.isEmpty() || FHaberler.size() < 2)
        return -1;
    for (int i = 0; i < FHaberler.size(); ++i)
        if (FHaberler[i].Kod == kod)
            return i;
    return -1;
}

int THaberListeModel::Ara(const QString &metin, int secili) const
{
    const QString aranan = QLocale().toLower(metin.trimmed());
    if (FHaberler.size() < 2 || aranan.isEmpty())
        return -1;
    const int n = FHaberler.size();
    // From the row after the selected one round to the selected one itself.
    const int bas = secili < 0 || secili >= n ? 0 : secili + 1;
    // With 5 rows and row 3 selected the order is 4, 0, 1, 2, 3.
    for (int k = 0; k < n; ++k) {
        const int i = (bas + k) % n;
        if (QLocale().toLower(FHaberler[i].Baslik).contains(aranan))
            return i;
    }
    return -1;
}

void THaberListeModel::GizliAyarla(int satir, bool gizli)
{
    if (satir < 0 || satir >= FHaberler.size())
        return;
    FHaberler[satir].Gizli = gizli;
    emit dataChanged(index(satir, 0), index(satir, 1));
}

void THaberListeModel::GorunurAyarla(const QVector<bool> &gorunur)
{
    if (FHaberler.size() < 2)
        return;
    // Rows beyond the end of a shorter list count as not in view.
    for (int i = 0; i < FHaberler.size(); ++i)
        FHaberler[i].NesneGorunuyor = i < gorunur.size() && gorunur[i];
    emit dataChanged(index(0, 0), index(FHaberler.size() - 1, 1));
}

void THaberListeModel::AktifAyarla(const QString &kod, bool bagli)
{
    // Only the id is stored and data() compares it with each row, so it may be set before the rows
    // exist.
    FAktif = kod;
    FBagli = bagli;
    if (!FHaberler.isEmpty())
        emit dataChanged(index(0, 0), index(FHaberler.size() - 1, 1));
}

void THaberListeModel::SayfaGosterAyarla(bool goster)
{
    FSayfaGoster = goster;
    // Column 0 alone shows the page or number, so titles need no repaint.
    if (!FHaberler.isEmpty())
        emit dataChanged(index(0, 0), index(FHaberler.size() - 1, 0));
}

// Rows have no children, so a valid parent gives 0, as Qt asks of a table.
int THaberListeModel::rowCount(const QModelIndex &ust) const { return ust.isValid() ? 0 : FHaberler.size(); }
int THaberListeModel::columnCount(const QModelIndex &ust) const { return ust.isValid() ? 0 : 2; }

QVariant THaberListeModel::data(const QModelIndex &i, int rol) const
{
    const THaberSatir *h = Haber(i.row());
    if (!h)
        return {};
    switch (rol) {
    case Qt::DisplayRole:
        if (i.column() == 1)
            return h->Baslik;
        return FSayfaGoster && !h->Sayfa.isEmpty() ? h->Sayfa : QString::number(i.row() + 1);
    case GizliRol: return h->Gizli;
    case GorunurRol: return h->NesneGorunuyor;
    // Without the test for an empty id, each story lacking one would match an empty FAktif.
    case AktifRol: return FBagli && !h->Kod.isEmpty() && h->Kod == FAktif;
    case SayfaGosterRol: return FSayfaGoster && !h->Sayfa.isEmpty();
    }
    return {};
}

QVariant THaberListeModel::headerData(int bolum, Qt::Orientation yon, int rol) const
{
    if (yon != Qt::Horizontal || rol != Qt::DisplayRole)
        return {};
    return bolum == 0 ? QStringLiteral("#") : QStringLiteral("Story");
}
