/*
 * Runs the settings dialog: it puts the stored settings into the controls, reads them back into a
 * form and hands that form on to be applied. The constructor builds the pages and AyarlariGoster
 * fills them; from then on the controls hold the edited values until FormAl collects them for
 * Apply or OK. The handlers with Change in their names keep dependent controls in step. Requests
 * to the main window go through FAna, which may be null, while FDurum carries the last open pages
 * from one dialog to the next.
 */
#include "studio/ayar/AyarEkran.h"

#include "studio/ayar/AyarEkranParca.h"
#include "Yardimci/Corvane/BilesenYardimci.h"
#include "Yardimci/Corvane/WinYardimci.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/MesajServis.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using M = TAyarEkranMantik;

using namespace AyarEkranParca;

// The pages must exist before DilListesiDoldur and AyarlariGoster, which write into their controls
// without a null test. Settings and state are kept as references, so both must outlive the dialog.
TAyarEkran::TAyarEkran(TAyar &Ayar, TAyarDurum &Durum, IAyarEkranAna *Ana, QWidget *parent)
    : QDialog(parent), FAyar(Ayar), FDurum(Durum), FAna(Ana)
{
    setObjectName(QStringLiteral("AyarEkran"));
    setWindowTitle(QStringLiteral("Settings"));
    Bilgi = [](QWidget *s, const QString &m) { MesajServis().Bilgi(s, m); };
    // Any answer other than Evet counts as no.
    Onay = [](QWidget *s, const QString &m) { return MesajServis().Sor(s, m) == TMesajCevap::Evet; };

    // The order of the tabs is the page number that SayfaSec takes and done stores, so moving a
    // tab changes what a stored number opens.
    Sayfalar = Adli(new QTabWidget, "Sayfalar");
    Sayfalar->addTab(Adli(SayfaGenel(), "Sayfa_Genel"), QStringLiteral("General"));
    Sayfalar->addTab(Adli(SayfaEditor(), "Sayfa_Editor"), QStringLiteral("Editor"));
    Sayfalar->addTab(Adli(SayfaOnizle(), "Sayfa_Onizle"), QStringLiteral("Preview"));
    Sayfalar->addTab(Adli(SayfaEngine(), "Sayfa_Engine"), QStringLiteral("Engine"));
    Sayfalar->addTab(Adli(SayfaMos(), "Sayfa_Mos"), QStringLiteral("MOS"));
    Sayfalar->addTab(Adli(SayfaFtp(), "Sayfa_Ftp"), QStringLiteral("FTP"));
    Sayfalar->addTab(Adli(SayfaKisayol(), "Sayfa_Kisayol"), QStringLiteral("Hotkeys"));

    auto *tamam = Adli(new QPushButton(QStringLiteral("OK")), "KomutTamam");
    auto *vazgec = Adli(new QPushButton(QStringLiteral("Cancel")), "KomutVazgec");
    auto *uygula = Adli(new QPushButton(QStringLiteral("Apply")), "KomutUygula");
    tamam->setDefault(true);
    connect(tamam, &QPushButton::clicked, this, &TAyarEkran::KomutTamamClick);
    connect(vazgec, &QPushButton::clicked, this, &TAyarEkran::KomutVazgecClick);
    connect(uygula, &QPushButton::clicked, this, &TAyarEkran::KomutUygulaClick);
    auto *butonlar = new QHBoxLayout;
    butonlar->addStretch(1);
    butonlar->addWidget(tamam);
    butonlar->addWidget(vazgec);
    butonlar->addWidget(uygula);

    auto *ana = new QVBoxLayout(this);
    ana->addWidget(Sayfalar, 1);
    ana->addLayout(butonlar);

    MosDurumSaat = Adli(new QTimer(this), "MosDurumSaat");
    MosDurumSaat->setInterval(500);
    connect(MosDurumSaat, &QTimer::timeout, this, &TAyarEkran::MosDurumSaatTimer);

    DilListesiDoldur();
    AyarlariGoster();
    EditorSayfalar->setCurrentIndex(0);
    MosSayfalar->setCurrentIndex(0);
    // Called once by hand so that the label shows the state at once and not after the first 500
    // ms.
    MosDurumSaatTimer();
    MosDurumSaat->start();
    resize(760, 600);
}

