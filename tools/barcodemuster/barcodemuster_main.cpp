// Writes the sample barcode pictures into the given program folder, drawn by the programs'
// own barcode routine for a sample tube name and ID.
#include "common/drucklayout.h"
#include "common/pfeilbarcode.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: barcodemuster PROGRAMMORDNER\n");
        return 2;
    }
    const QDir ziel(QString::fromLocal8Bit(argv[1]));
    ziel.mkpath(QStringLiteral("pictures"));
    const QString text = QStringLiteral("EF80#1234");
    druckZustand().barcodeDrehen = 0;
    bool ok = BarcodeBitmapErzeugen(text, kBarcodeCode93, ziel.filePath(QStringLiteral("Barcodex2.bmp")));
    druckZustand().barcodeDrehen = 1;
    ok = BarcodeBitmapErzeugen(text, kBarcodeCode93, ziel.filePath(QStringLiteral("Barcodexx.bmp"))) && ok;
    ok = BarcodeBitmapErzeugen(text, kBarcodeCode93, ziel.filePath(QStringLiteral("pictures/barcodexx.bmp"))) && ok;
    return ok ? 0 : 1;
}
