/*
 * Drives the notice log tab, its CSV controller and the details window with notices stored through
 * the log manager, while test hooks stand in for the save dialog and for modal dialogs. The
 * fixtures build on one another: the first adds persons and notices and clicks the tab's buttons,
 * the second opens a notice's details and checks rows for a resend, and the third adds two indoor
 * stations that take or refuse notices. A stored notice thus passes through a query or a details
 * window and ends as shown text, a written file or a newly logged notice. Set-up runs from the
 * base fixture outwards and tear-down runs back.
 */
#include "AccessDBTestSupport.h"
#include "LogTabTestSupport.h"
#include "logical/HostPointerHolder.h"
#include "GuiTestMode.h"

#include "logical/Database/PersonelSession.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/InterComInfo/InfoDetailWnd.h"
#include "ui/InformationQuery/InterComInfo/NoticeCSVController.h"
#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"

#include "PythonReader.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TextEdit.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>

namespace {

using DoorwardTest::Neutralised;
using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

// Receivers are stored as person IDs but shown as full path names, so the tests create persons
// first, build the notices from their IDs and work out the expected texts from the same person
// store.
class NoticeLogTabTest : public DoorwardTest::CLogTabTest<CNoticeInfoQueryWnd> {
protected:
    // The instance has to exist before anything calls Notices(), which only looks it up.
    void StartLog() override { TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr)->Init(); }
    void StopLog() override
    {
        // Runs on the instance, so it must come before the instance is destroyed.
        Notices()->UnInit();
        TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
    }
    static CNoticeLogManager* Notices() { return TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance(); }
    // Returns the ID that the manager gave the new person, to be put into receiver fields. If
    // adding fails, the test is marked as failed and an empty string comes back, so the null
    // pointer is not followed.
    static std::string Person(const char* name)
    {
        PersonelInfo info;
        info.PersonelName = name;
        CRefPtr<CPersonel> p = Keel::CSingleton<CPersonelManager>::Instance()->AddPersonel(info);
        EXPECT_TRUE(p);
        return p ? p->GetPersonelID() : std::string();
    }
    // The text the tab should show for a person ID, or an empty string when no such person is
    // stored.
    static std::string PathOf(const std::string& id)
    {
        CRefPtr<CPersonel> p = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(id);
        return p ? p->GetFullPathName() : std::string();
    }
    // Receiver holds person IDs, each followed by ";". The tests expect type 1 to read as
    // advertising, 3 as alarm and 4 as notice information, state 0 as "Sended" and 1 as "Send
    // Failed". The lists of failed, successful and unread receivers and the pictures are not set
    // here; a test that needs them fills them in afterwards.
    static NoticeInfo Record(const std::string& guid, const std::string& receiver, const std::string& subject,
                             int64_t t, int type, int state, const std::string& content = "text")
    {
        NoticeInfo n;
        n.GUIID = guid;
        n.Receiver = receiver;
        n.Subject = subject;
        n.Content = content;
        n.SendTime = t;
        n.InfoType = type;
        n.SendState = state;
        return n;
    }
    // The fatal check leaves only this helper. A test whose notice was not stored still runs on,
    // though it is marked as failed.
    static void Add(const NoticeInfo& n) { ASSERT_TRUE(Notices()->AddNotice(n)); }
    void Query() { QTest::mouseClick(Button("m_pbtnQuery"), Qt::LeftButton); }
    // Formats a time in the local time zone, as Noon() also builds it, so the expected text does
    // not depend on the zone of the machine.
    static QByteArray At(int64_t t)
    {
        return QDateTime::fromSecsSinceEpoch(t).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8();
    }
};

