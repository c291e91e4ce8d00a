// The application started in English with the built forms and strings, and
// one player, ANN.
#pragma once

#include "app_built_data.h"
#include "app_fixture.h"
#include "qz_resource_manager.h"
#include "qzf_helpers.h"

class BuiltPlayerTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    QZFSetLanguage(1033);
    serveBuiltData();
    start();
    createPlayer(u"ANN");
  }
  void TearDown() override {
    AppTest::TearDown();
    CQZResourceManager::instance().reset();
    QZFSetLanguage(1033);
  }
};
