#include "common/sprachfenster.h"

#include "common/fensteraufbau.h"
#include "common/meldungstexte.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

namespace {

bool gleich(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QTabWidget *reiterVon(const QObject *o)
{
    const auto *w = qobject_cast<const QWidget *>(o);
    if (!w || !qobject_cast<QStackedWidget *>(w->parentWidget()))
        return nullptr;
    return qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget());
}

// The Qt types that answer each kind word when the control states no kind of its own.
// Kinds of VCL controls without a Qt counterpart (meters, LEDs, scroll texts, power and
// demo buttons, radio groups) are found only through the "vclKlasse" property.
bool passtNachTyp(const QObject *o, const QString &art)
{
    if (art == QLatin1String("TLabel") || art == QLatin1String("TStaticText"))
        return qobject_cast<const QLabel *>(o);
    if (art == QLatin1String("TButton") || art == QLatin1String("TBitBtn"))
        return qobject_cast<const QPushButton *>(o);
    if (art == QLatin1String("TCheckBox"))
        return qobject_cast<const QCheckBox *>(o);
    if (art == QLatin1String("TRadioButton"))
        return qobject_cast<const QRadioButton *>(o);
    if (art == QLatin1String("TGroupBox"))
        return qobject_cast<const QGroupBox *>(o);
    if (art == QLatin1String("TTabSheet"))
        return reiterVon(o);
    if (art == QLatin1String("TEdit") || art == QLatin1String("TAdvEdit"))
        return qobject_cast<const QLineEdit *>(o);
    if (art == QLatin1String("TMemo") || art == QLatin1String("TRichEdit"))
        return qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QTextEdit *>(o);
    if (art == QLatin1String("TLineSeries"))
        return o->inherits("QXYSeries");
    if (art == QLatin1String("TSaveDialog") || art == QLatin1String("TOpenDialog"))
        return qobject_cast<const QFileDialog *>(o);
    if (art == QLatin1String("CH") || art == QLatin1String("RH"))
        return qobject_cast<const QTableView *>(o);
    if (art == QLatin1String("LB"))
        return qobject_cast<const QListWidget *>(o);
    if (art == QLatin1String("TComboBox") || art == QLatin1String("CB"))
        return qobject_cast<const QComboBox *>(o);
    return false;
}

const char *kopfListeEigenschaft(const QString &art)
{
    // Where the lines of the current run are kept on controls with a fixed number of slots.
    if (art == QLatin1String("CH"))
        return "sprachSpaltenkoepfe";
    return art == QLatin1String("RH") ? "sprachZeilenkoepfe" : "sprachEintraege";
}

// Sets a property the control declares, or else a dynamic one of that name.
void eigenschaftSetzen(QObject *o, const char *name, const QString &text)
{
    o->setProperty(name, text);
}

void beschriftungSetzen(QObject *o, const QString &text)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(o))
        g->setTitle(text);
    else if (QTabWidget *t = reiterVon(o))
        t->setTabText(t->indexOf(static_cast<QWidget *>(o)), text);
    else if (o->metaObject()->indexOfProperty("caption") >= 0)
        eigenschaftSetzen(o, "caption", text);
    else
        eigenschaftSetzen(o, "text", text);
}

void inhaltSetzen(QObject *o, const QString &text)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(o))
        p->setPlainText(text);
    else if (auto *t = qobject_cast<QTextEdit *>(o))
        t->setPlainText(text);
    else
        eigenschaftSetzen(o, "text", text);
}

// The line list of a list control: read, then written back whole.
QStringList listeLesen(QObject *o, const QString &art)
{
    QStringList l;
    if (auto *lw = qobject_cast<QListWidget *>(o)) {
        for (int i = 0; i < lw->count(); ++i)
            l.append(lw->item(i)->text());
    } else if (auto *cb = qobject_cast<QComboBox *>(o)) {
        for (int i = 0; i < cb->count(); ++i)
            l.append(cb->itemText(i));
    } else if (qobject_cast<QTableView *>(o)) {
        // A header list can be longer than the grid is wide: the lines of the current
        // run are kept with the grid.
        l = o->property(kopfListeEigenschaft(art)).toStringList();
    } else if (o->property("items").isValid()) {
        l = o->property("items").toStringList();
    } else {
        // Radio buttons of a group: a fixed number of slots, like grid headers.
        l = o->property(kopfListeEigenschaft(art)).toStringList();
    }
    return l;
}

