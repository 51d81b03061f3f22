/*
 * Carries what the engine reports into the window. IstemciYonetim_OnMesajGeldi chooses a handler
 * by command and, for some, by parameter; what matches nothing is dropped. Status messages fill
 * EngineDurum and AyarDurum as well as the controls, and HizBarResize draws the position marker
 * from those stored values, so they must be stored first. A script from the engine replaces the
 * document only after the operator has asked for one.
 */
#include "studio/ana/AnaEkran.h"

#include "studio/ana/AnaEkranOrtak.h"
#include "studio/baglanti/EngineYanit.h"
#include "studio/baglanti/IstemciYonetim.h"
#include "studio/editor/BetikEditor.h"
#include "Yardimci/Ayar.h"
#include "Yardimci/DilYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>

using namespace AnaEkranOrtak;

void TAnaEkran::IstemciYonetim_OnMesajGeldi(const QString &Komut, const QString &Param, const QString &Mesaj)
{
    if (Komut == QLatin1String("NET")) {
        if (Param == QLatin1String("PAROLA"))
            MesajParolaIsle(Mesaj);
    } else if (Komut == QLatin1String("HIZ")) {
        MesajHizIsle(Mesaj);
    } else if (Komut == QLatin1String("ICERIK")) {
        // It replaces the document: never inside the editor's flush, where
        // its reader still reads the one it flushed.
        if (Param == QLatin1String("YAZI"))
            FEditor->BeklemeSonra(this, [this, Mesaj] { MesajIcerikYaziIsle(Mesaj); });
    } else if (Komut == QLatin1String("DURUM")) {
        MesajDurumIsle(Mesaj);
    }
}

// "1" starts the status timer and any other answer stops it. Only "-1" leads to the password
// question.
void TAnaEkran::MesajParolaIsle(const QString &Mesaj)
{
    if (Mesaj == QLatin1String("1"))
        DurumSaat->start();
    else
        DurumSaat->stop();
    if (Mesaj != QLatin1String("-1") || FParolaSoruldu)
        return;
    // Set before the box opens, so that another "-1" arriving while it is open does not ask a
    // second time.
    FParolaSoruldu = true;
    QString parola;
    if (MesajServis().MetinSor(this, QStringLiteral("Password"), QStringLiteral("Enter teleprompter password:"), true,
                               parola))
        IstemciKomutGonder(QStringLiteral("NET"), QStringLiteral("PAROLA"), parola);
}

void TAnaEkran::MesajHizIsle(const QString &Mesaj)
{
    int hiz = 0;
    // A new value moves the slider, whose valueChanged signal makes HizBarDegisti send the speed
    // back to the engine. When the engine repeats that same speed, the exchange ends here.
    if (EngineYanit::HizAl(Mesaj, hiz) && hiz != HizBar->value())
        HizBar->setValue(hiz);
}

void TAnaEkran::MesajIcerikYaziIsle(const QString &Mesaj)
{
    // Only the answer to our own request replaces the operator's document.
    if (!FIcerikIstendi) {
        TProYardimci::GunlukYaz(QStringLiteral("Engine script not asked for: ignored"));
        return;
    }
    // Used up before decoding, so one request allows one answer, whatever that answer holds.
    FIcerikIstendi = false;
    QByteArray b64 = Mesaj.toLatin1();
    b64.replace("\r", "").replace("\n", "");
    const auto cozum = QByteArray::fromBase64Encoding(b64);
    if (!cozum) {
        TProYardimci::GunlukYaz(QStringLiteral("Engine script is not Base64: ignored"));
        return;
    }
    // The engine's text is no rundown's any more: no newsroom update may overwrite it.
    AkisAktifTurAyarla(TAkisTur::atYok);
    AkisListeVurgula(nullptr, -1);
    OtoGuncelPanelGoster(false);
    FEditorAkis->HaberleriSil();
    FEditor->HtmlYukle(QString::fromUtf8(*cozum));
    // Marked as changed after the load, so that New or Open asks before this text is thrown away.
    FEditor->DegistiAyarla(true);
    EkranBaslikYaz();
    FEditor->HaberListeGuncelle(-1);
}

