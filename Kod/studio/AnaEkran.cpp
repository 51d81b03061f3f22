/*
 * Runs the main window of a teleprompter studio: it builds the widgets in code, holds the script
 * in an editor and steers an engine through text commands. FormCreate() works in a strict order,
 * as later steps use objects made by earlier ones. Operator actions end in IstemciKomutGonder(),
 * which drops a command when there is no link; a prompt or update asked for meanwhile waits in
 * FBekleyen until the engine is connected. Status replies, polled by DurumSaat, flow back into the
 * speed bar, story list and device table. FormClose() saves, then FormDestroy() frees in
 * dependency order.
 */
#include "studio/AnaEkran.h"

#include "engine/kumanda/KumandaYonetim.h"
#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "platform/PencereUcu.h"
#include "platform/Surec.h"
#include "studio/AnaEkranAyarBag.h"
#include "studio/AnaEkranYerlesim.h"
#include "studio/AyarEkran.h"
#include "studio/AyarYerlesim.h"
#include "studio/BetikDosya.h"
#include "studio/BetikEditor.h"
#include "studio/CihazHucre.h"
#include "studio/EngineYanit.h"
#include "studio/HaberDuzenleEkran.h"
#include "studio/HakkindaEkran.h"
#include "studio/IceAktarmaIsi.h"
#include "studio/OnizleCerceve.h"
#include "studio/OnizleOkuyucu.h"
#include "studio/OnizleYakala.h"
#include "studio/StudioKumanda.h"
#include "studio/IstemciYonetim.h"
#include "studio/Simgeler.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/Corvane/Nesneler.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QWebEngineView>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPauseAnimation>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QPropertyAnimation>
#include <QSaveFile>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QString Log(const char *m) { return QString::fromLatin1(m); }

// The alpha byte is dropped: 0xFF7FFFD4 becomes "#7fffd4", a form that style sheets accept.
QString RenkCss(quint32 argb) { return QColor::fromRgba(argb).name(QColor::HexRgb); }

constexpr quint32 Aquamarine = 0xFF7FFFD4;
constexpr quint32 Gainsboro = 0xFFDCDCDC;
constexpr quint32 DeepSkyBlue = 0xFF00BFFF;
constexpr quint32 AliceBlue = 0xFFF0F8FF;
constexpr quint32 White = 0xFFFFFFFF;
constexpr quint32 OtoGuncelRenk = 0xFFCCFFAA;

// basili makes the button checkable; it does not press it.
TSpeedSvg *Dugme(QWidget *sahip, const char *ad, const char *svg, const char *ipucu, bool basili = false)
{
    auto *d = new TSpeedSvg(sahip);
    d->setObjectName(QString::fromLatin1(ad));
    d->SvgNesne()->SvgTextAta(QString::fromLatin1(svg));
    d->setToolTip(QString::fromLatin1(ipucu));
    d->setCheckable(basili);
    d->setFixedSize(40, 36);
    return d;
}

QLabel *Baslik(QWidget *sahip, const char *ad, const char *metin)
{
    auto *l = new QLabel(QString::fromLatin1(metin), sahip);
    l->setObjectName(QString::fromLatin1(ad));
    l->setStyleSheet(QStringLiteral("font-weight: bold; color: #9ab; padding: 4px 2px 2px 2px;"));
    return l;
}

// Text (and icon) colour of a button; kept as a property the window reads back.
void YaziRenk(QAbstractButton *d, quint32 argb)
{
    d->setProperty("yaziRenk", argb);
    // An SVG button takes the colour in its icon. Any other button gets a style sheet of its own,
    // which replaces the one it had.
    if (auto *s = qobject_cast<TSpeedSvg *>(d))
        s->SvgNesne()->FixedColorAta(argb);
    else
        d->setStyleSheet(QStringLiteral("color: %1;").arg(RenkCss(argb)));
}

}   // namespace

// ---------------------------------------------------------------- start-up

bool TAnaEkran::OncekiOrnegeGonder(const QString &Sinif, const QStringList &Argumanlar)
{
    // False means that no window with this class name answers, and nothing has been sent. True
    // means the other instance was brought to the front and, if there was an argument, was given
    // the first one; further arguments are not passed on.
    if (!platform::PencereUcu::varMi(Sinif))
        return false;
    if (!Argumanlar.isEmpty()) {
        // UTF-16 with its terminating zero, as the receiver expects it.
        QString yol = Argumanlar.first();
        // The receiving process may have another working directory, so an existing path is made
        // absolute before it is sent. Text that names no existing file goes out unchanged.
        const QFileInfo fi(yol);
        if (fi.exists())
            yol = fi.absoluteFilePath();
        // Two bytes per UTF-16 unit plus the zero: "a.txt" has 5 units and makes 12 bytes.
        QByteArray veri(reinterpret_cast<const char *>(yol.utf16()), (yol.size() + 1) * 2);
        platform::PencereUcu::veriGonder(Sinif, 0, veri);
    }
    platform::PencereUcu::oneGetir(Sinif);
    return true;
}

TAnaEkran::TAnaEkran(const QStringList &Argumanlar, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AnaEkran"));
    FormCreate(Argumanlar);
}

TAnaEkran::~TAnaEkran()
{
    // A window destroyed without having been closed still saves its state here. FKapandi keeps the
    // saving from running a second time after a normal close.
    if (!FKapandi)
        FormClose();
    FormDestroy();
}

void TAnaEkran::FormCreate(const QStringList &Argumanlar)
{
    FArgumanlar = Argumanlar;
    TProYardimci::GunlukYaz(QStringLiteral("================================"));
    TProYardimci::GunlukYaz(QLatin1String(ProgramBaslik) + QStringLiteral(" - Create"));

    // Comes before the settings, language and layout steps, all of which work on the widgets made
    // here.
    ArayuzKur();
    FIceAktarma = new TIceAktarmaIsi(this);
    Ayar.Init();
    // ProgramAyarlariUygula() sets the preview rate on FOnizleYakala, so that object has to exist
    // before it runs.
    EkranYakalaSaatOlustur();
    ProgramAyarlariUygula();
    // One filter for the window's own handling of its controls' events: hints
    // to the status bar, keys, the wheel on the speed bar, right clicks.
    qApp->installEventFilter(this);

    TDil::DilOtoAyarla();
    TDil::DilYukle(Ayar.AktifDil);
    TDil::DilUygula_StudioAna(this);

    DurumSurumDenetlePanel->hide();
    OtoGuncelPanelGoster(false);
    // The position marks mean something only with a link; IstemciYonetim_OnBaglandi() shows them
    // and IstemciYonetim_OnBaglantiKesildi() hides them again.
    HizBarKayan->hide();
    HizBarKayanBelgeOran->hide();

    // File hand-over, the engine's window messages and "come to the front".
    FUcu = new platform::PencereUcu(QString::fromLatin1(SinifAdi), this);
    connect(FUcu, &platform::PencereUcu::mesajGeldi, this,
            [this](const QString &ad, qint64 w, qint64) { PencereMesaji(ad, w); });
    connect(FUcu, &platform::PencereUcu::veriGeldi, this, [this](qint64, const QByteArray &veri) {
        // Half the byte count is the number of UTF-16 units. The sender counts the closing zero
        // too, so the text is cut at the first zero; data without one is taken whole.
        QString yol = QString::fromUtf16(reinterpret_cast<const char16_t *>(veri.constData()), veri.size() / 2);
        const qsizetype sifir = yol.indexOf(QChar(0));
        if (sifir >= 0)
            yol.truncate(sifir);
        EditorDosyaAc_Harici(yol);
    });
    connect(FUcu, &platform::PencereUcu::oneGetirIstendi, this, [this] {
        raise();
        activateWindow();
    });
    // A failure is logged and start-up goes on: the window then works without file hand-over and
    // without the engine's notices.
    if (!FUcu->dinle())
        TProYardimci::GunlukYaz(QStringLiteral("Studio Create: the window endpoint is not available"));
    setAcceptDrops(true);

    // Without a remembered placement, or when it can't be applied, the window is centred at 1280 x
    // 800 or the screen's free size if that is smaller, and then maximized. The geometry set first
    // is what the window returns to when it is restored.
    if (!(Ayar.EkranYerlesimHatirla && Ayar.AyarlariUygula_Yerlesim(this))) {
        if (QScreen *e = QGuiApplication::primaryScreen()) {
            QRect r(QPoint(), QSize(1280, 800).boundedTo(e->availableGeometry().size()));
            r.moveCenter(e->availableGeometry().center());
            setGeometry(r);
        }
        setWindowState(Qt::WindowMaximized);
    }
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Init"));

    // The queues are kept as one string separated by semicolons, and empty parts are dropped.
    // AkisListeOgeSilClick() writes the string back in the same form.
    for (const QString &k : Ayar.INews.RundownListe.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        AkisListeInews->addItem(k);
    EngineHazirla();
    // The caption page itself is a local of KontrolPaneliKur(), so it is reached through the
    // parent of its text box.
    SagSayfalar->setTabVisible(SagSayfalar->indexOf(CCMetinKutu->parentWidget()), Ayar.Yer_CC);
    SagSayfalar->setCurrentIndex(0);

    FEditor->HtmlYukle(QStringLiteral("<h1>Pravio Studio</h1> <p>")
                       + TDil::Dil(QStringLiteral("StdMain_EditorHello"), QStringLiteral("Hello"))
                       + QStringLiteral(" Pravio</p> "));
    // The greeting is not the operator's text: without this, closing an untouched window would ask
    // to save it.
    FEditor->DegistiAyarla(false);
    FEditor->EditorStilAyarla();

    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Editor Rundown"));
    // EditorDosyaAc() and the MOS and iNews callbacks use this rundown without a null check, so it
    // is made ahead of them.
    FEditorAkis = std::make_unique<TAkis>();
    FEditor->HaberListeGuncelle(-1);
    FEditor->DegistiAyarla(false);

    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: MOS"));
    MosIstemciOlustur();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: MOS end"));

    OnizleBilgiPanel->hide();
    OnizleFlip->setChecked(Ayar.Onizle_Flip);
    // Called by hand, because setChecked() doesn't emit clicked() and the stored flip would not
    // reach the preview.
    OnizleFlipClick();
    EkranBaslikYaz();

    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Server Connection"));
    FIstemci = new TIstemciYonetim(this);
    connect(FIstemci, &TIstemciYonetim::OnMesajGeldi, this, &TAnaEkran::IstemciYonetim_OnMesajGeldi);
    connect(FIstemci, &TIstemciYonetim::OnBaglandi, this, &TAnaEkran::IstemciYonetim_OnBaglandi);
    connect(FIstemci, &TIstemciYonetim::OnBaglantiKesildi, this, &TAnaEkran::IstemciYonetim_OnBaglantiKesildi);
    connect(FIstemci, &TIstemciYonetim::OnBaglantiHata, this, &TAnaEkran::IstemciBaglantiHata);
    connect(FIstemci, &TIstemciYonetim::OnBaglantiKoptu, this, &TAnaEkran::IstemciBaglantiKoptu);
    DurumBaglantiYaz();

    // Has to exist before the initial document below, since EditorDosyaAc() adds to this list.
    FSonDosyalar =
        new TSonDosyalar(BarDosya_SonDosyalar, Ayar.DizinCalisma + QStringLiteral("Editor/Recent.dat"), this);
    // Opening a recent file is what an operator expects of the menu.
    connect(FSonDosyalar, &TSonDosyalar::OnMenuTiklandi, this,
            [this](const QString &yol) { EditorDosyaAc_Harici(yol); });
    FSonDosyalar->MenuleriOlustur();

    // Initial document.
    const QString ilk = FArgumanlar.isEmpty() ? QString() : FArgumanlar.first();
    // The first match wins: a file named on the command line, then, if SonBelgeKaydet is set, the
    // file that was open at the last close, and last the text and style copies written by
    // SonBelgeKaydet(). When none fits, the greeting stays.
    if (!ilk.isEmpty() && QFileInfo(ilk).isFile()) {
        EditorDosyaAc(QFileInfo(ilk).absoluteFilePath());
    } else if (Ayar.SonBelgeKaydet) {
        TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Last Script Load"));
        if (!Ayar.SonBelgeDosya.isEmpty() && QFileInfo(Ayar.SonBelgeDosya).isFile()) {
            EditorDosyaAc(Ayar.SonBelgeDosya);
        } else if (QFileInfo::exists(Ayar.SonBelgeYazi) && QFileInfo::exists(Ayar.SonBelgeStil)) {
            QFile y(Ayar.SonBelgeYazi), s(Ayar.SonBelgeStil);
            if (y.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly)) {
                FEditor->HtmlYukle(QString::fromUtf8(y.readAll()));
                QString stil = QString::fromUtf8(s.readAll());
                // The style copy is joined with "\r\n" when it is saved; reduced to "\n" first,
                // the split leaves no stray carriage return at the end of a style line.
                stil.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                FEditor->StilSatirlariAyarla(stil.split(QLatin1Char('\n')));
            }
        }
        FEditor->EditorStilAyarla();
        FEditor->HaberListeGuncelle(-1);
    }

    // Makes FStudioKumanda, which the callbacks set in KumandaYonetimOlustur() call, so it has to
    // run before that.
    GlobalTuslarOlustur();
    YerlesimUygula();
    TProYardimci::GunlukYaz(QStringLiteral("Editor Create: Controller Devices"));
    // Controllers are read on this PC just for a remote engine, and then only if the setting asks
    // for it.
    if (!Ayar.Engine_Lokal && Ayar.Engine_UzakKumanda)
        KumandaYonetimOlustur();
    OnizleOkuyucuOlustur();
    EkranYakalaSaat->start();
    ProfilMenuOlustur();
    // Clears the changed mark at the end of start-up, so what the steps above did to the editor
    // doesn't count as an edit.
    FEditor->DegistiAyarla(false);
    TProYardimci::GunlukYaz(QStringLiteral("Studio Created"));
}

void TAnaEkran::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // A show event also arrives each time the window is shown again after hiding, while FormShow()
    // is meant for the first one.
    if (!FGosterildi) {
        FGosterildi = true;
        FormShow();
    }
}

void TAnaEkran::FormShow()
{
    // The release check runs once, later, and never holds the window.
    QTimer::singleShot(SurumDenetimGecikme, this, [this] {
        TProYardimci::SurumSunucuAta(Ayar.SurumSunucu);
        TProYardimci::SonSurumDenetle(true, this, [this](bool yeni) {
            if (yeni)
                SurumIsaretiGoster();
        });
    });
    // The engine on this PC is started and followed from the start, so the
    // status bar shows its state at once.
    // The editor shows a prompter line of 1,900 pixels across its width, once
    // the shown window has laid its panels out.
    QTimer::singleShot(0, this, [this] {
        // The scale is a multiple of five: an editor 1,330 pixels wide has 70 percent of 1,900,
        // which makes 14 steps and a scale of 70. It is left alone when OlcekIsaretli() reports
        // one already.
        if (!FEditor->OlcekIsaretli())
            FEditor->OlcekAyarla(5 * Yuvarla(FEditor->Gorunum()->width() / 1900.0 * 100.0 / 5.0));
    });
    // Connects silently, so an engine that doesn't answer causes no dialog at start-up. Nothing
    // here connects to a remote engine by itself.
    if (Ayar.Engine_Lokal)
        BaglanBaslat(true);
    if (FKumandaYonetim)
        FKumandaYonetim->Guncelle();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Show"));
}

