#include "tester/special/fensterteile.h"

#include "common/fensterhilfen.h"
#include "platform/netztaste.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

QRadioButton *BenannterAuswahlknopf(QWidget *eltern, const char *name, const QString &text)
{
    return Benannt(new QRadioButton(text, eltern), name);
}

Netztaste *BenannterSchalter(QWidget *eltern, const char *name, const QString &text)
{
    auto *t = Benannt(new Netztaste(eltern), name);
    t->setCheckable(true);
    t->setCaption(text);
    return t;
}

QPushButton *SystemKnopf(QWidget *eltern, int system)
{
    const char *namen[3] = {"btnSystemA", "btnSystemB", "btnSystemC"};
    const char *texte[3] = {"System 1", "System 2", "System 3"};
    return BenannterKnopf(eltern, namen[system - 1], texte[system - 1]);
}

QPushButton *KnopfInReihe(QWidget *eltern, QBoxLayout *reihe, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, eltern);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    reihe->addWidget(b);
    return b;
}

void DialogBeenden(QDialog *dialog, int ergebnis, bool aktiviert, bool &schliesst, const std::function<void()> &schliessen)
{
    const bool faellig = aktiviert && !schliesst;
    dialog->QDialog::done(ergebnis);
    if (faellig) {
        schliesst = true;
        schliessen();
        schliesst = false;
    }
}
