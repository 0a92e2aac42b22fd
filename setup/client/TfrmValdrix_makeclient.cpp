/*
 * Sets up a workstation in two stages that share the folder paths held in bibliothek(). The first
 * activation of the window takes the program folder from the running program's path, gives up when
 * that folder holds no language file, and otherwise fills in default folders. The install button
 * then runs its steps in a fixed order: the folder settings come first, because creating folders,
 * moving shared files, copying options and icons and making shortcuts all take their targets from
 * bibliothek() afterwards. Progress goes to the memo line by line.
 */
#include "setup/client/TfrmValdrix_makeclient.h"

#include "common/fensterhilfen.h"
#include "common/TfrmUebersetzung.h"
#include "common/programmaufruf.h"
#include "common/TfrmUpdate.h"
#include "common/TfrmValdrix_EinstellungenSichern.h"
#include "common/TfrmValdrix_Verzeichnisse.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/verzeichnisse.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/ton.h"
#include "platform/verknuepfung.h"
#include "setup/gemeinsam/sicherung.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

QLabel *label(QWidget *eltern, const char *name, const QString &text)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Paints the window's picture in code, so no image file is needed. The gradient covers the whole
// area first, because a new QPixmap starts with undefined pixels.
QPixmap bild()
{
    QPixmap pm(160, 200);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 200);
    g.setColorAt(0, QColor(20, 24, 40));
    g.setColorAt(1, QColor(60, 70, 110));
    p.fillRect(pm.rect(), g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(180, 190, 210), 2));
    p.setBrush(QColor(60, 70, 100, 160));
    p.drawRoundedRect(QRectF(50, 30, 60, 110), 28, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 30));
    p.drawEllipse(QPointF(80, 110), 10, 6);
    p.setPen(QPen(QColor(200, 200, 200), 2));
    for (int x : {65, 75, 85, 95})
        p.drawLine(x, 140, x, 160);
    return pm;
}

const char *const kAbbruch = "Abort: Please install software first with 'setup.exe' on a network folder. Allow clients "
                             "full access to this folder. Then goto clients and run 'Kelvara.exe' from this network folder!";

} // namespace

QString LokalerStandardordner()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/valdrix_local_data_and_settings/");
}

