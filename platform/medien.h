#pragma once
// Sound playing and the camera run on Qt Multimedia, which brings the sound server's
// client and the sound codec libraries along. That part lives in a module of its own
// beside the programs (platform/medienmodul), loaded at the first sound or camera use, so
// a start-up that plays nothing and captures nothing maps none of those libraries. Without
// the module nothing plays and there is no camera, as on a machine without a media backend.
#include <QImage>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace Medien {

// The camera as the module drives it (the first video input is driver 0, a QCamera in a
// capture session, frames from a video sink). Plain C++ on both sides of the module.
class Kamera {
public:
    virtual ~Kamera() = default;
    // Connects the chosen input; false when there is none or it fails.
    virtual bool verbinden() = 0;
    virtual void trennen() = 0;
    // The current frame; null when there is none.
    virtual QImage standbild() const = 0;
    virtual void vorschauSetzen(bool an) = 0;
    virtual QStringList eingaenge() const = 0;
    virtual int eingang() const = 0;
    virtual bool eingangWaehlen(int n) = 0;
    virtual QStringList formate() const = 0;
    virtual int format() const = 0;
    virtual bool formatWaehlen(int n) = 0;

    // Set by the user of the camera: a preview frame (while the preview is on); the camera
    // failed or went away.
    std::function<void(const QImage &)> bild;
    std::function<void(const QString &)> fehler;
};

// The module's entry points, looked up by these names.
using AbspielenFn = void (*)(const QString &datei); // plays a WAV file, returns at once
using KameraFn = Kamera *(*)();                     // a new camera, owned by the caller
inline constexpr const char *kAbspielen = "valdrixMedienAbspielen";
inline constexpr const char *kKamera = "valdrixMedienKamera";

// The module file: in the program's folder, or in the folder a test set (the tests run
// from a folder of their own).
QString modulDatei();
void ordnerSetzen(const QString &ordner);

// Loads the module at the first call (and again after the folder changed); null when it
// cannot be loaded. The module is never unloaded: sounds still playing live in it.
AbspielenFn abspielen();
std::unique_ptr<Kamera> kamera();

} // namespace Medien
