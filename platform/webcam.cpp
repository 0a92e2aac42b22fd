/*
 * Checks whether a camera backend is present and makes the frame source, which is either one
 * picture file or the camera from the media module. The choice is made once, when the source is
 * created, from the picture set in the program or the environment. Both sources share one
 * interface: connect first, then read stills or switch the preview on, whose frames arrive as
 * signals.
 */
#include "platform/webcam.h"

#include "platform/medien.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace Webcam {

namespace {
QString &standbildDatei()
{
    static QString datei;
    return datei;
}
} // namespace

// Only file names are compared, no plugin is loaded. An empty choice accepts any file found, and
// the choice may be any part of a name in either case: "FFmpeg" matches "libffmpegmediaplugin.so".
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
    // The camera code itself is in the media module: without it no backend can be reached.
    if (!QFileInfo(Medien::modulDatei()).isFile())
        return 2;
    return BackendPruefen(QCoreApplication::libraryPaths(), qEnvironmentVariable("QT_MEDIA_BACKEND"));
}

QString Standbild()
{
    // An empty set value gives way to the environment, so clearing it does not by itself select
    // the camera.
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
        // The file is read anew at each connect, so a changed picture shows up after reconnecting.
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
        // One frame is sent when the preview goes from off to on; a repeated call with true sends
        // nothing.
        if (an && !m_an && !m_bild.isNull())
            emit bild(m_bild);
        m_an = an;
    }

private:
    QString m_datei;
    QImage m_bild;
    bool m_an = false;
};

// The camera through Qt Multimedia, in the media module loaded at the first camera use;
// without the module there is no camera to connect.
class KameraQuelle : public BildQuelle {
public:
    explicit KameraQuelle(QObject *parent) : BildQuelle(parent), m_kamera(Medien::kamera())
    {
        if (!m_kamera)
            return;
        // The callbacks capture this object, which owns the camera and so outlives it.
        m_kamera->bild = [this](const QImage &b) { emit bild(b); };
        m_kamera->fehler = [this](const QString &text) { emit fehler(text); };
    }

    bool verbinden() override { return m_kamera && m_kamera->verbinden(); }
    bool trennen() override
    {
        if (m_kamera)
            m_kamera->trennen();
        // With no camera there is nothing to release, which also counts as disconnected.
        return true;
    }
    QImage standbild() const override { return m_kamera ? m_kamera->standbild() : QImage(); }
    void vorschauSetzen(bool an) override
    {
        if (m_kamera)
            m_kamera->vorschauSetzen(an);
    }
    QStringList eingaenge() const override { return m_kamera ? m_kamera->eingaenge() : QStringList(); }
    int eingang() const override { return m_kamera ? m_kamera->eingang() : 0; }
    bool eingangWaehlen(int n) override { return m_kamera && m_kamera->eingangWaehlen(n); }
    QStringList formate() const override { return m_kamera ? m_kamera->formate() : QStringList(); }
    int format() const override { return m_kamera ? m_kamera->format() : -1; }
    bool formatWaehlen(int n) override { return m_kamera && m_kamera->formatWaehlen(n); }

private:
    std::unique_ptr<Medien::Kamera> m_kamera;
};

} // namespace

std::unique_ptr<BildQuelle> BildQuelleErzeugen()
{
    const QString datei = Webcam::Standbild();
    if (!datei.isEmpty())
        return std::make_unique<StandbildQuelle>(datei, nullptr);
    return std::make_unique<KameraQuelle>(nullptr);
}