// Shows the language names but keeps the code as the item's data, since FormAl must return the
// code. An active language that is not in the list leaves nothing selected; FormAl then gives an
// empty Dil, and applying leaves the language alone.
void TAyarEkran::DilListesiDoldur()
{
    GenelDil->clear();
    const auto liste = M::DilListesi(TDil::DilDizin(), FAyar.AktifDil, FAyar.SistemDil);
    for (const auto &d : liste)
        GenelDil->addItem(d.Ad, QVariant::fromValue(Corvane::TStringObje(d.Kod)));
    // Adding the first item to an empty combo selects it, so the selection is cleared before the
    // search for the active code.
    GenelDil->setCurrentIndex(-1);
    for (int i = 0; i < GenelDil->count(); ++i)
        if (GenelDil->itemData(i).value<Corvane::TStringObje>().Deger == FAyar.AktifDil)
            GenelDil->setCurrentIndex(i);
}

// Copies the form made from the settings into the controls. A checkbox sends toggled only when its
// state really changes, so the Change handlers are called here directly; without that, controls
// whose first state already equals the stored value could keep the wrong enabled state.
void TAyarEkran::AyarlariGoster()
{
    const TAyarForm f = M::AyarlariGoster(FAyar);
    GenelLog->setChecked(f.Log);
    GenelYerlesimHatirla->setChecked(f.YerlesimHatirla);

    // Entry 0 means that no font is named; FormAl turns it back into the empty text.
    if (f.DefaultFont.isEmpty())
        EditorDefaultFont->setCurrentIndex(0);
    else
        SecimYap(EditorDefaultFont, f.DefaultFont);
    EditorDefaultFontBold->setChecked(f.DefaultFontBold);
    EditorDefaultFontSize->setValue(f.DefaultFontSize);
    FHizala = f.DefaultFontAlign;
    // An alignment that is not in the list gives -1, which max raises to 0, so the first button is
    // checked. FHizala still holds the stored text, and applying without a click on one of the
    // buttons writes it back unchanged.
    const int h = std::max(0, int(M::HizalaListe().indexOf(FHizala)));
    for (int i = 0; i < 4; ++i)
        Hizala[i]->setChecked(i == h);
    SecimYap(EditorParaBosluk, f.ParaBosluk);
    SecimYap(EditorBaslikOran, f.BaslikOran);
    EditorBaslikRenkOto->setChecked(f.BaslikRenkOto);
    RenkGoster(EditorBaslikRenk, f.BaslikRenk);
    RenkGoster(EditorBaslikRenk2, f.BaslikRenk2);
    EditorBasBosluk->setCurrentIndex(f.BasBosluk);
    EditorDefaultMarjin->setValue(f.DefaultMarjin);
    EditorRtlOpsiyon->setChecked(f.RtlOpsiyon);
    EditorSonBelgeYukle->setChecked(f.SonBelgeYukle);
    EditorTakipSurekli->setChecked(f.TakipSurekli);
    EditorKelimeBol->setChecked(f.KelimeBol);
    EditorBookmarkParagraf->setChecked(f.BookmarkParagraf);
    EditorBaslikRenkOtoChange();

    OnizleFlip->setChecked(f.OnizleFlip);
    OnizleMirror->setChecked(f.OnizleMirror);
    SecimYap(OnizleFps, f.OnizleFps);
    SecimYap(OnizleOlcek, f.OnizleOlcek);
    // Values other than 0 and 1 have no entry and leave the combo without a selection.
    OnizleKaynak->setCurrentIndex(f.OnizleKaynak == 0 || f.OnizleKaynak == 1 ? f.OnizleKaynak : -1);

    EngineLokalSec->setChecked(f.EngineLokal);
    EngineUzakSec->setChecked(!f.EngineLokal);
    EngineLokalPort->setValue(f.EngineLokalPort);
    EngineUzakAdres->setText(f.EngineUzakAdres);
    EngineUzakPort->setValue(f.EngineUzakPort);
    EngineUzakKumanda->setChecked(f.EngineUzakKumanda);
    EngineLokalSecChange();

    MosMosID->setText(f.MosID);
    MosPortL->setValue(f.MosPortL);
    MosPortU->setValue(f.MosPortU);
    MosNcsAdres->setText(f.MosNcsAdres);
    MosNcsID->setText(f.MosNcsID);
    MosLog->setChecked(f.MosLog);
    // The table owns the items given to setItem and deletes the one that was in the cell before.
    MosNcsListe->setRowCount(int(f.NcsListe.size()));
    for (int i = 0; i < f.NcsListe.size(); ++i) {
        MosNcsListe->setItem(i, 0, new QTableWidgetItem(f.NcsListe[i].NCS));
        MosNcsListe->setItem(i, 1, new QTableWidgetItem(f.NcsListe[i].Adres));
    }
    MosAkislariTut->setChecked(f.AkislariTut);
    MosBaslikNodaSayfaGoster->setChecked(f.BaslikNodaSayfa);
    MosBasliktaSayfaGoster->setChecked(f.BasliktaSayfa);
    MosEkMetinler->setChecked(f.EkMetinler);
    MosHaberciGoster->setChecked(f.HaberciGoster);
    MosOtoGuncelOtoSec->setChecked(f.OtoGuncelOtoSec);
    MosAkislariBastaYukle->setChecked(f.AkislariBastaYukle);
    MosParGizle->setChecked(f.ParGizle);
    MosParGizleGrid->setRowCount(int(f.ParGizleSatirlar.size()));
    for (int i = 0; i < f.ParGizleSatirlar.size(); ++i) {
        MosParGizleGrid->setItem(i, 0, new QTableWidgetItem(f.ParGizleSatirlar[i].first));
        MosParGizleGrid->setItem(i, 1, new QTableWidgetItem(f.ParGizleSatirlar[i].second));
    }
    MosParGizleChange();
    MosYorumAyiraclar->setChecked(f.YorumAyiraclar);
    MosYorumAyiracA->setText(f.YorumAyiracA);
    MosYorumAyiracB->setText(f.YorumAyiracB);
    RenkGoster(MosYorumAyiracRenkA, f.YorumRenkA);
    RenkGoster(MosYorumAyiracRenkB, f.YorumRenkB);
    MosYorumAyiraclarChange();

    INewsAdres->setText(f.INewsAdres);
    INewsPort->setValue(f.INewsPort);
    INewsKullanici->setText(f.INewsKullanici);
    INewsParola->setText(f.INewsParola);
    INewsFtpSecure->setChecked(f.FtpSecure);
    INewsFtpPassive->setChecked(f.FtpPassive);
    INewsFtpBinary->setChecked(f.FtpBinary);
    INewsDizin->setText(f.INewsDizin);
    InewsTumAra->setText(f.INewsTumAra);
    INewsRundownListe->setPlainText(f.INewsRundownMetin);
    INewsLogging->setChecked(f.INewsLog);
    INewsCCGizle->setChecked(f.CCGizle);
    INewsCCRenkli->setChecked(f.CCRenkli);
    INewsEnabled->setChecked(f.INewsEnabled);
    INewsCCGizleChange();

    KisayolAktif->setChecked(f.KisayolAktif);
    for (int i = 0; i < 6; ++i)
        SecimYap(Kisayol[i], f.Kisayol[i]);
    KisayolAktifChange();
}

