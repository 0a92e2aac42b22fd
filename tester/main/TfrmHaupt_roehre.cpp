// The main window's tube panel and tube actions: start-up tables, loading and checking a
// tube type, the tube-data grid's editor, web links and the remarks document.
#include "common/dbase.h"
#include "common/dbase_abfrage.h"
#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/warten.h"
#include "common/zustand.h"
#include "platform/gridwidget.h"
#include "platform/prompt.h"
#include "platform/shell.h"
#include "tester/device/geraeteeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/anbindung.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/roehrendaten.h"
#include "tester/main/roehrenlogik.h"
#include "platform/zeigerinstrument.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QMouseEvent>

namespace {

// Rows of the tube-data grid that hold texts; every other row takes numbers only.
bool textZeile(int r)
{
    return r <= 1 || (r >= 4 && r <= 13) || r == 37 || r == 51;
}

// The editor of the tube-data grid: a number cell accepts only a number in the current
// format (decimal separator of the setting, no thousands separator), so that "1.5" under
// a decimal comma cannot be taken as 15.
class RoehrenDatenEditor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        QWidget *w = QStyledItemDelegate::createEditor(parent, o, i);
        if (auto *e = qobject_cast<QLineEdit *>(w); e && !textZeile(i.row()))
            e->setValidator(new QRegularExpressionValidator(ZahlMuster(), e));
        return w;
    }
    static QRegularExpression ZahlMuster()
    {
        const QString dez = QRegularExpression::escape(QString(bibliothek().dezimalTrenner));
        return QRegularExpression(QStringLiteral("^[-+]?[0-9]*(%1[0-9]*)?$").arg(dez));
    }
};

// A label that answers a click (the web links).
class KlickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> klick;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        QLabel::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && klick)
            klick();
    }
};

QString programmOrdner()
{
    return haupt().programmordner.isEmpty() ? QDir::currentPath() : haupt().programmordner;
}

} // namespace

// Accepts a text typed into a number cell of the tube-data grid (tests use it too).
bool RoehrenDatenZahlGueltig(const QString &text)
{
    return RoehrenDatenEditor::ZahlMuster().match(text).hasMatch();
}

void TfrmHaupt::roehrenPanelAufbauen(QWidget *eltern, QLayout *layout)
{
    auto *panel = new QWidget(eltern);
    panel->setObjectName(QStringLiteral("panRoehre"));
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(0, 0, 0, 0);
    g->setSpacing(2);
    auto label = [&](const char *name, int r, int c, int span = 1) {
        auto *l = new QLabel(panel);
        l->setObjectName(QString::fromLatin1(name));
        g->addWidget(l, r, c, 1, span);
        return l;
    };
    edtRNameGesucht = new QLineEdit(panel);
    edtRNameGesucht->setObjectName(QStringLiteral("edtRNameGesucht"));
    g->addWidget(edtRNameGesucht, 0, 0);
    labRName = label("labRName", 0, 1);
    QFont fett = labRName->font();
    fett.setBold(true);
    labRName->setFont(fett);
    label("labKyrillisch", 0, 2);
    label("labHeizungVo", 1, 0);
    label("labHeizungA", 1, 1);
    label("labHeizart", 1, 2);
    label("labHeizQuelle", 1, 3);
    label("labSockel", 2, 0);
    label("labHeizbereich", 2, 1);
    auto *linkA = new KlickLabel(QStringLiteral("IA"), panel);
    linkA->setObjectName(QStringLiteral("labInternetA"));
    linkA->klick = [this] { labInternetAClick(); };
    g->addWidget(linkA, 2, 2);
    labInternetA = linkA;
    auto *linkB = new KlickLabel(QStringLiteral("IB"), panel);
    linkB->setObjectName(QStringLiteral("labInternetB"));
    linkB->klick = [this] { labInternetBClick(); };
    g->addWidget(linkB, 2, 3);
    labInternetB = linkB;
    for (QLabel *l : {labInternetA, labInternetB})
        l->setCursor(Qt::PointingHandCursor);
    auto *bem = label("labBemerkungen", 3, 0, 3);
    bem->setWordWrap(false);
    auto *ext = label("labExtG2", 3, 3);
    ext->hide();
    // The regulation choice (rbnSpannungsregelung, rbnStromregelung) sits with the live
    // values, the soft-start choice (chkSoftstart) under the tube data.
    btnRemarksToTube = new QPushButton(QStringLiteral("remarks.pdf"), panel);
    btnRemarksToTube->setObjectName(QStringLiteral("btnRemarksToTube"));
    btnRemarksToTube->setEnabled(false);
    g->addWidget(btnRemarksToTube, 4, 3);
    auto *bild = label("picRSockelBild", 0, 3);
    bild->setFixedSize(48, 16);
    layout->addWidget(panel);

    grdRoehrenDaten->setItemDelegate(new RoehrenDatenEditor(grdRoehrenDaten));
    shellOeffnen = [](const QString &z) { return Shell::oeffnen(z); };

    connect(btnRemarksToTube, &QPushButton::clicked, this, &TfrmHaupt::btnRemarksToTubeClick);
    QTimer::singleShot(0, this, [this] {
        auto verbinden = [this](const char *name, void (TfrmHaupt::*slot)()) {
            if (auto *b = findChild<QPushButton *>(QString::fromLatin1(name)))
                connect(b, &QPushButton::clicked, this, slot);
        };
        verbinden("btnLaden", &TfrmHaupt::btnLadenClick);
        verbinden("btnAktRoehre", &TfrmHaupt::btnAktRoehreClick);
        verbinden("btnNeu", &TfrmHaupt::btnNeuClick);
        verbinden("btnIdentifizieren", &TfrmHaupt::btnIdentifizierenClick);
    });
}

