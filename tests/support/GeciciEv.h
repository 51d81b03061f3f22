#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A private HOME for one test: HOME, PRAVIO_HOME, the XDG folders and the
// session bus address point into a fresh temporary folder, restored afterwards.
class GeciciEv {
public:
    GeciciEv();
    ~GeciciEv();
    GeciciEv(const GeciciEv &) = delete;
    GeciciEv &operator=(const GeciciEv &) = delete;

    QString kok() const;       // the temporary HOME, ends with "/"
    QString calisma() const;   // PRAVIO_HOME, ends with "/"
    QString yol(const QString &goreli) const { return kok() + goreli; }

private:
    std::unique_ptr<QTemporaryDir> dizin_;
    struct Eski {
        QByteArray ad;
        QByteArray deger;
        bool vardi;
    };
    std::vector<Eski> eski_;
    void ayarla(const char *ad, const QString &deger);
};

// Fixture form: each test gets its own HOME.
class GeciciEvTest : public ::testing::Test {
protected:
    std::unique_ptr<GeciciEv> ev;
    void SetUp() override { ev = std::make_unique<GeciciEv>(); }
    void TearDown() override { ev.reset(); }
};
