#pragma once
// The attachments of a stock record beyond copying files in: what a double click does
// with a file (hand it to the tester program, start the tester program with it, or open
// it as a document), the name and template of a new text document, the photo names of
// the webcam and its settings file, and the remarks reload with its bounded retries.
// Plain logic: the stock editor calls it and shows what it answers.
#include <QString>

#include <functional>

class QIODevice;
class QObject;
class QTextDocument;
class QWidget;

// What the editor and the webcam window share (part of roehrenDb()).
struct AnlagenZustand {
    // Ctrl is held: set by every key event of the stock editor, written into the
    // hand-over of a curve file and cleared after it.
    bool strgGedrueckt = false;
    // The remarks are read again at the next activation of the program (a document the
    // desktop's opener shows returns at once, the operator edits it meanwhile).
    bool bemerkungNachAktivierung = false;
};

// The webcam window as the stock editor reaches it; entered by the window when it is
// created and kept over resets of the state.
struct WebcamAnbindung {
    // The window that entered the hooks.
    const QObject *fenster = nullptr;
    // Shows the window (not modal) so that it takes input also over the modal window
    // vor; its activation starts the webcam.
    std::function<void(QWidget *vor)> zeigen;
    // The webcam is running (the window's flag).
    std::function<bool()> laeuft;
    // Puts the file name into the window's edit and takes a photo.
    std::function<void(const QString &datei)> fotoSpeichern;
    // The name in the window's file name edit (the last photo).
    std::function<QString()> dateiname;
    // Closes the window (stops the webcam).
    std::function<void()> schliessen;
};

enum class AnlagenArt { Messdaten, Kurven, Andere };
// ".rmd" (exactly, from the last dot of the name) is a stored measurement; otherwise a
// path that holds "valdrix.csv" in any case is a curve file; everything else another file.
AnlagenArt AnlagenArtBestimmen(const QString &pfad);

// The tester program of the program folder.
QString TesterProgrammPfad(const QString &programmordner);

// Opens an attachment as a double click does: a stored measurement or curve file goes to
// the running tester program of the program folder (brought to the front, "uebergabe.dat"
// written whole into the local settings folder, then "F3" over its local server) or, when
// none runs, starts that program detached with the path as its only argument; a curve
// file first stores the designation as the last tube. A file that cannot be written
// stops the hand-over after its message (no F3, no start). Other files are opened as
// documents by the desktop, never executed. Errors are shown as message boxes. Answers
// the start notice for the message label (empty when there is none).
QString AnlageOeffnen(const QString &datei, const QString &bezeichnung);

// The file a new text document is made as: the typed name with ".rtf" added when it has
// no extension, in the folder. Empty (refused) when the name is empty or holds a path
// separator or ".." or would not lie directly in the folder.
QString TextdokumentZiel(const QString &ordner, const QString &name);
// Copies the template of the extension ("text.txt", "text.rtf", "text.doc" of the program
// folder; exact lower case) to ziel, replacing it; other extensions copy nothing. False
// when a template was due but could not be copied.
bool TextdokumentVorlageKopieren(const QString &programmordner, const QString &ziel);

// Reads "remarks.rtf" of the folder into a new document and, only when that worked,
// replaces the box's content: true then. A missing, unreadable or damaged file leaves the
// box as it is.
bool BemerkungNeuLesen(const QString &ordner, QTextDocument &box);
// The reload after a double click on "remarks.rtf": up to kBemerkungVersuche tries, 200 ms
// apart (window messages keep running); false when every try failed.
constexpr int kBemerkungVersuche = 10;
bool BemerkungMitWiederholungLaden(const QString &ordner, QTextDocument &box);

// The next free photo name of a record: folder + "/" + designation + "#" + ID + "_" + n +
// ".jpg" with the smallest n >= 1 that is not taken. The name part is made safe for file
// names (DateinameBereinigen, a name of dots only replaced) so the photo always lies in
// the folder; empty when it still would not.
QString WebcamFotoName(const QString &ordner, const QString &bezeichnung, const QString &id);

// The webcam window's settings file "webcam.dat": one whole-number record, 1 when the
// picture is turned. Reading gives false (and leaves drehen) for a short or damaged file.
bool WebcamEinstellungLesen(QIODevice &datei, bool &drehen);
void WebcamEinstellungSchreiben(QIODevice &datei, bool drehen);
