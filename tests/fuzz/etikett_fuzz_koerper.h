#pragma once
// One fuzz input: a label template file and the values of the label variables (bytes up to
// the first NUL the template, then one value a line); the template is read into lines as
// the template reader does, joined as the raw print joins them and substituted in both
// editions. The substitution must end on every input. Shared by the libFuzzer target and
// the bounded run of the tests.
#include "platform/codepage.h"
#include "tester/etiketten/etikettvariablen.h"

#include <QByteArray>
#include <QList>

#include <cstdlib>

inline void EtikettFuzzEingabe(const char *daten, size_t groesse)
{
    const QByteArray bytes(daten, static_cast<qsizetype>(groesse));
    const qsizetype nul = bytes.indexOf('\0');
    const QStringList zeilen = EtikettVorlageZeilen(nul < 0 ? bytes : bytes.left(nul));
    QString vorlage;
    for (const QString &z : zeilen) {
        if (z.contains(QLatin1Char('\n')) || z.contains(QLatin1Char('\r')))
            std::abort();
        vorlage += z + QLatin1String("\r\n");
    }
    const QList<QByteArray> werte = nul < 0 ? QList<QByteArray>() : bytes.mid(nul + 1).split('\n');
    etikettZuruecksetzen();
    for (int i = 0; i < kEtikettVariablenAnzahl && i < werte.size(); ++i)
        etikett().werte[static_cast<size_t>(i)] = CodePage::vonAnsi(werte.at(i));
    for (const bool datenbank : {false, true}) {
        etikett().datenbankEdition = datenbank;
        EtikettVariablenErsetzen(vorlage);
    }
    BewertungsSymbol(vorlage.left(64));
    TextEntfernen(vorlage, vorlage.left(3));
    etikettZuruecksetzen();
}