void TAnaEkran::SurumIsaretiGoster()
{
    DurumSurumDenetle->setText(
        TDil::Dil(QStringLiteral("StdMain_NewReleased"), QStringLiteral("New version released!")));
    // The minimum width follows the translated text, so it is set after the text and not once in
    // ArayuzKur().
    DurumSurumDenetlePanel->setMinimumWidth(DurumSurumDenetle->sizeHint().width() + 32);
    DurumSurumDenetlePanel->show();
    auto *etki = new QGraphicsOpacityEffect(DurumSurumDenetle);
    etki->setOpacity(1.0);
    // The label takes ownership of the effect, and setting another effect would delete this one.
    DurumSurumDenetle->setGraphicsEffect(etki);
    DurumSurumAnim = new QSequentialAnimationGroup(this);
    DurumSurumAnim->addPause(5000);
    auto *nabiz = new QSequentialAnimationGroup(DurumSurumAnim);
    // One pulse is two fades of a second each, from full opacity to 0.66 and back.
    for (auto [a, b] : {std::pair{1.0, 0.66}, std::pair{0.66, 1.0}}) {
        auto *p = new QPropertyAnimation(etki, "opacity", nabiz);
        p->setDuration(1000);
        p->setStartValue(a);
        p->setEndValue(b);
        nabiz->addAnimation(p);
    }
    // Repeats until stopped. The 66 seconds below hold the pause of 5 and thirty and a half pulses
    // of 2 seconds, so the stop comes in the middle of a pulse, near opacity 0.66; that is why the
    // opacity is then set to 1.0 by hand.
    nabiz->setLoopCount(-1);
    DurumSurumAnim->addAnimation(nabiz);
    DurumSurumAnim->start();
    QTimer::singleShot(66000, this, [this, etki] {
        if (DurumSurumAnim)
            DurumSurumAnim->stop();
        etki->setOpacity(1.0);
    });
}

