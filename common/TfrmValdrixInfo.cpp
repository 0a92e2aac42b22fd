/*
 * Shows the product data, the notices and two clickable labels. Each show runs FormActivate, which
 * takes the texts from bibliothek() and asks the function firmwareVersion for the tester's
 * version, so the box reflects the state at that moment. QLabel has no clicked signal, so mouse
 * events on Label5 and Label6 are caught in eventFilter, which calls their click methods, and
 * these hand the address to Shell::oeffnen.
 */
#include "common/TfrmValdrixInfo.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/texthilfen.h"
#include "common/version.h"
#include "common/zustand.h"
#include "platform/shell.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

TfrmValdrixInfo::TfrmValdrixInfo(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmValdrixInfo::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixInfo"));
    setWindowTitle(QStringLiteral("Info"));
    // Stands for "no tester" until a program connects its own function. That has to happen after
    // this line has run, since the assignment replaces whatever was set before.
    firmwareVersion = [] { return 0; };

    const auto label = [this](const char *name, const QString &text = {}) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto *haupt = new QVBoxLayout(this);
    labProduktname = label("labProduktname");
    QFont gross = labProduktname->font();
    gross.setBold(true);
    labProduktname->setFont(gross);
    labVersion = label("labVersion");
    labCopyright = label("labCopyright");
    labKommentare = label("labKommentare");
    for (QLabel *l : {labProduktname, labVersion, labCopyright, labKommentare})
        haupt->addWidget(l);

    auto *raster = new QGridLayout;
    haupt->addLayout(raster);
    labFW = label("labFW", QStringLiteral("Firmware:"));
    labFirmwareVersion = label("labFirmwareVersion");
    raster->addWidget(labFW, 0, 0);
    raster->addWidget(labFirmwareVersion, 0, 1);
    raster->addWidget(label("labPfad", QStringLiteral("Pfad/directory:")), 1, 0);
    labProgrammPfad = label("labProgrammPfad");
    raster->addWidget(labProgrammPfad, 1, 1);

    const char *hinweise[] = {
        "Haftungsausschluss: Für Schäden, die durch die Benutzung des Gerätes oder der Software entstehen, "
        "wird keine Haftung übernommen. Messergebnisse sind ohne Gewähr.",
        "Achtung: Röhrenprüfgeräte arbeiten mit lebensgefährlichen Spannungen. Während einer Messung die "
        "Röhre und die Fassungen nicht berühren!",
        "Alle Rechte vorbehalten. Weitergabe und Vervielfältigung nur mit Genehmigung des Herstellers.",
    };
    // Named so that a language file reaches them.
    const char *hinweisNamen[] = {"labHaftung", "labWarnung", "labRechte"};
    // Entry i of hinweisNamen names entry i of hinweise, and the bound 3 is the length of both, so
    // a further notice needs a change in all three places.
    for (int i = 0; i < 3; ++i) {
        // The notices are plain char strings, so their umlauts come out right only through
        // fromUtf8.
        auto *l = label(hinweisNamen[i], QString::fromUtf8(hinweise[i]));
        // Without wrapping, each notice would be one long line and force the box to that width.
        l->setWordWrap(true);
        haupt->addWidget(l);
    }
    labTasteF1 = label("labTasteF1", QStringLiteral("F1-Taste = Onlinehilfe"));
    haupt->addWidget(labTasteF1);
    Label5 = label("Label5", Version::mailadresse());
    Label6 = label("Label6", Version::webadresse());
    for (QLabel *l : {Label5, Label6}) {
        l->setCursor(Qt::PointingHandCursor);
        QFont f = l->font();
        f.setUnderline(true);
        l->setFont(f);
        l->installEventFilter(this);
        haupt->addWidget(l);
    }
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    haupt->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    resize(480, 420);
    FensterKonvention(this, QStringLiteral("ValdrixInfo"), Beschriftung::Unveraendert);
}

void TfrmValdrixInfo::FormActivate()
{
    const BibliothekZustand &z = bibliothek();
    labProduktname->setText(z.produktname);
    labVersion->setText(z.version);
    labCopyright->setText(z.copyright);
    labKommentare->setText(z.kommentar);
    // Calling an empty std::function throws, so it is tested first; an empty one counts as 0, like
    // a tester that did not answer.
    const int fw = firmwareVersion ? firmwareVersion() : 0;
    if (fw > 0) {
        // The version comes in tenths: 23 stands for 2.3. The two calls work as a pair, the first
        // leaving the text that the second fetches, and a decimal comma in it is turned into a
        // point.
        DoubleNachPuffer(fw * 0.1);
        labFirmwareVersion->setText(PufferNachText().replace(QLatin1Char(','), QLatin1Char('.')));
    }
    // At 0 both labels are hidden, so a version left in the label by an earlier show is not seen.
    labFW->setVisible(fw > 0);
    labFirmwareVersion->setVisible(fw > 0);
    labProgrammPfad->setText(z.programmordner);
}

void TfrmValdrixInfo::Label5Click()
{
    Shell::oeffnen(QStringLiteral("mailto:") + Version::mailadresse());
}

void TfrmValdrixInfo::Label6Click()
{
    const QString adresse = Version::webadresse();
    // Only a web page is opened from here, never a file or a program.
    if (adresse.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || adresse.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        Shell::oeffnen(adresse);
}

void TfrmValdrixInfo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

bool TfrmValdrixInfo::eventFilter(QObject *o, QEvent *e)
{
    // The type is tested before the cast, which is valid for mouse events alone. The event is
    // passed on afterwards, so the labels still get it.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (o == Label5)
            Label5Click();
        else if (o == Label6)
            Label6Click();
    }
    return QDialog::eventFilter(o, e);
}