// Reads the controls into a new form and changes no setting. Uygula applies the result, while
// INewsAyarBaglantiHazirla takes just the connection out of it and saves nothing.
TAyarForm TAyarEkran::FormAl() const
{
    TAyarForm f;
    f.Dil = GenelDil->currentIndex() < 0 ? QString() : GenelDil->currentData().value<Corvane::TStringObje>().Deger;
    f.Log = GenelLog->isChecked();
    f.YerlesimHatirla = GenelYerlesimHatirla->isChecked();
    // A stored font that is not installed here stays as it was.
    f.DefaultFont = EditorDefaultFont->currentIndex() < 0    ? FAyar.AktifProfil.Editor_DefaultFont
                    : EditorDefaultFont->currentIndex() == 0 ? QString()
                                                             : EditorDefaultFont->currentText();
    f.DefaultFontBold = EditorDefaultFontBold->isChecked();
    f.DefaultFontSize = EditorDefaultFontSize->value();
    f.DefaultFontAlign = FHizala;
    f.ParaBosluk = SecimMetni(EditorParaBosluk);
    f.BaslikOran = SecimMetni(EditorBaslikOran);
    f.BaslikRenkOto = EditorBaslikRenkOto->isChecked();
    f.BaslikRenk = Renk(EditorBaslikRenk);
    f.BaslikRenk2 = Renk(EditorBaslikRenk2);
    // No selection is -1, which is raised to entry 0.
    f.BasBosluk = std::max(0, EditorBasBosluk->currentIndex());
    f.DefaultMarjin = EditorDefaultMarjin->value();
    f.RtlOpsiyon = EditorRtlOpsiyon->isChecked();
    f.SonBelgeYukle = EditorSonBelgeYukle->isChecked();
    f.TakipSurekli = EditorTakipSurekli->isChecked();
    f.KelimeBol = EditorKelimeBol->isChecked();
    f.BookmarkParagraf = EditorBookmarkParagraf->isChecked();

    f.OnizleFlip = OnizleFlip->isChecked();
    f.OnizleMirror = OnizleMirror->isChecked();
    f.OnizleFps = SecimMetni(OnizleFps);
    f.OnizleOlcek = SecimMetni(OnizleOlcek);
    f.OnizleKaynak = FAyar.Onizle_Kaynak;   // carried through: the control is hidden

    f.EngineLokal = EngineLokalSec->isChecked();
    f.EngineLokalPort = EngineLokalPort->value();
    f.EngineUzakAdres = EngineUzakAdres->text();
    f.EngineUzakPort = EngineUzakPort->value();
    f.EngineUzakKumanda = EngineUzakKumanda->isChecked();

    f.MosID = MosMosID->text();
    f.MosPortL = MosPortL->value();
    f.MosPortU = MosPortU->value();
    f.MosNcsAdres = MosNcsAdres->text();
    f.MosNcsID = MosNcsID->text();
    f.MosLog = MosLog->isChecked();
    for (int i = 0; i < MosNcsListe->rowCount(); ++i) {
        // A cell that was never filled has no item and item() returns null; it counts as empty
        // text.
        auto hucre = [&](int s) { return MosNcsListe->item(i, s) ? MosNcsListe->item(i, s)->text() : QString(); };
        f.NcsListe.push_back({hucre(0), hucre(1)});
    }
    f.AkislariTut = MosAkislariTut->isChecked();
    f.BaslikNodaSayfa = MosBaslikNodaSayfaGoster->isChecked();
    f.BasliktaSayfa = MosBasliktaSayfaGoster->isChecked();
    f.EkMetinler = MosEkMetinler->isChecked();
    f.HaberciGoster = MosHaberciGoster->isChecked();
    f.OtoGuncelOtoSec = MosOtoGuncelOtoSec->isChecked();
    f.AkislariBastaYukle = MosAkislariBastaYukle->isChecked();
    f.ParGizle = MosParGizle->isChecked();
    for (int i = 0; i < MosParGizleGrid->rowCount(); ++i) {
        // Rows added by MosParGizleEkleClick start without items, so the null test is needed here
        // as well. Blank rows at the end are taken off later by ParGizleParlari.
        auto hucre = [&](int s) {
            return MosParGizleGrid->item(i, s) ? MosParGizleGrid->item(i, s)->text() : QString();
        };
        f.ParGizleSatirlar.push_back({hucre(0), hucre(1)});
    }
    f.YorumAyiraclar = MosYorumAyiraclar->isChecked();
    f.YorumAyiracA = MosYorumAyiracA->text();
    f.YorumAyiracB = MosYorumAyiracB->text();
    f.YorumRenkA = Renk(MosYorumAyiracRenkA);
    f.YorumRenkB = Renk(MosYorumAyiracRenkB);

    f.INewsAdres = INewsAdres->text();
    f.INewsPort = INewsPort->value();
    f.INewsKullanici = INewsKullanici->text();
    f.INewsParola = INewsParola->text();
    f.FtpSecure = INewsFtpSecure->isChecked();
    f.FtpPassive = INewsFtpPassive->isChecked();
    f.FtpBinary = INewsFtpBinary->isChecked();
    f.INewsDizin = INewsDizin->text();
    f.INewsTumAra = InewsTumAra->text();
    f.INewsRundownMetin = INewsRundownListe->toPlainText();
    f.INewsLog = INewsLogging->isChecked();
    f.CCGizle = INewsCCGizle->isChecked();
    f.CCRenkli = INewsCCRenkli->isChecked();
    f.INewsEnabled = INewsEnabled->isChecked();

    f.KisayolAktif = KisayolAktif->isChecked();
    for (int i = 0; i < 6; ++i)
        f.Kisayol[i] = SecimMetni(Kisayol[i]);
    return f;
}

