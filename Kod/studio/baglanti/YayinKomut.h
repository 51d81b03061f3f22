#pragma once
// The rules of the on-air control that need no window: value encodings, the
// marker and margin pair, the keys forwarded to the engine, the speed colour
// and the message history. Any thread.
#include <QString>
#include <QStringList>
#include <Qt>
#include <array>
#include <optional>

namespace YayinKomut {

// Standard Base64 of the UTF-8 bytes, one word (no line breaks).
QString Base64Tek(const QString &Metin);
QString Base64Tek(const QByteArray &Utf8);
// A colour as the unsigned decimal of its 32-bit ARGB value.
QString RenkMetni(quint32 Argb);

// "GORUNUM" "MARJIN" m and "GORUNUM" "ISARETCI" k.
struct TIsaretci {
    QString Marjin, Isaretci;
};
TIsaretci IsaretciKomut(bool MarjinBasili, int DefaultMarjin, bool IsaretciBasili, bool RtlBasili);

// The "TUS" command for a key on the keyboard-control button: the Windows key
// code and "CTRL", "SHIFT" or "". Only Pause, Space, Page Up/Down, End, Home
// and the arrows go out.
struct TTus {
    int Kod = 0;
    QString Degistirici;
};
std::optional<TTus> TusKomut(int QtTus, Qt::KeyboardModifiers Degistiriciler, const QString &Metin);

// Thumb colour of the speed bar for a speed.
quint32 HizRengi(int Hiz);
inline constexpr int HizEnAz = -15, HizEnCok = 15;

// Message history: a blank first entry, then the messages sent, newest first,
// at most 20 entries in all.
class TSpotGecmis {
public:
    static constexpr int EnCok = 20;
    static constexpr int MetinEnCok = 50;   // characters a message may have

    // The blank entry, then every non-empty slot 1..10 in slot order.
    void Yukle(const std::array<QString, 11> &Slotlar);
    // Entries after the blank one into slots 1..10; the rest emptied.
    void Kaydet(std::array<QString, 11> &Slotlar) const;
    // The text becomes entry 1 (an entry equal but for A-Z letter case goes).
    // Returns the index to select.
    int Ekle(const QString &Metin);
    // Removes the entry equal to the text; false when there is none.
    bool Sil(const QString &Metin);
    const QStringList &Ogeler() const { return FOgeler; }

private:
    QStringList FOgeler{QString()};
};

}   // namespace YayinKomut
