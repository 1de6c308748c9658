#include "logical/Auxiliary/SendSmartCardMgr.h"

#include "Keel/Secrets.h"

#include "Site/Desk.h"
#include "Tamlin/Testing.h"
#include "TempHome.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

using Issuer = Site::CDesk::UsbIssuer;

Issuer MakeIssuer(const std::string& manufacturer, const std::string& model, const std::string& id,
                  const std::string& password = "86093")
{
    Issuer issuer;
    issuer.manufacturer = manufacturer;
    issuer.model = model;
    issuer.identification = id;
    issuer.password = password;
    return issuer;
}

Swipedesk::struCardReaderInfo UsbReader(uint32_t type = 2)
{
    Swipedesk::struCardReaderInfo info;
    info.nReaderType = type;
    return info;
}

std::vector<uint8_t> Block(uint8_t fill)
{
    std::vector<uint8_t> block(CSendSmartCardMgr::kCardBlockSize, fill);
    const uint32_t size = CSendSmartCardMgr::kCardBlockSize;
    std::memcpy(block.data(), &size, sizeof size);
    return block;
}

std::vector<std::string> Logins()
{
    std::vector<std::string> logins;
    for (const std::string& call : Tamlin::Testing::Calls())
        if (call.rfind("TAMLIN_Login", 0) == 0)
            logins.push_back(call);
    return logins;
}

class SendSmartCardMgrTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        unsetenv("DOORWARD_USB_LOGIN_PASSWORD");
        Site::CDesk::Instance().Reset();
        Tamlin::Testing::Reset();
    }
    void TearDown() override
    {
        unsetenv("DOORWARD_USB_LOGIN_PASSWORD");
        Site::CDesk::Instance().Reset();
        Tamlin::Testing::Reset();
    }
};

} // namespace

TEST_F(SendSmartCardMgrTest, OnlyTheTwoModelsOfTheOneMakerAreLoggedIn)
{
    struct Row {
        const char* manufacturer;
        const char* model;
        bool accepted;
    };
    const Row rows[] = {
        {"ZEBRANOVA", "QX-R7M200-T4W", true},   {"ZEBRANOVA", "QX-R7M280-T4W", true},
        {"ZEBRANOVA", "QX-R7M200-T4", false},   {"ZEBRANOVA", "QX-R7M200-T4WX", false},
        {"ZEBRANOVAX", "QX-R7M200-T4W", false}, {"zebranova", "QX-R7M200-T4W", false},
        {"ZEBRANOV", "QX-R7M280-T4W", false},   {"ZEBRANOVA", "QX-R7M210-T4W", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.manufacturer) + " " + row.model);
        Tamlin::Testing::Reset();
        Site::CDesk::Instance().SetUsbIssuers({MakeIssuer(row.manufacturer, row.model, "ID-1")});
        CSendSmartCardMgr manager;
        EXPECT_EQ(row.accepted, manager.Init(UsbReader()));
        EXPECT_EQ(row.accepted, manager.IsLogined());
        EXPECT_EQ(row.accepted ? 1u : 0u, Logins().size());
    }
}

TEST_F(SendSmartCardMgrTest, OtherReaderTypesCallNoLibraryFunction)
{
    for (uint32_t type : {0u, 1u, 3u, 6u}) {
        SCOPED_TRACE(type);
        Tamlin::Testing::Reset();
        CSendSmartCardMgr manager;
        EXPECT_FALSE(manager.Init(UsbReader(type)));
        EXPECT_TRUE(Tamlin::Testing::Calls().empty());
        EXPECT_FALSE(manager.UnInit());
        std::vector<uint8_t> block = Block(1);
        EXPECT_FALSE(manager.DownloadConfig(block.data()));
        EXPECT_TRUE(Tamlin::Testing::Calls().empty());
    }
}

