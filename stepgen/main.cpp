#include "StepGen.hpp"

int main(int argc, char** argv) {
  return stepgen::stepgen_main(argc, argv);
}
