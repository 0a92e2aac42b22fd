/*
 * Runs a webcam through a BildQuelle: showing or activating the window connects it, frames go
 * scaled to the preview label, and the photo button takes a still, turns it on request and writes
 * a JPEG. m_laeuft ties this together: Start() sets it on success, Stop() and the error signal of
 * the source clear it, and the buttons follow. The constructor publishes callbacks in
 * roehrenDb().webcam through which other windows show, use and close this one. Closing stops the
 * source first and then stores the rotation choice.
 */
#include "tester/database/TfrmVideoCapture.h"

#include "common/fensterkonvention.h"
#include "common/fenstermass.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/tagdatei.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/ganzdatei.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/webcam.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/anlagen.h"
#include "tester/database/roehrendbzustand.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTransform>
#include <QVBoxLayout>
#include <QWindow>

namespace {

const QString kWebcamDatei = QStringLiteral("webcam.dat");
const QString kNichtGefunden = QStringLiteral("Fehler: Webcam nicht gefunden ");

// An empty result means that no settings folder is known; reading and writing are both skipped
// then.
QString webcamDat()
{
    const QString ordner = bibliothek().einstellungenOrdner;
    return ordner.isEmpty() ? QString() : QDir(ordner).filePath(kWebcamDatei);
}

// The choice of one entry from a menu below the button; -1 when none is chosen.
int auswahlMenue(QPushButton *knopf, const QStringList &eintraege, int gewaehlt)
{
    QMenu menue(knopf);
    for (int i = 0; i < eintraege.size(); ++i) {
        QAction *a = menue.addAction(eintraege.at(i));
        a->setCheckable(true);
        a->setChecked(i == gewaehlt);
        // The index travels with the action, so two entries with the same text still give
        // different results.
        a->setData(i);
    }
    const QAction *a = menue.exec(knopf->mapToGlobal(QPoint(0, knopf->height())));
    return a ? a->data().toInt() : -1;
}

QPushButton *knopf(QWidget *eltern, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QLatin1String(name));
    // A QDialog makes its push buttons auto-default; Return in the file name edit would press one
    // of them without this.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TfrmVideoCapture::TfrmVideoCapture(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmVideoCapture"));
    setWindowTitle(QStringLiteral(" - Webcam Capture"));
    auto *haupt = new QHBoxLayout(this);
    panVideo = new QWidget(this);
    panVideo->setObjectName(QStringLiteral("panVideo"));
    panVideo->setFixedSize(645, 485);
    panVideo->setAutoFillBackground(true);
    QPalette p = panVideo->palette();
    p.setColor(QPalette::Window, Qt::darkGray);
    panVideo->setPalette(p);
    labVideo = new QLabel(panVideo);
    labVideo->setObjectName(QStringLiteral("labVideo"));
    labVideo->setGeometry(0, 0, 640, 480);
    labVideo->setAlignment(Qt::AlignCenter);
    haupt->addWidget(panVideo);

    auto *rechts = new QVBoxLayout;
    haupt->addLayout(rechts);
    btnVideoquelle = knopf(this, "btnVideoquelle", QStringLiteral("Videoquelle"));
    btnVideoformat = knopf(this, "btnVideoformat", QStringLiteral("Videoformat"));
    btnZwischenablage = knopf(this, "btnZwischenablage", QStringLiteral("Foto speichern"));
    for (QPushButton *b : {btnVideoquelle, btnVideoformat, btnZwischenablage}) {
        // The three buttons need a connected source, so Start() enables them.
        b->setEnabled(false);
        rechts->addWidget(b);
    }
    chkDrehen = new QCheckBox(QString::fromUtf8("90° links drehen"), this);
    chkDrehen->setObjectName(QStringLiteral("chkDrehen"));
    chkDrehen->setChecked(true);
    rechts->addWidget(chkDrehen);
    labPreview = new QLabel(QStringLiteral("---"), this);
    labPreview->setObjectName(QStringLiteral("labPreview"));
    rechts->addWidget(labPreview);
    labWarten = new QLabel(QStringLiteral("   bitte warten ...   "), this);
    labWarten->setObjectName(QStringLiteral("labWarten"));
    labWarten->setStyleSheet(QStringLiteral("background: yellow"));
    labWarten->setVisible(false);
    rechts->addWidget(labWarten);
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setScaledContents(true);
    Image2->setFixedSize(160, 120);
    rechts->addWidget(Image2);
    auto *dateiLabel = new QLabel(QStringLiteral("Dateiname (.jpg):"), this);
    dateiLabel->setObjectName(QStringLiteral("labDateiname"));
    rechts->addWidget(dateiLabel);
    edtDateiname = new QLineEdit(QStringLiteral("temp.jpg"), this);
    edtDateiname->setObjectName(QStringLiteral("edtDateiname"));
    rechts->addWidget(edtDateiname);
    rechts->addStretch(1);
    labStatusBar = new QLabel(this);
    labStatusBar->setObjectName(QStringLiteral("labStatusBar"));
    labStatusBar->setFrameShape(QFrame::Panel);
    rechts->addWidget(labStatusBar);
    tmrFormAktiv = new ProgrammTakt(200, this);
    tmrFormAktiv->setObjectName(QStringLiteral("tmrFormAktiv"));

