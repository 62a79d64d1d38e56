#ifndef AXIOMCONV_MEMORYREFUSAL_HPP
#define AXIOMCONV_MEMORYREFUSAL_HPP

namespace coherent {

// Tells on standard error that the system refused the run memory (with
// write(2): the streams may want memory themselves).
void report_memory_refused();

// Runs a tool's main on the command line and returns its status. Memory
// the system refuses anywhere in the run (std::bad_alloc) ends it with that
// report and status 1, once the run's objects have gone: they remove what
// they had not written whole and the folder's lock.
int run_tool(int (*tool_main)(int, char**), int argc, char** argv);

}  // namespace coherent

#endif
