#pragma once
#include "common/platzhalterfenster.h"

// The main window of the database program.
class TfrmDBHaupt : public PlatzhalterFenster {
    Q_OBJECT
public:
    explicit TfrmDBHaupt(QWidget *parent = nullptr)
        : PlatzhalterFenster(QStringLiteral("TfrmDBHaupt"), QStringLiteral("Valdrix - Datenbank"), parent) {}
};