TfrmValdrix_makeclient::TfrmValdrix_makeclient(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfrmValdrix_makeclient"));
    setWindowTitle(QStringLiteral("Valdrix - setup client - network"));
    programmdatei = QCoreApplication::applicationFilePath();
    beenden = [this] {
        close();
        QCoreApplication::quit();
    };

    Label3 = label(this, "Label3", QStringLiteral("Installation eines Client-Rechners in einer Netzwerkinstallation"));
    QFont f = Label3->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    Label3->setFont(f);
    Label13 = label(this, "Label13", QStringLiteral("1. Vor Installation der Clients muss die Software  mit 'setup.exe' auf einem Netzlaufwerk installiert werden."));
    Label14 = label(this, "Label14", QStringLiteral("2. Erlauben Sie den Clients Vollzugriff auf das Netzlaufwerk."));
    Label4 = label(this, "Label4", QStringLiteral("3. 'Kelvara.exe' in diesem Netzlaufwerk von jedem Client-Rechner aus starten!"));
    Label12 = label(this, "Label12", QStringLiteral("Pfad der Valdrix Software auf dem Netzlaufwerk:"));
    labProgrammPfad = label(this, "labProgrammPfad", QStringLiteral("---"));
    Label1 = label(this, "Label1", QString::fromUtf8("Pfad für lokale Einstellungen/Daten:"));
    edtMakeclient_localpfad = new QLineEdit(this);
    edtMakeclient_localpfad->setObjectName(QStringLiteral("edtMakeclient_localpfad"));
    Label2 = label(this, "Label2", QString::fromUtf8("Pfad für gemeinsame Einstellungen/Daten:"));
    edtMakeclient_globalpfad = new QLineEdit(this);
    edtMakeclient_globalpfad->setObjectName(QStringLiteral("edtMakeclient_globalpfad"));
    Label5 = label(this, "Label5", QString::fromUtf8("Folgende Aktionen werden werden ausgeführt:"));
    // The texts of Label11, Label6, Label7, Label9, Label8 and Label10 serve twice: as the list of
    // actions in the window and, read back by btnInstallClientClick, as headings in the log. A
    // changed text changes both.
    Label11 = label(this, "Label11", QStringLiteral("- Anpassung obiger Pfade in den Valdrix-Einstellungen"));
    Label6 = label(this, "Label6", QString::fromUtf8("- Erstellen der Verzeichnisse für lokale und gemeinsame Einstellungen/Daten"));
    Label7 = label(this, "Label7", QString::fromUtf8("- kopieren von Dateien in die Verzeichnisse für lokale und gemeinsame  Einstellungen"));
    Label9 = label(this, "Label9", QString::fromUtf8("- Auswahl der Einstellungen für die am Client angeschlossene Valdrix-Hardware "));
    Label8 = label(this, "Label8", QString::fromUtf8("- Anlegen von Verknüpfungen auf dem Desktop der Client-Rechner"));
    Label10 = label(this, "Label10", QStringLiteral("- Dateierweiterung '.rmd' assoziieren mit 'valdrix.exe'"));
    memMeldung = new QPlainTextEdit(this);
    memMeldung->setObjectName(QStringLiteral("memMeldung"));
    memMeldung->setReadOnly(true);
    btnInstallClient = new QPushButton(QStringLiteral("Client installieren"), this);
    btnInstallClient->setObjectName(QStringLiteral("btnInstallClient"));
    btnAbbrechen = new QPushButton(QStringLiteral("abbrechen"), this);
    btnAbbrechen->setObjectName(QStringLiteral("btnAbbrechen"));
    Image1 = label(this, "Image1", QString());
    Image1->setPixmap(bild());
    Image1->setScaledContents(true);
    Image1->setFixedSize(120, 150);

    auto *haupt = new QVBoxLayout(this);
    auto *oben = new QGridLayout;
    oben->addWidget(Image1, 0, 0, 4, 1);
    oben->addWidget(Label3, 0, 1);
    oben->addWidget(Label13, 1, 1);
    oben->addWidget(Label14, 2, 1);
    oben->addWidget(Label4, 3, 1);
    haupt->addLayout(oben);
    for (QWidget *w : std::initializer_list<QWidget *>{Label12, labProgrammPfad, Label1, edtMakeclient_localpfad, Label2,
                                                       edtMakeclient_globalpfad, Label5, Label11, Label6, Label7, Label9,
                                                       Label8, Label10, memMeldung})
        haupt->addWidget(w);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnInstallClient);
    knoepfe->addStretch();
    knoepfe->addWidget(btnAbbrechen);
    haupt->addLayout(knoepfe);
    connect(btnInstallClient, &QPushButton::clicked, this, &TfrmValdrix_makeclient::btnInstallClientClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TfrmValdrix_makeclient::btnAbbrechenClick);
    BeiAktivierung(this, [this] { FormActivate(); });
    resize(720, 760);
}

void TfrmValdrix_makeclient::log(const QString &zeile)
{
    MemoZeileAnhaengen(memMeldung, zeile);
}

// Settles the program folder, checks that the software is installed there and sets the defaults
// the install button starts from. When the check fails, the texts and folder defaults are not set.
void TfrmValdrix_makeclient::FormActivate()
{
    // Once per run: the dialogs of the installation activate the window again, and their
    // folders must not be reset by the start-up's defaults.
    if (m_gestartet)
        return;
    // Set before anything else, because the message box further down can activate the window again
    // while this call is still running.
    m_gestartet = true;

    // 1. The program folder, as the current folder reports it.
    QDir::setCurrent(QFileInfo(programmdatei).absolutePath());
    const QString programm = QDir::currentPath();
    BibliothekZustand &b = bibliothek();
    b.programmordner = programm;

    // 2. Never installed here.
    if (!QFileInfo(Pfade::inOrdner(programm, spracheSprDatei())).isFile()) {
        Ton::piepen(200, 500);
        Ton::piepen(200, 500);
        Prompt::zeigen(QString::fromLatin1(kAbbruch));
        Programmaufruf::kannNichtLaufen();
        if (beenden)
            beenden();
        // Needed even after beenden: quitting only asks the event loop to end, so the code below
        // would still run.
        return;
    }

    // 3. Texts, language, folder defaults.
    StandardTexteSetzen();
    if (m_d.sprache)
        m_d.sprache->actSpracheLadenExecute();
    // Until the installation runs, everything points to the program folder: for /srv/valdrix the
    // measured data are in /srv/valdrix/Messdaten/ and the four other folders are /srv/valdrix/.
    // ordnerEinstellen later hands over the chosen ones.
    b.messdatenOrdner = programm + QStringLiteral("/Messdaten/");
    b.einstellungenOrdner = programm + QLatin1Char('/');
    b.einstellungenGlobalOrdner = programm + QLatin1Char('/');
    b.lokaleDatenOrdner = programm + QLatin1Char('/');
    b.globaleDatenOrdner = programm + QLatin1Char('/');
    labProgrammPfad->setText(programm);
    edtMakeclient_localpfad->setText(LokalerStandardordner());
    // A relative path in Windows notation. It is only text here and in ordnerEinstellen, which
    // passes it on unchanged to the functions that store and apply the folders.
    edtMakeclient_globalpfad->setText(QStringLiteral(".\\common_data_and_settings\\"));
    QCoreApplication::processEvents();
}

