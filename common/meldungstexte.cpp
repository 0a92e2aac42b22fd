/*
 * Keeps one set of texts for the whole program, built on first use, and the functions here work on
 * that object. The size of the message table decides which numbers are accepted.
 * texteFuerClientEinrichten puts in a new, empty table, so it has to run before
 * StandardTexteSetzen, and entries from a language file go in after the defaults, which would
 * overwrite them.
 */
#include "common/meldungstexte.h"

#include "common/meldungstexte_standard.h"
#include "common/version.h"

namespace {
TexteZustand neuerZustand()
{
    TexteZustand z;
    z.programmtitel = Version::produktname();
    return z;
}
} // namespace

TexteZustand &texte()
{
    static TexteZustand z = neuerZustand();
    return z;
}

void texteZuruecksetzen()
{
    texte() = neuerZustand();
}

void texteFuerClientEinrichten()
{
    texte().meldungstexte = QVector<QString>(kMeldungstexteAnzahlClient);
}

QString Meldungstext(int n)
{
    const auto &t = texte().meldungstexte;
    return n >= 0 && n < t.size() ? t[n] : QString();
}

void MeldungstextSetzen(int n, const QString &text)
{
    auto &t = texte().meldungstexte;
    if (n >= 0 && n < t.size())
        t[n] = text;
}

void StandardTexteSetzen()
{
    auto &t = texte().meldungstexte;
    // A size of exactly 1000 marks the client table, filled up to 963; the full table of 1200 is
    // filled up to 1199.
    const int letzter = t.size() == kMeldungstexteAnzahlClient ? kLetzterStandardtextClient : t.size() - 1;
    for (int i = 0; i < kStandardTexteAnzahl; ++i) {
        const StandardText &s = kStandardTexte[i];
        // Ending here instead of skipping relies on ascending numbers in the default table.
        if (s.nummer > letzter)
            break;
        QString text = QString::fromUtf8(s.text);
        if (s.nummer == kTippsEintrag)
            text += texte().tippsAdresse;
        t[s.nummer] = text;
    }
}

void WortpaarSetzen(int p, const QString &quelle, const QString &ziel)
{
    if (p < 0 || p >= kWortpaare)
        return;
    texte().wortpaare[p] = quelle;
    texte().wortpaare[kWortpaare + p] = ziel;
}

QString TexteUebersetzen(const QString &text)
{
    QString s = text;
    const auto &w = texte().wortpaare;
    for (int p = 0; p < kWortpaare; ++p) {
        const QString &quelle = w[p];
        if (quelle.isEmpty())
            continue;
        const QString &ziel = w[kWortpaare + p];
        // QString::replace searches on behind each inserted target word.
        s.replace(quelle, ziel, Qt::CaseSensitive);
    }
    return s;
}

bool FremdspracheGewaehlt()
{
    return texte().sprachdatei != deutschSprachdatei();
}
