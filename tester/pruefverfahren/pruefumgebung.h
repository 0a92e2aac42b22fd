#pragma once
// What the test procedures use of the main window: its message log, tabs, the button
// lock, the tube-data actions and the warm-up window. The main window hands an
// implementation (TfrmHaupt::pruefUmgebung()); the procedures are plain classes over it.
// They read and write the tables, memos and chosen systems in the measurement model
// (messmodell()) and switch the supplies through the core (Schalten in schalten.h).
#include "tester/core/meldungsstil.h"

#include <QString>
#include <QStringList>

#include <functional>

class QChart;
class QColor;
class RoehrenLogik;
class StringGrid;

class PruefUmgebung {
public:
    virtual ~PruefUmgebung() = default;

    // Message log: style of the next lines, one line, clearing.
    virtual void stil(MeldungStilArt art) = 0;
    virtual void meldung(const QString &zeile) = 0;
    virtual void logLeeren() = 0;
    void fehler(const QString &zeile)
    {
        stil(MeldungStilArt::Fehler);
        meldung(zeile);
    }
    void normal(const QString &zeile)
    {
        stil(MeldungStilArt::Normal);
        meldung(zeile);
    }

    // A table of the measurement model (messmodell(): tube data, results) as the window
    // shows it (column widths, row heights, font, the look of its cells), for what prints
    // it as it looks; by default the table itself.
    virtual const StringGrid &ansicht(const StringGrid &raster) { return raster; }

    // Tabs by name, the remarks memo's focus.
    virtual void seiteZeigen(const QString &tab) = 0;
    virtual void bemerkungFokussieren() = 0;

    virtual void tastenSperren() = 0;
    virtual void tastenFreigeben() = 0;

    // Plausibility check of the current system's tube data (GridToGlobal and
    // RowInGridSuchen are the core's, tester/core/roehrenmodell.h).
    virtual void roehrenDatenPruefen() = 0;

    // The caption of a button as the window shows it (a language file may have changed
    // it); by default the designed caption of the button lock's list.
    virtual QString tastenText(const QString &name)
    {
        for (const GesperrteTaste &t : TastenSperrListe())
            if (t.name == name)
                return t.beschriftung;
        return {};
    }
    // The measurement ID into edtID.
    virtual void messungIdZeigen() {}
    // Starts or stops the quick test's fast-heating timer (tmrSchnelltestHeizung).
    virtual void schnellheizungTimer(bool an) { (void)an; }

    // The sound-test remarks window: the verdict line for the remarks memo and the caption
    // of the verdict (urteil); the window is reset and closed. False when there is none.
    virtual bool soundtestBemerkungNehmen(QString &zeile, QString &urteil)
    {
        (void)zeile;
        (void)urteil;
        return false;
    }

    // Shows the warm-up window modally; the abort code tells how it ended.
    virtual void aufwaermFensterZeigen() = 0;
    // Maxima of the extended display's cathode-current and power meters.
    virtual void erweiterteAnzeigeMaxima(int ik, int pa, int pg2, int ph) = 0;

