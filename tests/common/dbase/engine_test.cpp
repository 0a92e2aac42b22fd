#include "dbase_fixtur.h"

#include "common/texthilfen.h"
#include "platform/codepage.h"

#include <QFile>
#include <QtEndian>

#include <random>

namespace {

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void schreiben(const QString &pfad, const QByteArray &b)
{
    QFile f(pfad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
}

} // namespace

TEST_F(DbaseTest, FeldformenHinUndZurueck)
{
    struct Fall {
        int feld;
        QByteArray gespeichert; // the field's bytes in the record
        QString gelesen;        // what dbase_feldholen delivers
        QString geschrieben;    // what dbase_trText is given (empty: gelesen)
    };
    const Fall faelle[] = {
        {0, "ECC83     ", QStringLiteral("ECC83"), {}},
        {0, "          ", QString(), {}},
        {0, QByteArray("R\xF6hre     "), QString::fromUtf8("Röhre"), {}},
        {1, "   3.5", QStringLiteral("3,5"), {}},
        {1, "  -0.5", QStringLiteral("-0,5"), {}},
        {2, "20240131", QStringLiteral("31.01.2024"), {}},
        {2, "        ", QStringLiteral("  .  .    "), {}},
        {3, "T", QStringLiteral("ja"), {}},
        {3, "F", QStringLiteral("nein"), {}},
        {3, "T", QStringLiteral("ja"), QStringLiteral("Ja")},
        {3, "F", QStringLiteral("nein"), QString()},
    };
    ASSERT_EQ(dbase_open(kleineTabelle()), 1);
    const DbaseInstanz &t = dbase().inst1;
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.gelesen.toStdString());
        const DbaseFeld &feld = t.felder[f.feld];
        dbase().inst1.satz.fill(' ');
        dbase().inst1.satz.replace(feld.offset, feld.laenge, f.gespeichert);
        ASSERT_EQ(dbase_feldholen(f.feld), 1);
        EXPECT_EQ(PufferNachText(), f.gelesen);
        dbase().inst1.satz.fill('#');
        EXPECT_EQ(dbase_trText(f.feld, f.geschrieben.isNull() && f.gelesen != QLatin1String("nein") ? f.gelesen : f.geschrieben), 1);
        EXPECT_EQ(t.satz.mid(feld.offset, feld.laenge), f.gespeichert);
    }
    // Logical fields read Y and y as yes as well.
    for (const char c : {'Y', 'y', 't'}) {
        dbase().inst1.satz[t.felder[3].offset] = c;
        EXPECT_EQ(dbase_feldtext(3), QStringLiteral("ja"));
    }
}

TEST_F(DbaseTest, ZahlMitPunktInEnglischerEinstellung)
{
    formatEinstellungenSetzen(QLatin1Char('.'), QLatin1Char(','));
    ASSERT_EQ(dbase_open(kleineTabelle()), 1);
    dbase_trText(1, QStringLiteral("3.5"));
    EXPECT_EQ(dbase().inst1.satz.mid(11, 6), QByteArray("   3.5"));
    EXPECT_EQ(dbase_feldtext(1), QStringLiteral("3.5"));
}

TEST_F(DbaseTest, UmlauteDurchBeideCodepageModi)
{
    // Mode 2: the table holds DOS letters, the program Windows letters.
    ASSERT_EQ(dbase_open(kleineTabelle()), 1);
    dbase().inst1.codepageModus = 2;
    dbase_trText(0, QString::fromUtf8("Größe Ä"));
    EXPECT_EQ(dbase().inst1.satz.mid(1, 10), QByteArray("Gr\x94\xE1" "e \x8E   "));
    EXPECT_EQ(dbase_feldtext(0), QString::fromUtf8("Größe Ä"));
    // Mode 1 the other way round: the table holds Windows letters.
    dbase().inst1.codepageModus = 1;
    const QString dos = CodePage::vonAnsi(QByteArray("Gr\x94\xE1" "e \x8E"));
    dbase_trText(0, dos);
    EXPECT_EQ(dbase().inst1.satz.mid(1, 10), QByteArray("Gr\xF6\xDF" "e \xC4   "));
    EXPECT_EQ(dbase_feldtext(0), dos);
    // Mode 0 converts nothing.
    dbase().inst1.codepageModus = 0;
    EXPECT_EQ(dbase_feldtext(0), QString::fromUtf8("Größe Ä"));
    // The buffer routines convert exactly the seven letters.
    TextNachPuffer(QString::fromUtf8("äÄöÖüÜß é"));
    AnsiNachOem();
    EXPECT_EQ(CodePage::nachAnsi(PufferNachText()), QByteArray("\x84\x8E\x94\x99\x81\x9A\xE1 \xE9"));
    OemNachAnsi();
    EXPECT_EQ(PufferNachText(), QString::fromUtf8("äÄöÖüÜß é"));
}

