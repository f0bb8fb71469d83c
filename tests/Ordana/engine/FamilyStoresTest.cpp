// A step family's own stores: made by the family's maker when the program is built, kept in the
// step context by the family's name, and reached by the family's steps through it.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Ordana/engine/FamilyStores.h"
#include "Ordana/engine/StepFamily.h"
#include "tests/Ordana/engine/EngineTestSupport.h"
#include "tests/Ordana/engine/FakeStepWorld.h"

namespace family_stores_test {

namespace {

constexpr uint16_t kHtml = 0, kLambda = 11;

// The stores of a family "notes": the wizard state they were made over and what steps wrote.
struct NoteStores : FamilyStores {
  static constexpr std::string_view kFamily = "notes";
  NoteStores(TSetup& state, std::vector<std::string>& gone) : state(state), gone(gone) {}
  ~NoteStores() override { gone.push_back("notes"); }
  TSetup& state;
  std::vector<std::string> lines;
  std::vector<std::string>& gone;
};

// Another family's stores, kept under the name "dial".
struct DialStores : FamilyStores {
  static constexpr std::string_view kFamily = "dial";
  explicit DialStores(std::vector<std::string>& gone) : gone(gone) {}
  ~DialStores() override { gone.push_back("dial"); }
  std::vector<std::string>& gone;
};

// Step 1 is an action of the family, leading to page 2 by "Next".
struct FamilyWorld : StepWorld {
  FamilyWorld() {
    services.setup = &env.MakeSetup();
    scenario.Add(1, "Write note", kLambda).trans = {FakeScenario::Button("Next", 2, kTransNone)};
    scenario.Add(2, "NextPage", kHtml);
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : log)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  EngineFixture env;
  std::vector<std::string> gone;
  int made = 0;
  StepFamily notes{"notes", {}, [this](StepServices& s) {
                     ++made;
                     return std::make_unique<NoteStores>(*s.setup, gone);
                   }};
};

TEST(FamilyStores, TheMakerRunsOnceAtBuildAndAStepReachesItsStoresThroughTheContext) {
  FamilyWorld w;
  const StepFamily withoutStores{"plain", {}};
  MakeFamilyStores({&withoutStores, &w.notes}, w.services);
  EXPECT_EQ(w.made, 1);
  EXPECT_EQ(w.services.familyStores.Find("plain"), nullptr);

  LambdaAction::work = [](LambdaAction& step) -> StepResult {
    step.FamilyStoresOf<NoteStores>().lines.push_back("by " + step.Name);
    step.NameOutcome("Next");
    return StepResult::None();
  };
  w.factory.RunStep(1);
  w.factory.RunStep(1);

  const NoteStores& stores = w.services.familyStores.Of<NoteStores>();
  EXPECT_EQ(&stores.state, w.services.setup) << "made over the wizard state of the context";
  EXPECT_EQ(stores.lines, (std::vector<std::string>{"by Write note", "by Write note"}))
      << "both runs reached the one set of stores";
  EXPECT_EQ(w.made, 1) << "running steps makes no stores";
}

// A step asking for stores its family did not make, or that are of another class, fails with
// an error naming the family; the step frame logs it like any other failure.
TEST(FamilyStores, StoresNotMadeOrOfAnotherClassAreAnErrorNamingTheFamily) {
  struct Case {
    const char* name;
    std::function<void(FamilyWorld&)> wire;
  };
  const std::vector<Case> cases = {
      {"no maker ran", [](FamilyWorld&) {}},
      {"another class under the name",
       [](FamilyWorld& w) {
         w.services.familyStores.Keep("notes", std::make_unique<DialStores>(w.gone));
       }},
  };
  const std::string message = "the stores of the notes step family are not set up";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FamilyWorld w;
    c.wire(w);
    try {
      w.services.familyStores.Of<NoteStores>();
      ADD_FAILURE() << "no error";
    } catch (const FamilyStoresMissing& e) {
      EXPECT_EQ(e.what(), message);
    }
    LambdaAction::work = [](LambdaAction& step) -> StepResult {
      step.FamilyStoresOf<NoteStores>();
      return StepResult::None();
    };
    EXPECT_THROW(w.factory.RunStep(1), FamilyStoresMissing);
    EXPECT_TRUE(w.Logged("Step Write note failed: " + message));
  }
}

// A maker's error ends the build with it, the stores made before stay kept; a family's stores
// made again replace the earlier ones; they go the last made first.
TEST(FamilyStores, AMakersErrorPassesOnAndStoresGoLastMadeFirst) {
  FamilyWorld w;
  const StepFamily dial{
      "dial", {}, [&w](StepServices&) { return std::make_unique<DialStores>(w.gone); }};
  const StepFamily broken{"broken", {}, [](StepServices&) -> std::unique_ptr<FamilyStores> {
                            throw std::runtime_error("PW.xml cannot be read");
                          }};
  try {
    MakeFamilyStores({&w.notes, &dial, &broken}, w.services);
    ADD_FAILURE() << "the error did not pass on";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "PW.xml cannot be read");
  }
  ASSERT_NE(w.services.familyStores.Find("notes"), nullptr);
  ASSERT_NE(w.services.familyStores.Find("dial"), nullptr);

  MakeFamilyStores({&w.notes}, w.services);
  EXPECT_EQ(w.gone, (std::vector<std::string>{"notes"})) << "the earlier notes stores went";
  w.gone.clear();
  w.services.familyStores.Clear();
  EXPECT_EQ(w.gone, (std::vector<std::string>{"notes", "dial"}));
  EXPECT_EQ(w.services.familyStores.Find("notes"), nullptr);
}

TEST(FamilyStores, AMakerNeedsTheWizardState) {
  FamilyWorld w;
  w.services.setup = nullptr;
  EXPECT_THROW(MakeFamilyStores({&w.notes}, w.services), std::logic_error);
  EXPECT_EQ(w.made, 0);
}

}  // namespace

}  // namespace family_stores_test
