#include "ui/AccessGroup/AccessDownloadResult.h"

#include "../../logical/NetWork/DownloadTestSupport.h"
#include "GuiTestMode.h"
#include "OperatorDriver.h"

#include "logical/Orgnization/AcessGroup.h"
#include "ui/AccessGroup/GroupStatusModel.h"
#include "ui/AccessGroup/GroupStatusModelMgr.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/Testing.h"
#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"

#include <QCoreApplication>
#include <QImage>
#include <QTreeView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QStandardItemModel>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

class AccessDownloadResultTest : public DoorwardTest::CDownloadTest {
protected:
    void SetUp() override
    {
        CDownloadTest::SetUp();
        DoorwardTest::StartGuiTestMode(10000);
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        T::Reset();
        CDownloadTest::TearDown();
    }
    void Deliver()
    {
        Settle();
        QCoreApplication::processEvents();
    }
    static CDoorAccessDownloadMgrObserver::Param Result(const std::string& group, const char* device, int state,
                                                        int code)
    {
        CDoorAccessDownloadMgrObserver::Param p;
        p.iKind = 1;
        p.iState = state;
        p.iResultCode = code;
        p.strGroupGUID = group;
        p.strDeviceGUID = device;
        return p;
    }
    // The result and remark cells of the group's device row.
    std::pair<QString, QString> Cells(CAccessDownloadResult& dialog, int device)
    {
        QStandardItem* group = dialog.GroupModel(m_group)->GroupItem();
        return {group->child(device, 2)->text(), group->child(device, 3)->text()};
    }
};

} // namespace

TEST_F(AccessDownloadResultTest, AWholeDownloadAgainstTheSiteFinishesWithItsResults)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group, "unknown"});
    ASSERT_EQ(dialog.StatusModel()->rowCount(), 1);
    ASSERT_EQ(dialog.GroupModel(m_group)->GroupItem()->rowCount(), 1);
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Deliver();
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_TRUE(dialog.AllDevicesSucceeded());
    EXPECT_EQ(dialog.Percent(), 100);
    EXPECT_EQ(Cells(dialog, 0).first, QStringLiteral("Download Succeeded"));
    EXPECT_EQ(Cells(dialog, 0).second, QString());
}

TEST_F(AccessDownloadResultTest, ResultsCountOncePerDeviceAndALaterOfflineNoticeChangesNothing)
{
    AddCard(1);
    LoadStores({1});
    ASSERT_TRUE(
        Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->AddDevice("dev-S", false));
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    ASSERT_EQ(dialog.GroupModel(m_group)->GroupItem()->rowCount(), 2);
    dialog.OnNotify(Result(m_group, "dev-A", 0, 0));
    dialog.OnNotify(Result(m_group, "dev-A", 3, 3));
    Deliver();
    EXPECT_FALSE(dialog.IsFinished());
    EXPECT_EQ(Cells(dialog, 0).first, QStringLiteral("Download Succeeded"));

    dialog.OnNotify(Result(m_group, "dev-S", 1, 6));
    Deliver();
    EXPECT_TRUE(dialog.IsFinished());
    // An earlier device's failure is not hidden by the order of the results.
    EXPECT_FALSE(dialog.AllDevicesSucceeded());
    EXPECT_EQ(Cells(dialog, 1).first, QStringLiteral("Download Failed"));
    EXPECT_EQ(Cells(dialog, 1).second, QStringLiteral("Not Download.Plan Template Data Error"));
}