void listeSchreiben(QObject *o, const QString &art, const QStringList &l)
{
    if (auto *lw = qobject_cast<QListWidget *>(o)) {
        lw->clear();
        lw->addItems(l);
    } else if (auto *cb = qobject_cast<QComboBox *>(o)) {
        const QString text = cb->currentText();
        cb->clear();
        cb->addItems(l);
        if (cb->isEditable())
            cb->setEditText(text);
    } else if (auto *tv = qobject_cast<QTableView *>(o)) {
        // Headers of a designed grid: as many as it has columns (rows); lines beyond
        // that have no header to go to, headers beyond the list are emptied.
        o->setProperty(kopfListeEigenschaft(art), l);
        const bool spalten = art == QLatin1String("CH");
        auto *tw = qobject_cast<QTableWidget *>(o);
        QAbstractItemModel *m = tv->model();
        const int n = !m ? 0 : spalten ? m->columnCount() : m->rowCount();
        for (int i = 0; i < n; ++i) {
            const QString text = i < l.size() ? l[i] : QString();
            if (tw && spalten)
                tw->setHorizontalHeaderItem(i, new QTableWidgetItem(text));
            else if (tw)
                tw->setVerticalHeaderItem(i, new QTableWidgetItem(text));
            else
                m->setHeaderData(i, spalten ? Qt::Horizontal : Qt::Vertical, text);
        }
    } else if (o->property("items").isValid()) {
        o->setProperty("items", l);
    } else {
        o->setProperty(kopfListeEigenschaft(art), l);
        const QList<QRadioButton *> knoepfe = o->findChildren<QRadioButton *>();
        for (int i = 0; i < knoepfe.size(); ++i)
            knoepfe[i]->setText(i < l.size() ? l[i] : QString());
    }
}

void suchenIn(QObject *wurzel, const QString &name, QObject *&fund)
{
    for (QObject *o : wurzel->findChildren<QObject *>()) {
        if (gleich(o->objectName(), name)) {
            fund = o;
            return;
        }
    }
}

// One record of a language file applied to a window whose controls are built.
void inFensterAnwenden(QWidget *fenster, const QString &komponente, const QString &art, const QString &text,
                       bool listeLeeren);

} // namespace

bool PasstZuArt(const QObject *o, const QString &art)
{
    if (!o)
        return false;
    const QVariant eigen = o->property(vclKlasseEigenschaft());
    if (eigen.isValid()) {
        const QString klasse = eigen.toString();
        if (klasse == art)
            return true;
        // The item lists of radio groups and the headers of column grids are addressed
        // by list words.
        if (art == QLatin1String("RG"))
            return klasse == QLatin1String("TRadioGroup");
        if (art == QLatin1String("CH") || art == QLatin1String("RH"))
            return klasse == QLatin1String("TAdvColumnGrid");
        if (art == QLatin1String("LB"))
            return klasse == QLatin1String("TListBox");
        if (art == QLatin1String("CB"))
            return klasse == QLatin1String("TComboBox");
        return false;
    }
    return passtNachTyp(o, art);
}

QWidget *FensterSprachZiel::fensterSuchen(const QString &form)
{
    if (form.isEmpty())
        return nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        const QString name = w->objectName();
        if (gleich(name, form) || (name.startsWith(QLatin1Char('T')) && gleich(name.mid(1), form)))
            return w;
    }
    return nullptr;
}

QObject *FensterSprachZiel::komponenteSuchen(QWidget *fenster, const QString &name)
{
    if (!fenster || name.isEmpty())
        return nullptr;
    QObject *fund = nullptr;
    suchenIn(fenster, name, fund);
    if (fund)
        return fund;
    // Chart series live in the scenes of the chart views, not among the window's children.
    for (QGraphicsView *v : fenster->findChildren<QGraphicsView *>()) {
        if (!v->scene())
            continue;
        for (QGraphicsItem *item : v->scene()->items()) {
            QGraphicsObject *go = item->toGraphicsObject();
            if (!go)
                continue;
            if (gleich(go->objectName(), name))
                return go;
            suchenIn(go, name, fund);
            if (fund)
                return fund;
        }
    }
    return nullptr;
}

bool FensterSprachZiel::fensterVorhanden(const QString &form)
{
    return fensterSuchen(form) != nullptr;
}

