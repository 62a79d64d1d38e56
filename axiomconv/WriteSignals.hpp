#ifndef AXIOMCONV_WRITESIGNALS_HPP
#define AXIOMCONV_WRITESIGNALS_HPP

namespace coherent {

// Called first thing in a tool's main: sets the signals that a failing
// write raises to be ignored, so that the write fails with an error instead
// of ending the tool without a word. A write past the caller's limit on
// file size (SIGXFSZ) then fails with EFBIG and is reported as every failed
// write is; a write to a pipe whose reader has gone (SIGPIPE: standard
// error read by a program that has ended) fails with EPIPE, and that
// message is lost while the run goes on. A pending signal of either is
// discarded with it.
void ignore_write_signals();

}  // namespace coherent

#endif
