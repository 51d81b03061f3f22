#pragma once
// A private home with the Studio's settings record read from its files, as at
// a program start; Yukle() starts the program again.
#include "Yardimci/Ayar.h"
#include "Yardimci/AyarOrtak.h"
#include "support/GeciciEv.h"

#include <memory>

class AyarluTest : public GeciciEvTest {
protected:
    std::unique_ptr<TAyar> a;

    void SetUp() override
    {
        GeciciEvTest::SetUp();
        Yukle();
    }
    void TearDown() override
    {
        AyarOrtakKaydet(nullptr);
        a.reset();
        GeciciEvTest::TearDown();
    }
    void Yukle()
    {
        AyarOrtakKaydet(nullptr);
        a = std::make_unique<TAyar>();
        AyarlarBaslat(*a);
        a->Init();
        a->AyarlariGetir();
    }
};
