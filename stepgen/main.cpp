#include "FileSizeSignal.hpp"
#include "StandardDescriptors.hpp"
#include "StepGen.hpp"

int main(int argc, char** argv) {
  coherent::reserve_standard_descriptors();
  coherent::ignore_file_size_signal();
  return stepgen::stepgen_main(argc, argv);
}