// Three of the four notices fall within the minute after noon; n-4, at 99,999 seconds, does not.
// With offsets of 30, 20 and 10 seconds, newest first means n-2, n-3, n-1, which is neither the
// order of adding nor its reverse.
TEST_F(NoticeLogTabTest, QueryShowsNewestFirstWithReadableTextsAndExportFollowsTheCount)
{
    const std::string ann = Person("Ann");
    const std::string bob = Person("Bob");
    Add(Record("n-1", ann + ";unknown-guid;", "Water", Noon() + 10, 1, 0));
    Add(Record("n-2", ann + ";" + bob + ";", "Power", Noon() + 30, 0, 2));
    Add(Record("n-3", "", "Lift", Noon() + 20, 5, 1));
    Add(Record("n-4", bob + ";", "Late", Noon() + 99999, 4, 0));
    EXPECT_FALSE(Button("m_pbtnExport")->isEnabled());
    Span(Noon(), Noon() + 60);
    Query();
    ASSERT_EQ(Tab().Records().size(), 3u);
    EXPECT_EQ(Tab().Records()[0].GUIID, "n-2");
    EXPECT_EQ(Tab().Records()[1].GUIID, "n-3");
    EXPECT_EQ(Tab().Records()[2].GUIID, "n-1");
    // The pointer is kept for the whole test: later queries are expected to refill this same
    // model.
    TesselGUIToolkit::CTreeViewModel* m = Tab().GetModel();
    ASSERT_EQ(m->rowCount(), 3);
    // Keyed by the notice ID stored in the Operation column, so the cell checks below do not
    // depend on the order of the rows.
    std::map<QString, QStringList> rows;
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < 5; ++c)
            cells << m->index(r, c).data().toString();
        rows[m->index(r, 5).data(CNoticeInfoQueryWnd::kNoticeIdRole).toString()] = cells;
        // The Operation cell carries its ID under a role only and shows no text.
        EXPECT_TRUE(m->index(r, 5).data().toString().isEmpty());
    }
    const QString annPath = QString::fromStdString(PathOf(ann));
    const QString bobPath = QString::fromStdString(PathOf(bob));
    // An unknown receiver adds nothing; dropping the last ";" leaves a final space.
    EXPECT_EQ(rows[QStringLiteral("n-1")],
              (QStringList{annPath + QStringLiteral(" "), QStringLiteral("Water"), QString::fromUtf8(At(Noon() + 10)),
                           QStringLiteral("Advertising information"), QStringLiteral("Sended")}));
    // Each known receiver adds its path and " ;", and the last ";" is cut off. Two receivers
    // therefore give "path ;path " with a space at the end.
    EXPECT_EQ(rows[QStringLiteral("n-2")][0], annPath + QStringLiteral(" ;") + bobPath + QStringLiteral(" "));
    // Type 0 and state 2, type 5: no texts.
    EXPECT_EQ(rows[QStringLiteral("n-2")][3], QString());
    EXPECT_EQ(rows[QStringLiteral("n-2")][4], QString());
    EXPECT_EQ(rows[QStringLiteral("n-3")][0], QString());
    EXPECT_EQ(rows[QStringLiteral("n-3")][3], QString());
    EXPECT_EQ(rows[QStringLiteral("n-3")][4], QStringLiteral("Send Failed"));
    EXPECT_TRUE(Button("m_pbtnExport")->isEnabled());

    // The subject filter.
    Tab().findChild<TesselGUIToolkit::CLineEdit*>(QStringLiteral("m_pedSubject"))->setText(QStringLiteral("Wat"));
    // The span from the first query still holds, so only the subject decides: "Wat" matches Water,
    // but neither Power nor Lift.
    Query();
    ASSERT_EQ(Tab().Records().size(), 1u);
    EXPECT_EQ(Tab().Records()[0].GUIID, "n-1");
    Tab().OnSlotReset();
    EXPECT_TRUE(Tab().findChild<TesselGUIToolkit::CLineEdit*>(QStringLiteral("m_pedSubject"))->text().isEmpty());
    EXPECT_EQ(m->rowCount(), 1); // Reset does not query

    // Start equal to end is refused; the table and the kept notices stay.
    Span(Noon(), Noon());
    Query();
    // The refusal is seen only through the notice, so the checks after it make sure that the rows
    // of the previous query were not touched.
    EXPECT_EQ(LastNotice(), QStringLiteral("The start time can't be later than or equal to end time."));
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(Tab().Records().size(), 1u);

    // A span without notices empties the table and disables Export.
    Span(Noon() - 100, Noon() - 50);
    Query();
    EXPECT_EQ(m->rowCount(), 0);
    EXPECT_FALSE(Button("m_pbtnExport")->isEnabled());
}

