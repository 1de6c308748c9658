// The notice composer over the simulated site: households chosen in the selection dialog, a
// notice with pictures and a video sent to their indoor stations, the outcome shown and stored
// in the notice log, and the rows of the sent-notice list and of the attachments.
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "IntercomSiteTest.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/VideoIntercom/InfoSendWnd.h"
#include "ui/InterCom/VideoIntercom/IntercomClock.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/OneNoticeWidget.h"
#include "ui/InterCom/VideoIntercom/PictureWidget.h"
#include "ui/InterCom/VideoIntercom/UserSelectWnd.h"

#include "Keel/Singleton.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/SearchLineEdit.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TextEdit.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeView.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace DoorwardTest {
namespace {

using Doorward::CInfoSendWnd;
using Doorward::CNoticeLogManager;
using Doorward::COneNoticeWidget;
using Doorward::CPictureWidget;
using Doorward::CUserSelectWnd;
using Doorward::NoticeInfo;
namespace T = TesselGUIToolkit::Testing;

// The composer tests work the real window through its child widgets, found by object name, and
// answer its dialogs, file choosers and questions with scripted handlers. A send is then checked
// at four places: the form, the log manager, the log table and the simulated stations. Site,
// households and log manager are built before the window, which is created on first use, and
// handlers must be set before the click that opens a dialog, because the dialog runs inside that
// click. The NoticeWidgetsTest cases at the end need none of this and test the row widgets alone.
CNoticeLogManager* Notices()
{
    return TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance();
}

Doorward::CPersonelManager* Persons()
{
    return Keel::CSingleton<Doorward::CPersonelManager>::Instance();
}

// The path name shown for a person in the form and in the dialog. The lookup result is used
// unchecked, so the id must belong to a person in the store.
QString PathName(const std::string& id)
{
    return QString::fromStdString(Persons()->GetPersonelByID(id)->GetFullPathName());
}

// The stations and households are chosen so that each way of delivery occurs: a room behind a door
// station, an indoor station with or without video, and a station that is offline.
class NoticeComposerTest : public CIntercomSiteTest {
protected:
    void SetUp() override
    {
        // The site fixture has no SetUp of its own; this is the one it inherits.
        CPersonelStoreTest::SetUp();
        StartGuiTestMode();
        Site::SiteLayout spec;
        struct Station {
            const char* guid;
            uint64_t videoLimit; // 0: takes no videos
        };
        // The two limits separate whole from broken megabytes: 10485760 is exactly 10 MB, while
        // 15000000 is about 14.3 MB and is later shown as 14.
        for (const Station& s :
             {Station{"IN-1", 10485760}, Station{"IN-2", 15000000}, Station{"IN-3", 0}, Station{"IN-OFF", 0}}) {
            Site::DeviceLayout d = Site::MakeDevice(s.guid, std::string("Indoor ") + s.guid, "IndoorStation");
            d.caps.noticeVideo = s.videoLimit > 0;
            d.caps.noticeVideoMaxBytes = s.videoLimit;
            spec.devices.push_back(d);
        }
        spec.devices.push_back(Site::MakeDevice("DOOR-1", "Door station", "DoorStation"));
        LoadSite(spec);
        // The station stays known to the site but can't be reached, so its household can be chosen
        // and then fails at the send.
        Site::CSite::Instance().SetOnline("IN-OFF", false);

        // Both rooms share DOOR-1 as parent, which lets a test see that two households behind one
        // door station need only one send.
        Household("P-101", 1, "ROOM-101", "DOOR-1");
        Household("P-102", 1, "ROOM-102", "DOOR-1");
        Household("P-201", 2, "IN-1", "");
        Household("P-202", 2, "IN-2", "");
        Household("P-203", 2, "IN-3", "");
        Household("P-301", 2, "IN-OFF", "");
        Household("P-900", 0, "", ""); // bound to nothing: no household
        // Binding loads the person store first, so the rows above have to be inserted before this
        // call.
        BindAll();
        StartNotices();
    }
    void TearDown() override
    {
        // The window goes first, while the log manager and the devices it works with still exist.
        m_wnd.reset();
        // The chooser is set on the class, not on the window, so it would outlive this test.
        CInfoSendWnd::SetFileChooser(nullptr);
        // Covers a log manager that was never created, as when SetUp fails early.
        if (Notices())
            Notices()->UnInit();
        TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
        T::Reset();
        CIntercomSiteTest::TearDown();
    }
    void StartNotices() { TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr)->Init(); }
    // Creating the window on first use lets a test store notices beforehand and see them loaded.
    // After m_wnd.reset() the next call gives a fresh form without receivers or attachments.
    CInfoSendWnd& Wnd()
    {
        if (!m_wnd) {
            m_wnd = std::make_unique<CInfoSendWnd>();
            m_wnd->resize(960, 591);
            m_wnd->show();
            // Focus checks need an active window.
            QApplication::setActiveWindow(m_wnd.get());
            QCoreApplication::processEvents(); // the rows in view get their widgets once shown
        }
        return *m_wnd;
    }
    // A wrong name is recorded as a failure, but null is still returned, and the helpers that use
    // the result do not check it.
    template <class W = QWidget> W* Child(const char* name)
    {
        W* w = Wnd().findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void Click(const char* name) { QTest::mouseClick(Child<QAbstractButton>(name), Qt::LeftButton); }
    // The household dialog runs with these rows (by person id) ticked, then OK, or cancel.
    void ChooseHouseholds(const std::vector<std::string>& ticked, bool accept = true)
    {
        // Emptied when the handler is set, so a dialog that never opens leaves an empty list and
        // not the rows of an earlier one.
        m_listed.clear();
        // The lists are captured by value because the handler runs later, when the dialog is
        // opened.
        T::SetExecHandler([this, ticked, accept](QDialog* dialog) {
            auto* select = qobject_cast<CUserSelectWnd*>(dialog);
            ASSERT_TRUE(select);
            QStandardItemModel* model = select->GetModel();
            for (int r = 0; r < model->rowCount(); ++r) {
                QStandardItem* item = model->item(r);
                const std::string id = item->data(CUserSelectWnd::kPersonIdRole).toString().toStdString();
                // The state is noted before this handler ticks the row, so m_listed shows how the
                // dialog opened.
                m_listed.push_back({id, item->checkState() == Qt::Checked});
                // Ticks are only added; a row that is already ticked and not named stays ticked.
                if (std::find(ticked.begin(), ticked.end(), id) != ticked.end())
                    item->setCheckState(Qt::Checked);
            }
            if (accept)
                T::ClickConfirm(dialog);
            else
                T::ClickCancel(dialog);
        });
    }
    void Choose(const std::vector<std::string>& ticked)
    {
        ChooseHouseholds(ticked);
        Click("m_pBtnSendObject");
        // Without this, a dialog opened later in the test would be answered with these ticks.
        T::SetExecHandler(nullptr);
    }
    void Write(const char* subject, const char* content)
    {
        Child<QLineEdit>("m_peditThemes")->setText(QString::fromUtf8(subject));
        Child<QTextEdit>("m_pteContent")->setPlainText(QString::fromUtf8(content));
    }
    // The file closes when the function returns, so the bytes are on disk before the caller uses
    // the path. A file of the same name is overwritten.
    std::string File(const std::string& name, const QByteArray& bytes)
    {
        const std::string path = m_home.PathUtf8() + name;
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A picture that decodes as a JPEG, of exactly size bytes (at least about 700): a small
    // picture, padded with comment segments behind its header.
    static QByteArray Jpeg(int size)
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, "JPG"));
        buffer.close();
        // A JPEG starts with two marker bytes and then its first segment: two bytes of marker and
        // a big-endian length in bytes 4 and 5. The length counts itself but not the marker, so
        // the segment ends at 4 plus the length; a length of 16 gives offset 20. The casts keep
        // bytes above 127 from turning negative.
        const int at = 4 + ((static_cast<uchar>(bytes[4]) << 8) | static_cast<uchar>(bytes[5]));
        EXPECT_EQ(static_cast<uchar>(bytes[3]), 0xE0) << "the header segment follows the start";
        int missing = size - bytes.size();
        // The smallest comment segment is four bytes, marker and length without text, so a gap of
        // one to three bytes can't be filled.
        EXPECT_TRUE(missing == 0 || missing >= 4) << "no segment pads " << missing << " bytes";
        QByteArray padding;
        while (missing >= 4) {
            // A comment segment is its marker, its length and up to 65,533 bytes of text.
            int segment = std::min(missing, 65537);
            // Keeps the rest from falling to one to three bytes. With 65539 missing, a full
            // segment of 65537 would leave 2; taking 65535 leaves 4, which is one more empty
            // segment.
            if (missing - segment > 0 && missing - segment < 4)
                segment = missing - 4;
            // The length field leaves out the two marker bytes. The largest segment, 65537, gives
            // 65535, the most that two bytes can hold.
            const int length = segment - 2;
            padding += QByteArray("\xFF\xFE", 2);
            // The high byte comes first, as in the rest of the format.
            padding += static_cast<char>(length >> 8);
            padding += static_cast<char>(length & 0xFF);
            padding += QByteArray(segment - 4, 'c');
            missing -= segment;
        }
        // Behind the header segment and ahead of the picture data, so the header stays first and
        // decoders skip the padding.
        bytes.insert(at, padding);
        return bytes;
    }
    // Only the first three bytes are a JPEG's.
    static QByteArray JpegStartOnly(int size)
    {
        // Enough to pass a check of the leading bytes, but there is no picture to decode.
        QByteArray bytes(size, 'j');
        bytes[0] = '\xFF';
        bytes[1] = '\xD8';
        bytes[2] = '\xFF';
        return bytes;
    }
    // The operator attaches a file of these bytes: it is attached without a word, or refused
    // with the notice.
    void AttachAndExpect(const std::string& name, const QByteArray& bytes, bool attached, const QString& notice)
    {
        // Both counts are taken before the click, so the helper can be called many times in one
        // test.
        const int before = Wnd().GetPictures().size();
        const size_t notices = T::Notices().size();
        Attach("m_pbtnAddPic", File(name, bytes));
        EXPECT_EQ(before + (attached ? 1 : 0), Wnd().GetPictures().size());
        // A refusal adds exactly one notice and an accepted file none.
        EXPECT_EQ(attached ? notices : notices + 1, T::Notices().size());
        if (!attached) {
            EXPECT_EQ(notice, LastNotice());
        }
    }
    void Attach(const char* button, const std::string& path)
    {
        // The chooser returns the path whether or not the file exists, and it stays set until the
        // next one replaces it.
        CInfoSendWnd::SetFileChooser(
            [path](QWidget*, const QString&, const QString&, const QString&) { return QString::fromStdString(path); });
        Click(button);
    }
    QString LastNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    bool Shown(const char* name) { return Child<QWidget>(name)->isVisible(); }
    QString Text(const char* name) { return Child<TesselGUIToolkit::CLabel>(name)->GetText(); }
    // One entry per row of the list, null where the row has no widget at the moment, as for rows
    // out of view.
    std::vector<COneNoticeWidget*> Rows()
    {
        std::vector<COneNoticeWidget*> rows;
        auto* list = Child<TesselGUIToolkit::CTableWidget>("m_pTreeView");
        for (int r = 0; r < list->GetRowCount(); ++r)
            rows.push_back(qobject_cast<COneNoticeWidget*>(list->GetItemWidget(r, 0)));
        return rows;
    }
    NoticeInfo Stored(const std::string& guid)
    {
        NoticeInfo n;
        EXPECT_TRUE(Notices()->GetNotice(n, guid)) << guid;
        return n;
    }
    // The newest notice is expected at the back, which the tests rely on when they read the one
    // just sent.
    std::vector<NoticeInfo> AllNotices()
    {
        std::vector<NoticeInfo> all;
        Notices()->GetAllNotices(all);
        return all;
    }

    // The flag is the tick the row had when the dialog opened.
    std::vector<std::pair<std::string, bool>> m_listed; // rows of the last household dialog
    // Filled by Wnd(), so tests go through that and not through this pointer, except to reset it.
    std::unique_ptr<CInfoSendWnd> m_wnd;
};

