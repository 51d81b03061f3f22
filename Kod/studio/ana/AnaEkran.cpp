#include "studio/ana/AnaEkran.h"

#include "engine/kumanda/KumandaYonetim.h"
#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "platform/PencereUcu.h"
#include "platform/Surec.h"
#include "studio/ana/AnaEkranOrtak.h"
#include "studio/ana/Simgeler.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/dosya/IceAktarmaIsi.h"
#include "studio/editor/BetikEditor.h"
#include "studio/kumanda/StudioKumanda.h"
#include "studio/onizle/OnizleOkuyucu.h"
#include "studio/onizle/OnizleYakala.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/CorvSpeedButtonSVG.h"
#include "Yardimci/Corvane/GlobalTuslar.h"
#include "Yardimci/Corvane/Nesneler.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/Corvane/Yuvarla.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QSaveFile>
#include <QScreen>
#include <QSequentialAnimationGroup>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineView>

bool TAnaEkran::OncekiOrnegeGonder(const QString &Sinif, const QStringList &Argumanlar, bool *Teslim)
{
    if (Teslim)
        *Teslim = true;
    if (!platform::PencereUcu::varMi(Sinif))
        return false;
    // A window that is closing takes nothing: this start is a first one then.
    bool kapaniyor = false;
    if (!Argumanlar.isEmpty()) {
        // UTF-16 with its terminating zero, as the receiver expects it.
        QString yol = Argumanlar.first();
        const QFileInfo fi(yol);
        if (fi.exists())
            yol = fi.absoluteFilePath();
        QByteArray veri(reinterpret_cast<const char *>(yol.utf16()), (yol.size() + 1) * 2);
        const bool alindi = platform::PencereUcu::veriGonder(Sinif, 0, veri, -1, &kapaniyor);
        if (kapaniyor)
            return false;
        if (Teslim)
            *Teslim = alindi;
        platform::PencereUcu::oneGetir(Sinif);
        return true;
    }
    return platform::PencereUcu::oneGetir(Sinif, &kapaniyor) || !kapaniyor;
}

TAnaEkran::TAnaEkran(const QStringList &Argumanlar, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("AnaEkran"));
    FormCreate(Argumanlar);
}

TAnaEkran::~TAnaEkran()
{
    if (!FKapandi)
        FormClose();
    FormDestroy();
}

