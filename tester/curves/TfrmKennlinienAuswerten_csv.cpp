// The evaluation window's curve CSV file: the export ("speichern" with "Daten
// (Valdrix.csv)"), the proposal of the export path, "lastDirCSV.dat" and "zurückladen".
#include "tester/curves/TfrmKennlinienAuswerten.h"

#include "common/meldungstexte.h"
#include "common/systemhilfen.h"
#include "common/texthilfen.h"
#include "common/verzeichnisse.h"
#include "common/zustand.h"
#include "platform/codepage.h"
#include "platform/ganzdatei.h"
#include "platform/gridwidget.h"
#include "platform/pfade.h"
#include "platform/prompt.h"
#include "tester/curves/TfrmKennlinienCsvZurueckladen.h"
#include "tester/curves/kurvencsv.h"
#include "tester/device/schutzeinstellungen.h"
#include "tester/main/TfrmHaupt.h"
#include "tester/main/fenstererzeugung.h"
#include "tester/main/hauptzustand.h"
#include "tester/main/roehrendaten.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

QString letzterOrdnerDatei()
{
    return Pfade::inOrdner(bibliothek().einstellungenOrdner, QStringLiteral("lastDirCSV.dat"));
}

// The folder kept in "lastDirCSV.dat" (native, ending in "/"); empty without the file.
QString letzterOrdner()
{
    QFile f(letzterOrdnerDatei());
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray zeile = f.readLine(4096);
    while (zeile.endsWith('\n') || zeile.endsWith('\r'))
        zeile.chop(1);
    QString ordner = Pfade::nachNativ(CodePage::vonAnsi(zeile), bibliothek().programmordner);
    if (ordner.isEmpty())
        return QString();
    if (!ordner.endsWith(QLatin1Char('/')))
        ordner += QLatin1Char('/');
    return ordner;
}

bool letztenOrdnerSchreiben(const QString &ordner)
{
    QString gespeichert = Pfade::nachGespeichert(ordner, bibliothek().programmordner, true);
    TextNachPuffer(gespeichert);
    const QByteArray zeile = CodePage::nachAnsi(PufferNachText()) + "\r\n";
    return GanzeDatei::schreiben(letzterOrdnerDatei(), [&zeile](QIODevice &d) { return d.write(zeile) == zeile.size(); });
}

QString ordnerVon(const QString &datei)
{
    const QString o = QFileInfo(datei).absolutePath();
    return o;
}

void programmordnerZurueck()
{
    if (!bibliothek().programmordner.isEmpty())
        QDir::setCurrent(bibliothek().programmordner);
}

} // namespace

QString TfrmKennlinienAuswerten::ExportDateinameBilden(const QString &name) const
{
    switch (gruppenIndex(radGrafikSpeichernZiel)) {
    case 0:
        return bibliothek().messdatenOrdner + name;
    case 1: {
        const QString nummer = MessnummerOrdnerName(edtMessungNummer->text());
        if (nummer.isEmpty())
            return QString();
        return bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + nummer + QLatin1Char('/') + name;
    }
    case 2: {
        const QString ordner = letzterOrdner();
        return ordner.isEmpty() ? QString() : ordner + name;
    }
    default:
        return QString();
    }
}

void TfrmKennlinienAuswerten::btnBildSpeichernClick()
{
    if (gruppenIndex(radGrafikSpeichernFormat) == 2)
        BildSpeichernCSVExecute();
    // The picture formats are saved by the picture export.
}

