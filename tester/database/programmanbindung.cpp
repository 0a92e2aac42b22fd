/*
 * Gives the database code its access to the program around it: one set of hooks, created on first
 * use, and accessors that call a filled hook or supply a default for an empty one.
 */
#include "tester/database/programmanbindung.h"

#include "common/zustand.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>

ProgrammAnbindung &programmAnbindung()
{
    static ProgrammAnbindung a;
    return a;
}

void programmAnbindungZuruecksetzen()
{
    // A fresh set empties the hooks, so the accessors below return to their defaults.
    programmAnbindung() = ProgrammAnbindung();
}

QString AnbindungProgrammordner()
{
    const QString p = bibliothek().programmordner;
    return p.isEmpty() ? QDir::currentPath() : p;
}

KurzabfrageTexte AnbindungKurzabfrageTexte()
{
    const ProgrammAnbindung &a = programmAnbindung();
    if (a.kurzabfrageTexte)
        return a.kurzabfrageTexte();
    RoehrenDbZustand &z = roehrenDb();
    // These point into the shared state, so what is written through them remains there.
    return {&z.kurzabfrageSuchfeld, &z.kurzabfrageSuchtext, &z.kurzabfrageZusatzfeld, &z.kurzabfrageName,
            &z.letzterSuchtext};
}

GeladeneRoehre AnbindungGeladeneRoehre()
{
    const ProgrammAnbindung &a = programmAnbindung();
    return a.geladeneRoehre ? a.geladeneRoehre() : GeladeneRoehre();
}

IaSchwellen AnbindungIaSchwellen()
{
    const ProgrammAnbindung &a = programmAnbindung();
    return a.iaSchwellen ? a.iaSchwellen() : IaSchwellen();
}
