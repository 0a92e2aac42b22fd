#pragma once
#include <QString>

namespace Version {
// The product name of the tester program; the other programs find the running tester
// program by this caption.
inline QString produktname() { return QStringLiteral("Valdrix - professional tube-testing-system"); }
} // namespace Version