void TAnaEkran::closeEvent(QCloseEvent *e)
{
    // Everything was asked and saved at the first close, so a repeated close event passes straight
    // through.
    if (FKapandi) {
        e->accept();
        return;
    }
    const auto cevap = EditorDosyaDegistiKontrol();
    // Cancel keeps the window open, and so does "yes" followed by a save that fails or is called
    // off; otherwise the text would be lost. An unchanged document gives an empty answer, which
    // matches neither case and lets the close go on.
    if (cevap == TMesajCevap::Vazgec || (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick())) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TAnaEkran::FormClose()
{
    // Set before any work, so neither a second close event nor the destructor starts the saving
    // again.
    FKapandi = true;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Close"));
    // The timers stop first: no status poll or screen capture is wanted while the state is being
    // written.
    DurumSaat->stop();
    EkranYakalaSaat->stop();
    // An exception here is logged and goes no further, so the last script below is still saved and
    // the engine is still told.
    try {
        TProYardimci::GunlukYaz(QStringLiteral("Studio Close: Save"));
        // Comes before MosAkislariSil(): it writes the MOS rundowns to disk when they are to be
        // kept, and after the deletion there would be nothing left to write.
        ProgramAyarlariKaydet();
        QString hata;
        if (!Ayar.AyarlariKaydet_Yerlesim(this, &hata))
            TProYardimci::GunlukYaz(QStringLiteral("Studio Close: window placement not saved: ") + hata);
        TProYardimci::GunlukYaz(QStringLiteral("Studio Close: MOS Rundowns Delete"));
        MosAkislariSil();
    } catch (...) {
        TProYardimci::GunlukYaz(QStringLiteral("Studio Close: saving failed"));
    }
    if (Ayar.SonBelgeKaydet) {
        try {
            TProYardimci::GunlukYaz(QStringLiteral("Studio Close: Last Script Save"));
            if (SonBelgeKaydet())
                TProYardimci::GunlukYaz(QStringLiteral("Studio Close: Last Script Saved"));
        } catch (...) {
            TProYardimci::GunlukYaz(QStringLiteral("Studio Close: last script not saved"));
        }
    }
    // Sent while the client still exists, as FormDestroy() deletes it. Without a link the command
    // is dropped.
    IstemciKomutGonder(QStringLiteral("PROGRAM"), QStringLiteral("CIKIS"));
    TProYardimci::GunlukYaz(QStringLiteral("Studio Closed"));
}

bool TAnaEkran::SonBelgeKaydet()
{
    QDir().mkpath(QFileInfo(Ayar.SonBelgeYazi).absolutePath());
    // mkpath() may fail or something other than a directory may stand there; then nothing is
    // written and false is returned.
    if (!QFileInfo(QFileInfo(Ayar.SonBelgeYazi).absolutePath()).isDir())
        return false;
    // Written whole or not at all: a half-written last script would be loaded next time.
    const auto yaz = [](const QString &yol, const QByteArray &veri) {
        QSaveFile f(yol);
        // commit() puts the new file in place of the old one. On an earlier failure the QSaveFile
        // is destroyed uncommitted and the previous copy stays as it was.
        if (f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size() && f.commit())
            return true;
        TProYardimci::GunlukYaz(QStringLiteral("Studio Close: not saved: ") + yol + QStringLiteral(": ")
                                + f.errorString());
        return false;
    };
    // Both files are tried even if the first fails; the result is true when both were written.
    const bool y = yaz(Ayar.SonBelgeYazi, FEditor->Html().toUtf8());
    const bool s = yaz(Ayar.SonBelgeStil, FEditor->StilSatirlari().join(QStringLiteral("\r\n")).toUtf8());
    return y && s;
}

void TAnaEkran::FormDestroy()
{
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroy"));
    // Comes first, because the filter sees the events of the whole program and uses members that
    // are freed below.
    qApp->removeEventFilter(this);
    setAcceptDrops(false);
    if (EkranYakalaSaat)
        EkranYakalaSaat->stop();
    // The client goes before the objects its replies and link notices act on.
    delete FIstemci;
    FIstemci = nullptr;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroy.1"));
    // The listeners stop first: no message may reach the handling being freed.
    delete FMosYonetim;
    FMosYonetim = nullptr;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroy.2"));
    delete FMosAkis;
    FMosAkis = nullptr;
    // Freed after FMosAkis, which was given a reference to it.
    FMosEkran.reset();
    // The iNews threads still write into EditorAkis until they are joined.
    if (FINews)
        FINews->Kapat();
    delete FINews;
    FINews = nullptr;
    // Freed after FINews, which was given a pointer to it.
    FInewsEkran.reset();
    FEditorAkis.reset();
    delete FKumandaYonetim;
    FKumandaYonetim = nullptr;
    // The hot keys are the program's: this window's handler goes with it.
    Corvane::GlobalTuslar().SetAktif(false);
    // The handler captures this window, so leaving it in the program-wide object would let a later
    // key press call into freed memory.
    Corvane::GlobalTuslar().OnGlobalTus = nullptr;
    delete FSonDosyalar;   // writes the recent files
    FSonDosyalar = nullptr;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroyed"));
}

// ---------------------------------------------------------------- settings

void TAnaEkran::ProgramAyarlariUygula()
{
    // The stored settings are read first and then spread over the widgets; ProgramAyarlariKaydet()
    // is the way back.
    Ayar.AyarlariGetir();
    FEditor->MarjinAktifAyarla(Ayar.Editor_MarjinAktif);
    SpotSayacYazi->setText(Ayar.Spot_TimerText);
    FSpotGecmis.Yukle(Ayar.Spot_Text);
    // -1 selects nothing: the list is filled from the history and the text in the field stays.
    SpotGecmisGoster(-1);
    FEditor->RtlOpsiyonAyarla(Ayar.Editor_RtlOpsiyon);
    // Right-to-left counts as active just when the option itself is on. A stored "active" without
    // the option is therefore applied as off.
    FEditor->RtlAktifAyarla(Ayar.Editor_RtlAktif && Ayar.Editor_RtlOpsiyon);
    OnizleKomutAktif->setChecked(Ayar.Onizle_Aktif);
    OnizleEngineIsaretci->setChecked(Ayar.Screen_Isaretci);
    FOnizleYakala->SaatAralikAyarla(Ayar.Onizle_Fps);
}

void TAnaEkran::ProgramAyarlariKaydet()
{
    Ayar.Editor_MarjinAktif = FEditor->MarjinAktif();
    Ayar.Spot_TimerText = SpotSayacYazi->text();
    FSpotGecmis.Kaydet(Ayar.Spot_Text);
    Ayar.Editor_RtlAktif = FEditor->RtlAktif();
    Ayar.Onizle_Aktif = OnizleKomutAktif->isChecked();
    Ayar.Screen_Isaretci = OnizleEngineIsaretci->isChecked();
    // Empty for a script without a file. The next start then finds no file name and falls back to
    // the text and style copies.
    Ayar.SonBelgeDosya = FDosyaAdi;
    QString hata;
    if (!Ayar.AyarlariKaydet(nullptr, &hata))
        TProYardimci::GunlukYaz(QStringLiteral("Settings not saved: ") + hata);
    // Depends on the rundowns still being in memory, so FormClose() deletes them after this call.
    if (Ayar.Mos_AkislariTut)
        MosAkislariKaydet();
}

// ---------------------------------------------------------------- window

void TAnaEkran::ArayuzKur()
{
    setWindowTitle(QLatin1String(ProgramBaslik));
    resize(1280, 800);
    // Set on the window, these rules reach its child widgets and the dialogs opened with it as
    // parent. Widgets with a style sheet of their own, such as the speed bar, override them.
    setStyleSheet(QStringLiteral(
        "QMainWindow, QWidget#PanelStory, QWidget#PanelPrompter, QWidget#PanelAkis { background: #23272e; }"
        // The window's dialogs take these rules too: light text needs their background dark.
        "QDialog { background: #23272e; } QDialog QCheckBox, QDialog QRadioButton, QDialog QGroupBox { color: #dde; }"
        "QLabel { color: #dde; } QTabWidget::pane { border: 1px solid #3a404a; }"
        "QTabBar::tab { background: #2c313a; color: #cdd; padding: 4px 10px; }"
        "QTabBar::tab:selected { background: #3a4150; }"
        "QToolButton { border-radius: 4px; color: #dde; } QToolButton:checked { background: #3f5a6a; }"
        "QToolButton:hover { background: #34404c; }"
        "QStatusBar { background: #1b1e23; color: #ccd; }"
        "QMenuBar, QToolBar { background: #2c313a; color: #dde; border: none; }"
        "QMenuBar::item:selected, QMenu::item:selected { background: #3f5a6a; }"
        "QMenu { background: #2c313a; color: #dde; } QToolBar QToolButton { color: #dde; padding: 3px 8px; }"
        "QLineEdit, QComboBox, QPlainTextEdit, QListWidget, QTableWidget { background: #1b1e23; color: #eef;"
        " border: 1px solid #3a404a; }"));

    // Made first because the left panel takes its story list and MenuKur() its edit actions.
    FEditor = new TBetikEditor(this);
    FEditor->setObjectName(QStringLiteral("Editor"));
    connect(FEditor, &TBetikEditor::HaberGitIstendi, this,
            [this](const QString &id) { IstemciKomutGonder(QStringLiteral("GIT"), QStringLiteral("HABER"), id); });
    connect(FEditor, &TBetikEditor::OtoGuncelleIstendi, this, [this](bool yazi, bool stil) {
        // Automatic triggers never start or connect an engine: only the operator does.
        if (!FOtoGuncelle || !FIstemci || !FIstemci->Bagli())
            return;
        // A change of the text sends text and style together; a change of style alone sends the
        // style and the page colour without the text. The null sender marks the call as automatic.
        if (yazi) {
            PromptGuncelleClick(nullptr);
        } else if (stil) {
            YayinStilGuncelle();
            IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("ZEMINRENK"),
                               YayinKomut::RenkMetni(FEditor->SayfaZeminRenk()));
        }
    });
    // The margin and the reading marker depend on the editor's margin and direction, so a change
    // of either sends both again.
    connect(FEditor, &TBetikEditor::MarjinRtlDegisti, this, &TAnaEkran::OnizleEngineIsaretciClick);
    connect(FEditor, &TBetikEditor::IcerikDegisti, this, [this] { EkranBaslikYaz(); });
    connect(FEditor, &TBetikEditor::HaberDuzenleIstendi, this,
            [this](int satir) { HaberListeDuzenle(*FEditor, satir, this); });

    // Left: story list above the rundowns.
    auto *sol = new QSplitter(Qt::Vertical, this);
    sol->setObjectName(QStringLiteral("PanelSol"));
    auto *story = new QWidget(sol);
    story->setObjectName(QStringLiteral("PanelStory"));
    auto *sl = new QVBoxLayout(story);
    sl->setContentsMargins(4, 4, 4, 4);
    sl->addWidget(Baslik(story, "StoryBaslik", "Story List"));
    // The story list is made by the editor and is only moved into this panel; the editor goes on
    // filling it.
    if (QWidget *liste = FEditor->HaberListePaneli()) {
        liste->setParent(story);
        liste->show();
        sl->addWidget(liste, 1);
    }
    auto *akis = new QWidget(sol);
    akis->setObjectName(QStringLiteral("PanelAkis"));
    auto *al = new QVBoxLayout(akis);
    al->setContentsMargins(4, 4, 4, 4);
    al->addWidget(Baslik(akis, "RundownBaslik", "Rundown List"));
    AkisSayfalar = new QTabWidget(akis);
    AkisSayfalar->setObjectName(QStringLiteral("AkisSayfalar"));
    // Builds one rundown page. liste is a reference to the member pointer, so the call also sets
    // AkisListeMos or AkisListeInews.
    const auto sayfa = [this](const char *ad, QListWidget *&liste, const char *listeAd) {
        auto *w = new QWidget(AkisSayfalar);
        w->setObjectName(QString::fromLatin1(ad));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        liste = new QListWidget(w);
        liste->setObjectName(QString::fromLatin1(listeAd));
        l->addWidget(liste);
        return w;
    };
    AkisSayfaMos = sayfa("AkisSayfaMos", AkisListeMos, "AkisListeMos");
    AkisSayfaInews = sayfa("AkisSayfaInews", AkisListeInews, "AkisListeInews");
    AkisSayfalar->addTab(AkisSayfaMos, QStringLiteral("MOS"));
    AkisSayfalar->addTab(AkisSayfaInews, QStringLiteral("iNews"));
    // Rundowns are put in the order the operator wants them.
    AkisListeMos->setDragDropMode(QAbstractItemView::InternalMove);
    AkisListeMos->setDefaultDropAction(Qt::MoveAction);
    connect(AkisListeMos->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int bas, int, const QModelIndex &, int hedef) {
                // The model counts the target row before the moved one is taken out. Moving row 1
                // behind row 3 reports 4, and 4 - 1 = 3 is its final place; moving row 3 up to row
                // 1 reports 1, which is used as it is.
                if (FMosAkis)
                    FMosAkis->AkisTasi(bas, hedef > bas ? hedef - 1 : hedef);
            });
    connect(AkisListeMos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *o) {
        if (FMosAkis && o)
            FMosAkis->AkisListeMosDblClick(AkisListeMos->row(o));
    });
    auto *ab = new QHBoxLayout;
    ab->setContentsMargins(0, 0, 0, 0);
    const auto akisDugme = [akis, ab](const char *ad, const char *metin) {
        auto *d = new QToolButton(akis);
        d->setObjectName(QString::fromLatin1(ad));
        d->setText(QString::fromLatin1(metin));
        ab->addWidget(d);
        return d;
    };
    AkisListeGuncelleMos = akisDugme("AkisListeGuncelleMos", "MOS update");
    AkisListeGuncelleFtp = akisDugme("AkisListeGuncelleFtp", "FTP auto update");
    AkisListeGuncelleFtp->setCheckable(true);
    ab->addStretch();
    AkisListeOgeSil = akisDugme("AkisListeOgeSil", "Remove rundown");
    // FMosAkis and FINews are made long after this panel, in MosIstemciOlustur(), so these
    // handlers look at the pointer when the click comes.
    connect(AkisListeGuncelleMos, &QToolButton::clicked, this, [this] {
        if (FMosAkis)
            FMosAkis->AkisListeGuncelleMosClick();
    });
    connect(AkisListeOgeSil, &QToolButton::clicked, this, &TAnaEkran::AkisListeOgeSilClick);
    connect(AkisListeInews, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *o) {
        if (FINews && o)
            FINews->AkisListeInewsDblClick(o->text());
    });
    connect(AkisListeGuncelleFtp, &QToolButton::clicked, this, [this](bool basili) {
        if (FINews)
            FINews->AkisListeGuncelleFtpClick(basili);
    });
    connect(AkisSayfalar, &QTabWidget::currentChanged, this, &TAnaEkran::AkisSayfalarChange);
    al->addWidget(AkisSayfalar, 1);
    al->addLayout(ab);
    sol->addWidget(story);
    sol->addWidget(akis);
    sol->setStretchFactor(0, 3);
    sol->setStretchFactor(1, 1);

    auto *orta = new QSplitter(Qt::Horizontal, this);
    orta->setObjectName(QStringLiteral("PanelAna"));
    orta->addWidget(sol);
    auto *ortaPanel = new QWidget(orta);
    ortaPanel->setObjectName(QStringLiteral("PanelOrta"));
    auto *ol = new QVBoxLayout(ortaPanel);
    ol->setContentsMargins(0, 0, 0, 0);
    ol->addWidget(FEditor, 1);
    PanelOtoGuncel = new QWidget(ortaPanel);
    PanelOtoGuncel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PanelOtoGuncel->setObjectName(QStringLiteral("PanelOtoGuncel"));
    PanelOtoGuncel->setStyleSheet(QStringLiteral("#PanelOtoGuncel { background: #3f5a2a; }"));
    auto *pol = new QHBoxLayout(PanelOtoGuncel);
    pol->setContentsMargins(8, 3, 8, 3);
    OtoGuncelYazi = new QLabel(QStringLiteral("Editor auto update is active!"), PanelOtoGuncel);
    OtoGuncelYazi->setObjectName(QStringLiteral("OtoGuncelYazi"));
    PanelOtoGuncel->setToolTip(QStringLiteral("All changes you made undone when updated the source."));
    pol->addWidget(OtoGuncelYazi);
    ol->addWidget(PanelOtoGuncel);
    orta->addWidget(ortaPanel);
    orta->addWidget(KontrolPaneliKur());
    // Extra width goes to the editor in the middle; the left and right panels keep their size
    // until the operator drags a handle.
    orta->setStretchFactor(0, 0);
    orta->setStretchFactor(1, 1);
    orta->setStretchFactor(2, 0);
    orta->setSizes({260, 680, 340});
    setCentralWidget(orta);

    MenuKur();

    // Status bar: hints, the new-release mark, the engine link, the layout button.
    DurumPanelYazi = new QLabel(this);
    DurumPanelYazi->setObjectName(QStringLiteral("DurumPanelYazi"));
    statusBar()->addWidget(DurumPanelYazi, 1);
    DurumSurumDenetlePanel = new QWidget(this);
    DurumSurumDenetlePanel->setObjectName(QStringLiteral("DurumSurumDenetlePanel"));
    auto *svl = new QHBoxLayout(DurumSurumDenetlePanel);
    svl->setContentsMargins(0, 0, 0, 0);
    DurumSurumDenetle = new QLabel(QStringLiteral("New version released!"), DurumSurumDenetlePanel);
    DurumSurumDenetle->setObjectName(QStringLiteral("DurumSurumDenetle"));
    DurumSurumDenetle->setStyleSheet(QStringLiteral("color: #ffd700; font-weight: bold;"));
    DurumSurumDenetle->setCursor(Qt::PointingHandCursor);
    svl->addWidget(DurumSurumDenetle);
    statusBar()->addPermanentWidget(DurumSurumDenetlePanel);
    DurumSunucuPanel = new QWidget(this);
    DurumSunucuPanel->setObjectName(QStringLiteral("DurumSunucuPanel"));
    auto *dsl = new QHBoxLayout(DurumSunucuPanel);
    dsl->setContentsMargins(4, 0, 8, 0);
    DurumBaglanti = new QLabel(QStringLiteral("\u25CF"), DurumSunucuPanel);
    DurumBaglanti->setObjectName(QStringLiteral("DurumBaglanti"));
    DurumBaglantiAdres = new QLabel(QStringLiteral("Teleprompter "), DurumSunucuPanel);
    DurumBaglantiAdres->setObjectName(QStringLiteral("DurumBaglantiAdres"));
    for (QLabel *l : {DurumBaglanti, DurumBaglantiAdres}) {
        l->setCursor(Qt::PointingHandCursor);
    }
    dsl->addWidget(DurumBaglanti);
    dsl->addWidget(DurumBaglantiAdres);
    statusBar()->addPermanentWidget(DurumSunucuPanel);
    auto *yerlesim = new QToolButton(this);
    yerlesim->setObjectName(QStringLiteral("DurumYerlesim"));
    yerlesim->setText(QStringLiteral("\u2630"));
    yerlesim->setToolTip(QStringLiteral("Layout"));
    yerlesim->setAutoRaise(true);
    connect(yerlesim, &QToolButton::clicked, this, &TAnaEkran::YerlesimEkranGoster);
    statusBar()->addPermanentWidget(yerlesim);

    // Polls the engine's state twice a second. It is not started here but on connecting or on an
    // accepted password, and it stops when the link ends.
    DurumSaat = new QTimer(this);
    DurumSaat->setObjectName(QStringLiteral("DurumSaat"));
    DurumSaat->setInterval(500);
    connect(DurumSaat, &QTimer::timeout, this,
            [this] { IstemciKomutGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI")); });
    // Single shot: YerelEngineBekle() gives it a fresh handler and starts it again for each try.
    FEngineBekleSaat = new QTimer(this);
    FEngineBekleSaat->setSingleShot(true);
}

void TAnaEkran::MenuKur()
{
    QMenuBar *mb = menuBar();
    QMenu *dosya = mb->addMenu(QStringLiteral("File"));
    dosya->setObjectName(QStringLiteral("BarDosya"));
    QAction *yeni = dosya->addAction(QStringLiteral("New"), this, &TAnaEkran::MenuDosyaYeniClick);
    yeni->setObjectName(QStringLiteral("BarDosya_Yeni"));
    yeni->setShortcut(QKeySequence::New);
    QAction *ac = dosya->addAction(QStringLiteral("Open..."), this, &TAnaEkran::MenuDosyaAcClick);
    ac->setObjectName(QStringLiteral("BarDosya_Ac"));
    ac->setShortcut(QKeySequence::Open);
    QAction *kaydet = dosya->addAction(QStringLiteral("Save"), this, [this] { MenuDosyaKaydetClick(); });
    kaydet->setObjectName(QStringLiteral("BarDosya_Kaydet"));
    kaydet->setShortcut(QKeySequence::Save);
    QAction *farkli = dosya->addAction(QStringLiteral("Save As..."), this, [this] { MenuDosyaYeniAdlaKaydetClick(); });
    farkli->setObjectName(QStringLiteral("BarDosya_KaydetYeniadla"));
    dosya->addSeparator();
    QAction *yazdir = dosya->addAction(QStringLiteral("Print..."), this, &TAnaEkran::MenuDosyaYazdirClick);
    yazdir->setObjectName(QStringLiteral("BarDosya_Yazdir"));
    yazdir->setShortcut(QKeySequence::Print);
    QAction *pdf = dosya->addAction(QStringLiteral("Export to PDF..."), this, &TAnaEkran::PopMenuPrintPdfClick);
    pdf->setObjectName(QStringLiteral("BarDosya_PdfAktar"));
    dosya->addSeparator();
    BarDosya_SonDosyalar = dosya->addMenu(QStringLiteral("Recent Files"));
    BarDosya_SonDosyalar->setObjectName(QStringLiteral("BarDosya_SonDosyalar"));
    dosya->addSeparator();
    QAction *ayar = dosya->addAction(QStringLiteral("Settings..."), this, [this] { AyarEkranGoster(-1); });
    ayar->setObjectName(QStringLiteral("BarDosya_Ayar"));
    dosya->addSeparator();
    // Exit goes through close(), so closeEvent() still asks about unsaved changes.
    QAction *cikis = dosya->addAction(QStringLiteral("Exit"), this, &QWidget::close);
    cikis->setObjectName(QStringLiteral("BarDosya_Cikis"));

    QMenu *duzen = mb->addMenu(QStringLiteral("Edit"));
    duzen->setObjectName(QStringLiteral("BarDuzen"));
    // The menu shows the editor's own actions and doesn't own them, so their state and shortcuts
    // are shared with the editor.
    duzen->addActions(FEditor->DuzenEylemleri());

    QMenu *engine = mb->addMenu(QStringLiteral("Engine"));
    engine->setObjectName(QStringLiteral("BarEngine"));
    // The null sender skips the question before disconnecting, which EngineBaglanClick() asks just
    // for the panel's button.
    QAction *baglan =
        engine->addAction(QStringLiteral("Connect / Disconnect"), this, [this] { EngineBaglanClick(nullptr); });
    baglan->setObjectName(QStringLiteral("BarEngine_Baglan"));
    QAction *getir =
        engine->addAction(QStringLiteral("Get teleprompter text..."), this, &TAnaEkran::EngineIcerikGetirClick);
    getir->setObjectName(QStringLiteral("BarEngine_IcerikGetir"));
    QAction *kapat = engine->addAction(QStringLiteral("Close Local Engine"), this, &TAnaEkran::EngineKapatClick);
    kapat->setObjectName(QStringLiteral("BarEngine_Kapat"));

    QMenu *yayin = mb->addMenu(QStringLiteral("Prompter"));
    yayin->setObjectName(QStringLiteral("BarPrompter"));
    // Passes the button as sender, so the menu entry and its shortcut take the same path as a
    // click on it.
    QAction *ver = yayin->addAction(QStringLiteral("Prompt"), this, [this] { PromptVerClick(PromptVer); });
    ver->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    yayin->addAction(QStringLiteral("Update Prompter"), this, [this] { PromptGuncelleClick(PromptGuncelle); });

    QMenu *yardim = mb->addMenu(QStringLiteral("Help"));
    yardim->setObjectName(QStringLiteral("BarYardim"));
    QAction *hakkinda = yardim->addAction(QStringLiteral("About"), this, [this] {
        HakkindaGoster([this] { TProYardimci::SonSurumDenetle(false, this); }, this);
    });
    hakkinda->setObjectName(QStringLiteral("BarYardim_Hakkinda"));

    // Toolbar: the actions an operator reaches for most.
    QToolBar *tb = addToolBar(QStringLiteral("Main"));
    tb->setObjectName(QStringLiteral("AnaAracCubugu"));
    tb->setMovable(false);
    tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // These are the same QAction objects as in the menus: a change of text, shortcut or enabled
    // state shows in both places.
    tb->addAction(yeni);
    tb->addAction(ac);
    tb->addAction(kaydet);
    tb->addSeparator();
    tb->addAction(ver);
    tb->addAction(QStringLiteral("Update"), this, [this] { PromptGuncelleClick(PromptGuncelle); });
    tb->addSeparator();
    tb->addAction(baglan);
    tb->addAction(getir);
}

QWidget *TAnaEkran::KontrolPaneliKur()
{
    auto *p = new QWidget(this);
    p->setObjectName(QStringLiteral("PanelPrompter"));
    p->setMinimumWidth(330);
    auto *v = new QVBoxLayout(p);
    v->setContentsMargins(6, 4, 6, 4);

    v->addWidget(Baslik(p, "KontrolBaslik", "On-Air Control"));
    auto *g = new QGridLayout;
    PromptVer = Dugme(p, "PromptVer", Simge::Prompt, "Prompt");
    PromptGuncelle = Dugme(p, "PromptGuncelle", Simge::Guncelle, "Update  (Right click for auto update)");
    PromptBaslat = Dugme(p, "PromptBaslat", Simge::Baslat, "Play");
    PromptDurdur = Dugme(p, "PromptDurdur", Simge::Durdur, "Stop");
    PromptGitBas = Dugme(p, "PromptGitBas", Simge::GitBas, "Top");
    PromptGitSon = Dugme(p, "PromptGitSon", Simge::GitSon, "Bottom");
    PromptGitOnceki = Dugme(p, "PromptGitOnceki", Simge::GitOnceki, "Previous Story");
    PromptGitSonraki = Dugme(p, "PromptGitSonraki", Simge::GitSonraki, "Next Story");
    PrompterHabereGit = Dugme(p, "PrompterHabereGit", Simge::ImleceGit, "Jump to cursor");
    const QList<QWidget *> sira = {PromptVer,    PromptGuncelle,  PromptBaslat,     PromptDurdur, PrompterHabereGit,
                                   PromptGitBas, PromptGitOnceki, PromptGitSonraki, PromptGitSon};
    // Five buttons per row: PromptGitBas has index 5, so 5 / 5 = 1 and 5 % 5 = 0 put it at the
    // start of the second row.
    for (int i = 0; i < sira.size(); ++i)
        g->addWidget(sira[i], i / 5, i % 5);
    PromptBaslat->SvgNesne()->FixedColorAta(0xFF7CFC00);
    PromptDurdur->SvgNesne()->FixedColorAta(0xFFFF6347);
    v->addLayout(g);

    connect(PromptVer, &QToolButton::clicked, this, [this] { PromptVerClick(PromptVer); });
    connect(PromptGuncelle, &QToolButton::clicked, this, [this] { PromptGuncelleClick(PromptGuncelle); });
    connect(PromptBaslat, &QToolButton::clicked, this, [this] {
        // The speed goes out before the start, so the engine begins to scroll at the value the bar
        // shows.
        IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("HIZ"), QString::number(HizBar->value()));
        IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("BASLAT"));
        HizRenkAyarla(HizBar->value());
    });
    connect(PromptDurdur, &QToolButton::clicked, this,
            [this] { IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("DURDUR")); });
    const QList<std::pair<TSpeedSvg *, const char *>> gitler = {
        {PromptGitBas, "BAS"}, {PromptGitSon, "SON"}, {PromptGitOnceki, "ONCEKI"}, {PromptGitSonraki, "SONRAKI"}};
    // Each jump first stops the scrolling, then sends its own target. The target is copied into
    // the handler, which outlives this loop.
    for (const auto &[d, hedef] : gitler) {
        const QString h = QString::fromLatin1(hedef);
        connect(d, &QToolButton::clicked, this, [this, h] {
            IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("DURDUR"));
            IstemciKomutGonder(QStringLiteral("GIT"), h);
        });
    }
    connect(PrompterHabereGit, &QToolButton::clicked, this, [this] {
        // The jump refers to the mark put into the text here, so the text has to reach the engine
        // before the jump command.
        FEditor->PrompterImlecEkle();
        YayinGuncelle(true, true);
        IstemciKomutGonder(QStringLiteral("GIT"), QStringLiteral("IMLEC"));
    });

    // Speed bar with the position of the output beside it.
    v->addWidget(Baslik(p, "HizBaslik", "Speed"));
    auto *hiz = new QHBoxLayout;
    auto *cerceve = new QWidget(p);
    // eventFilter() recognises this frame by its object name, and a new name would leave the
    // slider without its size.
    cerceve->setObjectName(QStringLiteral("HizBarCerceve"));
    cerceve->setFixedWidth(56);
    cerceve->setMinimumHeight(180);
    // The slider is in no layout: it fills the frame by hand in eventFilter(), so that HizBarKayan
    // can lie over it.
    HizBar = new QSlider(Qt::Vertical, cerceve);
    HizBar->setObjectName(QStringLiteral("HizBar"));
    HizBar->setRange(YayinKomut::HizEnAz, YayinKomut::HizEnCok);
    HizBar->setSingleStep(1);
    HizBar->setPageStep(1);
    HizBar->setTickPosition(QSlider::TicksRight);
    HizBar->setTickInterval(5);
    HizBarKayan = new QFrame(cerceve);
    HizBarKayan->setObjectName(QStringLiteral("HizBarKayan"));
    // The position mark covers part of the slider; mouse events pass through it, so the handle
    // below can still be dragged.
    HizBarKayan->setAttribute(Qt::WA_TransparentForMouseEvents);
    HizBarKayan->setStyleSheet(QStringLiteral("background: rgba(0,191,255,70); border: 1px solid #00bfff;"));
    HizBarKayan->setGeometry(0, 0, 10, 10);
    // Any change of the value sends the speed, whether it comes from the mouse, the buttons, the
    // wheel, a hot key or an engine reply.
    connect(HizBar, &QSlider::valueChanged, this, &TAnaEkran::HizBarDegisti);
    hiz->addWidget(cerceve);
    auto *hizDugme = new QVBoxLayout;
    HizYukari = Dugme(p, "HizYukari", Simge::Yukari, "Increase speed");
    HizAsagi = Dugme(p, "HizAsagi", Simge::Asagi, "Decrease speed");
    connect(HizYukari, &QToolButton::clicked, this, [this] { HizDegistir(+1); });
    connect(HizAsagi, &QToolButton::clicked, this, [this] { HizDegistir(-1); });
    HizBarKayanBelgeOran = new QLabel(QStringLiteral("0%"), p);
    HizBarKayanBelgeOran->setObjectName(QStringLiteral("HizBarKayanBelgeOran"));
    HizBarKayanBelgeOran->setToolTip(QStringLiteral("Document position"));
    hizDugme->addWidget(HizYukari);
    hizDugme->addStretch();
    hizDugme->addWidget(HizBarKayanBelgeOran);
    hizDugme->addStretch();
    hizDugme->addWidget(HizAsagi);
    hiz->addLayout(hizDugme);

    // Prompter: the preview frame and its buttons.
    auto *onizle = new QVBoxLayout;
    onizle->addWidget(Baslik(p, "OnizleBaslik", "Prompter"));
    OnizleCerceve = new TOnizleCerceve(p);
    OnizleCerceve->setObjectName(QStringLiteral("OnizleCerceve"));
    OnizleCerceve->setMinimumSize(160, 100);
    OnizleCerceve->setStyleSheet(QStringLiteral("#OnizleCerceve { background: #000; }"));
    auto *ocl = new QVBoxLayout(OnizleCerceve);
    OnizleBilgiPanel = new QWidget(OnizleCerceve);
    OnizleBilgiPanel->setObjectName(QStringLiteral("OnizleBilgiPanel"));
    auto *obl = new QHBoxLayout(OnizleBilgiPanel);
    obl->setContentsMargins(0, 0, 0, 0);
    obl->addWidget(new QLabel(QStringLiteral("IP Stream"), OnizleBilgiPanel));
    OnizleBilgiKanal = new QLabel(OnizleBilgiPanel);
    OnizleBilgiKanal->setObjectName(QStringLiteral("OnizleBilgiKanal"));
    obl->addWidget(OnizleBilgiKanal);
    ocl->addWidget(OnizleBilgiPanel, 0, Qt::AlignTop);
    OnizleCerceve->SetBilgiPanel(OnizleBilgiPanel);
    ocl->addStretch();
    onizle->addWidget(OnizleCerceve, 1);
    auto *okb = new QWidget(p);
    okb->setObjectName(QStringLiteral("OnizleKomutButonlarPanel"));
    auto *okl = new QHBoxLayout(okb);
    okl->setContentsMargins(0, 0, 0, 0);
    OnizleKomutAktif = Dugme(okb, "OnizleKomutAktif", Simge::Onizle, "Preview", true);
    OnizleEngineIsaretci = Dugme(okb, "OnizleEngineIsaretci", Simge::Isaretci, "Reading marker", true);
    OnizleBosEkran = Dugme(okb, "OnizleBosEkran", Simge::BosEkran, "Blank Screen", true);
    OnizleKlavye = Dugme(okb, "OnizleKlavye", Simge::Klavye, "Control with Keyboard", true);
    OnizleFlip = Dugme(okb, "OnizleFlip", Simge::Cevir, "Flip", true);
    for (TSpeedSvg *d : {OnizleKomutAktif, OnizleEngineIsaretci, OnizleBosEkran, OnizleKlavye, OnizleFlip}) {
        d->setFixedSize(34, 32);
        okl->addWidget(d);
    }
    okl->addStretch();
    onizle->addWidget(okb);
    // Connected to clicked(), which setChecked() doesn't emit. Code that sets one of these buttons
    // therefore has to call the handler itself when the engine or the preview is to follow.
    connect(OnizleKomutAktif, &QToolButton::clicked, this, &TAnaEkran::OnizleKomutAktifClick);
    connect(OnizleEngineIsaretci, &QToolButton::clicked, this, &TAnaEkran::OnizleEngineIsaretciClick);
    connect(OnizleBosEkran, &QToolButton::clicked, this, &TAnaEkran::OnizleBosEkranClick);
    // Connected to toggled() and not clicked(), because eventFilter() releases this button in code
    // when the focus leaves it, and the dotted border has to go then as well.
    connect(OnizleKlavye, &QToolButton::toggled, this, &TAnaEkran::OnizleKlavyeClick);
    connect(OnizleFlip, &QToolButton::clicked, this, &TAnaEkran::OnizleFlipClick);
    // The keys are caught at this button, so it must be able to hold the focus.
    OnizleKlavye->setFocusPolicy(Qt::StrongFocus);
    hiz->addLayout(onizle, 1);
    v->addLayout(hiz, 2);

    // Pages: engine, message, controllers, captions.
    SagSayfalar = new QTabWidget(p);
    SagSayfalar->setObjectName(QStringLiteral("SagSayfalar"));
    auto *se = new QWidget(SagSayfalar);
    se->setObjectName(QStringLiteral("SayfaEngine"));
    auto *sel = new QGridLayout(se);
    EngineAdres = new QLabel(se);
    EngineAdres->setObjectName(QStringLiteral("EngineAdres"));
    EngineBaglan = Dugme(se, "EngineBaglan", Simge::Baglan, "Connect", true);
    // The button's colour shows the link: Gainsboro without one, Aquamarine with one.
    YaziRenk(EngineBaglan, Gainsboro);
    connect(EngineBaglan, &QToolButton::clicked, this, [this] { EngineBaglanClick(EngineBaglan); });
    sel->addWidget(EngineBaglan, 0, 0);
    sel->addWidget(EngineAdres, 0, 1, 1, 3);
    sel->addWidget(new QLabel(QStringLiteral("Monitor"), se), 1, 0);
    EngineMonitorNo = new QLabel(QStringLiteral("1"), se);
    EngineMonitorNo->setObjectName(QStringLiteral("EngineMonitorNo"));
    sel->addWidget(EngineMonitorNo, 1, 1);
    EngineMonitorUygula = new QToolButton(se);
    EngineMonitorUygula->setObjectName(QStringLiteral("EngineMonitorUygula"));
    EngineMonitorUygula->setText(QStringLiteral("Set monitor"));
    EngineMonitorUygula->setToolTip(QStringLiteral("Set monitor"));
    connect(EngineMonitorUygula, &QToolButton::clicked, this,
            [this] { IstemciKomutGonder(QStringLiteral("YAYIN"), QStringLiteral("MONITOR")); });
    sel->addWidget(EngineMonitorUygula, 1, 2);
    EngineIcerikGetir = new QToolButton(se);
    EngineIcerikGetir->setObjectName(QStringLiteral("EngineIcerikGetir"));
    EngineIcerikGetir->setText(QStringLiteral("Get teleprompter text..."));
    connect(EngineIcerikGetir, &QToolButton::clicked, this, &TAnaEkran::EngineIcerikGetirClick);
    sel->addWidget(EngineIcerikGetir, 2, 0, 1, 4);
    EngineKapat = new QToolButton(se);
    EngineKapat->setObjectName(QStringLiteral("EngineKapat"));
    EngineKapat->setText(QStringLiteral("Close Local Engine"));
    connect(EngineKapat, &QToolButton::clicked, this, &TAnaEkran::EngineKapatClick);
    sel->addWidget(EngineKapat, 3, 0, 1, 4);
    sel->setColumnStretch(3, 1);
    sel->setRowStretch(4, 1);
    SagSayfalar->addTab(se, QStringLiteral("Engine"));

    auto *sm = new QWidget(SagSayfalar);
    sm->setObjectName(QStringLiteral("SayfaMesaj"));
    auto *sml = new QGridLayout(sm);
    SpotYazi = new QComboBox(sm);
    SpotYazi->setObjectName(QStringLiteral("SpotYazi"));
    SpotYazi->setEditable(true);
    // FSpotGecmis keeps the history. If the box inserted entries on its own, the list would drift
    // from what is saved.
    SpotYazi->setInsertPolicy(QComboBox::NoInsert);
    SpotYazi->setToolTip(QStringLiteral("Message text"));
    // The line edit exists only once the box is editable, so this has to follow setEditable(true).
    SpotYazi->lineEdit()->setMaxLength(YayinKomut::TSpotGecmis::MetinEnCok);
    SpotYazi->lineEdit()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SpotYazi->lineEdit(), &QLineEdit::returnPressed, this, &TAnaEkran::SpotYaziGonderClick);
    connect(SpotYazi->lineEdit(), &QWidget::customContextMenuRequested, this, [this](const QPoint &n) {
        QMenu m(this);
        QAction *sil = m.addAction(QStringLiteral("Remove"));
        sil->setObjectName(QStringLiteral("PopComboRemove"));
        // exec() returns the chosen action, or null when the menu is dismissed, and null leaves
        // the history alone.
        if (m.exec(SpotYazi->lineEdit()->mapToGlobal(n)) == sil) {
            const QString t = SpotYazi->currentText();
            if (!t.isEmpty() && FSpotGecmis.Sil(t)) {
                // Refilling the list with -1 puts the current text back into the field, so the
                // field is cleared after it and not before.
                SpotGecmisGoster(-1);
                SpotYazi->setEditText(QString());
            }
        }
    });
    SpotYaziGonder = Dugme(sm, "SpotYaziGonder", Simge::Gonder, "Send message");
    SpotAl = Dugme(sm, "SpotAl", Simge::Gizle, "Hide message");
    SpotSayacYazi = new QLineEdit(sm);
    SpotSayacYazi->setObjectName(QStringLiteral("SpotSayacYazi"));
    SpotSayacYazi->setMaxLength(10);
    SpotSayacYazi->setPlaceholderText(QStringLiteral("hh:mm:ss"));
    SpotSayacYazi->setToolTip(QStringLiteral("Countdown"));
    connect(SpotSayacYazi, &QLineEdit::returnPressed, this, &TAnaEkran::SpotSayacVerClick);
    SpotSayacVer = Dugme(sm, "SpotSayacVer", Simge::Sayac, "Send countdown");
    SpotSaatVer = new QToolButton(sm);
    SpotSaatVer->setObjectName(QStringLiteral("SpotSaatVer"));
    SpotSaatVer->setText(QStringLiteral("TIME"));
    SpotSaatVer->setToolTip(QStringLiteral("Send time"));
    SpotTarihVer = new QToolButton(sm);
    SpotTarihVer->setObjectName(QStringLiteral("SpotTarihVer"));
    SpotTarihVer->setText(QStringLiteral("DATE"));
    SpotTarihVer->setToolTip(QStringLiteral("Send date"));
    // All four start white; SpotDugmeRenk() later marks the one whose content was sent last.
    for (QAbstractButton *d :
         std::initializer_list<QAbstractButton *>{SpotYaziGonder, SpotSayacVer, SpotSaatVer, SpotTarihVer})
        YaziRenk(d, White);
    sml->addWidget(SpotYazi, 0, 0, 1, 3);
    sml->addWidget(SpotYaziGonder, 0, 3);
    sml->addWidget(SpotAl, 0, 4);
    sml->addWidget(SpotSayacYazi, 1, 0);
    sml->addWidget(SpotSayacVer, 1, 1);
    sml->addWidget(SpotSaatVer, 1, 3);
    sml->addWidget(SpotTarihVer, 1, 4);
    sml->setRowStretch(2, 1);
    connect(SpotYaziGonder, &QToolButton::clicked, this, &TAnaEkran::SpotYaziGonderClick);
    connect(SpotAl, &QToolButton::clicked, this, &TAnaEkran::SpotAlClick);
    connect(SpotSayacVer, &QToolButton::clicked, this, &TAnaEkran::SpotSayacVerClick);
    connect(SpotSaatVer, &QToolButton::clicked, this, [this] {
        IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("SAAT"));
        SpotDugmeRenk(SpotSaatVer);
    });
    connect(SpotTarihVer, &QToolButton::clicked, this, [this] {
        IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("TARIH"));
        SpotDugmeRenk(SpotTarihVer);
    });
    SagSayfalar->addTab(sm, QStringLiteral("Message"));

    auto *sk = new QWidget(SagSayfalar);
    sk->setObjectName(QStringLiteral("SayfaKumandalar"));
    auto *skl = new QVBoxLayout(sk);
    CihazListe = new QTableWidget(0, 5, sk);
    CihazListe->setObjectName(QStringLiteral("CihazListe"));
    CihazListe->setHorizontalHeaderLabels(
        {QStringLiteral("Type"), QStringLiteral("Model"), QStringLiteral("Status"), QString(), QString()});
    // One key per column, in column order. The last two columns have a key although their headings
    // are empty here.
    CihazListe->setProperty("dilSutunlari",
                            QStringList{QStringLiteral("CihazListe_Device"), QStringLiteral("CihazListe_Model"),
                                        QStringLiteral("CihazListe_Status"), QStringLiteral("CihazListe_Mesafe"),
                                        QStringLiteral("CihazListe_Pil")});
    for (auto [s, g2] : {std::pair{0, 65}, {1, 120}, {2, 48}, {3, 24}, {4, 24}})
        CihazListe->setColumnWidth(s, g2);
    CihazListe->verticalHeader()->hide();
    CihazListe->verticalHeader()->setDefaultSectionSize(24);
    CihazListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    CihazListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view doesn't take ownership of its delegate; the table as parent is what frees it.
    CihazListe->setItemDelegate(new TCihazHucreCizici(CihazListe));
    // Stays disabled until there is a link, since the rows come from the engine's status replies.
    CihazListe->setEnabled(false);
    skl->addWidget(CihazListe);
    SagSayfalar->addTab(sk, QStringLiteral("Controllers"));

    auto *scc = new QWidget(SagSayfalar);
    scc->setObjectName(QStringLiteral("SayfaCC"));
    auto *sccl = new QVBoxLayout(scc);
    CCMetinKutu = new QPlainTextEdit(scc);
    CCMetinKutu->setObjectName(QStringLiteral("CCMetinKutu"));
    CCMetinKutu->setReadOnly(true);
    sccl->addWidget(CCMetinKutu);
    SagSayfalar->addTab(scc, QStringLiteral("Closed Caption"));
    v->addWidget(SagSayfalar, 1);
    return p;
}

