#pragma once
// The story list panel: the grid HaberListe with its title or search row, the
// jump and edit buttons and the popup menu. Reordering is a press on the number
// column, a move (a marker line shows where the story goes) and a release.
// UI thread only. The slots of its requests flush the editor or ask, and the
// rows may be rebuilt meanwhile: they take the story's id before they wait.

#include <QStyledItemDelegate>
#include <QTableView>
#include <QWidget>

class THaberListeModel;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QAction;
class QToolButton;
class QPushButton;

class THaberListeCizici : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override;
};

class THaberListeGrid : public QTableView {
    Q_OBJECT
public:
    explicit THaberListeGrid(QWidget *parent = nullptr);
    int DragSira() const { return FDragSira; }
    QFrame *TasiCizgi() const { return FCizgi; }
    int SeciliSatir() const;
    void SatirSec(int satir);
    // Scrolls so that this row is the top one (rows laid out first: after a
    // rebuild the grid has not measured them yet).
    void UstSatirYap(int satir);
signals:
    void TasimaIstendi(int kaynak, int hedef);
    void GitIstendi(int satir);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void DragBitir();
    bool FSurukleniyor = false;
    int FDragSira = -1;
    QFrame *FCizgi = nullptr;
};

class THaberListePanel : public QWidget {
    Q_OBJECT
public:
    THaberListePanel(THaberListeModel *model, QWidget *parent = nullptr);
    THaberListeGrid *Grid() const { return FGrid; }
    void AraGoster(bool goster);
    void Ara();
signals:
    void GizleIstendi(int satir, bool gizli);
    void HabereGitTiklandi(int satir);
    void DuzenleIstendi(int satir);

protected:
    bool eventFilter(QObject *nesne, QEvent *olay) override;

private:
    THaberListeModel *FModel;
    THaberListeGrid *FGrid;
    QLabel *FBaslik;
    QWidget *FAraPanel;
    QLineEdit *FAra;
    QToolButton *FAraGoster;
    QPushButton *FDuzenle;
    QMenu *FPopup;
    QAction *FGizle;
};
