#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <cstdio>

// The operator window is not built yet: start the prompter engine beside this
// program and wait for it.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "PravioStudio: the operator window is not available yet; starting PravioEngine.\n");
    const QString engine = QCoreApplication::applicationDirPath() + "/PravioEngine";
    return QProcess::execute(engine, {});
}
