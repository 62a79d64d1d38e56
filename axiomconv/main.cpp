/*
 * Guards the standard descriptors and write signals first, then returns the status run_tool gives.
 */
#include "AxiomConv.hpp"
#include "MemoryRefusal.hpp"
#include "StandardDescriptors.hpp"
#include "WriteSignals.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  coherent::ignore_write_signals();
  return coherent::run_tool(axiomconv::axiomconv_main, argc, argv);
}
