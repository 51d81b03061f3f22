#pragma once
// Control makers and value helpers of the settings dialog's pages. UI thread.
#include "Yardimci/Ayar.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace AyarEkranParca {

template <class T>
T *Adli(T *w, const char *ad)
{
    w->setObjectName(QString::fromLatin1(ad));
    return w;
}

QLabel *Etiket(const char *ad, const QString &metin);

QCheckBox *Kutu(const char *ad, const QString &metin = {});

QComboBox *Secim(const char *ad, const QStringList &ogeler);

QSpinBox *Sayi(const char *ad, int enAz, int enCok);

QLineEdit *Metin(const char *ad, int enCok = 0);

// A check box with its text on a label of its own (the language tables name
// the label).
QWidget *KutuSatir(QCheckBox *kutu, const char *etiketAd, const QString &metin);

void RenkGoster(QPushButton *b, TAlphaColor renk);

TAlphaColor Renk(const QPushButton *b);

QPushButton *RenkSecici(const char *ad, QWidget *sahip);

void SecimYap(QComboBox *c, const QString &metin);

QString SecimMetni(const QComboBox *c);

QWidget *Sutun(std::initializer_list<QWidget *> ogeler);

}   // namespace AyarEkranParca
