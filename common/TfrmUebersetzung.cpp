/*
 * Lets the user pick a language and applies the choice at start-up. The choice travels through a
 * small file: closing the dialog passes through done, which writes the combo text plus ".lng", and
 * actSpracheLadenExecute reads it back into texte().sprachdatei. From that name it picks Qt's own
 * translation and, unless it is the built-in German, has the language file applied. The flag
 * sprachwahlErststart in texte() tells btnOKClick whether the dialog runs inside this start-up
 * step, where the choice takes effect at once, or later, where it needs a restart.
 */
#include "common/TfrmUebersetzung.h"

#include "common/meldungstexte.h"
#include "common/sprachfenster.h"
#include "common/tagdatei.h"
#include "common/warten.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "platform/qtuebersetzung.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// The current directory is looked up at each call, so changing it between writing and reading the
// choice would make the program look in another folder.
QString imArbeitsordner(const QString &name)
{
    return Pfade::inOrdner(QDir::currentPath(), name);
}
} // namespace

TfrmUebersetzung::TfrmUebersetzung(QWidget *parent, bool clientForm)
    : QDialog(parent), m_client(clientForm)
{
    setObjectName(QStringLiteral("TfrmUebersetzung"));
    setWindowTitle(QStringLiteral("Spracheinstellung"));
    resize(370, 320);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    auto neuesLabel = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = neuesLabel("Label1", QStringLiteral("Bitte wählen Sie die Sprache aus."));
    Label2 = neuesLabel("Label2", QStringLiteral("Please choose language."));
    Label3 = neuesLabel("Label3", QStringLiteral("Veuillez sélectionner la langue"));
    Label4 = neuesLabel("Label4", QStringLiteral("Seleziona la lingua"));

    cboSprache = new QComboBox(this);
    cboSprache->setObjectName(QStringLiteral("cboSprache"));
    // The box must be editable before lineEdit() is used below, as that returns null otherwise.
    // NoInsert keeps typed text out of the list, but currentText() still returns it, so a name
    // that is not listed can be saved too.
    cboSprache->setEditable(true);
    cboSprache->setInsertPolicy(QComboBox::NoInsert);
    cboSprache->setFont(QFont(QStringLiteral("Arial"), 8));
    cboSprache->setMinimumHeight(16);
    cboSprache->addItem(QStringLiteral("deutsch"));
    cboSprache->setEditText(QStringLiteral("deutsch"));
    // Both the box and its inner line edit are watched, so Enter is caught whichever of them
    // receives the key.
    cboSprache->installEventFilter(this);
    cboSprache->lineEdit()->installEventFilter(this);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // Enter is the combo box's own key; the button is no default button.
    btnOK->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, &TfrmUebersetzung::btnOKClick);

    rtfMitteilung = new QTextEdit(this);
    rtfMitteilung->setObjectName(QStringLiteral("rtfMitteilung"));
    rtfMitteilung->setReadOnly(true);
    rtfMitteilung->setFrameShape(QFrame::NoFrame);
    rtfMitteilung->setStyleSheet(QStringLiteral("background-color: yellow;"));
    rtfMitteilung->setPlainText(QStringLiteral("Sprache geändert - bitte Programm neu starten\n"
                                               "language changed - please restart program\n"
                                               "Langue changée - veuillez redémarrer le programme\n"
                                               "Lingua cambiata - riavvia il programma"));
    rtfMitteilung->hide();

    auto *ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    actFremdspracheLaden = new QAction(ActionList1);
    actFremdspracheLaden->setObjectName(QStringLiteral("actFremdspracheLaden"));
    connect(actFremdspracheLaden, &QAction::triggered, this, &TfrmUebersetzung::actFremdspracheLadenExecute);
    actSpracheLaden = new QAction(ActionList1);
    actSpracheLaden->setObjectName(QStringLiteral("actSpracheLaden"));
    connect(actSpracheLaden, &QAction::triggered, this, &TfrmUebersetzung::actSpracheLadenExecute);

    auto *layout = new QVBoxLayout(this);
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4),
                       static_cast<QWidget *>(cboSprache), static_cast<QWidget *>(btnOK),
                       static_cast<QWidget *>(rtfMitteilung)})
        layout->addWidget(w);
    layout->addStretch();
}

void TfrmUebersetzung::actSpracheLadenExecute()
{
    TexteZustand &z = texte();
    if (!QFileInfo::exists(imArbeitsordner(spracheSprDatei()))) {
        // Set around exec() so that btnOKClick closes without the restart notice. Closing writes
        // the file, so the read below already finds the new choice.
        z.sprachwahlErststart = true;
        exec();
        z.sprachwahlErststart = false;
    }
    // Cleared first, so that a file that cannot be opened leaves an empty name and not one read
    // earlier. The empty name selects Qt's German texts.
    z.sprachdatei.clear();
    QFile spr(imArbeitsordner(spracheSprDatei()));
    if (spr.open(QIODevice::ReadOnly))
        z.sprachdatei = TextLaden(spr);
    QtUebersetzung::laden(QtSpracheVonSprachdatei(z.sprachdatei));
    if (z.sprachdatei != deutschSprachdatei())
        actFremdspracheLadenExecute();
}

