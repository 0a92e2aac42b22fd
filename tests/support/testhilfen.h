#pragma once
// Small fixtures shared by the tests.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class QWidget;

namespace TestHilfen {

// Runs the program clock faster for the lifetime of the object.
class SchnelleUhr {
public:
    explicit SchnelleUhr(double faktor = 1000.0);
    ~SchnelleUhr();
};

// A fresh folder that is removed afterwards.
class TempOrdner {
public:
    TempOrdner();
    QString pfad() const;
    QString datei(const QString &name) const;
    void schreiben(const QString &name, const QByteArray &inhalt) const;
    QByteArray lesen(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Writing into a folder fails while the object lives, also for root: the folder is made
// read-only and, since root writes there anyway, no file of the process may grow (a
// write then fails as on a full disk).
class SchreibSperre {
public:
    explicit SchreibSperre(const QString &ordner);
    ~SchreibSperre();
    SchreibSperre(const SchreibSperre &) = delete;
    SchreibSperre &operator=(const SchreibSperre &) = delete;

private:
    QString m_ordner;
    unsigned long long m_grenze = 0;
    void (*m_signal)(int) = nullptr;
};

// "69 04 00 00" style hex of bytes, and back.
QString hex(const QByteArray &bytes);
QByteArray bytes(const QString &hex);

// The files of a fuzz corpus below tests/fuzz (the bounded fuzz runs of the tests).
QList<QByteArray> korpus(const QString &name);

// Drops the URLs on the widget as a mouse drag does (enter, then the drop); true when the
// drop was accepted.
bool ablegen(QWidget *ziel, const QList<QUrl> &urls);

// The folder of the source tree and of the built program folder.
QString quellordner();
QString programmordner();

} // namespace TestHilfen
