// The module of the programs that runs on Qt Multimedia (platform/medien.h): playing a
// sound file and the camera. Loaded at the first sound or camera use.
#include "platform/medien.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>

namespace {

// Runs a QCamera through a capture session into a video sink. verbinden() creates and starts the
// camera, trennen() undoes that, and without a camera the format calls answer with an empty list,
// -1 or false.
class QtKamera : public Medien::Kamera {
public:
    QtKamera()
    {
        m_sitzung.setVideoSink(&m_senke);
        QObject::connect(&m_senke, &QVideoSink::videoFrameChanged, &m_kontext, [this](const QVideoFrame &f) {
            // Kept with the preview off too, because standbild() makes its picture from the latest
            // frame.
            m_frame = f;
            if (m_vorschau && bild)
                bild(f.toImage());
        });
        QObject::connect(&m_geraete, &QMediaDevices::videoInputsChanged, &m_kontext, [this] {
            if (!m_kamera)
                return;
            // The list of inputs changes for other devices as well, so the loss is reported only
            // when the id of the camera in use is no longer in it.
            const QByteArray id = m_kamera->cameraDevice().id();
            for (const QCameraDevice &d : QMediaDevices::videoInputs())
                if (d.id() == id)
                    return;
            if (fehler)
                fehler(QStringLiteral("vanished"));
        });
    }
    ~QtKamera() override { trennen(); }

    bool verbinden() override
    {
        const QList<QCameraDevice> eingaenge = QMediaDevices::videoInputs();
        if (eingaenge.isEmpty())
            return false;
        // Inputs may have gone since the choice: with 3 remembered and two inputs left, index 1 is
        // used.
        m_eingang = std::clamp(m_eingang, 0, int(eingaenge.size()) - 1);
        m_kamera = std::make_unique<QCamera>(eingaenge.at(m_eingang));
        QObject::connect(m_kamera.get(), &QCamera::errorOccurred, &m_kontext, [this](QCamera::Error e, const QString &text) {
            if (e != QCamera::NoError && fehler)
                fehler(text);
        });
        m_sitzung.setCamera(m_kamera.get());
        m_kamera->start();
        // An error already present after start() makes the call fail; one that comes later reaches
        // the user through fehler.
        if (m_kamera->error() != QCamera::NoError) {
            trennen();
            return false;
        }
        return true;
    }
    void trennen() override
    {
        if (m_kamera) {
            m_kamera->stop();
            m_sitzung.setCamera(nullptr);
            m_kamera.reset();
        }
        // Without this standbild() would go on returning the last picture of the closed camera.
        m_frame = QVideoFrame();
    }
    QImage standbild() const override { return m_frame.isValid() ? m_frame.toImage() : QImage(); }
    void vorschauSetzen(bool an) override { m_vorschau = an; }
    QStringList eingaenge() const override
    {
        QStringList namen;
        for (const QCameraDevice &d : QMediaDevices::videoInputs())
            namen << d.description();
        return namen;
    }
    int eingang() const override { return m_eingang; }
    bool eingangWaehlen(int n) override
    {
        if (n < 0 || n >= QMediaDevices::videoInputs().size())
            return false;
        // A refused number has returned above and leaves the running camera alone; from here the
        // old one is closed, even if the new one then fails to start.
        trennen();
        m_eingang = n;
        return verbinden();
    }
    QStringList formate() const override
    {
        QStringList t;
        if (!m_kamera)
            return t;
        for (const QCameraFormat &f : m_kamera->cameraDevice().videoFormats())
            t << QStringLiteral("%1 x %2, %3 fps").arg(f.resolution().width()).arg(f.resolution().height()).arg(f.maxFrameRate());
        return t;
    }
    int format() const override
    {
        if (!m_kamera)
            return -1;
        // indexOf() gives -1 as well when the camera's current format is not in the device's list.
        return int(m_kamera->cameraDevice().videoFormats().indexOf(m_kamera->cameraFormat()));
    }
    bool formatWaehlen(int n) override
    {
        if (!m_kamera)
            return false;
        const QList<QCameraFormat> f = m_kamera->cameraDevice().videoFormats();
        if (n < 0 || n >= f.size())
            return false;
        m_kamera->setCameraFormat(f.at(n));
        return true;
    }

private:
    // The receiver of the connections above: they end with the camera.
    QObject m_kontext;
    QMediaDevices m_geraete;
    QMediaCaptureSession m_sitzung;
    QVideoSink m_senke;
    std::unique_ptr<QCamera> m_kamera;
    QVideoFrame m_frame;
    int m_eingang = 0;
    bool m_vorschau = false;
};

} // namespace

extern "C" {

// Found by the text in kAbspielen; C linkage keeps the symbol name unmangled, so both spellings
// have to match.
Q_DECL_EXPORT void valdrixMedienAbspielen(const QString &datei)
{
    if (!qApp)
        return;
    // The effect lives until it has played or failed; nobody waits for it.
    auto *ton = new QSoundEffect(qApp);
    QObject::connect(ton, &QSoundEffect::statusChanged, ton, [ton] {
        // The effect is still sending its signal here, so it is deleted later from the event loop
        // and not at once.
        if (ton->status() == QSoundEffect::Error)
            ton->deleteLater();
    });
    QObject::connect(ton, &QSoundEffect::playingChanged, ton, [ton] {
        if (!ton->isPlaying())
            ton->deleteLater();
    });
    ton->setSource(QUrl::fromLocalFile(datei));
    ton->play();
}

// Medien::kamera() puts the plain pointer into a unique_ptr, which deletes the object through
// Kamera's virtual destructor.
Q_DECL_EXPORT Medien::Kamera *valdrixMedienKamera()
{
    return new QtKamera;
}

} // extern "C"
