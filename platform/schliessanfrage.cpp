/*
 * Takes close events for one chosen window out of Qt's event path while a modal window blocks it,
 * and closes the widget directly. The handler is hooked in at the first call of immerZustellen()
 * and passes on whatever does not fit.
 */
#include "platform/schliessanfrage.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface_p.h>

namespace {

// Sees every event of the window system before Qt hands it to the windows.
class Zusteller : public QWindowSystemEventHandler {
public:
    // Becomes null when the widget is destroyed; close events then take Qt's usual way.
    QPointer<QWidget> fenster;

    bool sendEvent(QWindowSystemInterfacePrivate::WindowSystemEvent *e) override
    {
        if (e->type == QWindowSystemInterfacePrivate::Close && fenster) {
            auto *c = static_cast<QWindowSystemInterfacePrivate::CloseEvent *>(e);
            QWindow *ziel = c->window.data();
            if (ziel && ziel == fenster->windowHandle() && blockiert(ziel)) {
                c->eventAccepted = fenster->close();
                return true;
            }
        }
        return QWindowSystemEventHandler::sendEvent(e);
    }

private:
    static bool blockiert(const QWindow *ziel)
    {
        const QWindow *modal = QGuiApplication::modalWindow();
        // Windows that belong to the modal one, also as transients, are not blocked by it.
        return modal && modal != ziel && !modal->isAncestorOf(ziel, QWindow::IncludeTransients);
    }
};

Zusteller &zusteller()
{
    static Zusteller z;
    return z;
}

} // namespace

namespace SchliessAnfrage {

void immerZustellen(QWidget *fenster)
{
    static bool installiert = false;
    // Later calls just exchange the window served.
    if (!installiert) {
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(&zusteller());
        installiert = true;
    }
    zusteller().fenster = fenster;
}

} // namespace SchliessAnfrage
