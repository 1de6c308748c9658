#include "logical/Auxiliary/FingerprintMgr.h"
#include "logical/Personel/CheckFingerManager.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Personel/Finger/FingerGatherWidget.h"
#include "ui/Personel/Finger/FingerTab.h"
#include "ui/Personel/Finger/GetFingerFromDeviceDlg.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/EnrolmentCredentialTabs.h"

#include "logical/HostPointerHolder.h"
#include "Quillon/Testing.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "Viewhub/SiteDeviceManager.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "PersonelTestSupport.h"

#include "Keel/Testing.h"
#include "Ridgescan/Testing.h"
#include "Site/Desk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// A template text of 1024 digits whose bytes are all b, except the first few set to tweak.
std::string Template(int b, int tweak = 0)
{
    std::string text;
    char pair[3];
    for (int i = 0; i < 512; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", i < tweak ? (b + 1) & 0xff : b);
        text += pair;
    }
    return text;
}

class FingerScreensTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Ridgescan::Testing::Reset();
        Site::CDesk::Instance().Reset();
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<CCheckFingerManager>();
        Ridgescan::Testing::Reset();
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    void SetModel(uint32_t model)
    {
        Ridgescan::struRidgescanInfo info;
        info.nDeviceType = model;
        ASSERT_TRUE(Keel::CSingleton<CFingerprintMgr>::Instance()->SetFingerprintInfo(info));
    }
    static void Click(CFingerGatherWidget* picture, int finger)
    {
        const QPoint at = picture->FingerRect(finger).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(picture, &press);
    }
    // Lays a finger on the desk and waits until the tab has handled every message.
    QStringList Present(CFingerTab& tab, const std::string& templ, int quality, int messages = 3)
    {
        QStringList infos;
        auto c = QObject::connect(&tab, &CFingerTab::SignalShowInfo, [&](QString text, bool) { infos << text; });
        EXPECT_TRUE(Site::CDesk::Instance().PresentFinger(templ, quality));
        EXPECT_TRUE(Ridgescan::Testing::WaitIdle());
        QElapsedTimer watchdog;
        watchdog.start();
        // the prompt, then the stored finger and the result (or only the failed result)
        while (infos.size() < messages && watchdog.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::processEvents();
        QObject::disconnect(c);
        return infos;
    }
    static std::map<int, FingerData> Collected(const CFingerTab& tab)
    {
        std::map<int, FingerData> fingers;
        tab.GetFingerprints(fingers);
        return fingers;
    }
};

} // namespace

TEST_F(FingerScreensTest, CollectsOnTheDeskReaderWithoutCheckForOtherModels)
{
    LoadStores();
    SetModel(1);
    CFingerTab tab;
    tab.SetPersonelID("P-1");
    tab.findChild<QPushButton*>("btn_start_reg_")->click();
    ASSERT_TRUE(tab.IsGathering());
    EXPECT_FALSE(tab.IsDuplicateCheckOn());
    Click(tab.FingerWidget(), 3);
    ASSERT_TRUE(Ridgescan::FPIsCollectingFingerprint());
    const QStringList infos = Present(tab, Template(0x11), 77);
    EXPECT_TRUE(infos.contains("Collect fingerprint succeeded.Only click the confirm button of staff information "
                               "dialog can really collect the finger print."))
        << infos.join('|').toStdString();
    ASSERT_EQ(1u, Collected(tab).count(3));
    EXPECT_EQ(77, Collected(tab)[3].FingerQuality);
    EXPECT_TRUE(tab.FingerWidget()->IsMarked(3));

    Click(tab.FingerWidget(), 4);
    const QStringList failed = Present(tab, std::string(), 0, 2);
    EXPECT_TRUE(failed.contains("Collect fingerprint failed.")) << failed.join('|').toStdString();
    EXPECT_EQ(0u, Collected(tab).count(4));

    tab.findChild<QPushButton*>("btn_start_reg_")->click();
    EXPECT_FALSE(tab.IsGathering());
    EXPECT_FALSE(Ridgescan::Testing::IsInitialised());
}

