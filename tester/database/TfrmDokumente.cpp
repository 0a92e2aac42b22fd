/*
 * Lets the operator pick any file and copies it into the attachment folder named in the shared
 * database state; the add action is static, so it needs no window instance.
 */
#include "tester/database/TfrmDokumente.h"

#include "common/fensterkonvention.h"
#include "platform/prompt.h"
#include "tester/database/dokumente.h"
#include "tester/database/roehrendbzustand.h"

#include <QDir>

TfrmDokumente::TfrmDokumente(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmDokumente"));
    setWindowTitle(QString::fromUtf8("nicht sichtbare Komponente zur Verwaltung von Dateien in einem bestimmten "
                                     "Verzeichnis (Hinzufügen und Starten)"));
    FensterKonvention(this, QStringLiteral("Dokumente"), Beschriftung::Unveraendert);
}

bool TfrmDokumente::actDokHinzufuegenExecute()
{
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (ordner.isEmpty())
        return false;
    // Missing parent folders are created too. This happens before the dialog opens, so the folder
    // exists afterwards even when the operator cancels.
    QDir().mkpath(ordner);
    const QString datei = Prompt::aktuell().dateiOeffnen(QString::fromUtf8("Datei hinzufügen"), QDir::currentPath(),
                                                         QStringLiteral("Alle Dateien (*)"));
    if (datei.isEmpty())
        return false;
    return AnlageKopieren(datei, ordner) == 0;
}
