// Tests run as parallel processes: each keeps its registry file in a device
// root of its own below the test scratch folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "wince/file.h"
#include "wince/host/file.h"
#include "wince/host/registry.h"
#include "wince/registry.h"
#include "test_scratch.h"

namespace {

class DeviceRoot : public testing::Environment {
 public:
  void SetUp() override {
    m_root = testTmp() / "root";
    std::filesystem::remove_all(m_root);
    ASSERT_TRUE(wince::setDeviceRoot(m_root));
    wince::reloadRegistry();
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
  }

 private:
  std::filesystem::path m_root;
};

[[maybe_unused]] testing::Environment* const kDeviceRoot = testing::AddGlobalTestEnvironment(new DeviceRoot);

}  // namespace
