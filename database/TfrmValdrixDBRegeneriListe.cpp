#include "database/TfrmValdrixDBRegeneriListe.h"

#include "common/fensterkonvention.h"
#include "database/referenztabellen.h"

TfrmValdrixDBRegeneriListe::TfrmValdrixDBRegeneriListe(QWidget *parent) : ReferenzListe(parent)
{
    setObjectName(QStringLiteral("TfrmValdrixDBRegeneriListe"));
    FensterKonvention(this, QStringLiteral("ValdrixDBRegeneriListe"), Beschriftung::Unveraendert);
}

std::function<void()> &TfrmValdrixDBRegeneriListe::editor() const
{
    return referenz().regeneriEditor;
}
