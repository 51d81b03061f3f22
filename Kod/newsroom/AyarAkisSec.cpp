/*
 * Shows a server's folders as a tree that is filled one level at a time. A double-click leads to
 * AkisSecDalDoldur, which runs the listing on the newsroom pool; when it ends, the watcher's
 * signal brings the result back to DolBitti, which adds the subfolders. The tag on each item and
 * the single watcher keep a folder from being listed twice and two listings from running at once.
 * Add hands the path of the selected item to the callback given to the constructor.
 */
#include "newsroom/AyarAkisSec.h"

#include "newsroom/BekleyenIsHavuz.h"
#include "newsroom/InewsFtpYonetim.h"

#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {
// Tag of a tree item: 0 not listed, 1 listed, 2 being listed.
constexpr int EtiketRol = Qt::UserRole;
}   // namespace

TAyarAkisSec::TAyarAkisSec(const TAkisSecBaglanti &baglanti, std::function<void(const QString &)> rundownEkle,
                           QWidget *parent)
    : QDialog(parent), FBaglanti(baglanti), FRundownEkle(std::move(rundownEkle))
{
    setObjectName(QStringLiteral("AyarAkisSec"));
    setWindowTitle(QStringLiteral("Select Rundowns"));
    resize(368, 560);

    Agac = new QTreeWidget(this);
    Agac->setObjectName(QStringLiteral("Agac"));
    Agac->setHeaderHidden(true);
    Agac->setExpandsOnDoubleClick(false);   // the handler decides
    AgacKokOge = new QTreeWidgetItem(Agac, {QStringLiteral("SHOW")});
    AgacKokOge->setData(0, EtiketRol, 0);
    AgacKokOge->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    connect(Agac, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *oge, int) { AgacKokOgeDblClick(oge); });

    EkleBtn = new QPushButton(QStringLiteral("Add"), this);
    EkleBtn->setObjectName(QStringLiteral("EkleBtn"));
    EkleBtn->setFixedSize(121, 41);
    KapatBtn = new QPushButton(QStringLiteral("Close"), this);
    KapatBtn->setObjectName(QStringLiteral("KapatBtn"));
    KapatBtn->setFixedSize(121, 41);
    connect(EkleBtn, &QPushButton::clicked, this, &TAyarAkisSec::EkleBtnClick);
    connect(KapatBtn, &QPushButton::clicked, this, &TAyarAkisSec::KapatBtnClick);

    auto *dugmeler = new QHBoxLayout;
    dugmeler->addWidget(EkleBtn);
    dugmeler->addStretch();
    dugmeler->addWidget(KapatBtn);
    auto *duzen = new QVBoxLayout(this);
    duzen->addWidget(Agac, 1);
    duzen->addLayout(dugmeler);

    // FormCreate
    inews = std::make_shared<TInewsFtpYonetim>();
    FIzleyici = new QFutureWatcher<TDolSonuc>(this);
}

TAyarAkisSec::~TAyarAkisSec()
{
    // FormClose: a listing still running ends on its own (within the
    // client's time-outs) and frees the client with it.
    inews->Kapaniyor();
    // The finished handler that would restore the cursor is disconnected below, so a running
    // listing's wait cursor has to be undone here.
    if (FIzleyici->isRunning())
        QApplication::restoreOverrideCursor();
    FIzleyici->disconnect();
}

void TAyarAkisSec::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog gets a show event each time it is shown again; the connection set-up and the first
    // listing belong to the first one only.
    if (!FGosterildi) {
        FGosterildi = true;
        FormShow();
    }
}

void TAyarAkisSec::FormShow()
{
    inews->BaglantiHazirla(FBaglanti.INewsAdres, Yuvarla(FBaglanti.INewsPort), FBaglanti.INewsKullanici,
                           FBaglanti.INewsParola, FBaglanti.INewsFtpSecure, FBaglanti.INewsFtpPassive,
                           FBaglanti.INewsFtpBinary, false);
    AgacKokOge->setText(0, FBaglanti.INewsDizin);
    AgacKokOge->setData(0, EtiketRol, 0);
    // Lists the start folder at once, as if the user had double-clicked it; the tag must be 0 for
    // that.
    AgacKokOgeDblClick(AgacKokOge);
}

void TAyarAkisSec::AgacKokOgeDblClick(QTreeWidgetItem *oge)
{
    if (!oge)
        return;
    // A folder not listed yet starts loading, and a listed one opens or closes. While a folder is
    // loading, or waits because another one is, a double-click on it does nothing.
    if (!AkisSecDalDoldur(oge) && oge->data(0, EtiketRol).toInt() == 1)
        oge->setExpanded(!oge->isExpanded());
}

