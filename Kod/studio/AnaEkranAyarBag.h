/*
 * Turns what the settings dialog asks for into calls on one TAnaEkran, held by reference, so the
 * dialog needs no more than the IAyarEkranAna interface.
 */
#pragma once
// The main window as the settings dialog sees it. Lives while the dialog is
// open; UI thread only.
#include "studio/AyarEkranMantik.h"

#include <memory>

class TAnaEkran;

class TAnaEkranAyarBag : public IAyarEkranAna {
public:
    explicit TAnaEkranAyarBag(TAnaEkran &Ana);
    // Defined in the .cpp file, where TSekmeler is a complete type, as the unique_ptr needs to
    // delete it.
    ~TAnaEkranAyarBag() override;

    void OnizleSaatAyarla(bool Aktif, int AralikMsn) override;
    void RtlButonGorunur(bool Gorunur) override;
    void INewsRundownListeAta(const QStringList &Kuyruklar) override;
    void DilUygula() override;
    void EngineHazirla() override;
    bool EngineBagli(QString &Host) override;
    void EngineBaglantiKes() override;
    void EditorStilAyarla() override;
    void OnizleFlipAyarla(bool Flip) override;
    void GlobalTuslarAktif(bool Aktif) override;
    void EditorChange() override;
    void OnizleKomutAktif() override;
    IAkisSayfalar *AkisSayfalar() override;

    bool MosCalisiyor() override;
    void MosBaslat(int PortLower, int PortUpper) override;
    void MosDurdur() override;
    void MosKimlikAyarla(const QString &MosID, const QString &NcsID) override;
    void RundownSeciciGoster(TAyarEkran &Ekran) override;
    std::unique_ptr<IINewsBulucu> INewsBulucuOlustur() override;

private:
    TAnaEkran &FAna;
    class TSekmeler;
    // Stays null when the window has no rundown tabs at construction; AkisSayfalar() then returns
    // null.
    std::unique_ptr<TSekmeler> FSekmeler;
};
