#pragma once
// The shared-memory preview channel from the engine. It is not used: the
// preview captures the engine's window instead. The reader exists, maps
// nothing and reads nothing.
#include <QImage>

class TOnizleTemel {
public:
    virtual ~TOnizleTemel() = default;
    void *FMap = nullptr;
    void *FBellek = nullptr;
    bool Aktif = false;
};

class TOnizleOkuyucu : public TOnizleTemel {
public:
    quint32 FSonSiraNo = 0;
    quint32 FFpsZaman = 0;
    int FFpsSayac = 0;
    int FPS = 0;

    // No channel: never connects, never gives a picture.
    bool Baglan() { return false; }
    bool ResimOku(QImage &) { return false; }
};
