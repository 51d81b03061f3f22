#pragma once
// Five stories typed into the editor at about 25 keys a second, as an operator
// types ahead of a slow Studio: each a line made a header with Shift+Home and
// H, then two lines with a phrase bolded with B. Test thread; the caret is
// already where the typing goes and the view has the focus.
#include "studio/editor/BetikEditor.h"

#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <QWebEngineView>

struct TOnundenYazim {
    QStringList basliklar;   // the header texts, in order
    QStringList parcalar;    // what the document holds, in order (spaces as typed)

    explicit TOnundenYazim(TBetikEditor *editor)
    {
        QWidget *yazim = editor->Gorunum()->focusProxy();
        auto *h = editor->findChild<QToolButton *>("MenuDigerBicimBaslik");
        auto *b = editor->findChild<QToolButton *>("MenuBUIBold");
        if (!yazim || !h || !b)
            return;
        auto yaz = [&](const QString &metin) {
            for (const QChar c : metin) {
                QTest::keyClick(yazim, c.toLatin1());
                QTest::qWait(40);
            }
        };
        auto tus = [&](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(yazim, k, m);
            QTest::qWait(40);
        };
        for (int i = 1; i <= 5; ++i) {
            const QString baslik = QStringLiteral("Story %1 opens").arg(i);
            yaz(baslik);
            tus(Qt::Key_Home, Qt::ShiftModifier);
            h->click();
            yaz(QStringLiteral("The council voted %1 to two.").arg(i));
            tus(Qt::Key_Return);
            yaz(QStringLiteral("The new bridge "));
            b->click();
            yaz(QStringLiteral("opens %1").arg(i));
            b->click();
            yaz(QStringLiteral(" soon."));
            tus(Qt::Key_Return);
            basliklar << baslik;
            parcalar << QStringLiteral("<h1> ") + baslik + "</h1>"
                     << QStringLiteral("The council voted %1 to two.").arg(i)
                     << QStringLiteral("The new bridge <b>opens %1</b> soon.").arg(i);
        }
    }
    bool Tamam() const { return basliklar.size() == 5; }
    // The parts `metin` lacks or holds out of order; empty when all are there in order.
    QStringList Eksikler(const QString &metin) const
    {
        QStringList eksik;
        qsizetype yer = 0;
        for (const QString &p : parcalar) {
            const qsizetype n = metin.indexOf(p, yer);
            if (n < 0)
                eksik << p;
            else
                yer = n + p.size();
        }
        return eksik;
    }
};
