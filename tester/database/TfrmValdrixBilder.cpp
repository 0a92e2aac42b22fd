/*
 * Shows the pictures of the loaded tube and its socket in three labels of fixed size. The two
 * loaders work independently: each takes the names from AnbindungGeladeneRoehre, asks roehrenDb()
 * whether the picture folders exist and passes what it could read to bildZeigen. That keeps the
 * unscaled image in m_gelesen beside the label, from which bildgroesseSetzen draws again at
 * another size. bildLeeren removes both, so label and stored image stay in step.
 */
#include "tester/database/TfrmValdrixBilder.h"

#include "common/fensteraufbau.h"
#include "common/fensterkonvention.h"
#include "platform/pfade.h"
#include "tester/database/bildersuche.h"
#include "tester/database/programmanbindung.h"
#include "tester/database/roehrendbzustand.h"

#include <QGridLayout>

#include <algorithm>
#include <QLabel>
#include <QPixmap>

TfrmValdrixBilder::TfrmValdrixBilder(QWidget *parent) : QDialog(parent, Qt::Tool)
{
    FensterAufbauen(this, [this] { fensterBauen(); });
}

namespace {
// The designed sizes of the picture controls.
constexpr int kRoehrenbildKante = 300;
constexpr int kSockelbildKante = 150;
} // namespace

void TfrmValdrixBilder::fensterBauen()
{
    setObjectName(QStringLiteral("TfrmValdrixBilder"));
    setWindowTitle(QStringLiteral("Bilder"));
    auto *raster = new QGridLayout(this);
    auto ueberschrift = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto bild = [this](const char *name, Qt::Alignment ausrichtung, QSize groesse) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(ausrichtung);
        // BildInLabelZeigen measures a picture against this size; being fixed, it also keeps the
        // window from changing with the picture.
        l->setFixedSize(groesse);
        return l;
    };
    raster->addWidget(ueberschrift("labRBild", QString::fromUtf8("Röhrenbild:")), 0, 0, 1, 2);
    imgRBild = bild("imgRBild", Qt::AlignCenter, QSize(kRoehrenbildKante, kRoehrenbildKante));
    imgRBild->setToolTip(QString::fromUtf8("Bild muss in Ordner  \"Röhrenbilder\" mit selber Bezeichnung wie die Röhre vorhanden sein"));
    raster->addWidget(imgRBild, 1, 0, 1, 2);
    raster->addWidget(ueberschrift("labSockel", QStringLiteral("Sockel:")), 2, 0);
    raster->addWidget(ueberschrift("labFassung", QStringLiteral("Fassung:")), 2, 1);
    imgSockelFoto = bild("imgSockelFoto", Qt::AlignTop | Qt::AlignRight, QSize(kSockelbildKante, kSockelbildKante));
    imgFassungBild = bild("imgFassungBild", Qt::AlignTop | Qt::AlignRight, QSize(kSockelbildKante, kSockelbildKante));
    raster->addWidget(imgSockelFoto, 3, 0);
    raster->addWidget(imgFassungBild, 3, 1);
    FensterKonvention(this, QStringLiteral("ValdrixBilder"), Beschriftung::Unveraendert);
}

void TfrmValdrixBilder::bildgroesseSetzen(double faktor)
{
    // Factors outside 0.1 to 1.0 are brought to the nearer limit, and the edges are cut to whole
    // pixels: 0.75 gives 225 and 112, 2.0 gives 300 and 150.
    faktor = std::clamp(faktor, 0.1, 1.0);
    const int gross = static_cast<int>(kRoehrenbildKante * faktor), klein = static_cast<int>(kSockelbildKante * faktor);
    if (imgRBild->width() == gross && imgSockelFoto->width() == klein)
        return;
    // The labels get their size before the pictures are set again, since the scaling reads it from
    // them. A label without a stored picture gets a null image and stays empty.
    imgRBild->setFixedSize(gross, gross);
    imgSockelFoto->setFixedSize(klein, klein);
    imgFassungBild->setFixedSize(klein, klein);
    // The pictures shown shrink or grow with their controls from the pictures as read,
    // without reading their files again.
    for (QLabel *l : {imgRBild, imgSockelFoto, imgFassungBild})
        BildInLabelZeigen(l, m_gelesen.value(l));
}