// A hidden tab counts as out of range, so a remembered page number cannot open it. The two clamps
// need at least one sub-page in each tab widget: with none the upper bound would be -1, below the
// lower one, which std::clamp does not allow. With three sub-pages, a stored 7 opens number 2.
void TAyarEkran::SayfaSec(int Sayfa)
{
    if (Sayfa == -1)
        Sayfa = FDurum.AyarSayfaSira;
    if (Sayfa < 0 || Sayfa >= Sayfalar->count() || !Sayfalar->isTabVisible(Sayfa))
        Sayfa = 0;
    Sayfalar->setCurrentIndex(Sayfa);
    EditorSayfalar->setCurrentIndex(std::clamp(FDurum.AyarSayfaSira_Editor, 0, EditorSayfalar->count() - 1));
    MosSayfalar->setCurrentIndex(std::clamp(FDurum.AyarSayfaSira_MOS, 0, MosSayfalar->count() - 1));
}

// The frame on the engine page takes its place from the position of a radio button. What the
// constructor measured comes from before the dialog was shown, so EngineLokalSecChange runs again
// here.
void TAyarEkran::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    TDil::DilUygula_StudioAyarlar(this);
    INewsCCGizleChange();
    EngineLokalSecChange();
    KisayolUyariGoster();
}