    // Device, printing and identification windows:
    // Shows a window of the program (its class name) modally; false, and a line in the log,
    // when it is not built yet.
    virtual bool modalZeigen(const QString &klasse)
    {
        (void)klasse;
        return false;
    }
    // Ends the program as the main window ends it.
    virtual void programmBeenden() {}
    // The two program buttons (and the batch window's boxes) follow the names the options
    // give them.
    virtual void programmKnoepfeEinrichten() {}
    // What the load button does: loads the tube of the name field (in a batch run the
    // batch's next tube).
    virtual void roehreLaden() {}
    // The name of the loaded tube as the window shows it.
    virtual QString geladeneRoehre() { return {}; }
    // The searched tube name and the measurement ID as their fields hold them.
    virtual QString gesuchterName() { return {}; }
    virtual void gesuchterNameSetzen(const QString &name) { (void)name; }
    virtual QString messungsId() { return {}; }
    // Loads the tube data of the requested tube; runs the quick test as its button does.
    virtual void roehrendatenLaden() {}
    virtual void schnelltestStarten() {}
    // The default name of the measured-data file into the measurement's state.
    virtual void messdatenDateinameBilden() {}
    // Brings the page of that caption to the front in every tab set of the window.
    virtual void seiteMitTitelZeigen(const QString &titel) { (void)titel; }
    // The text of one of the window's labels by name ("labSockel", "labHeizungVo", ...);
    // empty when there is none.
    virtual QString anzeigeText(const QString &name)
    {
        (void)name;
        return {};
    }
    // Special tests: what the special-test windows show in the main window or take from it.
    // Its meters by name ("vrmAnodenspannung" ...): caption, colour and full scale; the name
    // of the meter at place i of its row (empty past the row).
    virtual QString instrumentName(int i)
    {
        (void)i;
        return {};
    }
    virtual QString instrumentTitel(const QString &name)
    {
        (void)name;
        return {};
    }
    // What a curve chart of the window shows: the voltage axis' range and caption, the top
    // of the current axis, the title and the names of curves 1..3.
    struct KurvenAnsicht {
        bool da = false;                  // the chart exists
        bool mitX = false, mitY = false;  // it has the voltage / the current axis
        double xMin = 0.0, xMax = 0.0, yMax = 0.0;
        QString titel, xTitel;
        QString kurve[3];
    };
    // The input (eingang) or output chart of system 1..3.
    virtual KurvenAnsicht kurvenAnsicht(bool eingang, int system)
    {
        (void)eingang;
        (void)system;
        return {};
    }
    // The eight instruments (0..7: Uh, Ih, Ua, Ia, Ug2, Ig2, Ug1, Ug3): the caption, in use
    // (pale yellow) or not (grey), the full scale as given or as the measuring ranges give
    // it; all of them from the ranges (InstrumenteBereicheExecute); the unit beside the G3
    // instrument.
    virtual void instrumentBeschriften(int nr, const QString &text)
    {
        (void)nr;
        (void)text;
    }
    virtual void instrumentInGebrauch(int nr, bool aktiv)
    {
        (void)nr;
        (void)aktiv;
    }
    virtual void instrumentVollausschlag(int nr, double wert)
    {
        (void)nr;
        (void)wert;
    }
    virtual void instrumentVollausschlagNachBereich(int nr) { (void)nr; }
    virtual void instrumenteBereiche() {}
    virtual void g3EinheitZeigen(const QString &einheit) { (void)einheit; }
    // Stock and batch:
    // The main window's "Messdaten als Anlage" box set and its change applied.
    virtual void messdatenAlsAnlageSetzen(bool an) { (void)an; }
    // The main window's stock-synchronisation box set as a click sets it.
    virtual void bestandSynchronisierenSetzen(bool an) { (void)an; }
    // The caption of the next-ID button: with or without the stock synchronisation.
    virtual void naechsteIdBeschriften(bool synchron) { (void)synchron; }
    // The list of measured tubes shown, as its button on the main window shows it.
    virtual void gemesseneRoehrenZeigen() {}
    // The measurement number into the number edit (edtMessungNummer).
    virtual void messungNummerZeigen(qint64 id) { (void)id; }
    // The designation of the stock record of the number shown again beside the number.
    virtual void bestandsBezeichnungZeigen() {}
    // Saves the measured data as the save button does (pruefung().messdaten says how).
    virtual void messdatenSpeichern() {}
    // The whole text of the message log.
    virtual QString meldungenText() { return {}; }
    // The next-ID button enabled or not.
    virtual void naechsteIdFreigeben(bool an) { (void)an; }
    // The main window to the front, active.
    virtual void hauptfensterNachVorn() {}
    // Measured data: the tube type's row of the tube table into the window
    // (RoehrendatenLadenExecute), the clearing before a file is loaded (NeuLoeschenExecute),
    // the default file name (MessdatenDateinameBilden), the measurement ID as edtID shows
    // it and set into edtID and the number edit, the curve picker's value table cleared, and
    // the stabiliser window showing the loaded points again.
    virtual void neuLoeschen() {}
    virtual void messungsIdSetzen(const QString &id) { (void)id; }
    virtual void kennlinienAuswahlLeeren() {}
    virtual void stabiMessdatenUebernehmen() {}

