#include "tester/main/anbindung.h"

#include "common/version.h"

#include <QFile>
#include <QFont>
#include <QWidget>

namespace {
// Stand-in values of the link and the window conventions until their owners' state is
// joined (then the functions below read and write that state instead).
struct Vorlaeufig {
    int abbruchcode = 0;
    bool empfangsSperreEnde = false;
    int bildschirmHoehe = 768;
    int manuelleHoehe = 0;
};

Vorlaeufig &v()
{
    static Vorlaeufig z;
    return z;
}
} // namespace

namespace Anbindung {

int abbruchcode() { return v().abbruchcode; }
void abbruchcodeSetzen(int code) { v().abbruchcode = code; }
// Stand-in for MidiSenden of the tester link: nothing is connected, nothing is sent.
int midiSenden(int, int) { return -1; }
void empfangsSperreEndeSetzen() { v().empfangsSperreEnde = true; }
void heizungsRegelungAus() {}
void stromUeberwachungAus() {}
bool geregeltAbschalten() { return false; }
bool testmodus() { return true; }

// Stand-in for ManuelleHoeheLesen of the window conventions.
int manuelleHoeheLesen(const QString &datei)
{
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    QByteArray zeile = f.read(80);
    const int cr = zeile.indexOf('\r');
    if (cr >= 0)
        zeile.truncate(cr);
    int i = 0;
    while (i < zeile.size() && zeile[i] == ' ')
        ++i;
    int vorzeichen = 1;
    if (i < zeile.size() && (zeile[i] == '+' || zeile[i] == '-'))
        vorzeichen = zeile[i++] == '-' ? -1 : 1;
    qint64 wert = 0;
    while (i < zeile.size() && zeile[i] >= '0' && zeile[i] <= '9' && wert < 100000000)
        wert = wert * 10 + (zeile[i++] - '0');
    return int(vorzeichen * wert);
}

// Stand-in for BildschirmHoeheFestlegen of the window conventions.
bool bildschirmHoeheFestlegen(int bildschirm, int manuell)
{
    v().manuelleHoehe = manuell;
    int h = bildschirm;
    if (manuell != 0 && manuell < bildschirm)
        h = manuell;
    if (h < 768 || manuell != 0) {
        v().bildschirmHoehe = h;
        return true;
    }
    v().bildschirmHoehe = 768;
    return false;
}

int bildschirmHoehe() { return v().bildschirmHoehe; }
int manuelleHoehe() { return v().manuelleHoehe; }

// Stand-in for FensterSkalieren of the window conventions: the window's size and its
// own font; controls placed by layouts follow.
void fensterSkalieren(QWidget *fenster, int zaehler, int nenner)
{
    if (!fenster || nenner <= 0)
        return;
    QFont f = fenster->font();
    if (f.pointSize() > 0)
        f.setPointSize(qMax(1, f.pointSize() * zaehler / nenner));
    else if (f.pixelSize() > 0)
        f.setPixelSize(qMax(1, f.pixelSize() * zaehler / nenner));
    fenster->setFont(f);
    fenster->resize(fenster->width() * zaehler / nenner, fenster->height() * zaehler / nenner);
}

// Stand-in for VersionstexteUebernehmen(TMyVersion) of the version information.
void versionstexteUebernehmen() {}
QString produktname() { return Version::produktname(); }
QString dateiVersion() { return QStringLiteral("##"); }

bool instrumenteBereiche() { return false; }
bool roehrendatenLaden() { return false; }

void zuruecksetzen() { v() = Vorlaeufig{}; }

} // namespace Anbindung
