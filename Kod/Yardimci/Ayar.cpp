#include "Yardimci/Ayar.h"

TAyar Ayar;
TAyarDurum AyarDurum;
TEngineDurum EngineDurum;

TAyar::TAyar() : TAyarOrtak(TProgramTur::Studio) { AktifProfil.Editor_DefaultFontSize = 170; }

void TAyar::Init()
{
    AyarDosyaStudio = DizinCalisma + QStringLiteral("PV Studio Settings.ini");
    AyarDosyaKullanici = DizinCalisma + QStringLiteral("PV User Settings.ini");
    // The FTP client's TLS comes from the system's libcurl and OpenSSL; no
    // library is loaded from the program folder.
    SonBelgeYazi = DizinCalisma + QStringLiteral("Editor/LastText.dat");
    SonBelgeStil = DizinCalisma + QStringLiteral("Editor/LastStyle.dat");

    AktifProfil.Editor_DefaultFontSize = 170;
    Editor_DefaultMarjin = 80;
    Engine_LokalPort = 6710;
    Mos_MosID = QStringLiteral("Pravio");
    Mos_PortLower = 10540;
    Mos_PortUpper = 10541;
    INews.Port = 21;
    Onizle_Kaynak = 0;
    Onizle_Fps = 50;
    Onizle_Olcek = 100;
}
