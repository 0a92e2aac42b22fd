#include "common/sprachdatei.h"

#include "common/meldungstexte.h"
#include "common/tagdatei.h"
#include "platform/codepage.h"

#include <array>

namespace {
QString verschieben(const QString &text, int betrag)
{
    QByteArray b = CodePage::nachAnsi(text);
    for (char &c : b)
        c = static_cast<char>(static_cast<unsigned char>(c) + betrag);
    return CodePage::vonAnsi(b);
}

const std::array<const char *, 5> kListenArten = {"CH", "RH", "LB", "RG", "CB"};
} // namespace

QString SonderzeichenVerschieben(const QString &text)
{
    return verschieben(text, -kSprachVerschiebung);
}

QString SonderzeichenVorschieben(const QString &text)
{
    return verschieben(text, kSprachVerschiebung);
}

SprachEintrag SprachEintragLesen(QIODevice &datei)
{
    SprachEintrag e;
    e.form = SonderzeichenVerschieben(TextLaden(datei));
    const QString komponente = TextLaden(datei);
    e.komponente = e.form == wortpaarForm() ? komponente : SonderzeichenVerschieben(komponente);
    e.art = SonderzeichenVerschieben(TextLaden(datei));
    e.index = IntLaden(datei);
    e.text = TextLaden(datei);
    return e;
}

QList<SprachEintrag> SprachdateiLesen(QIODevice &datei)
{
    QList<SprachEintrag> liste;
    while (!datei.atEnd())
        liste.append(SprachEintragLesen(datei));
    return liste;
}

int SprachdateiSchreiben(const QList<SprachEintrag> &eintraege, QIODevice &datei)
{
    if (!datei.isOpen() || !datei.isWritable())
        return -1;
    for (const SprachEintrag &e : eintraege) {
        TextSpeichern(SonderzeichenVorschieben(e.form), datei);
        TextSpeichern(e.form == wortpaarForm() ? e.komponente : SonderzeichenVorschieben(e.komponente), datei);
        TextSpeichern(SonderzeichenVorschieben(e.art), datei);
        IntSpeichern(e.index, datei);
        TextSpeichern(e.text, datei);
    }
    return 0;
}

bool IstListenArt(const QString &art)
{
    for (const char *k : kListenArten)
        if (art == QLatin1String(k))
            return true;
    return false;
}

const QStringList &SprachArtWoerter()
{
    static const QStringList woerter = {
        QStringLiteral("TForm"),        QStringLiteral("TLabel"),        QStringLiteral("TVrLed"),
        QStringLiteral("TVrScrollText"), QStringLiteral("TTabSheet"),    QStringLiteral("TButton"),
        QStringLiteral("TVrPowerButton"), QStringLiteral("TVrDemoButton"), QStringLiteral("TCheckBox"),
        QStringLiteral("TGroupBox"),    QStringLiteral("TVrMeter"),      QStringLiteral("TStaticText"),
        QStringLiteral("TRadioButton"), QStringLiteral("TBitBtn"),       QStringLiteral("TEdit"),
        QStringLiteral("TAdvEdit"),     QStringLiteral("TMemo"),         QStringLiteral("TRichEdit"),
        QStringLiteral("TLineSeries"),  QStringLiteral("TSaveDialog"),   QStringLiteral("TOpenDialog"),
        QStringLiteral("CH"),           QStringLiteral("RH"),            QStringLiteral("LB"),
        QStringLiteral("TRadioGroup"),  QStringLiteral("RG"),            QStringLiteral("TComboBox"),
        QStringLiteral("CB"),
    };
    return woerter;
}

void SprachdateiAnwenden(QIODevice &datei, SprachZiel &ziel)
{
    struct Lauf {
        QString name;
        int zaehler = 0;
    };
    std::array<Lauf, kListenArten.size()> laeufe;

    while (!datei.atEnd()) {
        const SprachEintrag e = SprachEintragLesen(datei);
        if (e.text.isEmpty())
            continue;
        if (e.art == textvariablenArt()) {
            if (e.form == wortpaarForm()) {
                const qint64 paar = qint64(e.index) - kWortpaarIndexBasis;
                if (paar >= 0 && paar < kWortpaare)
                    WortpaarSetzen(int(paar), e.komponente, e.text);
            } else {
                MeldungstextSetzen(e.index, e.text);
            }
            continue;
        }
        if (!ziel.fensterVorhanden(e.form))
            continue;

        bool leeren = false;
        for (size_t k = 0; k < kListenArten.size(); ++k) {
            Lauf &lauf = laeufe[k];
            if (e.art != QLatin1String(kListenArten[k])) {
                lauf.zaehler = 0;
                continue;
            }
            if (e.komponente != lauf.name) {
                lauf.zaehler = 0;
                lauf.name = e.komponente;
            }
            leeren = lauf.zaehler == 0;
            ++lauf.zaehler;
        }
        if (SprachArtWoerter().contains(e.art))
            ziel.anwenden(e.form, e.komponente, e.art, e.text, leeren);
    }
}
