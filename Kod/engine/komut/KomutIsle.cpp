/*
 * Turns commands of three strings into calls on the target, with replies and log lines going out
 * through the server object. A command enters at SunucuKomutIsle, which runs it through isle or,
 * behind a jump that needs a layout still being built, queues it under its connection number.
 * bekle asks to be called back once that layout has landed, and bekleyenleriIsle then runs the
 * queue in order. isle picks the group handler from a table and refreshes the target after it. The
 * handlers parse numbers with TamSayi, and each decides for itself whether a bad value is replaced
 * or ignored.
 */
#include "engine/komut/KomutIsle.h"

#include <algorithm>

namespace {
const QString KDURUM = QStringLiteral("DURUM");
}

bool TKomutIsleyici::TamSayi(const QString &metin, qint64 &sonuc)
{
    bool ok = false;
    const qint64 d = metin.trimmed().toLongLong(&ok, 10);
    // Empty text, "0x10" and a value beyond 64 bits all fail and leave sonuc as it was, so callers
    // set it beforehand or test the result.
    if (ok)
        sonuc = d;
    return ok;
}

int TKomutIsleyici::GoruntuKalite(const QString &metin)
{
    qint64 q = 0;
    if (!TamSayi(metin, q))
        q = 0;
    // Negative values join 0 here and so mean full quality: "-5" and "abc" give 100, "7" gives 10,
    // "250" gives 100.
    q = std::clamp<qint64>(q, 0, 100);
    if (q == 0)
        return 100;
    if (q < 10)
        return 10;
    return int(q);
}

QByteArray TKomutIsleyici::MimeBase64(const QByteArray &veri)
{
    const QByteArray b64 = veri.toBase64();
    QByteArray s;
    // Two extra bytes for each line break: 150 bytes of data make 200 characters, which need 2
    // breaks (204 in all) and reserve 206.
    s.reserve(b64.size() + b64.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += 76) {
        // The break goes before each line but the first, so the text never ends in one and empty
        // data stays empty.
        if (i > 0)
            s += "\r\n";
        s += b64.mid(i, 76);
    }
    return s;
}

void TKomutIsleyici::gunluk(const QString &metin) { sunucu_.Gunluk(metin); }

void TKomutIsleyici::SunucuKomutIsle(const QString &Komut, const QString &Par1, const QString &Par2, TBaglantiNo no)
{
    // A connection's commands act in the order sent: behind a held jump, they wait too.
    const auto it = bekleyen_.find(no);
    // An entry exists only while a jump is held for this connection; its presence alone makes
    // later commands wait.
    if (it != bekleyen_.end()) {
        // A stop never waits: it acts on what is on air now, and again in its turn, so
        // a speed held before it does not start the text after the jump has landed.
        if (const auto tekrar = durdurur(Komut, Par1, Par2)) {
            // tekrar has to be worked out before this runs: a toggle is judged by the current
            // speed, which this call may change.
            isle(Komut, Par1, Par2, no);
            it->append(*tekrar);
            return;
        }
        it->append({Komut, Par1, Par2});
        return;
    }
    // A jump lands in the layout on its way (ICERIK UYGULA), so it waits for it. The
    // other connections and the keys go on acting on what is on air meanwhile.
    if (Komut == QLatin1String("GIT") && hedef_.DuzenBekliyor()) {
        bekleyen_[no].append({Komut, Par1, Par2});
        // Only after the append, since the callback may run at once and must find the command in
        // the list.
        bekle(no);
        return;
    }
    isle(Komut, Par1, Par2, no);
}

std::optional<TKomutIsleyici::TBekleyen> TKomutIsleyici::OndenDurdur(const QString &Komut, const QString &Par1,
                                                                     const QString &Par2, TBaglantiNo no)
{
    const auto tekrar = durdurur(Komut, Par1, Par2);
    if (tekrar)
        isle(Komut, Par1, Par2, no);
    return tekrar;
}

// A layout callback already asked for still comes, but it then takes an empty list and does
// nothing.
void TKomutIsleyici::BaglantiBitti(TBaglantiNo no) { bekleyen_.remove(no); }

bool TKomutIsleyici::DurdurabilirMi(const QString &Komut, const QString &Par1, const QString &Par2)
{
    if (Komut == QLatin1String("PROMPTER")) {
        qint64 hiz = 0;
        // A failed parse also leaves hiz at 0, so TamSayi must succeed before the zero counts:
        // "HIZ 0" may be a stop, "HIZ abc" is not.
        return Par1 == QLatin1String("DURDUR") || Par1 == QLatin1String("BASLADUR")
               || (Par1 == QLatin1String("HIZ") && TamSayi(Par2, hiz) && hiz == 0);
    }
    return Komut == QLatin1String("YAYIN") && Par1 == QLatin1String("EKRANBOS") && Par2 == QLatin1String("1");
}

