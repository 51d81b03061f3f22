#pragma once
// The one figure the Studio and the engine agree on: the largest script that
// can go on air. The Studio opens no script larger and sends none; the engine
// reads a command line long enough to carry it ("ICERIK YAZI" with the
// script's Base64) and drops longer ones; what waits for a peer is bounded so
// that the engine's reply with the script ("ICERIK GETIR") fits. Each bound
// stays finite: a client can make the engine hold one such line at a time.
#include <QtGlobal>

namespace BetikSinir {

// UTF-8 bytes of the script (the editor's whole document as sent).
inline constexpr qint64 BetikEnCok = 40LL * 1024 * 1024;

// Characters of the standard Base64 of n bytes, without line breaks.
constexpr qint64 Base64Boy(qint64 n) { return (n + 2) / 3 * 4; }

// A command line without its line end: "ICERIK YAZI " and the script's
// Base64, with room for the blank and CR around it.
inline constexpr qint64 SatirEnCok = Base64Boy(BetikEnCok) + 64;

// The engine's reply with the script: Base64 with CR LF after every 76
// characters, inside its reply element.
inline constexpr qint64 YanitEnCok = Base64Boy(BetikEnCok) / 76 * 78 + 78 + 256;

}   // namespace BetikSinir
