#pragma once
// Shortcuts and the file type of measured data, the Linux forms of shell links and
// registry keys: a shortcut is a Desktop Entry file, a file type a shared-mime-info type
// plus the program's Desktop Entry as its default application. Menus, desktop icons,
// MIME types and defaults are installed through the standard XDG tools (xdg-desktop-menu,
// xdg-desktop-icon, xdg-mime), started with argument lists, never through a shell. The
// tools are shell scripts that split file arguments at blanks: the files handed to them lie
// in a temporary folder whose path holds no blank or wildcard, and what a tool reports as
// done is looked up afterwards.
#include <QString>
#include <QStringList>

// The description of one shortcut. Hot key and show state have no counterpart in a
// Desktop Entry; they are kept so callers fill the record as everywhere else.
struct ShellLinkKonfig {
    QString Name;          // shortcut name; the entry's Name and (reduced) its file name
    QString Ordner;        // folder for the entry when no special folder is given
    QString Ziel;          // program or file to start
    QString Argumente;     // command-line arguments (split like a command line)
    QString Icondatei;     // icon file; used only when it exists
    qint32 Iconindex = 0;  // no counterpart (an icon file holds one picture)
    QString Arbeitsordner; // working folder (Path)
    QString Beschreibung;  // tool tip (Comment)
    quint16 Tastenkuerzel = 0;
    qint32 Fensterzustand = 1;
};

// The special folder "desktop of all users": the menu (system-wide when run as root)
// and the desktop of the user running the tool.
constexpr int CSIDL_COMMON_DESKTOPDIRECTORY = 25;

// Writes one shortcut. A negative special folder puts the entry file into k.Ordner
// (false when that folder does not exist); CSIDL_COMMON_DESKTOPDIRECTORY installs it into
// the menu and onto the desktop; any other number fails. True when every file was written
// and the entry is found where the tools put it; otherwise false with the reason (the
// tool's own message where it gave one) in *fehler.
bool ShellLinkErstellen(const ShellLinkKonfig &k, int sonderordner, QString *fehler = nullptr);

// Registers a file type: a MIME type with the glob "*" + extension and the type name as
// comment, the program's Desktop Entry with that MimeType and "%f", and the program as the
// type's default application. An empty extension fails at once; one without "." gets it.
// An empty program or icon file means the running program. Each step is checked
// afterwards through the tools (xdg-mime query): false on any failed step, with the reason
// in *fehler.
bool DateitypRegistrieren(const QString &erweiterung, const QString &typname, const QString &programm,
                          const QString &icondatei, int iconindex, bool drucken, QString *fehler = nullptr);

namespace Desktop {

// Where the XDG tools install: Automatisch is system-wide for root and per user otherwise;
// tests hold Benutzer so that nothing lands outside their temporary XDG folders.
enum class Modus { Automatisch, Benutzer, System };
void modusSetzen(Modus m);
Modus modus();
bool systemweit();

// "valdrix-" + the name reduced to ASCII letters, digits and "-" + ".desktop"; empty when
// nothing of the name is left.
QString eintragDateiname(const QString &name);

// One argument of an Exec line, quoted when it needs it by the Desktop Entry rules, and
// the whole Exec value of a program with its arguments (field codes are not quoted).
QString execArgument(const QString &argument);
QString execZeile(const QString &programm, const QStringList &argumente, const QStringList &feldcodes = {});

// The text of a Desktop Entry of type Application.
struct Eintrag {
    QString name;
    QString kommentar;
    QString exec;
    QString pfad;
    QString icon;
    QString mimeType;
    QString kategorien;      // menu categories, each followed by ';'
    bool unsichtbar = false; // NoDisplay: only a handler, not shown in menus
    QString druckExec;       // an action "print" when not empty
};
QString eintragText(const Eintrag &e);

// The MIME type name for an extension (".rmd" -> "application/x-valdrix-rmd").
QString mimeTypFuer(const QString &erweiterung);

} // namespace Desktop
