/*
 * Drives the dialog that adds persons from pictures, using real files on disk, a test database and
 * the toolkit's test hooks in place of the operator. Choose supplies the answer of the file
 * chooser, a click turns the accepted paths into tiles, Fill enters name and card, and the confirm
 * button saves. The tests then compare the remaining tiles, the recorded messages and the persons
 * found in memory and in the table. The chooser has to be installed before a button that selects
 * pictures is clicked, and because chooser, manager and recorded messages are shared by the whole
 * process, TearDown resets them.
 */
#include "ui/AdvancedConfig/AddPicWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "GuiWait.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "logical/AdvancedConfig/BlackListMgr.h"
#include "ui/AdvancedConfig/BlackListWidget.h"
#include "ui/AdvancedConfig/PicBrowseWidget.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

// The buffer writes straight into the byte array, so the array is complete once save returns. Only
// the side varies, which lets a later test recognise the picture from Jpeg(64) by its decoded size
// of 64 x 64.
QByteArray Jpeg(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(qRgb(200, 120, 40));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

class AddPicWidgetTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        // The manager is one instance for the whole process. Without the reset, persons held in
        // memory by an earlier test would turn up in the "kept" list of ExpectStored.
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        ASSERT_TRUE(m_folder.isValid());
        m_small = Write("face.jpg", Jpeg(64));
        // 204800 is 200 * 1024. A file of 204799 bytes is accepted and one of exactly 204800 is
        // refused, so the limit itself is already too big.
        m_below = Write("below.jpg", Padded(204799));
        m_limit = Write("limit.jpg", Padded(204800));
        // This file and the next hold valid JPEG data of a small size, so their suffix is the only
        // thing that can get them refused.
        m_mixedCase = Write("x.Jpg", Jpeg(20));
        m_png = Write("x.png", Jpeg(20));
        // A directory whose name carries an accepted suffix: it passes the check by name but has
        // no picture to decode.
        m_dir = m_folder.filePath("dir.jpg");
        ASSERT_TRUE(QDir().mkpath(m_dir));
        m_fifo = m_folder.filePath("a.jpg");
        // Opening a FIFO for reading normally blocks until someone opens it for writing, and
        // nobody does here. Code that simply opened the path would hang the test instead of
        // failing it.
        ASSERT_EQ(0, mkfifo(m_fifo.toLocal8Bit().constData(), 0600));
        // A few kilobytes that decode to 6000 x 6000 pixels.
        QImage huge(6000, 6000, QImage::Format_Mono);
        huge.fill(0);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        huge.save(&buffer, "PNG");
        // Guards the premise of the case: the file has to pass the size limit, so that only its
        // decoded dimensions can make it unreadable.
        ASSERT_LT(bytes.size(), 204800);
        m_huge = Write("huge.jpg", bytes);
    }
    void TearDown() override
    {
        // The chooser is static and outlives each dialog, so it is cleared here to keep this
        // test's paths out of the next one.
        CAddPicWidget::SetFileChooserForTesting(nullptr);
        // Queued tasks are run out before the manager is reset and the base class tears down, so
        // none is left over for a later test.
        EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        Keel::Testing::ResetSingleton<CBlackListMgr>();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    // Returns exactly the requested number of bytes and still decodes as the 64 x 64 picture. The
    // size must not be smaller than the length of Jpeg(64), since padding can only add bytes.
    QByteArray Padded(int size)
    {
        QByteArray bytes = Jpeg(64);
        bytes.append(QByteArray(size - bytes.size(), '\0')); // decoders stop at the end mark
        return bytes;
    }
    // The local QFile is closed when the function returns, which flushes the bytes before a test
    // hands the path to the dialog.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The paths are captured by value, so the chooser stays valid after the caller's list is gone
    // and gives the same answer until it is replaced. An empty list plays the operator who picks
    // nothing.
    static void Choose(const QStringList& paths)
    {
        CAddPicWidget::SetFileChooserForTesting([paths](QWidget*, const QString& caption, const QString& filter) {
            EXPECT_EQ(QStringLiteral("Select Image"), caption);
            EXPECT_EQ(QStringLiteral("Image Files(*.jpg *.jpeg)"), filter);
            return paths;
        });
    }
    // In Qt, setText does not emit editingFinished, so the signal is sent by hand to mimic an
    // operator leaving the field.
    static void Type(TesselGUIToolkit::CLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->editingFinished();
    }
    // The tile at this index must already exist; the lookup is not checked.
    static void Fill(CPicBrowseWidget* browser, int index, const QString& name, const QString& card)
    {
        Type(browser->GetItems()[index]->NameEdit(), name);
        Type(browser->GetItems()[index]->VirtualCardEdit(), card);
    }
    static QStringList HostNotices()
    {
        QStringList out;
        for (const auto& n : TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices())
            out.append(n.text);
        return out;
    }
    // Memory, the table and a fresh load of it agree on the stored persons (name -> has photo).
    void ExpectStored(const std::map<std::string, bool>& expected)
    {
        std::vector<BlackListPersonalInfo> kept;
        Keel::CSingleton<CBlackListMgr>::Instance()->GetAllBlackListInfo(kept);
        // A second manager, separate from the process-wide one, can only know what it loads from
        // the table. It reveals persons that were kept in memory but never written, or the
        // reverse.
        CBlackListMgr fresh;
        fresh.LoadBlackListInfo();
        std::vector<BlackListPersonalInfo> loaded;
        fresh.GetAllBlackListInfo(loaded);
        for (const auto* list : {&kept, &loaded}) {
            SCOPED_TRACE(list == &kept ? "kept" : "loaded");
            std::map<std::string, bool> seen;
            for (const BlackListPersonalInfo& p : *list)
                seen[p.PersonalName] = !p.PhotoContent.empty();
            EXPECT_EQ(expected, seen);
        }
        // The map above merges persons of the same name, so two rows for "Anna" would look like
        // one. Comparing the row count with the map's size catches that.
        EXPECT_EQ(static_cast<int>(expected.size()), CountRows("ACCBlackListPersonalInfo"));
    }

    QTemporaryDir m_folder;
    QString m_small, m_below, m_limit, m_mixedCase, m_png, m_dir, m_fifo, m_huge;
};

