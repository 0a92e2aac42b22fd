/*
 * Fills a list widget from one folder and turns keys and mouse actions into signals, leaving the
 * files themselves untouched. The folder path is kept, and a refresh rebuilds the rows from disk,
 * storing the absolute path with each row. Drops are filtered for local files and handed on as
 * paths; the rows change again at the next refresh.
 */
#include "platform/dateiliste.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMimeData>
#include <QUrl>

DateiListe::DateiListe(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit dateiDoppelklick(); });
}

void DateiListe::setzeOrdner(const QString &ordner)
{
    m_ordner = ordner;
    aktualisieren();
}

void DateiListe::aktualisieren()
{
    // Read before clear(), which resets the current row to -1.
    const int vorher = currentRow();
    clear();
    // QDir takes an empty path as the current directory, so without this check the program's
    // working directory would be listed.
    if (m_ordner.isEmpty())
        return;
    const QDir d(m_ordner);
    QFileIconProvider symbole;
    for (const QFileInfo &fi : d.entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase)) {
        auto *zeile = new QListWidgetItem(symbole.icon(fi), fi.fileName(), this);
        zeile->setData(Qt::UserRole, fi.absoluteFilePath());
    }
    // Restored by position, not by name: if row 1 of three files has gone, the file after it is
    // selected; if row 2 has gone, none is.
    if (vorher >= 0 && vorher < count())
        setCurrentRow(vorher);
}

void DateiListe::leeren()
{
    m_ordner.clear();
    clear();
}

QString DateiListe::ausgewaehlteDatei() const
{
    // The current item can be unselected, so both conditions are tested.
    const QListWidgetItem *z = currentItem();
    return z && z->isSelected() ? z->data(Qt::UserRole).toString() : QString();
}

void DateiListe::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Delete) {
        emit entfGedrueckt();
        e->accept();
        return;
    }
    QListWidget::keyPressEvent(e);
}

void DateiListe::dragEnterEvent(QDragEnterEvent *e)
{
    if (!AbgelegteDateien(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void DateiListe::dragMoveEvent(QDragMoveEvent *e)
{
    if (!AbgelegteDateien(e->mimeData()).isEmpty())
        e->acceptProposedAction();
    else
        e->ignore();
}

void DateiListe::dropEvent(QDropEvent *e)
{
    const QStringList dateien = AbgelegteDateien(e->mimeData());
    if (dateien.isEmpty()) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
    emit dateienAbgelegt(dateien);
}

QStringList AbgelegteDateien(const QMimeData *daten)
{
    QStringList pfade;
    if (!daten || !daten->hasUrls())
        return pfade;
    for (const QUrl &u : daten->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty())
            pfade << u.toLocalFile();
    return pfade;
}
