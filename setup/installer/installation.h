#pragma once
// The installation run of the install button: target checks, backups, the copy of the
// program tree with its protected files, shortcuts, file type, the stock table migration,
// the shared settings of an earlier installation, the removal of the temporary folders and
// the start of the installed program. The window hands in what it shows and takes the log;
// the run reads the target and the lists at each of its steps.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

struct InstallationsFenster {
    std::function<QString()> ziel;                         // text of edtZielverzeichnis
    std::function<void(const QString &)> zielSetzen;
    std::function<QStringList()> nichtUeberschreiben;      // lines of memNichtUeberschreiben
    std::function<QStringList()> sicherungsliste;          // lines of memSicherungskopie
    std::function<QString()> programmname;                 // labProgrammname
    std::function<bool()> starten;                         // chkStarten
    std::function<bool()> setupBeenden;                    // chkSetupBeenden
    std::function<void(const QString &)> log;              // a line of labMeldungen
    std::function<void(bool installieren, bool abbrechen)> knoepfe; // enable the buttons
    std::function<void()> schliessen;
};

// Starts the installed program detached; replaced by tests.
using ProgrammStarter = std::function<bool(const QString &programm, const QString &arbeitsordner)>;
// The free bytes of the file system of a folder, -1 when unknown; replaced by tests.
using FreierPlatz = std::function<qint64(const QString &ordner)>;

class Installation {
public:
    explicit Installation(InstallationsFenster fenster);

    // The whole run. False when it stopped at a check, was abandoned or failed: a run
    // that could not install everything ends with a failure message, never as finished.
    bool ausfuehren();

    ProgrammStarter starter;
    FreierPlatz freierPlatz;

private:
    void log(const QString &zeile) const;
    bool zielPruefen();
    bool schreibbar() const;
    void schreibschutzEntfernen() const;
    void sichern();
    bool kopieren();
    bool platzReicht(const QList<QPair<QString, QString>> &kopien) const;
    bool geschuetzt(const QString &name, const QString &zielDatei) const;
    bool misslungen();
    void verknuepfungen() const;
    void bilderLoeschen() const;
    void gemeinsameEinstellungen();
    void tempOrdnerEntfernen() const;
    void starten() const;

    InstallationsFenster m_f;
    QStringList m_nichtGesichert; // files whose backup failed: not overwritten
    QStringList m_fehler;         // what could not be installed
    mutable bool m_tempEntfernt = false;
};

// Converts an older stock table of the target (fewer than 22 fields) into the layout of
// the delivery's table: the new table starts empty with the delivery table's header and
// receives exactly the old records; record k becomes record k, fields 0 to 20 pass as
// texts, the quantity becomes "1", a deleted record stays deleted with blank fields. The
// new table is built under a temporary name and renamed over "tubestock.dbf" only when
// every record is in; the old table stays as "tubestockalt.dbf". When the delivery has no
// 22-field table, or a record cannot be written, the old table is kept as "tubestock.dbf".
// A run that finds a conversion an earlier run did not finish ("tubestockalt.dbf" in the
// old layout, "tubestock.dbf" missing or with fewer records) does it again from
// "tubestockalt.dbf". The delivery's table is only read. Logs through log.
// 1 migrated, 0 nothing to do, -1 kept the old table.
int TubestockMigrieren(const QString &installationsordner, const QString &quellordner,
                       const std::function<void(const QString &)> &log);

// The installed program's path when it may be started: a relative name inside the target
// that is an executable file there (not a link); empty otherwise.
QString StartprogrammPfad(const QString &installationsordner, const QString &startprogramm);

// The texts of the installer's messages.
QString SetupOptFehltText();