// The warning comes from the main window and may change when hot keys are applied, so this runs on
// showing and again after Uygula. Without a main window or a warning the label is hidden.
void TAyarEkran::KisayolUyariGoster()
{
    const QString uyari = FAna ? FAna->GlobalTusUyari() : QString();
    KisayolUyari->setText(uyari);
    KisayolUyari->setVisible(!uyari.isEmpty());
}

// QDialog's accept and reject both end here, so the open pages are remembered after Cancel too.
// SayfaSec reads them at the next opening.
void TAyarEkran::done(int r)
{
    FDurum.AyarSayfaSira = Sayfalar->currentIndex();
    FDurum.AyarSayfaSira_Editor = EditorSayfalar->currentIndex();
    FDurum.AyarSayfaSira_MOS = MosSayfalar->currentIndex();
    MosDurumSaat->stop();
    QDialog::done(r);
}

// Applies the form through the logic class and reports a failed save. Apply translates the dialog
// again because it stays open afterwards; with OK it is about to close. When the result is false,
// the other values are already in FAyar.
bool TAyarEkran::Uygula(bool UygulaButonu)
{
    QString hata;
    const bool tamam = M::Uygula(FormAl(), FAyar, FAna, &hata);
    if (UygulaButonu)
        TDil::DilUygula_StudioAyarlar(this);
    KisayolUyariGoster();
    if (!tamam)
        Bilgi(this, QStringLiteral("Settings could not be saved:\r\n") + hata);
    return tamam;
}

void TAyarEkran::KomutUygulaClick() { Uygula(true); }

// Applies first, so that AyarlariKaydet writes the new values and not the old ones. Apply alone
// does not reach AyarlariKaydet; it changes the settings in memory and the running program, and
// saves just what M::Uygula saves. A failed save is reported, and the dialog still closes as
// accepted.
void TAyarEkran::KomutTamamClick()
{
    Uygula(false);
    QString hata;
    if (!FAyar.AyarlariKaydet(FAna ? FAna->AkisSayfalar() : nullptr, &hata))
        Bilgi(this, QStringLiteral("Settings could not be saved:\r\n") + hata);
    accept();
}

