#ifndef AXIOMCONV_FILESIZESIGNAL_HPP
#define AXIOMCONV_FILESIZESIGNAL_HPP

namespace coherent {

// Called first thing in a tool's main: sets SIGXFSZ to be ignored, so that a
// write past the caller's limit on file size fails with EFBIG and is
// reported as every failed write is, instead of ending the tool without a
// word and leaving a cut file behind. A pending SIGXFSZ is discarded with it.
void ignore_file_size_signal();

}  // namespace coherent

#endif