TEST_F(DbaseTest, FehlendeDateiMeldetGrundUndGibtNull)
{
    const QString pfad = ordner.datei("fehlt.dbf");
    EXPECT_EQ(dbase_open(pfad), 0);
    EXPECT_EQ(prompter.meldungen(),
              QStringList({QString::fromUtf8("Fehler: öffnen handle: ") + pfad + QString::fromUtf8(": Pfad/Datei nicht gefunden"),
                           QString::fromUtf8("Fehler: öffnen Datei ") + pfad}));
    EXPECT_TRUE(dbase().inst1.dateiname.isEmpty());
    EXPECT_EQ(dbase_open(QString()), 0);
    EXPECT_EQ(prompter.meldungen().at(2), QStringLiteral("Fehler: dbase_open: Dateiname fehlt"));
    prompter.protokoll.clear();
    EXPECT_EQ(dbase2_open(QString()), 0);
    EXPECT_FALSE(prompter.meldungen().contains(QStringLiteral("Fehler: dbase_open: Dateiname fehlt")));
}

TEST_F(DbaseTest, LesenSchreibenAnhaengenLoeschen)
{
    const QString pfad = kleineTabelle(QStringLiteral("Tab.DBF"));
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_EQ(dbase().inst1.dateiname, QStringLiteral("Tab.DBF"));
    for (int i = 0; i < 3; ++i)
        anhaengen({QStringLiteral("R%1").arg(i), QString::number(i), QStringLiteral("01.02.2020"), QStringLiteral("ja")});
    EXPECT_EQ(dbase().inst1.anzahl, 3u);
    // Past the end: blank buffer, -1.
    EXPECT_EQ(dbase_read(3), -1);
    EXPECT_EQ(dbase().inst1.satz, QByteArray(dbase().inst1.satzlaenge, ' '));
    // A write far past the end appends exactly one record, and the position written is kept.
    dbase_read(1);
    dbase_trText(0, QStringLiteral("NEU"));
    EXPECT_EQ(dbase_write(1000), 1);
    EXPECT_EQ(dbase().inst1.letzterGeschrieben, 3u);
    EXPECT_EQ(qFromLittleEndian<quint32>(lesen(pfad).constData() + 4), 4u);
    EXPECT_EQ(lesen(pfad).size(), dbase().inst1.kopflaenge + 4 * dbase().inst1.satzlaenge);
    EXPECT_EQ(dbase_read(3), 1);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("NEU"));
    // Deleting: -3 on read, field reads -1 and empty.
    EXPECT_EQ(dbase_delete(2), 1);
    EXPECT_EQ(dbase_read(2), -3);
    EXPECT_EQ(dbase_feldholen(0), -1);
    EXPECT_TRUE(PufferNachText().isEmpty());
    // Deleting past the end writes nothing.
    const qint64 groesse = lesen(pfad).size();
    EXPECT_EQ(dbase_delete(4), 0);
    EXPECT_EQ(dbase_delete(50), 0);
    EXPECT_EQ(lesen(pfad).size(), groesse);
    // Free record: the deleted one; then after reuse the count again.
    EXPECT_EQ(dbase_freiersatz(), 2u);
    dbase_trText(0, QStringLiteral("WIEDER"));
    EXPECT_EQ(dbase_write(2), 1);
    EXPECT_EQ(dbase().inst1.letzterGeschrieben, 2u);
    EXPECT_EQ(dbase_freiersatz(), 4u);
    dbase_close();
    EXPECT_EQ(dbase().inst1.anzahl, 0u);
    EXPECT_TRUE(dbase().inst1.dateiname.isEmpty());
}

