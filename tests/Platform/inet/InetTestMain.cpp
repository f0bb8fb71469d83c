// The telnet component and the pumping calls need a Qt application on the main thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

struct QtApplication : testing::Environment {
  void SetUp() override {
    static int argc = 1;
    static char name[] = "platform_inet_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
  }
};

const auto* const registered = testing::AddGlobalTestEnvironment(new QtApplication);

}  // namespace