QString TAyarAkisSec::AkisSecYolGetir(const QTreeWidgetItem *oge)
{
    // Prepends each text on the way up to the root and puts nothing between them: the items SHOW,
    // X and Y give SHOWXY, so any slash has to be part of a text already.
    QString yol;
    for (const QTreeWidgetItem *o = oge; o; o = o->parent())
        yol.prepend(o->text(0));
    return yol;
}

bool TAyarAkisSec::Dolduruluyor() const { return FIzleyici->isRunning(); }

bool TAyarAkisSec::AkisSecDalDoldur(QTreeWidgetItem *oge)
{
    // There is one watcher and one client, so a request made during another listing is refused and
    // not queued; the item keeps tag 0 and can be tried later.
    if (oge->data(0, EtiketRol).toInt() != 0 || FIzleyici->isRunning())
        return false;
    oge->setData(0, EtiketRol, 2);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString yol = AkisSecYolGetir(oge);
    // The worker holds its own reference to the client and a copy of the path, and touches neither
    // the dialog nor the tree, so it can go on after the dialog is gone.
    std::shared_ptr<TInewsFtpYonetim> istemci = inews;
    // Removes the handler of the previous listing, which still holds that listing's item and would
    // run again for this one. The new handler is connected before setFuture so that a quick finish
    // is not missed.
    FIzleyici->disconnect();
    connect(FIzleyici, &QFutureWatcher<TDolSonuc>::finished, this, [this, oge] {
        QApplication::restoreOverrideCursor();
        DolBitti(oge, FIzleyici->result());
    });
    FIzleyici->setFuture(QtConcurrent::run(BekleyenIsHavuz(), [istemci, yol] {
        TDolSonuc s;
        // The session stays open between listings; a login happens only when there is none.
        if (!istemci->Aktif() && !istemci->Baglan()) {
            s.Hata = istemci->SonHata();
            return s;
        }
        s.Bagli = true;
        TProYardimci::GunlukYaz(QStringLiteral("FTP Add Fill: 1"));
        s.Tamam = istemci->FtpListele(yol);
        TProYardimci::GunlukYaz(QStringLiteral("FTP Add Fill: 2"));
        if (s.Tamam)
            s.Liste = istemci->FtpListe();
        else
            s.Hata = istemci->SonHata();
        // Asked again after the listing, since a failure there may have closed the connection.
        s.Bagli = istemci->Aktif();
        return s;
    }));
    return true;
}

void TAyarAkisSec::DolBitti(QTreeWidgetItem *oge, const TDolSonuc &s)
{
    FBagli = s.Bagli;
    if (!s.Tamam) {
        oge->setData(0, EtiketRol, 0);   // a later double-click tries again
        Mesaj(s.Hata);
        return;
    }
    Agac->setUpdatesEnabled(false);
    const QIcon simge = style()->standardIcon(QStyle::SP_DirIcon);
    for (const TFtpListeOge &o : s.Liste) {
        // Only folders enter the tree, so a folder holding nothing but files stays without
        // children, which is what EkleBtnClick accepts.
        if (!o.Dizin)
            continue;
        auto *cocuk = new QTreeWidgetItem(oge, {o.Ad});
        cocuk->setIcon(0, simge);
        cocuk->setData(0, EtiketRol, 0);
    }
    Agac->setUpdatesEnabled(true);
    // Set for an empty folder too, so it is not listed again.
    oge->setData(0, EtiketRol, 1);
    oge->setExpanded(true);
}

void TAyarAkisSec::EkleBtnClick()
{
    QTreeWidgetItem *secili = Agac->currentItem();
    // FBagli is false until a listing has reached the server, and follows the outcome of the
    // latest one, so Add does nothing without a connection.
    if (!FBagli || !secili)
        return;
    if (secili->childCount() == 0) {
        if (FRundownEkle)
            FRundownEkle(AkisSecYolGetir(secili));
    } else {
        Mesaj(QStringLiteral("Please select from the lowest rundown level!"));
    }
}

void TAyarAkisSec::KapatBtnClick() { close(); }

void TAyarAkisSec::Mesaj(const QString &metin)
{
    // Opened without blocking, so DolBitti returns to the event loop at once; the box deletes
    // itself when closed.
    auto *m = new QMessageBox(QMessageBox::Warning, windowTitle(), metin, QMessageBox::Ok, this);
    m->setObjectName(QStringLiteral("AyarAkisSecMesaj"));
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->open();
}

void AyarAkisSecGoster(QWidget *ebeveyn, const TAkisSecBaglanti &baglanti,
                       std::function<void(const QString &)> rundownEkle)
{
    // exec() returns when the dialog closes, and the destructor then detaches from a listing still
    // running.
    TAyarAkisSec d(baglanti, std::move(rundownEkle), ebeveyn);
    d.exec();
}
