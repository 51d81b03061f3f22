#pragma once
// Colours and control makers that the main window's files share. UI thread.
#include "Yardimci/Ayar.h"

#include <QtGlobal>

class QAbstractButton;
class QLabel;
class QPalette;
class QString;
class QTabWidget;
class QWidget;
class TSpeedSvg;

namespace AnaEkranOrtak {

inline constexpr quint32 Aquamarine = 0xFF7FFFD4;
inline constexpr quint32 Gainsboro = 0xFFDCDCDC;
inline constexpr quint32 DeepSkyBlue = 0xFF00BFFF;
inline constexpr quint32 AliceBlue = 0xFFF0F8FF;
inline constexpr quint32 White = 0xFFFFFFFF;
inline constexpr quint32 OtoGuncelRenk = 0xFFCCFFAA;
// The rundown panel's collapse button: open (a down arrow) and collapsed.
inline constexpr char16_t AkisAcikIsaret = u'\u25BC', AkisKucukIsaret = u'\u25C0';

QString RenkCss(quint32 argb);
// The dark colours of the window and its dialogs for what the style sheet
// leaves to the style: buttons, headers, check marks, spin boxes.
QPalette KoyuPalet();
TSpeedSvg *Dugme(QWidget *sahip, const char *ad, const char *svg, const char *ipucu, bool basili = false);
QLabel *Baslik(QWidget *sahip, const char *ad, const char *metin);
// Text (and icon) colour of a button; kept as a property the window reads back.
void YaziRenk(QAbstractButton *d, quint32 argb);

// The rundown tabs, for the active tab the user file keeps.
class TAkisSekmeler : public IAkisSayfalar {
public:
    explicit TAkisSekmeler(QTabWidget *Sekmeler) : FSekmeler(Sekmeler) {}
    int SayfaSayisi() const override;
    int AktifSayfa() const override;
    void AktifSayfaYap(int sira) override;

private:
    QTabWidget *FSekmeler;
};

}   // namespace AnaEkranOrtak
