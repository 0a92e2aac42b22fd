#pragma once
// The window base of the table lists: the hit list of a query over one table, shown page
// by page in a grid of 24 rows whose columns carry column codes, with the scroll bar, the
// paging keys and mouse wheel, the header quick search, the record editor, re-sort and
// refresh, delete, the saved-query box, the barcode input, the Cyrillic search, the idle
// display and the header translation. The tube-data list (TfrmValdrixDBValdrixListe) is
// its first use; the stock list and the database program's reference lists derive from it
// and give their table, default query, editor, attachment folders and print title.
// The logic without widgets is tabellenliste.h.
#include "common/dbase_seiten.h"
#include "platform/gridwidget.h"

#include <QDialog>

class ProgrammTakt;
class QBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
struct Spaltenlayout;
enum class ListenLoeschung;

// The page grid: a grid widget that also tells the page fill each column's code.
class ListenGridWidget : public GridWidget, public ListenGrid {
    Q_OBJECT
public:
    explicit ListenGridWidget(QWidget *parent = nullptr);
    StringGrid &zellen() override { return *this; }
    int spaltenCode(int spalte) const override { return m_codes.value(spalte, 999); }
    void setzeSpaltenCode(int spalte, int code);
    void bildSetzen(int spalte, int zeile, const QString &datei) override;

private:
    QVector<int> m_codes;
};

class TabellenListe : public QDialog {
    Q_OBJECT
public:
    explicit TabellenListe(QWidget *parent = nullptr);

    void FormActivate();
    void FormClose();
    void btnSelektierenClick();
    void cboAusgabeChange();
    void scrAusgabeChange();
    // A paging key on the grid, with the selection where the key finds it.
    void grdAusgabeKeyDown(int taste);
    // A wheel step over the grid (rechts: the right mouse button is held).
    void grdAusgabeMouseWheel(bool hoch, bool rechts);
    void tmrIdleTimer();
    // A double click on a cell (row 0: a header) or the edit button (zeile -1: the selection).
    void actMaskeAufrufenExecute(int zeile, int spalte);
    void NeuSortierenExecute();
    void AusgebenExecute();
    virtual void btnNeuerDatensatzClick();
    void btnLoeschenClick();
    void btnDruckenClick();
    virtual void memBarcodereaderEnter();
    void btnKyrillischClick();
    void btnOKClick();

    // Applies a column layout file (the current folder); false leaves the columns as they were.
    bool actEinstellungenLadenExecute(const QString &datei);
    void layoutAnwenden(const Spaltenlayout &layout);
    // Fills the page from the first shown hit.
    void seiteFuellen();
    // The header cells through the word replacement, unless the language is German.
    void kopfUebersetzen();
    // The selected grid row (1..23), or 0 when none is.
    int ausgewaehlteZeile() const;
    // The title of the list print.
    virtual QString druckTitel() const = 0;

    QLabel *labDatenbank;
    QPushButton *btnSelektieren;
    QComboBox *cboAusgabe;
    QPlainTextEdit *memBarcodereader;
    QPushButton *btnKyrillisch;
    ListenGridWidget *grdAusgabe;
    QScrollBar *scrAusgabe;
    QLabel *labDsNr;
    QLabel *labnumberofindex;
    QLabel *labNumberofrecords;
    QPushButton *btnDrucken;
    QPushButton *btnNeuerDatensatz;
    QPushButton *btnLoeschen;
    QPushButton *btnBearbeiten;
    QPushButton *btnOK;
    ProgrammTakt *tmrIdle;

signals:
    // The activation is done: the window is ready for input.
    void aktiviert();

protected:
    // What a list gives the base.
    virtual QString tabellenDatei() const = 0;      // the table in the tables folder
    virtual QString standardAbfrage() const = 0;    // the saved query every activation runs
    virtual QString offeneListeKennung() const = 0; // OffeneListe while open; empty: not touched
    // Shows the record editor modally (AktuellerDatensatz / NeuerDatensatzAngefordert set).
    virtual void editorZeigen() = 0;
    // After the table is opened, before the saved queries are listed (the layout of the
    // first tab).
    virtual void layoutBeiAktivierung() {}
    // After a selection: the tab of the query's tab number n (1..10).
    virtual void reiterZeigen(int n) { Q_UNUSED(n); }

    // The tables folder and the program folder.
    QString tabellenordner() const;
    QString programmordner() const;
    // Lays out the controls; derived lists add theirs into kopfBereich (above the grid)
    // and knopfBereich (beside the search input).
    QBoxLayout *kopfBereich = nullptr;
    QBoxLayout *knopfBereich = nullptr;
    // Row 1 selected.
    void ersteZeileWaehlen();
    // Runs a one-field search of the query form (the list's own search requests).
    void suchen(const QString &feld, const QString &wert);
    // The field the name searches (barcode reader, "K") look in, and the field the
    // searches sort by (AbfrageAnzeigefeld).
    virtual QString namensFeld() const { return QStringLiteral("NAME"); }
    virtual QString anzeigefeld() const;
    // True when choosing a row ends the list (a chooser) instead of opening the editor.
    virtual bool waehlerModus() const { return false; }
    // Deletes the record of hit h, whose row shows zeilenBezeichnung in column 1.
    virtual ListenLoeschung satzLoeschen(int treffer, const QString &zeilenBezeichnung);
    // After every page fill (cell colours of a list).
    virtual void nachSeiteFuellen() {}
    // The grid's hint, the delete button's question, the box text after a header quick
    // search, and whether the row of a hit the editor moved to is selected afterwards.
    virtual QString gridHinweis() const;
    virtual QString loeschFrage() const;
    virtual QString textNachSchnellsuche() const { return QStringLiteral("LetzteAbfrage.dba"); }
    virtual bool trefferNachEditorWaehlen() const { return true; }
    // A plain selection keeps the selected row and neither switches tabs nor translates
    // the headers; nachAuswahl runs at its end.
    virtual bool einfacheAuswahl() const { return false; }
    virtual void nachAuswahl() {}
    bool m_barcodeBeschaeftigt = false; // a barcode input is being handled
    bool m_editorOffen = false;         // hidden for another window: no new opening
    // Hides the list, shows the record editor and shows the list again.
    void editorAufrufen();
    // Selects the data row r (1..23).
    void zeileAuswaehlen(int zeile) { zeileWaehlen(zeile); }

    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The controls, built at the first show (the derived list's own follow).
    void grundBauen();
    void scrollbarSetzen();
    void zaehlerZeigen();
    void zeileWaehlen(int zeile);

    bool m_offen = false;
    bool m_scrollSetzen = false; // the list sets the scroll bar itself
};
