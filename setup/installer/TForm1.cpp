/*
 * Runs the installer's window from unpacking to the installation. The first activation looks for
 * Setup.opt in the current folder; when it is not there, the archive at the end of the program
 * file is unpacked into a temporary folder, which becomes the current one. The options read from
 * it fill the fields the user may change, and the rest goes to the shared state of installer().
 * The install button then hands an Installation object a set of callbacks through which it reads
 * the window and reports back. The temporary folders are removed on a failed start, on closing and
 * on destruction.
 */
#include "setup/installer/TForm1.h"

#include "common/fensterhilfen.h"
#include "common/fensterkonvention.h"
#include "common/zustand.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/ziparchiv.h"
#include "setup/installer/installation.h"
#include "setup/installer/installerzustand.h"
#include "setup/installer/ordnerloeschen.h"
#include "setup/installer/setupopt.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

template <typename T>
T *benannt(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Only one empty line at the end is dropped: "a", "b" and a final line break give a and b. An
// empty memo splits into one empty text and so gives an empty list; empty lines in between stay
// in.
QStringList zeilen(const QPlainTextEdit *m)
{
    QStringList z = m->toPlainText().split(QLatin1Char('\n'));
    if (!z.isEmpty() && z.last().isEmpty())
        z.removeLast();
    return z;
}

// Each comma ends a line of the memo; neighbouring texts without a comma between them are joined
// by the compiler. A lost comma would therefore merge two notes into one line. The texts hold
// umlauts and are decoded as UTF-8.
const char *const kHinweise[] = {
    "Hinweise zur Installation:",
    "1. Für die Installation benötigen Sie Administratorrechte",
    "2. Installieren Sie in das vorgeschlagene Verzeichnis. Verwenden Sie nicht das Programmverzeichnis des "
    "Systems, weil Sie die Software sonst nur als Administrator benutzen können.",
    "3. Nach der Installation kann eine Meldung erscheinen, dass die Software eventuell nicht richtig installiert "
    "wurde - ignorieren Sie diese Meldung",
    "",
    "Info:",
    "1. For installation you must have rights as administrator",
    "2. Install to the suggested folder. Do not use the folder 'programs' because then everytime you use the "
    "software you need administrator rights.",
    "3. After installation you can get a message that the software is eventually not correct installed - ignore "
    "this message",
};

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Setup - Programminstallation  10.1"));
    eigeneDatei = QCoreApplication::applicationFilePath();

    auto *lay = new QVBoxLayout(this);
    labProgrammname = benannt(new QLabel(this), "labProgrammname");
    QFont gross = labProgrammname->font();
    gross.setPointSize(gross.pointSize() + 8);
    gross.setBold(true);
    labProgrammname->setFont(gross);
    labProgrammname->setStyleSheet(QStringLiteral("color: red;"));
    Label2 = benannt(new QLabel(QString::fromUtf8("Valdrix - Software für Röhrenprüfgeräte"), this), "Label2");
    Memo1 = benannt(new QPlainTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    QStringList hinweise;
    for (const char *z : kHinweise)
        hinweise << QString::fromUtf8(z);
    Memo1->setPlainText(hinweise.join(QLatin1Char('\n')));
    Label1 = benannt(new QLabel(QString::fromUtf8("Zielverzeichnis (dorthin wird Programm kopiert)- folder for installation:"), this), "Label1");
    edtZielverzeichnis = benannt(new QLineEdit(this), "edtZielverzeichnis");
    Label4 = benannt(new QLabel(QString::fromUtf8("diese Dateien werden nicht überschrieben (this files are not overwriten if exist  already:"), this), "Label4");
    memNichtUeberschreiben = benannt(new QPlainTextEdit(this), "memNichtUeberschreiben");
    Label23 = benannt(new QLabel(QString::fromUtf8("diese Dateien werden vor kopieren ins verzeichnis 'backup' gesichert (make a backup for this files in folder 'backup':"), this), "Label23");
    memSicherungskopie = benannt(new QPlainTextEdit(this), "memSicherungskopie");
    chkStarten = benannt(new QCheckBox(QStringLiteral("Programm nach Installation starten - launch after installation"), this), "chkStarten");
    chkStarten->setChecked(true);
    chkSetupBeenden = benannt(new QCheckBox(QStringLiteral("Setup nach Installation beenden - exit setup after installation"), this), "chkSetupBeenden");
    chkSetupBeenden->setChecked(true);
    Label3 = benannt(new QLabel(QStringLiteral("Meldungen (messages):"), this), "Label3");
    labMeldungen = benannt(new QPlainTextEdit(this), "labMeldungen");
    labMeldungen->setReadOnly(true);
    labMeldungen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnInstallieren = benannt(new QPushButton(QStringLiteral("Programm &installieren (install)"), this), "btnInstallieren");
    btnInstallieren->setStyleSheet(QStringLiteral("background-color: yellow; color: red; font-weight: bold;"));
    btnAbbrechen = benannt(new QPushButton(QStringLiteral("&beenden (close)"), this), "btnAbbrechen");
    labWarten = benannt(new QLabel(QStringLiteral("packe Dateien aus ... bitte warten       unpacking files  . . .   please wait"), this), "labWarten");
    labWarten->setStyleSheet(QStringLiteral("color: red; background-color: yellow; font-weight: bold;"));
    // Stays hidden unless entpacken has something to unpack; FormActivate hides it again once the
    // options are read.
    labWarten->hide();

    for (QWidget *w : std::initializer_list<QWidget *>{labProgrammname, Label2, Memo1, Label1, edtZielverzeichnis, Label4,
                                                       memNichtUeberschreiben, Label23, memSicherungskopie, chkStarten,
                                                       chkSetupBeenden, Label3, labMeldungen, btnInstallieren,
                                                       btnAbbrechen, labWarten})
        lay->addWidget(w);
    connect(btnInstallieren, &QPushButton::clicked, this, &TForm1::btnInstallierenClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &TForm1::btnAbbrechenClick);
    BeiAktivierung(this, [this] { FormActivate(); });
    resize(760, 900);
    // On a lower screen the lists shrink: the two buttons stay in view.
    FensterEinpassen(this);
}

// Covers a window that is destroyed without having been closed. After a normal close the clean-up
// runs a second time.
TForm1::~TForm1()
{
    tempOrdnerEntfernen();
}

void TForm1::closeEvent(QCloseEvent *e)
{
    // An installation in progress is not cut off halfway.
    if (m_laeuft) {
        e->ignore();
        return;
    }
    tempOrdnerEntfernen();
    QWidget::closeEvent(e);
}

void TForm1::log(const QString &zeile)
{
    MemoZeileAnhaengen(labMeldungen, zeile);
}

// Brings the window to the state in which the user can install. A Setup.opt in the current folder
// means the files are already unpacked, and nothing is unpacked again; otherwise entpacken must
// succeed first, as it makes its folder the current one that optionenLesen then searches. Each
// failure has shown its message before the window closes.
void TForm1::FormActivate()
{
    // Once per run: message boxes and the dialogs of the installation activate the window
    // again.
    if (m_gestartet)
        return;
    m_gestartet = true;
    QCoreApplication::processEvents();
    raise();
    activateWindow();

    const bool vorhanden = QFileInfo(Pfade::inOrdner(QDir::currentPath(), QStringLiteral("Setup.opt"))).isFile();
    if (!vorhanden && !entpacken()) {
        tempOrdnerEntfernen();
        close();
        return;
    }
    if (!optionenLesen()) {
        Prompt::zeigen(SetupOptFehltText());
        tempOrdnerEntfernen();
        close();
        return;
    }
    btnInstallieren->show();
    btnAbbrechen->show();
    labWarten->hide();
    log(QString());
    log(QString::fromUtf8("Zur Installation bitte den Button <Programm &installieren (install)> drücken / for "
                          "installation please press button <Programm &installieren (install)>"));
}

// Unpacks a copy of the program file into a private folder and makes that folder the current one.
// Returns false after telling the user why; the clean-up is left to FormActivate.
bool TForm1::entpacken()
{
    InstallerZustand &z = installer();
    // Private folders of this run, never a fixed name others could prepare.
    z.Entpackordner = PrivatenOrdnerAnlegen(QStringLiteral("tempvaldrix"));
    z.Zipordner = PrivatenOrdnerAnlegen(QStringLiteral("tempzip"));
    if (z.Entpackordner.isEmpty() || z.Zipordner.isEmpty()) {
        Prompt::zeigen(QStringLiteral("Fehler: temporäres Verzeichnis kann nicht erstellt werden - error: cannot create a temporary folder"));
        return false;
    }
    log(QStringLiteral("Dateien auspacken in Verzeichnis '") + z.Entpackordner + QStringLiteral("' - unpack files to folder '")
        + z.Entpackordner + QLatin1Char('\''));
    btnInstallieren->hide();
    btnAbbrechen->hide();
    labWarten->show();
    QCoreApplication::processEvents();

    log(QStringLiteral("Installationsdatei: ") + eigeneDatei);
    const QString kopie = z.Zipordner + QLatin1Char('/') + QFileInfo(eigeneDatei).fileName();
    log(QStringLiteral("Temp-Datei zip: ") + kopie);
    QFile::copy(eigeneDatei, kopie);

    // The callback runs before each member is written and handles pending events, which keeps the
    // log and the window painted during a long unpacking.
    const Zip::EntpackBericht b = Zip::entpacken(kopie, z.Entpackordner, [this](const QString &n) { ZipForge1ExtractFile(n); });
    switch (b.ergebnis) {
    case Zip::Ergebnis::Ok:
        // From here on lookups through QDir::currentPath, such as the one for Setup.opt, go to the
        // unpacked files.
        QDir::setCurrent(z.Entpackordner);
        return true;
    // A program file with no archive behind it is reported with the same text as a missing
    // Setup.opt.
    case Zip::Ergebnis::KeinArchiv:
        Prompt::zeigen(SetupOptFehltText());
        return false;
    case Zip::Ergebnis::Unzulaessig:
        Prompt::zeigen(QString::fromUtf8("Fehler: Archiv enthält unzulässigen Eintrag '") + b.mitglied + QStringLiteral("' (")
                       + b.grund + QString::fromUtf8("), nichts installiert - error: archive holds a forbidden entry, nothing installed"));
        return false;
    case Zip::Ergebnis::ZuGross:
        Prompt::zeigen(QString::fromUtf8("Fehler: Archiv zu groß zum Auspacken (") + b.grund
                       + QString::fromUtf8("), nichts installiert - error: archive too large to unpack, nothing installed"));
        return false;
    // Leaves the switch for the message below, which names the member only when one is known:
    // "name: reason", or just the reason.
    case Zip::Ergebnis::Fehler:
        break;
    }
    Prompt::zeigen(QStringLiteral("Fehler: Archiv kann nicht ausgepackt werden - error: archive cannot be unpacked: ")
                   + (b.mitglied.isEmpty() ? QString() : b.mitglied + QStringLiteral(": ")) + b.grund);
    return false;
}

// Reads Setup.opt from the current folder. On failure it returns false before the window or the
// shared state is touched, so no half-filled fields remain.
bool TForm1::optionenLesen()
{
    InstallerZustand &z = installer();
    bool gelesen = false;
    SetupOptionen o;
    QFile datei(Pfade::inOrdner(QDir::currentPath(), QStringLiteral("Setup.opt")));
    if (QFileInfo(datei.fileName()).isFile() && datei.open(QIODevice::ReadOnly)) {
        o = SetupOptLesen(datei);
        gelesen = true;
    }
    if (!gelesen)
        return false;
    labProgrammname->setText(o.programmname());
    edtZielverzeichnis->setText(SetupZielordnerZeigen(o.zielordner()));
    z.Startprogramm = o.startprogramm();
    // One entry to a line; zeilen takes the list back from the memo when the installation asks for
    // it, so changes the user makes there count.
    memNichtUeberschreiben->setPlainText(SetupOptZeilen(o.nichtUeberschreiben()).join(QLatin1Char('\n')));
    z.DateitypErweiterung = o.dateitypErweiterung();
    z.DateitypName = o.dateitypName();
    z.DateitypIcon = o.dateitypIcon();
    z.ZweitesProgramm = o.zweitesProgramm();
    z.ZweitesProgrammName = o.zweitesProgrammName();
    memSicherungskopie->setPlainText(SetupOptZeilen(o.sicherungsliste()).join(QLatin1Char('\n')));
    z.SetupOptionenGelesen = true;
    return true;
}

void TForm1::ZipForge1ExtractFile(const QString &name)
{
    log(QStringLiteral("Datei auspacken - extracting file: ") + name);
    QCoreApplication::processEvents();
}

// Connects one run to the window. The functions read the fields when they are called, not now, and
// refer to this window and its controls, so the run must not outlive it; as a local object it ends
// with this method.
void TForm1::btnInstallierenClick()
{
    if (m_laeuft)
        return;
    InstallationsFenster f;
    f.ziel = [this] { return edtZielverzeichnis->text(); };
    f.zielSetzen = [this](const QString &t) { edtZielverzeichnis->setText(t); };
    f.nichtUeberschreiben = [this] { return zeilen(memNichtUeberschreiben); };
    f.sicherungsliste = [this] { return zeilen(memSicherungskopie); };
    f.programmname = [this] { return labProgrammname->text(); };
    f.starten = [this] { return chkStarten->isChecked(); };
    f.setupBeenden = [this] { return chkSetupBeenden->isChecked(); };
    f.log = [this](const QString &t) { log(t); };
    f.knoepfe = [this](bool installieren, bool abbrechen) {
        btnInstallieren->setEnabled(installieren);
        btnAbbrechen->setEnabled(abbrechen);
    };
    // Closing is put off to the event loop: called directly from within the run it would meet
    // m_laeuft still true, and closeEvent would refuse it.
    f.schliessen = [this] { QTimer::singleShot(0, this, &QWidget::close); };
    Installation lauf(f);
    if (laufVorbereiten)
        laufVorbereiten(lauf);
    // While this is true closeEvent refuses to close and a second click returns at once.
    // ausfuehren must have returned before it is cleared, or the temporary folders could be
    // deleted under the run.
    m_laeuft = true;
    lauf.ausfuehren();
    m_laeuft = false;
}

void TForm1::btnAbbrechenClick()
{
    close();
}

// Deletes only the folders recorded as this run's own in installer(). The loop works on a copy of
// the list, so a change to the shared one during the deletion cannot disturb it.
void TForm1::tempOrdnerEntfernen()
{
    const QList<InstallerZustand::EigenerOrdner> eigene = installer().eigeneOrdner;
    for (const InstallerZustand::EigenerOrdner &o : eigene)
        OrdnerLoeschen(o.pfad, true);
}
