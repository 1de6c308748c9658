#pragma once

#include "controller/Auxiliary/UpLoadModel.h"
#include "logical/AdvancedConfig/BlackListMgr.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QHBoxLayout;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace TesselGUIToolkit {
class CCheckBox;
}

namespace Doorward {

class CPicBrowseWidget;
class CUpLoadWidget;

// The face blacklist tab: one picture tile per stored blacklist person, deleting and uploading
// the checked persons, and beside it the upload management page. The persons live in the
// blacklist manager; the tab keeps only which tile shows which person and the last upload.
class CBlackListWidget : public QWidget, public IBlackListMgrObserver {
    Q_OBJECT

public:
    explicit CBlackListWidget(QWidget* parent = nullptr);
    ~CBlackListWidget() override;

    void SetOperationRight(bool bRight);
    // Called on the notification loop's thread.
    void OnNotify(const IBlackListMgrObserver::Param& param) override;

    struct UploadRequest {
        std::vector<std::string> vecPersons;
        int iMode = 0;
        std::vector<std::string> vecDevices;
    };
    using KeyList = QList<QPair<uint, QString>>;

    const KeyList& Keys() const { return m_listKeys; }
    const UploadRequest& LastUpload() const { return m_struUpload; }
    CPicBrowseWidget* PicBrowseWidget() const { return m_pPicBrowseWidget; }
    CUpLoadWidget* UpLoadWidget() const { return m_pUpLoadWidget; }
    QStackedWidget* StackedWidget() const { return m_pStackedWidget; }
    QWidget* ContainerWidget() const { return m_pContainerWidget; }
    QToolButton* AddButton() const { return m_pBtnAdd; }
    QToolButton* DeleteButton() const { return m_pBtnDelete; }
    QToolButton* UploadButton() const { return m_pBtnUpload; }
    QToolButton* PersonnelManageButton() const { return m_pBtnPersonnelManage; }
    QToolButton* UploadManageButton() const { return m_pBtnUploadManage; }
    TesselGUIToolkit::CCheckBox* SelectAllBox() const { return m_pckSelectAll; }

signals:
    void SignalBlackState(IBlackListMgrObserver::Param struParam);

public slots:
    bool GetLocalPics();

private slots:
    void OnShowPersonnelManage();
    void OnShowUploadManage();
    void OnAddPic();
    void OnDeletePic();
    void OnUploadPic();
    void OnSelectAllPicBoxClicked();
    void OnPicCheckStateChanged();
    void OnModifyPicInfo(uint uLsh, QString strTextName, QString strTextVirtualCard, int iSex);
    void OnTabIndexChanged();
    void OnBlackMgrState(IBlackListMgrObserver::Param struParam);

private:
    void SetupForm();
    uint NextKey() const;
    // Gives the person the next key and shows its tile.
    void AppendTile(const BlackListPersonalInfo& person);
    QString PersonOfKey(uint uLsh) const;
    void EnableSelectAll();

    CPicBrowseWidget* m_pPicBrowseWidget = nullptr;
    CUpLoadWidget* m_pUpLoadWidget = nullptr;

    QVBoxLayout* m_pVerticalLayout = nullptr;
    QHBoxLayout* m_pHorizontalLayout = nullptr;
    QToolButton* m_pBtnPersonnelManage = nullptr;
    QToolButton* m_pBtnUploadManage = nullptr;
    QWidget* m_pContainerWidget = nullptr;
    QToolButton* m_pBtnAdd = nullptr;
    QToolButton* m_pBtnDelete = nullptr;
    QToolButton* m_pBtnUpload = nullptr;
    QToolButton* m_pBtnGetLocalPics = nullptr;
    TesselGUIToolkit::CCheckBox* m_pckSelectAll = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;

    KeyList m_listKeys;
    UploadRequest m_struUpload;
};

} // namespace Doorward
