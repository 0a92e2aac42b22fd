#pragma once
// Takes the addresses and files the desktop would open (QDesktopServices), so that no
// browser, mail program or viewer starts during a test; they are kept in urls.
#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace TestHilfen {

class DesktopFaenger : public QObject {
    Q_OBJECT
public:
    explicit DesktopFaenger(QStringList schemata = {"http", "https", "mailto", "file"}) : m_schemata(std::move(schemata))
    {
        for (const QString &s : std::as_const(m_schemata))
            QDesktopServices::setUrlHandler(s, this, "oeffnen");
    }
    ~DesktopFaenger() override
    {
        for (const QString &s : std::as_const(m_schemata))
            QDesktopServices::unsetUrlHandler(s);
    }
    QList<QUrl> urls;
public slots:
    void oeffnen(const QUrl &u) { urls.append(u); }

private:
    QStringList m_schemata;
};

} // namespace TestHilfen
