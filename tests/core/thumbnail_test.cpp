#include "publish/thumbnail.h"

#include <gtest/gtest.h>

#include "support/snapshot_bmp.h"

namespace vantrel {
namespace {

TEST(Thumbnail, IsASmallJpegInTheSnapshotsProportions) {
  const std::string snapshot = testing::GreySnapshotBmp(768, 576);
  ASSERT_EQ(ImageSize(snapshot), (std::pair{768, 576}));
  const auto thumbnail = JpegThumbnail(snapshot, 160);
  ASSERT_TRUE(thumbnail);
  EXPECT_EQ(thumbnail->substr(0, 2), "\xff\xd8") << "a JPEG";
  EXPECT_EQ(ImageSize(*thumbnail), (std::pair{160, 120}));
  EXPECT_LT(thumbnail->size(), 16u * 1024);
  // What is not an image is none, nor is a snapshot still being written.
  for (const std::string& bytes :
       {std::string("BM snapshot"), std::string(), snapshot.substr(0, snapshot.size() - 1)})
    EXPECT_FALSE(JpegThumbnail(bytes, 160)) << bytes.size();
}

// A legal image far beyond a video frame costs no seconds and no hundreds of
// megabytes: it has no thumbnail.
TEST(Thumbnail, AnImageBeyondItsBoundsHasNone) {
  EXPECT_FALSE(JpegThumbnail(testing::GreySnapshotBmp(1, 8192), 96));     // 8192 times as tall
  EXPECT_FALSE(JpegThumbnail(testing::GreySnapshotBmp(8000, 4000), 96));  // 32 million pixels
  EXPECT_TRUE(JpegThumbnail(testing::GreySnapshotBmp(100, 400), 96));     // four times as tall
}

TEST(Thumbnail, DataUrlsAreBase64) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xff\xd8\xff", "/9j/"}};
  for (const auto& [bytes, base64] : cases)
    EXPECT_EQ(DataUrl("image/jpeg", bytes), "data:image/jpeg;base64," + base64);
}

}  // namespace
}  // namespace vantrel