RoehrenLogik &TfrmHaupt::roehrenLogik()
{
    if (m_roehre)
        return *m_roehre;
    m_roehre = new RoehrenLogik;
    RoehrenLogik *l = m_roehre;
    connect(this, &QObject::destroyed, [l] { delete l; });
    auto grid = [this](const char *name) { return static_cast<StringGrid *>(findChild<GridWidget *>(QString::fromLatin1(name))); };
    l->t.daten = grdRoehrenDaten;
    l->t.pinCheck = grid("grdPinCheck");
    l->t.pinSchiene = grid("grdPinSchiene");
    l->t.nameSchiene = grid("grdNameSchiene");
    l->t.test = grid("grdTest");
    l->t.freiePins = grid("grdFreiePins");
    l->t.emission = grdEmission;
    l->stil = [this](MeldungStilArt a) { MeldungStil(a); };
    l->meldung = [this](const QString &z) { Meldung(z); };
    l->logLeeren = [this] { memMeldungen->clear(); };
    l->systemGewaehlt = [this](int s) {
        const char *namen[] = {"chkSystemA", "chkSystemB", "chkSystemC"};
        auto *c = findChild<QCheckBox *>(QString::fromLatin1(namen[s - 1]));
        return !c || c->isChecked();
    };
    l->instrumenteBezeichnen = [this] { InstrumenteBezeichnenExecute(); };
    l->anodenMeterMaximum = [this](double m) {
        if (auto *z = findChild<ZeigerInstrument *>(QStringLiteral("vrmAnodenspannung")))
            z->setMaxValue(m);
    };
    l->emissionBezeichnen = [] { Anbindung::emissionBezeichnen(); };
    l->kennlinienLegende = [] { Anbindung::kennlinienLegende(); };
    l->sockelbildLaden = [this](const QString &pfad) {
        if (auto *b = findChild<QLabel *>(QStringLiteral("picRSockelBild"))) {
            QPixmap p(pfad);
            b->setPixmap(p.isNull() ? QPixmap() : p.scaled(b->size(), Qt::KeepAspectRatio));
        }
    };
    return *l;
}

void TfrmHaupt::StarttabellenFuellen()
{
    RoehrenLogik &l = roehrenLogik();
    l.AuswahllistenFuellen();
    l.ZeilentitelSchreiben();
    l.SystemartTabellenFuellen();
}

void TfrmHaupt::GridToGlobalExecute() { roehrenLogik().GridToGlobalExecute(); }
void TfrmHaupt::RowInGridSuchenExecute() { roehrenLogik().RowInGridSuchenExecute(); }
void TfrmHaupt::RoehrenDatenPruefenExecute() { roehrenLogik().RoehrenDatenPruefenExecute(); }
void TfrmHaupt::RoehrenDatenPruefenAlleSystemeExecute() { roehrenLogik().RoehrenDatenPruefenAlleSystemeExecute(); }

