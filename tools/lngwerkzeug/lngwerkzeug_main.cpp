// lngwerkzeug: makes a language file (.lng) from its readable text form and dumps one
// back into that form. The programs only read language files; this tool is for
// translators and test fixtures.
//
//   lngwerkzeug schreiben QUELLE.txt ZIEL.lng
//   lngwerkzeug lesen DATEI.lng [AUSGABE.txt]
//
// The text form (UTF-8) has one record a line:
//   form<TAB>component<TAB>kind<TAB>index<TAB>text
// with "\\", "\t", "\n" escaped in the fields; '#' starts a comment line. Example:
//   #form          component   kind          index  text
//   -              -           Textvariable  4      " not found" without the quotes
//   frmUebersetzung Label1     TLabel        0      Please choose the language.
//   TV2            Doppeltriode Textvariable 10000  double triode
#include "common/sprachdatei.h"
#include "platform/ganzdatei.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

namespace {
int fehler(const QString &text)
{
    std::fprintf(stderr, "lngwerkzeug: %s\n", qPrintable(text));
    return 1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() >= 4 && a[1] == QLatin1String("schreiben")) {
        QFile quelle(a[2]);
        if (!quelle.open(QIODevice::ReadOnly))
            return fehler(QStringLiteral("%1 kann nicht gelesen werden").arg(a[2]));
        QString meldung;
        const QList<SprachEintrag> eintraege = SprachTextformLesen(QString::fromUtf8(quelle.readAll()), &meldung);
        if (!meldung.isEmpty())
            return fehler(a[2] + QStringLiteral(", ") + meldung);
        if (!GanzeDatei::schreiben(a[3], [&](QIODevice &ziel) { return SprachdateiSchreiben(eintraege, ziel) == 0; }))
            return fehler(QStringLiteral("%1 kann nicht geschrieben werden").arg(a[3]));
        return 0;
    }
    if (a.size() >= 3 && a[1] == QLatin1String("lesen")) {
        QFile datei(a[2]);
        if (!datei.open(QIODevice::ReadOnly))
            return fehler(QStringLiteral("%1 kann nicht gelesen werden").arg(a[2]));
        const QByteArray text = SprachTextformSchreiben(SprachdateiLesen(datei)).toUtf8();
        if (a.size() >= 4) {
            if (!GanzeDatei::schreiben(a[3], [&](QIODevice &aus) { return aus.write(text) == text.size(); }))
                return fehler(QStringLiteral("%1 kann nicht geschrieben werden").arg(a[3]));
        } else {
            std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        }
        return 0;
    }
    return fehler(QStringLiteral("Aufruf: lngwerkzeug schreiben QUELLE.txt ZIEL.lng | lesen DATEI.lng [AUSGABE.txt]"));
}
