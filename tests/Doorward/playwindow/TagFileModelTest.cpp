#include "PlayWindowFixture.h"

#include "playwindow/EditTagFileModel.h"
#include "playwindow/PlaybackEditTag.h"

#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TagEditDialog.h"
#include "playwindow/SearchLabelFileController.h"

#include <QSignalSpy>

using namespace TesselPlayWindow;

class TagFileModelTest : public DoorwardTest::CPlayWindowTest {
protected:
    void SetUp() override
    {
        CPlayWindowTest::SetUp();
        PutCamera([](Site::RecorderCamera& rc) {
            rc.tags = {{1, kFrom + 10, "door forced"}, {2, kFrom + 20, "visitor"}, {3, kFrom + 40, "courier"}};
        });
    }
    void Search(CSearchLabelFileController& tags)
    {
        QSignalSpy done(&tags, &CAbstractSearchFileController::SignalSearchFileComplete);
        Rewinder::CPlaybackFile file(kFrom, kFrom + 60, "a.mp4", 1000, 0);
        ASSERT_TRUE(tags.SearchLabelFiles(&m_camera, {&file}, ""));
        ASSERT_TRUE(WaitFor([&]() { return done.count() == 1; }));
        QApplication::processEvents();
    }
    static QStringList Column(const QStandardItemModel& m, int column)
    {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.item(r, column)->text();
        return out;
    }
};

TEST_F(TagFileModelTest, TheEditorsModelFollowsSearchesInsertsRenamesAndDeletes)
{
    CSearchLabelFileController tags(&m_top);
    CEditTagFileModel model(&tags);
    EXPECT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::EditRole).toString(), "Tag Name");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, CBaseFileModel::kRoleColumnWidth).toInt(), 160);
    Search(tags);
    EXPECT_EQ(Column(model, 1), (QStringList{"door forced", "visitor", "courier"}));
    EXPECT_EQ(Column(model, 0), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(model.item(2, 5)->data(CBaseFileModel::kRoleLocateTime).toLongLong(), kFrom + 40);

    ASSERT_EQ(tags.InsertLabel(kFrom + 15, 1, "parcel"), 1u);
    QApplication::processEvents();
    EXPECT_EQ(Column(model, 1), (QStringList{"door forced", "parcel", "visitor", "courier"}));
    EXPECT_EQ(Column(model, 0), (QStringList{"1", "2", "3", "4"})) << "renumbered after the insert";
    EXPECT_TRUE(model.ModifyName(2, "guest"));
    EXPECT_EQ(model.item(2, 1)->text(), "guest");
    EXPECT_TRUE(model.DeleteRow(0));
    QApplication::processEvents();
    EXPECT_EQ(Column(model, 1), (QStringList{"parcel", "guest", "courier"}));
    EXPECT_EQ(Column(model, 0), (QStringList{"1", "2", "3"}));

    // An insert notice beyond the list rebuilds the table from it.
    emit tags.SignalInsertLabelFile(99);
    QApplication::processEvents();
    EXPECT_EQ(Column(model, 1), (QStringList{"parcel", "guest", "courier"}));

    Search(tags); // a new search empties the table and fills it again
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(TagFileModelTest, WithoutAControllerOrATagNameColumnNothingChanges)
{
    CEditTagFileModel lonely(nullptr);
    EXPECT_FALSE(lonely.DeleteRow(0));
    EXPECT_FALSE(lonely.ModifyName(0, "x"));
    CSearchLabelFileController tags(&m_top);
    CBaseTagFileModel timesOnly({2, 5}, &tags, nullptr);
    Search(tags);
    ASSERT_EQ(timesOnly.rowCount(), 3);
    timesOnly.OnModifyLabelName(0, "renamed");
    EXPECT_EQ(Column(timesOnly, 1).at(0), QDateTime::fromSecsSinceEpoch(kFrom + 10).toString("yyyy-MM-dd hh:mm:ss"));
}

TEST_F(TagFileModelTest, TheEditorRenamesDeletesAndLocatesTags)
{
    CSearchLabelFileController tags(&m_top);
    CPlaybackEditTag editor(&tags, &m_top);
    EXPECT_EQ(editor.GetTitle(), "Edit Tag");
    Search(tags);
    EXPECT_EQ(editor.GetTitle(), "Edit Tag(Gate camera)");
    TesselGUIToolkit::CTableView* view = editor.GetForm().m_pViewLog;
    QAbstractItemModel* model = view->model();
    QSignalSpy locate(&editor, &CPlaybackEditTag::SignalSetPlaybackTime);
    editor.OnClickAction(model->index(2, 5));
    ASSERT_EQ(locate.count(), 1);
    EXPECT_EQ(locate.at(0).at(0).value<time_t>(), static_cast<time_t>(kFrom + 40));

    // "Edit" opens the tag dialog; its save renames the current row.
    TesselGUIToolkit::Testing::SetExecHandler([](QDialog* dialog) {
        if (auto* tag = qobject_cast<TesselGUIToolkit::CTagEditDialog*>(dialog)) {
            emit tag->SignalSaveInput("", "guest");
            tag->reject();
        }
    });
    view->setCurrentIndex(model->index(1, 3));
    editor.OnClickAction(model->index(1, 3));
    EXPECT_EQ(model->index(1, 1).data().toString(), "guest");
    EXPECT_EQ(NoticeTexts().last(), "Gate camera modify label successful.");

    editor.OnClickAction(model->index(0, 4));
    QApplication::processEvents();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(NoticeTexts().last(), "Gate camera delete label successful.");
    tags.ClearSearch();
    EXPECT_EQ(editor.GetTitle(), "Edit Tag") << "the title loses the camera";
    editor.OnClickAction(model->index(0, 4));
    EXPECT_EQ(NoticeMgr()->Notices().back().caption, "delete label failed!");
    EXPECT_EQ(NoticeMgr()->Notices().back().name, "Gate camera") << "notices keep the last name read";
}