// In the person dialog, the operator starts and stops the desk reader on the finger tab and can
// then choose remote collection; a reset of the tab under a running reader frees both choices too.
TEST_F(FingerScreensTest, StoppingTheReaderLetsTheOperatorPickRemoteCollection)
{
    LoadStores();
    SetModel(1);
    CAddPersonel::SetCredentialTabsFactory(CEnrolmentCredentialTabs::Factory());
    {
        CAddPersonel dialog(std::string(), false, nullptr);
        dialog.show();
        ASSERT_TRUE(DoorwardTest::ClickTab(DoorwardTest::FindByName<QTabWidget>(&dialog, "m_pTabWidget"),
                                           QStringLiteral("Certificate")));
        ASSERT_TRUE(DoorwardTest::ClickTab(DoorwardTest::FindByName<QTabWidget>(&dialog, "m_pInnerTabWidget"),
                                           QStringLiteral("Finger Input")));
        auto* tab = dialog.findChild<CFingerTab*>();
        ASSERT_TRUE(tab);
        auto* local = DoorwardTest::FindByName<QRadioButton>(tab, "m_pRadioLocal");
        auto* remote = DoorwardTest::FindByName<QRadioButton>(tab, "m_pRadioRemote");
        ASSERT_TRUE(local && remote);
        for (const char* stop : {"the stop button", "a reset"}) {
            SCOPED_TRACE(stop);
            ASSERT_TRUE(DoorwardTest::ClickButton(tab, QStringLiteral("btn_start_reg_")));
            ASSERT_TRUE(tab->IsGathering());
            EXPECT_FALSE(local->isEnabled());
            EXPECT_FALSE(remote->isEnabled());
            if (std::string(stop) == "a reset") {
                // A collection under way: the reset ends it itself.
                Click(tab->FingerWidget(), 3);
                ASSERT_TRUE(Ridgescan::FPIsCollectingFingerprint());
                tab->ResetFingerprints();
                EXPECT_FALSE(Ridgescan::FPIsCollectingFingerprint());
            } else
                ASSERT_TRUE(DoorwardTest::ClickButton(tab, QStringLiteral("btn_start_reg_")));
            ASSERT_FALSE(tab->IsGathering());
            EXPECT_TRUE(local->isEnabled());
            ASSERT_TRUE(DoorwardTest::Click(remote));
            EXPECT_TRUE(remote->isChecked());
            EXPECT_FALSE(DoorwardTest::FindByName(tab, "btn_from_device")->isHidden());
            ASSERT_TRUE(DoorwardTest::Click(local));
            EXPECT_TRUE(local->isChecked());
        }
    }
    CAddPersonel::SetCredentialTabsFactory({});
}

