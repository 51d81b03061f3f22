#include "engine/Ana.h"
#include "engine/eylem/EylemBag.h"

#include "engine/cikis/CikisYuzey.h"
#include "Yardimci/EngineAyar.h"
#include "engine/AyarMotorBag.h"
#include "engine/MesajPostaci.h"
#include "engine/MotorKomutBag.h"
#include "engine/cikis/GpuYardimci.h"
#include "engine/katman/IsaretciKatman.h"
#include "engine/belge/KayanYardimci.h"
#include "engine/komut/KomutSunucu.h"
#include "engine/kaydir/PrompterDurum.h"
#include "engine/cikis/SunumSecim.h"
#include "engine/cikis/CikisSozlesme.h"
#include "engine/cikis/NdiCikis.h"
#include "engine/cikis/DecklinkYardimci.h"
#include "engine/cikis/SdiCikis.h"
#include "engine/kumanda/JogContourYardimci.h"
#include "engine/kumanda/KumandaYonetim.h"
#include "jogreg/JogKayit.h"
#include "platform/PencereUcu.h"
#include "Yardimci/Corvane/NdiYardimci.h"
#include "Yardimci/Corvane/YerlesimYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"
#include "Yardimci/ProYardimci.h"

#include <QApplication>
#include <QCursor>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
void log(const QString &m) { TProYardimci::GunlukYaz(m); }
}   // namespace

QRectF TPVEngine::OlcekHesapla(const QSizeF &istemci, const QSizeF &cerceve)
{
    if (cerceve.width() <= 0 || cerceve.height() <= 0 || istemci.width() <= 0 || istemci.height() <= 0)
        return {};
    // A frame of the client's own size fills it: the inset would resample every
    // frame (blurring the text and costing more than its composition).
    if (istemci == cerceve)
        return {QPointF(0, 0), istemci};
    const double a = cerceve.width() / cerceve.height();
    double g, y;
    if (istemci.width() / istemci.height() > a) {
        y = istemci.height() - 8;
        g = y * a;
    } else {
        g = istemci.width() - 8;
        y = g / a;
    }
    return {(istemci.width() - g) / 2, (istemci.height() - y) / 2, g, y};
}

int TPVEngine::VarsayilanEkran(int ekranSayisi, int promptEkranSira)
{
    if (promptEkranSira > 0)
        return std::min(ekranSayisi, promptEkranSira) - 1;
    return std::min(ekranSayisi, 2) - 1;
}

QStringList TPVEngine::KomutSatiriAnahtarlari(const QStringList &argumanlar)
{
    QStringList sonuc;
    for (int i = 1; i < argumanlar.size(); ++i) {
        QString a = argumanlar.at(i).toLower();
        if (a.startsWith(QLatin1Char('-')) || a.startsWith(QLatin1Char('/')))
            a.remove(0, 1);
        if (!a.isEmpty())
            sonuc << a;
    }
    return sonuc;
}

void TPVEngine::KomutSatiriIsle(const QStringList &argumanlar)
{
    for (const QString &anahtar : KomutSatiriAnahtarlari(argumanlar))
        KomutSatiriParametre(anahtar);
}

void TPVEngine::KomutSatiriParametre(const QString &anahtar)
{
    if (anahtar == QLatin1String("regcontour")) {
        // Works beside a running engine too: switches come before the
        // single-instance test.
        ContourIstemciKaydet();
        const bool kayitli = ContourKayitliMi();
        JogMesajGoster(QStringLiteral("Pravio Engine"),
                       kayitli ? TDil::Dil(QStringLiteral("StdMain_DeviceContourInstalled"),
                                           QStringLiteral("Contour Device Support installed successfully."))
                               : TDil::Dil(QStringLiteral("StdMain_DeviceUnsuccess"),
                                           QStringLiteral("Installation is unsuccessful!")));
        std::exit(0);
    }
    // Any other switch is ignored; say so where whoever started it sees it.
    const QString metin = QStringLiteral("PravioEngine does not know the switch \"%1\"; it is ignored.").arg(anahtar);
    std::fprintf(stderr, "%s\n", qPrintable(metin));
    log(metin);
}

void TPVEngine::ProMesaj_EditoreGonder(int kod) { FPostaci->Gonder(kod); }

