/*
 * Stores events in the event database and checks which of them the card log of one holder shows,
 * in what order and with which texts and columns. The events must be stored before the tab is
 * built, as its model is read right after construction.
 */
#include "controller/InformationQuery/AlarmDisplayModel.h"
#include "ui/Personel/Card/CardLogTab.h"

#include "../../logical/Database/ACSEvent/EventDBTestSupport.h"
#include "GuiTestMode.h"

#include "logical/Database/ACSEvent/EventDBSession.h"

#include <QTreeView>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

// The database fixture is set up first and taken down last, so the GUI test state is reset while
// the stores still exist.
class CardLogTest : public DoorwardTest::CEventDBTest {
protected:
    void SetUp() override
    {
        CEventDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
    }
    void TearDown() override
    {
        TesselGUIToolkit::Testing::Reset();
        CEventDBTest::TearDown();
    }
};

} // namespace

TEST_F(CardLogTest, ShowsTheHoldersCardEventsNewestFirst)
{
    const int64_t monday = At("2024-01-01 00:00:00");
    struct Row {
        const char* id;
        int major;
        const char* holder;
        int direction;
        int readerType;
        int64_t offset;
    };
    // The two rows to be left out have offsets 5400 and 6000, between the wanted 3600 and 7200.
    // One fails by its major type, the other by its holder, so a missing filter would put a row
    // between the expected two.
    const Row rows[] = {
        {"older", 3, "P-1", 1, 1, 3600},
        {"newer", 3, "P-1", 2, 4, 7200},
        {"door event", 2, "P-1", 0, 0, 5400},
        {"someone else", 3, "P-2", 1, 1, 6000},
    };
    for (const Row& row : rows) {
        ACCAlarmInfoStruct event = Event(row.id, monday + row.offset);
        event.iMajor = row.major;
        event.IdCardHolder = row.holder;
        event.iDirection = row.direction;
        event.iCardReaderType = row.readerType;
        ASSERT_TRUE(EventDBSession::AddEvent(event));
    }
    CCardLogTab dialog("P-1");
    CAlarmDisplayModel* model = dialog.Model();
    ASSERT_EQ(2, model->rowCount());
    // Row 0 is the later event: direction 2 reads as Exit and reader type 4 as FingerPrint. Row 1
    // has direction 1 and type 1.
    EXPECT_EQ(QString("Exit"), model->index(0, 10).data().toString());
    EXPECT_EQ(QString("FingerPrint"), model->index(0, 13).data().toString());
    EXPECT_EQ(QString("Enter"), model->index(1, 10).data().toString());
    EXPECT_EQ(QString("IC Card"), model->index(1, 13).data().toString());
    auto* view = dialog.findChild<QTreeView*>("m_pCardLogTable");
    ASSERT_NE(nullptr, view);
    EXPECT_TRUE(view->isColumnHidden(7) && view->isColumnHidden(8) && view->isColumnHidden(9));
    EXPECT_FALSE(view->isColumnHidden(11));

    CCardLogTab nobody("P-9");
    EXPECT_EQ(0, nobody.Model()->rowCount());
}