// Stores and applies the folder settings, with the edits of the folder dialog as the working copy.
// Edit 0 is the folder of measured data, edits 1 and 3 take the local path, edits 2 and 4 the
// common one. With saved paths A, B, C, D, E, local path L and common path G, the result is A, L,
// G, L, G.
void TfrmValdrix_makeclient::ordnerEinstellen()
{
    QStringList texte;
    if (m_d.verzeichnisse) {
        const QList<QLineEdit *> e = m_d.verzeichnisse->edits();
        e[0]->setText(QStringLiteral(".\\Messdaten\\"));
        if (VerzeichnissePfadeLesen(texte) == 1) {
            for (int k = 0; k < kVerzeichnisAnzahl; ++k)
                e[k]->setText(texte[k]);
            VerzeichnissePfadeUebernehmen(texte);
        }
        // Written after the saved paths were loaded, or those would win over what was typed in
        // this window.
        e[1]->setText(edtMakeclient_localpfad->text());
        e[3]->setText(edtMakeclient_localpfad->text());
        e[2]->setText(edtMakeclient_globalpfad->text());
        e[4]->setText(edtMakeclient_globalpfad->text());
        // The list may still hold the saved paths. Without clearing it the new ones would be
        // appended behind them, and the old ones would keep the first positions.
        texte.clear();
        for (QLineEdit *edit : e)
            texte << edit->text();
    }
    VerzeichnissePfadeSpeichern(texte);
    // The later steps read their folders from bibliothek(), not from the edits, so
    // btnInstallClientClick calls this method before it creates or fills any folder.
    VerzeichnissePfadeUebernehmen(texte);
}

// Moves the files all workstations share from the program folder to the common settings folder.
// After a successful move a further workstation finds the named files gone and passes over them,
// leaving the common ones as they are.
void TfrmValdrix_makeclient::gemeinsameDateienVerschieben()
{
    const BibliothekZustand &b = bibliothek();
    const QString programm = b.programmordner;
    const QString ziel = b.einstellungenGlobalOrdner;
    const QString backup = programm + QStringLiteral("/backup");
    const QString stempel = SicherungsstempelBilden();
    SicherVerschiebenMeldungen m;
    m.gesichert = [this](const QString &name, const QString &sicherung) {
        log(QStringLiteral("Sicherung '") + name + QStringLiteral("' nach ") + sicherung);
    };
    m.nichtGesichert = [this](const QString &d) {
        log(QString::fromUtf8("Sicherung fehlgeschlagen, Datei wird nicht ersetzt: ") + d);
    };
    // Named files only when they exist; patterns always (and always logged).
    const char *const liste[] = {"Zudadidavoriz.dat", "TubestockMaske.dat", "Valdrix_Links.dat", "*.prn", "*.lab",
                                 "ValdrixDBKartonGroesse.csv", "*.apf", "*.ctp", "*.kpa", "*.pjb", "*.pfo", "*.job",
                                 "options_evaluate_tube.dat"};
    bibliothek().verschiebenModus = 1;
    for (const char *eintrag : liste) {
        const QString name = QString::fromLatin1(eintrag);
        QString quelle;
        if (name.startsWith(QLatin1Char('*'))) {
            quelle = programm + QLatin1Char('/') + name;
        } else {
            quelle = Pfade::inOrdner(programm, name);
            if (!QFileInfo(quelle).isFile())
                continue;
        }
        log(QStringLiteral("move ") + quelle);
        SicherVerschieben(quelle, ziel, backup, stempel, m);
    }
    // Back to copying: later steps copy the options and the icons through DateienKopieren, which
    // follows this mode and would otherwise take them out of the program folder.
    bibliothek().verschiebenModus = 0;
}

