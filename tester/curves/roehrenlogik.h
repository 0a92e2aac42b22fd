#pragma once
// Loading, holding and checking the tube data of the main window, without widgets: the
// start-up tables (system types, row titles, chart-series and curve-parameter tables),
// the tube-data grid and the tube data of the current system, loading a tube type from
// the tube table with its comparison-tube links, the plausibility checks, the curve
// recording defaults, the kind-dependent titles and the per-tube parameter files.
// The main window hands its grids and a few hooks; tests use memory grids.
#include "tester/database/webadressen.h"
#include "tester/core/meldungsstil.h"
#include "common/texthilfen.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class StringGrid;

// The grids the logic works on.
struct RoehrenTabellen {
    StringGrid *daten = nullptr;       // grdRoehrenDaten
    StringGrid *pinCheck = nullptr;    // grdPinCheck
    StringGrid *pinSchiene = nullptr;  // grdPinSchiene
    StringGrid *nameSchiene = nullptr; // grdNameSchiene
    StringGrid *test = nullptr;        // grdTest
    StringGrid *freiePins = nullptr;   // grdFreiePins
    StringGrid *emission = nullptr;    // grdEmission (result titles), may be null
};

// Choice lists of the start-up (the editor windows take them when they are built).
struct StartListen {
    QStringList systemarten;
    QStringList sockel;
    QStringList regenerierModi;
};
StartListen &startListen();
void startListenZuruecksetzen();

// The chart series of a curve (system 1..3, kind 0..2, curve 1..3), the series of its
// screen-grid current, and the grid row of the curve's first parameter.
QString KennlinienSerie(int system, int art, int kurve);
QString KennlinienSerieG2(int system, int art, int kurve);
int KennlinienParameterZeile(int art, int kurve);

// The link built for web link B when the record has none (the site is that of
// tester/database/webadressen.h).
QString RoehrenWebLink(const QString &name);

// Version texts compared as numbers from the left; a missing part counts 0, an empty
// text is below every version.
int VersionVergleichen(const QString &a, const QString &b);

// Look of one cell of the tube-data grid: the section colour of its row (invalid: the
// grid's default), bold for the headings, underlined besides in the title column.
struct RoehrenZellenStil {
    QColor hintergrund;
    bool fett = false;
    bool unterstrichen = false;
};
RoehrenZellenStil RoehrenDatenZellenStil(int zeile, int spalte);

// The output-curve kind of row 51: the choice preselected for a cell text (0 Ia over Ua,
// 1 Ia over Ug2, 2 both), and the cell text written for a choice.
constexpr int kKennlinienArtZeile = 51;
int KennlinienArtVorwahl(const QString &zelle);
QString KennlinienArtText(int wahl);

class RoehrenLogik {
public:
    RoehrenTabellen t;

    // Hooks into the window (each may stay empty).
    std::function<void(MeldungStilArt)> stil;
    std::function<void(const QString &)> meldung;
    std::function<void()> logLeeren;
    std::function<void()> emissionBezeichnen;          // grdEmissionBezeichnenExecute
    std::function<void()> kennlinienLegende;           // KennlinienLegendeExecute
    std::function<bool(const QString &)> ctpLaden;     // curve-tracer file found; false: not loaded
    std::function<void()> ctpZuruecksetzen;            // no curve-tracer file
    std::function<QString(int)> magAugeTitel;          // grdMagAuge column 0 row r
    std::function<QString()> leuchtbildTitel;          // grpLeuchtbild caption
    std::function<void(const QString &)> sockelbildLaden; // path of the socket picture
    std::function<void()> bilderZeigen;                // picture window with socket and tube

    // Start-up (the choice lists from instance 2, then the grids from instance 1).
    void AuswahllistenFuellen();
    void ZeilentitelSchreiben();
    void SystemartTabellenFuellen();

    // The tube-data grid and the tube data of the current system (the core's
    // GridToGlobal and RowInGridSuchen over the measurement model).
    void GridToGlobalExecute();
    void RowInGridSuchenExecute();

    // The output-curve kinds the system type of column spalte allows (grdTest columns 8
    // and 9); makes that type the system type text and finds its row.
    struct KennlinienArtAngebot {
        bool anode = false;     // Ia over Ua
        bool schirmgitter = false; // Ia over Ug2, and triode / ultralinear
    };
    KennlinienArtAngebot KennlinienArtAngebotFuer(int spalte);

    // Plausibility checks.
    void RoehrenDatenPruefenExecute();
    void RoehrenDatenPruefenAlleSystemeExecute();

    // Loading a tube type: the name to load is roehre().nameZuLaden. Returns the panel
    // texts through RoehrenPanel for the window.
    struct Panel {
        QString rNameGesucht, rName, kyrillisch, heizungVo, heizungA, sockel, internetA, internetB,
            bemerkungen, heizart, heizQuelle, heizbereich, extG2;
        bool extG2Sichtbar = false;
        bool stromregelung = false;
        QString fadentest;     // line for memFadentest
        bool geladen = false;  // the panel was filled (found and loaded)
    } panel;
    void RoehrendatenLadenExecute();

    // Parts of the load, callable alone.
    void KurvenDefaultsSetzen(int system);
    void ArtTitelSetzen();
    void KpaLesen();
    void CtpLesen();

private:
    void log(MeldungStilArt s, const QString &z);
    void log(const QString &z);
    QString zelle(int c, int r) const;
    void setzen(int c, int r, const QString &text);
    int typZeileIn(StringGrid *g, const QString &typ) const;
    bool testErlaubt(int spalte) const;
};