TEST_F(DbaseTest, FreierSatzVonZweiArbeitsplaetzenNurEinmal)
{
    const QString pfad = kleineTabelle();
    ASSERT_EQ(dbase_open(pfad), 1);
    for (int i = 0; i < 9; ++i)
        anhaengen({QStringLiteral("R%1").arg(i)});
    dbase_delete(7);
    // Two workstations (two instances of their own) find the same free record.
    DbaseInstanz a(1), b(1);
    ASSERT_EQ(a.open(pfad), 1);
    ASSERT_EQ(b.open(pfad), 1);
    dbase().freiPosition = 0;
    EXPECT_EQ(a.freiersatz(), 7u);
    dbase().freiPosition = 0;
    EXPECT_EQ(b.freiersatz(), 7u);
    a.satz.fill(' ');
    a.trText(0, QStringLiteral("A"));
    EXPECT_EQ(a.write(7), 1);
    b.satz.fill(' ');
    b.trText(0, QStringLiteral("B"));
    EXPECT_EQ(b.write(7), 1);
    EXPECT_EQ(b.letzterGeschrieben, 9u); // taken meanwhile: appended instead
    dbase_anzahlholen();
    EXPECT_EQ(dbase_read(7), 1);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("A"));
    EXPECT_EQ(dbase_read(9), 1);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("B"));
}

TEST_F(DbaseTest, NeuerSatzAmEndeWirdBeimSchreibenNeuPlatziert)
{
    const QString pfad = kleineTabelle();
    ASSERT_EQ(dbase_open(pfad), 1);
    for (int i = 0; i < 3; ++i)
        anhaengen({QStringLiteral("R%1").arg(i)});
    // Two workstations start a new record at the same time: both get the end of the table.
    DbaseInstanz a(1), b(1);
    ASSERT_EQ(a.open(pfad), 1);
    ASSERT_EQ(b.open(pfad), 1);
    EXPECT_EQ(a.freiersatz(), 3u);
    EXPECT_EQ(b.freiersatz(), 3u);
    a.satz.fill(' ');
    a.trText(0, QStringLiteral("A"));
    ASSERT_EQ(a.write(3), 1);
    EXPECT_EQ(a.letzterGeschrieben, 3u);
    // The other one reads the count again (as a duplicate check does) before it writes its
    // new record: it still goes to the end, behind the first one's record.
    b.anzahlholen();
    EXPECT_EQ(b.anzahl, 4u);
    b.satz.fill(' ');
    b.trText(0, QStringLiteral("B"));
    ASSERT_EQ(b.write(3), 1);
    EXPECT_EQ(b.letzterGeschrieben, 4u);
    // Only the write that follows freiersatz is a new record: the next one changes the
    // record in place.
    b.trText(0, QStringLiteral("B2"));
    ASSERT_EQ(b.write(4), 1);
    EXPECT_EQ(b.letzterGeschrieben, 4u);
    dbase_anzahlholen();
    EXPECT_EQ(dbase().inst1.anzahl, 5u);
    const char *erwartet[] = {"R0", "R1", "R2", "A", "B2"};
    for (quint32 r = 0; r < 5; ++r) {
        ASSERT_EQ(dbase_read(r), 1);
        EXPECT_EQ(dbase_feldtext(0), QLatin1String(erwartet[r])) << r;
    }
}

TEST_F(DbaseTest, ZuBreiteZahlLaesstFeldUnveraendert)
{
    ASSERT_EQ(dbase_open(kleineTabelle()), 1);
    dbase_trText(1, QStringLiteral("3,5"));
    prompter.protokoll.clear();
    EXPECT_EQ(dbase_trText(1, QStringLiteral("1234567")), 0);
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("dbase_tr: Zahl (1234567) > dbase_feldlength(6),  Feld: 1")));
    EXPECT_EQ(dbase_feldtext(1), QStringLiteral("3,5"));
    // Text fields are cut silently.
    prompter.protokoll.clear();
    dbase_trText(0, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("ABCDEFGHIJ"));
    EXPECT_TRUE(prompter.meldungen().isEmpty());
    // Field numbers out of range touch nothing and say so.
    const QByteArray vorher = dbase().inst1.satz;
    EXPECT_EQ(dbase_trText(4, QStringLiteral("x")), 0);
    EXPECT_EQ(dbase().inst1.satz, vorher);
    EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("dbase_tr: Feldnummer>=dbase_anzahldatenfelder: 4"));
}

TEST_F(DbaseTest, FeldNachNameUndNummer)
{
    const QString pfad = ordner.datei("doppelt.dbf");
    ASSERT_TRUE(DbaseTabelleAnlegen(pfad, {{QStringLiteral("A"), 'C', 2, 0}, {QStringLiteral("B"), 'C', 2, 0}, {QStringLiteral("A"), 'C', 2, 0}}, 0));
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_EQ(dbase_feldbyname(QStringLiteral("A")), 2);
    EXPECT_EQ(dbase_feldbyname(QStringLiteral("B")), 1);
    EXPECT_EQ(dbase_feldbyname(QStringLiteral("b")), -1);
    EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("Fehler: dbase_feldbyname - b nicht gefunden"));
    EXPECT_EQ(dbase_feldnameholen(1), QStringLiteral("B"));
    EXPECT_TRUE(dbase_feldnameholen(3).isEmpty());
    EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("Fehler: dbase_feldnameholen - Feldnummer>anzahldatenfelder oder <0 "));
}

