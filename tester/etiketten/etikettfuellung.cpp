/*
 * Copies a stock record and three texts from the caller into the shared label variables, from
 * which later label prints take their values. Measured values that a stock record does not have
 * are emptied, and date, time and versions come from EtikettAllgemeineVariablenFuellen.
 */
#include "tester/etiketten/etikettfuellung.h"

#include "tester/etiketten/etikettvariablen.h"

void TubestockEtikettVariablenFuellen(const TubestockSatz &s, const QString &vis, const QString &vus,
                                      const QString &vuz)
{
    EtikettZustand &z = etikett();
    z[EV::VDESIGNATION] = s.bezeichnung;
    z[EV::VDESIG] = BisErstesLeerzeichen(s.bezeichnung);
    z[EV::VDESIGNATIONORIG] = z[EV::VDESIGNATION];
    z[EV::VDESIGORIG] = z[EV::VDESIG];
    // A record not written yet has no number to print (the editor hands it as -1).
    z[EV::VID] = s.id < 0 ? QString() : QString::number(s.id);
    const EV ty[3] = {EV::VTY1, EV::VTY2, EV::VTY3};
    const EV typ[3] = {EV::VTYPE1, EV::VTYPE2, EV::VTYPE3};
    const EV a[3] = {EV::VA1, EV::VA2, EV::VA3};
    const EV p[3] = {EV::VP1, EV::VP2, EV::VP3};
    const EV b[3] = {EV::VB1, EV::VB2, EV::VB3};
    const EV sg[3] = {EV::VS1, EV::VS2, EV::VS3};
    const EV t[3] = {EV::VT1, EV::VT2, EV::VT3};
    const EV ri[3] = {EV::VRI1, EV::VRI2, EV::VRI3};
    for (int n = 0; n < 3; ++n) {
        z[ty[n]] = s.typ[n];
        z[typ[n]] = s.typ[n];
        // Emptied so that no reading of an earlier tube is printed; the substitution removes a tag
        // whose value is empty.
        z[a[n]].clear();
        z[p[n]] = QString::number(s.system[n]);
        // Built from the percent text set just before, so that line has to come first: 80 gives
        // "++".
        z[b[n]] = BewertungsSymbol(z[p[n]]);
        z[sg[n]].clear();
        z[t[n]].clear();
        z[ri[n]].clear();
    }
    // The fourth system has only a type and a percent value.
    z[EV::VDB_TY4] = s.typ[3];
    z[EV::VDB_VP4] = QString::number(s.system[3]);
    z[EV::VREMARKS].clear();
    EtikettAllgemeineVariablenFuellen();
    z[EV::VDB_DAT] = s.datum;
    z[EV::VDB_MANUFACT] = s.hersteller;
    z[EV::VDB_COND] = s.zustand;
    z[EV::VDB_CAT] = s.kategorie;
    z[EV::VIS] = vis;
    z[EV::VUS] = vus;
    z[EV::VUZ] = vuz;
}
