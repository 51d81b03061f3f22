/*
 * Shows the story list with its search box, buttons and menu, and turns what the operator does
 * into signals that carry row numbers. Nothing here moves, hides or edits a story: the model's
 * rows are read, and a drop or a menu choice is only asked for. The selected row is the shared
 * state, as the buttons, the menu, the search and the source of a drag all read it through
 * SeciliSatir. A drag runs from press through move to release, and DragBitir puts its state back.
 */
#include "studio/editor/HaberListePanel.h"

#include "studio/editor/HaberListeModel.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

void THaberListeCizici::paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const
{
    // The painter is shared between cells, so the pen and opacity set below must not leak into the
    // next one.
    p->save();
    const QRect r = o.rect;
    if (o.state & QStyle::State_Selected)
        p->fillRect(r, o.palette.highlight());
    if (i.column() == 0) {
        // Drawn at a third of full strength, so the selection colour beneath still shows in the
        // number column.
        p->setOpacity(0.33);
        p->fillRect(r, QColor(0xFF2F4F4F));
        p->setOpacity(1);
    }
    // Filled after the selection and the tint and fully opaque, so the active story's colour
    // covers both.
    if (i.data(THaberListeModel::AktifRol).toBool())
        p->fillRect(r.adjusted(-3, -3, 3, 3), QColor(0xFFFF6347));
    const QString metin = i.data(Qt::DisplayRole).toString();
    if (i.column() == 0) {
        p->setPen(i.data(THaberListeModel::SayfaGosterRol).toBool() ? QColor(Qt::white) : QColor(0xFFA9A9A9));
        p->drawText(r, Qt::AlignCenter, metin);
    } else {
        p->setPen(i.data(THaberListeModel::GorunurRol).toBool() ? QColor(0xFF7FFFD4) : QColor(Qt::white));
        // Set after the backgrounds are drawn, so a hidden story's title fades while its row
        // colour stays.
        p->setOpacity(i.data(THaberListeModel::GizliRol).toBool() ? 0.5 : 1);
        p->drawText(r.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeading, metin);
    }
    p->restore();
}

THaberListeGrid::THaberListeGrid(QWidget *parent) : QTableView(parent)
{
    setObjectName("HaberListe");
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setVerticalScrollMode(ScrollPerPixel);
    verticalHeader()->hide();
    horizontalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(24);
    setItemDelegate(new THaberListeCizici(this));
    setStyleSheet("QTableView { background: #202020; }");
    // A child of the viewport, so the row rectangles from visualRect() can place it without
    // conversion.
    FCizgi = new QFrame(viewport());
    FCizgi->setObjectName("HaberListeTasiCizgi");
    FCizgi->setStyleSheet("border-top: 2px dotted #7FFFD4;");
    FCizgi->setFixedHeight(2);
    FCizgi->hide();
}

int THaberListeGrid::SeciliSatir() const
{
    const QModelIndex i = currentIndex();
    // The current row must also be selected, because a view can have a current index with no
    // selection. With no model there is no selection model, and the answer is -1.
    return selectionModel() && selectionModel()->isRowSelected(i.row(), {}) ? i.row() : -1;
}

void THaberListeGrid::SatirSec(int satir)
{
    if (!model() || satir < 0 || satir >= model()->rowCount())
        return;
    setCurrentIndex(model()->index(satir, 1));
    // SeciliSatir needs the row both current and selected, so both are set.
    selectRow(satir);
    scrollTo(model()->index(satir, 1));
}

void THaberListeGrid::UstSatirYap(int satir)
{
    if (!model() || satir < 0 || satir >= model()->rowCount())
        return;
    // Completes any pending layout first. Otherwise the scroll bar could still have the range of
    // the old rows and cut the new value short.
    executeDelayedItemsLayout();
    // A section position is in pixels and fits the scroll bar's value only because the view
    // scrolls per pixel.
    verticalScrollBar()->setValue(verticalHeader()->sectionPosition(satir));
}

void THaberListeGrid::mousePressEvent(QMouseEvent *e)
{
    // The base class goes first because it selects the pressed row, which the release later reads
    // as the row to move.
    QTableView::mousePressEvent(e);
    const QModelIndex i = indexAt(e->position().toPoint());
    // With no target yet, a press released without a move counts as an empty move and asks for
    // nothing.
    FDragSira = -1;
    // A drag starts from the number column alone; a press on a title stays an ordinary selection.
    FSurukleniyor = e->button() == Qt::LeftButton && i.isValid() && i.column() == 0 && model()->rowCount() > 0;
    if (FSurukleniyor) {
        const QRect r = visualRect(i);
        // The line gets its place and width here but is shown only once the mouse moves.
        FCizgi->setGeometry(r.left() + 3, r.top(), columnWidth(0) + columnWidth(1), 2);
    }
}

