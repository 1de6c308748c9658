#include "ToolkitFixture.h"

#include "SceneMouse.h"

#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"

#include <QApplication>
#include <QPushButton>
#include <QGraphicsView>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>

using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::ScheduleDayScene;
using TesselGUIToolkit::ScheduleFrame;
using TesselGUIToolkit::ScheduleTimeItem;

namespace {

QTime T(const char* text)
{
    return DoorwardTest::ParseTime(text);
}

void Click(QGraphicsScene& scene, qreal x)
{
    DoorwardTest::ClickOnScene(scene, x, 5);
}

void Drag(QGraphicsScene& scene, qreal fromX, qreal toX)
{
    DoorwardTest::DragOnScene(scene, fromX, toX, 5);
}

std::vector<ScheduleData> Segs(std::initializer_list<std::pair<const char*, const char*>> spans)
{
    std::vector<ScheduleData> out;
    for (const auto& [from, to] : spans)
        out.emplace_back(T(from), T(to), ScheduleData::kItemTypeOpen, 0);
    return out;
}

class ScheduleEditorTest : public ToolkitTest {};

TEST_F(ScheduleEditorTest, TimeAndPixelArithmetic)
{
    // A day of 576 pixels: 150 seconds a pixel.
    struct Case {
        const char* name;
        const char* time;
        qreal x;
    };
    const Case cases[] = {
        {"midnight", "00:00:00", 0},
        {"one pixel", "00:02:30", 1},
        {"noon", "12:00:00", 288},
        {"last second", "23:59:59", 575.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ScheduleTimeItem::TimeToX(T(c.time), 576), c.x, 0.01);
    }
    EXPECT_EQ(ScheduleTimeItem::XToTime(288, 576), T("12:00"));
    EXPECT_EQ(ScheduleTimeItem::XToTime(1, 576), T("00:02:30"));
    EXPECT_EQ(ScheduleTimeItem::XToTime(-5, 576), T("00:00"));
    EXPECT_EQ(ScheduleTimeItem::XToTime(600, 576), T("23:59:59"));
    // A holiday strip of 292 pixels maps its own way.
    EXPECT_NEAR(ScheduleTimeItem::TimeToX(T("12:00"), 292), 146, 0.01);
}

TEST_F(ScheduleEditorTest, AddRefusesReversedInvalidAndOverlappingSegments)
{
    struct Case {
        const char* name;
        QTime start;
        QTime end;
        bool added;
    };
    const Case cases[] = {
        {"free gap", T("10:00"), T("11:00"), true},    {"touching the end of the first", T("09:00"), T("10:00"), true},
        {"reversed", T("14:00"), T("13:00"), false},   {"empty", T("14:00"), T("14:00"), false},
        {"invalid start", QTime(), T("13:00"), false}, {"overlapping the start", T("07:30"), T("08:30"), false},
        {"inside", T("08:10"), T("08:20"), false},     {"covering", T("07:00"), T("23:00"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleDayScene scene(0, 0, 576, 14);
        ASSERT_TRUE(scene.AddTimeItem(T("08:00"), T("09:00"), ScheduleData::kItemTypeOpen, 0));
        EXPECT_EQ(scene.AddTimeItem(c.start, c.end, ScheduleData::kItemTypeClose, 3), c.added);
        EXPECT_EQ(scene.GetTimeItems().size(), c.added ? 2u : 1u);
    }
    ScheduleDayScene scene(0, 0, 576, 14);
    scene.AddTimeItem(T("18:00"), T("19:00"), ScheduleData::kItemTypeClose, 4);
    scene.AddTimeItem(T("06:00"), T("07:00"), ScheduleData::kItemTypeOpen, 0);
    const auto items = scene.GetTimeItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].timeStart, T("06:00")); // handed back in time order
    EXPECT_EQ(items[1], ScheduleData(T("18:00"), T("19:00"), ScheduleData::kItemTypeClose, 4));
}

TEST_F(ScheduleEditorTest, TypedTimesChangeTheSelectedSegmentOnlyWhenTheyFit)
{
    struct Case {
        const char* name;
        QTime start;
        QTime end;
        bool applied;
    };
    const Case cases[] = {
        {"valid", T("12:30"), T("15:00"), true},           {"up to the neighbour", T("11:00"), T("16:00"), true},
        {"reversed", T("15:00"), T("13:00"), false},       {"overlapping the neighbour", T("13:00"), T("16:30"), false},
        {"out of range", T("13:00"), QTime(24, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TesselGUIToolkit::Testing::Reset();
        DoorwardTest::StartGuiTestMode();
        ScheduleDayScene scene(0, 0, 576, 14);
        scene.AddTimeItem(T("10:00"), T("11:00"), ScheduleData::kItemTypeOpen, 0);
        scene.AddTimeItem(T("13:00"), T("14:00"), ScheduleData::kItemTypeOpen, 0);
        scene.AddTimeItem(T("16:00"), T("17:00"), ScheduleData::kItemTypeOpen, 0);
        Click(scene, ScheduleTimeItem::TimeToX(T("13:30"), 576));
        ASSERT_NE(scene.LastSelectItem(), nullptr);
        EXPECT_EQ(scene.ModifyTimeItemLastSelect(c.start, c.end, nullptr, 0), c.applied);
        const auto items = scene.GetTimeItems();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[1].timeStart, c.applied ? c.start : T("13:00"));
        EXPECT_EQ(items[1].timeEnd, c.applied ? c.end : T("14:00"));
        EXPECT_EQ(scene.IsModify(), c.applied);
        EXPECT_EQ(TesselGUIToolkit::Testing::Notices().size(), c.applied ? 0u : 1u);
    }
}

TEST_F(ScheduleEditorTest, DrawingFillsTheGapAroundThePressAndDeletionForgetsTheSegment)
{
    ScheduleDayScene scene(0, 0, 576, 14);
    scene.AddTimeItem(T("04:00"), T("06:00"), ScheduleData::kItemTypeOpen, 0); // x 96..144
    scene.AddTimeItem(T("12:00"), T("14:00"), ScheduleData::kItemTypeOpen, 0); // x 288..336
    // A drag past a neighbour stops at it, on either side of the press.
    Drag(scene, 192, 20);  // from 08:00 back to 00:50
    Drag(scene, 200, 400); // from 08:20 on to 16:40
    auto items = scene.GetTimeItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[1].timeStart, T("06:00"));
    EXPECT_EQ(items[1].timeEnd, T("08:00"));
    EXPECT_EQ(items[2].timeStart, T("08:20"));
    EXPECT_EQ(items[2].timeEnd, T("12:00"));
    EXPECT_TRUE(scene.IsModify());

    Click(scene, ScheduleTimeItem::TimeToX(T("13:00"), 576));
    ASSERT_TRUE(scene.HasSelection());
    scene.DeleteSelectItem();
    EXPECT_EQ(scene.LastSelectItem(), nullptr);
    EXPECT_FALSE(scene.ModifyTimeItemLastSelect(T("01:00"), T("02:00"), nullptr, 0));
    EXPECT_EQ(scene.GetTimeItems().size(), 3u);

    // Without the edit right nothing is drawn, deleted or changed.
    scene.SetEnableEdit(false);
    Drag(scene, 500, 560);
    Click(scene, ScheduleTimeItem::TimeToX(T("05:00"), 576));
    scene.DeleteSelectItem();
    EXPECT_FALSE(scene.ModifyTimeItemLastSelect(T("04:00"), T("05:00"), nullptr, 0));
    EXPECT_EQ(scene.GetTimeItems().size(), 3u);
}

TEST_F(ScheduleEditorTest, ADayLimitStopsAddingAndDrawingButNotLoading)
{
    namespace Testing = TesselGUIToolkit::Testing;
    Testing::SetTestMode(true);
    struct Case {
        const char* name;
        int limit;
        size_t kept; // segments the day holds after ten tries
    };
    const Case cases[] = {{"no limit", 0, 10}, {"a limit of four", 4, 4}};
    for (const Case& c : cases) {
        ScheduleDayScene scene(0, 0, 576, 14);
        scene.SetMaxTimeItems(c.limit);
        // Every second try is drawn, the others added, all in free hours.
        for (int k = 0; k < 10; ++k) {
            const QTime from(2 * k, 0);
            if (k % 2)
                Drag(scene, ScheduleTimeItem::TimeToX(from, 576), ScheduleTimeItem::TimeToX(from.addSecs(3600), 576));
            else
                scene.AddTimeItem(from, from.addSecs(3600), ScheduleData::kItemTypeOpen, 0);
        }
        EXPECT_EQ(scene.GetTimeItems().size(), c.kept) << c.name;
        EXPECT_EQ(scene.IsFull(), c.limit > 0) << c.name;
    }
    // Only the drawn refusals are told: three drawn tries after the day was full.
    ASSERT_EQ(Testing::Notices().size(), 3u);
    EXPECT_EQ(Testing::Notices()[0].text, QStringLiteral("A day can hold at most 4 time segments."));

    // A stored day over the limit shows all it holds; it takes a new segment only once the
    // operator has brought it under the limit.
    ScheduleDayScene scene(0, 0, 576, 14);
    scene.SetMaxTimeItems(2);
    scene.LoadTimeItems(Segs({{"01:00", "02:00"}, {"03:00", "04:00"}, {"05:00", "06:00"}}));
    EXPECT_EQ(scene.GetTimeItems().size(), 3u);
    EXPECT_FALSE(scene.AddTimeItem(T("08:00"), T("09:00"), ScheduleData::kItemTypeOpen, 0));
    for (const char* at : {"01:30", "03:30"}) {
        Click(scene, ScheduleTimeItem::TimeToX(T(at), 576));
        scene.DeleteSelectItem();
    }
    EXPECT_TRUE(scene.AddTimeItem(T("08:00"), T("09:00"), ScheduleData::kItemTypeOpen, 0));
    EXPECT_EQ(scene.GetTimeItems().size(), 2u);
}

TEST_F(ScheduleEditorTest, WeekFrameLoadsCopiesDeletesAndClears)
{
    ScheduleFrame frame;
    QSignalSpy selected(&frame, &ScheduleFrame::SignalScenceSelected);
    QMap<int, std::vector<ScheduleData>> week;
    week.insert(0, Segs({{"08:00", "12:00"}, {"13:00", "17:00"}}));
    week.insert(2, Segs({{"09:00", "10:00"}}));
    week.insert(9, Segs({{"01:00", "02:00"}})); // no such row
    frame.LoadScheduleTemplate(week);
    auto data = frame.GetCurTemplateData();
    ASSERT_EQ(data.size(), 7);
    EXPECT_EQ(data[0], week[0]);
    EXPECT_EQ(data[2], week[2]);
    EXPECT_TRUE(data[6].empty());
    EXPECT_EQ(frame.GetSelectedDay(), -1);

    // Selecting a segment on Wednesday, then one on Monday: one row holds the selection.
    Click(*frame.GetDayScene(2), ScheduleTimeItem::TimeToX(T("09:30"), 576));
    EXPECT_EQ(frame.GetSelectedDay(), 2);
    Click(*frame.GetDayScene(0), ScheduleTimeItem::TimeToX(T("10:00"), 576));
    EXPECT_EQ(frame.GetSelectedDay(), 0);
    EXPECT_FALSE(frame.GetDayScene(2)->HasSelection());
    ASSERT_GE(selected.count(), 2);
    EXPECT_TRUE(selected.last().at(0).toBool());

    // Copy Monday to Sunday and Wednesday (days counted from 1).
    frame.OnCheckdDay(7);
    frame.OnCheckdDay(3);
    frame.OnCheckdDay(1); // the row itself: nothing
    data = frame.GetCurTemplateData();
    EXPECT_EQ(data[6], week[0]);
    EXPECT_EQ(data[2], week[0]);
    EXPECT_EQ(data[0], week[0]);

    // The typed times go through the time edit to the selected segment.
    auto* edit = frame.GetTimeEdit();
    auto edits = edit->findChildren<QTimeEdit*>();
    ASSERT_EQ(edits.size(), 2);
    edits[0]->setTime(T("07:00"));
    edits[1]->setTime(T("12:30"));
    edit->findChild<QPushButton*>(QStringLiteral("OkButton"))->click();
    EXPECT_EQ(frame.GetCurTemplateData()[0], Segs({{"07:00", "12:30"}, {"13:00", "17:00"}}));

    emit frame.SignalDeleteSelectItem();
    EXPECT_EQ(frame.GetCurTemplateData()[0], Segs({{"13:00", "17:00"}}));
    EXPECT_EQ(frame.GetSelectedDay(), -1);
    EXPECT_FALSE(selected.last().at(0).toBool());

    frame.Clear();
    for (const auto& day : frame.GetCurTemplateData())
        EXPECT_TRUE(day.empty());
}

TEST_F(ScheduleEditorTest, ReadOnlyWeekFrameIgnoresTheMouseAndCopies)
{
    ScheduleFrame frame;
    QMap<int, std::vector<ScheduleData>> week;
    week.insert(1, Segs({{"08:00", "12:00"}}));
    frame.LoadScheduleTemplate(week);
    frame.SetEnableEdit(false);
    frame.SetFilter(true);
    Click(*frame.GetDayScene(1), ScheduleTimeItem::TimeToX(T("09:00"), 576));
    Drag(*frame.GetDayScene(4), 10, 200);
    EXPECT_EQ(frame.GetSelectedDay(), -1);
    frame.OnCheckdDay(5);
    emit frame.SignalDeleteSelectItem();
    const auto data = frame.GetCurTemplateData();
    EXPECT_EQ(data[1], week[1]);
    EXPECT_TRUE(data[4].empty());
    EXPECT_FALSE(frame.GetTimeEdit()->isVisible());
}

TEST_F(ScheduleEditorTest, ShownWeekFrameTakesPressesThroughItsViews)
{
    ScheduleFrame frame;
    QMap<int, std::vector<ScheduleData>> week;
    week.insert(3, Segs({{"12:00", "18:00"}}));
    frame.LoadScheduleTemplate(week);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* view = frame.findChild<QGraphicsView*>(QStringLiteral("ScheduleDayView3"));
    ASSERT_NE(view, nullptr);
    const auto at = [view](const char* time) {
        return view->mapFromScene(QPointF(ScheduleTimeItem::TimeToX(T(time), ScheduleFrame::kDayWidth), 7));
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at("15:00"));
    EXPECT_EQ(frame.GetSelectedDay(), 3);
    EXPECT_TRUE(frame.GetTimeEdit()->isVisible());
    // The time edit stays inside the frame.
    EXPECT_TRUE(frame.rect().contains(frame.GetTimeEdit()->geometry().topLeft()));

    // A press on the empty part of the day clears the selection and a drag there draws.
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at("06:00"));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at("09:00"));
    EXPECT_EQ(frame.GetSelectedDay(), -1);
    EXPECT_FALSE(frame.GetTimeEdit()->isVisible());
    const auto day = frame.GetCurTemplateData()[3];
    ASSERT_EQ(day.size(), 2u);
    EXPECT_NEAR(day[0].timeStart.secsTo(T("06:00")), 0, 150);
    EXPECT_NEAR(day[0].timeEnd.secsTo(T("09:00")), 0, 150);
}

} // namespace