TEST_F(SendSmartCardMgrTest, TwoDevicesAreLoggedInAndOnlyTheFirstIsWritten)
{
    Site::CDesk::Instance().SetUsbIssuers({MakeIssuer("ZEBRANOVA", "QX-R7M280-T4W", "FIRST"),
                                           MakeIssuer("OTHERMAKE", "QX-R7M200-T4W", "SKIPPED"),
                                           MakeIssuer("ZEBRANOVA", "QX-R7M200-T4W", "SECOND")});
    CSendSmartCardMgr manager;
    ASSERT_TRUE(manager.Init(UsbReader()));
    EXPECT_EQ(2u, manager.HandleCount());
    EXPECT_EQ((std::vector<int>{1, 2}), Tamlin::Testing::OpenHandles());
    EXPECT_FALSE(manager.Init(UsbReader())) << "already logged in";
    EXPECT_EQ(2u, Logins().size()) << "no second login";

    const std::vector<uint8_t> block = Block(0x5A);
    ASSERT_TRUE(manager.DownloadConfig(block.data()));
    EXPECT_EQ(1, Tamlin::Testing::LastWriteHandle());
    EXPECT_EQ(std::string(block.begin(), block.end()), Tamlin::Testing::LastCardBlock());
    ASSERT_TRUE(manager.UnInit());
    EXPECT_TRUE(Tamlin::Testing::OpenHandles().empty());
    EXPECT_FALSE(Tamlin::Testing::IsInitialised());
    EXPECT_FALSE(manager.IsLogined());
}

TEST_F(SendSmartCardMgrTest, TheStatusRecordTellsTheWritesOutcome)
{
    struct Row {
        Tamlin::Testing::Fault fault;
        bool written;
        uint8_t outcome;
    };
    for (const Row& row :
         {Row{Tamlin::Testing::Fault::None, true, 3}, Row{Tamlin::Testing::Fault::WriteRefused, false, 2}}) {
        SCOPED_TRACE(row.outcome);
        Tamlin::Testing::Reset();
        CSendSmartCardMgr manager;
        ASSERT_TRUE(manager.Init(UsbReader()));
        Tamlin::Testing::SetFault(row.fault);
        const std::vector<uint8_t> block = Block(7);
        EXPECT_EQ(row.written, manager.DownloadConfig(block.data()));
        std::string status(32, '\0');
        status[0] = 32;
        status[4] = 3;
        status[5] = 2;
        status[6] = static_cast<char>(row.outcome);
        status[7] = 2;
        EXPECT_EQ(status, Tamlin::Testing::LastStatus());
        EXPECT_EQ(row.written ? std::string(block.begin(), block.end()) : std::string(),
                  Tamlin::Testing::LastCardBlock());
    }
}

TEST_F(SendSmartCardMgrTest, WritingBeforeALoginAsksNothingOfTheLibrary)
{
    CSendSmartCardMgr manager;
    const std::vector<uint8_t> block = Block(1);
    EXPECT_FALSE(manager.DownloadConfig(block.data()));
    EXPECT_TRUE(Tamlin::Testing::Calls().empty());

    Site::CDesk::Instance().SetUsbIssuers({});
    EXPECT_FALSE(manager.Init(UsbReader())) << "no device";
    EXPECT_FALSE(manager.DownloadConfig(block.data()));
    EXPECT_TRUE(Tamlin::Testing::LastStatus().empty());
}

TEST_F(SendSmartCardMgrTest, LibraryFaultsLeaveTheManagerIdle)
{
    for (Tamlin::Testing::Fault fault : {Tamlin::Testing::Fault::InitRefused, Tamlin::Testing::Fault::EnumRefused,
                                         Tamlin::Testing::Fault::LoginRefused}) {
        SCOPED_TRACE(static_cast<int>(fault));
        Tamlin::Testing::Reset();
        Tamlin::Testing::SetFault(fault);
        CSendSmartCardMgr manager;
        int emitted = 0;
        QObject::connect(&manager, &CSendSmartCardMgr::SignalLogined, [&] { ++emitted; });
        EXPECT_FALSE(manager.Init(UsbReader()));
        EXPECT_FALSE(manager.IsLogined());
        EXPECT_EQ(0, emitted);
        EXPECT_TRUE(Tamlin::Testing::OpenHandles().empty());
    }
}

