#include "common/einstellungsdatei.h"
#include "common/tagdatei.h"
#include "common/zustand.h"
#include "platform/prompt.h"
#include "platform/stringgrid.h"
#include "tests/support/testhilfen.h"

#include <QBuffer>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

using TestHilfen::bytes;
using TestHilfen::hex;

namespace {

QByteArray geschrieben(const std::function<void(QIODevice &)> &schreiber)
{
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    schreiber(b);
    return b.data();
}

struct Lesepuffer {
    explicit Lesepuffer(const QByteArray &daten) : inhalt(daten)
    {
        buffer.setBuffer(&inhalt);
        buffer.open(QIODevice::ReadOnly);
    }
    QByteArray inhalt;
    QBuffer buffer;
};

} // namespace

TEST(TagDatei, ByteLayoutDerWerte)
{
    struct Fall {
        const char *name;
        std::function<void(QIODevice &)> schreiber;
        const char *hex;
    };
    const Fall faelle[] = {
        {"Bool 1", [](QIODevice &d) { BoolSpeichern(1, d); }, "69 04 00 00 00 01 00 00 00"},
        {"Int -2", [](QIODevice &d) { IntSpeichern(-2, d); }, "69 04 00 00 00 FE FF FF FF"},
        {"Double 1.0", [](QIODevice &d) { DoubleSpeichern(1.0, d); }, "64 08 00 00 00 00 00 00 00 00 00 F0 3F"},
        {"Char A", [](QIODevice &d) { CharSpeichern(QLatin1Char('A'), d); }, "63 01 00 00 00 41"},
        {"Text leer", [](QIODevice &d) { TextSpeichern(QString(), d); }, "53 00 00 00 00"},
        {"Text Umlaute", [](QIODevice &d) { TextSpeichern(QString::fromUtf8("äöüß€µ"), d); },
         "53 06 00 00 00 E4 F6 FC DF 80 B5"},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(hex(geschrieben(f.schreiber)), QString::fromLatin1(f.hex)) << f.name;
}

TEST(TagDatei, WerteLesenSichZurueck)
{
    const QByteArray daten = geschrieben([](QIODevice &d) {
        IntSpeichern(123456, d);
        DoubleSpeichern(-2.5, d);
        TextSpeichern(QString::fromUtf8("äöüß€µ"), d);
        CharSpeichern(QLatin1Char('x'), d);
    });
    Lesepuffer l(daten);
    EXPECT_EQ(IntLaden(l.buffer), 123456);
    EXPECT_EQ(Lesestatus(), 0);
    EXPECT_EQ(DoubleLaden(l.buffer), -2.5);
    EXPECT_EQ(TextLaden(l.buffer), QString::fromUtf8("äöüß€µ"));
    EXPECT_EQ(IntLaden(l.buffer), 'x'); // a 'c' record reads as its character code
    EXPECT_EQ(Lesestatus(), 0);
    // One read more than values: as at the end of the file.
    EXPECT_EQ(IntLaden(l.buffer), 0);
    EXPECT_EQ(Lesestatus(), -1);
    EXPECT_EQ(DoubleLaden(l.buffer), 0.0);
    EXPECT_EQ(Lesestatus(), -1);
    EXPECT_EQ(TextLaden(l.buffer), QString());
    EXPECT_EQ(Lesestatus(), 0);
}

TEST(TagDatei, TextRandfaelle)
{
    {   // empty text reads back empty with status -1
        Lesepuffer l(bytes("53 00 00 00 00"));
        EXPECT_EQ(TextLaden(l.buffer), QString());
        EXPECT_EQ(Lesestatus(), -1);
    }
    {   // a zero byte is read but not kept
        Lesepuffer l(bytes("53 03 00 00 00 61 00 62"));
        EXPECT_EQ(TextLaden(l.buffer), QStringLiteral("ab"));
        EXPECT_EQ(Lesestatus(), 0);
    }
    {   // a text cut short by the end of the file keeps what was read
        Lesepuffer l(bytes("53 05 00 00 00 61 62"));
        EXPECT_EQ(TextLaden(l.buffer), QStringLiteral("ab"));
        EXPECT_EQ(Lesestatus(), -1);
    }
    {   // exactly the limit reads whole; one more is refused and left unread
        const QString lang(kTextLaengeGrenze, QLatin1Char('x'));
        Lesepuffer ok(geschrieben([&](QIODevice &d) { TextSpeichern(lang, d); }));
        EXPECT_EQ(TextLaden(ok.buffer).size(), kTextLaengeGrenze);
        EXPECT_EQ(Lesestatus(), 0);
        Lesepuffer zuLang(geschrieben([&](QIODevice &d) { TextSpeichern(lang + QLatin1Char('y'), d); }));
        EXPECT_EQ(TextLaden(zuLang.buffer), QString());
        EXPECT_EQ(Lesestatus(), -1);
        EXPECT_EQ(zuLang.buffer.pos(), 5);
    }
}

TEST(TagDatei, FalscheLaengenBleibenUngelesen)
{
    {   // an int read on a double record: refused, the data stays in the stream
        Lesepuffer l(geschrieben([](QIODevice &d) { DoubleSpeichern(1.0, d); }));
        EXPECT_EQ(IntLaden(l.buffer), 0);
        EXPECT_EQ(Lesestatus(), -1);
        EXPECT_EQ(l.buffer.pos(), 5);
        // the next read takes the data bytes as a new record: tag 00, length 00 00 00 00
        EXPECT_EQ(IntLaden(l.buffer), 0);
        EXPECT_EQ(Lesestatus(), -1);
    }
    {   // a double read on an int record: refused, nothing beyond the header consumed
        Lesepuffer l(geschrieben([](QIODevice &d) { IntSpeichern(7, d); }));
        EXPECT_EQ(DoubleLaden(l.buffer), 0.0);
        EXPECT_EQ(Lesestatus(), -1);
        EXPECT_EQ(l.buffer.pos(), 5);
    }
    {   // a short int record is taken by its length
        Lesepuffer l(bytes("69 02 00 00 00 34 12"));
        EXPECT_EQ(IntLaden(l.buffer), 0x1234);
        EXPECT_EQ(Lesestatus(), 0);
    }
}

// Each reader takes only its own kind of record; another kind is refused like a bad
// length: read status -1, the default value, the stream left after the record's header.
TEST(TagDatei, FremdeSatzartWirdVerweigert)
{
    enum Leser { Int, Double, Text };
    struct Fall {
        const char *name;
        const char *daten;
        Leser leser;
    } faelle[] = {
        {"Text aus einem int-Satz", "69 04 00 00 00 80 00 00 00", Text},
        {"Text aus einem c-Satz", "63 01 00 00 00 41", Text},
        {"Text aus einem d-Satz", "64 08 00 00 00 00 00 00 00 00 00 F0 3F", Text},
        {"Text mit unbekannter Art", "58 02 00 00 00 41 42", Text},
        {"int aus einem Text von 4 Zeichen", "53 04 00 00 00 45 46 38 30", Int},
        {"int mit unbekannter Art", "00 04 00 00 00 01 00 00 00", Int},
        {"double aus einem Text von 8 Zeichen", "53 08 00 00 00 41 42 43 44 45 46 47 48", Double},
        {"double mit unbekannter Art", "78 08 00 00 00 00 00 00 00 00 00 F0 3F", Double},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.name);
        Lesepuffer l(bytes(QString::fromLatin1(f.daten)));
        switch (f.leser) {
        case Int:
            EXPECT_EQ(IntLaden(l.buffer), 0);
            break;
        case Double:
            EXPECT_EQ(DoubleLaden(l.buffer), 0.0);
            break;
        case Text:
            EXPECT_EQ(TextLaden(l.buffer), QString());
            break;
        }
        EXPECT_EQ(Lesestatus(), -1);
        EXPECT_EQ(l.buffer.pos(), 5);
    }
    // The readers' own kinds still read, the 'c' record also as an integer.
    Lesepuffer l(bytes("63 01 00 00 00 41 53 01 00 00 00 42"));
    EXPECT_EQ(IntLaden(l.buffer), 0x41);
    EXPECT_EQ(Lesestatus(), 0);
    EXPECT_EQ(TextLaden(l.buffer), QStringLiteral("B"));
    EXPECT_EQ(Lesestatus(), 0);
}

