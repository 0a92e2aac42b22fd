#include "common/fensteraufbau.h"
#include "common/fensterteil.h"

#include "common/meldungstexte.h"
#include "common/zustand.h"

#include <QEvent>
#include <QHash>
#include <QLayout>
#include <QObject>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {

struct Wartend {
    std::function<void()> aufbau;
    std::vector<std::function<void()>> danach;
    bool warVergroessert = false;
    TexteZustand texte; // shares the tables, no copy
};

int &verschiebenTiefe()
{
    static int n = 0;
    return n;
}

// A build step sees the message texts as they were when its window was created: a step
// that takes a caption from them shows what it showed when it ran in the constructor.
class TexteVon {
public:
    explicit TexteVon(TexteZustand &damals) : m_damals(damals) { tauschen(); }
    ~TexteVon() { tauschen(); }

private:
    void tauschen()
    {
        std::swap(texte().meldungstexte, m_damals.meldungstexte);
        std::swap(texte().wortpaare, m_damals.wortpaare);
        std::swap(texte().programmtitel, m_damals.programmtitel);
    }
    TexteZustand &m_damals;
};

QHash<const QWidget *, Wartend> &wartende()
{
    static QHash<const QWidget *, Wartend> h;
    return h;
}

void bauen(QWidget *fenster, bool beimZeigen);

// Builds a waiting window at its polish: the first step of its first show, before Qt
// decides whether the window gets its size from its contents. The polish every new
// widget asks for at the next event loop pass waits for that show: it would only polish
// the empty window.
class ErsteAnzeige : public QObject {
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::PolishRequest)
            return true;
        if (e->type() == QEvent::Polish && o->isWidgetType())
            bauen(static_cast<QWidget *>(o), true);
        return false;
    }
};

ErsteAnzeige &ersteAnzeige()
{
    static ErsteAnzeige f;
    return f;
}

void bauen(QWidget *fenster, bool beimZeigen)
{
    auto it = wartende().find(fenster);
    if (it == wartende().end())
        return;
    Wartend w = std::move(it.value());
    wartende().erase(it);
    fenster->removeEventFilter(&ersteAnzeige());
    // While it waited the window counted as sized, so that a show did not size the empty
    // window; its own build step decides now, as it did in the constructor.
    fenster->setAttribute(Qt::WA_Resized, w.warVergroessert);
    {
        const TexteVon damals(w.texte);
        w.aufbau();
    }
    for (const auto &schritt : w.danach)
        schritt();
    if (beimZeigen && !fenster->testAttribute(Qt::WA_Resized)) {
        // What the show would have done for a window its constructor left unsized.
        fenster->adjustSize();
        fenster->setAttribute(Qt::WA_Resized, false);
    }
    // The show created the native window before its polish, with the size the empty window
    // had; a hidden window's resize does not reach it, and the window system (X) would
    // open the window at that size, whatever its layout needs. The layout takes its
    // minimum first (the show would activate it only after this).
    if (QWindow *nativ = beimZeigen ? fenster->windowHandle() : nullptr) {
        if (QLayout *layout = fenster->layout())
            layout->activate();
        if (nativ->size() != fenster->size())
            nativ->resize(fenster->size());
    }
}

// A window or part that waits with its build step.
void eintragen(QWidget *fenster, std::function<void()> aufbau)
{
    Wartend w;
    w.aufbau = std::move(aufbau);
    w.warVergroessert = fenster->testAttribute(Qt::WA_Resized);
    w.texte = texte();
    wartende().insert(fenster, std::move(w));
    QObject::connect(fenster, &QObject::destroyed, [fenster] { wartende().remove(fenster); });
}

} // namespace

void FensterAufbauen(QWidget *fenster, std::function<void()> aufbau)
{
    if (!fenster || verschiebenTiefe() == 0 || bibliothek().createTrace == 1) {
        aufbau();
        return;
    }
    // A base class that hands over its own step: the derived class's step follows it, as
    // the derived constructor's body follows the base constructor.
    const auto it = wartende().find(fenster);
    if (it != wartende().end()) {
        it->aufbau = [vorher = std::move(it->aufbau), aufbau = std::move(aufbau)] {
            vorher();
            aufbau();
        };
        return;
    }
    eintragen(fenster, std::move(aufbau));
    fenster->setAttribute(Qt::WA_Resized, true);
    fenster->installEventFilter(&ersteAnzeige());
}

void TeilAufbauen(QWidget *teil, std::function<void()> aufbau)
{
    if (!teil || verschiebenTiefe() == 0 || bibliothek().createTrace == 1) {
        aufbau();
        return;
    }
    eintragen(teil, std::move(aufbau));
}

QWidget *FensterBereit(QWidget *fenster)
{
    if (fenster)
        bauen(fenster, false);
    return fenster;
}

bool FensterAufgebaut(const QWidget *fenster)
{
    return !wartende().contains(fenster);
}

void NachAufbau(QWidget *fenster, std::function<void()> schritt)
{
    auto it = wartende().find(fenster);
    if (it == wartende().end()) {
        schritt();
        return;
    }
    it->danach.push_back(std::move(schritt));
}

FensterAufbauVerschieben::FensterAufbauVerschieben()
{
    ++verschiebenTiefe();
}

FensterAufbauVerschieben::~FensterAufbauVerschieben()
{
    --verschiebenTiefe();
}