void BildInLabelZeigen(QLabel *ziel, const QImage &bild)
{
    if (bild.isNull()) {
        ziel->clear();
        return;
    }
    QPixmap p = QPixmap::fromImage(bild);
    // One side too large is enough to shrink, and the proportions are kept: 600 x 400 becomes 300
    // x 200 in a label of 300 x 300, while 200 x 100 stays as it is.
    if (p.width() > ziel->width() || p.height() > ziel->height())
        p = p.scaled(ziel->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ziel->setPixmap(p);
}

void TfrmValdrixBilder::bildZeigen(QLabel *ziel, const QImage &bild)
{
    m_gelesen.insert(ziel, bild);
    BildInLabelZeigen(ziel, bild);
}

void TfrmValdrixBilder::bildLeeren(QLabel *ziel)
{
    // The stored image has to go too, or the next change of size would bring the old picture back.
    m_gelesen.remove(ziel);
    ziel->clear();
}

void TfrmValdrixBilder::SockelbildLadenExecute()
{
    // Cleared before the name is checked, so a tube without a socket picture does not show the
    // socket of the one before.
    bildLeeren(imgSockelFoto);
    bildLeeren(imgFassungBild);
    const RoehrenDbZustand &z = roehrenDb();
    const QString ordner = AnbindungProgrammordner();
    // One file name serves both folders, the photos and the drawings; either picture may be
    // missing without affecting the other.
    const QString name = SockelbildJpgName(AnbindungGeladeneRoehre().sockelbild);
    if (name.isEmpty())
        return;
    // Each picture is read once: a file that does not decode leaves its control empty.
    if (z.sockelfotosVorhanden)
        if (const QImage foto = BildLesen(Pfade::inOrdner(Pfade::inOrdner(ordner, kSockelfotoOrdner), name)); !foto.isNull())
            bildZeigen(imgSockelFoto, foto);
    if (z.fassungsbilderVorhanden)
        if (const QImage zeichnung = BildLesen(Pfade::inOrdner(Pfade::inOrdner(ordner, kFassungsbildOrdner), name));
            !zeichnung.isNull())
            bildZeigen(imgFassungBild, zeichnung);
}

void TfrmValdrixBilder::RoehrenbildLadenExecute()
{
    RoehrenDbZustand &z = roehrenDb();
    // Cleared ahead of the early returns, so the path of an earlier tube does not remain when
    // nothing is found.
    z.roehrenbildDatei.clear();
    if (!z.roehrenbilderVorhanden)
        return;
    bildLeeren(imgRBild);
    const GeladeneRoehre r = AnbindungGeladeneRoehre();
    if (r.name.isEmpty())
        return;
    const QString ordner = Pfade::inOrdner(AnbindungProgrammordner(), kRoehrenbildOrdner);
    QImage bild;
    // Returns the path and hands over the decoded image through the last argument, so the file
    // need not be read again. An empty path means no picture was found.
    const QString gefunden = RoehrenbildFinden(ordner, r.gesucht, r.name, false, &bild);
    if (!gefunden.isEmpty()) {
        z.roehrenbildDatei = gefunden;
        bildZeigen(imgRBild, bild);
        return;
    }
    // The placeholder is shown without entering its path in roehrenbildDatei; a reader of that
    // path can so tell it from a real tube picture.
    if (const QImage platzhalter = BildLesen(Pfade::inOrdner(ordner, kKeinBild)); !platzhalter.isNull())
        bildZeigen(imgRBild, platzhalter);
}
