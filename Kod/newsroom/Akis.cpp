/*
 * Holds a rundown as a list of owned stories, moves it to and from a small XML text, and saves or
 * loads a numbered set of such files. Lookups go through HaberBul, so the first story with a given
 * Kod wins. DosyaMetni and MetindenYukle are a pair: a tag written by one is searched for by name
 * in the other, so both must change together. MosAkislariKaydet names files by position and
 * MosAkislariYukle sorts by that number, which is how the order of the rundowns survives a
 * restart.
 */
#include "newsroom/Akis.h"

#include "Yardimci/Corvane/GenelYardimci.h"
#include "Yardimci/ProYardimci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>

using namespace Corvane;

std::unique_ptr<TAkisHaber> TAkisHaber::Yeni(const QString &AKod, const QString &ABaslik)
{
    auto h = std::make_unique<TAkisHaber>();
    h->Kod = AKod;
    h->Baslik = ABaslik;
    return h;
}

int TAkis::HaberBul(const QString &Kod) const
{
    for (size_t i = 0; i < Haberler.size(); ++i)
        if (Haberler[i]->Kod == Kod)
            return int(i);
    return -1;
}

PAkisHaber TAkis::HaberEkle(const QString &Kod, const QString &Baslik)
{
    Haberler.push_back(TAkisHaber::Yeni(Kod, Baslik));
    return Haberler.back().get();
}

PAkisHaber TAkis::HaberYerlestir(int Sira, std::unique_ptr<TAkisHaber> Haber)
{
    // The upper limit is the count, not the last index, so a story can be appended: with 5
    // stories, 99 becomes 5 and -3 becomes 0.
    Sira = std::clamp(Sira, 0, HaberSayisi());
    // Taken before the move below, which leaves Haber empty.
    PAkisHaber p = Haber.get();
    Haberler.insert(Haberler.begin() + Sira, std::move(Haber));
    return p;
}

std::unique_ptr<TAkisHaber> TAkis::HaberCikar(int Sira)
{
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // is caught too. The move leaves a null slot, which the erase then removes.
    auto h = std::move(Haberler.at(size_t(Sira)));
    Haberler.erase(Haberler.begin() + Sira);
    return h;
}

void TAkis::HaberGuncelle(int Sira, const QString &Kod, const QString &Baslik)
{
    if (Sira < 0 || Sira >= HaberSayisi())
        return;
    Haberler[size_t(Sira)]->Kod = Kod;
    Haberler[size_t(Sira)]->Baslik = Baslik;
}

void TAkis::HaberGuncelle(const QString &KodAra, const QString &Baslik)
{
    const int i = HaberBul(KodAra);
    if (i >= 0)
        Haberler[size_t(i)]->Baslik = Baslik;
}

void TAkis::AkistanBasliklariSenkronla(TAkis &KaynakAkis)
{
    AkisKod = KaynakAkis.AkisKod;
    AkisBaslik = KaynakAkis.AkisBaslik;
    Tur = KaynakAkis.Tur;
    Kaynak = KaynakAkis.Kaynak;
    Hedef = KaynakAkis.Hedef;
    // By id: a scan per story made a large rundown's takeover quadratic.
    // The first story of an id decides, as HaberBul finds it.
    QHash<QString, const TAkisHaber *> eskiler;
    eskiler.reserve(qsizetype(Haberler.size()));
    for (const auto &h : Haberler)
        if (!eskiler.contains(h->Kod))
            eskiler.insert(h->Kod, h.get());
    for (auto &yeni : KaynakAkis.Haberler) {
        // value() gives null for an unknown Kod, so a new story keeps its own body. For a known
        // one only the body and its flag are carried over; title, page and the other flags come
        // from the new rundown.
        if (const TAkisHaber *eski = eskiler.value(yeni->Kod)) {
            yeni->Metin = eski->Metin;
            yeni->MetinAlindi = eski->MetinAlindi;
        }
    }
    // This destroys the old stories that eskiler points to, so the bodies have to be copied before
    // it.
    Haberler = std::move(KaynakAkis.Haberler);
    // A moved-from vector has no guaranteed content; clearing it makes KaynakAkis surely empty.
    KaynakAkis.Haberler.clear();
}

// Tur, YayinaHazir and the three flags of a story are not written, so a rundown loaded into a new
// object has their defaults.
QString TAkis::DosyaMetni() const
{
    const QString crlf = QStringLiteral("\r\n");
    QString s;
    s += "<?xml version=\"1.0\"?>" + crlf + "<Rundown>" + crlf;
    s += "  <Slug>" + XmlKodla(AkisBaslik) + "</Slug>" + crlf;
    s += "  <RoID>" + XmlKodla(AkisKod) + "</RoID>" + crlf;
    s += "  <NCS>" + XmlKodla(Kaynak) + "</NCS>" + crlf;
    s += "  <MOS>" + XmlKodla(Hedef) + "</MOS>" + crlf;
    s += "<StoryList>";
    for (const auto &h : Haberler) {
        s += " <Story>" + crlf;
        s += "  <Title>" + XmlKodla(h->Baslik) + "</Title>" + crlf;
        s += "  <ID>" + XmlKodla(h->Kod) + "</ID>" + crlf;
        s += "  <Page>" + XmlKodla(h->Sayfa) + "</Page>" + crlf;
        s += "  <Text>" + XmlKodla(h->Metin) + "</Text>" + crlf;
        s += " </Story>" + crlf + crlf;
    }
    s += "</StoryList>" + crlf + "</Rundown>" + crlf;
    return s;
}

