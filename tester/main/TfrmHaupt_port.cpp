// The main window's part of choosing the serial port and checking the firmware.
#include "tester/main/TfrmHaupt.h"

#include "common/meldungstexte.h"
#include "common/warten.h"
#include "platform/lauftext.h"
#include "platform/led.h"
#include "platform/prompt.h"
#include "platform/seriellport.h"
#include "platform/stringgrid.h"
#include "platform/ton.h"
#include "tester/core/geraeteeinstellungen.h"
#include "tester/main/TfrmRS232Ports.h"
#include "tester/main/TfrmValdrixTimeOutDialog.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/core/firmwarepruefung.h"
#include "tester/core/portsuche.h"
#include "tester/core/verbindung.h"

#include <QLabel>

// Settles which serial port the device is on, opens it, and falls back to test mode when there is
// none or it will not open. A port number stored by hand goes before the automatic search; either
// way the result stands in the shared SchnittstellenZustand, where 0 means no port. LED, banner
// and connection display follow the outcome. FirmwarePruefen reads the same port number together
// with the firmware byte, so its answer depends on what the port step left there.
void TfrmHaupt::PortSchrittExecute()
{
    SchnittstellenZustand &s = schnittstelle();
    s.portSchritt = 1;
    TastenSperrenExecute();

    // The port dialog's grid, or one of our own while that window does not exist.
    auto *dialog = qobject_cast<TfrmRS232Ports *>(FensterVon(QStringLiteral("frmRS232Ports")));
    MemoryGrid eigenesGrid(PortGrid::kSpalten, 1, 0, 1);
    if (dialog)
        dialog->ComPortsSuchenExecute();
    else
        ComPortsSuchen(eigenesGrid);

    const int manuell = ManuellerPortLaden();
    // A stored 3 gives portNummer 3 and skips the search. A value below 1 counts as none: the
    // number is set to 0 before the search, so a search that sets nothing ends in the branch
    // without a port.
    s.portNummer = manuell;
    if (manuell < 1) {
        s.portNummer = 0;
        if (dialog)
            dialog->RichtigenComPortSuchenExecute();
        else
            RichtigenComPortSuchen(eigenesGrid);
    } else {
        const QString n = QString::number(manuell);
        Meldung(QStringLiteral("COM") + n + QStringLiteral(" - ") + Meldungstext(688) + QStringLiteral(" 'takeCOM") + n
                + QStringLiteral(".dat'"));
        WartenMs(2000);
    }
    // Closed meanwhile: the port stays shut.
    if (ProgrammEndet())
        return;

    if (s.portNummer != 0) {
        SeriellerPort &port = verbindungsPort();
        port.setzePortNummer(s.portNummer);
        ledCOM->setCaption(QStringLiteral("COM ") + QString::number(s.portNummer));
        ComLedSetzen(true);
        VerbindungsAnzeigeZeigen();
        s.baudrate = SeriellerPort::kBaudrate;
        port.oeffnen();
        // Whether the opening worked shows in aktiv(), as the return of oeffnen() is not used
        // here.
        if (!port.aktiv()) {
            TestmodusSetzen(true);
            const QString verweigert = PortZugriffVerweigert(s.portNummer, port.geraet());
            if (!verweigert.isEmpty())
                Meldung(verweigert);
            Meldung(Meldungstext(61));
            labTestModus->setText(Meldungstext(28));
            BannerSetzen(true);
            VerbindungsAnzeigeZeigen();
            WartenMs(2000);
            // Reset last, because the check for refused access above still needs the number. From
            // here on the state reads as if no port had been chosen.
            s.portNummer = 0;
        }
    } else {
        TestmodusSetzen(true);
        labTestModus->setText(Meldungstext(30));
        BannerSetzen(true);
        ComLedSetzen(false);
        VerbindungsAnzeigeZeigen();
    }
}

void TfrmHaupt::FirmwarePruefen()
{
    const QString warnung = FirmwareWarnung(schnittstelle().portNummer, verbindung().firmwareByte, geraet());
    if (warnung.isEmpty())
        return;
    MeldungStilFehler();
    Meldung(warnung);
    Ton::piepen(750, 200);
    Prompt::zeigen(warnung);
}
