#pragma once
// The editor's inner state, shared by its source files. UI thread only.
#include "studio/editor/BetikEditor.h"

#include "studio/editor/BelgeEsitleyici.h"
#include "studio/editor/EditorKopru.h"
#include "studio/editor/EditorSayfa.h"
#include "studio/editor/HaberListeModel.h"
#include "studio/editor/HaberListePanel.h"
#include "studio/editor/RenkSecici.h"
#include "Yardimci/Corvane/SarmaDuzen.h"
#include "Yardimci/HtmlEditorYardimci.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <list>
#include <memory>
#include <optional>

namespace BetikEditorIc {

// A value written as a JavaScript literal.
QString Js(const QJsonValue &v);

}   // namespace BetikEditorIc

struct TBetikEditor::TIc {
    TBetikEditor *q = nullptr;
    TBelgeEsitleyici es;
    QWebEngineView *gorunum = nullptr;
    TEditorSayfa *sayfa = nullptr;
    TEditorKopru *kopru = nullptr;
    bool kabukHazir = false;
    bool fontDenetlendi = false;   // the page's script runs and has been given the document
    QString fontAilesi;            // the style's family the last font check measured
    bool sayfaHazir = false;       // the page confirmed it shows the current document
    int itmeSira = 0;              // numbers our loads and pushes; page edits carry the last one seen
    int belirtec = 0, sonBelirtec = 0;
    bool bosaltiliyor = false;
    // Keys and commands keep the operator's order: the page and its input take
    // different ways, so a command carries how many key presses and releases
    // went to the page before it and the page runs it only once it has taken
    // them; keys that come while a command is on its way wait here for its
    // answer, and so does every command after it.
    int tusBasilan = 0, tusBirakilan = 0;
    int cagriNo = 0, cevapNo = 0;   // ordered calls sent, and answered
    struct TCikis {
        std::unique_ptr<QEvent> tus;   // a held key, or else a call
        QString ad;
        QString arg;   // the call's arguments as JavaScript
    };
    std::list<TCikis> cikislar;
    bool tusIletiliyor = false;
    QPointer<QWidget> yazimYeri;   // the view's input widget, whose keys are counted
    void Sirali(const QString &ad, const QString &arg = {});
    void Pompala();
    void TusIlet(QEvent *olay);
    // The next held event is the key press `denetim` checked for shortcuts.
    bool SiradakiTusu(const QKeyEvent &denetim) const;
    // Filter of the view's input widget: true when the key is held.
    bool TusSuz(QEvent *olay);
    // Drops the order's state (the page is gone, or the operator gave up waiting).
    void SiraSifirla(bool sayfaVar);
    // Our copy failed the page's digest and the whole body is asked for; a
    // flush waits for it, so nothing reads the failed copy.
    bool ozetBozuk = false;
    // A page digest that even a whole read did not give (our reader takes the
    // page's markup otherwise): not read again and again for it.
    std::optional<quint32> okunamayan;
    // Work put off past a flush, in arrival order (BeklemeSonra).
    struct TSonra {
        QPointer<QObject> baglam;
        std::function<void()> is;
    };
    QList<TSonra> sonralar;
    bool sonraPlanli = false;
    // A put-off piece of work is running: its own calls act at once.
    bool sonraCalisiyor = false;
    bool yukleKoru = false;
    QString stil;
    QJsonArray imlecYol;
    QJsonObject imlecStil;
    double dikey = 0;

    THaberListeModel model;
    QPointer<THaberListePanel> panel;
    QTimer listeSaat;
    bool takip = false, bagli = false;
    QString aktifKod;
    QToolButton *takipBtn = nullptr;
    QTimer *takipSaat = nullptr;

    QComboBox *fontListe = nullptr;
    QComboBox *fontBoyut = nullptr;
    QToolButton *bold = nullptr, *italik = nullptr, *alti = nullptr, *hizala = nullptr;
    QAction *hSol = nullptr, *hSag = nullptr, *hOrta = nullptr, *hGenis = nullptr;
    TRenkSecici *renkYazi = nullptr, *renkFirca = nullptr, *sayfaYazi = nullptr, *sayfaZemin = nullptr;
    QToolButton *buyuk = nullptr, *marjin = nullptr, *rtl = nullptr;
    QComboBox *aralik = nullptr;
    QSlider *olcek = nullptr;
    QLabel *olcekYuzde = nullptr;
    bool olcekIsaret = false;
    bool stilGuncelleniyor = false;

    QWidget *ust = nullptr, *alt = nullptr;   // the bars above and below the page
    Corvane::TSarmaDuzen *ustDuzen = nullptr;
    QFrame *gezinti = nullptr;
    QLabel *gezBaslik = nullptr;
    QWidget *gezAra = nullptr, *gezBookmark = nullptr;
    QLineEdit *gezAraMetin = nullptr;
    QString sonAra;
    TBulTablo bulTablo;   // kept while the document does not change
    quint64 bulNesil = ~0ull;
    std::function<bool(const QString &)> soru;
    std::function<int(const QString &)> ucluSoru;
    QList<QAction *> duzen;
    QMenu *popMenu = nullptr;   // the editor's context menu, kept for its life
    QAction *popBookmark = nullptr;
    bool secimBos = true;   // the page's selection, as last reported

    void js(const QString &kod) const { sayfa->runJavaScript(kod); }
    void Mesaj(const QJsonObject &m);
    void SayfayaGonder();
    // Sends our changes to the page. `geri` puts back attribute-only changes,
    // which a change the page made before it had them can be moved past.
    void It(const QList<TBirimIslem> &islemler, const QJsonArray &imlec = {},
            const QList<TBirimIslem> *geri = nullptr);
    // Our pushes the page may not have had when it last reported, in order.
    // A change it made before having them was made on the copy without them:
    // attribute-only ones are taken out, the change applied, and put back by
    // path as the page then puts them; any other makes the whole body read.
    struct TItme {
        int sira = 0;
        QList<TBirimIslem> ileri, geri;
        bool tasinir = false;
    };
    QList<TItme> yoldakiler;
    void Aldi(int sira);
    bool ItmelerinOnundeUygula(const QJsonObject &m, const QStringList &html, const QJsonArray &imlecOnce);
    void YenidenEsitle() { js(QStringLiteral("pravio.tumunuGonder()")); }
    // Checks our copy against the page's digest in m; on a mismatch logs why
    // and asks for the whole body. True when they agree.
    bool OzetDenetle(const QJsonObject &m, const QString &ne);
    // Waits until the page has reported every edit made so far, with no time
    // limit: past a second with progress and Cancel. False when it did not
    // finish (cancelled, the page gone, or called inside another flush): the
    // copy is then older than the page.
    bool Bosalt();
    void SonraPlanla();
    void SonraCalistir();
    THtmlKonum Konum() { return es.YolKonum(imlecYol); }
    // The bookmark at the caret last reported, without a flush.
    THtmlDugum *KonumdakiBookmark();
    void Degisti()
    {
        emit q->IcerikDegisti();
        q->HaberListeGuncelleSaatli();
    }
    bool Sor(const QString &metin) { return soru ? soru(metin) : false; }
    void ListeKur(int secilecek);
    void TakipKur(QWidget *bar, QBoxLayout *yer);
    // The navigation panel above the lower bar's right end.
    void GezintiPaneliYerlestir();
};
