// Any picture text and any value either format or are rejected, within the width limit.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "playback/pictures/pictures.h"

namespace kwimp::pictures {
namespace {

// Pieces that pictures are made of, so that random texts get deep into every parser.
constexpr std::string_view kPieces[] = {
    "@",  "N", "n", "E", "S", "D", "d", "T", "P", "p", "K", "k", "0", "1", "2", "9", "12",
    "4095", "4096", "99999999999999999999", ".", "..", "`", "_", "v", "-", "(", ")", "$", "~",
    "~kr~", "*", "B", "b", "<", ">", "#", "\\", "|", "^", "?", " ", "'", "\xC3\xA9", "\xFF",
    std::string_view("\0", 1)};

constexpr const char* kValues[] = {"0",     "-0",     "1",    "-1",   "72402", "4095301",
                                   "1e308", "-1e308", "1e-320", "nan", "inf",  "abc",
                                   "",      "  ",     "12.5", "99999999999999999999",
                                   "\xFF\xFE", "2994627", "-2e9", "3057854555"};

constexpr const char* kSeeds[] = {
    "@N$(011.2)B", "@N-9.`2~kr~", "@N_6v2", "@E15_.4B", "@E9..0", "@S10",  "@D010-<20B",
    "@D4",         "@D18",        "@T06_B", "@T8",     "@P<#/##/##PB", "@p<#:##PMp",
    "@K(###)\\|###-####KB"};

// A seed picture with a few pieces inserted, removed or replaced.
std::string RandomPicture(std::mt19937& rng) {
  std::string picture = kSeeds[rng() % std::size(kSeeds)];
  for (std::size_t edits = rng() % 3; edits > 0; --edits) {
    const std::size_t at = rng() % (picture.size() + 1);
    const std::string_view piece = kPieces[rng() % std::size(kPieces)];
    switch (rng() % 3) {
      case 0: picture.insert(at, piece); break;
      case 1: picture.erase(at, rng() % 3); break;
      default: picture.replace(at, 1, piece);
    }
  }
  return picture;
}

TEST(Robustness, RandomPicturesFormatOrAreRejected) {
  std::mt19937 rng(20261220);
  std::size_t formatted = 0;
  for (int i = 0; i < 200000; ++i) {
    const std::string picture = RandomPicture(rng);
    const char* value = kValues[rng() % std::size(kValues)];
    const auto out = Format(value, picture);
    if (out) {
      ++formatted;
      ASSERT_LE(out->size(), 4 * kMaxPictureWidth + 400) << picture;
    }
    const auto back = Deformat(out ? *out : value, picture);
    if (back) {
      ASSERT_LE(back->size(), 4 * kMaxPictureWidth + 400) << picture;
    }
  }
  // The pieces must reach the formatters, not only their rejections.
  EXPECT_GT(formatted, 40000u);
}

TEST(Robustness, EveryWidthUpToTheLimitStaysBounded) {
  for (std::size_t width : {1u, 2u, 7u, 100u, 4095u}) {
    const std::string w = std::to_string(width);
    for (const std::string& picture :
         {"@N" + w + ".2", "@N$(0" + w + ".3)B", "@E" + w + ".1", "@E" + w + "_.9",
          "@S" + w, "@N9." + w}) {
      for (const char* value : kValues) {
        const auto out = Format(value, picture);
        ASSERT_TRUE(out.has_value()) << picture;
        EXPECT_LE(out->size(), 2 * kMaxPictureWidth + 2) << picture;
      }
    }
  }
}

}  // namespace
}  // namespace kwimp::pictures
