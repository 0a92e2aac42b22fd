#pragma once
// Paper rolls as tube packaging: a page divided into N strips (2 to 4), each with the
// designation and two data lines six times turned along the strip, the designation above
// and below, and optionally a code 93 barcode. The list printing fills strips from the
// stock records of the current hit list.
#include <QString>
#include <QVector>

class Drucker;

struct RollenStreifen {
    QString name;   // designation line, also the barcode's text
    QString daten1;
    QString daten2;
};

// One stock record as the list printing reads it.
struct RollenDatensatz {
    RollenStreifen streifen;
    qint64 menge = 0; // the quantity field as a whole number
};

// Hands out the pages of a list printing one by one: each record fills as many strips as
// its count (its quantity, or the fixed count); a run of copies continues on the next
// page. A record whose count is 0 or less takes no strip.
class RollenPlaner {
public:
    RollenPlaner(QVector<RollenDatensatz> saetze, int streifenProSeite, bool mengeProTyp, qint64 anzahl);
    // The next page (N strips, those past the last record empty); false when none is left.
    bool naechsteSeite(QVector<RollenStreifen> &seite);

private:
    qint64 anzahlVon(int k) const;
    QVector<RollenDatensatz> m_saetze;
    int m_n;
    bool m_mengeProTyp;
    qint64 m_anzahl;
    int m_k = 0;
    qint64 m_offen = 0;
};

// The record of the stock table in engine instance 1 as a strip: designation "#" ID,
// manufacturer, the four per-system values each with "%| ".
RollenDatensatz RollenDatensatzAusTabelle();
// True when engine instance 1 holds the stock table "tubestock.dbf".
bool RollenBestandstabelleOffen();

// One page of N strips on the printer component, in portrait with margins of 5 mm; the
// printer's orientation and margins are set back afterwards. False when the printer is
// busy or the document does not open.
bool RollenSeitenDrucken(Drucker &drucker, const QVector<QVector<RollenStreifen>> &seiten, int n, bool barcode);
