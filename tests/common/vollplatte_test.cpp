// Every writer of the library on a disk that has no room for its file (a file size limit
// makes the writes fail as a full disk does): it reports the failure and the old file stays.
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/presets.h"
#include "common/updateoptionen.h"
#include "hilfen.h"

#include <QDir>
#include <functional>

using VollePlatte = ProgrammordnerTest;

TEST_F(VollePlatte, JederSchreiberLaesstDieAlteDatei)
{
    const QString einstellungen = ordner.pfad() + QLatin1Char('/');
    bibliothek().einstellungenOrdner = einstellungen;
    struct Fall {
        const char *datei;
        std::function<bool(const QString &pfad)> schreiben;
    } faelle[] = {
        {"UpdateOptionen.dat", [](const QString &p) {
             bibliothek().datenerfasser = QStringLiteral("Ein recht langer Name eines Bedieners");
             return UpdateOptionenSpeichern(p);
         }},
        {"Verzeichnisse_paths.dat", [](const QString &) {
             return VerzeichnissePfadeSpeichern({QStringLiteral(".\\Messdaten der Werkstatt\\"), QString(), QString(),
                                                 QString(), QString()}) == 1;
         }},
        {"last_preset.dat", [](const QString &) { return LetztesPresetSpeichern(QStringLiteral("Preset der Werkstatt")); }},
        {"abfrage.dba", [](const QString &p) { return dbase_abfragespeichern(p) == 0; }},
        {"tabelle.dbf", [](const QString &p) {
             return DbaseTabelleAnlegen(p, {{QStringLiteral("NAME"), 'C', 10, 0}, {QStringLiteral("WERT"), 'N', 6, 1}}, 0);
         }},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.datei);
        const QString name = QString::fromLatin1(f.datei);
        ordner.schreiben(name, "alt");
        bool ok;
        {
            TestHilfen::DateigroessenGrenze grenze(20);
            ok = f.schreiben(ordner.datei(name));
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(ordner.lesen(name), QByteArray("alt"));
        // and with room the same writer writes its file
        EXPECT_TRUE(f.schreiben(ordner.datei(name)));
        EXPECT_GT(ordner.lesen(name).size(), 20);
    }
    EXPECT_EQ(prompter.meldungen(), QStringList(Meldungstext(875))); // the folder settings say so themselves
}
