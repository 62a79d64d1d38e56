#ifndef AXIOMCONV_STANDARDDESCRIPTORS_HPP
#define AXIOMCONV_STANDARDDESCRIPTORS_HPP

namespace coherent {

// Called first thing in a tool's main: makes sure that descriptors 0, 1 and
// 2 are open, so that no file the tool opens later is given one of them and
// receives what is meant for standard input, output or error. A descriptor
// the caller closed is opened on /dev/null in the direction that fails
// (write-only for 0, read-only for 1 and 2), so that using it keeps failing
// as it did while closed.
void reserve_standard_descriptors();

}  // namespace coherent

#endif