void TfrmHaupt::RoehrendatenLadenExecute()
{
    RoehrenLogik &l = roehrenLogik();
    l.RoehrendatenLadenExecute();
    const RoehrenLogik::Panel &p = l.panel;
    auto setzen = [this](const char *name, const QString &text) {
        if (auto *lab = findChild<QLabel *>(QString::fromLatin1(name)))
            lab->setText(text);
    };
    if (p.geladen) {
        edtRNameGesucht->setText(p.rNameGesucht);
        setzen("labRName", p.rName);
        setzen("labKyrillisch", p.kyrillisch);
        setzen("labHeizungVo", p.heizungVo);
        setzen("labHeizungA", p.heizungA);
        setzen("labSockel", p.sockel);
        setzen("labInternetA", p.internetA);
        setzen("labInternetB", p.internetB);
        setzen("labBemerkungen", p.bemerkungen);
        if (auto *b = findChild<QLabel *>(QStringLiteral("labBemerkungen")))
            b->setToolTip(p.bemerkungen);
        setzen("labHeizart", p.heizart);
        setzen("labHeizQuelle", p.heizQuelle);
        setzen("labHeizbereich", p.heizbereich);
        setzen("labExtG2", p.extG2);
        if (auto *e = findChild<QLabel *>(QStringLiteral("labExtG2")))
            e->setVisible(p.extG2Sichtbar);
        if (auto *m = findChild<QPlainTextEdit *>(QStringLiteral("memFadentest")))
            m->appendPlainText(p.fadentest);
        rbnStromregelung->setChecked(p.stromregelung);
        rbnSpannungsregelung->setChecked(!p.stromregelung);
    }
    PageControl1->setCurrentWidget(PageControl1->findChild<QWidget *>(QStringLiteral("tabMeldungen")));
    // Pa1/Pa2 on the extended display for double triodes: that window is built with the
    // instruments.
    const QString pfad = QDir(programmOrdner()).filePath(QStringLiteral("Dokumente/") + DateinameBereinigen(roehre().nameZuLaden)
                                                         + QStringLiteral("/remarks.pdf"));
    if (QFileInfo::exists(pfad)) {
        btnRemarksToTube->setEnabled(true);
        if (roehre().remarksLetzteRoehre != roehre().nameZuLaden)
            btnRemarksToTubeClick();
    } else {
        btnRemarksToTube->setEnabled(false);
    }
}

void TfrmHaupt::btnLadenClick()
{
    RoehrenDaten &d = roehre();
    QDir::setCurrent(programmOrdner());
    if (d.stapelLauf && !d.stapelRoehre.isEmpty()) {
        d.nameZuLaden = d.stapelRoehre;
    } else if (!d.einmalRoehre.isEmpty()) {
        d.nameZuLaden = d.einmalRoehre;
        d.einmalRoehre.clear();
    } else {
        if (!d.stapelLauf)
            d.remarksLetzteRoehre.clear();
        NeuLoeschenExecute();
        if (d.nameZuLaden.isEmpty())
            d.nameZuLaden = QStringLiteral("EF80");
        if (!d.letzteSuche.isEmpty())
            d.nameZuLaden = d.letzteSuche;
        d.kurzsucheParameter[0] = QStringLiteral("NAME");
        d.kurzsucheParameter[1] = d.nameZuLaden;
        d.kurzsucheParameter[2] = QStringLiteral("SIEHEVERGL");
        d.kurzsucheErgebnis.clear();
        dbase_open(QStringLiteral("Valdrix.dbf"));
        KurzabfrageZeigen();
        dbase_close();
        d.nameZuLaden = d.kurzsucheErgebnis;
    }
    if (auto *m = findChild<QPlainTextEdit *>(QStringLiteral("memFadentest")))
        m->clear();
    if (d.nameZuLaden.isEmpty()) {
        d.nameZuLaden = QStringLiteral("EF80");
        return;
    }
    RoehrendatenLadenExecute();
    if (!(d.stapelLauf && !d.stapelRoehre.isEmpty()))
        Anbindung::naechsteID();
    if (!d.stapelLauf || !d.stapelSoftstartBeibehalten)
        chkSoftstart->setChecked(true);
    const QString art = grdRoehrenDaten->cell(1, 1);
    const GeraeteEinstellungen &g = geraet();
    auto oeffnen = [this](const QString &klasse) { modalZeigen(klasse); };
    if (g.spezialStabi && art.contains(QLatin1String("Stabi")))
        oeffnen(QStringLiteral("TfrmValdrixStabi"));
    if (g.spezialNixie && art.contains(QLatin1String("Nixie")))
        oeffnen(QStringLiteral("TfrmValdrixNixie"));
    if (g.spezialMagAuge && art.contains(QLatin1String("Mag.Auge")))
        oeffnen(QStringLiteral("TfrmManuell"));
    if (g.spezialZaehlroehre && (art.contains(QLatin1String("Dekatron")) || art.contains(QLatin1String("E1T"))))
        oeffnen(QStringLiteral("TfrmValdrixZaehlroehren"));
    if (g.spezialThyratron) {
        const StringGrid *test = roehrenLogik().t.test;
        if (test && test->cell(19, roehre().systemartZeile) == QLatin1String("ja"))
            oeffnen(QStringLiteral("TfrmManuellVorwiderstand"));
    }
    grdRoehrenDaten->setCurrentCell(2, grdRoehrenDaten->currentColumn() < 0 ? 1 : grdRoehrenDaten->currentColumn());
}

