#pragma once
// Language files (.lng): a headerless sequence of records, each five tagged values
// (form name, component name, kind, index, text). Form name, kind and (except in word
// pair records) the component name are stored shifted by kSprachVerschiebung.
// This part reads and applies records without any window; sprachfenster.h applies the
// control records to the windows of the running program.
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

// The amount every character of a shifted text is moved (within 8 bits, on its
// Windows-1252 byte). Every writer of language files must use the same amount.
constexpr unsigned char kSprachVerschiebung = 23;

// Form name of word pair records; their index is 10000 plus the pair number.
inline QString wortpaarForm() { return QStringLiteral("TV2"); }
constexpr int kWortpaarIndexBasis = 10000;
inline QString textvariablenArt() { return QStringLiteral("Textvariable"); }

// Shifts every character back by kSprachVerschiebung; "" gives "".
QString SonderzeichenVerschieben(const QString &text);
// The opposite: the stored form of a text (used only by the tools that write files).
QString SonderzeichenVorschieben(const QString &text);

// One record as it means (texts shifted back).
struct SprachEintrag {
    QString form;
    QString komponente;
    QString art;
    qint32 index = 0;
    QString text;
    // False when the index or the text could not be read whole (a damaged record).
    bool vollstaendig = true;
    bool operator==(const SprachEintrag &) const = default;
};

// Reads one record at the current position (shifting back as the loader does).
SprachEintrag SprachEintragLesen(QIODevice &datei);
// Every record up to the end of the file, as stored (also those with an empty text).
QList<SprachEintrag> SprachdateiLesen(QIODevice &datei);
// Writes records in the stored form (tools and test fixtures; the programs never write
// language files). 0, or -1 when the device cannot be written.
int SprachdateiSchreiben(const QList<SprachEintrag> &eintraege, QIODevice &datei);

// The five list kinds; a run of consecutive records of one of them for one component
// replaces that component's whole list.
bool IstListenArt(const QString &art);
// Every kind word that addresses a control, in the order the loader compares them.
const QStringList &SprachArtWoerter();

// Where the control records go: the windows of the running program (sprachfenster.h)
// or, in tests, a recorder.
class SprachZiel {
public:
    virtual ~SprachZiel() = default;
    // True when the program has a window of this name (compared without case).
    virtual bool fensterVorhanden(const QString &form) = 0;
    // Applies one record to a window that exists. For list kinds the text is appended
    // as a new line, after the component's list was emptied when listeLeeren is set.
    virtual void anwenden(const QString &form, const QString &komponente, const QString &art,
                          const QString &text, bool listeLeeren) = 0;
};

// Reads every record of the device and applies it: message texts and word pairs
// directly, control records through ziel. Bad records are passed over silently.
void SprachdateiAnwenden(QIODevice &datei, SprachZiel &ziel);

// The readable text form of a language file, for translators and test fixtures: one
// record a line, "form<TAB>component<TAB>kind<TAB>index<TAB>text", texts in plain
// characters with "\\", "\t" and "\n" escaped. Empty lines and lines starting with '#'
// are passed over. fehler gets the first bad line (number and reason); the records
// read up to it are returned.
QList<SprachEintrag> SprachTextformLesen(const QString &text, QString *fehler = nullptr);
QString SprachTextformSchreiben(const QList<SprachEintrag> &eintraege);
