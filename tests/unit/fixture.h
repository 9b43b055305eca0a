// Shared set-up of the unit tests.
#pragma once

#include "diag/diag.h"

// Puts the counters of the diagnostics back to a new run's, keeping what was installed
// (and whether fatal reports stop the test).
inline void resetCounters(Diag& d) {
  Diag fresh;
  fresh.console = d.console;
  fresh.tokenPosition = d.tokenPosition;
  fresh.fileName = d.fileName;
  fresh.bannerText = d.bannerText;
  fresh.stopping = d.stopping;
  d = fresh;
}
