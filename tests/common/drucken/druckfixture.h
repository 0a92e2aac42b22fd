#pragma once
// A printer component that only records, as the program-wide one: A4 portrait, every
// character 20 device units wide.
#include "common/drucklayout.h"
#include "platform/drucker.h"

#include <gtest/gtest.h>

class DruckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        druckZustandZuruecksetzen();
        drucker.setzeZiel(Drucker::Ziel::Aufzeichnung);
        drucker.canvas().setzeFesteZeichenbreite(20);
        druckerKomponenteSetzen(&drucker);
    }
    void TearDown() override
    {
        if (drucker.printing())
            drucker.endDoc();
        druckZustandZuruecksetzen();
    }
    // Starts a document whose printable width is the given number of device units.
    void beginnen(int breite = 2099)
    {
        drucker.marginLeft = 0;
        drucker.marginRight = 2100 - 1 - breite;
        ASSERT_TRUE(drucker.beginDoc());
        DruckInitialisieren();
    }
    QVector<DruckCanvas::Eintrag> texte() const
    {
        QVector<DruckCanvas::Eintrag> t;
        for (const auto &e : drucker.aufzeichnung())
            if (e.art == DruckCanvas::Eintrag::Text)
                t << e;
        return t;
    }

    Drucker drucker;
};
