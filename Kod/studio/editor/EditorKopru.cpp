#include "studio/editor/EditorKopru.h"

#include <QJsonDocument>

void TEditorKopru::mesaj(const QString &json)
{
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (d.isObject())
        emit Geldi(d.object());
}