void TAyarEkran::KomutVazgecClick() { reject(); }

// Marks the chosen engine by a bold radio button and a frame laid around it. The frame is placed
// by hand from the button's position, so this must run again whenever that position or the page's
// size changes.
void TAyarEkran::EngineLokalSecChange()
{
    const bool lokal = EngineLokalSec->isChecked();
    QFont kalin = EngineLokalSec->font();
    // Both fonts come from the same one, so the two buttons differ in weight alone.
    kalin.setBold(true);
    QFont normal = kalin;
    normal.setBold(false);
    EngineLokalSec->setFont(lokal ? kalin : normal);
    EngineUzakSec->setFont(lokal ? normal : kalin);
    QRadioButton *secili = lokal ? EngineLokalSec : EngineUzakSec;
    QWidget *sayfa = EngineSecZemin->parentWidget();
    const int x = secili->x() - 16, y = secili->y() - 16;
    // The frame starts 16 pixels left of and above the button and leaves the same margin at the
    // right: with the button at x 20 on a page 700 wide, x is 4 and the width is 700 - 8 = 692.
    // The 100 keeps a usable width while the page is still narrow. Positions are relative to the
    // parent, so the frame and the buttons must share one.
    EngineSecZemin->setGeometry(x, y, std::max(100, sayfa->width() - 2 * x), lokal ? 93 : 165);
    // Without this the frame could cover the controls it surrounds.
    EngineSecZemin->lower();
}

// The locked colour buttons are still read by FormAl, so the two colours are stored even while the
// automatic choice is on.
void TAyarEkran::EditorBaslikRenkOtoChange()
{
    EditorBaslikRenk->setEnabled(!EditorBaslikRenkOto->isChecked());
    EditorBaslikRenk2->setEnabled(!EditorBaslikRenkOto->isChecked());
}

// The button's tooltip is the value that gets stored, so it has to be one of the words of
// HizalaListe for AyarlariGoster to find it again. Setting the four by hand makes them act as one
// group, and a second click on the checked button leaves it checked.
void TAyarEkran::MenuHizalaSolClick(int Sira)
{
    FHizala = Hizala[Sira]->toolTip();
    for (int i = 0; i < 4; ++i)
        Hizala[i]->setChecked(i == Sira);
}

