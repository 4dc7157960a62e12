/*
 * Answers what day it is from the system's local date.
 */
#include "platform/clock.h"

namespace kitvane {

QDate SystemClock::today() const { return QDate::currentDate(); }

}  // namespace kitvane
