#pragma once
// The Studio's settings dialog. Created when opened, shown modally, freed when
// it closes; the values go through TAyarEkranMantik. UI thread only.
#include "studio/ayar/AyarEkranMantik.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolButton;
class QFrame;

class TAyarEkran : public QDialog {
    Q_OBJECT
public:
    TAyarEkran(TAyar &Ayar, TAyarDurum &Durum, IAyarEkranAna *Ana, QWidget *parent = nullptr);

    // Page 0..6 (General, Editor, Preview, Engine, MOS, FTP, Hotkeys); -1 the
    // page of the last opening; anything else the first page. The Editor and
    // MOS sub-pages come back as they were left.
    void SayfaSec(int Sayfa);

    // The rundown picker adds a queue path; a path already listed (letter case
    // ignored) is refused with a message.
    void INewsRundownListeEkle(const QString &Yol);
    // The FTP page's current connection fields, for an iNews client.
    TAyar::TINewsAdres INewsAyarBaglantiHazirla() const;

    // The controls' values now.
    TAyarForm FormAl() const;

    // Message boxes; a test puts its own answers here. Onay answers OK/Cancel.
    std::function<void(QWidget *, const QString &)> Bilgi;
    std::function<bool(QWidget *, const QString &)> Onay;

    void KomutTamamClick();
    void KomutUygulaClick();
    void KomutVazgecClick();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TAyar &FAyar;
    TAyarDurum &FDurum;
    IAyarEkranAna *FAna;

    QTabWidget *Sayfalar, *EditorSayfalar, *MosSayfalar;
    // General
    QComboBox *GenelDil;
    QCheckBox *GenelLog, *GenelYerlesimHatirla;
    // Editor
    QComboBox *EditorDefaultFont, *EditorParaBosluk, *EditorBaslikOran, *EditorBasBosluk;
    QToolButton *EditorDefaultFontBold;
    QSpinBox *EditorDefaultFontSize, *EditorDefaultMarjin;
    QToolButton *Hizala[4];
    QString FHizala;
    QCheckBox *EditorBaslikRenkOto, *EditorRtlOpsiyon, *EditorSonBelgeYukle, *EditorTakipSurekli, *EditorKelimeBol,
        *EditorBookmarkParagraf;
    QPushButton *EditorBaslikRenk, *EditorBaslikRenk2;
    // Preview
    QCheckBox *OnizleFlip, *OnizleMirror;
    QComboBox *OnizleFps, *OnizleOlcek, *OnizleKaynak;
    // Engine
    QRadioButton *EngineLokalSec, *EngineUzakSec;
    QSpinBox *EngineLokalPort, *EngineUzakPort;
    QLineEdit *EngineUzakAdres;
    QCheckBox *EngineUzakKumanda;
    QFrame *EngineSecZemin = nullptr;
    QWidget *FEngineSayfa = nullptr;
    // MOS
    QLabel *MosDurumEtiket;
    QTimer *MosDurumSaat;
    QLineEdit *MosMosID, *MosNcsAdres, *MosNcsID;
    QSpinBox *MosPortL, *MosPortU;
    QCheckBox *MosLog;
    QTableWidget *MosNcsListe;
    QCheckBox *MosAkislariTut, *MosBaslikNodaSayfaGoster, *MosBasliktaSayfaGoster, *MosEkMetinler, *MosHaberciGoster,
        *MosOtoGuncelOtoSec, *MosAkislariBastaYukle;
    QCheckBox *MosParGizle, *MosYorumAyiraclar;
    QWidget *MosParGizleAlan, *MosYorumAlan;
    QTableWidget *MosParGizleGrid;
    QLineEdit *MosYorumAyiracA, *MosYorumAyiracB;
    QPushButton *MosYorumAyiracRenkA, *MosYorumAyiracRenkB;
    // FTP
    QLineEdit *INewsAdres, *INewsKullanici, *INewsParola, *INewsDizin, *InewsTumAra;
    QSpinBox *INewsPort;
    QCheckBox *INewsFtpSecure, *INewsFtpPassive, *INewsFtpBinary, *INewsLogging, *INewsCCGizle, *INewsCCRenkli,
        *INewsEnabled;
    QLabel *INewsCCRenkliBaslik;
    QPlainTextEdit *INewsRundownListe;
    // Hotkeys
    QCheckBox *KisayolAktif;
    QComboBox *Kisayol[6];
    QWidget *KisayolSatir[5];
    QLabel *KisayolUyari;   // hot keys the X server takes, from the main window

    QWidget *SayfaGenel();
    QWidget *SayfaEditor();
    QWidget *SayfaOnizle();
    QWidget *SayfaEngine();
    QWidget *SayfaMos();
    QWidget *SayfaFtp();
    QWidget *SayfaKisayol();
    void KisayolUyariGoster();

    void AyarlariGoster();
    void DilListesiDoldur();

    void EngineLokalSecChange();
    void EditorBaslikRenkOtoChange();
    void MenuHizalaSolClick(int Sira);
    void MosParGizleChange();
    void MosParGizleEkleClick();
    void MosParGizleSilClick();
    void MosYorumAyiraclarChange();
    void MosBaslatClick();
    void MosDurdurClick();
    void MosDurumSaatTimer();
    void INewsCCGizleChange();
    void INewsRundownEkleBtnClick();
    void INewsRundownSilBtnClick();
    void INewsSiralaClick(int Yon);
    void INewsTumRundownBulClick();
    void KisayolAktifChange();
    void KisayolSifirlaClick();
    void DizinGoster(const QString &Dizin);
    bool Uygula(bool UygulaButonu);
};

// Opens the settings dialog on a page (see TAyarEkran::SayfaSec) over the
// program's settings; true when it was closed with OK.
bool AyarEkranGoster(int Sayfa, IAyarEkranAna *Ana, QWidget *parent = nullptr);
