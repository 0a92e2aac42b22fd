/*
 * Helpers that append to log memos, run actions on window activation, scale grids to the screen
 * height and build named controls. They keep no state of their own: the memo's line count lives in
 * a property of the memo, and filters, panels and controls belong to their parent widgets.
 */
#include "common/fensterhilfen.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

void ButtonMehrzeilig(QPushButton *) {}
void BitBtnMehrzeilig(QAbstractButton *) {}

void MemoZeileAnhaengen(QPlainTextEdit *memo, const QString &zeile)
{
    // A memo without the property counts as 0. The first line goes into the block an empty
    // document already has; an empty line followed by "a" therefore gives two lines.
    const int zeilen = memo->property("zeilen").toInt();
    QTextCursor c(memo->document());
    c.movePosition(QTextCursor::End);
    if (zeilen > 0)
        c.insertBlock();
    c.insertText(zeile);
    memo->setProperty("zeilen", zeilen + 1);
    memo->verticalScrollBar()->setValue(memo->verticalScrollBar()->maximum());
}

namespace {
class AktivierungsFilter : public QObject {
public:
    // The window becomes the parent, so the filter is deleted with it.
    AktivierungsFilter(QWidget *fenster, std::function<void()> aktion) : QObject(fenster), m_aktion(std::move(aktion)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // Opening a window can bring both events and so run the action twice. With the window as
        // context, a pending call is dropped if the window is destroyed first.
        if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate)
            QTimer::singleShot(0, o, m_aktion);
        return false;
    }

private:
    std::function<void()> m_aktion;
};
} // namespace

// Each call adds a filter; earlier actions stay in force.
void BeiAktivierung(QWidget *fenster, std::function<void()> aktion)
{
    fenster->installEventFilter(new AktivierungsFilter(fenster, std::move(aktion)));
}

namespace {
int skaliert(int v, int h)
{
    // Multiplying first keeps the fraction until the end: 9 at height 1080 is 9720 / 768, cut to
    // 12, while dividing first would leave 9.
    return v * h / 768;
}

void schriftSkalieren(QWidget *w, int h)
{
    QFont f = w->font();
    // A font has either a point or a pixel size, the other being -1. The lower bound of 1 is there
    // because QFont rejects a size of 0.
    if (f.pointSize() > 0)
        f.setPointSize(std::max(1, skaliert(f.pointSize(), h)));
    else if (f.pixelSize() > 0)
        f.setPixelSize(std::max(1, skaliert(f.pixelSize(), h)));
    w->setFont(f);
}
} // namespace

// Works from the current sizes, so a second call scales again: 9 becomes 12, then 16 at height
// 1080.
void GridSchriftSkalieren(QTableWidget *grid, int h)
{
    if (!grid)
        return;
    schriftSkalieren(grid, h);
    schriftSkalieren(grid->horizontalHeader(), h);
    schriftSkalieren(grid->verticalHeader(), h);
    for (int c = 0; c < grid->columnCount(); ++c)
        grid->setColumnWidth(c, skaliert(grid->columnWidth(c), h));
    grid->verticalHeader()->setDefaultSectionSize(skaliert(grid->verticalHeader()->defaultSectionSize(), h));
}

QFrame *ErstinstallationsPanel(QWidget *fenster, QLabel *&label)
{
    auto *panel = new QFrame(fenster);
    panel->setObjectName(QStringLiteral("panErstinstallation"));
    panel->setFrameShape(QFrame::Box);
    auto *layout = new QVBoxLayout(panel);
    label = new QLabel(panel);
    label->setObjectName(QStringLiteral("labErstinstallation"));
    label->setWordWrap(true);
    layout->addWidget(label);
    // An explicit hide keeps the panel hidden when its window is shown; the caller has to show and
    // place it.
    panel->hide();
    return panel;
}

QLabel *BenanntesLabel(QWidget *eltern, const char *name, const char *text)
{
    return Benannt(new QLabel(QString::fromUtf8(text), eltern), name);
}

QPushButton *BenannterKnopf(QWidget *eltern, const char *name, const char *text)
{
    auto *b = Benannt(new QPushButton(QString::fromUtf8(text), eltern), name);
    // Inside a QDialog push buttons are auto-default unless told otherwise.
    b->setAutoDefault(false);
    return b;
}
