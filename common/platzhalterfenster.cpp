/*
 * Gives an otherwise empty main window its object name, caption and starting size.
 */
#include "common/platzhalterfenster.h"

PlatzhalterFenster::PlatzhalterFenster(const QString &klassenname, const QString &titel, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(klassenname);
    setWindowTitle(titel);
    resize(640, 480);
}