void TAnaEkran::EkranBaslikYaz()
{
    QString b = QLatin1String(ProgramBaslik);
    // A new, never saved script has no file name and shows the program title alone.
    if (!FDosyaAdi.isEmpty())
        b += QStringLiteral(" - ") + QFileInfo(FDosyaAdi).fileName();
    setWindowTitle(b);
}

void TAnaEkran::DurumYaz(const QString &Metin) { DurumPanelYazi->setText(Metin); }

bool TAnaEkran::eventFilter(QObject *o, QEvent *e)
{
    // Installed on the application, so events of every object pass here, those of dialogs
    // included. Each case therefore checks which object it was before it acts.
    switch (e->type()) {
    case QEvent::Enter:
        // The hint of the control under the mouse goes to the status bar.
        if (auto *w = qobject_cast<QWidget *>(o); w && w->window() == this && !w->toolTip().isEmpty())
            DurumYaz(w->toolTip());
        break;
    case QEvent::KeyPress: {
        auto *k = static_cast<QKeyEvent *>(e);
        // While the button is not pressed its keys go their normal way. While it is, the keys
        // known to TusKomut() are sent to the engine as key commands.
        if (o == OnizleKlavye) {
            if (!OnizleKlavye->isChecked())
                return false;
            if (const auto t = YayinKomut::TusKomut(k->key(), k->modifiers(), k->text()))
                IstemciKomutGonder(QStringLiteral("TUS"), QString::number(t->Kod), t->Degistirici);
            // Space would release the button and the arrows move the focus off it:
            // while it is pressed those keys are the engine's.
            return k->key() == Qt::Key_Space || (k->key() >= Qt::Key_Left && k->key() <= Qt::Key_Down);
        }
        // Escape calls off a running iNews loading wherever the focus is, and is swallowed so that
        // it doesn't close a dialog as well.
        if (k->key() == Qt::Key_Escape && FINews && FINews->Yukleniyor()) {
            FINews->INewsYuklemeIptal();
            return true;
        }
        if (o == HizBar && (k->key() == Qt::Key_Home || k->key() == Qt::Key_End)) {
            // The top of the vertical bar is its maximum, so Home goes there. QSlider by itself
            // would take Home to the minimum.
            HizBar->setValue(k->key() == Qt::Key_Home ? HizBar->maximum() : HizBar->minimum());
            return true;
        }
        // Seen once, at the widget that has the focus; the key still goes on to it.
        if (auto *w = qobject_cast<QWidget *>(o); w && w->window() == this
                                                  && (w == QApplication::focusWidget() || w == this)
                                                  && (k->key() == Qt::Key_F1 || k->key() == Qt::Key_F6))
            TusBasildi(k->key());
        break;
    }
    case QEvent::FocusOut:
        // Keys no longer arrive here once the focus is gone, so the button is released too. That
        // emits toggled(), and OnizleKlavyeClick() removes the border.
        if (o == OnizleKlavye && OnizleKlavye->isChecked())
            OnizleKlavye->setChecked(false);
        break;
    case QEvent::Wheel:
        if (o == HizBar || o == OnizleCerceve) {
            // One step per wheel event, however large the angle is. The event is swallowed, which
            // keeps the slider from moving by itself on top of that; a purely horizontal turn
            // changes nothing.
            const int d = static_cast<QWheelEvent *>(e)->angleDelta().y();
            if (d != 0)
                HizDegistir(d > 0 ? +1 : -1);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // QToolButton::clicked() reports the left button, so the right click that switches
        // automatic updating is caught here.
        if (o == PromptGuncelle && static_cast<QMouseEvent *>(e)->button() == Qt::RightButton) {
            PromptOtoGuncelleAyarla(!FOtoGuncelle);
            return true;
        }
        // Labels have no click signal, so the link texts in the status bar get theirs here.
        if (o == DurumBaglanti || o == DurumBaglantiAdres) {
            AyarEkranGoster(3);
            return true;
        }
        if (o == DurumSurumDenetle) {
            TProYardimci::SurumSunucuAta(Ayar.SurumSunucu);
            TProYardimci::SonSurumDenetle(false, this);
            return true;
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (o == EngineAdres) {
            AyarEkranGoster(3);
            return true;
        }
        break;
    case QEvent::Resize:
        if (o && o->objectName() == QLatin1String("HizBarCerceve")) {
            // The slider is given the size of the whole frame, and the position mark is then
            // worked out again for the new height.
            auto *c = static_cast<QWidget *>(o);
            HizBar->setGeometry(0, 0, c->width(), c->height());
            HizBarResize();
        }
        break;
    default: break;
    }
    return QMainWindow::eventFilter(o, e);
}

void TAnaEkran::TusBasildi(int Tus)
{
    if (Tus == Qt::Key_F1)
        AyarEkranGoster(-1);
    else if (Tus == Qt::Key_F6)
        OdakSiradakineGec();
}

void TAnaEkran::PencereMesaji(const QString &Ad, qint64 Kod)
{
    // Of the endpoint's messages just this one matters: the notice that a local engine now
    // listens.
    if (Ad != QLatin1String(ProMesajKodu) || Kod != 20)
        return;
    // Still set when a "Prompt" has not been completed by a reset command that went out. With a
    // link the script is sent at once; without one the request is stored and BekleyenCalistir()
    // finishes it after connecting.
    if (SunucuBaslatGonderilecek) {
        // The engine started by "Prompt" listens now: send the script again.
        if (FIstemci->Bagli()) {
            PromptGuncelleClick(nullptr);
            if (IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA")))
                SunucuBaslatGonderilecek = false;
        } else {
            FBekleyen = TBekleyen::Prompt;
            BaglanBaslat(true);
        }
        return;
    }
    // A local engine came up (again): follow it unless the operator disconnected.
    if (Ayar.Engine_Lokal && !FOperatorKesti && !FIstemci->Bagli() && !FIstemci->Baglaniyor())
        BaglanBaslat(true);
}

void TAnaEkran::dragEnterEvent(QDragEnterEvent *e)
{
    // Any URL lets the drag in; dropEvent() then sorts out the local files and DosyaBirakildi()
    // checks the extension.
    if (e->mimeData()->hasUrls())
        e->acceptProposedAction();
}

void TAnaEkran::dropEvent(QDropEvent *e)
{
    QStringList dosyalar;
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
    // Of several dropped files the first is opened. The extension is tested with its dot:
    // "news.final.rtf" gives ".rtf".
    const QString ilk = Dosyalar.first().trimmed();
    const QString uzanti = QStringLiteral(".") + QFileInfo(ilk).suffix();
    if (TProYardimci::DosyaUzantiKontrol(uzanti))
        EditorDosyaAc_Harici(ilk);
}

// ---------------------------------------------------------------- files

std::optional<TMesajCevap> TAnaEkran::EditorDosyaDegistiKontrol()
{
    // An empty result means there is nothing to save. The callers compare it with an answer, so it
    // runs on like a "no".
    if (!FEditor->Degisti())
        return std::nullopt;
    return MesajServis().Sor(
        this, TDil::Dil(QStringLiteral("StdMain_EditorSaveChanges"), QStringLiteral("Save changes?")), true);
}

bool TAnaEkran::EditorDosyaAc(const QString &Dosya)
{
    // One import at a time. The event loop below lets further open requests in while a file is
    // being converted, and they are turned away here.
    if (FIceAktarma->Calisiyor())
        return false;
    // The window waits in its own loop, so the converter never holds the
    // screen; the dialog keeps the operator from starting anything else.
    std::optional<TAcmaSonuc> sonuc;
    QEventLoop dongu;
    QProgressDialog ilerleme(TDil::Dil(QStringLiteral("StdMain_FileOpening"), QStringLiteral("Opening the file...")),
                             TDil::Dil(QStringLiteral("Main_Cancel"), QStringLiteral("Cancel")), 0, 100, this);
    ilerleme.setObjectName(QStringLiteral("IceAktarmaIlerleme"));
    ilerleme.setWindowTitle(QLatin1String(ProgramBaslik));
    ilerleme.setWindowModality(Qt::WindowModal);
    // The dialog shows up only if the work takes longer than 400 milliseconds, so small files open
    // without a flash.
    ilerleme.setMinimumDuration(400);
    // Reaching 100 percent must not close the dialog: the end is reported by Bitti and not by the
    // progress value.
    ilerleme.setAutoClose(false);
    ilerleme.setAutoReset(false);
    ilerleme.setValue(0);
    // Stores the result before leaving the loop. Both captures are locals of this function, which
    // is why the connection is cut before it returns.
    const auto b1 = connect(FIceAktarma, &TIceAktarmaIsi::Bitti, &dongu, [&](const TAcmaSonuc &s) {
        sonuc = s;
        dongu.quit();
    });
    const auto b2 = connect(FIceAktarma, &TIceAktarmaIsi::Ilerleme, &ilerleme, [&ilerleme](int yuzde) {
        if (yuzde < 0) {
            // A negative value means the progress is unknown; the range 0 to 0 turns the bar into
            // a busy indicator.
            ilerleme.setRange(0, 0);
        } else {
            ilerleme.setRange(0, 100);
            ilerleme.setValue(yuzde);
        }
    });
    connect(&ilerleme, &QProgressDialog::canceled, FIceAktarma, &TIceAktarmaIsi::Iptal);
    if (!FIceAktarma->Baslat(Dosya)) {
        disconnect(b1);
        disconnect(b2);
        return false;
    }
    // Bitti may already have come during Baslat(). The quit() would then have had no effect on a
    // loop not yet running, and exec() would wait for a signal that is past.
    if (!sonuc)
        dongu.exec();
    disconnect(b1);
    disconnect(b2);
    ilerleme.hide();

    const TAcmaSonuc &s = *sonuc;
    // An error is explained to the operator, while any other unfinished outcome ends quietly.
    if (s.Durum == TAcmaDurum::Hata)
        MesajServis().Bilgi(this, s.Mesaj);
    if (s.Durum != TAcmaDurum::Tamam)
        return false;

    // From here on the old script is replaced. The exits above leave the document, its file name
    // and the rundown untouched.
    AkisAktifTurAyarla(TAkisTur::atDosya);
    AkisListeVurgula(nullptr, -1);
    OtoGuncelPanelGoster(false);
    FEditorAkis->HaberleriSil();
    FEditor->HtmlYukle(s.Html);
    // The name comes from the result and may differ from the path that was asked for. The changed
    // mark is likewise taken from the result, after the text has been loaded.
    FDosyaAdi = s.GecerliDosya;
    FEditor->DegistiAyarla(s.Degisti);
    FEditor->EditorStilAyarla();
    FEditor->HaberListeGuncelle(-1);
    EkranBaslikYaz();
    if (!s.SonDosya.isEmpty()) {
        // The recent list grows only when the result names a file for it, and its menu is rebuilt
        // straight away.
        FSonDosyalar->Ekle(s.SonDosya);
        FSonDosyalar->MenuleriOlustur();
    }
    TProYardimci::GunlukYaz(QStringLiteral("Script opened: ") + s.Dosya);
    return true;
}

void TAnaEkran::EditorDosyaAc_Harici(const QString &Dosya)
{
    // A minimized window would stay out of sight, so it is opened maximized before it is raised.
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    // The path may come from any program of this user: only script files are opened.
    const QFileInfo fi(Dosya);
    if (!fi.isFile() || !TProYardimci::DosyaUzantiKontrol(QStringLiteral(".") + fi.suffix())) {
        TProYardimci::GunlukYaz(QStringLiteral("File not opened (not a script file): ") + Dosya);
        return;
    }
    // The question comes after the checks above, so a file that is refused never bothers the
    // operator about unsaved changes.
    const auto cevap = EditorDosyaDegistiKontrol();
    if (cevap == TMesajCevap::Vazgec)
        return;
    if (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick())
        return;
    EditorDosyaAc(fi.absoluteFilePath());
}

bool TAnaEkran::MenuDosyaKaydetClick()
{
    // Without a usable file name this turns into "Save As", which sets FDosyaAdi and calls this
    // method again to do the writing.
    if (!TBetikDosya::KaydetmeYeriVar(FDosyaAdi))
        return MenuDosyaYeniAdlaKaydetClick();
    const TKayitSonuc k = TBetikDosya::BetikKaydet(FDosyaAdi, FEditor->Html());
    // On failure the changed mark stays, and the false result keeps callers such as closeEvent()
    // from dropping the text.
    if (!k.Tamam) {
        MesajServis().Bilgi(this, k.Mesaj);
        return false;
    }
    FEditor->DegistiAyarla(false);
    EkranBaslikYaz();
    return true;
}

bool TAnaEkran::MenuDosyaYeniAdlaKaydetClick()
{
    QString yol = FDosyaAdi;
    if (!MesajServis().DosyaKaydetSor(this, QStringLiteral("Save As"), TBetikDosya::DosyaKaydetFiltre(), yol)
        || yol.isEmpty())
        return false;
    // A name typed without an extension gets the default one, so that it passes the check below.
    if (QFileInfo(yol).suffix().isEmpty())
        yol += QLatin1Char('.') + TBetikDosya::VarsayilanUzanti();
    if (!TBetikDosya::KaydetUzantiGecerli(yol)) {
        MesajServis().Bilgi(this, QStringLiteral("Invalid file extension!"));
        return false;
    }
    // The new name is set on trial, because the save works on FDosyaAdi. If the save fails the old
    // name returns, and the script stays tied to its earlier file.
    const QString eski = FDosyaAdi;
    FDosyaAdi = QFileInfo(yol).absoluteFilePath();
    if (MenuDosyaKaydetClick())
        return true;
    FDosyaAdi = eski;
    EkranBaslikYaz();
    return false;
}

void TAnaEkran::MenuDosyaAcClick()
{
    const auto cevap = EditorDosyaDegistiKontrol();
    if (cevap == TMesajCevap::Vazgec)
        return;
    // The dialog starts in the folder of the current script, or with no folder given for a new
    // one.
    QString yol = FDosyaAdi.isEmpty() ? QString() : QFileInfo(FDosyaAdi).absolutePath();
    if (!MesajServis().DosyaAcSor(this, TBetikDosya::DosyaAcBaslik(), TBetikDosya::DosyaAcFiltre(), yol)
        || yol.isEmpty())
        return;
    // Saving waits until a file has been chosen, so cancelling the dialog leaves the script on
    // disk as it was.
    if (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick())
        return;
    EditorDosyaAc(QFileInfo(yol).absoluteFilePath());
}

void TAnaEkran::MenuDosyaYeniClick()
{
    const auto cevap = EditorDosyaDegistiKontrol();
    if (cevap == TMesajCevap::Vazgec || (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick()))
        return;
    EditorDosyaYeni();
}

void TAnaEkran::EditorDosyaYeni()
{
    // No rundown feeds a new script, so the source type, the highlight and the automatic-update
    // notice are cleared along with the text.
    AkisAktifTurAyarla(TAkisTur::atYok);
    AkisListeVurgula(nullptr, -1);
    OtoGuncelPanelGoster(false);
    FEditorAkis->HaberleriSil();
    FEditor->HtmlYukle(QString());
    // Without a name the next save asks for a place and can't overwrite the previous script.
    FDosyaAdi.clear();
    FEditor->DegistiAyarla(false);
    FEditor->HaberListeGuncelle(-1);
    EkranBaslikYaz();
}

void TAnaEkran::MenuDosyaYazdirClick()
{
    QPrinter yazici(QPrinter::HighResolution);
    // A handler set here takes the place of the print dialog; its false result means the same as a
    // cancelled dialog.
    if (YaziciSor) {
        if (!YaziciSor(yazici))
            return;
    } else {
        QPrintDialog d(&yazici, this);
        d.setObjectName(QStringLiteral("YazdirDlg"));
        if (d.exec() != QDialog::Accepted)
            return;
    }
    TBetikDosya::BelgeYazdir(FEditor->Html(), yazici);
}

void TAnaEkran::PopMenuPrintPdfClick()
{
    // Proposes a name beside the script with only the last extension replaced: "news.final.rtf"
    // gives "news.final.pdf".
    QString yol = FDosyaAdi.isEmpty() ? QString() : QFileInfo(FDosyaAdi).completeBaseName() + QStringLiteral(".pdf");
    if (!FDosyaAdi.isEmpty())
        yol = QFileInfo(FDosyaAdi).absolutePath() + QLatin1Char('/') + yol;
    if (!MesajServis().DosyaKaydetSor(this, QStringLiteral("Export to PDF"), TBetikDosya::DosyaKaydetPdfFiltre(), yol)
        || yol.isEmpty())
        return;
    if (QFileInfo(yol).suffix().isEmpty())
        yol += QLatin1Char('.') + TBetikDosya::PdfUzanti();
    const TKayitSonuc k = TBetikDosya::PdfAktar(FEditor->Html(), yol);
    if (!k.Tamam) {
        MesajServis().Bilgi(this, k.Mesaj);
        return;
    }
    platform::dosyaGezgindeGoster(yol);
}

// FMosAkis holds the value once it exists, and FAkisAktifTur answers before that.
// AkisAktifTurAyarla() writes to both, which keeps them from differing after a change made through
// this window.
TAkisTur TAnaEkran::AkisAktifTur() const { return FMosAkis ? FMosAkis->AkisAktifTur() : FAkisAktifTur; }

void TAnaEkran::AkisAktifTurAyarla(TAkisTur Tur)
{
    FAkisAktifTur = Tur;
    if (FMosAkis)
        FMosAkis->AkisAktifTurAyarla(Tur);
}

// ---------------------------------------------------------------- engine link

bool TAnaEkran::IstemciKomutGonder(const QString &Komut, const QString &Par1, const QString &Par2)
{
    // Stops at the first failing test, so it may be called before the client is made and after it
    // is deleted. Nothing is queued here: without a link the command is lost, and false tells the
    // caller so.
    return FIstemci && FIstemci->Bagli() && FIstemci->KomutGonder(Komut, Par1, Par2);
}

void TAnaEkran::EngineHazirla()
{
    EngineAdres->setText(Ayar.Engine_Lokal
                             ? QStringLiteral("(")
                                   + TDil::Dil(QStringLiteral("Main_LocalEngine"), QStringLiteral("Local Engine"))
                                   + QStringLiteral(")")
                             : Ayar.Engine_UzakAdres);
}

void TAnaEkran::EngineBaglanClick(QObject *Sender)
{
    DurumBaglantiYaz();
    // One button serves both directions: with a link this click ends it, otherwise the part below
    // connects.
    if (FIstemci->Bagli() || FBagliIsaret) {
        if (Sender == EngineBaglan
            && MesajServis().Sor(this, TDil::Dil(QStringLiteral("StdMain_DisconnectEngine"),
                                                 QStringLiteral("Disconnect from the engine?")))
                   != TMesajCevap::Evet) {
            // The click has already released the checkable button, so it is pressed again to match
            // the link that stays.
            EngineBaglan->setChecked(true);
            return;
        }
        FBagliIsaret = false;
        // Keeps PencereMesaji() from connecting again when a local engine announces itself. A
        // waiting prompt or update is dropped too, as it would go out unexpectedly at the next
        // connection.
        FOperatorKesti = true;
        FBekleyen = TBekleyen::Yok;
        YaziRenk(EngineBaglan, Gainsboro);
        EngineBaglan->setChecked(false);
        DurumSaat->stop();
        FIstemci->Kes();
        DurumBaglantiYaz(false);
        DurumYaz(QStringLiteral("Disconnected from the engine."));
        return;
    }
    FOperatorKesti = false;
    if (Ayar.Engine_Lokal) {
        // Only sets the button; the preview command goes out after connecting, when
        // IstemciYonetim_OnBaglandi() calls its handler.
        OnizleKomutAktif->setChecked(true);
        TProYardimci::EngineAc();
    }
    EngineBaglan->setChecked(true);
    // The operator asked for this connection, so a failure is shown in a dialog and not just in
    // the status bar.
    FBaglanSessiz = false;
    const QString host = Ayar.Engine_Lokal ? QStringLiteral("127.0.0.1") : Ayar.Engine_UzakAdres;
    const int port = Ayar.Engine_Lokal ? Ayar.Engine_LokalPort : Ayar.Engine_UzakPort;
    DurumYaz(QStringLiteral("Connecting to the engine at %1:%2...").arg(host).arg(port));
    FIstemci->Baglan(host, quint16(port));
}

void TAnaEkran::BaglanBaslat(bool Sessiz)
{
    // Several triggers end here, such as start-up, the engine's notice and an automatic update; a
    // connection that exists or is under way is left alone.
    if (FIstemci->Bagli() || FIstemci->Baglaniyor())
        return;
    if (Ayar.Engine_Lokal) {
        const bool calisiyordu = TProYardimci::EngineAcikKontrol(true);
        // An engine that was already running is connected to at once; otherwise the waiting starts
        // with 15 tries.
        if (!calisiyordu) {
            // Wait for the fresh engine's lock without holding the window.
            YerelEngineBekle(15, Sessiz);
            return;
        }
    }
    FBaglanSessiz = Sessiz;
    FOperatorKesti = false;
    const QString host = Ayar.Engine_Lokal ? QStringLiteral("127.0.0.1") : Ayar.Engine_UzakAdres;
    const int port = Ayar.Engine_Lokal ? Ayar.Engine_LokalPort : Ayar.Engine_UzakPort;
    FIstemci->Baglan(host, quint16(port));
}

void TAnaEkran::YerelEngineBekle(int Kalan, bool Sessiz)
{
    // Connects as soon as the engine is up. After the last try it connects anyway, so that the
    // client reports the failure instead of the wait ending without a word.
    if (TProYardimci::EngineAcikKontrol(false) || Kalan <= 0) {
        FBaglanSessiz = Sessiz;
        FOperatorKesti = false;
        FIstemci->Baglan(QStringLiteral("127.0.0.1"), quint16(Ayar.Engine_LokalPort));
        return;
    }
    // Each try connects a handler that carries its own remaining count. Without cutting the old
    // one first, earlier handlers would fire again with outdated counts.
    FEngineBekleSaat->disconnect();
    connect(FEngineBekleSaat, &QTimer::timeout, this, [this, Kalan, Sessiz] { YerelEngineBekle(Kalan - 1, Sessiz); });
    FEngineBekleSaat->start(YerelEngineBekleAralik);
}

void TAnaEkran::IstemciYonetim_OnBaglandi()
{
    // Remembers the link apart from the client's own state, so that a click on the button still
    // counts as "disconnect".
    FBagliIsaret = true;
    EngineBaglan->setChecked(true);
    YaziRenk(EngineBaglan, Aquamarine);
    HizBarKayan->show();
    HizBarKayanBelgeOran->show();
    CihazListe->setEnabled(true);
    DurumBaglantiYaz(true);
    DurumYaz(QStringLiteral("Connected to the engine at %1:%2.").arg(FIstemci->Host()).arg(FIstemci->Port()));
    // Tells the engine the preview state of the button, which may have changed while there was no
    // link.
    OnizleKomutAktifClick();
    DurumSaat->start();
    // Asks at once; the timer's first poll would come half a second later.
    IstemciKomutGonder(QStringLiteral("DURUM"), QStringLiteral("BILGI"));
    // Comes last, once the window shows the link and the basic state has been sent.
    BekleyenCalistir();
}

void TAnaEkran::BekleyenCalistir()
{
    // Taken and cleared before anything is sent, so that a request runs once and a later
    // reconnection doesn't repeat it.
    const TBekleyen b = FBekleyen;
    FBekleyen = TBekleyen::Yok;
    if (b == TBekleyen::Yok)
        return;
    GuncelleSirasi();
    // A "Prompt" is an update followed by a reset of the prompter. The flag for the engine's
    // notice is dropped only if the reset really went out.
    if (b == TBekleyen::Prompt && IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA")))
        SunucuBaslatGonderilecek = false;
}

void TAnaEkran::IstemciYonetim_OnBaglantiKesildi()
{
    // Takes back what IstemciYonetim_OnBaglandi() showed. The connect button is not touched here;
    // the handlers for a lost or failed connection do that.
    HizBarKayan->hide();
    HizBarKayanBelgeOran->hide();
    OnizleBilgiPanel->hide();
    CihazListe->setEnabled(false);
    DurumSaat->stop();
    DurumBaglantiYaz(false);
}

void TAnaEkran::IstemciBaglantiKoptu(const QString &Neden)
{
    // FOperatorKesti is left as it is: the operator didn't end this link, so a local engine that
    // comes back is followed again.
    FBagliIsaret = false;
    EngineBaglan->setChecked(false);
    YaziRenk(EngineBaglan, Gainsboro);
    DurumYaz(QStringLiteral("Connection to the engine lost (%1); reconnecting...").arg(Neden));
}

void TAnaEkran::IstemciBaglantiHata(const QString &Neden)
{
    EngineBaglan->setChecked(false);
    YaziRenk(EngineBaglan, Gainsboro);
    DurumBaglantiYaz(false);
    DurumYaz(QStringLiteral("Can not connect to the engine: ") + Neden);
    // A "Prompt" for a fresh local engine completes on its "server bound" notice.
    const bool yerelBekliyor = SunucuBaslatGonderilecek && Ayar.Engine_Lokal;
    // Normally a failure drops the waiting request. A "Prompt" for a local engine is kept, because
    // PencereMesaji() completes it once the engine listens.
    if (!yerelBekliyor)
        FBekleyen = TBekleyen::Yok;
    // The dialog is left out for automatic attempts and while a local engine may still be
    // starting.
    if (!FBaglanSessiz && !yerelBekliyor)
        MesajServis().Bilgi(this, QStringLiteral("Can not connected!"));
}

void TAnaEkran::EngineIcerikGetirClick()
{
    if (!FIstemci->Bagli())
        return;
    const QString soru =
        TDil::Dil(QStringLiteral("StdMain_GetEngineText"),
                  QStringLiteral("Do you want to load from the selected teleprompter engine's text to the editor?"))
        + QStringLiteral("\r\n\r\nThe current text will be deleted!");
    if (MesajServis().Sor(this, soru) != TMesajCevap::Evet)
        return;
    // Notes the request only if it really went out, since MesajIcerikYaziIsle() accepts one script
    // for it.
    FIcerikIstendi = IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("GETIR"));
}

void TAnaEkran::EngineKapatClick()
{
    if (!Ayar.Engine_Lokal)
        return;
    if (MesajServis().Sor(this, QStringLiteral("Close local engine now?")) != TMesajCevap::Evet)
        return;
    // Closed on purpose: don't follow it back up by itself.
    FOperatorKesti = true;
    IstemciKomutGonder(QStringLiteral("PROGRAM"), QStringLiteral("KAPAT"));
}

// ---------------------------------------------------------------- on-air control

void TAnaEkran::PromptGuncelleClick(QObject *Sender)
{
    FEditor->EditorStilAyarla();
    if (!FIstemci->Bagli()) {
        // A waiting "Prompt" is not turned into a plain update, as that would lose the reset that
        // belongs to it.
        if (FBekleyen == TBekleyen::Yok)
            FBekleyen = TBekleyen::Guncelle;
        // The sender picks the way to connect. Anything but the update button goes through the
        // start and wait for a local engine, silently if the sender is null. The update button, or
        // a remote engine, acts like a click on the connect button.
        if (Sender != PromptGuncelle && Ayar.Engine_Lokal) {
            FOperatorKesti = false;
            BaglanBaslat(Sender == nullptr);
        } else if (!FIstemci->Baglaniyor()) {
            EngineBaglanClick(Sender);
        }
        return;   // the update goes out once connected
    }
    GuncelleSirasi();
}

void TAnaEkran::GuncelleSirasi()
{
    // Text and style go first and the page colour after them; then the handlers of the preview and
    // the marker send the state of their buttons again.
    YayinGuncelle(true, true);
    IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("ZEMINRENK"),
                       YayinKomut::RenkMetni(FEditor->SayfaZeminRenk()));
    OnizleKomutAktifClick();
    OnizleEngineIsaretciClick();
}

void TAnaEkran::PromptVerClick(QObject *Sender)
{
    // With a local engine the prompt may have to start it first. The flag lets PencereMesaji()
    // send the script once the engine listens, and it stays set until a reset has gone out.
    SunucuBaslatGonderilecek = Ayar.Engine_Lokal;
    if (!FIstemci->Bagli()) {
        // Set before the call below, which would otherwise store a plain update because nothing is
        // waiting yet.
        FBekleyen = TBekleyen::Prompt;
        PromptGuncelleClick(Sender);
        return;
    }
    PromptGuncelleClick(Sender);
    if (IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("SIFIRLA")))
        SunucuBaslatGonderilecek = false;
}

void TAnaEkran::YayinGuncelle(bool Yazi, bool Stil)
{
    // Text and style go out as separate commands, and "UYGULA" follows the parts it is to apply,
    // once for both. Base64 keeps the markup and its line breaks out of the command line.
    if (Yazi)
        IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("YAZI"), YayinKomut::Base64Tek(FEditor->Html()));
    if (Stil)
        IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("STIL"),
                           YayinKomut::Base64Tek(FEditor->EditorStilOlustur(true)));
    if (Yazi || Stil)
        IstemciKomutGonder(QStringLiteral("ICERIK"), QStringLiteral("UYGULA"));
}