TEST_F(FingerScreensTest, DuplicateRules)
{
    struct Row {
        const char* name;
        bool library = true;
        std::string probe;
        int finger = 0;
        const char* info = nullptr; // nullptr: stored
    };
    const std::string other = Template(0x20);
    const std::string own = Template(0x30);
    const std::string collected = Template(0x40);
    const Row rows[] = {
        {"another person's finger", true, Template(0x20, 3), 6,
         "Finger Check Error, Personel Name : Bob, Finger Index : 2"},
        {"the own stored finger again", true, Template(0x30, 2), 1, nullptr},
        {"the own stored finger on another spot", true, Template(0x30, 2), 7,
         "Similar fingerprint existed. Add the fingerprint again or change another finger!"},
        {"a finger collected in the tab", true, Template(0x40, 1), 8,
         "Similar fingerprint existed. Add the fingerprint again or change another finger!"},
        {"a new finger", true, Template(0x55), 9, nullptr},
        {"no comparison module", false, Template(0x66), 9, "Load Dll Error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        InsertPersonelRow("P-1", "Ann", "1");
        InsertPersonelRow("P-2", "Bob", "2");
        InsertFingerRow("P-2", 2, other, 50);
        InsertFingerRow("P-1", 1, own, 50);
        LoadStores();
        Keel::Testing::ResetSingleton<CCheckFingerManager>();
        CCheckFingerManager* checker = Keel::CSingleton<CCheckFingerManager>::Instance();
        ASSERT_EQ(2, checker->CachedCount());
        if (!row.library)
            checker->SetCheckFunc(nullptr);
        SetModel(4);
        CFingerTab tab;
        tab.SetPersonelID("P-1");
        std::map<int, FingerData> held;
        held[1] = {50, own};
        held[5] = {60, collected};
        tab.SetFingerprints(held);
        tab.findChild<QPushButton*>("btn_start_reg_")->click();
        ASSERT_TRUE(tab.IsDuplicateCheckOn());
        Click(tab.FingerWidget(), row.finger);
        const QStringList infos = Present(tab, row.probe, 70);
        const bool stored = Collected(tab).count(row.finger) && Collected(tab)[row.finger].FingerContent == row.probe;
        EXPECT_EQ(row.info == nullptr, stored) << infos.join('|').toStdString();
        if (row.info) {
            EXPECT_TRUE(infos.contains(row.info)) << infos.join('|').toStdString();
        }
        tab.findChild<QPushButton*>("btn_start_reg_")->click();
    }
}

TEST_F(FingerScreensTest, CacheFollowsPersonNotices)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertFingerRow("P-1", 1, Template(0x30), 50);
    InsertFingerRow("P-1", 2, "abcd", 50); // not a full template: never compared
    LoadStores();
    CCheckFingerManager* checker = Keel::CSingleton<CCheckFingerManager>::Instance();
    ASSERT_EQ(1, checker->CachedCount());
    CRefPtr<CPersonel> ann = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID("P-1");
    ASSERT_TRUE(ann);
    ASSERT_TRUE(ann->SetFingerprint(4, FingerData{40, Template(0x70)}));
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(DoorwardTest::kLoopWaitMs));
    EXPECT_EQ(2, checker->CachedCount());
    unsigned char probe[512];
    HexStringToBytes(probe, Template(0x70));
    EXPECT_FALSE(checker->CheckFingerDumplicate(probe));
    std::vector<std::pair<std::string, int>> matches;
    checker->GetDuplicates(matches);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"P-1", 4}}), matches);

    ASSERT_TRUE(ann->DeleteAllFingerprints());
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(DoorwardTest::kLoopWaitMs));
    EXPECT_EQ(0, checker->CachedCount()) << "no slot keeps a template its holder no longer has";
    EXPECT_TRUE(checker->CheckFingerDumplicate(probe));
}

namespace {

class RemoteFingerTest : public FingerScreensTest {
protected:
    void SetUp() override
    {
        FingerScreensTest::SetUp();
        Site::SiteLayout spec;
        Site::DeviceLayout finger = Site::MakeDevice("dev-R", "Finger Door", "AccessController");
        finger.caps.fingerSupport = true;
        Site::DeviceLayout plain = Site::MakeDevice("dev-P", "Plain Door", "AccessController");
        plain.caps.fingerSupport = false;
        spec.devices = {finger, plain};
        Site::CSite::Instance().Load(spec);
        Quillon::Testing::Reset();
        Keel::CSingleton<CHostPointerHolder>::Instance()->SetDeviceManager(&m_manager);
        Keel::CSingleton<CGetFingerFromDevice>::Instance()->SetWaitLimit(2000);
    }
    void TearDown() override
    {
        Keel::CSingleton<CGetFingerFromDevice>::Instance()->SetWaitLimit(CGetFingerFromDevice::kDefaultWaitLimitMs);
        Keel::CSingleton<CHostPointerHolder>::Instance()->SetDeviceManager(nullptr);
        Quillon::Testing::Reset();
        Site::CSite::Instance().Reset();
        FingerScreensTest::TearDown();
    }
    Viewhub::CSiteDeviceManager m_manager;
};

std::string Hex(const std::string& bytes)
{
    std::string text;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", c);
        text += pair;
    }
    return text;
}

} // namespace

