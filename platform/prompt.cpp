/*
 * Routes messages and questions to one current prompter, held in a global pointer that does not
 * own it; while the pointer is null, the widget prompter answers. Installiert swaps the pointer
 * for the length of a scope. SkriptPrompter opens no window: a question is first logged in
 * protokoll, then answered from the front of the matching queue, or with a default once that queue
 * is empty.
 */
#include "platform/prompt.h"

namespace Prompt {

Prompter *widgetPrompter(); // prompt_widgets.cpp

namespace {
Prompter *g_prompter = nullptr;
}

Prompter &aktuell()
{
    return g_prompter ? *g_prompter : *widgetPrompter();
}

void setzen(Prompter *prompter)
{
    g_prompter = prompter;
}

void zeigen(const QString &text)
{
    aktuell().meldung(text, QString(), Knoepfe::Ok, Symbol::Keins);
}

Antwort frage(const QString &text, const QString &titel, Knoepfe knoepfe, Symbol symbol)
{
    return aktuell().meldung(text, titel, knoepfe, symbol);
}

// Objects of this class must end in the reverse order of their creation, as nested scopes do,
// because each puts back the pointer it found. The prompter must stay alive while it is installed.
Installiert::Installiert(Prompter &p) : vorher(g_prompter)
{
    g_prompter = &p;
}

Installiert::~Installiert()
{
    g_prompter = vorher;
}

Antwort SkriptPrompter::meldung(const QString &text, const QString &titel, Knoepfe knoepfe, Symbol)
{
    protokoll.append({QStringLiteral("meldung"), titel, text, knoepfe});
    if (!antworten.isEmpty())
        return antworten.takeFirst();
    // Yes/No has no cancel button and defaults to Nein, abort/retry/ignore to Abbruch. The boxes
    // left for the default branch all have a cancel button.
    switch (knoepfe) {
    case Knoepfe::Ok:
    case Knoepfe::OkAbbrechen:
        return Antwort::Ok;
    case Knoepfe::JaNein:
        return Antwort::Nein;
    case Knoepfe::AbbruchWiederholenIgnorieren:
        return Antwort::Abbruch;
    default:
        return Antwort::Abbrechen;
    }
}

QString SkriptPrompter::naechsterText()
{
    // An exhausted queue therefore looks like a cancelled dialog to the caller.
    return texte.isEmpty() ? QString() : texte.takeFirst();
}

bool SkriptPrompter::eingabe(const QString &titel, const QString &frage, QString &wert)
{
    protokoll.append({QStringLiteral("eingabe"), titel, frage});
    if (texte.isEmpty())
        return false;
    const QString t = texte.takeFirst();
    // A null string is used up and cancels; an empty but non-null one counts as input and makes
    // wert empty.
    if (t.isNull())
        return false;
    wert = t;
    return true;
}

QString SkriptPrompter::dateiOeffnen(const QString &titel, const QString &ordner, const QString &)
{
    protokoll.append({QStringLiteral("oeffnen"), titel, ordner});
    return naechsterText();
}

QString SkriptPrompter::dateiSpeichern(const QString &titel, const QString &vorschlag, const QString &)
{
    protokoll.append({QStringLiteral("speichern"), titel, vorschlag});
    return naechsterText();
}

QString SkriptPrompter::ordnerWaehlen(const QString &titel, const QString &ordner)
{
    protokoll.append({QStringLiteral("ordner"), titel, ordner});
    return naechsterText();
}

bool SkriptPrompter::farbe(QColor &f)
{
    protokoll.append({QStringLiteral("farbe"), QString(), f.name()});
    if (farben.isEmpty())
        return false;
    f = farben.takeFirst();
    return true;
}

bool SkriptPrompter::schrift(QFont &s)
{
    protokoll.append({QStringLiteral("schrift"), QString(), s.family()});
    if (schriften.isEmpty())
        return false;
    s = schriften.takeFirst();
    return true;
}

// Shares the font queue and the log word with schrift(), so mixed calls take their fonts in call
// order.
bool SkriptPrompter::schriftMitFarbe(QFont &s, QColor &f)
{
    protokoll.append({QStringLiteral("schrift"), QString(), s.family()});
    if (schriften.isEmpty())
        return false;
    s = schriften.takeFirst();
    if (!schriftFarben.isEmpty())
        f = schriftFarben.takeFirst();
    return true;
}

bool SkriptPrompter::drucker(QPrinter &)
{
    protokoll.append({QStringLiteral("drucker"), QString(), QString()});
    return druckerOk.isEmpty() ? false : druckerOk.takeFirst();
}

std::unique_ptr<Warteanzeige> SkriptPrompter::warten(const QString &titel, const QString &text)
{
    protokoll.append({QStringLiteral("warten"), titel, text});
    class Skriptwarten : public Warteanzeige {
    public:
        explicit Skriptwarten(SkriptPrompter &p) : m_p(p) {}
        bool weiter(const QString &text) override
        {
            // The counter belongs to this object, so each wait starts again at step 1. The
            // callback is looked up in the prompter at every step, so the prompter must outlive
            // the wait.
            return !m_p.warteSchritt || m_p.warteSchritt(++m_schritt, text);
        }

    private:
        SkriptPrompter &m_p;
        int m_schritt = 0;
    };
    return std::make_unique<Skriptwarten>(*this);
}

QStringList SkriptPrompter::meldungen() const
{
    QStringList l;
    for (const Eintrag &e : protokoll)
        if (e.art == QLatin1String("meldung"))
            l << e.text;
    return l;
}

} // namespace Prompt
