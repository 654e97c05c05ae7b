// Every logic test keeps its best times, run files and settings in a
// scratch folder of the test binary's own, never in the user's folders: a
// test that wins a run saves it as the game does.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace {

class ScratchData : public testing::Environment {
 public:
  void SetUp() override {
    char templ[] = "/tmp/tarvish_logic_XXXXXX";
    if (mkdtemp(templ) == nullptr) return;
    folder = templ;
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

 private:
  std::filesystem::path folder;
};

testing::Environment* const scratchData = testing::AddGlobalTestEnvironment(new ScratchData);

}  // namespace