// Makes two shortcuts from one configuration object; the working folder set for the first stays in
// force for the second. The icon paths point into the settings folder, so the icons must have been
// copied there before. A shortcut that fails is logged and does not stop the installation.
void TfrmValdrix_makeclient::verknuepfungen()
{
    const BibliothekZustand &b = bibliothek();
    const QString programm = b.programmordner;
    ShellLinkKonfig k;
    k.Ziel = programm + QStringLiteral("/Valdrix");
    k.Arbeitsordner = programm + QLatin1Char('/');
    k.Name = QStringLiteral("Valdrix - professional tube testing system (n)");
    k.Icondatei = b.einstellungenOrdner + QStringLiteral("ValdrixTV1.ico");
    QString grund;
    if (!ShellLinkErstellen(k, CSIDL_COMMON_DESKTOPDIRECTORY, &grund)) {
        log(QStringLiteral("Fehler - error: ") + grund);
        Prompt::zeigen(QStringLiteral("Fehler"));
    }
    k.Ziel = programm + QStringLiteral("/ValdrixDatenbank");
    k.Name = QStringLiteral("Valdrix database (n)");
    k.Icondatei = b.einstellungenOrdner + QStringLiteral("ValdrixDBV1.ico");
    if (!ShellLinkErstellen(k, CSIDL_COMMON_DESKTOPDIRECTORY, &grund))
        log(QStringLiteral("Fehler - error: ") + grund);
}

void TfrmValdrix_makeclient::btnInstallClientClick()
{
    // 1.-2.
    btnInstallClient->setEnabled(false);
    log(Meldungstext(927));
    log(QString());
    log(Label11->text());
    // 3. Folder settings.
    ordnerEinstellen();
    // 4. Folders.
    log(Label6->text());
    const BibliothekZustand &b = bibliothek();
    // mkpath creates missing parent folders too and accepts a folder that already exists, so a
    // repeated run or equal paths among the four do no harm.
    for (const QString &o : {b.einstellungenOrdner, b.einstellungenGlobalOrdner, b.lokaleDatenOrdner, b.globaleDatenOrdner})
        QDir().mkpath(o);
    // 5. Shared files into the common settings folder.
    log(Label7->text());
    gemeinsameDateienVerschieben();
    // 6. The workstation's own options.
    log(Label9->text());
    // Copied and not moved, so the file remains in the shared program folder for the next
    // workstation. It is optional; without it the step is passed over.
    const QString optionen = Pfade::inOrdner(b.programmordner, QStringLiteral("Optionen2.dat"));
    if (QFileInfo(optionen).isFile()) {
        log(QStringLiteral("copy ") + optionen);
        DateienKopieren(optionen, b.einstellungenOrdner);
    }
    // 7.-8. Operator and hardware preset.
    if (m_d.benutzer)
        m_d.benutzer->erstinstallationZeigen(Meldungstext(633));
    if (m_d.presets)
        m_d.presets->erstinstallationZeigen(Meldungstext(689));
    // 9. Icons.
    log(QStringLiteral("copy ") + b.programmordner + QStringLiteral("/*.ico"));
    // Must come before the shortcuts and the file type, which both refer to ValdrixTV1.ico in the
    // settings folder.
    DateienKopieren(b.programmordner + QStringLiteral("/*.ico"), b.einstellungenOrdner);
    // 10.-11. Shortcuts and file type.
    log(Label8->text());
    verknuepfungen();
    log(Label10->text());
    QString grund;
    if (!DateitypRegistrieren(QStringLiteral(".rmd"), QStringLiteral("Valdrix Messdaten"), b.programmordner + QStringLiteral("/Valdrix"),
                              b.einstellungenOrdner + QStringLiteral("ValdrixTV1.ico"), 0, false, &grund))
        log(QStringLiteral("Fehler - error: ") + grund);
    // 12.
    log(Meldungstext(387));
    // Leaves the last lines of the log readable for three seconds before the window closes by
    // itself.
    WartenMs(3000);
    close();
}

void TfrmValdrix_makeclient::btnAbbrechenClick()
{
    close();
}