bool TfrmKennlinienAuswerten::BildSpeichernCSVExecute()
{
    const int ziel = gruppenIndex(radGrafikSpeichernZiel);
    const QString nummer = edtMessungNummer->text();
    const QString name = KurvenCsvDateiname(edtUeberschrift->text(), nummer);
    // The attachment folder of a stock record needs an existing record, and its number
    // must be a plain whole number: it becomes a folder name.
    if (ziel == 1
        && (nummer.isEmpty() || labSynchroTubeStockRName->text().isEmpty() || MessnummerOrdnerName(nummer).isEmpty())) {
        Prompt::zeigen(Meldungstext(846));
        return false;
    }
    QString datei = Prompt::aktuell().dateiSpeichern(QString(), ExportDateinameBilden(name),
                                                     QStringLiteral("*.* (*.*);;*Valdrix.csv (*Valdrix.csv)"));
    if (datei.isEmpty()) {
        programmordnerZurueck();
        return false;
    }
    if (QFileInfo(datei).suffix().isEmpty())
        datei += QStringLiteral(".csv");
    const QString ordner = ordnerVon(datei);
    if (QDir::cleanPath(ordner) == QStringLiteral("/")) {
        Prompt::zeigen(Meldungstext(845));
        return false;
    }
    if (ziel == 1)
        QDir().mkpath(bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + MessnummerOrdnerName(nummer));
    if (ziel == 2 && !letztenOrdnerSchreiben(ordner))
        MemoZeileAnhaengenText(SpeicherFehlerText(QStringLiteral("lastDirCSV.dat")));

    KurvenCsvInhalt in;
    DatumHeute();
    in.datum = PufferNachText();
    UhrzeitJetzt();
    in.zeit = PufferNachText();
    if (TfrmHaupt *h = frmHaupt())
        in.version = h->labVersion ? h->labVersion->text() : QString();
    in.roehre = roehre().nameZuLaden;
    in.ueberschrift = edtUeberschrift->text();
    in.bemerkungen = bemerkungsZeilen();
    in.id = nummer;
    for (int k = 0; k < Auswertung::kSerien; ++k) {
        in.kurven[k].titel = modell.serien[k].titel;
        in.kurven[k].punkte = modell.serien[k].punkte;
    }
    in.linksMax = modell.linksMaxWirksam();
    in.untenMin = modell.untenMinWirksam();
    in.untenMax = modell.untenMaxWirksam();
    in.autoSkala = chkAutoscale->isChecked();
    in.referenzBreite = modell.referenzBreite;
    in.referenzHoehe = modell.referenzHoehe;
    in.aktuelleMarkierung = modell.aktuelleMarkierung;
    for (int i = 0; i < Auswertung::kMarkierungen; ++i)
        in.markierungen[i] = modell.markierungen[i];
    for (int r = 0; r < grdZeichnen->rowCount(); ++r) {
        QStringList zeile;
        for (int c = 0; c < KurvenCsv::kZeichnenSpalten; ++c)
            zeile.append(grdZeichnen->cell(c, r));
        in.zeichnen.append(zeile);
    }
    const bool ok = GanzeDatei::schreiben(datei, [&in](QIODevice &d) { return KurvenCsvSchreiben(in, d); });
    programmordnerZurueck();
    if (!ok) {
        const QString text = SpeicherFehlerText(datei);
        MemoZeileAnhaengenText(text);
        Prompt::zeigen(text);
    }
    return ok;
}

void TfrmKennlinienAuswerten::MemoZeileAnhaengenText(const QString &zeile)
{
    memMeldung->appendPlainText(zeile);
}

void TfrmKennlinienAuswerten::btnCSVZurueckladenClick()
{
    auto *dialog = qobject_cast<TfrmKennlinienCsvZurueckladen *>(FensterVon(QStringLiteral("TfrmKennlinienCsvZurueckladen")));
    if (!dialog)
        return;
    QString datei;
    if (haupt().ladeModus == 1) {
        datei = haupt().startArgument;
    } else {
        const int ziel = gruppenIndex(radGrafikSpeichernZiel);
        const QString nummer = edtMessungNummer->text();
        if (ziel == 1
            && (nummer.isEmpty() || labSynchroTubeStockRName->text().isEmpty() || MessnummerOrdnerName(nummer).isEmpty())) {
            Prompt::zeigen(Meldungstext(846));
            return;
        }
        // The picture formats re-load a background picture (the picture export's part).
        if (gruppenIndex(radGrafikSpeichernFormat) != 2)
            return;
        QString vorschlag;
        if (ziel == 0)
            vorschlag = bibliothek().messdatenOrdner;
        else if (ziel == 1)
            vorschlag = bibliothek().programmordner + QStringLiteral("/tubestock_docs/") + MessnummerOrdnerName(nummer) + QLatin1Char('/');
        else
            vorschlag = letzterOrdner().isEmpty() ? m_letzteImportDatei : letzterOrdner();
        datei = Prompt::aktuell().dateiOeffnen(QString(), vorschlag, QStringLiteral("Valdrix csv (*Valdrix.csv)"));
        programmordnerZurueck();
        if (datei.isEmpty())
            return;
        m_letzteImportDatei = datei;
        if (ziel == 2 && !letztenOrdnerSchreiben(ordnerVon(datei)))
            MemoZeileAnhaengenText(SpeicherFehlerText(QStringLiteral("lastDirCSV.dat")));
    }
    // One file at a time: a dialog still open from an earlier hand-over goes first.
    if (dialog->isVisible())
        dialog->close();
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompt::zeigen(QStringLiteral("Datei '") + datei + QStringLiteral("' kann nicht gelesen werden"));
        return;
    }
    dialog->dateiLaden(f.readAll());
    if (haupt().ladeModus == 1) {
        dialog->show();
        if (haupt().importFlag == 0) {
            if (dialog->geprueft())
                dialog->btnImportierenClick();
            dialog->tmrClose->start();
        }
    } else {
        dialog->exec();
        haupt().importFlag = 0;
    }
    chkGitterlinien->setChecked(true);
    chkGitterlinienClick();
    MemoZeileAnhaengenText(Meldungstext(848));
}