// Eight paths go in and five come out as tiles, in the order chosen: two fail on the suffix and
// one on the size. The directory, the FIFO and the huge picture still become tiles, but without a
// pixmap.
TEST_F(AddPicWidgetTest, PicksSortedBySuffixAndSizeWithoutReadingWhatIsNoRegularFile)
{
    CAddPicWidget dialog;
    EXPECT_EQ(QSize(820, 700), dialog.size());
    EXPECT_EQ(QStringLiteral("Add Persons"), dialog.GetTitle());
    EXPECT_EQ(QStringLiteral("Save"), dialog.GetConfirmBtn()->text());
    EXPECT_FALSE(dialog.SelectPicButton()->isHidden());
    EXPECT_TRUE(dialog.ScrollArea()->isHidden());

    Choose({});
    dialog.SelectPicButton()->click();
    EXPECT_FALSE(dialog.SelectPicButton()->isHidden()); // nothing chosen, nothing changes

    Choose({m_png, m_mixedCase});
    dialog.SelectPicButton()->click();
    EXPECT_FALSE(dialog.SelectPicButton()->isHidden()); // only unsupported: still empty
    ASSERT_EQ(1u, T::Messages().size());

    Choose({m_small, m_below, m_limit, m_mixedCase, m_png, m_dir, m_fifo, m_huge});
    dialog.SelectPicButton()->click();
    ASSERT_EQ(2u, T::Messages().size());
    EXPECT_EQ(T::Message::Warning, T::Messages()[1].kind);
    EXPECT_EQ(QStringLiteral("Information"), T::Messages()[1].title);
    // Refused files are grouped by reason, not by the order of selection: m_limit was chosen
    // before m_mixedCase, yet it is listed last.
    EXPECT_EQ((QStringList{"Unsupported picture:", m_mixedCase, m_png,
                           "The Picture size can not bigger than is 200KB:", m_limit}),
              T::Messages()[1].lines);
    QStringList paths;
    for (const PICTUREITEM_INFO& pic : dialog.PicBrowseWidget()->GetPics())
        paths.append(pic.strPicPath);
    EXPECT_EQ((QStringList{m_small, m_below, m_dir, m_fifo, m_huge}), paths);
    const QList<CPicBrowseItem*> tiles = dialog.PicBrowseWidget()->GetItems();
    EXPECT_FALSE(tiles[0]->GetPixmap().isNull());
    EXPECT_FALSE(tiles[1]->GetPixmap().isNull());
    for (int i = 2; i < 5; ++i)
        EXPECT_TRUE(tiles[i]->GetPixmap().isNull()) << paths[i].toStdString();
    EXPECT_TRUE(dialog.SelectPicButton()->isHidden());
    EXPECT_FALSE(dialog.ScrollArea()->isHidden());
    EXPECT_FALSE(dialog.DeletePicButton()->isEnabled());

    // Deleting every tile keeps the list state.
    dialog.SelectAllBox()->click();
    EXPECT_TRUE(dialog.DeletePicButton()->isEnabled());
    dialog.DeletePicButton()->click();
    EXPECT_TRUE(dialog.PicBrowseWidget()->GetPics().isEmpty());
    // The box stays ticked with no tile left, while the delete button goes by the tiles and is
    // disabled.
    EXPECT_TRUE(dialog.SelectAllBox()->isChecked());
    EXPECT_FALSE(dialog.DeletePicButton()->isEnabled());
    EXPECT_TRUE(dialog.SelectPicButton()->isHidden());
}