// The right sets Export directly, whereas a query sets it from the number of rows found. The two
// ways meet in the same button, so a change to one has to keep the other in mind.
TEST_F(NoticeLogTabTest, TheRightSetsTheThreeButtonsTogether)
{
    Tab().SetOperRight(false);
    for (const char* name : {"m_pbtnQuery", "m_pbtnReset", "m_pbtnExport"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    // Granted, Export is on even before any query.
    Tab().SetOperRight(true);
    for (const char* name : {"m_pbtnQuery", "m_pbtnReset", "m_pbtnExport"})
        EXPECT_TRUE(Button(name)->isEnabled()) << name;
}

// One notice is queried first, because Export writes the records the tab has kept. Each file that
// should exist is then recognised by that notice's subject.
TEST_F(NoticeLogTabTest, ExportNamesLengthsAndTheHeaderAloneAfterClear)
{
    const std::string ann = Person("Ann");
    Add(Record("n-1", ann + ";", "Water", Noon() + 1, 2, 0));
    Span(Noon(), Noon() + 60);
    Query();
    const QString folder = Folder();
    std::vector<DoorwardTest::ExportRow> rows =
        ExportNameRows(folder, QStringLiteral("n"), "Export Notice information succeed.");
    // This row is added here and not in the shared list; the path is short enough, so the failure
    // comes from opening the file and the notice carries that text.
    rows.push_back(
        {"a folder that is not there", folder + QStringLiteral("none/n.csv"), QString(), "Open the file failed."});
    CheckExports(rows, CNoticeInfoQueryWnd::SetSaveFileHookForTesting,
                 [](const QString& path) { return Read(path).contains("Water"); });
    // The stem has 214 characters, so adding "b.csv" makes 219. Such a path must be refused before
    // a file is created.
    EXPECT_FALSE(QFile::exists(LongBase(folder) + QStringLiteral("b.csv")));

    // After Clear the still enabled Export writes the header alone.
    Tab().OnSlotClear();
    EXPECT_EQ(Tab().GetModel()->rowCount(), 0);
    // Fatal, since a click on a disabled button does nothing and the file read below would then be
    // missing for another reason.
    ASSERT_TRUE(Button("m_pbtnExport")->isEnabled());
    CNoticeInfoQueryWnd::SetSaveFileHookForTesting([&] { return folder + QStringLiteral("empty.csv"); });
    QTest::mouseClick(Button("m_pbtnExport"), Qt::LeftButton);
    // The column titles are followed by an empty line, and both are written even without records.
    EXPECT_EQ(Read(folder + QStringLiteral("empty.csv")),
              QByteArray("Receiver,Subject,Send time,Info type,Send state,Content\r\n\r\n"));
}

TEST_F(NoticeLogTabTest, TheControllerWritesTheCellRuleAndReportsFailures)
{
    const std::string ann = Person("Ann");
    const std::string bob = Person("Bob");
    // Two line ends close the header: one ends the titles, the other is the empty line before the
    // first record.
    const QByteArray header = "Receiver,Subject,Send time,Info type,Send state,Content\r\n\r\n";
    const QString folder = Folder();
    {
        SCOPED_TRACE("plain fields stand as they are, receivers keep their final \" ;\"");
        NoticeInfoUnion::CNoticeCSVController c(nullptr);
        // The second record shows the empty cells. Its receiver "gone" is unknown, type 0 and
        // state 2 have no text and the content is empty, so the row starts with a comma and ends
        // in three.
        ASSERT_TRUE(c.Export(folder + QStringLiteral("plain.csv"),
                             {Record("n-2", ann + ";" + bob + ";", "Power", Noon() + 2, 3, 1, "off at 9"),
                              Record("n-1", "gone;", "Lift", Noon() + 1, 0, 2, "")}));
        EXPECT_EQ(Read(folder + QStringLiteral("plain.csv")),
                  header + QByteArray::fromStdString(PathOf(ann)) + " ;" + QByteArray::fromStdString(PathOf(bob)) +
                      " ;,Power," + At(Noon() + 2) + ",Alarm information,Send Failed,off at 9\r\n" + ",Lift," +
                      At(Noon() + 1) + ",,,\r\n");
    }
    {
        SCOPED_TRACE("commas, quotes, line feeds and formula starts read back field for field");
        // Each value goes into both the subject and the content, so the quoting is tried in a
        // middle field and in the last one.
        const std::vector<std::string> tricky = {"12,34", "say \"hi\"", "two\nlines", "=1+2", "+5", "@x"};
        std::vector<NoticeInfo> records;
        for (const std::string& s : tricky)
            records.push_back(Record("g", ann + ";", s, Noon(), 4, 0, s));
        NoticeInfoUnion::CNoticeCSVController c(nullptr);
        ASSERT_TRUE(c.Export(folder + QStringLiteral("tricky.csv"), records));
        const std::string text = Read(folder + QStringLiteral("tricky.csv")).toStdString();
        // Compared on the raw bytes, because the parsed rows below no longer show the line ends.
        ASSERT_EQ(text.compare(0, static_cast<size_t>(header.size()), header.toStdString()), 0);
        // Read by a standard CSV reader, after the header's rows: the cells are as given,
        // formula starts shown with the apostrophe that keeps a spreadsheet from running them.
        std::vector<std::vector<std::string>> parsed =
            DoorwardTest::ReadCsvWithPython(folder + QStringLiteral("tricky.csv"));
        // Guards the iterator arithmetic in the next step, which would step before the beginning
        // if fewer rows had been read.
        ASSERT_GE(parsed.size(), tricky.size());
        // Keeps the last six rows, one for each value. The test thus need not know whether the
        // reader counts the empty line after the titles as a row.
        parsed.erase(parsed.begin(), parsed.end() - static_cast<std::ptrdiff_t>(tricky.size()));
        ASSERT_EQ(parsed.size(), tricky.size());
        for (size_t i = 0; i < tricky.size(); ++i) {
            SCOPED_TRACE(tricky[i]);
            // Six fields show that the comma in "12,34" and the line feed did not split a cell or
            // a row. The check also covers the indexes up to 5 used below.
            ASSERT_EQ(parsed[i].size(), 6u);
            EXPECT_EQ(parsed[i][0], PathOf(ann) + " ;");
            EXPECT_EQ(parsed[i][3], "Notice information");
            for (size_t field : {1u, 5u}) {
                SCOPED_TRACE("column " + std::to_string(field));
                // A line feed inside a cell may come back in either form. The other values must
                // match exactly: "=1+2" is expected with a leading apostrophe, while "12,34" is
                // expected unchanged.
                if (tricky[i] == "two\nlines")
                    EXPECT_TRUE(parsed[i][field] == "two\nlines" || parsed[i][field] == "two\r\nlines");
                else
                    EXPECT_EQ(parsed[i][field], Neutralised(tricky[i]));
            }
        }
        // Looks at the file itself, to show that the apostrophe was written and not added while
        // reading.
        EXPECT_NE(text.find("'=1+2"), std::string::npos);
    }
    CheckHeaderAloneAndFailures<NoticeInfoUnion::CNoticeCSVController>(folder, header,
                                                                       Record("n", ann + ";", "s", Noon(), 1, 0));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("none/x.csv")));
}