    connect(btnVideoquelle, &QPushButton::clicked, this, &TfrmVideoCapture::btnVideoquelleClick);
    connect(btnVideoformat, &QPushButton::clicked, this, &TfrmVideoCapture::btnVideoformatClick);
    connect(btnZwischenablage, &QPushButton::clicked, this, &TfrmVideoCapture::btnZwischenablageClick);
    connect(tmrFormAktiv, &ProgrammTakt::timeout, this, &TfrmVideoCapture::tmrFormAktivTimer);

    // This window follows H : 768, the capture size and the thumbnail too.
    OnCreateMeldung(QStringLiteral("VideoCapture"));
    if (SkalierungAktiv()) {
        // With a bildschirmHoehe of 1080 the preview becomes 640 * 1080 / 768 = 900 by 675 pixels
        // and the thumbnail 225 by 168. Multiplying before dividing matters in whole numbers: 1080
        // / 768 on its own would be 1.
        const int h = bibliothek().bildschirmHoehe;
        FensterSkalieren(this, h, 768);
        m_aufnahme = QSize(640 * h / 768, 480 * h / 768);
        labVideo->setGeometry(0, 0, m_aufnahme.width(), m_aufnahme.height());
        Image2->setFixedSize(160 * h / 768, 120 * h / 768);
    }
    setWindowTitle(bibliothek().produktname + windowTitle());

    // Without a media backend the webcam cannot start; the window still opens.
    switch (Webcam::BackendPruefen()) {
    case 2:
        Prompt::aktuell().meldung(QStringLiteral("LoadLibrary:\nQt Multimedia backend not found."), QStringLiteral("Error FS 002"),
                                  Prompt::Knoepfe::Ok, Prompt::Symbol::Fehler);
        break;
    case 3:
        Prompt::aktuell().meldung(QStringLiteral("GetProcAddress:\nQt Multimedia backend not found."),
                                  QStringLiteral("Error FS 003"), Prompt::Knoepfe::Ok, Prompt::Symbol::Fehler);
        break;
    default:
        break;
    }
    webcamDatLesen();

    // The callbacks live in the shared state and may be called after the window is gone. The
    // QPointer is null by then, and they do nothing or return false or an empty string.
    QPointer<TfrmVideoCapture> ich(this);
    WebcamAnbindung &w = roehrenDb().webcam;
    w.fenster = this;
    w.zeigen = [ich](QWidget *vor) {
        if (!ich)
            return;
        // Asking for winId() creates the native window; before the first show windowHandle() would
        // be null without it.
        ich->winId();
        // Over a modal editor the window takes input only as its transient child.
        if (vor && vor->window()->windowHandle())
            ich->windowHandle()->setTransientParent(vor->window()->windowHandle());
        ich->show();
        ich->raise();
        ich->activateWindow();
        // show() sends no show event to a window that is visible already, so the start is asked
        // for here too. When showEvent() has just started the source, this call returns at once.
        ich->Start();
    };
    w.laeuft = [ich] { return ich && ich->laeuft(); };
    w.fotoSpeichern = [ich](const QString &datei) {
        if (!ich)
            return;
        // The photo function takes its name from the edit, so the name goes there first and stays
        // for a later dateiname().
        ich->edtDateiname->setText(datei);
        ich->btnZwischenablageClick();
    };
    w.dateiname = [ich] { return ich ? ich->edtDateiname->text() : QString(); };
    w.schliessen = [ich] {
        if (ich && ich->isVisible())
            ich->close();
    };
}