void TAkis::DosyaKaydet(const QString &Dosya) const { DosyaYaz(Dosya, DosyaMetni(), QStringConverter::Utf8); }

namespace {

// Builds the literal tags from ad, so alan(b, "ID") looks between <ID> and </ID>, and undoes the
// coding DosyaMetni applied.
QString alan(const QString &metin, const QString &ad)
{
    return XmlKodCoz(AraliktakiniAl(metin, 1, "<" + ad + ">", "</" + ad + ">", true));
}

}   // namespace

void TAkis::MetindenYukle(const QString &Metin, const QString &Dosya)
{
    // An empty text sets the title alone; ids and stories already held stay as they are.
    if (Metin.isEmpty()) {
        AkisBaslik = UzantisizAd(Dosya);
        return;
    }
    AkisBaslik = alan(Metin, "Slug");
    if (AkisBaslik.isEmpty())
        AkisBaslik = YolSonParca(Dosya);
    AkisKod = alan(Metin, "RoID");
    Kaynak = alan(Metin, "NCS");
    Hedef = alan(Metin, "MOS");
    const QString liste = AraliktakiniAl(Metin, 1, "<StoryList>", "</StoryList>", true);
    TMetinDizi bloklar;
    AraliklariListele(liste, "<Story>", "</Story>", bloklar, true);
    // Fields are read from one story's block at a time, so a story lacking a tag cannot pick up
    // the value of the next one.
    for (const QString &b : bloklar) {
        PAkisHaber h = HaberEkle(alan(b, "ID"), alan(b, "Title"));
        h->Sayfa = alan(b, "Page");
        h->Metin = alan(b, "Text");
    }
}

void TAkis::DosyaYukle(const QString &Dosya)
{
    if (!QFileInfo::exists(Dosya))
        throw DosyaHatasi(QStringLiteral("File not found: %1").arg(Dosya).toStdString());
    MetindenYukle(DosyaOku(Dosya, QStringConverter::Utf8), Dosya);
}

QString MosAkisDizini(const QString &DizinCalisma) { return DizinCalisma + QStringLiteral("Editor/MosState/"); }

void MosAkislariKaydet(const QString &Dizin, const std::vector<const TAkis *> &Akislar)
{
    QDir dizin(Dizin);
    if (!dizin.mkpath(QStringLiteral(".")))
        throw DosyaHatasi(QStringLiteral("Cannot create folder: %1").arg(Dizin).toStdString());
    // The new set goes into a side folder first; only when every file is
    // written do the old files make way, so a full disk loses nothing.
    const QString yan = dizin.filePath(QStringLiteral(".yeni"));
    // Clears what an interrupted save may have left, so the side folder holds this set alone.
    QDir(yan).removeRecursively();
    if (!dizin.mkpath(QStringLiteral(".yeni")))
        throw DosyaHatasi(QStringLiteral("Cannot create folder: %1").arg(yan).toStdString());
    try {
        for (size_t i = 0; i < Akislar.size(); ++i)
            Akislar[i]->DosyaKaydet(yan + "/" + QString::number(i) + ".xml");
    } catch (...) {
        QDir(yan).removeRecursively();
        throw;
    }
    // QFile::rename does not overwrite, so the old files must go first. It also drops surplus
    // ones: saving 2 rundowns over 5 would otherwise leave 2.xml to 4.xml behind.
    for (const QString &ad : dizin.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden))
        dizin.remove(ad);
    for (size_t i = 0; i < Akislar.size(); ++i) {
        const QString ad = QString::number(i) + ".xml";
        if (!QFile::rename(yan + "/" + ad, dizin.filePath(ad)))
            throw DosyaHatasi(QStringLiteral("Cannot write: %1").arg(dizin.filePath(ad)).toStdString());
    }
    QDir(yan).removeRecursively();
}

std::vector<std::unique_ptr<TAkis>> MosAkislariYukle(const QString &Dizin)
{
    std::vector<std::unique_ptr<TAkis>> sonuc;
    QDir dizin(Dizin);
    if (!dizin.exists())
        return sonuc;
    QStringList adlar = dizin.entryList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden);
    // Compares names as numbers, so 2.xml comes before 10.xml, which a text sort would reverse.
    // When just one name is a number, that one goes first.
    std::stable_sort(adlar.begin(), adlar.end(), [](const QString &a, const QString &b) {
        bool sa = false, sb = false;
        const qulonglong na = QFileInfo(a).completeBaseName().toULongLong(&sa);
        const qulonglong nb = QFileInfo(b).completeBaseName().toULongLong(&sb);
        if (sa != sb)
            return sa;
        if (sa)
            return na < nb;
        return a < b;
    });
    for (const QString &ad : adlar) {
        auto akis = std::make_unique<TAkis>();
        // Caught per file, so one bad file costs only its own rundown; the partly filled object is
        // dropped by the continue.
        try {
            akis->DosyaYukle(dizin.filePath(ad));
        } catch (const std::exception &e) {
            TProYardimci::GunlukYaz(QStringLiteral("MOS: Cannot read rundown %1: %2")
                                        .arg(dizin.filePath(ad), QString::fromStdString(e.what())));
            continue;
        }
        sonuc.push_back(std::move(akis));
    }
    return sonuc;
}
