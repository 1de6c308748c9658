/*
 * Checks how reports from the playback, search and download observers become Qt events: a report
 * is filled in, an event is built from it, and its type and fields are read back. Report kinds and
 * event types are separate numberings, so tables pair them, and kinds outside the known ones give
 * type 0. An event built from a plain integer takes that number as its type without any mapping.
 * The events must also survive a trip through QVariant, which copies them by value.
 */
#include "playwindow/EventDownloadEvent.h"
#include "playwindow/LiveViewEvent.h"
#include "playwindow/PlaybackDownloadEvent.h"
#include "playwindow/PlaybackRemoteEvent.h"
#include "playwindow/SearchFileEvent.h"

#include <QVariant>

#include <vector>

#include <gtest/gtest.h>

using TesselPlayWindow::CEventDownloadEvent;
using TesselPlayWindow::CLiveViewEvent;
using TesselPlayWindow::CPlaybackDownloadEvent;
using TesselPlayWindow::CPlaybackRemoteEvent;
using TesselPlayWindow::CSearchFileEvent;

namespace {

// One report kind with the event type expected for it. The name only labels a failing row.
struct KindRow {
    const char* name;
    int kind;
    int type;
};

// The listed kinds up to 13 keep their number and the later ones do not: 16 becomes 25, and 19 and
// 20 both become 17. No row gives type 23, because the sound-enabled event is built from an
// integer and not from a report.
const KindRow kPlaybackRows[] = {
    {"opening", 1, 1},       {"started", 2, 2},        {"nextFile", 4, 4},       {"completed", 6, 6},
    {"failed", 7, 7},        {"playing", 13, 13},      {"unhandled14", 14, 26},  {"unhandled15", 15, 27},
    {"snapshot", 16, 25},    {"clipStarted", 17, 15},  {"clipStopped", 18, 16},  {"clipSaved19", 19, 17},
    {"clipSaved20", 20, 17}, {"clipFailed21", 21, 18}, {"clipFailed22", 22, 19}, {"soundOn", 23, 20},
    {"soundOff", 24, 21},    {"volume", 25, 22},       {"pictureSize", 26, 24},  {"encrypted", 27, 28},
    {"unhandled28", 28, 14}, {"keyWanted", 29, 31},    {"zero", 0, 0},           {"beyond", 30, 0},
    {"negative", -1, 0},
};

// Kinds 0 to 3 move up by one, which leaves type 0 for unknown kinds. 12 to 14 become 5 to 7,
// while 4 and 15, just outside those ranges, give 0.
const KindRow kSearchRows[] = {
    {"started", 0, 1},  {"interrupted", 1, 2}, {"failed", 2, 3}, {"succeeded", 3, 4}, {"cloud12", 12, 5},
    {"cloud13", 13, 6}, {"cloud14", 14, 7},    {"other4", 4, 0}, {"other15", 15, 0},
};

} // namespace

TEST(PlayEventTest, PlaybackReportKindsMapToEventTypesAndCarryTheirFields)
{
    for (const KindRow& row : kPlaybackRows) {
        SCOPED_TRACE(row.name);
        Rewinder::CPlaybackObserver::Param p;
        p.iKind = row.kind;
        // The two words differ from each other, as do the error module and code below, so a
        // swapped pair would show.
        p.iWord1 = 3;
        p.iWord2 = 9;
        p.byFlag = 1;
        p.camera.strName = "Gate";
        p.file.strFilePath = "/data/Playback/Gate_1.mp4";
        p.file.strFileName = "Gate_1.mp4";
        p.file.i64StartTime = 100;
        p.file.i64EndTime = 160;
        p.iErrorModule = 4;
        p.iErrorCode = 25;
        const CPlaybackRemoteEvent e(p);
        EXPECT_EQ(e.GetType(), row.type);
        EXPECT_TRUE(e.GetFlag());
        EXPECT_EQ(e.GetCamera().strName, "Gate");
        EXPECT_EQ(e.GetFirstWord(), 3);
        EXPECT_EQ(e.GetSecondWord(), 9);
        EXPECT_EQ(e.GetFileInfo().strFileName, "Gate_1.mp4");
        EXPECT_EQ(e.GetFileInfo().i64EndTime, 160);
        EXPECT_EQ(e.GetErrorModule(), 4);
        EXPECT_EQ(e.GetErrorCode(), 25);
        // The report's flag is set, yet the sound state stays false, even for the soundOn row. It
        // changes through SetSoundEnabled.
        EXPECT_FALSE(e.GetSoundEnabled());
    }
}

TEST(PlayEventTest, SearchReportKindsMapToEventTypes)
{
    for (const KindRow& row : kSearchRows) {
        SCOPED_TRACE(row.name);
        Rewinder::CSearchObserver::Param p;
        p.iKind = row.kind;
        p.camera.strCameraId = "c1";
        p.iErrorModule = 4;
        p.iErrorCode = 24;
        const CSearchFileEvent e(p);
        EXPECT_EQ(e.GetType(), row.type);
        EXPECT_EQ(e.GetCamera().strCameraId, "c1");
        EXPECT_EQ(e.GetErrorModule(), 4);
        EXPECT_EQ(e.GetErrorCode(), 24);
    }
}

