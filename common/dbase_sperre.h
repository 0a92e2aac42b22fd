#pragma once
// Record locks between workstations: a small tagged value file "<table>_<n>.dsp" next to
// the table with the operator and the date. Advisory: the engine does not look at them.
// The switches and the refused flag live in dbase() (common/dbase.h).
#include <QString>

// 1 multi-user mode is off; 0 the lock is now held by this operator; -1 another operator
// holds today's lock, or a lock that cannot be read (its holder unknown, shown as "?");
// -2 this operator already holds today's lock; -3 the lock file cannot be written, or the
// operator stopped waiting for the table lock (refused flag set, the record must stay
// read-only). A new lock file takes the read and write permissions of its folder, so every
// account that shares the folder reads it.
int MultiUserDatensatzSperren(const QString &tabelle, int satz, const QString &bediener);
// 1 multi-user mode is off; 2 the last lock attempt was refused (nothing removed); 0 the
// lock file was removed; -1 there was none or it cannot be removed.
int MultiUserDatensatzFreigeben(const QString &tabelle, int satz, const QString &bediener);

// Looks only, takes nothing and shows nothing: true when multi-user mode is on and another
// operator holds today's lock of the record, or a lock that cannot be read.
bool DatensatzFremdGesperrt(const QString &tabelle, int satz, const QString &bediener);

// The lock file of a record: the table's path as it is on disk without a trailing ".dbf"
// (any case), "_", the record number and ".dsp".
QString SperrdateiName(const QString &tabelle, int satz);

// Takes message texts 924..926 into the lock routines (after the language is applied).
void SperrTexteUebernehmen();

// End of the database program: deletes every lock file ("*.dsp") of the folder whose date
// is not today, whoever wrote it; one that cannot be read has no date and goes too. Files
// that cannot be opened or deleted stay. The folder may end with a separator.
void MultiUserSperrenAufraeumen(const QString &ordner);
