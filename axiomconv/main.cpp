#include "AxiomConv.hpp"
#include "StandardDescriptors.hpp"
#include "WriteSignals.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  coherent::ignore_write_signals();
  return axiomconv::axiomconv_main(argc, argv);
}
