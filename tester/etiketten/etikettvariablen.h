#pragma once
// The label variables: 59 program-wide texts that a fill routine sets just before a label
// print and that the substitution writes into label templates (printer-language text) and
// into the text fields of graphic labels. Names, tags and conditional blocks are matched
// case-sensitively; nothing else of a template is interpreted.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

enum class EV {
    VDESIGNATION, VDESIG, VDESIGNATIONORIG, VDESIGORIG, VID,
    VTY1, VTY2, VTY3, VDB_TY4, VTYPE1, VTYPE2, VTYPE3,
    VUh, VIh, VTh, VTh1, VTh2, VTh3,
    VA1, VA2, VA3, VP1, VP2, VP3, VDB_VP4, VB1, VB2, VB3,
    VS1, VS2, VS3, VT1, VT2, VT3, VMu1, VMu2, VMu3, VRI1, VRI2, VRI3,
    VIg1n, VIg2n, VIg3n, VIg1, VIg2, VIg3,
    VREMARKS, VDB_REMARKS, VDATE, VTIME, VFIRMWARE, VSOFTWARE,
    VDB_DAT, VDB_MANUFACT, VDB_COND, VDB_CAT, VIS, VUS, VUZ,
    Anzahl
};
constexpr int kEtikettVariablenAnzahl = static_cast<int>(EV::Anzahl);

// The name of a variable as it stands in a template ("VDESIG").
QString EtikettVariablenName(EV v);

struct EtikettZustand {
    // The values, empty at program start; each fill routine overwrites only its own.
    std::array<QString, kEtikettVariablenAnzahl> werte;
    QString &operator[](EV v) { return werte[static_cast<size_t>(v)]; }
    const QString &operator[](EV v) const { return werte[static_cast<size_t>(v)]; }

    // The database program substitutes without the 16 variables only the tester fills
    // (its main sets this once at start).
    bool datenbankEdition = false;
    // EtikettDatei: the current graphic label file of the print dialog, the stock label
    // print and the label editor.
    QString etikettDatei;
    // The tester's firmware byte (VFIRMWARE); without a hook (the database program) 0.
    std::function<int()> firmwareByte;
};

EtikettZustand &etikett();
void etikettZuruecksetzen();

// Every occurrence of muster deleted, searching again from the start after each
// deletion (occurrences a deletion brings together go too). An empty pattern changes nothing.
QString TextEntfernen(QString text, const QString &muster);
// A value that is empty or one blank removes every tag; otherwise each tag becomes
// label "=" value unit.
QString EtikettVariableEinsetzen(QString text, const QString &wert, const QString &tag, const QString &label,
                                 const QString &einheit);
// The substituted label text: conditional blocks, tags, block markers, plain names, in
// that order (the reduced set while etikett().datenbankEdition is set).
QString EtikettVariablenErsetzen(const QString &text);

// The rating symbol of a percentage text: its number cut toward zero; "+++" from 90,
// "++" from 75, "+" from 60, "?" from 40, "o" for 0, "-" below 40.
QString BewertungsSymbol(const QString &prozent);
// The text up to its first blank; the whole text when it has none or starts with one.
QString BisErstesLeerzeichen(const QString &text);
// VDATE, VTIME, VFIRMWARE and VSOFTWARE, which both fill routines set alike.
void EtikettAllgemeineVariablenFuellen();
// A number of a fill routine in the shortest general form with the locale's separator.
QString EtikettZahl(double wert);

// A template file as lines (Windows-1252, CR LF or LF). False with the reason when it
// cannot be read.
bool EtikettVorlageLesen(const QString &pfad, QStringList &zeilen, QString *fehler = nullptr);
// The lines of a template's bytes; a last empty line (after the last line end) is none.
QStringList EtikettVorlageZeilen(const QByteArray &bytes);
// Raw label print: the template's lines read, fuellen run, the lines joined with CR LF
// after each, substituted once, then sent anzahl times as one raw document "Valdrix" to
// the printer by name. An unreadable template shows a message and sends nothing; false
// then. The sends' results are not looked at.
bool RohEtikettDrucken(const QString &vorlage, const QString &drucker, int anzahl,
                       const std::function<void()> &fuellen);
