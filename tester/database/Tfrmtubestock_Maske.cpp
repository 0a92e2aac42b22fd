/*
 * Edits one stock record at a time: the controls are filled from the shared record in
 * roehrenDb().tubestock, and saving copies them back before the record is written. FormActivate()
 * opens a session with a new record or with the current one, which it locks. The navigation
 * buttons save first and then load another record into the same window. The attachment folder
 * follows the record and feeds the file list and the preview. FormClose() ends the session by
 * releasing the lock or discarding the folder of a new record that was not kept.
 */
#include "tester/database/Tfrmtubestock_Maske.h"

#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/dbase_sperre.h"
#include "common/fenstermass.h"
#include "common/fensterkonvention.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/dateiliste.h"
#include "platform/gridwidget.h"
#include "platform/programmtakt.h"
#include "platform/prompt.h"
#include "platform/rtf.h"
#include "tester/database/TfrmValdrixBilder.h"
#include "tester/database/feldeingabe.h"
#include "tester/database/hersteller.h"
#include "tester/database/kyrillisch.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"
#include "tester/database/tubestock.h"
#include "tester/etiketten/TfrmValdrixDBEttikettDrucken.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace F = TubestockFeld;

namespace {

// A whole number as the editor reads one from an edit: its leading digits, 0 when none.
qint32 ganzZahl(const QString &text)
{
    // The text goes through a shared buffer that PufferNachInt() reads, so nothing that uses the
    // buffer may come between these two calls.
    TextNachPuffer(text.trimmed());
    return PufferNachInt();
}

void hintergrund(QWidget *w, const QColor &farbe)
{
    // Base is the palette role that edits paint their background with; Window would not change the
    // input area.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, farbe);
    w->setPalette(p);
}

QLineEdit *neuesEdit(QWidget *eltern, const QString &name)
{
    auto *e = new QLineEdit(eltern);
    e->setObjectName(name);
    return e;
}

QLabel *neuesLabel(QWidget *eltern, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, eltern);
    l->setObjectName(name);
    return l;
}

QPushButton *neuerKnopf(QWidget *eltern, const QString &name, const QString &text)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(name);
    // Otherwise Return in one of the many edits could press a button of this dialog, for example
    // the one that saves.
    b->setAutoDefault(false);
    return b;
}

} // namespace

