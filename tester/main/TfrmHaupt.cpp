#include "tester/main/TfrmHaupt.h"

#include "common/version.h"

TfrmHaupt::TfrmHaupt(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TfrmHaupt"));
    setWindowTitle(Version::produktname());
    resize(1024, 740);
}