void FensterSprachZiel::anwenden(const QString &form, const QString &komponente, const QString &art,
                                 const QString &text, bool listeLeeren)
{
    QWidget *fenster = fensterSuchen(form);
    if (!fenster)
        return;
    // A window whose controls are not built yet takes the record when they are (its
    // caption too, which its build sets); the title is the one in force now.
    const QString titel = art == QLatin1String("TForm") ? texte().programmtitel + text : text;
    if (!FensterAufgebaut(fenster)) {
        NachAufbau(fenster, [fenster, komponente, art, titel, listeLeeren] {
            inFensterAnwenden(fenster, komponente, art, titel, listeLeeren);
        });
        return;
    }
    inFensterAnwenden(fenster, komponente, art, titel, listeLeeren);
}

namespace {

void inFensterAnwenden(QWidget *fenster, const QString &komponente, const QString &art, const QString &text,
                       bool listeLeeren)
{
    if (art == QLatin1String("TForm")) {
        fenster->setWindowTitle(text);
        return;
    }
    QObject *o = FensterSprachZiel::komponenteSuchen(fenster, komponente);
    if (!o) {
        // A part of the window whose controls wait for their first use takes the record
        // when they are built (one part after another until one has the control).
        for (QWidget *teil : fenster->findChildren<QWidget *>())
            if (!FensterAufgebaut(teil)) {
                NachAufbau(teil, [fenster, komponente, art, text, listeLeeren] {
                    inFensterAnwenden(fenster, komponente, art, text, listeLeeren);
                });
                return;
            }
        return;
    }
    if (!PasstZuArt(o, art))
        return;
    if (IstListenArt(art)) {
        QStringList l = listeLeeren ? QStringList() : listeLesen(o, art);
        l.append(text);
        listeSchreiben(o, art, l);
    } else if (art == QLatin1String("TEdit") || art == QLatin1String("TAdvEdit")) {
        if (auto *e = qobject_cast<QLineEdit *>(o))
            e->setText(text);
        else
            eigenschaftSetzen(o, "text", text);
    } else if (art == QLatin1String("TMemo") || art == QLatin1String("TRichEdit")) {
        inhaltSetzen(o, text);
    } else if (art == QLatin1String("TLineSeries")) {
        eigenschaftSetzen(o, "name", text);
    } else if (art == QLatin1String("TSaveDialog") || art == QLatin1String("TOpenDialog")) {
        if (auto *w = qobject_cast<QWidget *>(o))
            w->setWindowTitle(text);
        else
            eigenschaftSetzen(o, "title", text);
    } else if (art == QLatin1String("TRadioGroup")) {
        if (auto *g = qobject_cast<QGroupBox *>(o))
            g->setTitle(text);
        else
            eigenschaftSetzen(o, "caption", text);
    } else if (art == QLatin1String("TComboBox")) {
        // The text the combo box shows: the edit line of one that takes typing, the
        // current item of one that does not (setCurrentText would only pick an item that
        // already has the text, so the translation would be lost).
        if (auto *c = qobject_cast<QComboBox *>(o)) {
            if (c->isEditable())
                c->setEditText(text);
            else if (c->currentIndex() >= 0)
                c->setItemText(c->currentIndex(), text);
        }
    } else {
        beschriftungSetzen(o, text);
    }
}

} // namespace