TPVEngine::TPVEngine(TEngineAyar &ayar, QWidget *parent) : QWidget(parent), FAyar(ayar)
{
    // a post waits up to its connect time-out for a Studio that is slow to answer
    FPostaci = std::make_unique<TMesajPostaci>([](int kod) {
        if (platform::PencereUcu::varMi(QStringLiteral("FMTAnaEkran")))
            platform::PencereUcu::mesajGonder(QStringLiteral("FMTAnaEkran"), QString::fromLatin1(ProMesajKodu), kod, 0);
    });
    setObjectName(QStringLiteral("PVEngine"));
    // The window manager tells the frame it gives in a property, without an
    // event of Qt's: look for it a few times once shown, then give up the fit,
    // so that no later move (the settings' Apply among them) re-places the window.
    FYerlesimSaat = new QTimer(this);
    FYerlesimSaat->setInterval(50);
    connect(FYerlesimSaat, &QTimer::timeout, this, [this] {
        if (!FYerlesimBekleyen.isValid()) {
            FYerlesimSaat->stop();
        } else if (!cerceveKenar().isNull()) {
            FYerlesimSaat->stop();
            cerceveyleYerlestir(std::exchange(FYerlesimBekleyen, QRect()));
        } else if (isVisible() && --FYerlesimKalan <= 0) {
            FYerlesimSaat->stop();
            FYerlesimBekleyen = QRect();
        }
    });
    setWindowTitle(QStringLiteral("Pravio Engine"));
    FAyar.Init();
    OnizleYazici.SetFPS(60);

    TSunumSecim::Logla = [](const QString &m) { TProYardimci::GunlukYaz(m); };
    TGpuUtil::Create();
    FKatman = std::make_unique<TIsaretciKatman>();
    FKatman->bilgi.BilgiSaatOlustur([this] { return bilgiVeri(); });
    // Late, repeated and dropped frames of the outputs go to the log when they change.
    FSdiGunluk =
        std::make_unique<TSayacGunluk>(QStringLiteral("SDI"), [](const QString &m) { TProYardimci::GunlukYaz(m); });
    FNdiGunluk =
        std::make_unique<TSayacGunluk>(QStringLiteral("NDI"), [](const QString &m) { TProYardimci::GunlukYaz(m); });
    auto *sayacSaat = new QTimer(this);
    sayacSaat->setInterval(1000);
    connect(sayacSaat, &QTimer::timeout, this, &TPVEngine::sayaclariYaz);
    sayacSaat->start();

    log(QStringLiteral("********************************"));
    log(QStringLiteral("Engine Create"));

    FKatman->bilgi.SetGorunur(false);
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    AyarlariUygula();

    // Placement: the remembered display, else the configured or default one.
    bool yerlesti = false;
    if (FAyar.EkranYerlesimHatirla)
        yerlesti = AyarlariUygula_Yerlesim();
    if (!yerlesti) {
        const int adet = int(QGuiApplication::screens().size());
        EkranaYerlestir(VarsayilanEkran(adet, FAyar.PromptEkranSira), false);
    }

    TDil::DilOtoAyarla();
    TDil::DilYukle(FAyar.AktifDil);

    log(QStringLiteral("Engine Create: Decklink Manager Init"));
    decklinkHazirla();
    log(QStringLiteral("Engine Create: Decklink Manager OK"));

    FKatman->spot.SetGorunur(false);
    YayinGoruntuZaman = 0;
    FKatman->bosEkran.SetGorunur(false);
    FKatman->bosEkran.SetAd(FAyar.PromptBosEkran);
    FKatman->bosEkran.BosEkranYukle();

    // Renderer, prompter state, frame composer and the on-screen surface.
    FBelge = std::make_unique<TKayanBelgeYonetim>(FAyar.YayinDokuBoyut);
    TKayanBelgeYonetim::Logla = [](const QString &m) { TProYardimci::GunlukYaz(m); };
    FDurum = std::make_unique<TPrompterDurum>(*FBelge);
    FBag = std::make_unique<TEylemPrompterBag>(*FDurum, *FBelge);
    FBesteci = std::make_unique<TCerceveBesteci>(*FBelge);
    FBesteci->KatmanEkle(FKatman.get(), 0);
    FCikis = std::make_unique<TCikisDagitici>(*FBesteci);
    FCikis->Ekle(FSdi.get());   // SDI ahead of NDI, which joins at first show
    // no GL context, or a software one: the raster surface, never a crash
    FSunum = ICikisSunum::Olustur(*FBesteci, TSunumSecim::Karar().Yol, this);
    FSunum->SetDagitici(FCikis.get());   // a step composes once: the window paints the outputs' frame
    FYuzey = FSunum->Pencere();
    FYuzey->setAttribute(Qt::WA_TransparentForMouseEvents);
    FYuzey->setFocusPolicy(Qt::NoFocus);
    FEylem = std::make_unique<TEylem>(*FBag, *this, *FKatman);
    FDurum->KaydirKanal().YuzeyBagla(FYuzey);
    FDurum->CikislariVer = [this](bool hemen) { cikislariVer(hemen); };
    FDurum->EkranBosCik = [this] { FEylem->EkranBosCik(); };
    FDurum->FareImlecGizle = [this](bool gizle) {
        FFareGizli = gizle;
        setCursor(gizle ? Qt::BlankCursor : Qt::ArrowCursor);
    };
    FDurum->MenuBtnGoster = [this](bool goster) { FMenuBtn->setVisible(goster); };
    FDurum->SpotSaatTik = [this] {
        if (FKatman->spot.SaatAktif())
            FKatman->spot.SpotSaatTimer();
    };
    FDurum->PencereGorunur = [this] { return isVisible(); };
    connect(FDurum.get(), &TPrompterDurum::KonumDegisti, FYuzey, [this] { FYuzey->update(); });
    connect(FBelge.get(), &TKayanBelgeYonetim::SayfaHazir, FYuzey, [this] { FYuzey->update(); });
    connect(&FKatman->spot, &TSpotMesaj::Guncellendi, this, [this] {
        FCikis->CerceveEskit();
        if (FDurum->PrompterHiz() == 0)
            CikislariVer();
    });
    connect(&FKatman->bilgi, &TBilgiPanel::Degisti, FYuzey, [this] {
        FCikis->CerceveEskit();
        FYuzey->update();
    });

    FMenuBtn = new QToolButton(this);
    FMenuBtn->setText(QStringLiteral("\u2699"));
    FMenuBtn->setToolTip(QStringLiteral("Settings..."));
    FMenuBtn->setFixedSize(81, 81);
    FMenuBtn->setAutoRaise(true);
    FMenuBtn->setStyleSheet(QStringLiteral("QToolButton{color:rgba(255,255,240,128);font-size:48px;border:none;}"));
    FMenuBtn->setFocusPolicy(Qt::NoFocus);
    connect(FMenuBtn, &QToolButton::clicked, this, [this] { FEylem->MenuBtnClick(); });

    YayinCikisHazirla();

    log(QStringLiteral("Engine Create: Server Socket"));
    FKomutBag = std::make_unique<TMotorKomutBag>(*this, FAyar);
    FSunucu = std::make_unique<TKomutSunucu>(*FKomutBag, [this] {
        return TKabulAyar{FAyar.NetAktif, FAyar.NetAdresKisitla, FAyar.NetAdresListe};
    });
    connect(FSunucu.get(), &TKomutSunucu::Dinlemede, this, [this] { ProMesaj_EditoreGonder(MesajSunucuHazir); });
    // The engine runs on without a server; say so where whoever started it sees it:
    // on its own output, to the Studio and on stderr.
    if (!FSunucu->Baslat(quint16(FAyar.NetPort))) {
        std::fprintf(stderr, "PravioEngine: the command server could not listen on port %d\n", FAyar.NetPort);
        FKatman->spot.SunucuKomutIsle_Spot(
            QStringLiteral("YAZI"), QStringLiteral("The engine could not listen on port %1.").arg(FAyar.NetPort));
        ProMesaj_EditoreGonder(MesajSunucuYok);
    }

    log(QStringLiteral("Engine Create: Controller Devices"));
    kumandaHazirla();

    // A second engine start asks this window to come forward.
    FUcu = std::make_unique<platform::PencereUcu>(QString::fromLatin1(SinifAdi));
    connect(FUcu.get(), &platform::PencereUcu::oneGetirIstendi, this, &TPVEngine::OneGetir);
    FUcu->dinle();

    ProMesaj_EditoreGonder(MesajOlusturuldu);
    KapatmaOnayi = [this] {
        return QMessageBox::warning(this, QStringLiteral("Pravio Engine"),
                                    QStringLiteral("Do you want to close Pravio Engine?"),
                                    QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
               == QMessageBox::Ok;
    };
}

TPVEngine::~TPVEngine()
{
    log(QStringLiteral("Engine Destroy"));
    // The output thread ends here; the window it reports to is going.
    if (FSdi) {
        if (FCikis)
            FCikis->Cikar(FSdi.get());
        FSdi->YayinDegisti = nullptr;
        FSdi.reset();
    }
    if (FSunucu)
        FSunucu->Durdur();
    // Their events run actions: gone before the action table.
    FJogContour.reset();
    FKumandaYonetim.reset();
    if (FDurum)
        FDurum->PrompterDurdur();
    FEylem.reset();
    FUcu.reset();
    // the output's thread, then the sender's loop, before what they read (the
    // close sequence has stopped them already unless the window never closed)
    if (FNdi && NdiSunucu && NdiSunucu->YayinAktif())
        FNdi->NdiDurdur();
    NdiSunucu.reset();
    FNdi.reset();
    if (FSunum)
        FSunum->SetDagitici(nullptr);
    FCikis.reset();
    delete FYuzey;
    FYuzey = nullptr;
    FSunum = nullptr;
    FBesteci.reset();
    FBag.reset();
    FDurum.reset();
    FBelge.reset();
    log(QStringLiteral("Engine Destroyed"));
}

void TPVEngine::AyarlariUygula()
{
    FAyar.AyarlariGetir();
    if (FDurum) {
        FDurum->AyarUygula(TKaydirAyar{FAyar.PromptHizCarpan, FAyar.PromptHizMakArtir, FAyar.PromptPerformansYuksek,
                                       FAyar.PromptDongu, FAyar.PromptFareGizle});
        FDurum->ProsesOncelikAyarla();
    }
    setWindowFlag(Qt::WindowStaysOnTopHint, FAyar.PromptEkranUstte);
    FKatman->bilgi.SdiGizle();
    FKatman->bilgi.SetGorunur(FAyar.PromptInfoPanel);
    FAyar.DokuBoyutUygula();
}

void TPVEngine::YayinCikisHazirla()
{
    const QSize cerceve(FAyar.YayinCerceveGenislik, FAyar.YayinCerceveYukseklik);
    FDurum->AyarUygula(TKaydirAyar{FAyar.PromptHizCarpan, FAyar.PromptHizMakArtir, FAyar.PromptPerformansYuksek,
                                   FAyar.PromptDongu, FAyar.PromptFareGizle});
    FDurum->ProsesOncelikAyarla();
    FDurum->SetYayinCerceve(cerceve);
    FBelge->SetGorunenYuk(cerceve.height());
    FBesteci->SetCerceveBoyut(cerceve);
    FKatman->SetCerceveBoyut(cerceve);
    FSunum->SetDonusum(FAyar.YayinEkranMirror, FAyar.YayinEkranFlip);
    FSdi->SetDonusum(FAyar.YayinCihazFlip, FAyar.YayinCihazMirror);
    log(QStringLiteral("TPVEngine.YayinCikisHazirla"));
    IsaretciAyarla(false);
    resizeEvent(nullptr);
}

TIsaretciAyar TPVEngine::isaretciAyarAl() const
{
    TIsaretciAyar a;
    a.Goster = FAyar.IsaretciGoster;
    a.Sagda = FAyar.IsaretciSagda;
    a.Marjin = FAyar.IsaretciMarjin;
    a.TurSira = FAyar.IsaretciTurSira;
    a.OkKonum = FAyar.IsaretciOkKonum;
    a.OkRenk = FAyar.IsaretciOkRenk;
    a.BarKonum = FAyar.IsaretciBarKonum;
    a.BarBoyut = FAyar.IsaretciBarBoyut;
    a.BarAlfa = FAyar.IsaretciBarAlfa;
    return a;
}

// ---- placement ----

bool TPVEngine::TamEkran() const { return isFullScreen(); }

void TPVEngine::SetTamEkran(bool tam)
{
    if (tam) {
        FYerlesimBekleyen = QRect();   // full screen has no frame to fit
        // The window manager's own full-screen state takes the frame away and
        // keeps panels below: no frameless flag is needed for it.
        if (const QScreen *ekran = screen(); ekran && !isVisible())
            setGeometry(ekran->availableGeometry());
        showFullScreen();
    } else {
        showNormal();
        PencereBayrakYap(*this, Qt::FramelessWindowHint, false);
        show();
        // The frame goes around the full screen's size otherwise, past the
        // screen's edge: the framed window fills the work area again.
        if (const QScreen *ekran = screen())
            cerceveyleYerlestir(ekran->availableGeometry());
    }
}

int TPVEngine::AktifMonitor() const
{
    const auto ekranlar = QGuiApplication::screens();
    const int i = int(ekranlar.indexOf(screen()));
    return i < 0 ? 0 : i;
}

void TPVEngine::SetAktifMonitor(int sira)
{
    const auto ekranlar = QGuiApplication::screens();
    if (sira < 0 || sira >= ekranlar.size())
        return;
    const bool tam = isFullScreen();
    if (tam)
        showNormal();
    if (QWindow *w = windowHandle())
        w->setScreen(ekranlar.at(sira));
    cerceveyleYerlestir(ekranlar.at(sira)->availableGeometry());
    if (tam)
        showFullScreen();
}

void TPVEngine::EkranaYerlestir(int sira, bool kenarsiz)
{
    const auto ekranlar = QGuiApplication::screens();
    if (sira < 0 || sira >= ekranlar.size())
        return;
    PencereBayrakYap(*this, Qt::FramelessWindowHint, kenarsiz);
    if (QWindow *w = windowHandle())
        w->setScreen(ekranlar.at(sira));
    cerceveyleYerlestir(ekranlar.at(sira)->availableGeometry());
}

QMargins TPVEngine::cerceveKenar() const
{
    if (isFullScreen() || (windowFlags() & Qt::FramelessWindowHint))
        return {};
    if (CerceveKenar)
        return CerceveKenar();
    const QWindow *w = windowHandle();
    return w ? w->frameMargins() : QMargins();
}

void TPVEngine::cerceveyleYerlestir(const QRect &alan)
{
    // The frame, title bar included, fills the work area. Before the window
    // manager has framed the window its margins are unknown: fit again then.
    const QMargins kenar = cerceveKenar();
    FYerlesimBekleyen = kenar.isNull() && !(windowFlags() & Qt::FramelessWindowHint) ? alan : QRect();
    setGeometry(alan.marginsRemoved(kenar));
    if (FYerlesimBekleyen.isValid()) {
        FYerlesimKalan = 60;
        FYerlesimSaat->start();
    }
}

void TPVEngine::moveEvent(QMoveEvent *olay)
{
    QWidget::moveEvent(olay);
    if (FYerlesimBekleyen.isValid() && !cerceveKenar().isNull())
        cerceveyleYerlestir(std::exchange(FYerlesimBekleyen, QRect()));
}

bool TPVEngine::AyarlariUygula_Yerlesim()
{
    int sira = 0;
    QString metin;
    FAyar.YerlesimOku(sira, metin);
    Corvane::TEkranOran oran;
    QRectF hedef;
    // Only a placement that parses and names a display that exists counts;
    // otherwise the default placement applies.
    if (metin.isEmpty() || !Corvane::OranCoz(metin, oran) || !Corvane::EkranOraniUygula(sira, oran, hedef))
        return false;
    EkranaYerlestir(sira, false);
    return true;
}

void TPVEngine::AyarlariKaydet_Yerlesim()
{
    // Only the section "Engine", under the file's lock (the Studio writes
    // its own section of the same file).
    FAyar.AyarlariKaydet_Yerlesim(this);
}

void TPVEngine::FormAyarlariKaydet()
{
    FAyar.PromptInfoPanel = FKatman->bilgi.Gorunur();
    QString hata;
    if (!FAyar.AyarlariKaydet(&hata))
        log(QStringLiteral("Engine settings not saved: ") + hata);
}

void TPVEngine::OneGetir()
{
    log(QStringLiteral("Engine: brought to the front by another start"));
    // maximised whatever its state; full screen already fills its display
    if (!isFullScreen())
        showMaximized();
    raise();
    activateWindow();
    if (QWindow *w = windowHandle())
        w->requestActivate();
}

// ---- close ----

void TPVEngine::closeEvent(QCloseEvent *olay)
{
    if (FKapandi) {
        olay->accept();
        return;
    }
    FDurum->PrompterDurdur();
    if (!FKapatSorusuz && KapatmaOnayi && !KapatmaOnayi() && !FKapandi) {
        olay->ignore();
        return;
    }
    kapatmaSirasi();
    olay->accept();
}

void TPVEngine::kapatmaSirasi()
{
    // Once only: a PROGRAM KAPAT that arrives while the close question is
    // open runs the sequence from inside the question.
    if (FKapandi)
        return;
    FKapandi = true;
    OnizleYazici.Aktif = false;
    FKatman->bilgi.BilgiSaatDurdur();
    FKatman->spot.SunucuKomutIsle_Spot(QStringLiteral("AL"), QString());
    ProMesaj_EditoreGonder(MesajKapaniyor);
    log(QStringLiteral("Engine Close"));
    FormAyarlariKaydet();
    AyarlariKaydet_Yerlesim();
    // Closing is how the outputs usually leave the air: their counters as they
    // stand now, and what changed since the last line (at most one a minute).
    sayaclariYaz();
    FSdiGunluk->Bitir();
    FNdiGunluk->Bitir();
    log(QStringLiteral("Engine Close: NDI Stop"));
    NdiDurdur();
    log(QStringLiteral("Engine Close: Prompter Stop"));
    FDurum->PrompterDurdur();
    if (NdiSunucu) {
        log(QStringLiteral("Engine Close: NDI Stopping"));
        NdiSunucu->SetYayinAktif(false);
    }
    FSunucu->IstemcilereGonder(QStringLiteral("PROGRAM"), QStringLiteral("KAPANDI"), {});
    // The connection loops end here; the last broadcast still goes out.
    FSunucu->Durdur();
    log(QStringLiteral("Engine Closed"));
}

void TPVEngine::ProgramKapat()
{
    // After the command has returned (its client waits for it), and without
    // the question: the remote side asked for it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FKapatSorusuz = true;
            close();
            QCoreApplication::quit();
        },
        Qt::QueuedConnection);
}