void TAnaEkran::PromptOtoGuncelleAyarla(bool Acik)
{
    FOtoGuncelle = Acik;
    PromptGuncelle->setProperty("Tag", Acik ? 1 : 0);
    PromptGuncelle->SvgNesne()->FixedColorAta(Acik ? OtoGuncelRenk : AliceBlue);
    // Switching on sends the script straight away, so the engine doesn't lag behind the editor
    // until the next edit.
    if (Acik)
        PromptGuncelleClick(PromptGuncelle);
}

void TAnaEkran::HizBarDegisti(int Deger)
{
    // Also reached directly from HizDegistir(), so it must not assume that the value has changed.
    IstemciKomutGonder(QStringLiteral("PROMPTER"), QStringLiteral("HIZ"), QString::number(Deger));
    HizRenkAyarla(Deger);
}

void TAnaEkran::HizRenkAyarla(int Deger)
{
    // The colour follows the speed and goes to the handle; the property holds it as a number for
    // reading back.
    FHizRenk = YayinKomut::HizRengi(Deger);
    HizBar->setProperty("tutamakRenk", FHizRenk);
    HizBar->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:vertical { background: #1b1e23; width: 8px; border-radius: 3px; }"
            "QSlider::handle:vertical { background: %1; height: 14px; margin: 0 -10px; border-radius: 4px; }")
            .arg(RenkCss(FHizRenk)));
}

