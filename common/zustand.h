#pragma once
// Program-wide state of the common library. Every program has one instance; tests reset
// it with bibliothekZuruecksetzen(). Each group of routines keeps its fields in its own
// block below.
#include <QChar>
#include <QString>
#include <QStringList>


#ifndef VALDRIX_TRACE
#define VALDRIX_TRACE 0 // the build-time trace switch: off in the delivered programs
#endif

struct BibliothekZustand {
    // Tagged value files: status of the last read (0 or -1).
    int lesestatus = 0;

    // Text and number helpers.
    QString textPuffer;          // the shared text buffer, at most 254 characters
    int nachkommastellen = 2;    // decimals of DoubleNachPuffer
    qint32 csvPruefsumme = 0;    // running CSV checksum (wraps)
    QChar dezimalTrenner = QLatin1Char(',');   // locale's decimal separator
    QChar tausenderTrenner = QLatin1Char('.'); // locale's thousands separator

    // Dates, computer and user.
    int tag = 0;
    int monat = 0;
    int jahr = 0;
    QString rechnername;
    QString benutzername;
    QString netzadresse;

    // DateienKopieren moves instead of copying while this is 1 (the set-up tools set it
    // around their moves).
    int verschiebenModus = 0;

    // Build-time trace switches (0 in the delivered programs).
    unsigned char debugTrace = VALDRIX_TRACE;
    unsigned char createTrace = VALDRIX_TRACE;

    // Folder settings: the program folder (native, no trailing separator), the five
    // configured folders (native, each ending in "/") in the order measurement data,
    // local settings, common settings, local data, common data, and their configured
    // texts as the folder settings file and the folders dialog hold them.
    QString programmordner;
    QString messdatenOrdner;
    QString einstellungenOrdner;
    QString einstellungenGlobalOrdner;
    QString lokaleDatenOrdner;
    QString globaleDatenOrdner;
    QStringList verzeichnisTexte = {QStringLiteral(".\\Messdaten\\"), QString(),
                                    QStringLiteral(".\\common_data_and_settings\\"), QString(),
                                    QStringLiteral(".\\common_data_and_settings\\")};

    // Window conventions: screen height H and manual window height M (0 = automatic).
    int bildschirmHoehe = 768;
    int manuelleHoehe = 0;

    // Version texts: product name (also every window's caption prefix), version,
    // copyright and comment. They start as the built-in version information; the main
    // window copies them again at start (VersionstexteUebernehmen).
    QString produktname;
    QString version;
    QString copyright;
    QString kommentar;

    // User and update options.
    QString datenerfasser;
    unsigned char updatePruefen = 1;
    QString protokollzusatz;
};

BibliothekZustand &bibliothek();

// Back to the start values; the separators are taken from the system locale.
void bibliothekZuruecksetzen();

// Sets the decimal separator (and the thousands separator as its counterpart) the way
// the program start takes them from the locale; tests set German or English forms.
void formatEinstellungenSetzen(QChar dezimal, QChar tausender);
void formatEinstellungenVomSystem();
