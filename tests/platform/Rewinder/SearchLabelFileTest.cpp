/*
 * Searches, adds, renames and deletes a camera's tags through the label search and checks that the
 * recorder keeps the changes. Each search runs on the search thread, so the test waits for it to
 * go idle before it reads the list. Tags are then addressed by their index in the list last found,
 * which makes the order of the steps matter.
 */
#include "Rewinder/LibraryThreads.h"
#include "Rewinder/SearchLabelFile.h"

#include "Site/Dispatcher.h"
#include "Site/Recorder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

class CTagCamera : public orvane::ICamera {
public:
    CTagCamera() { m_struct.strCameraId = "t1"; }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }

private:
    orvane::CameraStruct m_struct;
};

class CTagKinds : public Rewinder::CSearchObserver {
public:
    void OnNotify(const Param& p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kinds.push_back(p.iKind);
    }
    std::mutex m_mutex;
    std::vector<int> kinds;
};

// Copies the names out of the current list, in its order. An empty list gives an empty vector,
// which is what the row without a match expects.
std::vector<std::string> Names(Rewinder::CSearchLabelFile& labels)
{
    std::vector<Rewinder::CPlaybackFile*> files;
    labels.GetFiles(files);
    std::vector<std::string> names;
    for (const Rewinder::CPlaybackFile* f : files)
        names.push_back(f->GetFileName());
    return names;
}

} // namespace

TEST(SearchLabelFileTest, TagsAreSearchedInsertedRenamedAndDeletedOnTheRecorder)
{
    // There is no fixture here, so the test clears the shared recorder itself, at the start and
    // again at the end.
    Site::CRecorder::Instance().Clear();
    Site::RecorderCamera rc;
    rc.strId = "t1";
    rc.files = {{1000, 2000, "a.mp4", 1, 0}};
    // The file covers 1000 to 2000, so the tag at 2500 must not turn up in any search.
    rc.tags = {{5, 1500, "door forced"}, {6, 1600, "visitor"}, {7, 2500, "outside the files"}};
    Site::CRecorder::Instance().Put(rc);

    CTagCamera camera;
    CTagKinds kinds;
    Rewinder::CSearchLabelFile labels;
    labels.RegisterObserver(&kinds);
    // 0xFFFFFFFF is the answer when no tag was added, since 0 is a valid index.
    EXPECT_EQ(labels.InsertLabelFile(1200, 1, "early"), 0xFFFFFFFFu) << "no camera searched yet";

    Rewinder::CPlaybackFile file(1000, 2000, "a.mp4", 1, 0);
    struct Row {
        const char* name;
        std::string text;
        std::vector<std::string> found;
    };
    const Row rows[] = {{"allInsideTheFiles", "", {"door forced", "visitor"}},
                        {"byText", "visit", {"visitor"}},
                        {"noMatch", "zzz", {}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(labels.SearchLabelFiles(&camera, {&file}, row.text));
        ASSERT_TRUE(Rewinder::SearchThread().WaitIdle(10000));
        EXPECT_EQ(Names(labels), row.found);
    }

    ASSERT_TRUE(labels.SearchLabelFiles(&camera, {&file}, ""));
    ASSERT_TRUE(Rewinder::SearchThread().WaitIdle(10000));
    // 1550 falls between the tags at 1500 and 1600, so the new one takes index 1 and "visitor"
    // moves from 1 to 2.
    const uint32_t index = labels.InsertLabelFile(1550, 1, "new tag");
    EXPECT_EQ(index, 1u) << "its place among the tags found, in time order";
    EXPECT_EQ(Names(labels), (std::vector<std::string>{"door forced", "new tag", "visitor"}));
    EXPECT_TRUE(labels.ModifyLabelFile(index, "renamed"));
    EXPECT_TRUE(labels.DeleteLabelFiles(2)); // "visitor"
    // Two tags are left, at 0 and 1, so index 2 no longer exists.
    EXPECT_FALSE(labels.DeleteLabelFiles(2)) << "already gone";
    EXPECT_FALSE(labels.ModifyLabelFile(999, "x"));
    // Searching again reads the tags from the recorder, which shows that the changes went further
    // than the local list.
    ASSERT_TRUE(labels.SearchLabelFiles(&camera, {&file}, ""));
    ASSERT_TRUE(Rewinder::SearchThread().WaitIdle(10000));
    EXPECT_EQ(Names(labels), (std::vector<std::string>{"door forced", "renamed"}));
    labels.SyncUnregisterObserver(&kinds);
    // Five searches, each reporting 0 and then 3. Inserting, renaming and deleting add no reports.
    EXPECT_EQ(kinds.kinds, (std::vector<int>{0, 3, 0, 3, 0, 3, 0, 3, 0, 3}));
    Site::CRecorder::Instance().Clear();
}
