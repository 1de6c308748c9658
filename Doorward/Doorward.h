#pragma once

#include <QObject>
#include <QVariantList>

#include "Keel/DataFolderLock.h"
#include "Viewhub/IClientAppPluginAPI.h"

#include <string>

class QWidget;

namespace Doorward {

class CAccessControllerAppUI;
class COrgnizationManagerDelegate;
class CPersonelManagerDelegate;
class CCardManagerDelegate;
class CAbstractDBOperation;

// The plugin object the host loads. It owns the app UI, the three data delegates and the
// database-operation object, and releases them only through Uninit and DestroyAppUI.
//
// Init brings the module up in a fixed order on the host's GUI thread and fails only when the
// databases cannot be checked; Uninit takes it down again, also after a failed Init, and a
// later Init starts it once more.

class CDoorward : public QObject, public orvane::IClientAppPluginAPI {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "Doorward")
    Q_INTERFACES(orvane::IClientAppPluginAPI)

public:
    CDoorward() = default;
    ~CDoorward() override = default;

    std::string GetPluginName() override;
    void SetGroupManager(void* groupManager) override;
    void SetHostInterface3(void*) override {}
    void SetHostInterface4(void* configSource) override;
    void SetHostInterface5(void*) override {}
    void SetHostInterface6(void*) override {}
    void SetDeviceManager(orvane::IAbstractZebDeviceManager* dm) override;
    void SetHostInterface8(void*) override {}
    void SetHostInterface9(void*) override {}
    void SetHostInterface10(void*) override {}
    void SetHostInterface11(void*) override {}
    void SetHostInterface12(void*) override {}
    orvane::IAbstractDBOperation* GetDBOperation() override;
    bool Init() override;
    void Uninit() override;
    orvane::IAbstractAppAccessControlUI* CreateAppUI() override;
    void DestroyAppUI() override;
    orvane::IAbstractAppAccessControlUI* GetAppUI() override;

    // Downloads the permissions of every access group (changes only), so that the host can
    // show the road before the access-group pages exist. False when the module has not
    // started or has no group. Progress and results come as SignalDownloadText lines, and
    // SignalDownloadFinished once every group has its result; each group's result is stored as
    // its download status, as the access-group page's download stores it.
    Q_INVOKABLE bool DownloadAllGroups();
    // The same download shown in the download result window, modal over the parent; returns
    // when the operator closes it. False, showing nothing, when there is no group.
    Q_INVOKABLE bool ShowDownloadAllGroups(QWidget* parent);
    // Gives a started module's database that holds no organisation and no Unit row markKey its
    // first, root organisation with these persons (maps of "name", "bindDeviceType" and
    // "bindDeviceId"), through the module's own operations and in one transaction with the row
    // markKey. 1 when made, 0 when passed over (marked, or an organisation is there), -1 when
    // the module has not started or the transaction did not stand (nothing of it is stored).
    Q_INVOKABLE int MakeFirstOrgnization(const QString& orgName, const QVariantList& persons, const QString& markKey);

signals:
    void SignalDownloadText(const QString& text);
    void SignalDownloadFinished();

private:
    class CDownloadLog;
    void StopDownloadLog();
    // The start-up check and upgrade of the databases; false when the module cannot start.
    bool InitDatabase();
    // Takes the data folder and makes sure its key file and databases can be used; false with
    // the reason (naming the file, the cause and what to do) when they cannot.
    bool PrepareDataFolder(std::string& reason);
    // The data migrations the version found before the check asks for; always true.
    bool UpgradeDatabaseVersion(const std::string& version, const std::string& dbName);
    // Creates and reads the schedule managers and the smart-card settings.
    void StartScheduleManagers();

    CAccessControllerAppUI* m_pAppUI = nullptr;
    COrgnizationManagerDelegate* m_pOrgnizationDelegate = nullptr;
    CPersonelManagerDelegate* m_pPersonelDelegate = nullptr;
    CCardManagerDelegate* m_pCardDelegate = nullptr;
    // The host's live alarms into the event store.
    CAbstractDBOperation* m_pDBOperation = nullptr;
    // The access-control connection was opened by this start-up; shut-down closes it, since the
    // next start-up's check may put another file in its place.
    bool m_bDatabaseOpen = false;
    // One module per data folder: held from the start of Init to the end of Uninit.
    Keel::CDataFolderLock m_folderLock;
    CDownloadLog* m_pDownloadLog = nullptr;
};

} // namespace Doorward
