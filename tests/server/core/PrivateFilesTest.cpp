// The options file holds the editor password and the employee file the
// punch passwords: after every save only their owner may read them, whether
// the save makes the file or replaces one that anybody could read.
#include <sys/stat.h>

#include <functional>

#include "ServerFixture.h"

namespace {

class PrivateFilesTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    savedMask_ = ::umask(022);
    core_.OptionsIni = std::make_unique<TOptionsIni>();
    core_.EmployeeList = std::make_unique<plat::TStringList>(
        std::vector<std::string>{"Ann@@Adams@@2047@@@@@@@@@@E1@@7.emp@@1@@10@@15"});
    core_.EmployeeSnapshot = std::make_unique<plat::TStringList>();
  }
  void TearDown() override {
    ::umask(savedMask_);
    CoreFixture::TearDown();
  }
  unsigned Mode(const std::string& name) {
    struct stat st {};
    EXPECT_EQ(::stat((ResDir() + name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }

  mode_t savedMask_ = 0;
};

TEST_F(PrivateFilesTest, StoredFilesAreOwnerOnlyAfterEverySave) {
  const std::pair<const char*, std::function<void()>> saves[] = {
      {"init", [this] { core_.SaveOptions(); }},
      {"Emps204.Data", [this] { core_.SaveEmployeeFile(); }},
  };
  for (const auto& [name, save] : saves) {
    save();  // a new file
    EXPECT_EQ(Mode(name), 0600u) << name << " made new";
    ASSERT_EQ(::chmod((ResDir() + name).c_str(), 0644), 0);  // left readable by all
    save();
    EXPECT_EQ(Mode(name), 0600u) << name << " replaced";
  }
  EXPECT_EQ(ReadStored("Emps204.Data"), std::vector<std::string>{"Ann@@Adams@@2047@@@@@@@@@@E1@@7.emp@@1@@10@@15"});
  EXPECT_TRUE(messages_.Texts().empty());
}

}  // namespace
