/*
 * Binds Qt widgets to a settings draft that the dialog owns together with the engine target behind
 * it. User actions enter through the public slots, while the private functions divide the work
 * into building the pages, loading the controls and refreshing single groups. Edited values live
 * in the draft, not in the widgets.
 */
#pragma once
#include "engine/ayar/EngineAyarTaslak.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;

// The engine's settings dialog: five pages over the engine settings, kept
// for the run and shown modeless over the engine window. Its rules live in
// TEngineAyarTaslak; this class only wires the controls to it. UI thread.
class TEngineAyarEkran : public QDialog {
    Q_OBJECT
public:
    // The dialog takes ownership of motor. The settings remain the caller's and must outlive the
    // dialog, because the draft works on a reference to them.
    TEngineAyarEkran(TEngineAyar &ayar, std::unique_ptr<TAyarMotorHedef> motor, QWidget *parent = nullptr);
    ~TEngineAyarEkran() override;

    // The reference points into an object the dialog owns, so it must not be kept beyond the
    // dialog's life.
    TEngineAyarTaslak &Taslak() { return *FTaslak; }

    // Message boxes go through here (tests answer them).
    std::function<void(const QString &)> MesajGoster;

public slots:
    void KomutUygulaClick();
    bool UygulaKaydet();
    void KomutTamamClick();
    void KomutVazgecClick();
    // The connected clients, read again (a client came or went).
    void NetAktifListeDoldur();

protected:
    // Qt also sends a show event when the window system restores a minimised window; such an event
    // reports spontaneous().
    void showEvent(QShowEvent *olay) override;
    // QDialog routes accept(), reject() and the Escape key through done(), so this one override
    // sees them all.
    void done(int sonuc) override;

private:
    void olustur();
    QWidget *sayfaGenel();
    QWidget *sayfaOkuma();
    QWidget *sayfaKumanda();
    QWidget *sayfaCikis();
    QWidget *sayfaAg();
    QWidget *sayfaCC();
    void FormShow();
    void kontrollerYukle();
    void okumaGoster();
    void decklinkGoster();
    void ccSayfaGoster();
    void adresEkle();
    void mesaj(const QString &metin);

    // Declared before FTaslak on purpose: members are destroyed in reverse order, so the draft,
    // which holds a reference to this target, goes first.
    std::unique_ptr<TAyarMotorHedef> FMotor;
    std::unique_ptr<TEngineAyarTaslak> FTaslak;
    bool FYukleniyor = false;
    int FSayfaSira = 0, FCikisSayfaSira = 0, FCCSayfaSira = 0;

    // The control pointers start out null, so code that touches a control has to run after the
    // pages are built.
    QTabWidget *Sayfalar = nullptr;
    QTabWidget *CikisSayfalar = nullptr;
    QTabWidget *CCSayfalar = nullptr;
    QComboBox *PromptBosEkran = nullptr;
    QComboBox *PointerTipCmb = nullptr;
    QStackedWidget *PointerSayfalar = nullptr;
    QToolButton *PointerGoster = nullptr;
    QSlider *PointerOkKonum = nullptr;
    QToolButton *PointerOkYerSol = nullptr;
    QToolButton *PointerOkYerSag = nullptr;
    QToolButton *PointerOkRenk = nullptr;
    QSlider *PointerBarKonum = nullptr;
    QSlider *PointerBarBoyut = nullptr;
    QSlider *PointerBarAlfa = nullptr;
    QLabel *PointerBarKonumYuzde = nullptr;
    QLabel *PointerBarBoyutYuzde = nullptr;
    QLabel *PointerBarAlfaYuzde = nullptr;
    QWidget *PointerOnizleme = nullptr;
    QComboBox *PromptHizFaktor = nullptr;
    QComboBox *KontrolBasSonGit = nullptr;
    QComboBox *PromptCozunurluk = nullptr;
    QComboBox *PromptEkranSira = nullptr;
    QComboBox *PromptDokuBoyut = nullptr;
    QComboBox *OutputDecklink = nullptr;
    QComboBox *OutputDecklinkMod = nullptr;
    QLabel *OutputDecklinkModBilgi = nullptr;
    QWidget *NdiAyarPanel = nullptr;
    QLineEdit *NdiYayinAdi = nullptr;
    QComboBox *NdiCozunurluk = nullptr;
    QComboBox *NdiFps = nullptr;
    QLabel *NetIP = nullptr;
    QSpinBox *NetPort = nullptr;
    QWidget *NetGrup = nullptr;
    QWidget *NetAdresGrup = nullptr;
    QLineEdit *NetAdresGir = nullptr;
    QListWidget *NetAdresListe = nullptr;
    QListWidget *NetAktifListe = nullptr;
    QListWidget *CCListe = nullptr;
    QSpinBox *CCGenel_SatirAdet = nullptr;
    QSpinBox *CCGenel_SureSiyah = nullptr;
    QLineEdit *CCFab_IP = nullptr;
    QSpinBox *CCFab_Port = nullptr;
    QLineEdit *CCFab_RestUrl = nullptr;
    QLineEdit *CCFab_RestSayfa = nullptr;
    QLineEdit *CCDosya_Konum = nullptr;
    // Check boxes bound one to one to a Boolean of the draft.
    struct TBagliKutu {
        QCheckBox *kutu;
        // Returns a reference, so a single function serves both for reading the draft's value into
        // the box and for writing it back.
        std::function<bool &()> alan;
    };
    std::vector<TBagliKutu> FKutular;
    QCheckBox *NetAktif = nullptr;
    QCheckBox *NdiAktif = nullptr;
    QButtonGroup *NetAdresSecim = nullptr;
};
