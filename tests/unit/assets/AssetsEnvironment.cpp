/*
 * Registers a gtest global environment whose SetUp initializes the Application once, before any
 * assets test in this binary runs.
 */
#include "tests/unit/assets/AssetsEnvironment.h"

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Forms.h"

namespace {

class AssetsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { Application.Initialize(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new AssetsEnvironment);

}  // namespace
