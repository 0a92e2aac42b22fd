/*
 * Shows a list of curve actions and leaves the choice in the property "tag" and in the dialog
 * result. The constructor passes fensterBauen() on as the builder; it creates the controls,
 * connects them and ends with FormCreate(), which sets the size. Each show then loads the item
 * texts through FormActivate(). A click on a row stores its index and accepts the dialog, except
 * for row 6, which swaps the list for the slope group, whose button accepts instead. Accept and
 * reject both run through done(), which swaps back to the list.
 */
#include "tester/curves/TfrmKennlinienAuswertenPopUp.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "common/meldungstexte.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Message text of each item; 0 marks a separator line.
constexpr int kTexte[TfrmKennlinienAuswertenPopUp::kEintraege] = {795, 796, 797, 0,   798, 0,   799, 0,
                                                                  801, 802, 0,   817, 819, 820, 0,   940};
const QString kTrenner = QString(54, QLatin1Char('_'));
constexpr int kZeilenhoehe = 13;
} // namespace

TfrmKennlinienAuswertenPopUp::TfrmKennlinienAuswertenPopUp(QWidget *parent) : QDialog(parent)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

void TfrmKennlinienAuswertenPopUp::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmKennlinienAuswertenPopUp"));
    setWindowFlag(Qt::FramelessWindowHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    tagSetzen(kNichtsGewaehlt);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lstPopUp = new QListWidget(this);
    lstPopUp->setObjectName(QStringLiteral("lstPopUp"));
    lstPopUp->setFont(QFont(QStringLiteral("Arial"), 8));
    // The form's own texts; every activation replaces them with the message texts.
    const QStringList eigene = {QStringLiteral("Markierung hinzufügen"), QStringLiteral("diese Markierung löschen"),
                                QStringLiteral("alle Markierungen löschen"), kTrenner,
                                QStringLiteral("Kennlinie löschen"), kTrenner,
                                QStringLiteral("Steilheit aus Kennlinie f(Ug1) rechnen"), kTrenner,
                                QStringLiteral("Farbe/Stil der Kennlinie ändern"),
                                QStringLiteral("alle Farben/Stile zurücksetzen"), kTrenner,
                                QStringLiteral("kopieren der Daten in Wertetabelle"),
                                QStringLiteral("letzten Messpunkt der Kurve löschen"),
                                QStringLiteral("undo letzten Messpunkt löschen"), kTrenner,
                                QStringLiteral("Kennlinie kopieren und verschieben")};
    // The order must match kTexte row by row, separators included, because FormActivate() and
    // lstPopUpClick() work by index alone.
    lstPopUp->addItems(eigene);
    for (int i = 0; i < lstPopUp->count(); ++i)
        lstPopUp->item(i)->setSizeHint(QSize(0, kZeilenhoehe));
    // 16 rows of 13 pixels plus 10 for the frame give 218; FormCreate() gives the dialog the same
    // height.
    lstPopUp->setFixedHeight(kEintraege * kZeilenhoehe + 10);
    l->addWidget(lstPopUp);

    grpSteilheit = new QGroupBox(QStringLiteral("Steilheit der Kurve rechnen"), this);
    grpSteilheit->setObjectName(QStringLiteral("grpSteilheit"));
    auto *g = new QVBoxLayout(grpSteilheit);
    auto *hinweis = new QLabel(QStringLiteral("max. 3 Steilheitskennlinien können angezeigt werden. Die Steilheit einer "
                                              "Röhre ist aus f(Ug1) zu ermitteln."),
                               grpSteilheit);
    hinweis->setObjectName(QStringLiteral("labSteilheitHinweis")); // reached by a language file
    hinweis->setWordWrap(true);
    g->addWidget(hinweis);
    auto *zeile = new QHBoxLayout;
    rbnX1 = new QRadioButton(QStringLiteral("x 1"), grpSteilheit);
    rbnX1->setObjectName(QStringLiteral("rbnX1"));
    // The two radio buttons exclude each other because they share the parent grpSteilheit, so one
    // factor is always set.
    rbnX1->setChecked(true);
    rbnX10 = new QRadioButton(QStringLiteral("x 10"), grpSteilheit);
    rbnX10->setObjectName(QStringLiteral("rbnX10"));
    auto *s = new QLabel(QStringLiteral("S"), grpSteilheit);
    s->setObjectName(QStringLiteral("labSteilheitFaktor"));
    zeile->addWidget(s);
    zeile->addWidget(rbnX1);
    zeile->addWidget(rbnX10);
    auto *nr = new QLabel(QStringLiteral("Nr."), grpSteilheit);
    nr->setObjectName(QStringLiteral("labSteilheitskennlinieNr"));
    zeile->addWidget(nr);
    labSteilheitskennlinie = new QLabel(QStringLiteral("1"), grpSteilheit);
    labSteilheitskennlinie->setObjectName(QStringLiteral("labSteilheitskennlinie"));
    zeile->addWidget(labSteilheitskennlinie);
    UpDSteilheitskennlinie = new QSpinBox(grpSteilheit);
    UpDSteilheitskennlinie->setObjectName(QStringLiteral("UpDSteilheitskennlinie"));
    // Setting the range lifts the spin box from its default 0 to 1. The signal is not connected
    // yet at this point, so the label must start with the matching text "1" by itself.
    UpDSteilheitskennlinie->setRange(1, 3);
    UpDSteilheitskennlinie->setWrapping(false);
    zeile->addWidget(UpDSteilheitskennlinie);
    g->addLayout(zeile);
    btnKennlinieSteilheit = new QPushButton(QStringLiteral("berechnen"), grpSteilheit);
    btnKennlinieSteilheit->setObjectName(QStringLiteral("btnKennlinieSteilheit"));
    // A button in a QDialog is auto-default; without this line Enter could trigger the
    // calculation.
    btnKennlinieSteilheit->setAutoDefault(false);
    g->addWidget(btnKennlinieSteilheit);
    grpSteilheit->hide();
    l->addWidget(grpSteilheit);

    connect(lstPopUp, &QListWidget::itemClicked, this, [this](QListWidgetItem *i) { lstPopUpClick(lstPopUp->row(i)); });
    connect(btnKennlinieSteilheit, &QPushButton::clicked, this, &TfrmKennlinienAuswertenPopUp::btnKennlinieSteilheitClick);
    connect(UpDSteilheitskennlinie, &QSpinBox::valueChanged, this,
            &TfrmKennlinienAuswertenPopUp::UpDSteilheitskennlinieClick);
    FormCreate();
}

