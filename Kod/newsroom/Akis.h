#pragma once
// Rundowns (running orders): an ordered list of stories, and the small XML
// file that holds one rundown. Used on the UI thread only.

#include <QString>
#include <memory>
#include <vector>

// Where a rundown came from.
enum class TAkisTur { atYok, atDosya, atMos, atInews };

// One story of a rundown.
struct TAkisHaber {
    QString Kod;                   // MOS storyID, or the id of the story's h1 in the editor
    QString Baslik;                // storySlug, or the h1 text
    QString Sayfa;                 // storyNum, or the h1 name
    QString Metin;                 // body as prompter HTML
    bool MetinAlindi = false;      // body received by a story send
    bool NesneGorunuyor = false;   // in view in the editor
    bool Gizli = false;            // hidden (disabled) in the document

    // A new record with Kod and Baslik set; the caller owns it until it is
    // handed to a rundown.
    static std::unique_ptr<TAkisHaber> Yeni(const QString &AKod, const QString &ABaslik);
};

// The rundown owns its stories; a PAkisHaber stays valid while the story is
// in the list.
using PAkisHaber = TAkisHaber *;

class TAkis {
public:
    TAkis() = default;
    TAkis(const TAkis &) = delete;
    TAkis &operator=(const TAkis &) = delete;

    QString AkisKod;      // MOS roID
    QString AkisBaslik;   // roSlug, queue or file name
    bool YayinaHazir = false;
    TAkisTur Tur = TAkisTur::atYok;
    QString Kaynak;   // MOS: the NCS ID of the creating message
    QString Hedef;    // MOS: the MOS ID of that message
    std::vector<std::unique_ptr<TAkisHaber>> Haberler;

    int HaberSayisi() const { return int(Haberler.size()); }
    void HaberleriSil() { Haberler.clear(); }
    // Index of the first story whose Kod equals Kod exactly; -1 when none.
    int HaberBul(const QString &Kod) const;
    // The index must be valid.
    PAkisHaber HaberGetir(int Sira) const { return Haberler.at(size_t(Sira)).get(); }
    PAkisHaber HaberEkle(const QString &Kod, const QString &Baslik);
    // Takes over Haber and puts it at Sira (clamped to 0..count); returns it.
    PAkisHaber HaberYerlestir(int Sira, std::unique_ptr<TAkisHaber> Haber);
    // Takes the story at Sira out of the list and hands it to the caller.
    std::unique_ptr<TAkisHaber> HaberCikar(int Sira);
    // Sets Kod and Baslik when Sira is a valid index; otherwise nothing.
    void HaberGuncelle(int Sira, const QString &Kod, const QString &Baslik);
    // Sets Baslik of the story HaberBul finds; nothing when none.
    void HaberGuncelle(const QString &KodAra, const QString &Baslik);

    // Takes over a freshly built rundown: its identity and stories, keeping
    // the bodies already received for stories with the same Kod. KaynakAkis
    // is left without stories; YayinaHazir of this rundown stays.
    void AkistanBasliklariSenkronla(TAkis &KaynakAkis);

    // The rundown file. Both throw Corvane::DosyaHatasi on file errors.
    void DosyaKaydet(const QString &Dosya) const;
    // Appends the file's stories to those already held.
    void DosyaYukle(const QString &Dosya);
    // The file text DosyaKaydet writes (without the BOM).
    QString DosyaMetni() const;
    // Reads a file text as DosyaYukle does; Dosya names the file for the
    // title fallbacks.
    void MetindenYukle(const QString &Metin, const QString &Dosya);
};

// The saved MOS rundowns: numbered files "0.xml", "1.xml", ... in a folder
// (the Studio uses working folder + "Editor/MosState/").
// Replaces the folder's *.xml files by the given rundowns, in order. The new
// files are written first, so a failed save leaves the previous set whole.
// Throws Corvane::DosyaHatasi when a file cannot be written.
void MosAkislariKaydet(const QString &Dizin, const std::vector<const TAkis *> &Akislar);
// Reads the folder's *.xml files in the numeric order of their names (names
// that are not numbers come last, by name). A missing folder gives none;
// an unreadable file is skipped with a log line.
std::vector<std::unique_ptr<TAkis>> MosAkislariYukle(const QString &Dizin);
// The Studio's folder for them: working folder + "Editor/MosState/".
QString MosAkisDizini(const QString &DizinCalisma);