// Newest first puts Beta above Alpha, and sorting by subject turns this round. A details window
// opened by a remembered row number would then show the wrong notice, so each row's subject is
// compared with the subject in the window it opens.
TEST_F(NoticeLogTabTest, TheOperationCellOpensTheDetailsOfItsOwnRowAfterAResort)
{
    Add(Record("n-a", "", "Alpha", Noon() + 1, 1, 0));
    Add(Record("n-b", "", "Beta", Noon() + 2, 1, 0));
    Span(Noon(), Noon() + 60);
    Query();
    TesselGUIToolkit::CTreeViewModel* m = Tab().GetModel();
    ASSERT_EQ(m->rowCount(), 2);
    Tab().GetTable()->GetTableView()->sortByColumn(1, Qt::AscendingOrder);
    std::vector<QString> opened;
    // Takes the place of running the dialog modally. It reads the subject while the window still
    // exists and then ends the dialog, so that the click returns.
    T::SetExecHandler([&](QDialog* d) {
        auto* details = qobject_cast<CInfoDetailWnd*>(d);
        ASSERT_NE(details, nullptr);
        opened.push_back(details->findChild<QLabel*>(QStringLiteral("m_plabelSubject"))->text());
        d->done(0);
    });
    // Rows and indexes are taken from the model the view shows, which is where the indexes of real
    // clicks come from.
    QAbstractItemModel* shown = Tab().GetTable()->GetTableView()->model();
    for (int r = 0; r < shown->rowCount(); ++r) {
        const QString subject = shown->index(r, 1).data().toString();
        Tab().OnClickAction(shown->index(r, 1), static_cast<TesselGUIToolkit::CItemDataRole>(436));
        EXPECT_TRUE(opened.empty()); // not the Operation column
        Tab().OnClickAction(shown->index(r, 5), static_cast<TesselGUIToolkit::CItemDataRole>(0));
        // The list is emptied after each row, so one entry means that this click opened one
        // window.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], subject);
        opened.clear();
    }
}

