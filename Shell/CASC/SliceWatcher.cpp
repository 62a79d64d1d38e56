#include "Shell/CASC/SliceWatcher.hpp"

#include <iostream>
#include <poll.h>

#include "Lib/Exception.hpp"
#include "Lib/GlobalContext.hpp"

namespace Shell {
namespace CASC {

SliceWatcher::SliceWatcher(const Target& target, volatile int* winnerWord, bool stopAtWinner)
    : _target(target), _winner(winnerWord ? winnerWord : &_ownWinner), _ownWinner(0), _stopAtWinner(stopAtWinner),
      _deliveryUnderWay(false), _sectionOpen(false) {
  *_winner = 0;
}

SliceWatcher::~SliceWatcher() {
  try {
    closeSection();
  } catch (const Lib::Exception& e) {
    e.report(std::cerr);
  }
  while (_outputs.isNonEmpty()) {
    delete _outputs.pop();
  }
}

pid_t SliceWatcher::forkSlice(const Lib::ChildTable::Watch& watch, size_t holdBound) {
  SliceOutput* output = new SliceOutput(holdBound);
  // A child inherits unflushed standard output and would write it again.
  std::cout.flush();
  pid_t slice;
  try {
    slice = Lib::ChildTable::instance().fork(watch);
  } catch (...) {
    delete output;
    throw;
  }
  if (slice == 0) {
    if (_sectionOpen) {
      // The section is this process's parent's, as is the pipe's lock
      // that it may hold.
      _sectionOpen = false;
      Lib::globalContext.outputDepth--;
    }
    for (SliceOutput* sibling : _outputs) {
      sibling->closeAll();
    }
    output->becomeSliceOutput();
    return 0;
  }
  output->closeWriteEnd();
  add(slice, output);
  return slice;
}

void SliceWatcher::add(pid_t slice, SliceOutput* output) {
  _slices.push(slice);
  _outputs.push(output);
}

int SliceWatcher::indexOf(pid_t slice) const {
  for (size_t i = 0; i < _slices.size(); i++) {
    if (_slices[i] == slice) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

SliceOutput* SliceWatcher::outputOf(pid_t slice) const {
  int index = indexOf(slice);
  return index < 0 ? nullptr : _outputs[static_cast<size_t>(index)];
}

size_t SliceWatcher::frontIndex() const {
  int winner = indexOf(*_winner);
  return winner < 0 ? 0 : static_cast<size_t>(winner);
}

void SliceWatcher::takeWinner() {
  if (*_winner != 0 || _outputs.isEmpty()) {
    return;
  }
  size_t candidates = _outputs[0]->resultFlowing() ? 1 : _outputs.size();
  for (size_t i = 0; i < candidates; i++) {
    if (_outputs[i]->proofFinished()) {
      // Told at once: a slice that has not seen its own id writes no
      // LaTeX file.
      *_winner = static_cast<int>(_slices[i]);
      return;
    }
  }
}

Lib::ChildTable::Pause SliceWatcher::pause() {
  return Lib::ChildTable::Pause{
      [](void* watcher, int milliseconds) { return static_cast<SliceWatcher*>(watcher)->look(milliseconds); }, this};
}

bool SliceWatcher::look(int milliseconds) {
  pollfd looks[Lib::ChildTable::MAX_CHILDREN + 1];
  nfds_t count = 0;
  for (SliceOutput* output : _outputs) {
    if (!output->full() && !output->ended() && count < Lib::ChildTable::MAX_CHILDREN) {
      looks[count++] = {output->readDescriptor(), POLLIN, 0};
    }
  }
  int target = -1;
  if (_outputs.isNonEmpty() && _outputs[frontIndex()]->hasPassable()) {
    target = _target.descriptor(_target.context);
    if (target >= 0) {
      looks[count++] = {target, POLLOUT, 0};
    }
  }
  poll(looks, count, milliseconds);
  for (SliceOutput* output : _outputs) {
    output->readAvailable();
  }
  bool undecided = *_winner == 0;
  takeWinner();
  if (_stopAtWinner && undecided && *_winner != 0) {
    // The sections that ended before it go first (keepWinner).
    return false;
  }
  passFront();
  return true;
}

void SliceWatcher::passFront() {
  if (_outputs.isEmpty()) {
    return;
  }
  SliceOutput& front = *_outputs[frontIndex()];
  if (!front.hasPassable()) {
    return;
  }
  int target = _target.descriptor(_target.context);
  if (target < 0) {
    front.discard();
    closeSection();
    return;
  }
  openSection();
  bool passed = front.passOnNow(target);
  if (!passed) {
    cut(Cut::OUTPUT_FAILED, front.atLineStart());
  }
  if (!passed || (front.atLineStart() && !front.holdsWholeResult() && !front.resultFlowing())) {
    closeSection();
  }
}

void SliceWatcher::openSection() {
  if (!_sectionOpen) {
    Lib::globalContext.lockOutput();
    _sectionOpen = true;
  }
}

void SliceWatcher::closeSection() {
  if (_sectionOpen) {
    _sectionOpen = false;
    Lib::globalContext.unlockOutput();
  }
}

bool SliceWatcher::sliceEnded(pid_t slice) {
  int index = indexOf(slice);
  if (index < 0) {
    return true;
  }
  _outputs[static_cast<size_t>(index)]->readAvailable(true);
  bool undecided = *_winner == 0;
  takeWinner();
  if (_stopAtWinner && undecided && *_winner != 0) {
    // As in look: the sections that ended before it go first.
    return true;
  }
  // Every section in front that has ended goes whole, then the next one
  // passes on what it holds.
  bool whole = true;
  while (_outputs.isNonEmpty() && _outputs[frontIndex()]->ended() &&
         !(_stopAtWinner && static_cast<int>(_slices[frontIndex()]) == *_winner)) {
    whole = deliver(frontIndex()) && whole;
  }
  passFront();
  return whole;
}

void SliceWatcher::keepWinner() {
  // A winner in front has begun its section already: the sections that
  // ended go after it.
  bool winnerInFront = indexOf(*_winner) == 0;
  for (size_t i = 0; i < _outputs.size();) {
    // A proof that lost (whole in the same look as the winner's) is no
    // result of the problem: its section goes with it.
    bool kept = _outputs[i]->ended() && !_outputs[i]->proofFinished();
    if (static_cast<int>(_slices[i]) == *_winner || (winnerInFront && kept)) {
      i++;
    } else if (kept) {
      deliver(i);
    } else {
      drop(i);
    }
  }
}

bool SliceWatcher::deliverAll() {
  bool whole = true;
  while (_outputs.isNonEmpty()) {
    whole = deliver(0) && whole;
  }
  return whole;
}

bool SliceWatcher::deliver(size_t index) {
  SliceOutput& output = *_outputs[index];
  bool whole = false;
  int target = _target.descriptor(_target.context);
  if (target >= 0) {
    openSection();
    _deliveryUnderWay = true;
    SliceOutput::Delivery delivery =
        output.passOn(target, _target.deadline(_target.context), _target.awaitRoom, _target.context);
    _deliveryUnderWay = false;
    switch (delivery) {
    case SliceOutput::Delivery::WHOLE:
      if (output.readFailed()) {
        cut(Cut::UNREADABLE, output.atLineStart());
      } else if (output.resultCut()) {
        cut(Cut::RESULT_CUT, output.atLineStart());
      } else {
        whole = true;
      }
      break;
    case SliceOutput::Delivery::CUT:
      cut(Cut::DEADLINE, output.atLineStart());
      break;
    case SliceOutput::Delivery::OUTPUT_FAILED:
      cut(Cut::OUTPUT_FAILED, output.atLineStart());
      break;
    }
  }
  drop(index);
  return whole;
}

void SliceWatcher::drop(size_t index) {
  if (index == frontIndex()) {
    // Whatever it passed on, its section is over.
    closeSection();
  }
  delete _outputs[index];
  // The order of the sections stays.
  for (size_t i = index; i + 1 < _outputs.size(); i++) {
    _outputs[i] = _outputs[i + 1];
    _slices[i] = _slices[i + 1];
  }
  _outputs.pop();
  _slices.pop();
}

void SliceWatcher::cut(Cut why, bool atLineStart) { _target.tellCut(_target.context, why, atLineStart); }

} // namespace CASC
} // namespace Shell