void TAnaEkran::FormCreate(const QStringList &Argumanlar)
{
    FArgumanlar = Argumanlar;
    TProYardimci::GunlukYaz(QStringLiteral("================================"));
    TProYardimci::GunlukYaz(QLatin1String(ProgramBaslik) + QStringLiteral(" - Create"));

    ArayuzKur();
    FIceAktarma = new TIceAktarmaIsi(this);
    Ayar.Init();
    EkranYakalaSaatOlustur();
    ProgramAyarlariUygula();
    // One filter for the window's own handling of its controls' events: hints
    // to the status bar, keys, the wheel on the speed bar, right clicks.
    qApp->installEventFilter(this);

    TDil::DilOtoAyarla();
    TDil::DilYukle(Ayar.AktifDil);
    DilUygula();

    DurumSurumDenetlePanel->hide();
    OtoGuncelPanelGoster(false);
    HizBarKayan->hide();
    HizBarKayanBelgeOran->hide();

    // File hand-over, the engine's window messages and "come to the front".
    FUcu = new platform::PencereUcu(QString::fromLatin1(SinifAdi), this);
    // Queued: the engine's notice may send the script, which waits for the editor's
    // flush; the endpoint's reader must have returned by then.
    connect(
        FUcu, &platform::PencereUcu::mesajGeldi, this,
        [this](const QString &ad, qint64 w, qint64) { PencereMesaji(ad, w); }, Qt::QueuedConnection);
    connect(FUcu, &platform::PencereUcu::veriGeldi, this, [this](qint64, const QByteArray &veri) {
        QString yol = QString::fromUtf16(reinterpret_cast<const char16_t *>(veri.constData()), veri.size() / 2);
        const qsizetype sifir = yol.indexOf(QChar(0));
        if (sifir >= 0)
            yol.truncate(sifir);
        if (!EditorDosyaAc_Harici(yol))
            FUcu->teslimAlinmadi();
    });
    connect(FUcu, &platform::PencereUcu::oneGetirIstendi, this, [this] {
        raise();
        activateWindow();
    });
    // Nor is a handed-over file opened inside the editor's flush.
    auto tutucu = std::make_shared<std::optional<platform::PencereUcu::TeslimTutucu>>();
    connect(FEditor, &TBetikEditor::BosaltmaBasladi, this, [this, tutucu] { tutucu->emplace(FUcu); });
    connect(FEditor, &TBetikEditor::BosaltmaBitti, this, [tutucu] { tutucu->reset(); });
    if (!FUcu->dinle())
        TProYardimci::GunlukYaz(QStringLiteral("Studio Create: the window endpoint is not available"));
    setAcceptDrops(true);

    if (!(Ayar.EkranYerlesimHatirla && Ayar.AyarlariUygula_Yerlesim(this))) {
        if (QScreen *e = QGuiApplication::primaryScreen()) {
            QRect r(QPoint(), QSize(1280, 800).boundedTo(e->availableGeometry().size()));
            r.moveCenter(e->availableGeometry().center());
            setGeometry(r);
        }
        setWindowState(Qt::WindowMaximized);
    }
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Init"));

    for (const QString &k : Ayar.INews.RundownListe.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        AkisListeInews->addItem(k);
    EngineHazirla();
    SagSayfalar->setTabVisible(SagSayfalar->indexOf(CCMetinKutu->parentWidget()), Ayar.Yer_CC);
    SagSayfalar->setCurrentIndex(0);

    FEditor->HtmlYukle(QStringLiteral("<h1>Pravio Studio</h1> <p>")
                       + TDil::Dil(QStringLiteral("StdMain_EditorHello"), QStringLiteral("Hello"))
                       + QStringLiteral(" Pravio</p> "));
    FEditor->DegistiAyarla(false);
    FEditor->EditorStilAyarla();

    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Editor Rundown"));
    FEditorAkis = std::make_unique<TAkis>();
    FEditor->HaberListeGuncelle(-1);
    FEditor->DegistiAyarla(false);

    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: MOS"));
    MosIstemciOlustur();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: MOS end"));

    OnizleBilgiPanel->hide();
    OnizleFlip->setChecked(Ayar.Onizle_Flip);
    OnizleFlipClick();
    EkranBaslikYaz();

    TProYardimci::GunlukYaz(QStringLiteral("Studio Create: Server Connection"));
    FIstemci = new TIstemciYonetim(this);
    connect(FIstemci, &TIstemciYonetim::OnMesajGeldi, this, &TAnaEkran::IstemciYonetim_OnMesajGeldi);
    connect(FIstemci, &TIstemciYonetim::OnBaglandi, this, &TAnaEkran::IstemciYonetim_OnBaglandi);
    connect(FIstemci, &TIstemciYonetim::OnBaglantiKesildi, this, &TAnaEkran::IstemciYonetim_OnBaglantiKesildi);
    connect(FIstemci, &TIstemciYonetim::OnBaglantiHata, this, &TAnaEkran::IstemciBaglantiHata);
    connect(FIstemci, &TIstemciYonetim::OnBaglantiKoptu, this, &TAnaEkran::IstemciBaglantiKoptu);
    connect(FIstemci, &TIstemciYonetim::OnYabanciDinleyici, this, &TAnaEkran::IstemciYabanciDinleyici);
    DurumBaglantiYaz();

    FSonDosyalar =
        new TSonDosyalar(BarDosya_SonDosyalar, Ayar.DizinCalisma + QStringLiteral("Editor/Recent.dat"), this);
    // Opening a recent file is what an operator expects of the menu.
    connect(FSonDosyalar, &TSonDosyalar::OnMenuTiklandi, this,
            [this](const QString &yol) { EditorDosyaAc_Harici(yol); });
    FSonDosyalar->MenuleriOlustur();

    // Initial document.
    const QString ilk = FArgumanlar.isEmpty() ? QString() : FArgumanlar.first();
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
                stil.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                FEditor->StilSatirlariAyarla(stil.split(QLatin1Char('\n')));
            }
        }
        FEditor->EditorStilAyarla();
        FEditor->HaberListeGuncelle(-1);
    }

    GlobalTuslarOlustur();
    YerlesimUygula();
    TProYardimci::GunlukYaz(QStringLiteral("Editor Create: Controller Devices"));
    if (!Ayar.Engine_Lokal && Ayar.Engine_UzakKumanda)
        KumandaYonetimOlustur();
    OnizleOkuyucuOlustur();
    EkranYakalaSaat->start();
    ProfilMenuOlustur();
    FEditor->DegistiAyarla(false);
    TProYardimci::GunlukYaz(QStringLiteral("Studio Created"));
}