TEST_F(AddPicWidgetTest, NoMoreThanTwoHundredTiles)
{
    CAddPicWidget dialog;
    // The same path repeated 195 times gives 195 tiles, so duplicates are not merged.
    QStringList many;
    for (int i = 0; i < 195; ++i)
        many.append(m_small);
    Choose(many);
    dialog.SelectPicButton()->click();
    ASSERT_EQ(195, dialog.PicBrowseWidget()->GetPics().size());
    EXPECT_TRUE(dialog.GetTipLabel()->text().isEmpty());

    // 195 tiles plus 10 would be 205, so five are taken up to the limit of 200 and the rest are
    // dropped with a tip.
    Choose(many.mid(0, 10));
    dialog.AddPicButton()->click();
    EXPECT_EQ(200, dialog.PicBrowseWidget()->GetPics().size());
    EXPECT_EQ(QStringLiteral("The Picture count can not larger than 200"), dialog.GetTipLabel()->text());
    // The tip clears itself. Waiting for the empty text also proves that the tip checked after the
    // next click is a new one.
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return dialog.GetTipLabel()->text().isEmpty(); }, 10000));

    Choose(many.mid(0, 3));
    dialog.AddPicButton()->click();
    EXPECT_EQ(200, dialog.PicBrowseWidget()->GetPics().size());
    EXPECT_EQ(QStringLiteral("The Picture count can not larger than 200"), dialog.GetTipLabel()->text());
    EXPECT_TRUE(dialog.SelectPicButton()->isHidden());
}

TEST_F(AddPicWidgetTest, SaveStoresTheValidTilesReadingOnlySmallRegularFilesAndKeepsTheRest)
{
    CAddPicWidget dialog;
    Choose({m_small, m_below, m_fifo, m_huge});
    dialog.SelectPicButton()->click();
    CPicBrowseWidget* browser = dialog.PicBrowseWidget();
    // The spaces around the name are dropped on the way to the store, where "Anna" is expected.
    Fill(browser, 0, QStringLiteral(" Anna "), QStringLiteral("9001"));
    Fill(browser, 1, QString(), QStringLiteral("9002")); // no name: fails the checks
    Fill(browser, 2, QStringLiteral("Fifo"), QStringLiteral("9003"));
    Fill(browser, 3, QStringLiteral("Huge"), QStringLiteral("9004"));
    browser->GetItems()[0]->SetSex(2);
    // Filling the fields may already have raised tooltips. Remembering the count makes the entry
    // at this index the first one raised by Save.
    const int tipsBefore = static_cast<int>(T::ToolTips().size());

    T::SetExecHandler([](QDialog*) { ADD_FAILURE() << "no dialog is expected"; });
    dialog.GetConfirmBtn()->click();
    ASSERT_EQ(1u, T::ChaseRuns().size());
    EXPECT_EQ(QStringLiteral("Loading..."), T::ChaseRuns()[0].text);
    // The FIFO and the picture that decodes huge cannot be read at Save: they are named and not
    // stored, and their tiles stay with the one that failed the checks.
    ExpectStored({{"Anna", true}});
    ASSERT_EQ(3, browser->GetPics().size());
    // The stored tile was removed from the front, so m_below moves from index 1 to index 0.
    EXPECT_EQ(m_below, browser->GetPics()[0].strPicPath);
    ASSERT_EQ(1u, T::Messages().size());
    EXPECT_EQ(QStringLiteral("Information"), T::Messages()[0].title);
    EXPECT_EQ(QStringList({QStringLiteral("These pictures could not be read:"), m_fifo, m_huge}),
              T::Messages()[0].lines);
    EXPECT_GT(static_cast<int>(T::ToolTips().size()), tipsBefore);
    EXPECT_EQ(QStringLiteral("Name can not be empty"), T::ToolTips()[static_cast<size_t>(tipsBefore)].text);
    std::vector<BlackListPersonalInfo> kept;
    Keel::CSingleton<CBlackListMgr>::Instance()->GetAllBlackListInfo(kept);
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(2, kept[0].Sex);
    EXPECT_EQ("9001", kept[0].VirtualCardNo);
    // The photo is stored as the lower-case hex text of the JPEG bytes, so it is turned back into
    // bytes before decoding.
    const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(kept[0].PhotoContent));
    EXPECT_EQ(QString::fromStdString(kept[0].PhotoContent).toLower().toStdString(), kept[0].PhotoContent);
    EXPECT_EQ(QSize(64, 64), QImage::fromData(bytes, "JPG").size());
}

