/*
 * Gathers what is known about the graphics adapter and keeps it in GpuBilgi for the rest of the
 * run. The description comes from the OpenGL renderer text, while ids and memory come from the
 * card's files under sysfs. Create stores only the description and the name of the chosen
 * presentation path.
 */
#include "engine/cikis/GpuYardimci.h"

#include "engine/cikis/SunumSecim.h"

#include <QDir>
#include <QFile>

TGpuBilgi GpuBilgi;

namespace {

QString satirOku(const QString &yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.read(256)).trimmed();
}

// A "0x" prefix selects hexadecimal, so "0x1002" gives 4098; other text is read as decimal. A
// missing file or unreadable number gives 0, which DrmOku takes as no card when it is the vendor.
quint64 sayiOku(const QString &yol)
{
    bool ok = false;
    const QString m = satirOku(yol);
    const quint64 d = m.startsWith(QLatin1String("0x")) ? m.mid(2).toULongLong(&ok, 16) : m.toULongLong(&ok, 10);
    return ok ? d : 0;
}

QString glRendererOku()
{
    // one probe context per run, shared with the choice of the output surface
    return TSunumSecim::GlDurum().Renderer;
}

}   // namespace

// Trimming comes first, so leading blanks do not use up the 128 characters.
QString TGpuUtil::AciklamaKisalt(const QString &metin) { return metin.trimmed().left(128); }

void TGpuUtil::DrmOku(TGpuAdapterInfo &bilgi, const QString &sysfsKok)
{
    QDir drm(sysfsKok + QStringLiteral("/class/drm"));
    QStringList kartlar = drm.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &kart : kartlar) {
        if (kart.contains(QLatin1Char('-')))   // connectors like card0-HDMI-A-1
            continue;
        const QString aygit = drm.filePath(kart) + QStringLiteral("/device/");
        const quint64 uretici = sayiOku(aygit + QStringLiteral("vendor"));
        if (uretici == 0)
            continue;
        bilgi.VendorId = quint32(uretici);
        bilgi.DeviceId = quint32(sayiOku(aygit + QStringLiteral("device")));
        // amdgpu reports its memory; other drivers do not, which leaves 0.
        bilgi.DedicatedVideoMemory = sayiOku(aygit + QStringLiteral("mem_info_vram_total"));
        bilgi.SharedSystemMemory = sayiOku(aygit + QStringLiteral("mem_info_gtt_total"));
        // Only a fallback for a missing renderer text; ids are padded to four digits, so 0x10de
        // and 0x1f give "PCI 10de:001f".
        if (bilgi.Description.isEmpty())
            bilgi.Description = QStringLiteral("PCI %1:%2")
                                    .arg(bilgi.VendorId, 4, 16, QLatin1Char('0'))
                                    .arg(bilgi.DeviceId, 4, 16, QLatin1Char('0'));
        return;
    }
}

TGpuAdapterInfo TGpuUtil::MevcutGPU()
{
    TGpuAdapterInfo bilgi;
    // Set before DrmOku, which fills in a description only where it finds none.
    bilgi.Description = AciklamaKisalt(glRendererOku());
    DrmOku(bilgi, QStringLiteral("/sys"));
    return bilgi;
}

void TGpuUtil::Create()
{
    if (GpuBilgi.Acildi)
        return;
    // Set before reading, so an empty result is not read again either.
    GpuBilgi.Acildi = true;
    GpuBilgi.EkranKarti = MevcutGPU().Description;
    GpuBilgi.Sunum = TSunumSecim::YolAdi(TSunumSecim::Karar().Yol);
}