TEST_F(NoticeComposerTest, SendsShowTheOutcomeAndStoreItTruthfully)
{
    struct Row {
        const char* name;
        std::vector<std::string> chosen;
        std::vector<std::string> reached, failed;
        QString result;
        bool icon, link, tip;
        // Defaults to false, so only the last row has to name it.
        bool doorRefuses = false;
    };
    const QString all = "The message had send to all the household successfuly.";
    const QString some = "Information sent successfully.";
    const QString none = "The message sent all fail.";
    // The three labels do not move together. Full success shows the icon alone, a partial failure
    // adds the link and the resend tip, and a total failure shows the link without icon or tip.
    const Row rows[] = {
        {"every household reached",
         {"P-101", "P-102", "P-201"},
         {"P-101", "P-102", "P-201"},
         {},
         all,
         true,
         false,
         false},
        {"an offline station fails its household only",
         {"P-201", "P-202", "P-301"},
         {"P-201", "P-202"},
         {"P-301"},
         some,
         true,
         true,
         true},
        {"every station refuses or is away",
         {"P-101", "P-102", "P-301"},
         {},
         {"P-101", "P-102", "P-301"},
         none,
         false,
         true,
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Quillon::Testing::IntercomStation door;
        door.refuseNotices = row.doorRefuses;
        // Set for every row, so a refusal does not carry over. What the station has already
        // received is kept, as the count of one at the end shows.
        Quillon::Testing::SetIntercomStation("DOOR-1", door);
        const size_t before = AllNotices().size();
        Choose(row.chosen);
        QString names;
        // Each name is followed by a space and a semicolon, the last one too.
        for (const std::string& id : row.chosen)
            names += PathName(id) + " ;";
        EXPECT_EQ(names, Child<QLineEdit>("m_peditSendObject")->text());
        Write("Water", "off tomorrow");
        Click("m_pbtnSend");
        EXPECT_EQ(row.reached, Wnd().GetSucceededObjects());
        EXPECT_EQ(row.failed, Wnd().GetFailedObjects());
        EXPECT_EQ(row.result, Text("m_plabelSuccess"));
        EXPECT_TRUE(Shown("m_plabelSuccess"));
        EXPECT_EQ(row.icon, Shown("m_plabelSucsIcon"));
        EXPECT_EQ(row.link, Shown("m_plabelSendFialText"));
        EXPECT_EQ(row.tip, Shown("m_plabelReSendTip"));
        if (row.tip) {
            EXPECT_EQ(QString("Some households did not receive the information, please resend."),
                      Text("m_plabelReSendTip"));
        }

        // The log holds the notice as it went out, in memory, in the table and at the list's top.
        const std::vector<NoticeInfo> notices = AllNotices();
        ASSERT_EQ(before + 1, notices.size());
        const NoticeInfo& n = notices.back();
        // The log ends every id with a semicolon, so an empty list gives an empty text and not a
        // lone separator.
        auto joined = [](const std::vector<std::string>& ids) {
            std::string s;
            for (const std::string& id : ids)
                s += id + ";";
            return s;
        };
        EXPECT_EQ(joined(row.chosen), n.Receiver);
        EXPECT_EQ(joined(row.reached), n.SucceedRecv);
        // Right after a send nobody has confirmed reading, so the unread list equals the
        // households reached.
        EXPECT_EQ(joined(row.reached), n.UnReader);
        EXPECT_EQ(joined(row.failed), n.FailedRecv);
        // The state only says whether anything failed: it is 1 for one missed household as well as
        // for all of them.
        EXPECT_EQ(row.failed.empty() ? 0 : 1, n.SendState);
        EXPECT_EQ("Water", n.Subject);
        EXPECT_EQ(1, n.InfoType) << "the first information type";
        // Read from the table itself, so a difference between memory and storage would show.
        EXPECT_EQ(joined(row.failed), ColumnText("NoticeLog", "FailedRecv", "GUIID", n.GUIID));
        EXPECT_EQ(joined(row.reached), ColumnText("NoticeLog", "SucceedRecv", "GUIID", n.GUIID));
        // The new row may reach the list after the click has returned.
        ASSERT_TRUE(WaitUntil([&] { return Rows().size() == before + 1; }));
        ASSERT_TRUE(Rows().front());
        EXPECT_EQ(n.GUIID, Rows().front()->GetGUID()) << "the newest notice on top";
        EXPECT_EQ(QStringLiteral("Water"), Wnd().findChild<QLineEdit*>("m_peditThemes")->text())
            << "the form keeps its contents";
    }
    // The stations got what the log says: one notice per door station, one per indoor station.
    EXPECT_EQ(2u, Quillon::Testing::IntercomStateOf("IN-1").notices.size());
    // Only the second row chose P-202. IN-1 above was in the first two rows and so has two
    // notices.
    EXPECT_EQ(1u, Quillon::Testing::IntercomStateOf("IN-2").notices.size());
    // The first row sent one notice for both rooms, and the refused send of the third row left no
    // trace.
    EXPECT_EQ(1u, Quillon::Testing::IntercomStateOf("DOOR-1").notices.size()) << "two rooms, one send";
    EXPECT_TRUE(Quillon::Testing::IntercomStateOf("IN-OFF").notices.empty());

    // The result labels go 3 s after the latest send.
    QTimer* timer = Wnd().findChild<QTimer*>();
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isActive());
    // The interval is checked and the timeout then fired by hand, so the test does not wait for
    // it.
    EXPECT_EQ(CInfoSendWnd::kResultShowMs, timer->interval());
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
    for (const char* label : {"m_plabelSucsIcon", "m_plabelSuccess", "m_plabelSendFialText", "m_plabelReSendTip"})
        EXPECT_FALSE(Shown(label)) << label;
}

