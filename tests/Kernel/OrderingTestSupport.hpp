#ifndef TESTS_KERNEL_ORDERING_TEST_SUPPORT_HPP
#define TESTS_KERNEL_ORDERING_TEST_SUPPORT_HPP

// A fixture for the ordering tests: each test gets its own signature,
// sharing store and options, so that symbol numbers (and with them the
// precedences) are those the test declares. The process-wide ones come back
// afterwards, with a global ordering built over them.

#include <gtest/gtest.h>

#include <string>

#include "Indexing/TermSharing.hpp"
#include "Kernel/Ordering.hpp"
#include "Kernel/Signature.hpp"
#include "Kernel/TermTestSupport.hpp"
#include "Lib/GlobalContext.hpp"
#include "Shell/EqualityProxyTransformer.hpp"
#include "Shell/Options.hpp"

namespace OrderingTestSupport {

class FreshSignatureTest : public ::testing::Test {
protected:
  void SetUp() override {
    _signature = Lib::globalContext.signature;
    _sharing = Lib::globalContext.sharing;
    _options = Lib::globalContext.options;
    _colorsUsed = Lib::globalContext.colorsUsed;
    Lib::globalContext.signature = new Kernel::Signature();
    Lib::globalContext.sharing = new Indexing::TermSharing();
    Lib::globalContext.options = new Shell::Options();
  }

  void TearDown() override {
    Shell::EqualityProxyTransformer::proxyPredicateNumber = 0;
    delete Lib::globalContext.options;
    delete Lib::globalContext.signature;
    // The store's records are never freed; only its cell arrays go.
    delete Lib::globalContext.sharing;
    Lib::globalContext.signature = _signature;
    Lib::globalContext.sharing = _sharing;
    Lib::globalContext.options = _options;
    Lib::globalContext.colorsUsed = _colorsUsed;
    Kernel::Ordering::createGlobal(false);
  }

  static void set(const std::string& option, const std::string& value) {
    Lib::globalContext.options->setByLongName(option, value);
  }

  static Kernel::Signature& sig() { return *Lib::globalContext.signature; }

private:
  Kernel::Signature* _signature = nullptr;
  Indexing::TermSharing* _sharing = nullptr;
  Shell::Options* _options = nullptr;
  bool _colorsUsed = false;
};

} // namespace OrderingTestSupport

#endif
