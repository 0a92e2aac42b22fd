// libFuzzer target: the language file loader on arbitrary bytes, applied to a window
// with list, combo, grid and label controls, so the control paths run as well.
#include "common/meldungstexte.h"
#include "common/sprachdatei.h"
#include "common/sprachfenster.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdint>

namespace {
struct Umgebung {
    int argc = 1;
    char name[16] = "fuzz";
    char *argv[2] = {name, nullptr};
    bool plattform = qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app{argc, argv};
    Prompt::SkriptPrompter prompter;
    QWidget fenster;

    Umgebung()
    {
        Prompt::setzen(&prompter);
        fenster.setObjectName(QStringLiteral("TfrmHaupt"));
        auto *l = new QVBoxLayout(&fenster);
        auto hinzu = [&](QWidget *w, const char *n) {
            w->setObjectName(QLatin1String(n));
            l->addWidget(w);
        };
        hinzu(new QListWidget, "lst");
        hinzu(new QComboBox, "cbo");
        hinzu(new QTableWidget(2, 3), "grd");
        hinzu(new QLabel, "lab");
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Umgebung umgebung;
    texteZuruecksetzen();
    QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::ReadOnly);
    FensterSprachZiel ziel;
    SprachdateiAnwenden(puffer, ziel);
    return 0;
}