TEST_F(NoticeComposerTest, TheFailedLinkOffersExactlyTheHouseholdsNotReached)
{
    Choose({"P-201", "P-202", "P-301"});
    Write("Water", "off");
    Click("m_pbtnSend");
    ASSERT_EQ((std::vector<std::string>{"P-301"}), Wnd().GetFailedObjects());
    auto* link = Child<TesselGUIToolkit::CLabel>("m_plabelSendFialText");
    // The label's own signals stand in for real mouse movement, which would depend on the
    // pointer's position.
    emit link->SignalMouseEnter();
    EXPECT_EQ(Qt::OpenHandCursor, Wnd().cursor().shape());
    emit link->SignalMouseLeave();
    EXPECT_EQ(Qt::ArrowCursor, Wnd().cursor().shape());

    // Ticks the household again, since the dialog opened from the link is expected to list it
    // unticked.
    ChooseHouseholds({"P-301"});
    QTest::mouseClick(link, Qt::LeftButton);
    T::SetExecHandler(nullptr);
    EXPECT_EQ((std::vector<std::pair<std::string, bool>>{{"P-301", false}}), m_listed) << "the one household, unticked";
    // The choice made from the link replaces the three earlier receivers; it does not add to them.
    EXPECT_EQ((std::vector<std::string>{"P-301"}), Wnd().GetSendObjects());
    EXPECT_EQ(PathName("P-301") + " ;", Child<QLineEdit>("m_peditSendObject")->text());

    // Cancelling a later choice keeps the receivers.
    ChooseHouseholds({"P-101"}, false);
    Click("m_pBtnSendObject");
    T::SetExecHandler(nullptr);
    EXPECT_EQ((std::vector<std::string>{"P-301"}), Wnd().GetSendObjects());
}

