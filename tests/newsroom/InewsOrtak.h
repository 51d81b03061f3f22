#pragma once
// Story fixtures shared by the newsroom tests.
#include "Yardimci/Ayar.h"

#include "support/SahteFtp.h"

#include <QString>

// A listing line as an iNews server writes it; `surum` stands for the
// modification stamp, so an edited story gets a new line.
inline QString inewsSatir(int no, const QString &ad, int surum = 1)
{
    return QString("-rw-r--r-- 1 news news 1234 2026-12-16 12:00:%1 %2:%3:66321A0B %4")
        .arg(surum % 60, 2, 10, QChar('0'))
        .arg(QString("%1").arg(no, 8, 16, QChar('0')).toUpper())
        .arg(surum, 8, 16, QChar('0'))
        .arg(ad);
}

inline QString inewsKod(int no) { return QString("%1").arg(no, 8, 16, QChar('0')).toUpper(); }

inline QByteArray inewsHikaye(const QString &baslik, const QString &govde, const QString &sayfa = QString())
{
    QString s = "<nsml version=\"-//AVID//DTD NSML 1.0//EN\">\n<head><storyid>id-" + baslik
                + "</storyid><meta words=90 rate=180 float></head>\n<fields>";
    if (!sayfa.isEmpty())
        s += "<f id=page-number>" + sayfa + "</f>";
    s += "<f id=title>" + baslik + "</f><f id=presenter>ANNA</f></fields>\n<body>" + govde + "</body>\n</nsml>\n";
    return s.toUtf8();
}

// `n` stories "Story 1".. in queue `dizin`.
inline void inewsKuyruk(SahteFtp &ftp, const QString &dizin, int n)
{
    ftp.dizin(dizin);
    for (int i = 1; i <= n; ++i)
        ftp.hikaye(dizin, inewsSatir(i, QString("STORY %1").arg(i)), inewsKod(i),
                   inewsHikaye(QString("Story %1").arg(i), QString("<p>Text %1</p>").arg(i)));
}

// The settings' iNews server: that one, with the user the fixtures' stories
// are served to, on plain passive FTP.
inline void inewsSunucu(const SahteFtp &ftp)
{
    Ayar.INews.Adres = "127.0.0.1";
    Ayar.INews.Port = ftp.port();
    Ayar.INews.Kullanici = "news";
    Ayar.INews.Parola = "gizli";
    Ayar.INews.FtpPassive = true;
    Ayar.INews.FtpSecure = false;
}