std::optional<TKomutIsleyici::TBekleyen> TKomutIsleyici::durdurur(const QString &Komut, const QString &Par1,
                                                                  const QString &Par2) const
{
    if (!DurdurabilirMi(Komut, Par1, Par2))
        return std::nullopt;
    if (Par1 == QLatin1String("BASLADUR")) {
        // a toggle that stops now is, in its turn, a stop (not a second toggle)
        if (hedef_.PrompterHiz() == 0)
            return std::nullopt;
        return TBekleyen{Komut, QStringLiteral("DURDUR"), QString()};
    }
    // These name a state, not a change, so they can be repeated unchanged.
    return TBekleyen{Komut, Par1, Par2};
}

void TKomutIsleyici::bekle(TBaglantiNo no)
{
    // The layout may land after this object has gone. canli_ dies with it, so the expired pointer
    // keeps the callback from using a dead this.
    const std::weak_ptr<int> canli = canli_;
    hedef_.DuzendenSonra([this, canli, no] {
        if (!canli.expired())
            bekleyenleriIsle(no);
    });
}

void TKomutIsleyici::bekleyenleriIsle(TBaglantiNo no)
{
    // The entry leaves the hash before anything runs, and the loop works on its own list, so
    // putting the rest back below does not disturb it.
    const QVector<TBekleyen> liste = bekleyen_.take(no);
    for (qsizetype i = 0; i < liste.size(); ++i) {
        const TBekleyen &k = liste[i];
        // With GIT, ICERIK UYGULA, GIT held, the second GIT can find a new rebuild pending at i =
        // 2; mid(2) then goes back with that jump at its front.
        if (k.Komut == QLatin1String("GIT") && hedef_.DuzenBekliyor()) {
            // a command before it started another rebuild: the rest waits for that one
            bekleyen_.insert(no, liste.mid(i));
            bekle(no);
            return;
        }
        isle(k.Komut, k.Par1, k.Par2, no);
    }
}

void TKomutIsleyici::isle(const QString &Komut, const QString &Par1, const QString &Par2, TBaglantiNo no)
{
    using Grup = void (TKomutIsleyici::*)(const QString &, const QString &, TBaglantiNo);
    static const struct {
        const char *ad;
        Grup grup;
    } gruplar[] = {
        {"DURUM", &TKomutIsleyici::SunucuKomutIsle_Durum},     {"ONIZLE", &TKomutIsleyici::SunucuKomutIsle_Onizle},
        {"GORUNUM", &TKomutIsleyici::SunucuKomutIsle_Gorunum}, {"PROMPTER", &TKomutIsleyici::SunucuKomutIsle_Prompter},
        {"GIT", &TKomutIsleyici::SunucuKomutIsle_Git},         {"YAYIN", &TKomutIsleyici::SunucuKomutIsle_Yayin},
        {"SPOT", &TKomutIsleyici::SunucuKomutIsle_Spot},       {"TUS", &TKomutIsleyici::SunucuKomutIsle_Tus},
        {"PROGRAM", &TKomutIsleyici::SunucuKomutIsle_Program}, {"ICERIK", &TKomutIsleyici::SunucuKomutIsle_Icerik},
    };
    for (const auto &g : gruplar) {
        if (Komut == QLatin1String(g.ad)) {
            (this->*g.grup)(Par1, Par2, no);
            // Runs even when the handler ignored an unknown parameter or a bad value.
            hedef_.Yenile();
            return;
        }
    }
    // The name comes from the client, so only its first 64 characters reach the log.
    gunluk(QStringLiteral("Unknown command ignored: ") + Komut.left(64));
}

// Both parameters and the connection number are ignored: one client's request sends the status to
// all of them.
void TKomutIsleyici::SunucuKomutIsle_Durum(const QString &, const QString &, TBaglantiNo) { DurumGonder(); }

void TKomutIsleyici::DurumGonder()
{
    sunucu_.IstemcilereGonder(KDURUM, QStringLiteral("BILGI"), DurumBelgeOlustur(hedef_.DurumBilgi()).toUtf8());
}

