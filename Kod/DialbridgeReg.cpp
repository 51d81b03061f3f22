#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::fprintf(stderr, "DialbridgeReg: jog-device registration is not available yet.\n");
    return 1;
}