TEST_F(NoticeComposerTest, ARefusedLogRowIsReportedAndNothingShowsThatIsNotStored)
{
    Choose({"P-201"});
    Write("Water", "off");
    // The condition 1 holds for any row, so every insert into the notice log fails from here on
    // while the send itself still works.
    RefuseRowsWhere("NoticeLog", "INSERT", "1");
    Click("m_pbtnSend");
    EXPECT_EQ((std::vector<std::string>{"P-201"}), Wnd().GetSucceededObjects());
    EXPECT_EQ(QString("The notice was sent but could not be stored in the notice log."), LastNotice());
    // Gives a queued list update the chance to arrive, so that the empty list below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(AllNotices().empty());
    // Zero rows in the table match the empty list and the empty memory: the failed insert left no
    // half-stored notice.
    EXPECT_EQ(0, CountRows("NoticeLog"));
}

TEST_F(NoticeComposerTest, FormChecksStopASendBeforeAnyStationHearsOfIt)
{
    struct Row {
        const char* name;
        std::vector<std::string> chosen;
        const char* subject;
        const char* content;
        // Scripted answers for the questions of the row; 0 is the no.
        std::vector<int> answers;
        QString tip;
        // The field that should get the tip and the focus, or null where a question stops the send
        // and no tip is due.
        const char* field;
        int questions;
    };
    const Row rows[] = {
        {"no household", {}, "Water", "off", {}, "Please select object to send.", "m_peditSendObject", 0},
        {"no subject", {"P-201"}, "", "off", {}, "Please fill in the themes.", "m_peditThemes", 0},
        {"no text, and no to the question", {"P-201"}, "Water", "", {0}, "", nullptr, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new window, because receivers chosen in an earlier row would let the row without a
        // household pass its check.
        m_wnd.reset();
        if (!row.chosen.empty())
            Choose(row.chosen);
        Write(row.subject, row.content);
        T::ScriptAnswers(row.answers);
        // Tips and messages add up over the rows, so only what this click adds is counted.
        const size_t tips = T::ToolTips().size();
        const size_t messages = T::Messages().size();
        // Focus is reported only in an active window, and the dialog of Choose may have come in
        // between.
        QApplication::setActiveWindow(&Wnd());
        Click("m_pbtnSend");
        EXPECT_EQ(row.questions, static_cast<int>(T::Messages().size() - messages));
        if (row.questions) {
            EXPECT_EQ(QString("The Content is empty, Are you sure to send the info?"),
                      T::Messages().back().lines.value(0));
        }
        if (row.field) {
            // Fatal, since back() below needs a tip to read.
            ASSERT_EQ(tips + 1, T::ToolTips().size());
            EXPECT_EQ(row.tip, T::ToolTips().back().text);
            QWidget* field = Child<QWidget>(row.field);
            // The tip is placed at the field's top left corner, in screen coordinates.
            EXPECT_EQ(field->mapToGlobal(QPoint(0, 0)), T::ToolTips().back().pos);
            EXPECT_TRUE(field->hasFocus());
        }
        EXPECT_TRUE(AllNotices().empty());
        EXPECT_TRUE(Quillon::Testing::IntercomStateOf("IN-1").notices.empty());
    }

    // "Send Notice" empties the texts but keeps attachments and receivers; a send is refused then.
    m_wnd.reset();
    Choose({"P-201"});
    Write("Water", "off");
    // Moved off the first entry so that the return to index 0 can be seen.
    Child<TesselGUIToolkit::CComboBox>("m_pcbInfoType")->setCurrentIndex(2);
    Attach("m_pbtnAddPic", File("a.jpg", Jpeg(1000)));
    Click("m_pPushButtonSendNotice");
    EXPECT_TRUE(Child<QLineEdit>("m_peditSendObject")->text().isEmpty());
    EXPECT_TRUE(Child<QLineEdit>("m_peditThemes")->text().isEmpty());
    EXPECT_TRUE(Child<QTextEdit>("m_pteContent")->toPlainText().isEmpty());
    EXPECT_EQ(0, Child<TesselGUIToolkit::CComboBox>("m_pcbInfoType")->currentIndex());
    EXPECT_EQ(1, Wnd().GetPictures().size());
    // The receivers are still held although their line is empty. The send below is refused all the
    // same, so the check goes by what the form shows.
    EXPECT_EQ((std::vector<std::string>{"P-201"}), Wnd().GetSendObjects());
    Click("m_pbtnSend");
    EXPECT_EQ(QString("Please select object to send."), T::ToolTips().back().text);
    EXPECT_TRUE(AllNotices().empty());
}

// A JPEG cut short still decodes as far as it goes, so the toolkit alone would take it; its
// missing end marker gives it away. What follows a whole picture's end does not matter.
TEST_F(NoticeComposerTest, APictureCutShortIsRefusedAndBytesAfterItsEndAreAllowed)
{
    // Varied pixels keep the file from compressing to almost nothing, so that half of it still
    // holds picture data to decode.
    QImage image(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 3 % 256, y * 5 % 256, (x * y) % 256));
    QByteArray whole;
    QBuffer buffer(&whole);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "JPG"));
    // The table cuts exactly two bytes for one of its rows, which is the end marker only if the
    // file ends with it.
    ASSERT_TRUE(whole.endsWith(QByteArray("\xFF\xD9", 2)));
    const QByteArray half = whole.left(whole.size() / 2);
    // Shows that the case is real: decoding alone accepts the cut file, so a refusal must come
    // from the check for the end marker.
    ASSERT_FALSE(QImage::fromData(half, "JPG").isNull()) << "the toolkit decodes what it has";
    struct Row {
        const char* name;
        QByteArray bytes;
        bool attached;
    };
    const Row rows[] = {
        {"cut in half", half, false},
        {"all but the end marker", whole.left(whole.size() - 2), false},
        {"whole", whole, true},
        {"bytes after the end marker", whole + QByteArray("trailing bytes"), true},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own file name, so no attachment made earlier has its file overwritten.
        AttachAndExpect("cut" + std::to_string(n++) + ".jpg", row.bytes, row.attached,
                        QStringLiteral("The picture is not a readable JPEG file."));
    }
}

TEST_F(NoticeComposerTest, ClearAsksAndFollowsTheText)
{
    auto* clear = Child<QPushButton>("m_pbtnClear");
    EXPECT_FALSE(clear->isEnabled());
    // The subject stays empty, so the button is seen to follow the content alone.
    Write("", "text");
    EXPECT_TRUE(clear->isEnabled());
    // Used in order: the first click is answered with no, the second with yes.
    T::ScriptAnswers({0, 1});
    Click("m_pbtnClear");
    EXPECT_EQ(QString("text"), Child<QTextEdit>("m_pteContent")->toPlainText()) << "no: kept";
    EXPECT_EQ(QString("Information"), T::Messages().back().title);
    EXPECT_EQ(QString("Are you sure you want to delete the content?"), T::Messages().back().lines.value(0));
    Click("m_pbtnClear");
    EXPECT_TRUE(Child<QTextEdit>("m_pteContent")->toPlainText().isEmpty());
    EXPECT_FALSE(clear->isEnabled());
}

