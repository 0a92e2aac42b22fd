/*
 * Holds the common library's one state object, built at first use with the system's separators and
 * the version texts. A reset assigns to that object in place, so references handed out earlier
 * stay valid and see the new values.
 */
#include "common/zustand.h"

#include "common/version.h"

#include <QLocale>

namespace {
void versionstexteEinbauen(BibliothekZustand &s)
{
    const TMyVersion v;
    s.produktname = v.ProductName;
    s.version = v.FileVersion;
    s.copyright = v.LegalCopyright;
    s.kommentar = v.FileDescription;
}

BibliothekZustand &instanz()
{
    // Fills a local object because formatEinstellungenVomSystem() would call instanz() again while
    // z is still being initialised.
    static BibliothekZustand z = [] {
        BibliothekZustand s;
        const QLocale l = QLocale::system();
        s.dezimalTrenner = l.decimalPoint().isEmpty() ? QLatin1Char('.') : l.decimalPoint().at(0);
        s.tausenderTrenner = l.groupSeparator().isEmpty() ? QLatin1Char(',') : l.groupSeparator().at(0);
        versionstexteEinbauen(s);
        return s;
    }();
    return z;
}
} // namespace

BibliothekZustand &bibliothek()
{
    return instanz();
}

void formatEinstellungenSetzen(QChar dezimal, QChar tausender)
{
    instanz().dezimalTrenner = dezimal;
    instanz().tausenderTrenner = tausender;
}

void formatEinstellungenVomSystem()
{
    const QLocale l = QLocale::system();
    formatEinstellungenSetzen(l.decimalPoint().isEmpty() ? QLatin1Char('.') : l.decimalPoint().at(0),
                              l.groupSeparator().isEmpty() ? QLatin1Char(',') : l.groupSeparator().at(0));
}

void bibliothekZuruecksetzen()
{
    // The bare defaults carry fixed separators and empty version texts, so both are filled in
    // again afterwards.
    instanz() = BibliothekZustand();
    formatEinstellungenVomSystem();
    versionstexteEinbauen(instanz());
}
