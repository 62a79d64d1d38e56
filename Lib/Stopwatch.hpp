#ifndef LIB_STOPWATCH_HPP
#define LIB_STOPWATCH_HPP

#include "Lib/MilliClock.hpp"

namespace Lib {

// Elapsed milliseconds on the millisecond clock's tick count. The elapsed
// time is the accumulated time plus, while running, the ticks since the last
// start. Reading it costs no system call.
class Stopwatch {
public:
  Stopwatch() = default;

  // The stopwatch's time source.
  static int clockTicks() { return MilliClock::ticks; }

  int elapsedMilliseconds() const { return _running ? _accumulated + (clockTicks() - _startTick) : _accumulated; }
  bool isRunning() const { return _running; }

  // Starts counting from now; when already running, the time since the
  // previous start is dropped.
  void start();
  // Adds the time since the start to the accumulated time; nothing when
  // stopped.
  void stop();
  // Clears the accumulated time; a running stopwatch keeps running.
  void reset();
  // Called by the competition and batch modes with the run stopwatch when a
  // run or problem starts; does nothing.
  void competitionHook();

private:
  bool _running = false;
  int _startTick = 0;
  int _accumulated = 0;
};

} // namespace Lib

#endif
