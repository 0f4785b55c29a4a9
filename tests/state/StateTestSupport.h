#pragma once
// A fixture for the game-state tests: the shared settings store opened on a private folder, the
// roster freshly reset, and a captured log. Everything is put back afterwards.
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "state/CustomVar.h"
#include "tests/engine/ServiceTestSupport.h"

class StateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Settings::shared().open(dir.path());
        CustomVar::resetGame();
    }
    void TearDown() override {
        engine::Settings::shared().reset();
        CustomVar::resetGame();
    }

    // What a restart finds: the store read back from its file, unsaved values gone.
    void reopenStore() { engine::Settings::shared().open(dir.path()); }

    enginetest::TempDir dir;
    enginetest::LogCapture log;
};