// ---- layout and painting ----

void TPVEngine::resizeEvent(QResizeEvent *)
{
    const QSizeF cerceve(FAyar.YayinCerceveGenislik, FAyar.YayinCerceveYukseklik);
    FOlcek = OlcekHesapla(size(), cerceve);
    if (FAyar.PromptFareGizle && !FFareGizli) {
        // the state a middle click undoes
        FFareGizli = true;
        setCursor(Qt::BlankCursor);
    }
    // a window above its screen's top comes down to it
    if (const QScreen *ekran = screen();
        ekran && isVisible() && !isFullScreen() && frameGeometry().top() < ekran->geometry().top())
        move(x(), ekran->geometry().top());
    if (FYuzey)
        FYuzey->setGeometry(FOlcek.toRect());
    if (FMenuBtn)
        FMenuBtn->move(16, height() - 95 - 81);
    update();
}

void TPVEngine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // nothing is behind the window: a background that is not opaque shows over black
    p.fillRect(rect(), Qt::black);
    p.fillRect(rect(), QColor::fromRgba(FZemin));
    FKatman->DisBantCiz(p, QRectF(rect()), FOlcek);
}

void TPVEngine::showEvent(QShowEvent *olay)
{
    QWidget::showEvent(olay);
    if (!FIlkGosterim)
        return;
    FIlkGosterim = false;
    log(QStringLiteral("Engine Show"));
    kumandaTara();
    CikislariVer();
    ndiHazirla();
}

