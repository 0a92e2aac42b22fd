// The Latin-Cyrillic table: the conversion, the names marked Russian, and the window
// driven through its edit, its letter table and its close box.
#include "umgebung.h"

#include "common/fenstermass.h"
#include "platform/gridwidget.h"
#include "tester/database/TfrmKyrillisch.h"
#include "tester/database/kyrillisch.h"
#include "tester/database/roehrendbzustand.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using Kyrillisch = Datenbank7Test;

TEST_F(Kyrillisch, UmwandlungUndMarke)
{
    struct Fall {
        const char *latein;
        const char *kyrillisch; // UTF-8
    } faelle[] = {
        {"6n2p", "6Н2П"},
        {"eee", "ЭЕ"},          // the first two letters are one Э
        {"6N2P", "6N2P"},       // capitals stay
        {"yqc", "yqc"},         // letters without a row stay Latin
        {"avbgdejiklmnoprstufhz", "АВБГДЕЖИКЛМНОПРСТУФХЦ"},
        {"", ""},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(KyrillischAusLatein(QString::fromLatin1(f.latein)), QString::fromUtf8(f.kyrillisch)) << f.latein;

    struct Name {
        const char *gespeichert;
        const char *anzeige;
    } namen[] = {
        {"6n2p russ", "6Н2П"},
        {"6n2p_russ", "6Н2П"},
        {"6n2p", ""},               // no marker: nothing to show
        {"6n2p Russ", ""},          // the marker is case-sensitive
        {"6n2p-russ", "6Н2П-РУСС"}, // neither blank nor underscore: converted whole
    };
    for (const Name &n : namen)
        EXPECT_EQ(KyrillischenNamenErmitteln(QString::fromLatin1(n.gespeichert)), QString::fromUtf8(n.anzeige))
            << n.gespeichert;

    // The table: 22 rows, the bytes of the Windows Cyrillic code page identify the letters.
    const KyrillischZeile *t = KyrillischTabelle();
    EXPECT_EQ(t[0].buchstabe(), QChar(0x0410));  // 0xC0 А
    EXPECT_EQ(t[2].buchstabe(), QChar(0x0411));  // 0xC1 Б after В
    EXPECT_EQ(t[21].buchstabe(), QChar(0x042D)); // 0xDD Э
    EXPECT_STREQ(t[21].latein, "ee");
}

TEST_F(Kyrillisch, FensterTabelleEnterUndSchliessfeld)
{
    TfrmKyrillisch f;
    ASSERT_EQ(f.grdKyrillisch->rowCount(), 22);
    EXPECT_EQ(f.grdKyrillisch->cell(0, 13), QString::fromUtf8("П"));
    EXPECT_EQ(f.grdKyrillisch->cell(1, 13), QStringLiteral("p"));

    // Typing and clicking letters; Enter confirms the Latin text.
    beiAktivierung(&f, [&] {
        QTest::keyClicks(f.edtLatein, QStringLiteral("6"));
        const QRect n = f.grdKyrillisch->visualRect(f.grdKyrillisch->model()->index(11, 0)); // Н "n"
        QTest::mouseClick(f.grdKyrillisch->viewport(), Qt::LeftButton, {}, n.center());
        QTest::keyClicks(f.edtLatein, QStringLiteral("2"));
        const QRect p = f.grdKyrillisch->visualRect(f.grdKyrillisch->model()->index(13, 1)); // П "p"
        QTest::mouseClick(f.grdKyrillisch->viewport(), Qt::LeftButton, {}, p.center());
        EXPECT_EQ(f.edtKyrillisch->text(), QString::fromUtf8("6Н2П"));
        EXPECT_EQ(f.focusWidget(), f.edtLatein);
        EXPECT_FALSE(f.edtLatein->hasSelectedText());
        QTest::keyClick(f.edtLatein, Qt::Key_Return);
    });
    f.exec();
    EXPECT_EQ(roehrenDb().kyrillischLatein, QStringLiteral("6n2p"));

    // A letter goes in at the caret.
    beiAktivierung(&f, [&] {
        EXPECT_TRUE(f.edtLatein->text().isEmpty()); // emptied at activation
        QTest::keyClicks(f.edtLatein, QStringLiteral("62"));
        f.edtLatein->setCursorPosition(1);
        f.grdKyrillischClickCell(0, 11);
        EXPECT_EQ(f.edtLatein->text(), QStringLiteral("6n2"));
        EXPECT_EQ(f.edtLatein->cursorPosition(), 2);
        f.close(); // the close box
    });
    f.exec();
    EXPECT_TRUE(roehrenDb().kyrillischLatein.isEmpty());

    // The converter shows its work in the window's edits.
    EXPECT_EQ(KyrillischenNamenErmitteln(QStringLiteral("6p14p russ")), QString::fromUtf8("6П14П"));
    EXPECT_EQ(f.edtLatein->text(), QStringLiteral("6p14p"));
    EXPECT_EQ(f.edtKyrillisch->text(), QString::fromUtf8("6П14П"));
}

TEST_F(Kyrillisch, SkaliertNachBildschirmhoehe)
{
    TfrmKyrillisch gross;
    const int spalte = gross.grdKyrillisch->horizontalHeader()->defaultSectionSize();
    const int zeile = gross.grdKyrillisch->verticalHeader()->defaultSectionSize();
    BildschirmHoeheFestlegen(600, 0);
    TfrmKyrillisch klein;
    // H : 768 for the window and the columns, (H - 10) : 768 less one pixel for the rows.
    EXPECT_EQ(klein.grdKyrillisch->horizontalHeader()->defaultSectionSize(), spalte * 600 / 768);
    EXPECT_EQ(klein.grdKyrillisch->verticalHeader()->defaultSectionSize(), zeile * 590 / 768 - 1);
    EXPECT_EQ(klein.width(), gross.width() * 600 / 768);
}