void TAnaEkran::MesajDurumIsle(const QString &Mesaj)
{
    const EngineYanit::TDurum d = EngineYanit::DurumCoz(Mesaj);
    EngineDurum.PrompterHiz = d.PrompterHiz;
    EngineDurum.PrompterKonumYuzde = d.PrompterKonumYuzde;
    // Compared before the stored value is overwritten; the result is needed again further down,
    // once the position fields are up to date.
    const bool aktifDegisti = d.PrompterAktifHaber != EngineDurum.PrompterAktifHaber;
    if (aktifDegisti) {
        EngineDurum.PrompterAktifHaber = d.PrompterAktifHaber;
        FEditor->HaberListeTakipEt(d.PrompterAktifHaber);
        if (QWidget *l = FEditor->HaberListePaneli())
            l->update();
    }
    // Setting the text again would reset the scroll position and selection of the box, so an
    // unchanged caption is left alone.
    if (CCMetinKutu->toPlainText() != d.CC)
        CCMetinKutu->setPlainText(d.CC);
    EngineDurum.YayinCerceveYuk = d.YayinCerceveYuk;
    EngineDurum.YayinKayanYuk = d.YayinKayanYuk;
    EngineDurum.YayinKayanKonum = d.YayinKayanKonum;
    // Scroll tracking takes a new story on air at once, not at its next tick.
    if (aktifDegisti && FEditor->EngineTakip())
        FEditor->EditorEngineTakipEt();
    EngineDurum.Monitor = d.Monitor;
    // The engine counts monitors from 0 and the label from 1, so 0 is shown as "1".
    EngineMonitorNo->setText(QString::number(d.Monitor + 1));
    HizBarResize();

    AyarDurum.NdiKanal = d.NdiKanal;
    AyarDurum.NdiYayinAdi = d.NdiYayinAdi;
    AyarDurum.NdiYayinAdres = d.NdiYayinAdres;
    OnizleBilgiKanal->setText(d.NdiKanal);
    OnizleBilgiKanal->setToolTip(d.NdiYayinAdi + QStringLiteral(" - ") + d.NdiYayinAdres);
    // The effect is made at the first status message and reused afterwards. The panel owns it, and
    // its opacity dims the stream details while NDI is not active.
    auto *etki = qobject_cast<QGraphicsOpacityEffect *>(OnizleBilgiPanel->graphicsEffect());
    if (!etki) {
        etki = new QGraphicsOpacityEffect(OnizleBilgiPanel);
        OnizleBilgiPanel->setGraphicsEffect(etki);
    }
    etki->setOpacity(d.NdiAktif ? 0.66 : 0.17);

    // Painting is held back until the table is filled. Existing cells are reused, and setRowCount
    // removes the rows of controllers that are gone.
    CihazListe->setUpdatesEnabled(false);
    CihazListe->setRowCount(int(d.Kumandalar.size()));
    for (int r = 0; r < d.Kumandalar.size(); ++r) {
        const auto &k = d.Kumandalar[r];
        // The order must match the five columns set up in KontrolPaneliKur.
        const QStringList hucre = {k.Tip, k.Model, k.Durum, k.Mesafe, k.Pil};
        for (int s = 0; s < 5; ++s) {
            auto *o = CihazListe->item(r, s);
            if (!o) {
                o = new QTableWidgetItem;
                CihazListe->setItem(r, s, o);
            }
            o->setText(hucre[s]);
        }
    }
    CihazListe->setUpdatesEnabled(true);

    // The engine's state in the status bar, beside the link.
    DurumBaglantiAdres->setToolTip(
        QStringLiteral("Speed %1, position %2%").arg(d.PrompterHiz).arg(d.PrompterKonumYuzde));
}

// Places the marker beside the speed slider from the last stored frame height, scroll height and
// position. Values that give no valid result leave the marker and its percentage as they were.
void TAnaEkran::HizBarResize()
{
    auto *c = HizBar->parentWidget();
    const auto k = EngineYanit::KonumCubukHesapla(c->height(), EngineDurum.YayinCerceveYuk, EngineDurum.YayinKayanYuk,
                                                  EngineDurum.YayinKayanKonum);
    if (!k.Gecerli)
        return;
    // The height is capped at that of the slider's frame, for a text shorter than the output.
    // Fractions of a pixel are cut off.
    HizBarKayan->setGeometry(0, int(k.Ust), 10, int(std::min<double>(k.Yukseklik, c->height())));
    HizBarKayan->raise();
    HizBarKayanBelgeOran->setText(QString::number(k.Yuzde) + QStringLiteral("%"));
}

// Counts as not connected while there is no client object yet. The other form reads FIstemci when
// given true, so it needs the object then.
void TAnaEkran::DurumBaglantiYaz() { DurumBaglantiYaz(FIstemci && FIstemci->Bagli()); }

void TAnaEkran::DurumBaglantiYaz(bool Durum)
{
    const quint32 renk = Durum ? DeepSkyBlue : Gainsboro;
    if (Durum)
        DurumBaglantiAdres->setText(FIstemci->Host());
    else
        DurumBaglantiAdres->setText(QStringLiteral("(")
                                    + TDil::Dil(QStringLiteral("Main_NotConnected"), QStringLiteral("Not Connected"))
                                    + QStringLiteral(")"));
    const QString css = QStringLiteral("color: %1;").arg(RenkCss(renk));
    DurumBaglantiAdres->setStyleSheet(css);
    DurumBaglanti->setStyleSheet(css);
    DurumBaglantiAdres->setProperty("yaziRenk", renk);
}
