#include "AxiomConv.hpp"
#include "StandardDescriptors.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  return axiomconv::axiomconv_main(argc, argv);
}