TEST(TagDatei, NichtGeoeffneterStrom)
{
    Prompt::SkriptPrompter p;
    Prompt::Installiert installiert(p);
    QBuffer zu;
    EXPECT_EQ(IntSpeichern(1, zu), -1);
    EXPECT_EQ(DoubleSpeichern(1, zu), -1);
    EXPECT_EQ(TextSpeichern(QStringLiteral("abc"), zu), -1);
    EXPECT_EQ(p.meldungen(), QStringList{QStringLiteral("Fehler beim Speichern AnsiString: abc")});
    EXPECT_EQ(IntLaden(zu), -1);
    EXPECT_EQ(Lesestatus(), 0);
    EXPECT_EQ(DoubleLaden(zu), -1.0);
    EXPECT_EQ(Lesestatus(), 0);
    EXPECT_EQ(TextLaden(zu), QString());
    EXPECT_EQ(Lesestatus(), -1);
}

TEST(TagDatei, GridModusUndWachstum)
{
    MemoryGrid g(3, 4, 1, 1);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r)
            g.setCell(c, r, QStringLiteral("%1/%2").arg(c).arg(r));

    const QByteArray ganz = geschrieben([&](QIODevice &d) { GridSpeichern(g, d, 1); });
    const QByteArray daten = geschrieben([&](QIODevice &d) { GridSpeichern(g, d, 0); });
    EXPECT_TRUE(hex(ganz).startsWith(QStringLiteral("69 04 00 00 00 00 00 00 00 69 04 00 00 00 03 00 00 00 69 04 00 00 00 00 00 00 00")));
    EXPECT_TRUE(hex(daten).startsWith(QStringLiteral("69 04 00 00 00 01 00 00 00 69 04 00 00 00 03 00 00 00 69 04 00 00 00 01 00 00 00")));

    // 3x4 into 5x2: 5 columns, 4 rows; cells outside the stored range keep their texts
    MemoryGrid ziel(5, 2, 1, 1);
    ziel.setCell(4, 1, QStringLiteral("bleibt"));
    ziel.setCell(0, 0, QStringLiteral("kopf"));
    Lesepuffer l(daten);
    EXPECT_EQ(GridLaden(ziel, l.buffer), 0);
    EXPECT_EQ(ziel.colCount(), 5);
    EXPECT_EQ(ziel.rowCount(), 4);
    EXPECT_EQ(ziel.cell(4, 1), QStringLiteral("bleibt"));
    EXPECT_EQ(ziel.cell(0, 0), QStringLiteral("kopf"));
    EXPECT_EQ(ziel.cell(2, 3), QStringLiteral("2/3"));
    EXPECT_EQ(ziel.cell(1, 1), QStringLiteral("1/1"));
}

