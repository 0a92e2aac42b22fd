#pragma once
// The outside addresses the tube windows open, in one place: the tube-data web site (its
// pages are "<site>/tubes/tube_<name>.html"), the web search (the name is appended to
// its query key "#q=") and the default base of the data-book documents (an operator's own
// base is kept in "UVLink.dat").
#include <QString>

inline QString RoehrenWebseiteBasis() { return QStringLiteral("https://tubedata.valdrix.de"); }
inline QString WebsucheAdresse() { return QStringLiteral("https://www.google.com/search?q=#q="); }
inline QString DatenbuchStandardBasis() { return QStringLiteral("https://datenbuch.valdrix.de/"); }
