#pragma once
// Readable names for the cases of a TEST_P table, given as the last
// argument of INSTANTIATE_TEST_SUITE_P.

#include <string>

#include "rules/edition.h"

namespace varnelle::testing {

// A table of cases that carry their own `name`.
struct CaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return std::string(info.param.name);
  }
};

// A table of editions: "A" or "B".
struct EditionName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param == Edition::A ? "A" : "B";
  }
};

}  // namespace varnelle::testing
