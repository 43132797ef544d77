#include "playback/expr/program_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace kwimp::expr {
namespace {

std::shared_ptr<const Program> Compiled() { return std::make_shared<Program>(); }

TEST(ProgramCache, AHitGivesTheSameCompiledProgram) {
  ProgramCache cache;
  const auto program = Compiled();
  cache.Put("1 + 1", program);
  EXPECT_EQ(cache.Find("1 + 1"), program);
  EXPECT_EQ(cache.Find("1+1"), nullptr);
}

TEST(ProgramCache, DropsTheLeastRecentlyUsedWhenFull) {
  ProgramCache cache(3);
  for (const char* text : {"a", "b", "c"}) cache.Put(text, Compiled());
  ASSERT_NE(cache.Find("a"), nullptr);  // now b is the oldest
  cache.Put("d", Compiled());
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.Find("b"), nullptr);
  for (const char* text : {"a", "c", "d"}) EXPECT_NE(cache.Find(text), nullptr) << text;
}

TEST(ProgramCache, StaysWithinItsCapacityOverManyTexts) {
  ProgramCache cache(100);
  for (int i = 0; i < 10000; ++i) cache.Put(std::to_string(i), Compiled());
  EXPECT_EQ(cache.size(), 100u);
  EXPECT_NE(cache.Find("9999"), nullptr);
  EXPECT_EQ(cache.Find("9899"), nullptr);
}

TEST(ProgramCache, KeepsNoOverlongTexts) {
  ProgramCache cache;
  const std::string huge(ProgramCache::kMaxKeptBytes + 1, 'x');
  cache.Put(huge, Compiled());
  EXPECT_EQ(cache.Find(huge), nullptr);
  EXPECT_EQ(cache.size(), 0u);
}

TEST(ProgramCache, AProgramInUseOutlivesItsEviction) {
  ProgramCache cache(1);
  cache.Put("a", Compiled());
  const auto held = cache.Find("a");
  cache.Put("b", Compiled());
  EXPECT_EQ(cache.Find("a"), nullptr);
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace kwimp::expr
