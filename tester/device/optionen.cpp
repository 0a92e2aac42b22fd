/*
 * Moves the options between geraet() and their record file, and judges the switch-over thresholds.
 * Reader and writer are two separate lists of the same records, so a change to one needs the same
 * change in the other. The thresholds are checked against maxima that also live in geraet(), so
 * the range settings have to be there before the options are loaded. OptionsdateiLaden,
 * OptionsdateiSpeichern and FlagLaden also serve the second options file.
 */
#include "tester/device/optionen.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/core/geraeteeinstellungen.h"

unsigned char FlagLaden(QIODevice &d)
{
    return IntLaden(d) != 0 ? 1 : 0;
}

void OptionenLesen(QIODevice &d)
{
    GeraeteEinstellungen &g = geraet();
    g.wechselstromheizung = IntLaden(d);
    g.kennlinieGlaettenUnter = DoubleLaden(d);
    // The text is dropped, but the record must be consumed, or each later value would be read one
    // record too early.
    TextLaden(d); // "dummy"
    g.heizBereichAb = DoubleLaden(d);
    IntLaden(d); // HeizkarteAbVersion4 follows the heater card below
    g.programmBildbearbeitung = TextLaden(d);
    g.kurzprotokollEditorLaden = FlagLaden(d);
    g.karteVersionH = DoubleLaden(d);
    g.karteVersionA = DoubleLaden(d);
    g.karteVersionG1 = DoubleLaden(d);
    g.karteVersionG2 = DoubleLaden(d);
    g.karteVersionG3 = DoubleLaden(d);
    g.anodenBereichAb = DoubleLaden(d);
    g.g1BereichAb = DoubleLaden(d);
    g.bilderAnzeigen = FlagLaden(d);
    g.dateinameMitID = FlagLaden(d);
    g.dateinameMitProzent = FlagLaden(d);
    g.dateinameText = TextLaden(d);
    g.dateinameMitDatum = FlagLaden(d);
    g.dateinameMitZeit = FlagLaden(d);
    g.erweiterteAnzeige = FlagLaden(d);
    g.schnelltestMitSteilheit = FlagLaden(d);
    g.karteVersionHauptplatine = DoubleLaden(d);

    // The checks run after the reads because they replace the raw values just loaded. If a maximum
    // is still 0 at this point, a positive threshold for that supply is lost and becomes 0.
    g.heizBereichAb = UmschaltschwelleGeladen(g.heizBereichAb, UmschaltungMaximum(Umschaltung::Heizung));
    g.anodenBereichAb = UmschaltschwelleGeladen(g.anodenBereichAb, UmschaltungMaximum(Umschaltung::Anode));
    g.g1BereichAb = UmschaltschwelleGeladen(g.g1BereichAb, UmschaltungMaximum(Umschaltung::G1));
    // Derived from the card version, so the stored flag, read and dropped above, has no influence:
    // version 3.9 gives 0 and 4.0 gives 1.
    g.heizkarteAbVersion4 = g.karteVersionH >= 4.0 ? 1 : 0;
}

void OptionenSchreiben(QIODevice &d)
{
    const GeraeteEinstellungen &g = geraet();
    IntSpeichern(g.wechselstromheizung, d);
    DoubleSpeichern(g.kennlinieGlaettenUnter, d);
    // Fills the third place, where the reader expects a text record and ignores its content.
    TextSpeichern(QStringLiteral("dummy"), d);
    DoubleSpeichern(g.heizBereichAb, d);
    BoolSpeichern(g.heizkarteAbVersion4, d);
    TextSpeichern(g.programmBildbearbeitung, d);
    BoolSpeichern(g.kurzprotokollEditorLaden, d);
    DoubleSpeichern(g.karteVersionH, d);
    DoubleSpeichern(g.karteVersionA, d);
    DoubleSpeichern(g.karteVersionG1, d);
    DoubleSpeichern(g.karteVersionG2, d);
    DoubleSpeichern(g.karteVersionG3, d);
    DoubleSpeichern(g.anodenBereichAb, d);
    DoubleSpeichern(g.g1BereichAb, d);
    BoolSpeichern(g.bilderAnzeigen, d);
    BoolSpeichern(g.dateinameMitID, d);
    BoolSpeichern(g.dateinameMitProzent, d);
    TextSpeichern(g.dateinameText, d);
    BoolSpeichern(g.dateinameMitDatum, d);
    BoolSpeichern(g.dateinameMitZeit, d);
    BoolSpeichern(g.erweiterteAnzeige, d);
    BoolSpeichern(g.schnelltestMitSteilheit, d);
    DoubleSpeichern(g.karteVersionHauptplatine, d);
}

