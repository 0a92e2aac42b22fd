#pragma once
// The table tool: the commands as functions, so tests run them without a process.
#include <QStringList>
#include <QTextStream>

// Runs one command line (without the program name); output and errors go to the streams.
// 0 on success, 1 on a failure, 2 on a usage error.
int DbfToolAusfuehren(const QStringList &argumente, QTextStream &aus, QTextStream &fehler);

// One CSV line split at ';' (quotes '"' group, "" inside quotes is a quote).
QStringList CsvZeileTeilen(const QString &zeile);
QString CsvFeld(const QString &text);
