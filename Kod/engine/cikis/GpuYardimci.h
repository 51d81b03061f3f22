#pragma once
#include <QString>
#include <QtGlobal>

// Description of the graphics adapter the engine draws on.
struct TGpuAdapterInfo {
    QString Description;   // at most 128 characters
    quint32 VendorId = 0;
    quint32 DeviceId = 0;
    qint64 Luid = 0;   // no such id on Linux: stays 0
    int AdapterIndex = 0;
    quint64 DedicatedVideoMemory = 0;   // bytes
    quint64 DedicatedSystemMemory = 0;
    quint64 SharedSystemMemory = 0;
};

struct TGpuBilgi {
    bool Acildi = false;   // the adapter has been read
    QString EkranKarti;    // its description
    QString Sunum;         // how the engine window presents: "OpenGL" or "raster"
};

// Read once per run (UI thread), shown on the information panel.
extern TGpuBilgi GpuBilgi;

class TGpuUtil {
public:
    // Reads the adapter into GpuBilgi on the first call; later calls do nothing.
    static void Create();
    // The OpenGL renderer string of a context on the default screen, with the
    // PCI ids and memory of the first DRM card. Empty when neither is there.
    static TGpuAdapterInfo MevcutGPU();

    // Parts that tests drive directly: the DRM card under sysfsKok
    // ("/sys" normally) and the description from a renderer text.
    static void DrmOku(TGpuAdapterInfo &bilgi, const QString &sysfsKok);
    static QString AciklamaKisalt(const QString &metin);
};
