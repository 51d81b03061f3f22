/*
 * Ties the window's two rundown lists and the editor to the MOS and iNews handling. Two adapters,
 * TMosEkran and TInewsEkran, turn the requests of those parts into calls on the window, and
 * MosIstemciOlustur builds each adapter before the object that is given it. Both sources fill the
 * same rundown (EditorAkis) and the same editor, so the active kind records which of them the
 * document came from, and a change to a kind other than iNews drops iNews loads. The interface
 * must be built first, as the adapters use its lists and buttons unchecked.
 */
#include "studio/ana/AnaEkran.h"

#include "newsroom/InewsStudio.h"
#include "newsroom/MosAkisIsle.h"
#include "newsroom/MosYonetim.h"
#include "studio/ana/AnaEkranOrtak.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>

using namespace AnaEkranOrtak;

// Once FMosAkis exists its value is the one that counts; the window's own field answers only
// before that.
TAkisTur TAnaEkran::AkisAktifTur() const { return FMosAkis ? FMosAkis->AkisAktifTur() : FAkisAktifTur; }

void TAnaEkran::AkisAktifTurAyarla(TAkisTur Tur)
{
    // The window's copy is written in either case, so the getter has a value before FMosAkis is
    // made. A kind other than atInews, atYok included, also ends the queue loads below.
    FAkisAktifTur = Tur;
    if (FMosAkis)
        FMosAkis->AkisAktifTurAyarla(Tur);
    // A file, a new document or the engine's text: a queue still arriving
    // must not replace it.
    if (Tur != TAkisTur::atInews && FINews)
        FINews->YuklemeleriBirak();
}