TEST(TagDatei, GridLadenVerweigertUnsinnigeAnzahlen)
{
    struct Fall {
        qint32 ersteSpalte, spalten, ersteZeile, zeilen;
    };
    const Fall faelle[] = {{0, -1, 0, 2}, {0, 2, 0, -5}, {-3, 2, 0, 2}, {0, 2, -2000000000, 2}, {0, 5000, 0, 2}, {0, 2, 0, 1001}};
    for (const Fall &f : faelle) {
        const QByteArray daten = geschrieben([&](QIODevice &d) {
            IntSpeichern(f.ersteSpalte, d);
            IntSpeichern(f.spalten, d);
            IntSpeichern(f.ersteZeile, d);
            IntSpeichern(f.zeilen, d);
        });
        MemoryGrid g(2, 2, 0, 0);
        g.setCell(1, 1, QStringLiteral("x"));
        Lesepuffer l(daten);
        GridLaden(g, l.buffer, 1000);
        EXPECT_EQ(Lesestatus(), -1);
        EXPECT_EQ(g.colCount(), 2);
        EXPECT_EQ(g.rowCount(), 2);
        EXPECT_EQ(g.cell(1, 1), QStringLiteral("x"));
    }
}

TEST(TagDatei, SchreibenGanzOderGarNicht)
{
    TestHilfen::TempOrdner ordner;
    const QString datei = ordner.datei(QStringLiteral("x.dat"));
    ASSERT_TRUE(TagDateiSchreiben(datei, [](QIODevice &d) { IntSpeichern(7, d); }));
    const QByteArray alt = ordner.lesen(QStringLiteral("x.dat"));
    EXPECT_EQ(hex(alt), QStringLiteral("69 04 00 00 00 07 00 00 00"));
    {
        // The data go to the disk only when the buffer is flushed, and fail there.
        TestHilfen::SchreibSperre sperre(ordner.pfad());
        EXPECT_FALSE(TagDateiSchreiben(datei, [](QIODevice &d) { IntSpeichern(8, d); }));
    }
    EXPECT_EQ(ordner.lesen(QStringLiteral("x.dat")), alt);
    EXPECT_EQ(QDir(ordner.pfad()).entryList(QDir::Files), QStringList{QStringLiteral("x.dat")});
}

