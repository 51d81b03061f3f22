#pragma once
// The object the editor page talks to over the web channel. Every message is
// one JSON text, so messages arrive in the order the page sent them.
// UI thread only. The editor's flush waits for them in a loop of its own, so
// Geldi is emitted inside that loop as well as from the main one.

#include <QJsonObject>
#include <QObject>
#include <QStringList>

class TEditorKopru : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE void mesaj(const QString &json);
    // Holds the page's messages back (a page that does not answer, for
    // tests); released, they arrive in order.
    void Tut(bool tut);
signals:
    void Geldi(const QJsonObject &mesaj);

private:
    void Ilet(const QString &json);
    bool FTut = false;
    QStringList FTutulan;
};
