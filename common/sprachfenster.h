#pragma once
// Applies the control records of a language file to the windows of the running program.
//
// A window is found by its objectName, which is its class name ("TfrmHaupt"); the
// language file names it by its component name ("frmHaupt"), so a leading "T" is
// ignored, and case never counts. A control is found among the window's objects by its
// objectName (case ignored). Its kind is the dynamic property "vclKlasse" when the
// control sets one (controls of our own that stand for a VCL class, or a standard Qt
// control that must answer one kind only); otherwise it follows from its Qt type
// through the table in sprachfenster.cpp (docs/code.md, "Texts and language files").
#include "common/sprachdatei.h"

class QObject;
class QWidget;

// Name of the dynamic property that states a control's kind word.
inline const char *vclKlasseEigenschaft() { return "vclKlasse"; }

// True when the object answers the kind word (a kind word of SprachArtWoerter()).
bool PasstZuArt(const QObject *objekt, const QString &art);

class FensterSprachZiel : public SprachZiel {
public:
    bool fensterVorhanden(const QString &form) override;
    void anwenden(const QString &form, const QString &komponente, const QString &art, const QString &text,
                  bool listeLeeren) override;

    static QWidget *fensterSuchen(const QString &form);
    static QObject *komponenteSuchen(QWidget *fenster, const QString &name);
};

// The records a language file can address on a window, each with the text the window shows
// now (a list kind gives one record a line, in order): what a translation is made from and
// checked against. The window and the parts that wait for their first use are built first.
// Named objects of Qt's own ("qt_" names) are left out; a caption record ("TForm") is given
// only when the window's title starts with the program title, as such a record sets it.
QList<SprachEintrag> SprachEintraegeDesFensters(QWidget *fenster);