void THaberListeGrid::mouseMoveEvent(QMouseEvent *e)
{
    if (!FSurukleniyor)
        return QTableView::mouseMoveEvent(e);
    const int y = e->position().toPoint().y();
    // Near the edges the list scrolls so every row can be reached.
    if (y < 20)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 16);
    else if (y > viewport()->height() - 20)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 16);
    const int satir = rowAt(y);
    if (satir < 0) {
        FCizgi->hide();
        return;
    }
    const QRect r = visualRect(model()->index(satir, 0));
    FDragSira = THaberListeModel::DragHedef(satir, y, r.top(), r.bottom());
    // The line stands at the row's top edge when the story would go before it, and at its bottom
    // edge when after.
    FCizgi->move(FCizgi->x(), FDragSira == satir ? r.top() : r.bottom());
    FCizgi->show();
    FCizgi->raise();
}

void THaberListeGrid::mouseReleaseEvent(QMouseEvent *e)
{
    if (!FSurukleniyor)
        return QTableView::mouseReleaseEvent(e);
    // Both values are read before DragBitir clears the target. The drag is then already over when
    // a receiver of TasimaIstendi runs.
    const int kaynak = SeciliSatir(), hedef = FDragSira;
    DragBitir();
    if (!THaberListeModel::TasimaBos(kaynak, hedef))
        emit TasimaIstendi(kaynak, hedef);
}

void THaberListeGrid::DragBitir()
{
    FSurukleniyor = false;
    FDragSira = -1;
    FCizgi->hide();
}

void THaberListeGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    const QModelIndex i = indexAt(e->position().toPoint());
    if (i.isValid())
        emit GitIstendi(i.row());
}

void THaberListeGrid::keyPressEvent(QKeyEvent *e)
{
    const int n = model() ? model()->rowCount() : 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter, Home and End end here even when there is nothing to do, so the table's own
        // handling of them does not run.
        if (SeciliSatir() >= 0)
            emit GitIstendi(SeciliSatir());
        return;
    case Qt::Key_Home:
        if (n)
            SatirSec(0);
        return;
    case Qt::Key_End:
        if (n)
            SatirSec(n - 1);
        return;
    }
    QTableView::keyPressEvent(e);
}

void THaberListeGrid::resizeEvent(QResizeEvent *e)
{
    QTableView::resizeEvent(e);
    setColumnWidth(0, 40);
    // Leaves 20 pixels free beside the two columns: a width of 300 gives the title 240. Below 100
    // the title keeps its 40.
    setColumnWidth(1, qMax(40, width() - 40 - 20));
}

