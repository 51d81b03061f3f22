#pragma once
// xdotool, for what the tests ask of other programs' windows on the X server.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// Its output, empty unless it ran and succeeded; *tamam: it ran and succeeded.
inline QString xdotoolCikti(const QStringList &arg, bool *tamam = nullptr)
{
    QProcess x;
    x.start("xdotool", arg);
    const bool t = x.waitForFinished(5000) && x.exitStatus() == QProcess::NormalExit && x.exitCode() == 0;
    if (tamam)
        *tamam = t;
    return t ? QString::fromLatin1(x.readAllStandardOutput()).trimmed() : QString();
}

// It ran and succeeded.
inline bool xdotool(const QStringList &arg)
{
    bool t = false;
    xdotoolCikti(arg, &t);
    return t;
}

// -1 when the window is not there.
inline int pencereGenislik(const QString &kimlik)
{
    const QRegularExpressionMatch m =
        QRegularExpression("WIDTH=(\\d+)").match(xdotoolCikti({"getwindowgeometry", "--shell", kimlik}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}