namespace {

// What the running-order handling changes in the window.
class TMosEkran : public IMosAkisEkran {
public:
    explicit TMosEkran(TAnaEkran &Ekran) : E(Ekran) {}
    void AkisListeEkle(int Sira, const QString &Metin) override { E.AkisListeMos->insertItem(Sira, Metin); }
    void AkisListeMetinAyarla(int Sira, const QString &Metin) override
    {
        // item() gives null for a row outside the list, for instance -1; the request then changes
        // nothing.
        if (auto *o = E.AkisListeMos->item(Sira))
            o->setText(Metin);
    }
    void AkisListeKalinAyarla(int Sira, bool Kalin) override
    {
        if (auto *o = E.AkisListeMos->item(Sira)) {
            QFont f = o->font();
            f.setBold(Kalin);
            o->setFont(f);
        }
    }
    // takeItem only takes the row out and leaves the item to the caller, so it is deleted here.
    // For a missing row it returns null, and deleting null does nothing.
    void AkisListeSil(int Sira) override { delete E.AkisListeMos->takeItem(Sira); }
    void AkisListeSec(int Sira) override { E.AkisListeMos->setCurrentRow(Sira); }
    void AkisListeEtkinAyarla(bool Etkin) override { E.AkisListeMos->setEnabled(Etkin); }
    void AkisListeVurgula(int Sira) override { E.AkisListeVurgula(E.AkisListeMos, Sira); }
    int HaberListeUstSatir() const override { return E.Editor()->HaberListeUstSatir(); }
    void HaberListeBosalt() override
    {
        // The rundown is emptied before the story list is refreshed, since the list shows what the
        // rundown holds.
        E.EditorAkis().HaberleriSil();
        E.Editor()->HaberListeGuncelle(-1);
    }
    void HaberListeGuncelle(int UstSatir) override { E.Editor()->HaberListeGuncelle(UstSatir); }
    void AkisAktifKaynakDegisti(const TAkis *) override
    {
        if (QWidget *l = E.Editor()->HaberListePaneli())
            l->update();
    }
    void EditorHtmlYukle(const QString &Html) override { E.Editor()->HtmlYukle(Html, true); }
    QString EditorHtmlGetir() const override { return E.Editor()->Html(); }
    void EditorBosalt() override { E.Editor()->HtmlYukle(QString()); }
    void OtoGuncelPanelGorunurAyarla(bool Gorunur) override { E.PanelOtoGuncel->setVisible(Gorunur); }
    void FtpOtoGuncelBirak() override
    {
        // click() and not setChecked(): only a click emits clicked, which tells FINews that
        // automatic updating ends. The check before it matters, as a click on a released button
        // would switch it on.
        if (E.AkisListeGuncelleFtp->isChecked())
            E.AkisListeGuncelleFtp->click();
    }
    void EngineTakipBirak() override { E.Editor()->EngineTakipAyarla(false); }
    void PromptOtoGuncelleAyarla(bool Acik) override { E.PromptOtoGuncelleAyarla(Acik); }
    void DurumYaz(const QString &Metin) override { E.DurumYaz(Metin); }
    // Any answer but Evet counts as a refusal. The question runs the event loop, so the lists may
    // differ once it returns.
    bool Onayla(const QString &Soru) override { return MesajServis().Sor(&E, Soru) == TMesajCevap::Evet; }
    bool EditorBekliyor() const override { return E.Editor()->Bekliyor(); }
    void EditorSonra(std::function<void()> Is) override { E.Editor()->BeklemeSonra(E.Editor(), std::move(Is)); }
    void AkisSecildi() override
    {
        // FINews is made last in MosIstemciOlustur, after the stored MOS rundowns are loaded, so
        // it can still be null here.
        if (TInewsStudio *i = E.INews())
            i->YuklemeleriBirak();
    }

private:
    TAnaEkran &E;
};

// What the iNews loading changes in the window.
class TInewsEkran : public IInewsPencere {
public:
    explicit TInewsEkran(TAnaEkran &Ekran) : E(Ekran) {}
    void EditorHtmlYukle(const QString &html, bool konumKoru) override { E.Editor()->HtmlYukle(html, konumKoru); }
    QString EditorHtmlGetir() const override { return E.Editor()->Html(); }
    bool EditorBekliyor() const override { return E.Editor()->Bekliyor(); }
    void EditorSonra(std::function<void()> Is) override { E.Editor()->BeklemeSonra(E.Editor(), std::move(Is)); }
    void EditorChange() override { E.EkranBaslikYaz(); }
    void HaberListeGuncelle(int secilecek) override { E.Editor()->HaberListeGuncelle(secilecek); }
    // Empties the rundown only; the story list keeps its rows until one of the refresh calls
    // follows, unlike HaberListeBosalt of the MOS adapter.
    void HaberListeTemizle() override { E.EditorAkis().HaberleriSil(); }
    void HaberListeGuncelleSaatli() override { E.Editor()->HaberListeGuncelle(-1); }
    TAkis &EditorAkis() override { return E.EditorAkis(); }
    TAkisTur AkisAktifTur() const override { return E.AkisAktifTur(); }
    void AkisAktifTurAyarla(TAkisTur tur) override { E.AkisAktifTurAyarla(tur); }
    void AkisAktifBaslikAyarla(const QString &baslik) override { E.EditorAkis().AkisBaslik = baslik; }
    void DurumYaz(const QString &durum) override { E.DurumYaz(durum); }
    void HataGoster(const QString &mesaj) override { MesajServis().Hata(&E, mesaj); }
    void AkisListeInewsVurgula(const QString &kuyruk) override
    {
        // The queue is found by its full text. Without a match the row is -1, which takes the
        // highlight off both lists.
        const auto o = E.AkisListeInews->findItems(kuyruk, Qt::MatchExactly);
        E.AkisListeVurgula(E.AkisListeInews, o.isEmpty() ? -1 : E.AkisListeInews->row(o.first()));
    }
    void AkisListeGuncelleFtpEtkin(bool etkin) override { E.AkisListeGuncelleFtp->setEnabled(etkin); }
    // setChecked() emits no clicked signal, so FINews is not called back for a release it asked
    // for itself.
    void AkisListeGuncelleFtpBirak() override { E.AkisListeGuncelleFtp->setChecked(false); }
    void FtpOtoGuncelGorunum(bool calisiyor) override
    {
        // While automatic updating runs, the queue list is locked. The remove button serves both
        // tabs, so it is off for MOS rundowns too during that time.
        E.AkisListeInews->setEnabled(!calisiyor);
        E.AkisListeOgeSil->setEnabled(!calisiyor);
        YaziRenk(E.AkisListeGuncelleFtp, calisiyor ? Aquamarine : White);
    }
    void OtoGuncelPanelGoster(bool goster) override { E.OtoGuncelPanelGoster(goster); }
    void EngineGuncelleTut(bool tut) override { E.OtoGuncelleTut(tut); }

private:
    TAnaEkran &E;
};

}   // namespace

