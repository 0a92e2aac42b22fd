/*
 * Draws the start-up picture in memory and builds the window around it: the constructor stacks
 * picture, waiting text and progress bar in one layout, sizes the window and centres it. The
 * caller then drives the bar through fortschrittSetzen. The bar itself holds the progress value
 * and fortschritt reads it back from there, so no second copy has to be kept in step.
 */
#include "common/TfrmValdrix_Splash.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The picture: a drawn tube over the program's name, so the window needs no image file.
QPixmap bild()
{
    QPixmap pm(360, 150);
    pm.fill(QColor(20, 24, 40));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Glass bulb with a glowing heater.
    p.setPen(QPen(QColor(180, 190, 210), 2));
    p.setBrush(QColor(60, 70, 100, 160));
    p.drawRoundedRect(QRectF(30, 20, 60, 100), 28, 28);
    p.setBrush(QColor(255, 140, 30));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(60, 85), 10, 6);
    p.setPen(QPen(QColor(200, 200, 200), 2));
    for (int x : {45, 55, 65, 75})
        p.drawLine(x, 120, x, 135);
    QFont f(QStringLiteral("Arial"), 20, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(110, 30, 240, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Valdrix"));
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.drawText(QRectF(110, 70, 240, 40), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               QStringLiteral("professional tube testing system"));
    return pm;
}
} // namespace

TfrmValdrix_Splash::TfrmValdrix_Splash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfrmValdrix_Splash"));
    setWindowTitle(QStringLiteral("Valdrix professional tube testing system"));
    auto *lay = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgBild"));
    picture->setPixmap(bild());
    lay->addWidget(picture);
    auto *text = new QLabel(QStringLiteral("starting ... please wait"), this);
    text->setObjectName(QStringLiteral("labStart"));
    text->setAlignment(Qt::AlignCenter);
    lay->addWidget(text);
    m_fortschritt = new QProgressBar(this);
    m_fortschritt->setObjectName(QStringLiteral("ProgressBar1"));
    m_fortschritt->setRange(0, 100);
    m_fortschritt->setValue(0);
    lay->addWidget(m_fortschritt);
    // The size must be settled before the move below, because rect().center() is taken from it.
    adjustSize();
    // Without a screen the window keeps its default position. availableGeometry leaves out panels
    // and task bars, so the centre is that of the usable area.
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TfrmValdrix_Splash::fortschrittSetzen(int wert)
{
    // QProgressBar ignores a value outside its range, so 120 leaves the bar where it was.
    m_fortschritt->setValue(wert);
}

int TfrmValdrix_Splash::fortschritt() const
{
    return m_fortschritt->value();
}

void TfrmValdrix_Splash::changeEvent(QEvent *e)
{
    // Activating the picture brings the application to the front.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        raise();
    // The base class gets the event in either case, so its own handling of window changes is kept.
    QWidget::changeEvent(e);
}
