#pragma once
#include "common/platzhalterfenster.h"

// The one window of the installer.
class TForm1 : public PlatzhalterFenster {
    Q_OBJECT
public:
    explicit TForm1(QWidget *parent = nullptr)
        : PlatzhalterFenster(QStringLiteral("TForm1"), QStringLiteral("Orbenix-set up - Installationsprogramm"), parent) {}
};