// Lays the engine frame again when its page is resized or shown, and moves through the font combo
// by key. FEngineSayfa starts as null, so it is tested before the comparison.
bool TAyarEkran::eventFilter(QObject *o, QEvent *e)
{
    if (FEngineSayfa && o == FEngineSayfa && (e->type() == QEvent::Resize || e->type() == QEvent::Show))
        EngineLokalSecChange();
    if (o == EditorDefaultFont && e->type() == QEvent::KeyPress) {
        // Home and End use a step larger than the list, and the clamp below stops them at the
        // ends. With 50 entries and number 45 current, Page Down gives 55, which is cut to 49.
        const int adim = [&] {
            switch (static_cast<QKeyEvent *>(e)->key()) {
            case Qt::Key_PageUp: return -10;
            case Qt::Key_PageDown: return 10;
            case Qt::Key_Up: return -1;
            case Qt::Key_Down: return 1;
            case Qt::Key_Home: return -1000000;
            case Qt::Key_End: return 1000000;
            default: return 0;
            }
        }();
        if (adim != 0 && EditorDefaultFont->count() > 0) {
            const int i = std::clamp(EditorDefaultFont->currentIndex() + adim, 0, EditorDefaultFont->count() - 1);
            EditorDefaultFont->setCurrentIndex(i);
            // The key is used up here, so the combo does not move a second time. Other keys go on
            // to the normal handling.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// Disabling the area blocks editing and nothing more. FormAl still reads the fields in it, so
// their contents survive switching the option off; the same holds for MosYorumAyiraclarChange.
void TAyarEkran::MosParGizleChange() { MosParGizleAlan->setEnabled(MosParGizle->isChecked()); }

void TAyarEkran::MosYorumAyiraclarChange() { MosYorumAlan->setEnabled(MosYorumAyiraclar->isChecked()); }

// The 20 in the message is plain text and has to be changed together with ParGizleEnCok. The new
// row has no items until something is entered.
void TAyarEkran::MosParGizleEkleClick()
{
    if (MosParGizleGrid->rowCount() >= M::ParGizleEnCok) {
        Bilgi(this, QStringLiteral("Max 20 items only!"));
        return;
    }
    MosParGizleGrid->insertRow(MosParGizleGrid->rowCount());
}

void TAyarEkran::MosParGizleSilClick()
{
    // This is -1 when no cell is current, and then nothing is removed.
    const int satir = MosParGizleGrid->currentRow();
    if (satir >= 0)
        MosParGizleGrid->removeRow(satir);
}

// Starts MOS with the ports as they stand on the page, applied or not. The label is refreshed at
// once instead of at the next tick.
void TAyarEkran::MosBaslatClick()
{
    if (!FAna || FAna->MosCalisiyor())
        return;
    // Reads the text shown in the box; text that is not a whole number becomes 0.
    auto sayi = [](const QSpinBox *s) {
        bool tamam = false;
        const int n = s->text().trimmed().toInt(&tamam);
        return tamam ? n : 0;
    };
    FAna->MosBaslat(sayi(MosPortL), sayi(MosPortU));
    MosDurumSaatTimer();
}

void TAyarEkran::MosDurdurClick()
{
    if (FAna)
        FAna->MosDurdur();
    MosDurumSaatTimer();
}

// Asks the main window at each tick, so a start or stop made outside this page shows up too. No
// main window counts as stopped.
void TAyarEkran::MosDurumSaatTimer()
{
    const bool calisiyor = FAna && FAna->MosCalisiyor();
    MosDurumEtiket->setText(calisiyor
                                ? TDil::Dil(QStringLiteral("StdSettings_MosStarted"), QStringLiteral("MOS Started"))
                                : TDil::Dil(QStringLiteral("StdSettings_MosStopped"), QStringLiteral("MOS Stopped")));
    MosDurumEtiket->setStyleSheet(calisiyor ? QStringLiteral("color: #32cd32;") : QStringLiteral("color: #ff6347;"));
}

// While INewsCCGizle is on, INewsCCRenkli is unchecked and locked, so the two are not set
// together. Turning INewsCCGizle off unlocks the other box but does not check it again.
// TAyarEkranMantik::AyarlariGoster applies the same rule to stored values.
void TAyarEkran::INewsCCGizleChange()
{
    const bool gizle = INewsCCGizle->isChecked();
    if (gizle && INewsCCRenkli->isChecked())
        INewsCCRenkli->setChecked(false);
    INewsCCRenkli->setEnabled(!gizle);
    INewsCCRenkliBaslik->setEnabled(!gizle);
}

// RundownEkle works on a copy of the text. The control is written after the path was accepted, so
// a refusal leaves the list and its cursor as they were.
void TAyarEkran::INewsRundownListeEkle(const QString &Yol)
{
    QString memo = INewsRundownListe->toPlainText(), mesaj;
    if (!M::RundownEkle(memo, Yol, mesaj)) {
        Bilgi(this, mesaj);
        return;
    }
    INewsRundownListe->setPlainText(memo);
}

// Built from the controls, so a connection can be tried before the values are applied.
TAyar::TINewsAdres TAyarEkran::INewsAyarBaglantiHazirla() const { return M::INewsBaglanti(FormAl()); }

// INewsDizin must be filled in first, and spaces alone do not count. The picker gets the dialog
// itself and adds its choice through INewsRundownListeEkle.
void TAyarEkran::INewsRundownEkleBtnClick()
{
    if (INewsDizin->text().trimmed().isEmpty()) {
        INewsDizin->setFocus();
        Bilgi(this, QStringLiteral("Please fill required field!"));
        return;
    }
    if (FAna)
        FAna->RundownSeciciGoster(*this);
}

// The cursor's block number is the index of the line in the text, whatever the wrapping, so
// RundownSil can take it as it is.
void TAyarEkran::INewsRundownSilBtnClick()
{
    QString memo = INewsRundownListe->toPlainText();
    M::RundownSil(memo, INewsRundownListe->textCursor().blockNumber());
    INewsRundownListe->setPlainText(memo);
}

// Moves the cursor's line by Yon places, -1 for up and 1 for down. setPlainText sends the cursor
// back to the start, so it is put on the moved line again; otherwise the next click would move a
// different line.
void TAyarEkran::INewsSiralaClick(int Yon)
{
    const QTextCursor imlec = INewsRundownListe->textCursor();
    const int satir = imlec.blockNumber(), sutun = imlec.positionInBlock();
    QString memo = INewsRundownListe->toPlainText();
    const int yeni = M::RundownTasi(memo, satir, Yon);
    // RundownTasi returns the same line when the move would leave the list.
    if (yeni == satir)
        return;
    INewsRundownListe->setPlainText(memo);
    QTextCursor c(INewsRundownListe->document()->findBlockByNumber(yeni));
    // A block's length counts its separator, so length - 1 is the place after the last character:
    // for "ABC" the length is 4 and the column at most 3.
    c.setPosition(c.block().position() + std::min(sutun, c.block().length() - 1));
    INewsRundownListe->setTextCursor(c);
}

// Searches for rundowns and, after a yes, replaces the whole list with the result. The client
// belongs to this method and is freed on every way out.
void TAyarEkran::INewsTumRundownBulClick()
{
    if (!FAna)
        return;
    std::unique_ptr<IAyarEkranAna::IINewsBulucu> istemci = FAna->INewsBulucuOlustur();
    if (!istemci)
        return;
    // The destructor restores the cursor, so the early return after a failed connection does so
    // too.
    struct Imlec {
        Imlec() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Imlec() { QGuiApplication::restoreOverrideCursor(); }
    };
    QStringList bulunan;
    {
        // The inner block ends before the message boxes, so that they do not open under the wait
        // cursor.
        Imlec imlec;
        if (!istemci->Baglan(INewsAyarBaglantiHazirla()))
            return;
        // The text goes into the control and not just into the search, so FormAl will store it as
        // well.
        if (InewsTumAra->text().isEmpty())
            InewsTumAra->setText(QStringLiteral(".RUNDOWN"));
        bulunan = istemci->Listele(INewsDizin->text(), InewsTumAra->text().trimmed());
    }
    if (bulunan.isEmpty())
        Bilgi(this, QStringLiteral("No rundowns found!"));
    else if (Onay(this, M::RundownBulSoru(bulunan)))
        INewsRundownListe->setPlainText(bulunan.join(u'\n'));
    istemci->Kes();
}

// KisayolSatir has five entries against six in Kisayol, so the loops over the two must keep
// different bounds.
void TAyarEkran::KisayolAktifChange()
{
    for (int i = 0; i < 5; ++i)
        KisayolSatir[i]->setEnabled(KisayolAktif->isChecked());
}

// Changes the combos alone; the settings follow with Apply or OK.
void TAyarEkran::KisayolSifirlaClick()
{
    const auto v = M::KisayolVarsayilan();
    for (int i = 0; i < 6; ++i)
        SecimYap(Kisayol[i], v[i]);
}

// mkpath also creates missing parent folders and leaves an existing folder as it is, so there is
// something to open on first use.
void TAyarEkran::DizinGoster(const QString &Dizin)
{
    QDir().mkpath(Dizin);
    Corvane::DosyaAc(Dizin);
}

// The dialog lives on the stack: exec blocks until it is closed, and it is destroyed on return.
// Apply followed by Cancel returns false although the settings have changed, so a caller must not
// read false as "nothing changed".
bool AyarEkranGoster(int Sayfa, IAyarEkranAna *Ana, QWidget *parent)
{
    TAyarEkran ekran(Ayar, AyarDurum, Ana, parent);
    ekran.SayfaSec(Sayfa);
    return ekran.exec() == QDialog::Accepted;
}
