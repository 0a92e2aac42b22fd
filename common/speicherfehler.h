#pragma once
// The line shown when a settings or data file cannot be written.
#include <QString>

// By the file's name: a fixed English text, not one of the numbered message texts.
inline QString SpeicherFehlerText(const QString &dateiname)
{
    return QStringLiteral("error: cannot save file '") + dateiname + QStringLiteral("', write protected?");
}
