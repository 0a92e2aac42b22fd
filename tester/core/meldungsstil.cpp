/*
 * Holds the looks of the message log and the list of lockable controls as plain data, without
 * touching a widget. MeldungStilVon turns a style into size, colour and weight; TastenSperrListe
 * gives the controls to walk through, and FreigabeZustand answers for one name whether unlocking
 * enables it. The calls are independent of each other, and the list does not change once it is
 * built.
 */
#include "tester/core/meldungsstil.h"

// Each case fills punkt, farbe and fett in the order of the struct, so Fehler yields 9 points,
// red, and 1 for bold. There is no default branch, which lets a compiler warn when a style is
// added to the enum without a case here.
MeldungStil MeldungStilVon(MeldungStilArt art)
{
    switch (art) {
    case MeldungStilArt::Ueberschrift: return {11, QColor(Qt::black), 1};
    case MeldungStilArt::Normal: return {9, QColor(Qt::black), 1};
    case MeldungStilArt::Fehler: return {9, QColor(Qt::red), 1};
    case MeldungStilArt::Erfolg: return {9, QColor(Qt::green), 1};
    }
    // Reached only by a value outside the four enumerators, such as one cast from an integer; it
    // then looks like Normal instead of running off the end of the function.
    return {9, QColor(Qt::black), 1};
}

const QList<GesperrteTaste> &TastenSperrListe()
{
    // Built at the first call and then shared, so the returned reference stays valid until the
    // program shuts down. An ampersand in a caption marks the following letter as the keyboard
    // shortcut in Qt.
    static const QList<GesperrteTaste> liste = {
        {QStringLiteral("btnLaden"), QStringLiteral("&laden Röhrendaten")},
        {QStringLiteral("btnAktRoehre"), QStringLiteral("&Daten akt. Röhre")},
        {QStringLiteral("btnEingabe"), QStringLiteral("Datenbanken")},
        {QStringLiteral("btnFadentest"), QStringLiteral("&Fadentest")},
        {QStringLiteral("btnKurzschlusstest"), QStringLiteral("Kurzschluss&test")},
        {QStringLiteral("btnStatischeMessung"), QStringLiteral("&statische Messung")},
        {QStringLiteral("btnKennlinien"), QStringLiteral("&Kennlinien")},
        {QStringLiteral("btnRegenerieren"), QStringLiteral("&regenerieren")},
        {QStringLiteral("btnManuell"), QStringLiteral("&manuell")},
        {QStringLiteral("btnDrucken"), QStringLiteral("&drucken")},
        {QStringLiteral("btnHardwareTest"), QStringLiteral("&Optionen/Test")},
        {QStringLiteral("btnEnde"), QStringLiteral("Ende")},
        {QStringLiteral("btnInfo"), QStringLiteral("Info")},
        {QStringLiteral("btnNeu"), QStringLiteral("neu (Messd.löschen)")},
        {QStringLiteral("btnMessdatenSpeichern"), QStringLiteral("speichern Messdaten")},
        {QStringLiteral("btnMessdatenLaden"), QStringLiteral("laden Messdaten")},
        {QStringLiteral("btnKennlinienAuswerten"), QStringLiteral("Kennlinien auswerten")},
        {QStringLiteral("btnLeistungsstest"), QStringLiteral("Leistungsprüfer1")},
        {QStringLiteral("btnLeistungsstest2"), QStringLiteral("Leistungsprüfer2")},
        {QStringLiteral("btnKurzschlussWarm"), QStringLiteral("Kurzschl. warm")},
        {QStringLiteral("btnSchnelltest"), QStringLiteral("Schnelltest")},
        {QStringLiteral("btnNixie"), QStringLiteral("Nixie")},
        {QStringLiteral("btnIdentifizieren"), QStringLiteral("&identifizieren")},
        {QStringLiteral("btnStabi"), QStringLiteral("Stabi/Glimmlampe")},
        {QStringLiteral("btnZenerdiode"), QStringLiteral("Zenerdiode")},
        {QStringLiteral("btnAll"), QStringLiteral("Sta&pelverarbeitung")},
        {QStringLiteral("btnManVorwiderstand"), QStringLiteral("man.Vorwiderstand")},
        {QStringLiteral("btnTestZeitverlauf"), QStringLiteral("Kennlinie Zeitverlauf")},
        {QStringLiteral("btnExe1"), QString()},
        {QStringLiteral("btnExe2"), QString()},
        {QStringLiteral("btnExportieren"), QStringLiteral("Messdaten->Liste")},
        {QStringLiteral("btnKennlinienParameterSpeichern"), QStringLiteral("Kennl.Par.speichern")},
        {QStringLiteral("btnMessdatenTubestock"), QStringLiteral("la.Messd.BestandDB")},
        {QStringLiteral("btnMessdatenTubestockID"), QStringLiteral("la.Messd.BDB #ID F2")},
        {QStringLiteral("btnBestandsdatenbank"), QStringLiteral("zu  Röhrenbestand")},
        {QStringLiteral("btnEditAutostartoptionen"), QStringLiteral("edit Autostart Presets")},
        {QStringLiteral("btnListeAnzeigen"), QStringLiteral("Liste anzeigen")},
        {QStringLiteral("btnZaehlroehre"), QStringLiteral("Dekatron")},
        {QStringLiteral("btnUaUg2Kennlinien"), QStringLiteral("UA/UG2-Kennlinien")},
    };
    return liste;
}

bool FreigabeZustand(const QString &name, bool synchronisierenTubestock)
{
    // The comparison is exact, and the name is not looked up in TastenSperrListe: btnInfo gives
    // true, and so does a name the list does not hold.
    if (name == QLatin1String("btnBestandsdatenbank"))
        return synchronisierenTubestock;
    return true;
}
