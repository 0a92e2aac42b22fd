#pragma once
// The Latin form of Russian tube names: stored names carry the Latin transcription of
// their Cyrillic designation followed by " russ" (6n2p russ for 6Н2П). The table maps
// 22 Cyrillic capitals to Latin letters; the conversion turns lower-case Latin letters
// back into Cyrillic for display.
#include <QChar>
#include <QString>

struct KyrillischZeile {
    unsigned char cp1251; // the letter's byte in the Windows Cyrillic code page
    const char *latein;   // its Latin form
    // The letter itself (in memory every text is Unicode).
    QChar buchstabe() const { return QChar(0x0410 + (cp1251 - 0xC0)); }
};

constexpr int kKyrillischZeilen = 22;
// Rows 0..21 of the letter table; the last row (Э, "ee") is the only two-letter form.
const KyrillischZeile *KyrillischTabelle();

// The Cyrillic form of a Latin text: every "ee" becomes Э, then every lower-case letter
// with a row of its own its Cyrillic capital; every other character stays.
QString KyrillischAusLatein(const QString &latein);

// The Latin part of a stored name marked Russian: cut before " russ", then before
// "_russ"; a name without "russ" (case counts) gives an empty text.
QString KyrillischNameOhneMarke(const QString &name, bool *markiert = nullptr);

// The Cyrillic form of a stored name for display, empty when the name is not marked
// Russian. The Cyrillic table's edits show the conversion until its next activation.
QString KyrillischenNamenErmitteln(const QString &name);
