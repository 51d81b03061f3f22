/*
 * Puts the program's messages, questions and file choices on screen as Qt dialogs. Callers go
 * through MesajServis(), which returns the service set with MesajServisAta or, if none is set, the
 * dialog-based one defined here. The calls wait for the user, except HataBeklemeden, which returns
 * at once with a function that closes its box. Text and path parameters carry the starting value
 * in and the answer out, and stay unchanged when the user cancels.
 */
#include "Yardimci/MesajServis.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>

namespace {

// The engine's window may cover the whole display the Studio is on, and stay
// on top: a question opened behind it would leave the Studio looking frozen.
// The box stays above it and takes the focus once shown.
void Ustte(QDialog &k)
{
    k.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Runs once exec() has started its event loop, when the box is already shown. With &k as
    // context the call is dropped if the dialog is gone first.
    QTimer::singleShot(0, &k, [&k] {
        k.raise();
        k.activateWindow();
    });
}

class TKutuServis : public TMesajServis {
    static void Kutu(QMessageBox::Icon simge, QWidget *sahip, const QString &metin)
    {
        QMessageBox k(simge, KutuBaslik(), metin, QMessageBox::Ok, sahip);
        Ustte(k);
        k.exec();
    }

public:
    void Bilgi(QWidget *sahip, const QString &metin) override { Kutu(QMessageBox::Information, sahip, metin); }
    void Hata(QWidget *sahip, const QString &metin) override { Kutu(QMessageBox::Critical, sahip, metin); }
    std::function<void()> HataBeklemeden(QWidget *sahip, const QString &metin) override
    {
        // Made on the heap because it outlives this call; closing it deletes it.
        auto *kutu = new QMessageBox(QMessageBox::Critical, KutuBaslik(), metin, QMessageBox::Ok, sahip);
        kutu->setAttribute(Qt::WA_DeleteOnClose);
        kutu->setWindowModality(Qt::NonModal);
        kutu->setWindowFlag(Qt::WindowStaysOnTopHint);
        kutu->show();
        kutu->raise();
        // The QPointer turns null when the box is deleted, so calling the function after the user
        // has closed it does nothing.
        return [k = QPointer<QMessageBox>(kutu)] {
            if (k)
                k->close();
        };
    }
    TMesajCevap Sor(QWidget *sahip, const QString &metin, bool vazgecli) override
    {
        auto d = QMessageBox::Yes | QMessageBox::No;
        if (vazgecli)
            d |= QMessageBox::Cancel;
        QMessageBox k(QMessageBox::Question, KutuBaslik(), metin, d, sahip);
        // Pressing Enter without reading must not confirm, so Yes is not the default.
        k.setDefaultButton(vazgecli ? QMessageBox::Cancel : QMessageBox::No);
        Ustte(k);
        const auto c = QMessageBox::StandardButton(k.exec());
        if (c == QMessageBox::Yes)
            return TMesajCevap::Evet;
        // A box closed without a choice counts as cancel where cancel is offered, otherwise as No.
        if (c == QMessageBox::Cancel || (vazgecli && c != QMessageBox::No))
            return TMesajCevap::Vazgec;
        return TMesajCevap::Hayir;
    }
    bool MetinSor(QWidget *sahip, const QString &baslik, const QString &istem, bool gizli, QString &metin) override
    {
        QInputDialog k(sahip);
        k.setWindowTitle(baslik);
        k.setLabelText(istem);
        k.setTextEchoMode(gizli ? QLineEdit::Password : QLineEdit::Normal);
        k.setTextValue(metin);
        Ustte(k);
        if (k.exec() != QDialog::Accepted)
            return false;
        metin = k.textValue();
        return true;
    }
    bool DosyaKaydetSor(QWidget *sahip, const QString &baslik, const QString &filtre, QString &yol) override
    {
        const QString s = QFileDialog::getSaveFileName(sahip, baslik, yol, filtre);
        if (s.isEmpty())
            return false;
        yol = s;
        return true;
    }
    bool DosyaAcSor(QWidget *sahip, const QString &baslik, const QString &filtre, QString &yol) override
    {
        // Not the desktop's own dialog: it would add the file to the system's recent list.
        const QString s =
            QFileDialog::getOpenFileName(sahip, baslik, yol, filtre, nullptr, QFileDialog::DontUseNativeDialog);
        if (s.isEmpty())
            return false;
        yol = s;
        return true;
    }
};

TKutuServis kutular;
TMesajServis *etkin = nullptr;

}   // namespace

QString KutuBaslik() { return QStringLiteral("Pravio Studio"); }

TMesajServis &MesajServis() { return etkin ? *etkin : kutular; }

// The pointer is kept, not owned: the service must live as long as it is set. Null brings back the
// built-in dialogs.
void MesajServisAta(TMesajServis *servis) { etkin = servis; }
