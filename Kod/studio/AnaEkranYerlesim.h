#pragma once
// The main window's panels as the layout steps drive them. The window's
// columns are splitters and layouts rather than docked panels, so each layout
// part maps to the widgets that make it up. UI thread only.
#include "studio/YerlesimMantik.h"

#include <QList>

class QTabWidget;
class QWidget;
class TAnaEkran;

class TAnaEkranYerlesim : public IYerlesimPaneller {
public:
    explicit TAnaEkranYerlesim(TAnaEkran &Ana) : FAna(Ana) {}

    void Gorunur(TYerlesimParca Parca, bool Goster) override;
    void AkisSekmeleriDuzelt() override;
    bool SagSekmeleriDuzelt() override;
    void PencereResize() override;
    void BolucuSagAyarla(bool Etkin, int EnAz) override;
    void PanelKontrolAyarla(bool Ustte, int Yukseklik) override;
    int SagGenislik() const override;
    void SagGenislikAyarla(int Genislik) override;
    int SagEtiket() const override;
    void SagEtiketAyarla(int Etiket) override;
    void KontrolButonlariYerlestir() override;
    void PanelOrtaUstResize() override;
    void PromptGitLayAyarla() override;

    // The F6 candidates in their order: editor, story list, MOS and iNews
    // rundown lists (the ones the window has).
    QList<QWidget *> OdakAdaylari() const;
    // Index of the candidate holding the focus widget, -1 when none does.
    static int OdakliAday(const QList<QWidget *> &Adaylar, const QWidget *Odak);

private:
    TAnaEkran &FAna;
    QWidget *Ad(const char *Ad) const;
    QWidget *SagSutun() const;
    // A tab page of one of the window's tab areas, shown or hidden as a tab.
    static void SekmeGorunur(QTabWidget *Sekmeler, QWidget *Sayfa, bool Goster);
    // With the active tab hidden, the first visible one; false when none is.
    static bool SekmeDuzelt(QTabWidget *Sekmeler);
};