namespace {

// The caption a caption record sets, read back (the opposite of beschriftungSetzen).
QString beschriftungLesen(const QObject *o)
{
    if (auto *l = qobject_cast<const QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<const QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<const QGroupBox *>(o))
        return g->title();
    if (QTabWidget *t = reiterVon(o))
        return t->tabText(t->indexOf(const_cast<QWidget *>(static_cast<const QWidget *>(o))));
    if (o->metaObject()->indexOfProperty("caption") >= 0)
        return o->property("caption").toString();
    return o->property("text").toString();
}

// The lines a list record run replaces, as the control shows them now.
QStringList listeAnzeigen(QObject *o, const QString &art)
{
    if (auto *tv = qobject_cast<QTableView *>(o)) {
        const QStringList gemerkt = o->property(kopfListeEigenschaft(art)).toStringList();
        if (!gemerkt.isEmpty())
            return gemerkt;
        QStringList l;
        const bool spalten = art == QLatin1String("CH");
        const QAbstractItemModel *m = tv->model();
        const int n = !m ? 0 : spalten ? m->columnCount() : m->rowCount();
        for (int i = 0; i < n; ++i)
            l.append(m->headerData(i, spalten ? Qt::Horizontal : Qt::Vertical).toString());
        // Headers the grid never named (its numbers) are no text of the window.
        while (!l.isEmpty() && (l.last().isEmpty() || l.last() == QString::number(l.size())))
            l.removeLast();
        return l;
    }
    if (!qobject_cast<QListWidget *>(o) && !qobject_cast<QComboBox *>(o) && !o->property("items").isValid()) {
        QStringList l;
        for (const QRadioButton *r : o->findChildren<QRadioButton *>())
            l.append(r->text());
        return l;
    }
    return listeLesen(o, art);
}

// The text a single-text record of this kind sets, as the control shows it now.
QString textAnzeigen(QObject *o, const QString &art)
{
    if (art == QLatin1String("TEdit") || art == QLatin1String("TAdvEdit")) {
        if (auto *e = qobject_cast<QLineEdit *>(o))
            return e->text();
        return o->property("text").toString();
    }
    if (art == QLatin1String("TMemo") || art == QLatin1String("TRichEdit")) {
        if (auto *p = qobject_cast<QPlainTextEdit *>(o))
            return p->toPlainText();
        if (auto *t = qobject_cast<QTextEdit *>(o))
            return t->toPlainText();
        return o->property("text").toString();
    }
    if (art == QLatin1String("TLineSeries"))
        return o->property("name").toString();
    if (art == QLatin1String("TSaveDialog") || art == QLatin1String("TOpenDialog")) {
        if (auto *w = qobject_cast<QWidget *>(o))
            return w->windowTitle();
        return o->property("title").toString();
    }
    if (art == QLatin1String("TRadioGroup")) {
        if (auto *g = qobject_cast<QGroupBox *>(o))
            return g->title();
        return o->property("caption").toString();
    }
    if (art == QLatin1String("TComboBox")) {
        // Only the edit line of a combo box that takes typing is a text of its own; the
        // current item of one that does not is one of its list lines.
        auto *c = qobject_cast<QComboBox *>(o);
        return c && c->isEditable() ? c->currentText() : QString();
    }
    return beschriftungLesen(o);
}

void bauen(QWidget *fenster)
{
    FensterBereit(fenster);
    for (bool weiter = true; weiter;) {
        weiter = false;
        for (QWidget *teil : fenster->findChildren<QWidget *>())
            if (!FensterAufgebaut(teil)) {
                FensterBereit(teil);
                weiter = true;
                break;
            }
    }
}

} // namespace

QList<SprachEintrag> SprachEintraegeDesFensters(QWidget *fenster)
{
    QList<SprachEintrag> eintraege;
    if (!fenster)
        return eintraege;
    bauen(fenster);
    QString form = fenster->objectName();
    if (form.startsWith(QLatin1Char('T')))
        form.remove(0, 1);
    const QString titel = fenster->windowTitle();
    const QString programm = texte().programmtitel;
    if (!programm.isEmpty() && titel.startsWith(programm) && titel.size() > programm.size())
        eintraege.append({form, QStringLiteral("-"), QStringLiteral("TForm"), 0, titel.mid(programm.size())});

    QList<QObject *> objekte = fenster->findChildren<QObject *>();
    for (QGraphicsView *v : fenster->findChildren<QGraphicsView *>()) {
        if (!v->scene())
            continue;
        for (QGraphicsItem *item : v->scene()->items())
            if (QGraphicsObject *go = item->toGraphicsObject()) {
                objekte.append(go);
                objekte += go->findChildren<QObject *>();
            }
    }
    QStringList gesehen;
    for (QObject *o : objekte) {
        const QString name = o->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || gesehen.contains(name.toLower()))
            continue;
        gesehen.append(name.toLower());
        // The loader reaches only the first object of a name.
        if (FensterSprachZiel::komponenteSuchen(fenster, name) != o)
            continue;
        // Several kind words reach the same text of one control (a label is a "TLabel" and a
        // "TStaticText"): the first in the loader's order stands for them. The lists and the
        // title of a radio group or the edit line of a combo box are texts of their own.
        bool beschriftet = false;
        for (const QString &art : SprachArtWoerter()) {
            if (art == QLatin1String("TForm") || !PasstZuArt(o, art))
                continue;
            if (IstListenArt(art)) {
                for (const QString &zeile : listeAnzeigen(o, art))
                    eintraege.append({form, name, art, 0, zeile});
                continue;
            }
            const bool eigenerText = art == QLatin1String("TRadioGroup") || art == QLatin1String("TComboBox");
            if (!eigenerText && beschriftet)
                continue;
            beschriftet = beschriftet || !eigenerText;
            if (const QString text = textAnzeigen(o, art); !text.isEmpty())
                eintraege.append({form, name, art, 0, text});
        }
    }
    return eintraege;
}
