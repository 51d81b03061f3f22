#pragma once
#include <QByteArray>
#include <QString>

// Keeps a stored password out of the settings files in clear. The INI value
// becomes "enc1:" + Base64(nonce | ciphertext | tag), AES-256-GCM under a
// random per-user key kept outside the working folder:
// $XDG_CONFIG_HOME/pravio/kasa.key (else ~/.config/pravio/kasa.key), folder
// 0700, file 0600. Another user cannot read that key, so their copy of a
// shared settings file gives an empty password instead of a usable one.
class TSifreKasa {
public:
    // The mark that tells a protected value from a plain one.
    static inline const QString Isaret = QStringLiteral("enc1:");

    // Protected text form of the password; "" stays "" (nothing to hide).
    // Creates the key on first use. Returns "" when no key can be made, so a
    // failure never puts the password in clear into a file.
    static QString Koru(const QString &duz);

    // The password behind a stored value. A value without the mark is an
    // older plain entry and comes back unchanged (Eski = true). A marked
    // value that cannot be opened (other user's key, damaged text) gives ""
    // and a log line; the password itself is never logged.
    static QString Coz(const QString &deger, bool *Eski = nullptr);

    static bool KorumaliMi(const QString &deger);

    // Where the key lives; folder ends with "/".
    static QString AnahtarDizin();
    static QString AnahtarDosya();

private:
    static bool AnahtarOku(QByteArray &anahtar);
    static bool AnahtarOlustur(QByteArray &anahtar);
};
