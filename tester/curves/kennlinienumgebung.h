#pragma once
// What the curve recording uses of the main window beyond the test procedures'
// PruefUmgebung: the curve check boxes, the chart actions, the hidden point table, the
// STOP button, the curve tabs and the window's focus. The main window hands an
// implementation (TfrmHaupt::kennlinienUmgebung()); tests may hand their own.
#include <QString>
#include <QStringList>

class KennlinienUmgebung {
public:
    virtual ~KennlinienUmgebung() = default;

    // chkG1, chkAG2, chkNurEineKennlinie.
    virtual bool g1Kennlinien() = 0;
    virtual bool ausgangsKennlinien() = 0;
    virtual bool nurEineKennlinie() = 0;

    // Chart actions: titles (KennlinienLegendeExecute), the input charts' voltage axis
    // (ChartXAchseEingangskennlinienBeschriftenExecute), the clear actions, and the voltage
    // axis of system s's output chart.
    virtual void legende() = 0;
    virtual void eingangsAchseBeschriften() = 0;
    virtual void eingangLoeschen() = 0;
    virtual void ausgangLoeschen() = 0;
    virtual void ausgangsAchseMinimum(int system, double wert) = 0;
    virtual void ausgangsAchseMaximum(int system, double wert) = 0;

    // Column spalte of the hidden point table grdt (rows 0..4).
    virtual void punktTabelle(int spalte, const QStringList &zeilen) = 0;

    // The STOP button, the "Kennlinien" tab with the tab of a system, the main window.
    virtual void stopZeigen(bool sichtbar) = 0;
    virtual void kennlinienZeigen(int system) = 0;
    virtual bool hauptfensterAktiv() = 0;
    virtual void hauptfensterFokussieren() = 0;
    virtual void hauptfensterNachHinten() = 0;
};