void TAnaEkran::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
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
    // The editor shows a prompter line of 1,900 pixels across its width, once
    // the shown window has laid its panels out.
    QTimer::singleShot(0, this, [this] { FEditor->OlcekSigdir(); });
    // A settings file that could not be read is told once, over the shown window.
    if (const QStringList okunamayan = Ayar.OkunamayanlarAl(); !okunamayan.isEmpty())
        QTimer::singleShot(0, this,
                           [this, okunamayan] { MesajServis().Hata(this, okunamayan.join(QStringLiteral("\n\n"))); });
    // No engine is started or connected here: the operator's Prompt, Update or Connect does it.
    if (FKumandaYonetim)
        FKumandaYonetim->Guncelle();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Show"));
}

void TAnaEkran::SurumIsaretiGoster()
{
    DurumSurumDenetle->setText(
        TDil::Dil(QStringLiteral("StdMain_NewReleased"), QStringLiteral("New version released!")));
    DurumSurumDenetlePanel->setMinimumWidth(DurumSurumDenetle->sizeHint().width() + 32);
    DurumSurumDenetlePanel->show();
    auto *etki = new QGraphicsOpacityEffect(DurumSurumDenetle);
    etki->setOpacity(1.0);
    DurumSurumDenetle->setGraphicsEffect(etki);
    DurumSurumAnim = new QSequentialAnimationGroup(this);
    DurumSurumAnim->addPause(5000);
    auto *nabiz = new QSequentialAnimationGroup(DurumSurumAnim);
    for (auto [a, b] : {std::pair{1.0, 0.66}, std::pair{0.66, 1.0}}) {
        auto *p = new QPropertyAnimation(etki, "opacity", nabiz);
        p->setDuration(1000);
        p->setStartValue(a);
        p->setEndValue(b);
        nabiz->addAnimation(p);
    }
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
    if (FKapandi) {
        e->accept();
        return;
    }
    // A file handed over while the question is open waits: after Cancel this
    // window opens it; once it closes, the sender opens a window of its own.
    const platform::PencereUcu::TeslimTutucu tut(FUcu);
    const auto cevap = EditorDosyaDegistiKontrol();
    // Closed without questions while this one was open.
    if (FKapandi) {
        e->accept();
        return;
    }
    if (cevap == TMesajCevap::Vazgec || (cevap == TMesajCevap::Evet && !MenuDosyaKaydetClick())) {
        e->ignore();
        return;
    }
    FormClose();
    e->accept();
}

void TAnaEkran::SorusuzKapat()
{
    if (!FKapandi)
        FormClose();
    close();
    // A box or dialog open now has a loop of its own: it ends too, and none starts after.
    QCoreApplication::exit(0);
}