class NoticeDetailTest : public NoticeLogTabTest {
protected:
    // The ID has to be set before LoadNotice, which finds the notice by it. The window is neither
    // shown nor run, and the caller owns it.
    std::unique_ptr<CInfoDetailWnd> Open(const std::string& guid)
    {
        auto w = std::make_unique<CInfoDetailWnd>();
        w->m_strGUIID = QString::fromStdString(guid);
        w->LoadNotice();
        return w;
    }
    // Gives each row as "path|person ID" and also expects it to be checkable and unchecked. Use it
    // on freshly loaded lists only, as a row checked by a test would fail here.
    static QStringList Rows(QStandardItemModel* m)
    {
        QStringList rows;
        for (int r = 0; r < m->rowCount(); ++r) {
            EXPECT_TRUE(m->item(r)->isCheckable());
            EXPECT_EQ(m->item(r)->checkState(), Qt::Unchecked);
            rows << m->item(r)->text() + QStringLiteral("|") +
                        m->item(r)->data(CInfoDetailWnd::kPersonIdRole).toString();
        }
        return rows;
    }
    // The row must exist: item() returns null for a row outside the model.
    static void Check(QStandardItemModel* m, int row) { m->item(row)->setCheckState(Qt::Checked); }
    // Counts all stored notices. The tests compare the count before and after a resend to see
    // whether a new one was logged.
    size_t Stored()
    {
        std::vector<NoticeInfo> all;
        Notices()->GetAllNotices(all);
        return all.size();
    }
};