TEST_F(RemoteFingerTest, CapturesOnTheChosenDeviceAndChecksDuplicates)
{
    InsertPersonelRow("P-1", "Ann", "1");
    LoadStores();
    const std::string bytes(512, '\x5a');
    Quillon::Testing::EditScript("dev-R", [&](Quillon::Testing::DeviceScript& s) { s.fingers[3] = {bytes, 66}; });
    CFingerTab tab;
    tab.SetPersonelID("P-1");
    tab.findChild<QRadioButton*>("m_pRadioRemote")->click();
    QStringList listed;
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CGetFingerFromDeviceDlg*>(d);
        ASSERT_NE(nullptr, dialog);
        for (int r = 0; r < dialog->Table()->GetRowCount(); ++r)
            listed << dialog->Table()->GetIndex(r, 0).data().toString();
        dialog->Table()->setCurrentIndex(dialog->Table()->GetIndex(0, 0));
        T::ClickConfirm(d);
    });
    tab.findChild<QPushButton*>("btn_from_device")->click();
    EXPECT_EQ(QStringList{"Finger Door"}, listed);
    ASSERT_TRUE(tab.IsDuplicateCheckOn()) << "a device capture is always checked";
    Click(tab.FingerWidget(), 3);
    ASSERT_EQ(1u, Collected(tab).count(3));
    EXPECT_EQ(Hex(bytes), Collected(tab)[3].FingerContent);
    EXPECT_EQ(66, Collected(tab)[3].FingerQuality);
    EXPECT_EQ(0, Quillon::Testing::OpenStreams());
}

TEST_F(RemoteFingerTest, ASilentDeviceTimesOutAndTheStreamIsStopped)
{
    Quillon::Testing::EditScript("dev-R", [](Quillon::Testing::DeviceScript& s) { s.noFinalStatus = true; });
    Keel::CSingleton<CGetFingerFromDevice>::Instance()->SetWaitLimit(300);
    RemoteFingerData data;
    data.FingerNumber = 1;
    CGetFingerFromDevice* capture = Keel::CSingleton<CGetFingerFromDevice>::Instance();
    capture->SetUserID(Site::CSite::Instance().LoginIdOf("dev-R"));
    capture->SetFingerData(&data);
    EXPECT_FALSE(capture->StartGetFinger());
    capture->SetFingerData(nullptr);
    EXPECT_EQ(0, Quillon::Testing::OpenStreams());
}

TEST(RemoteFingerRecord, LengthIsReadNoFurtherThanTheRecord)
{
    struct Row {
        const char* name;
        uint32_t length;
        int expected;
    };
    const Row rows[] = {{"512 bytes", 512, 512}, {"the whole record", 768, 768}, {"0xFFFFFFFF", 0xFFFFFFFFu, 768}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QUIL_CAPTURE_FINGERPRINT_RECORD record{};
        record.templateSize = row.length;
        std::memset(record.data, 0xab, sizeof record.data);
        record.quality = 9;
        RemoteFingerData data;
        CGetFingerFromDevice* capture = Keel::CSingleton<CGetFingerFromDevice>::Instance();
        capture->SetFingerData(&data);
        Keel::Testing::LogCapture log;
        CGetFingerFromDevice::GetFingerCallbackData(QUIL_CALLBACK_DATA, &record, sizeof record, capture);
        capture->SetFingerData(nullptr);
        EXPECT_EQ(row.expected, data.TemplateLength);
        EXPECT_EQ(static_cast<size_t>(row.expected) * 2, data.TemplateText.size());
        EXPECT_EQ("ABAB", data.TemplateText.substr(0, 4));
        EXPECT_EQ(9, data.Quality);
        for (const auto& entry : log.Entries())
            EXPECT_EQ(std::string::npos, entry.text.find("ABAB")) << "no template in the log";
    }
}

namespace {

// A comparison module that answers with a slot past the end first, then slot 1.
int CheckReportingASlotPastTheEnd(unsigned char*, unsigned char*, int count, int, int* results, int* resultCount)
{
    results[0] = count;
    results[1] = 1;
    *resultCount = 2;
    return 0;
}

} // namespace