TEST_F(AccessDownloadResultTest, TextsOfResultsAndErrorCodes)
{
    struct Row {
        const char* name;
        int result;
        int code;
        const char* text;
        const char* remark;
    };
    const Row rows[] = {
        {"success has no remark", 0, 3, "Download Succeeded", ""},
        {"partial", 2, 1, "Partial Succeeded", "Download Card Permission Failed"},
        {"offline", 3, 3, "Device is offline", "Not Download.Device is offline or not exist"},
        {"no cards", 1, 4, "Download Failed", "Not Download.No Cards Need to Download"},
        {"face full", 1, 10, "Download Failed", "Device Face Data Full"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(CAccessDownloadResult::ResultText(row.result), QString::fromLatin1(row.text)) << row.name;
        EXPECT_EQ(CAccessDownloadResult::RemarkText(row.result, row.code), QString::fromLatin1(row.remark)) << row.name;
    }
}

TEST_F(AccessDownloadResultTest, ClosingARunningDownloadAsksAndStopsItsDevices)
{
    AddCard(1);
    LoadStores({1});
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    int runs = 0;
    T::SetExecHandler([&](QDialog* d) {
        ++runs;
        T::ScriptAnswers({0});
        T::ClickCancel(d);
        EXPECT_TRUE(d->isVisible());
        T::ScriptAnswers({1});
        T::ClickCancel(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(T::Messages().size(), 2u);
    // The question shows its text and the information picture.
    const QImage info(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"));
    ASSERT_FALSE(info.isNull());
    for (const T::Message& m : T::Messages()) {
        EXPECT_EQ(m.title, QStringLiteral("Information"));
        EXPECT_EQ(m.lines, QStringList{QStringLiteral(
                               "Cancel download will result to unexpected risk for device.Cancel download now?")});
        EXPECT_EQ(m.picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  info.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    }
    Settle();
    Site::XmlNode stop;
    EXPECT_TRUE(Site().LastDocument("dev-A", 3003, stop));
}

TEST_F(AccessDownloadResultTest, AnOfflineDeviceEndsAsOfflineOrPartlyDoneByItsProgress)
{
    AddCard(1);
    LoadStores({1});
    ASSERT_TRUE(
        Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->AddDevice("dev-S", false));
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    CDoorAccessDownloadMgrObserver::Param progress;
    progress.iKind = 0;
    progress.iProgress = 40;
    progress.strGroupGUID = m_group;
    progress.strDeviceGUID = "dev-A";
    dialog.OnNotify(progress);
    Deliver();
    EXPECT_EQ(dialog.Percent(), 20);
    for (const char* device : {"dev-A", "dev-S"}) {
        orvane::IAbstractZebDeviceObserver::Param offline;
        offline.strDeviceGUID = device;
        offline.nType = 2; // raw kind 2: offline
        dialog.OnNotify(offline);
    }
    Deliver();
    EXPECT_TRUE(dialog.IsFinished());
    EXPECT_EQ(Cells(dialog, 0).first, QStringLiteral("Partial Succeeded"));
    EXPECT_EQ(Cells(dialog, 1).first, QStringLiteral("Device is offline"));
    EXPECT_EQ(Cells(dialog, 1).second, QStringLiteral("Not Download.Device is offline or not exist"));
    EXPECT_FALSE(dialog.AllDevicesSucceeded());
    EXPECT_EQ(dialog.GetLastResult(), 3);
}

TEST_F(AccessDownloadResultTest, DetailsOfACardMergeIntoOneRowAndAreShownOnce)
{
    AddCard(1);
    LoadStores({1});
    CGroupStatusModel model(Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group));
    ASSERT_EQ(model.GroupItem()->rowCount(), 1);
    model.SetDeviceProgress("dev-A", 130);
    EXPECT_EQ(model.GroupItem()->child(0, 1)->text(), QStringLiteral("100%"));
    EXPECT_EQ(model.GetProgressSum(), 130);
    model.SetDeviceResult("dev-A", "Download Failed", QStringLiteral("remark"), true);
    EXPECT_TRUE(model.GroupItem()->child(0, 2)->data(TesselGUIToolkit::HyperlinkRole).toBool());
    DownErrorInfo finger;
    finger.strID = "c-1";
    finger.strCardNo = "1";
    finger.iFingerErrorCode = 3;
    finger.iFingerID = 2;
    finger.iFingerReaderID = 1;
    DownErrorInfo face = finger;
    face.iFingerErrorCode = 1;
    face.iFaceErrorCode = 2;
    model.ShowDeviceDetails("dev-A", {finger, face, finger});
    QStandardItem* device = model.GroupItem()->child(0, 0);
    ASSERT_EQ(device->rowCount(), 1);
    EXPECT_EQ(device->child(0, 1)->text(), QStringLiteral("Person 1"));
    EXPECT_EQ(device->child(0, 2)->text(), QStringLiteral("Poor quality of fingerprint.,Data quality is bad."));
    EXPECT_EQ(
        device->child(0, 3)->text(),
        QStringLiteral("The finger[2] is fail to download to the reader[1].,,The finger[2] is fail to download to "
                       "the reader[1]."));
    EXPECT_FALSE(model.GroupItem()->child(0, 2)->data(TesselGUIToolkit::HyperlinkRole).toBool());
    model.ShowDeviceDetails("dev-A", {finger});
    EXPECT_EQ(device->rowCount(), 1);
    // A card error shows the host's text alone.
    DownErrorInfo card;
    card.iCardErrorCode = 5;
    card.iFingerErrorCode = 5;
    EXPECT_EQ(CGroupStatusModel::GetDetailTexts(card).first, QStringLiteral("The card store of the device is full."));
    EXPECT_EQ(CGroupStatusModel::GetDetailTexts(card).second, QString());
}

// The operator opens the details of a device that refused a card: the card's row shows the
// host's text for the device's error code, and no remark.
TEST_F(AccessDownloadResultTest, ACardTheDeviceRefusedShowsTheHostsTextForItsCode)
{
    AddCard(1);
    AddCard(2);
    LoadStores({1, 2});
    AddRow(1, "dev-A");
    AddRow(2, "dev-A");
    Site().EditScript("dev-A", [](Site::DeviceScript& d) {
        d.cardErrors["1"] = {5, "card store full"};
        d.cardErrors["2"] = {1, "bad card"};
    });
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Deliver();
    ASSERT_TRUE(dialog.IsFinished());
    dialog.show();
    auto* view = DoorwardTest::FindByName<QTreeView>(&dialog, QStringLiteral("m_pTableView"));
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* shown = dialog.ShownModel();
    const QModelIndex link = shown->index(0, 2, shown->index(0, 0));
    ASSERT_TRUE(link.data(TesselGUIToolkit::HyperlinkRole).toBool());
    ASSERT_TRUE(DoorwardTest::ClickRow(view, link));
    const QModelIndex device = shown->index(0, 0, shown->index(0, 0));
    ASSERT_EQ(shown->rowCount(device), 2);
    struct Row {
        const char* card;
        const char* result;
    };
    const Row rows[] = {{"1", "The card store of the device is full."}, {"2", "The card number is not valid."}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(rows[i].card);
        EXPECT_EQ(shown->index(i, 0, device).data().toString(), QString::fromLatin1(rows[i].card));
        EXPECT_EQ(shown->index(i, 2, device).data().toString(), QString::fromLatin1(rows[i].result));
        EXPECT_EQ(shown->index(i, 3, device).data().toString(), QString());
    }
}

TEST_F(AccessDownloadResultTest, TheFilterKeepsMatchingDevicesWithTheirGroup)
{
    AddCard(1);
    LoadStores({1});
    ASSERT_TRUE(
        Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->AddDevice("dev-S", false));
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    QAbstractItemModel* shown = dialog.ShownModel();
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(shown->rowCount(shown->index(0, 0)), 2);
    const QString name = dialog.GroupModel(m_group)->GroupItem()->child(1, 0)->text();
    emit dialog.FilterEdit()->SignalFilterChanged(name);
    ASSERT_EQ(shown->rowCount(), 1);
    EXPECT_EQ(shown->rowCount(shown->index(0, 0)), 1);
    emit dialog.FilterEdit()->SignalFilterChanged(QString());
    EXPECT_EQ(shown->rowCount(shown->index(0, 0)), 2);
}

// After a download, the operator types into the filter field: a case-insensitive regular
// expression over every column, and the first row shown becomes the view's current row.
TEST_F(AccessDownloadResultTest, TheTypedFilterIsACaseInsensitiveExpressionAndMakesTheFirstRowCurrent)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    ASSERT_TRUE(
        Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->AddDevice("dev-S", false));
    CAccessDownloadResult dialog;
    dialog.SetDownloadGroups({m_group});
    ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, true, false));
    Deliver();
    dialog.show();
    auto* view = DoorwardTest::FindByName<QTreeView>(&dialog, QStringLiteral("m_pTableView"));
    ASSERT_NE(view, nullptr);
    // The clear button's fade runs on after the dialog is gone and would be reported as leaked at
    // the program's end; the typing under test does not need it.
    dialog.FilterEdit()->setClearButtonEnabled(false);
    QAbstractItemModel* shown = dialog.ShownModel();
    ASSERT_EQ(shown->rowCount(), 1);
    ASSERT_EQ(shown->rowCount(shown->index(0, 0)), 2);
    struct Row {
        const char* typed;
        QStringList devices; // the device rows shown under the group, in order
    };
    const Row rows[] = {
        {"Controller", {"Controller A"}},
        {"controller a", {"Controller A"}},
        {"CONTROLLER A", {"Controller A"}},
        {"c.ntr", {"Controller A"}},
        {"door station|Controller", {"Controller A", "Door Station"}},
        {"^door", {"Door Station"}},
        {"zzz", {}},
        {"", {"Controller A", "Door Station"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Another row is current before the operator types.
        if (shown->rowCount() > 0 && shown->rowCount(shown->index(0, 0)) > 0) {
            view->expandAll();
            ASSERT_TRUE(DoorwardTest::ClickRow(view, shown->index(0, 0, shown->index(0, 0))));
        }
        ASSERT_TRUE(DoorwardTest::TypeInto(dialog.FilterEdit(), QString::fromLatin1(row.typed)));
        QCoreApplication::processEvents();
        if (row.devices.isEmpty()) {
            EXPECT_EQ(shown->rowCount(), 0);
            continue;
        }
        ASSERT_EQ(shown->rowCount(), 1);
        EXPECT_EQ(DoorwardTest::ColumnTexts(shown, 0, shown->index(0, 0)), row.devices);
        EXPECT_EQ(view->currentIndex(), shown->index(0, 0));
    }
}

TEST_F(AccessDownloadResultTest, ADownloadWithNoDeviceToWaitForIsFinishedAndClosesWithoutAQuestion)
{
    AddCard(1);
    LoadStores({1});
    CRefPtr<CAcessGroup> bare =
        Keel::CSingleton<CAcessGroupManager>::Instance()->AddAcessGroup("Bare", "", "", "", false);
    ASSERT_TRUE(bare);
    struct Row {
        const char* name;
        std::vector<std::string> groups;
        bool closeButton; // the title bar's close button, else "Close"
        bool finished;
    };
    const Row rows[] = {
        {"a group deleted since it was collected", {"deleted"}, false, true},
        {"a group without devices", {bare->GetAcessGroupID()}, true, true},
        {"a group on dev-A", {m_group}, false, false},
    };
    for (const Row& row : rows) {
        T::Reset();
        DoorwardTest::StartGuiTestMode(10000);
        CAccessDownloadResult dialog;
        dialog.SetDownloadGroups(row.groups);
        EXPECT_EQ(dialog.IsFinished(), row.finished) << row.name;
        if (row.finished) {
            EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("m_pLabelResult"))->text(),
                      QStringLiteral("Downloaded (100%)"))
                << row.name;
            EXPECT_FALSE(dialog.AllDevicesSucceeded()) << row.name;
        }
        T::ScriptAnswers({1});
        T::SetExecHandler([&](QDialog* d) {
            QAbstractButton* button = row.closeButton ? static_cast<QAbstractButton*>(dialog.GetCloseBtn())
                                                      : static_cast<QAbstractButton*>(dialog.GetCancelBtn());
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_FALSE(d->isVisible()) << row.name;
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << row.name;
        // Only a running download asks before it is cut short.
        EXPECT_EQ(T::Messages().size(), row.finished ? 0u : 1u) << row.name;
    }
}

namespace {

// Pixels of the image drawn in a strong red, and in a dark colour (text).
std::pair<int, int> RedAndDarkPixels(const QImage& image)
{
    int red = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 110 && c.blue() < 110)
                ++red;
            else if (qGray(c.rgb()) < 110)
                ++dark;
        }
    }
    return {red, dark};
}

} // namespace

TEST_F(AccessDownloadResultTest, SuccessIsNotDrawnInRed)
{
    AddCard(1);
    LoadStores({1});
    AddRow(1, "dev-A");
    struct Row {
        const char* name;
        int refuseCode; // dev-A refuses every document with it
        bool labelRed;
    };
    const Row rows[] = {{"every device succeeded", 0, false}, {"the device refused", 4, true}};
    for (const Row& row : rows) {
        Site::DeviceScript script;
        script.refuseCode = row.refuseCode;
        Site().SetScript("dev-A", script);
        CAccessDownloadResult dialog;
        dialog.SetDownloadGroups({m_group});
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << row.name;
        ASSERT_TRUE(Mgr().StartGroupDownload({m_group}, false, false)) << row.name;
        Deliver();
        ASSERT_TRUE(dialog.IsFinished()) << row.name;
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("m_pLabelResult"));
        ASSERT_EQ(label->text(), QStringLiteral("Downloaded (100%)")) << row.name;
        const auto labelPixels = RedAndDarkPixels(label->grab().toImage());
        EXPECT_EQ(labelPixels.first > 0, row.labelRed) << row.name;
        EXPECT_GT(labelPixels.first + labelPixels.second, 0) << row.name << ": the label shows its text";

        // The device's result cell, as the view draws it.
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("m_pTableView"));
        QAbstractItemModel* shown = view->model();
        const QModelIndex device = shown->index(0, 2, shown->index(0, 0));
        ASSERT_EQ(device.data().toString(),
                  row.refuseCode ? QStringLiteral("Download Failed") : QStringLiteral("Download Succeeded"))
            << row.name;
        const QRect cell = view->visualRect(device);
        const auto cellPixels = RedAndDarkPixels(view->viewport()->grab(cell).toImage());
        EXPECT_GT(cellPixels.second, 0) << row.name << ": the cell shows its text";
        if (!row.refuseCode) {
            EXPECT_EQ(cellPixels.first, 0) << row.name;
        }
    }
    Site().SetScript("dev-A", Site::DeviceScript());
}