TfrmVideoCapture::~TfrmVideoCapture()
{
    // The source goes while the window is still whole. reset() empties m_quelle before it deletes
    // the object, so an error signal sent during the deletion finds a null pointer in the handler
    // and skips trennen().
    m_quelle.reset();
    // The entry is cleared only while it is this window's own; another window may have registered
    // since.
    if (roehrenDb().webcam.fenster == this)
        roehrenDb().webcam = WebcamAnbindung();
}

bool TfrmVideoCapture::webcamDatLesen()
{
    const QString datei = webcamDat();
    if (datei.isEmpty())
        return false;
    // Set before the file is opened, so a missing file is not tried again at the next show. A
    // missing folder returns earlier and leaves the flag clear, which lets showEvent() try once
    // more.
    m_datGelesen = true;
    return TagDateiLesen(datei, [this](QIODevice &d) {
        // A short or damaged file leaves the box as it is.
        bool drehen = false;
        if (WebcamEinstellungLesen(d, drehen))
            chkDrehen->setChecked(drehen);
    });
}

void TfrmVideoCapture::Start()
{
    if (m_laeuft)
        return;
    // The source is created at the first start and kept over later stops, so its signals are
    // connected only once.
    if (!m_quelle) {
        m_quelle = BildQuelleErzeugen();
        connect(m_quelle.get(), &BildQuelle::bild, this, &TfrmVideoCapture::vorschauZeigen);
        connect(m_quelle.get(), &BildQuelle::fehler, this, [this](const QString &) {
            // The camera failed or went away: stopped, nothing blocks.
            tmrFormAktiv->stop();
            // With the flag cleared, the next activation of the window tries to connect again.
            m_laeuft = false;
            for (QPushButton *b : {btnVideoquelle, btnVideoformat, btnZwischenablage})
                b->setEnabled(false);
            if (m_quelle)
                m_quelle->trennen();
            labStatusBar->setText(kNichtGefunden);
        });
    }
    bool verbunden = false;
    for (int versuch = 0; versuch < 10 && !verbunden; ++versuch)
        verbunden = m_quelle->verbinden();
    if (verbunden) {
        labStatusBar->clear();
        // The flag has to be set before processEvents() below: a window activation handled there
        // would otherwise enter Start() a second time.
        m_laeuft = true;
        m_quelle->vorschauSetzen(true);
        btnVideoquelle->setEnabled(m_quelle->eingaenge().size() > 0);
        btnVideoformat->setEnabled(m_quelle->formate().size() > 0);
        btnZwischenablage->setEnabled(true);
        tmrFormAktiv->start();
        QCoreApplication::processEvents();
        WartenMs(2000);
    } else {
        labStatusBar->setText(kNichtGefunden);
        m_laeuft = false;
    }
    labWarten->setVisible(false);
}

void TfrmVideoCapture::Stop()
{
    if (!m_laeuft)
        return;
    tmrFormAktiv->stop();
    bool getrennt = false;
    // Ends at the first success. When all ten tries fail, the message is shown but the window
    // still counts as stopped, so closing is not held up.
    for (int versuch = 0; versuch < 10 && !getrennt; ++versuch)
        getrennt = m_quelle->trennen();
    if (!getrennt)
        labStatusBar->setText(QStringLiteral("Fehler: Index capture driver ist falsch "));
    for (QPushButton *b : {btnVideoquelle, btnVideoformat, btnZwischenablage})
        b->setEnabled(false);
    m_laeuft = false;
}

void TfrmVideoCapture::btnVideoquelleClick()
{
    if (!m_quelle)
        return;
    const int n = auswahlMenue(btnVideoquelle, m_quelle->eingaenge(), m_quelle->eingang());
    // A negative index means the menu was left without a choice; the source then stays as it is.
    if (n >= 0 && !m_quelle->eingangWaehlen(n))
        labStatusBar->setText(kNichtGefunden);
}

void TfrmVideoCapture::btnVideoformatClick()
{
    if (!m_quelle)
        return;
    const int n = auswahlMenue(btnVideoformat, m_quelle->formate(), m_quelle->format());
    if (n >= 0)
        m_quelle->formatWaehlen(n);
}

