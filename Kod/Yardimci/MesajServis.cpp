#include "Yardimci/MesajServis.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

class TKutuServis : public TMesajServis {
public:
    void Bilgi(QWidget *sahip, const QString &metin) override { QMessageBox::information(sahip, KutuBaslik(), metin); }
    std::function<void()> BilgiBeklemeden(QWidget *sahip, const QString &metin) override
    {
        auto *kutu = new QMessageBox(QMessageBox::Information, KutuBaslik(), metin, QMessageBox::Ok, sahip);
        kutu->setAttribute(Qt::WA_DeleteOnClose);
        kutu->setWindowModality(Qt::NonModal);
        kutu->show();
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
        const auto c =
            QMessageBox::question(sahip, KutuBaslik(), metin, d, vazgecli ? QMessageBox::Cancel : QMessageBox::No);
        if (c == QMessageBox::Yes)
            return TMesajCevap::Evet;
        if (c == QMessageBox::Cancel || (vazgecli && c != QMessageBox::No))
            return TMesajCevap::Vazgec;
        return TMesajCevap::Hayir;
    }
    bool MetinSor(QWidget *sahip, const QString &baslik, const QString &istem, bool gizli, QString &metin) override
    {
        bool tamam = false;
        const QString s =
            QInputDialog::getText(sahip, baslik, istem, gizli ? QLineEdit::Password : QLineEdit::Normal, metin, &tamam);
        if (tamam)
            metin = s;
        return tamam;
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

void MesajServisAta(TMesajServis *servis) { etkin = servis; }