void TfrmUebersetzung::actFremdspracheLadenExecute()
{
    const QString name = texte().sprachdatei;
    QFile datei(name.isEmpty() ? QString() : imArbeitsordner(name));
    // isFile() turns away a folder that bears the name. The file is opened last, after both other
    // tests have passed.
    if (name.isEmpty() || !QFileInfo(datei.fileName()).isFile() || !datei.open(QIODevice::ReadOnly)) {
        // The German texts stay, and Qt's with them.
        QtUebersetzung::laden(QtSpracheVonSprachdatei(QString()));
        Prompt::zeigen(QStringLiteral("language-file not found"));
        return;
    }
    FensterSprachZiel ziel;
    SprachdateiAnwenden(datei, ziel);
}

// The beginning of the lower-cased base name decides: "Italiano.lng" becomes "italiano" and gives
// "it", while "english.lng" matches nothing and gives an empty string. "french" needs its own test
// because it does not begin with "fran".
QString QtSpracheVonSprachdatei(const QString &sprachdatei)
{
    QString name = QFileInfo(sprachdatei).fileName().toLower();
    if (name.endsWith(QLatin1String(".lng")))
        name.chop(4);
    if (name.isEmpty() || name.startsWith(QLatin1String("deutsch")) || name.startsWith(QLatin1String("german")))
        return QStringLiteral("de");
    if (name.startsWith(QLatin1String("fran")) || name.startsWith(QLatin1String("french")))
        return QStringLiteral("fr");
    if (name.startsWith(QLatin1String("ital")))
        return QStringLiteral("it");
    return QString();
}

void TfrmUebersetzung::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TfrmUebersetzung::FormActivate()
{
    // The list is rebuilt at each show and so picks up language files added since. Adding to the
    // empty box makes "deutsch" the current entry, which stays chosen when nothing matches the
    // saved name.
    cboSprache->clear();
    cboSprache->addItem(QStringLiteral("deutsch"));
    QDir ordner = QDir::current();
    const QStringList dateien = ordner.entryList({QStringLiteral("*.lng")},
                                                 QDir::Files | QDir::Hidden | QDir::System, QDir::Unsorted);
    // The name filter ignores case, so the extension is cut by length: "Italiano.LNG" is listed as
    // "Italiano".
    for (const QString &d : dateien)
        cboSprache->addItem(d.left(d.size() - 4));
    if (m_client)
        return;
    QString aktuell = texte().sprachdatei;
    aktuell.remove(QStringLiteral(".lng"));
    for (int i = 0; i < cboSprache->count(); ++i)
        if (cboSprache->itemText(i) == aktuell)
            cboSprache->setCurrentIndex(i);
    cboSprache->setFocus();
    // The list opens from the event loop, once the show event has returned. Passing the box as
    // context drops the call if the box is destroyed first, and isVisible() covers a dialog closed
    // in the meantime.
    QTimer::singleShot(0, cboSprache, [c = cboSprache] {
        if (c->isVisible())
            c->showPopup();
    });
}

void TfrmUebersetzung::btnOKClick()
{
    if (!texte().sprachwahlErststart) {
        rtfMitteilung->show();
        WartenMs(2000);
    }
    close();
}

bool TfrmUebersetzung::eventFilter(QObject *objekt, QEvent *event)
{
    // Press and release of Enter are both swallowed, so neither the combo box nor the dialog acts
    // on them; btnOKClick runs on the release.
    if (!m_client && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        const int taste = static_cast<QKeyEvent *>(event)->key();
        if (taste == Qt::Key_Return || taste == Qt::Key_Enter) {
            if (event->type() == QEvent::KeyRelease)
                btnOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(objekt, event);
}

// Accepting, Escape and closing the window all end here, so the current text is saved even when
// the user just dismisses the dialog. Saving comes before the base call, so the file is written by
// the time exec() returns.
void TfrmUebersetzung::done(int ergebnis)
{
    FormClose();
    QDialog::done(ergebnis);
}

// The extension added here is taken off again in FormActivate: the file holds "Italiano.lng" where
// the list shows "Italiano".
void TfrmUebersetzung::FormClose()
{
    // Written whole or not at all: a failed write keeps the previous choice.
    const QString wahl = cboSprache->currentText() + QStringLiteral(".lng");
    if (!TagDateiSchreiben(imArbeitsordner(spracheSprDatei()), [&](QIODevice &d) { TextSpeichern(wahl, d); }))
        Prompt::zeigen(QStringLiteral("Fehler beim Speichern AnsiString: ") + wahl);
}