void TKomutIsleyici::SunucuKomutIsle_Onizle(const QString &Par1, const QString &Par2, TBaglantiNo)
{
    if (Par1 == QLatin1String("AKTIF")) {
        hedef_.OnizleAktifYap(Par2 == QLatin1String("1"));
    } else if (Par1 == QLatin1String("FPS")) {
        qint64 fps = 0;
        // Text that is no number gives 60, but a number too low is clamped: "0" gives 15.
        if (!TamSayi(Par2, fps))
            fps = 60;
        hedef_.OnizleFpsYap(int(std::clamp<qint64>(fps, 15, 60)));
    }
}

void TKomutIsleyici::SunucuKomutIsle_Gorunum(const QString &Par1, const QString &Par2, TBaglantiNo)
{
    if (Par1 == QLatin1String("ZEMINRENK")) {
        qint64 renk = 0;
        if (!TamSayi(Par2, renk)) {
            gunluk(QStringLiteral("GORUNUM ZEMINRENK: not a number, colour 0"));
            renk = 0;
        }
        // Keeps the low 32 bits, so signed and unsigned forms of a colour agree: -16777216 and
        // 4278190080 both give 0xFF000000.
        hedef_.ZeminRenkYap(quint32(quint64(renk) & 0xFFFFFFFFu));
    } else if (Par1 == QLatin1String("ISARETCI")) {
        TKomutHedef::TIsaretciDurum d = hedef_.IsaretciDurum();
        const bool goster = Par2 == QLatin1String("1") || Par2 == QLatin1String("2");
        const bool sagda = Par2 == QLatin1String("2");
        // The pointer is set up again only on a real change. d is a copy of the whole state, so
        // writing it back keeps Marjin.
        if (d.Goster != goster || d.Sagda != sagda) {
            d.Goster = goster;
            d.Sagda = sagda;
            hedef_.IsaretciDurumYaz(d);
            hedef_.IsaretciAyarla(false);
        }
    } else if (Par1 == QLatin1String("MARJIN")) {
        qint64 m = 0;
        if (!TamSayi(Par2, m))
            m = 0;
        // Clamped while still 64 bits wide, so 5000000000 becomes 500 and is not cut to some other
        // int.
        const int marjin = int(std::clamp<qint64>(m, 0, 500));
        TKomutHedef::TIsaretciDurum d = hedef_.IsaretciDurum();
        if (d.Marjin != marjin) {
            d.Marjin = marjin;
            hedef_.IsaretciDurumYaz(d);
            hedef_.IsaretciAyarla(false);
        }
    }
}

void TKomutIsleyici::SunucuKomutIsle_Prompter(const QString &Par1, const QString &Par2, TBaglantiNo)
{
    if (Par1 == QLatin1String("BASLAT")) {
        hedef_.PrompterBaslat();
    } else if (Par1 == QLatin1String("DURDUR")) {
        hedef_.PrompterDurdur();
    } else if (Par1 == QLatin1String("BASLADUR")) {
        hedef_.HareketBaslaDur();
    } else if (Par1 == QLatin1String("HIZ")) {
        qint64 hiz = 0;
        if (!TamSayi(Par2, hiz)) {
            // Ignored; the connection stays (a lost connection would go
            // unnoticed by the Studio).
            gunluk(QStringLiteral("PROMPTER HIZ: '%1' is not a whole number, ignored").arg(Par2.left(32)));
            // Falling back to 0, as other commands do, would stop the text on air because of a
            // typing error.
            return;
        }
        hedef_.SetPrompterHiz(double(std::clamp<qint64>(hiz, -15, 15)));
    } else if (Par1 == QLatin1String("SIFIRLA")) {
        // Stops first, so the text is not still scrolling when it is put back to 0.
        hedef_.PrompterDurdur();
        hedef_.SetPrompterKonum(0);
    }
}

