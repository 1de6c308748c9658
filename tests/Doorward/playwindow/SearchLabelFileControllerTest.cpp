#include "PlayWindowFixture.h"

#include "playwindow/SearchLabelFileController.h"

#include <QSignalSpy>

using namespace TesselPlayWindow;

class SearchLabelFileControllerTest : public DoorwardTest::CPlayWindowTest {
protected:
    void SetUp() override
    {
        CPlayWindowTest::SetUp();
        PutCamera([](Site::RecorderCamera& rc) { rc.tags = {{5, kFrom + 10, "door forced"}}; });
    }
};

TEST_F(SearchLabelFileControllerTest, InsertRenameAndDeleteThroughTheSiteAnnounceEachChange)
{
    CSearchLabelFileController tags(&m_top);
    QSignalSpy inserted(&tags, &CSearchLabelFileController::SignalInsertLabelFile);
    QSignalSpy renamed(&tags, &CSearchLabelFileController::SignalModifyLabelName);
    QSignalSpy deleted(&tags, &CSearchLabelFileController::SignalDeleteLabelFile);
    QSignalSpy succ(&tags, &CAbstractSearchFileController::SignalSearchFileSucc);
    EXPECT_EQ(tags.InsertLabel(kFrom + 20, 1, "early"), 0xFFFFFFFFu) << "before any search";
    EXPECT_TRUE(NoticeMgr()->Notices().empty()) << "without a notice";
    EXPECT_EQ(tags.CalculateTotalSizeByTime(kFrom, kFrom + 60), 0u);

    Rewinder::CPlaybackFile file(kFrom, kFrom + 60, "a.mp4", 1000, 0);
    EXPECT_FALSE(tags.SearchLabelFiles(&m_camera, {}, "")) << "no record files";
    ASSERT_TRUE(tags.SearchLabelFiles(&m_camera, {&file}, ""));
    ASSERT_TRUE(WaitFor([&]() { return succ.count() == 1; }));
    std::vector<Rewinder::CPlaybackFile*> found;
    ASSERT_TRUE(tags.GetFiles(found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetFileName(), "door forced");

    const uint32_t index = tags.InsertLabel(kFrom + 30, 1, "visitor");
    ASSERT_EQ(index, 1u) << "after the tag at +10";
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(0).toUInt(), index);
    EXPECT_EQ(NoticeTexts().last(), "Gate camera insert label successful.");
    EXPECT_TRUE(tags.ModifyLabel(index, "courier"));
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_FALSE(tags.ModifyLabel(999, "x"));
    EXPECT_EQ(renamed.count(), 1) << "a refused rename announces nothing";
    EXPECT_TRUE(tags.DeleteLabel(0)); // "door forced"
    EXPECT_EQ(deleted.count(), 1);

    Site::RecorderCamera rc;
    ASSERT_TRUE(Site::CRecorder::Instance().Find("c1", rc));
    ASSERT_EQ(rc.tags.size(), 1u) << "the recorder holds what the controller did";
    EXPECT_EQ(rc.tags[0].strName, "courier");
    EXPECT_EQ(rc.tags[0].i64TimeSec, kFrom + 30);

    tags.ClearSearch();
    EXPECT_FALSE(tags.DeleteLabel(0)) << "changes need a search again";
}