TEST_F(DbaseTest, UnbrauchbarerKopfWirdVerweigert)
{
    const QString gut = kleineTabelle();
    const QByteArray kopf = lesen(gut);
    struct Fall {
        const char *name;
        int offset;
        QByteArray bytes;
    };
    const Fall faelle[] = {
        {"Kopflaenge unter 33", 8, QByteArray("\x20\x00", 2)},
        {"mehr als 255 Felder", 8, QByteArray("\x21\x21", 2)},
        {"Satzlaenge 0", 10, QByteArray("\x00\x00", 2)},
        {"Felder laenger als der Satz", 10, QByteArray("\x10\x00", 2)},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        QByteArray b = kopf;
        b.replace(f.offset, f.bytes.size(), f.bytes);
        schreiben(ordner.datei("kaputt.dbf"), b);
        EXPECT_EQ(dbase_open(ordner.datei("kaputt.dbf")), 0);
        EXPECT_FALSE(dbase().inst1.istOffen());
        EXPECT_EQ(dbase().inst1.anzahlFelder, 0);
    }
    schreiben(ordner.datei("kurz.dbf"), kopf.left(20));
    EXPECT_EQ(dbase2_open(ordner.datei("kurz.dbf")), 0);
    EXPECT_EQ(dbase_open(gut), 1);
}

// A damaged record count in the header is held to the records the file holds, at the
// open and at every re-read of the count, in both instances; appends go to the real end.
TEST_F(DbaseTest, SatzzahlWirdAufDieDateiGehalten)
{
    const QString pfad = kleineTabelle();
    ASSERT_EQ(dbase_open(pfad), 1);
    for (int i = 0; i < 3; ++i)
        anhaengen({QStringLiteral("R%1").arg(i), QString::number(i), QStringLiteral("01.02.2020"), QStringLiteral("ja")});
    dbase_close();
    const QByteArray gut = lesen(pfad);
    const qsizetype satzlaenge = (gut.size() - qFromLittleEndian<quint16>(gut.constData() + 8)) / 3;
    auto mitAnzahl = [&](quint32 anzahl, const QByteArray &anhang = {}) {
        QByteArray b = gut + anhang;
        qToLittleEndian<quint32>(anzahl, b.data() + 4);
        schreiben(pfad, b);
    };
    struct Fall {
        quint32 imKopf;
        QByteArray anhang;
        quint32 erwartet;
    } faelle[] = {
        {0x7FFFFFFFu, {}, 3}, {0xFFFFFFFFu, {}, 3}, {4, {}, 3},
        {3, QByteArray(1, '\x1A'), 3},                       // end-of-file byte after the records
        {9, QByteArray(satzlaenge - 1, ' '), 3},              // a record cut short does not count
        {2, {}, 2},                                           // a smaller count is kept (and reported)
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.imKopf);
        mitAnzahl(f.imKopf, f.anhang);
        dbase().gemeldet.clear();
        ASSERT_EQ(dbase_open(pfad), 1);
        EXPECT_EQ(dbase().inst1.anzahl, f.erwartet);
        ASSERT_EQ(dbase2_open(pfad), 1);
        EXPECT_EQ(dbase().inst2.anzahl, f.erwartet);
        dbase2_close();
        dbase_close();
    }
    // Re-read while open: the count another program wrote is held too.
    mitAnzahl(3);
    ASSERT_EQ(dbase_open(pfad), 1);
    mitAnzahl(0x7FFFFFFFu);
    dbase_anzahlholen();
    EXPECT_EQ(dbase().inst1.anzahl, 3u);
    EXPECT_EQ(dbase_freiersatz(), 3u);
    // An append after a damaged count goes right after the last record.
    anhaengen({QStringLiteral("NEU"), QStringLiteral("1"), QStringLiteral("01.02.2020"), QStringLiteral("ja")});
    EXPECT_EQ(dbase().inst1.letzterGeschrieben, 3u);
    EXPECT_EQ(lesen(pfad).size(), gut.size() + satzlaenge);
    EXPECT_EQ(qFromLittleEndian<quint32>(lesen(pfad).constData() + 4), 4u);
    EXPECT_EQ(dbase_read(3), 1);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("NEU"));
    dbase_close();
}

