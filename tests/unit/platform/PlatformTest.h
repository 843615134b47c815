// The fixture of the platform's tests: a headless application on the virtual
// clock, with errors recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/System.h"
#include "runtime/Runtime.h"

class PlatformTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  std::vector<std::string> errors;
};

// A form placed on the screen at the given bounds and shown.
TForm* ShownForm(int left, int top, int width, int height);