void TAnaEkran::HizDegistir(int Fark)
{
    // At the maximum a step of +1 would leave the value as it is, and setValue() emits nothing
    // then. The handler is called directly, so the engine still gets the speed once more.
    const int yeni = HizBar->value() + Fark;
    if (yeni > HizBar->maximum() || yeni < HizBar->minimum())
        HizBarDegisti(HizBar->value());   // at the end: the same speed again
    else
        HizBar->setValue(yeni);
}

void TAnaEkran::OnizleKomutAktifClick()
{
    // Reads the button and not a click, which lets the connect and update paths call this to send
    // the state again.
    Ayar.Onizle_Aktif = OnizleKomutAktif->isChecked();
    // The engine is told about the preview only for source 0. FOnizleYakala hears of the switch
    // with any source.
    if (Ayar.Onizle_Kaynak == 0) {
        IstemciKomutGonder(QStringLiteral("ONIZLE"), QStringLiteral("FPS"), QString::number(Ayar.Onizle_Fps));
        IstemciKomutGonder(QStringLiteral("ONIZLE"), QStringLiteral("AKTIF"),
                           Ayar.Onizle_Aktif ? QStringLiteral("1") : QStringLiteral("0"));
    }
    FOnizleYakala->OnizleKomutAktifClick(Ayar.Onizle_Aktif);
}

