#pragma once
// The preview writer. The Studio's preview captures the engine window, so the
// writer only keeps what the Studio sets over the command protocol: it opens
// no shared memory and sends no picture. UI thread.
#include <QtGlobal>

class TOnizleTemel {
public:
    bool Aktif = false;

protected:
    quintptr FMap = 0;   // no mapping is ever made
    void *FBellek = nullptr;
};

class TOnizleYazici : public TOnizleTemel {
public:
    int FPS() const { return FFps; }
    // 1 or more; a smaller value counts as 1 so the interval stays defined.
    void SetFPS(int Value);
    qint64 KareNo() const { return FKareNo; }
    qint64 Interval() const { return FInterval; }

private:
    qint64 FPerfFreq = 0;
    qint64 FInterval = 0;
    int FFps = 0;
    qint64 FKareNo = 0;
};