void TfrmVideoCapture::btnZwischenablageClick()
{
    Image2->clear();
    // Lets the emptied thumbnail and then the waiting note be painted before taking the still
    // occupies the event loop.
    QCoreApplication::processEvents();
    labWarten->setVisible(true);
    QCoreApplication::processEvents();
    // Read once, so that the thumbnail's shape and the rotation agree. For a turned photo the
    // thumbnail sides are swapped: 120 by 160 at h = 768.
    const bool drehen = chkDrehen->isChecked();
    const int h = SkalierungAktiv() ? bibliothek().bildschirmHoehe : 768;
    Image2->setFixedSize(drehen ? QSize(120 * h / 768, 160 * h / 768) : QSize(160 * h / 768, 120 * h / 768));
    QImage bild = m_quelle && m_laeuft ? m_quelle->standbild() : QImage();
    if (bild.isNull()) {
        labStatusBar->setText(kNichtGefunden);
        labWarten->setVisible(false);
        return;
    }
    // Positive angles turn clockwise in Qt, so -90 turns left; a frame of 640 by 480 becomes 480
    // by 640.
    if (drehen)
        bild = bild.transformed(QTransform().rotate(-90));
    Image2->setPixmap(QPixmap::fromImage(bild));
    const QString datei = edtDateiname->text();
    // The picture is encoded in memory first. If that fails, the && keeps the file from being
    // touched at all; the write itself counts only when as many bytes were taken as the JPEG has.
    QByteArray jpeg;
    QBuffer puffer(&jpeg);
    puffer.open(QIODevice::WriteOnly);
    const bool ok = bild.save(&puffer, "JPG", 90)
                    && GanzeDatei::schreiben(datei, [&](QIODevice &d) { return d.write(jpeg) == jpeg.size(); });
    if (!ok) {
        const QString text = QStringLiteral("error: cannot save file '") + datei + QStringLiteral("', write protected?");
        labStatusBar->setText(text);
        labWarten->setVisible(false);
        Prompt::zeigen(text);
    }
    labWarten->setVisible(false);
}

void TfrmVideoCapture::tmrFormAktivTimer()
{
    const bool aktiv = isActiveWindow();
    labPreview->setText(Meldungstext(aktiv ? 676 : 675));
    if (m_quelle)
        m_quelle->vorschauSetzen(aktiv);
}

void TfrmVideoCapture::vorschauZeigen(const QImage &bild)
{
    labVideo->setPixmap(QPixmap::fromImage(bild.scaled(labVideo->size(), Qt::KeepAspectRatio)));
}

void TfrmVideoCapture::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Arms beenden() again, since the same window can be shown and closed repeatedly.
    m_beendet = false;
    if (!m_datGelesen)
        webcamDatLesen();
    Start();
    emit aktiviert();
}

bool TfrmVideoCapture::event(QEvent *e)
{
    // The base class handles the event first. An activation then serves as a retry when the camera
    // was not found or went away.
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate && isVisible() && !m_laeuft)
        Start();
    return r;
}

void TfrmVideoCapture::beenden()
{
    // A close through the title bar also runs done(): once per closing.
    if (m_beendet)
        return;
    m_beendet = true;
    // The source is stopped before the folder is checked, so the camera is released even when
    // there is nowhere to store the setting.
    Stop();
    const QString datei = webcamDat();
    if (datei.isEmpty())
        return;
    const bool ok = TagDateiSchreiben(datei, [this](QIODevice &d) { WebcamEinstellungSchreiben(d, chkDrehen->isChecked()); });
    if (!ok) {
        // The window is closing: its status line would not be seen.
        const QString text = QStringLiteral("error: cannot save file '") + kWebcamDatei + QStringLiteral("', write protected?");
        labStatusBar->setText(text);
        Prompt::zeigen(text);
    }
}

void TfrmVideoCapture::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
    // A refused close leaves the window open, and the camera must go on running then.
    if (e->isAccepted())
        beenden();
}

// Escape and the program's own accept() or reject() arrive here without a close event, so the
// ending is run from this place as well.
void TfrmVideoCapture::done(int r)
{
    beenden();
    QDialog::done(r);
}
