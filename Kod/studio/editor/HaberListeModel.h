#pragma once
// The story list as rows built from the script's headers: number or page,
// title, in view in the editor, hidden, the engine's active story.
// UI thread only.

#include <QAbstractTableModel>
#include <QVector>

class THtmlBelge;

struct THaberSatir {
    QString Kod;      // header id
    QString Baslik;   // title, one line
    QString Sayfa;    // header "name" (newsroom page)
    bool NesneGorunuyor = false;
    bool Gizli = false;
};

class THaberListeModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TRol { GizliRol = Qt::UserRole + 1, GorunurRol, AktifRol, SayfaGosterRol };

    using QAbstractTableModel::QAbstractTableModel;

    // The title as the list shows it: white space runs (tabs, line ends,
    // no-break spaces) become one blank, cut to 100 characters, trimmed.
    static QString BaslikNormal(const QString &metin);
    // Row before which a dragged story goes: the upper half of a row means
    // before it, the lower half after it.
    static int DragHedef(int satir, int y, int ust, int alt);
    // A drop that moves nothing (onto its own row or the gap below it, or outside).
    static bool TasimaBos(int kaynak, int hedef);
    // Row of the moved story after the move.
    static int TasimaSonrasiSatir(int kaynak, int hedef);

    // Rows from the document's headers, in order (ids are taken as they are).
    void Kur(const THtmlBelge &belge);
    void Temizle();
    // Moves row kaynak before row hedef (rowCount: to the end), as a story move
    // in the document does, without rebuilding the rows.
    bool Tasi(int kaynak, int hedef);
    const QVector<THaberSatir> &Haberler() const { return FHaberler; }
    const THaberSatir *Haber(int satir) const;

    // Row of the first story with exactly this id; -1 for an empty id, no such
    // story or fewer than two rows.
    int KodBul(const QString &kod) const;
    // Next row after `secili` whose title holds the text (the user's locale,
    // without case), wrapping round to `secili` itself; -1 when none or when
    // the list has fewer than two rows or the text is blank.
    int Ara(const QString &metin, int secili) const;

    void GizliAyarla(int satir, bool gizli);
    void GorunurAyarla(const QVector<bool> &gorunur);
    void AktifAyarla(const QString &kod, bool bagli);
    void SayfaGosterAyarla(bool goster);

    int rowCount(const QModelIndex &ust = {}) const override;
    int columnCount(const QModelIndex &ust = {}) const override;
    QVariant data(const QModelIndex &i, int rol) const override;
    QVariant headerData(int bolum, Qt::Orientation yon, int rol) const override;

private:
    QVector<THaberSatir> FHaberler;
    QString FAktif;
    bool FBagli = false;
    bool FSayfaGoster = true;
};
