#pragma once
// Keeps the printer component's choice for the length of one print: the printer, the
// orientation and the four margins found when the guard is made are set back when it
// goes, however the print ends. Label, roll and box prints apply their own printer
// choice only for themselves; the protocol printer stays the current printer.
#include "platform/drucker.h"

class DruckerEinstellungWaechter {
public:
    explicit DruckerEinstellungWaechter(Drucker &drucker)
        : m_drucker(drucker), m_index(drucker.druckerIndex()), m_ausrichtung(drucker.orientation),
          m_links(drucker.marginLeft), m_oben(drucker.marginTop), m_rechts(drucker.marginRight),
          m_unten(drucker.marginBottom)
    {
    }
    ~DruckerEinstellungWaechter()
    {
        // A document left open by an error is dropped first, so the next print can begin.
        if (m_drucker.printing())
            m_drucker.abortDoc();
        m_drucker.setzeDruckerIndex(m_index);
        m_drucker.orientation = m_ausrichtung;
        m_drucker.marginLeft = m_links;
        m_drucker.marginTop = m_oben;
        m_drucker.marginRight = m_rechts;
        m_drucker.marginBottom = m_unten;
    }
    DruckerEinstellungWaechter(const DruckerEinstellungWaechter &) = delete;
    DruckerEinstellungWaechter &operator=(const DruckerEinstellungWaechter &) = delete;

private:
    Drucker &m_drucker;
    int m_index;
    Drucker::Ausrichtung m_ausrichtung;
    int m_links, m_oben, m_rechts, m_unten;
};
