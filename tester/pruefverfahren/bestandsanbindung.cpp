/*
 * Reads and writes the stock table and builds the file name for measured data. The short lookups
 * open and close the engine's second instance in each call, while BestandsdatenbankSchreiben keeps
 * the first instance open until its common end. Record numbers start at 0, so the record count is
 * also the number of the next free record. The write goes from the overwrite question through the
 * record lock and the filled record to the attachments, and releases the lock before the editor
 * opens.
 */
#include "tester/pruefverfahren/bestandsanbindung.h"

#include "common/dbase.h"
#include "common/dbase_sperre.h"
#include "common/fensterregister.h"
#include "common/meldungstexte.h"
#include "common/speicherfehler.h"
#include "common/systemhilfen.h"
#include "common/verzeichnisse.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/uhr.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/core/hauptzustand.h"
#include "tester/core/verbindung.h"
#include "tester/core/messmodell.h"
#include "tester/database/TfrmValdrix_FrageUeberschreiben.h"
#include "tester/database/Tfrmtubestock_Maske.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/pruefverfahren/messnummer.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/pruefzustand.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

bool BestandSynchron()
{
    return pruefung().stapel.chkStapelBestandsdatenbankHinzufuegen != 0;
}

QString BestandTabelle()
{
    return Pfade::inOrdner(bibliothek().programmordner, kTubestockTabelle);
}

qint64 BestandAnzahl()
{
    if (dbase2_open(BestandTabelle()) != 1)
        return -1;
    const qint64 n = dbase().inst2.anzahl;
    dbase2_close();
    return n;
}

QString BestandBezeichnung(qint64 id)
{
    QString bezeichnung;
    if (dbase2_open(BestandTabelle()) == 1) {
        // The sign is checked before the cast, since -1 would become record 4294967295.
        if (id >= 0 && dbase2_read(static_cast<quint32>(id)) == 1)
            bezeichnung = dbase2_feldtext(TubestockFeld::Bezeichnung).trimmed();
        dbase2_close();
    }
    return bezeichnung;
}

void ProgrammordnerSetzen()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

std::optional<BestandsSatzKopf> BestandsSatzLesen(qint64 id)
{
    std::optional<BestandsSatzKopf> satz;
    // The count is compared only after the open succeeded, so it belongs to this table. An id
    // equal to the count is the free place and yields no record.
    if (dbase2_open(BestandTabelle()) == 1 && id >= 0 && id < qint64(dbase().inst2.anzahl)) {
        dbase2_read(static_cast<quint32>(id));
        satz.emplace();
        satz->bezeichnung = dbase2_feldtext(TubestockFeld::Bezeichnung).trimmed();
        // Relies on the three system fields having consecutive numbers from System1 on.
        for (int s = 0; s < 3; ++s)
            satz->system[s] = dbase2_feldtext(TubestockFeld::System1 + s).trimmed();
    }
    dbase2_close();
    return satz;
}

bool BestandNummerBegrenzen(PruefUmgebung &u)
{
    if (!BestandSynchron())
        return false;
    const qint64 n = BestandAnzahl();
    // A table that does not open leaves the number alone. With 120 records the used numbers are 0
    // to 119; 120 is allowed as the next free one, and 125 is drawn back to 120.
    if (n < 0 || haupt().messungId <= n)
        return false;
    u.messungNummerZeigen(n);
    haupt().messungId = static_cast<qint32>(n);
    u.meldung(Meldungstext(670) + QString::number(n) + QLatin1Char(')'));
    return true;
}