// The three lists are models 0 for failed, 1 for succeeded and 2 for unread receivers. The failed
// field names Bob, an unknown ID and Ann, so its list must show Bob and then Ann, which differs
// from the order in the receiver field. The unread field holds only an unknown ID and gives an
// empty list.
TEST_F(NoticeDetailTest, LoadingShowsKnownPersonsOnlyInTheFieldsOrder)
{
    const std::string ann = Person("Ann");
    const std::string bob = Person("Bob");
    NoticeInfo n = Record("n-1", ann + ";gone;" + bob + ";", "Water", Noon(), 2, 1, "off at 9");
    n.FailedRecv = bob + ";gone;" + ann + ";";
    n.SucceedRecv = ann + ";";
    n.UnReader = "gone;";
    Add(n);
    Add(Record("n-empty", "", "Nobody", Noon(), 2, 0));
    auto w = Open("n-1");
    const QString annRow = QString::fromStdString(PathOf(ann) + "|" + ann);
    const QString bobRow = QString::fromStdString(PathOf(bob) + "|" + bob);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("m_plabelSendObject"))->text(),
              QString::fromStdString(PathOf(ann) + " ;" + PathOf(bob) + " "));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("m_plabelSubject"))->text(), QStringLiteral("Water"));
    EXPECT_EQ(w->findChild<QTextEdit*>(QStringLiteral("m_pteContent"))->toPlainText(), QStringLiteral("off at 9"));
    EXPECT_EQ(Rows(w->GetModel(0)), (QStringList{bobRow, annRow}));
    EXPECT_EQ(Rows(w->GetModel(1)), (QStringList{annRow}));
    EXPECT_TRUE(Rows(w->GetModel(2)).isEmpty());
    EXPECT_EQ(w->GetModel(0)->headerData(0, Qt::Horizontal).toString(), QStringLiteral("All"));
    EXPECT_EQ(w->windowTitle().isEmpty() ? w->GetTitle() : w->GetTitle(), QStringLiteral("Information Details"));
    // The temporary window lives until the end of the whole expression, so its label can still be
    // read here.
    EXPECT_TRUE(Open("n-empty")->findChild<QLabel*>(QStringLiteral("m_plabelSendObject"))->text().isEmpty());
    // An ID that is not stored leaves the window empty instead of failing.
    auto none = Open("not-there");
    EXPECT_TRUE(none->findChild<QLabel*>(QStringLiteral("m_plabelSubject"))->text().isEmpty());
    EXPECT_EQ(none->GetModel(0)->rowCount(), 0);
}

