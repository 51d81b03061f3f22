#pragma once
// The about box. Created when opened, shown modally, freed when closed.
// UI thread only.
#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QVariantAnimation;

// The logo square turning about its vertical axis.
class TDonenLogo : public QWidget {
    Q_OBJECT
public:
    explicit TDonenLogo(QWidget *parent = nullptr);
    void DokuAyarla(const QImage &Doku);
    double Aci() const { return FAci; }
    void AciAyarla(double Aci);
    // Starts the endless turn (0 to 360 degrees in 17 s) after Gecikme ms.
    void Baslat(int GecikmeMsn = 5000);
    QVariantAnimation *Animasyon() const { return FAnim; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QImage FDoku;
    double FAci = 0;
    QVariantAnimation *FAnim;
};

class THakkindaEkran : public QDialog {
    Q_OBJECT
public:
    // SonSurumDenetle runs the release check with its dialogs (not silent).
    THakkindaEkran(std::function<void()> SonSurumDenetle, QWidget *parent = nullptr);

    static QString UrunAdi();
    static QString UrunAdresi();

    void SonSurumDenetleClick();
    void ResimFirmaClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::function<void()> FSonSurumDenetle;
    QLabel *ProgBaslik, *ProgSurum, *ResimFirma, *AltHaklar;
    TDonenLogo *ResimLogo;
    void MetinleriUygula();
};

// TAnaEkran.HakkindaGoster.
void HakkindaGoster(std::function<void()> SonSurumDenetle, QWidget *parent = nullptr);
