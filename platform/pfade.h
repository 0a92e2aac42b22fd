#pragma once
// Stored paths keep the Windows forms the files use: ".\" for the program folder,
// "\" as separator and a trailing "\" on folders. These helpers convert between that
// stored form and native paths, and find files whatever the case of their names,
// since the same file is spelt in several cases across the programs and their files.
#include <QString>

namespace Pfade {

// Stored form to native path. A leading ".\" (or ".") is resolved against basisOrdner
// (the program folder); "\" becomes "/"; a drive letter ("C:\x") is dropped, so the rest
// is taken from the root. A trailing separator is kept.
QString nachNativ(const QString &gespeichert, const QString &basisOrdner);

// Native path to stored form: below basisOrdner it becomes ".\..."; "/" becomes "\".
// istOrdner adds the trailing "\".
QString nachGespeichert(const QString &nativ, const QString &basisOrdner, bool istOrdner);

// The existing file or folder whose path equals pfad apart from the case of its
// components; pfad itself when it exists as spelt or nothing matches.
QString finden(const QString &pfad);

// finden(ordner + "/" + name): the convenient form for a file in a known folder.
QString inOrdner(const QString &ordner, const QString &name);

} // namespace Pfade