TEST_F(NoticeComposerTest, PicturesWithinTheLimitsAreAttachedOthersRefused)
{
    struct Row {
        const char* name;
        QByteArray bytes;
        bool attached;
        QString notice;
    };
    // The limit is inclusive: 512 times 1024 is 524288, which passes, and 524289 does not. The
    // small broken files get the other message, so the two reasons for a refusal stay distinct.
    const Row rows[] = {
        {"exactly 512 KB", Jpeg(524288), true, QString()},
        {"one byte over", Jpeg(524289), false, "The picture size can not big than 512KB."},
        {"not a JPEG", QByteArray(1000, 'p'), false, "The picture is not a readable JPEG file."},
        {"only the start of a JPEG", JpegStartOnly(1000), false, "The picture is not a readable JPEG file."},
        {"empty", QByteArray(), false, "The picture is not a readable JPEG file."},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AttachAndExpect("p" + std::to_string(n++) + ".jpg", row.bytes, row.attached, row.notice);
    }
    Attach("m_pbtnAddPic", m_home.PathUtf8() + "gone.jpg");
    EXPECT_EQ(1, Wnd().GetPictures().size()) << "a file that is not there";
    // An empty path is what a cancelled chooser returns, and it is passed over like the missing
    // file.
    CInfoSendWnd::SetFileChooser([](QWidget*, const QString&, const QString&, const QString&) { return QString(); });
    Click("m_pbtnAddPic");
    EXPECT_EQ(1, Wnd().GetPictures().size()) << "no file chosen";

    // Six pictures disable the button; removing any enables it; keys are never reused.
    const std::string small = File("small.jpg", Jpeg(1100));
    // Starts at 1 because the 512 KB picture is already attached; five more make six. The same
    // file may be attached several times.
    for (int i = 1; i < 6; ++i)
        Attach("m_pbtnAddPic", small);
    // Keys without a gap also show that the refused files used none up.
    EXPECT_EQ((QList<int>{0, 1, 2, 3, 4, 5}), Wnd().GetPictures().keys());
    EXPECT_FALSE(Child<QPushButton>("m_pbtnAddPic")->isEnabled());
    QList<CPictureWidget*> pictureRows = Wnd().findChildren<CPictureWidget*>();
    ASSERT_EQ(6, pictureRows.size());
    CPictureWidget* third = nullptr;
    // The row is found by its key, so the test does not depend on the order of the children.
    for (CPictureWidget* w : pictureRows)
        if (w->GetIndex() == 2)
            third = w;
    ASSERT_TRUE(third);
    // Becomes null when the widget is destroyed, which a plain pointer could not tell.
    QPointer<CPictureWidget> gone(third);
    QTest::mouseClick(third->findChild<QToolButton*>("m_pbtnDel"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] {
        // Processing ordinary events does not run deletions put off with deleteLater here, so they
        // are sent explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone.isNull();
    })) << "a closed row is destroyed";
    EXPECT_TRUE(Child<QPushButton>("m_pbtnAddPic")->isEnabled());
    EXPECT_EQ((QList<int>{0, 1, 3, 4, 5}), Wnd().GetPictures().keys());
    Attach("m_pbtnAddPic", small);
    // The next key is 6 and the free 2 is not filled, so a key held by another row can't come to
    // mean a different picture.
    EXPECT_EQ((QList<int>{0, 1, 3, 4, 5, 6}), Wnd().GetPictures().keys());
    EXPECT_FALSE(Child<QPushButton>("m_pbtnAddPic")->isEnabled());
}

TEST_F(NoticeComposerTest, TheVideoRowFollowsTheHouseholdsStations)
{
    // With no household chosen there is no station that could take a video, so button and label
    // are hidden.
    EXPECT_FALSE(Shown("m_pbtnAddVideo"));
    EXPECT_FALSE(Shown("label_6"));
    struct Row {
        const char* name;
        std::vector<std::string> chosen;
        qint64 limit;
        QString mb;
    };
    // The first household whose station takes videos sets the limit; rooms behind a door
    // station and stations that take none are passed over.
    const Row rows[] = {
        {"10,485,760 bytes", {"P-101", "P-203", "P-201", "P-202"}, 10485760, "10"},
        {"15,000,000 bytes", {"P-203", "P-202"}, 15000000, "14"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Choose(row.chosen);
        EXPECT_TRUE(Shown("m_pbtnAddVideo"));
        EXPECT_TRUE(Shown("label_6"));
        EXPECT_EQ(row.limit, Wnd().GetMaxVideoSize());
        // One byte over the limit, the smallest file that has to be refused.
        Attach("m_pbtnAddVideo", File("big.mp4", QByteArray(static_cast<int>(row.limit) + 1, 'v')));
        EXPECT_EQ(QString("The video size can not big than %1(MB).").arg(row.mb), LastNotice());
        EXPECT_TRUE(Wnd().GetVideos().isEmpty());
    }
    // The limit in force is still the 15000000 bytes of the last row, so this file fits exactly,
    // and one video is enough to disable the button.
    Attach("m_pbtnAddVideo", File("exact.mp4", QByteArray(15000000, 'v')));
    EXPECT_EQ(1, Wnd().GetVideos().size()) << "a video of exactly the limit";
    EXPECT_FALSE(Child<QPushButton>("m_pbtnAddVideo")->isEnabled());

    // Households whose stations take no video hide the row and drop the video.
    Choose({"P-203", "P-101"});
    EXPECT_FALSE(Shown("m_pbtnAddVideo"));
    EXPECT_TRUE(Wnd().GetVideos().isEmpty());
    // The attachment row of the dropped video must go too, not just its entry in the list.
    EXPECT_TRUE(WaitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return Wnd().findChildren<CPictureWidget*>().isEmpty();
    }));
    Choose({"P-201"});
    EXPECT_TRUE(Shown("m_pbtnAddVideo"));
    // The dropped video no longer counts, so another one may be added.
    EXPECT_TRUE(Child<QPushButton>("m_pbtnAddVideo")->isEnabled());

    // The video and pictures go out; the station that takes videos gets the video.
    Attach("m_pbtnAddVideo", File("v.mp4", QByteArray(4000, 'v')));
    Attach("m_pbtnAddPic", File("a.jpg", Jpeg(2000)));
    Write("Water", "off");
    Click("m_pbtnSend");
    const NoticeInfo n = AllNotices().back();
    EXPECT_EQ(1, n.VideoNum);
    EXPECT_EQ(1, n.PicNum);
    EXPECT_EQ(m_home.PathUtf8() + "a.jpg;", n.PicPath);
    EXPECT_EQ(m_home.PathUtf8() + "v.mp4;", n.VideoPath);
    // The station reports the video by its length, which matches the 4000 bytes written above.
    EXPECT_EQ((std::vector<uint32_t>{4000}), Quillon::Testing::IntercomStateOf("IN-1").videoLengths);
    ASSERT_EQ(1u, Quillon::Testing::IntercomStateOf("IN-1").notices.size());
    EXPECT_EQ(1u, Quillon::Testing::IntercomStateOf("IN-1").notices[0].pictures.size());
}

