/*
 * Sums tick differences between start and stop; reset keeps _startTick, so a running stretch still
 * counts in full.
 */
#include "Lib/Stopwatch.hpp"

namespace Lib {

void Stopwatch::start() {
  _running = true;
  _startTick = clockTicks();
}

void Stopwatch::stop() {
  if (!_running) {
    return;
  }
  _accumulated += clockTicks() - _startTick;
  _running = false;
}

void Stopwatch::reset() { _accumulated = 0; }

void Stopwatch::competitionHook() {}

} // namespace Lib