QPointF TPVEngine::cerceveNoktasi(const QPointF &p) const
{
    if (FOlcek.isEmpty())
        return {-1, -1};
    const double x = (p.x() - FOlcek.x()) * FAyar.YayinCerceveGenislik / FOlcek.width();
    const double y = (p.y() - FOlcek.y()) * FAyar.YayinCerceveYukseklik / FOlcek.height();
    return {x, y};
}

void TPVEngine::keyPressEvent(QKeyEvent *olay) { FEylem->TusBasildi(*olay); }

void TPVEngine::mousePressEvent(QMouseEvent *olay)
{
    FEylem->FareBasildi(olay->button(), cerceveNoktasi(olay->position()));
}

void TPVEngine::mouseDoubleClickEvent(QMouseEvent *)
{
    FSurukleBas.reset();
    FEylem->FareCiftTik();
}

void TPVEngine::mouseMoveEvent(QMouseEvent *olay)
{
    QWidget::mouseMoveEvent(olay);
    if (FSurukleBas && (olay->buttons() & Qt::LeftButton)
        && (olay->globalPosition() - *FSurukleBas).manhattanLength() >= QApplication::startDragDistance()) {
        FSurukleBas.reset();
        if (QWindow *w = windowHandle())
            w->startSystemMove();
    }
}