TEST_F(NoticeComposerTest, APictureGoneBeforeTheSendIsNotCountedAsSent)
{
    Choose({"P-201"});
    const std::string a = File("a.jpg", Jpeg(2000));
    const std::string b = File("b.jpg", Jpeg(3000));
    Attach("m_pbtnAddPic", a);
    Attach("m_pbtnAddPic", b);
    // Both pictures passed the checks when they were attached. The file vanishes afterwards, so
    // only the send itself can notice it.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(a)));
    Write("Water", "off");
    Click("m_pbtnSend");
    const NoticeInfo n = AllNotices().back();
    // Count and path list leave the lost picture out together, and the station likewise got one.
    EXPECT_EQ(1, n.PicNum);
    EXPECT_EQ(b + ";", n.PicPath);
    ASSERT_EQ(1u, Quillon::Testing::IntercomStateOf("IN-1").notices.size());
    EXPECT_EQ(1u, Quillon::Testing::IntercomStateOf("IN-1").notices[0].pictures.size());
}

TEST_F(NoticeComposerTest, AStoredNoticeLoadsIntoTheFormAndClearedOnesAreNotListed)
{
    auto notice = [](const std::string& guid, const std::string& receiver, int64_t t, bool cleared) {
        NoticeInfo n;
        n.GUIID = guid;
        n.Receiver = receiver;
        n.Subject = "Lift";
        n.Content = "closed";
        n.SendTime = t;
        n.InfoType = 3;
        n.ClearFlag = cleared;
        return n;
    };
    // The three notices cover a receiver list with one unknown person, a cleared notice, and a
    // list in which nobody is left.
    ASSERT_TRUE(Notices()->AddNotice(notice("N-OLD", "P-201;P-GONE;P-101;", 100, false)));
    ASSERT_TRUE(Notices()->AddNotice(notice("N-CLEARED", "P-201;", 200, true)));
    ASSERT_TRUE(Notices()->AddNotice(notice("N-NOBODY", "P-GONE;", 300, false)));
    // The first use of the window comes after the notices are stored, so these rows are what it
    // loads when it opens.
    std::vector<COneNoticeWidget*> rows = Rows();
    ASSERT_EQ(2u, rows.size());
    EXPECT_EQ("N-OLD", rows[0]->GetGUID());
    EXPECT_EQ("N-NOBODY", rows[1]->GetGUID()) << "the manager's order: stored first, then added";

    // A press on a row's text loads it; unknown receivers are dropped.
    QSignalSpy clicks(rows[0], &COneNoticeWidget::SignalClick);
    // The press lands on a label inside the row, not on the row itself, and has to count as a
    // press on the row.
    QTest::mousePress(rows[0]->findChild<QLabel*>("m_pTextDetail"), Qt::LeftButton);
    ASSERT_EQ(1, clicks.count()) << "once, though the label hands the press on";
    EXPECT_EQ(QString("N-OLD"), clicks.at(0).at(0).toString());
    EXPECT_EQ((std::vector<std::string>{"P-201", "P-101"}), Wnd().GetSendObjects());
    EXPECT_EQ(PathName("P-201") + " ;" + PathName("P-101") + " ;", Child<QLineEdit>("m_peditSendObject")->text());
    EXPECT_EQ(QString("Lift"), Child<QLineEdit>("m_peditThemes")->text());
    EXPECT_EQ(QString("closed"), Child<QTextEdit>("m_pteContent")->toPlainText());
    // Compared by the entry's data, which holds the information type, and not by its position in
    // the box.
    EXPECT_EQ(3, Child<TesselGUIToolkit::CComboBox>("m_pcbInfoType")->currentData(Qt::UserRole).toInt());

    // A notice whose receivers are all gone leaves no receivers: the send is refused.
    QTest::mousePress(rows[1], Qt::LeftButton);
    // The receivers loaded by the earlier press are replaced, not kept, even though the new list
    // comes out empty.
    EXPECT_TRUE(Wnd().GetSendObjects().empty());
    EXPECT_TRUE(Child<QLineEdit>("m_peditSendObject")->text().isEmpty());
    Click("m_pbtnSend");
    EXPECT_EQ(QString("Please select object to send."), T::ToolTips().back().text);
}

TEST_F(NoticeComposerTest, ALongListGivesWidgetsToTheRowsInViewOnly)
{
    // Stored before the window exists, so the list starts with all 200 rows.
    for (int i = 0; i < 200; ++i) {
        NoticeInfo n;
        n.GUIID = "N-" + std::to_string(i);
        n.Receiver = "P-201;";
        n.Subject = "Notice " + std::to_string(i);
        n.SendTime = 1000 + i;
        ASSERT_TRUE(Notices()->AddNotice(n));
    }
    auto* list = Child<TesselGUIToolkit::CTableWidget>("m_pTreeView");
    ASSERT_EQ(200, list->GetRowCount());
    // Collects the rows that have a widget right now, in ascending order, so front and back give
    // the visible range.
    auto withWidgets = [&] {
        std::vector<int> rows;
        for (int r = 0; r < list->GetRowCount(); ++r)
            if (list->GetItemWidget(r, 0))
                rows.push_back(r);
        return rows;
    };
    std::vector<int> shown = withWidgets();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(0, shown.front());
    // A loose bound, since the exact number depends on the row height and the window size.
    EXPECT_LT(shown.size(), 20u) << "the rows in view, not all 200";
    EXPECT_EQ("N-0", qobject_cast<COneNoticeWidget*>(list->GetItemWidget(0, 0))->GetGUID());

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    // Widgets follow the scroll position only once the events have run.
    QCoreApplication::processEvents();
    shown = withWidgets();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(199, shown.back());
    EXPECT_GT(shown.front(), 150) << "the rows that left the view gave their widgets back";
    EXPECT_EQ("N-199", qobject_cast<COneNoticeWidget*>(list->GetItemWidget(199, 0))->GetGUID());

    // Back to the top, so that the row added by the send is in view and gets a widget.
    list->verticalScrollBar()->setValue(0);
    Choose({"P-201"});
    Write("Water", "off");
    Click("m_pbtnSend");
    // The row count alone is not enough: the widget of the new row may come later, and the next
    // line uses it.
    ASSERT_TRUE(WaitUntil([&] { return list->GetRowCount() == 201 && list->GetItemWidget(0, 0); }));
    EXPECT_EQ(AllNotices().back().GUIID, qobject_cast<COneNoticeWidget*>(list->GetItemWidget(0, 0))->GetGUID());
    // The new row pushes the others down by one, and the widget of row 1 must show N-0 and not the
    // notice that stood there before.
    EXPECT_EQ("N-0", qobject_cast<COneNoticeWidget*>(list->GetItemWidget(1, 0))->GetGUID());
}

