// Placeholder until the WebEngine editor lands: holds the document and shows it read-only.
#include "studio/BetikEditor.h"

#include "Yardimci/Ayar.h"
#include "Yardimci/Corvane/HtmlDom.h"
#include "Yardimci/StilMetni.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
struct TYer {
    THtmlBelge belge;
    QStringList stil;
    bool marjin = false, rtl = false;
    QLabel *gorunum = nullptr;
    QWidget *liste = nullptr;
};
QHash<const TBetikEditor *, TYer *> &yerler() { static QHash<const TBetikEditor *, TYer *> h; return h; }
TYer &yer(const TBetikEditor *e) { return *yerler().value(e); }
} // namespace

TBetikEditor::TBetikEditor(QWidget *parent) : QWidget(parent)
{
    auto *y = new TYer;
    yerler().insert(this, y);
    y->gorunum = new QLabel(this);
    y->gorunum->setObjectName("Editor");
    y->liste = new QWidget(this);
    y->liste->setObjectName("HaberListe");
    auto *l = new QVBoxLayout(this);
    l->addWidget(y->gorunum);
}
TBetikEditor::~TBetikEditor() { delete yerler().take(this); }
void TBetikEditor::HtmlYukle(const QString &html, bool) { yer(this).belge.Yukle(html); yer(this).gorunum->setText(html); }
QString TBetikEditor::Html() const { return yer(this).belge.Yaz(); }
const THtmlBelge &TBetikEditor::Belge() const { return yer(this).belge; }
bool TBetikEditor::Degisti() const { return yer(this).belge.Degisti(); }
void TBetikEditor::DegistiAyarla(bool d) { yer(this).belge.DegistiAyarla(d); }
void TBetikEditor::PrompterImlecEkle() {}
void TBetikEditor::EditorStilAyarla() {}
QString TBetikEditor::EditorStilOlustur(bool motor) const
{
    TStilGirdi g;
    return StilMetniOlustur(g, motor);
}
QStringList TBetikEditor::StilSatirlari() const { return yer(this).stil; }
void TBetikEditor::StilSatirlariAyarla(const QStringList &s) { yer(this).stil = s; }
QWidget *TBetikEditor::HaberListePaneli() const { return yer(this).liste; }
void TBetikEditor::HaberListeGuncelle(int) {}
void TBetikEditor::HaberListeTakipEt(const QString &) {}
bool TBetikEditor::MarjinAktif() const { return yer(this).marjin; }
void TBetikEditor::MarjinAktifAyarla(bool a) { yer(this).marjin = a; }
bool TBetikEditor::RtlAktif() const { return yer(this).rtl; }
void TBetikEditor::RtlAktifAyarla(bool a) { yer(this).rtl = a; }
void TBetikEditor::RtlOpsiyonAyarla(bool) {}
quint32 TBetikEditor::SayfaZeminRenk() const { return 0xFF000000; }
