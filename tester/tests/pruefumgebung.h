#pragma once
// What the test procedures use of the main window: its message log, grids, memos and
// tabs, the button lock, the supply switching, the tube-data actions and the warm-up
// window. The main window hands an implementation (TfrmHaupt::pruefUmgebung()); the
// procedures are plain classes over it.
#include "tester/core/meldungsstil.h"

#include <QString>
#include <QStringList>

#include <functional>

class QChart;
class QColor;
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

    // Grids: tube data (grdRoehrenDaten), results (grdEmission), tests (grdTest).
    virtual StringGrid &roehrenDaten() = 0;
    virtual StringGrid &emission() = 0;
    virtual StringGrid &testRaster() = 0;
    // The selection boxes chkSystemA..C (s = 1..3).
    virtual bool systemAngehakt(int s) = 0;

    // Memos by name ("memFadentest", "memKurzschlusstest", "memVakum", "memDruckbemerkungen").
    virtual QStringList memoZeilen(const QString &memo) = 0;
    virtual void memoSetzen(const QString &memo, const QStringList &zeilen) = 0;
    virtual void memoAnhaengen(const QString &memo, const QString &zeile) = 0;

    // Tabs by name, the selected row of the tube-data grid, the remarks memo's focus.
    virtual void seiteZeigen(const QString &tab) = 0;
    virtual void datenZeileWaehlen(int zeile) = 0;
    virtual void bemerkungFokussieren() = 0;

    virtual void tastenSperren() = 0;
    virtual void tastenFreigeben() = 0;

    // Supply switching (each applies the tube-data global of its electrode).
    virtual void sockelBelegungSchalten() = 0;
    virtual void heizungEinschalten() = 0;
    virtual void g1Einschalten() = 0;
    virtual void g2Einschalten() = 0;
    virtual void g3Einschalten() = 0;
    virtual void anodeEinschalten() = 0;
    virtual void geregeltAbschalten() = 0;
    virtual void allesAusserHeizungAus() = 0;
    virtual void stabiZuenden() = 0;
    virtual void wechselspannungsheizungSimulieren() = 0;

    // Tube data of the current system.
    virtual void gridToGlobal() = 0;
    virtual void rowInGridSuchen() = 0;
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
    // The meters named after the rails of the socket, and ranged after the cards.
    virtual void instrumenteBezeichnen() {}
    virtual void instrumenteBereiche() {}
    // The G3 voltage as its value label shows it, and the unit shown beside the G3 meter.
    virtual QString g3Anzeige() { return {}; }
    virtual void g3EinheitZeigen(const QString &einheit) { (void)einheit; }
    // The remark of the loaded tube as the main window shows it.
    virtual QString roehrenBemerkung() { return {}; }
    // The heater's regulation chosen in the main window: current (true) or voltage.
    virtual bool stromregelung() { return false; }
    virtual void regelungWaehlen(bool strom) { (void)strom; }
    // The measurement ID as the main window shows it.
    virtual QString messungIdText() { return {}; }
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
};

// The environment of the running program, for the subsystems that need the main window's
// grids, memos and tabs without the window itself: asked at every call, so it follows the
// main window as it comes and goes. An empty function removes it.
void HauptUmgebungAnmelden(std::function<PruefUmgebung *()> quelle);
// The environment in force; null when none is registered or the main window does not exist.
PruefUmgebung *hauptUmgebung();