void TAnaEkran::MosIstemciOlustur()
{
    FMosYonetim = new TMosYonetim(Ayar, this);
    FMosYonetim->VeriMosIDAyarla(Ayar.Mos_MosID);
    FMosYonetim->VeriNcsIDAyarla(Ayar.Mos_NcsID);
    FMosEkran = std::make_unique<TMosEkran>(*this);
    FMosAkis = new TMosAkisIsle(*FMosEkran, Ayar, this);
    FMosAkis->SunucuAyarla(FMosYonetim);
    // The handler is in place before the server starts to listen below, so that no message comes
    // in without a receiver. It uses FMosAkis, which therefore has to exist by now.
    FMosYonetim->OnMosMesaj = [this](const PMosBaglanti &c, TMosYonetim *s, const TMosXml &x) {
        return FMosAkis->MosYonetim_OnMosMesaj(c, s, x);
    };
    // A port in use leaves the Studio working without MOS.
    if (!FMosYonetim->SunucuAktifAyarla(true))
        TProYardimci::GunlukYaz(QStringLiteral("Studio Create: MOS server not listening: ") + FMosYonetim->SonHata());
    // Sets the update buttons for the tab shown at start, as no tab change has been reported yet.
    AkisSayfalarChange();
    if (Ayar.Mos_AkislariTut)
        FMosAkis->MosAkislariYukle(Ayar.DizinCalisma);

    // Not connected here: the first queue the operator opens connects.
    FInewsEkran = std::make_unique<TInewsEkran>(*this);
    FINews = new TInewsStudio(FInewsEkran.get(), this);
}

void TAnaEkran::MosAkislariKaydet()
{
    if (!FMosAkis)
        return;
    // A failed save is logged and goes no further, so the caller carries on with its own work.
    try {
        FMosAkis->MosAkislariKaydet(Ayar.DizinCalisma);
    } catch (const std::exception &h) {
        TProYardimci::GunlukYaz(QStringLiteral("MOS rundowns not saved: ") + QString::fromUtf8(h.what()));
    }
}

void TAnaEkran::MosAkislariSil()
{
    if (FMosAkis)
        FMosAkis->MosAkislariSil();
}

void TAnaEkran::AkisListeVurgula(QListWidget *Liste, int Sira)
{
    // Every row of both lists is rewritten, so the old highlight needs no record. With
    // AkisListeMos and 2, the third MOS row is lit and row 2 of the iNews list is cleared. An
    // empty brush gives a row its normal colour back.
    for (QListWidget *l : {AkisListeMos, AkisListeInews})
        for (int i = 0; i < l->count(); ++i) {
            const bool vurgu = l == Liste && i == Sira;
            l->item(i)->setData(Qt::UserRole + 1, vurgu);
            l->item(i)->setForeground(vurgu ? QColor::fromRgba(Aquamarine) : QBrush());
        }
}

void TAnaEkran::AkisSayfalarChange()
{
    const bool inews = AkisSayfalar->currentWidget() == AkisSayfaInews;
    AkisListeGuncelleFtp->setVisible(inews);
    AkisListeGuncelleMos->setVisible(!inews);
}

void TAnaEkran::AkisListeOgeSilClick()
{
    if (AkisSayfalar->currentWidget() == AkisSayfaMos) {
        if (FMosAkis && AkisListeMos->currentRow() >= 0)
            FMosAkis->AkisListeOgeSilMos(AkisListeMos->currentRow());
        return;
    }
    const QListWidgetItem *secili = AkisListeInews->currentItem();
    if (!secili)
        return;
    // The text is copied because the item itself may be deleted while the question is open.
    const QString kuyruk = secili->text();
    if (MesajServis().Sor(this, TDil::Dil(QStringLiteral("StdMain_DeleteSelectedRundown"),
                                          QStringLiteral("Delete selected rundown?")))
        != TMesajCevap::Evet)
        return;
    // The row is looked up after the answer: the list may have changed meanwhile.
    const auto ayni = AkisListeInews->findItems(kuyruk, Qt::MatchExactly);
    if (ayni.isEmpty())
        return;
    // Of several rows with the same text only the first goes. The setting is then rebuilt from the
    // rows left: A, B and C without B become "A;C", and an emptied list gives an empty text.
    delete AkisListeInews->takeItem(AkisListeInews->row(ayni.first()));
    QStringList kalan;
    for (int i = 0; i < AkisListeInews->count(); ++i)
        kalan << AkisListeInews->item(i)->text();
    Ayar.INews.RundownListe = kalan.join(QLatin1Char(';'));
}