// The blocks share one window and build on each other, so their order matters: a row checked or a
// text typed in one block is still there in the next.
TEST_F(NoticeDetailTest, ResendOutcomesAndRefusals)
{
    const std::string ann = Person("Ann");
    const std::string bob = Person("Bob");
    NoticeInfo n = Record("n-1", ann + ";" + bob + ";", "Water", Noon(), 3, 1, "off at 9");
    n.FailedRecv = ann + ";" + bob + ";";
    n.UnReader = bob + ";";
    // These paths lead to no files, which the third block relies on when it expects a resend
    // without pictures.
    n.PicPath = "/nowhere/a.jpg;/nowhere/b.jpg;";
    n.PicNum = 2;
    Add(n);
    auto w = Open("n-1");
    const size_t before = Stored();
    {
        SCOPED_TRACE("no row checked: nothing sent or logged");
        Info()->ClearNotices();
        // Clears the notices recorded so far, so that the last one read below belongs to this
        // click.
        T::Reset();
        w->OnslotFailedResendClicked();
        ASSERT_FALSE(T::Notices().empty());
        EXPECT_EQ(T::Notices().back().text, QStringLiteral("Send to all failed."));
        EXPECT_EQ(Stored(), before);
    }
    {
        SCOPED_TRACE("a content the record cannot hold is refused before any send");
        Check(w->GetModel(0), 0);
        auto* edit = w->findChild<TesselGUIToolkit::CTextEdit*>(QStringLiteral("m_pteContent"));
        ASSERT_NE(edit, nullptr);
        // Each of these characters takes two bytes in UTF-8. As a count of characters 600 would
        // stay below 1,023, so the check shows that the editor's limit is measured in bytes.
        edit->setPlainText(QString(600, QChar(0xE9)));        // 1,200 bytes in UTF-8
        EXPECT_LE(edit->toPlainText().toUtf8().size(), 1023); // the editor keeps to its limit
        // Past the editor's limit (another build of the form), the send itself refuses.
        edit->SetMaxTextLength(-1);
        edit->setPlainText(QString(600, QChar(0xE9)));
        T::Reset();
        w->OnslotFailedResendClicked();
        ASSERT_FALSE(T::Notices().empty());
        EXPECT_EQ(T::Notices().back().text, QStringLiteral("The content or the receivers are too long to be sent."));
        EXPECT_TRUE(T::ChaseRuns().empty());
        EXPECT_EQ(Stored(), before);
        // Puts back a short text, which the next block sends and then expects in the logged
        // notice.
        edit->setPlainText(QStringLiteral("off at 10"));
    }
    {
        SCOPED_TRACE("receivers no station serves are all failed and logged as such");
        // Row 0 is still checked from the block before, so both receivers are sent to and both
        // must appear as failed.
        Check(w->GetModel(0), 1);
        T::Reset();
        w->OnslotFailedResendClicked();
        ASSERT_FALSE(T::Notices().empty());
        EXPECT_EQ(T::Notices().back().text, QStringLiteral("Send to all failed."));
        ASSERT_EQ(Stored(), before + 1);
        std::vector<NoticeInfo> all;
        Notices()->GetAllNotices(all);
        // Until now only n-1 was stored, so the one notice with a different ID is the newly logged
        // one.
        const auto it = std::find_if(all.begin(), all.end(), [](const NoticeInfo& x) { return x.GUIID != "n-1"; });
        ASSERT_NE(it, all.end());
        EXPECT_EQ(it->SendState, 1);
        EXPECT_EQ(it->FailedRecv, ann + ";" + bob + ";");
        EXPECT_TRUE(it->SucceedRecv.empty());
        // Bob was unread in the shown notice, but nobody received the new one, so its unread list
        // starts empty.
        EXPECT_TRUE(it->UnReader.empty());
        EXPECT_EQ(it->Content, "off at 10");
        EXPECT_EQ(it->InfoType, 3);
        EXPECT_EQ(it->PicNum, 0) << "the stored pictures are gone: none went out";
        EXPECT_TRUE(it->PicPath.empty());
        // The shown notice stays as it was.
        NoticeInfo shown;
        ASSERT_TRUE(Notices()->GetNotice(shown, std::string("n-1")));
        EXPECT_EQ(shown.Content, "off at 9");
    }
    {
        SCOPED_TRACE("the unread list sends only its own checked rows");
        // Model 2 holds Bob alone. Rows checked earlier in the failed list must not join this
        // send, so the new notice is recognised by Bob being its only failed receiver.
        Check(w->GetModel(2), 0);
        T::Reset();
        w->OnslotUnReadResendClicked();
        ASSERT_EQ(Stored(), before + 2);
        std::vector<NoticeInfo> all;
        Notices()->GetAllNotices(all);
        EXPECT_TRUE(
            std::any_of(all.begin(), all.end(), [&](const NoticeInfo& x) { return x.FailedRecv == bob + ";"; }));
    }
}