void TfrmKennlinienAuswertenPopUp::FormCreate()
{
    resize(320, kEintraege * kZeilenhoehe + 10);
    FensterKonvention(this, QStringLiteral("KennlinienAuswertenPopUp"), Beschriftung::Unveraendert);
    // On a small screen the list's rows follow the screen height as well.
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a screen the height counts as 768, which leaves the rows at their full size.
    const int h = s ? s->geometry().height() : 768;
    if (h < 768) {
        // Multiplied before dividing, since h / 768 alone would be 0 here. A height of 600 gives
        // 13 * 600 / 768 = 10, and the list becomes 16 * 10 + 10 = 170 pixels high.
        const int zeile = kZeilenhoehe * h / 768;
        for (int i = 0; i < lstPopUp->count(); ++i)
            lstPopUp->item(i)->setSizeHint(QSize(0, zeile));
        lstPopUp->setFixedHeight(lstPopUp->count() * zeile + 10);
    }
}

void TfrmKennlinienAuswertenPopUp::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormActivate();
}

void TfrmKennlinienAuswertenPopUp::FormActivate()
{
    // The second bound keeps item(i) from returning null should the list hold fewer rows than
    // kTexte. Separator rows keep the underscores they were built with.
    for (int i = 0; i < kEintraege && i < lstPopUp->count(); ++i)
        if (kTexte[i] != 0)
            lstPopUp->item(i)->setText(Meldungstext(kTexte[i]));
}

void TfrmKennlinienAuswertenPopUp::lstPopUpClick(int index)
{
    // Separators count as rows, so "Kennlinie löschen" is 4, not 3. The tag is set before the
    // branch: while the slope group is open it is already 6, and the dialog result tells whether
    // the calculation was confirmed.
    tagSetzen(index);
    // Row 6 is the slope entry (message 799); moving it in the list means changing this number
    // too.
    if (index == 6) {
        lstPopUp->hide();
        grpSteilheit->show();
        return;
    }
    accept();
}

void TfrmKennlinienAuswertenPopUp::btnKennlinieSteilheitClick()
{
    accept();
}

void TfrmKennlinienAuswertenPopUp::UpDSteilheitskennlinieClick()
{
    labSteilheitskennlinie->setText(QString::number(UpDSteilheitskennlinie->value()));
}

void TfrmKennlinienAuswertenPopUp::done(int r)
{
    // The dialog object can be shown again, so the swap made for row 6 is undone here, whichever
    // way the dialog ends.
    grpSteilheit->hide();
    lstPopUp->show();
    QDialog::done(r);
}
