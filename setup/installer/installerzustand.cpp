/*
 * One static object serves all callers; a reset assigns start values over it, so held references
 * stay valid.
 */
#include "setup/installer/installerzustand.h"

namespace {
InstallerZustand &instanz()
{
    static InstallerZustand z;
    return z;
}
} // namespace

InstallerZustand &installer()
{
    return instanz();
}

void installerZuruecksetzen()
{
    instanz() = InstallerZustand();
}
