#include "platform/webcam.h"

#include <QCamera>
#include <QCameraDevice>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace Webcam {

namespace {
QString &standbildDatei()
{
    static QString datei;
    return datei;
}
} // namespace

int BackendPruefen(const QStringList &pluginOrdner, const QString &wahl)
{
    QStringList plugins;
    for (const QString &o : pluginOrdner)
        plugins += QDir(QDir(o).filePath(QStringLiteral("multimedia"))).entryList(QDir::Files);
    if (plugins.isEmpty())
        return 2;
    if (wahl.isEmpty())
        return 0;
    for (const QString &p : std::as_const(plugins))
        if (p.contains(wahl, Qt::CaseInsensitive))
            return 0;
    return 3;
}

int BackendPruefen()
{
    return BackendPruefen(QCoreApplication::libraryPaths(), qEnvironmentVariable("QT_MEDIA_BACKEND"));
}

QString Standbild()
{
    return standbildDatei().isEmpty() ? qEnvironmentVariable("VALDRIX_WEBCAM_BILD") : standbildDatei();
}

void StandbildSetzen(const QString &datei)
{
    standbildDatei() = datei;
}

} // namespace Webcam

namespace {

// One picture file as the camera: connected when it decodes.
class StandbildQuelle : public BildQuelle {
public:
    StandbildQuelle(const QString &datei, QObject *parent) : BildQuelle(parent), m_datei(datei) {}
    bool verbinden() override
    {
        QImageReader leser(m_datei);
        m_bild = leser.read();
        return !m_bild.isNull();
    }
    bool trennen() override
    {
        m_bild = QImage();
        return true;
    }
    QImage standbild() const override { return m_bild; }
    void vorschauSetzen(bool an) override
    {
        if (an && !m_an && !m_bild.isNull())
            emit bild(m_bild);
        m_an = an;
    }

private:
    QString m_datei;
    QImage m_bild;
    bool m_an = false;
};

// The camera through Qt Multimedia.
class KameraQuelle : public BildQuelle {
public:
    explicit KameraQuelle(QObject *parent) : BildQuelle(parent)
    {
        m_sitzung.setVideoSink(&m_senke);
        connect(&m_senke, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &f) {
            m_frame = f;
            if (m_vorschau)
                emit bild(f.toImage());
        });
        connect(&m_geraete, &QMediaDevices::videoInputsChanged, this, [this] {
            if (!m_kamera)
                return;
            const QByteArray id = m_kamera->cameraDevice().id();
            for (const QCameraDevice &d : QMediaDevices::videoInputs())
                if (d.id() == id)
                    return;
            emit fehler(QStringLiteral("vanished"));
        });
    }
    ~KameraQuelle() override { trennen(); }

    bool verbinden() override
    {
        const QList<QCameraDevice> eingaenge = QMediaDevices::videoInputs();
        if (eingaenge.isEmpty())
            return false;
        m_eingang = std::clamp(m_eingang, 0, int(eingaenge.size()) - 1);
        m_kamera = std::make_unique<QCamera>(eingaenge.at(m_eingang));
        connect(m_kamera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error e, const QString &text) {
            if (e != QCamera::NoError)
                emit fehler(text);
        });
        m_sitzung.setCamera(m_kamera.get());
        m_kamera->start();
        if (m_kamera->error() != QCamera::NoError) {
            trennen();
            return false;
        }
        return true;
    }
    bool trennen() override
    {
        if (m_kamera) {
            m_kamera->stop();
            m_sitzung.setCamera(nullptr);
            m_kamera.reset();
        }
        m_frame = QVideoFrame();
        return true;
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
    QMediaDevices m_geraete;
    QMediaCaptureSession m_sitzung;
    QVideoSink m_senke;
    std::unique_ptr<QCamera> m_kamera;
    QVideoFrame m_frame;
    int m_eingang = 0;
    bool m_vorschau = false;
};

} // namespace

std::unique_ptr<BildQuelle> BildQuelleErzeugen()
{
    const QString datei = Webcam::Standbild();
    if (!datei.isEmpty())
        return std::make_unique<StandbildQuelle>(datei, nullptr);
    return std::make_unique<KameraQuelle>(nullptr);
}