void TfrmHaupt::btnAktRoehreClick()
{
    RoehrenDaten &d = roehre();
    if (d.nameZuLaden.isEmpty())
        return;
    TastenSperrenExecute();
    QDir::setCurrent(programmOrdner());
    dbase().multiUser = true;
    if (dbase_open(QStringLiteral("Valdrix.dbf")) != 1)
        Prompt::zeigen(Meldungstext(20));
    d.ladeStatus = 0;
    qint64 satz = -1;
    for (quint32 i = 0; i < dbase().inst1.anzahl; ++i) {
        dbase_read(i);
        if (dbase_feldtext(0) == d.nameZuLaden) {
            satz = i;
            break;
        }
    }
    if (satz < 0) {
        Prompt::zeigen(d.nameZuLaden + Meldungstext(21));
        d.ladeStatus = 3;
    } else {
        // The record editor comes with the tube database windows; until then the window of
        // that name is shown as it is.
        hide();
        modalZeigen(QStringLiteral("TfrmValdrixDBValdrixMaske"));
        show();
    }
    dbase_close();
    dbase().multiUser = false;
    TastenFreigebenExecute();
    if (!d.nameAngefragt.isEmpty())
        d.nameZuLaden = d.nameAngefragt;
    RoehrendatenLadenExecute();
}

void TfrmHaupt::NeuLoeschenExecute()
{
    if (!roehre().stapelLauf)
        memMeldungen->clear();
    for (const char *m : {"memFadentest", "memKurzschlusstest", "memVakum", "memDruckbemerkungen"})
        if (auto *e = findChild<QPlainTextEdit *>(QString::fromLatin1(m)))
            e->clear();
    for (int r = 1; r < grdEmission->rowCount(); ++r)
        for (int c = 1; c <= 3; ++c)
            grdEmission->setCell(c, r, QString());
    if (auto *id = findChild<QLineEdit *>(QStringLiteral("edtID")))
        id->clear();
}

void TfrmHaupt::btnNeuClick()
{
    NeuLoeschenExecute();
    Anbindung::naechsteID();
}

void TfrmHaupt::btnIdentifizierenClick()
{
    roehre().einmalRoehre = QStringLiteral("unknown tube");
    btnLadenClick();
    TastenSperrenExecute();
    modalZeigen(QStringLiteral("TfrmValdrix_Zudadidavoriz"));
    TastenFreigebenExecute();
}

namespace {
// Web links come from the shared tube table: only web addresses are handed to the shell,
// never a program or a file.
bool webAdresse(const QString &text)
{
    const QUrl u(text.trimmed(), QUrl::StrictMode);
    const QString s = u.scheme().toLower();
    return u.isValid() && (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}
} // namespace

void TfrmHaupt::labInternetAClick()
{
    const QString t = labInternetA->text();
    if (t.size() > 2 && webAdresse(t) && shellOeffnen)
        shellOeffnen(t.trimmed());
}

void TfrmHaupt::labInternetBClick()
{
    const QString t = labInternetB->text();
    if (t.size() > 2 && webAdresse(t) && shellOeffnen)
        shellOeffnen(t.trimmed());
}

void TfrmHaupt::btnRemarksToTubeClick()
{
    const GeraeteEinstellungen &g = geraet();
    if (!g.remarksLaden)
        return;
    RoehrenDaten &d = roehre();
    d.remarksLetzteRoehre = d.nameZuLaden;
    const QString pfad = QDir(programmOrdner()).filePath(QStringLiteral("Dokumente/") + DateinameBereinigen(d.nameZuLaden)
                                                         + QStringLiteral("/remarks.pdf"));
    QDir::setCurrent(programmOrdner());
    if (shellOeffnen)
        shellOeffnen(pfad);
    WartenMs(g.remarksVerzoegerung * 1000);
    // The document window belongs to another program; placing it is left to the desktop.
    if (g.remarksNachVorne) {
        activateWindow();
        raise();
    }
}
