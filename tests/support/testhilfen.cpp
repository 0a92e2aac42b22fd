#include "tests/support/testhilfen.h"

#include "platform/uhr.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestHilfen {

SchnelleUhr::SchnelleUhr(double faktor) { Uhr::setzeFaktor(faktor); }
SchnelleUhr::~SchnelleUhr() { Uhr::setzeFaktor(1.0); }

TempOrdner::TempOrdner() = default;

QString TempOrdner::pfad() const { return m_dir.path(); }

QString TempOrdner::datei(const QString &name) const { return QDir(m_dir.path()).filePath(name); }

void TempOrdner::schreiben(const QString &name, const QByteArray &inhalt) const
{
    QFile f(datei(name));
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (f.open(QIODevice::WriteOnly))
        f.write(inhalt);
}

QByteArray TempOrdner::lesen(const QString &name) const
{
    QFile f(datei(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex(' ').toUpper());
}

QByteArray bytes(const QString &h)
{
    return QByteArray::fromHex(h.toLatin1());
}

QString quellordner() { return QStringLiteral(VALDRIX_QUELLEN_PFAD); }
QString programmordner() { return QStringLiteral(VALDRIX_PROGRAMMORDNER_PFAD); }

} // namespace TestHilfen