void TPVEngine::mouseReleaseEvent(QMouseEvent *olay)
{
    QWidget::mouseReleaseEvent(olay);
    FSurukleBas.reset();
}

void TPVEngine::wheelEvent(QWheelEvent *olay)
{
    FEylem->FareTeker(olay->angleDelta().y(), olay->buttons() & Qt::RightButton);
}

// ---- outputs and units still to come ----

void TPVEngine::CikislariVer() { cikislariVer(false); }

void TPVEngine::cikislariVer(bool hemenVer)
{
    if (FYuzey)
        FYuzey->update();
    // one composed frame for every output that wants this push
    if (FCikis)
        FCikis->CikislariVer(hemenVer);
}

void TPVEngine::decklinkHazirla()
{
    DecklinkManager = std::make_unique<TDecklinkManager>();
    DecklinkManager->Init();
    DecklinkManager->CihazSec(FAyar.CikisKart, FAyar.CikisMod);
    FSdi = std::make_unique<TSdiCikis>(*DecklinkManager);
    FSdi->KareFps = &DeckFps;
    FSdi->SetDonusum(FAyar.YayinCihazFlip, FAyar.YayinCihazMirror);
    // The screen hides while the SDI output runs, when the settings say so.
    FSdi->YayinDegisti = [this] { AnaCikisGoster(!(FAyar.YayinCikistaEkranGizle && FSdi->OnAir())); };
}

