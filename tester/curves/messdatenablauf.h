#pragma once
// The measured-data file over the main window's PruefUmgebung (and, for the stored curves,
// its KennlinienUmgebung): the measurement as the file stores it, a parsed file applied to
// the window, and the steps of the buttons "speichern Messdaten" and "laden Messdaten".
struct Messdaten;
class KennlinienUmgebung;
class PruefUmgebung;

// The measurement of the window and the program state as the file stores it.
Messdaten MessdatenErfassen(PruefUmgebung &u);
// A parsed file into the window: tube type and data, results, memos, the curve set, the
// ID and the static results; a single load also draws the stored curves again.
void MessdatenAnwenden(PruefUmgebung &u, KennlinienUmgebung &k, const Messdaten &m);
// Saves the measurement ("speichern Messdaten"): without a dialog for the batch run's
// automatic save of a new file, else through the save dialog.
void MessdatenSpeichern(PruefUmgebung &u);
// Loads a file ("laden Messdaten") from the source the program's load mode names: the
// file dialog, the start argument, a given path or the stock record's folder.
void MessdatenLaden(PruefUmgebung &u, KennlinienUmgebung &k);
