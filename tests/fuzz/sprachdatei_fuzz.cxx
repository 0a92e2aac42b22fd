// libFuzzer target: the language file loader on arbitrary bytes. Every window is taken
// to exist, so each record runs the whole path (shifting back, message texts, word
// pairs, list runs); the controls themselves are covered by the window tests.
#include "common/meldungstexte.h"
#include "common/sprachdatei.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

namespace {
class AlleFenster : public SprachZiel {
public:
    qsizetype zeichen = 0;
    bool fensterVorhanden(const QString &form) override { return !form.isEmpty(); }
    void anwenden(const QString &, const QString &komponente, const QString &art, const QString &text,
                  bool leeren) override
    {
        zeichen += komponente.size() + art.size() + text.size() + (leeren ? 1 : 0);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    texteZuruecksetzen();
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer datei(&bytes);
    datei.open(QIODevice::ReadOnly);
    AlleFenster ziel;
    SprachdateiAnwenden(datei, ziel);
    TexteUebersetzen(QStringLiteral("Doppeltriode Pentode"));
    return 0;
}