void TKomutIsleyici::SunucuKomutIsle_Git(const QString &Par1, const QString &Par2, TBaglantiNo)
{
    if (Par1 == QLatin1String("BAS")) {
        hedef_.BelgeBas();
    } else if (Par1 == QLatin1String("SON")) {
        hedef_.BelgeSon();
    } else if (Par1 == QLatin1String("ONCEKI")) {
        hedef_.HaberOnceki();
    } else if (Par1 == QLatin1String("SONRAKI")) {
        hedef_.HaberSonraki();
    } else if (Par1 == QLatin1String("BASLIK")) {
        // Comes before the lookup, so the text stops even when the id is not found; IMLEC below
        // stops it only when there is a marker.
        hedef_.SetPrompterHiz(0);
        const double y = hedef_.BaslikKonumBul(Par2);
        // An id that no header carries leaves the text where it is.
        if (y != -1)
            hedef_.SetPrompterKonum(-y);
    } else if (Par1 == QLatin1String("TASIYUKARI")) {
        hedef_.SayfaYukariTasi();
    } else if (Par1 == QLatin1String("TASIASAGI")) {
        hedef_.SayfaAsagiTasi();
    } else if (Par1 == QLatin1String("KONUM")) {
        qint64 n = 0;
        if (!TamSayi(Par2, n)) {
            gunluk(QStringLiteral("GIT KONUM: '%1' is not a whole number, ignored").arg(Par2.left(32)));
            return;
        }
        // Par2 is a percentage of the text height plus one window height, and positions go
        // negative further down: 50 with heights 3000 and 1000 gives -2000.
        hedef_.SetPrompterKonum(-(double(n) / 100.0) * (hedef_.KayanBlokYukseklik() + hedef_.PencereYukseklik()));
    } else if (Par1 == QLatin1String("IMLEC")) {
        const double y = hedef_.KonumImlec();
        if (y != -1) {
            hedef_.SetPrompterHiz(0);
            // Brings the marker to the arrow's lower edge: an edge at 400 and a marker at 1500
            // give position -1100.
            hedef_.SetPrompterKonum(hedef_.IsaretciOkAlt() - y);
        }
    }
}

void TKomutIsleyici::SunucuKomutIsle_Yayin(const QString &Par1, const QString &Par2, TBaglantiNo no)
{
    if (Par1 == QLatin1String("MONITOR")) {
        hedef_.EkranMonitorTasi();
    } else if (Par1 == QLatin1String("EKRANBOS")) {
        hedef_.BosEkranYap(Par2 == QLatin1String("1"));
    } else if (Par1 == QLatin1String("GORUNTU")) {
        // GoruntuKodla runs while the arguments are evaluated, so the picture is the one on air at
        // this command; only the encoding happens later.
        sunucu_.IstemciyeSonraGonder(no, QStringLiteral("YAYIN"), QStringLiteral("GORUNTU"),
                                     hedef_.GoruntuKodla(GoruntuKalite(Par2)));
    }
}

void TKomutIsleyici::SunucuKomutIsle_Spot(const QString &Par1, const QString &Par2, TBaglantiNo)
{
    hedef_.SpotKomut(Par1, Par2);
}

TKomutIsleyici::TTus TKomutIsleyici::TusCoz(const QString &Par1, const QString &Par2)
{
    qint64 tus = 0;
    if (!TamSayi(Par1, tus))
        tus = 0;
    // Only the low 16 bits count, so 65601 gives 65. Par2 is compared as a whole, so Ctrl and
    // Shift are never both set.
    return {quint16(quint64(tus) & 0xFFFF), Par2 == QLatin1String("CTRL"), Par2 == QLatin1String("SHIFT")};
}

void TKomutIsleyici::SunucuKomutIsle_Tus(const QString &Par1, const QString &Par2, TBaglantiNo)
{
    const TTus t = TusCoz(Par1, Par2);
    hedef_.TusKomut(t.vk, t.ctrl, t.shift);
}

void TKomutIsleyici::SunucuKomutIsle_Program(const QString &Par1, const QString &, TBaglantiNo)
{
    // Only switches the preview off; KAPAT is the one that closes the program.
    if (Par1 == QLatin1String("CIKIS"))
        hedef_.OnizleAktifYap(false);
    else if (Par1 == QLatin1String("KAPAT"))
        hedef_.ProgramKapat();
}

void TKomutIsleyici::SunucuKomutIsle_Icerik(const QString &Par1, const QString &Par2, TBaglantiNo no)
{
    // satirIsle has already decoded Par2 from Base64, while GETIR below has to encode its own
    // reply.
    if (Par1 == QLatin1String("YAZI")) {
        hedef_.IcerikYazi(Par2);
    } else if (Par1 == QLatin1String("STIL")) {
        hedef_.IcerikStil(Par2);
    } else if (Par1 == QLatin1String("GETIR")) {
        sunucu_.IstemciyeGonder(no, QStringLiteral("ICERIK"), QStringLiteral("YAZI"),
                                MimeBase64(hedef_.IcerikMetin().toUtf8()));
    } else if (Par1 == QLatin1String("SIL")) {
        hedef_.IcerikSil();
    } else if (Par1 == QLatin1String("UYGULA")) {
        // Starts the rebuild that later GIT commands wait for in SunucuKomutIsle.
        hedef_.IcerikUygula();
    }
}