// The model is used without a null check and must outlive the panel's use of it; neither the panel
// nor the grid takes ownership.
THaberListePanel::THaberListePanel(THaberListeModel *model, QWidget *parent) : QWidget(parent), FModel(model)
{
    setObjectName("HaberListePanel");
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto *ust = new QHBoxLayout;
    FBaslik = new QLabel(tr("Stories"));
    FBaslik->setObjectName("StoryBaslik");
    FAraPanel = new QWidget;
    FAraPanel->setObjectName("StoryAraPanel");
    auto *al = new QHBoxLayout(FAraPanel);
    al->setContentsMargins(0, 0, 0, 0);
    FAra = new QLineEdit;
    FAra->setObjectName("StoryAra");
    FAra->setPlaceholderText(tr("Search..."));
    // The panel sees the box's keys and focus changes before the box does; eventFilter depends on
    // this.
    FAra->installEventFilter(this);
    auto *bul = new QToolButton;
    bul->setObjectName("StoryAraBul");
    bul->setText(QStringLiteral("›"));
    bul->setToolTip(tr("Go"));
    al->addWidget(FAra);
    al->addWidget(bul);
    FAraPanel->hide();
    FAraGoster = new QToolButton;
    FAraGoster->setObjectName("StoryAraGoster");
    FAraGoster->setCheckable(true);
    FAraGoster->setText(tr("Search"));
    FAraGoster->setToolTip(tr("Search"));
    ust->addWidget(FBaslik, 1);
    ust->addWidget(FAraPanel, 1);
    ust->addWidget(FAraGoster);
    l->addLayout(ust);

    FGrid = new THaberListeGrid;
    // Must come before the connection to selectionModel() below, as setModel() creates that
    // object. Setting another model later would leave the connection on the old one.
    FGrid->setModel(model);
    l->addWidget(FGrid, 1);

    auto *alt = new QHBoxLayout;
    auto *git = new QPushButton(tr("Jump To Story"));
    git->setObjectName("HaberListeHabereGit");
    FDuzenle = new QPushButton(tr("Edit Story"));
    FDuzenle->setObjectName("HaberListeDuzenle");
    FDuzenle->setEnabled(false);
    alt->addWidget(git);
    alt->addWidget(FDuzenle);
    l->addLayout(alt);

    FPopup = new QMenu(this);
    FPopup->setObjectName("PopHaber");
    auto *duzenle = FPopup->addAction(tr("Edit..."));
    duzenle->setObjectName("PopHaberDuzenle");
    FGizle = FPopup->addAction(tr("Disable Story"));
    FGizle->setObjectName("PopHaberGizle");
    FGizle->setCheckable(true);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        const int satir = FGrid->rowAt(p.y());
        if (satir < 0)
            return;
        // The menu's actions read the selected row when triggered, so the row under the pointer is
        // selected before the menu opens.
        FGrid->SatirSec(satir);
        // setChecked() does not emit triggered, so showing the present state sends no
        // GizleIstendi.
        FGizle->setChecked(FModel->Haber(satir) && FModel->Haber(satir)->Gizli);
        FPopup->popup(FGrid->viewport()->mapToGlobal(p));
    });
    // The action has already flipped its check mark, so c is the state asked for.
    connect(FGizle, &QAction::triggered, this, [this](bool c) {
        if (FGrid->SeciliSatir() >= 0)
            emit GizleIstendi(FGrid->SeciliSatir(), c);
    });
    connect(duzenle, &QAction::triggered, this, [this] {
        if (FGrid->SeciliSatir() >= 0)
            emit DuzenleIstendi(FGrid->SeciliSatir());
    });
    connect(FDuzenle, &QPushButton::clicked, this, [this] {
        if (FGrid->SeciliSatir() >= 0)
            emit DuzenleIstendi(FGrid->SeciliSatir());
    });
    connect(git, &QPushButton::clicked, this, [this] {
        if (FGrid->SeciliSatir() >= 0)
            emit HabereGitTiklandi(FGrid->SeciliSatir());
    });
    auto secimDegisti = [this] { FDuzenle->setEnabled(FGrid->SeciliSatir() >= 0); };
    // A model reset clears the selection without selectionChanged, so the button would stay
    // enabled if this were not watched too.
    connect(model, &QAbstractItemModel::modelReset, this, secimDegisti);
    connect(FGrid->selectionModel(), &QItemSelectionModel::selectionChanged, this, secimDegisti);
    connect(FAraGoster, &QToolButton::toggled, this, &THaberListePanel::AraGoster);
    connect(bul, &QToolButton::clicked, this, &THaberListePanel::Ara);
}

void THaberListePanel::AraGoster(bool goster)
{
    // Brings the button into line when the call comes from a key or a focus change. setChecked()
    // emits toggled and enters this method again, where the values now agree and the nesting ends.
    if (FAraGoster->isChecked() != goster)
        FAraGoster->setChecked(goster);
    FAraPanel->setVisible(goster);
    FBaslik->setVisible(!goster);
    if (goster)
        FAra->setFocus();
}

void THaberListePanel::Ara()
{
    // The search starts after the selected row, so pressing Enter again goes on to the next match.
    const int satir = FModel->Ara(FAra->text(), FGrid->SeciliSatir());
    if (satir >= 0 && satir != FGrid->SeciliSatir())
        FGrid->SatirSec(satir);
    else if (satir >= 0)
        FGrid->scrollTo(FModel->index(satir, 1));
}

bool THaberListePanel::eventFilter(QObject *nesne, QEvent *olay)
{
    if (nesne == FAra && olay->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(olay);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Ara();
            // Typing now replaces the old text, while another Enter repeats the search.
            FAra->selectAll();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            AraGoster(false);
            return true;
        }
    } else if (nesne == FAra && olay->type() == QEvent::FocusOut && FAraGoster->isChecked()) {
        // Leaving the box closes the search, unless the focus went to its Go button.
        QWidget *f = QApplication::focusWidget();
        // No focus widget means that the focus left the application's windows, which closes the
        // search too.
        if (!f || !FAraPanel->isAncestorOf(f))
            AraGoster(false);
    }
    return QWidget::eventFilter(nesne, olay);
}
