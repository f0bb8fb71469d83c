// The family's stores hold a form (the dial-rule player's), so every test that makes them needs
// the application object first; one for the whole binary, made before the first test.
#include <gtest/gtest.h>

#include <QApplication>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!QApplication::instance()) app_ = new QApplication(argc_, argv_);
  }

 private:
  int argc_ = 1;
  char name_[16] = "family_tests";
  char* argv_[2] = {name_, nullptr};
  QApplication* app_ = nullptr;  // kept to the end of the process, like the program's
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
