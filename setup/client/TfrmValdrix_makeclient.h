#pragma once
#include "common/platzhalterfenster.h"

// The main window of the client set-up tool.
class TfrmValdrix_makeclient : public PlatzhalterFenster {
    Q_OBJECT
public:
    explicit TfrmValdrix_makeclient(QWidget *parent = nullptr)
        : PlatzhalterFenster(QStringLiteral("TfrmValdrix_makeclient"), QStringLiteral("Valdrix - setup client - network"), parent) {}
};
