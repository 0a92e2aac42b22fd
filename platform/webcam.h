#pragma once
// Video capture for the webcam photo: a frame source that gives preview frames and a
// still picture. The camera source runs on Qt Multimedia in the media module
// (platform/medien.h), loaded when the first camera source is made; the still source
// shows one picture file and serves machines without a camera and the tests.
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace Webcam {

// Whether Qt Multimedia can capture here: 0 yes; 2 no media backend plugin in any of the
// plugin folders ("multimedia" below each); 3 the backend chosen by QT_MEDIA_BACKEND is
// not among them. Without arguments the library paths and the environment are checked,
// and a missing media module counts as 2.
int BackendPruefen();
int BackendPruefen(const QStringList &pluginOrdner, const QString &wahl);

// The picture file of the still source: set by a test, else the environment setting
// VALDRIX_WEBCAM_BILD; empty means the camera.
QString Standbild();
void StandbildSetzen(const QString &datei);

} // namespace Webcam

class BildQuelle : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Connects the source (driver); false when it cannot.
    virtual bool verbinden() = 0;
    // Disconnects; false when the source refuses.
    virtual bool trennen() = 0;
    // The current frame; null when there is none.
    virtual QImage standbild() const = 0;
    // Preview frames on or off.
    virtual void vorschauSetzen(bool an) = 0;
    // The video inputs to choose from (the source dialog), the chosen one, and the choice.
    virtual QStringList eingaenge() const { return {}; }
    virtual int eingang() const { return 0; }
    virtual bool eingangWaehlen(int) { return false; }
    // The formats of the input (the format dialog), the chosen one, and the choice.
    virtual QStringList formate() const { return {}; }
    virtual int format() const { return -1; }
    virtual bool formatWaehlen(int) { return false; }

signals:
    // A preview frame.
    void bild(const QImage &bild);
    // The source failed or went away.
    void fehler(const QString &text);
};

// The still source when one is set, else the camera source.
std::unique_ptr<BildQuelle> BildQuelleErzeugen();
