#pragma once
// Where the pictures of a tube and its socket are found below the program folder:
// "tubepictures" (tube photos named after the tube, ".jpg", and the placeholder
// "nopicture.jpg"), "Sockel" (socket photos) and "Fassungen" (socket drawings).
#include <QImage>
#include <QString>
#include <QStringList>

inline const QString kRoehrenbildOrdner = QStringLiteral("tubepictures");
inline const QString kSockelfotoOrdner = QStringLiteral("Sockel");
inline const QString kFassungsbildOrdner = QStringLiteral("Fassungen");
inline const QString kKeinBild = QStringLiteral("nopicture.jpg");

// Sets the picture-folder flags of roehrenDb() from the folders that exist below the
// program folder (start-up of the tester program).
void BilderOrdnerFeststellen(const QString &programmordner);

// The tube picture candidates in the folder, in the order they are tried: those from the
// name asked for, then those from the name of the record loaded: the name with every "/"
// as "-", then as "_", then (with mitUnterstrich, the record editor's search) the first
// form with every blank as "_", then (when the first form holds a blank) its part before
// the first blank, each with ".jpg". An empty name gives none.
QStringList RoehrenbildKandidaten(const QString &ordner, const QString &gesucht, const QString &name,
                                  bool mitUnterstrich = false);

// The first candidate that exists and holds a readable picture; empty when none does.
// With bild, the picture as read (the caller shows it without reading the file again).
QString RoehrenbildFinden(const QString &ordner, const QString &gesucht, const QString &name,
                          bool mitUnterstrich = false, QImage *bild = nullptr);

// A socket's picture name as its photo and drawing are stored: every "bmp" as "jpg".
QString SockelbildJpgName(const QString &sockelbildName);

// The picture in the file; a null image when the file is missing or does not decode (a
// picture that does not decode counts as missing).
QImage BildLesen(const QString &pfad);
// True when the file exists and holds a picture that decodes.
bool BildLesbar(const QString &pfad);