void TAnaEkran::OnizleEngineIsaretciClick()
{
    // Margin and marker are worked out together from four values, two of them from the editor, so
    // both commands go out even if one value changed.
    const auto k = YayinKomut::IsaretciKomut(FEditor->MarjinAktif(), Ayar.Editor_DefaultMarjin,
                                             OnizleEngineIsaretci->isChecked(), FEditor->RtlAktif());
    IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("MARJIN"), k.Marjin);
    IstemciKomutGonder(QStringLiteral("GORUNUM"), QStringLiteral("ISARETCI"), k.Isaretci);
}

void TAnaEkran::OnizleBosEkranClick()
{
    IstemciKomutGonder(QStringLiteral("YAYIN"), QStringLiteral("EKRANBOS"),
                       OnizleBosEkran->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TAnaEkran::OnizleKlavyeClick()
{
    OnizleCerceve->setStyleSheet(
        OnizleKlavye->isChecked() ? QStringLiteral("#OnizleCerceve { background: #000; border: 3px dotted #7fffd4; }")
                                  : QStringLiteral("#OnizleCerceve { background: #000; }"));
    OnizleCerceve->SetKenarGorunur(OnizleKlavye->isChecked());
    // eventFilter() takes keys only from this button, so pressing it has to bring the focus along;
    // losing the focus releases it again.
    if (OnizleKlavye->isChecked())
        OnizleKlavye->setFocus();
}

void TAnaEkran::SpotDugmeRenk(QAbstractButton *Secili)
{
    // A null argument matches no button and turns all four white, which is how SpotAlClick() uses
    // it.
    for (QAbstractButton *d :
         std::initializer_list<QAbstractButton *>{SpotYaziGonder, SpotSayacVer, SpotSaatVer, SpotTarihVer})
        YaziRenk(d, d == Secili ? Aquamarine : White);
}

void TAnaEkran::SpotGecmisGoster(int Secili)
{
    // clear() also empties the field, so the text is kept and put back when no entry is to be
    // selected.
    const QString yazi = SpotYazi->currentText();
    // Signals stay blocked while the list is rebuilt, so the passing states are not taken for
    // input.
    SpotYazi->blockSignals(true);
    SpotYazi->clear();
    SpotYazi->addItems(FSpotGecmis.Ogeler());
    if (Secili >= 0)
        SpotYazi->setCurrentIndex(Secili);
    else
        SpotYazi->setEditText(yazi);
    SpotYazi->blockSignals(false);
}

void TAnaEkran::SpotYaziGonderClick()
{
    // A pasted line break would end up in the settings file's history too.
    QString metin = SpotYazi->currentText();
    // Both characters of a "\r\n" become spaces: "Hello\r\nworld" turns into two words with two
    // spaces between them, still on one line. Breaks at the ends vanish in the trimming.
    metin.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    metin = metin.trimmed();
    // Sending an empty message means taking the shown one away.
    if (metin.isEmpty()) {
        SpotAlClick();
        return;
    }
    IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("YAZI"), metin);
    SpotDugmeRenk(SpotYaziGonder);
    // Ekle() stores the message and gives the entry to select, so the list shows the text that was
    // just sent.
    SpotGecmisGoster(FSpotGecmis.Ekle(metin));
}

void TAnaEkran::SpotSayacVerClick()
{
    // The countdown text goes out as it was typed; here just an empty field is held back.
    if (SpotSayacYazi->text().isEmpty())
        return;
    IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("SAYAC"), SpotSayacYazi->text());
    SpotDugmeRenk(SpotSayacVer);
}

void TAnaEkran::SpotAlClick()
{
    IstemciKomutGonder(QStringLiteral("SPOT"), QStringLiteral("AL"));
    SpotDugmeRenk(nullptr);
}

// ---------------------------------------------------------------- replies

void TAnaEkran::IstemciYonetim_OnMesajGeldi(const QString &Komut, const QString &Param, const QString &Mesaj)
{
    // The reply's first word picks the handler; an unknown word or parameter is passed over
    // without effect.
    if (Komut == QLatin1String("NET")) {
        if (Param == QLatin1String("PAROLA"))
            MesajParolaIsle(Mesaj);
    } else if (Komut == QLatin1String("HIZ")) {
        MesajHizIsle(Mesaj);
    } else if (Komut == QLatin1String("ICERIK")) {
        if (Param == QLatin1String("YAZI"))
            MesajIcerikYaziIsle(Mesaj);
    } else if (Komut == QLatin1String("DURUM")) {
        MesajDurumIsle(Mesaj);
    }
}

void TAnaEkran::MesajParolaIsle(const QString &Mesaj)
{
    // Polling runs while the engine accepts this client, so "1" starts it and any other answer
    // stops it.
    if (Mesaj == QLatin1String("1"))
        DurumSaat->start();
    else
        DurumSaat->stop();
    if (Mesaj != QLatin1String("-1") || FParolaSoruldu)
        return;
    // Set before the dialog opens: further replies can arrive while it is up, and each would open
    // another one.
    FParolaSoruldu = true;
    QString parola;
    if (MesajServis().MetinSor(this, QStringLiteral("Password"), QStringLiteral("Enter teleprompter password:"), true,
                               parola))
        IstemciKomutGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), parola);
}

void TAnaEkran::MesajHizIsle(const QString &Mesaj)
{
    int hiz = 0;
    // Moving the bar sends the speed back through HizBarDegisti(). The comparison ends the
    // exchange as soon as both sides have the same value.
    if (EngineYanit::HizAl(Mesaj, hiz) && hiz != HizBar->value())
        HizBar->setValue(hiz);
}

void TAnaEkran::MesajIcerikYaziIsle(const QString &Mesaj)
{
    // Only the answer to our own request replaces the operator's document.
    if (!FIcerikIstendi) {
        TProYardimci::GunlukYaz(QStringLiteral("Engine script not asked for: ignored"));
        return;
    }
    // One request allows one answer. Cleared before decoding, so an unusable answer uses up the
    // request as well.
    FIcerikIstendi = false;
    QByteArray b64 = Mesaj.toLatin1();
    // Line breaks are taken out first, since the text may come wrapped and they are not part of
    // the Base64 alphabet.
    b64.replace("\r", "").replace("\n", "");
    const auto cozum = QByteArray::fromBase64Encoding(b64);
    if (!cozum) {
        TProYardimci::GunlukYaz(QStringLiteral("Engine script is not Base64: ignored"));
        return;
    }
    OtoGuncelPanelGoster(false);
    FEditor->HtmlYukle(QString::fromUtf8(*cozum));
    // The text came from the engine and not from a file, so it counts as changed and closing will
    // ask to save it.
    FEditor->DegistiAyarla(true);
    EkranBaslikYaz();
    FEditor->HaberListeGuncelle(-1);
}

void TAnaEkran::MesajDurumIsle(const QString &Mesaj)
{
    const EngineYanit::TDurum d = EngineYanit::DurumCoz(Mesaj);
    EngineDurum.PrompterHiz = d.PrompterHiz;
    EngineDurum.PrompterKonumYuzde = d.PrompterKonumYuzde;
    // The story list follows just when the active story changes. Doing it at every reply would
    // pull the list away from the operator twice a second.
    if (d.PrompterAktifHaber != EngineDurum.PrompterAktifHaber) {
        EngineDurum.PrompterAktifHaber = d.PrompterAktifHaber;
        FEditor->HaberListeTakipEt(d.PrompterAktifHaber);
        if (QWidget *l = FEditor->HaberListePaneli())
            l->update();
    }
    // Compared first, because setting the same text again would reset the cursor and the scroll
    // position at every poll.
    if (CCMetinKutu->toPlainText() != d.CC)
        CCMetinKutu->setPlainText(d.CC);
    EngineDurum.YayinCerceveYuk = d.YayinCerceveYuk;
    EngineDurum.YayinKayanYuk = d.YayinKayanYuk;
    EngineDurum.YayinKayanKonum = d.YayinKayanKonum;
    EngineDurum.Monitor = d.Monitor;
    // The engine counts monitors from 0 and the operator from 1: 0 is shown as "1".
    EngineMonitorNo->setText(QString::number(d.Monitor + 1));
    // Reads the sizes in EngineDurum, so it has to follow the assignments above.
    HizBarResize();

    AyarDurum.NdiKanal = d.NdiKanal;
    AyarDurum.NdiYayinAdi = d.NdiYayinAdi;
    AyarDurum.NdiYayinAdres = d.NdiYayinAdres;
    OnizleBilgiKanal->setText(d.NdiKanal);
    OnizleBilgiKanal->setToolTip(d.NdiYayinAdi + QStringLiteral(" - ") + d.NdiYayinAdres);
    auto *etki = qobject_cast<QGraphicsOpacityEffect *>(OnizleBilgiPanel->graphicsEffect());
    // The effect is made at the first reply and reused; a new one each time would replace and
    // delete the old one twice a second.
    if (!etki) {
        etki = new QGraphicsOpacityEffect(OnizleBilgiPanel);
        OnizleBilgiPanel->setGraphicsEffect(etki);
    }
    etki->setOpacity(d.NdiAktif ? 0.66 : 0.17);

    // Painting is held back until the rows are complete, which avoids flicker. It has to be
    // switched on again below, or the table would stay frozen.
    CihazListe->setUpdatesEnabled(false);
    // Surplus rows disappear together with their items, and new rows start without any.
    CihazListe->setRowCount(int(d.Kumandalar.size()));
    for (int r = 0; r < d.Kumandalar.size(); ++r) {
        const auto &k = d.Kumandalar[r];
        // Five texts in the order of the table's five columns; the loop below relies on that
        // number.
        const QStringList hucre = {k.Tip, k.Model, k.Durum, k.Mesafe, k.Pil};
        for (int s = 0; s < 5; ++s) {
            auto *o = CihazListe->item(r, s);
            // A cell without an item yields null and gets one, which the table then owns. Later
            // replies just change its text, so the selection survives.
            if (!o) {
                o = new QTableWidgetItem;
                CihazListe->setItem(r, s, o);
            }
            o->setText(hucre[s]);
        }
    }
    CihazListe->setUpdatesEnabled(true);

    // The engine's state in the status bar, beside the link.
    DurumBaglantiAdres->setToolTip(
        QStringLiteral("Speed %1, position %2%").arg(d.PrompterHiz).arg(d.PrompterKonumYuzde));
}

void TAnaEkran::HizBarResize()
{
    auto *c = HizBar->parentWidget();
    const auto k = EngineYanit::KonumCubukHesapla(c->height(), EngineDurum.YayinCerceveYuk, EngineDurum.YayinKayanYuk,
                                                  EngineDurum.YayinKayanKonum);
    // Without usable sizes the mark and the percentage stay where they were.
    if (!k.Gecerli)
        return;
    // The height is limited to the frame, in case the visible part is reported larger than the
    // whole text. raise() keeps the mark above the slider.
    HizBarKayan->setGeometry(0, int(k.Ust), 10, int(std::min<double>(k.Yukseklik, c->height())));
    HizBarKayan->raise();
    HizBarKayanBelgeOran->setText(QString::number(k.Yuzde) + QStringLiteral("%"));
}

void TAnaEkran::DurumBaglantiYaz() { DurumBaglantiYaz(FIstemci && FIstemci->Bagli()); }

void TAnaEkran::DurumBaglantiYaz(bool Durum)
{
    const quint32 renk = Durum ? DeepSkyBlue : Gainsboro;
    // True needs an existing client, because the address shown is the client's own.
    if (Durum)
        DurumBaglantiAdres->setText(FIstemci->Host());
    else
        DurumBaglantiAdres->setText(QStringLiteral("(")
                                    + TDil::Dil(QStringLiteral("Main_NotConnected"), QStringLiteral("Not Connected"))
                                    + QStringLiteral(")"));
    const QString css = QStringLiteral("color: %1;").arg(RenkCss(renk));
    DurumBaglantiAdres->setStyleSheet(css);
    DurumBaglanti->setStyleSheet(css);
    DurumBaglantiAdres->setProperty("yaziRenk", renk);
}

// ---------------------------------------------------------------- places for the other parts

void TAnaEkran::EkranYakalaSaatOlustur()
{
    // Needs OnizleCerceve, so it runs after ArayuzKur(). The timer belongs to this object and is
    // kept in a member as well, as FormCreate() starts it and closing stops it.
    FOnizleYakala = new TOnizleYakala(OnizleCerceve, this);
    FOnizleYakala->EkranYakalaSaatOlustur();
    EkranYakalaSaat = FOnizleYakala->EkranYakalaSaat();
    EkranYakalaSaat->setObjectName(QStringLiteral("EkranYakalaSaat"));
}