void TPVEngine::ndiHazirla()
{
    log(QStringLiteral("NDI: Create"));
    NdiSunucu = std::make_unique<Corvane::TNdiSunucu>(FAyar.NdiYayinAdi, platform::NdiRuntime::varsayilan(),
                                                      [this](const QString &m) { MesajServis().Bilgi(this, m); });
    FNdi = std::make_unique<TNdiCikis>(*NdiSunucu, [](const QString &m) { TProYardimci::GunlukYaz(m); });
    if (!NdiSunucu->NdiYuklendi()) {
        log(QStringLiteral("NDI is unavailable!"));
        return;
    }
    log(QStringLiteral("NDI is available!"));
    FNdi->PushIste = [this] { cikislariVer(false); };
    FCikis->Ekle(FNdi.get());
    if (FAyar.NdiAktif)
        NdiBaslat();
    else
        NdiDurdur();
}

void TPVEngine::NdiBaslat()
{
    if (!FNdi)
        return;
    TNdiCikisAyar a;
    a.Genislik = FAyar.Ndi_EkranGen;
    a.Yukseklik = FAyar.Ndi_EkranYuk;
    a.Interlace = FAyar.NdiInterlace;
    a.Flip = FAyar.NdiFlip;
    a.Mirror = FAyar.NdiMirror;
    a.OranN = FAyar.Ndi_OranN;
    a.OranD = FAyar.Ndi_OranD;
    FNdi->NdiBaslat(a);
}

