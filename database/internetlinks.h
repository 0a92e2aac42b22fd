#pragma once
// The web links file "Valdrix_Links.dat" in the common settings folder: a tagged value
// file of exactly ten texts, link 1 to link 10; and what a link may open.
#include <QString>
#include <QStringList>

constexpr int kLinkAnzahl = 10;

// The ten links of the file; what is missing or cannot be read is an empty text.
QStringList LinksLesen(const QString &pfad);
// Writes the ten links whole or not at all; false when the file could not be written.
bool LinksSchreiben(const QString &pfad, const QStringList &links);

// The address a link text opens: an http or https address as it stands, a text beginning
// with "www." as an http address; empty (nothing opens) for two characters or fewer and
// for anything else (files, other schemes).
QString LinkZiel(const QString &text);
