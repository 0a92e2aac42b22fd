// The main window's side of the test procedures: the controls of their buttons, the
// quick test's heating timer and the short-test note, and the handlers of the test
// buttons, which run the procedures of tester/pruefverfahren over the window's PruefUmgebung.
#include "tester/main/TfrmHaupt.h"

#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "tester/pruefverfahren/abbruch.h"
#include "tester/pruefverfahren/durchgangstests.h"
#include "tester/pruefverfahren/ergebnisraster.h"
#include "tester/pruefverfahren/pruefumgebung.h"
#include "tester/pruefverfahren/schnelltest.h"
#include "tester/pruefverfahren/statischemessung.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QPushButton>

// Completes the test pages at run time and passes the test buttons on to the procedures that do
// the work. The set-up finds its widgets by object name and skips what it does not find, so the
// pages must be built before it runs. The handlers below hold no measuring logic: they hand over
// pruefUmgebung() or the emission grid and return when the procedure does. The quick test's timer
// is created and connected here, and each of its ticks goes to SchnellheizungTakt.
void TfrmHaupt::pruefenAufbauen()
{
    // The note on the short-test page, above its results.
    if (auto *kurz = findChild<QPlainTextEdit *>(QStringLiteral("memKurzschlusstest"))) {
        QWidget *seite = kurz->parentWidget();
        auto *hinweis = new QPlainTextEdit(seite);
        hinweis->setObjectName(QStringLiteral("memKurzschlusstestHinweis"));
        hinweis->setReadOnly(true);
        hinweis->setContextMenuPolicy(Qt::PreventContextMenu);
        hinweis->setPlainText(QStringLiteral("Hinweis:\n"
                                             "Ein Kurzschlusstest muss bei kalter Röhre erfolgen. Bei noch warmen \n"
                                             "Röhren könnten irrtümlicherweise Kurzschlüsse angezeigt werden."));
        // Room for the three lines of text and one spare, plus 12 pixels for the frame: a line
        // spacing of 15 gives a limit of 4 * 15 + 12 = 72 pixels.
        hinweis->setMaximumHeight(4 * hinweis->fontMetrics().lineSpacing() + 12);
        // Index 0 puts the note above whatever the page already holds. With a layout that is not a
        // box layout the note stays a child of the page without being placed.
        if (auto *l = qobject_cast<QBoxLayout *>(seite->layout()))
            l->insertWidget(0, hinweis);
    }
    // "Messdaten als Anlage" on the third button tab.
    if (auto *c = findChild<QWidget *>(QStringLiteral("tabMenueC"))) {
        chkInclMessdaten = new QCheckBox(QStringLiteral("Messdaten als Anlage"), c);
        chkInclMessdaten->setObjectName(QStringLiteral("chkInclMessdaten"));
        // The column span of -1 stretches the box from column 0 to the right edge of the grid.
        if (auto *g = qobject_cast<QGridLayout *>(c->layout()))
            g->addWidget(chkInclMessdaten, 3, 0, 1, -1);
        // The signal clicked comes from the operator and not from setChecked, so a state set by
        // the program does not reach anlageEinschliessen this way.
        connect(chkInclMessdaten, &QCheckBox::clicked, this, &TfrmHaupt::chkInclMessdatenClick);
    }
    // The fast heating of the quick test; only the test starts it.
    tmrSchnelltestHeizung = new ProgrammTakt(500, this);
    tmrSchnelltestHeizung->setObjectName(QStringLiteral("tmrSchnelltestHeizung"));
    connect(tmrSchnelltestHeizung, &ProgrammTakt::timeout, this, &TfrmHaupt::tmrSchnelltestHeizungTimer);

    // Each name must match the object name of a push button exactly. A name without a button is
    // passed over silently, so a misspelt entry shows only as a button that does nothing.
    const std::pair<const char *, void (TfrmHaupt::*)()> tasten[] = {
        {"btnStatischeMessung", &TfrmHaupt::btnStatischeMessungClick},
        {"btnFadentest", &TfrmHaupt::btnFadentestClick},
        {"btnKurzschlusstest", &TfrmHaupt::btnKurzschlusstestClick},
        {"btnKurzschlussWarm", &TfrmHaupt::btnKurzschlussWarmClick},
        {"btnSchnelltest", &TfrmHaupt::btnSchnelltestClick},
        {"btnMessdatenSpeichern", &TfrmHaupt::btnMessdatenSpeichernClick},
        {"btnMessdatenLaden", &TfrmHaupt::btnMessdatenLadenClick},
        {"btnExportieren", &TfrmHaupt::btnExportierenClick},
        {"btnListeAnzeigen", &TfrmHaupt::btnListeAnzeigenClick},
        {"btnRegenerieren", &TfrmHaupt::btnRegenerierenClick},
        {"btnManuell", &TfrmHaupt::btnManuellClick},
        {"btnLeistungsstest", &TfrmHaupt::btnLeistungsstestClick},
        {"btnLeistungsstest2", &TfrmHaupt::btnLeistungsstest2Click},
        {"btnNixie", &TfrmHaupt::btnNixieClick},
        {"btnStabi", &TfrmHaupt::btnStabiClick},
        {"btnZenerdiode", &TfrmHaupt::btnZenerdiodeClick},
        {"btnManVorwiderstand", &TfrmHaupt::btnManVorwiderstandClick},
        {"btnTestZeitverlauf", &TfrmHaupt::btnTestZeitverlaufClick},
        {"btnZaehlroehre", &TfrmHaupt::btnZaehlroehreClick},
    };
    for (const auto &[name, handler] : tasten)
        if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
            connect(b, &QPushButton::clicked, this, handler);

    // The menu button beside "Sta&pelverarbeitung" opens the batch settings.
    if (auto *alle = findChild<QPushButton *>(QStringLiteral("btnAll")))
        if (auto *g = qobject_cast<QGridLayout *>(alle->parentWidget()->layout())) {
            int zeile = 0, spalte = 0, zeilen = 0, spalten = 0;
            // The cell is read while btnAll is still in the grid. After removeWidget its index
            // would be -1 and the place for the pair would be lost.
            g->getItemPosition(g->indexOf(alle), &zeile, &spalte, &zeilen, &spalten);
            auto *menue = new QPushButton(QStringLiteral("..."), alle->parentWidget());
            menue->setObjectName(QStringLiteral("btnAllMenue"));
            menue->setMaximumWidth(24);
            auto *paar = new QHBoxLayout;
            paar->setSpacing(0);
            g->removeWidget(alle);
            // Stretch 1 gives btnAll the free width, while the menu button keeps within its 24
            // pixels.
            paar->addWidget(alle, 1);
            paar->addWidget(menue);
            g->addLayout(paar, zeile, spalte);
            connect(menue, &QPushButton::clicked, this, &TfrmHaupt::btnAllMenueClick);
        }
}

