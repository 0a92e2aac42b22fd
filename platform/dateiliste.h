#pragma once
// A list of the files of one folder (an icon and the file name a row): the attachments
// list of the record editors. It shows the folder it is given, reads it again on request,
// and reports the Del key, a double click on a file and files dropped onto it (Qt drag and
// drop of local files). Deleting and opening are the window's business.
#include <QListWidget>
#include <QStringList>

class QMimeData;

class DateiListe : public QListWidget {
    Q_OBJECT
public:
    explicit DateiListe(QWidget *parent = nullptr);

    // Shows the files of the folder (sorted by name, letter case ignored).
    void setzeOrdner(const QString &ordner);
    QString ordner() const { return m_ordner; }
    // Reads the folder again; the selected row stays when the list still has that many rows.
    void aktualisieren();
    // No folder and no rows.
    void leeren();
    // The full path of the selected file; empty when none is selected.
    QString ausgewaehlteDatei() const;

signals:
    void entfGedrueckt();
    void dateiDoppelklick();
    void dateienAbgelegt(const QStringList &pfade);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    QString m_ordner;
};

// The local files a drop carries, as paths (empty when it carries none).
QStringList AbgelegteDateien(const QMimeData *daten);