TEST_F(NoticeComposerTest, ARowOfANoticeToManyHouseholdsShowsTheFirstNames)
{
    NoticeInfo n;
    n.GUIID = "N-MANY";
    // Gives 150 ids, 100 of them known. P-GONE leaves no gap in the text, so the names of P-101
    // and P-202 simply alternate.
    for (int i = 0; i < 50; ++i)
        n.Receiver += "P-101;P-GONE;P-202;";
    COneNoticeWidget row;
    row.SetNoticeInfo(n);
    const QString shown = row.findChild<TesselGUIToolkit::CLabel*>("m_pLabelSubject")->GetText();
    const QString first = PathName("P-101") + " ;" + PathName("P-202") + " ;";
    EXPECT_TRUE(shown.startsWith(first + first)) << shown.toStdString();
    // The 201st character is the ellipsis that marks the cut.
    EXPECT_EQ(201, shown.size()) << "cut after 200 characters";
    EXPECT_EQ(QChar(0x2026), shown.back());
    n.Receiver = "P-101;P-202;";
    row.SetNoticeInfo(n);
    EXPECT_EQ(first, row.findChild<TesselGUIToolkit::CLabel*>("m_pLabelSubject")->GetText()) << "a short list whole";
}

TEST_F(NoticeComposerTest, TheHouseholdDialogListsBoundPersonsAndReturnsTicksInRowOrder)
{
    // A person bound only through a device parent is a household as well.
    auto ann = Persons()->GetPersonelByID("P-900");
    // P-900 was bound to nothing so far and had no place in the list; the parent alone is enough
    // to bring it in.
    ann->SetBindDeviceID("", "DOOR-1");
    {
        CUserSelectWnd dialog(nullptr, true);
        dialog.LoadHousehold();
        EXPECT_EQ(QString("Household Select"), dialog.GetTitle());
        QStandardItemModel* model = dialog.GetModel();
        std::vector<std::string> ids;
        for (int r = 0; r < model->rowCount(); ++r) {
            ids.push_back(model->item(r)->data(CUserSelectWnd::kPersonIdRole).toString().toStdString());
            EXPECT_EQ(Qt::Unchecked, model->item(r)->checkState());
            EXPECT_EQ(PathName(ids.back()), model->item(r)->text());
        }
        EXPECT_EQ((std::vector<std::string>{"P-101", "P-102", "P-201", "P-202", "P-203", "P-301", "P-900"}), ids);
        EXPECT_EQ(QVariant(true), model->headerData(0, Qt::Horizontal, 386));
        EXPECT_EQ(QString("All"), model->headerData(0, Qt::Horizontal).toString());

        // Ticks in rows 3 then 1 come back in row order.
        model->item(2)->setCheckState(Qt::Checked);
        model->item(0)->setCheckState(Qt::Checked);
        T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
        EXPECT_EQ(QDialog::Accepted, dialog.exec());
        EXPECT_EQ((std::vector<std::string>{"P-101", "P-201"}), dialog.GetSelectedUser());

        // The header's box ticks every row.
        auto* header = dialog.GetTreeView()->GetHeaderView();
        // The header's box needs a laid-out header before it has a position to press.
        dialog.show();
        ASSERT_TRUE(header->IsCheckable(0));
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, header->CheckBoxRect(0).center());
        dialog.hide();
        for (int r = 0; r < model->rowCount(); ++r)
            EXPECT_EQ(Qt::Checked, model->item(r)->checkState()) << r;
    }
    {
        // A search shows the households whose name holds the text, in any case; the header's box
        // then ticks those only, and the ones ticked stay chosen when the search is cleared.
        CUserSelectWnd dialog(nullptr, true);
        dialog.LoadHousehold();
        dialog.show();
        QStandardItemModel* model = dialog.GetModel();
        // This tick is hidden by the search that follows and must still be in the result.
        model->item(0)->setCheckState(Qt::Checked); // P-101, before the search
        // Typed in lower case, while the names hold P-201, P-202 and P-203 with a capital.
        QTest::keyClicks(dialog.GetSearchEdit(), "p-20");
        std::vector<std::string> shown;
        for (int r = 0; r < model->rowCount(); ++r) {
            // The search hides rows and does not remove them, so row numbers and ticks stay valid.
            if (!dialog.GetTreeView()->isRowHidden(r, QModelIndex()))
                shown.push_back(model->item(r)->data(CUserSelectWnd::kPersonIdRole).toString().toStdString());
        }
        EXPECT_EQ((std::vector<std::string>{"P-201", "P-202", "P-203"}), shown);
        auto* header = dialog.GetTreeView()->GetHeaderView();
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, header->CheckBoxRect(0).center());
        dialog.GetSearchEdit()->clear();
        for (int r = 0; r < model->rowCount(); ++r)
            EXPECT_FALSE(dialog.GetTreeView()->isRowHidden(r, QModelIndex())) << r;
        // Stays set for the second exec below as well.
        T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
        dialog.hide();
        EXPECT_EQ(QDialog::Accepted, dialog.exec());
        EXPECT_EQ((std::vector<std::string>{"P-101", "P-201", "P-202", "P-203"}), dialog.GetSelectedUser());
        // No name holds this text, so every row is hidden and the header's box has nothing to
        // change.
        QTest::keyClicks(dialog.GetSearchEdit(), "nobody");
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, header->CheckBoxRect(0).center());
        EXPECT_EQ(QDialog::Accepted, dialog.exec());
        EXPECT_EQ((std::vector<std::string>{"P-101", "P-201", "P-202", "P-203"}), dialog.GetSelectedUser())
            << "unticking what is shown leaves the hidden ones";
    }
    {
        // The resend case: a deleted person and one bound to nothing are not listed.
        ASSERT_TRUE(Persons()->DeletePersonel("P-202"));
        ann->SetBindDeviceID("", "");
        // With false the dialog works on the ids given to SetShowUser, which must be called before
        // LoadHousehold.
        CUserSelectWnd dialog(nullptr, false);
        dialog.SetShowUser({"P-301", "P-202", "P-900", "P-101"});
        dialog.LoadHousehold();
        // Of the four ids two remain, and they keep the order they were given in: P-301 stands
        // before P-101, unlike in the full list.
        ASSERT_EQ(2, dialog.GetModel()->rowCount());
        EXPECT_EQ(QString("P-301"), dialog.GetModel()->item(0)->data(CUserSelectWnd::kPersonIdRole).toString());
        EXPECT_EQ(QString("P-101"), dialog.GetModel()->item(1)->data(CUserSelectWnd::kPersonIdRole).toString());
        T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
        EXPECT_EQ(QDialog::Accepted, dialog.exec());
        EXPECT_TRUE(dialog.GetSelectedUser().empty()) << "OK with nothing ticked";
        T::SetExecHandler([](QDialog* d) { T::ClickCancel(d); });
        EXPECT_EQ(QDialog::Rejected, dialog.exec());
    }
    {
        // The persons are still in the store, so the empty list comes from the missing device
        // manager alone.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        CUserSelectWnd dialog(nullptr, true);
        dialog.LoadHousehold();
        EXPECT_EQ(0, dialog.GetModel()->rowCount()) << "no host device manager: nobody";
    }
}

