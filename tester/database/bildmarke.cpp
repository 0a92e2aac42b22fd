/*
 * Decides for the current record whether a list column shows the picture marker or stays empty.
 * RoehrenbildSpalte is handed as a callback to the shared page fill and column text functions. It
 * takes no record number, so the row's record must be the current one when it is called.
 */
#include "tester/database/bildmarke.h"

#include "common/dbase.h"
#include "common/dbase_seiten.h"
#include "platform/codepage.h"
#include "platform/pfade.h"
#include "tester/database/bildersuche.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QFileInfo>

QString Roehrenbildmarke()
{
    return CodePage::vonAnsi(QByteArray(1, '\x95'));
}

bool RoehrenbildVorhanden()
{
    if (!roehrenDb().roehrenbilderVorhanden)
        return false;
    const QString name = dbase_feldtext(0);
    const QString ordner = Pfade::inOrdner(AnbindungProgrammordner(), kRoehrenbildOrdner);
    // Only existence is tested here and nothing is decoded, unlike in RoehrenbildFinden.
    for (const QString &k : RoehrenbildKandidaten(ordner, name, QString(), true))
        if (QFileInfo::exists(Pfade::finden(k)))
            return true;
    return false;
}

QString RoehrenbildSpalte()
{
    return RoehrenbildVorhanden() ? Roehrenbildmarke() : QString();
}

int dbase_gridseitefuellenDB(ListenGrid &grid)
{
    return dbase_gridseitefuellen(grid, RoehrenbildSpalte);
}

QString dbase_verknuepfungholenDB(int spalte, ListenGrid &grid)
{
    return dbase_verknuepfungholenCode(grid.spaltenCode(spalte), RoehrenbildSpalte);
}
