// Sound and camera run on Qt Multimedia in the media module beside the programs: the first
// sound or camera use loads it (the program links none of it); without the module nothing
// plays and there is no camera, and the webcam window's backend check says so.
#include "platform/medien.h"
#include "platform/ton.h"
#include "platform/webcam.h"

#include "tests/support/testhilfen.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

bool geladen(const char *bibliothek)
{
    QFile karte(QStringLiteral("/proc/self/maps"));
    return karte.open(QIODevice::ReadOnly) && karte.readAll().contains(bibliothek);
}

// A short mono 16-bit WAV file of silence.
QString wavSchreiben(const TestHilfen::TempOrdner &ordner)
{
    const int proben = 800;
    auto zahl = [](auto wert) {
        QByteArray b(sizeof(wert), '\0');
        qToLittleEndian(wert, b.data());
        return b;
    };
    QByteArray wav = "RIFF" + zahl(quint32(36 + 2 * proben)) + "WAVEfmt " + zahl(quint32(16)) + zahl(quint16(1))
                     + zahl(quint16(1)) + zahl(quint32(8000)) + zahl(quint32(16000)) + zahl(quint16(2)) + zahl(quint16(16))
                     + "data" + zahl(quint32(2 * proben)) + QByteArray(2 * proben, '\0');
    ordner.schreiben(QStringLiteral("piep.wav"), wav);
    return ordner.datei(QStringLiteral("piep.wav"));
}

} // namespace

TEST(Medien, OhneModulSpieltNichtsUndGibtKeineKamera)
{
    TestHilfen::TempOrdner ordner, leer;
    const QString wav = wavSchreiben(ordner);
    Medien::ordnerSetzen(leer.pfad());
    Ton::abspielen(wav);
    std::unique_ptr<BildQuelle> quelle = BildQuelleErzeugen();
    EXPECT_FALSE(quelle->verbinden());
    EXPECT_TRUE(quelle->eingaenge().isEmpty());
    EXPECT_TRUE(quelle->standbild().isNull());
    EXPECT_EQ(Webcam::BackendPruefen(), 2);
    EXPECT_FALSE(geladen("libQt6Multimedia.so"));
    Medien::ordnerSetzen(TestHilfen::programmordner());
}

TEST(Medien, ErsterTonLaedtDasModulMitQtMultimedia)
{
    TestHilfen::TempOrdner ordner;
    const QString wav = wavSchreiben(ordner);
    // A missing file plays nothing and loads nothing.
    Ton::abspielen(ordner.datei(QStringLiteral("fehlt.wav")));
    EXPECT_FALSE(geladen("libQt6Multimedia.so")) << "the program links Qt Multimedia itself";
    EXPECT_FALSE(geladen("libValdrixMedien.so"));
    Ton::abspielen(wav);
    EXPECT_TRUE(geladen("libValdrixMedien.so"));
    EXPECT_TRUE(geladen("libQt6Multimedia.so"));
    // The camera comes from the same module.
    EXPECT_NE(Medien::kamera(), nullptr);
}