TEST(NoticeWidgetsTest, TimeTexts)
{
    // Thursday 7 March 2024.
    const QDate today(2024, 3, 7);
    // Built from local time, so the expected texts hold in whatever time zone the test runs.
    auto at = [](const QDate& d, int h, int m) {
        return static_cast<time_t>(QDateTime(d, QTime(h, m)).toSecsSinceEpoch());
    };
    struct Row {
        const char* name;
        QDate today;
        time_t when;
        QString text;
    };
    // The order of the checks shows at the week's edge. Sunday 3 March lies before the week of
    // Thursday the 7th and gets a date, but the Sunday just before a Monday is still Yesterday. A
    // time later today shows as a time, and tomorrow already as a date. On the day summer time
    // starts, 03:30 is fewer than three and a half hours after midnight where the clock changes,
    // so the text can't be worked out from elapsed seconds.
    const Row rows[] = {
        {"today", today, at(today, 9, 5), "09:05"},
        {"yesterday", today, at(QDate(2024, 3, 6), 23, 59), "Yesterday"},
        {"Tuesday this week", today, at(QDate(2024, 3, 5), 8, 0), "Tuesday"},
        {"Monday this week", today, at(QDate(2024, 3, 4), 8, 0), "Monday"},
        {"Sunday before", today, at(QDate(2024, 3, 3), 8, 0), "2024/3/3"},
        {"Monday: yesterday was Sunday", QDate(2024, 3, 11), at(QDate(2024, 3, 10), 12, 0), "Yesterday"},
        {"later today", today, at(today, 23, 0), "23:00"},
        {"tomorrow", today, at(QDate(2024, 3, 8), 1, 0), "2024/3/8"},
        {"summer time starts", QDate(2024, 3, 31), at(QDate(2024, 3, 31), 3, 30), "03:30"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.text, COneNoticeWidget::GetTimeText(row.when, row.today));
    }
}

TEST(NoticeWidgetsTest, ARowReadsTodayFromTheIntercomClock)
{
    // Monday 11 March 2024, noon; the notice was sent on the Sunday before.
    Doorward::CManualEventClock clock(QDateTime(QDate(2024, 3, 11), QTime(12, 0)).toSecsSinceEpoch());
    // The clock is a local object behind a global setting, so it has to be taken out again at the
    // end of the test.
    Doorward::SetIntercomClock(&clock);
    COneNoticeWidget row;
    NoticeInfo n;
    n.SendTime = QDateTime(QDate(2024, 3, 10), QTime(18, 30)).toSecsSinceEpoch();
    row.SetNoticeInfo(n);
    EXPECT_EQ(QString("Yesterday"), row.findChild<TesselGUIToolkit::CLabel*>("m_pLabelTime")->GetText());
    // A week later the same notice is neither from yesterday nor from this week, so the date
    // appears.
    clock.Advance(7 * 86400);
    // Setting the notice again makes the row work out its time text anew with the moved clock.
    row.SetNoticeInfo(n);
    EXPECT_EQ(QString("2024/3/10"), row.findChild<TesselGUIToolkit::CLabel*>("m_pLabelTime")->GetText());
    Doorward::SetIntercomClock(nullptr);
}

TEST(NoticeWidgetsTest, ANoticeRowShowsItsRecord)
{
    struct Row {
        int type;
        QString text;
    };
    // Types 1 and 4 have a name, while 0 and 5 lie just outside and leave the brackets empty.
    const Row rows[] = {{1, "[Advertising information]"}, {4, "[Notice information]"}, {0, "[]"}, {5, "[]"}};
    for (const Row& row : rows) {
        SCOPED_TRACE("type " + std::to_string(row.type));
        COneNoticeWidget widget;
        NoticeInfo n;
        n.GUIID = "G";
        n.Receiver = "nobody;";
        n.Subject = "Lift";
        n.Content = "closed";
        n.InfoType = row.type;
        n.SendTime = QDateTime::currentSecsSinceEpoch();
        widget.SetNoticeInfo(n);
        EXPECT_EQ(row.text, widget.findChild<TesselGUIToolkit::CLabel*>("m_pLabelInfoType")->GetText());
        EXPECT_TRUE(widget.findChild<TesselGUIToolkit::CLabel*>("m_pLabelSubject")->GetText().isEmpty())
            << "receivers no longer there";
        EXPECT_EQ(QString("Lift"), widget.findChild<TesselGUIToolkit::CLabel*>("m_pLabelTheme")->GetText());
        EXPECT_EQ(QSize(248, 60), widget.size());
    }
}

TEST(NoticeWidgetsTest, AnAttachmentRowReportsItsKeyOnce)
{
    // The parent owns both rows, so the test deletes neither.
    QWidget parent;
    auto* a = new CPictureWidget(&parent);
    auto* b = new CPictureWidget(&parent);
    // Different keys, so that a signal carrying the wrong row's key would be noticed.
    a->SetPicInfo("a.jpg", 4);
    b->SetPicInfo("b.jpg", 7);
    parent.show();
    QSignalSpy spy(a, &CPictureWidget::signalCloseWidget);
    QTest::mouseClick(a->findChild<QToolButton*>("m_pbtnDel"), Qt::LeftButton);
    ASSERT_EQ(1, spy.count());
    EXPECT_EQ(4, spy.at(0).at(0).toInt());
    // The closed row can still be asked here, because no events have run since the click that
    // could have carried out a deferred deletion.
    EXPECT_FALSE(a->isVisible());
    EXPECT_EQ(7, b->GetIndex());
    EXPECT_EQ(QString("b.jpg"), b->findChild<QLabel*>("m_plabelPicName")->text());
}

} // namespace
} // namespace DoorwardTest
