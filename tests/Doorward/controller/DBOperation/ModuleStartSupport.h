#pragma once

#include "DBTestUtil.h"

#include "Doorward.h"

#include "Keel/TestingCore.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/GroupManager.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CPublicClientController;

namespace DoorwardTest {

// The module as the host runs it: a data folder with keyed databases, the host controller,
// resource groups and configuration handed over before Init, and the plugin object itself.
// Every singleton the start-up touches is fresh in each test, and the module is shut down
// before the host's objects go.
// Rows written through the module's own table writers on its connection, so that coded
// columns are coded as the module codes them.
namespace Seed {
void Group(const std::string& id, int downloadStatus, const std::string& planTemplate = "no-such-template");
void Member(const std::string& group, const std::string& person);
void Card(const std::string& card, const std::string& holder, const std::string& cardNo);
void Door(const std::string& group, const std::string& device, int doorId);
void WholeDevice(const std::string& group, const std::string& device);
void Orgnization(const std::string& id, const std::string& parent, const std::string& name, int number = 0);
void Person(const std::string& id, const std::string& org, int orgNumber = 0);
} // namespace Seed

class CModuleStartTest : public CTempHomeTest {
protected:
    static constexpr const char* kKey = "module-key";

    void SetUp() override;
    void TearDown() override;

    Doorward::CDoorward& Plugin() { return *m_pPlugin; }
    CPublicClientController& Controller();
    Viewhub::CGroupManager& Groups() { return m_groups; }

    // The module's executable folder: the data folder, or the one UseFreshFolder named.
    std::string Dir() const { return m_strDir; }
    std::string Live(const std::string& name = "Doorward") const { return m_strDir + name; }
    std::string Maintained(const std::string& name = "Doorward") const { return m_strDir + "maintain/" + name; }
    void MakeMaintainFolder();
    // For one row of a table: the module shut down, every singleton fresh, the executable
    // folder moved to a new sub-folder and the host's pointers handed over again.
    void UseFreshFolder(const std::string& name);

    // An access-control database of that version beside the executable, filled by the
    // module's own table writers (run on the module's connection, closed again afterwards).
    void MakeOldDB(const std::string& version, const std::function<void()>& writes = {});

    // The first column of the first row of sql on the live database ("<fail>", "<none>").
    std::string Value(const std::string& sql) const;
    std::vector<std::string> Rows(const std::string& sql) const;

    // The texts logged at Error or Fatal under the module's logger since the test began.
    std::vector<std::string> Failures() const;

    // A door resource of the host: DoorID doorId is door doorNo of the device (host group 1).
    void AddHostDoor(int doorId, int doorNo, const std::string& device);
    // Runs sql (fixed test statements) on the live database beside the module's connection.
    void Exec(const std::string& sql) const;

    // The singletons start-up uses, back to nothing.
    static void ResetModuleSingletons();

private:
    void NewPlugin();

    std::string m_strDir;
    std::unique_ptr<CDBKeys> m_pKeys;
    std::unique_ptr<Keel::Testing::LogCapture> m_pLog;
    Viewhub::CGroupManager m_groups;
    Viewhub::CClientConfigSource m_config;
    std::unique_ptr<Doorward::CDoorward> m_pPlugin;
};

} // namespace DoorwardTest
