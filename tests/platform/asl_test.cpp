// The file requester: allocation, the answer split into drawer and file name.
#include <gtest/gtest.h>

#include <cstring>

#include "platform_fixture.h"

namespace {

// Runs the file requester without a user. A test queues answers on the headless display, allocates
// a requester, runs it with AslRequestTags and then compares its drawer and file fields, the
// requests the display recorded and the number of requesters still held. Answers have to be queued
// before the request that uses them, because a request that finds none returns 0 at once. SetUp
// resets the platform first and then opens the interfaces, since the reset would release them.
class AslTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    OpenInterfaces();
  }
};

TEST_F(AslTest, ChosenPathArrivesAsDrawerAndFile) {
  // The path splits at its last slash, which is dropped unless it is the root: "/prog" gives "/"
  // and "prog", while plain "prog" gives an empty drawer. A trailing slash leaves the file name
  // empty.
  struct Case {
    const char* path;
    const char* drawer;
    const char* file;
  } cases[] = {
      {"/home/user/bin/prog", "/home/user/bin", "prog"},
      {"prog", "", "prog"},
      {"/prog", "/", "prog"},
      {"dir/sub/", "dir/sub", ""},
      {"/a dir/with \"quotes\"*", "/a dir", "with \"quotes\"*"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    display->AnswerFileRequest(c.path);
    auto* fr = static_cast<FileRequester*>(asl->AllocAslRequest(ASL_FileRequest, nullptr));
    ASSERT_NE(fr, nullptr);
    EXPECT_NE(asl->AslRequestTags(fr, ASLFR_TitleText, "File to dissasemble", ASLFR_DoPatterns, TRUE, TAG_DONE), 0);
    EXPECT_STREQ(fr->fr_Drawer, c.drawer);
    EXPECT_STREQ(fr->fr_File, c.file);
    asl->FreeAslRequest(fr);
  }
  ASSERT_EQ(display->FileRequests().size(), 5u);
  EXPECT_EQ(display->FileRequests()[0].title, "File to dissasemble");
  EXPECT_TRUE(display->FileRequests()[0].patterns);
  EXPECT_EQ(platform::HeldResources().aslRequests, 0);
}

TEST_F(AslTest, CancelLeavesTheFieldsEmpty) {
  auto* fr = static_cast<FileRequester*>(asl->AllocAslRequest(ASL_FileRequest, nullptr));
  ASSERT_NE(fr, nullptr);
  EXPECT_STREQ(fr->fr_File, "");
  EXPECT_STREQ(fr->fr_Drawer, "");
  EXPECT_EQ(platform::HeldResources().aslRequests, 1);
  EXPECT_EQ(asl->AslRequestTags(fr, ASLFR_TitleText, "t", TAG_DONE), 0);  // no answer: cancelled
  // The cancel takes its place in the queue ahead of "/x/y", so the next request returns 0 and the
  // one after it succeeds.
  display->CancelFileRequest();
  display->AnswerFileRequest("/x/y");
  EXPECT_EQ(asl->AslRequestTags(fr, TAG_DONE), 0);
  EXPECT_NE(asl->AslRequestTags(fr, TAG_DONE), 0);  // answers are used in turn
  ASSERT_EQ(display->FileRequests().size(), 3u);
  EXPECT_FALSE(display->FileRequests()[0].patterns);
  EXPECT_EQ(display->FileRequests()[1].title, "");
  asl->FreeAslRequest(fr);
  // A second free and a null one change nothing, so the held count ends at 0.
  asl->FreeAslRequest(fr);
  asl->FreeAslRequest(nullptr);
  EXPECT_EQ(asl->AslRequestTags(nullptr, TAG_DONE), 0);
  EXPECT_EQ(platform::HeldResources().aslRequests, 0);
}

TEST_F(AslTest, AllocationFailsForOtherTypesAndOnFault) {
  EXPECT_EQ(asl->AllocAslRequest(ASL_FileRequest + 1, nullptr), nullptr);
  // The type is valid here, so the null result comes from the fault alone.
  platform::FailAslRequest();
  EXPECT_EQ(asl->AllocAslRequest(ASL_FileRequest, nullptr), nullptr);
  EXPECT_EQ(platform::HeldResources().aslRequests, 0);
}

TEST_F(AslTest, TheInitialFileReachesTheDisplay) {
  display->AnswerFileRequest("/bin/prog");
  APTR fr = asl->AllocAslRequest(ASL_FileRequest, nullptr);
  ASSERT_NE(fr, nullptr);
  EXPECT_NE(asl->AslRequestTags(fr, ASLFR_TitleText, "t", ASLFR_InitialFile, "/work/prog", TAG_DONE), 0);
  // The same requester runs again without ASLFR_InitialFile, and the display records an empty
  // name: "/work/prog" does not carry over from the first call.
  EXPECT_EQ(asl->AslRequestTags(fr, ASLFR_TitleText, "t", TAG_DONE), 0);  // no answer left
  asl->FreeAslRequest(fr);
  ASSERT_EQ(display->FileRequests().size(), 2u);
  EXPECT_EQ(display->FileRequests()[0].initialFile, "/work/prog");
  EXPECT_EQ(display->FileRequests()[1].initialFile, "");
}

}  // namespace