void TPVEngine::sayaclariYaz()
{
    if (FSdi && FSdi->OnAir()) {
        const TSdiCikis::TSayac s = FSdi->Sayac();
        FSdiGunluk->Bak({{QStringLiteral("late (skipped)"), s.Atlanan},
                         {QStringLiteral("dropped (replaced)"), s.Gecilen},
                         {QStringLiteral("repeated"), s.Tutulan},
                         {QStringLiteral("refused"), s.Reddedilen}});
    } else {
        FSdiGunluk->Bitir();
    }
    if (FNdi && NdiSunucu && NdiSunucu->YayinAktif())
        FNdiGunluk->Bak({{QStringLiteral("dropped"), qint64(FNdi->Dusen())}});
    else
        FNdiGunluk->Bitir();
}

void TPVEngine::NdiDurdur()
{
    if (FNdi)
        FNdi->NdiDurdur();
}
void TPVEngine::kumandaHazirla()
{
    FKumandaYonetim = std::make_unique<TKumandaYonetim>();
    // Read at each rescan: the Studio's two flags decide whether the engine
    // opens the ports at all.
    FKumandaYonetim->AyarGetir = [this] {
        return TKumandaAyar{FAyar.KontrolBasSonGit, FAyar.Editor_Engine_Lokal, FAyar.Editor_Engine_UzakKumanda};
    };
    FKumandaYonetim->OnKumandaOkundu = [this](TKumanda *k) { kumandaOkundu(k); };
    FKumandaYonetim->OnTusUzunBasildi = [this](TKumanda *, TKumandaTus tus) {
        FEylem->KumandaTusUzunBasildi(tus == tusSol ? TEylem::tusSol : tus == tusSag ? TEylem::tusSag : TEylem::tusYok);
    };

    if (!ContourKayitliMi())
        return;
    log(QStringLiteral("Engine Create: Jog Contour Device"));
    FJogContour = std::make_unique<TJogContour>();
    FJogContour->OnJog = [this](QObject *, int p, TJogContourCihaz) { FEylem->JogHalkaHiz(p); };
    FJogContour->OnJogFark = [this](QObject *, int s, TJogContourCihaz) { FEylem->JogTekerAdim(s); };
    FJogContour->OnJogButon = [this](QObject *, int kod, TJogContourCihaz) { FEylem->JogTusBasildi(kod); };
}

void TPVEngine::kumandaTara()
{
    if (FKumandaYonetim)
        FKumandaYonetim->Guncelle();
}

void TPVEngine::kumandaOkundu(TKumanda *k)
{
    const TKumandaMesaj &m = k->KumandaMesaj;
    TEylemKumandaMesaj e;
    e.VeriTur = m.VeriTur;
    e.CihazTur = int(m.CihazTur);
    e.ElcikTur = int(m.Elcik.Tur);
    e.HizVeriMevcut = m.HizVeriMevcut;
    e.Hiz = m.Hiz;
    e.HizFark = m.HizFark;
    e.TusAsagi = m.TusAsagi;
    e.TusSola = m.TusSola;
    e.TusSaga = m.TusSaga;
    e.TusPot = m.TusPot;
    FEylem->KumandaOkundu(k, e);
}

TBilgiVeri TPVEngine::bilgiVeri()
{
    TBilgiVeri v;
    if (!FDurum)
        return v;
    v.Hiz = FDurum->PrompterHiz();
    v.HizCarpanMetin = FAyar.HizCarpanMetin();
    v.Dongu = FAyar.PromptDongu;
    v.KonumOran = FDurum->PrompterKonumOran();
    v.BelgeBoyut = FBelge->BelgeBoyut();
    // which surface presents, then the adapter
    v.EkranKarti = GpuBilgi.EkranKarti.isEmpty() ? GpuBilgi.Sunum
                                                 : GpuBilgi.Sunum + QStringLiteral(" \u00B7 ") + GpuBilgi.EkranKarti;
    v.OncelikYetersiz = FDurum->OncelikYetersiz();
    const quint32 simdi = MotorTikSayaci();
    const int cizim = FSunum ? FSunum->CizimSayisi() : 0;
    if (FSonCizimZaman != 0 && simdi != FSonCizimZaman)
        v.BoyamaHizi = double(cizim - FSonCizim) * 1000.0 / double(quint32(simdi - FSonCizimZaman));
    FSonCizim = cizim;
    FSonCizimZaman = simdi;
    v.DeckFps = DeckFps.Fps();
    if (FNdi) {
        const TDurumNdi n = FNdi->Durum();
        v.IpEtkin = n.Aktif;
        v.YayinFPS = n.Fps;
        v.BilgiYayinAdi = n.YayinAdi;
    }
    if (DecklinkManager && DecklinkManager->OnAir()) {
        v.SdiEtkin = true;
        v.SdiModAd = DecklinkManager->ActiveDevice()->ActiveMode().Title;
    }
    return v;
}

