#include "AxiomConv.hpp"

int main(int argc, char** argv) {
  return axiomconv::axiomconv_main(argc, argv);
}