    // Special tests: shows a special-test window, modally or left open (a batch run's
    // stabiliser window); names the instruments for the loaded tube; copies the message log
    // to the clipboard.
    virtual void spezialFensterZeigen(const QString &klasse, bool modal)
    {
        (void)klasse;
        (void)modal;
    }
    virtual void instrumenteBezeichnen() {}
    virtual void meldungenInZwischenablage() {}
    virtual void instrumentTitelSetzen(const QString &name, const QString &titel)
    {
        (void)name;
        (void)titel;
    }
    virtual void instrumentFarbeSetzen(const QString &name, const QColor &farbe)
    {
        (void)name;
        (void)farbe;
    }
    virtual void instrumentMaximumSetzen(const QString &name, double maximum)
    {
        (void)name;
        (void)maximum;
    }
    // The G3 voltage as its value label shows it.
    virtual QString g3Anzeige() { return {}; }
    // The remark of the loaded tube as the main window shows it.
    virtual QString roehrenBemerkung() { return {}; }
    // The heater's regulation chosen in the main window: current (true) or voltage.
    virtual bool stromregelung() { return false; }
    virtual void regelungWaehlen(bool strom) { (void)strom; }
    // Clears the curve data of the input and output curves, and the results grid.
    virtual void kennliniendatenLoeschen() {}
    virtual void emissionLoeschen() {}
    // The chart of curve tab n (0..2 the input curves of systems A..C, 3..5 their output
    // curves); null when the main window has none.
    virtual QChart *kennlinienChart(int n)
    {
        (void)n;
        return nullptr;
    }
    // Hides the extended display window or shows it again.
    virtual void erweiterteAnzeigeZeigen(bool sichtbar) { (void)sichtbar; }

    // Curve evaluation: the measurement number the evaluation window shows, taken over by
    // the main window's number field and its stock designation.
    virtual void messungAusAuswertung(const QString &nummer) { (void)nummer; }

    // ---- Curve evaluation window: what it loads, records and changes of the main window.
    // Loads measured data as the load button does (the file the measurement's state names,
    // else the one the operator picks), or from the stock records as their button does.
    virtual void messdatenLaden() {}
    virtual void messdatenAusBestandLaden() {}
    // Records the curves of the loaded tube as the curves button does.
    virtual void kennlinienAufnehmen() {}
    // Which curves a recording takes: input (G1) and output (Ua/Ug2) curves, one curve per
    // kind only; set as the operator's ticks set them.
    struct KennlinienWahl {
        bool eingang = false, ausgang = false, nurEine = false;
    };
    virtual KennlinienWahl kennlinienWahl() { return {}; }
    virtual void kennlinienWahlSetzen(const KennlinienWahl &wahl) { (void)wahl; }
    // Ticks or clears the selection box of system s (1..3) as the operator's click does.
    virtual void systemAnhaken(int s, bool an)
    {
        (void)s;
        (void)an;
    }
    // The tube logic of the loaded tube (its grids and panel texts, the loader's hooks);
    // null when there is none.
    virtual RoehrenLogik *roehrenLogik() { return nullptr; }

    // Batch page and batch run (what they need of the curve, printing and warm-up windows):
    // The evaluation window's easy-match kind: G1 curves (true, also while there is no such
    // window) or output curves; a new easy-match table of that kind begun there.
    virtual bool easyMatchG1Kurven() { return true; }
    virtual void easyMatchNeuBeginnen(bool g1Kurven) { (void)g1Kurven; }
    // The print dialog names the print job of that file name.
    virtual void druckjobAnzeigen(const QString &name) { (void)name; }
    // The warm-up window takes the autostart settings of that file (a preset "*.apf"); a file
    // that does not open changes nothing.
    virtual void autostartDateiLaden(const QString &pfad) { (void)pfad; }
};

// The environment of the running program, for the subsystems that need the main window's
// grids, memos and tabs without the window itself: asked at every call, so it follows the
// main window as it comes and goes. An empty function removes it.
void HauptUmgebungAnmelden(std::function<PruefUmgebung *()> quelle);
// The environment in force; null when none is registered or the main window does not exist.
PruefUmgebung *hauptUmgebung();