TEST_F(ScheduleEditorTest, TheHourScaleMarksTheHoursOfTheDayRows)
{
    ScheduleFrame frame;
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    auto* ruler = frame.findChild<QWidget*>(QStringLiteral("ScheduleRuler"));
    ASSERT_NE(ruler, nullptr);
    auto* first = frame.findChild<QGraphicsView*>(QStringLiteral("ScheduleDayView0"));
    ASSERT_NE(first, nullptr);
    EXPECT_LE(ruler->geometry().bottom(), first->geometry().top()) << "the scale sits above Monday";
    const QImage image = ruler->grab().toImage();
    const QRgb background = image.pixel(ruler->width() / 2 + 5, image.height() - 1);
    for (int hour : {0, 2, 6, 12, 18, 23}) {
        const int sceneX = ScheduleTimeItem::TimeToX(QTime(hour, 0), ScheduleFrame::kDayWidth);
        const QPoint onView = first->mapFromScene(QPointF(sceneX, 7));
        const int x = ruler->mapFrom(&frame, first->mapTo(&frame, onView)).x();
        ASSERT_GE(x, 0) << hour;
        ASSERT_LT(x, image.width()) << hour;
        // The hour's tick is drawn at the hour's x, and the half-hour beside it is empty.
        EXPECT_NE(image.pixel(x, image.height() - 1), background) << "no tick at " << hour;
        EXPECT_EQ(image.pixel(x + ScheduleFrame::kDayWidth / 48, image.height() - 1), background) << hour;
    }
}
