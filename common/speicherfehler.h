#pragma once
// The line shown when a settings or data file cannot be written.
#include <QString>

#include <cerrno>
#include <cstring>

// By the file's name: a fixed English text, not one of the numbered message texts.
inline QString SpeicherFehlerText(const QString &dateiname)
{
    return QStringLiteral("error: cannot save file '") + dateiname + QStringLiteral("', write protected?");
}

// The cause of a failed write as the operator reads it, from its errno: a full disk (or
// quota, or file size limit), no write right, or the system's own text.
inline QString SpeicherFehlerGrund(int fehlerNummer)
{
    switch (fehlerNummer) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return QString::fromUtf8("Datenträger voll");
    case EACCES:
    case EPERM:
    case EROFS:
        return QString::fromUtf8("kein Schreibrecht");
    case 0:
        return QString::fromUtf8("Schreibfehler");
    default:
        return QString::fromLocal8Bit(std::strerror(fehlerNummer));
    }
}