void TAnaEkran::EkranYakala() { FOnizleYakala->EkranYakalaSaatTimer(); }

void TAnaEkran::OtoGuncelPanelGoster(bool Goster)
{
    // Once the running-order handling exists it decides about the notice and reaches the panel
    // through TMosEkran; before that the panel is switched directly.
    if (FMosAkis)
        FMosAkis->OtoGuncelPanelGoster(Goster);
    else
        PanelOtoGuncel->setVisible(Goster);
}

// What the running-order handling changes in the window.
class TAnaEkran::TMosEkran : public IMosAkisEkran {
public:
    explicit TMosEkran(TAnaEkran &Ekran) : E(Ekran) {}
    void AkisListeEkle(int Sira, const QString &Metin) override { E.AkisListeMos->insertItem(Sira, Metin); }
    void AkisListeMetinAyarla(int Sira, const QString &Metin) override
    {
        // A row outside the list gives null and the call has no effect.
        if (auto *o = E.AkisListeMos->item(Sira))
            o->setText(Metin);
    }
    void AkisListeKalinAyarla(int Sira, bool Kalin) override
    {
        if (auto *o = E.AkisListeMos->item(Sira)) {
            QFont f = o->font();
            f.setBold(Kalin);
            o->setFont(f);
        }
    }
    // takeItem() hands the item over to the caller, so it is deleted here; for a missing row it
    // returns null, and deleting null does nothing.
    void AkisListeSil(int Sira) override { delete E.AkisListeMos->takeItem(Sira); }
    void AkisListeSec(int Sira) override { E.AkisListeMos->setCurrentRow(Sira); }
    void AkisListeEtkinAyarla(bool Etkin) override { E.AkisListeMos->setEnabled(Etkin); }
    // Goes through the window's method, which also clears the highlight in the iNews list.
    void AkisListeVurgula(int Sira) override { E.AkisListeVurgula(E.AkisListeMos, Sira); }
    // This list reports no top row, so -1 stands for "none".
    int HaberListeUstSatir() const override { return -1; }
    void HaberListeBosalt() override
    {
        E.FEditorAkis->HaberleriSil();
        E.FEditor->HaberListeGuncelle(-1);
    }
    void HaberListeGuncelle(int UstSatir) override { E.FEditor->HaberListeGuncelle(UstSatir); }
    void AkisAktifKaynakDegisti(const TAkis *) override
    {
        if (QWidget *l = E.FEditor->HaberListePaneli())
            l->update();
    }
    // The second argument asks the editor to keep its position, so an incoming update doesn't
    // throw the operator back to the start.
    void EditorHtmlYukle(const QString &Html) override { E.FEditor->HtmlYukle(Html, true); }
    QString EditorHtmlGetir() const override { return E.FEditor->Html(); }
    void EditorBosalt() override { E.FEditor->HtmlYukle(QString()); }
    void OtoGuncelPanelGorunurAyarla(bool Gorunur) override { E.PanelOtoGuncel->setVisible(Gorunur); }
    void FtpOtoGuncelBirak() override
    {
        // click() and not setChecked(): the handler has to run, so that FINews stops its automatic
        // update along with the button. The test keeps a released button from being switched on.
        if (E.AkisListeGuncelleFtp->isChecked())
            E.AkisListeGuncelleFtp->click();
    }
    void EngineTakipBirak() override {}   // the editor does not follow the engine here
    void PromptOtoGuncelleAyarla(bool Acik) override { E.PromptOtoGuncelleAyarla(Acik); }
    void DurumYaz(const QString &Metin) override { E.DurumYaz(Metin); }
    // Closing the question or answering anything but "yes" counts as a refusal.
    bool Onayla(const QString &Soru) override { return MesajServis().Sor(&E, Soru) == TMesajCevap::Evet; }

private:
    // Refers to the window that owns this object, so it stays valid for as long as the object
    // lives.
    TAnaEkran &E;
};

// What the iNews loading changes in the window.
class TAnaEkran::TInewsEkran : public IInewsPencere {
public:
    explicit TInewsEkran(TAnaEkran &Ekran) : E(Ekran) {}
    void EditorHtmlYukle(const QString &html, bool konumKoru) override { E.FEditor->HtmlYukle(html, konumKoru); }
    void EditorChange() override { E.EkranBaslikYaz(); }
    void HaberListeGuncelle(int secilecek) override { E.FEditor->HaberListeGuncelle(secilecek); }
    void HaberListeTemizle() override { E.FEditorAkis->HaberleriSil(); }
    void HaberListeGuncelleSaatli() override { E.FEditor->HaberListeGuncelle(-1); }
    TAkis &EditorAkis() override { return *E.FEditorAkis; }
    TAkisTur AkisAktifTur() const override { return E.AkisAktifTur(); }
    void AkisAktifTurAyarla(TAkisTur tur) override { E.AkisAktifTurAyarla(tur); }
    void AkisAktifBaslikAyarla(const QString &baslik) override { E.FEditorAkis->AkisBaslik = baslik; }
    void DurumYaz(const QString &durum) override { E.DurumYaz(durum); }
    void HataGoster(const QString &mesaj) override { MesajServis().Bilgi(&E, mesaj); }
    void AkisListeInewsVurgula(const QString &kuyruk) override
    {
        // The queue is looked up by its exact text. If it is not listed, -1 clears the highlight.
        const auto o = E.AkisListeInews->findItems(kuyruk, Qt::MatchExactly);
        E.AkisListeVurgula(E.AkisListeInews, o.isEmpty() ? -1 : E.AkisListeInews->row(o.first()));
    }
    void AkisListeGuncelleFtpEtkin(bool etkin) override { E.AkisListeGuncelleFtp->setEnabled(etkin); }
    // setChecked() emits no clicked(), so FINews is not called back for a change that it made
    // itself.
    void AkisListeGuncelleFtpBirak() override { E.AkisListeGuncelleFtp->setChecked(false); }
    void FtpOtoGuncelGorunum(bool calisiyor) override
    {
        // While the automatic update runs, the queue list and the remove button are locked, so its
        // queue can't be changed or removed under it.
        E.AkisListeInews->setEnabled(!calisiyor);
        E.AkisListeOgeSil->setEnabled(!calisiyor);
        YaziRenk(E.AkisListeGuncelleFtp, calisiyor ? Aquamarine : White);
    }
    void OtoGuncelPanelGoster(bool goster) override { E.OtoGuncelPanelGoster(goster); }

private:
    TAnaEkran &E;
};

void TAnaEkran::MosIstemciOlustur()
{
    FMosYonetim = new TMosYonetim(Ayar, this);
    FMosYonetim->VeriMosIDAyarla(Ayar.Mos_MosID);
    FMosYonetim->VeriNcsIDAyarla(Ayar.Mos_NcsID);
    FMosEkran = std::make_unique<TMosEkran>(*this);
    FMosAkis = new TMosAkisIsle(*FMosEkran, Ayar, this);
    FMosAkis->SunucuAyarla(FMosYonetim);
    // The handler uses FMosAkis, so it is set after that object is made and before the server
    // starts to listen.
    FMosYonetim->OnMosMesaj = [this](const PMosBaglanti &c, TMosYonetim *s, const TMosXml &x) {
        return FMosAkis->MosYonetim_OnMosMesaj(c, s, x);
    };
    // A port in use leaves the Studio working without MOS.
    if (!FMosYonetim->SunucuAktifAyarla(true))
        TProYardimci::GunlukYaz(QStringLiteral("Studio Create: MOS server not listening: ") + FMosYonetim->SonHata());
    // No page change has been signalled yet, so the buttons are matched to the first page by hand.
    AkisSayfalarChange();
    if (Ayar.Mos_AkislariTut)
        FMosAkis->MosAkislariYukle(Ayar.DizinCalisma);

    // Not connected here: the first queue the operator opens connects.
    FInewsEkran = std::make_unique<TInewsEkran>(*this);
    // Gets a plain pointer to FInewsEkran, which therefore has to outlive it; FormDestroy() keeps
    // to that order.
    FINews = new TInewsStudio(FInewsEkran.get(), this);
}

void TAnaEkran::MosAkislariKaydet()
{
    if (!FMosAkis)
        return;
    // A failed write is logged here, so that saving the settings, from where this is called, still
    // runs to its end.
    try {
        FMosAkis->MosAkislariKaydet(Ayar.DizinCalisma);
    } catch (const std::exception &h) {
        TProYardimci::GunlukYaz(QStringLiteral("MOS rundowns not saved: ") + QString::fromUtf8(h.what()));
    }
}

void TAnaEkran::MosAkislariSil()
{
    if (FMosAkis)
        FMosAkis->MosAkislariSil();
}

void TAnaEkran::AkisListeVurgula(QListWidget *Liste, int Sira)
{
    // Both lists are walked, so at most one entry in the two is marked. A null list or row -1
    // matches nothing and clears every mark. An empty brush gives an entry its normal colour back.
    for (QListWidget *l : {AkisListeMos, AkisListeInews})
        for (int i = 0; i < l->count(); ++i) {
            const bool vurgu = l == Liste && i == Sira;
            l->item(i)->setData(Qt::UserRole + 1, vurgu);
            l->item(i)->setForeground(vurgu ? QColor::fromRgba(Aquamarine) : QBrush());
        }
}

// Each page shows just the update button that belongs to its source.
void TAnaEkran::AkisSayfalarChange()
{
    const bool inews = AkisSayfalar->currentWidget() == AkisSayfaInews;
    AkisListeGuncelleFtp->setVisible(inews);
    AkisListeGuncelleMos->setVisible(!inews);
}

void TAnaEkran::AkisListeOgeSilClick()
{
    if (AkisSayfalar->currentWidget() == AkisSayfaMos) {
        // On the MOS page the removal is left to FMosAkis, which takes the row out through
        // TMosEkran; the code below is for iNews queues, which exist just as list entries.
        if (FMosAkis && AkisListeMos->currentRow() >= 0)
            FMosAkis->AkisListeOgeSilMos(AkisListeMos->currentRow());
        return;
    }
    const int sira = AkisListeInews->currentRow();
    if (sira < 0)
        return;
    if (MesajServis().Sor(this, TDil::Dil(QStringLiteral("StdMain_DeleteSelectedRundown"),
                                          QStringLiteral("Delete selected rundown?")))
        != TMesajCevap::Evet)
        return;
    delete AkisListeInews->takeItem(sira);
    QStringList kalan;
    for (int i = 0; i < AkisListeInews->count(); ++i)
        kalan << AkisListeInews->item(i)->text();
    // Rebuilt from what is left, with the separator FormCreate() splits at. It reaches the disk
    // with the other settings.
    Ayar.INews.RundownListe = kalan.join(QLatin1Char(';'));
}

void TAnaEkran::OnizleFlipClick()
{
    // The icon is exchanged along with the picture, so the button shows the current direction.
    FOnizleYakala->OnizleFlipClick(OnizleFlip->isChecked());
    OnizleFlip->SvgNesne()->SvgTextAta(QString::fromUtf8(TOnizleYakala::OnizleFlipIkon(OnizleFlip->isChecked())));
}

void TAnaEkran::GlobalTuslarOlustur()
{
    FStudioKumanda = std::make_unique<TStudioKumanda>();
    TStudioKumanda &k = *FStudioKumanda;
    k.IstemciKomutGonder = [this](const QString &a, const QString &b, const QString &c) {
        IstemciKomutGonder(a, b, c);
    };
    // Clicks the real buttons, so a hot key or controller runs the same steps and respects the
    // same limits as the mouse.
    k.HizYukariClick = [this] { HizYukari->click(); };
    k.HizAsagiClick = [this] { HizAsagi->click(); };
    k.HizCubukAyarla = [this](int v) { HizBar->setValue(v); };
    // click() also flips the checkable button, so the command sent carries the new state.
    k.BosEkranDegistir = [this] { OnizleBosEkran->click(); };
    // Opens the queue selected in the list, as a double click would; without a selection nothing
    // happens.
    k.AkisListeInewsDblClick = [this] {
        if (QListWidgetItem *o = AkisListeInews->currentItem(); o && FINews)
            FINews->AkisListeInewsDblClick(o->text());
    };
    // Set before the keys are registered below, so no press finds an empty handler. It captures
    // the window, which is why FormDestroy() clears it.
    Corvane::GlobalTuslar().OnGlobalTus = [this](Corvane::TGlobalTuslar *s, int t, bool a, bool b, bool &u) {
        FStudioKumanda->GlobalTuslar_OnTus(s, t, a, b, u);
    };
    TStudioKumanda::GlobalTuslarAyarla(Corvane::GlobalTuslar(), Ayar);
}

void TAnaEkran::YerlesimUygula()
{
    // A short-lived adapter gives the layout code access to the window's panels; it is not kept
    // after the call.
    TAnaEkranYerlesim p(*this);
    TPanelYerlesim::YerlesimUygula(Ayar, p);
}

void TAnaEkran::KumandaYonetimOlustur()
{
    FKumandaYonetim = new TKumandaYonetim(platform::CihazKokleri::varsayilan(), this);
    // Relies on FStudioKumanda, which GlobalTuslarOlustur() has to have made by then.
    FKumandaYonetim->OnKumandaOkundu = [this](TKumanda *g) { FStudioKumanda->KumandaYonetim_OnVeri(g); };
    FKumandaYonetim->OnTusUzunBasildi = [this](TKumanda *g, TKumandaTus t) {
        FStudioKumanda->KumandaYonetim_OnTus(g, t);
    };
}

void TAnaEkran::OnizleOkuyucuOlustur() { FOnizleOkuyucu = std::make_unique<TOnizleOkuyucu>(); }   // never connects

void TAnaEkran::ProfilMenuOlustur() {}   // presenter-profile menu

void TAnaEkran::AyarEkranGoster(int Sayfa)
{
    TAnaEkranAyarBag bag(*this);
    // The leading :: picks the free function of the same name; without it this method would be
    // meant. A true result has the editor's style built again from the settings.
    if (::AyarEkranGoster(Sayfa, &bag, this))
        FEditor->EditorStilAyarla();
}

// Opens the layout dialog through the free function of the same name and hands it a callback that
// lays the panels out again from the settings.
void TAnaEkran::YerlesimEkranGoster()
{
    ::YerlesimEkranGoster(
        Ayar, [this] { YerlesimUygula(); }, this);
}

void TAnaEkran::OdakSiradakineGec()
{
    const TAnaEkranYerlesim p(*this);
    const QList<QWidget *> adaylar = p.OdakAdaylari();
    // Has one entry per candidate in the same order, so the index found below fits both lists.
    QVector<bool> gorunur;
    for (QWidget *w : adaylar)
        gorunur << TPanelYerlesim::GercektenGorunur(w);
    // Starts from the candidate that holds the focus now and gives a negative index when there is
    // nowhere to go; the focus then stays where it is.
    const int i =
        TPanelYerlesim::OdakSiradaki(gorunur, TAnaEkranYerlesim::OdakliAday(adaylar, QApplication::focusWidget()));
    if (i >= 0)
        adaylar[i]->setFocus(Qt::TabFocusReason);
}
