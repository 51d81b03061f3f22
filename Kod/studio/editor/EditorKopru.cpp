/*
 * Takes JSON texts from the page, queues or parses them, and emits Geldi for each that holds an
 * object; other input is dropped silently.
 */
#include "studio/editor/EditorKopru.h"

#include <QJsonDocument>

void TEditorKopru::mesaj(const QString &json)
{
    if (FTut)
        FTutulan.append(json);
    else
        Ilet(json);
}

void TEditorKopru::Tut(bool tut)
{
    FTut = tut;
    // FTut is read again each round, since a Geldi handler may call Tut(true) and the rest must
    // then stay queued.
    while (!FTut && !FTutulan.isEmpty())
        Ilet(FTutulan.takeFirst());
}

void TEditorKopru::Ilet(const QString &json)
{
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (d.isObject())
        emit Geldi(d.object());
}
