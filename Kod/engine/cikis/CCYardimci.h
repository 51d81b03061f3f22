#pragma once
// The caption sender, set up and never used: no path of the engine sends a
// caption, so it holds no network object and opens no connection. It keeps
// the request settings and the last caption state, all empty. UI thread.
#include <QString>

class TCCFabYonetim {
public:
    static constexpr const char *Yontem = "POST";
    static constexpr int BaglantiZamanAsimi = 3000;   // ms
    static constexpr int OkumaZamanAsimi = 5000;      // ms

    QString ParamFabURL;
    QString ParamFabApiResource;
    QString SonXml;
    quint32 SonXmlZaman = 0;
    QString AktifMetin;
};
