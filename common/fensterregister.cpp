#include "common/fensterregister.h"

#include "common/TfrmValdrix_Splash.h"
#include "common/fensteraufbau.h"

#include <QPointer>

#include <memory>
#include <vector>

LeeresFenster::LeeresFenster(const QString &klasse, QWidget *parent) : QDialog(parent)
{
    setObjectName(klasse);
    setWindowTitle(klasse);
    setProperty("leeresFenster", true);
    resize(400, 300);
}

namespace {

struct FensterVerzeichnis {
    std::vector<std::unique_ptr<QWidget>> fenster; // in the order of creation
    QHash<QString, QWidget *> nachKlasse;
    QPointer<TfrmValdrix_Splash> splash;
};

// Made once and never destroyed by the end of the process: the windows belong to the
// program's run and are freed by FensterAlleFreigeben while the application object still
// lives. When the process ends through exit() instead (Qt does so when the display goes
// away), a registry destroyed with the other statics would delete windows whose display
// and application state are gone.
FensterVerzeichnis &verzeichnis()
{
    static FensterVerzeichnis *const v = new FensterVerzeichnis;
    return *v;
}

} // namespace

void FensterEintragen(const QString &klasse, QWidget *fenster)
{
    FensterVerzeichnis &v = verzeichnis();
    fenster->setObjectName(klasse);
    v.fenster.emplace_back(fenster);
    v.nachKlasse.insert(klasse, fenster);
}

QStringList FensterAlleErzeugen(const QStringList &reihenfolge, const QHash<QString, FensterFabrik> &gebaut)
{
    QStringList erzeugt;
    for (const QString &klasse : reihenfolge) {
        const FensterFabrik f = gebaut.value(klasse);
        FensterEintragen(klasse, f ? f() : new LeeresFenster(klasse));
        erzeugt.append(klasse);
    }
    return erzeugt;
}

void FensterAlleFreigeben()
{
    FensterVerzeichnis &v = verzeichnis();
    while (!v.fenster.empty())
        v.fenster.pop_back();
    v.nachKlasse.clear();
}

QWidget *FensterObjekt(const QString &name)
{
    const FensterVerzeichnis &v = verzeichnis();
    if (QWidget *w = v.nachKlasse.value(name))
        return w;
    return v.nachKlasse.value(QLatin1Char('T') + name);
}

QWidget *FensterVon(const QString &name)
{
    return FensterBereit(FensterObjekt(name));
}

bool FensterIstLeer(const QString &klasse)
{
    const QWidget *w = FensterObjekt(klasse);
    return !w || w->property("leeresFenster").toBool();
}

TfrmValdrix_Splash *StartBild()
{
    return verzeichnis().splash;
}

void StartBildSetzen(TfrmValdrix_Splash *splash)
{
    verzeichnis().splash = splash;
}

void StartBildFreigeben()
{
    FensterVerzeichnis &v = verzeichnis();
    if (v.splash) {
        delete v.splash.data();
        v.splash = nullptr;
    }
}
