#pragma once
// Single-instance guard of a program: a lock file in the program folder marks the
// running instance, and a local server named after the product (and the folder) lets
// a later instance or another program of the folder talk to it (bring it to the front,
// hand a file over).
#include <QByteArray>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// What one connection to the server may bring: the messages between the programs are a
// few bytes ("zeigen", "F3"). The bytes are taken up to the bound; a peer that sends
// more is dropped with nothing delivered, so no local client can make the program buffer
// or copy without end.
class NachrichtenPuffer {
public:
    static constexpr qsizetype kHoechstens = 64;

    // Appends what arrived; false (and nothing kept) once the message is longer than the
    // bound. After that the connection counts as dropped.
    bool anhaengen(const QByteArray &teil);
    bool verworfen() const { return m_verworfen; }
    // Bytes still welcome before the bound is passed (one more shows the overflow).
    qsizetype platz() const { return m_verworfen ? 0 : kHoechstens + 1 - m_daten.size(); }
    const QByteArray &daten() const { return m_daten; }

private:
    QByteArray m_daten;
    bool m_verworfen = false;
};

class EinzelInstanz : public QObject {
    Q_OBJECT
public:
    // produkt names the lock file and the server; ordner is the program folder.
    EinzelInstanz(const QString &produkt, const QString &ordner, QObject *parent = nullptr);
    ~EinzelInstanz() override;

    // Takes the lock and opens the server. False when another instance of the folder
    // holds the lock already (this one is then the second start and opens no server).
    // A lock left behind by an instance that died is taken over.
    bool pruefen();
    bool istZweitstart() const { return m_zweitstart; }
    // The instance is finishing: the lock and the server go now, so that a new start is
    // the first again.
    void freigeben();

    QString sperrDatei() const;
    // The name of the local server of a product and folder.
    static QString serverName(const QString &produkt, const QString &ordner);

    // Sends a message to the running instance; false when none answers.
    static bool senden(const QString &produkt, const QString &ordner, const QByteArray &nachricht, int wartenMs = 1000);

signals:
    // A message from another process (one per connection, read up to its end, at most
    // NachrichtenPuffer::kHoechstens bytes; a longer one is dropped undelivered).
    void nachrichtErhalten(const QByteArray &nachricht);

private:
    QString m_produkt;
    QString m_ordner;
    QLockFile m_sperre;
    std::unique_ptr<QLocalServer> m_server;
    bool m_zweitstart = false;
};
