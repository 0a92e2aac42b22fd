#pragma once
// The sound test of a batch run: while the tube warms up the tester's sound-test relay
// (command 24) is switched in and the operator judges what is heard when the tube is
// tapped; the verdict becomes a line of the remarks memo and the sound-test remarks.
#include <QString>

// The operator's verdict as the remarks window holds it.
struct SoundtestUrteil {
    bool ok = true;
    bool geraeusche = false;  // "Krachgeräusche"
    bool rauschen = false;    // "Rauschen"
    bool mikrofonie = false;  // "Mikrofonie"
    QString sonstiges;        // free text
};

// The captions of the window's verdict controls (a language file may change them).
struct SoundtestBeschriftungen {
    QString ok = QStringLiteral("Soundtest o.k.");
    QString nichtOk = QStringLiteral("Soundtest nicht o.k.");
    QString geraeusche = QStringLiteral("Krachgeräusche");
    QString rauschen = QStringLiteral("Rauschen");
    QString mikrofonie = QStringLiteral("Mikrofonie");
};

// The remarks line: the o.k. caption, or the not-o.k. caption + ": " and the ticked boxes
// and the free text, separated by ", ". urteil gets the caption of the verdict.
QString SoundtestZeile(const SoundtestUrteil &u, const SoundtestBeschriftungen &b, QString *urteil = nullptr);
