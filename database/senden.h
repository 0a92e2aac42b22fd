#pragma once
// Sending the tube table: the count of records marked as changed, the zip file and the
// hand-over of a mail with attachments to the operator's mail program.
#include <QString>
#include <QStringList>

// The records of the table whose field 108 (the changed mark) reads exactly "ja"; deleted
// records are not counted. 0 when the table does not open (the engine's message shown).
int GeaenderteSaetzeZaehlen(const QString &tabelle);

// Packs the table file as the only member (without its folder, highest compression) into
// a new archive, replacing an old one. False with a reason when it cannot.
bool TabelleZippen(const QString &tabelle, const QString &archiv, QString *fehler = nullptr);

// The failure text of the last SendEmail (not cleared by a success).
QString &MapiFehlertext();

// Hands a mail to the desktop's mail program (xdg-email, started with an argument list):
// recipients of the To list, then the CC and BCC lists, subject, body and attachments.
// Without To recipients the mail program shows its dialog (it always does here). True
// when the mail program took the mail; false when there is none (MapiFehlertext
// unchanged) or it refused or failed ("Fehler Mapi SendEmail dialog=1" / "dialog=0").
// A null list pointer is an absent list.
bool SendEmail(const QStringList *an, const QStringList *cc, const QStringList *bcc, const QString &betreff,
               const QString &text, const QStringList *anlagen, int dialog);
