/*
 * Turns the states of the on-air controls into values for engine commands and keeps the list of
 * sent messages. The free functions hold no state, so equal input gives equal output. Only
 * TSpotGecmis remembers: Yukle replaces its list from the stored slots, Ekle and Sil change it,
 * and Kaydet copies it back into slots, so changes are lost unless Kaydet runs after them.
 */
#include "studio/baglanti/YayinKomut.h"

#include <QByteArray>

namespace YayinKomut {

QString Base64Tek(const QString &Metin) { return Base64Tek(Metin.toUtf8()); }

QString Base64Tek(const QByteArray &Utf8) { return QString::fromLatin1(Utf8.toBase64()); }

// Unsigned keeps an opaque colour positive: 0xFFFF7F50 becomes "4294934352".
QString RenkMetni(quint32 Argb) { return QString::number(Argb); }

TIsaretci IsaretciKomut(bool MarjinBasili, int DefaultMarjin, bool IsaretciBasili, bool RtlBasili)
{
    TIsaretci k;
    k.Marjin = QString::number(MarjinBasili ? DefaultMarjin : 0);
    // The direction counts only while the marker is on: with RtlBasili set, the result is "2" when
    // on and "0" when off.
    k.Isaretci = !IsaretciBasili ? QStringLiteral("0") : RtlBasili ? QStringLiteral("2") : QStringLiteral("1");
    return k;
}

std::optional<TTus> TusKomut(int QtTus, Qt::KeyboardModifiers Degistiriciler, const QString &Metin)
{
    int kod = 0;
    switch (QtTus) {
    case Qt::Key_Pause: kod = 19; break;
    case Qt::Key_Space: kod = 32; break;
    case Qt::Key_PageUp: kod = 33; break;
    case Qt::Key_PageDown: kod = 34; break;
    case Qt::Key_End: kod = 35; break;
    case Qt::Key_Home: kod = 36; break;
    case Qt::Key_Left: kod = 37; break;
    case Qt::Key_Up: kod = 38; break;
    case Qt::Key_Right: kod = 39; break;
    case Qt::Key_Down: kod = 40; break;
    default:
        // A key event without a key of its own but with a blank counts as Space.
        if (QtTus == 0 && Metin == QLatin1String(" "))
            kod = 32;
        break;
    }
    // 0 stands for a key outside the table, so a letter key gives nullopt.
    if (kod == 0)
        return std::nullopt;
    TTus t;
    t.Kod = kod;
    // Control is tested first, so Ctrl+Shift goes out as "CTRL" alone.
    if (Degistiriciler & Qt::ControlModifier)
        t.Degistirici = QStringLiteral("CTRL");
    else if (Degistiriciler & Qt::ShiftModifier)
        t.Degistirici = QStringLiteral("SHIFT");
    return t;
}

quint32 HizRengi(int Hiz)
{
    if (Hiz > 0)
        return 0xFFFF7F50;   // coral
    if (Hiz < 0)
        return 0xFF00BFFF;   // deep sky blue
    return 0xFF808080;
}

namespace {
// Equal but for the letters A-Z (other letters compare exactly).
bool AsciiEsit(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x.unicode() >= 'a' && x.unicode() <= 'z')
            x = QChar(x.unicode() - 32);
        if (y.unicode() >= 'a' && y.unicode() <= 'z')
            y = QChar(y.unicode() - 32);
        if (x != y)
            return false;
    }
    return true;
}
}   // namespace

void TSpotGecmis::Yukle(const std::array<QString, 11> &Slotlar)
{
    FOgeler = {QString()};
    // Slot 0 is skipped and gaps close: texts in slots 1 and 3 become entries 1 and 2.
    for (size_t i = 1; i < Slotlar.size(); ++i)
        if (!Slotlar[i].isEmpty())
            FOgeler << Slotlar[i];
}

void TSpotGecmis::Kaydet(std::array<QString, 11> &Slotlar) const
{
    // Entries past 10 are not stored, and slot 0 is left as it was.
    for (size_t i = 1; i < Slotlar.size(); ++i) {
        const qsizetype k = qsizetype(i);
        Slotlar[i] = k < FOgeler.size() ? FOgeler[k] : QString();
    }
}

int TSpotGecmis::Ekle(const QString &Metin)
{
    for (qsizetype i = 0; i < FOgeler.size(); ++i)
        if (AsciiEsit(FOgeler[i], Metin)) {
            FOgeler.removeAt(i);
            // Removing shifts the later entries, so the loop ends at the first match.
            break;
        }
    const int yer = FOgeler.isEmpty() ? 0 : 1;
    FOgeler.insert(yer, Metin);
    while (FOgeler.size() > EnCok)
        FOgeler.removeLast();
    return yer;
}

bool TSpotGecmis::Sil(const QString &Metin)
{
    // The search starts after the blank entry and, unlike Ekle, minds letter case: "news" does not
    // remove "NEWS".
    const qsizetype i = FOgeler.indexOf(Metin, 1);
    if (Metin.isEmpty() || i < 1)
        return false;
    FOgeler.removeAt(i);
    return true;
}

}   // namespace YayinKomut