void TAnaEkran::FormClose()
{
    FKapandi = true;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Close"));
    DurumSaat->stop();
    EkranYakalaSaat->stop();
    try {
        TProYardimci::GunlukYaz(QStringLiteral("Studio Close: Save"));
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
    IstemciKomutGonder(QStringLiteral("PROGRAM"), QStringLiteral("CIKIS"));
    // Settings and last script are written: a start refused from here on
    // opens its own window with them. Nothing reaches this window any more.
    FUcu->kapat();
    TProYardimci::GunlukYaz(QStringLiteral("Studio Closed"));
}

bool TAnaEkran::SonBelgeKaydet()
{
    QDir().mkpath(QFileInfo(Ayar.SonBelgeYazi).absolutePath());
    if (!QFileInfo(QFileInfo(Ayar.SonBelgeYazi).absolutePath()).isDir())
        return false;
    // Written whole or not at all: a half-written last script would be loaded next time.
    const auto yaz = [](const QString &yol, const QByteArray &veri) {
        QSaveFile f(yol);
        if (f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size() && f.commit())
            return true;
        TProYardimci::GunlukYaz(QStringLiteral("Studio Close: not saved: ") + yol + QStringLiteral(": ")
                                + f.errorString());
        return false;
    };
    const bool y = yaz(Ayar.SonBelgeYazi, FEditor->Html().toUtf8());
    const bool s = yaz(Ayar.SonBelgeStil, FEditor->StilSatirlari().join(QStringLiteral("\r\n")).toUtf8());
    return y && s;
}

void TAnaEkran::FormDestroy()
{
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroy"));
    qApp->removeEventFilter(this);
    setAcceptDrops(false);
    if (EkranYakalaSaat)
        EkranYakalaSaat->stop();
    delete FIstemci;
    FIstemci = nullptr;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroy.1"));
    // The listeners stop first: no message may reach the handling being freed.
    delete FMosYonetim;
    FMosYonetim = nullptr;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroy.2"));
    delete FMosAkis;
    FMosAkis = nullptr;
    FMosEkran.reset();
    // The iNews threads still write into EditorAkis until they are joined.
    if (FINews)
        FINews->Kapat();
    delete FINews;
    FINews = nullptr;
    FInewsEkran.reset();
    FEditorAkis.reset();
    delete FKumandaYonetim;
    FKumandaYonetim = nullptr;
    // The hot keys are the program's: this window's handler goes with it.
    Corvane::GlobalTuslar().SetAktif(false);
    Corvane::GlobalTuslar().OnGlobalTus = nullptr;
    delete FSonDosyalar;   // writes the recent files
    FSonDosyalar = nullptr;
    TProYardimci::GunlukYaz(QStringLiteral("Studio Destroyed"));
}

void TAnaEkran::ProgramAyarlariUygula()
{
    // The rundown tab the operator left is made active again.
    AnaEkranOrtak::TAkisSekmeler sekmeler(AkisSayfalar);
    Ayar.AyarlariGetir(&sekmeler);
    FEditor->MarjinAktifAyarla(Ayar.Editor_MarjinAktif);
    SpotSayacYazi->setText(Ayar.Spot_TimerText);
    FSpotGecmis.Yukle(Ayar.Spot_Text);
    SpotGecmisGoster(-1);
    FEditor->RtlOpsiyonAyarla(Ayar.Editor_RtlOpsiyon);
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
    Ayar.SonBelgeDosya = FDosyaAdi;
    AnaEkranOrtak::TAkisSekmeler sekmeler(AkisSayfalar);
    QString hata;
    if (!Ayar.AyarlariKaydet(&sekmeler, &hata))
        TProYardimci::GunlukYaz(QStringLiteral("Settings not saved: ") + hata);
    if (Ayar.Mos_AkislariTut)
        MosAkislariKaydet();
}
