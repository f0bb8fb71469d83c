// The gateway's mode, codec and console rules that need no console: the codec order, what the
// gateway's replies say, the next LAN subnet and the final-menu check.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "Ordana/steps/gateway/GatewayMode.h"

namespace {

using namespace gatewaymode;

// With G.729 first, the order is 18, 8, 0 for every provider. With G.711 first, Манго Телеком gets
// 8, 18, 0 and any other name, including the empty one, gets 8, 0, 18.
TEST(CodecOrder, FollowsTheChoiceAndTheProvider) {
  struct Case {
    int choice;
    const char* provider;
    std::array<int, 3> order;
  };
  for (const Case& c :
       {Case{kG729First, "Манго Телеком", {18, 8, 0}}, Case{kG729First, "Другой", {18, 8, 0}},
        // Anything but G.711 first counts as G.729 first.
        Case{1, "Манго Телеком", {18, 8, 0}}, Case{kG711First, "Манго Телеком", {8, 18, 0}},
        Case{kG711First, "Другой", {8, 0, 18}}, Case{kG711First, "", {8, 0, 18}}})
    EXPECT_EQ(CodecOrder(c.choice, c.provider), c.order) << c.choice << " " << c.provider;
}

// Both sample replies name both codecs, so the choice has to come from the Primary line alone;
// swapping the two lines flips the result between kG729First and kG711First.
TEST(CodecReplies, ThePrimaryCodecTellsTheChoice) {
  EXPECT_EQ(CodecChoiceOfReply("Primary Compress Type :G_729\r\nSecond Compress Type :G_711A"),
            kG729First);
  EXPECT_EQ(CodecChoiceOfReply("Primary Compress Type :G_711A\r\nSecond Compress Type :G_729"),
            kG711First);
  // Some provider names map to a fixed choice, while one with no preference gives std::nullopt, so
  // callers must handle the empty optional.
  EXPECT_EQ(ProviderCodecChoice("Гравител"), std::optional<int>(kG711First));
  EXPECT_EQ(ProviderCodecChoice("МТТ"), std::optional<int>(kG729First));
  EXPECT_EQ(ProviderCodecChoice("Манго Телеком"), std::nullopt);
}

TEST(DialRulesReply, NeedsAnActiveSlotWithAWritersCandidate) {
  struct Case {
    const char* reply;
    bool shown;
  };
  // The candidate must be bracketed, a star or a multi-digit number: a bare "8" is rejected, a
  // free slot is rejected even with "<8>", and an empty reply gives false.
  for (const Case& c : {Case{"flags: active\r\nCandidateNumber: <8>", true},
                        Case{"flags: active\r\nCandidateNumber: *", true},
                        Case{"flags: active\r\nCandidateNumber: 0495", true},
                        Case{"flags: active\r\nCandidateNumber: 8", false},
                        Case{"flags: free\r\nCandidateNumber: <8>", false}, Case{"", false}})
    EXPECT_EQ(DialRulesShown(c.reply), c.shown) << c.reply;
}

// Both units must come to 360 seconds: 6 minutes is 6 × 60 = 360 and passes, while 300 seconds and
// 5 minutes both fail.
TEST(IdleTimeReply, SixMinutesInEitherUnit) {
  EXPECT_TRUE(IdleTimeSet("console idle timeout = 6 minutes"));
  EXPECT_TRUE(IdleTimeSet("console idle timeout = 360 seconds"));
  EXPECT_FALSE(IdleTimeSet("console idle timeout = 300 seconds"));
  EXPECT_FALSE(IdleTimeSet("console idle timeout = 5 minutes"));
}

TEST(NextSubnet, RaisesTheThirdNumberUpTo254) {
  struct Case {
    const char* address;
    std::optional<std::string> next;
  };
  for (const Case& c : {Case{"192.168.1.1", "192.168.2.1"}, Case{"10.0.0.254", "10.0.1.254"},
                        Case{"192.168.253.1", "192.168.254.1"},
                        // No third number above 254 is tried: 255 and 256 end it.
                        Case{"192.168.254.1", std::nullopt}, Case{"10.0.255.1", std::nullopt},
                        // Nothing that is no dotted address reaches a console line.
                        Case{"abc", std::nullopt}, Case{"1.2.3", std::nullopt},
                        Case{"192.168.1.1 255.0.0.0", std::nullopt}, Case{"", std::nullopt}})
    EXPECT_EQ(NextSubnet(c.address), c.next) << c.address;
}

// The stored codes are {"8", "810"}. For either MASTER2 name with the final menu on, the provider
// {"7", "00"} differs in both codes and gives "All" with the menu cleared. Matching either code
// gives "One". With the final menu off, the result is "All" with nothing cleared. Other names give
// "One" or "All" by the final-menu flag alone.
TEST(TypeMaster, OnlyTheProviderCheckingNamesAskForTheWholeSetUpAgain) {
  const DialCodes stored{"8", "810"};
  struct Case {
    const char* name;
    bool finalMenu;
    DialCodes provider;
    const char* outcome;
    bool cleared;
  };
  for (const Case& c : {
           Case{"VOG_SA_CHECK_TYPE_MASTER2", true, {"7", "00"}, "All", true},
           Case{"VOG2_SA_CHECK_TYPE_MASTER2", true, {"7", "00"}, "All", true},
           // One code the same keeps the final menu.
           Case{"VOG_SA_CHECK_TYPE_MASTER2", true, {"7", "810"}, "One", false},
           Case{"VOG_SA_CHECK_TYPE_MASTER2", true, {"8", "00"}, "One", false},
           Case{"VOG_SA_CHECK_TYPE_MASTER2", true, {"8", "810"}, "One", false},
           Case{"VOG_SA_CHECK_TYPE_MASTER2", false, {"8", "810"}, "All", false},
           // Other names never look at the provider.
           Case{"VOG_SA_CHECK_TYPE_MASTER", true, {"7", "00"}, "One", false},
           Case{"vog_sa_check_type_master", false, {"7", "00"}, "All", false},
       }) {
    // The outcome and the clear flag are checked separately, because "All" can come without
    // clearing, as in the MASTER2 case with the final menu off.
    const TypeMasterVerdict verdict = TypeMaster(c.name, c.finalMenu, c.provider, stored);
    EXPECT_EQ(verdict.outcome, c.outcome) << c.name << " " << c.provider.p8 << c.provider.p;
    EXPECT_EQ(verdict.clearFinalMenu, c.cleared) << c.name << " " << c.provider.p8 << c.provider.p;
  }
}

}  // namespace
