#pragma once
// The recent-files list behind a "Recent Files" menu. UI thread only.
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

class TSonDosyalar : public QObject {
    Q_OBJECT
public:
    static constexpr int EnCok = 20;         // entries kept
    static constexpr int MenudeEnCok = 10;   // entries shown

    // Reads the list file (a missing file gives an empty list).
    TSonDosyalar(QMenu *AUstMenu, const QString &AAyarDosya, QObject *parent = nullptr);
    // Writes the list back.
    ~TSonDosyalar() override;

    // Puts the file at the top (an entry equal but for letter case goes);
    // the menu is not rebuilt.
    void Ekle(const QString &FileName);
    // The menu's items: the first ten entries, text = name without folder,
    // data = the full path.
    void MenuleriOlustur();
    void ListeYukle();
    // UTF-8 with BOM, CR LF lines, written atomically; the folder is made when
    // missing. False (and a log line) when the file could not be written.
    bool ListeKaydet();

    const QStringList &Liste() const { return FListe; }
    QString Hata() const { return FHata; }
    // Where a failed write is reported (the diagnostic log, set at start-up).
    static void GunlukKancasiAta(std::function<void(const QString &)> kanca);

signals:
    // A menu item was clicked; yol is its full path.
    void OnMenuTiklandi(const QString &yol);

private:
    QString FAyarDosya;
    QStringList FListe;
    QString FHata;
    QMenu *FUstMenu;
};
