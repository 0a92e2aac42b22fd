#pragma once
// Every message box, input box and common dialog of the programs goes through this
// interface. The programs install the widget implementation; tests install a
// SkriptPrompter, so no test ever blocks on a modal window.
#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

namespace Prompt {

enum class Knoepfe { Ok, OkAbbrechen, JaNein, JaNeinAbbrechen, WiederholenAbbrechen, AbbruchWiederholenIgnorieren, JaAbbrechen, Abbrechen };
enum class Symbol { Keins, Information, Warnung, Fehler, Frage };
// The values are those of the Windows dialog results the programs were written against.
enum class Antwort { Ok = 1, Abbrechen = 2, Abbruch = 3, Wiederholen = 4, Ignorieren = 5, Ja = 6, Nein = 7 };

// A wait on something another program or workstation holds, shown while it lasts, with a
// button that ends it. It disappears when the object goes.
class Warteanzeige {
public:
    virtual ~Warteanzeige() = default;
    // Shows the text; false once the operator chose to stop waiting.
    virtual bool weiter(const QString &text) = 0;
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // Message box; returns the button pressed (closing the box counts as Abbrechen,
    // or Ok where Ok is the only button).
    virtual Antwort meldung(const QString &text, const QString &titel, Knoepfe knoepfe, Symbol symbol) = 0;
    // Input box with a default value; false when cancelled (wert unchanged then).
    virtual bool eingabe(const QString &titel, const QString &frage, QString &wert) = 0;
    // File dialogs; an empty result means cancelled. filter uses Qt's "Name (*.ext)" form,
    // several separated by ";;".
    virtual QString dateiOeffnen(const QString &titel, const QString &ordner, const QString &filter) = 0;
    virtual QString dateiSpeichern(const QString &titel, const QString &vorschlag, const QString &filter) = 0;
    virtual QString ordnerWaehlen(const QString &titel, const QString &ordner) = 0;
    virtual bool farbe(QColor &farbe) = 0;
    virtual bool schrift(QFont &schrift) = 0;
    // Font dialog with the font effects (colour, underline, strike-out); false when cancelled.
    virtual bool schriftMitFarbe(QFont &schrift, QColor &farbe) = 0;
    // Printer dialog for the given printer (choice, orientation, copies); false when cancelled.
    virtual bool drucker(QPrinter &drucker) = 0;
    // A wait window (modal to the program) with the title and first text; the caller
    // waits through the delay helpers between its calls of weiter().
    virtual std::unique_ptr<Warteanzeige> warten(const QString &titel, const QString &text) = 0;
};

// The prompter in force. Without one installed this is the widget prompter.
Prompter &aktuell();
// Installs a prompter (not owned); nullptr returns to the widget prompter.
void setzen(Prompter *prompter);

// Shorthands used throughout the programs.
void zeigen(const QString &text);  // plain message box with OK (ShowMessage)
Antwort frage(const QString &text, const QString &titel, Knoepfe knoepfe = Knoepfe::JaNein,
              Symbol symbol = Symbol::Frage);

// Answers from a script, for tests and unattended runs. Every question is recorded;
// when the script has no answer left the default answer is taken (Ok, or Abbrechen for
// boxes without Ok; cancel for the dialogs).
class SkriptPrompter : public Prompter {
public:
    struct Eintrag {
        QString art;    // "meldung", "eingabe", "oeffnen", "speichern", "ordner", "farbe", "schrift", "drucker", "warten"
        QString titel;
        QString text;
        Knoepfe knoepfe = Knoepfe::Ok; // the buttons of a message box
    };

    QList<Antwort> antworten;     // for meldung
    QList<QString> texte;         // for eingabe (a null QString cancels), oeffnen, speichern, ordner (empty cancels)
    QList<QColor> farben;
    QList<QFont> schriften;
    QList<QColor> schriftFarben; // the colour of each answer of schriftMitFarbe (none: unchanged)
    QList<bool> druckerOk;
    // Called at every step of a wait window with the step (1, 2, ...) and its text; false
    // ends the wait as the window's button does. Unset: the wait goes on.
    std::function<bool(int schritt, const QString &text)> warteSchritt;
    QList<Eintrag> protokoll;

    Antwort meldung(const QString &text, const QString &titel, Knoepfe knoepfe, Symbol symbol) override;
    bool eingabe(const QString &titel, const QString &frage, QString &wert) override;
    QString dateiOeffnen(const QString &titel, const QString &ordner, const QString &filter) override;
    QString dateiSpeichern(const QString &titel, const QString &vorschlag, const QString &filter) override;
    QString ordnerWaehlen(const QString &titel, const QString &ordner) override;
    bool farbe(QColor &farbe) override;
    bool schrift(QFont &schrift) override;
    bool schriftMitFarbe(QFont &schrift, QColor &farbe) override;
    bool drucker(QPrinter &drucker) override;
    std::unique_ptr<Warteanzeige> warten(const QString &titel, const QString &text) override;

    // The texts of all message boxes shown so far.
    QStringList meldungen() const;

private:
    QString naechsterText();
};

// Installs a prompter for the lifetime of the object and restores the previous one.
class Installiert {
public:
    explicit Installiert(Prompter &p);
    ~Installiert();
    Installiert(const Installiert &) = delete;
    Installiert &operator=(const Installiert &) = delete;

private:
    Prompter *vorher;
};

} // namespace Prompt
