#pragma once

#include <QImage>
#include <QTextDocument>

// A QTextDocument that loads embedded (data:) images only; the script never
// makes it read a file or the network. Each thread lays out in a document of its own.
class TKayanMetinBelge : public QTextDocument {
public:
    using QTextDocument::QTextDocument;
    static QImage VeriResimCoz(const QString &Adres);

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};