// A finger collected in the tab is compared with the cached templates of everyone else. After a
// holder leaves the cache, the others' templates are still the ones compared under their names,
// and a slot the module reports outside the cache names nobody.
TEST_F(FingerScreensTest, CollectedFingerIsComparedWithWhatEachHolderStillHas)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertPersonelRow("P-2", "Bob", "2");
    InsertPersonelRow("P-3", "Cid", "3");
    InsertPersonelRow("P-4", "Dan", "4");
    InsertFingerRow("P-1", 1, Template(0x21), 50);
    InsertFingerRow("P-2", 2, Template(0x22), 50);
    InsertFingerRow("P-3", 3, Template(0x23), 50);
    LoadStores();
    Keel::Testing::ResetSingleton<CCheckFingerManager>();
    CCheckFingerManager* checker = Keel::CSingleton<CCheckFingerManager>::Instance();
    ASSERT_EQ(3, checker->CachedCount());
    CRefPtr<CPersonel> ann = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID("P-1");
    ASSERT_TRUE(ann);
    ASSERT_TRUE(ann->DeleteAllFingerprints());
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(DoorwardTest::kLoopWaitMs));
    ASSERT_EQ(2, checker->CachedCount());

    SetModel(4);
    CFingerTab tab;
    tab.SetPersonelID("P-4");
    tab.findChild<QPushButton*>("btn_start_reg_")->click();
    ASSERT_TRUE(tab.IsDuplicateCheckOn());
    Click(tab.FingerWidget(), 6);
    QStringList infos = Present(tab, Template(0x23, 2), 70);
    EXPECT_TRUE(infos.contains("Finger Check Error, Personel Name : Cid, Finger Index : 3"))
        << infos.join('|').toStdString();
    EXPECT_EQ(0u, Collected(tab).count(6));

    Click(tab.FingerWidget(), 7);
    infos = Present(tab, Template(0x21, 2), 70);
    EXPECT_EQ(1u, Collected(tab).count(7)) << "Ann's removed finger is no one's: " << infos.join('|').toStdString();

    checker->SetCheckFunc(&CheckReportingASlotPastTheEnd);
    Click(tab.FingerWidget(), 8);
    infos = Present(tab, Template(0x55), 70);
    std::vector<std::pair<std::string, int>> matches;
    checker->GetDuplicates(matches);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"P-2", 2}}), matches);
    EXPECT_TRUE(infos.contains("Finger Check Error, Personel Name : Bob, Finger Index : 2"))
        << infos.join('|').toStdString();
    tab.findChild<QPushButton*>("btn_start_reg_")->click();
}

#include "ui/Personel/Finger/FingerprintMachineDlg.h"

#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

// The host's client language 0 has no fingerprint machines of models 2 and 5: they are not
// offered, and a stored model 2 leaves model 1 chosen with its serial rows shown; any other
// language offers models 1 to 6 and selects the stored one.
TEST_F(FingerScreensTest, TheMachineListFollowsTheClientLanguage)
{
    struct Row {
        int language;
        std::vector<int> models;
        int chosen;
        bool serialRows;
    };
    const Row rows[] = {{0, {1, 3, 4, 6}, 1, true}, {1, {1, 2, 3, 4, 5, 6}, 2, false}};
    SetModel(2);
    auto* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        host->SetClientLanguage(row.language);
        CFingerprintMachineDlg dialog(nullptr);
        auto* type = dialog.findChild<TesselGUIToolkit::CComboBox*>(QStringLiteral("m_pCmbType"));
        ASSERT_TRUE(type);
        std::vector<int> models;
        for (int i = 0; i < type->count(); ++i)
            models.push_back(type->itemData(i, Qt::UserRole).toInt());
        EXPECT_EQ(row.models, models);
        EXPECT_EQ(row.chosen, type->currentData(Qt::UserRole).toInt());
        EXPECT_EQ(row.serialRows, !dialog.findChild<QWidget*>(QStringLiteral("m_pLabelSerialportNum"))->isHidden());
    }
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}
