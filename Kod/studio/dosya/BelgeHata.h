#pragma once
// Why a document could not be read. what() is the detail for the log (English,
// with the cause); the kind picks the message the operator sees.
#include <stdexcept>
#include <string>

enum class TBelgeHataTur {
    Bozuk,        // damaged or unreadable
    Sifreli,      // protected by a password
    YanlisTur,    // the content is not what the extension says
    ProgramYok,   // the converter program is not installed
    ZamanAsimi,   // the converter ran too long and was stopped
    Iptal,        // the operator cancelled
};

class TBelgeHata : public std::runtime_error {
public:
    TBelgeHata(TBelgeHataTur tur, const std::string &ayrinti) : std::runtime_error(ayrinti), FTur(tur) {}
    TBelgeHataTur Tur() const { return FTur; }

private:
    TBelgeHataTur FTur;
};