void TfrmHaupt::btnStatischeMessungClick()
{
    // The procedure object is a temporary and ends with this statement, so whatever must outlast
    // the click has to be stored outside it.
    StatischeMessung(pruefUmgebung()).ausfuehren();
}

void TfrmHaupt::btnFadentestClick()
{
    Fadentest(pruefUmgebung());
}

void TfrmHaupt::btnKurzschlusstestClick()
{
    KurzschlusstestKalt(pruefUmgebung());
}

void TfrmHaupt::btnKurzschlussWarmClick()
{
    KurzschlusstestWarm(pruefUmgebung());
}

void TfrmHaupt::btnSchnelltestClick()
{
    Schnelltest(pruefUmgebung()).ausfuehren();
}

void TfrmHaupt::tmrSchnelltestHeizungTimer()
{
    SchnellheizungTakt(pruefUmgebung());
}

void TfrmHaupt::grdEmissionBezeichnenExecute()
{
    // Reached also from the tube logic through its emissionBezeichnen callback, so grdEmission
    // must exist before that logic runs.
    EmissionBezeichnen(*grdEmission);
}

void TfrmHaupt::grdEmissionLoeschenExecute()
{
    // Also a step of NeuLoeschenExecute, which clears the grid together with the stored results.
    EmissionLoeschen(*grdEmission);
}

void TfrmHaupt::PruefenObWeiteresSystemZuPruefenExecute()
{
    PruefenObWeiteresSystemZuPruefen(pruefUmgebung());
}

void TfrmHaupt::PruefenObUnterschiedlicherFadenExecute()
{
    PruefenObUnterschiedlicherFaden(pruefUmgebung());
}

void TfrmHaupt::PruefenObKurzschlussA_G2Execute()
{
    PruefenObKurzschlussA_G2(pruefUmgebung());
}
