/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, including
 * lossless bytes and unmappable characters.
 */
#include "platform/codepage.h"

#include <gtest/gtest.h>

TEST(CodePage, UmlauteUndEuroAlsWindows1252)
{
    const QString text = QString::fromUtf8("äöüß€µ");
    // The euro sign tells Windows-1252 (80) from Latin-1, which lacks it.
    EXPECT_EQ(CodePage::nachAnsi(text), QByteArray::fromHex("E4F6FCDF80B5"));
    EXPECT_EQ(CodePage::vonAnsi(QByteArray::fromHex("E4F6FCDF80B5")), text);
}

TEST(CodePage, JedesByteUeberlebtDenRundweg)
{
    QByteArray alle;
    for (int i = 0; i < 256; ++i)
        alle += static_cast<char>(i);
    // Includes 81, 8D, 8F, 90 and 9D, to which Windows-1252 assigns no character.
    EXPECT_EQ(CodePage::nachAnsi(CodePage::vonAnsi(alle)), alle);
}

TEST(CodePage, FehlendeZeichenWerdenFragezeichen)
{
    // One question mark per unmappable character, so the length stays three.
    EXPECT_EQ(CodePage::nachAnsi(QString::fromUtf8("Ω→a")), QByteArray("??a"));
}