// ---- what the commands do to the window ----

void TPVEngine::IcerikUygula() { IsaretciAyarla(true); }

void TPVEngine::ZeminRenkYap(quint32 argb)
{
    FZemin = argb;
    FBesteci->SetZeminRenk(QColor::fromRgba(argb));
    FKatman->SetZeminRenk(argb);
    update();
}

void TPVEngine::IsaretciOnizle(const TIsaretciAyar &ayar)
{
    FKatman->IsaretciAyarla(ayar, *FBag, false);
    Yenile();
}

void TPVEngine::AnaCikisGoster(bool goster)
{
    if (FYuzey)
        FYuzey->setVisible(goster);
}

void TPVEngine::IsaretciAyarla(bool goreceli)
{
    FKatman->IsaretciAyarla(isaretciAyarAl(), *FBag, goreceli);
    Yenile();
}

std::function<QByteArray()> TPVEngine::GoruntuKodla(int kalite)
{
    const quint32 simdi = MotorTikSayaci();
    if (YayinGoruntu.isNull() || YayinGoruntuZaman == 0 || quint32(simdi - YayinGoruntuZaman) >= 10) {
        // the frame the outputs and the window have, when it is still current
        const QImage *hazir = FCikis->GuncelCerceve();
        YayinGoruntu = hazir ? hazir->convertToFormat(QImage::Format_ARGB32_Premultiplied) : FBesteci->Resim();
        // while SDI is on air the picture is the card's, at its mode's size
        if (DecklinkManager && DecklinkManager->OnAir()) {
            const TDecklinkDisplayMode m = DecklinkManager->ActiveDevice()->ActiveMode();
            if (m.Width > 0 && m.Height > 0 && YayinGoruntu.size() != QSize(m.Width, m.Height))
                YayinGoruntu = YayinGoruntu.scaled(m.Width, m.Height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        YayinGoruntuZaman = simdi == 0 ? 1 : simdi;
    }
    FDurum->SetPrompterKonum(FDurum->PrompterKonum());
    // a 1080p PNG takes long to encode: not on the thread that paces the scroll
    return [resim = YayinGoruntu, kalite] { return TProYardimci::GoruntuKodla(resim, kalite / 100.0); };
}

void TPVEngine::Yenile()
{
    update();
    // the outputs show every change the window shows
    cikislariVer(false);
}

// ---- TEylemPencere ----

TEylemAyar TPVEngine::EylemAyar() const
{
    TEylemAyar a;
    a.KontrolTersTuslar = FAyar.KontrolTersTuslar;
    a.KontrolTersFare = FAyar.KontrolTersFare;
    a.KontrolTersJOG = FAyar.KontrolTersJOG;
    a.KontrolTersRF = FAyar.KontrolTersRF;
    a.Editor_Engine_Lokal = FAyar.Editor_Engine_Lokal;
    a.Editor_Engine_UzakKumanda = FAyar.Editor_Engine_UzakKumanda;
    return a;
}

void TPVEngine::MenuBtnGoster() { FMenuBtn->show(); }

void TPVEngine::EkranAyarAc() { TAyarMotorBag::AyarEkranAc(*this, FAyar); }

void TPVEngine::TamEkranDegistir() { SetTamEkran(!TamEkran()); }

void TPVEngine::EkranMonitorTasi()
{
    const int adet = int(QGuiApplication::screens().size());
    if (adet > 0)
        SetAktifMonitor((AktifMonitor() + 1) % adet);
}

void TPVEngine::PencereSurukle()
{
    // The move starts once the pointer is dragged: a window manager's move
    // from the press itself takes the second click of a double click.
    FSurukleBas = QCursor::pos();
}

bool TPVEngine::FareImleciGizli() const { return FFareGizli; }

void TPVEngine::FareImleciGoster()
{
    FFareGizli = false;
    setCursor(Qt::ArrowCursor);
}

void TPVEngine::IsaretciGosterDegistir()
{
    FAyar.IsaretciGoster = !FAyar.IsaretciGoster;
    IsaretciAyarla(false);
}

void TPVEngine::BilgiPanelDegisti(bool gorunur) { FAyar.PromptInfoPanel = gorunur; }