// One tile "Bo" with card 9005 whose insert the store refuses: the operator's Save keeps the
// dialog open with the tile, names Bo, and stores nothing; once the store takes it, the same
// Save stores Bo and closes the dialog.
TEST_F(AddPicWidgetTest, ARefusedStoreKeepsTheDialogOpenWithTheTileAndNamesIt)
{
    CAddPicWidget dialog;
    Choose({m_small});
    dialog.SelectPicButton()->click();
    CPicBrowseWidget* browser = dialog.PicBrowseWidget();
    // The refusal is a database trigger, which is later dropped by name to let the same row
    // through.
    RefuseRowsWhere("ACCBlackListPersonalInfo", "INSERT", "NEW.VirtualCardNo = '9005'");
    bool ran = false;
    // The handler runs inside exec, while the dialog is open. A failed ASSERT only leaves the
    // lambda, and the flag shows that the handler was entered at all.
    T::SetExecHandler([&](QDialog* d) {
        ASSERT_EQ(d, &dialog);
        ran = true;
        Fill(browser, 0, QStringLiteral("Bo"), QStringLiteral("9005"));
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
        EXPECT_EQ(1, browser->GetPics().size()) << "the tile that was not stored stays";
        ASSERT_EQ(1u, T::Messages().size());
        EXPECT_EQ(QStringList({QStringLiteral("These persons could not be stored:"), QStringLiteral("Bo")}),
                  T::Messages()[0].lines);
        ExpectStored({});

        Raw().Execute("DROP TRIGGER refuse_INSERT_ACCBlackListPersonalInfo");
        // Nothing is typed again: the tile left by the refused Save still carries its name and
        // card.
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
    });
    EXPECT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_TRUE(ran);
    EXPECT_EQ(1u, T::Messages().size());
    EXPECT_EQ(0, browser->GetPics().size());
    ExpectStored({{"Bo", true}});
    EXPECT_TRUE(HostNotices().isEmpty());
}

TEST_F(AddPicWidgetTest, SaveWithoutAValidTileSaysSoAndRunsNoJob)
{
    CAddPicWidget dialog;
    Choose({m_small, m_small});
    dialog.SelectPicButton()->click();
    // Two tiles with one virtual card: neither passes.
    Fill(dialog.PicBrowseWidget(), 0, QStringLiteral("A"), QStringLiteral("7"));
    Fill(dialog.PicBrowseWidget(), 1, QStringLiteral("B"), QStringLiteral("7"));
    dialog.GetConfirmBtn()->click();
    // With no tile to store, Save reports through a host notice and returns before any progress
    // run starts; both tiles stay for correction.
    EXPECT_EQ(QStringList{"No staffing information found to meet the criteria!"}, HostNotices());
    EXPECT_TRUE(T::ChaseRuns().empty());
    EXPECT_EQ(2, dialog.PicBrowseWidget()->GetPics().size());
    EXPECT_EQ(0, CountRows("ACCBlackListPersonalInfo"));
}

TEST_F(AddPicWidgetTest, TheBlacklistTabShowsWhatTheDialogStored)
{
    CBlackListWidget tab;
    Choose({m_small});
    // The tab creates the dialog itself, so the test can only reach it through the handler. The
    // file chooser still applies because it is set for the class, not for one dialog.
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CAddPicWidget*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->SelectPicButton()->click();
        Fill(dialog->PicBrowseWidget(), 0, QStringLiteral("Anna"), QStringLiteral("9001"));
        T::ClickConfirm(d);
    });
    tab.AddButton()->click();
    // The tab updates through queued work, so the message loop is flushed and Qt's events are
    // processed before its tiles are read.
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
    QCoreApplication::processEvents();
    ASSERT_EQ(1, tab.PicBrowseWidget()->GetPics().size());
    EXPECT_EQ(QStringLiteral("Anna"), tab.PicBrowseWidget()->GetPics()[0].strTextName);
    EXPECT_FALSE(tab.PicBrowseWidget()->GetPics()[0].pixPicture.isNull());
    EXPECT_TRUE(tab.SelectAllBox()->isEnabled());
}

} // namespace
