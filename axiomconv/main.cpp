#include "AxiomConv.hpp"
#include "FileSizeSignal.hpp"
#include "StandardDescriptors.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  coherent::ignore_file_size_signal();
  return axiomconv::axiomconv_main(argc, argv);
}