TEST(PlayEventTest, DefaultsAndTravelByValueUnderTheirQualifiedNames)
{
    const CPlaybackRemoteEvent e;
    EXPECT_EQ(e.GetType(), 0);
    // Unset words are -1, which keeps them apart from a report that really carries 0.
    EXPECT_EQ(e.GetFirstWord(), -1);
    EXPECT_EQ(e.GetSecondWord(), -1);
    EXPECT_EQ(e.GetErrorModule(), 0);
    EXPECT_EQ(e.GetErrorCode(), 0);
    EXPECT_FALSE(e.GetFlag());
    const CSearchFileEvent s;
    EXPECT_EQ(s.GetType(), 0);
    // The lookup goes by the registered name, namespace included, and returns UnknownType when
    // nothing is registered under it.
    EXPECT_NE(QMetaType::type("TesselPlayWindow::CPlaybackRemoteEvent"), QMetaType::UnknownType);
    EXPECT_NE(QMetaType::type("TesselPlayWindow::CSearchFileEvent"), QMetaType::UnknownType);

    // 23 is the event type here. As a report kind, 23 would have become type 20.
    CPlaybackRemoteEvent sound(23);
    sound.SetSoundEnabled(true);
    const QVariant v = QVariant::fromValue(sound);
    const CPlaybackRemoteEvent back = v.value<CPlaybackRemoteEvent>();
    EXPECT_EQ(back.GetType(), 23);
    // The sound state is a field of the derived class, so it returns only if the whole event was
    // copied.
    EXPECT_TRUE(back.GetSoundEnabled());
    EXPECT_EQ(back.GetFirstWord(), -1);
}

TEST(PlayEventTest, EveryPlayEventIsAUserEventAndTheDeclaredOnesKeepTheirDefaults)
{
    const CPlaybackRemoteEvent playback;
    const CSearchFileEvent search;
    const CEventDownloadEvent eventDownload;
    const CPlaybackDownloadEvent playbackDownload;
    const CLiveViewEvent live;
    // All five share one QEvent type, so type() cannot tell the classes apart.
    for (const QEvent* e : std::vector<const QEvent*>{&playback, &search, &eventDownload, &playbackDownload, &live})
        EXPECT_EQ(e->type(), QEvent::User);
    for (const char* name : {"TesselPlayWindow::CEventDownloadEvent", "TesselPlayWindow::CPlaybackDownloadEvent",
                             "TesselPlayWindow::CLiveViewEvent"})
        EXPECT_NE(QMetaType::type(name), QMetaType::UnknownType) << name;
    EXPECT_EQ(eventDownload.GetType(), 0);
    // The two words start differently here, -1 and 0, while both words of the playback download
    // event start at -1.
    EXPECT_EQ(eventDownload.GetWord(0), -1);
    EXPECT_EQ(eventDownload.GetWord(1), 0);
    EXPECT_EQ(eventDownload.GetBeginTime(), -1);
    EXPECT_EQ(playbackDownload.GetWord(0), -1);
    EXPECT_EQ(playbackDownload.GetWord(1), -1);
    EXPECT_EQ(playbackDownload.GetEndTime(), -1);
    // Unlike the other events, this one starts with type 1.
    EXPECT_EQ(live.GetType(), 1);
    EXPECT_EQ(live.GetWord(), -1);
    EXPECT_EQ(live.GetText(), "");

    // Download report kinds 1 to 6 are kept, any other gives 0.
    struct Row {
        int kind;
        int type;
    };
    // Both ends of the kept range, the neighbours 0 and 7 just outside it, and a negative kind.
    for (const Row& r : {Row{1, 1}, Row{6, 6}, Row{0, 0}, Row{7, 0}, Row{-3, 0}}) {
        SCOPED_TRACE("kind " + std::to_string(r.kind));
        Rewinder::CDownloadObserver::Param p;
        p.iKind = r.kind;
        // The first text becomes the file path and the first time the begin time.
        p.strTexts[0] = "path";
        p.i64Times[0] = 5;
        EXPECT_EQ(CEventDownloadEvent(p).GetType(), r.type) << r.kind;
        EXPECT_EQ(CPlaybackDownloadEvent(p).GetType(), r.type) << r.kind;
        EXPECT_EQ(CEventDownloadEvent(p).GetFilePath(), "path");
        EXPECT_EQ(CPlaybackDownloadEvent(p).GetBeginTime(), 5);
    }
    const CLiveViewEvent given(3, 4, "text", 5, 6);
    const CLiveViewEvent copied = QVariant::fromValue(given).value<CLiveViewEvent>();
    EXPECT_EQ(copied.GetType(), 3);
    EXPECT_EQ(copied.GetWord(), 4);
    EXPECT_EQ(copied.GetText(), "text");
    EXPECT_EQ(copied.GetErrorCode(), 6);
    // The copy keeps its QEvent type too, which a receiver needs to handle it as a user event.
    EXPECT_EQ(copied.type(), QEvent::User);
}