// A settings reader that runs out of bytes in a file cut inside a record names the file
// once; a whole file, also one shorter than its reader expects (an older layout), and a
// file that is no tagged file are read without a word.
TEST(TagDatei, AbgeschnitteneDateiWirdGenannt)
{
    TestHilfen::TempOrdner ordner;
    Prompt::SkriptPrompter prompter;
    Prompt::Installiert installiert(prompter);
    const QByteArray zwei = geschrieben([](QIODevice &d) {
        IntSpeichern(42, d);
        TextSpeichern(QStringLiteral("Meier"), d);
    });
    auto dreiWerte = [](QIODevice &d) {
        IntLaden(d);
        TextLaden(d);
        IntLaden(d);
    };
    struct Fall {
        const char *was;
        QByteArray inhalt;
        std::function<void(QIODevice &)> leser;
        bool meldung;
    } faelle[] = {
        {"ganz", zwei, dreiWerte, false},
        {"ID.dat auf 5 von 9 Bytes", zwei.left(5), dreiWerte, true},
        {"im Text abgeschnitten", zwei.left(zwei.size() - 2), dreiWerte, true},
        {"leer", QByteArray(), dreiWerte, false},
        {"CSV-Liste", QByteArray("a;b;c\r\n1;2"), [](QIODevice &d) { d.readAll(); }, false},
    };
    for (const Fall &f : faelle) {
        SCOPED_TRACE(f.was);
        prompter.protokoll.clear();
        ordner.schreiben(QStringLiteral("ID.dat"), f.inhalt);
        EXPECT_TRUE(EinstellungsdateiLesen(ordner.datei(QStringLiteral("ID.dat")), f.leser));
        if (f.meldung) {
            ASSERT_EQ(prompter.meldungen().size(), 1);
            EXPECT_TRUE(prompter.meldungen()[0].contains(ordner.datei(QStringLiteral("ID.dat"))));
            EXPECT_TRUE(prompter.meldungen()[0].contains(QString::fromUtf8("beschädigt")));
        } else {
            EXPECT_EQ(prompter.meldungen(), QStringList());
        }
    }
}
