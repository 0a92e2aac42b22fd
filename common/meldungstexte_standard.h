#pragma once
// The built-in German defaults of the message text table (generated table).

struct StandardText {
    int nummer;
    const char *text; // UTF-8
};

extern const StandardText kStandardTexte[];
extern const int kStandardTexteAnzahl;

// The entry that holds the start of the tips line; the address of the tips page follows it.
constexpr int kTippsEintrag = 872;
