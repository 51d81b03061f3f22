#pragma once
// Answers the Studio's message boxes and questions for a test and records them.
#include "Yardimci/MesajServis.h"

#include <QStringList>
#include <deque>
#include <memory>

class SahteMesaj : public TMesajServis {
public:
    QStringList bilgiler, sorular, metinSorulari;
    QStringList hatalar;                // the error boxes, which are in bilgiler too
    // The error boxes that do not wait (also in bilgiler and hatalar) and are still open.
    std::shared_ptr<QStringList> acikBilgiler = std::make_shared<QStringList>();
    std::deque<TMesajCevap> cevaplar;   // next answers; empty: No
    QString girilecek;                  // for MetinSor
    bool metinTamam = true;
    QString kaydetYolu;     // for DosyaKaydetSor; empty: Cancel
    QString acYolu;         // for DosyaAcSor; empty: Cancel
    QStringList oneriler;   // the suggested path each file dialog came with

    SahteMesaj() { MesajServisAta(this); }
    ~SahteMesaj() override { MesajServisAta(nullptr); }

    void Bilgi(QWidget *, const QString &metin) override { bilgiler << metin; }
    void Hata(QWidget *, const QString &metin) override
    {
        bilgiler << metin;
        hatalar << metin;
    }
    std::function<void()> HataBeklemeden(QWidget *, const QString &metin) override
    {
        bilgiler << metin;
        hatalar << metin;
        *acikBilgiler << metin;
        return [acik = std::weak_ptr<QStringList>(acikBilgiler), metin] {
            if (const auto a = acik.lock())
                a->removeOne(metin);
        };
    }
    TMesajCevap Sor(QWidget *, const QString &metin, bool) override
    {
        sorular << metin;
        if (cevaplar.empty())
            return TMesajCevap::Hayir;
        const TMesajCevap c = cevaplar.front();
        cevaplar.pop_front();
        return c;
    }
    bool MetinSor(QWidget *, const QString &baslik, const QString &, bool, QString &metin) override
    {
        metinSorulari << baslik;
        metin = girilecek;
        return metinTamam;
    }
    bool DosyaKaydetSor(QWidget *, const QString &, const QString &, QString &yol) override
    {
        oneriler << yol;
        if (kaydetYolu.isEmpty())
            return false;
        yol = kaydetYolu;
        return true;
    }
    bool DosyaAcSor(QWidget *, const QString &, const QString &, QString &yol) override
    {
        oneriler << yol;
        if (acYolu.isEmpty())
            return false;
        yol = acYolu;
        return true;
    }
};
