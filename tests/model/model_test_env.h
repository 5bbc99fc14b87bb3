// A started model module for each test, and the check that nothing of a
// model outlives it.
#pragma once

#include <gtest/gtest.h>

#include "model/model_handle.h"

class ModelTest : public ::testing::Test {
 protected:
  void SetUp() override { ModelSystemInit(); }
  void TearDown() override {
    EXPECT_EQ(ModelBaseHandleCount(), 0) << "a base outlived its test";
    ModelRuntimeHooksSet(nullptr);
    ModelSystemTerm();
  }
};