// Resends through indoor stations of the site, which take the notice or refuse it.
class NoticeResendTest : public NoticeDetailTest {
protected:
    void SetUp() override
    {
        NoticeDetailTest::SetUp();
        Site::SiteLayout spec;
        for (const char* guid : {"IN-1", "IN-2"})
            spec.devices.push_back(Site::MakeDevice(guid, std::string("Indoor ") + guid, "IndoorStation"));
        // Emptied before loading, so that the site holds just the two stations of this fixture.
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder is given a plain pointer while the fixture keeps ownership, so it has to be
        // taken back before the manager goes.
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        // Unregistered before it is deleted, so the holder does not keep a pointer to a freed
        // manager. The base fixture is torn down last, as it was set up first.
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Quillon::Testing::ResetIntercom();
        Site::CSite::Instance().Reset();
        NoticeDetailTest::TearDown();
    }
    // Adds a person and binds it to a station, which is what lets a resend arrive. In the tests
    // above the persons have no station, and each send to them fails.
    static std::string Resident(const char* name, const std::string& station)
    {
        const std::string id = Person(name);
        CRefPtr<CPersonel> p = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(id);
        EXPECT_TRUE(p);
        if (p) {
            p->SetBindDeviceID(station, std::string());
            p->SetBindDeviceType(2);
        }
        return id;
    }
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

// Both residents are sent to in each case, and the stations' answers decide the outcome. If IN-2
// refuses, Ann is listed as succeeded and Bob as failed, one notice is received, and the state is
// 1, the same as when both refuse. State 0 is left for a send that reached everyone.
TEST_F(NoticeResendTest, EachOutcomeIsShownAndLoggedAsANewNotice)
{
    const std::string ann = Resident("Ann", "IN-1");
    const std::string bob = Resident("Bob", "IN-2");
    NoticeInfo n = Record("n-1", ann + ";" + bob + ";", "Water", Noon(), 3, 1, "off at 9");
    n.FailedRecv = ann + ";" + bob + ";";
    Add(n);
    struct Row {
        const char* name;
        bool refuse1, refuse2;
        const char* text;
        int state;
        std::string succeeded, failed;
        size_t received; // notices the stations took
    };
    const Row rows[] = {
        {"both stations take it", false, false, "Send to all succeed.", 0, ann + ";" + bob + ";", "", 2},
        {"one station refuses", false, true, "Send partly succeed.", 1, ann + ";", bob + ";", 1},
        {"both refuse", true, true, "Send to all failed.", 1, "", ann + ";" + bob + ";", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts each case with no notices at the stations, so the received count covers this case
        // alone. It must come before the stations are set.
        Quillon::Testing::ResetIntercom();
        Quillon::Testing::IntercomStation first, second;
        first.refuseNotices = row.refuse1;
        second.refuseNotices = row.refuse2;
        Quillon::Testing::SetIntercomStation("IN-1", first);
        Quillon::Testing::SetIntercomStation("IN-2", second);
        std::vector<NoticeInfo> all;
        Notices()->GetAllNotices(all);
        // Each case logs one more notice, so the resends of earlier cases are already stored.
        // Remembering the known IDs is what singles out the new one.
        std::set<std::string> before;
        for (const NoticeInfo& x : all)
            before.insert(x.GUIID);
        // Opened again from n-1 in each case, which works because a resend logs a new notice and
        // leaves the shown one as it was.
        auto w = Open("n-1");
        Check(w->GetModel(0), 0);
        Check(w->GetModel(0), 1);
        T::Reset();
        w->OnslotFailedResendClicked();
        ASSERT_FALSE(T::Notices().empty());
        EXPECT_EQ(T::Notices().back().text, QString::fromLatin1(row.text));
        Notices()->GetAllNotices(all);
        std::vector<NoticeInfo> resent;
        std::copy_if(all.begin(), all.end(), std::back_inserter(resent),
                     [&](const NoticeInfo& x) { return !before.count(x.GUIID); });
        // One click logs a single notice for both receivers, not one for each of them.
        ASSERT_EQ(resent.size(), 1u);
        EXPECT_EQ(resent[0].SendState, row.state);
        EXPECT_EQ(resent[0].SucceedRecv, row.succeeded);
        EXPECT_EQ(resent[0].FailedRecv, row.failed);
        EXPECT_EQ(resent[0].UnReader, row.succeeded) << "whoever got it has not read it yet";
        EXPECT_EQ(resent[0].Subject, "Water");
        // Counted at the stations themselves, independently of what the log claims was sent.
        size_t received = 0;
        for (const char* station : {"IN-1", "IN-2"})
            received += Quillon::Testing::IntercomStateOf(station).notices.size();
        EXPECT_EQ(received, row.received);
    }
}

} // namespace
