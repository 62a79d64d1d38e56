#include "StandardDescriptors.hpp"
#include "StepGen.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  return stepgen::stepgen_main(argc, argv);
}
