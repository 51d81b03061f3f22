#include "newsroom/BekleyenIsHavuz.h"

#include <QThreadPool>

QThreadPool *BekleyenIsHavuz()
{
    static QThreadPool *havuz = [] {
        // Its threads mostly wait on the network, so their number is not the cores'.
        auto *h = new QThreadPool;
        h->setMaxThreadCount(16);
        return h;
    }();
    return havuz;
}
