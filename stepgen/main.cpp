/*
 * Hands the command line to stepgen_main through run_tool, after two setup calls.
 */
#include "MemoryRefusal.hpp"
#include "StandardDescriptors.hpp"
#include "StepGen.hpp"
#include "WriteSignals.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  coherent::ignore_write_signals();
  return coherent::run_tool(stepgen::stepgen_main, argc, argv);
}
