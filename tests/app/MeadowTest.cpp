#include <gtest/gtest.h>
#ifdef __linux__
#include <sys/resource.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "QuorGrass.h"
#include "core/QuitRequest.h"
#include "core/Random.h"
#include "principale.h"

namespace {

struct Blade {
  float X, Y, Z, Angle, Temps;
  friend bool operator==(const Blade&, const Blade&) = default;
};

// Builds the main window as the application does and returns its meadow.
std::vector<Blade> Meadow(std::uint64_t seed, std::unique_ptr<TfPrincipale>& window) {
  window = std::make_unique<TfPrincipale>(nullptr);
  window->SetSeed(seed);
  window->AfterConstruction();
  std::vector<Blade> meadow;
  for (auto* child : window->Dummy->Children()) {
    auto* blade = dynamic_cast<TQuorGrass*>(child);
    if (blade)
      meadow.push_back({blade->Position().X(), blade->Position().Y(), blade->Position().Z(), blade->RotationAngle().Y(),
                        blade->Temps()});
  }
  return meadow;
}

bool Whole(float v) { return v == std::floor(v); }

}  // namespace

TEST(MeadowTest, SixHundredBladesTwentyOfThemFlowering) {
  std::unique_ptr<TfPrincipale> window;
  std::vector<Blade> meadow = Meadow(42, window);
  std::vector<TQuorGrass*> blades;
  for (auto* child : window->Dummy->Children())
    if (auto* blade = dynamic_cast<TQuorGrass*>(child)) blades.push_back(blade);
  ASSERT_EQ(blades.size(), 600u);
  int flowering = 0;
  for (std::size_t i = 0; i < blades.size(); ++i) {
    TQuorGrass* blade = blades[i];
    const bool expectFlower = i % 30 == 0;
    EXPECT_EQ(blade->MaterialSource(), expectFlower
                                           ? static_cast<framework::TMaterialSource*>(window->TextureMaterialSource1)
                                           : window->TextureMaterialSource)
        << "blade " << i;
    flowering += expectFlower;
    EXPECT_EQ(blade->Width(), 5.0f);
    EXPECT_EQ(blade->Height(), 5.0f);
    EXPECT_EQ(blade->Depth(), 0.0f);
    EXPECT_FALSE(blade->ZWrite());
    EXPECT_FALSE(blade->HitTest());
    EXPECT_TRUE(blade->TwoSide());
    EXPECT_TRUE(blade->Wind());
    EXPECT_EQ(blade->Owner(), nullptr);
  }
  EXPECT_EQ(flowering, 20);
}

TEST(MeadowTest, BladesStandOnTheLatticeWithWholeAnglesAndThousandthPhases) {
  std::unique_ptr<TfPrincipale> window;
  for (const Blade& b : Meadow(7, window)) {
    EXPECT_TRUE(Whole(b.X) && b.X >= -20 && b.X <= 19) << b.X;
    EXPECT_TRUE(Whole(b.Z) && b.Z >= -20 && b.Z <= 19) << b.Z;
    EXPECT_EQ(b.Y, 0.0f);
    EXPECT_TRUE(Whole(b.Angle) && b.Angle >= 0 && b.Angle <= 359) << b.Angle;
    const float thousandths = std::round(b.Temps * 1000);
    EXPECT_EQ(b.Temps, thousandths / 1000) << b.Temps;
    EXPECT_TRUE(thousandths >= 0 && thousandths <= 999) << b.Temps;
  }
}

TEST(MeadowTest, TheSeedDecidesTheLayout) {
  std::unique_ptr<TfPrincipale> a;
  std::unique_ptr<TfPrincipale> b;
  std::unique_ptr<TfPrincipale> c;
  EXPECT_EQ(Meadow(1234, a), Meadow(1234, b));
  EXPECT_NE(Meadow(1234, a), Meadow(1235, c));
}

// The user may ask to quit while a large meadow is being built; the building stops there.
TEST(MeadowTest, AQuitRequestStopsTheBuilding) {
  framework::SetQuitProbe([] { return true; });
  std::unique_ptr<TfPrincipale> window;
  const std::size_t built = Meadow(3, window).size();
  framework::SetQuitProbe(nullptr);
  EXPECT_EQ(built, 0u);
}

#ifdef __linux__
// Under a memory limit (ulimit -v) a meadow too large for it fails in the user's terms, in a
// child of its own so that the limit holds nowhere else. The limit leaves room for all but the
// meadow: at a quarter of it, the child run after the whole suite failed before the meadow.
[[noreturn]] void BuildUnderLimit(rlim_t Bytes, int Cards) {
  const rlimit limit{Bytes, Bytes};
  setrlimit(RLIMIT_AS, &limit);
  TfPrincipale window(nullptr);
  window.SetBladeCount(Cards);
  try {
    window.AfterConstruction();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    std::exit(1);
  }
  std::exit(0);
}

// AddressSanitizer reserves its shadow of the whole address space up front, so under a limit of
// it the child would end in the sanitizer before the meadow is built.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
constexpr bool kAddressSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kAddressSanitized = false;
#endif

TEST(MeadowTest, AMeadowTooLargeForTheMemorySaysHowManyCardsCouldNotBeHad) {
  if (kAddressSanitized) GTEST_SKIP() << "a limit of the address space leaves AddressSanitizer no shadow";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BuildUnderLimit(rlim_t{1} << 30, 10'000'000), testing::ExitedWithCode(1),
              "^not enough memory for 10000000 cards\n$");
}
#endif

TEST(MeadowTest, BoundedDrawsAreUniform) {
  framework::TRandomGenerator generator(99);
  std::vector<int> counts(40);
  const int draws = 400000;
  for (int i = 0; i < draws; ++i) ++counts[generator.Below(40)];
  for (int count : counts) EXPECT_NEAR(count, draws / 40.0, 5 * std::sqrt(draws / 40.0));  // within 5 sigma
}