TEST_F(SendSmartCardMgrTest, AFailedLogoutKeepsTheRestForTheNextUnInit)
{
    Site::CDesk::Instance().SetUsbIssuers(
        {MakeIssuer("ZEBRANOVA", "QX-R7M200-T4W", "A"), MakeIssuer("ZEBRANOVA", "QX-R7M280-T4W", "B")});
    CSendSmartCardMgr manager;
    ASSERT_TRUE(manager.Init(UsbReader()));
    Tamlin::Testing::SetFault(Tamlin::Testing::Fault::LogoutRefused);
    EXPECT_FALSE(manager.UnInit());
    EXPECT_TRUE(manager.IsLogined());
    EXPECT_EQ(1u, manager.HandleCount()) << "the failed handle left the queue";
    EXPECT_TRUE(Tamlin::Testing::IsInitialised()) << "no clean-up after a failed logout";
    EXPECT_EQ((std::vector<int>{1, 2}), Tamlin::Testing::OpenHandles()) << "the device kept the refused handle";
    const size_t before = Tamlin::Testing::Calls().size();
    EXPECT_TRUE(manager.UnInit());
    EXPECT_FALSE(manager.IsLogined());
    EXPECT_FALSE(Tamlin::Testing::IsInitialised());
    const std::vector<std::string> calls = Tamlin::Testing::Calls();
    EXPECT_EQ((std::vector<std::string>{"TAMLIN_Logout 2", "TAMLIN_Cleanup"}),
              std::vector<std::string>(calls.begin() + before, calls.end()));
}

TEST_F(SendSmartCardMgrTest, AReceiverMayWriteLogOutAndDeleteInsideTheSignal)
{
    auto* manager = new CSendSmartCardMgr(nullptr);
    EXPECT_EQ(nullptr, manager->parent());
    bool written = false, released = false;
    QObject::connect(manager, &CSendSmartCardMgr::SignalLogined, [&] {
        const std::vector<uint8_t> block = Block(9);
        written = manager->DownloadConfig(block.data());
        released = manager->UnInit();
        delete manager;
    });
    EXPECT_TRUE(manager->Init(UsbReader()));
    EXPECT_TRUE(written);
    EXPECT_TRUE(released);
    EXPECT_FALSE(Tamlin::Testing::IsInitialised());
}

TEST_F(SendSmartCardMgrTest, TheLoginCarriesThePasswordSettingAndTheLogMasksIt)
{
    struct Row {
        const char* setting; // nullptr: not set
        const char* accepted;
        bool loggedIn;
    };
    const Row rows[] = {
        {nullptr, "86093", true},
        {"4711", "4711", true},
        {"4711", "86093", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.accepted);
        Tamlin::Testing::Reset();
        if (row.setting)
            setenv("DOORWARD_USB_LOGIN_PASSWORD", row.setting, 1);
        else
            unsetenv("DOORWARD_USB_LOGIN_PASSWORD");
        Site::CDesk::Instance().SetUsbIssuers({MakeIssuer("ZEBRANOVA", "QX-R7M200-T4W", "ID", row.accepted)});
        CSendSmartCardMgr manager;
        EXPECT_EQ(row.loggedIn, manager.Init(UsbReader()));
        const std::string password = row.setting ? row.setting : "86093";
        EXPECT_EQ((std::vector<std::string>{"TAMLIN_Login admin " + std::string(password.size(), '*')}), Logins());
    }
}

TEST_F(SendSmartCardMgrTest, TheKeyFileSetsThePassword)
{
    Site::CDesk::Instance().SetUsbIssuers({MakeIssuer("ZEBRANOVA", "QX-R7M200-T4W", "ID", "13579")});
    // The installation's key file, written before anything reads it, with the issuer's password.
    const std::string path = Keel::Secrets::KeyFilePath();
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fputs(("db=none\nfield=" + std::string(128, 'a') + "\nmaintain=\nusblogin=13579\n").c_str(), file);
    std::fclose(file);
    ASSERT_EQ(0, chmod(path.c_str(), 0600));
    std::string reason;
    ASSERT_TRUE(Keel::Secrets::CheckKeys(reason)) << reason;
    CSendSmartCardMgr manager;
    EXPECT_TRUE(manager.Init(UsbReader()));
    EXPECT_EQ((std::vector<std::string>{"TAMLIN_Login admin *****"}), Logins());
}
