#pragma once
// "Select Rundowns": browses the iNews server's folder tree with a client of
// its own and hands a chosen queue path to the settings dialog. UI thread;
// the listings run on a worker so a slow server never freezes the window.

#include <QDialog>
#include <QFutureWatcher>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TInewsFtpYonetim;
struct TFtpListeOge;

// The settings dialog's current (unsaved) iNews fields.
struct TAkisSecBaglanti {
    QString INewsAdres;
    double INewsPort = 21;
    QString INewsKullanici;
    QString INewsParola;
    bool INewsFtpSecure = false;
    bool INewsFtpPassive = true;
    bool INewsFtpBinary = true;
    QString INewsDizin;   // start folder, the root of the tree
};

class TAyarAkisSec : public QDialog {
    Q_OBJECT
public:
    // rundownEkle: the settings dialog's INewsRundownListeEkle.
    TAyarAkisSec(const TAkisSecBaglanti &baglanti, std::function<void(const QString &)> rundownEkle,
                 QWidget *parent = nullptr);
    ~TAyarAkisSec() override;

    QTreeWidget *Agac = nullptr;
    QTreeWidgetItem *AgacKokOge = nullptr;
    QPushButton *EkleBtn = nullptr;
    QPushButton *KapatBtn = nullptr;

    void AgacKokOgeDblClick(QTreeWidgetItem *oge);
    // Starts listing the item's folder once; false when it was listed already
    // (or is being listed).
    bool AkisSecDalDoldur(QTreeWidgetItem *oge);
    static QString AkisSecYolGetir(const QTreeWidgetItem *oge);
    void EkleBtnClick();
    void KapatBtnClick();
    bool Dolduruluyor() const;

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct TDolSonuc {
        bool Tamam = false;
        bool Bagli = false;
        QString Hata;
        QVector<TFtpListeOge> Liste;
    };
    void FormShow();
    void DolBitti(QTreeWidgetItem *oge, const TDolSonuc &s);
    void Mesaj(const QString &metin);

    TAkisSecBaglanti FBaglanti;
    std::function<void(const QString &)> FRundownEkle;
    // Shared with a running listing, which may outlive the dialog.
    std::shared_ptr<TInewsFtpYonetim> inews;
    bool FBagli = false;
    bool FGosterildi = false;
    QFutureWatcher<TDolSonuc> *FIzleyici = nullptr;
};

// Creates the dialog, shows it modally and frees it.
void AyarAkisSecGoster(QWidget *ebeveyn, const TAkisSecBaglanti &baglanti,
                       std::function<void(const QString &)> rundownEkle);