// Every way out passes through ende(). bestandAbbruch starts at 0 and becomes 1 on failure, on a
// refused lock or when the operator stops; declining to save leaves it 0, so a batch run goes on.
void BestandsdatenbankSchreiben(PruefUmgebung &u)
{
    PruefZustand &p = pruefung();
    const StapelEinstellungen &st = p.stapel;
    MessdatenZustand &md = p.messdaten;
    RoehrenDbZustand &z = roehrenDb();
    TubestockSatz &satz = z.tubestock.satz;
    auto *maske = qobject_cast<Tfrmtubestock_Maske *>(FensterVon(QStringLiteral("Tfrmtubestock_Maske")));
    // Keeps the stored number, the number edit and the shown ID in step; use it whenever id
    // changes.
    auto idZeigen = [&](qint64 id) {
        haupt().messungId = static_cast<qint32>(id);
        u.messungNummerZeigen(id);
        u.messungIdZeigen();
    };
    // The end of every path: the editor's mark cleared, the table closed, the record locks
    // off, the designation shown again.
    auto ende = [&] {
        if (maske)
            maske->setProperty("tag", 0);
        dbase_close();
        dbase().multiUser = false;
        u.bestandsBezeichnungZeigen();
    };

    p.bestandAbbruch = 0;
    const QString tabelle = BestandTabelle();
    // A table that does not open ends the write (the engine has said why).
    if (dbase_open(tabelle) != 1) {
        p.bestandAbbruch = 1;
        ende();
        return;
    }
    const qint64 anzahl = dbase().inst1.anzahl;
    qint64 id = haupt().messungId;
    // An ID past the next free record goes to the next free record, as leaving the number
    // edit does, so field 0, the edits and the editor name the same record.
    if (id > anzahl) {
        id = anzahl;
        idZeigen(id);
        u.meldung(Meldungstext(670) + QString::number(anzahl) + QLatin1Char(')'));
    }

    // The question is asked only for a record below the count whose read does not return -3.
    // Otherwise the write goes ahead without it.
    if (id < anzahl && dbase_read(static_cast<quint32>(id)) != -3) {
        auto *frage = qobject_cast<TfrmValdrix_FrageUeberschreiben *>(FensterVon(QStringLiteral("TfrmValdrix_FrageUeberschreiben")));
        // Starts as "do not save", so nothing is overwritten when the question window does not
        // exist.
        int antwort = 2;
        if (frage) {
            frage->labID->setText(QString::number(id));
            frage->labDesignation->setText(dbase_feldtext(TubestockFeld::Bezeichnung).trimmed());
            frage->exec();
            antwort = z.ueberschreibenAntwort;
        }
        // Answer 1 appends at the next free record, 3 stops the batch run too, and 0 falls through
        // to overwrite the record.
        if (antwort == 1) {
            id = anzahl;
            idZeigen(id);
        } else if (antwort == 3) {
            dbase_close();
            p.bestandAbbruch = 1;
            ende();
            return;
        } else if (antwort != 0) {
            // "nicht speichern", and also a window closed without a button.
            ende();
            return;
        }
    }

    if (maske)
        for (int h : {kHaltRoehrenname, kHaltSystem}) {
            maske->chkHold[h]->setChecked(false);
            maske->chkHold[h]->setEnabled(false);
        }
    // The flags are cleared apart from the check boxes, so they are off even when there is no
    // editor window.
    z.tubestock.halten[kHaltRoehrenname] = false;
    z.tubestock.halten[kHaltSystem] = false;
    TubestockDatensatzLeeren();
    // Must come before sperrBediener is set, because the lock is taken and released under that
    // user name.
    RechnerUndBenutzerHolen();
    z.sperrPfad = TubestockSperrPfad(tabelle);
    z.sperrBediener = bibliothek().benutzername;
    z.tubestock.neuerSatz = false;
    dbase().multiUser = true;
    z.aktuellerDatensatz = static_cast<qint32>(id);

    // Taken before the record is filled. On refusal there is no lock of ours to release, so that
    // path calls only ende().
    const int sperre = MultiUserDatensatzSperren(z.sperrPfad, static_cast<int>(id), z.sperrBediener);
    if (sperre == -1 || sperre == -3) {
        // Another operator holds the record (or its lock cannot be taken): nothing is
        // written, and a batch run must not go on as if the tube were filed.
        p.bestandAbbruch = 1;
        ende();
        return;
    }

    satz.id = static_cast<qint32>(id);
    satz.bezeichnung = u.gesuchterName();
    if (st.chkStapelDatensatzMarkieren)
        satz.markiert = QStringLiteral("ja");
    // Set before any attachment is saved; corrected further down if no file was written.
    satz.hatMessung = md.anlageEinschliessen ? QStringLiteral("ja") : QStringLiteral("nein");
    satz.hatBild = st.chkStapelCopyFoto ? QStringLiteral("ja") : QStringLiteral("nein");
    for (int s = 1; s <= 3; ++s) {
        // Cleared first, so a system that is not in use leaves no type from an earlier record.
        satz.typ[s - 1].clear();
        const QString art = messmodell().roehrenDaten().cell(s, 1);
        if (art.size() > 1 && z.roehrenartGrid)
            satz.typ[s - 1] = BestandsTypKurz(*z.roehrenartGrid, art);
    }
    // A stabiliser keeps its measured values where its measurement leaves them.
    const bool stabi = satz.typ[0] == QLatin1String("S");
    // A stabiliser has its three values in column 1, rows 3, 6 and 9. Other tubes have them in row
    // 4, columns 1 to 3.
    for (int s = 0; s < 3; ++s)
        satz.system[s] = BestandsProzent(stabi ? messmodell().emission().cell(1, 3 + 3 * s) : messmodell().emission().cell(s + 1, 4));
    if (maske)
        maske->rtfBemerkung->setPlainText(messmodell().memoZeilen(QStringLiteral("memDruckbemerkungen")).join(QLatin1Char('\n')));

    // Remembers the number that was locked, because id may change after the write. Setting it to
    // -1 makes a second call of freigeben harmless: it then only restores the folder.
    qint64 gesperrt = id;
    const auto freigeben = [&] {
        if (gesperrt >= 0)
            MultiUserDatensatzFreigeben(z.sperrPfad, static_cast<int>(gesperrt), z.sperrBediener);
        gesperrt = -1;
        ProgrammordnerSetzen();
    };
    // Returns the place really written, which may differ from the requested one, or a negative
    // value on failure.
    const int position = TubestockDatensatzSchreiben(static_cast<int>(id));
    if (position < 0) {
        u.fehler(SpeicherFehlerText(kTubestockTabelle));
        p.bestandAbbruch = 1;
        freigeben();
        ende();
        return;
    }
    if (position != id) {
        // Another workstation appended meanwhile: the record went to the next free place.
        freigeben();
        id = position;
        idZeigen(id);
    }
    u.meldung(satz.bezeichnung + Meldungstext(671) + QString::number(id) + QLatin1Char(')'));

    if (md.anlageEinschliessen) {
        BibliothekZustand &v = bibliothek();
        // The save writes to messdatenOrdner, so the folder is redirected to the record's
        // attachments for this one save. It must be put back before the early return below, or
        // later measurements would land there.
        const QString vorher = v.messdatenOrdner;
        const QString ordner = TubestockAnlagenpfad(id) + QLatin1Char('/');
        QDir().mkpath(ordner);
        v.messdatenOrdner = ordner;
        md.speichernAbgebrochen = 0;
        md.autoSpeichern = 1;
        u.messdatenSpeichern();
        md.autoSpeichern = 0;
        // The log is added only if savelog.dat exists in the settings folder. It is written as
        // ANSI text with Windows line ends, and a failure is only reported, not treated as an
        // abort.
        const QString log = Pfade::inOrdner(v.einstellungenOrdner, QStringLiteral("savelog.dat"));
        if (QFileInfo::exists(Pfade::finden(log))) {
            const QByteArray text = CodePage::nachAnsi(u.meldungenText().replace(QLatin1Char('\n'), QLatin1String("\r\n")) + QLatin1String("\r\n"));
            const QString datei = ordner + md.dateiname + QStringLiteral("_log.txt");
            if (!GanzeDatei::schreiben(datei, [&](QIODevice &d) { return d.write(text) == text.size(); }))
                u.meldung(SpeicherFehlerText(QFileInfo(datei).fileName()));
        }
        v.messdatenOrdner = vorher;
        if (md.gespeichert.isEmpty()) {
            // No file went into the folder: the record must not claim one.
            satz.hatMessung = QStringLiteral("nein");
            TubestockDatensatzSchreiben(static_cast<int>(id));
        }
        // An aborted save stops the batch run, but the record written above stays in the table.
        if (md.speichernAbgebrochen == 1) {
            p.bestandAbbruch = 1;
            freigeben();
            ende();
            return;
        }
    }
    // Released before the editor opens, so the record is not locked by this routine while the
    // operator works there.
    freigeben();

    ProgrammordnerSetzen();
    z.neuerDatensatzAngefordert = false;
    z.aktuellerDatensatz = static_cast<qint32>(id);

    if ((st.chkStapelMaskeBVAnzeigen || st.chkStapelFoto) && maske) {
        // Tells the editor why it was opened: 0 for the editor alone, 1 for editor and photo, 2
        // for the photo alone.
        int tag = 0;
        if (st.chkStapelFoto)
            tag = 1;
        if (!st.chkStapelMaskeBVAnzeigen)
            tag = 2;
        maske->setProperty("tag", tag);
        z.tubestock.editorOffen = true;
        u.tastenSperren();
        u.naechsteIdFreigeben(false);
        maske->show();
        // Checks every 250 ms and ends when the editor clears its flag, its window is hidden or
        // the program ends. The flag must be set before show(), or the loop would not wait at all.
        while (z.tubestock.editorOffen && !ProgrammEndet()) {
            WartenMs(250);
            if (!maske->isVisible())
                break;
        }
        u.tastenFreigeben();
        u.naechsteIdFreigeben(true);
        u.hauptfensterNachVorn();
        if (st.chkStapelCopyFoto) {
            const QString name = BestandsBildName(u.gesuchterName());
            const QString ordner = Pfade::inOrdner(bibliothek().programmordner, haupt().bilderOrdnerName);
            const QString ziel = Pfade::inOrdner(ordner, name + QStringLiteral(".jpg"));
            QString quelle;
            if (QWidget *kamera = FensterVon(QStringLiteral("TfrmVideoCapture")))
                if (auto *e = kamera->findChild<QLineEdit *>(QStringLiteral("edtDateiname")))
                    quelle = e->text();
            // Copies only when the picture name is usable, the source exists and the target does
            // not, so an existing picture is kept. Without a camera window quelle stays empty and
            // nothing is copied.
            if (!name.isEmpty() && !QFileInfo::exists(Pfade::finden(ziel)) && !quelle.isEmpty()
                && QFileInfo::exists(Pfade::finden(quelle))) {
                DateienKopieren(Pfade::finden(quelle), ziel);
                u.meldung(QLatin1Char('\'') + name + Meldungstext(680));
            }
        }
    }
    ende();
}

void DateinameDerMessungBilden(PruefUmgebung &u)
{
    const GeraeteEinstellungen &g = geraet();
    // Read once, so date and time in the name belong to the same moment even around midnight.
    const QDateTime jetzt = Uhr::datumZeit();
    DateinameTeile t;
    t.roehre = u.gesuchterName();
    t.id = u.messungsId();
    t.mitId = g.dateinameMitID != 0;
    t.mitProzent = g.dateinameMitProzent != 0;
    // The worst percentage is worked out only when the name is to contain it.
    if (t.mitProzent)
        t.prozent = SchlechtesteEmissionProzent(messmodell().emission(), messmodell().roehrenDaten());
    t.mitDatum = g.dateinameMitDatum != 0;
    t.datum = jetzt.date();
    t.mitZeit = g.dateinameMitZeit != 0;
    t.zeit = jetzt.time();
    t.text = g.dateinameText;
    pruefung().messdaten.dateiname = MessdatenDateiname(t);
}