// The file's length against its header, as crashes and other programs leave it: a count
// larger than a file of whole records is set to them at the open (written under the table
// lock); a file longer than its count and a record cut in the middle are reported once,
// naming the file and what is wrong, and no append goes over the bytes there. The records
// the count covers stay readable and writable.
TEST_F(DbaseTest, LaengeGegenKopfBeimOeffnen)
{
    const QString pfad = kleineTabelle(QStringLiteral("tubestock.dbf"));
    ASSERT_EQ(dbase_open(pfad), 1);
    for (int i = 0; i < 12; ++i)
        anhaengen({i == 9 ? QStringLiteral("ECC83") : QStringLiteral("R%1").arg(i), QString::number(i),
                   QStringLiteral("01.02.2020"), QStringLiteral("ja")});
    const quint16 kopf = dbase().inst1.kopflaenge;
    const quint16 satz = dbase().inst1.satzlaenge;
    dbase_close();
    const QByteArray zwoelf = lesen(pfad);
    auto mitAnzahl = [&](QByteArray b, quint32 anzahl) {
        qToLittleEndian<quint32>(anzahl, b.data() + 4);
        return b;
    };
    struct Fall {
        const char *was;
        QByteArray datei;
        quint32 anzahl;          // what the engine then counts
        const char *meldung;     // part of the one message; null: none
        QByteArray danach;       // the file after the open (empty: unchanged)
        bool anhaengen;          // an append goes through
    } faelle[] = {
        {"Zahl 9, Datei 12 Saetze", mitAnzahl(zwoelf, 9), 9, "ist länger, als ihr Kopf zählt", {}, false},
        {"Satz 5 in der Mitte abgeschnitten, Zahl 12", zwoelf.left(kopf + 4 * satz + satz / 2), 4, "Datensatz 5 ist abgeschnitten", {}, false},
        {"Zahl 13, Datei 12 Saetze", mitAnzahl(zwoelf, 13), 12, nullptr, zwoelf, true},
        {"Zahl 13, Datei 12 Saetze und Endezeichen", mitAnzahl(zwoelf + '\x1A', 13), 12, nullptr, zwoelf + '\x1A', true},
        {"Datei mit Endezeichen", zwoelf + '\x1A', 12, nullptr, {}, true},
        {"ein halber Satz hinter der Zahl", zwoelf + QByteArray(satz / 2, ' '), 12, "ist länger, als ihr Kopf zählt", {}, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        schreiben(pfad, f.datei);
        prompter.protokoll.clear();
        dbase().gemeldet.clear();
        ASSERT_EQ(dbase_open(pfad), 1);
        EXPECT_EQ(dbase().inst1.anzahl, f.anzahl);
        const QByteArray nachOeffnen = lesen(pfad);
        EXPECT_EQ(nachOeffnen, f.danach.isEmpty() ? f.datei : f.danach);
        if (f.meldung) {
            ASSERT_EQ(prompter.meldungen().size(), 1);
            EXPECT_TRUE(prompter.meldungen()[0].contains(pfad)) << prompter.meldungen()[0].toStdString();
            EXPECT_TRUE(prompter.meldungen()[0].contains(QString::fromUtf8(f.meldung))) << prompter.meldungen()[0].toStdString();
        } else {
            EXPECT_EQ(prompter.meldungen(), QStringList());
        }
        // Opened again (a window reading the table page by page): no second message.
        dbase2_open(pfad);
        dbase2_close();
        EXPECT_EQ(prompter.meldungen().size(), f.meldung ? 1 : 0);
        // A new record, as the editors save one.
        const quint32 neu = dbase_freiersatz();
        DbaseInstanz &t = dbase().inst1;
        t.satz.fill(' ');
        dbase_trText(0, QStringLiteral("NEU"));
        EXPECT_EQ(dbase_write(neu), f.anhaengen ? 1 : 0);
        if (f.anhaengen) {
            EXPECT_EQ(t.letzterGeschrieben, 12u);
            EXPECT_EQ(qFromLittleEndian<quint32>(lesen(pfad).constData() + 4), 13u);
        } else {
            EXPECT_EQ(lesen(pfad), nachOeffnen); // nothing written over the record there
            EXPECT_TRUE(prompter.meldungen().constLast().contains(QString::fromUtf8("wurde nicht gespeichert")));
            // A counted record is rewritten as before.
            ASSERT_EQ(dbase_read(1), 1);
            dbase_trText(0, QStringLiteral("GEAENDERT"));
            EXPECT_EQ(dbase_write(1), 1);
            ASSERT_EQ(dbase_read(1), 1);
            EXPECT_EQ(dbase_feldtext(0), QStringLiteral("GEAENDERT"));
            if (f.anzahl == 9) {
                const QByteArray b = lesen(pfad);
                EXPECT_EQ(b.mid(kopf + 9 * satz, 3 * satz), zwoelf.mid(kopf + 9 * satz, 3 * satz));
            }
        }
        dbase_close();
    }
}

TEST_F(DbaseTest, VerwandelteFormenLesenDieselbenTexte)
{
    QByteArray plain;
    QString texte;
    for (int stufe = 0; stufe <= 4; ++stufe) {
        SCOPED_TRACE(stufe);
        const QString pfad = kleineTabelle(QStringLiteral("stufe%1.dbf").arg(stufe), stufe);
        ASSERT_EQ(dbase_open(pfad), 1);
        EXPECT_EQ(dbase().inst1.stufe, stufe);
        anhaengen({QString::fromUtf8("Röhre"), QStringLiteral("3,5"), QStringLiteral("31.01.2024"), QStringLiteral("ja")});
        anhaengen({QStringLiteral("EL84"), QStringLiteral("-12"), QStringLiteral("01.01.1999"), QStringLiteral("nein")});
        dbase_delete(1);
        dbase_close();
        ASSERT_EQ(dbase2_open(pfad), 1);
        EXPECT_EQ(dbase().inst2.felder[0].laenge, 10);
        EXPECT_EQ(dbase().inst2.satzlaenge, 26);
        EXPECT_EQ(dbase2_read(1), -3);
        ASSERT_EQ(dbase2_read(0), 1);
        QString jetzt;
        for (int f = 0; f < 4; ++f)
            jetzt += dbase2_feldtext(f) + QLatin1Char('|');
        dbase2_close();
        const QByteArray roh = lesen(pfad);
        const int kl = 32 + 4 * 32 + 1;
        if (stufe == 0) {
            plain = roh;
            texte = jetzt;
            EXPECT_EQ(texte, QString::fromUtf8("Röhre|3,5|31.01.2024|ja|"));
            continue;
        }
        EXPECT_EQ(jetzt, texte);
        // Live record: only the deletion flag stays as in the plain table.
        EXPECT_EQ(roh.at(kl), plain.at(kl));
        for (int i = 1; i < 26; ++i)
            EXPECT_NE(roh.at(kl + i), plain.at(kl + i)) << "byte " << i;
        // The deleted record is stored plainly.
        EXPECT_EQ(roh.mid(kl + 26, 26), plain.mid(kl + 26, 26));
        EXPECT_EQ(roh.at(15), stufe);
        if (stufe >= 4)
            EXPECT_NE(roh.mid(8, 4), plain.mid(8, 4));
        if (stufe >= 2)
            EXPECT_NE(roh.at(32 + 16), plain.at(32 + 16));
    }
}

TEST_F(DbaseTest, ZwischenspeicherLiestBloeckeUndEndeEinzeln)
{
    ASSERT_EQ(dbase_open(kleineTabelle()), 1);
    for (int i = 0; i < 45; ++i)
        anhaengen({QStringLiteral("R%1").arg(i)});
    dbase_delete(3);
    dbase().inst1.multiStart = kDbaseCacheLeer;
    for (quint32 r = 0; r < 45; ++r) {
        const int rc = dbase_readMulti(r);
        if (r == 3) {
            EXPECT_EQ(rc, -3);
            continue;
        }
        ASSERT_EQ(rc, 1);
        EXPECT_EQ(dbase_feldtext(0), QStringLiteral("R%1").arg(r));
    }
    EXPECT_EQ(dbase().inst1.multiStart, 20u); // the last 24 records: 20..39 cached, 40..44 read directly
    EXPECT_EQ(dbase_readMulti(45), -1);
}

TEST_F(DbaseTest, MemodateiMitEigenerBlockgroesse)
{
    const QString pfad = ordner.datei("memo.dbf");
    ASSERT_TRUE(DbaseTabelleAnlegen(pfad, {{QStringLiteral("NOTIZ"), 'M', 10, 0}}, 0, nullptr, true));
    // dBASE IV style memo file with 64-byte blocks and the signature in block 1.
    QByteArray dbt(64 * 3, '\0');
    qToLittleEndian<quint32>(3, dbt.data());
    dbt.replace(8, 3, "abc");
    qToLittleEndian<quint32>(64, dbt.data() + 20);
    dbt.replace(64, 4, QByteArray("\xFF\xFF\x08\x00", 4));
    schreiben(ordner.datei("memo.dbt"), dbt);
    dbase().inst1.memoStil = 1;
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_TRUE(dbase().inst1.memoGeoeffnet);
    EXPECT_EQ(dbase().inst1.memoStatus, 0);
    EXPECT_EQ(dbase().inst1.memoBlockgroesse, 64u);
    EXPECT_EQ(dbase().inst1.memoNaechsterBlock, 3u);
    EXPECT_EQ(dbase().inst1.memoStil, 0);
    dbase_close();
    // dBASE III style: "dbf" at offset 8, block size 0 taken as 512.
    dbt.fill('\0');
    qToLittleEndian<quint32>(1, dbt.data());
    dbt.replace(8, 3, "dbf");
    schreiben(ordner.datei("memo.dbt"), dbt);
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_EQ(dbase().inst1.memoStil, 1);
    EXPECT_EQ(dbase().inst1.memoBlockgroesse, 512u);
    dbase_close();
    // Suppressed: no memo file.
    dbase().memoUnterdrueckt = true;
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_FALSE(dbase().inst1.memoGeoeffnet);
    dbase_close();
    dbase().memoUnterdrueckt = false;
    QFile::remove(ordner.datei("memo.dbt"));
    prompter.protokoll.clear();
    ASSERT_EQ(dbase_open(pfad), 1); // the table stays usable
    EXPECT_EQ(dbase().inst1.memoStatus, -1);
    EXPECT_EQ(prompter.meldungen(), QStringList(QStringLiteral("Fehler: dbase_dbtopen: ") + pfad.left(pfad.size() - 4) + QStringLiteral(".dbt")));
}

TEST_F(DbaseTest, ZweiteInstanzHaengtAnUndZaehltMit)
{
    const QString pfad = kleineTabelle();
    ASSERT_EQ(dbase2_open(pfad), 1);
    for (int i = 0; i < 2; ++i) {
        dbase().inst2.satz.fill(' ');
        dbase2_trText(0, QStringLiteral("S%1").arg(i));
        EXPECT_EQ(dbase2_write(dbase().inst2.anzahl), 1);
    }
    EXPECT_EQ(dbase().inst2.anzahl, 2u);
    EXPECT_EQ(dbase2_trText(1, QStringLiteral("1234567")), 0);
    EXPECT_EQ(prompter.meldungen().last(), QStringLiteral("dbase2_tr: Zahl (1234567) > dbase2_feldlength(6),  Feld: 1"));
    dbase2_close();
    ASSERT_EQ(dbase_open(pfad), 1);
    EXPECT_EQ(dbase().inst1.anzahl, 2u);
    dbase_read(1);
    EXPECT_EQ(dbase_feldtext(0), QStringLiteral("S1"));
}

namespace {

// A field's text the plain way, byte by byte as the engine defines it: the text ends at a
// 0 byte; C without trailing blanks and through the code-page mode, D as dd.mm.yyyy, L as
// "ja"/"nein", N without leading blanks and with the locale's decimal comma; every byte
// through the Windows-1252 table; at most 254 characters.
QString feldtextEinfach(QByteArray b, char typ, int modus, QChar dezimal)
{
    const qsizetype null = b.indexOf('\0');
    if (null >= 0)
        b.truncate(null);
    QString text;
    switch (typ) {
    case 'C':
        while (b.endsWith(' '))
            b.chop(1);
        for (char &c : b)
            if (modus == 1)
                c = static_cast<char>(CodePage::ansiNachOem(static_cast<unsigned char>(c)));
            else if (modus == 2)
                c = static_cast<char>(CodePage::oemNachAnsi(static_cast<unsigned char>(c)));
        text = CodePage::vonAnsi(b);
        break;
    case 'D': {
        auto at = [&](int i) { return i < b.size() ? b.at(i) : ' '; };
        const char datum[10] = {at(6), at(7), '.', at(4), at(5), '.', at(0), at(1), at(2), at(3)};
        text = CodePage::vonAnsi(QByteArray(datum, 10));
        break;
    }
    case 'L':
        text = !b.isEmpty() && QByteArray("TtYy").contains(b.at(0)) ? QStringLiteral("ja") : QStringLiteral("nein");
        break;
    case 'N': {
        qsizetype a = 0;
        while (a < b.size() && b.at(a) == ' ')
            ++a;
        text = CodePage::vonAnsi(b.mid(a));
        const qsizetype punkt = text.indexOf(QLatin1Char('.'));
        if (dezimal == QLatin1Char(',') && punkt >= 0)
            text[punkt] = QLatin1Char(',');
        break;
    }
    default:
        text = CodePage::vonAnsi(b);
    }
    return text.left(kPufferGroesse - 1);
}

// Field bytes that put the field reads to the test: text with blanks inside and around,
// every byte value, 0 bytes anywhere, runs of blanks across eight- and sixteen-byte steps.
QByteArray feldBytes(std::mt19937 &zufall, int laenge)
{
    QByteArray b(laenge, ' ');
    const int art = int(zufall() % 6);
    const int inhalt = art == 0 ? 0 : int(zufall() % (laenge + 1));
    const int anfang = art == 1 ? int(zufall() % (laenge - inhalt + 1)) : 0;
    for (int i = anfang; i < anfang + inhalt; ++i) {
        switch (zufall() % 8) {
        case 0: b[i] = ' '; break;
        case 1: b[i] = '.'; break;
        case 2: b[i] = static_cast<char>(0x80 + zufall() % 0x20); break;
        case 3: b[i] = static_cast<char>(zufall() % 256); break;
        default: b[i] = static_cast<char>("0123456789ECFLabcT-"[zufall() % 19]);
        }
    }
    if (art == 5)
        b[int(zufall() % laenge)] = '\0';
    return b;
}

} // namespace

// The field reads handle several bytes at a time and reuse the buffer's memory; the
// texts they give are those of the plain byte-by-byte reading, for every field type and
// length, both decimal separators and all three code-page modes. A text the caller still
// holds is not changed by the next read.
TEST_F(DbaseTest, FeldtexteWieByteFuerByte)
{
    const QString pfad = ordner.datei("felder.dbf");
    const QVector<DbaseFeldDefinition> definition = {
        {QStringLiteral("LANG"), 'C', 255, 0}, {QStringLiteral("NAME"), 'C', 30, 0}, {QStringLiteral("KURZ"), 'C', 7, 0},
        {QStringLiteral("ZAHL"), 'N', 10, 3},  {QStringLiteral("ZAHLL"), 'N', 255, 0}, {QStringLiteral("DATUM"), 'D', 8, 0},
        {QStringLiteral("OK"), 'L', 1, 0},     {QStringLiteral("MEMO"), 'M', 10, 0},  {QStringLiteral("EIN"), 'C', 1, 0},
        {QStringLiteral("SECHZEHN"), 'C', 16, 0}, {QStringLiteral("ACHT"), 'N', 8, 0}};
    ASSERT_TRUE(DbaseTabelleAnlegen(pfad, definition, 0));
    ASSERT_EQ(dbase_open(pfad), 1);
    DbaseInstanz &t = dbase().inst1;
    std::mt19937 zufall(1817);
    constexpr int kSaetze = 400;
    for (int r = 0; r < kSaetze; ++r) {
        t.satz.fill(' ');
        for (int f = 0; f < t.anzahlFelder; ++f)
            t.satz.replace(t.felder[f].offset, t.felder[f].laenge, feldBytes(zufall, t.felder[f].laenge));
        ASSERT_EQ(dbase_write(t.anzahl), 1);
    }
    for (const QChar dezimal : {QLatin1Char(','), QLatin1Char('.')})
        for (int modus = 0; modus <= 2; ++modus) {
            formatEinstellungenSetzen(dezimal, dezimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
            t.codepageModus = modus;
            for (quint32 r = 0; r < t.anzahl; ++r) {
                ASSERT_EQ(dbase_readMulti(r), 1);
                QStringList gehalten;
                for (int f = 0; f < t.anzahlFelder; ++f) {
                    const DbaseFeld &feld = t.felder[f];
                    const QString erwartet = feldtextEinfach(t.satz.mid(feld.offset, feld.laenge), feld.typ, modus, dezimal);
                    const QString gelesen = dbase_feldtext(f);
                    ASSERT_EQ(gelesen, erwartet) << "record " << r << " field " << f << " mode " << modus;
                    ASSERT_EQ(PufferNachText(), erwartet);
                    gehalten << gelesen;
                }
                for (int f = 0; f < t.anzahlFelder; ++f) {
                    const DbaseFeld &feld = t.felder[f];
                    ASSERT_EQ(gehalten[f], feldtextEinfach(t.satz.mid(feld.offset, feld.laenge), feld.typ, modus, dezimal));
                }
            }
        }
    // A deleted record gives -1 and an empty buffer.
    ASSERT_EQ(dbase_delete(3), 1);
    EXPECT_EQ(dbase_readMulti(3), -3);
    EXPECT_EQ(dbase_feldholen(1), -1);
    EXPECT_TRUE(PufferNachText().isEmpty());
}