Tfrmtubestock_Maske::Tfrmtubestock_Maske(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Tfrmtubestock_Maske"));
    setWindowTitle(QString::fromUtf8("Röhrenbestand"));
    auto *haupt = new QHBoxLayout(this);
    auto *links = new QGridLayout;
    haupt->addLayout(links, 3);
    auto *rechts = new QVBoxLayout;
    haupt->addLayout(rechts, 2);

    // The order has to match the kHalt indexes: box i gets the i-th name here, while the rows
    // below pick their box by index. A new entry needs the same place in both.
    static const char *const halteNamen[kHalteAnzahl] = {"chkHoldRoehrenname", "chkHoldDatum", "chkHoldHersteller",
                                                         "chkHoldSystem", "chkHoldZustand", "chkHoldKategorie",
                                                         "chkHoldKaufpreis", "chkHoldVerkaufspreis", "chkHoldErhalenVon",
                                                         "chkHoldLagerort"};
    for (int i = 0; i < kHalteAnzahl; ++i) {
        chkHold[i] = new QCheckBox(this);
        chkHold[i]->setObjectName(QLatin1String(halteNamen[i]));
        // Every tick is mirrored in the shared state at once, so code that does not know this
        // window can read it. The index is captured by value because the loop variable is gone
        // when the signal comes.
        connect(chkHold[i], &QCheckBox::toggled, this, [i](bool an) { roehrenDb().tubestock.halten[i] = an; });
    }
    int z = 0;
    // Adds one row and moves z on. Whatever is placed in the grid without this helper has to
    // advance z itself, or the next row would land in the same cells.
    auto zeile = [&](QCheckBox *halt, const QString &labelName, const QString &text, QWidget *feld, QWidget *extra = nullptr) {
        if (halt)
            links->addWidget(halt, z, 0);
        links->addWidget(neuesLabel(this, labelName, text), z, 1);
        links->addWidget(feld, z, 2);
        if (extra)
            links->addWidget(extra, z, 3);
        ++z;
    };
    edttubestock_Id = neuesEdit(this, QStringLiteral("edttubestock_Id"));
    // The ID is for display only; the number comes from the table, and the operator cannot change
    // it.
    edttubestock_Id->setReadOnly(true);
    edttubestock_Id->setEnabled(false);
    zeile(nullptr, QStringLiteral("labId"), QStringLiteral("#ID (auto):"), edttubestock_Id);
    edttubestock_Designatio = neuesEdit(this, QStringLiteral("edttubestock_Designatio"));
    btnKyrillisch = neuerKnopf(this, QStringLiteral("btnKyrillisch"), QStringLiteral("K"));
    btnKyrillisch->setMaximumWidth(30);
    zeile(chkHold[kHaltRoehrenname], QStringLiteral("labDesignatio"), QString::fromUtf8("Röhrenname:"), edttubestock_Designatio,
          btnKyrillisch);
    labKyrillisch = neuesLabel(this, QStringLiteral("labKyrillisch"), QString());
    links->addWidget(labKyrillisch, z++, 2);
    edttubestock_quantities = neuesEdit(this, QStringLiteral("edttubestock_quantities"));
    edttubestock_quantities->setValidator(new FeldValidator(edttubestock_quantities, FeldValidator::Art::Ganz));
    zeile(nullptr, QStringLiteral("labQuantities"), QStringLiteral("Anzahl:"), edttubestock_quantities,
          neuesLabel(this, QStringLiteral("labQuantitiesHinweis"),
                     QStringLiteral("(nur wenn mehr als 1 Röhre in einem Datensatz  erfasst wird)")));
    edttubestock_Datum = neuesEdit(this, QStringLiteral("edttubestock_Datum"));
    // With a mask, text() returns the two dots even when no digit was entered, which is why
    // FormNachGlobal() looks for a digit instead of testing for an empty text.
    edttubestock_Datum->setInputMask(QStringLiteral("99.99.9999;_"));
    zeile(chkHold[kHaltDatum], QStringLiteral("labDatum"), QStringLiteral("Datum:"), edttubestock_Datum);
    edttubestock_Manufactur = neuesEdit(this, QStringLiteral("edttubestock_Manufactur"));
    edttubestock_Manufactur->setToolTip(QStringLiteral("Liste Hersteller - Doubleclick"));
    labHersteller = neuesLabel(this, QStringLiteral("labHersteller"), QString());
    zeile(chkHold[kHaltHersteller], QStringLiteral("labManufactur"), QStringLiteral("Hersteller:"), edttubestock_Manufactur,
          labHersteller);
    // The four system rows: the stabiliser captions lie over the first three.
    auto *systeme = new QGridLayout;
    panStabi = new QWidget(this);
    panStabi->setObjectName(QStringLiteral("panStabi"));
    auto *stabi = new QVBoxLayout(panStabi);
    stabi->setContentsMargins(0, 0, 0, 0);
    for (const char *t : {"Istab [mA]:", "Ustab [V]:", "Uz [V]:"}) {
        auto *l = new QLabel(QLatin1String(t), panStabi);
        // The object name takes the caption up to its first blank: "Istab [mA]:" gives
        // labStabiIstab.
        l->setObjectName(QStringLiteral("labStabi") + QString::fromLatin1(t).section(QLatin1Char(' '), 0, 0));
        stabi->addWidget(l);
    }
    for (int i = 0; i < 4; ++i) {
        labSystem[i] = neuesLabel(this, QStringLiteral("labSystem%1").arg(i + 1), QStringLiteral("System %1 [Type][%]:").arg(i + 1));
        edttubestock_type[i] = neuesEdit(this, QStringLiteral("edttubestock_type%1").arg(i + 1));
        // Capitals matter in the type field, since prozentFaerben() and GlobalNachForm() compare
        // with "S" case-sensitively.
        auto *gross = new FeldValidator(edttubestock_type[i], FeldValidator::Art::Text);
        gross->grossbuchstaben = true;
        edttubestock_type[i]->setValidator(gross);
        edttubestock_type[i]->setMaximumWidth(30);
        edttubestock_System[i] = neuesEdit(this, QStringLiteral("edttubestock_System%1").arg(i + 1));
        edttubestock_System[i]->setValidator(new FeldValidator(edttubestock_System[i], FeldValidator::Art::Ganz));
        systeme->addWidget(labSystem[i], i, 0);
        systeme->addWidget(edttubestock_type[i], i, 1);
        systeme->addWidget(edttubestock_System[i], i, 2);
        // The colour depends on the type as well as on the value, so a change of either one
        // repaints the value field.
        connect(edttubestock_type[i], &QLineEdit::textChanged, this, [this, i] { prozentFaerben(i); });
        connect(edttubestock_System[i], &QLineEdit::textChanged, this, [this, i] { prozentFaerben(i); });
    }
    systeme->addWidget(panStabi, 0, 0, 3, 1);
    panStabi->setAutoFillBackground(true);
    panStabi->setVisible(false);
    links->addWidget(chkHold[kHaltSystem], z, 0);
    links->addLayout(systeme, z++, 1, 1, 3);
    edttubestock_Condition = neuesEdit(this, QStringLiteral("edttubestock_Condition"));
    zeile(chkHold[kHaltZustand], QStringLiteral("labCondition"), QStringLiteral("Zustand:"), edttubestock_Condition);
    edttubestock_category = neuesEdit(this, QStringLiteral("edttubestock_category"));
    zeile(chkHold[kHaltKategorie], QStringLiteral("labCategory"), QStringLiteral("Kategorie:"), edttubestock_category);
    edttubestock_Mycosts = neuesEdit(this, QStringLiteral("edttubestock_Mycosts"));
    zeile(chkHold[kHaltKaufpreis], QStringLiteral("labMycosts"), QStringLiteral("Kaufpreis:"), edttubestock_Mycosts);
    edttubestock_Salesprice = neuesEdit(this, QStringLiteral("edttubestock_Salesprice"));
    zeile(chkHold[kHaltVerkaufspreis], QStringLiteral("labSalesprice"), QStringLiteral("Verkaufspreis:"), edttubestock_Salesprice);
    // Two decimals are the starting value; eingabeGrenzenSetzen() replaces it by the decimals of
    // the table's field when the editor is activated.
    for (QLineEdit *e : {edttubestock_Mycosts, edttubestock_Salesprice}) {
        auto *v = new FeldValidator(e, FeldValidator::Art::Zahl);
        v->dezimalen = 2;
        e->setValidator(v);
    }
    edttubestock_Receivedfr = neuesEdit(this, QStringLiteral("edttubestock_Receivedfr"));
    zeile(chkHold[kHaltErhaltenVon], QStringLiteral("labReceivedfr"), QStringLiteral("erhalten von:"), edttubestock_Receivedfr);
    edttubestock_Repository = neuesEdit(this, QStringLiteral("edttubestock_Repository"));
    zeile(chkHold[kHaltLagerort], QStringLiteral("labRepository"), QStringLiteral("Lagerort:"), edttubestock_Repository);
    chktubestock_Mark = new QCheckBox(QStringLiteral("markiert"), this);
    chktubestock_Mark->setObjectName(QStringLiteral("chktubestock_Mark"));
    labHold = neuerKnopf(this, QStringLiteral("labHold"), QStringLiteral("merken"));
    links->addWidget(labHold, z, 0, 1, 2);
    links->addWidget(chktubestock_Mark, z++, 2);

    grdRoehrenartKurz = new GridWidget(this, 3, 1, 0, 0);
    grdRoehrenartKurz->setObjectName(QStringLiteral("grdRoehrenartKurz"));
    grdRoehrenartKurz->setColumnHidden(1, true);
    grdRoehrenartKurz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRoehrenartKurz->horizontalHeader()->setVisible(false);
    grdRoehrenartKurz->setColumnWidth(0, 30);
    grdRoehrenartKurz->setColumnWidth(2, 180);
    links->addWidget(grdRoehrenartKurz, z++, 1, 1, 3);

    memErklaerung = new QPlainTextEdit(this);
    memErklaerung->setObjectName(QStringLiteral("memErklaerung"));
    // The standard legend stands here until TubestockMaskeLaden() has read a stored one.
    memErklaerung->setPlainText(TubestockLegendeStandard());
    memErklaerung->setEnabled(false);
    memErklaerung->setMaximumHeight(60);
    btnEdit = neuerKnopf(this, QStringLiteral("btnEdit"), QStringLiteral("editieren"));
    btnSpeichernE = neuerKnopf(this, QStringLiteral("btnSpeichernE"), QStringLiteral("speichern"));
    // btnEdit and btnSpeichernE take turns: exactly one of the two is visible, depending on
    // whether the legend is open for editing.
    btnSpeichernE->setVisible(false);
    links->addWidget(memErklaerung, z, 1, 1, 2);
    auto *legendeKnoepfe = new QVBoxLayout;
    legendeKnoepfe->addWidget(btnEdit);
    legendeKnoepfe->addWidget(btnSpeichernE);
    links->addLayout(legendeKnoepfe, z++, 3);

    links->addWidget(neuesLabel(this, QStringLiteral("labBemerkung"), QStringLiteral("Bemerkungen:")), z, 1);
    btnFont = neuerKnopf(this, QStringLiteral("btnFont"), QStringLiteral("style"));
    links->addWidget(btnFont, z++, 3);
    rtfBemerkung = new QTextEdit(this);
    rtfBemerkung->setObjectName(QStringLiteral("rtfBemerkung"));
    rtfBemerkung->setAcceptRichText(true);
    links->addWidget(rtfBemerkung, z++, 1, 1, 3);

    // Right: preview, attachments, labels, navigation.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *bildSeite = new QWidget(PageControl1);
    bildSeite->setObjectName(QStringLiteral("tabBild"));
    auto *bl = new QVBoxLayout(bildSeite);
    imgBild = neuesLabel(bildSeite, QStringLiteral("imgBild"), QString());
    imgBild->setMinimumSize(200, 150);
    imgBild->setAlignment(Qt::AlignCenter);
    auto *Panel1 = new QWidget(bildSeite);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *pl = new QHBoxLayout(Panel1);
    pl->setContentsMargins(0, 0, 0, 0);
    labBildname = neuesLabel(Panel1, QStringLiteral("labBildname"), QString());
    pl->addWidget(labBildname);
    bl->addWidget(imgBild, 1);
    bl->addWidget(Panel1);
    memTexte = new QTextEdit(PageControl1);
    memTexte->setObjectName(QStringLiteral("memTexte"));
    memTexte->setReadOnly(true);
    PageControl1->addTab(bildSeite, QStringLiteral("Bild"));
    PageControl1->addTab(memTexte, QStringLiteral("Text"));
    rechts->addWidget(PageControl1, 2);

    edtPfadDateianlagen = neuesEdit(this, QStringLiteral("edtPfadDateianlagen"));
    edtPfadDateianlagen->setReadOnly(true);
    edtPfadDateianlagen->setText(QStringLiteral("---"));
    rechts->addWidget(edtPfadDateianlagen);
    FileListBoxEx1 = new DateiListe(this);
    FileListBoxEx1->setObjectName(QStringLiteral("FileListBoxEx1"));
    rechts->addWidget(FileListBoxEx1, 1);
    {
        // The note wraps: on one line it would make the window wider than the screen.
        QLabel *hinweis = neuesLabel(this, QStringLiteral("labAnlagenHinweis"),
                                     QString::fromUtf8("hinzufügen auch mit drag+drop möglich; <Entf> löscht Anlage; Doppelklick öffnet "
                                                       "Datei; 'Valdrix.csv': Auswahl Kurven mit 'Strg Doppelklick'"));
        hinweis->setWordWrap(true);
        rechts->addWidget(hinweis);
    }
    auto *anlagen = new QHBoxLayout;
    btnHinzufuegen = neuerKnopf(this, QStringLiteral("btnHinzufuegen"), QString::fromUtf8("Dateien hinzufügen"));
    btnTextdokument = neuerKnopf(this, QStringLiteral("btnTextdokument"), QStringLiteral("neues Textdokument"));
    btnWebcamFoto = neuerKnopf(this, QStringLiteral("btnWebcamFoto"), QStringLiteral("Webcam Foto"));
    for (QPushButton *b : {btnHinzufuegen, btnTextdokument, btnWebcamFoto})
        anlagen->addWidget(b);
    rechts->addLayout(anlagen);
    lblMeldungValdrixStart = neuesLabel(this, QStringLiteral("lblMeldungValdrixStart"), QString());
    lblMeldungValdrixStart->setStyleSheet(QStringLiteral("background: yellow"));
    lblMeldungValdrixStart->setVisible(false);
    rechts->addWidget(lblMeldungValdrixStart);
    tmrMeldung = new ProgrammTakt(4000, this);
    tmrMeldung->setObjectName(QStringLiteral("tmrMeldung"));

    grpEtikett = new QGroupBox(QStringLiteral("Etikettendrucker"), this);
    grpEtikett->setObjectName(QStringLiteral("grpEtikett"));
    auto *el = new QHBoxLayout(grpEtikett);
    btnEtikettEinstellungen = neuerKnopf(grpEtikett, QStringLiteral("btnEtikettEinstellungen"), QStringLiteral("Einstellungen"));
    btnEtikettDrucken = neuerKnopf(grpEtikett, QStringLiteral("btnEtikettDrucken"), QStringLiteral("&drucken"));
    el->addWidget(btnEtikettEinstellungen);
    el->addWidget(btnEtikettDrucken);
    rechts->addWidget(grpEtikett);

    auto *navigation = new QGroupBox(QStringLiteral("Navigation Datensatz"), this);
    navigation->setObjectName(QStringLiteral("grpNavigation"));
    auto *nl = new QGridLayout(navigation);
    btnZurueck = neuerKnopf(navigation, QStringLiteral("btnZurueck"), QStringLiteral("<"));
    btnVor = neuerKnopf(navigation, QStringLiteral("btnVor"), QStringLiteral(">"));
    btnNeuer = neuerKnopf(navigation, QStringLiteral("btnNeuer"), QStringLiteral("&neu"));
    btnDublizieren = neuerKnopf(navigation, QStringLiteral("btnDublizieren"), QStringLiteral("&duplizieren"));
    btnAbbrechen = neuerKnopf(navigation, QStringLiteral("btnAbbrechen"), QStringLiteral("abbrechen"));
    btnOK = neuerKnopf(navigation, QStringLiteral("btnOK"), QStringLiteral("speichern"));
    nl->addWidget(btnZurueck, 0, 0);
    nl->addWidget(btnVor, 0, 1);
    nl->addWidget(btnNeuer, 1, 0);
    nl->addWidget(btnDublizieren, 1, 1);
    nl->addWidget(btnAbbrechen, 2, 0);
    nl->addWidget(btnOK, 2, 1);
    rechts->addWidget(navigation);

    tmrSchliesseForm = new ProgrammTakt(300, this);
    tmrSchliesseForm->setObjectName(QStringLiteral("tmrSchliesseForm"));

    connect(btnOK, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnOKClick);
    connect(btnAbbrechen, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnAbbrechenClick);
    connect(btnZurueck, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnZurueckClick);
    connect(btnVor, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnVorClick);
    connect(btnNeuer, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnNeuerClick);
    connect(btnDublizieren, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnDublizierenClick);
    connect(labHold, &QPushButton::clicked, this, &Tfrmtubestock_Maske::labHoldClick);
    connect(edttubestock_Manufactur, &QLineEdit::textChanged, this, &Tfrmtubestock_Maske::edttubestock_ManufacturChange);
    connect(btnKyrillisch, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnKyrillischClick);
    connect(edttubestock_Designatio, &QLineEdit::textChanged, this, &Tfrmtubestock_Maske::edttubestock_DesignatioChange);
    connect(btnEdit, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnEditClick);
    connect(btnSpeichernE, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnSpeichernEClick);
    connect(btnFont, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnFontClick);
    connect(tmrSchliesseForm, &ProgrammTakt::timeout, this, &Tfrmtubestock_Maske::tmrSchliesseFormTimer);
    connect(tmrMeldung, &ProgrammTakt::timeout, this, [this] {
        // Stopping the timer in its own handler lets each notice expire once.
        tmrMeldung->stop();
        lblMeldungValdrixStart->setVisible(false);
    });
    connect(FileListBoxEx1, &QListWidget::itemClicked, this, &Tfrmtubestock_Maske::FileListBoxEx1Click);
    connect(FileListBoxEx1, &DateiListe::dateiDoppelklick, this, &Tfrmtubestock_Maske::FileListBoxEx1DblClick);
    connect(FileListBoxEx1, &DateiListe::entfGedrueckt, this, &Tfrmtubestock_Maske::FileListBoxEx1KeyDown);
    connect(FileListBoxEx1, &DateiListe::dateienAbgelegt, this, &Tfrmtubestock_Maske::FormDrop);
    connect(btnHinzufuegen, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnHinzufuegenClick);
    connect(btnTextdokument, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnTextdokumentClick);
    connect(btnWebcamFoto, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnWebcamFotoClick);
    // Coming back from another program is reported for the application as a whole, not for this
    // dialog, so the signal of qApp is used.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive)
            ApplicationEvents1Activate();
    });
    // The window sees keys before its controls (the Ctrl-held flag) and takes dropped files.
    qApp->installEventFilter(this);
    setAcceptDrops(true);
    connect(btnEtikettEinstellungen, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnEtikettEinstellungenClick);
    connect(btnEtikettDrucken, &QPushButton::clicked, this, &Tfrmtubestock_Maske::btnEtikettDruckenClick);
    edttubestock_Manufactur->installEventFilter(this);
    resize(1000, 720);

    // This window follows H : 768, the type grid's fonts too.
    OnCreateMeldung(QStringLiteral("tubestock_Maske"));
    if (SkalierungAktiv()) {
        const int h = bibliothek().bildschirmHoehe;
        FensterSkalieren(this, h, 768);
        GridSchriftenSkalieren(grdRoehrenartKurz, h, 768);
    }

    // The stock list and the other programs reach the editor through the subsystem's state.
    RoehrenDbZustand &zustand = roehrenDb();
    // The function stored in the shared state may be called after this window is gone; the
    // QPointer is null then and the call does nothing.
    QPointer<Tfrmtubestock_Maske> ich(this);
    zustand.tubestockEditorFenster = [ich] {
        if (ich)
            ich->exec();
    };
    // The document and the grid are only lent to the shared state. They still belong to this
    // window, and the destructor withdraws them.
    zustand.tubestock.bemerkung = rtfBemerkung->document();
    zustand.roehrenartGrid = grdRoehrenartKurz;
}