// The reader is a plain function pointer, so a lambda with captures cannot be passed. The suffix
// tells the user which options file the shared message is about.
bool OptionsdateiLaden(const QString &pfad, void (*leser)(QIODevice &), const QString &zusatz)
{
    if (TagDateiLesen(pfad, leser))
        return true;
    Prompt::zeigen(Meldungstext(365) + zusatz);
    return false;
}

bool OptionsdateiSpeichern(const QString &pfad, void (*schreiber)(QIODevice &), const QString &zusatz)
{
    if (TagDateiSchreiben(pfad, schreiber))
        return true;
    Prompt::zeigen(Meldungstext(364) + zusatz);
    return false;
}

bool OptionenLaden(const QString &pfad)
{
    return OptionsdateiLaden(pfad, OptionenLesen, QString());
}

bool OptionenSpeichern(const QString &pfad)
{
    return OptionsdateiSpeichern(pfad, OptionenSchreiben, QString());
}

QString OptionenDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("Valdrix.opt"));
}

double UmschaltungMaximum(Umschaltung u)
{
    const GeraeteEinstellungen &g = geraet();
    switch (u) {
    case Umschaltung::Heizung: return g.maxSHeizspannung0;
    case Umschaltung::Anode: return g.maxSAnodenspannung0;
    case Umschaltung::G1: return g.maxSG1Spannung0;
    }
    // Reached only for a value outside the enumerators. With a maximum of 0 the load check then
    // turns a positive threshold into 0.
    return 0.0;
}

double UmschaltschwelleGeladen(double schwelle, double maximum)
{
    // With a maximum of 10, a threshold of 9.5 stays, while 8.5 and 10.5 both become 0. The value
    // is replaced without any message.
    if (0.9 * maximum > schwelle || schwelle > maximum)
        return 0.0;
    return schwelle;
}

bool UmschaltschwelleZulaessig(double schwelle, double maximum)
{
    // Only judges and leaves the correction to the caller. 0 has to be let through explicitly
    // because it lies below 0.9 of the maximum: with a maximum of 10, both 0 and 9.5 pass, 5 and
    // 11 do not.
    return !((schwelle < 0.9 * maximum && schwelle != 0.0) || schwelle > maximum);
}

QString UmschaltschwelleFehlermeldung(Umschaltung u)
{
    // Indexed by the enumerator's value, so the order must follow Umschaltung, and a new
    // enumerator needs its name here or the access runs past the end.
    static const char *const namen[] = {"Heizspannung", "Anodenspannung", "G1-Spannung"};
    const double m = UmschaltungMaximum(u);
    return QStringLiteral("Falsche Eingabe Bereichsumschaltung ") + QString::fromLatin1(namen[static_cast<int>(u)])
           + QStringLiteral(", möglich sind: 0 oder Werte von ") + ZahlAllgemein(0.9 * m) + QStringLiteral(" - ")
           + ZahlAllgemein(m) + QStringLiteral("V");
}

QString UmschaltschwelleVorschlag(Umschaltung u, double v)
{
    // The heater works the other way round from the anode and G1: it gets 0 from version 4 on,
    // they get 0 below version 5. Both factors lie between 0.9 and 1, so before rounding the
    // proposal falls inside the permitted range; an anode maximum of 300 gives 282.
    const double m = UmschaltungMaximum(u);
    switch (u) {
    case Umschaltung::Heizung: return v >= 4.0 ? QStringLiteral("0") : ZahlAllgemein(Runden2(m * 0.9765));
    case Umschaltung::Anode: return v >= 5.0 ? ZahlAllgemein(Runden0(m * 0.94)) : QStringLiteral("0");
    case Umschaltung::G1: return v >= 5.0 ? ZahlAllgemein(Runden1(m * 0.94)) : QStringLiteral("0");
    }
    return QStringLiteral("0");
}
