/*
 * Names and scales the list window and ties it to the regeneration-mode editor.
 */
#include "database/TfrmValdrixDBRegeneriListe.h"

#include "common/systemhilfen.h"
#include "database/dbzustand.h"
#include "database/referenztabellen.h"

TfrmValdrixDBRegeneriListe::TfrmValdrixDBRegeneriListe(QWidget *parent) : ReferenzListe(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBRegeneriListe"));
    OnCreateMeldung(QStringLiteral("ValdrixDBRegeneriListe"));
    DBFensterSkalieren(this);
}

std::function<void()> &TfrmValdrixDBRegeneriListe::editor() const
{
    // Handed out by reference, so an editor registered after this list was built is found too.
    return referenz().regeneriEditor;
}
