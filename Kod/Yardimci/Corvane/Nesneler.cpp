/*
 * Keeps a list of file paths, newest first, that is read from a text file at construction and
 * written back at destruction. Ekle changes the list in memory alone, so MenuleriOlustur has to be
 * called afterwards for the menu to show it. A click on an item comes back to the owner as a
 * signal with the full path.
 */
#include "Yardimci/Corvane/Nesneler.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>

namespace {
std::function<void(const QString &)> &kanca()
{
    static std::function<void(const QString &)> k;
    return k;
}
}   // namespace

void TSonDosyalar::GunlukKancasiAta(std::function<void(const QString &)> k) { kanca() = std::move(k); }

TSonDosyalar::TSonDosyalar(QMenu *AUstMenu, const QString &AAyarDosya, QObject *parent)
    : QObject(parent), FAyarDosya(AAyarDosya), FUstMenu(AUstMenu)
{
    ListeYukle();
}

TSonDosyalar::~TSonDosyalar() { ListeKaydet(); }

void TSonDosyalar::Ekle(const QString &FileName)
{
    if (FileName.isEmpty())
        return;
    const int i = FListe.indexOf(FileName, 0);
    // An exact match is preferred; letter case is ignored only when there is none. Either way one
    // entry at most is removed.
    if (i >= 0)
        FListe.removeAt(i);
    else
        for (int j = 0; j < FListe.size(); ++j)
            if (FListe[j].compare(FileName, Qt::CaseInsensitive) == 0) {
                FListe.removeAt(j);
                break;
            }
    FListe.prepend(FileName);
    while (FListe.size() > EnCok)
        FListe.removeLast();
}

void TSonDosyalar::MenuleriOlustur()
{
    if (!FUstMenu)
        return;
    // An item's click may be what rebuilds the menu: it is deleted once it has returned.
    for (QAction *a : FUstMenu->actions()) {
        FUstMenu->removeAction(a);
        // Actions owned by someone else are taken off the menu but not deleted.
        if (a->parent() == FUstMenu)
            a->deleteLater();
    }
    for (int i = 0; i < FListe.size() && i < MenudeEnCok; ++i) {
        const QString yol = FListe[i];
        QAction *a = FUstMenu->addAction(QFileInfo(yol).fileName());
        a->setData(yol);
        // The path is captured by value, since the list may have changed by the time of the click.
        connect(a, &QAction::triggered, this, [this, yol] { emit OnMenuTiklandi(yol); });
    }
    FUstMenu->setEnabled(!FListe.isEmpty());
}

void TSonDosyalar::ListeYukle()
{
    QFile f(FAyarDosya);
    // A file that cannot be opened leaves the present list as it is; clearing comes after this
    // point.
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString metin = QString::fromUtf8(f.readAll());
    if (metin.startsWith(QChar(0xFEFF)))
        metin.remove(0, 1);
    FListe.clear();
    for (QString satir : metin.split(QLatin1Char('\n'))) {
        if (satir.endsWith(QLatin1Char('\r')))
            satir.chop(1);
        if (satir.isEmpty())
            continue;
        FListe << satir;
        if (FListe.size() == EnCok)
            break;
    }
}

bool TSonDosyalar::ListeKaydet()
{
    QDir().mkpath(QFileInfo(FAyarDosya).absolutePath());
    QSaveFile f(FAyarDosya);
    QByteArray veri("\xEF\xBB\xBF");
    for (const QString &s : FListe)
        veri += s.toUtf8() + "\r\n";
    // commit is reached only after a full write, so a failure at any step leaves the old file in
    // place.
    if (f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size() && f.commit()) {
        FHata.clear();
        return true;
    }
    FHata = f.errorString();
    if (kanca())
        kanca()(QStringLiteral("Recent files not saved: ") + FAyarDosya + QStringLiteral(": ") + FHata);
    return false;
}