// Withdraws what the constructor lent out. The child controls still exist here, because the base
// class destroys them later, so their addresses can be compared. The document and the grid are
// withdrawn only if the entry still names this window's own.
Tfrmtubestock_Maske::~Tfrmtubestock_Maske()
{
    RoehrenDbZustand &z = roehrenDb();
    if (z.tubestock.bemerkung == rtfBemerkung->document())
        z.tubestock.bemerkung = nullptr;
    if (z.roehrenartGrid == grdRoehrenartKurz)
        z.roehrenartGrid = nullptr;
    z.tubestockEditorFenster = nullptr;
}

// Being installed on the application, this filter sees the events of other windows' objects too,
// so each action checks the object first.
bool Tfrmtubestock_Maske::eventFilter(QObject *o, QEvent *e)
{
    // False means not filtered: a key that strgTaste() has taken note of still reaches its
    // control.
    if (strgTaste(o, e))
        return false;
    // Qt reports a double click as press, release, double click and release, so this single-click
    // action also runs around a double click. The release is passed on, while the double clicks
    // below are consumed.
    if (o == edtPfadDateianlagen && e->type() == QEvent::MouseButtonRelease)
        edtPfadDateianlagenClick();
    if (o == edtPfadDateianlagen && e->type() == QEvent::MouseButtonDblClick) {
        edtPfadDateianlagenDblClick();
        return true;
    }
    if (o == edttubestock_Manufactur && e->type() == QEvent::MouseButtonDblClick) {
        edttubestock_ManufacturDblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void Tfrmtubestock_Maske::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

// Saving, cancelling and Escape end here. A close through the title bar also passes through
// reject() and so through this method, before closeEvent() goes on; the second FormClose() then
// returns at its flag.
void Tfrmtubestock_Maske::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void Tfrmtubestock_Maske::closeEvent(QCloseEvent *e)
{
    QDialog::closeEvent(e);
    // A refused close must not end the session, since the record stays open for editing.
    if (e->isAccepted())
        FormClose();
}

// Ends the session that FormActivate() began. m_aktiviert pairs the two, so the lock is given back
// and the shared state reset once per session, whichever of the closing paths comes first.
void Tfrmtubestock_Maske::FormClose()
{
    if (!m_aktiviert)
        return;
    RoehrenDbZustand &z = roehrenDb();
    // A record on file has to give back the lock taken in satzZeigenUndSperren().
    if (!z.tubestock.neuerSatz)
        MultiUserDatensatzFreigeben(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener);
    else
        neuenAnlagenordnerVerwerfen(); // the new record is not kept, nor what was added to it
    // A positive tag makes FormActivate() open the webcam. It is reset here so that the next
    // session does not take a photo unasked.
    setProperty("tag", 0);
    m_aktiviert = false;
    z.tubestock.editorOffen = false;
    // A closing that is still pending would otherwise hit the next session of this window.
    tmrSchliesseForm->stop();
}

// Takes the input lengths from the fields of the open table at each activation, so that an edit
// does not accept more than its field can hold.
void Tfrmtubestock_Maske::eingabeGrenzenSetzen()
{
    const DbaseInstanz &t = dbase().inst1;
    auto grenze = [&](int feld, QLineEdit *e) {
        // A table with fewer fields leaves the edit's limit as it was.
        if (feld >= t.felder.size())
            return;
        const DbaseFeld &f = t.felder.at(feld);
        if (f.typ != 'C' && f.typ != 'N')
            return;
        if (f.typ == 'N' && f.dezimal > 0) {
            // A number field of length 8 with 2 decimals gives 8 - 2 - 1 = 5 characters.
            // std::max() keeps at least one character for very short fields.
            e->setMaxLength(std::max(1, int(f.laenge) - int(f.dezimal) - 1));
            // QLineEdit hands its validator out as const, although the constructor here created
            // it. The cast makes the decimals changeable, and an edit without a FeldValidator is
            // skipped.
            if (auto *v = qobject_cast<FeldValidator *>(const_cast<QValidator *>(e->validator())))
                v->dezimalen = f.dezimal;
        } else {
            e->setMaxLength(std::max(1, int(f.laenge)));
        }
    };
    grenze(F::Id, edttubestock_Id);
    // The read-only ID edit also shows the mark of a new record whole.
    edttubestock_Id->setMaxLength(std::max(edttubestock_Id->maxLength(), int(kNeuerSatzId.size())));
    grenze(F::Bezeichnung, edttubestock_Designatio);
    grenze(F::Hersteller, edttubestock_Manufactur);
    grenze(F::Zustand, edttubestock_Condition);
    for (int i = 0; i < 4; ++i) {
        // Adding i relies on the four system fields having consecutive numbers, and the four type
        // fields likewise.
        grenze(F::System1 + i, edttubestock_System[i]);
        grenze(F::Typ1 + i, edttubestock_type[i]);
    }
    grenze(F::Kaufpreis, edttubestock_Mycosts);
    grenze(F::Verkaufspreis, edttubestock_Salesprice);
    grenze(F::ErhaltenVon, edttubestock_Receivedfr);
    grenze(F::Lagerort, edttubestock_Repository);
    grenze(F::Kategorie, edttubestock_category);
}

// Used for an empty new record and for a duplicate alike. Discarding clears the stored path, so
// the fresh path can be set only afterwards.
void Tfrmtubestock_Maske::neuerAnlagenordner()
{
    TubestockZustand &b = roehrenDb().tubestock;
    b.neuerSatz = true;
    // A folder of the dropped new record goes with it; the new one starts empty.
    neuenAnlagenordnerVerwerfen();
    b.neuerAnlagenordner = TubestockNeuerAnlagenpfad();
}

void Tfrmtubestock_Maske::neuenAnlagenordnerVerwerfen()
{
    TubestockZustand &b = roehrenDb().tubestock;
    // This check is essential: QDir takes an empty path as the current directory, and
    // removeRecursively() would delete that with everything in it.
    if (!b.neuerAnlagenordner.isEmpty())
        QDir(b.neuerAnlagenordner).removeRecursively();
    // With the path cleared, a second call finds nothing to remove.
    b.neuerAnlagenordner.clear();
}

// Prepares the shared record completely before the window shows it. The flag set in
// neuerAnlagenordner() has to be there when GlobalNachForm() runs, as that chooses between the
// mark of a new record and a number.
void Tfrmtubestock_Maske::neuerSatzBeginnen()
{
    RoehrenDbZustand &z = roehrenDb();
    dbase().sperreVerweigert = 0;
    TubestockDatensatzLeeren();
    neuerAnlagenordner();
    z.neuSortierenNoetig = 1;
    // This free number is provisional; after a save the window shows the number the record really
    // received.
    z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
    z.tubestock.satz.id = z.aktuellerDatensatz;
    GlobalNachForm();
    edttubestock_Designatio->setFocus();
}

// Loads the current record into the window and then asks for its lock. Activation and both
// navigation buttons come through here, so each record shown this way is also locked.
void Tfrmtubestock_Maske::satzZeigenUndSperren()
{
    RoehrenDbZustand &z = roehrenDb();
    // Has to be cleared first: GlobalNachForm() would show the mark of a new record instead of the
    // number, and FormClose() would release no lock.
    z.tubestock.neuerSatz = false;
    TubestockDatensatzLesen(z.aktuellerDatensatz);
    GlobalNachForm();
    // The same operator has it open already: the editor closes itself shortly.
    if (MultiUserDatensatzSperren(z.sperrPfad, z.aktuellerDatensatz, z.sperrBediener) == -2)
        tmrSchliesseForm->start();
}

void Tfrmtubestock_Maske::FormActivate()
{
    // A show event also comes when a minimised window is restored. Running on would load the
    // record again and overwrite input that is not saved yet.
    if (m_aktiviert)
        return;
    m_aktiviert = true;
    RoehrenDbZustand &z = roehrenDb();
    z.tubestock.editorOffen = true;
    eingabeGrenzenSetzen();
    if (z.neuerDatensatzAngefordert) {
        // The request is used up here; left standing, it would turn the next opening into a new
        // record as well.
        z.neuerDatensatzAngefordert = false;
        neuerSatzBeginnen();
    } else {
        satzZeigenUndSperren();
    }
    if (property("tag").toInt() > 0) {
        // Lets the editor be painted before the webcam window comes up over it.
        QCoreApplication::processEvents();
        btnWebcamFotoClick();
    }
    emit aktiviert();
}

// Fills the window from the shared record and then follows with everything that hangs on the
// attachment folder. FormNachGlobal() is the way back, so a field added here needs its counterpart
// there.
void Tfrmtubestock_Maske::GlobalNachForm()
{
    const TubestockZustand &b = roehrenDb().tubestock;
    const TubestockSatz &s = b.satz;
    // A record not written yet has no number: the engine decides it when it writes.
    edttubestock_Id->setText(b.neuerSatz ? kNeuerSatzId : QString::number(s.id));
    edttubestock_Designatio->setText(s.bezeichnung);
    edttubestock_Datum->setText(s.datum);
    edttubestock_Manufactur->setText(s.hersteller);
    edttubestock_Condition->setText(s.zustand);
    for (int i = 0; i < 4; ++i) {
        edttubestock_type[i]->setText(s.typ[i]);
        edttubestock_System[i]->setText(QString::number(s.system[i]));
    }
    edttubestock_Mycosts->setText(ZahlAllgemein(s.kaufpreis));
    edttubestock_Salesprice->setText(ZahlAllgemein(s.verkaufspreis));
    edttubestock_Receivedfr->setText(s.erhaltenVon);
    edttubestock_Repository->setText(s.lagerort);
    edttubestock_category->setText(s.kategorie);
    chktubestock_Mark->setChecked(s.markiert == QLatin1String("ja"));
    edttubestock_quantities->setText(QString::number(s.anzahl));
    // The type of the first system alone decides whether the stabiliser captions are shown.
    panStabi->setVisible(s.typ[0] == QLatin1String("S"));
    // setText() sends no textChanged when the text stays the same, so the manufacturer's name is
    // brought up to date by a direct call.
    edttubestock_ManufacturChange();

    // The order counts: the file list is filled from the folder path, and BildAnzeigen() then
    // looks for a photo in that list. Called earlier, it would search the files of the previous
    // record.
    anlagenpfadAusId();
    DateianlagenVerzeichnisAuswaehlen();
    QDir::setCurrent(AnbindungProgrammordner());
    BildAnzeigen();
    BemerkungsfeldLaden();
}

// Copies the input into the shared record, derives the two attachment flags and keeps a second
// copy as held values. Saving and label printing both call it, so it has to work on input that has
// not been saved.
void Tfrmtubestock_Maske::FormNachGlobal()
{
    TubestockZustand &b = roehrenDb().tubestock;
    TubestockSatz &s = b.satz;
    // For a new record the edit shows a mark and not a number, so -1 is entered as the ID.
    s.id = b.neuerSatz ? -1 : ganzZahl(edttubestock_Id->text());
    s.bezeichnung = edttubestock_Designatio->text();
    // An empty mask shows only its separators: no date.
    s.datum = edttubestock_Datum->text();
    if (!s.datum.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        s.datum.clear();
    s.hersteller = edttubestock_Manufactur->text();
    s.zustand = edttubestock_Condition->text();
    for (int i = 0; i < 4; ++i) {
        s.system[i] = ganzZahl(edttubestock_System[i]->text());
        s.typ[i] = edttubestock_type[i]->text();
    }
    s.kaufpreis = TextNachDouble(edttubestock_Mycosts->text());
    s.verkaufspreis = TextNachDouble(edttubestock_Salesprice->text());
    s.erhaltenVon = edttubestock_Receivedfr->text();
    s.lagerort = edttubestock_Repository->text();
    s.kategorie = edttubestock_category->text();
    s.markiert = chktubestock_Mark->isChecked() ? QStringLiteral("ja") : QStringLiteral("nein");
    s.anzahl = ganzZahl(edttubestock_quantities->text());
    // Both flags are worked out afresh from the file list, so removing the last photo turns
    // hatBild back to "nein".
    s.hatBild = QStringLiteral("nein");
    s.hatMessung = QStringLiteral("nein");
    for (int i = 0; i < FileListBoxEx1->count(); ++i) {
        const QString name = FileListBoxEx1->item(i)->text();
        // The ending runs from the last dot and includes it: "a.b.jpg" gives ".jpg". A name
        // without a dot gives an empty ending and sets neither flag.
        const QString endung = name.contains(QLatin1Char('.')) ? name.mid(name.lastIndexOf(QLatin1Char('.'))) : QString();
        if (endung == QLatin1String(".jpg") || endung == QLatin1String(".bmp"))
            s.hatBild = QStringLiteral("ja");
        if (endung == QLatin1String(".rmd"))
            s.hatMessung = QStringLiteral("ja");
    }
    // Of the four systems only the types are held, not the measured values.
    TubestockHaltewerte &h = b.gehalten;
    h.bezeichnung = s.bezeichnung;
    h.datum = s.datum;
    h.hersteller = s.hersteller;
    for (int i = 0; i < 4; ++i)
        h.typ[i] = s.typ[i];
    h.zustand = s.zustand;
    h.kategorie = s.kategorie;
    // The prices are held as typed, while the record itself carries them as numbers.
    h.kaufpreis = edttubestock_Mycosts->text();
    h.verkaufspreis = edttubestock_Salesprice->text();
    h.erhaltenVon = s.erhaltenVon;
    h.lagerort = s.lagerort;
}

// Saves the window's input and tells the caller whether it may leave this record. The answer comes
// from speichernAbgelehnt and not from the save result, so a save that wrote nothing but was not
// refused also returns true.
bool Tfrmtubestock_Maske::actSpeichern()
{
    FormNachGlobal();
    RoehrenDbZustand &z = roehrenDb();
    const TubestockSpeichern e = TubestockSatzSpeichern();
    if (e == TubestockSpeichern::Gespeichert) {
        // The engine may have put a new record elsewhere (another workstation took the
        // number meanwhile): the window follows the record.
        edttubestock_Id->setText(QString::number(z.aktuellerDatensatz));
        edtPfadDateianlagen->setText(QDir::toNativeSeparators(z.dateianlagenpfad) + QDir::separator());
        DateianlagenVerzeichnisAuswaehlen();
    }
    return z.speichernAbgelehnt == 0;
}

void Tfrmtubestock_Maske::btnOKClick()
{
    // After a refused save the window stays open with its input.
    if (actSpeichern())
        accept();
}

void Tfrmtubestock_Maske::btnAbbrechenClick()
{
    reject();
}

// Saves, steps back one place in the hit list and shows that record. A refused save ends the step
// before anything has moved.
void Tfrmtubestock_Maske::btnZurueckClick()
{
    if (!actSpeichern())
        return;
    RoehrenDbZustand &z = roehrenDb();
    // At the first hit the index stays at 0, and the same record is read and locked again.
    if (z.aktuellerTreffer > 0)
        --z.aktuellerTreffer;
    z.aktuellerDatensatz = dbase_trefferdatensatz(z.aktuellerTreffer);
    satzZeigenUndSperren();
}

void Tfrmtubestock_Maske::btnVorClick()
{
    if (!actSpeichern())
        return;
    RoehrenDbZustand &z = roehrenDb();
    // With 5 hits the highest index is 4, where the step stops. With no hits the limit is -1, so
    // the index is not raised either.
    if (z.aktuellerTreffer < dbase().trefferanzahl - 1)
        ++z.aktuellerTreffer;
    z.aktuellerDatensatz = dbase_trefferdatensatz(z.aktuellerTreffer);
    satzZeigenUndSperren();
}

void Tfrmtubestock_Maske::btnNeuerClick()
{
    // A refused save keeps the window's input: the operator mends it first.
    if (!actSpeichern())
        return;
    FileListBoxEx1->leeren();
    FileListBoxEx1->setEnabled(false);
    neuerSatzBeginnen();
}

// Saves the record shown and turns the window into a new one with the same input. Unlike
// btnNeuerClick() it neither empties the shared record nor calls GlobalNachForm(); only the
// number, the attachment folder and the picture change.
void Tfrmtubestock_Maske::btnDublizierenClick()
{
    if (!actSpeichern())
        return;
    RoehrenDbZustand &z = roehrenDb();
    dbase().sperreVerweigert = 0;
    neuerAnlagenordner();
    z.aktuellerDatensatz = static_cast<qint32>(dbase_freiersatz());
    z.tubestock.satz.id = z.aktuellerDatensatz;
    edttubestock_Id->setText(kNeuerSatzId);
    // Runs after the flag, the new folder and the ID are set, so that the picture below is looked
    // up for the duplicate and not for the record it was copied from.
    anlagenpfadAusId();
    BildAnzeigen();
    z.neuSortierenNoetig = 1;
    FileListBoxEx1->leeren();
    FileListBoxEx1->setEnabled(false);
    edttubestock_Designatio->setFocus();
}

// The box for the tube name alone decides the direction. When it is clear, name, manufacturer and
// system are ticked and other ticks stay; when it is ticked, the whole row of boxes is cleared.
void Tfrmtubestock_Maske::labHoldClick()
{
    if (!chkHold[kHaltRoehrenname]->isChecked()) {
        for (int i : {kHaltRoehrenname, kHaltHersteller, kHaltSystem})
            chkHold[i]->setChecked(true);
    } else {
        for (QCheckBox *c : chkHold)
            c->setChecked(false);
    }
}

void Tfrmtubestock_Maske::edttubestock_ManufacturChange()
{
    // The setText() calls below would otherwise send textChanged and enter this method again.
    const QSignalBlocker sperre(edttubestock_Manufactur);
    QString code = edttubestock_Manufactur->text();
    // Codes have at most 4 characters; a pasted "ABCDEF" is cut to "ABCD" before the search.
    if (code.size() > 4) {
        code.truncate(4);
        edttubestock_Manufactur->setText(code);
    }
    const StringGrid *grid = roehrenDb().herstellerGrid;
    const int r = grid ? HerstellerCodeSuchen(*grid, code) : -1;
    // A code that is not in the list is kept as typed and only the name beside it is emptied, so a
    // manufacturer can be entered that the list does not hold.
    if (r >= 0 && !code.isEmpty()) {
        // setText() puts the cursor at the end. It is set back so that typing in the middle can go
        // on, but no further than the length of the code from the list.
        const int pos = edttubestock_Manufactur->cursorPosition();
        edttubestock_Manufactur->setText(grid->cell(0, r));
        edttubestock_Manufactur->setCursorPosition(std::min<int>(pos, grid->cell(0, r).size()));
        labHersteller->setText(grid->cell(1, r));
    } else {
        labHersteller->clear();
    }
}

void Tfrmtubestock_Maske::edttubestock_ManufacturDblClick()
{
    RoehrenDbZustand &z = roehrenDb();
    // The list window and its grid are registered from outside; without both, the double click
    // does nothing.
    if (!z.herstellerFenster || !z.herstellerGrid)
        return;
    const int r = z.herstellerFenster();
    // Leaving the list without a choice empties the field on purpose. The range check also covers
    // a row that the grid does not have.
    if (r == kHerstellerKeinerGewaehlt || r < 0 || r >= z.herstellerGrid->rowCount()) {
        edttubestock_Manufactur->clear();
        labHersteller->clear();
        return;
    }
    edttubestock_Manufactur->setText(z.herstellerGrid->cell(0, r));
    labHersteller->setText(z.herstellerGrid->cell(1, r));
}

void Tfrmtubestock_Maske::btnKyrillischClick()
{
    RoehrenDbZustand &z = roehrenDb();
    if (z.kyrillischFenster)
        z.kyrillischFenster();
    // The window leaves its result in the shared state. A result "6N2P" becomes the designation
    // "6N2P russ", and an empty one leaves the edit alone.
    if (!z.kyrillischLatein.isEmpty())
        edttubestock_Designatio->setText(z.kyrillischLatein + QStringLiteral(" russ"));
}

void Tfrmtubestock_Maske::edttubestock_DesignatioChange()
{
    labKyrillisch->setText(KyrillischenNamenErmitteln(edttubestock_Designatio->text()));
}

// Colours the value of one system, with system counted from 0 to 3. It runs at every change of
// text, while typing and also when a record is loaded.
void Tfrmtubestock_Maske::prozentFaerben(int system)
{
    if (system < 0 || system > 3)
        return;
    QLineEdit *e = edttubestock_System[system];
    // In a row of type S the value is a current or voltage and not a percentage, so it gets no
    // rating colour.
    if (edttubestock_type[system]->text() == QLatin1String("S")) {
        hintergrund(e, Qt::white);
        return;
    }
    const QColor f = TubestockProzentFarbe(TextNachDouble(e->text()));
    // Without a valid colour the field keeps the background it had.
    if (f.isValid())
        hintergrund(e, f);
}

void Tfrmtubestock_Maske::btnEditClick()
{
    memErklaerung->setEnabled(true);
    hintergrund(memErklaerung, Qt::white);
    btnSpeichernE->setVisible(true);
    btnEdit->setVisible(false);
}

// Locks the legend again before it is written. If the write fails, the text remains in the box,
// and pressing edit and save again repeats the attempt.
void Tfrmtubestock_Maske::btnSpeichernEClick()
{
    memErklaerung->setEnabled(false);
    // In the colour of the buttons the locked box looks like part of the window, in contrast to
    // the white of the editing state.
    hintergrund(memErklaerung, palette().color(QPalette::Button));
    btnSpeichernE->setVisible(false);
    btnEdit->setVisible(true);
    if (!TubestockMaskeSpeichern(memErklaerung->toPlainText()))
        Prompt::zeigen(QStringLiteral("error: cannot save file '") + bibliothek().einstellungenGlobalOrdner + kTubestockMaskeDatei
                       + QStringLiteral("', write protected?"));
}

void Tfrmtubestock_Maske::btnFontClick()
{
    QFont f = rtfBemerkung->currentFont();
    // The font goes in as the preset of the dialog and comes back changed. QTextEdit applies it to
    // the selection or, without one, to the text typed next, so the focus returns to the remark.
    if (Prompt::aktuell().schrift(f))
        rtfBemerkung->setCurrentFont(f);
    rtfBemerkung->setFocus();
}

// Closes the editor when satzZeigenUndSperren() was told that the record is open already. The
// timer moves this out of that call, which can run inside showEvent(), where the dialog is still
// being opened.
void Tfrmtubestock_Maske::tmrSchliesseFormTimer()
{
    tmrSchliesseForm->stop();
    reject();
}

// Ties the file list to the folder of the current record. A folder that does not exist is an
// ordinary case; the list is then empty and disabled, and BildAnzeigen() takes the disabled state
// as a sign that there is nothing to search.
void Tfrmtubestock_Maske::DateianlagenVerzeichnisAuswaehlen()
{
    const QString ordner = roehrenDb().dateianlagenpfad;
    if (!ordner.isEmpty() && QFileInfo(ordner).isDir()) {
        FileListBoxEx1->setEnabled(true);
        FileListBoxEx1->setzeOrdner(ordner);
    } else {
        FileListBoxEx1->setEnabled(false);
        FileListBoxEx1->leeren();
    }
}

// The leading colons select the free function; plain name lookup would stop at this method, which
// takes no argument.
void Tfrmtubestock_Maske::BemerkungsfeldLaden()
{
    ::BemerkungsfeldLaden(roehrenDb().dateianlagenpfad);
}

// Shows a picture or a text in the preview and brings its tab to the front. Files with other
// endings leave the preview as it is.
void Tfrmtubestock_Maske::dateiAnzeigen(const QString &datei)
{
    if (datei.isEmpty() || !QFileInfo(roehrenDb().dateianlagenpfad).isDir())
        return;
    const QString endung = QFileInfo(datei).suffix();
    if (endung == QLatin1String("jpg") || endung == QLatin1String("bmp") || endung == QLatin1String("JPG")
        || endung == QLatin1String("BMP")) {
        QImageReader leser(datei);
        BildInLabelZeigen(imgBild, leser.read());
        labBildname->setText(datei);
        PageControl1->setCurrentIndex(0);
    } else if (endung == QLatin1String("txt") || endung == QLatin1String("rtf") || endung == QLatin1String("TXT")
               || endung == QLatin1String("RTF")) {
        memTexte->clear();
        QFile f(datei);
        // Files above 16 * 1024 * 1024 = 16777216 bytes are not read, so that one large attachment
        // cannot fill the memory; the text page comes up empty for them.
        if (f.size() <= 16 * 1024 * 1024 && f.open(QIODevice::ReadOnly)) {
            const QByteArray b = f.readAll();
            // The content decides and not the ending: what cannot be read as RTF is shown as plain
            // text in the ANSI code page, even if the file is called .rtf.
            if (!Rtf::lesen(b, *memTexte->document()))
                memTexte->setPlainText(CodePage::vonAnsi(b));
        }
        PageControl1->setCurrentIndex(1);
    }
}

// Shows the first photo among the attachments, in the order of the file list. The list must have
// been filled for the current folder before this is called.
void Tfrmtubestock_Maske::BildAnzeigen()
{
    imgBild->clear();
    labBildname->clear();
    if (QFileInfo(roehrenDb().dateianlagenpfad).isDir() && FileListBoxEx1->isEnabled()) {
        for (int i = 0; i < FileListBoxEx1->count(); ++i) {
            const QString name = FileListBoxEx1->item(i)->text();
            if (name.endsWith(QLatin1String(".jpg")) || name.endsWith(QLatin1String(".bmp"))) {
                // The row has to be selected first, because ausgewaehlteDatei() returns the path
                // of the selected entry.
                FileListBoxEx1->setCurrentRow(i);
                PageControl1->setCurrentIndex(0);
                dateiAnzeigen(FileListBoxEx1->ausgewaehlteDatei());
                return;
            }
        }
    }
    // No photo of its own: the picture of the tube type.
    RoehrenbildLaden();
    PageControl1->setCurrentIndex(0);
}

void Tfrmtubestock_Maske::nochNichtVerfuegbar(const QString &was)
{
    Prompt::zeigen(QStringLiteral("'") + was + QStringLiteral("' ist in dieser Version noch nicht verfügbar"));
}

void Tfrmtubestock_Maske::btnEtikettEinstellungenClick()
{
    TfrmValdrixDBEttikettDrucken *f = TfrmValdrixDBEttikettDrucken::instanz();
    if (!f)
        return;
    // Brings the shared record up to the window's state, so that the label settings work with
    // input that is not saved yet.
    FormNachGlobal();
    f->setzeEditor(this);
    f->exec();
}

// Prints without opening the label window. Its FormActivate() is therefore called by hand before
// the print button's method.
void Tfrmtubestock_Maske::btnEtikettDruckenClick()
{
    TfrmValdrixDBEttikettDrucken *f = TfrmValdrixDBEttikettDrucken::instanz();
    if (!f)
        return;
    FormNachGlobal();
    f->setzeEditor(this);
    f->FormActivate();
    f->btnPrintLabelClick();
}

void Tfrmtubestock_Maske::TubestockMaskeLaden()
{
    QString text;
    // If no text could be loaded, the standard legend from the constructor stays in place.
    if (::TubestockMaskeLaden(text))
        memErklaerung->setPlainText(text);
}

void Tfrmtubestock_Maske::RoehrenartLaden(const QString &programmordner)
{
    ::RoehrenartLaden(*grdRoehrenartKurz, QDir(programmordner).filePath(kRoehrenartDatei));
}

// Reduces the editor to entering a single record: of the navigation group only btnOK stays
// visible, and label printing is hidden. Escape still closes the window without saving, through
// done().
void Tfrmtubestock_Maske::TesterModusSetzen()
{
    for (QWidget *w : std::initializer_list<QWidget *>{btnZurueck, btnVor, btnNeuer, btnDublizieren, btnAbbrechen, grpEtikett})
        w->setVisible(false);
}
