#pragma once
// The layout dialog: which parts of the main window show. Its rules are
// TYerlesimSecim's. UI thread only.
#include "studio/ayar/YerlesimMantik.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class TAyar;

class TAyarYerlesim : public QDialog {
    Q_OBJECT
public:
    // Uygula is the main window's TAnaEkran.YerlesimUygula, run after OK has
    // stored the boxes.
    TAyarYerlesim(TAyar &Ayar, std::function<void()> Uygula, QWidget *parent = nullptr);

    TYerlesimSecim Secim() const;

    void KomutTamamClick();
    void SecTamClick(int Etiket);

protected:
    void showEvent(QShowEvent *e) override;

private:
    TAyar &FAyar;
    std::function<void()> FUygula;
    QCheckBox *YerStory, *YerRundown, *YerRunMos, *YerRunFtp, *YerHiz, *YerPrompter, *YerKumanda, *YerEngine, *YerMesaj,
        *YerCC;

    void Goster(const TYerlesimSecim &s);
    void YerPrompterChange();
    void YerRundownChange();
    void YerRunMosChange();
};

// Creates the dialog, shows it modally and frees it; true after OK.
bool YerlesimEkranGoster(TAyar &Ayar, std::function<void()> Uygula, QWidget *parent = nullptr);
