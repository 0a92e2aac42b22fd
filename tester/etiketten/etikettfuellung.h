#pragma once
// The stock fill of the label variables: from a stock record and the texts of the stock
// editor's three per-system fields. The variables the stock fill does not set (heater
// values, heating times, Mu, grid currents, the stock remarks) keep their values.
#include "tester/database/tubestocksatz.h"

#include <QString>

void TubestockEtikettVariablenFuellen(const TubestockSatz &satz, const QString &vis, const QString &vus,
                                      const QString &vuz);
