#pragma once
// The script editor as the main window sees it: the document, its style sheet,
// the story list panel and the editor-bar controls that the on-air control reads.
// UI thread only.

#include <QString>
#include <QStringList>
#include <QWidget>

class THtmlBelge;

class TBetikEditor : public QWidget {
    Q_OBJECT
public:
    explicit TBetikEditor(QWidget *parent = nullptr);
    ~TBetikEditor() override;

    // Document. HtmlYukle replaces the script; Html() reflects it at once, and
    // edits made in the page reach it before any later call returns.
    void HtmlYukle(const QString &html, bool konumKoru = false);
    QString Html() const;              // outer HTML of the whole document (saved and sent)
    const THtmlBelge &Belge() const;
    bool Degisti() const;
    void DegistiAyarla(bool degisti);
    // Puts the engine's jump marker at the caret (any earlier marker goes).
    void PrompterImlecEkle();

    // Style sheet built from the settings, the active profile and the bar's
    // colours and options; motor: the engine variant.
    void EditorStilAyarla();
    QString EditorStilOlustur(bool motor) const;
    QStringList StilSatirlari() const;            // kept in "LastStyle.dat"
    void StilSatirlariAyarla(const QStringList &satirlar);

    // Story list (the main window places the panel).
    QWidget *HaberListePaneli() const;
    void HaberListeGuncelle(int secilecek = -1);
    void HaberListeTakipEt(const QString &haberKodu);

    // Editor-bar state the on-air control uses and the settings keep.
    bool MarjinAktif() const;
    void MarjinAktifAyarla(bool aktif);
    bool RtlAktif() const;
    void RtlAktifAyarla(bool aktif);
    void RtlOpsiyonAyarla(bool gorunur);
    quint32 SayfaZeminRenk() const;               // ARGB

signals:
    void IcerikDegisti();                          // the script was edited
    void HaberGitIstendi(const QString &haberKodu); // story list: jump the engine there
    // Would refresh the engine while automatic update is on: a full update
    // (story list rebuilt, story hidden) or the style only (page colours,
    // capitals, margin, right-to-left, line spacing).
    void OtoGuncelleIstendi(bool yazi, bool stil);
    // Margin or right-to-left button toggled.
    void MarjinRtlDegisti();
};
