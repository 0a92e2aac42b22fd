/*
 * Lets one process per product and folder hold a lock file, and gives the holder a local server
 * through which later starts hand it short messages. pruefen takes the lock before it touches the
 * server, because it clears away whatever has the server's name. Each connection fills its own
 * NachrichtenPuffer, whose bytes go out as one signal after the peer hangs up. senden needs no
 * instance and finds the server by serverName alone, so both sides must pass the same product and
 * folder.
 */
#include "platform/einzelinstanz.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <memory>

namespace {
// A run of characters other than letters and digits becomes one underscore: "Rohr & Co. 2" gives
// "Rohr_Co_2".
QString dateiName(const QString &produkt)
{
    QString s;
    for (QChar c : produkt) {
        if (c.isLetterOrNumber())
            s += c;
        else if (!s.endsWith(QLatin1Char('_')))
            s += QLatin1Char('_');
    }
    return s;
}
} // namespace

EinzelInstanz::EinzelInstanz(const QString &produkt, const QString &ordner, QObject *parent)
    : QObject(parent), m_produkt(produkt), m_ordner(ordner),
      m_sperre(QDir(ordner).filePath(QLatin1Char('.') + dateiName(produkt) + QStringLiteral(".lock")))
{
    // The lock holds as long as the process lives; a dead holder's lock is stale at once.
    m_sperre.setStaleLockTime(0);
}

EinzelInstanz::~EinzelInstanz()
{
    freigeben();
}

void EinzelInstanz::freigeben()
{
    // The server closes while the lock is still held: a new start that gets the lock opens a
    // server of the same name, which a later close here could disturb.
    if (m_server)
        m_server->close();
    if (m_sperre.isLocked())
        m_sperre.unlock();
}

QString EinzelInstanz::sperrDatei() const
{
    return QDir(m_ordner).filePath(QLatin1Char('.') + dateiName(m_produkt) + QStringLiteral(".lock"));
}

QString EinzelInstanz::serverName(const QString &produkt, const QString &ordner)
{
    const QByteArray schluessel = QFileInfo(ordner).absoluteFilePath().toUtf8();
    const QString kurz = QString::fromLatin1(QCryptographicHash::hash(schluessel, QCryptographicHash::Sha1).toHex().left(12));
    return dateiName(produkt) + QLatin1Char('-') + kurz;
}

bool EinzelInstanz::pruefen()
{
    if (!m_sperre.tryLock(0)) {
        // Only a lock held by another process makes a second start. With another error, such as a
        // folder without write permission, the program runs on without lock or server.
        m_zweitstart = m_sperre.error() == QLockFile::LockFailedError;
        return !m_zweitstart;
    }
    m_zweitstart = false;
    const QString name = serverName(m_produkt, m_ordner);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a server of that name can only be a leftover of a crash.
    QLocalServer::removeServer(name);
    if (m_server->listen(name)) {
        connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket *s = m_server->nextPendingConnection()) {
                // A message is everything the peer writes before it hangs up, within the
                // bound; the socket itself buffers no more than that either.
                s->setReadBufferSize(NachrichtenPuffer::kHoechstens + 1);
                auto puffer = std::make_shared<NachrichtenPuffer>();
                const auto lesen = [s, puffer] {
                    // platz() stays above 0 until the overflow, so each read can progress: after
                    // 64 kept bytes it asks for 1 more, and that byte drops the connection.
                    while (!puffer->verworfen() && s->bytesAvailable() > 0)
                        if (!puffer->anhaengen(s->read(puffer->platz())))
                            s->abort();
                };
                connect(s, &QLocalSocket::readyRead, s, lesen);
                connect(s, &QLocalSocket::disconnected, this, [this, s, puffer, lesen] {
                    // Bytes may still wait in the socket when the peer hangs up.
                    lesen();
                    s->deleteLater();
                    if (!puffer->verworfen())
                        emit nachrichtErhalten(puffer->daten());
                });
            }
        });
    }
    return true;
}

bool NachrichtenPuffer::anhaengen(const QByteArray &teil)
{
    if (m_verworfen)
        return false;
    if (teil.size() > kHoechstens - m_daten.size()) {
        m_verworfen = true;
        m_daten.clear();
        return false;
    }
    m_daten.append(teil);
    return true;
}

bool EinzelInstanz::senden(const QString &produkt, const QString &ordner, const QByteArray &nachricht, int wartenMs)
{
    QLocalSocket s;
    s.connectToServer(serverName(produkt, ordner));
    // wartenMs bounds the connect and the write separately; true says only that a connection was
    // made.
    if (!s.waitForConnected(wartenMs))
        return false;
    s.write(nachricht);
    s.waitForBytesWritten(wartenMs);
    s.disconnectFromServer();
    return true;
}
