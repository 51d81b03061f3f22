#include "jogreg/JogKayit.h"

#include <QApplication>
#include <QCoreApplication>
#include <memory>

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QString::fromLatin1(DialbridgeBaslik));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0.0.0"));
    // The elevated run has no display: it only writes or removes the rule. A
    // run without one tells its result on standard error.
    const bool kutu = argc <= 1 && JogKutuGosterilir();
    std::unique_ptr<QCoreApplication> app;
    if (kutu)
        app = std::make_unique<QApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList argumanlar = app->arguments();
    argumanlar.removeFirst();
    return DialbridgeRegCalistir(argumanlar, JogMesajGoster, kutu);
}
